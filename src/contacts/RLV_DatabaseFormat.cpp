/*
 * Table definitions kept as plain data drive both directions here: the CREATE text built from them
 * makes the tables of a new file, and the same text and column names are what an existing file is
 * checked against when it is opened. A new file goes through buildDbFile, which runs the schema
 * and then the caller's fill on a temporary file and puts it in place last. An existing file goes
 * through openWithSchema, after which a contacts connection also gets its SQL function and the
 * indexes it lacks. The remaining functions convert numbers, days, memo texts and search texts to
 * and from the form the columns hold.
 */
#include "contacts/RLV_DatabaseFormat.h"

#include "platform/DayCount.h"
#include "platform/FileUtil.h"
#include "platform/KestruneError.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include <sqlite3.h>

namespace {

// The separators of the stored CREATE text.
constexpr char kComma[] = ",";
// SQLite keeps the CREATE text in its catalogue as it was given, so the blank or tab after a comma
// changes no column but does change the stored text.
constexpr char kCommaBlank[] = ", ";
constexpr char kCommaTab[] = ",\t";
constexpr char kLast[] = "";

// Must stay above the table lists that copy it: objects at namespace scope are initialised in the
// order of their definition within a source file. The same holds for kPaisesTable.
const TableDef kDatabaseTable{"Database", {{"Version", "VARCHAR(10)", kLast}}};

const TableDef kPaisesTable{"Paises",
                            {
                                {"IdPais", "INTEGER PRIMARY KEY", kCommaBlank},
                                {"Nombre", "VARCHAR(50)", kLast},
                            }};

// LugaresGeo; the places file adds Aux1 and Aux2 before the description.
std::vector<ColumnDef> lugaresGeoColumns(bool withAux)
{
    std::vector<ColumnDef> columns{
        {"IdLugarGeo", "INTEGER PRIMARY KEY", kCommaBlank},
        {"Id_Pais", "INTEGER", kComma},
        {"Nombre", "VARCHAR(50)", kComma},
        {"Is_DST", "INTEGER", kComma},
        {"TZ", "VARCHAR(50)", kComma},
        {"Lat", "VARCHAR(50)", kComma},
        {"Lon", "VARCHAR(50)", kComma},
    };
    // The places file thus has ten columns here and the contacts file eight, with the description
    // last in both, so a column's position after Lon differs between the two.
    if (withAux) {
        columns.push_back({"Aux1", "VARCHAR(50)", kComma});
        columns.push_back({"Aux2", "VARCHAR(50)", kComma});
    }
    columns.push_back({"DescLugarGeo", "VARCHAR(500)", kLast});
    return columns;
}

// No column declares REFERENCES, NOT NULL or UNIQUE, so SQLite itself accepts a link to a row that
// is gone, a NULL link and a repeated group membership. Keeping links right is up to the code that
// writes the rows.
const std::vector<TableDef> kContactsTables{
    kDatabaseTable,
    {"Eventos",
     {
         {"IdEvento", "INTEGER PRIMARY KEY", kCommaBlank},
         {"Id_LugarGeo", "INTEGER", kCommaBlank},
         {"Id_Persona", "INTEGER", kCommaBlank},
         {"Is_Natal", "INTEGER", kCommaBlank},
         {"Nombre", "VARCHAR(50)", kCommaBlank},
         {"Is_GMT", "INTEGER", kCommaBlank},
         {"Is_AC", "INTEGER", kCommaBlank},
         {"Is_UT", "INTEGER", kCommaBlank},
         {"Is_MS", "INTEGER", kCommaBlank},
         {"Is_Hora", "INTEGER", kCommaBlank},
         {"Is_DST", "INTEGER", kCommaBlank},
         {"DateEvento", "VARCHAR(50)", kCommaBlank},
         {"DST", "VARCHAR(20)", kCommaBlank},
         {"DescEvento", "VARCHAR(8000)", kLast},
     }},
    {"GrupoIdEvento",
     {
         {"Id_Evento", "INTEGER", kCommaBlank},
         {"Id_GrupoEvento", "INTEGER", kLast},
     }},
    {"GrupoIdPersona",
     {
         {"Id_Persona", "INTEGER", kComma},
         {"Id_GrupoPersona", "INTEGER", kLast},
     }},
    {"GruposEventos",
     {
         {"IdGrupoEvento", "INTEGER PRIMARY KEY", kCommaBlank},
         {"Nombre", "VARCHAR(50)", kLast},
     }},
    {"GruposPersonas",
     {
         {"IdGrupoPersona", "INTEGER PRIMARY KEY", kCommaBlank},
         {"Nombre", "VARCHAR(50)", kLast},
     }},
    {"LugaresGeo", lugaresGeoColumns(false)},
    {"LugaresHW",
     {
         {"IdLugarHW", "INTEGER PRIMARY KEY", kComma},
         {"Id_Persona", "INTEGER", kCommaTab},
         {"Id_LugarGeo", "INTEGER", kCommaBlank},
         {"Dir", "VARCHAR(100)", kComma},
         {"Tel", "VARCHAR(100)", kComma},
         {"Cel", "VARCHAR(100)", kComma},
         {"Fax", "VARCHAR(100)", kComma},
         {"Web", "VARCHAR(100)", kComma},
         {"Mail", "VARCHAR(100)", kComma},
         {"ValidMail", "INTEGER", kLast},
     }},
    kPaisesTable,
    {"Personas",
     {
         {"IdPersona", "INTEGER PRIMARY KEY", kComma},
         {"Nombre", "VARCHAR(50)", kCommaBlank},
         {"Apellido", "VARCHAR(50)", kCommaBlank},
         {"IsMain", "INTEGER", kCommaBlank},
         {"Id_LugarHW_Home", "INTEGER", kCommaBlank},
         {"Id_LugarHW_Work", "INTEGER", kCommaBlank},
         {"Id_EventoNatal", "INTEGER", kCommaBlank},
         {"Sexo", "INTEGER", kCommaBlank},
         {"Observacion", "VARCHAR(8000)", kLast},
     }},
};

const std::vector<TableDef> kPlacesTables{
    kDatabaseTable,
    {"LugaresGeo", lugaresGeoColumns(true)},
    kPaisesTable,
};

// The two group link tables get an index on each side, since they are searched both by member and
// by group. One index on both columns would serve only searches that start with its first column.
const std::vector<IndexDef> kContactsIndexes{
    {"IX_Eventos_Id_Persona", "Eventos", "Id_Persona"},
    {"IX_Eventos_Id_LugarGeo", "Eventos", "Id_LugarGeo"},
    {"IX_GrupoIdEvento_Id_Evento", "GrupoIdEvento", "Id_Evento"},
    {"IX_GrupoIdEvento_Id_GrupoEvento", "GrupoIdEvento", "Id_GrupoEvento"},
    {"IX_GrupoIdPersona_Id_Persona", "GrupoIdPersona", "Id_Persona"},
    {"IX_GrupoIdPersona_Id_GrupoPersona", "GrupoIdPersona", "Id_GrupoPersona"},
    {"IX_LugaresGeo_Id_Pais", "LugaresGeo", "Id_Pais"},
    {"IX_LugaresHW_Id_Persona", "LugaresHW", "Id_Persona"},
    {"IX_LugaresHW_Id_LugarGeo", "LugaresHW", "Id_LugarGeo"},
    {"IX_Personas_Id_EventoNatal", "Personas", "Id_EventoNatal"},
};

// IF NOT EXISTS goes by the index name alone: an index of that name already in the file is kept,
// whatever column it covers.
void createIndexes(SqliteDb& db, const std::vector<IndexDef>& indexes)
{
    for (const IndexDef& index : indexes) {
        // Names cannot be bound as SQL parameters, so they are put into the text; they come from
        // the constant lists above.
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                    .arg(QLatin1String(index.name), QLatin1String(index.table), QLatin1String(index.column)));
    }
}

