/*
 * Keeps chart-setup files, SQLite databases with a header row in InfoCfgRdx and value tables CT0,
 * CT1 and so on, whose number is the header's NoTable. LoadCfgRdxFile reads a whole file into a
 * TParametrosCfgRdx, whose getters turn the stored texts into typed values. Changing a value in
 * memory and writing it to the file are separate steps: setValue does the first, WriteCfgRdxValues
 * the second. Functions that add, copy or delete tables change the tables and NoTable inside one
 * transaction, because the loader trusts that count to find them.
 */
#include "model/KSTR_CfgRdx.h"

#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"
#include "model/KSTR_SetupDb.h"
#include "platform/KestruneError.h"
#include "platform/Numbers.h"
#include "platform/Progress.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace {

// The SQL texts below also spell this name out, so a change here has to be made there too.
const QString kInfoTable = QStringLiteral("InfoCfgRdx");
const QString kZero = QStringLiteral("0");

// The header columns, in the order of the CREATE text.
const QStringList kInfoColumns = {
    QStringLiteral("NamePlantilla"), QStringLiteral("Protect"),  QStringLiteral("Grupo"),
    QStringLiteral("FileVersion"),   QStringLiteral("FileDesc"), QStringLiteral("FileAutor"),
    QStringLiteral("FileWeb"),       QStringLiteral("FileMail"), QStringLiteral("FileDateMake"),
    QStringLiteral("FileDateEdit"),  QStringLiteral("NoTable"),
};

} // namespace

// ---------------------------------------------------------------------------
// The tables of a chart-setup file

QString CfgRdxInfoTableSql()
{
    return QStringList{
        QStringLiteral("CREATE TABLE %1 (").arg(kInfoTable),
        QStringLiteral("NamePlantilla\tVARCHAR(50),"),
        QStringLiteral("Protect\tINTEGER,"),
        QStringLiteral("Grupo\tINTEGER,"),
        QStringLiteral("FileVersion\tVARCHAR(10),"),
        QStringLiteral("FileDesc\tVARCHAR(500),"),
        QStringLiteral("FileAutor\tVARCHAR(100),"),
        QStringLiteral("FileWeb\t\tVARCHAR(100),"),
        QStringLiteral("FileMail\tVARCHAR(50),"),
        QStringLiteral("FileDateMake\tVARCHAR(50),"),
        QStringLiteral("FileDateEdit\tVARCHAR(50),"),
        QStringLiteral("NoTable\tINTEGER"),
        QStringLiteral(");"),
    }
        .join(QLatin1Char('\n'));
}

// Every kind of value is kept as text, and IdField has no unique constraint, so a table may hold
// an id twice or not at all; readTableValues and ValueWriter deal with both.
QString CfgRdxValueTableSql(const QString& name)
{
    return QStringLiteral("CREATE TABLE %1(IdField INTEGER,ValorField VARCHAR(20));").arg(name);
}

