/*
 * Runs SqliteDb against real database files in temporary folders and checks results, error texts
 * and, for files it must not change, the bytes left on disk. The SqliteDbTest cases start from one
 * open connection and a one-row table; the other tests build their own files. Where a file should
 * look as if it came from elsewhere, ExecAsAnotherProgram writes it, so its content did not pass
 * through the connection under test. Three case tables feed parameterized tests that write a file,
 * open or check it, and compare the outcome. The lock tests depend on their order: take the lock,
 * try the work, release it, try again.
 */
#include "platform/SqliteDb.h"

#include "platform/Paths.h"

#include "tests/support/TestSupport.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

namespace {

// GoogleTest builds a new fixture object for each test, so every SqliteDbTest case starts with its
// own folder, an open connection and the single row Ana with key 1. The row counts expected below
// include her.
class SqliteDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path is kept because tests close and reopen the file, and because error messages are
        // searched for it.
        path = dir.path(QStringLiteral("t.db"));
        db.open(path, SqliteDb::OpenMode::ReadWriteCreate);
        db.exec(QStringLiteral("CREATE TABLE Personas (Id INTEGER PRIMARY KEY, Nombre TEXT, Peso REAL);"
                               "INSERT INTO Personas VALUES (1, 'Ana', 1.5);"));
    }
    // Counts through a fresh statement, so it does not disturb one a test is still stepping. An
    // aggregate without GROUP BY gives one row even for an empty table, hence the step must
    // succeed. Columns count from 0, while bound parameters count from 1.
    int count()
    {
        auto q = db.prepare(QStringLiteral("SELECT count(*) FROM Personas"));
        EXPECT_TRUE(q.step());
        return q.getInt(0);
    }
    // Members are destroyed in reverse order, so the connection declared last goes before the
    // folder that holds its file.
    TempFolder dir;
    QString path;
    SqliteDb db;
};

TEST_F(SqliteDbTest, BoundParametersAreTakenLiterally)
{
    // Each name holds something SQL text would treat specially, such as a quote, a wildcard or a
    // semicolon, or a letter outside ASCII. Pasted into the statement, O'Brien would end the
    // literal after the O.
    const QStringList names = {QStringLiteral("O'Brien"), QStringLiteral("50%"),
                               QStringLiteral("_"),       QStringLiteral("a;b"),
                               QStringLiteral("\"q\""),   QString::fromUtf8("Núñez")};
    auto insert = db.prepare(QStringLiteral("INSERT INTO Personas (Nombre) VALUES (?1)"));
    for (const QString& name : names) {
        insert.bind(1, name).run();
        // SQLite refuses to bind to a statement that has run and not been reset, so the next round
        // depends on this.
        insert.reset();
    }
    for (const QString& name : names) {
        // A named parameter takes the other bind overload. A count of exactly 1 shows that the
        // name was stored unaltered and that the comparison did not treat it as a pattern.
        auto q = db.prepare(QStringLiteral("SELECT count(*) FROM Personas WHERE Nombre = :n"));
        q.bind(QStringLiteral(":n"), name);
        ASSERT_TRUE(q.step());
        EXPECT_EQ(q.getInt(0), 1) << name.toStdString();
    }
    // "%" and "_" as LIKE patterns with ESCAPE match only themselves.
    auto like = db.prepare(QStringLiteral("SELECT Nombre FROM Personas WHERE Nombre LIKE ?1 ESCAPE '\\'"));
    // The two backslashes in the C++ source are one in the text, so the pattern is an escaped
    // underscore, which stands for the character itself instead of any single character.
    like.bind(1, QStringLiteral("\\_"));
    ASSERT_TRUE(like.step());
    EXPECT_EQ(like.getText(0), QStringLiteral("_"));
    EXPECT_FALSE(like.step());
    // Ana from the fixture plus the six names inserted above.
    EXPECT_EQ(count(), 7);
}

// The library reads a bound text in place when the statement runs: the text
// must live with the statement, through a move of the query, a rebinding of
// another parameter and a reset, whatever became of the caller's string.
TEST_F(SqliteDbTest, BoundTextsLiveWithTheStatement)
{
    auto insert = db.prepare(QStringLiteral("INSERT INTO Personas (Id, Nombre) VALUES (?1, ?2)"));
    // The string is a temporary that dies at the end of this line, well before the first run. Its
    // length is 5 * 40 = 200 characters, which the last query checks.
    insert.bind(2, QString(QStringLiteral("Clara")).repeated(40));
    // The binding must follow the statement into the new object; insert is not used after this.
    SqliteQuery moved = std::move(insert);
    moved.bind(1, 10).run();
    // A reset ends the run but keeps the bindings, so the next run needs only a new key.
    moved.reset();
    moved.bind(1, 11).run(); // the text of ?2 is still bound
    moved.reset();
    // Rebinding ?2 replaces the long text while ?1 still has its old value; the chained call then
    // sets ?1 before the run.
    moved.bind(2, QStringLiteral("Dora")).bind(1, 12).run();
    // Rows 10 and 11 carry the 200-character text and row 12 carries Dora, giving 200,200,4. A
    // text lost or overwritten along the way would show as another length.
    auto q = db.prepare(QStringLiteral("SELECT group_concat(length(Nombre)) FROM Personas WHERE Id >= 10"));
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.getText(0), QStringLiteral("200,200,4"));
}

