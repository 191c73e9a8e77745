#include "platform/SqliteDb.h"

#include "platform/FileUtil.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace {

constexpr char kSqlite3Header[] = "SQLite format 3";

int& busyTimeout()
{
    static int milliseconds = 2000;
    return milliseconds;
}

bool isBusy(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The library's word that the file is damaged or no database.
bool isDamaged(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
           code == SQLITE_IOERR_SHORT_READ;
}

// A failure to write: what the target of a copy is told for.
bool isWriteFailure(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_READONLY || primary == SQLITE_IOERR ||
           primary == SQLITE_CANTOPEN;
}

// The error of a failed call: a lock is the file in use, not an error of
// the statement.
[[noreturn]] void throwFailure(const QString& path, int code, const QString& text)
{
    if (isBusy(code))
        throw FileInUseError(path, code);
    // What the user can act on names the file, in the program's words.
    const int primary = code & 0xff;
    if (!path.isEmpty()) {
        if (isDamaged(code))
            throw FormatError(path);
        if (primary == SQLITE_FULL)
            throw SqliteError(CatalogueText(TextNo::kDiskFull,
                                            QStringLiteral("No queda espacio en el disco para guardar en "
                                                           "el archivo %1."))
                                  .arg(path),
                              code);
        if (primary == SQLITE_READONLY)
            throw SqliteError(CatalogueText(TextNo::kReadOnlyFile,
                                            QStringLiteral("El archivo %1 es de solo lectura: no se puede "
                                                           "guardar en él."))
                                  .arg(path),
                              code);
        if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN)
            throw SqliteError(CatalogueText(TextNo::kFileReadWrite,
                                            QStringLiteral("No se pudo leer o escribir el archivo %1 (%2)."))
                                  .arg(path, text),
                              code);
        // A rule of the file's own tables (one the check on opening lets
        // pass, or a file opened without it) refused a write: the program's
        // statements all abort on a conflict, so nothing of it was stored.
        // (A trigger's RAISE keeps its own words: triggers run only where a
        // test lets them, to make a write fail with a reason of its own.)
        if (primary == SQLITE_CONSTRAINT && code != SQLITE_CONSTRAINT_TRIGGER)
            throw SqliteError(
                CatalogueText(TextNo::kWriteRefusedByFile,
                              QStringLiteral("El archivo %1 no admitió el cambio: una regla "
                                             "propia del archivo lo rechaza. No se guardó nada."))
                    .arg(path),
                code);
    }
    throw SqliteError(text, code);
}

// The connections this program has open, by the file they hold, so that a
// file one of them holds is never opened again outside the library: on
// Linux, closing any descriptor of a file drops every lock the process
// holds on it, and a connection would go on writing as if it held them.
struct OpenFile {
    dev_t Device;
    ino_t Inode;
    sqlite3* Db;
};

std::mutex& openFilesMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Lives for the run; entries are added by SqliteDb::open, removed by close.
std::vector<OpenFile>& openFiles()
{
    static std::vector<OpenFile> files;
    return files;
}

std::optional<struct stat> statOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st;
}

void registerOpenFile(const QString& path, sqlite3* db)
{
    const std::optional<struct stat> st = statOf(path);
    if (!st)
        return;
    const std::lock_guard lock(openFilesMutex());
    openFiles().push_back({st->st_dev, st->st_ino, db});
}

void unregisterOpenFile(sqlite3* db)
{
    const std::lock_guard lock(openFilesMutex());
    std::erase_if(openFiles(), [db](const OpenFile& f) { return f.Db == db; });
}

// Bytes [offset, offset + count) of the main file of db, read through the
// library's own handle of it; empty when they cannot be read whole.
QByteArray readThrough(sqlite3* db, qint64 offset, int count)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return {};
    QByteArray bytes(count, '\0');
    if (file->pMethods->xRead(file, bytes.data(), count, offset) != SQLITE_OK)
        return {};
    return bytes;
}

// A connection of this program that holds the file st describes; null
// when none does. Called with openFilesMutex held.
sqlite3* holderOf(const struct stat& st)
{
    const auto& files = openFiles();
    const auto held = std::find_if(files.begin(), files.end(), [&](const OpenFile& f) {
        return f.Device == st.st_dev && f.Inode == st.st_ino;
    });
    return held != files.end() ? held->Db : nullptr;
}

