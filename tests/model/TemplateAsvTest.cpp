/*
 * Checks how astro-template files, which are SQLite databases, are created, upgraded, loaded,
 * refused and applied, and how text references to them are parsed. Old files are written here by
 * hand with plain SQL, so the loader is not tested against its own writer. Most file tests follow
 * one path: make a file in the temporary folder, set the options and setup to known marks, load,
 * then compare both the state in memory and the file on disk. The SQL hook and the aspect-file
 * selector are global, so the fixture clears them around each test.
 */
#include "model/KSTR_TemplateAsv.h"

#include "model/KSTR_CfgRdx.h"
#include "platform/KestruneError.h"
#include "platform/Notifier.h"
#include "tests/model/SetupFileFixture.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// The wheel columns of a version-1.00 template, written out here.
QStringList WheelColumns()
{
    // The names run wheel by wheel, seven to a wheel, so a column's index is 7 * wheel + its place
    // in the list: CT2 is 7 * 2 + 4 = 18.
    QStringList names;
    for (int k = 0; k < 4; ++k)
        for (const char* f : {"D", "I", "C", "P", "CT", "IPPD", "ICPD"})
            names << QStringLiteral("%1%2").arg(QLatin1String(f)).arg(k);
    return names;
}

// A version-1.00 file as earlier versions made it: AstroGrupo without
// AspFile, AstroTemplate without the aspect-window columns. Two templates,
// stored in the order Id 7, Id 3; every integer of template Id n is
// n * 1000 + its column's position (NoWheel first).
void WriteVersion100(const QString& path, int group, int visible)
{
    SqliteDb db;
    db.open(path, SqliteDb::OpenMode::ReadWriteCreate);
    db.exec(QStringLiteral(
        "CREATE TABLE AstroGrupo (\nVersion CHAR(5),\nIdGrupo INTEGER,\nIsVisible INTEGER\n);"));
    QString create = QStringLiteral(
        "CREATE TABLE AstroTemplate (\nId INTEGER PRIMARY KEY,\nName VARCHAR(100),\nDesc VARCHAR(500),\n"
        "NoWheel\tINTEGER,\nDisplayWheel\tINTEGER,\nHorizonte INTEGER,\nHorizonteEqual INTEGER,\n"
        "ASP01 INTEGER,\nASP02 INTEGER,\nASP03 INTEGER,\nASP04 INTEGER");
    for (const QString& c : WheelColumns())
        create += QStringLiteral(",\n%1 INTEGER").arg(c);
    db.exec(create + QStringLiteral("\n);"));
    auto g = db.prepare(QStringLiteral("INSERT INTO AstroGrupo VALUES ('1.00', ?1, ?2)"));
    g.bind(1, group).bind(2, visible);
    g.run();
    for (int id : {7, 3}) {
        QString sql = QStringLiteral("INSERT INTO AstroTemplate VALUES (%1, ?1, ?2").arg(id);
        // Eight fixed columns come first, then 4 * 7 wheel columns. The values are given by
        // position, so this order must match the CREATE statement: D0 of template 3 gets 3008, and
        // a value landing in the wrong row or column shows at once.
        for (int i = 0; i < 8 + 28; ++i)
            sql += QStringLiteral(", %1").arg(id * 1000 + i);
        auto t = db.prepare(sql + QStringLiteral(")"));
        t.bind(1, id == 7 ? QStringLiteral("Natal") : QStringLiteral("Tránsitos"))
            .bind(2, QStringLiteral("línea 1^~línea 2"));
        t.run();
    }
}

