/*
 * Checks the SQLite files in which contacts and places are kept: the layout given to a new file,
 * the files refused at opening, and the form in which numbers, flags and memo texts are stored.
 * The expected layouts are constants written by hand, and the readers below turn a real file back
 * into the same shape so that the two can be compared directly. The refusal cases produce the
 * bytes of a file, often by altering a good database, and one parameterized test expects the same
 * format error for each. The value tests call the conversion functions, two of them passing
 * through a real column as well. Each test works in its own temporary folder, and a connection is
 * closed before the bytes of its file are read.
 */
#include "contacts/RLV_DatabaseFormat.h"

#include "platform/DayCount.h"
#include "platform/KestruneError.h"
#include "platform/Numbers.h"

#include "tests/contacts/QtPrinters.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <map>

namespace {

// The tables as the file format lays them down, written out by hand: for each
// table its columns as "name TYPE", in declaration order.
using Schema = std::map<QString, QStringList>;

// Table names are sorted by the map, but the columns are a list, so their declaration order counts
// in the comparison with readSchema. A column added, moved or given another type in the program's
// tables has to be changed here too.
const Schema kContactsSchema{
    {"Database", {"Version VARCHAR(10)"}},
    {"Eventos",
     {"IdEvento INTEGER", "Id_LugarGeo INTEGER", "Id_Persona INTEGER", "Is_Natal INTEGER",
      "Nombre VARCHAR(50)", "Is_GMT INTEGER", "Is_AC INTEGER", "Is_UT INTEGER", "Is_MS INTEGER",
      "Is_Hora INTEGER", "Is_DST INTEGER", "DateEvento VARCHAR(50)", "DST VARCHAR(20)",
      "DescEvento VARCHAR(8000)"}},
    {"GrupoIdEvento", {"Id_Evento INTEGER", "Id_GrupoEvento INTEGER"}},
    {"GrupoIdPersona", {"Id_Persona INTEGER", "Id_GrupoPersona INTEGER"}},
    {"GruposEventos", {"IdGrupoEvento INTEGER", "Nombre VARCHAR(50)"}},
    {"GruposPersonas", {"IdGrupoPersona INTEGER", "Nombre VARCHAR(50)"}},
    {"LugaresGeo",
     {"IdLugarGeo INTEGER", "Id_Pais INTEGER", "Nombre VARCHAR(50)", "Is_DST INTEGER", "TZ VARCHAR(50)",
      "Lat VARCHAR(50)", "Lon VARCHAR(50)", "DescLugarGeo VARCHAR(500)"}},
    {"LugaresHW",
     {"IdLugarHW INTEGER", "Id_Persona INTEGER", "Id_LugarGeo INTEGER", "Dir VARCHAR(100)",
      "Tel VARCHAR(100)", "Cel VARCHAR(100)", "Fax VARCHAR(100)", "Web VARCHAR(100)", "Mail VARCHAR(100)",
      "ValidMail INTEGER"}},
    {"Paises", {"IdPais INTEGER", "Nombre VARCHAR(50)"}},
    {"Personas",
     {"IdPersona INTEGER", "Nombre VARCHAR(50)", "Apellido VARCHAR(50)", "IsMain INTEGER",
      "Id_LugarHW_Home INTEGER", "Id_LugarHW_Work INTEGER", "Id_EventoNatal INTEGER", "Sexo INTEGER",
      "Observacion VARCHAR(8000)"}},
};

// LugaresGeo is not the same table in both kinds of file: here Aux1 and Aux2 stand between Lon and
// DescLugarGeo, and a contacts file has neither. That is why its columns are written out a second
// time.
const Schema kPlacesSchema{
    {"Database", {"Version VARCHAR(10)"}},
    {"LugaresGeo",
     {"IdLugarGeo INTEGER", "Id_Pais INTEGER", "Nombre VARCHAR(50)", "Is_DST INTEGER", "TZ VARCHAR(50)",
      "Lat VARCHAR(50)", "Lon VARCHAR(50)", "Aux1 VARCHAR(50)", "Aux2 VARCHAR(50)",
      "DescLugarGeo VARCHAR(500)"}},
    {"Paises", {"IdPais INTEGER", "Nombre VARCHAR(50)"}},
};

// The primary key of each table (the rest have none).
const std::map<QString, QString> kKeys{
    {"Eventos", "IdEvento"},      {"GruposEventos", "IdGrupoEvento"}, {"GruposPersonas", "IdGrupoPersona"},
    {"LugaresGeo", "IdLugarGeo"}, {"LugaresHW", "IdLugarHW"},         {"Paises", "IdPais"},
    {"Personas", "IdPersona"},
};

// The indexes of a contacts file, as "Table(Column)", and a places file's
// (none). They add no table or column: the file format stays the same.
const QStringList kContactsIndexes{
    "Eventos(Id_Persona)",           "Eventos(Id_LugarGeo)",       "GrupoIdEvento(Id_Evento)",
    "GrupoIdEvento(Id_GrupoEvento)", "GrupoIdPersona(Id_Persona)", "GrupoIdPersona(Id_GrupoPersona)",
    "LugaresGeo(Id_Pais)",           "LugaresHW(Id_Persona)",      "LugaresHW(Id_LugarGeo)",
    "Personas(Id_EventoNatal)",
};

// The indexes of the file, as "Table(Column)" in catalogue order.
QStringList readIndexes(SqliteDb& db)
{
    QStringList indexes;
    auto q = db.prepare(
        QStringLiteral("SELECT m.tbl_name, i.name FROM sqlite_master m, pragma_index_info(m.name) i "
                       "WHERE m.type = 'index' ORDER BY m.rowid, i.seqno"));
    while (q.step())
        indexes << q.getText(0) + QLatin1Char('(') + q.getText(1) + QLatin1Char(')');
    return indexes;
}

// What the file holds apart from its indexes: every table and view of
// sqlite_master and each table's columns as the library reports them.
Schema readSchema(SqliteDb& db, QStringList* objects)
{
    Schema schema;
    // Views are let through on purpose: an unexpected one lands in objects and makes the caller's
    // comparison fail. The names are appended to objects without clearing it, so the caller passes
    // an empty list.
    auto master = db.prepare(
        QStringLiteral("SELECT type, name FROM sqlite_master WHERE type <> 'index' ORDER BY rowid"));
    while (master.step()) {
        *objects << master.getText(0) + QLatin1Char(' ') + master.getText(1);
        const QString table = master.getText(1);
        auto info = db.prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?1)"));
        info.bind(1, table);
        while (info.step()) {
            schema[table] << info.getText(0) + QLatin1Char(' ') + info.getText(1);
            // A table without an entry in kKeys gets an empty key name, which equals no column
            // name, so the check below then demands that none of its columns is part of a primary
            // key. With an entry, that column and no other must be the key. A mismatch is recorded
            // as a failure of the calling test, and reading goes on.
            const QString key = kKeys.count(table) ? kKeys.at(table) : QString();
            EXPECT_EQ(info.getInt(2) != 0, info.getText(0) == key) << table.toStdString();
        }
    }
    return schema;
}