namespace {

// Table names are made here only, from a number: "CT" + k.
QString tableName(int k) { return QStringLiteral("CT%1").arg(k); }

// A number kept as text in the header (day counts): "." written, either read.
double storedNumber(const QString& text) { return StrToFloatAnySepDef(text, 0.0); }

QString integerText(int64_t value) { return QString::number(value); }

TDMRdx& unit() { return DMRdx(); }

// The file named by the options at the moment of the call. The functions that change tables or the
// header work on this file, not on setup.FileName.
const QString& currentRdxFile() { return unit().AppOpcionesCurrent.RdxFile; }

// The table count of column col of a header row: a count that is negative
// or beyond what an int holds (a damaged header) is the format error.
int tableCountAt(const SqliteQuery& q, int col, const QString& path)
{
    const int64_t count = q.getInt64(col, 0);
    // Checked while still 64 bits wide: 4294967297 narrowed to an int would typically become 1 and
    // pass for a real count.
    if (count < 0 || count > std::numeric_limits<int>::max())
        throw FormatError(path);
    return static_cast<int>(count);
}

// The number of tables the connected file's header names.
int fileTableCount(SqliteDb& db)
{
    // The row with the lowest rowid is the header; further rows are ignored by every reader here,
    // which all use the same order.
    auto q = db.prepare(QStringLiteral("SELECT NoTable FROM InfoCfgRdx ORDER BY rowid LIMIT 1"));
    if (!q.step())
        throw FormatError(db.fileName());
    return tableCountAt(q, 0, db.fileName());
}

// Sets NoTable without a WHERE, so it reaches whatever header row the readers pick. The edit date
// moves only on request: deleting a table asks for it, adding one does not.
void setFileTableCount(SqliteDb& db, int count, bool touchEditDate)
{
    auto q = db.prepare(touchEditDate
                            ? QStringLiteral("UPDATE OR ABORT InfoCfgRdx SET NoTable = ?1, FileDateEdit = ?2")
                            : QStringLiteral("UPDATE OR ABORT InfoCfgRdx SET NoTable = ?1"));
    q.bind(1, count);
    // ?2 exists only in the longer statement, so it is bound only for that one.
    if (touchEditDate)
        q.bind(2, FloatToText(NowDayCount()));
    q.run();
}

// The 452 values of table k of the connected file: parameter n from the row
// whose IdField is n (the first such row), "0" for a missing row or a NULL.
QStringList readTableValues(SqliteDb& db, int k)
{
    if (!db.tableExists(tableName(k)))
        throw FormatError(db.fileName());
    db.requireColumns(tableName(k), {QStringLiteral("IdField"), QStringLiteral("ValorField")});
    // Starting from "0" covers missing rows and NULLs at once. The BETWEEN in the query keeps
    // every id within 0 to 451, which is why the two lists are indexed without a further check.
    QStringList values(kCfgRdxParamCount, kZero);
    std::vector<bool> seen(kCfgRdxParamCount, false);
    auto q = db.prepare(QStringLiteral("SELECT IdField, ValorField FROM %1 "
                                       "WHERE IdField BETWEEN 0 AND ?1 ORDER BY IdField, rowid")
                            .arg(tableName(k)));
    q.bind(1, kCfgRdxParamCount - 1);
    while (q.step()) {
        const int id = q.getInt(0);
        if (seen[id])
            continue;
        // Marked before the NULL test, so the first row decides even when it is empty: rows (5,
        // NULL) and (5, "7") give "0" for id 5.
        seen[id] = true;
        if (!q.isNull(1))
            values[id] = q.getText(1);
    }
    return values;
}

// Percentage for the progress captions, cut to a whole number: i = 0 gives 200 / 451, so 0; i =
// 225 gives 22700 / 451, so 50; i = 449 gives exactly 100, and the last two steps stay at 100.
int percentOf(int i) { return static_cast<int>(Trunc((i * 100.0 + 200.0) / 451.0)); }

// Writes values into the rows of a table of the connected file: the row
// whose IdField is the id, inserted when the table lacks it.
class ValueWriter {
public:
    // Both statements are prepared once and reused for each value. The table name goes into the
    // text because SQL parameters cannot stand for names; db is held by reference and must outlive
    // the writer.
    ValueWriter(SqliteDb& db, const QString& table)
        : m_db(db),
          m_update(db.prepare(
              QStringLiteral("UPDATE OR ABORT %1 SET ValorField = ?2 WHERE IdField = ?1").arg(table))),
          m_insert(db.prepare(
              QStringLiteral("INSERT OR ABORT INTO %1 (IdField, ValorField) VALUES (?1, ?2)").arg(table)))
    {}

