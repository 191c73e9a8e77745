#include "platform/ObjectNames.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

QObject* named(QObject* parent, const char* name)
{
    auto* object = new QObject(parent);
    object->setObjectName(QLatin1String(name));
    return object;
}

// A tree where the first of a name in a depth-first walk is not the one
// findChild gives (it looks at all children before any grandchild), and
// where a name is shared by objects of two types.
struct Tree {
    QObject root;
    QObject* a = nullptr;
    Tree()
    {
        a = named(&root, "a");
        QObject* deep = named(named(a, "b"), "x");
        named(deep, "y");
        named(&root, "x");
        named(a, "y");
        named(a, "t");
        auto* timer = new QTimer(named(&root, "c"));
        timer->setObjectName(QStringLiteral("t"));
        named(&root, "");
    }
};

TEST(ObjectNamesTest, FindsWhatFindChildFinds)
{
    Tree tree;
    const ObjectNames names(&tree.root);
    for (const char* name : {"a", "b", "c", "x", "y", "t", "none"}) {
        const QString key = QLatin1String(name);
        EXPECT_EQ(names.find<QObject*>(key), tree.root.findChild<QObject*>(key)) << name;
        EXPECT_EQ(names.find<QTimer*>(key), tree.root.findChild<QTimer*>(key)) << name;
        EXPECT_EQ(names.find<QObject*>(key, tree.a), tree.a->findChild<QObject*>(key)) << name;
        QList<QObject*> all = names.findAll<QObject*>(key);
        QList<QObject*> expected = tree.root.findChildren<QObject*>(key);
        std::sort(all.begin(), all.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(all, expected) << name;
    }
    // The root's own "x", not the grandchild met first on the way down.
    EXPECT_EQ(names.find<QObject*>(QStringLiteral("x"))->parent(), &tree.root);
}

} // namespace
