/*
 * Writes and reads the settings file and checks what arrives in the two data units, the chart one
 * and the contacts one. LoadAppOptions and SaveAppOptions get no unit passed in; they work on the
 * units the fixture has made, so a test that wants a new program start replaces them with
 * makeUnits before it loads again. The cases go from defaults without a file, through a full round
 * trip, to bad names and a missing folder. The last test stands apart from the fixture and does
 * the same for the positions of docked windows.
 */
#include "app/App_Settings.h"

#include "app/Provisioning.h"
#include "contacts/RLV_Routines.h"
#include "model/KSTR_DataRdx.h"
#include "platform/IniFile.h"
#include "tests/app/AppFixture.h"

#include <QDockWidget>
#include <QFile>
#include <QMainWindow>

#include <memory>

namespace {

// Gives each test a filled data folder without a settings file, and a fresh pair of data units.
class SettingsTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // The template folders must be there before the options are loaded, because loading stops
        // at a missing one. The settings file that comes with them is then removed, so that each
        // test starts from defaults or from the text it writes itself.
        ProvisionDataFolder(FactoryTreeFolder(), dataFolder());
        QFile::remove(iniPath());
        makeUnits();
    }
    void TearDown() override
    {
        // The units go in the reverse order of their making, and before the base fixture is torn
        // down.
        contacts.reset();
        chart.reset();
        DataFolderTest::TearDown();
    }
    // Fresh data units, as at a new start.
    void makeUnits()
    {
        // Both old units are released first. Assigning the new ones directly would build each
        // while its predecessor still existed, and two units of one kind would be alive at once.
        contacts.reset();
        chart.reset();
        chart = std::make_unique<TDMRdx>();
        contacts = std::make_unique<TDM>();
    }
    void writeIni(const QByteArray& text)
    {
        // Opening for writing only empties the file, so each text replaces the one before. The
        // file is closed when this function returns, so the text is on the disk before a test
        // loads it.
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    std::unique_ptr<TDMRdx> chart;
    std::unique_ptr<TDM> contacts;
};

} // namespace

TEST_F(SettingsTest, WithoutAFileEveryKeyTakesItsDefault)
{
    const LoadAppOptionsResult read = LoadAppOptions();
    // If a folder were missing, the reading would have stopped early and the values below would
    // say nothing about the defaults.
    ASSERT_TRUE(read.FoldersFound);
    EXPECT_FALSE(read.FilterMainPerson);
    const TAppOpciones& o = chart->AppOpcionesCurrent;
    EXPECT_EQ(chart->TemplateSet, QStringLiteral("fendrow"));
    EXPECT_EQ(chart->PathRdx, QStringLiteral("Kestrune/fendrow/p_rdx/"));
    EXPECT_EQ(o.PtosMatDig, QStringLiteral("Moderna"));
    EXPECT_EQ(o.AstroTemplate, dataFolder() + QStringLiteral("Kestrune/fendrow/p_asv/01.Placidus.asv"));
    EXPECT_EQ(o.EphemerisFolder, ProgramFolder() + QStringLiteral("SwissEphem"));
    EXPECT_EQ(contacts->DataSetUp.Data, dataFolder());
    EXPECT_EQ(contacts->DataSetUp.DataPuntosFijos, dataFolder());
    EXPECT_TRUE(contacts->DataSetUp.Hint);
    EXPECT_EQ(contacts->ColorsApp[0], 16251643);
    EXPECT_TRUE(o.DrawIconAspect);
    EXPECT_TRUE(o.DrawGlifoPuntoFijo);
    EXPECT_EQ(o.IdCursorItem, -21);
    EXPECT_EQ(o.Layout, 0);
    EXPECT_EQ(o.Wheels, 0);
    EXPECT_EQ(o.Horizon, 12);
    EXPECT_EQ(o.EqualCusps, 1);
    EXPECT_DOUBLE_EQ(chart->ProgClave, 7.0);
    for (int n = 0; n < kProgColumnCount; ++n) {
        EXPECT_EQ(o.ColProg[n], n);
        EXPECT_TRUE(o.ViewCol[n]);
    }
    // The chart setup's points keep their own flags: the first seven shown.
    for (const TDataRoot& item : chart->ParametrosCfgRdx.Items)
        EXPECT_EQ(item.Shown, item.Id < 7) << item.Id;
    // No point is checked in the views without the file.
    ASSERT_EQ(chart->ItemsView.size(), size_t(kPointCount));
    // The points are looked at one by one, after the size check has ruled out an empty list that
    // would pass unseen.
    for (const TDataRoot& point : chart->ItemsView)
        EXPECT_FALSE(point.Shown) << point.Id;
}