    void write(int id, const QString& value)
    {
        m_update.bind(1, id).bind(2, value);
        m_update.run();
        m_update.reset();
        // The count belongs to the last finished INSERT, UPDATE or DELETE, so it is read before
        // anything else runs. SQLite counts matched rows even when the value stays the same, so 0
        // really means that the id has no row.
        if (m_db.changes() == 0) {
            m_insert.bind(1, id).bind(2, value);
            m_insert.run();
            m_insert.reset();
        }
    }

private:
    SqliteDb& m_db;
    SqliteQuery m_update;
    SqliteQuery m_insert;
};

// Creates the empty value table after the n tables of a file and counts
// it in the header; gives its name.
QString appendEmptyTable(SqliteDb& db, int n)
{
    // Tables count from 0, so the present count is the next free number: a file with CT0 and CT1
    // gets CT2 and NoTable 3. A leftover table of that name makes the CREATE fail instead of being
    // reused.
    const QString name = tableName(n);
    db.exec(CfgRdxValueTableSql(name));
    setFileTableCount(db, n + 1, false);
    return name;
}

// Creates table "CT<n>" (n = the file's NoTable) of 452 "0" and counts it in
// the header. Runs inside the caller's transaction.
QString addTable(SqliteDb& db, IProgress* progress)
{
    const QString name = appendEmptyTable(db, fileTableCount(db));

    auto caption = [&](int i) {
        return QStringLiteral("%1 %2  (%3%)")
            .arg(QStringLiteral("Creando plantilla"), name)
            .arg(percentOf(i));
    };
    // Stands in when no progress is given, so the loop needs no null test. Declared before the
    // scope, it is destroyed after it.
    NullProgress none;
    ProgressScope scope(progress ? *progress : none, kCfgRdxParamCount - 1, caption(0));
    auto insert =
        db.prepare(QStringLiteral("INSERT OR ABORT INTO %1 (IdField, ValorField) VALUES (?1, ?2)").arg(name));
    for (int i = 0; i < kCfgRdxParamCount; ++i) {
        insert.bind(1, i).bind(2, kZero);
        insert.run();
        insert.reset();
        scope->step(caption(i));
    }
    return name;
}

// Writes the header table and its single row with placeholder texts. NoTable is not among the
// columns and stays NULL until addTable, which must follow, writes the count. Both dates take the
// same text, so a new file shows equal creation and edit dates.
void insertNewHeader(SqliteDb& db, bool authorMode)
{
    db.exec(CfgRdxInfoTableSql());
    const QString now = FloatToText(NowDayCount());
    auto q = db.prepare(QStringLiteral(
        "INSERT OR ABORT INTO InfoCfgRdx (NamePlantilla, Protect, Grupo, FileDesc, FileAutor, FileVersion, "
        "FileDateMake, FileDateEdit, FileWeb, FileMail) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"));
    q.bind(1, QStringLiteral("Nombre plantilla"))
        .bind(2, authorMode ? 1 : 0)
        .bind(3, 0)
        .bind(4, QStringLiteral("Descripción de la plantilla"))
        .bind(5, QStringLiteral("autor"))
        .bind(6, QStringLiteral("1.00.00"))
        .bind(7, now)
        .bind(8, now)
        .bind(9, QStringLiteral("página web autor"))
        .bind(10, QStringLiteral("email autor"));
    q.run();
}

} // namespace

// ---------------------------------------------------------------------------
// TParametrosCfgRdx

TParametrosCfgRdx::TParametrosCfgRdx()
{
    // Only the points 0 to 6 start with their flag set, while all cusps do. LoadCfgRdxFile leaves
    // both lists alone, so these defaults hold until other code changes them.
    Items.resize(kPointCount);
    for (int i = 0; i < kPointCount; ++i)
        Items[i] = TDataRoot{i, i <= 6};
    Cusps.resize(kCuspCount);
    for (int i = 0; i < kCuspCount; ++i)
        Cusps[i] = TDataRoot{i, true};
}

// A table number out of range reads the first table, and an id out of range or an empty setup
// gives "0". With three tables loaded, table 7 answers from CT0. setValue does not fall back in
// this way, it refuses.
QString TParametrosCfgRdx::getText(int table, int id) const
{
    if (Tables.empty())
        return kZero;
    const QStringList& values =
        (table >= 0 && table < static_cast<int>(Tables.size())) ? Tables[table] : Tables.front();
    if (id < 0 || id >= values.size())
        return kZero;
    return values[id];
}

