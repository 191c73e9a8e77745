/*
 * Checks that the factory data tree can be read by the program's own loaders and that the
 * references between its files lead somewhere. The FactoryTreeTest fixture copies the built tree
 * into a temporary data folder and sets the shared paths to it before each test; its tests then
 * follow templates to chart setups and aspect files, and inspect aspects, dignities, database and
 * settings. The FactoryRdxTablesTest cases need no built tree: they write small tables themselves,
 * then parse them or build a tree from them.
 */
#include "data/factory/FactoryTree.h"

#include "app/Provisioning.h"
#include "contacts/RLV_DatabaseFormat.h"
#include "model/KSTR_AspFile.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Dignity.h"
#include "model/KSTR_TemplateAsv.h"
#include "platform/IniFile.h"
#include "platform/KestruneError.h"
#include "platform/Paths.h"
#include "platform/SqliteDb.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <set>

namespace {

// The tree the build wrote, copied into a temporary data folder so that
// nothing the readers do touches the program folder.
class FactoryTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so a tree that is not
        // built gives this one message, not a string of loading errors.
        ASSERT_TRUE(QFileInfo(FactoryTreeFolder()).isDir()) << "the build writes factory/Fendrow";
        const Provisioning done = ProvisionDataFolder(FactoryTreeFolder(), root());
        ASSERT_TRUE(done.Failed.isEmpty());
        TDMRdx& unit = DMRdx();
        unit.AppOpcionesCurrent.DataFolder = root();
        unit.TemplateSet = QStringLiteral("fendrow");
        // These paths are relative to DataFolder and name the same folders as set(), so a change
        // to the layout has to be made in both.
        unit.PathRdx = QStringLiteral("Kestrune/fendrow/p_rdx/");
        unit.PathAsv = QStringLiteral("Kestrune/fendrow/p_asv/");
        unit.PathAsp = QStringLiteral("Kestrune/fendrow/p_asp/");
        unit.PathPMat = QStringLiteral("Kestrune/fendrow/p_pmat/");
    }
    QString root() const { return m_folder.path(QStringLiteral("Fendrow/")); }
    QString set() const { return root() + QStringLiteral("Kestrune/fendrow/"); }

    TempFolder m_folder;
    TDMRdx m_unit;
};

} // namespace

TEST_F(FactoryTreeTest, EveryTemplateFindsItsChartSetupAspectFileAndTables)
{
    const QStringList files =
        QDir(set() + QStringLiteral("p_asv")).entryList({QStringLiteral("*.asv")}, QDir::Files);
    // The loop below would pass on an empty list without checking anything, so the count is
    // asserted first.
    ASSERT_EQ(files.size(), 8);
    EXPECT_TRUE(files.contains(QStringLiteral("01.Placidus.asv")));
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        TAppOpciones options;
        TParametrosCfgRdx setup;
        ASSERT_TRUE(LoadTemplateFile(false, set() + QStringLiteral("p_asv/") + file, options, setup));
        EXPECT_TRUE(options.GroupVisible);
        ASSERT_FALSE(setup.Templates.empty());

        // The template's group leads to its chart setups; the first one listed is loaded, and its
        // NoTable limits the table numbers checked below.
        const auto setups = ListCfgRdxFilesOfGroup(options.TemplateGroup);
        ASSERT_FALSE(setups.empty()) << "no chart setup of the template's group";
        TParametrosCfgRdx rdx;
        LoadCfgRdxFile(rdx, set() + QStringLiteral("p_rdx/") + setups.front().first);
        ASSERT_GE(rdx.NoTable, 1);

        EXPECT_TRUE(
            QFileInfo(set() + QStringLiteral("p_asp/") + options.AspFile + QStringLiteral(".asp")).isFile());

        for (const TAstroSetup& t : setup.Templates) {
            SCOPED_TRACE(t.Name.toStdString());
            EXPECT_GE(t.NoWheel, 0);
            EXPECT_LE(t.NoWheel, 3);
            // NoWheel is the highest wheel index, not a count, hence <=: 0 checks one wheel and 3
            // checks four.
            for (int k = 0; k <= t.NoWheel; ++k) {
                EXPECT_LT(t.CT[k], rdx.NoTable);
                EXPECT_GE(t.CT[k], 0);
                EXPECT_TRUE(t.D[k] >= 0 && t.D[k] < kEventSlotCount);
                EXPECT_TRUE(t.P[k] >= 0 && t.P[k] < kEventSlotCount);
                EXPECT_TRUE(t.I[k] >= 0 && t.I[k] < static_cast<int>(ItemCalcNames.size()));
                EXPECT_TRUE(t.C[k] >= 0 && t.C[k] < static_cast<int>(HouseSystemNames.size()));
            }
        }
    }
}

