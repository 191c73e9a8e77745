/*
 * Swallows paste gestures aimed at a text box while the clipboard has no format to offer. A filter
 * on the application object sees an event before its receiver does, and returning true ends
 * delivery there. The filter first recognises a paste key or middle click, then checks that a text
 * box would get it, and asks the clipboard last.
 */
#include "model/forms/EmptyPasteFilter.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool isTextBox(const QObject* object)
{
    return qobject_cast<const QTextEdit*>(object) || qobject_cast<const QPlainTextEdit*>(object) ||
           qobject_cast<const QLineEdit*>(object);
}

// The text box an event for watched reaches: the box itself, or the box
// whose viewport it is.
bool reachesTextBox(const QObject* watched)
{
    if (isTextBox(watched))
        return true;
    // Mouse events in a scrolling editor arrive at its viewport, a plain child widget that fails
    // the casts above, so the parent is examined too.
    const QObject* parent = watched ? watched->parent() : nullptr;
    const auto* area = qobject_cast<const QAbstractScrollArea*>(parent);
    return area && area->viewport() == watched && isTextBox(area);
}

} // namespace

bool ClipboardHasData(QClipboard::Mode mode)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    const QMimeData* data = clipboard->mimeData(mode);
    return data && !data->formats().isEmpty();
}

EmptyPasteFilter::EmptyPasteFilter(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("EmptyPasteFilter"));
}

void EmptyPasteFilter::install()
{
    QCoreApplication* app = QCoreApplication::instance();
    // The installed filter is a direct child of the application, so a second call finds it here
    // and adds nothing; the application also deletes it.
    if (!app || app->findChild<EmptyPasteFilter*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new EmptyPasteFilter(app));
}

bool EmptyPasteFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste) && reachesTextBox(watched) && !ClipboardHasData())
            return true;
        break;
    }
    // Both halves of a middle click are checked, so neither the press nor the release can start
    // the paste.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::MiddleButton && reachesTextBox(watched)) {
            const QClipboard* clipboard = QGuiApplication::clipboard();
            // Where the platform has a selection, a middle click pastes that rather than the
            // clipboard, so the matching one must be tested.
            const QClipboard::Mode mode =
                clipboard && clipboard->supportsSelection() ? QClipboard::Selection : QClipboard::Clipboard;
            if (!ClipboardHasData(mode))
                return true;
        }
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