// The order is fixed: the Version row needs the Database table, and each index needs its table.
// The CREATE statements have no IF NOT EXISTS, so a database that already holds one of these
// tables raises an error.
void createSchema(SqliteDb& db, const std::vector<TableDef>& tables, const char* version,
                  const std::vector<IndexDef>& indexes)
{
    // A caller that fills the new file in one transaction keeps it; otherwise
    // the tables and the Version row are made in a transaction of their own.
    std::optional<SqliteTransaction> transaction;
    // SQLite refuses a BEGIN inside an open transaction. With the caller's transaction open this
    // stays empty, and nothing is committed here.
    if (!db.inTransaction())
        transaction.emplace(db);
    for (const TableDef& table : tables)
        db.exec(CreateTableSql(table));
    db.prepare(QStringLiteral("INSERT OR ABORT INTO Database (Version) VALUES (?1)"))
        .bind(1, QString::fromLatin1(version))
        .run();
    createIndexes(db, indexes);
    if (transaction)
        transaction->commit();
}

// An empty fill leaves just the schema. An exception from the schema, from fill or from closing
// skips the commit at the end, so the target is replaced only by a finished file.
void buildDbFile(const QString& path, void (*createSchemaIn)(SqliteDb&),
                 const std::function<void(SqliteDb&)>& fill)
{
    ReplacementFile replacement(path);
    {
        // The connection lives in a block of its own so that it is closed before the temporary
        // file takes the target's place.
        SqliteDb db;
        db.open(replacement.path(), SqliteDb::OpenMode::ReadWriteCreate);
        // Gives the connection the caller's path as the name to show, because the temporary file's
        // name would mean nothing to the user.
        db.setShownName(path);
        createSchemaIn(db);
        if (fill)
            fill(db);
        db.close();
    }
    replacement.commit();
}