class TemplateAsvTest : public SetupFileTest {
protected:
    void SetUp() override
    {
        SetupFileTest::SetUp();
        SetExecTemplateSqlHookForTests(nullptr);
        SetAspectFileSelector(nullptr);
    }
    void TearDown() override
    {
        // The tests install lambdas that hold references to their local variables. Those are gone
        // by now, so the hooks must not outlive the test.
        SetExecTemplateSqlHookForTests(nullptr);
        SetAspectFileSelector(nullptr);
        SetupFileTest::TearDown();
    }
    // Options and setup set to values a load must replace or keep.
    void markState()
    {
        // The marks differ from what the test files hold, so a field that a load forgets to set
        // still shows its mark. IsAspEclipAsc is 1, for instance, because an upgraded file must
        // bring it to 0.
        d().AppOpcionesCurrent.AspFile = QStringLiteral("previo");
        d().AppOpcionesCurrent.TemplateGroup = 99;
        d().AppOpcionesCurrent.IsAspEclipAsc = 1;
        d().AppOpcionesCurrent.GroupVisible = false;
        d().ParametrosCfgRdx.Grupo = 99;
        d().ParametrosCfgRdx.Templates = {TAstroSetup{}};
        d().ParametrosCfgRdx.Templates[0].Name = QStringLiteral("previa");
    }
    void expectStateUnchanged()
    {
        EXPECT_EQ(d().AppOpcionesCurrent.AspFile, QStringLiteral("previo"));
        EXPECT_EQ(d().AppOpcionesCurrent.TemplateGroup, 99);
        EXPECT_EQ(d().AppOpcionesCurrent.IsAspEclipAsc, 1);
        EXPECT_EQ(d().ParametrosCfgRdx.Grupo, 99);
        // The assertion guards the index below. It leaves this helper only; the calling test goes
        // on.
        ASSERT_EQ(d().ParametrosCfgRdx.Templates.size(), 1u);
        EXPECT_EQ(d().ParametrosCfgRdx.Templates[0].Name, QStringLiteral("previa"));
    }
    bool load(const QString& path, bool selectAspect = false)
    {
        return LoadTemplateFile(selectAspect, path, d().AppOpcionesCurrent, d().ParametrosCfgRdx);
    }
};

TEST_F(TemplateAsvTest, Version100FileIsUpgradedTo250WithItsTemplatesIntact)
{
    const QString path = asvPath(QStringLiteral("antigua.asv"));
    WriteVersion100(path, 3, 1);
    markState();
    ASSERT_TRUE(load(path));

    // A 1.00 file has no aspect-file column, so this name is supplied by the upgrade.
    EXPECT_EQ(d().AppOpcionesCurrent.AspFile, QStringLiteral("kstr_01_00"));
    EXPECT_EQ(d().AppOpcionesCurrent.TemplateGroup, 3);
    EXPECT_EQ(d().ParametrosCfgRdx.Grupo, 3);
    EXPECT_TRUE(d().AppOpcionesCurrent.GroupVisible);
    EXPECT_EQ(d().AppOpcionesCurrent.IsAspEclipAsc, 0);

    const auto& t = d().ParametrosCfgRdx.Templates;
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].Id, 3);
    EXPECT_EQ(t[0].Name, QStringLiteral("Tránsitos"));
    EXPECT_EQ(t[1].Id, 7);
    EXPECT_EQ(t[1].Name, QStringLiteral("Natal"));
    EXPECT_EQ(t[1].Desc, QStringLiteral("línea 1^~línea 2"));
    EXPECT_EQ(t[1].NoWheel, 7000);
    EXPECT_EQ(t[1].HorizonteEqual, 7003);
    EXPECT_EQ(t[1].ASP04, 7007);
    EXPECT_EQ(t[1].D[0], 7008);
    EXPECT_EQ(t[1].ICPD[0], 7014);
    // The 8 skips the fixed columns, 14 the two wheels before wheel 2, and 4 is the place of CT
    // within its wheel: 7026.
    EXPECT_EQ(t[1].CT[2], 7008 + 14 + 4);
    EXPECT_EQ(t[1].ICPD[3], 7035);
    // These settings have no column in a 1.00 file, so they must read as 0 after the upgrade.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(t[1].MODASPW[k], 0);
        EXPECT_EQ(t[1].ASPWABCM1[k], 0);
        EXPECT_EQ(t[1].ASPWIDCM2[k], 0);
    }

    // The file itself is at 2.50 and keeps the aspect file.
    EXPECT_EQ(QueryColumn(path, QStringLiteral("SELECT Version || '|' || AspFile || '|' || "
                                               "ifnull(IsAspEclipAsc, 'null') FROM AstroGrupo")),
              QStringList{QStringLiteral("2.50|kstr_01_00|null")});
    SqliteDb db;
    db.open(path, SqliteDb::OpenMode::ReadOnly);
    // Id, Name and Desc, the eight fixed columns, the 28 wheel columns and 20 aspect-window
    // columns, five for each of the four wheels.
    EXPECT_EQ(db.columnNames(QStringLiteral("AstroTemplate")).size(), 3 + 8 + 28 + 20);
    // The upgrade rebuilds its tables, so this also checks that no working table is left behind.
    QStringList tables = db.tableNames();
    tables.sort();
    EXPECT_EQ(tables, (QStringList{QStringLiteral("AstroGrupo"), QStringLiteral("AstroTemplate")}));
    db.close();

    // The next load finds the same, and writes nothing.
    const QByteArray upgraded = ReadFileBytes(path);
    markState();
    ASSERT_TRUE(load(path));
    EXPECT_EQ(d().AppOpcionesCurrent.AspFile, QStringLiteral("kstr_01_00"));
    EXPECT_EQ(d().ParametrosCfgRdx.Templates.size(), 2u);
    EXPECT_EQ(ReadFileBytes(path), upgraded);
}

