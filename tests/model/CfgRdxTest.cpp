/*
 * Checks the chart-setup files: SQLite databases with a one-row InfoCfgRdx header and tables CT0,
 * CT1 and so on, each with up to 452 text values. Most file tests call the model functions on a
 * file in the fixture's folder, then read it back with plain SQL or load it into a
 * TParametrosCfgRdx, so what is stored and what is loaded are checked apart. Calls that take no
 * path work on AppOpcionesCurrent.RdxFile, which the fixture names but does not create, so a test
 * has to make the file first. The value tests at the end work on a TParametrosCfgRdx in memory and
 * need no file.
 */
#include "model/KSTR_CfgRdx.h"

#include "platform/DayCount.h"
#include "platform/KestruneError.h"
#include "tests/model/SetupFileFixture.h"
#include "tests/support/FullDisk.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Values are kept as text in the file and in memory, so a blank table is a list of "0" strings and
// not of numbers.
QStringList Zeros(int n) { return QStringList(n, QStringLiteral("0")); }

// A chart-setup file made by hand from its CREATE texts: header row with
// the given NoTable and group, and the tables with the given values
// (rows inserted in the order given, IdField = position).
void WriteRdxByHand(const QString& path, int group, const QString& name,
                    const std::vector<QStringList>& tables, int noTable = -1)
{
    // The path must not hold these tables yet, because a plain CREATE TABLE fails on an existing
    // name.
    SqliteDb db;
    db.open(path, SqliteDb::OpenMode::ReadWriteCreate);
    // One transaction for the whole file spares SQLite a commit per inserted row, up to 452 for a
    // full table.
    SqliteTransaction transaction(db);
    db.exec(QStringLiteral(
        "CREATE TABLE InfoCfgRdx (NamePlantilla VARCHAR(50), Protect INTEGER, Grupo INTEGER, "
        "FileVersion VARCHAR(10), FileDesc VARCHAR(500), FileAutor VARCHAR(100), FileWeb "
        "VARCHAR(100), FileMail VARCHAR(50), FileDateMake VARCHAR(50), FileDateEdit VARCHAR(50), "
        "NoTable INTEGER)"));
    // The values go in by position, so this list has to follow the column order of the CREATE
    // above. The two dates differ on purpose: one has a decimal comma and the other a point, and
    // the load test expects 40000.5 and 40001.25 from them.
    auto header = db.prepare(QStringLiteral(
        "INSERT INTO InfoCfgRdx VALUES (?1, 1, ?2, '2.0', 'd', 'a', 'w', 'm', '40000,5', '40001.25', ?3)"));
    // A negative noTable means the true count, so three tables store 3; another value makes the
    // header disagree with the tables.
    header.bind(1, name).bind(2, group).bind(3, noTable < 0 ? int(tables.size()) : noTable);
    header.run();
    for (size_t k = 0; k < tables.size(); ++k) {
        // Tables are numbered from 0, so a NoTable of 3 goes with CT0, CT1 and CT2.
        db.exec(QStringLiteral("CREATE TABLE CT%1(IdField INTEGER,ValorField VARCHAR(20))").arg(k));
        auto row = db.prepare(QStringLiteral("INSERT INTO CT%1 VALUES (?1, ?2)").arg(k));
        for (int i = 0; i < tables[k].size(); ++i) {
            row.bind(1, i).bind(2, tables[k][i]);
            row.run();
            // A stepped SQLite statement must be reset before it can take new values and run
            // again.
            row.reset();
        }
    }
    transaction.commit();
}

class CfgRdxTest : public SetupFileTest {
protected:
    // Sets the path of the current file but writes nothing there. CreateCfgRdxFile refuses an
    // existing file, so the tests that call it without a path depend on this.
    void SetUp() override
    {
        SetupFileTest::SetUp();
        d().AppOpcionesCurrent.RdxFile = rdxPath(QStringLiteral("carta.rdx"));
        // The tests compare progress and error messages word for word in Spanish, so the program's
        // texts are loaded from the source tree.
        d().loadLangTextsFromFile(QStringLiteral(KESTRUNE_LANG_SOURCE_DIR "/langKSTR.txt"), 1000);
    }
    QString current() { return d().AppOpcionesCurrent.RdxFile; }
    // Reads the values straight from the file, without the loader. Sorting by IdField makes the
    // list independent of the order of storage, and the loader's filling of missing rows does not
    // apply here, so comparing with Zeros(452) also checks that the rows are really stored.
    QStringList tableRows(int k)
    {
        return QueryColumn(current(), QStringLiteral("SELECT ValorField FROM CT%1 ORDER BY IdField").arg(k));
    }
};