// Only the number 1 is true; 0, 2 or -1 read as false.
bool TParametrosCfgRdx::getBool(int table, int id) const { return StrToIntStrict(getText(table, id)) == 1; }

int TParametrosCfgRdx::getInt(int table, int id) const { return StrToIntStrict(getText(table, id)); }

double TParametrosCfgRdx::getFloat(int table, int id) const { return StrToFloatAnySep(getText(table, id)); }

// The stored text carries no type, so the caller has to name the one the parameter was written
// with. An unknown type gives an invalid QVariant.
QVariant TParametrosCfgRdx::GetValue(int type, int table, int id) const
{
    switch (type) {
    case kCfgRdxBool: return getBool(table, id);
    case kCfgRdxInt: return getInt(table, id);
    case kCfgRdxFloat: return getFloat(table, id);
    case kCfgRdxText: return getText(table, id);
    default: return QVariant();
    }
}

// Changes the loaded copy only: neither the file nor Modified is touched. Returns false and
// changes nothing for a table, id or type that does not exist. A value that QVariant cannot
// convert to a number is stored as 0.
bool TParametrosCfgRdx::setValue(int table, int id, int type, const QVariant& value)
{
    if (table < 0 || table >= static_cast<int>(Tables.size()))
        return false;
    QStringList& values = Tables[table];
    if (id < 0 || id >= values.size())
        return false;
    switch (type) {
    case kCfgRdxBool: values[id] = value.toBool() ? QStringLiteral("1") : kZero; return true;
    case kCfgRdxInt: values[id] = integerText(value.toLongLong()); return true;
    case kCfgRdxFloat: values[id] = FloatToText(value.toDouble()); return true;
    case kCfgRdxText: values[id] = value.toString(); return true;
    default: return false;
    }
}

bool SetCfgRdxValue(int table, int id, int type, const QVariant& value)
{
    return unit().ParametrosCfgRdx.setValue(table, id, type, value);
}

// The ends of both ranges count as colors: 253 and 305 do, 254 and 304 do not.
bool IsColorParam(int id) { return (id >= 108 && id <= 253) || (id >= 305 && id <= 355) || id == 424; }

// ---------------------------------------------------------------------------
// Files

void OpenSQLiteFile(SqliteDb& connection, const QString& path)
{
    // The shared connection may still hold another file, so it is closed first. Afterwards it
    // stays open for the caller.
    connection.close();
    connection.open(path, SqliteDb::OpenMode::ReadWrite);
}

void OpenCfgRdxDatabase()
{
    SqliteDb& db = unit().DBCfgRdx;
    OpenSQLiteFile(db, currentRdxFile());
    try {
        // A file that fails the check must not stay open on the shared connection, so it is closed
        // before the same exception goes on to the caller.
        RequireSetupFileFormat(db);
    } catch (...) {
        db.close();
        throw;
    }
}

