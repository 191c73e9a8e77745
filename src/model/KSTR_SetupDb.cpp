/*
 * Opens, checks and creates the SQLite setup files and sorts their errors. ScopedConnection runs
 * RequireSetupFileFormat on a shared connection before its owner can read from it,
 * CreateSqliteFileWhole builds a new file under a temporary name, and ReadingFile turns the
 * library's damage codes into FormatError. StrToIntStrict stands apart and works on plain text.
 */
#include "model/KSTR_SetupDb.h"

#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_TemplateAsv.h"
#include "platform/FileUtil.h"
#include "platform/KestruneError.h"
#include "platform/Numbers.h"

#include <QFileInfo>
#include <sqlite3.h>

#include <algorithm>
#include <limits>

ScopedConnection::ScopedConnection(SqliteDb& db, const QString& path, SqliteDb::OpenMode mode,
                                   const QStringList& requiredTables)
    : m_db(db)
{
    // Whatever the connection had open before is closed here and is not reopened when the scope
    // ends.
    m_db.close();
    m_db.open(path, mode, requiredTables);
    // A constructor that throws gets no destructor call, so the connection is closed by hand
    // before the error goes on.
    try {
        RequireSetupFileFormat(m_db);
    } catch (...) {
        m_db.close();
        throw;
    }
}

ScopedConnection::~ScopedConnection() { m_db.close(); }

void RequireSetupFileFormat(const SqliteDb& db)
{
    // "CT" and a number: a parameter table.
    const auto isValueTable = [](const QString& name) {
        // "CT7" and "ct12" match; "CT" alone is too short and "CT1a" fails on its last letter.
        return name.size() > 2 && name.startsWith(QLatin1String("CT"), Qt::CaseInsensitive) &&
               std::all_of(name.begin() + 2, name.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    const QStringList tables = db.tableNames();
    const bool chartSetup = tables.contains(QStringLiteral("InfoCfgRdx"), Qt::CaseInsensitive);
    for (const QString& table : tables) {
        if (table.compare(QLatin1String("InfoCfgRdx"), Qt::CaseInsensitive) == 0)
            db.requireTableFormat(table, CfgRdxInfoTableSql());
        else if (chartSetup && isValueTable(table))
            db.requireTableFormat(table, CfgRdxValueTableSql(table));
        else if (table.compare(QLatin1String("AstroGrupo"), Qt::CaseInsensitive) == 0)
            db.requireTableFormat(table, AstroGrupoTableSql());
        else if (table.compare(QLatin1String("AstroTemplate"), Qt::CaseInsensitive) == 0)
            db.requireTableFormat(table, AstroTemplateTableSql());
    }
}

void CreateSqliteFileWhole(const QString& path, const std::function<void(SqliteDb&)>& build)
{
    if (QFileInfo::exists(path))
        throw KestruneError(QStringLiteral("El archivo %1 ya existe.").arg(path));
    ReplacementFile replacement(path);
    {
        // The inner block ends the transaction and then the connection before the file gets its
        // final name.
        SqliteDb db;
        db.open(replacement.path(), SqliteDb::OpenMode::ReadWrite);
        db.setShownName(path);
        SqliteTransaction transaction(db);
        build(db);
        transaction.commit();
    }
    replacement.commit();
}

void ReadingFile(const QString& path, const std::function<void()>& read)
{
    try {
        read();
    } catch (const SqliteError& e) {
        // The low byte of an extended SQLite code is its primary code. The short read is compared
        // whole, because its low byte is the general I/O error, which does not prove damage.
        const int primary = e.code() & 0xff;
        if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
            e.code() == SQLITE_IOERR_SHORT_READ)
            throw FormatError(path);
        throw;
    }
}

int StrToIntStrict(const QString& text)
{
    const auto value = TryStrToInt(text);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        throw KestruneError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return static_cast<int>(*value);
}