TEST_F(CfgRdxTest, NewFileHasItsHeaderAndOneTableOfZeros)
{
    RecordingProgress progress;
    const double before = NowDayCount();
    CreateCfgRdxFile(&progress);

    SqliteDb db;
    db.open(current(), SqliteDb::OpenMode::ReadOnly);
    EXPECT_EQ(db.tableNames(), (QStringList{QStringLiteral("InfoCfgRdx"), QStringLiteral("CT0")}));
    auto q = db.prepare(QStringLiteral(
        "SELECT NamePlantilla, Protect, Grupo, FileDesc, FileAutor, FileVersion, FileWeb, FileMail, "
        "NoTable, FileDateMake, FileDateEdit FROM InfoCfgRdx"));
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.getText(0), QStringLiteral("Nombre plantilla"));
    EXPECT_EQ(q.getInt(1), 0);
    EXPECT_EQ(q.getInt(2), 0);
    EXPECT_EQ(q.getText(3), QStringLiteral("Descripción de la plantilla"));
    EXPECT_EQ(q.getText(4), QStringLiteral("autor"));
    EXPECT_EQ(q.getText(5), QStringLiteral("1.00.00"));
    EXPECT_EQ(q.getText(6), QStringLiteral("página web autor"));
    EXPECT_EQ(q.getText(7), QStringLiteral("email autor"));
    EXPECT_EQ(q.getInt(8), 1);
    // The dates are day counts stored as text, and 1/86400 of a day is one second, so the file's
    // date may differ by at most five seconds from the time taken before the call.
    EXPECT_NEAR(q.getText(9).toDouble(), before, 1.0 / 86400 * 5);
    EXPECT_EQ(q.getText(9), q.getText(10));
    // No second row: the header table holds exactly one.
    EXPECT_FALSE(q.step());
    // Ordering by rowid gives the order of insertion here, so this checks that the ids 0 to 451
    // were written in rising order, which sorting by IdField would hide.
    EXPECT_EQ(QueryColumn(current(), QStringLiteral("SELECT IdField FROM CT0 ORDER BY rowid"))
                  .join(QLatin1Char(',')),
              [] {
                  QStringList ids;
                  for (int i = 0; i < 452; ++i)
                      ids << QString::number(i);
                  return ids.join(QLatin1Char(','));
              }());
    EXPECT_EQ(tableRows(0), Zeros(452));

    // The progress of the table's creation.
    EXPECT_EQ(progress.maximum, 451);
    ASSERT_EQ(progress.texts.size(), 452);
    EXPECT_EQ(progress.texts.front(), QStringLiteral("Creando plantilla CT0  (0%)"));
    // Row 100 of 451 is 22.17 percent, shown as 22.
    EXPECT_EQ(progress.texts[100], QStringLiteral("Creando plantilla CT0  (22%)"));
    EXPECT_EQ(progress.texts.back(), QStringLiteral("Creando plantilla CT0  (100%)"));
    EXPECT_TRUE(progress.finished);

    // Loaded: one table of 452 "0", group 0.
    LoadCfgRdxFile(d().ParametrosCfgRdx, current());
    const TParametrosCfgRdx& s = d().ParametrosCfgRdx;
    EXPECT_EQ(s.NoTable, 1);
    EXPECT_EQ(s.Grupo, 0);
    ASSERT_EQ(s.Tables.size(), 1u);
    EXPECT_EQ(s.Tables[0], Zeros(452));
    EXPECT_FALSE(s.Protect);
    EXPECT_EQ(s.FileName, current());
}

// The stored Protect flag stays 1 throughout. What the load reports depends on AuthorMode at the
// time of loading: false while it is on, true for the same file once it is off.
TEST_F(CfgRdxTest, NewFileInAuthorModeIsStoredProtectedButLoadsEditable)
{
    d().AppOpcionesCurrent.AuthorMode = true;
    CreateCfgRdxFile();
    EXPECT_EQ(QueryColumn(current(), QStringLiteral("SELECT Protect FROM InfoCfgRdx")),
              QStringList{QStringLiteral("1")});
    LoadCfgRdxFile(d().ParametrosCfgRdx, current());
    EXPECT_FALSE(d().ParametrosCfgRdx.Protect);
    d().AppOpcionesCurrent.AuthorMode = false;
    LoadCfgRdxFile(d().ParametrosCfgRdx, current());
    EXPECT_TRUE(d().ParametrosCfgRdx.Protect);
}