// The statements of the upgrade, in order: six rebuilding AstroGrupo and six
// rebuilding AstroTemplate (1.00 -> 2.00), then six rebuilding AstroGrupo
// (2.00 -> 2.50). The hook fails the statement with the given number.
class InterruptedUpgradeTest : public TemplateAsvTest, public ::testing::WithParamInterface<int> {};

TEST_P(InterruptedUpgradeTest, LeavesTheFileAsItWasBeforeTheStep)
{
    const QString path = asvPath(QStringLiteral("antigua.asv"));
    WriteVersion100(path, 3, 1);
    const QByteArray original = ReadFileBytes(path);
    int count = 0;
    QStringList seen;
    // Statements are counted from 0, and the count goes on past the failing one, so the hook
    // throws once at most.
    SetExecTemplateSqlHookForTests([&](const QString& statement) {
        seen << statement;
        if (count++ == GetParam())
            throw KestruneError(QStringLiteral("interrupted"));
    });
    markState();
    EXPECT_THROW(load(path), KestruneError);
    SetExecTemplateSqlHookForTests(nullptr);
    expectStateUnchanged();
    // The connection must be closed on the error path too, as the file is read and loaded again
    // below.
    EXPECT_FALSE(d().DBTemplateAstro.isOpen());

    // Statements 0 to 11 form the first step and are undone together: even a failure at 11, with
    // AstroGrupo already rebuilt, must give back the original bytes. From 12 on the first step is
    // already committed, and only the second is undone.
    if (GetParam() < 12) {
        EXPECT_EQ(ReadFileBytes(path), original) << seen.last().toStdString();
    } else {
        // The first step stands: a 2.00 file with its aspect file.
        EXPECT_EQ(QueryColumn(path, QStringLiteral("SELECT Version || '|' || AspFile FROM AstroGrupo")),
                  QStringList{QStringLiteral("2.00|kstr_01_00")});
        EXPECT_EQ(QueryColumn(path, QStringLiteral("SELECT count(*) FROM AstroTemplate")),
                  QStringList{QStringLiteral("2")});
    }
    // Loaded again, the upgrade completes.
    ASSERT_TRUE(load(path));
    EXPECT_EQ(d().ParametrosCfgRdx.Templates.size(), 2u);
    EXPECT_EQ(d().AppOpcionesCurrent.AspFile, QStringLiteral("kstr_01_00"));
    EXPECT_EQ(QueryColumn(path, QStringLiteral("SELECT Version FROM AstroGrupo")),
              QStringList{QStringLiteral("2.50")});
}

// The end is excluded, so the numbers are 0 to 17. If the upgrade gains or loses a statement, this
// range and the limit of 12 in the test must change with it.
INSTANTIATE_TEST_SUITE_P(Statements, InterruptedUpgradeTest, ::testing::Range(0, 18));