TEST_F(SettingsTest, AFileWithoutTheOptionsSectionStartsWithTheFactorySet)
{
    // The comma and the spaces belong to the path and must come back in one piece. The options
    // section is left out on purpose, so the template set has to come from the default.
    writeIni("[DataSetUp]\nData=/elsewhere/mis datos, 2024.rlv\nFilterMainPerson=1\n");
    const LoadAppOptionsResult read = LoadAppOptions();
    ASSERT_TRUE(read.FoldersFound);
    EXPECT_TRUE(read.FilterMainPerson);
    EXPECT_EQ(contacts->DataSetUp.Data, QStringLiteral("/elsewhere/mis datos, 2024.rlv"));
    EXPECT_EQ(chart->TemplateSet, QStringLiteral("fendrow"));
    EXPECT_TRUE(chart->AppOpcionesCurrent.AstroTemplate.endsWith(QStringLiteral("/p_asv/01.Placidus.asv")));
}

TEST_F(SettingsTest, EveryKeyRoundTrips)
{
    ASSERT_TRUE(LoadAppOptions().FoldersFound);
    TAppOpciones& o = chart->AppOpcionesCurrent;
    TDataSetUp& s = contacts->DataSetUp;
    // The new values are chosen to differ from the defaults where they can: Hint goes from true to
    // false, IdCursorItem from -21 to 7, IdRdx from 0 to 3. A key lost in writing or in reading
    // would then come back as its default and fail.
    s.Hint = false;
    // Accents, a semicolon, a comma, a backslash and an equals sign could each be misread in a
    // settings file; the value must come back unchanged.
    s.Data = QStringLiteral("/datos/Pérez; Ñandú, C:\\x=y.rlv");
    s.DataPuntosFijos = dataFolder() + QStringLiteral("Puntos/árabes.txt");
    o.AstroTemplate = dataFolder() + QStringLiteral("Kestrune/fendrow/p_asv/02.Koch.asv");
    o.PtosMatDig = QStringLiteral("Moderna");
    o.ColorMode = 2;
    contacts->ColorsApp[0] = 0x123456;
    o.TipHotKeyPlus = true;
    o.ViewHeader = true;
    o.ViewTable = true;
    o.IdTipHeader = 2;
    o.IdTipFooter = 3;
    o.FileNameHeader = QStringLiteral("/h.rtf");
    o.FileNameFooter = QStringLiteral("/f.rtf");
    o.IdTipNumber = 1;
    o.IsPrintPage1 = false;
    o.IsPrint1From2 = true;
    o.FileWaterMark = QStringLiteral("/w.png");
    o.IsWaterMark = true;
    o.DrawIconAspect = false;
    o.DrawGlifoPuntoFijo = false;
    o.TipLanguage = 1;
    o.IdRdx = 3;
    o.IdEsquema = 4;
    o.NutationCorrection = false;
    o.CalculateTrueNode = true;
    o.CalculateOscuApog = true;
    o.IdCursorRx = 5;
    o.IdCursorItem = 7;
    o.IdParteFortuna = 2;
    for (int n = 0; n < kProgColumnCount; ++n) {
        // The columns are reversed: column 0 gets the highest number and the last one gets 0. Each
        // number still occurs once, so this remains a valid order. Every second column is hidden,
        // starting with column 1.
        o.ColProg[n] = kProgColumnCount - 1 - n;
        o.ViewCol[n] = n % 2 == 0;
    }
    // Ids 0, 3 and 6 stay shown and 1, 2, 4 and 5 become hidden, so the result cannot be confused
    // with the default of the first seven.
    for (TDataRoot& item : chart->ParametrosCfgRdx.Items)
        item.Shown = item.Id % 3 == 0;
    ASSERT_EQ(chart->ItemsView.size(), size_t(kPointCount));
    // Points 1, 5, 9 and so on are shown; by default none is.
    for (TDataRoot& point : chart->ItemsView)
        point.Shown = point.Id % 4 == 1;
    const auto savedView = chart->ItemsView;
    // These are copies, not references. makeUnits below destroys the units that o and s refer to,
    // so neither may be used after it.
    const TAppOpciones saved = o;
    const TDataSetUp savedSetUp = s;
    const auto savedItems = chart->ParametrosCfgRdx.Items;
    // The argument is the main person filter. It is not kept in either unit, and comes back in the
    // result of the next load.
    SaveAppOptions(true);

    // With new units, every value checked below must have come from the file.
    makeUnits();
    const LoadAppOptionsResult read = LoadAppOptions();
    ASSERT_TRUE(read.FoldersFound);
    const TAppOpciones& r = chart->AppOpcionesCurrent;
    EXPECT_TRUE(read.FilterMainPerson);
    EXPECT_EQ(contacts->DataSetUp.Hint, savedSetUp.Hint);
    EXPECT_EQ(contacts->DataSetUp.Data, savedSetUp.Data);
    EXPECT_EQ(contacts->DataSetUp.DataPuntosFijos, savedSetUp.DataPuntosFijos);
    EXPECT_EQ(contacts->ColorsApp[0], 0x123456);
    EXPECT_EQ(r.AstroTemplate, saved.AstroTemplate);
    EXPECT_EQ(r.ColorMode, 2);
    EXPECT_EQ(r.TipHotKeyPlus, true);
    EXPECT_EQ(r.ViewHeader, true);
    EXPECT_EQ(r.ViewTable, true);
    EXPECT_EQ(r.IdTipHeader, 2);
    EXPECT_EQ(r.IdTipFooter, 3);
    EXPECT_EQ(r.FileNameHeader, saved.FileNameHeader);
    EXPECT_EQ(r.FileNameFooter, saved.FileNameFooter);
    EXPECT_EQ(r.IdTipNumber, 1);
    EXPECT_EQ(r.IsPrintPage1, false);
    EXPECT_EQ(r.IsPrint1From2, true);
    EXPECT_EQ(r.FileWaterMark, saved.FileWaterMark);
    EXPECT_EQ(r.IsWaterMark, true);
    EXPECT_EQ(r.DrawIconAspect, false);
    EXPECT_EQ(r.DrawGlifoPuntoFijo, false);
    EXPECT_EQ(r.TipLanguage, 1);
    EXPECT_EQ(r.IdRdx, 3);
    EXPECT_EQ(r.IdEsquema, 4);
    EXPECT_EQ(r.NutationCorrection, false);
    EXPECT_EQ(r.CalculateTrueNode, true);
    EXPECT_EQ(r.CalculateOscuApog, true);
    EXPECT_EQ(r.IdCursorRx, 5);
    EXPECT_EQ(r.IdCursorItem, 7);
    EXPECT_EQ(r.IdParteFortuna, 2);
    EXPECT_EQ(r.ColProg, saved.ColProg);
    EXPECT_EQ(r.ViewCol, saved.ViewCol);
    for (size_t i = 0; i < savedItems.size(); ++i)
        EXPECT_EQ(chart->ParametrosCfgRdx.Items[i].Shown, savedItems[i].Shown) << i;
    // The points checked in the views are kept too.
    ASSERT_EQ(chart->ItemsView.size(), savedView.size());
    for (size_t i = 0; i < savedView.size(); ++i)
        EXPECT_EQ(chart->ItemsView[i].Shown, savedView[i].Shown) << i;

    // Written but never read back: the cusps.
    const IniFile ini(iniPath());
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("AppOpcionesCurrent"), QStringLiteral("Cups11")));
}

