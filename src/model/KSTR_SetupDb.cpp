#include "model/KSTR_SetupDb.h"

#include "platform/FileUtil.h"
#include "platform/KestruneError.h"
#include "platform/Numbers.h"

#include <QFileInfo>
#include <sqlite3.h>

#include <limits>

ScopedConnection::ScopedConnection(SqliteDb& db, const QString& path, SqliteDb::OpenMode mode,
                                   const QStringList& requiredTables)
    : m_db(db)
{
    m_db.close();
    m_db.open(path, mode, requiredTables);
}

ScopedConnection::~ScopedConnection() { m_db.close(); }

void CreateSqliteFileWhole(const QString& path, const std::function<void(SqliteDb&)>& build)
{
    if (QFileInfo::exists(path))
        throw KestruneError(QStringLiteral("El archivo %1 ya existe.").arg(path));
    ReplacementFile replacement(path);
    {
        SqliteDb db;
        db.open(replacement.path(), SqliteDb::OpenMode::ReadWrite);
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