TEST_F(CfgRdxTest, CreatingOverAnExistingFileIsRefusedAndTheFileKept)
{
    // This relative path is the same file as current(). Its content is no database, so the
    // unchanged bytes also show that nothing tried to turn it into one.
    docs.write(QStringLiteral("Fendrow/Kestrune/fendrow/p_rdx/carta.rdx"), "mine");
    EXPECT_THROW(CreateCfgRdxFile(), KestruneError);
    EXPECT_EQ(ReadFileBytes(current()), QByteArray("mine"));
    // The folder lists only the old file, so the refused call left no partly built file beside it.
    EXPECT_EQ(FilesIn(dataFolder() + d().PathRdx), QStringList{QStringLiteral("carta.rdx")});
}

// On a full disk the new chart-setup and astro-template files are named as
// the user chose them, never as the hidden files they are built in, and
// nothing is left behind.
TEST_F(CfgRdxTest, AFullDiskNamesTheChosenFile)
{
    const QString rdx = current();
    const QString asv = rdxPath(QStringLiteral("plantillas.asv"));
    ScopedFullDisk full(".kst-");
    EXPECT_EQ(ErrorTextOf([] { CreateCfgRdxFile(); }),
              QStringLiteral("No queda espacio en el disco para guardar en el archivo %1.").arg(rdx));
    EXPECT_EQ(ErrorTextOf([&] { CreateTemplateFile(asv); }),
              QStringLiteral("No queda espacio en el disco para guardar en el archivo %1.").arg(asv));
    EXPECT_TRUE(FilesIn(dataFolder() + d().PathRdx).isEmpty());
}

TEST_F(CfgRdxTest, OpenCreatesAMissingFileThenLoadsIt)
{
    const QString other = rdxPath(QStringLiteral("otra.rdx"));
    OpenCfgRdxFile(other);
    EXPECT_TRUE(QFile::exists(other));
    // The path passed in is the one used; the file named in the options is not created as a side
    // effect.
    EXPECT_FALSE(QFile::exists(current()));
    EXPECT_EQ(d().ParametrosCfgRdx.FileName, other);
    EXPECT_EQ(d().ParametrosCfgRdx.NoTable, 1);
}

// CopyCfgRdxTable takes the source first and the target second, and a target of -1 appends a new
// table. The source has marks at the first and last ids and at one between, so a copy that is
// short or shifted by one row would not match.
TEST_F(CfgRdxTest, CopiesOntoANewTableAndOverAnExistingOne)
{
    QStringList t0 = Zeros(452);
    t0[0] = QStringLiteral("1");
    t0[5] = QStringLiteral("Arial Narrow");
    t0[451] = QStringLiteral("2.5");
    WriteRdxByHand(current(), 0, QStringLiteral("x"), {t0, Zeros(452), Zeros(452)});

    RecordingProgress progress;
    CopyCfgRdxTable(0, -1, &progress);
    EXPECT_EQ(QueryColumn(current(), QStringLiteral("SELECT NoTable FROM InfoCfgRdx")),
              QStringList{QStringLiteral("4")});
    // The new table takes the old count as its number: with CT0 to CT2 present it becomes CT3, and
    // NoTable goes from 3 to 4.
    EXPECT_EQ(tableRows(3), t0);
    EXPECT_EQ(progress.texts.front(), QStringLiteral("Creando  CT3  (0%)"));

    progress.texts.clear();
    CopyCfgRdxTable(0, 2, &progress);
    EXPECT_EQ(tableRows(2), t0);
    // Still 452 rows: copying over a table replaces its values and does not add a second set of
    // ids.
    EXPECT_EQ(QueryColumn(current(), QStringLiteral("SELECT count(*) FROM CT2")),
              QStringList{QStringLiteral("452")});
    EXPECT_EQ(QueryColumn(current(), QStringLiteral("SELECT NoTable FROM InfoCfgRdx")),
              QStringList{QStringLiteral("4")});
    // The copy text counts tables from 1, so copying 0 onto 2 reads CT1 -> CT3, while the creation
    // text above uses the real table name.
    EXPECT_EQ(progress.texts.back(), QStringLiteral("Copiando  CT1 -> CT3  (100%)"));
    EXPECT_EQ(tableRows(1), Zeros(452));

    // A target shorter than 452 rows is completed.
    ExecOn(current(), QStringLiteral("DELETE FROM CT1 WHERE IdField > 9"));
    CopyCfgRdxTable(0, 1);
    EXPECT_EQ(tableRows(1), t0);

    // Tables that do not exist are refused and nothing changes.
    const QByteArray before = ReadFileBytes(current());
    // With four tables the valid numbers are 0 to 3, so 4 is the first one refused. As a source,
    // -1 is refused too, since it stands for a new table only as a target.
    EXPECT_THROW(CopyCfgRdxTable(4, 1), KestruneError);
    EXPECT_THROW(CopyCfgRdxTable(0, 4), KestruneError);
    EXPECT_THROW(CopyCfgRdxTable(-1, 1), KestruneError);
    EXPECT_EQ(ReadFileBytes(current()), before);
}