TEST_F(SqliteDbTest, NullReadsAsTheCallersDefault)
{
    // Both nullable columns are NULL, so the text, real and integer getters can each be asked for
    // their default on this row.
    db.exec(QStringLiteral("INSERT INTO Personas VALUES (2, NULL, NULL)"));
    auto q = db.prepare(QStringLiteral("SELECT Nombre, Peso, Id FROM Personas WHERE Id = ?1"));
    q.bind(1, 2);
    ASSERT_TRUE(q.step());
    EXPECT_TRUE(q.isNull(0));
    EXPECT_EQ(q.getText(0, QStringLiteral("none")), QStringLiteral("none"));
    // SQLite itself converts NULL to 0 or to an empty text, so the caller's default appears only
    // if the getter tests for NULL first. The same column read as an integer gives 7, which shows
    // the default belongs to the call and not to the column.
    EXPECT_EQ(q.getDouble(1, -1.0), -1.0);
    EXPECT_EQ(q.getInt(1, 7), 7);
    EXPECT_EQ(q.getInt64(2), 2);
    EXPECT_EQ(q.columnName(1), QStringLiteral("Peso"));
    q.reset();
    q.bind(1, QString()); // a null text binds NULL
    // A comparison with NULL is never true in SQL, so Id = NULL finds no row, not even one with
    // NULL columns.
    EXPECT_FALSE(q.step());
}

TEST_F(SqliteDbTest, FailedStatementInsideTransactionLeavesTheDatabaseAsBefore)
{
    try {
        // Declared inside the try block so that its destructor runs during unwinding, before the
        // handler. By the time the checks after the catch run, the transaction must already be
        // rolled back.
        SqliteTransaction tx(db);
        db.exec(QStringLiteral("INSERT INTO Personas VALUES (2, 'Bea', 2)"));
        // Key 1 belongs to Ana. The insert before this one succeeded, so Bea is the row that the
        // rollback has to take away.
        db.exec(QStringLiteral("INSERT INTO Personas VALUES (1, 'dup', 3)")); // primary key clash
        tx.commit();
        FAIL() << "the clash was not reported";
    } catch (const SqliteError& e) {
        EXPECT_FALSE(e.text().isEmpty());
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count(), 1);

    {
        // Repeats the insert of key 2, which would clash if the earlier one had survived. It also
        // shows that a new transaction can begin after a failed one; the count goes from 1 to 2.
        SqliteTransaction tx(db);
        db.exec(QStringLiteral("INSERT INTO Personas VALUES (2, 'Bea', 2)"));
        tx.commit();
    }
    EXPECT_EQ(count(), 2);
}

TEST_F(SqliteDbTest, KeptStatementsAreReusedResetAndSafeToNest)
{
    const QString sql = QStringLiteral("SELECT Nombre FROM Personas WHERE Id = ?1");
    db.exec(QStringLiteral("INSERT INTO Personas VALUES (2, 'Bea', 2)"));
    {
        // The lease gives the statement back when it leaves its scope, which is why the braces in
        // this test matter. This one is left on a row, never stepped to its end.
        auto q = db.prepareCached(sql);
        q->bind(1, 1);
        ASSERT_TRUE(q->step());
        EXPECT_EQ(q->getText(0), QStringLiteral("Ana"));
        // Run again while the first lease is still stepping: a statement of
        // its own, which leaves the outer row where it was.
        auto nested = db.prepareCached(sql);
        nested->bind(1, 2);
        ASSERT_TRUE(nested->step());
        EXPECT_EQ(nested->getText(0), QStringLiteral("Bea"));
        // With one shared statement, binding and stepping for Bea would have moved this row away
        // from Ana.
        EXPECT_EQ(q->getText(0), QStringLiteral("Ana"));
    }
    {
        // The kept statement comes back reset, ready to run again.
        auto q = db.prepareCached(sql);
        // SQLite accepts a binding only on a reset statement, so this call already depends on the
        // earlier lease having returned it that way.
        q->bind(1, 1);
        ASSERT_TRUE(q->step());
        EXPECT_EQ(q->getText(0), QStringLiteral("Ana"));
    }
    // Closing drops the kept statements; the next connection prepares anew.
    db.close();
    // Both rows were committed as they were written, outside a transaction, so the reopened file
    // still has Bea under key 2.
    db.open(path, SqliteDb::OpenMode::ReadWrite);
    auto q = db.prepareCached(sql);
    q->bind(1, 2);
    ASSERT_TRUE(q->step());
    EXPECT_EQ(q->getText(0), QStringLiteral("Bea"));
}

TEST_F(SqliteDbTest, ErrorsCarryTheLibrarysText)
{
    try {
        // Preparing is enough to fail, since SQLite resolves table names when it compiles a
        // statement.
        db.prepare(QStringLiteral("SELECT x FROM nowhere"));
        FAIL();
    } catch (const SqliteError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("nowhere"))) << e.text().toStdString();
    }
}