QString storedSql(SqliteDb& db, const QString& table)
{
    auto q = db.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?1"));
    q.bind(1, table);
    // A table that does not exist gives a null string, which fails a comparison with the expected
    // text instead of stopping the test.
    return q.step() ? q.getText(0) : QString();
}

QStringList versionRows(SqliteDb& db)
{
    // The rows are returned as a list, not just the first one, so that a file with two version
    // rows or none is told apart from a correct one.
    QStringList rows;
    auto q = db.prepare(QStringLiteral("SELECT Version FROM Database"));
    while (q.step())
        rows << q.getText(0);
    return rows;
}

int rowCount(SqliteDb& db, const QString& table)
{
    // Table names come from the fixed list above.
    auto q = db.prepare(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table));
    // An identifier cannot be a bound parameter in SQL, hence the name placed in the text between
    // double quotes. A count always yields a row; -1 can never be mistaken for a real count.
    return q.step() ? q.getInt(0) : -1;
}

// One kind of database file with the functions that make and open it and everything a new one must
// contain, so that the same test serves contacts and places.
struct TemplateCase {
    const char* name;
    const char* fileName;
    void (*create)(const QString& path);
    // Default arguments do not pass through a function pointer, so the test has to name the open
    // mode even though the direct calls further down leave it out.
    void (*open)(SqliteDb& db, const QString& path, SqliteDb::OpenMode mode);
    const Schema* schema;
    QStringList objects; // sqlite_master's tables in catalogue order
    const char* version;
    QStringList indexes;
};

