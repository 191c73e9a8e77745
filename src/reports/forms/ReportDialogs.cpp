#include "reports/forms/ReportDialogs.h"

#include "contacts/forms/RLV_DialogHelpers.h"

#include <QAction>
#include <QInputDialog>

namespace {

ReportDialogHooks& hooks()
{
    static ReportDialogHooks h;
    return h;
}

} // namespace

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
    return ok ? text : QString();
}

QString ChooseReportFile(QWidget* parent, const FileDialogRequest& request)
{
    if (hooks().File)
        return hooks().File(request);
    return ExecFileDialog(parent, request);
}

void SetReportDialogHooksForTests(ReportDialogHooks h) { hooks() = std::move(h); }