// What the user can act on names the file: a full disk and a file that can
// only be read.
TEST_F(SqliteDbTest, AFullDiskAndAReadOnlyFileAreToldWithTheFileName)
{
    // Reaching this limit gives the same SQLite error as a full disk. At 4096 bytes a page, three
    // pages hold 12,288 bytes, while the loop below tries to write 200 * 500 = 100,000 characters,
    // so it fails long before its end.
    db.exec(QStringLiteral("PRAGMA max_page_count = 3"));
    const QString full = ErrorTextOf([&] {
        // Prepared inside the lambda so that the statement is gone before the connection is closed
        // below.
        auto insert = db.prepare(QStringLiteral("INSERT INTO Personas (Nombre) VALUES (?1)"));
        for (int i = 0; i < 200; ++i) {
            insert.bind(1, QString(500, QLatin1Char('x'))).run();
            insert.reset();
        }
    });
    EXPECT_TRUE(full.contains(path) && full.contains(QStringLiteral("espacio"))) << full.toStdString();

    db.close();
    SqliteDb reader;
    reader.open(path, SqliteDb::OpenMode::ReadOnly);
    // The refusal comes from the mode the connection was opened with; the file itself can be
    // written.
    const QString readOnly = ErrorTextOf([&] { reader.exec(QStringLiteral("DELETE FROM Personas")); });
    EXPECT_TRUE(readOnly.contains(path) && readOnly.contains(QStringLiteral("solo lectura")))
        << readOnly.toStdString();
}

// A file's own SQL never runs on the program's connections: its triggers
// do not fire, its views cannot be read, and no statement writes the schema
// as data.
TEST_F(SqliteDbTest, AFilesTriggersAndViewsNeverRun)
{
    db.exec(QStringLiteral("CREATE TABLE Log (n INTEGER);"
                           "CREATE TRIGGER t AFTER INSERT ON Personas BEGIN INSERT INTO Log VALUES (1); END;"
                           "CREATE VIEW v AS SELECT Nombre FROM Personas;"));
    db.close();
    // Both writing modes must hold the file's own SQL back. Each pass inserts one more row, so a
    // trigger that fired would leave at least one row in Log.
    for (const auto mode : {SqliteDb::OpenMode::ReadWrite, SqliteDb::OpenMode::ReadWriteCreate}) {
        SqliteDb file;
        file.open(path, mode);
        file.exec(QStringLiteral("INSERT INTO Personas (Nombre) VALUES ('Berta')"));
        auto log = file.prepare(QStringLiteral("SELECT count(*) FROM Log"));
        ASSERT_TRUE(log.step());
        EXPECT_EQ(log.getInt(0), 0);
        // Refused while being prepared, before a row could be asked for.
        EXPECT_THROW(file.prepare(QStringLiteral("SELECT * FROM v")), SqliteError);
        // The script is two statements, and the test asks only that it throws as a whole,
        // whichever of them is refused.
        EXPECT_THROW(file.exec(QStringLiteral("PRAGMA writable_schema = ON;"
                                              "UPDATE sqlite_master SET sql = 'x' WHERE name = 'Log'")),
                     SqliteError);
    }
}

// ---------------------------------------------------------------------------
// A table's own rules, compared with the format's template

const QString kPersonasTemplate = QStringLiteral(
    "CREATE TABLE Personas (\nIdPersona INTEGER PRIMARY KEY,\nNombre VARCHAR(50), \nApellido VARCHAR(50), "
    "\nSexo INTEGER\n)");

// One row of the suite below. The name is free text that also becomes the test's name, and the
// definition may hold several statements, such as a table and its index.
struct TableRulesCase {
    const char* name;
    const char* definition; // the file's Personas, and what goes with it
    // True when the check must return without throwing, false when it must fail with the format
    // error for the file.
    bool accepted;
};

// The key cases rest on a SQLite rule: a column is the row key only if it is the sole primary key,
// has the type INTEGER to the letter, is not declared DESC and sits in a table with row keys. Only
// then does an INSERT that leaves it out get a number. With INT PRIMARY KEY the same INSERT stores
// NULL in the key.
class TableRulesTest : public ::testing::TestWithParam<TableRulesCase> {};

// What a plain INSERT or UPDATE of the program stores, and whether it
// succeeds, must be what it is in the template's table; what the file adds
// beside that is its own.
TEST_P(TableRulesTest, AreRefusedWhereTheyWouldChangeAWrite)
{
    const TableRulesCase& c = GetParam();
    TempFolder dir;
    // SQLite takes a file of zero bytes for a new, empty database, so the definition can be run on
    // it directly.
    const QString path = dir.write(QStringLiteral("archivo.rlv"), {});
    ExecAsAnotherProgram(path, QString::fromUtf8(c.definition));
    // Taken before the first open and compared after the close, so a write by opening, checking or
    // closing would show.
    const QByteArray before = ReadFileBytes(path);
    SqliteDb db;
    db.open(path, SqliteDb::OpenMode::ReadWrite);
    if (c.accepted) {
        EXPECT_NO_THROW(db.requireTableFormat(QStringLiteral("Personas"), kPersonasTemplate));
    } else {
        // Comparing the whole message rules out a refusal for another reason, such as an SQLite
        // error raised while the definition is read.
        EXPECT_EQ(ErrorTextOf([&] { db.requireTableFormat(QStringLiteral("Personas"), kPersonasTemplate); }),
                  FormatError::messageFor(path));
    }
    db.close();
    EXPECT_EQ(ReadFileBytes(path), before);
}

