/*
 * Puts the report windows' questions behind replaceable hooks and gives window shortcuts
 * precedence over text fields. Each question asks its hook first and opens the real dialog only
 * when that hook is empty.
 */
#include "reports/forms/ReportDialogs.h"

#include "contacts/forms/RLV_DialogHelpers.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Made on first use and shared by the three questions and the setter.
ReportDialogHooks& hooks()
{
    static ReportDialogHooks h;
    return h;
}

// Lets the window's enabled action keys pass the text fields it watches.
class WindowKeysFirst : public QObject {
public:
    // As a child of the window, the filter is deleted with it.
    explicit WindowKeysFirst(QWidget* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends this event to the focused field before it tries shortcuts; a field that accepts
        // it gets the key itself.
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto* field = qobject_cast<QWidget*>(watched);
        // findChildren also reaches fields inside child dialogs, whose keys are left alone.
        if (!field || field->window() != m_window)
            return false;
        const QKeySequence key(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* action : m_window->actions()) {
            // A disabled action leaves its key to the field.
            if (action->isEnabled() && action->shortcuts().contains(key)) {
                // Not taken by the field: the window's shortcut runs.
                event->ignore();
                return true;
            }
        }
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

void KeepWindowKeysFirst(QWidget* window)
{
    auto* filter = new WindowKeysFirst(window);
    for (QWidget* w : window->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
            qobject_cast<QAbstractSpinBox*>(w))
            w->installEventFilter(filter);
}

QAction* AddWindowAction(QWidget* window, const char* name, const QString& text, const QKeySequence& key)
{
    auto* a = new QAction(text, window);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    window->addAction(a);
    return a;
}

int ReportMessage(const QString& text, int kind)
{
    if (hooks().Message)
        return hooks().Message(text, kind);
    return ShowMessageBox(text, kind);
}

QString AskReportText(QWidget* parent, const QString& title, const QString& prompt)
{
    if (hooks().Text)
        return hooks().Text(title, prompt);
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, QString(), &ok);
    // Cancel and an empty line confirmed with OK look the same to the caller.
    return ok ? text : QString();
}

QString ChooseReportFile(QWidget* parent, const FileDialogRequest& request)
{
    if (hooks().File)
        return hooks().File(request);
    return ExecFileDialog(parent, request);
}

// Replaces all three hooks together, so one left empty in h brings its dialog back.
void SetReportDialogHooksForTests(ReportDialogHooks h) { hooks() = std::move(h); }
