/*
 * Runs whole-file commands in a common order: build a request, let the user choose a path, do the
 * work inside showingErrors, then report through Notifier(). An empty path ends the command before
 * any work is done. Every choice of a file goes through chooseFile, so an installed chooser
 * replaces the dialog for all of them. Compacting asks for no path; it works on the open database
 * and needs the caller's reopen step before its closing notice.
 */
#include "contacts/forms/RLV_FileDialogs.h"

#include "contacts/RLV_DatabaseFiles.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_CountItem.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_EditorHelpers.h"
#include "contacts/forms/RLV_Info.h"
#include "model/KSTR_DataRdx.h"
#include "platform/Notifier.h"

#include <QApplication>
#include <QFileInfo>
#include <QListWidget>

#include <utility>

namespace {

// Returned by reference so that SetContactsFileChooser can replace the one shared instance; it
// starts empty, which makes chooseFile fall back to ExecFileDialog.
FileChooser& chooser()
{
    static FileChooser installed;
    return installed;
}

QString chooseFile(QWidget* parent, const FileDialogRequest& request)
{
    return chooser() ? chooser()(parent, request) : ExecFileDialog(parent, request);
}

// The folder of the open contacts file, the data folder's "Contactos/"
// before any file was chosen.
QString contactsFolder()
{
    const QString data = DM().DataSetUp.Data;
    return data.isEmpty() ? GetDataFolder() + QStringLiteral("Contactos/") : QFileInfo(data).absolutePath();
}

FileDialogRequest contactsFileRequest(bool save, int title)
{
    // Starting point for both opening and saving; callers override single fields afterwards, as
    // the places export does with the filter and suffix.
    FileDialogRequest request;
    request.Save = save;
    request.Title = GetLangTextContacts(title);
    request.Folder = contactsFolder();
    request.Filter = DialogNameFilter(GetLangTextContacts(3));
    request.DefaultSuffix = QStringLiteral("rlv");
    return request;
}

// The records an export could not write whole, one per line.
void showProblems(const ExportOutcome& outcome)
{
    if (!outcome.Problems.isEmpty())
        Notifier().notify(NoticeKind::Warning, outcome.Problems.join(QLatin1Char('\n')));
}

// Runs work; an error is shown and gives false.
template <class Work>
bool showingErrors(Work work)
{
    // Only KestruneError becomes a notice; an exception of another type passes on to the caller.
    try {
        work();
        return true;
    } catch (const KestruneError& e) {
        Notifier().notify(NoticeKind::Error, e.text());
        return false;
    }
}

} // namespace

FileChooser SetContactsFileChooser(FileChooser chooserToUse)
{
    // The previous chooser is moved out to the caller, who can install it again later to restore
    // the earlier state.
    return std::exchange(chooser(), std::move(chooserToUse));
}

QString ChooseContactsFile(QWidget* parent, const FileDialogRequest& request)
{
    return chooseFile(parent, request);
}