TEST_F(FactoryTreeTest, AspectFileHoldsTheConventionalAspectsWithOneGlyphEach)
{
    const AspFileData data = ReadAspFile(set() + QStringLiteral("p_asp/Kestrune.asp"));
    // The angles of the major and minor aspects, by hand.
    const std::multiset<double> expected = {0,  180, 120, 90, 60, 150, 30,        45,        135,
                                            72, 144, 36,  18, 40, 80,  360.0 / 7, 720.0 / 7, 108};
    // A multiset keeps repeated angles, so an angle listed twice shows up as a difference; a set
    // would hide it.
    std::multiset<double> angles;
    std::set<int> glyphs;
    int active = 0;
    ASSERT_EQ(data.Aspects.size(), static_cast<size_t>(kAspectDefinitionCount));
    for (const TInfoAspecto& a : data.Aspects) {
        if (!a.IsActive)
            continue;
        ++active;
        // Sevenths of the circle have no finite decimal form, so both sides are rounded to three
        // places before comparing: 360 / 7 becomes 51.429.
        angles.insert(std::round(a.AspectoValue * 1000.0) / 1000.0);
        ASSERT_EQ(a.Icon.size(), 1);
        glyphs.insert(a.Icon.at(0).unicode());
        EXPECT_GT(a.Orbe1A, 0);
        EXPECT_GT(a.Orbe1B, 0);
        EXPECT_LE(a.Orbe1B, a.Orbe1A) << a.Name.toStdString();
        EXPECT_FALSE(a.Name.isEmpty());
    }
    EXPECT_EQ(active, 18);
    std::multiset<double> rounded;
    for (double angle : expected)
        rounded.insert(std::round(angle * 1000.0) / 1000.0);
    EXPECT_EQ(angles, rounded);
    // Eighteen distinct codes with 182 lowest and 199 highest fill that range without a gap.
    EXPECT_EQ(glyphs.size(), 18u);
    EXPECT_EQ(*glyphs.begin(), 182);
    EXPECT_EQ(*glyphs.rbegin(), 199);
    // The five principal aspects are the Ptolemaic ones.
    std::set<int> principal;
    for (const TInfoAspecto& a : data.Aspects) {
        if (a.Ppal == 1)
            principal.insert(qRound(a.AspectoValue));
    }
    EXPECT_EQ(principal, (std::set<int>{0, 60, 90, 120, 180}));
    for (int i = 1; i < kFixedOrbCount; ++i)
        EXPECT_LT(data.OrbesFix[i], data.OrbesFix[i - 1]);
}