// Bytes [offset, offset + count) of the file path: through a connection of
// this program that holds it, or from the file itself when none does.
QByteArray readFileBytes(const QString& path, qint64 offset, int count)
{
    const std::optional<struct stat> st = statOf(path);
    if (!st)
        return {};
    {
        const std::lock_guard lock(openFilesMutex());
        if (sqlite3* db = holderOf(*st))
            return readThrough(db, offset, count);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return {};
    const QByteArray bytes = file.read(count);
    return bytes.size() == count ? bytes : QByteArray();
}

// ---------------------------------------------------------------------------
// Table definitions compared with a format's template

// One column as a table's definition gives it (PRAGMA table_xinfo).
struct ColumnInfo {
    QString Name;
    QString Type;
    bool NotNull = false;
    QString Default; // the default's text; null for none
    int Key = 0;     // position in the primary key, 0 when not in it
    int Hidden = 0;  // 2 and 3: a generated column
};

// The library's own statement on a handle of ours. An error of the
// library raises the error of the file it reads (throwFailure: a lock is
// the file in use, damage the format error), so a table that cannot be read
// now is never taken for one that breaks the format's rules.
struct Statement {
    sqlite3* Db;
    QString Path; // the file told by an error
    sqlite3_stmt* Stmt = nullptr;
    Statement(sqlite3* db, const QByteArray& sql, const QString& path) : Db(db), Path(path)
    {
        const int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &Stmt, nullptr);
        if (rc != SQLITE_OK)
            fail(rc);
    }
    ~Statement() { sqlite3_finalize(Stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    [[noreturn]] void fail(int rc) const { throwFailure(Path, rc, QString::fromUtf8(sqlite3_errmsg(Db))); }
    void bind(int index, const QByteArray& text)
    {
        const int rc = sqlite3_bind_text(Stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        if (rc != SQLITE_OK)
            fail(rc);
    }
    bool row()
    {
        const int rc = sqlite3_step(Stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail(rc);
        return false;
    }
    QString text(int col) const
    {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(Stmt, col));
        return t ? QString::fromUtf8(t, sqlite3_column_bytes(Stmt, col)) : QString();
    }
    int integer(int col) const { return sqlite3_column_int(Stmt, col); }
    int64_t integer64(int col) const { return sqlite3_column_int64(Stmt, col); }
};

std::vector<ColumnInfo> columnsOf(sqlite3* db, const QByteArray& table, const QString& path)
{
    std::vector<ColumnInfo> columns;
    Statement q(db,
                "SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?1) "
                "ORDER BY cid",
                path);
    q.bind(1, table);
    while (q.row())
        columns.push_back({q.text(0), q.text(1), q.integer(2) != 0, q.text(3), q.integer(4), q.integer(5)});
    return columns;
}

// The column affinity of a declared type, by the library's rules.
char affinityOf(const QString& declared)
{
    const QString type = declared.toUpper();
    if (type.contains(QLatin1String("INT")))
        return 'i';
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) ||
        type.contains(QLatin1String("TEXT")))
        return 't';
    if (type.isEmpty() || type.contains(QLatin1String("BLOB")))
        return 'b';
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) ||
        type.contains(QLatin1String("DOUB")))
        return 'r';
    return 'n';
}

