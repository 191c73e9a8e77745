/*
 * Files each named descendant of the root under its name in one walk; the root itself is left out.
 */
#include "platform/ObjectNames.h"

ObjectNames::ObjectNames(const QObject* root)
{
    if (root)
        add(root);
}

void ObjectNames::add(const QObject* parent)
{
    // findChild's order: the children, then each child's own descendants.
    const QObjectList& children = parent->children();
    for (QObject* child : children) {
        const QString name = child->objectName();
        if (!name.isEmpty())
            m_byName[name].append(child);
    }
    for (QObject* child : children)
        add(child);
}

bool ObjectNames::isInside(const QObject* object, const QObject* within)
{
    // Starts at the parent, so an object does not count as inside itself, just as findChild skips
    // its own object.
    for (const QObject* p = object->parent(); p; p = p->parent()) {
        if (p == within)
            return true;
    }
    return false;
}