TEST_F(SettingsTest, ColorViewIsReadLastAndBothKeysAreWrittenAlike)
{
    // Both keys stand for the one ColorMode and disagree here. The later read wins, so the mode is
    // 2, and saving then replaces the 1 under TipColorApp.
    writeIni("[AppOpcionesCurrent]\nTipColorApp=1\nColorView=2\n");
    ASSERT_TRUE(LoadAppOptions().FoldersFound);
    EXPECT_EQ(chart->AppOpcionesCurrent.ColorMode, 2);
    SaveAppOptions(false);
    const IniFile ini(iniPath());
    // The fallback of -1 would show a key that was not written at all.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("AppOpcionesCurrent"), QStringLiteral("TipColorApp"), -1), 2);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("AppOpcionesCurrent"), QStringLiteral("ColorView"), -1), 2);
}

TEST_F(SettingsTest, NamesThatWouldLeaveTheirFolderAreTakenAsMissing)
{
    // These hold a step up, a separator of either kind or a leading dot. Both keys that name a
    // folder get the same text, and each must fall back to its default.
    for (const char* name : {"../..", "a/b", "..", ".oculto", "a\\b"}) {
        SCOPED_TRACE(name);
        writeIni(QByteArray("[AppOpcionesCurrent]\nTemplate=") + name + "\nPtosMatDig=" + name + "\n");
        // New units keep the names set in the previous pass from standing in for the fallback.
        makeUnits();
        ASSERT_TRUE(LoadAppOptions().FoldersFound);
        EXPECT_EQ(chart->TemplateSet, QStringLiteral("fendrow"));
        EXPECT_EQ(chart->AppOpcionesCurrent.PtosMatDig, QStringLiteral("Moderna"));
    }
}