TEST_F(CfgRdxTest, AddTableAppendsZerosAndCountsIt)
{
    CreateCfgRdxFile();
    // The returned name is that of the table just added. A new file already has CT0, so the first
    // addition is CT1.
    EXPECT_EQ(AddCfgRdxTable(), QStringLiteral("CT1"));
    EXPECT_EQ(AddCfgRdxTable(), QStringLiteral("CT2"));
    EXPECT_EQ(QueryColumn(current(), QStringLiteral("SELECT NoTable FROM InfoCfgRdx")),
              QStringList{QStringLiteral("3")});
    EXPECT_EQ(tableRows(2), Zeros(452));
}

// Deleting only from the end keeps the numbering without gaps, so that NoTable alone tells which
// tables exist. Of three tables, 2 can go and then 1, while 0 is refused as the last one left.
TEST_F(CfgRdxTest, OnlyTheLastTableOfSeveralCanBeDeleted)
{
    WriteRdxByHand(current(), 0, QStringLiteral("x"), {Zeros(452), Zeros(452), Zeros(452)});
    // The open setup is loaded first because deleting also lowers its NoTable, which is checked
    // between the steps.
    LoadCfgRdxFile(d().ParametrosCfgRdx, current());

    EXPECT_THROW(DeleteCfgRdxTable(1), KestruneError);
    EXPECT_THROW(DeleteCfgRdxTable(3), KestruneError);
    DeleteCfgRdxTable(2);
    EXPECT_EQ(d().ParametrosCfgRdx.NoTable, 2);
    DeleteCfgRdxTable(1);
    EXPECT_THROW(DeleteCfgRdxTable(0), KestruneError);

    SqliteDb db;
    db.open(current(), SqliteDb::OpenMode::ReadOnly);
    EXPECT_EQ(db.tableNames(), (QStringList{QStringLiteral("InfoCfgRdx"), QStringLiteral("CT0")}));
    EXPECT_EQ(QueryColumn(current(), QStringLiteral("SELECT NoTable FROM InfoCfgRdx")),
              QStringList{QStringLiteral("1")});
    // 40001.25 is the edit date written by hand, so a different value shows that deleting stamps a
    // new one.
    EXPECT_NE(QueryColumn(current(), QStringLiteral("SELECT FileDateEdit FROM InfoCfgRdx")),
              QStringList{QStringLiteral("40001.25")});
    EXPECT_EQ(d().ParametrosCfgRdx.NoTable, 1);
    // Loading again checks that the reduced file still passes the loader's own checks.
    LoadCfgRdxFile(d().ParametrosCfgRdx, current());
    EXPECT_EQ(d().ParametrosCfgRdx.Tables.size(), 1u);
}