class NewFileTest : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(NewFileTest, HasExactlyTheTablesAndOneVersionRow)
{
    const TemplateCase& c = GetParam();
    TempFolder dir;
    const QString path = dir.path(QLatin1String(c.fileName));
    c.create(path);

    SqliteDb db;
    // Opening for writing adds missing indexes, as a later test shows. Opened read-only, the file
    // can show the indexes only if the creating function itself made them.
    c.open(db, path, SqliteDb::OpenMode::ReadOnly);
    QStringList objects;
    // This call also fills objects, so it must come before the comparison of the object list.
    EXPECT_EQ(readSchema(db, &objects), *c.schema);
    // The tables in catalogue order, and nothing else (no view); the indexes
    // apart.
    EXPECT_EQ(objects, c.objects);
    EXPECT_EQ(readIndexes(db), c.indexes);
    EXPECT_EQ(versionRows(db), QStringList{QLatin1String(c.version)});
    for (const auto& [table, columns] : *c.schema) {
        // Database is left out because it already holds its version row, checked just above; the
        // other tables must start empty.
        if (table != QLatin1String("Database")) {
            EXPECT_EQ(rowCount(db, table), 0) << table.toStdString();
        }
    }
    // The creating function may leave no temporary or journal file beside the new one. The folder
    // is listed while the read-only connection is still open, so that connection must not add a
    // file either.
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QLatin1String(c.fileName)});
}

