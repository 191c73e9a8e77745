#pragma once

#include "platform/SqliteDb.h"

#include <QString>
#include <QStringList>

#include <functional>

// What the chart-setup (".rdx") and astro-template (".asv") files share: the
// data module's connections pointed at a file for the length of one
// operation, new files built whole before they appear under their name, the
// errors of a damaged file, and strict integer texts. (Opening a file checks
// its integrity; SqliteDb::requireColumns checks its columns.)

// Points one of the data module's connections at path for the lifetime of
// the scope and disconnects it when the scope ends, also by an exception.
// Opening raises FormatError for a file that is not an SQLite 3 database,
// lacks one of requiredTables, or fails RequireSetupFileFormat.
class ScopedConnection {
public:
    ScopedConnection(SqliteDb& db, const QString& path, SqliteDb::OpenMode mode,
                     const QStringList& requiredTables = {});
    ~ScopedConnection();
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    SqliteDb& db() { return m_db; }

private:
    SqliteDb& m_db;
};

// Raises FormatError (naming the file) unless each table of a chart-setup
// or astro-template file that db holds takes the program's writes as the
// format's own table does (SqliteDb::requireTableFormat): InfoCfgRdx and,
// beside it, every parameter table "CT<n>"; AstroGrupo and AstroTemplate
// (of any version: the columns a version lacks are not asked for). Other
// tables are the file's own and stay as they are.
void RequireSetupFileFormat(const SqliteDb& db);

// Makes a new database file at path: build fills an empty database in one
// transaction, inside a temporary file beside path that is renamed to path
// only when complete. Errors name path, never the temporary file. An
// existing file at path is refused (KestruneError) and never touched; a
// failure leaves no file behind.
void CreateSqliteFileWhole(const QString& path, const std::function<void(SqliteDb&)>& build);

// Runs read, which reads the file path; an error of the library that
// means the file is damaged or not a database (corrupt, not a database,
// cut short) becomes FormatError(path). Other errors pass unchanged.
void ReadingFile(const QString& path, const std::function<void()>& read);

// A decimal (or "$" hexadecimal) integer text as int; KestruneError
// ("'<text>' is not a valid integer value") for any other text.
int StrToIntStrict(const QString& text);
