#pragma once

// The file dialogs of the contacts side's whole-file commands, each a thin
// caller of its routine in contacts/RLV_DatabaseFiles.h: the dialog chooses
// the file, the routine does the work, and questions, errors and results
// are shown through Notifier() (the program's notifier is the message box).
// Every routine here reads and changes the contacts data unit (DM()).

#include "model/forms/KSTR_ListHelpers.h"

#include <QString>

#include <functional>
#include <optional>

class IProgress;
class QListWidget;
class QWidget;

// The dialog that chooses a file: the chosen path, empty for Cancel. The
// program uses QFileDialog (ExecFileDialog); tests install their own.
using FileChooser = std::function<QString(QWidget* parent, const FileDialogRequest& request)>;

// Installs the chooser (an empty one restores QFileDialog); returns the one
// installed before.
FileChooser SetContactsFileChooser(FileChooser chooser);

// Runs the installed chooser (QFileDialog when none is installed): the
// chosen file, empty for Cancel.
QString ChooseContactsFile(QWidget* parent, const FileDialogRequest& request);

// A filter as the language texts write it, "Description (*.x)|*.x" pairs
// separated by "|", as the dialog takes it: "Description (*.x)", pairs
// separated by ";;" (a description without its patterns gets them in
// parentheses).
QString DialogNameFilter(const QString& filter);

// The open dialog of contacts databases: in the folder of the set-up's
// "Data", filter text 3, extension "rlv", title text 4. The chosen file
// (the caller opens it, OpenContactsDbFile), nothing for Cancel.
std::optional<QString> ExecuteOpenContactsDialog(QWidget* parent);

// Mode 0 (kNewContactsFile): a new, empty contacts database; mode 1
// (kSaveContactsFileAs): the open one saved under another name. The save
// dialog starts in the folder of "Data" with filter text 3 and extension
// "rlv", titled text 5 (mode 0) or 6 with the current path proposed
// (mode 1), and asks before replacing a file. Returns true when the file
// was written and "Data" names it (the caller opens it); false for Cancel
// and after an error, which is shown.
bool CreateOrCopyContactsDb(int mode, QWidget* parent);

// Whether the contacts database is open; when it is not and tell is set, the
// contacts text 172 is shown first (warning).
bool IsContactsDbOpen(bool tell);

// The compact command on the open contacts database: nothing without an
// open database (IsContactsDbOpen, telling). Asks "[<file name>]" + two line
// breaks + the contacts text 174; when confirmed, compacts it
// (CompactOpenContactsDb), runs reopen (when given: the caller opens the
// file again and shows it) and then says "[<file name>]" + two line breaks
// + the contacts text 175. A failure is shown as an error; the file,
// untouched, is open again, and reopen does not run. Returns whether the
// file was compacted.
bool CompactContactsDb(IProgress& progress, const std::function<void()>& reopen = {});

// CompactContactsDb with the progress window and the wait cursor.
bool CompactContactsDbFile(QWidget* parent, const std::function<void()>& reopen = {});

// Exports the listed places (ExportPlacesToLgv) to the file of a save dialog
// in the contacts file's folder (filter text 217, extension "lgv"); on
// success closes an info popup and says "Lugares Geograficos exportados
// correctamente !". False for Cancel and after an error, which is shown.
bool ExportPlacesToLgvFile(QWidget* parent);

// Exports the listed persons' birth data (WritePersonsBirthText) to the file
// of a save dialog in the data folder (filter "*.txt", extension "txt",
// title "Archivos de Texto"). False for Cancel and after an error, which is
// shown.
bool ExportPersonsBirthText(QWidget* parent);

// Lists the template sets (the subfolders of the sets folder) into listBox
// and selects the current set (the chart data unit's TemplateSet; reads
// DMRdx()), or nothing when it is not there.
void FillTemplateFolderList(QListWidget* listBox);