// A default that is a plain value: a number, a quoted text, a blob, NULL,
// TRUE, FALSE or the current date or time; nothing that can fail.
bool isLiteralDefault(const QString& text)
{
    QString value = text.trimmed();
    while (value.startsWith(QLatin1Char('(')) && value.endsWith(QLatin1Char(')')))
        value = value.mid(1, value.size() - 2).trimmed();
    if (value.isEmpty())
        return false;
    // A quoted text (its quotes doubled inside), or a blob X'...'.
    const bool blob = value.size() >= 3 && (value[0] == QLatin1Char('x') || value[0] == QLatin1Char('X')) &&
                      value[1] == QLatin1Char('\'');
    const QStringView quoted = blob ? QStringView(value).mid(1) : QStringView(value);
    if (quoted.size() >= 2 && quoted.front() == QLatin1Char('\'') && quoted.back() == QLatin1Char('\'')) {
        const QStringView inside = quoted.mid(1, quoted.size() - 2);
        if (blob)
            return std::all_of(inside.begin(), inside.end(), [](QChar c) { return isxdigit(c.toLatin1()); });
        return !inside.toString().replace(QLatin1String("''"), QString()).contains(QLatin1Char('\''));
    }
    // NULL, TRUE, FALSE, the current date or time, or a word taken as a text.
    if (value[0].isLetter() || value[0] == QLatin1Char('_'))
        return std::all_of(value.begin(), value.end(),
                           [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); });
    // A number, with its sign: decimal, or hexadecimal.
    QStringView number(value);
    if (number.front() == QLatin1Char('+') || number.front() == QLatin1Char('-'))
        number = number.mid(1).trimmed();
    if (number.size() > 2 && number[0] == QLatin1Char('0') &&
        (number[1] == QLatin1Char('x') || number[1] == QLatin1Char('X')))
        return std::all_of(number.begin() + 2, number.end(), [](QChar c) { return isxdigit(c.toLatin1()); });
    bool ok = false;
    static_cast<void>(number.toDouble(&ok));
    return ok && std::all_of(number.begin(), number.end(), [](QChar c) {
               return c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('e') ||
                      c == QLatin1Char('E') || c == QLatin1Char('+') || c == QLatin1Char('-');
           });
}

// The words of a CREATE statement, upper-cased, without its quoted names,
// texts and comments (which may hold any word).
QStringList keywordsOf(const QString& sql)
{
    QStringList words;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    const auto skipQuoted = [&](QChar close) {
        for (++i; i < n; ++i) {
            if (sql[i] == close) {
                // A doubled quote stands for itself inside the quotes.
                if (close != QLatin1Char(']') && i + 1 < n && sql[i + 1] == close) {
                    ++i;
                    continue;
                }
                break;
            }
        }
        ++i;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            skipQuoted(c);
            words << QString(); // a name or text: no keyword
        } else if (c == QLatin1Char('[')) {
            skipQuoted(QLatin1Char(']'));
            words << QString();
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = i;
            while (i < n &&
                   (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_') || sql[i] == QLatin1Char('$')))
                ++i;
            words << sql.mid(start, i - start).toUpper();
        } else {
            if (!c.isSpace())
                words << QString(c);
            ++i;
        }
    }
    return words;
}

// The columns of a template: the CREATE statement made in a database of
// its own in memory and read back as a file's table is.
std::vector<ColumnInfo> templateColumns(const QString& templateSql)
{
    sqlite3* memory = nullptr;
    std::vector<ColumnInfo> columns;
    if (sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) ==
            SQLITE_OK &&
        sqlite3_exec(memory, templateSql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK) {
        try {
            Statement name(memory, "SELECT name FROM sqlite_master WHERE type = 'table'", QString());
            if (name.row())
                columns = columnsOf(memory, name.text(0).toUtf8(), QString());
        } catch (const KestruneError&) {
            columns.clear();
        }
    }
    sqlite3_close(memory);
    if (columns.empty())
        throw KestruneError(QStringLiteral("The template of a table cannot be read: %1").arg(templateSql));
    return columns;
}

bool isBuiltInCollation(const QString& name)
{
    return name.isEmpty() || name.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("RTRIM"), Qt::CaseInsensitive) == 0;
}