// Reads everything into a local object first, so an exception while reading leaves setup as it
// was. It does not set the options' RdxFile: the caller must make that name the same path before
// adding tables, writing values or saving the header, or those calls work on another file.
void LoadCfgRdxFile(TParametrosCfgRdx& setup, const QString& path)
{
    const bool authorMode = unit().AppOpcionesCurrent.AuthorMode;
    TParametrosCfgRdx loaded;
    ReadingFile(path, [&] {
        ScopedConnection connection(unit().DBCfgRdx, path, SqliteDb::OpenMode::ReadOnly, {kInfoTable});
        SqliteDb& db = connection.db();
        db.requireColumns(kInfoTable, kInfoColumns);
        auto q = db.prepare(QStringLiteral(
            "SELECT NoTable, Grupo, NamePlantilla, FileDesc, FileAutor, Protect, FileVersion, "
            "FileWeb, FileMail, FileDateMake, FileDateEdit FROM InfoCfgRdx ORDER BY rowid LIMIT 1"));
        if (!q.step())
            throw FormatError(path);
        loaded.NoTable = tableCountAt(q, 0, path);
        loaded.Grupo = q.getInt(1);
        loaded.NamePlantilla = q.getText(2);
        loaded.FileDesc = q.getText(3);
        loaded.FileAutor = q.getText(4);
        // In author mode a setup is never treated as protected, even when the file stores 1.
        loaded.Protect = !authorMode && q.getInt(5) == 1;
        loaded.FileVersion = q.getText(6);
        loaded.FileWeb = q.getText(7);
        loaded.FileMail = q.getText(8);
        loaded.FileDateMake = storedNumber(q.getText(9));
        loaded.FileDateEdit = storedNumber(q.getText(10));
        // One missing table among those counted ends the whole load with an exception. A count of
        // 0 leaves Tables empty, and the getters then answer "0".
        for (int k = 0; k < loaded.NoTable; ++k)
            loaded.Tables.push_back(readTableValues(db, k));
    });

    // Copied field by field because loaded also holds the constructor's Items and Cusps; assigning
    // it whole would reset the current ones.
    setup.Protect = loaded.Protect;
    setup.Modified = false;
    setup.FileName = path;
    setup.NamePlantilla = loaded.NamePlantilla;
    setup.FileDesc = loaded.FileDesc;
    setup.FileAutor = loaded.FileAutor;
    setup.FileVersion = loaded.FileVersion;
    setup.FileWeb = loaded.FileWeb;
    setup.FileMail = loaded.FileMail;
    setup.Grupo = loaded.Grupo;
    setup.NoTable = loaded.NoTable;
    setup.FileDateMake = loaded.FileDateMake;
    setup.FileDateEdit = loaded.FileDateEdit;
    setup.Tables = std::move(loaded.Tables);
}

void CreateCfgRdxFile(const QString& path, IProgress* progress)
{
    const bool authorMode = unit().AppOpcionesCurrent.AuthorMode;
    CreateSqliteFileWhole(path, [&](SqliteDb& db) {
        // The header has to come first, since addTable reads its row and updates its count. The
        // finished file has the one table CT0 and NoTable 1.
        insertNewHeader(db, authorMode);
        addTable(db, progress);
    });
}

void CreateCfgRdxFile(IProgress* progress) { CreateCfgRdxFile(currentRdxFile(), progress); }

// A missing file is created and then read back like any other, so memory is filled from the file
// in both cases. The progress serves the creation only.
void OpenCfgRdxFile(const QString& path, IProgress* progress)
{
    if (!QFileInfo::exists(path))
        CreateCfgRdxFile(path, progress);
    LoadCfgRdxFile(unit().ParametrosCfgRdx, path);
}

// Changes the file only. The loaded setup keeps its old NoTable, and SaveCfgRdxHeader refuses to
// write until the file is loaded again.
QString AddCfgRdxTable(IProgress* progress)
{
    ScopedConnection connection(unit().DBCfgRdx, currentRdxFile(), SqliteDb::OpenMode::ReadWrite,
                                {kInfoTable});
    SqliteTransaction transaction(connection.db());
    const QString name = addTable(connection.db(), progress);
    transaction.commit();
    return name;
}

