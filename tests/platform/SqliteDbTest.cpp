#include "platform/SqliteDb.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class SqliteDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.path(QStringLiteral("t.db"));
        db.open(path, SqliteDb::OpenMode::ReadWriteCreate);
        db.exec(QStringLiteral("CREATE TABLE Personas (Id INTEGER PRIMARY KEY, Nombre TEXT, Peso REAL);"
                               "INSERT INTO Personas VALUES (1, 'Ana', 1.5);"));
    }
    int count()
    {
        auto q = db.prepare(QStringLiteral("SELECT count(*) FROM Personas"));
        EXPECT_TRUE(q.step());
        return q.getInt(0);
    }
    TempFolder dir;
    QString path;
    SqliteDb db;
};

TEST_F(SqliteDbTest, BoundParametersAreTakenLiterally)
{
    const QStringList names = {QStringLiteral("O'Brien"), QStringLiteral("50%"),
                               QStringLiteral("_"),       QStringLiteral("a;b"),
                               QStringLiteral("\"q\""),   QString::fromUtf8("Núñez")};
    auto insert = db.prepare(QStringLiteral("INSERT INTO Personas (Nombre) VALUES (?1)"));
    for (const QString& name : names) {
        insert.bind(1, name).run();
        insert.reset();
    }
    for (const QString& name : names) {
        auto q = db.prepare(QStringLiteral("SELECT count(*) FROM Personas WHERE Nombre = :n"));
        q.bind(QStringLiteral(":n"), name);
        ASSERT_TRUE(q.step());
        EXPECT_EQ(q.getInt(0), 1) << name.toStdString();
    }
    // "%" and "_" as LIKE patterns with ESCAPE match only themselves.
    auto like = db.prepare(QStringLiteral("SELECT Nombre FROM Personas WHERE Nombre LIKE ?1 ESCAPE '\\'"));
    like.bind(1, QStringLiteral("\\_"));
    ASSERT_TRUE(like.step());
    EXPECT_EQ(like.getText(0), QStringLiteral("_"));
    EXPECT_FALSE(like.step());
    EXPECT_EQ(count(), 7);
}

TEST_F(SqliteDbTest, NullReadsAsTheCallersDefault)
{
    db.exec(QStringLiteral("INSERT INTO Personas VALUES (2, NULL, NULL)"));
    auto q = db.prepare(QStringLiteral("SELECT Nombre, Peso, Id FROM Personas WHERE Id = ?1"));
    q.bind(1, 2);
    ASSERT_TRUE(q.step());
    EXPECT_TRUE(q.isNull(0));
    EXPECT_EQ(q.getText(0, QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(q.getDouble(1, -1.0), -1.0);
    EXPECT_EQ(q.getInt(1, 7), 7);
    EXPECT_EQ(q.getInt64(2), 2);
    EXPECT_EQ(q.columnName(1), QStringLiteral("Peso"));
    q.reset();
    q.bind(1, QString()); // a null text binds NULL
    EXPECT_FALSE(q.step());
}

TEST_F(SqliteDbTest, FailedStatementInsideTransactionLeavesTheDatabaseAsBefore)
{
    try {
        SqliteTransaction tx(db);
        db.exec(QStringLiteral("INSERT INTO Personas VALUES (2, 'Bea', 2)"));
        db.exec(QStringLiteral("INSERT INTO Personas VALUES (1, 'dup', 3)")); // primary key clash
        tx.commit();
        FAIL() << "the clash was not reported";
    } catch (const SqliteError& e) {
        EXPECT_FALSE(e.text().isEmpty());
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count(), 1);

    {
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
        EXPECT_EQ(q->getText(0), QStringLiteral("Ana"));
    }
    {
        // The kept statement comes back reset, ready to run again.
        auto q = db.prepareCached(sql);
        q->bind(1, 1);
        ASSERT_TRUE(q->step());
        EXPECT_EQ(q->getText(0), QStringLiteral("Ana"));
    }
    // Closing drops the kept statements; the next connection prepares anew.
    db.close();
    db.open(path, SqliteDb::OpenMode::ReadWrite);
    auto q = db.prepareCached(sql);
    q->bind(1, 2);
    ASSERT_TRUE(q->step());
    EXPECT_EQ(q->getText(0), QStringLiteral("Bea"));
}

TEST_F(SqliteDbTest, ErrorsCarryTheLibrarysText)
{
    try {
        db.prepare(QStringLiteral("SELECT x FROM nowhere"));
        FAIL();
    } catch (const SqliteError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("nowhere"))) << e.text().toStdString();
    }
}

TEST_F(SqliteDbTest, SchemaQueriesAndBackup)
{
    EXPECT_TRUE(db.tableExists(QStringLiteral("personas")));
    EXPECT_FALSE(db.tableExists(QStringLiteral("Eventos")));
    EXPECT_EQ(db.tableNames(), QStringList{QStringLiteral("Personas")});
    EXPECT_EQ(db.columnNames(QStringLiteral("Personas")),
              (QStringList{QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Peso")}));

    SqliteDb copy;
    copy.open(dir.path(QStringLiteral("copy.db")), SqliteDb::OpenMode::ReadWriteCreate);
    db.backupTo(copy);
    auto q = copy.prepare(QStringLiteral("SELECT Nombre FROM Personas"));
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.getText(0), QStringLiteral("Ana"));
}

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
        EXPECT_EQ(e.text(), QStringLiteral("Archivo %1  no soporta el formato requerido.").arg(path));
    }
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(ReadFileBytes(path), GetParam().bytes); // left untouched
}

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
    db.open(path, SqliteDb::OpenMode::ReadOnly, {QStringLiteral("Database")});
    EXPECT_TRUE(db.isOpen());
    EXPECT_THROW(
        db.open(path, SqliteDb::OpenMode::ReadOnly, {QStringLiteral("Database"), QStringLiteral("Personas")}),
        FormatError);
    EXPECT_FALSE(db.isOpen());
}

} // namespace