// Whether the table of db takes the program's writes as the template's does
// (see SqliteDb::requireTableFormat).
bool tableMatchesTemplate(sqlite3* db, const QString& table, const std::vector<ColumnInfo>& format,
                          const QString& path)
{
    const QByteArray name = table.toUtf8();
    QString sql;
    {
        // A plain table with row keys, its definition as stored.
        Statement kind(db,
                       "SELECT l.type, l.wr, l.strict, m.sql FROM pragma_table_list l "
                       "JOIN sqlite_master m ON m.name = l.name AND m.type = 'table' "
                       "WHERE l.schema = 'main' AND l.name = ?1 COLLATE NOCASE",
                       path);
        kind.bind(1, name);
        if (!kind.row())
            return false;
        if (kind.text(0) != QLatin1String("table") || kind.integer(1) != 0 || kind.integer(2) != 0)
            return false;
        sql = kind.text(3);
    }

    // A CHECK or an ON CONFLICT clause anywhere in the definition.
    const QStringList words = keywordsOf(sql);
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words[i] == QLatin1String("CHECK") || (words[i] == QLatin1String("ON") && i + 1 < words.size() &&
                                                   words[i + 1] == QLatin1String("CONFLICT")))
            return false;
    }

    const auto formatColumn = [&](const QString& column) -> const ColumnInfo* {
        for (const ColumnInfo& c : format) {
            if (c.Name.compare(column, Qt::CaseInsensitive) == 0)
                return &c;
        }
        return nullptr;
    };
    const auto formatKey =
        std::find_if(format.begin(), format.end(), [](const ColumnInfo& c) { return c.Key; });
    bool keyFound = false;
    for (const ColumnInfo& column : columnsOf(db, name, path)) {
        if (column.Hidden != 0) // generated, stored or computed on reading
            return false;
        const ColumnInfo* known = formatColumn(column.Name);
        if (!known) {
            // A column of the file's own: the program's rows leave it empty,
            // or give it a plain default.
            if (!column.Default.isNull() && !isLiteralDefault(column.Default))
                return false;
            if (column.NotNull && (column.Default.isNull() ||
                                   column.Default.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0))
                return false;
            continue;
        }
        if (affinityOf(column.Type) != affinityOf(known->Type))
            return false;
        if (known->Key) {
            // The row key: INTEGER PRIMARY KEY, alone (the index check below
            // tells an alias of the row key from a key of its own).
            if (column.Key != 1 || column.Type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) != 0)
                return false;
            keyFound = true;
        } else {
            if (column.Key != 0 || column.NotNull)
                return false;
        }
        if (!column.Default.isNull() &&
            column.Default.compare(QLatin1String("NULL"), Qt::CaseInsensitive) != 0)
            return false;
        const char* collation = nullptr;
        if (sqlite3_table_column_metadata(db, "main", name.constData(), column.Name.toUtf8().constData(),
                                          nullptr, &collation, nullptr, nullptr, nullptr) != SQLITE_OK ||
            (collation && qstricmp(collation, "BINARY") != 0))
            return false;
    }
    if (formatKey != format.end() && !keyFound)
        return false;

    // Indexes: plain ones on columns only, each key column read by the
    // library's own collation.
    Statement indexes(db,
                      "SELECT i.\"unique\", i.partial, x.cid, x.coll FROM pragma_index_list(?1) i "
                      "JOIN pragma_index_xinfo(i.name) x WHERE x.key = 1",
                      path);
    indexes.bind(1, name);
    while (indexes.row()) {
        if (indexes.integer(0) != 0 || indexes.integer(1) != 0 || indexes.integer(2) < 0 ||
            !isBuiltInCollation(indexes.text(3)))
            return false;
    }
    return true;
}

} // namespace

struct SqliteDb::CachedStatement {
    SqliteQuery query;
    bool leased = false;
};

SqliteDb::SqliteDb() = default;

SqliteDb::~SqliteDb() { close(); }

// Kept statements stay behind: they name the connection object they were
// prepared through.
SqliteDb::SqliteDb(SqliteDb&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_path(std::move(other.m_path)),
      m_shownName(std::move(other.m_shownName))
{
    other.m_cache.clear();
}

SqliteDb& SqliteDb::operator=(SqliteDb&& other) noexcept
{
    if (this != &other) {
        close();
        other.m_cache.clear();
        m_db = std::exchange(other.m_db, nullptr);
        m_path = std::move(other.m_path);
        m_shownName = std::move(other.m_shownName);
    }
    return *this;
}

bool SqliteDb::hasSqlite3Header(const QString& path)
{
    const std::optional<struct stat> st = statOf(path);
    if (!st || !S_ISREG(st->st_mode))
        return false;
    if (st->st_size == 0)
        return true;
    const QByteArray head = readFileBytes(path, 0, 16);
    return head.size() == 16 && head.startsWith(kSqlite3Header) && head[15] == '\0';
}

void SqliteDb::open(const QString& path, OpenMode mode, const QStringList& requiredTables)
{
    close();
    const QFileInfo info(path);
    if (info.exists()) {
        if (!info.isFile() || !hasSqlite3Header(path))
            throw FormatError(path);
    } else if (mode != OpenMode::ReadWriteCreate) {
        throw FormatError(path);
    }

    // Multi-thread mode: a connection and its statements belong to the
    // thread that opened them (the program's one GUI thread), so SQLite
    // need not lock around every call.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case OpenMode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case OpenMode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case OpenMode::ReadWriteCreate: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw SqliteError(QStringLiteral("%1: %2").arg(path, text), rc);
    }
    m_db = db;
    m_path = path;
    m_shownName = path;
    registerOpenFile(path, m_db);
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, busyTimeout());
    // Only the program's own statements run: no trigger or view of the
    // file, no function called from its schema, no statement that writes
    // the schema's pages as data.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // A file's REFERENCES clauses stay inert (the library's default, made
    // sure of): links are kept by the program's own rules, and a clause
    // that cascaded would delete or refuse what the program writes.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_FKEY, 0, nullptr);

    try {
        // The header can lie, and a file cut short reads back zeros as if
        // they were rows: the library reads every page before anyone else.
        if (info.exists() && info.size() > 0)
            checkIntegrity(IntegrityCheck::Quick);
        for (const QString& table : requiredTables) {
            if (!tableExists(table))
                throw FormatError(path);
        }
    } catch (...) {
        close();
        throw;
    }
}