// Copies the values of one table over another, or into a new last table when to is -1. Ids missing
// in the source arrive as "0". Like AddCfgRdxTable, it leaves the loaded setup unchanged.
void CopyCfgRdxTable(int from, int to, IProgress* progress)
{
    ScopedConnection connection(unit().DBCfgRdx, currentRdxFile(), SqliteDb::OpenMode::ReadWrite,
                                {kInfoTable});
    SqliteDb& db = connection.db();
    SqliteTransaction transaction(db);
    const int n = fileTableCount(db);
    const bool fromMissing = from < 0 || from >= n;
    // With n = 3, from may be 0 to 2 and to may be -1 to 2. When both are wrong, the message names
    // from.
    if (fromMissing || to < -1 || to >= n)
        throw KestruneError(
            QStringLiteral("La tabla %1 no existe en %2.")
                .arg(tableName(fromMissing ? from : to), QFileInfo(db.fileName()).fileName()));
    const QStringList source = readTableValues(db, from);

    const bool newTable = to == -1;
    // A new table is empty, so the writer inserts each row; in an existing one it updates the rows
    // and inserts only those that are lacking.
    const QString target = newTable ? appendEmptyTable(db, n) : tableName(to);
    ValueWriter writer(db, target);

    auto caption = [&](int i) {
        // The copy caption counts tables from 1: from 0 and to 2 read "CT1 -> CT3", so these are
        // not the table names in the file.
        return newTable ? QStringLiteral("%1  %2%3  (%4%)")
                              .arg(GetLangText(70), QStringLiteral("CT"))
                              .arg(n)
                              .arg(percentOf(i))
                        : QStringLiteral("%1  %2%3 -> %4%5  (%6%)")
                              .arg(GetLangText(69), QStringLiteral("CT"))
                              .arg(from + 1)
                              .arg(QStringLiteral("CT"))
                              .arg(to + 1)
                              .arg(percentOf(i));
    };
    NullProgress none;
    ProgressScope scope(progress ? *progress : none, kCfgRdxParamCount - 1, caption(0));
    for (int i = 0; i < kCfgRdxParamCount; ++i) {
        writer.write(i, source[i]);
        scope->step(caption(i));
    }
    transaction.commit();
}

// Writes the given pairs to the file, not to the loaded setup. afterEach runs inside the open
// transaction, so an exception from it leaves before the commit.
void WriteCfgRdxValues(int table, const std::vector<std::pair<int, QString>>& values,
                       const std::function<void()>& afterEach)
{
    ScopedConnection connection(unit().DBCfgRdx, currentRdxFile(), SqliteDb::OpenMode::ReadWrite,
                                {kInfoTable});
    SqliteDb& db = connection.db();
    SqliteTransaction transaction(db);
    if (table < 0 || table >= fileTableCount(db) || !db.tableExists(tableName(table)))
        throw KestruneError(QStringLiteral("La tabla %1 no existe en %2.")
                                .arg(tableName(table), QFileInfo(db.fileName()).fileName()));
    ValueWriter writer(db, tableName(table));
    for (const auto& [id, value] : values) {
        if (id >= 0 && id < kCfgRdxParamCount)
            writer.write(id, value);
        // Called for a pair with an id out of range too, although nothing is written for it, so a
        // caller counting steps reaches values.size().
        if (afterEach)
            afterEach();
    }
    transaction.commit();
}

void DeleteCfgRdxTable(int k)
{
    TParametrosCfgRdx& setup = unit().ParametrosCfgRdx;
    ScopedConnection connection(unit().DBCfgRdx, currentRdxFile(), SqliteDb::OpenMode::ReadWrite,
                                {kInfoTable});
    SqliteDb& db = connection.db();
    SqliteTransaction transaction(db);
    const int n = fileTableCount(db);
    // Names must run from CT0 to CT(n-1) without a gap: dropping CT1 of three would leave CT2, and
    // the loader would look for CT1 in vain. With n = 3 only k = 2 passes; with n = 1 nothing
    // does.
    if (k != n - 1 || n <= 1)
        throw KestruneError(
            QStringLiteral("Sólo se puede borrar la última tabla (CT%1) y nunca la única.").arg(n - 1));
    db.exec(QStringLiteral("DROP TABLE %1").arg(tableName(k)));
    setFileTableCount(db, n - 1, true);
    transaction.commit();

    // Memory follows only after the commit, so a failed deletion leaves the loaded setup intact.
    // The size test keeps resize from adding empty tables when fewer were loaded.
    setup.NoTable = n - 1;
    if (static_cast<int>(setup.Tables.size()) > setup.NoTable)
        setup.Tables.resize(setup.NoTable);
}