TEST_F(FactoryTreeTest, PointMatrixContactsDatabaseAndSettings)
{
    DignityTables tables;
    LoadPointsMatrixFile(set() + QStringLiteral("p_pmat/Moderna.pmt"), tables);
    // Sun rules Leo, Moon Cancer, Mars Aries (point index, sign index).
    EXPECT_EQ(tables.MatDig[0][4], kDignityDomicile);
    EXPECT_EQ(tables.MatDig[1][3], kDignityDomicile);
    EXPECT_EQ(tables.MatDig[4][0], kDignityDomicile);
    EXPECT_GT(tables.PtosItems[0], 0);
    EXPECT_TRUE(tables.PtosItemsView[0]);

    SqliteDb db;
    OpenContactsDb(db, root() + QStringLiteral("Contactos/Contactos.rlv"), SqliteDb::OpenMode::ReadOnly);
    EXPECT_TRUE(db.tableExists(QStringLiteral("Personas")));

    // The entry is followed to the disk: it has to name an existing file, not merely be present.
    const IniFile ini(root() + QStringLiteral("Kestrune/Kestrune.ini"));
    EXPECT_TRUE(
        QFileInfo(ini.ReadString(QStringLiteral("DataSetUp"), QStringLiteral("Data"), QString())).isFile());
}

TEST(FactoryRdxTablesTest, ReadsValueTablesAndRefusesBadLines)
{
    TempFolder folder;
    folder.write(QStringLiteral("CT0.tsv"), "# comment\n1\t1\n451\tArial\n");
    folder.write(QStringLiteral("CT1.tsv"), "5\t2.5\n");
    folder.write(QStringLiteral("header.tsv"), "NamePlantilla\tMi carta\n");
    const FactoryRdxTables tables = ReadFactoryRdxTables(folder.path());
    ASSERT_EQ(tables.Tables.size(), 2u);
    // A table has its full length whichever lines the file gives; a parameter without a line, such
    // as 2, reads as "0".
    EXPECT_EQ(tables.Tables[0].size(), kCfgRdxParamCount);
    EXPECT_EQ(tables.Tables[0][1], QStringLiteral("1"));
    EXPECT_EQ(tables.Tables[0][2], QStringLiteral("0"));
    EXPECT_EQ(tables.Tables[0][451], QStringLiteral("Arial"));
    EXPECT_EQ(tables.Tables[1][5], QStringLiteral("2.5"));
    ASSERT_EQ(tables.Header.size(), 1u);
    EXPECT_EQ(tables.Header[0].second, QStringLiteral("Mi carta"));

    // One past the highest index (451 was accepted above), an index that is not a number, and a
    // blank in place of the tab. CT1.tsv stays good, so the error comes from CT0.tsv.
    for (const char* bad : {"452\t1\n", "x\t1\n", "7 1\n"}) {
        folder.write(QStringLiteral("CT0.tsv"), bad);
        EXPECT_THROW(ReadFactoryRdxTables(folder.path()), KestruneError) << bad;
    }
}

TEST(FactoryRdxTablesTest, BuildsTheChartSetupFromTheTables)
{
    TempFolder folder;
    TempFolder documents;
    SetDocumentsFolderOverride(documents.path());
    {
        // The inner block ends the unit's life before the documents override is cleared below.
        TDMRdx unit;
        QDir().mkpath(folder.path(QStringLiteral("rdx")));
        folder.write(QStringLiteral("rdx/CT0.tsv"), "1\t1\n13\t1\n");
        folder.write(QStringLiteral("rdx/CT1.tsv"), "1\t0\n");
        BuildFactoryTree(folder.path(QStringLiteral("tree")), folder.path(QStringLiteral("rdx")));
        TParametrosCfgRdx rdx;
        LoadCfgRdxFile(rdx, folder.path(QStringLiteral("tree/Kestrune/fendrow/p_rdx/Kestrune.rdx")));
        EXPECT_EQ(rdx.NoTable, 2);
        EXPECT_TRUE(rdx.getBool(0, 1));
        EXPECT_TRUE(rdx.getBool(0, 13));
        EXPECT_FALSE(rdx.getBool(1, 1));
        EXPECT_EQ(rdx.getInt(1, 200), 0);
    }
    // No fixture clears the override here, and later tests in the same process would otherwise
    // keep using a folder that is gone.
    SetDocumentsFolderOverride(QString());
}
