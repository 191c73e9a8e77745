/*
 * Fills list and combo widgets with chart-setup files, astro-template files or the templates of
 * one setup, and reads the entries back. The overloads of addFileEntry and selectEntry hide what
 * differs between the two widgets, so one function template serves both. What is shown depends on
 * the options reached through DMRdx() at the moment of the call; nothing is cached, so a changed
 * folder or current file shows only after another fill. ApplyTemplateOrbModel stands apart: it
 * touches no widget, but updates a chart and returns what the orb controls display.
 */
#include "model/forms/KSTR_SetupControls.h"

#include "model/KSTR_AspFile.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "platform/Notifier.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>

namespace {

// The parts are joined as they stand, and callers append a bare file name to the result, so
// PathAsv has to end with a separator.
QString asvFolder()
{
    const TDMRdx& d = DMRdx();
    return d.AppOpcionesCurrent.DataFolder + d.PathAsv;
}

QString currentTemplateFileName() { return QFileInfo(DMRdx().AppOpcionesCurrent.AstroTemplate).fileName(); }

// Constructing the item with its list already appends it, so the count includes the new entry and
// its position is count - 1: the first entry gets 0.
void addFileEntry(QListWidget* list, const QString& text, const QString& fileName)
{
    auto* item = new QListWidgetItem(text, list);
    SetItemDataObject(item, TDataObject{list->count() - 1, fileName});
}

// Here the count is read before the entry is added, so it is the new position without subtracting
// one.
void addFileEntry(QComboBox* combo, const QString& text, const QString& fileName)
{
    combo->addItem(text, QVariant::fromValue(TDataObject{combo->count(), fileName}));
}

// Selects nothing, unlike fillTemplateFiles; a caller that needs a current entry sets it
// afterwards.
template <class Control>
void fillRdxFiles(const TParametrosCfgRdx& setup, Control* control)
{
    control->clear();
    for (const auto& [file, name] : ListCfgRdxFilesOfGroup(setup.Grupo))
        addFileEntry(control, name, file);
    if (control->count() == 0) {
        const TDMRdx& d = DMRdx();
        Notifier().notify(NoticeKind::Information,
                          QStringLiteral("No hay archivos de configuración de carta del grupo %1 en %2.")
                              .arg(setup.Grupo)
                              .arg(QDir::toNativeSeparators(d.AppOpcionesCurrent.DataFolder + d.PathRdx)));
    }
}

void selectEntry(QListWidget* list, int row) { list->setCurrentRow(row); }

void selectEntry(QComboBox* combo, int index) { combo->setCurrentIndex(index); }

// Lists the astro-template files of the set (all, or the visible ones) by
// their names without extension and selects the options' current file,
// else the first entry.
template <class Control>
void fillTemplateFiles(Control* control, bool visibleOnly)
{
    control->clear();
    const QString folder = asvFolder();
    const QString current = currentTemplateFileName();
    // Stays 0 when the current file is missing or was skipped as hidden, which selects the first
    // entry.
    int chosen = 0;
    for (const QString& file : ListFilesByMask(folder, QStringLiteral("*.asv"))) {
        if (visibleOnly && !IsTemplateFileVisible(folder + file))
            continue;
        // Taken before the entry is added, so it is a position among the listed entries and not
        // among the files found: with a hidden first file, the third file gets position 1.
        if (file == current)
            chosen = control->count();
        addFileEntry(control, QFileInfo(file).completeBaseName(), file);
    }
    if (control->count() > 0)
        selectEntry(control, chosen);
}

} // namespace

void FillRdxFileList(const TParametrosCfgRdx& setup, QListWidget* list) { fillRdxFiles(setup, list); }

void FillRdxFileList(const TParametrosCfgRdx& setup, QComboBox* combo) { fillRdxFiles(setup, combo); }

void FillAstroTemplateNames(const TParametrosCfgRdx& setup, QListWidget* list)
{
    list->clear();
    for (const TAstroSetup& t : setup.Templates) {
        auto* item = new QListWidgetItem(t.Name, list);
        // The entry holds its own copy of the template, so later changes to setup don't reach it
        // until the list is filled again.
        item->setData(kDataObjectRole, QVariant::fromValue(t));
    }
}

std::optional<TAstroSetup> ItemAstroSetup(const QListWidgetItem* item)
{
    if (!item)
        return std::nullopt;
    const QVariant data = item->data(kDataObjectRole);
    // File entries keep a TDataObject under the same role. Without the type test, value() would
    // turn such an entry into a default template instead of none.
    if (data.metaType() != QMetaType::fromType<TAstroSetup>())
        return std::nullopt;
    return data.value<TAstroSetup>();
}

std::optional<TAstroSetup> SelectedAstroSetup(const QListWidget* list)
{
    return ItemAstroSetup(list->currentItem());
}

// Entries without a template are passed over but still count as rows, so the result can go
// straight to setCurrentRow.
int IndexOfAstroSetupId(int id, const QListWidget* list)
{
    for (int row = 0; row < list->count(); ++row) {
        const auto t = ItemAstroSetup(list->item(row));
        if (t && t->Id == id)
            return row;
    }
    return -1;
}

void FillAstroTemplateFileList(QListWidget* list)
{
    fillTemplateFiles(list, true);
    if (list->count() == 0)
        Notifier().notify(NoticeKind::Information,
                          QStringLiteral("No hay archivos de plantillas astrológicas visibles en %1.")
                              .arg(QDir::toNativeSeparators(asvFolder())));
}

void FillAstroTemplateFileCombo(QComboBox* combo) { fillTemplateFiles(combo, false); }

void BrowseAstroTemplateFolder(QWidget* parent, const QString& title, QListWidget* templateFiles,
                               QAbstractButton* openFolderButton)
{
    QFileDialog dialog(parent, title, asvFolder(), QStringLiteral("*.*"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("asv"));
    // Cancelling leaves the list, its selection and the button untouched.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The refill has to come before the button is set, since the button depends on the new count.
    FillAstroTemplateFileList(templateFiles);
    openFolderButton->setVisible(templateFiles->count() == 0);
}

TemplateOrbChoice ApplyTemplateOrbModel(std::vector<std::unique_ptr<TDataRadix>>& charts,
                                        const TAstroSetup& t, int k, int mode)
{
    TemplateOrbChoice shown;
    if (k < 0 || k >= kRadixCount)
        return shown;
    // Done before mode is looked at, so the chart gets its orb fields even when the controls show
    // nothing. A missing chart is skipped, yet the choice is still worked out from the template.
    if (k < static_cast<int>(charts.size()) && charts[k])
        CopyTemplateOrbFields(*charts[k], t, k);
    if (mode != 0 && mode != 1)
        return shown;
    const int type = mode == 0 ? t.ASPWABCM1[k] : t.ASPWABCM2[k];
    if (type < 0 || type > 2)
        return shown;
    shown.OrbType = type;
    // The index counts only with type 2. For k = 1 and mode 1, ASPWABCM2[1] = 2 with ASPWIDCM2[1]
    // = 3 gives {2, 3}; with type 0 the same index is ignored and gives {0, -1}.
    const int fixed = mode == 1 ? t.ASPWIDCM2[k] : t.ASPWIDCM1[k];
    if (shown.OrbType == 2 && fixed >= 0 && fixed < kFixedOrbCount)
        shown.FixedOrb = fixed;
    return shown;
}