TEST_F(TemplateAsvTest, NewFileIsCurrentAndLoadsWithItsGroupRow)
{
    const QString path = asvPath(QStringLiteral("nueva.asv"));
    // Set before the file is created, because the new group row takes its aspect file from the
    // current options.
    d().AppOpcionesCurrent.AspFile = QStringLiteral("kstr_02");
    CreateTemplateFile(path);
    EXPECT_EQ(
        QueryColumn(path, QStringLiteral("SELECT Version || '|' || IdGrupo || '|' || IsVisible || '|' || "
                                         "AspFile || '|' || IsAspEclipAsc FROM AstroGrupo")),
        QStringList{QStringLiteral("2.50|0|1|kstr_02|0")});
    // An existing file is refused, not overwritten.
    EXPECT_THROW(CreateTemplateFile(path), KestruneError);

    // Templates written into it load in Id order; loading writes nothing.
    ExecOn(path, QStringLiteral("INSERT INTO AstroTemplate (Id, Name, NoWheel, MODASPW1, ASPW3IDCM2) "
                                "VALUES (5, 'B', 1, 1, 7); "
                                "INSERT INTO AstroTemplate (Id, Name, \"Desc\") VALUES (2, 'A', 'x')"));
    ExecOn(path, QStringLiteral("UPDATE AstroGrupo SET IdGrupo = 4, IsVisible = 0, IsAspEclipAsc = 1"));
    // Taken after the direct edits, so that a difference can come only from the load.
    const QByteArray bytes = ReadFileBytes(path);
    markState();
    ASSERT_TRUE(load(path));
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_EQ(d().AppOpcionesCurrent.TemplateGroup, 4);
    EXPECT_FALSE(d().AppOpcionesCurrent.GroupVisible);
    EXPECT_EQ(d().AppOpcionesCurrent.IsAspEclipAsc, 1);
    EXPECT_EQ(d().AppOpcionesCurrent.AspFile, QStringLiteral("kstr_02"));
    const auto& t = d().ParametrosCfgRdx.Templates;
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].Name, QStringLiteral("A"));
    EXPECT_EQ(t[0].Desc, QStringLiteral("x"));
    EXPECT_EQ(t[1].NoWheel, 1);
    // The digit inside the column name is the wheel and becomes the array index: MODASPW1 is
    // MODASPW[1], and ASPW3IDCM2 is ASPWIDCM2[3].
    EXPECT_EQ(t[1].MODASPW[1], 1);
    EXPECT_EQ(t[1].ASPWIDCM2[3], 7);
}

TEST_F(TemplateAsvTest, ReportLoadsSetTheCrossAspectOptionOfTheMainOptions)
{
    const QString path = asvPath(QStringLiteral("r.asv"));
    CreateTemplateFile(path);
    ExecOn(path, QStringLiteral("UPDATE AstroGrupo SET IdGrupo = 6, IsAspEclipAsc = 1, AspFile = 'informe'"));
    TAppOpciones& report = d().AppOpcionesReport;
    ASSERT_TRUE(LoadTemplateFile(false, path, report, d().ParametrosCfgRdxReport));
    EXPECT_EQ(report.AspFile, QStringLiteral("informe"));
    EXPECT_EQ(report.TemplateGroup, 6);
    EXPECT_EQ(d().ParametrosCfgRdxReport.Grupo, 6);
    // The flag goes to the main options although the report's were passed in. The main setup's
    // group stays 0, so the rest of the load went to the report alone.
    EXPECT_EQ(d().AppOpcionesCurrent.IsAspEclipAsc, 1);
    EXPECT_EQ(d().ParametrosCfgRdx.Grupo, 0);
}

TEST_F(TemplateAsvTest, ARowThatCannotBeReadStopsWithTheMessage)
{
    const QString path = asvPath(QStringLiteral("t.asv"));
    CreateTemplateFile(path);
    // SQLite keeps 'x' as text even in an INTEGER column, so reading CT2 of row 2 as a number
    // fails. Rows are read by Id: 1 is kept, 2 stops the reading, and 3 is never reached although
    // it is sound.
    ExecOn(path, QStringLiteral("INSERT INTO AstroTemplate (Id, Name) VALUES (1, 'uno'), (3, 'tres');"
                                "INSERT INTO AstroTemplate (Id, Name, CT2) VALUES (2, 'dos', 'x')"));
    RecordingNotifier notifier;
    ScopedNotifier scope(&notifier);
    // A bad template row is told to the user but does not make the load fail; the templates read
    // before it stay.
    ASSERT_TRUE(load(path));
    ASSERT_EQ(d().ParametrosCfgRdx.Templates.size(), 1u);
    EXPECT_EQ(d().ParametrosCfgRdx.Templates[0].Name, QStringLiteral("uno"));
    EXPECT_EQ(notifier.messages, QStringList{QStringLiteral("Error al cargar template")});

    // The same through the reload of the templates alone.
    d().AppOpcionesCurrent.AstroTemplate = path;
    d().ParametrosCfgRdx.Templates.clear();
    // No path is passed here; the file is found through the AstroTemplate option set above.
    LoadAstroTemplates(d().ParametrosCfgRdx);
    EXPECT_EQ(d().ParametrosCfgRdx.Templates.size(), 1u);
    EXPECT_EQ(notifier.messages.size(), 2);
}

