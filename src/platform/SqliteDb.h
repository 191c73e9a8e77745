#pragma once

#include "platform/KestruneError.h"
#include "platform/Texts.h"

#include <functional>

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// An error reported by the SQLite library, with its text.
class SqliteError : public KestruneError {
public:
    SqliteError(const QString& text, int code) : KestruneError(text), m_code(code) {}
    int code() const noexcept { return m_code; }

private:
    int m_code;
};

// The file is locked by another program (or another connection) beyond the
// busy wait: it is in use, not damaged.
class FileInUseError : public SqliteError {
public:
    FileInUseError(const QString& fileName, int code) : SqliteError(messageFor(fileName), code) {}
    static QString messageFor(const QString& fileName)
    {
        return CatalogueText(TextNo::kFileInUse,
                             QStringLiteral("El archivo %1 está en uso por otro programa. Ciérrelo allí y "
                                            "vuelva a intentarlo."))
            .arg(fileName);
    }
};

class SqliteQuery;
class SqliteCachedQuery;

// One connection to an SQLite 3 database file.
class SqliteDb {
public:
    enum class OpenMode {
        ReadOnly,        // the file must exist
        ReadWrite,       // the file must exist
        ReadWriteCreate, // a missing file is created empty
    };

    SqliteDb();
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;
    SqliteDb(SqliteDb&& other) noexcept;
    SqliteDb& operator=(SqliteDb&& other) noexcept;

    // Opens path. An existing file must be an SQLite 3 database: a file with
    // another header (an SQLite 2 database, a text file) raises FormatError
    // with the file name and the library is never asked to read it. A missing
    // file raises FormatError unless mode is ReadWriteCreate. An existing
    // file must pass the quick integrity check (checkIntegrity), so a file
    // cut short or damaged inside is refused with FormatError before any
    // reader sees its rows. requiredTables, when given, must all exist
    // (FormatError otherwise). A file another program holds locked beyond
    // the busy wait raises FileInUseError.
    //
    // Every error of the library that reports the database busy or locked
    // raises FileInUseError, wherever it happens.
    //
    // Every connection runs only the statements the program gives it: a
    // file's triggers never fire, its views cannot be read, and its schema
    // is not trusted to call functions (a user's file carries no SQL that
    // runs). Nor can a statement damage the file through the schema.
    void open(const QString& path, OpenMode mode, const QStringList& requiredTables = {});
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString& fileName() const { return m_path; }
    // The file the user knows this one as, named by every error message
    // (the path opened unless set): a temporary file that becomes the
    // user's file on success is told as that file.
    const QString& shownName() const { return m_shownName; }
    void setShownName(const QString& name) { m_shownName = name; }

    // Runs one or more statements without parameters (a script).
    void exec(const QString& sql);
    // Prepares one statement; bind values with SqliteQuery::bind.
    SqliteQuery prepare(const QString& sql);
    // The statement sql, prepared on first use and kept while the connection
    // stays open, for routines that run the same statements many times. The
    // lease hands it over ready to run and resets it when it ends; its
    // parameters keep the values bound last (kept, so that the library can
    // reuse their buffers), so a routine binds every parameter each time. A
    // statement whose lease is still held (a routine that runs it again
    // while stepping it) is prepared afresh for the second lease. close()
    // drops every kept statement.
    SqliteCachedQuery prepareCached(const QString& sql);

    int64_t lastInsertRowId() const;
    int changes() const;
    QString errorText() const;
    bool inTransaction() const;

    enum class IntegrityCheck {
        Quick, // every page and record readable and well formed (PRAGMA quick_check)
        Full,  // also every index agrees with its table (PRAGMA integrity_check)
    };
    // Raises FormatError (naming the file) unless the library finds the
    // database whole; FileInUseError when it cannot read it for a lock.
    void checkIntegrity(IntegrityCheck kind);

