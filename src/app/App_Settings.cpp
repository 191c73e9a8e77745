/*
 * Moves the program's settings between the ini file and the two shared data units, DMRdx() and
 * DM(), and the dock layout between the same kind of file and a main window. Loading goes in
 * stages that depend on each other: the general options give the template set, the set gives the
 * folder paths, and those paths are checked before the remaining options are read. Saving writes
 * the same units back, so whatever they hold at that moment becomes the next start's settings.
 * IniPath and DataFolder must already be filled in the chart unit's options before LoadAppOptions
 * runs.
 */
#include "app/App_Settings.h"

#include "contacts/RLV_Routines.h"
#include "model/KSTR_AppOptions.h"
#include "model/KSTR_DataRdx.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMainWindow>
#include <QToolBar>

namespace {

const QString kDataSetUp = QStringLiteral("DataSetUp");
const QString kMainWindowSection = QStringLiteral("TW_MainWindow");
const QString kFactorySet = QStringLiteral("fendrow");
const QString kFactoryMatrix = QStringLiteral("Moderna");
const QString kDefaultTemplate = QStringLiteral("01.Placidus.asv");

// A dock named "TWData" gets the section "TW_TWData". A window named "MainWindow" would share its
// section with the window's own layout.
QString sectionOf(const QObject* window) { return QStringLiteral("TW_") + window->objectName(); }

} // namespace

bool IsPlainSettingsName(const QString& name) { return NewFileNameRefusal(QDir::tempPath(), name).isEmpty(); }

// Must run again whenever TemplateSet changes, since the four paths are stored, not computed on
// use. They end in a slash because callers append file names directly.
void BuildTemplateSetPaths(TDMRdx& unit)
{
    const QString set = QStringLiteral("Kestrune/") + unit.TemplateSet + QLatin1Char('/');
    unit.PathPMat = set + QStringLiteral("p_pmat/");
    unit.PathAsp = set + QStringLiteral("p_asp/");
    unit.PathRdx = set + QStringLiteral("p_rdx/");
    unit.PathAsv = set + QStringLiteral("p_asv/");
}

QStringList InstalledFolders(const TDMRdx& unit)
{
    // Joined by plain concatenation, so DataFolder has to end with a separator, and
    // BuildTemplateSetPaths must have run before.
    const QString data = unit.AppOpcionesCurrent.DataFolder;
    return {data + unit.PathRdx,
            data + unit.PathAsv,
            data + unit.PathAsp,
            data + QStringLiteral("Narrivo BDT/"),
            data + QStringLiteral("Narrivo RVF/"),
            data + QStringLiteral("Narrivo RTF/"),
            data + unit.PathPMat,
            ProgramFolder() + QStringLiteral("dll/")};
}