// Opens path with every table and column of the format, each table
// defined so that the program's writes do in it what they do in the
// template's (no rule of the file changes or refuses them); a file that
// fails is refused here rather than failing, or losing rows, at a write.
void openWithSchema(SqliteDb& db, const QString& path, SqliteDb::OpenMode mode,
                    const std::vector<TableDef>& tables)
{
    db.open(path, mode, TableNames(tables));
    try {
        for (const TableDef& table : tables) {
            db.requireColumns(QLatin1String(table.name), ColumnNames(tables, QLatin1String(table.name)));
            db.requireTableFormat(QLatin1String(table.name), CreateTableSql(table));
        }
    } catch (...) {
        // The connection belongs to the caller and would otherwise stay open on a file that failed
        // the check. The bare throw keeps the exception's type, so FormatError can still be told
        // apart from others.
        db.close();
        throw;
    }
}

// kst_day(x): the stored day of a day-count text or number, NULL otherwise.
void storedDaySql(sqlite3_context* context, int, sqlite3_value** args)
{
    std::optional<double> value;
    switch (sqlite3_value_type(args[0])) {
    case SQLITE_INTEGER: value = double(sqlite3_value_int64(args[0])); break;
    case SQLITE_FLOAT: value = sqlite3_value_double(args[0]); break;
    case SQLITE_TEXT: {
        // The text is fetched before its length: sqlite3_value_text may convert the value to
        // UTF-8, and sqlite3_value_bytes then counts the bytes of that form.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
        const int bytes = sqlite3_value_bytes(args[0]);
        value = TryStrToFloatAnySepBytes(std::string_view(text, size_t(bytes)));
        break;
    }
    // NULL and blobs leave value empty and so give NULL below.
    default: break;
    }
    // A value outside the dates the program handles is no day either.
    if (!value || !IsSupportedDayCount(*value)) {
        sqlite3_result_null(context);
        return;
    }
    // The text "-1,25" gives -1 and the number 36526.75 gives 36526, the same cut that StoredDay
    // makes in C++.
    sqlite3_result_int64(context, StoredDay(*value));
}

} // namespace

const std::vector<TableDef>& ContactsDbTables() { return kContactsTables; }

const std::vector<TableDef>& PlacesDbTables() { return kPlacesTables; }

