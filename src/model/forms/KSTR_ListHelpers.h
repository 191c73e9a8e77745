#pragma once

#include "model/KSTR_Records.h"

#include <QString>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QWidget;

// Filling and selecting list and combo boxes from files and keys.
//
// An entry's attached object (TDataObject: a record id and a text) is kept
// in the entry's data under kDataObjectRole.

inline constexpr int kDataObjectRole = Qt::UserRole;

// Attaches object to a list entry; reads it back (Id -1 and an empty text
// when the entry has none).
void SetItemDataObject(QListWidgetItem* item, const TDataObject& object);
TDataObject ItemDataObject(const QListWidgetItem* item);

// Clears list and adds the names, without extension, of the files in the data
// folder + subfolder that match the mask "*<part>*.<extension>", sorted
// without regard to case. The data folder is the one of the main window's
// options (reads DMRdx()).
void FillListWithFiles(QListWidget* list, const QString& subfolder, const QString& part,
                       const QString& extension);

// The same for a combo box and a whole mask such as "*.pmt".
void FillComboWithFiles(QComboBox* combo, const QString& subfolder, const QString& mask);

// Selects the first entry whose text equals text (case-sensitive); nothing
// changes when there is none.
void SelectComboItemByText(QComboBox* combo, const QString& text);

// Selects the first entry whose attached object's id equals key; nothing
// changes when there is none.
void SelectListItemByKey(int key, QListWidget* list);

// What a file dialog is asked for.
struct FileDialogRequest {
    bool Save = false; // a save dialog (else an open dialog); it asks before replacing a file
    QString Title;
    QString Folder;        // initial folder
    QString FileName;      // initial file name ("*.txt")
    QString Filter;        // "Archivos de Texto (*.txt)"
    QString DefaultSuffix; // "txt"
};

// Shows the file dialog modally; the chosen file, or an empty text when the
// user cancels.
QString ExecFileDialog(QWidget* parent, const FileDialogRequest& request);