TEST_F(CfgRdxTest, HeaderSaveWritesTheFieldsOrReportsAMismatchedTableCount)
{
    CreateCfgRdxFile();
    TParametrosCfgRdx& s = d().ParametrosCfgRdx;
    LoadCfgRdxFile(s, current());
    // The quote would break an SQL text put together by hand, and the accent checks that the
    // letters survive the way to the file and back.
    s.NamePlantilla = QStringLiteral("Natal ' clásica");
    s.Grupo = 4;
    s.FileMail = QStringLiteral("a@b.c");
    s.Modified = true;
    SaveCfgRdxHeader();
    EXPECT_FALSE(s.Modified);
    // A fresh object, so the values compared below can only come from the file and not from the
    // setup that was saved.
    TParametrosCfgRdx reread;
    LoadCfgRdxFile(reread, current());
    EXPECT_EQ(reread.NamePlantilla, QStringLiteral("Natal ' clásica"));
    EXPECT_EQ(reread.Grupo, 4);
    EXPECT_EQ(reread.FileMail, QStringLiteral("a@b.c"));
    EXPECT_EQ(reread.FileDesc, s.FileDesc);

    // The file gained a table the open setup does not know: nothing written.
    AddCfgRdxTable();
    s.NamePlantilla = QStringLiteral("otro");
    s.Modified = true;
    const QByteArray before = ReadFileBytes(current());
    const QString error = ErrorTextOf([] { SaveCfgRdxHeader(); });
    EXPECT_TRUE(error.contains(QStringLiteral("carta.rdx"))) << error.toStdString();
    // Modified stays set after a failed save, so the changes still count as unsaved.
    EXPECT_TRUE(s.Modified);
    EXPECT_EQ(ReadFileBytes(current()), before);
}

TEST_F(CfgRdxTest, LoadReadsRowsByIdAndCompletesShortTables)
{
    // Rows stored out of order, a short second table and a NULL value.
    SqliteDb db;
    // The empty first list creates CT0 without rows, to be filled below; CT1 gets only ids 0 and
    // 1.
    WriteRdxByHand(current(), 2, QStringLiteral("n"), {{}, {QStringLiteral("7"), QStringLiteral("8")}});
    db.open(current(), SqliteDb::OpenMode::ReadWrite);
    db.exec(QStringLiteral("BEGIN"));
    auto row = db.prepare(QStringLiteral("INSERT INTO CT0 VALUES (?1, ?2)"));
    // Inserted from the last id down with ten times the id as value, so a loader that went by row
    // order would put 4510 at position 0 instead of 451.
    for (int i = 451; i >= 0; --i) {
        row.bind(1, i).bind(2, QString::number(i * 10));
        row.run();
        row.reset();
    }
    db.exec(QStringLiteral("UPDATE CT0 SET ValorField = NULL WHERE IdField = 3; COMMIT"));
    // Closed before loading, so that the test's own writing connection is not open on the file
    // while it is read.
    db.close();

    TParametrosCfgRdx s;
    LoadCfgRdxFile(s, current());
    ASSERT_EQ(s.Tables.size(), 2u);
    EXPECT_EQ(s.Tables[0].size(), 452);
    EXPECT_EQ(s.Tables[0][0], QStringLiteral("0"));
    EXPECT_EQ(s.Tables[0][2], QStringLiteral("20"));
    // Id 3 held 30 before it was set to NULL; a NULL loads as "0", like a missing row.
    EXPECT_EQ(s.Tables[0][3], QStringLiteral("0"));
    EXPECT_EQ(s.Tables[0][451], QStringLiteral("4510"));
    // Ids 2 to 451 are not in CT1, and the loader fills them with "0" up to the full 452.
    QStringList second = Zeros(452);
    second[0] = QStringLiteral("7");
    second[1] = QStringLiteral("8");
    EXPECT_EQ(s.Tables[1], second);
    EXPECT_EQ(s.Grupo, 2);
    // The stored text is 40000,5, so a decimal comma is accepted as well as a point.
    EXPECT_DOUBLE_EQ(s.FileDateMake, 40000.5);
    EXPECT_DOUBLE_EQ(s.FileDateEdit, 40001.25);
    // Items, cusps and templates are not the file's.
    EXPECT_TRUE(s.Items[6].Shown);
    EXPECT_FALSE(s.Items[7].Shown);
    EXPECT_TRUE(s.Cusps[11].Shown);
}