LoadAppOptionsResult LoadAppOptions()
{
    TDMRdx& chart = DMRdx();
    TDM& contacts = DM();
    TAppOpciones& options = chart.AppOpcionesCurrent;
    LoadAppOptionsResult result;

    chart.ProgClave = 7.0;
    chart.ProfectionByHouse = true;

    const IniFile ini(options.IniPath);
    const QString dataFolder = options.DataFolder;
    TDataSetUp& setUp = contacts.DataSetUp;
    setUp.Hint = ini.ReadBool(kDataSetUp, QStringLiteral("Hint"), setUp.Hint);
    setUp.Data = ini.ReadString(kDataSetUp, QStringLiteral("Data"), dataFolder);
    setUp.DataPuntosFijos = ini.ReadString(kDataSetUp, QStringLiteral("DataPuntosFijos"), dataFolder);
    result.FilterMainPerson = ini.ReadBool(kDataSetUp, QStringLiteral("FilterMainPerson"), false);

    ReadAppOptionsGeneral(ini, options, contacts.ColorsApp[0], chart.TemplateSet);
    // Both become folder or file names below the data folder.
    if (!IsPlainSettingsName(chart.TemplateSet))
        chart.TemplateSet = kFactorySet;
    // Both names are checked before the paths are built: a set such as "a/b" would otherwise put
    // the four folders at another depth.
    if (!IsPlainSettingsName(options.PtosMatDig))
        options.PtosMatDig = kFactoryMatrix;
    BuildTemplateSetPaths(chart);

    // On a return from here the options read further down keep the values they had before the
    // call; only the general ones and the contacts set-up are loaded.
    for (const QString& folder : InstalledFolders(chart)) {
        if (!QFileInfo(folder).isDir()) {
            result.FoldersFound = false;
            result.MissingFolder = folder;
            return result;
        }
    }

    // Given before ReadAppOptionsCalculation, so that whatever it sets stands.
    options.Layout = 0;
    options.Wheels = 0;
    options.Horizon = 12;
    options.EqualCusps = 1;
    ReadAppOptionsCalculation(ini, options);
    for (TDataRoot& item : chart.ParametrosCfgRdx.Items)
        item.Shown = ini.ReadBool(kAppOptionsSection, QStringLiteral("Items%1").arg(item.Id), item.Shown);
    // The points checked in the views; the list gets its ids when the chart
    // setup is loaded, and keeps these flags then.
    if (chart.ItemsView.size() < static_cast<size_t>(kPointCount)) {
        // Only fills up the end: an empty list gets the ids 0 to kPointCount - 1, while entries
        // already there keep their ids.
        for (int n = static_cast<int>(chart.ItemsView.size()); n < kPointCount; ++n)
            chart.ItemsView.push_back({n, false});
    }
    // The key number is the position in the list, not the Id, and SaveAppOptions numbers the same
    // way. Reordering the list between a load and a save would move the flags to other points.
    for (int n = 0; n < static_cast<int>(chart.ItemsView.size()); ++n)
        chart.ItemsView[n].Shown =
            ini.ReadBool(kAppOptionsSection, QStringLiteral("ItemsView%1").arg(n), false);

    if (!QFileInfo(options.EphemerisFolder).isDir())
        options.EphemerisFolder = ProgramFolder() + QStringLiteral("SwissEphem");
    // The astro-template file is the set's: one of another set (the set
    // before a copy was made) is taken by its name from this set.
    const QString templates = dataFolder + chart.PathAsv;
    // Compared as directories, so a trailing slash makes no difference. With the set "fendrow", a
    // file "My.asv" in another set's p_asv becomes "My.asv" in "Kestrune/fendrow/p_asv/".
    if (QDir(QFileInfo(options.AstroTemplate).absolutePath()) != QDir(templates))
        options.AstroTemplate = templates + QFileInfo(options.AstroTemplate).fileName();
    // Also catches an empty setting: the step above leaves at most the bare folder, which is not a
    // file, so the default template is taken.
    if (!QFileInfo(options.AstroTemplate).isFile())
        options.AstroTemplate = templates + kDefaultTemplate;
    return result;
}

void SaveAppOptions(bool filterMainPerson)
{
    const TDMRdx& chart = DMRdx();
    const TDM& contacts = DM();
    const TAppOpciones& options = chart.AppOpcionesCurrent;
    QDir().mkpath(QFileInfo(options.IniPath).absolutePath());
    IniFile ini(options.IniPath);
    const TDataSetUp& setUp = contacts.DataSetUp;
    ini.WriteBool(kDataSetUp, QStringLiteral("Hint"), setUp.Hint);
    ini.WriteString(kDataSetUp, QStringLiteral("Data"), setUp.Data);
    ini.WriteString(kDataSetUp, QStringLiteral("DataPuntosFijos"), setUp.DataPuntosFijos);
    ini.WriteBool(kDataSetUp, QStringLiteral("FilterMainPerson"), filterMainPerson);
    WriteAppOptions(ini, options, contacts.ColorsApp[0], chart.TemplateSet);
    for (const TDataRoot& item : chart.ParametrosCfgRdx.Items)
        ini.WriteBool(kAppOptionsSection, QStringLiteral("Items%1").arg(item.Id), item.Shown);
    for (const TDataRoot& cusp : chart.ParametrosCfgRdx.Cusps)
        ini.WriteBool(kAppOptionsSection, QStringLiteral("Cups%1").arg(cusp.Id), cusp.Shown);
    for (int n = 0; n < static_cast<int>(chart.ItemsView.size()); ++n)
        ini.WriteBool(kAppOptionsSection, QStringLiteral("ItemsView%1").arg(n), chart.ItemsView[n].Shown);
    // Stays after the last write, so that the update covers every key above.
    ini.UpdateFile();
}