INSTANTIATE_TEST_SUITE_P(
    Templates, NewFileTest,
    ::testing::Values(TemplateCase{"contacts",
                                   "nuevo.rlv",
                                   CreateContactsDbFile,
                                   OpenContactsDb,
                                   &kContactsSchema,
                                   {"table Database", "table Eventos", "table GrupoIdEvento",
                                    "table GrupoIdPersona", "table GruposEventos", "table GruposPersonas",
                                    "table LugaresGeo", "table LugaresHW", "table Paises", "table Personas"},
                                   "002000",
                                   kContactsIndexes},
                      TemplateCase{"places",
                                   "lugares.lgv",
                                   CreatePlacesDbFile,
                                   OpenPlacesDb,
                                   &kPlacesSchema,
                                   {"table Database", "table LugaresGeo", "table Paises"},
                                   "001500",
                                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DatabaseTemplates, StoredCreateTextKeepsTheLayoutOfEarlierFiles)
{
    // The blank after some commas and the one TAB in LugaresHW.
    TempFolder dir;
    const QString path = dir.path(QStringLiteral("nuevo.rlv"));
    CreateContactsDbFile(path);
    SqliteDb db;
    OpenContactsDb(db, path, SqliteDb::OpenMode::ReadOnly);
    // SQLite keeps the text of a CREATE TABLE statement with its inner blanks and line breaks, so
    // this compares character by character. The column check in readSchema would not notice a lost
    // blank or TAB.
    EXPECT_EQ(storedSql(db, QStringLiteral("LugaresHW")),
              QStringLiteral("CREATE TABLE LugaresHW (\nIdLugarHW INTEGER PRIMARY KEY,\n"
                             "Id_Persona INTEGER,\t\nId_LugarGeo INTEGER, \nDir VARCHAR(100),\n"
                             "Tel VARCHAR(100),\nCel VARCHAR(100),\nFax VARCHAR(100),\n"
                             "Web VARCHAR(100),\nMail VARCHAR(100),\nValidMail INTEGER\n)"));
    EXPECT_EQ(storedSql(db, QStringLiteral("GrupoIdEvento")),
              QStringLiteral("CREATE TABLE GrupoIdEvento (\nId_Evento INTEGER, \n"
                             "Id_GrupoEvento INTEGER\n)"));
}

TEST(DatabaseTemplates, AFileWithoutIndexesGainsThemWhenOpenedForWriting)
{
    // A file of an earlier version: the tables alone.
    TempFolder dir;
    const QString path = dir.path(QStringLiteral("antiguo.rlv"));
    {
        // The table definitions are run one by one instead of calling CreateContactsDbFile, which
        // would add the indexes as well. The inner block closes the connection, so the bytes read
        // next are those of a finished file.
        SqliteDb db;
        db.open(path, SqliteDb::OpenMode::ReadWriteCreate);
        for (const TableDef& table : ContactsDbTables())
            db.exec(CreateTableSql(table));
    }
    const QByteArray before = ReadFileBytes(path);
    {
        SqliteDb db;
        OpenContactsDb(db, path, SqliteDb::OpenMode::ReadOnly);
        EXPECT_TRUE(readIndexes(db).isEmpty());
    }
    // Opening read-only must accept the file without its indexes and leave every byte as it was.
    EXPECT_EQ(ReadFileBytes(path), before);
    SqliteDb db;
    // Without a mode the file is opened for writing, and this is where the indexes are added. They
    // must come in the same order as in a new file, while the tables and columns stay the same.
    OpenContactsDb(db, path);
    EXPECT_EQ(readIndexes(db), kContactsIndexes);
    QStringList objects;
    EXPECT_EQ(readSchema(db, &objects), kContactsSchema);
}

TEST(DatabaseTemplates, SchemaCanBeMadeInsideAnOpenConnection)
{
    // The converter's way: its own connection on its own temporary file, the
    // schema and the rows in one transaction.
    TempFolder dir;
    const QString path = dir.path(QStringLiteral("convertido.rlv"));
    {
        SqliteDb db;
        db.open(path, SqliteDb::OpenMode::ReadWriteCreate);
        // A first attempt rolled back leaves nothing behind.
        {
            // This transaction is never committed, so leaving the block rolls it back. SQLite
            // undoes table creation like any other change, and the second attempt can therefore
            // create the same tables without a clash.
            SqliteTransaction failed(db);
            CreateContactsSchema(db);
        }
        EXPECT_TRUE(db.tableNames().isEmpty());
        SqliteTransaction transaction(db);
        CreateContactsSchema(db);
        db.prepare(QStringLiteral("INSERT INTO Paises (IdPais, Nombre) VALUES (?1, ?2)"))
            .bind(1, 7)
            .bind(2, QString::fromUtf8("España"))
            .run();
        // Without the commit the end of the block would undo the schema and the row together, and
        // the opening below would meet a database with no tables.
        transaction.commit();
    }
    SqliteDb db;
    OpenContactsDb(db, path);
    auto q = db.prepare(QStringLiteral("SELECT Nombre FROM Paises WHERE IdPais = 7"));
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.getText(0), QString::fromUtf8("España"));
    // The test itself inserts only a country, so the version row must have come from
    // CreateContactsSchema.
    EXPECT_EQ(versionRows(db), QStringList{"002000"});
}

TEST(DatabaseTemplates, CreatingOverAFileReplacesItWholeAndAFailureLeavesNoTrace)
{
    TempFolder dir;
    const QString path = dir.write(QStringLiteral("viejo.rlv"), "not a database");
    // The old content is no database at all, so it cannot be opened and emptied; the file has to
    // be replaced whole for the opening below to succeed.
    CreateContactsDbFile(path);
    SqliteDb db;
    EXPECT_NO_THROW(OpenContactsDb(db, path));
    db.close();

    // The target cannot be replaced (it is a folder): the error is reported,
    // the folder stays and no temporary file is left behind.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("carpeta.rlv")));
    EXPECT_THROW(CreateContactsDbFile(dir.path(QStringLiteral("carpeta.rlv"))), KestruneError);
    EXPECT_TRUE(QFileInfo(dir.path(QStringLiteral("carpeta.rlv"))).isDir());
    // The folder carpeta.rlv is still there but is not expected in this list, which holds files
    // only. A temporary file left by the failed creation would appear here.
    EXPECT_EQ(FilesIn(dir.path()), QStringList{"viejo.rlv"});
    // Missing parent folders are not created on the way: the call reports an error instead.
    EXPECT_THROW(CreatePlacesDbFile(dir.path(QStringLiteral("no/such/folder.lgv"))), KestruneError);
}

// ---- Opening refuses what is not a contacts or places database ------------------

struct RefusedFile {
    const char* name;
    // The function receives the test's own folder because some cases first build a real database
    // there and then hand over its bytes.
    QByteArray (*contents)(const TempFolder& dir); // null: the file does not exist
    bool asPlaces;
};

QByteArray sqlite2File(const TempFolder&)
{
    // The text has 47 characters and the zero byte makes 48, so 976 more zeros fill the block to
    // 1024 bytes. The size is taken after the first append; computing it earlier would give one
    // byte too many.
    QByteArray bytes("** This file contains an SQLite 2.1 database **");
    bytes.append(char(0));
    bytes.append(QByteArray(1024 - bytes.size(), char(0)));
    return bytes;
}

QByteArray textFile(const TempFolder&) { return "Nombre;Apellido;Fecha\nAna;Ruiz;2000-03-01\n"; }

// SQLite itself accepts a file of no bytes as a new, empty database, so the refusal has to come
// from the check of the tables and not from the library.
QByteArray emptyFile(const TempFolder&) { return {}; }

// A contacts database from which the table Paises was removed.
QByteArray contactsWithoutPaises(const TempFolder& dir)
{
    const QString path = dir.path(QStringLiteral("source.rlv"));
    CreateContactsDbFile(path);
    {
        // The connection lives in its own block so that it is closed, and the change is in the
        // file, before the bytes are read.
        SqliteDb db;
        db.open(path, SqliteDb::OpenMode::ReadWrite);
        db.exec(QStringLiteral("DROP TABLE Paises"));
    }
    return ReadFileBytes(path);
}

// A places database offered as a contacts database.
QByteArray placesFile(const TempFolder& dir)
{
    // A places file has just three of the ten tables, so it is a valid database that lacks, among
    // others, Personas and Eventos.
    const QString path = dir.path(QStringLiteral("source.lgv"));
    CreatePlacesDbFile(path);
    return ReadFileBytes(path);
}

// A new contacts (places) database whose table is made again by sql, with
// rules of its own.
QByteArray contactsWith(const TempFolder& dir, const char* sql)
{
    // The sql may hold several statements. Dropping a table takes its indexes with it, but that is
    // not what gets the file refused, since a file without indexes is accepted; the rule or key in
    // the new table is.
    const QString path = dir.path(QStringLiteral("source.rlv"));
    CreateContactsDbFile(path);
    ExecAsAnotherProgram(path, QString::fromUtf8(sql));
    return ReadFileBytes(path);
}

QByteArray placesWith(const TempFolder& dir, const char* sql)
{
    const QString path = dir.path(QStringLiteral("source.lgv"));
    CreatePlacesDbFile(path);
    ExecAsAnotherProgram(path, QString::fromUtf8(sql));
    return ReadFileBytes(path);
}

// Every column of Personas but the key, with the names and types of kContactsSchema. The cases
// that use it thus differ from a good table only in the key or the constraint they add.
const char kPersonasColumns[] = "Nombre VARCHAR(50), Apellido VARCHAR(50), IsMain INTEGER, Id_LugarHW_Home "
                                "INTEGER, Id_LugarHW_Work INTEGER, Id_EventoNatal INTEGER, Sexo INTEGER, "
                                "Observacion VARCHAR(8000)";

// Adding a person whose surname another has would delete that other person.
QByteArray uniqueSurnameReplacing(const TempFolder& dir)
{
    // The bytes made by toUtf8 live until the end of the whole statement, so the pointer stays
    // valid while contactsWith runs; keeping the pointer in a variable first would leave it
    // dangling.
    return contactsWith(dir, QStringLiteral("DROP TABLE Personas; CREATE TABLE Personas (IdPersona INTEGER "
                                            "PRIMARY KEY, %1, UNIQUE (Apellido) ON CONFLICT REPLACE)")
                                 .arg(QLatin1String(kPersonasColumns))
                                 .toUtf8()
                                 .constData());
}

// Every person added would get the id 1.
QByteArray keyWithADefault(const TempFolder& dir)
{
    // Without PRIMARY KEY the column is an ordinary one, no longer the rowid, so an insert that
    // leaves the id out stores the default each time instead of a new number.
    return contactsWith(dir, QStringLiteral("DROP TABLE Personas; CREATE TABLE Personas (IdPersona INTEGER "
                                            "DEFAULT (1), %1)")
                                 .arg(QLatin1String(kPersonasColumns))
                                 .toUtf8()
                                 .constData());
}

// Every person added would be stored without an id.
QByteArray keyWithoutPrimaryKey(const TempFolder& dir)
{
    return contactsWith(dir,
                        QStringLiteral("DROP TABLE Personas; CREATE TABLE Personas (IdPersona INTEGER, %1)")
                            .arg(QLatin1String(kPersonasColumns))
                            .toUtf8()
                            .constData());
}

// An event whose description is longer than the file allows could not be saved.
QByteArray checkedDescription(const TempFolder& dir)
{
    // The columns match kContactsSchema in name, type and order, and the key is right, so a
    // comparison of columns alone would accept this table. The limit lets 9 characters through and
    // stops 10.
    return contactsWith(dir,
                        "DROP TABLE Eventos; CREATE TABLE Eventos (IdEvento INTEGER PRIMARY KEY, "
                        "Id_LugarGeo INTEGER, Id_Persona INTEGER, Is_Natal INTEGER, Nombre VARCHAR(50), "
                        "Is_GMT INTEGER, Is_AC INTEGER, Is_UT INTEGER, Is_MS INTEGER, Is_Hora INTEGER, "
                        "Is_DST INTEGER, DateEvento VARCHAR(50), DST VARCHAR(20), DescEvento VARCHAR(8000) "
                        "CHECK (length(DescEvento) < 10))");
}

// A place whose zone is not a number would fail to be written.
QByteArray partialIndexThatCanFail(const TempFolder& dir)
{
    return contactsWith(dir, "CREATE INDEX Zonas ON LugaresGeo (Nombre) WHERE abs(TZ) < 24");
}

// Two places of the same name could not be exported.
QByteArray placesWithUniqueNames(const TempFolder& dir)
{
    return placesWith(dir, "CREATE UNIQUE INDEX Nombres ON LugaresGeo (Nombre)");
}

// A contacts database offered as a places database passes (it has the three
// tables, and Aux1 and Aux2 are never read), so the places cases are these.
class OpenRefusesTest : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(OpenRefusesTest, WithTheFormatError)
{
    const RefusedFile& c = GetParam();
    TempFolder dir;
    // The bytes are made before the file is written, so a source file built in the same folder is
    // finished by then. The name ends in .rlv for the places cases too: the function called
    // decides what is expected, not the ending.
    const QString path = c.contents ? dir.write(QStringLiteral("prueba.rlv"), c.contents(dir))
                                    : dir.path(QStringLiteral("prueba.rlv"));
    const QByteArray before = c.contents ? ReadFileBytes(path) : QByteArray();
    SqliteDb db;
    // A plain EXPECT_THROW would not look at the message, hence the try block. FAIL leaves the
    // test when the file was opened, and an exception of another type is not caught here and fails
    // the test as well.
    try {
        if (c.asPlaces)
            OpenPlacesDb(db, path);
        else
            OpenContactsDb(db, path);
        FAIL() << "opened " << c.name;
    } catch (const FormatError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Archivo %1  no soporta el formato requerido.").arg(path));
    }
    // A refusal must not leave the connection open on the rejected file.
    EXPECT_FALSE(db.isOpen());
    if (c.contents) {
        EXPECT_EQ(ReadFileBytes(path), before) << "the refused file was changed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenRefusesTest,
    ::testing::Values(RefusedFile{"SQLite 2 file", sqlite2File, false},
                      RefusedFile{"text file", textFile, false}, RefusedFile{"empty file", emptyFile, false},
                      RefusedFile{"missing file", nullptr, false},
                      RefusedFile{"contacts file without Paises", contactsWithoutPaises, false},
                      RefusedFile{"places file as contacts", placesFile, false},
                      RefusedFile{"SQLite 2 places file", sqlite2File, true},
                      RefusedFile{"text places file", textFile, true},
                      RefusedFile{"unique surname replacing", uniqueSurnameReplacing, false},
                      RefusedFile{"key with a default", keyWithADefault, false},
                      RefusedFile{"key without primary key", keyWithoutPrimaryKey, false},
                      RefusedFile{"checked description", checkedDescription, false},
                      RefusedFile{"partial index that can fail", partialIndexThatCanFail, false},
                      RefusedFile{"places with unique names", placesWithUniqueNames, true}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "SQLite 2
        // file" becomes "SQLite_2_file". The names must still differ from one another after the
        // change.
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });

// ---- Values in their columns -------------------------------------------------------

struct NumberCase {
    double value;
    const char* text;
};

class StoredNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(StoredNumberTest, IsWrittenWithFifteenDigitsAndReadBackWithEitherSeparator)
{
    const NumberCase& c = GetParam();
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 is stored as 0.3,
    // and 1/24 as 0.0416666666666667. Negative zero loses its sign.
    const QString text = StoredNumberText(c.value);
    EXPECT_EQ(text, QLatin1String(c.text));
    // Read back as written, and as a file written under a comma locale holds it.
    const double back = StrToFloatAnySep(text);
    QString comma = text;
    comma.replace(QLatin1Char('.'), QLatin1Char(','));
    EXPECT_EQ(StrToFloatAnySep(comma), back);
    // Writing the value read back gives the same text, so a number does not drift when a record is
    // loaded and saved repeatedly.
    EXPECT_EQ(StoredNumberText(back), text);
    EXPECT_NEAR(back, c.value, std::abs(c.value) * 1e-15);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredNumberTest,
                         ::testing::Values(NumberCase{36526.5, "36526.5"},             // 2000-01-01 12:00
                                           NumberCase{-1.25, "-1.25"},                 // 1899-12-29 06:00
                                           NumberCase{1.0 / 24, "0.0416666666666667"}, // one hour of DST
                                           NumberCase{-3.5, "-3.5"},                   // a zone
                                           NumberCase{0.1 + 0.2, "0.3"}, NumberCase{1e-7, "1e-07"},
                                           NumberCase{2, "2"}, NumberCase{-0.0, "0"},
                                           NumberCase{36526.0 + 14.0 / 24 + 30.0 / 1440, "36526.6041666667"},
                                           NumberCase{-693593.999988426,
                                                      "-693593.999988426"})); // 0001-01-01 23:59:59

struct NoonCase {
    double stored;
    double noon;
};

class DayCountAtNoonTest : public ::testing::TestWithParam<NoonCase> {};

TEST_P(DayCountAtNoonTest, KeepsTheStoredDay)
{
    const NoonCase& c = GetParam();
    // The whole part is the day and the size of the fraction is the time, also before day zero:
    // -1.25 is day -1 at 06:00, so its noon is -1.5. Rounding down would take it for day -2.
    // Halves are exact in binary, which permits an exact comparison.
    EXPECT_EQ(DayCountAtNoon(c.stored), c.noon);
    const CalendarDateTime noon = DecodeDayCount(DayCountAtNoon(c.stored));
    const CalendarDateTime stored = DecodeDayCount(c.stored);
    EXPECT_EQ(noon.hour, 12);
    EXPECT_EQ(noon.minute, 0);
    EXPECT_EQ(noon.second, 0);
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::array{noon.year, noon.month, noon.day}),
              (std::array{stored.year, stored.month, stored.day}));
}