    bool tableExists(const QString& table) const;
    // Raises FormatError (naming the file) unless table has every one of
    // columns (names compared without regard to case).
    void requireColumns(const QString& table, const QStringList& columns) const;
    // Raises FormatError (naming the file) unless table, as this file
    // defines it, takes the program's writes exactly as the format's own
    // table does. templateSql is the format's CREATE TABLE statement of the
    // table. The file's table may lack columns of the template (older
    // versions of a format; requireColumns checks what a reader needs), and
    // may carry columns, indexes and links of its own that change no write:
    // nullable columns (NOT NULL only with a plain default), plain indexes
    // on columns, REFERENCES clauses (foreign keys stay off). Refused is
    // whatever would change what a plain INSERT or UPDATE of the program
    // stores or whether it succeeds: a table other than a plain rowid table
    // (WITHOUT ROWID, STRICT, virtual), a key column of the template that is
    // not the row key, a primary key on another column of the template, a
    // column of the template that is NOT NULL, has a default, another
    // collation or a declared type of another affinity (a VARCHAR column
    // declared INTEGER would store "007" as 7), a generated column, a
    // unique, partial or expression index, and any CHECK or ON CONFLICT
    // clause.
    void requireTableFormat(const QString& table, const QString& templateSql) const;
    QStringList tableNames() const;
    // Column names of a table in declaration order (empty when it does not exist).
    QStringList columnNames(const QString& table) const;

    // Copies the whole database into target (an open connection) with the
    // library's backup API. A failure to write names the target (its shown
    // name); one to read (damaged, locked) names this file.
    void backupTo(SqliteDb& target);

    // Writes a copy of this database to path, whole or not at all: the copy
    // is built in a temporary file beside path and put in its place on
    // success. The open file must pass the full integrity check first (a
    // damaged file is not copied into a clean-looking one). Errors name
    // path, or this file for a failure to read it.
    void saveCopyAs(const QString& path);

    // Writes a compacted copy of the whole database, every table, row,
    // index, trigger and view of it, into path (a file that does not exist
    // yet, or is empty) with the library's VACUUM INTO. tick runs every few
    // dozen instructions of the library's work with the share done so far
    // (0 to 0.99, estimated from the rows and indexes); what it throws stops
    // the copy and propagates. Errors name this file (its shown name).
    void vacuumInto(const QString& path, const std::function<void(double share)>& tick);

    // Copies the whole of source (an open connection) into this database
    // in place, through the library's backup: the file stays the same file
    // for every other connection, and the copy is atomic. The write lock is
    // taken first; unchanged is then asked, under the lock, whether the
    // file is still as the caller read it, and when it says no nothing is
    // written and FileInUseError is raised.
    void restoreFrom(SqliteDb& source, const std::function<bool()>& unchanged);
    // False for a table whose rows have no row keys (WITHOUT ROWID) or that
    // does not exist.
    bool hasRowKeys(const QString& table) const;
    // The file change counter (bytes 24-27 of the header), which every
    // commit of a rollback-journal database changes, read through this
    // connection's own handle of the file (opening the file anew would drop
    // the locks the connection holds); empty when it cannot be read.
    QByteArray changeCounter() const;

    sqlite3* handle() const { return m_db; }

    // True when the first bytes of the file are the SQLite 3 header. A file of
    // length 0 counts as an (empty) SQLite 3 database. A file that a
    // connection of this program has open is read through that connection's
    // handle, never opened again: on Linux closing any descriptor of a file
    // drops every lock the process holds on it.
    static bool hasSqlite3Header(const QString& path);

    // True when a connection of this program has the file open.
    static bool isHeldOpen(const QString& path);

    // Copies the database file source to target whole, through the library
    // (a consistent copy whatever connections have source open): see
    // saveCopyAs.
    static void copyFile(const QString& source, const QString& target);

    [[noreturn]] void throwError(const QString& context) const;