TEST_F(SettingsTest, AMissingInstalledFolderStopsTheReading)
{
    // A set of the user's without its chart setups.
    for (const char* sub : {"p_asv", "p_asp", "p_pmat"})
        QDir().mkpath(dataFolder() + QStringLiteral("Kestrune/propio/") + QLatin1String(sub));
    // The set has three of its four folders, so the check fails on p_rdx. IdRdx is in the file
    // with 5 but must keep the 0 of a new unit.
    writeIni("[AppOpcionesCurrent]\nTemplate=propio\nIdRdx=5\n");
    const LoadAppOptionsResult read = LoadAppOptions();
    EXPECT_FALSE(read.FoldersFound);
    EXPECT_EQ(read.MissingFolder, dataFolder() + QStringLiteral("Kestrune/propio/p_rdx/"));
    EXPECT_EQ(chart->AppOpcionesCurrent.IdRdx, 0) << "nothing after the check is read";
}

TEST(ToolWindowPositionsTest, VisibilityAndFloatingComeBack)
{
    TempFolder folder;
    const QString ini = folder.path(QStringLiteral("k.ini"));
    auto makeWindow = [](QMainWindow& w) {
        // The object name ties a window to its stored state: TWTwo is kept in the section
        // TW_TWTwo. Both main windows must therefore use the same names.
        for (const char* name : {"TWOne", "TWTwo", "TWThree"}) {
            auto* dock = new QDockWidget(QLatin1String(name), &w);
            dock->setObjectName(QLatin1String(name));
            w.addDockWidget(Qt::RightDockWidgetArea, dock);
        }
    };
    {
        // This window is destroyed at the end of the block, so the second one can only get its
        // state from the file.
        QMainWindow w;
        makeWindow(w);
        w.findChild<QDockWidget*>(QStringLiteral("TWTwo"))->hide();
        w.findChild<QDockWidget*>(QStringLiteral("TWThree"))->setFloating(true);
        SaveToolWindowPositions(w, ini);
    }
    QMainWindow w;
    makeWindow(w);
    EXPECT_TRUE(RestoreToolWindowPositions(w, ini));
    // The main window is never shown, so isVisible would be false for every dock. isHidden tells
    // only whether the dock itself was hidden.
    EXPECT_FALSE(w.findChild<QDockWidget*>(QStringLiteral("TWOne"))->isHidden());
    EXPECT_TRUE(w.findChild<QDockWidget*>(QStringLiteral("TWTwo"))->isHidden());
    EXPECT_TRUE(w.findChild<QDockWidget*>(QStringLiteral("TWThree"))->isFloating());
    const IniFile file(ini);
    // The default is true, so only a stored false passes.
    EXPECT_FALSE(file.ReadBool(QStringLiteral("TW_TWTwo"), QStringLiteral("Visible"), true));
}