QStringList TableNames(const std::vector<TableDef>& tables)
{
    QStringList names;
    for (const TableDef& table : tables)
        names << QString::fromLatin1(table.name);
    return names;
}

// The name is compared with regard to letter case, so "eventos" finds nothing, although SQL would
// accept it.
QStringList ColumnNames(const std::vector<TableDef>& tables, const QString& table)
{
    QStringList names;
    for (const TableDef& def : tables) {
        if (table == QLatin1String(def.name)) {
            for (const ColumnDef& column : def.columns)
                names << QString::fromLatin1(column.name);
            break;
        }
    }
    return names;
}

// Paises gives "CREATE TABLE Paises (", "IdPais INTEGER PRIMARY KEY, ", "Nombre VARCHAR(50)" and
// ")" on four lines, with no line break after the last.
QString CreateTableSql(const TableDef& table)
{
    QString sql = QStringLiteral("CREATE TABLE %1 (\n").arg(QLatin1String(table.name));
    for (const ColumnDef& column : table.columns) {
        sql += QLatin1String(column.name) + QLatin1Char(' ') + QLatin1String(column.type) +
               QLatin1String(column.separator) + QLatin1Char('\n');
    }
    sql += QLatin1Char(')');
    return sql;
}

void CreateContactsSchema(SqliteDb& db)
{
    createSchema(db, kContactsTables, kContactsDbVersion, kContactsIndexes);
}

void CreatePlacesSchema(SqliteDb& db) { createSchema(db, kPlacesTables, kPlacesDbVersion, {}); }

void CreateContactsTables(SqliteDb& db) { createSchema(db, kContactsTables, kContactsDbVersion, {}); }

const std::vector<IndexDef>& ContactsDbIndexes() { return kContactsIndexes; }

void CreateContactsIndexes(SqliteDb& db) { createIndexes(db, kContactsIndexes); }

void CreateContactsDbFile(const QString& path) { buildDbFile(path, CreateContactsSchema, {}); }

void CreatePlacesDbFile(const QString& path) { buildDbFile(path, CreatePlacesSchema, {}); }

void BuildContactsDbFile(const QString& path, const std::function<void(SqliteDb&)>& fill)
{
    buildDbFile(path, CreateContactsSchema, fill);
}

void BuildPlacesDbFile(const QString& path, const std::function<void(SqliteDb&)>& fill)
{
    buildDbFile(path, CreatePlacesSchema, fill);
}

void OpenContactsDb(SqliteDb& db, const QString& path, SqliteDb::OpenMode mode)
{
    openWithSchema(db, path, mode, kContactsTables);
    try {
        // SQL functions belong to the connection and not to the file, so this is needed at every
        // open, read-only ones included.
        RegisterContactsSqlFunctions(db);
        // A file the system lets us only read stays as it is.
        if (mode != SqliteDb::OpenMode::ReadOnly && !sqlite3_db_readonly(db.handle(), "main")) {
            try {
                // The set goes in as one transaction that ends before the caller gets the
                // connection, leaving the caller free to begin its own. When the file has all the
                // indexes, the statements inside change nothing.
                SqliteTransaction transaction(db);
                CreateContactsIndexes(db);
                transaction.commit();
            } catch (const KestruneError&) {
                // The indexes only make lookups faster: a file that cannot
                // take them now (locked by another program, a folder where
                // no journal can be written) is used without them.
            }
        }
    } catch (...) {
        // Reached when registering the function fails, or when making the indexes throws something
        // other than a KestruneError.
        db.close();
        throw;
    }
}

// 36526.5 gives 36526 and -1.25 gives -1. Since 0 is also the real day 1899-12-30, a caller that
// must tell the two apart has to check the range itself.
int64_t StoredDay(double stored)
{
    // Outside the supported dates the value is no day: 0 rather than a
    // conversion without a result.
    return IsSupportedDayCount(stored) ? static_cast<int64_t>(std::trunc(stored)) : 0;
}

