/*
 * Keeps one report-text database open, with a list of identifiers in memory for each item table.
 * Opening fills the lists, closing empties them, and the row writes reload them once the database
 * call has succeeded. Table and column names are checked against the fixed lists before they enter
 * the SQL; ids and values are bound. m_currentFile is held apart from the connection: it takes the
 * path on opening and keeps it through close().
 */
#include "reports/ReportTextStore.h"

#include "platform/FileUtil.h"
#include "platform/KestruneError.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kNoFile = QStringLiteral("< >");

// The position serves both kBdtItemTables and m_ids, so the two must keep the same order. Reading
// kBdtItemTables at it also gives the fixed spelling used in the SQL.
int TableSlot(const QString& table)
{
    for (int i = 0; i < kBdtItemTables.size(); ++i)
        if (kBdtItemTables[i].compare(table, Qt::CaseInsensitive) == 0)
            return i;
    throw KestruneError(QStringLiteral("Unknown report table \"%1\"").arg(table));
}

// A column of table in its own spelling (names come only from the fixed lists).
QString KnownColumn(const QString& table, const QString& column)
{
    for (const QString& c : ReportTextDb::columnNames(table))
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return c;
    throw KestruneError(QStringLiteral("Unknown column \"%1\" of table %2").arg(column, table));
}