QString DialogNameFilter(const QString& filter)
{
    // Even parts are descriptions, odd parts their patterns. "Contacts
    // (*.rlv)|*.rlv|Text|*.txt;*.csv" becomes "Contacts (*.rlv);;Text (*.txt *.csv)": the first
    // already has its parentheses, the second gets them, with spaces in place of semicolons as Qt
    // expects. A last description without a partner is taken as it stands.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
        if (description.contains(QLatin1Char('(')) || patterns.isEmpty())
            filters << description;
        else
            filters << QStringLiteral("%1 (%2)").arg(
                description, QString(patterns).replace(QLatin1Char(';'), QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

std::optional<QString> ExecuteOpenContactsDialog(QWidget* parent)
{
    const QString path = chooseFile(parent, contactsFileRequest(false, 4));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

bool CreateOrCopyContactsDb(int mode, QWidget* parent)
{
    // Any mode other than kSaveContactsFileAs gets title 5 and no proposed name.
    FileDialogRequest request = contactsFileRequest(true, mode == kSaveContactsFileAs ? 6 : 5);
    if (mode == kSaveContactsFileAs)
        request.FileName = DM().DataSetUp.Data;
    const QString path = chooseFile(parent, request);
    if (path.isEmpty())
        return false;
    return showingErrors([&] { CreateOrCopyContactsFile(mode, path); });
}

bool IsContactsDbOpen(bool tell)
{
    const bool open = DM().ASQDataBase.isOpen();
    if (!open && tell)
        Notifier().notify(NoticeKind::Warning, GetLangTextContacts(172));
    return open;
}

bool CompactContactsDb(IProgress& progress, const std::function<void()>& reopen)
{
    // Checked before the question because the file name shown in it is read from the open
    // database.
    if (!IsContactsDbOpen(true))
        return false;
    // "[<file name>]" and two line breaks before a text.
    const QString about =
        QLatin1Char('[') + QFileInfo(DM().ASQDataBase.fileName()).fileName() + QStringLiteral("]\r\r");
    if (!Notifier().confirm(about + GetLangTextContacts(174)))
        return false;
    // The hourglass while the file is rewritten, not over the question and the report.
    if (!showingErrors([&] {
            // Lives inside the lambda so that its destructor runs before showingErrors reaches its
            // catch block: the error message appears with the normal cursor.
            const WaitCursor wait;
            CompactOpenContactsDb(progress);
        }))
        return false;
    // The notice comes once the program shows the compacted file.
    if (reopen)
        reopen();
    Notifier().notify(NoticeKind::Information, about + GetLangTextContacts(175));
    return true;
}

bool CompactContactsDbFile(QWidget* parent, const std::function<void()>& reopen)
{
    // Held in an optional so that the window can be destroyed in the middle of the call, from the
    // reopen callback. CompactContactsDb must therefore not touch its progress reference once
    // reopen has run. When the user declines or the work fails, the callback is not called and the
    // window goes at the end of this function.
    std::optional<TFormCountItems> progress(std::in_place, parent);
    const bool compacted = CompactContactsDb(*progress, [&] {
        // The progress window is gone before the program shows the file.
        progress.reset();
        if (reopen)
            reopen();
    });
    return compacted;
}

bool ExportPlacesToLgvFile(QWidget* parent)
{
    FileDialogRequest request = contactsFileRequest(true, 6);
    request.Filter = DialogNameFilter(GetLangTextContacts(217));
    request.DefaultSuffix = QStringLiteral("lgv");
    const QString path = chooseFile(parent, request);
    if (path.isEmpty())
        return false;
    // Declared outside the lambda because the problems are shown after the work, once the wait
    // cursor is gone.
    ExportOutcome outcome;
    if (!showingErrors([&] {
            WaitCursor wait;
            outcome = ExportPlacesToLgv(path);
        }))
        return false;
    // Reached only after a successful export. Records with problems do not count as failure: the
    // success notice comes first, the list of problems second, and the result is still true.
    CloseInfoPopup();
    Notifier().notify(NoticeKind::Information, kPlacesExportedText);
    showProblems(outcome);
    return true;
}

bool ExportPersonsBirthText(QWidget* parent)
{
    FileDialogRequest request;
    request.Save = true;
    request.Title = QStringLiteral("Archivos de Texto");
    request.Folder = GetDataFolder();
    request.Filter = QStringLiteral("*.txt");
    request.DefaultSuffix = QStringLiteral("txt");
    const QString path = chooseFile(parent, request);
    if (path.isEmpty())
        return false;
    ExportOutcome outcome;
    if (!showingErrors([&] {
            WaitCursor wait;
            outcome = WritePersonsBirthText(path);
        }))
        return false;
    // A clean export ends without a notice; only problems are reported.
    showProblems(outcome);
    return true;
}

void FillTemplateFolderList(QListWidget* listBox)
{
    listBox->clear();
    listBox->addItems(ListSubfolders(TemplateSetsFolder()));
    const QString current = DMRdx().TemplateSet;
    // Clears the selection first, so a set whose folder is not in the list leaves no row selected.
    // The match is exact, including upper and lower case.
    listBox->setCurrentRow(-1);
    for (int i = 0; i < listBox->count(); ++i) {
        if (listBox->item(i)->text() == current) {
            listBox->setCurrentRow(i);
            break;
        }
    }
}
