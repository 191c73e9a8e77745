/*
 * Checks how report-text databases are created, opened, searched and refused, against real SQLite
 * files in a temporary folder. A file is first built by the static createFile, which opens nothing
 * for the caller, and then opened through a separate ReportTextDb object. The parameterised tests
 * instead build damaged or foreign bytes, write them out and expect open to refuse them without
 * altering the file. Several tests finish by listing the folder, so a leftover temporary or
 * journal file fails them too.
 */
#include "reports/ReportTextDb.h"

#include "tests/support/FullDisk.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class ReportTextDbTest : public ::testing::Test {
protected:
    // Returns the path of a closed file, so a test must still open it before using db().
    QString newFile(const QString& name = QStringLiteral("informe.bdt"))
    {
        const QString path = dir.path(name);
        ReportTextDb::createFile(path);
        return path;
    }
    TempFolder dir;
};

TEST_F(ReportTextDbTest, NewFileHasTheExactTablesAndOneInfoRow)
{
    const QString path = newFile();
    ReportTextDb bdt;
    bdt.open(path);
    // Rows enter sqlite_master as tables are created, so ordering by rowid also checks the order
    // of creation.
    auto q = bdt.db().prepare(
        QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    QStringList names;
    while (q.step()) {
        names << q.getText(0);
        // SQLite keeps the text of a CREATE TABLE statement as written, so even a changed space or
        // line break inside the column list fails here.
        EXPECT_EQ(q.getText(1), ReportTextDb::createStatement(q.getText(0)));
    }
    EXPECT_EQ(names, QStringList({"InfoReporte", "Condiciones", "Constantes", "Variables", "Imagenes"}));
    // The loop above compares createStatement with its own output; this literal pins one statement
    // independently.
    EXPECT_EQ(
        ReportTextDb::createStatement(QStringLiteral("Constantes")),
        QStringLiteral("CREATE TABLE Constantes (\nId INTEGER PRIMARY KEY, \nIdentificador VARCHAR(100),\n"
                       "Descripcion VARCHAR(500)\n)"));
    auto info = bdt.db().prepare(QStringLiteral("SELECT * FROM InfoReporte"));
    ASSERT_TRUE(info.step());
    EXPECT_EQ(info.getText(0), QStringLiteral("1.00"));
    // Column 0 holds the version, checked above; columns 1 to 8 must be empty. getText alone would
    // not do, since an empty QString compares equal to a null one, hence the isNull check.
    for (int col = 1; col < 9; ++col) {
        EXPECT_FALSE(info.isNull(col)) << col; // empty strings, not NULL
        EXPECT_EQ(info.getText(col), QString());
    }
    EXPECT_FALSE(info.step());
    for (const char* table : {"Condiciones", "Constantes", "Variables", "Imagenes"})
        EXPECT_TRUE(bdt.identifierList(QString::fromLatin1(table)).isEmpty());
}

TEST_F(ReportTextDbTest, CreatingReplacesAnOldFileWhole)
{
    // These bytes are no database, so the open below can succeed only if createFile replaced the
    // content rather than opening what was there.
    const QString path = dir.write(QStringLiteral("viejo.bdt"), QByteArray("no es una base de datos"));
    ReportTextDb::createFile(path);
    ReportTextDb bdt;
    EXPECT_NO_THROW(bdt.open(path));
    EXPECT_EQ(FilesIn(dir.path()), QStringList({"viejo.bdt"})); // no temporary file left
}

// On a full disk the message names the file the user chose, never the
// hidden file the new one is built in; an old file stays as it was.
TEST_F(ReportTextDbTest, AFullDiskNamesTheChosenFile)
{
    const QString path = dir.write(QStringLiteral("viejo.bdt"), QByteArray("el archivo anterior"));
    ScopedFullDisk full(".kst-");
    EXPECT_EQ(ErrorTextOf([&] { ReportTextDb::createFile(path); }),
              QStringLiteral("No queda espacio en el disco para guardar en el archivo %1.").arg(path));
    EXPECT_EQ(ReadFileBytes(path), QByteArray("el archivo anterior"));
    EXPECT_EQ(FilesIn(dir.path()), QStringList({"viejo.bdt"}));
}

TEST_F(ReportTextDbTest, LookupTakesTheLowestIdAndBindsTheKey)
{
    const QString path = newFile();
    ReportTextDb bdt;
    bdt.open(path);
    // No Id is given, so rows are numbered as inserted: the two 'Amor' rows come first, and
    // 'primero' has the lower Id.
    bdt.db().exec(QStringLiteral(
        "INSERT INTO Condiciones (Identificador, Descripcion, Condicion) VALUES ('Amor', 'primero', 'Sol = "
        "Ari');"
        "INSERT INTO Condiciones (Identificador, Descripcion, Condicion) VALUES ('Amor', 'segundo', 'Sol = "
        "Tau');"
        "INSERT INTO Condiciones (Identificador, Descripcion, Condicion) VALUES ('amor', 'minúsculas', NULL);"
        "INSERT INTO Condiciones (Identificador, Descripcion) VALUES (NULL, 'sin nombre');"
        "INSERT INTO Condiciones (Identificador, Descripcion) VALUES ('O''Brien; --', 'comillas');"
        "INSERT INTO Variables (Identificador, IsRTF, Reporte) VALUES ('Casa', 1, '{\\rtf1 x}');"));
    const QString C = QStringLiteral("Condiciones");
    const QString Id = QStringLiteral("Identificador");
    EXPECT_EQ(bdt.LookupValue(C, QStringLiteral("Descripcion"), Id, QStringLiteral("Amor")),
              QStringLiteral("primero"));
    // The match is case-sensitive: 'amor' finds the third row, not the first 'Amor'.
    EXPECT_EQ(bdt.LookupValue(C, QStringLiteral("Descripcion"), Id, QStringLiteral("amor")),
              QString::fromUtf8("minúsculas"));
    // A NULL value and a key that matches no row both compare equal to an empty string, so this
    // result does not tell them apart.
    EXPECT_EQ(bdt.LookupValue(C, QStringLiteral("Condicion"), Id, QStringLiteral("amor")), QString()); // NULL
    EXPECT_EQ(bdt.LookupValue(C, QStringLiteral("Descripcion"), Id, QStringLiteral("Nadie")), QString());
    // The quote is doubled only in the SQL literal above. The lookup passes the plain name, which
    // would break the statement if it were pasted in instead of bound.
    EXPECT_EQ(bdt.LookupValue(C, QStringLiteral("Descripcion"), Id, QStringLiteral("O'Brien; --")),
              QStringLiteral("comillas"));
    EXPECT_EQ(
        bdt.LookupValue(QStringLiteral("Variables"), QStringLiteral("IsRTF"), Id, QStringLiteral("Casa")),
        QStringLiteral("1"));
    // Five rows give four entries: the NULL name is left out, while namesakes are kept and
    // insertion order is preserved.
    EXPECT_EQ(bdt.identifierList(C), QStringList({"Amor", "Amor", "amor", "O'Brien; --"}));
    // Names of tables and columns come only from the fixed lists.
    EXPECT_THROW(bdt.LookupValue(QStringLiteral("Condiciones; DROP TABLE Variables"), Id, Id, QString()),
                 KestruneError);
    EXPECT_THROW(bdt.LookupValue(C, QStringLiteral("sql"), Id, QString()), KestruneError);
    EXPECT_TRUE(bdt.db().tableExists(QStringLiteral("Variables")));
}

// Files that are not report-text databases are refused with the format
// error and left exactly as they were.
class RefusedFile : public ReportTextDbTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Returns the bytes of one kind of bad file. The path is only a workplace for kinds that start
    // from a valid database; the test removes that file and writes the returned bytes afresh.
    QByteArray make(const QString& kind, const QString& path)
    {
        if (kind == QLatin1String("text"))
            return "Sol = Ari\n";
        if (kind == QLatin1String("sqlite2"))
            return QByteArray("** This file contains an SQLite 2.1 database **") +
                   QByteArray(1024 - 48, '\0');
        if (kind == QLatin1String("empty"))
            return QByteArray();
        ReportTextDb::createFile(path);
        if (kind == QLatin1String("no-table") || kind == QLatin1String("no-column")) {
            SqliteDb db;
            db.open(path, SqliteDb::OpenMode::ReadWrite);
            db.exec(kind == QLatin1String("no-table")
                        ? QStringLiteral("DROP TABLE Imagenes")
                        : QStringLiteral(
                              "DROP TABLE Condiciones; CREATE TABLE Condiciones (Id INTEGER PRIMARY KEY, "
                              "Identificador VARCHAR(100), Descripcion VARCHAR(8000))"));
            // Closed before reading, so the bytes are taken once this connection has finished with
            // the file.
            db.close();
            return ReadFileBytes(path);
        }
        // A second condition of the same name would delete the first one;
        // a text could not be saved.
        if (kind == QLatin1String("identifiers-replacing") || kind == QLatin1String("checked-text")) {
            // Both altered tables still have all their expected names and columns, so a check of
            // names alone would accept them; the refusal has to come from the constraints.
            ExecAsAnotherProgram(
                path, kind == QLatin1String("identifiers-replacing")
                          ? QStringLiteral("DROP TABLE Condiciones; CREATE TABLE Condiciones (Id INTEGER "
                                           "PRIMARY KEY, Identificador VARCHAR(100) UNIQUE ON CONFLICT "
                                           "REPLACE, Descripcion VARCHAR(8000), Condicion VARCHAR(8000))")
                          : QStringLiteral("DROP TABLE Constantes; CREATE TABLE Constantes (Id INTEGER "
                                           "PRIMARY KEY, Identificador VARCHAR(100), Descripcion "
                                           "VARCHAR(500) CHECK (length(Descripcion) < 500))"));
            return ReadFileBytes(path);
        }
        if (kind == QLatin1String("cut-to-90-percent")) {
            // Long report texts: the end of the file holds the last of them,
            // and the row counts alone never read it.
            SqliteDb db;
            db.open(path, SqliteDb::OpenMode::ReadWrite);
            // Thirty texts of 6000 characters make about 180,000 characters, so the last tenth of
            // the file falls within report text rather than the table definitions.
            for (int i = 1; i <= 30; ++i)
                db.prepare(QStringLiteral("INSERT INTO Variables (Identificador, Reporte) VALUES (?1, ?2)"))
                    .bind(1, QStringLiteral("Texto %1").arg(i))
                    .bind(2, QString(6000, QLatin1Char('r')))
                    .run();
            db.close();
            // The header's page count marked as not kept up to date, as
            // earlier versions of the library leave it: the file's length
            // then counts, and the cut pages are simply not there.
            QByteArray whole = ReadFileBytes(path);
            // SQLite trusts the header's page count only while the change counter (bytes 24 to 27)
            // equals the number in bytes 92 to 95. Setting the last byte to one more makes them
            // differ, even when 255 wraps to 0.
            whole[95] = char(whole[27] + 1);
            return whole.left(whole.size() * 9 / 10);
        }
        const QByteArray whole = ReadFileBytes(path);
        // Sixty bytes end inside SQLite's 100-byte header; half the file keeps the header but
        // loses later pages. A kind matched by no branch above also ends here.
        return kind == QLatin1String("truncated-header") ? whole.left(60) : whole.left(whole.size() / 2);
    }
};