void RegisterContactsSqlFunctions(SqliteDb& db)
{
    // DETERMINISTIC promises SQLite the same result for the same argument, so it may reuse one;
    // INNOCUOUS permits the function in views and triggers even where the schema is not trusted.
    // Both hold only while the function depends on nothing but its argument.
    const int rc = sqlite3_create_function_v2(db.handle(), kStoredDaySqlFunction, 1,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                              storedDaySql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        db.throwError(QStringLiteral("kst_day"));
}

// Unlike a contacts file, a places file gains no indexes at opening, and its connection has no
// kst_day.
void OpenPlacesDb(SqliteDb& db, const QString& path, SqliteDb::OpenMode mode)
{
    openWithSchema(db, path, mode, kPlacesTables);
}

QString StoredNumberText(double value)
{
    // NaN and the infinities are refused first, because to_chars would write them as words such as
    // "inf".
    if (!std::isfinite(value))
        throw KestruneError(QStringLiteral("'%1' cannot be stored as a number").arg(value));
    if (value == 0)
        value = 0; // no "-0"
    char buffer[40];
    // to_chars ignores the locale, so the separator is a point everywhere. Fifteen digits with
    // sign, point and exponent fit well within the buffer. No closing zero is written, so the
    // length comes from end.
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return QString::fromLatin1(buffer, ec == std::errc() ? end - buffer : 0);
}

double DayCountAtNoon(double stored)
{
    // The stored day is the whole part, cut toward zero (-0.25 is still
    // 1899-12-30); its noon counts away from zero on negative days.
    const double day = std::trunc(stored);
    // 36526.75 becomes 36526.5 and -1.25 becomes -1.5. For -0.25 the cut gives negative zero,
    // which is not below 0, so the result is 0.5, noon of day 0.
    return day < 0 ? day - 0.5 : day + 0.5;
}

// The text "50%_a" becomes "%50\%\_a%". An empty text becomes "%%", which matches every value but
// NULL.
QString ContainsPattern(const QString& text)
{
    QString pattern;
    pattern.reserve(text.size() + 4);
    pattern += QLatin1Char('%');
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    pattern += QLatin1Char('%');
    return pattern;
}

QString StripReservedChars(const QString& text)
{
    QString out = text;
    out.remove(QChar(0x00E2));
    out.remove(QChar(0x00DF));
    // "^" opens the line break mark, so a typed "^~" left in place would be read back as a line
    // break; "a^~b" is stored as "a~b".
    out.remove(QLatin1Char('^'));
    return out;
}

QString EncodeMemoText(const QString& text)
{
    // Stripping comes before the marks are written, as it would otherwise take the "^" out of
    // them.
    const QString stripped = StripReservedChars(text);
    QString out;
    out.reserve(stripped.size() + 8);
    for (qsizetype i = 0; i < stripped.size(); ++i) {
        const QChar c = stripped[i];
        if (c == QLatin1Char('\r')) {
            // Skips the LF of a CR LF pair so that it counts as one break: "a", CR LF, "b", LF,
            // "c" becomes "a^~b^~c".
            if (i + 1 < stripped.size() && stripped[i + 1] == QLatin1Char('\n'))
                ++i;
            out += QLatin1String("^~");
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("^~");
        } else {
            out += c;
        }
    }
    return out;
}

// Each break comes back as CR LF, even one that was a lone LF or CR when it was stored.
QString DecodeMemoText(const QString& text)
{
    QString out = text;
    out.replace(QLatin1String("^~"), QLatin1String("\r\n"));
    return out;
}

QString StoredMemoText(const QString& text)
{
    // Most texts hold nothing either step would change.
    const bool plain = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        // This test must name every character that decoding or encoding changes; one added to
        // StripReservedChars alone would slip through here unstripped. "~" need not be listed,
        // since a mark begins with "^".
        return c == QLatin1Char('^') || c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
               c == QChar(0x00E2) || c == QChar(0x00DF);
    });
    // "a^~b" is decoded to a real line break and encoded to "a^~b" again, while the stray "^" of
    // "a^b" is dropped, giving "ab".
    return plain ? text : EncodeMemoText(DecodeMemoText(text));
}
