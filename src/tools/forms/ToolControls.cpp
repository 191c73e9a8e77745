/*
 * Keeps a button's number in a dynamic Qt property, so it can be read back through a plain QObject
 * pointer.
 */
#include "tools/forms/ToolControls.h"

#include <QPushButton>
#include <QVariant>

QPushButton* TaggedButton(const QString& name, const QString& caption, int tag)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setProperty(kTagProperty, tag);
    return b;
}

int TagOf(const QObject* control) { return control ? control->property(kTagProperty).toInt() : 0; }