void SaveToolWindowPositions(const QMainWindow& window, const QString& iniPath)
{
    QDir().mkpath(QFileInfo(iniPath).absolutePath());
    IniFile ini(iniPath);
    // Uses isHidden(), which tells whether the window itself was hidden: a dock still counts as
    // visible when only its main window is not on screen.
    auto write = [&](const QWidget* w, int area, bool floating) {
        const QString section = sectionOf(w);
        const QRect g = w->geometry();
        ini.WriteBool(section, QStringLiteral("Visible"), !w->isHidden());
        ini.WriteBool(section, QStringLiteral("Floating"), floating);
        ini.WriteInteger(section, QStringLiteral("Area"), area);
        ini.WriteInteger(section, QStringLiteral("Left"), g.left());
        ini.WriteInteger(section, QStringLiteral("Top"), g.top());
        ini.WriteInteger(section, QStringLiteral("Width"), g.width());
        ini.WriteInteger(section, QStringLiteral("Height"), g.height());
    };
    // Direct children only, so toolbars inside a panel are left out. Unnamed windows are skipped
    // because they would all share the section "TW_".
    for (const QDockWidget* dock : window.findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!dock->objectName().isEmpty())
            write(dock, window.dockWidgetArea(const_cast<QDockWidget*>(dock)), dock->isFloating());
    }
    for (const QToolBar* bar : window.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!bar->objectName().isEmpty())
            write(bar, window.toolBarArea(const_cast<QToolBar*>(bar)), bar->isFloating());
    }
    // The geometry and state are binary, so base64 makes them fit a text value.
    ini.WriteString(kMainWindowSection, QStringLiteral("Geometry"),
                    QString::fromLatin1(window.saveGeometry().toBase64()));
    ini.WriteString(kMainWindowSection, QStringLiteral("State"),
                    QString::fromLatin1(window.saveState().toBase64()));
    ini.UpdateFile();
}

// Docks and toolbars must already exist with the object names they had when saved, since
// restoreState matches them by name. Placement comes from "State"; from each window's own section
// only "Visible" is read.
bool RestoreToolWindowPositions(QMainWindow& window, const QString& iniPath)
{
    const IniFile ini(iniPath);
    const QByteArray geometry = QByteArray::fromBase64(
        ini.ReadString(kMainWindowSection, QStringLiteral("Geometry"), QString()).toLatin1());
    const QByteArray state = QByteArray::fromBase64(
        ini.ReadString(kMainWindowSection, QStringLiteral("State"), QString()).toLatin1());
    // The window gets its size back first, so the docks are then laid out within it.
    if (!geometry.isEmpty())
        window.restoreGeometry(geometry);
    // False also when restoreState refuses the stored bytes, not just when there are none.
    const bool restored = !state.isEmpty() && window.restoreState(state);
    // The visible flags decide, also for a file written by hand.
    auto apply = [&](QWidget* w) {
        const QString section = sectionOf(w);
        // Runs after restoreState, which sets visibility too and would otherwise override the
        // flag. It applies even when no layout was restored.
        if (ini.ValueExists(section, QStringLiteral("Visible")))
            w->setVisible(ini.ReadBool(section, QStringLiteral("Visible"), !w->isHidden()));
    };
    for (QDockWidget* dock : window.findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
        apply(dock);
    for (QToolBar* bar : window.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        apply(bar);
    return restored;
}