TEST_F(TemplateAsvTest, MissingFileChangesNothing)
{
    markState();
    EXPECT_FALSE(load(asvPath(QStringLiteral("no.asv"))));
    expectStateUnchanged();
    // Asking about a missing file answers false and raises nothing.
    EXPECT_FALSE(IsTemplateFileVisible(asvPath(QStringLiteral("no.asv"))));
}

TEST_F(TemplateAsvTest, TheAspectWindowIsAskedForTheFilesAspectFileOnlyWhenWanted)
{
    const QString path = asvPath(QStringLiteral("a.asv"));
    d().AppOpcionesCurrent.AspFile = QStringLiteral("kstr_03");
    CreateTemplateFile(path);
    QStringList asked;
    load(path);
    // From here a selector is installed, so the next load shows that it is left alone while the
    // flag is false.
    SetAspectFileSelector([&](const QString& name) { asked << name; });
    load(path);
    EXPECT_TRUE(asked.isEmpty());
    load(path, true);
    EXPECT_EQ(asked, QStringList{QStringLiteral("kstr_03")});
}

// One file that must be refused. With sql, a sound new file is made and then damaged by it;
// without, bytes is the content. The bytes "cut" are a marker, not content: the test then writes
// the first half of a good file.
struct BadAsv {
    const char* name;
    const char* sql; // run on a new 2.50 file; nullptr: bytes below
    QByteArray bytes;
};

class TemplateAsvBadFileTest : public TemplateAsvTest, public ::testing::WithParamInterface<BadAsv> {};

TEST_P(TemplateAsvBadFileTest, GivesTheFormatErrorAndChangesNothing)
{
    const QString path = asvPath(QStringLiteral("mala.asv"));
    if (GetParam().sql) {
        CreateTemplateFile(path);
        ExecOn(path, QString::fromUtf8(GetParam().sql));
    } else if (GetParam().bytes == "cut") {
        // Half of a real database still begins with a valid SQLite header, so the damage lies
        // further in than in the plain text cases.
        const QString good = asvPath(QStringLiteral("buena.asv"));
        WriteVersion100(good, 1, 1);
        const QByteArray bytes = ReadFileBytes(good);
        WriteBytes(path, bytes.left(bytes.size() / 2));
    } else {
        WriteBytes(path, GetParam().bytes);
    }
    const QByteArray before = ReadFileBytes(path);
    markState();
    // A try block is used in place of EXPECT_THROW so that the file name carried by the error can
    // be checked. An exception of another type is not caught here and fails the test.
    try {
        load(path);
        FAIL() << "loaded";
    } catch (const FormatError& e) {
        EXPECT_EQ(e.fileName(), path);
    }
    expectStateUnchanged();
    // The refusal must come before anything is written, also for a file whose version is known.
    EXPECT_EQ(ReadFileBytes(path), before);
}

