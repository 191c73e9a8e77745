/*
 * Fills list and combo boxes with file names, finds entries by text or attached id, and runs file
 * dialogs. Both fill functions clear the widget and share one helper that reads the data folder
 * from the current options at each call. Attached objects travel as QVariant under a single role,
 * which the setter, the reader and the search by key must all use.
 */
#include "model/forms/KSTR_ListHelpers.h"

#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>

namespace {

// Names without extension of the files of the data folder + subfolder that match mask.
QStringList dataFileNames(const QString& subfolder, const QString& mask)
{
    QStringList names;
    const QString folder = DMRdx().AppOpcionesCurrent.DataFolder + subfolder;
    // Only the last extension is removed: "a.b.pmt" becomes "a.b".
    for (const QString& file : ListFilesByMask(folder, mask))
        names << QFileInfo(file).completeBaseName();
    return names;
}

} // namespace

void SetItemDataObject(QListWidgetItem* item, const TDataObject& object)
{
    item->setData(kDataObjectRole, QVariant::fromValue(object));
}

TDataObject ItemDataObject(const QListWidgetItem* item)
{
    const QVariant data = item->data(kDataObjectRole);
    // An entry with nothing attached yields a default object, so callers get a usable value and no
    // error.
    return data.canConvert<TDataObject>() ? data.value<TDataObject>() : TDataObject();
}

void FillListWithFiles(QListWidget* list, const QString& subfolder, const QString& part,
                       const QString& extension)
{
    list->clear();
    // With part "Dig" and extension "pmt" the mask is "*Dig*.pmt"; an empty part gives "**.pmt".
    list->addItems(dataFileNames(subfolder, QStringLiteral("*%1*.%2").arg(part, extension)));
}

void FillComboWithFiles(QComboBox* combo, const QString& subfolder, const QString& mask)
{
    combo->clear();
    combo->addItems(dataFileNames(subfolder, mask));
}

void SelectComboItemByText(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // findText returns -1 for no match, and passing that on would clear the current selection.
    if (index >= 0)
        combo->setCurrentIndex(index);
}

void SelectListItemByKey(int key, QListWidget* list)
{
    for (int row = 0; row < list->count(); ++row) {
        const QVariant data = list->item(row)->data(kDataObjectRole);
        // The type test comes first because a failed conversion yields a default object, whose id
        // could equal key and select an entry that has nothing attached.
        if (data.canConvert<TDataObject>() && data.value<TDataObject>().Id == key) {
            list->setCurrentRow(row);
            return;
        }
    }
}

QString ExecFileDialog(QWidget* parent, const FileDialogRequest& request)
{
    QFileDialog dialog(parent, request.Title, request.Folder);
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must accept a name that does not exist yet, while opening accepts only an existing
    // file.
    dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(request.Filter);
    dialog.setDefaultSuffix(request.DefaultSuffix);
    dialog.selectFile(request.FileName);
    // The caller sees cancelling and an empty choice alike, as an empty text.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