void SqliteDb::checkIntegrity(IntegrityCheck kind)
{
    // One complaint is enough to refuse the file.
    const char* sql = kind == IntegrityCheck::Quick ? "PRAGMA quick_check(1)" : "PRAGMA integrity_check(1)";
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
    bool whole = false;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        whole = rc == SQLITE_ROW &&
                qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok") == 0;
        if (rc == SQLITE_ROW)
            rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (isBusy(rc))
        throw FileInUseError(m_shownName, rc);
    if (rc != SQLITE_OK && !isDamaged(rc) && (rc & 0xff) != SQLITE_ERROR)
        throwError(QStringLiteral("integrity check"));
    if (!whole)
        throw FormatError(m_shownName);

    // A file cut inside its last page reads back zeros in place of the end
    // of its texts, which no check of the pages sees: the file must hold
    // whole pages, at least as many as the database counts.
    const qint64 size = QFileInfo(m_path).size();
    auto pragma = [&](const char* name) {
        sqlite3_stmt* q = nullptr;
        QByteArray value;
        if (sqlite3_prepare_v2(m_db, name, -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        sqlite3_finalize(q);
        return value;
    };
    const qint64 pageSize = pragma("PRAGMA page_size").toLongLong();
    const qint64 pageCount = pragma("PRAGMA page_count").toLongLong();
    // A database in write-ahead mode keeps its newest pages in another file.
    const bool wal = pragma("PRAGMA journal_mode") == "wal";
    if (!wal && size > 0 && pageSize > 0 && (size % pageSize != 0 || size < pageSize * pageCount))
        throw FormatError(m_shownName);
}

void SqliteDb::setBusyTimeoutForTests(int milliseconds) { busyTimeout() = milliseconds; }

void SqliteDb::allowTriggersForTests()
{
    if (m_db)
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, nullptr);
}

void SqliteDb::close()
{
    m_cache.clear();
    if (m_db) {
        unregisterOpenFile(m_db);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void SqliteDb::throwError(const QString& context) const
{
    const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_MISUSE;
    QString text = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("database not open");
    if (!context.isEmpty())
        text = context + QStringLiteral(": ") + text;
    throwFailure(m_shownName, code, text);
}

void SqliteDb::exec(const QString& sql)
{
    if (!m_db)
        throwError(QString());
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(message);
        throwFailure(m_shownName, rc, text);
    }
}

SqliteQuery SqliteDb::prepare(const QString& sql)
{
    if (!m_db)
        throwError(QString());
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK)
        throwError(QString());
    return SqliteQuery(this, stmt);
}

size_t SqliteDb::TextHash::operator()(const QString& text) const noexcept
{
    const qsizetype n = text.size();
    const QChar* chars = text.constData();
    size_t hash = size_t(n);
    for (qsizetype i = n - 1; i >= 0; i -= n / 16 + 1)
        hash = hash * 31 + chars[i].unicode();
    return hash;
}

SqliteCachedQuery SqliteDb::prepareCached(const QString& sql)
{
    auto found = m_cache.find(sql);
    if (found == m_cache.end()) {
        auto entry = std::make_unique<CachedStatement>();
        entry->query = prepare(sql);
        found = m_cache.emplace(sql, std::move(entry)).first;
    }
    CachedStatement& kept = *found->second;
    if (kept.leased)
        return SqliteCachedQuery(prepare(sql));
    kept.leased = true;
    return SqliteCachedQuery(&kept.query, &kept.leased);
}

int64_t SqliteDb::lastInsertRowId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

int SqliteDb::changes() const { return m_db ? sqlite3_changes(m_db) : 0; }

QString SqliteDb::errorText() const { return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString(); }

bool SqliteDb::inTransaction() const { return m_db && sqlite3_get_autocommit(m_db) == 0; }

bool SqliteDb::tableExists(const QString& table) const
{
    if (!m_db)
        return false;
    auto q = const_cast<SqliteDb*>(this)->prepare(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE"));
    q.bind(1, table);
    return q.step();
}

void SqliteDb::requireColumns(const QString& table, const QStringList& columns) const
{
    const QStringList present = columnNames(table);
    for (const QString& column : columns) {
        if (!present.contains(column, Qt::CaseInsensitive))
            throw FormatError(m_shownName);
    }
}

void SqliteDb::requireTableFormat(const QString& table, const QString& templateSql) const
{
    if (!m_db || !tableMatchesTemplate(m_db, table, templateColumns(templateSql), m_shownName))
        throw FormatError(m_shownName);
}

QStringList SqliteDb::tableNames() const
{
    QStringList names;
    if (!m_db)
        return names;
    auto q = const_cast<SqliteDb*>(this)->prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid"));
    while (q.step())
        names << q.getText(0);
    return names;
}

QStringList SqliteDb::columnNames(const QString& table) const
{
    QStringList names;
    if (!m_db)
        return names;
    // pragma_table_info takes the table name as a bound value.
    auto q = const_cast<SqliteDb*>(this)->prepare(
        QStringLiteral("SELECT name FROM pragma_table_info(?1) ORDER BY cid"));
    q.bind(1, table);
    while (q.step())
        names << q.getText(0);
    return names;
}

void SqliteDb::backupTo(SqliteDb& target)
{
    if (!m_db || !target.m_db)
        throwError(QStringLiteral("backup"));
    sqlite3_backup* backup = sqlite3_backup_init(target.m_db, "main", m_db, "main");
    if (!backup)
        target.throwError(QStringLiteral("backup"));
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        // The copy could not be written: the open file is intact.
        const QString& failed = isWriteFailure(rc) ? target.m_shownName : m_shownName;
        throwFailure(failed, rc, QString::fromUtf8(sqlite3_errstr(rc)));
    }
}

void SqliteDb::saveCopyAs(const QString& path)
{
    if (!m_db)
        throwError(QStringLiteral("backup"));
    checkIntegrity(IntegrityCheck::Full);
    ReplacementFile replacement(path);
    {
        SqliteDb copy;
        copy.open(replacement.path(), OpenMode::ReadWriteCreate);
        copy.setShownName(path);
        backupTo(copy);
    }
    replacement.commit();
}

bool SqliteDb::isHeldOpen(const QString& path)
{
    const std::optional<struct stat> st = statOf(path);
    if (!st)
        return false;
    const std::lock_guard lock(openFilesMutex());
    return holderOf(*st) != nullptr;
}

void SqliteDb::copyFile(const QString& source, const QString& target)
{
    if (IsSameFile(source, target) ||
        QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        throw KestruneError(CatalogueText(TextNo::kCopyOntoItself,
                                          QStringLiteral("Un archivo no se puede copiar sobre sí mismo: %1"))
                                .arg(source));
    SqliteDb db;
    db.open(source, OpenMode::ReadOnly);
    db.saveCopyAs(target);
}

namespace {

// How far a VACUUM INTO has come, told to its caller every kWorkPerTick
// instructions of the library; what the caller throws is kept here and the
// library told to stop (an exception must not pass through its frames).
constexpr int kWorkPerTick = 64;

struct VacuumTicks {
    const std::function<void(double)>& Tick;
    double Estimate = 1;
    int64_t Work = 0;
    std::exception_ptr Error;
};

int onVacuumProgress(void* context)
{
    auto* ticks = static_cast<VacuumTicks*>(context);
    ticks->Work += kWorkPerTick;
    try {
        ticks->Tick(std::min(0.99, double(ticks->Work) / ticks->Estimate));
    } catch (...) {
        ticks->Error = std::current_exception();
        return 1;
    }
    return 0;
}

// The instructions a VACUUM of db runs, as the library (3.40) runs them:
// some 150 per object of the schema, then about 5 per row copied and 4 per
// entry of each index.
double vacuumWorkOf(sqlite3* db, const QString& path)
{
    double work = 0;
    Statement objects(db, "SELECT count(*) FROM sqlite_master", path);
    if (objects.row())
        work += 150.0 * objects.integer(0);
    Statement tables(db,
                     "SELECT l.name, (SELECT count(*) FROM pragma_index_list(l.name)) "
                     "FROM pragma_table_list l WHERE l.schema = 'main' AND l.type = 'table'",
                     path);
    while (tables.row()) {
        QString quoted = tables.text(0);
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        Statement rows(db, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(quoted).toUtf8(), path);
        if (rows.row())
            work += double(rows.integer64(0)) * (5.0 + 4.0 * tables.integer(1));
    }
    return std::max(1.0, work);
}

} // namespace

void SqliteDb::vacuumInto(const QString& path, const std::function<void(double share)>& tick)
{
    if (!m_db)
        throwError(QStringLiteral("vacuum"));
    VacuumTicks ticks{tick, vacuumWorkOf(m_db, m_shownName), 0, nullptr};
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "VACUUM INTO ?1", -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        throwError(QStringLiteral("vacuum"));
    const QByteArray target = QFile::encodeName(path);
    sqlite3_bind_text(stmt, 1, target.constData(), int(target.size()), SQLITE_TRANSIENT);
    sqlite3_progress_handler(m_db, kWorkPerTick, onVacuumProgress, &ticks);
    rc = sqlite3_step(stmt);
    const QString text = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    sqlite3_finalize(stmt);
    if (ticks.Error)
        std::rethrow_exception(ticks.Error);
    if (rc != SQLITE_DONE)
        throwFailure(m_shownName, rc, text);
}

void SqliteDb::restoreFrom(SqliteDb& source, const std::function<bool()>& unchanged)
{
    if (!m_db || !source.m_db)
        throwError(QStringLiteral("backup"));
    sqlite3_backup* backup = sqlite3_backup_init(m_db, "main", source.m_db, "main");
    if (!backup)
        throwError(QStringLiteral("backup"));
    // No page yet: the first step only takes the write lock on this file
    // (the connection's busy wait applies, as for a statement).
    int rc = sqlite3_backup_step(backup, 0);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        sqlite3_backup_finish(backup);
        throwFailure(m_shownName, rc, QString::fromUtf8(sqlite3_errstr(rc)));
    }
    if (!unchanged()) {
        sqlite3_backup_finish(backup);
        throw FileInUseError(m_shownName, SQLITE_BUSY);
    }
    rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throwFailure(m_shownName, rc, QString::fromUtf8(sqlite3_errstr(rc)));
}

bool SqliteDb::hasRowKeys(const QString& table) const
{
    if (!m_db)
        return false;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = QStringLiteral("SELECT rowid FROM \"%1\" LIMIT 0").arg(table).toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, sql.constData(), -1, &stmt, nullptr);
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK;
}