// Some accepted cases hold traps for a plain text search: a column called check, one called on,
// and the words CHECK and ON CONFLICT inside comments. Declared types are compared by affinity, so
// CHAR(9) or TEXT may stand for VARCHAR(50), but NUMERIC may not: it would store the surname '007'
// as the number 7. Among the refused ones, abs(-9223372036854775807 - 1) overflows when evaluated,
// so each INSERT that leaves the column out would fail.
INSTANTIATE_TEST_SUITE_P(
    Definitions, TableRulesTest,
    ::testing::Values(
        // The template's own table, written as earlier files write it or not.
        TableRulesCase{"template",
                       "CREATE TABLE Personas (IdPersona INTEGER PRIMARY KEY, Nombre VARCHAR(50), "
                       "Apellido VARCHAR(50), Sexo INTEGER)",
                       true},
        TableRulesCase{"same affinities and an older version without Sexo",
                       "CREATE TABLE personas (Apellido TEXT, idpersona integer primary key, Nombre CHAR(9))",
                       true},
        // What the file may add.
        TableRulesCase{
            "columns, index and links of its own",
            "CREATE TABLE Personas (IdPersona INTEGER PRIMARY KEY, Nombre VARCHAR(50), "
            "Apellido VARCHAR(50), Sexo INTEGER REFERENCES Sexos(Id) ON DELETE CASCADE, Apodo TEXT, "
            "Alta TEXT NOT NULL DEFAULT 'hoy', Peso REAL DEFAULT -1.5, \"check\" INTEGER, "
            "[on] TEXT, conflict TEXT /* no CHECK here */ -- nor ON CONFLICT\n);"
            "CREATE INDEX IX_Apellido ON Personas (Apellido COLLATE NOCASE, Apodo)",
            true},
        TableRulesCase{"a primary key written after the columns",
                       "CREATE TABLE Personas (IdPersona INTEGER, "
                       "Nombre VARCHAR(50), Apellido VARCHAR(50), "
                       "Sexo INTEGER, PRIMARY KEY (IdPersona))",
                       true},
        // The key column must be the row key.
        TableRulesCase{"key with a default",
                       "CREATE TABLE Personas (IdPersona INTEGER DEFAULT (1), "
                       "Nombre VARCHAR(50), Apellido VARCHAR(50), Sexo INTEGER)",
                       false},
        TableRulesCase{"key without primary key",
                       "CREATE TABLE Personas (IdPersona INTEGER, Nombre VARCHAR(50), "
                       "Apellido VARCHAR(50), Sexo INTEGER)",
                       false},
        TableRulesCase{"descending key",
                       "CREATE TABLE Personas (IdPersona INTEGER PRIMARY KEY DESC, "
                       "Nombre VARCHAR(50), Apellido VARCHAR(50), Sexo INTEGER)",
                       false},
        TableRulesCase{"INT key",
                       "CREATE TABLE Personas (IdPersona INT PRIMARY KEY, Nombre VARCHAR(50), "
                       "Apellido VARCHAR(50), Sexo INTEGER)",
                       false},
        TableRulesCase{"key on two columns",
                       "CREATE TABLE Personas (IdPersona INTEGER, Nombre VARCHAR(50), "
                       "Apellido VARCHAR(50), Sexo INTEGER, PRIMARY KEY (IdPersona, Sexo))",
                       false},
        TableRulesCase{"key missing", "CREATE TABLE Personas (Nombre VARCHAR(50), Apellido VARCHAR(50))",
                       false},
        TableRulesCase{"without row keys",
                       "CREATE TABLE Personas (IdPersona INTEGER PRIMARY KEY, "
                       "Nombre VARCHAR(50), Apellido VARCHAR(50), Sexo INTEGER) WITHOUT ROWID",
                       false},
        TableRulesCase{"strict",
                       "CREATE TABLE Personas (IdPersona INTEGER PRIMARY KEY, Nombre TEXT, "
                       "Apellido TEXT, Sexo INTEGER) STRICT",
                       false},
        // Rules that delete, refuse or change a written value.
        TableRulesCase{"unique surname replacing",
                       "CREATE TABLE Personas (IdPersona INTEGER PRIMARY KEY, "
                       "Nombre VARCHAR(50), Apellido VARCHAR(50), Sexo INTEGER, "
                       "UNIQUE (Apellido) ON CONFLICT REPLACE)",
                       false},
        TableRulesCase{"unique index on a column of its own",
                       "CREATE TABLE Personas (IdPersona INTEGER PRIMARY KEY, Nombre VARCHAR(50), "
                       "Apellido VARCHAR(50), Sexo INTEGER, Apodo TEXT DEFAULT 'x');"
                       "CREATE UNIQUE INDEX U ON Personas (Apodo)",
                       false},
        TableRulesCase{"conflict clause on the key",
                       "CREATE TABLE Personas (IdPersona INTEGER PRIMARY KEY ON "
                       "CONFLICT REPLACE, Nombre VARCHAR(50), Apellido VARCHAR(50), "
                       "Sexo INTEGER)",
                       false},
        TableRulesCase{"check",
                       "CREATE TABLE Personas (IdPersona INTEGER PRIMARY KEY, Nombre VARCHAR(50), "
                       "Apellido VARCHAR(50), Sexo INTEGER, CONSTRAINT s CHECK (Sexo IN (0, 1)))",
                       false},
        TableRulesCase{"not null name",
                       "CREATE TABLE Personas (IdPersona INTEGER PRIMARY KEY, Nombre "
                       "VARCHAR(50) NOT NULL, Apellido VARCHAR(50), Sexo INTEGER)",
                       false},
        TableRulesCase{"default on a column of the format",
                       "CREATE TABLE Personas (IdPersona INTEGER PRIMARY "
                       "KEY, Nombre VARCHAR(50), Apellido VARCHAR(50), "
                       "Sexo INTEGER DEFAULT 1)",
                       false},
        TableRulesCase{"surname declared as a number",
                       "CREATE TABLE Personas (IdPersona INTEGER PRIMARY KEY, "
                       "Nombre VARCHAR(50), Apellido NUMERIC, Sexo INTEGER)",
                       false},
        TableRulesCase{"another collation",
                       "CREATE TABLE Personas (IdPersona INTEGER PRIMARY KEY, "
                       "Nombre VARCHAR(50), Apellido VARCHAR(50) COLLATE NOCASE, "
                       "Sexo INTEGER)",
                       false},
        TableRulesCase{"column of its own not null without default",
                       "CREATE TABLE Personas (IdPersona INTEGER PRIMARY KEY, Nombre VARCHAR(50), "
                       "Apellido VARCHAR(50), Sexo INTEGER, Apodo TEXT NOT NULL)",
                       false},
        TableRulesCase{"default that can fail",
                       "CREATE TABLE Personas (IdPersona INTEGER PRIMARY KEY, "
                       "Nombre VARCHAR(50), Apellido VARCHAR(50), Sexo INTEGER, "
                       "Apodo INTEGER DEFAULT (abs(-9223372036854775807 - 1)))",
                       false},
        TableRulesCase{"generated column",
                       "CREATE TABLE Personas (IdPersona INTEGER PRIMARY KEY, "
                       "Nombre VARCHAR(50), Apellido VARCHAR(50), Sexo INTEGER, "
                       "Doble INTEGER AS (Sexo * 2) STORED)",
                       false},
        TableRulesCase{"partial index",
                       "CREATE TABLE Personas (IdPersona INTEGER PRIMARY KEY, Nombre VARCHAR(50), "
                       "Apellido VARCHAR(50), Sexo INTEGER);"
                       "CREATE INDEX P ON Personas (Nombre) WHERE abs(Sexo) >= 0",
                       false},
        TableRulesCase{"index on an expression",
                       "CREATE TABLE Personas (IdPersona INTEGER PRIMARY KEY, "
                       "Nombre VARCHAR(50), Apellido VARCHAR(50), Sexo INTEGER);"
                       "CREATE INDEX E ON Personas (abs(Sexo))",
                       false}),
    [](const auto& info) {
        // GoogleTest wants unique names made of letters, digits and underscores, so "key with a
        // default" becomes key_with_a_default. Two case names that differ only in replaced
        // characters would clash. The cast is there because isalnum is undefined for negative char
        // values.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// A REFERENCES clause of a file stays inert: deleting the row it points to
// deletes nothing else.
TEST_F(SqliteDbTest, AFilesForeignKeysNeverCascade)
{
    db.close();
    // Event 7 points to person 1, the row Ana from the fixture, so the delete below hits a row
    // that is referred to.
    ExecAsAnotherProgram(path, QStringLiteral("CREATE TABLE Eventos (IdEvento INTEGER PRIMARY KEY, "
                                              "Id_Persona INTEGER REFERENCES Personas(Id) ON DELETE CASCADE);"
                                              "INSERT INTO Eventos VALUES (7, 1);"));
    db.open(path, SqliteDb::OpenMode::ReadWrite);
    db.exec(QStringLiteral("DELETE FROM Personas WHERE Id = 1"));
    auto q = db.prepare(QStringLiteral("SELECT count(*) FROM Eventos"));
    ASSERT_TRUE(q.step());
    // With foreign keys enforced the cascade would have left 0 rows. The event stays, now pointing
    // to a person that no longer exists.
    EXPECT_EQ(q.getInt(0), 1);
}

// A write a rule of the file refuses is told in the program's words, naming
// the file, never with the library's text.
TEST_F(SqliteDbTest, AWriteTheFileRefusesNamesTheFile)
{
    // The rule refuses just the value x, which the next statement writes.
    db.exec(
        QStringLiteral("CREATE TABLE Grupos (Id INTEGER PRIMARY KEY, Nombre TEXT CHECK (Nombre <> 'x'))"));
    const QString text =
        ErrorTextOf([&] { db.exec(QStringLiteral("INSERT OR ABORT INTO Grupos (Nombre) VALUES ('x')")); });
    // Equality rather than a search: library text added before or after the sentence would fail
    // the test.
    EXPECT_EQ(text, QStringLiteral("El archivo %1 no admitió el cambio: una regla propia del archivo lo "
                                   "rechaza. No se guardó nada.")
                        .arg(path));
}

// A copy that cannot be written is the copy's failure: the message names
// the file the user chose, never the open file (which is intact) nor the
// temporary file the copy is built in.
TEST_F(SqliteDbTest, AFailedCopyNamesTheFileTheUserChose)
{
    const QString readOnly = dir.path(QStringLiteral("solo-lectura.db"));
    {
        SqliteDb empty;
        // The file has to exist first, because opening in ReadOnly mode does not create it. The
        // inner block closes this writer before the file is opened again as the copy's target.
        empty.open(readOnly, SqliteDb::OpenMode::ReadWriteCreate);
        empty.exec(QStringLiteral("CREATE TABLE t (x)"));
    }
    SqliteDb target;
    target.open(readOnly, SqliteDb::OpenMode::ReadOnly);
    // The shown name differs from the real path, so finding it in the message proves that the text
    // uses the name set here.
    target.setShownName(QStringLiteral("/el/archivo/elegido.db"));
    // The call is made on db, but the side that fails is the target, whose connection cannot
    // write. The message must follow the failing side.
    const QString copyFailed = ErrorTextOf([&] { db.backupTo(target); });
    EXPECT_TRUE(copyFailed.contains(QStringLiteral("/el/archivo/elegido.db"))) << copyFailed.toStdString();
    EXPECT_FALSE(copyFailed.contains(path)) << copyFailed.toStdString();

    // The folder in this path is never created, so the copy cannot be put there.
    const QString nowhere = dir.path(QStringLiteral("no-existe/copia.db"));
    const QString noFolder = ErrorTextOf([&] { db.saveCopyAs(nowhere); });
    EXPECT_TRUE(noFolder.contains(nowhere)) << noFolder.toStdString();
    EXPECT_FALSE(noFolder.contains(QStringLiteral(".kst-")) || noFolder.contains(path))
        << noFolder.toStdString();

    // A copy that can be written is whole.
    const QString copyPath = dir.path(QStringLiteral("copia.db"));
    // Made from the same connection after two failed copies, which must not have left it unusable.
    db.saveCopyAs(copyPath);
    SqliteDb copy;
    copy.open(copyPath, SqliteDb::OpenMode::ReadOnly);
    auto q = copy.prepare(QStringLiteral("SELECT Nombre FROM Personas"));
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.getText(0), QStringLiteral("Ana"));
}

// The header of a file a connection of ours holds is read through that
// connection, never by opening the file again (closing that descriptor
// would drop every lock the process holds on the file): while the write
// lock is held, another program is refused before and after the checks.
TEST_F(SqliteDbTest, CheckingAHeldFileKeepsItsLock)
{
    db.exec(QStringLiteral("CREATE TABLE GruposPersonas (IdGrupoPersona INTEGER PRIMARY KEY, Nombre TEXT)"));
    // Runs the attempt in a separate process, because POSIX file locks belong to a process: a
    // connection of our own would not notice that the lock had been dropped. The answer is trimmed
    // to remove the line ending.
    const auto otherProgramWrites = [&](int id) {
        QProcess peer;
        peer.start(ProgramFolder() + QStringLiteral("sqlite_peer"),
                   {QStringLiteral("try"), path, QString::number(id)});
        EXPECT_TRUE(peer.waitForFinished(30000));
        return peer.readAllStandardOutput().trimmed();
    };
    // IMMEDIATE takes the write lock at once instead of at the first write, and still lets others
    // read, which the second connection below needs.
    db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    // The four header bytes that SQLite changes when a transaction modifies the file. They serve
    // here to tell whether somebody wrote.
    const QByteArray counter = db.changeCounter();
    EXPECT_EQ(counter.size(), 4);
    EXPECT_EQ(otherProgramWrites(1), QByteArray("BUSY"));
    EXPECT_TRUE(SqliteDb::isHeldOpen(path));
    EXPECT_TRUE(SqliteDb::hasSqlite3Header(path));
    {
        // Opens and closes the held file once more from this process; the closing at the end of
        // the block is the moment when the lock could be lost.
        SqliteDb second;
        second.open(path, SqliteDb::OpenMode::ReadOnly);
    }
    EXPECT_EQ(db.changeCounter(), counter);
    EXPECT_EQ(otherProgramWrites(2), QByteArray("BUSY"));
    // Nothing was written in this transaction, so the commit only frees the lock. The counter
    // differs afterwards because of the other program's write.
    db.exec(QStringLiteral("COMMIT"));
    EXPECT_EQ(otherProgramWrites(3), QByteArray("OK"));
    EXPECT_NE(db.changeCounter(), counter);
    db.close();
    EXPECT_FALSE(SqliteDb::isHeldOpen(path));
}

TEST_F(SqliteDbTest, SchemaQueriesAndBackup)
{
    // The table was created as Personas, so the lookup must ignore case, as SQLite does for names.
    EXPECT_TRUE(db.tableExists(QStringLiteral("personas")));
    EXPECT_FALSE(db.tableExists(QStringLiteral("Eventos")));
    EXPECT_EQ(db.tableNames(), QStringList{QStringLiteral("Personas")});
    EXPECT_EQ(db.columnNames(QStringLiteral("Personas")),
              (QStringList{QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Peso")}));

    SqliteDb copy;
    copy.open(dir.path(QStringLiteral("copy.db")), SqliteDb::OpenMode::ReadWriteCreate);
    // Unlike saveCopyAs, this fills a database the caller has already opened, so the target needs
    // a mode that can write.
    db.backupTo(copy);
    auto q = copy.prepare(QStringLiteral("SELECT Nombre FROM Personas"));
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.getText(0), QStringLiteral("Ana"));
}

// The name is also the file name the bytes are written under, so it must be usable as one.
struct BadFileCase {
    const char* name;
    QByteArray bytes;
};

class SqliteFormatTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(SqliteFormatTest, NonSqlite3FilesGetTheFormatError)
{
    TempFolder dir;
    const QString path = dir.write(QString::fromUtf8(GetParam().name), GetParam().bytes);
    SqliteDb db;
    try {
        db.open(path, SqliteDb::OpenMode::ReadWrite);
        FAIL() << "opened " << GetParam().name;
    } catch (const FormatError& e) {
        // The whole text is compared, including the two spaces after the file name.
        EXPECT_EQ(e.text(), QStringLiteral("Archivo %1  no soporta el formato requerido.").arg(path));
    }
    // An open that throws must not leave the object holding the file.
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(ReadFileBytes(path), GetParam().bytes); // left untouched
}

// The sizes are given where the content has zero bytes, at which the constructor without a size
// would stop. The last case starts with the 16 bytes of a genuine header and goes on with garbage,
// so looking at that start alone is not enough to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Table, SqliteFormatTest,
    ::testing::Values(BadFileCase{"v2.rlv",
                                  QByteArray("** This file contains an SQLite 2.1 database **\0\0\0\0", 52)},
                      BadFileCase{"text.rlv", QByteArray("Nombre;Apellido\r\nAna;Ruiz\r\n")},
                      BadFileCase{"fake.rlv", QByteArray("SQLite format 3\0garbage garbage garbage", 40)}));

TEST(SqliteDbOpen, MissingFileAndMissingTables)
{
    TempFolder dir;
    SqliteDb db;
    EXPECT_THROW(db.open(dir.path(QStringLiteral("none.rlv")), SqliteDb::OpenMode::ReadOnly), FormatError);
    const QString path = dir.path(QStringLiteral("one.rlv"));
    db.open(path, SqliteDb::OpenMode::ReadWriteCreate);
    db.exec(QStringLiteral("CREATE TABLE Database (Version TEXT)"));
    db.close();
    // The third argument names the tables the file must have for the open to succeed.
    db.open(path, SqliteDb::OpenMode::ReadOnly, {QStringLiteral("Database")});
    EXPECT_TRUE(db.isOpen());
    // Called while db still holds the file from the line above. The file has no Personas, and the
    // refusal must leave db closed, not on its earlier connection.
    EXPECT_THROW(
        db.open(path, SqliteDb::OpenMode::ReadOnly, {QStringLiteral("Database"), QStringLiteral("Personas")}),
        FormatError);
    EXPECT_FALSE(db.isOpen());
}

// A database of several pages: 200 rows of 200 characters and an index.
QString writeManyPages(const TempFolder& dir, const QString& name)
{
    const QString path = dir.path(name);
    // Local, so the file is closed when the function returns and callers can read or replace its
    // bytes.
    SqliteDb db;
    db.open(path, SqliteDb::OpenMode::ReadWriteCreate);
    db.exec(QStringLiteral("CREATE TABLE Eventos (Id INTEGER PRIMARY KEY, Nombre TEXT, Fecha TEXT);"
                           "CREATE INDEX IX_Fecha ON Eventos (Fecha);"));
    // One transaction for all 200 rows spares a commit, and its disk writes, for each of them.
    SqliteTransaction transaction(db);
    auto insert = db.prepare(QStringLiteral("INSERT INTO Eventos VALUES (?1, ?2, ?3)"));
    for (int i = 1; i <= 200; ++i) {
        // The letter changes with the row: row 1 is all b, row 25 all z and row 26 all a. The text
        // alone comes to 200 * 200 = 40,000 bytes, about ten pages of 4096.
        insert.bind(1, i).bind(2, QString(200, QLatin1Char('a' + i % 26))).bind(3, QString::number(i)).run();
        insert.reset();
    }
    transaction.commit();
    return path;
}

// The damage is a plain function pointer, which lambdas without captures convert to. It edits the
// file's bytes in place.
struct DamageCase {
    const char* name;
    void (*damage)(QByteArray& bytes);
};

// Marks the page count in a file's header as not kept up to date, as
// earlier versions of the library leave it: the library then takes the
// file's length for the database's.
void oldHeader(QByteArray& b) { b[95] = char(b[27] + 1); }

// Bytes 27 and 95 are the last bytes of two header counters; SQLite trusts the stored page count
// only while the two counters agree. The other offsets assume pages of 4096 bytes: zeroing at 4 *
// 4096 clears the fifth page, and the scribble covers bytes 12,388 to 12,987, inside the fourth.
const DamageCase kDamages[] = {
    {"last_300_bytes_cut", [](QByteArray& b) { b.chop(300); }},
    {"cut_to_90_percent_with_an_old_header",
     [](QByteArray& b) {
         // With the stored page count out of play, the shorter length alone does not contradict
         // the header; the loss shows only where something refers to a page past the end.
         oldHeader(b);
         b.truncate(b.size() * 9 / 10);
     }},
    {"a_middle_page_zeroed", [](QByteArray& b) { b.replace(4 * 4096, 4096, QByteArray(4096, '\0')); }},
    {"a_middle_page_scribbled", [](QByteArray& b) { b.replace(3 * 4096 + 100, 600, QByteArray(600, 'Z')); }},
};

class DamagedFileTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFileTest, IsRefusedWithTheFormatErrorAndLeftUntouched)
{
    TempFolder dir;
    const QString path = writeManyPages(dir, QStringLiteral("d.rlv"));
    QByteArray bytes = ReadFileBytes(path);
    // Ensures that the fixed offsets in the damage table fall inside the file and not at its end.
    ASSERT_GT(bytes.size(), 10 * 4096);
    GetParam().damage(bytes);
    dir.write(QStringLiteral("d.rlv"), bytes);

    for (const auto mode : {SqliteDb::OpenMode::ReadOnly, SqliteDb::OpenMode::ReadWrite}) {
        SqliteDb db;
        EXPECT_THROW(db.open(path, mode, {QStringLiteral("Eventos")}), FormatError);
        EXPECT_FALSE(db.isOpen());
    }
    // Compared with the damaged bytes, not the original ones: neither mode may attempt a repair.
    EXPECT_EQ(ReadFileBytes(path), bytes);
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedFileTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteDbIntegrity, TheFullCheckFindsAnIndexThatDisagreesWithItsTable)
{
    TempFolder dir;
    const QString path = writeManyPages(dir, QStringLiteral("i.rlv"));
    // The index's stored definition now names another column than its
    // entries were made from: every page reads well, the index lies.
    ExecAsAnotherProgram(path,
                         QStringLiteral("PRAGMA writable_schema = ON;"
                                        "UPDATE sqlite_master SET sql = 'CREATE INDEX IX_Fecha ON Eventos "
                                        "(Nombre)' WHERE name = 'IX_Fecha';"));
    SqliteDb db;
    db.open(path, SqliteDb::OpenMode::ReadOnly); // the quick check passes
    db.checkIntegrity(SqliteDb::IntegrityCheck::Quick);
    // Row 1 has Fecha '1' and a Nombre of 200 letters b. The index still stores '1', where its new
    // definition calls for the letters. Only the full check compares entries with rows.
    EXPECT_THROW(db.checkIntegrity(SqliteDb::IntegrityCheck::Full), FormatError);
}

TEST(SqliteDbLocks, AFileHeldByAnotherConnectionIsInUseNotDamaged)
{
    TempFolder dir;
    const QString path = writeManyPages(dir, QStringLiteral("l.rlv"));
    // A static setting, not one of a single connection, so it is set before the opens and put back
    // at the end. Each refused attempt below then waits briefly.
    SqliteDb::setBusyTimeoutForTests(50);
    SqliteDb reader;
    // Opened before the lock is taken, since opening needs to read the file.
    reader.open(path, SqliteDb::OpenMode::ReadOnly);
    SqliteDb holder;
    holder.open(path, SqliteDb::OpenMode::ReadWrite);
    // EXCLUSIVE keeps readers out as well, so even the plain SELECT statements below are refused.
    holder.exec(QStringLiteral("BEGIN EXCLUSIVE"));

    const QString inUse = FileInUseError::messageFor(path);
    // Runs one piece of work and wants exactly the in-use error. A FormatError is caught
    // separately because taking a busy file for a damaged one is the mistake this test looks for.
    // ADD_FAILURE does not return, so the remaining attempts still run.
    auto expectInUse = [&](const std::function<void()>& work, const char* what) {
        try {
            work();
            ADD_FAILURE() << what << " did not fail";
        } catch (const FormatError& e) {
            ADD_FAILURE() << what << ": " << e.text().toStdString();
        } catch (const FileInUseError& e) {
            EXPECT_EQ(e.text(), inUse) << what;
        }
    };
    expectInUse([&] { SqliteDb().open(path, SqliteDb::OpenMode::ReadWrite); }, "open");
    expectInUse([&] { reader.prepare(QStringLiteral("SELECT count(*) FROM Eventos")).step(); },
                "a statement");
    expectInUse([&] { reader.exec(QStringLiteral("SELECT 1 FROM Eventos")); }, "a script");
    expectInUse([&] { reader.checkIntegrity(SqliteDb::IntegrityCheck::Full); }, "the full check");
    expectInUse(
        [&] {
            // This template's key is IdEvento while the file's is Id, so a check that got to
            // compare them could report a format error. The lock has to be reported instead.
            reader.requireTableFormat(QStringLiteral("Eventos"),
                                      QStringLiteral("CREATE TABLE Eventos (IdEvento INTEGER PRIMARY KEY)"));
        },
        "the check of a table's rules");
    expectInUse(
        [&] {
            SqliteDb copy;
            copy.open(dir.path(QStringLiteral("copia.rlv")), SqliteDb::OpenMode::ReadWriteCreate);
            // The target is a new file that nobody holds; the lock is met on the source side.
            reader.backupTo(copy);
        },
        "a backup");

    holder.exec(QStringLiteral("ROLLBACK"));
    SqliteDb::setBusyTimeoutForTests(2000);
    SqliteDb again;
    // The same bytes open normally once the lock is gone, with the required table found.
    again.open(path, SqliteDb::OpenMode::ReadWrite, {QStringLiteral("Eventos")});
    EXPECT_TRUE(again.isOpen());
}

} // namespace