// Files that are not chart-setup files leave the open setup as it was.
struct BadRdx {
    // Becomes part of the test's name, so it has to be unique and may hold only letters, digits
    // and underscores.
    const char* name;
    // Writes the unsuitable file at path; good is a file that loads, for the cases that copy it or
    // cut it short.
    std::function<void(const QString& path, const QString& good)> make;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CfgRdxBadFileTest : public CfgRdxTest, public ::testing::WithParamInterface<BadRdx> {};

TEST_P(CfgRdxBadFileTest, GivesTheFormatErrorAndChangesNothing)
{
    const QString good = rdxPath(QStringLiteral("good.rdx"));
    CreateCfgRdxFile(good);
    TParametrosCfgRdx& s = d().ParametrosCfgRdx;
    LoadCfgRdxFile(s, good);
    // Changed in memory only. Several of the bad files are copies of good with "0" at this
    // position, so a load that replaced the tables before failing would show here even though the
    // count stayed the same.
    s.Tables[0][10] = QStringLiteral("mine");

    const QString bad = rdxPath(QStringLiteral("bad.rdx"));
    GetParam().make(bad, good);
    // Caught by hand instead of with EXPECT_THROW because the message is checked too: it must name
    // the refused file. An exception of another type is not caught here and fails the test.
    try {
        LoadCfgRdxFile(s, bad);
        FAIL() << "loaded";
    } catch (const FormatError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Archivo %1  no soporta el formato requerido.").arg(bad));
    }
    EXPECT_EQ(s.FileName, good);
    EXPECT_EQ(s.Tables.size(), 1u);
    EXPECT_EQ(s.Tables[0][10], QStringLiteral("mine"));
}

// Writes the leading part of the good file to path and leaves the good one as it is. The length is
// rounded down: half of 4097 bytes gives 2048.
void CutFile(const QString& path, const QString& good, double fraction)
{
    const QByteArray bytes = ReadFileBytes(good);
    WriteBytes(path, bytes.left(qsizetype(bytes.size() * fraction)));
}

// The cases that copy the good file then change one thing in it by SQL, so the load can fail only
// because of that change. QFile::copy does not overwrite, which is fine as bad.rdx does not exist
// before make runs.
INSTANTIATE_TEST_SUITE_P(
    Files, CfgRdxBadFileTest,
    ::testing::Values(
        BadRdx{"text", [](const QString& p, const QString&) { WriteBytes(p, "[File]\nName=x\n"); }},
        BadRdx{"sqlite2",
               [](const QString& p, const QString&) {
                   // The QByteArray built from a count keeps its 2000 zero bytes, where a plain C
                   // string would end at the first one.
                   WriteBytes(p,
                              "** This file contains an SQLite 2.1 database **\n" + QByteArray(2000, '\0'));
               }},
        BadRdx{"empty", [](const QString& p, const QString&) { WriteBytes(p, QByteArray()); }},
        BadRdx{"cut_header", [](const QString& p, const QString& g) { CutFile(p, g, 0.02); }},
        BadRdx{"cut_half", [](const QString& p, const QString& g) { CutFile(p, g, 0.5); }},
        BadRdx{"cut_end", [](const QString& p, const QString& g) { CutFile(p, g, 0.9); }},
        BadRdx{"no_header_row",
               [](const QString& p, const QString& g) {
                   QFile::copy(g, p);
                   ExecOn(p, "DELETE FROM InfoCfgRdx");
               }},
        BadRdx{"missing_table",
               [](const QString& p, const QString& g) {
                   QFile::copy(g, p);
                   // The header now promises CT1, but the file holds only CT0.
                   ExecOn(p, "UPDATE InfoCfgRdx SET NoTable = 2");
               }},
        BadRdx{"missing_column",
               [](const QString& p, const QString& g) {
                   QFile::copy(g, p);
                   ExecOn(p, "ALTER TABLE InfoCfgRdx DROP COLUMN FileMail");
               }},
        // 2^40 tables: no integer of the program holds the count (its low
        // 32 bits read as 0 tables).
        BadRdx{"table_count_beyond_an_integer",
               [](const QString& p, const QString& g) {
                   QFile::copy(g, p);
                   ExecOn(p, "UPDATE InfoCfgRdx SET NoTable = 1099511627776");
               }},
        BadRdx{"negative_table_count",
               [](const QString& p, const QString& g) {
                   QFile::copy(g, p);
                   ExecOn(p, "UPDATE InfoCfgRdx SET NoTable = -1");
               }},
        BadRdx{"other_database",
               [](const QString& p, const QString&) { ExecOn(p, "CREATE TABLE Personas(Id INTEGER)"); }},
        // Rules of the file's own that would change what the program writes:
        // a second copy of a table would replace the first row by row, a
        // value declared as a number would lose its leading zeros, a header
        // checked against the program's own texts could not be saved.
        BadRdx{"values_replacing_on_a_conflict",
               [](const QString& p, const QString& g) {
                   QFile::copy(g, p);
                   ExecOn(p, "CREATE UNIQUE INDEX Ids ON CT0 (IdField)");
               }},
        BadRdx{"values_as_numbers",
               [](const QString& p, const QString& g) {
                   QFile::copy(g, p);
                   // The new CT0 has no rows, but short tables load normally, so the declared type
                   // must be what is refused. A NUMERIC column would turn the text 007 into 7.
                   ExecOn(p, "DROP TABLE CT0; CREATE TABLE CT0 (IdField INTEGER, ValorField NUMERIC)");
               }},
        BadRdx{"checked_header",
               [](const QString& p, const QString& g) {
                   QFile::copy(g, p);
                   // The row waits in H while the header table is built again with the same
                   // columns, so the CHECK is the only difference left. The name in the good file
                   // is not empty, so the row passes the CHECK on its way back.
                   ExecOn(p, "CREATE TABLE H AS SELECT * FROM InfoCfgRdx; DROP TABLE InfoCfgRdx; "
                             "CREATE TABLE InfoCfgRdx (NamePlantilla VARCHAR(50) CHECK (NamePlantilla <> ''), "
                             "Protect INTEGER, Grupo INTEGER, FileVersion VARCHAR(10), FileDesc VARCHAR(500), "
                             "FileAutor VARCHAR(100), FileWeb VARCHAR(100), FileMail VARCHAR(50), "
                             "FileDateMake VARCHAR(50), FileDateEdit VARCHAR(50), NoTable INTEGER); "
                             "INSERT INTO InfoCfgRdx SELECT * FROM H; DROP TABLE H");
               }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Values

struct ValueCase {
    // UTF-8, since one of the cases has an accented letter.
    const char* text;
    int type;
    QVariant expected; // invalid: the read throws
};

class CfgRdxValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(CfgRdxValueTest, ReadsTheTextAsItsType)
{
    TParametrosCfgRdx s;
    s.Tables.push_back(Zeros(452));
    s.Tables[0][17] = QString::fromUtf8(GetParam().text);
    const QVariant& expected = GetParam().expected;
    // An invalid expected value has two meanings. For a known type the text cannot be read and
    // GetValue must throw; for a type outside the known range, such as 4 or -1, it must return an
    // invalid QVariant without throwing, which the lines below check.
    if (!expected.isValid() && GetParam().type >= kCfgRdxBool && GetParam().type <= kCfgRdxFloat) {
        EXPECT_THROW(s.GetValue(GetParam().type, 0, 17), KestruneError);
        return;
    }
    const QVariant value = s.GetValue(GetParam().type, 0, 17);
    EXPECT_EQ(value, expected);
    // QVariant compares numbers across types, so an int 7 would equal the expected 7.0; the type
    // has to be checked on its own.
    EXPECT_EQ(value.metaType(), expected.metaType());
}

// A Bool is read as a number and only 1 is true, so "2" and "-1" are false while a word throws. An
// Int is not cut down from a fraction: "1.5" throws, and so does an empty text. A Float takes a
// comma or a point.
INSTANTIATE_TEST_SUITE_P(
    Texts, CfgRdxValueTest,
    ::testing::Values(ValueCase{"1", kCfgRdxBool, true}, ValueCase{"2", kCfgRdxBool, false},
                      ValueCase{"0", kCfgRdxBool, false}, ValueCase{"-1", kCfgRdxBool, false},
                      ValueCase{"sí", kCfgRdxBool, QVariant()}, ValueCase{"16777215", kCfgRdxInt, 16777215},
                      ValueCase{"-3", kCfgRdxInt, -3}, ValueCase{"1.5", kCfgRdxInt, QVariant()},
                      ValueCase{"", kCfgRdxInt, QVariant()}, ValueCase{"2.5", kCfgRdxFloat, 2.5},
                      ValueCase{"2,5", kCfgRdxFloat, 2.5}, ValueCase{"7", kCfgRdxFloat, 7.0},
                      ValueCase{"Arial", kCfgRdxFloat, QVariant()},
                      ValueCase{"Arial Narrow", kCfgRdxText, QStringLiteral("Arial Narrow")},
                      ValueCase{"1", 4, QVariant()}, ValueCase{"1", -1, QVariant()}));

TEST(CfgRdxValues, ReadsBeyondTheFileFallBackToTableZeroAndZero)
{
    TParametrosCfgRdx s;
    // With no tables at all, even table 0 is missing and the read gives "0" in the type asked for.
    EXPECT_EQ(s.GetValue(kCfgRdxText, 0, 5), QVariant(QStringLiteral("0")));
    EXPECT_EQ(s.GetValue(kCfgRdxInt, 3, 5), QVariant(0));
    s.Tables.push_back(Zeros(452));
    s.Tables[0][5] = QStringLiteral("12");
    // Table 3 does not exist, so the 12 comes from table 0; the same goes for -1. An id outside 0
    // to 451 has no such second place to look and gives zero or false.
    EXPECT_EQ(s.GetValue(kCfgRdxInt, 3, 5), QVariant(12));
    EXPECT_EQ(s.GetValue(kCfgRdxInt, -1, 5), QVariant(12));
    EXPECT_EQ(s.GetValue(kCfgRdxInt, 0, 452), QVariant(0));
    EXPECT_EQ(s.GetValue(kCfgRdxBool, 0, -1), QVariant(false));
}

TEST(CfgRdxValues, SetValueWritesTheTextsThatReadBack)
{
    TParametrosCfgRdx s;
    s.Tables = {Zeros(452), Zeros(452)};
    // The argument order differs from GetValue: here table and id come first and the type third,
    // while GetValue starts with the type. As these are all integers, a swap would compile.
    EXPECT_TRUE(s.setValue(1, 0, kCfgRdxBool, true));
    EXPECT_TRUE(s.setValue(1, 1, kCfgRdxInt, 16744576));
    EXPECT_TRUE(s.setValue(1, 2, kCfgRdxFloat, 0.1));
    EXPECT_TRUE(s.setValue(1, 3, kCfgRdxText, QStringLiteral("Times New Roman")));
    // The float is written with a point and in its short form, 0.1, and a Bool as 1 or 0.
    EXPECT_EQ(s.Tables[1].mid(0, 4), (QStringList{QStringLiteral("1"), QStringLiteral("16744576"),
                                                  QStringLiteral("0.1"), QStringLiteral("Times New Roman")}));
    EXPECT_TRUE(s.setValue(1, 0, kCfgRdxBool, false));
    EXPECT_EQ(s.Tables[1][0], QStringLiteral("0"));
    // setValue leaves Modified alone, so the caller has to set it.
    EXPECT_FALSE(s.Modified);
    // Nothing beyond the tables, and no other type.
    EXPECT_FALSE(s.setValue(2, 0, kCfgRdxInt, 1));
    EXPECT_FALSE(s.setValue(0, 452, kCfgRdxInt, 1));
    EXPECT_FALSE(s.setValue(0, 0, 9, 1));
    EXPECT_EQ(s.Tables[0], Zeros(452));
}

TEST(CfgRdxValues, ColourParametersAreTheirThreeRanges)
{
    // The ids lie on both sides of the limits: 108 to 253 and 305 to 355 are in, with 107, 254,
    // 304 and 356 just outside. The third range starts at 424 and ends before 428.
    const std::vector<std::pair<int, bool>> cases = {
        {0, false},  {107, false}, {108, true},  {253, true}, {254, false}, {304, false}, {305, true},
        {355, true}, {356, false}, {423, false}, {424, true}, {428, false}, {451, false}, {-1, false},
    };
    for (const auto& [id, colour] : cases)
        EXPECT_EQ(IsColorParam(id), colour) << id;
}

TEST(CfgRdxValues, NewSetupShowsTheFirstSevenPointsAndEveryCusp)
{
    // A default-built setup has no tables, so NoTable is 0 here, whereas a newly created file
    // already counts 1.
    const TParametrosCfgRdx s;
    ASSERT_EQ(s.Items.size(), 33u);
    for (int i = 0; i < 33; ++i) {
        EXPECT_EQ(s.Items[i].Id, i);
        EXPECT_EQ(s.Items[i].Shown, i <= 6) << i;
    }
    ASSERT_EQ(s.Cusps.size(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(s.Cusps[i].Shown);
    EXPECT_EQ(s.NoTable, 0);
    EXPECT_FALSE(s.Protect);
    EXPECT_FALSE(s.Modified);
    EXPECT_TRUE(s.NamePlantilla.isEmpty());
}

} // namespace