// Integers and booleans go in as 64-bit integers (true as 1), and types without a case as their
// text. In Qt 6 a QVariant holding an empty QString is not null, so it is bound as text, not as
// NULL.
void BindValue(SqliteQuery& q, int index, const QVariant& v)
{
    if (v.isNull()) {
        q.bindNull(index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool: q.bind(index, static_cast<int64_t>(v.toLongLong())); break;
    case QMetaType::Double: q.bind(index, v.toDouble()); break;
    default: q.bind(index, v.toString()); break;
    }
}

bool SamePath(const QString& a, const QString& b)
{
    // Either test is enough. Comparing absolute paths needs no file on disk, so it also matches a
    // path where nothing exists.
    return IsSameFile(a, b) || QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

const QStringList& GraphModelNames()
{
    // The order is by fives, the A names before the same five with B: soloModA is at 2 and
    // soloModB at 7.
    static const QStringList names = {"elemModA", "natuModA", "soloModA", "grupModA", "signModA",
                                      "elemModB", "natuModB", "soloModB", "grupModB", "signModB",
                                      "tipoModA", "clasModA", "aspeModA", "itemModA", "casaModA",
                                      "tipoModB", "clasModB", "aspeModB", "itemModB", "casaModB"};
    return names;
}

QString BdtTableOfKind(const QString& kind)
{
    // The letters and the tables are parallel lists, so a position in one is used in the other. A
    // kind not found gives a null string, not an exception.
    const qsizetype i = kBdtKindLetters.indexOf(kind);
    return i >= 0 ? kBdtItemTables[i] : QString();
}

void ReportTextStore::clearIds()
{
    for (QStringList& list : m_ids)
        list.clear();
}

void ReportTextStore::open(const QString& path)
{
    close();
    // Set before the database is opened, so it holds the requested path even when the open throws;
    // the lists are then empty.
    m_currentFile = path;
    m_db.open(path);
    for (const QString& table : kBdtItemTables)
        reloadIds(table);
}

void ReportTextStore::close()
{
    m_db.close();
    clearIds();
}

void ReportTextStore::createFile(const QString& path)
{
    // The open file must be let go before it is replaced. With another path the present database
    // stays open until the new file is complete, so a failed creation leaves it in use.
    if (isOpen() && SamePath(m_db.fileName(), path))
        close();
    ReportTextDb::createFile(path);
    open(path);
}

void ReportTextStore::saveAs(const QString& path)
{
    if (!isOpen())
        throw KestruneError(QStringLiteral("No report-text database is open."));
    // Row changes are written straight to the open file, so saving onto itself has nothing to do.
    if (SamePath(m_db.fileName(), path))
        return;
    m_db.db().saveCopyAs(path);
    // From here on edits go to the copy, and the earlier file stays as it was.
    open(path);
}

bool ReportTextStore::deleteFile(const QString& path)
{
    // Found out before close(), while the open file's name can still be compared. A path where no
    // file exists counts as deleted.
    const bool wasOpen = isOpen() && SamePath(m_db.fileName(), path);
    if (wasOpen)
        close();
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        // The file is still there: it stays the open one when it opens
        // again, and none is open when it does not.
        if (wasOpen) {
            try {
                open(path);
            } catch (const KestruneError&) {
                close();
                // open() has already put path here before throwing, so the name is reset by hand.
                m_currentFile = kNoFile;
            }
        }
        throw KestruneError(QStringLiteral("Cannot delete %1").arg(path));
    }
    if (wasOpen)
        m_currentFile = kNoFile;
    return wasOpen;
}

// The reference is to the store's own list, whose contents change with the next reload or close.
const QStringList& ReportTextStore::ids(const QString& table) const { return m_ids[TableSlot(table)]; }

void ReportTextStore::reloadIds(const QString& table)
{
    QStringList& list = m_ids[TableSlot(table)];
    list = isOpen() ? m_db.identifierList(table) : QStringList();
}

QString ReportTextStore::LookupValue(const QString& table, const QString& field, const QString& keyField,
                                     const QString& key)
{
    return isOpen() ? m_db.LookupValue(table, field, keyField, key) : QString();
}

// Rows with a NULL identifier are included with "", while ids() leaves them out, so positions in
// the two may differ: with Ids 1 to 3 and a NULL at 2, this gives three rows and ids() two.
std::vector<BdtRow> ReportTextStore::rows(const QString& table)
{
    std::vector<BdtRow> out;
    if (!isOpen())
        return out;
    auto q = m_db.db().prepare(
        QStringLiteral("SELECT Id, Identificador FROM %1 ORDER BY Id").arg(kBdtItemTables[TableSlot(table)]));
    while (q.step())
        out.push_back(BdtRow{q.getInt64(0), q.getText(1, QStringLiteral(""))});
    return out;
}

QVariant ReportTextStore::value(const QString& table, qint64 id, const QString& column)
{
    if (!isOpen())
        return QStringLiteral("");
    const QString t = kBdtItemTables[TableSlot(table)];
    auto q =
        m_db.db().prepare(QStringLiteral("SELECT %1 FROM %2 WHERE Id = ?1").arg(KnownColumn(t, column), t));
    q.bind(1, static_cast<int64_t>(id));
    if (!q.step() || q.isNull(0))
        return QStringLiteral("");
    // Numbers come back as text too: an IsRTF of 1 gives "1".
    return q.getText(0);
}

// Shared by insertRow and insertRows, which check that a database is open and reload the lists
// afterwards.
qint64 ReportTextStore::insertOne(const QString& table, const BdtValues& values)
{
    const QString t = kBdtItemTables[TableSlot(table)];
    QStringList columns, marks;
    for (const auto& [column, v] : values) {
        columns << KnownColumn(t, column);
        marks << QStringLiteral("?");
    }
    // SQLite does not accept an empty column list, hence DEFAULT VALUES. Two values for Constantes
    // give "(Identificador, Descripcion) VALUES (?, ?)", with the marks in the order of values.
    const QString sql =
        columns.isEmpty() ? QStringLiteral("INSERT OR ABORT INTO %1 DEFAULT VALUES").arg(t)
                          : QStringLiteral("INSERT OR ABORT INTO %1 (%2) VALUES (%3)")
                                .arg(t, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // Rows with the same table and columns give the same SQL text, so a long insertRows can reuse
    // the statement.
    auto q = m_db.db().prepareCached(sql);
    for (size_t i = 0; i < values.size(); ++i)
        BindValue(*q, static_cast<int>(i) + 1, values[i].second);
    q->run();
    // Read straight after the insert, since the next one on this connection changes it.
    return m_db.db().lastInsertRowId();
}

qint64 ReportTextStore::insertRow(const QString& table, const BdtValues& values)
{
    if (!isOpen())
        throw KestruneError(QStringLiteral("No report-text database is open."));
    const qint64 id = insertOne(table, values);
    reloadIds(table);
    return id;
}

void ReportTextStore::insertRows(const std::vector<std::pair<QString, BdtValues>>& rows)
{
    if (!isOpen())
        throw KestruneError(QStringLiteral("No report-text database is open."));
    {
        // The rows go in together: an exception in one leaves the block before commit(), and the
        // lists are not reloaded.
        SqliteTransaction transaction(m_db.db());
        for (const auto& [table, values] : rows)
            insertOne(table, values);
        transaction.commit();
    }
    for (const QString& table : kBdtItemTables)
        reloadIds(table);
}

void ReportTextStore::updateRow(const QString& table, qint64 id, const BdtValues& values)
{
    if (!isOpen())
        throw KestruneError(QStringLiteral("No report-text database is open."));
    // Without values the SET clause would be empty, which is not valid SQL.
    if (values.empty())
        return;
    const QString t = kBdtItemTables[TableSlot(table)];
    QStringList sets;
    for (const auto& [column, v] : values)
        sets << KnownColumn(t, column) + QStringLiteral(" = ?");
    auto q = m_db.db().prepare(
        QStringLiteral("UPDATE OR ABORT %1 SET %2 WHERE Id = ?").arg(t, sets.join(QStringLiteral(", "))));
    int i = 1;
    for (const auto& [column, v] : values)
        BindValue(q, i++, v);
    // i has moved past the values, so the id takes the last mark: two values use 1 and 2, the id
    // 3. An id with no row changes nothing and raises no error.
    q.bind(i, static_cast<int64_t>(id));
    q.run();
    reloadIds(table);
}

void ReportTextStore::deleteRow(const QString& table, qint64 id)
{
    if (!isOpen())
        throw KestruneError(QStringLiteral("No report-text database is open."));
    const QString t = kBdtItemTables[TableSlot(table)];
    auto q = m_db.db().prepare(QStringLiteral("DELETE FROM %1 WHERE Id = ?1").arg(t));
    q.bind(1, static_cast<int64_t>(id));
    q.run();
    reloadIds(table);
}

int ReportTextStore::rowCount(const QString& table)
{
    if (!isOpen())
        return 0;
    // Counts rows with a NULL identifier too, so the result can be larger than the size of ids().
    auto q =
        m_db.db().prepare(QStringLiteral("SELECT count(*) FROM %1").arg(kBdtItemTables[TableSlot(table)]));
    return q.step() ? q.getInt(0) : 0;
}
