#pragma once

// The settings file (data folder + "Kestrune/Kestrune.ini"): the options of
// the chart side (section "AppOpcionesCurrent"), the set-up of the contacts
// side (section "DataSetUp"), and the positions of the tool windows (one
// section "TW_" + window name each, and "TW_MainWindow" for the window's own
// layout). The file is read once at start-up and written once at close.

#include <QString>
#include <QStringList>

class QMainWindow;
class TDM;
class TDMRdx;

// Names a settings value may take when it becomes a folder or file name (the
// template set, the point matrix): not empty, no "/" or "\", not "." or
// "..", no line break. Other values are taken as missing.
bool IsPlainSettingsName(const QString& name);

// The template set's four folders, relative to the data folder, from
// unit.TemplateSet: "Kestrune/<set>/p_pmat/", ".../p_asp/", ".../p_rdx/",
// ".../p_asv/".
void BuildTemplateSetPaths(TDMRdx& unit);

// The folders the program needs, in the order they are checked: the set's
// p_rdx, p_asv, p_asp, "Narrivo BDT/", "Narrivo RVF/", "Narrivo RTF/", the
// set's p_pmat (all in the data folder), and the program folder's "dll/".
QStringList InstalledFolders(const TDMRdx& unit);

struct LoadAppOptionsResult {
    bool FoldersFound = true;      // every installed folder is there
    QString MissingFolder;         // the first one missing
    bool FilterMainPerson = false; // "FilterMainPerson": the record list shows main persons only
};

// Reads the settings file into the chart data unit's options, template set
// and chart-setup items and the contacts data unit's set-up and colour
// (reads and changes DMRdx() and DM()):
// - "DataSetUp": "Hint", "Data" and "DataPuntosFijos" (the data folder when
//   missing: no file), "FilterMainPerson" (returned for the check box);
// - "AppOpcionesCurrent" from "AstroTemplate" to "Template"; a "Template" or
//   "PtosMatDig" that is no plain name counts as missing ("fendrow",
//   "Moderna");
// - the set's folders, then the installed folders: at the first one
//   missing the reading stops there (FoldersFound false);
// - the layout, wheel count, horizon and equal cusps start as tiled, one
//   wheel, house I at the left and 1; then "TipLanguage" to
//   "IdParteFortuna", the progression columns, "Items%d" into the chart
//   setup's items (each keeps its flag when missing) and "ItemsView%d" for
//   the 33 points into ItemsView (unchecked when missing; the start-up keeps
//   them when it gives the list the chart setup's ids);
// - an ephemeris folder that does not exist becomes the program folder's
//   "SwissEphem"; an astro-template file of another set's folder is taken
//   by its name from the set's; one that does not exist becomes the set's
//   "01.Placidus.asv".
// A missing file reads as every key missing. Throws KestruneError for a
// file that cannot be read.
LoadAppOptionsResult LoadAppOptions();

// Writes every key of both sections, in their order and with no condition,
// then "Items%d" and "Cups%d" of the chart setup and "ItemsView%d" of the
// points checked in the views, keeping the file's other sections (reads
// DMRdx() and DM()). filterMainPerson: the state of the
// record list's main-person check box. The folder is made when missing.
// Throws KestruneError when the file cannot be written.
void SaveAppOptions(bool filterMainPerson);

// The tool windows and toolbars of window (its QDockWidget and QToolBar
// children, by object name) into the settings file at iniPath: section
// "TW_<name>" with "Visible", "Floating", "Area", "Left", "Top", "Width",
// "Height", and "TW_MainWindow" with the window's geometry and layout
// (base64). Other sections stay.
void SaveToolWindowPositions(const QMainWindow& window, const QString& iniPath);

// Restores what SaveToolWindowPositions wrote; windows without a section
// keep their place. Returns false when the file holds no layout.
bool RestoreToolWindowPositions(QMainWindow& window, const QString& iniPath);
