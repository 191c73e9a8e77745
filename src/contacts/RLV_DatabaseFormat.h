#pragma once

// The contacts database (".rlv") and the places database (".lgv"): their
// tables, how a new empty file is made, how a file is opened, and how values
// are written into their columns. Both programs (Kestrunex and the converter)
// make and open these files only through this unit, so the schema lives here
// and nowhere else.

#include "platform/SqliteDb.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// One column of a table, in declaration order. The separator is what follows
// the column's type in the stored CREATE text: "," or ", " or ",\t", and an
// empty text for the last column. Files written by earlier versions carry
// exactly this layout, so new files keep it.
struct ColumnDef {
    const char* name;
    const char* type;      // declared type: "INTEGER", "INTEGER PRIMARY KEY", "VARCHAR(50)", ...
    const char* separator; // text after the type on the column's line
};

struct TableDef {
    const char* name;
    std::vector<ColumnDef> columns;
};

// The Version row of the Database table of a new file.
inline constexpr char kContactsDbVersion[] = "002000";
inline constexpr char kPlacesDbVersion[] = "001500";

// Tables of a contacts database, in the order of the file's catalogue:
// Database, Eventos, GrupoIdEvento, GrupoIdPersona, GruposEventos,
// GruposPersonas, LugaresGeo, LugaresHW, Paises, Personas.
const std::vector<TableDef>& ContactsDbTables();
// Tables of a places database: Database, LugaresGeo (with Aux1 and Aux2),
// Paises.
const std::vector<TableDef>& PlacesDbTables();

QStringList TableNames(const std::vector<TableDef>& tables);
// Column names of one table of the list, in order (empty when it is not there).
QStringList ColumnNames(const std::vector<TableDef>& tables, const QString& table);

// The stored CREATE text of a table: "CREATE TABLE <name> (" on the first
// line, one column definition per line followed by its separator, and ")"
// alone on the last line (lines end with "\n").
QString CreateTableSql(const TableDef& table);

// An index of a contacts database on one link column. Indexes add no table
// or column, so files with and without them have the same format; they keep
// a person's events, a group's members and the reference counts from
// scanning whole tables.
struct IndexDef {
    const char* name; // "IX_<table>_<column>"
    const char* table;
    const char* column;
};

// The indexes of a contacts database (the places database has none).
const std::vector<IndexDef>& ContactsDbIndexes();

// Makes the indexes of ContactsDbIndexes that the open database lacks.
void CreateContactsIndexes(SqliteDb& db);

// Makes the tables of a new contacts (places) database inside an open, empty
// connection, with the one Version row (and, for contacts, the indexes):
// inside the caller's transaction when one is open, else in a transaction of
// its own. The converter fills its output this way before renaming it into
// place.
void CreateContactsSchema(SqliteDb& db);
void CreatePlacesSchema(SqliteDb& db);
// The same without the indexes, for a writer that fills many rows in one
// transaction and then makes the indexes once (CreateContactsIndexes), as
// bulk loaders do: cheaper than keeping them up to date row by row.
void CreateContactsTables(SqliteDb& db);

// Writes a new, empty contacts (places) database to path. The file is built
// as a temporary file beside path and renamed over it only when complete, so
// an existing file at path is either replaced whole or left as it was.
// Throws KestruneError (SqliteError) on failure.
void CreateContactsDbFile(const QString& path);
void CreatePlacesDbFile(const QString& path);

// Writes a new contacts (places) database to path as above, filled by fill:
// it runs on the new file's connection once the schema is made, outside any
// transaction (it begins its own, and may attach other databases first).
// Whatever fill throws leaves path as it was and no temporary file behind.
// A replaced file keeps its permissions.
void BuildContactsDbFile(const QString& path, const std::function<void(SqliteDb&)>& fill);
void BuildPlacesDbFile(const QString& path, const std::function<void(SqliteDb&)>& fill);

// Opens an existing contacts (places) database. A file that is not an SQLite 3
// database (an SQLite 2 file, a text file), is damaged (cut short, pages
// overwritten), lacks one of the tables or columns, or defines a table so
// that the program's writes would do something else in it than in the
// template's (SqliteDb::requireTableFormat: a key column that is not the row
// key, a UNIQUE, CHECK or ON CONFLICT clause, a default, ...) raises
// FormatError ("Archivo ... no soporta el formato requerido."); a file
// another program holds locked raises FileInUseError. Tables, columns and
// plain indexes of the file's own are allowed.
//
// A contacts connection gets the SQL function kst_day (StoredDay);
// opened for writing, the file gains the indexes it lacks (files of earlier
// versions have none). A read-only open changes nothing.
void OpenContactsDb(SqliteDb& db, const QString& path,
                    SqliteDb::OpenMode mode = SqliteDb::OpenMode::ReadWrite);
void OpenPlacesDb(SqliteDb& db, const QString& path, SqliteDb::OpenMode mode = SqliteDb::OpenMode::ReadWrite);

// ---- Values in their columns ------------------------------------------------

// Numbers kept in text columns (DateEvento, DST, TZ, Lat, Lon): the general
// decimal text with at most 15 significant digits, "." as decimal separator
// ("36526.5", "-1.25", "0.0416666666666667", "1e-07"). They are read back
// with StrToFloatAnySep, which also accepts "," (files written under a comma
// locale).
QString StoredNumberText(double value);

// Flag columns hold 1 or 0; a flag counts as set only when it equals 1
// (NULL, an empty text or 2 are not set).
inline bool StoredFlagIsSet(int stored) { return stored == 1; }
inline int StoredFlag(bool set) { return set ? 1 : 0; }

// The calendar day of a stored day count: its whole days cut toward zero
// (day counts before 1899-12-30 count their time away from zero, so -1.25,
// 29 Dec 1899 06:00, is day -1). The SQL function kst_day(x) of a contacts
// connection gives it for a stored text written with "." or "," (and for a
// number), and NULL for NULL, an empty text or one that is not a number or
// lies outside the supported dates (platform/DayCount.h); SQL that compares
// event dates compares these days as integers. StoredDay gives 0 for such
// a value.
int64_t StoredDay(double stored);
inline constexpr char kStoredDaySqlFunction[] = "kst_day";

// Registers kst_day on a connection (OpenContactsDb does it).
void RegisterContactsSqlFunctions(SqliteDb& db);

// The day count of an event whose hour is unknown (Is_Hora 0): 12:00:00 of
// the stored day, whatever time the stored value carries. Day counts before
// 1899-12-30 count their time away from zero, so -1.25 (29 Dec 1899 06:00)
// becomes -1.5.
double DayCountAtNoon(double stored);

// Memo texts (DescEvento, Observacion, DescLugarGeo) are stored on one line.
// StripReservedChars removes the characters U+00E2, U+00DF and "^" (whole
// characters: the euro sign and the typographic dashes and quotes stay).
QString StripReservedChars(const QString& text);
// Removes the reserved characters, then writes each line break (CR LF, and a
// lone LF or CR as text widgets give them) as "^~".
QString EncodeMemoText(const QString& text);
// Turns every "^~" back into CR LF.
QString DecodeMemoText(const QString& text);
// The stored form of a memo text that may already be in stored form (records
// keep their descriptions as read): EncodeMemoText(DecodeMemoText(text)).
// Storing a stored form again keeps its "^~" line breaks, where
// EncodeMemoText alone would drop their "^".
QString StoredMemoText(const QString& text);

// A LIKE pattern that finds text anywhere, its "%", "_" and "\" escaped
// with "\" (the queries that bind it say ESCAPE '\').
QString ContainsPattern(const QString& text);