QByteArray SqliteDb::changeCounter() const { return m_db ? readThrough(m_db, 24, 4) : QByteArray(); }

// ---------------------------------------------------------------------------

SqliteQuery::SqliteQuery(const SqliteDb* db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}

SqliteQuery::~SqliteQuery() { sqlite3_finalize(m_stmt); }

SqliteQuery::SqliteQuery(SqliteQuery&& other) noexcept
    : m_db(other.m_db), m_stmt(std::exchange(other.m_stmt, nullptr)), m_texts(std::move(other.m_texts))
{}

SqliteQuery& SqliteQuery::operator=(SqliteQuery&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = std::exchange(other.m_stmt, nullptr);
        // The texts move with their buffers: the statement's pointers stay good.
        m_texts = std::move(other.m_texts);
    }
    return *this;
}

void SqliteQuery::check(int rc, const char* what) const
{
    if (rc != SQLITE_OK)
        m_db->throwError(QString::fromLatin1(what));
}

SqliteQuery& SqliteQuery::bind(int index, int value)
{
    check(sqlite3_bind_int(m_stmt, index, value), "bind");
    return *this;
}

SqliteQuery& SqliteQuery::bind(int index, int64_t value)
{
    check(sqlite3_bind_int64(m_stmt, index, value), "bind");
    return *this;
}

