#include "reports/forms/ReportDialogs.h"

#include "contacts/forms/RLV_DialogHelpers.h"

#include <QInputDialog>

namespace {

ReportDialogHooks& hooks()
{
    static ReportDialogHooks h;
    return h;
}

} // namespace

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

QString ChooseReportFile(QWidget* parent, const TFileDialogRequest& request)
{
    if (hooks().File)
        return hooks().File(request);
    return ExecFileDialog(parent, request);
}

void SetReportDialogHooksForTests(ReportDialogHooks h) { hooks() = std::move(h); }