TEST_P(RefusedFile, WithTheFormatErrorAndUntouched)
{
    const QString path = dir.path(QStringLiteral("malo.bdt"));
    const QByteArray bytes = make(QString::fromLatin1(GetParam()), path);
    QFile::remove(path);
    dir.write(QStringLiteral("malo.bdt"), bytes);
    ReportTextDb bdt;
    // A try block rather than EXPECT_THROW, because the message must be compared as well; FAIL
    // leaves the test at once if open succeeds.
    try {
        bdt.open(path);
        FAIL() << "opened";
    } catch (const FormatError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Archivo %1  no soporta el formato requerido.").arg(path));
    }
    EXPECT_FALSE(bdt.isOpen());
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_EQ(FilesIn(dir.path()), QStringList({"malo.bdt"}));
}

// The names must match those tested in make. Only "truncated" relies on its final return, so a
// misspelt kind would quietly run as half a file.
INSTANTIATE_TEST_SUITE_P(Kinds, RefusedFile,
                         ::testing::Values("text", "sqlite2", "empty", "truncated", "truncated-header",
                                           "cut-to-90-percent", "no-table", "no-column",
                                           "identifiers-replacing", "checked-text"));

TEST_F(ReportTextDbTest, AMissingFileIsNotCreated)
{
    ReportTextDb bdt;
    // SQLite can create a missing file when opening it; the empty folder afterwards shows that
    // this did not happen.
    EXPECT_THROW(bdt.open(dir.path(QStringLiteral("falta.bdt"))), FormatError);
    EXPECT_TRUE(FilesIn(dir.path()).isEmpty());
}

TEST(ChartPictureRef, TextForm)
{
    // The arguments 0, 2, 5, "250" and 3 land after c, r, p, s and a. The name contains %1 on
    // purpose: with chained arg calls the next value would replace it, giving "Natal 0".
    EXPECT_EQ(ChartPictureRef::Format(QStringLiteral("Natal %1"), 0, 2, 5, QStringLiteral("250"), 3),
              QStringLiteral("fNatal %1:c0:r2:p5:s250:a3"));
    EXPECT_EQ(ChartPictureRef::Sizes().size(), 10);
    EXPECT_EQ(ChartPictureRef::NotAvailable(), QStringLiteral("NA"));
}

} // namespace