SqliteQuery& SqliteQuery::bind(int index, double value)
{
    check(sqlite3_bind_double(m_stmt, index, value), "bind");
    return *this;
}

SqliteQuery& SqliteQuery::bind(int index, const QString& value)
{
    if (value.isNull())
        return bindNull(index);
    if (index < 1 || index > sqlite3_bind_parameter_count(m_stmt))
        return bindNull(index); // the library's own range error
    if (m_texts.size() <= size_t(index))
        m_texts.resize(size_t(index) + 1);
    QByteArray& utf8 = m_texts[size_t(index)];
    utf8 = value.toUtf8();
    check(sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_STATIC), "bind");
    return *this;
}

SqliteQuery& SqliteQuery::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt, index), "bind");
    return *this;
}

int SqliteQuery::parameterIndex(const QString& name) const
{
    const int index = sqlite3_bind_parameter_index(m_stmt, name.toUtf8().constData());
    if (index == 0)
        throw SqliteError(QStringLiteral("no parameter named %1").arg(name), SQLITE_RANGE);
    return index;
}

SqliteQuery& SqliteQuery::bind(const QString& name, int value) { return bind(parameterIndex(name), value); }
SqliteQuery& SqliteQuery::bind(const QString& name, int64_t value)
{
    return bind(parameterIndex(name), value);
}
SqliteQuery& SqliteQuery::bind(const QString& name, double value)
{
    return bind(parameterIndex(name), value);
}
SqliteQuery& SqliteQuery::bind(const QString& name, const QString& value)
{
    return bind(parameterIndex(name), value);
}