void SaveCfgRdxHeader()
{
    TParametrosCfgRdx& setup = unit().ParametrosCfgRdx;
    const bool authorMode = unit().AppOpcionesCurrent.AuthorMode;
    ScopedConnection connection(unit().DBCfgRdx, currentRdxFile(), SqliteDb::OpenMode::ReadWrite,
                                {kInfoTable});
    SqliteDb& db = connection.db();
    SqliteTransaction transaction(db);
    const int n = fileTableCount(db);
    // NoTable is written back below, so a differing count would hide existing tables or name
    // absent ones. This happens when a table was added since the load or the current file is not
    // the loaded one.
    if (n != setup.NoTable)
        throw KestruneError(QStringLiteral("No se guardó la cabecera: el archivo %1 tiene %2 tablas y la "
                                           "plantilla abierta %3.")
                                .arg(QFileInfo(db.fileName()).fileName())
                                .arg(n)
                                .arg(setup.NoTable));
    const double now = NowDayCount();
    auto q = db.prepare(QStringLiteral(
        "UPDATE OR ABORT InfoCfgRdx SET NamePlantilla = ?1, Protect = ?2, NoTable = ?3, Grupo = ?4, "
        "FileDesc = ?5, FileAutor = ?6, FileVersion = ?7, FileWeb = ?8, FileMail = ?9, FileDateEdit = ?10"));
    // Protect comes from the mode and not from setup.Protect, which is always false after a load
    // in author mode. Saving there stores 1, saving elsewhere stores 0. FileDateMake is left out,
    // so the creation date stays.
    q.bind(1, setup.NamePlantilla)
        .bind(2, authorMode ? 1 : 0)
        .bind(3, setup.NoTable)
        .bind(4, setup.Grupo)
        .bind(5, setup.FileDesc)
        .bind(6, setup.FileAutor)
        .bind(7, setup.FileVersion)
        .bind(8, setup.FileWeb)
        .bind(9, setup.FileMail)
        .bind(10, FloatToText(now));
    q.run();
    transaction.commit();
    // Cleared only once the commit is through, so a failed save still counts as modified. The edit
    // date takes the same moment that was written to the file.
    setup.Modified = false;
    setup.FileDateEdit = now;
}

std::pair<int, QString> ReadCfgRdxGroupAndName(const QString& fileName)
{
    const TDMRdx& d = unit();
    // The parts are joined as they are, so both folder parts must bring their own separators.
    const QString path = d.AppOpcionesCurrent.DataFolder + d.PathRdx + fileName;
    std::pair<int, QString> result;
    ReadingFile(path, [&] {
        // A connection of its own, so looking through files does not disturb what the shared one
        // has open.
        SqliteDb db;
        db.open(path, SqliteDb::OpenMode::ReadOnly, {kInfoTable});
        db.requireColumns(kInfoTable, {QStringLiteral("Grupo"), QStringLiteral("NamePlantilla")});
        RequireSetupFileFormat(db);
        auto q =
            db.prepare(QStringLiteral("SELECT Grupo, NamePlantilla FROM InfoCfgRdx ORDER BY rowid LIMIT 1"));
        if (!q.step())
            throw FormatError(path);
        result = {q.getInt(0), q.getText(1)};
    });
    return result;
}

std::vector<std::pair<QString, QString>> ListCfgRdxFilesOfGroup(int group)
{
    const TDMRdx& d = unit();
    std::vector<std::pair<QString, QString>> files;
    for (const QString& file :
         ListFilesByMask(d.AppOpcionesCurrent.DataFolder + d.PathRdx, QStringLiteral("*.rdx"))) {
        // Caught per file, so one unusable file does not end the list. Exceptions of other types
        // still reach the caller.
        try {
            const auto [fileGroup, name] = ReadCfgRdxGroupAndName(file);
            if (fileGroup == group)
                files.emplace_back(file, name);
        } catch (const KestruneError&) {
            // Not a chart-setup file: not offered.
        }
    }
    return files;
}