    // How long a statement waits for another connection's lock before the
    // file counts as in use (2 s). Tests shorten it.
    static void setBusyTimeoutForTests(int milliseconds);
    // Lets this connection fire triggers again: tests make a step fail on
    // purpose with a trigger that raises an error.
    void allowTriggersForTests();

private:
    struct CachedStatement;
    // Statement texts are long and look up often: their hash takes their
    // length and a sample of their characters (equal hashes are told apart
    // by comparing the texts).
    struct TextHash {
        size_t operator()(const QString& text) const noexcept;
    };
    sqlite3* m_db = nullptr;
    QString m_path;
    QString m_shownName;
    std::unordered_map<QString, std::unique_ptr<CachedStatement>, TextHash> m_cache;
};

// A prepared statement. Columns and parameters are numbered from 0 for
// columns and from 1 for parameters, as in the library.
class SqliteQuery {
public:
    SqliteQuery() = default;
    SqliteQuery(const SqliteDb* db, sqlite3_stmt* stmt);
    ~SqliteQuery();
    SqliteQuery(SqliteQuery&& other) noexcept;
    SqliteQuery& operator=(SqliteQuery&& other) noexcept;
    SqliteQuery(const SqliteQuery&) = delete;
    SqliteQuery& operator=(const SqliteQuery&) = delete;

    SqliteQuery& bind(int index, int value);
    SqliteQuery& bind(int index, int64_t value);
    SqliteQuery& bind(int index, double value);
    SqliteQuery& bind(int index, const QString& value); // a null QString binds NULL
    SqliteQuery& bind(int index, const char* value) = delete;
    SqliteQuery& bindNull(int index);
    SqliteQuery& bind(const QString& name, int value);
    SqliteQuery& bind(const QString& name, int64_t value);
    SqliteQuery& bind(const QString& name, double value);
    SqliteQuery& bind(const QString& name, const QString& value);
    int parameterIndex(const QString& name) const;

    // Advances to the next row; false when there is none. Throws on error.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    // Rewinds the statement so that it can run again with new values.
    void reset();
    void clearBindings();

    int columnCount() const;
    QString columnName(int col) const;
    bool isNull(int col) const;
    // Typed reads; a NULL gives the caller's default.
    int getInt(int col, int def = 0) const;
    int64_t getInt64(int col, int64_t def = 0) const;
    double getDouble(int col, double def = 0) const;
    QString getText(int col, const QString& def = QString()) const;
    // The text of a column as the library keeps it, UTF-8, without a copy:
    // valid until the next step, reset or read of the column as another
    // type; empty for NULL. For loops that read many rows.
    QByteArrayView getUtf8(int col) const;

private:
    void check(int rc, const char* what) const;
    const SqliteDb* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    // The UTF-8 bytes of the texts bound, by parameter: the library reads
    // them in place (no copy of its own) until the parameter is bound again
    // or the statement goes.
    std::vector<QByteArray> m_texts;
};

// A kept statement on loan (SqliteDb::prepareCached); use it like a
// SqliteQuery through -> and *.
class SqliteCachedQuery {
public:
    ~SqliteCachedQuery();
    SqliteCachedQuery(const SqliteCachedQuery&) = delete;
    SqliteCachedQuery& operator=(const SqliteCachedQuery&) = delete;
    SqliteQuery& operator*() { return *m_query; }
    SqliteQuery* operator->() { return m_query; }

private:
    friend class SqliteDb;
    SqliteCachedQuery(SqliteQuery* kept, bool* leased) : m_query(kept), m_leased(leased) {}
    explicit SqliteCachedQuery(SqliteQuery&& own);

    SqliteQuery m_own;    // a statement of this lease alone (nested use)
    SqliteQuery* m_query; // the kept statement, or m_own
    bool* m_leased;       // the kept statement's lease flag; null for m_own
};

// Begins a transaction; rolls it back when destroyed without commit().
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDb& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void commit();

private:
    SqliteDb& m_db;
    bool m_done = false;
};