bool SqliteQuery::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString text = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt)));
    sqlite3_reset(m_stmt);
    throwFailure(m_db ? m_db->shownName() : QString(), rc, text);
}

void SqliteQuery::run()
{
    while (step()) {
    }
}

void SqliteQuery::reset() { sqlite3_reset(m_stmt); }

void SqliteQuery::clearBindings() { sqlite3_clear_bindings(m_stmt); }

int SqliteQuery::columnCount() const { return sqlite3_column_count(m_stmt); }

QString SqliteQuery::columnName(int col) const { return QString::fromUtf8(sqlite3_column_name(m_stmt, col)); }

bool SqliteQuery::isNull(int col) const { return sqlite3_column_type(m_stmt, col) == SQLITE_NULL; }

int SqliteQuery::getInt(int col, int def) const
{
    return isNull(col) ? def : sqlite3_column_int(m_stmt, col);
}

int64_t SqliteQuery::getInt64(int col, int64_t def) const
{
    return isNull(col) ? def : sqlite3_column_int64(m_stmt, col);
}

double SqliteQuery::getDouble(int col, double def) const
{
    return isNull(col) ? def : sqlite3_column_double(m_stmt, col);
}

QString SqliteQuery::getText(int col, const QString& def) const
{
    if (isNull(col))
        return def;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, col));
}

QByteArrayView SqliteQuery::getUtf8(int col) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col));
    return text ? QByteArrayView(text, sqlite3_column_bytes(m_stmt, col)) : QByteArrayView();
}

// ---------------------------------------------------------------------------

SqliteCachedQuery::SqliteCachedQuery(SqliteQuery&& own)
    : m_own(std::move(own)), m_query(&m_own), m_leased(nullptr)
{}

SqliteCachedQuery::~SqliteCachedQuery()
{
    if (m_leased) {
        m_query->reset();
        *m_leased = false;
    }
}

// ---------------------------------------------------------------------------

SqliteTransaction::SqliteTransaction(SqliteDb& db) : m_db(db) { m_db.exec(QStringLiteral("BEGIN")); }

SqliteTransaction::~SqliteTransaction()
{
    if (!m_done && m_db.isOpen())
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit()
{
    m_db.exec(QStringLiteral("COMMIT"));
    m_done = true;
}
