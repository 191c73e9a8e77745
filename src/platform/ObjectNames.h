#pragma once

// The named objects below a window, gathered in one walk, for the passes
// that look many controls up by name (language texts, button pictures,
// buttons bound to actions). One findChild per name walks the whole window
// each time; the table walks it once.
//
// find<T>(name) gives what root->findChild<T>(name) gives when the table was
// made: Qt looks at an object's children first and then into each child in
// turn, and the table keeps every name's objects in that order. The table
// holds plain pointers: make it for one pass, while no control is made or
// deleted.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class ObjectNames {
public:
    explicit ObjectNames(const QObject* root);

    template <class T>
    T find(const QString& name) const
    {
        for (QObject* object : m_byName.value(name)) {
            if (T found = qobject_cast<T>(object))
                return found;
        }
        return nullptr;
    }

    // What within->findChild<T>(name) gives, for within inside the root (a
    // part's objects keep the part's own order in the table).
    template <class T>
    T find(const QString& name, const QObject* within) const
    {
        for (QObject* object : m_byName.value(name)) {
            T found = qobject_cast<T>(object);
            if (found && isInside(object, within))
                return found;
        }
        return nullptr;
    }

    // Every object of that name and type, as findChildren<T>(name) finds them
    // (in findChild's order).
    template <class T>
    QList<T> findAll(const QString& name) const
    {
        QList<T> all;
        for (QObject* object : m_byName.value(name)) {
            if (T found = qobject_cast<T>(object))
                all.append(found);
        }
        return all;
    }

private:
    void add(const QObject* parent);
    static bool isInside(const QObject* object, const QObject* within);

    QHash<QString, QList<QObject*>> m_byName;
};
