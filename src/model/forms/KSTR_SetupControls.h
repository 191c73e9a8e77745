#pragma once

#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_Records.h"
#include "model/KSTR_TemplateAsv.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QWidget;

// The chart-setup and astro-template files on the controls that list them:
// the main window's file and template lists, the set-up dialog's combo
// boxes and the report-text editor's lists. File entries carry a
// TDataObject (Id = the entry's position, Text = the file name with
// extension), template entries their TAstroSetup, both under
// kDataObjectRole (model/forms/KSTR_ListHelpers.h). The folders and the
// current files are the main window's options' (they read DMRdx()).

// Lists the chart-setup files of the template set whose group is setup's
// group by their template names (NamePlantilla). When none is listed the user
// is told so (Notifier).
void FillRdxFileList(const TParametrosCfgRdx& setup, QListWidget* list);
void FillRdxFileList(const TParametrosCfgRdx& setup, QComboBox* combo);

// Lists the names of setup's astro templates, each with its template.
void FillAstroTemplateNames(const TParametrosCfgRdx& setup, QListWidget* list);
// The template of an entry filled by FillAstroTemplateNames (nullopt for
// none), and that of the list's current entry.
std::optional<TAstroSetup> ItemAstroSetup(const QListWidgetItem* item);
std::optional<TAstroSetup> SelectedAstroSetup(const QListWidget* list);
// Position of the first entry whose template has the Id id; -1 when none.
int IndexOfAstroSetupId(int id, const QListWidget* list);

// Lists the visible astro-template files of the template set (names without
// extension) and selects the options' current astro-template file, else the
// first entry. When none is listed the user is told so (Notifier).
void FillAstroTemplateFileList(QListWidget* list);
// The same for a combo box: every file, visible or not, and no message.
void FillAstroTemplateFileCombo(QComboBox* combo);

// Shows an open dialog on the template set's astro-template folder (title
// title, every file offered, default extension "asv"); when the user
// confirms, the file list is filled again (the chosen file is not used) and
// the button that offers the folder is shown exactly when the list is empty.
void BrowseAstroTemplateFolder(QWidget* parent, const QString& title, QListWidget* templateFiles,
                               QAbstractButton* openFolderButton);

// What the main window's orb controls show for an astro template.
struct TemplateOrbChoice {
    int OrbType = -1;  // "Orbes:" 0 A, 1 B, 2 "="; -1 leaves the choice as it is
    int FixedOrb = -1; // the fixed orb pressed (0-7) with "="; -1 none
};

// For template t and wheel k (0-3): chart k's orb types and fixed orbs from
// the template's aspect window k (its AspBetween is kept); returns what the
// controls show for mode (0 within the wheel, 1 against the first wheel):
// the orb type of that mode (a type outside 0-2 shows none) and, when it
// is 2 (fixed), the fixed orb of that mode (an index outside 0-7 presses
// none). Another wheel changes nothing; another mode only the chart.
TemplateOrbChoice ApplyTemplateOrbModel(std::vector<std::unique_ptr<TDataRadix>>& charts,
                                        const TAstroSetup& t, int k, int mode);