// An empty file opens in SQLite as a database without tables, so that case depends on the check of
// the tables. In the last case CREATE TABLE AS copies the columns but not the primary key, which
// leaves Id an ordinary column.
INSTANTIATE_TEST_SUITE_P(
    Files, TemplateAsvBadFileTest,
    ::testing::Values(
        BadAsv{"text", nullptr, "Version=2.50\n"},
        BadAsv{"sqlite2", nullptr,
               QByteArray("** This file contains an SQLite 2.1 database **") + QByteArray(3000, 'x')},
        BadAsv{"empty", nullptr, QByteArray()}, BadAsv{"cut", nullptr, "cut"},
        BadAsv{"no_group_row", "DELETE FROM AstroGrupo", {}},
        BadAsv{"unknown_version", "UPDATE AstroGrupo SET Version = '3.10'", {}},
        BadAsv{"no_templates_table", "DROP TABLE AstroTemplate", {}},
        BadAsv{"missing_column", "ALTER TABLE AstroTemplate DROP COLUMN ICPD3", {}},
        BadAsv{"missing_group_column", "ALTER TABLE AstroGrupo DROP COLUMN IsAspEclipAsc", {}},
        // Rules that would change what the program writes: a
        // template named as another would replace it, a key
        // that is not the row key gives every template one id.
        BadAsv{"names_replacing_on_a_conflict", "CREATE UNIQUE INDEX Names ON AstroTemplate (Name)", {}},
        BadAsv{"key_that_is_not_the_row_key",
               "ALTER TABLE AstroTemplate RENAME TO Old; CREATE TABLE AstroTemplate AS SELECT * "
               "FROM Old; DROP TABLE Old",
               {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TemplateAsvTest, VisibilityIsTheGroupRowsFlag)
{
    // Only the value 1 counts as visible; 2 is not taken as true. The files are at 1.00, so the
    // flag is also read from a file that was not upgraded.
    for (const auto& [visible, expected] :
         std::vector<std::pair<int, bool>>{{1, true}, {0, false}, {2, false}}) {
        const QString path = asvPath(QStringLiteral("v%1.asv").arg(visible));
        WriteVersion100(path, 0, visible);
        EXPECT_EQ(IsTemplateFileVisible(path), expected) << visible;
    }
    const QString text = asvPath(QStringLiteral("texto.asv"));
    WriteBytes(text, "IsVisible=1\n");
    // Unlike a load, which raises a format error for a text file, this question just answers no.
    EXPECT_FALSE(IsTemplateFileVisible(text));
}

// ---------------------------------------------------------------------------
// Applying a template

TAstroSetup SampleTemplate()
{
    // The fields rise, fall or mark a single wheel, so that swapped fields or wheels mostly give
    // different numbers. Wheel 0 has D 1, I 5, C 2 and P 8; wheel 3 has D 4, I 2, C 5 and P 5.
    TAstroSetup t;
    t.NoWheel = 2;
    t.DisplayWheel = 1;
    t.Horizonte = 13;
    t.HorizonteEqual = 1;
    for (int k = 0; k < 4; ++k) {
        t.D[k] = k + 1;
        t.I[k] = 5 - k;
        t.C[k] = 2 + k;
        t.P[k] = 8 - k;
        t.CT[k] = k % 2;
        t.IPPD[k] = k == 2;
        t.ICPD[k] = k == 3;
        t.MODASPW[k] = k == 1;
        t.ASPWABCM1[k] = k % 3;
        t.ASPWABCM2[k] = 2 - k % 3;
        t.ASPWIDCM1[k] = k;
        t.ASPWIDCM2[k] = 7 - k;
    }
    return t;
}

TEST(TemplateApply, ToOptionsAndWheelSettings)
{
    const TAstroSetup t = SampleTemplate();
    for (const bool keepHorizon : {false, true}) {
        TAppOpciones options;
        // Both differ from the template's 13 and 1, so it shows whether the horizon settings were
        // kept or replaced.
        options.Horizon = 4;
        options.EqualCusps = 0;
        std::array<TRadixView, kRadixCount> views = InitialRadixViews();
        ApplyTemplateToOptions(t, views, options, 6, keepHorizon);
        EXPECT_EQ(options.Wheels, 2);
        EXPECT_EQ(options.Layout, 1);
        EXPECT_EQ(options.IdEsquema, 6);
        EXPECT_EQ(options.Horizon, keepHorizon ? 4 : 13);
        EXPECT_EQ(options.EqualCusps, keepHorizon ? 0 : 1);
        // The view's fields come in the order I, C, D, P, CT, IPPD, ICPD, which is not the
        // template's order.
        EXPECT_EQ(views[0], (TRadixView{5, 2, 1, 8, 0, 0, 0}));
        EXPECT_EQ(views[3], (TRadixView{2, 5, 4, 5, 1, 0, 1}));
        EXPECT_EQ(views[2].IPPD, 1);
    }
}

TEST(TemplateApply, AspectSettingsToChartsAndTheWheelRows)
{
    std::vector<std::unique_ptr<TDataRadix>> charts;
    for (int k = 0; k < 4; ++k)
        charts.push_back(std::make_unique<TDataRadix>());
    // Preset to the opposite of the template, which sets MODASPW for wheel 1 alone, so both charts
    // must change.
    charts[1]->AspBetween = false;
    charts[0]->AspBetween = true;

    // Stands in for the window's wheel rows and notes the calls, so that their order can be
    // checked.
    struct Rows : ITemplateWheelRows {
        void ApplyTableSelection() override { calls << QStringLiteral("tables"); }
        void ShowDirectConverseCombos() override { calls << QStringLiteral("directions"); }
        QStringList calls;
    } rows;
    const TAstroSetup t = SampleTemplate();
    ApplyTemplateToCharts(charts, &t, rows);
    EXPECT_EQ(rows.calls, (QStringList{QStringLiteral("tables"), QStringLiteral("directions")}));
    EXPECT_FALSE(charts[0]->AspBetween);
    EXPECT_TRUE(charts[1]->AspBetween);
    // Wheel 2 has ASPWABCM1 2 % 3 = 2 and ASPWABCM2 2 - 2 = 0; wheel 3 has ASPWIDCM1 3 and
    // ASPWIDCM2 7 - 3 = 4.
    EXPECT_EQ(charts[2]->OrbTypeWithin, 2);
    EXPECT_EQ(charts[2]->OrbTypeBetween, 0);
    EXPECT_EQ(charts[3]->FixedOrbWithin, 3);
    EXPECT_EQ(charts[3]->FixedOrbBetween, 4);

    // Without a selected template only the rows follow; fewer charts are fine.
    charts.resize(2);
    // The template would set this to false, so a value still true after the call shows that
    // nothing was copied.
    charts[0]->AspBetween = true;
    ApplyTemplateToCharts(charts, nullptr, rows);
    EXPECT_TRUE(charts[0]->AspBetween);
    // Two calls from the first run and two from this one: the rows are refreshed even without a
    // template.
    EXPECT_EQ(rows.calls.size(), 4);
    // Called directly, the copy also has to stop at the two charts left, although the template
    // holds four wheels.
    CopyTemplateAspectSettings(charts, t);
    EXPECT_FALSE(charts[0]->AspBetween);
}

// ---------------------------------------------------------------------------
// Chart references

struct RefCase {
    const char* text;
    bool valid;
    QString file;               // relative to the astro-template folder; empty: none
    std::array<int, 5> numbers; // C, R, P, S, A
};

class ParseTemplateRefTest : public SetupFileTest, public ::testing::WithParamInterface<RefCase> {};

// Each field is a key letter, its value and a closing colon. The file name gains the template
// folder and the .asv ending.
TEST_P(ParseTemplateRefTest, ReadsTheFieldsWithoutTheirKeys)
{
    const RefCase& c = GetParam();
    const TId_CT ref = ParseTemplateRef(QString::fromUtf8(c.text));
    EXPECT_EQ(ref.Valid, c.valid);
    EXPECT_EQ(ref.TemplateFile, c.file.isEmpty() ? QString() : asvPath(c.file));
    EXPECT_EQ((std::array<int, 5>{ref.C, ref.R, ref.P, ref.S, ref.A}), c.numbers);
}

// Two kinds of refusal differ in what they leave. With s0 or c-1 the file and the numbers are
// still filled in and only Valid is false; with a name that is empty or climbs out of the folder
// the numbers stay but the file is empty. A text with too few fields keeps the defaults -1, -1,
// -1, 0, 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTemplateRefTest,
    ::testing::Values(
        RefCase{"f01.Placidus:c2:r0:p1:s1:a3:", true, QStringLiteral("01.Placidus.asv"), {2, 0, 1, 1, 3}},
        RefCase{"fcarta natal:c0:r0:p0:s4:a0:", true, QStringLiteral("carta natal.asv"), {0, 0, 0, 4, 0}},
        RefCase{"f01.Placidus:c2:r0:p1:s0:a3:", false, QStringLiteral("01.Placidus.asv"), {2, 0, 1, 0, 3}},
        RefCase{"f01.Placidus:c-1:r0:p1:s1:a3:", false, QStringLiteral("01.Placidus.asv"), {-1, 0, 1, 1, 3}},
        RefCase{"f01.Placidus:c2:r0:p1:", false, QString(), {-1, -1, -1, 0, 0}},
        RefCase{"", false, QString(), {-1, -1, -1, 0, 0}},
        RefCase{"f../../x:c2:r0:p1:s1:a3:", false, QString(), {2, 0, 1, 1, 3}},
        RefCase{"f:c2:r0:p1:s1:a3:", false, QString(), {2, 0, 1, 1, 3}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(SetupFileTest, ATemplateReferenceWithAFieldThatIsNotANumberRaises)
{
    // Without its key the field is "A", which is no number. That raises, whereas a number out of
    // range only makes the reference invalid.
    EXPECT_THROW(ParseTemplateRef(QStringLiteral("fx:cA:r0:p1:s1:a3:")), KestruneError);
    // Five ":" leave the last field empty.
    EXPECT_THROW(ParseTemplateRef(QStringLiteral("fx:c1:r0:p1:s1:")), KestruneError);
}

} // namespace