INSTANTIATE_TEST_SUITE_P(Values, DayCountAtNoonTest,
                         ::testing::Values(NoonCase{36526.75, 36526.5},  // 2000-01-01 18:00
                                           NoonCase{36526.0, 36526.5},   // midnight
                                           NoonCase{36526.999, 36526.5}, // just before midnight
                                           NoonCase{0.25, 0.5},          // 1899-12-30 06:00
                                           NoonCase{-0.25, 0.5},         // also 1899-12-30 06:00
                                           NoonCase{-1.25, -1.5},        // 1899-12-29 06:00
                                           NoonCase{-1.0, -1.5},         // 1899-12-29 00:00
                                           NoonCase{-2.9, -2.5}));       // 1899-12-28 21:36

TEST(StoredFlags, CountAsSetOnlyWhenOne)
{
    TempFolder dir;
    const QString path = dir.path(QStringLiteral("flags.rlv"));
    CreateContactsDbFile(path);
    SqliteDb db;
    OpenContactsDb(db, path);
    // Rows written by other programs: 1, 0, 2, an empty text and NULL.
    db.exec(QStringLiteral("INSERT INTO Eventos (IdEvento, Is_Natal) VALUES (1, 1), (2, 0), (3, 2),"
                           " (4, ''), (5, NULL)"));
    // The order by id lines the flags up with the expected list. The row holding 2 is the telling
    // one: a test for not zero would count it as set.
    auto q = db.prepare(QStringLiteral("SELECT Is_Natal FROM Eventos ORDER BY IdEvento"));
    std::vector<bool> set;
    while (q.step())
        set.push_back(StoredFlagIsSet(q.getInt(0)));
    EXPECT_EQ(set, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(StoredFlag(true), 1);
    EXPECT_EQ(StoredFlag(false), 0);
}

struct MemoCase {
    const char* name;
    const char* text;   // as typed (UTF-8)
    const char* stored; // the one-line form
    // Kept apart from text because the round trip is not exact: each kind of line break comes back
    // as CR LF, and the reserved characters are gone.
    const char* read;   // what reading the stored form gives
};

class MemoTextTest : public ::testing::TestWithParam<MemoCase> {};

TEST_P(MemoTextTest, IsStoredOnOneLineAndReadBack)
{
    const MemoCase& c = GetParam();
    // A CR LF pair must give one marker, not two, while an empty line gives two in a row:
    // "dos\n\ntres" is stored as "dos^~^~tres".
    const QString stored = EncodeMemoText(QString::fromUtf8(c.text));
    EXPECT_EQ(stored, QString::fromUtf8(c.stored));
    EXPECT_FALSE(stored.contains(QLatin1Char('\n')) || stored.contains(QLatin1Char('\r')));
    EXPECT_EQ(DecodeMemoText(stored), QString::fromUtf8(c.read));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MemoTextTest,
    ::testing::Values(
        MemoCase{"crlf", "Línea 1\r\nLínea 2\r\n", "Línea 1^~Línea 2^~", "Línea 1\r\nLínea 2\r\n"},
        MemoCase{"widget_lf", "uno\ndos\n\ntres", "uno^~dos^~^~tres", "uno\r\ndos\r\n\r\ntres"},
        MemoCase{"lone_cr", "uno\rdos", "uno^~dos", "uno\r\ndos"},
        MemoCase{"caret_and_euro", "Precio ^ 5 €\r\nNota", "Precio  5 €^~Nota", "Precio  5 €\r\nNota"},
        // U+00E2 and U+00DF go; other accented letters and the characters whose
        // UTF-8 form starts with the byte 0xE2 stay.
        MemoCase{"reserved", "âßêÂ – ’ €", "êÂ – ’ €", "êÂ – ’ €"},
        // A caret typed before a tilde is removed first, so it makes no break.
        MemoCase{"typed_marker", "a^~b", "a~b", "a~b"}),
    [](const auto& info) { return std::string(info.param.name); });

// The encoder could not have produced this from a typed marker, as it would have removed the
// caret; the decoder does not ask where the text came from and turns each marker into a break.
TEST(MemoText, AStoredMarkerThatDidNotComeFromTheEncoderBecomesALineBreak)
{
    // Rows written by the converter keep their text as read.
    EXPECT_EQ(DecodeMemoText(QStringLiteral("a^~b^~")), QStringLiteral("a\r\nb\r\n"));
}

TEST(MemoText, LongTextsSurviveTheDatabaseWhole)
{
    TempFolder dir;
    const QString path = dir.path(QStringLiteral("memo.rlv"));
    CreateContactsDbFile(path);
    SqliteDb db;
    OpenContactsDb(db, path);
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QString::fromUtf8("Línea %1 con € y ’comillas’\r\n").arg(i);
    // The 300 lines come to 8890 characters, more than the 8000 the column declares. SQLite does
    // not enforce a declared length, so nothing may be cut off. The assertion keeps the test
    // meaningful if the sample line is shortened.
    ASSERT_GT(text.size(), 8000);
    db.prepare(QStringLiteral("INSERT INTO Personas (IdPersona, Observacion) VALUES (1, ?1)"))
        .bind(1, EncodeMemoText(text))
        .run();
    auto q = db.prepare(QStringLiteral("SELECT Observacion FROM Personas WHERE IdPersona = 1"));
    ASSERT_TRUE(q.step());
    // The text can come back identical because its line breaks are already CR LF and it contains
    // none of the characters the encoder removes.
    EXPECT_EQ(DecodeMemoText(q.getText(0)), text);
}

} // namespace
