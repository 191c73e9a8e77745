/*
 * Creates, checks and queries report-text databases from one fixed list of table definitions. A
 * new file is built in a ReplacementFile and put in place after its transaction commits; an
 * existing one is checked in a local SqliteDb and becomes m_db only when all checks pass. Table
 * and column names are replaced by the list's spelling before they enter the SQL, while lookup
 * keys are bound as values.
 */
#include "reports/ReportTextDb.h"

#include "platform/FileUtil.h"

#include <QFile>

namespace {

// The statement is not parsed for its columns, so columns must be kept in step with create by
// hand: name checks and requireColumns go by the list alone.
struct TableDef {
    QString name;
    QString create; // the statement, byte for byte
    QStringList columns;
};

const std::vector<TableDef>& Tables()
{
    // Built once and kept until the program ends, so the pointers and references that FindTable
    // and KnownTable return stay valid. The order here is the order of creation and of
    // tableNames().
    static const std::vector<TableDef> tables = {
        {QStringLiteral("InfoReporte"),
         QStringLiteral(
             "CREATE TABLE InfoReporte\n(\nVersion VARCHAR(5),\nUser VARCHAR(100),\nUso VARCHAR(10),\n"
             "Alcance VARCHAR(10),\nTamano VARCHAR(10),\nDestino VARCHAR(10),\nUserEmail VARCHAR(100),\n"
             "UserUrl VARCHAR(100),\nDescripcion VARCHAR(1000)\n)"),
         {"Version", "User", "Uso", "Alcance", "Tamano", "Destino", "UserEmail", "UserUrl", "Descripcion"}},
        {QStringLiteral("Condiciones"),
         QStringLiteral("CREATE TABLE Condiciones (\nId INTEGER PRIMARY KEY, \nIdentificador VARCHAR(100),\n"
                        "Descripcion VARCHAR(8000),\nCondicion VARCHAR(8000)\n)"),
         {"Id", "Identificador", "Descripcion", "Condicion"}},
        {QStringLiteral("Constantes"),
         QStringLiteral("CREATE TABLE Constantes (\nId INTEGER PRIMARY KEY, \nIdentificador VARCHAR(100),\n"
                        "Descripcion VARCHAR(500)\n)"),
         {"Id", "Identificador", "Descripcion"}},
        {QStringLiteral("Variables"),
         QStringLiteral("CREATE TABLE Variables (\nId INTEGER PRIMARY KEY, \nTipo INTEGER,\nIdAux INTEGER,\n"
                        "IsRTF INTEGER,\nIdentificador VARCHAR(100),\nDescripcion VARCHAR(8000),\n"
                        "Reporte VARCHAR(8000)\n)"),
         {"Id", "Tipo", "IdAux", "IsRTF", "Identificador", "Descripcion", "Reporte"}},
        {QStringLiteral("Imagenes"),
         QStringLiteral("CREATE TABLE Imagenes (\nId INTEGER PRIMARY KEY, \nIdentificador VARCHAR(100),\n"
                        "Parametro VARCHAR(100)\n)"),
         {"Id", "Identificador", "Parametro"}},
    };
    return tables;
}

const TableDef* FindTable(const QString& name)
{
    for (const TableDef& t : Tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// A table or column name from the fixed lists, in its own spelling.
const TableDef& KnownTable(const QString& name)
{
    const TableDef* t = FindTable(name);
    if (!t)
        throw KestruneError(QStringLiteral("Unknown report table \"%1\"").arg(name));
    return *t;
}

// Returns the list's text, not the caller's, so only fixed names reach the SQL: "identificador"
// becomes "Identificador", and a name not in the list throws.
QString KnownColumn(const TableDef& table, const QString& name)
{
    for (const QString& column : table.columns)
        if (column.compare(name, Qt::CaseInsensitive) == 0)
            return column;
    throw KestruneError(QStringLiteral("Unknown column \"%1\" of table %2").arg(name, table.name));
}

} // namespace

const QStringList& ReportTextDb::tableNames()
{
    static const QStringList names = [] {
        QStringList n;
        for (const TableDef& t : Tables())
            n << t.name;
        return n;
    }();
    return names;
}

QString ReportTextDb::createStatement(const QString& table) { return KnownTable(table).create; }

QStringList ReportTextDb::columnNames(const QString& table) { return KnownTable(table).columns; }

void ReportTextDb::createFile(const QString& path)
{
    ReplacementFile replacement(path);
    {
        // This block ends before replacement.commit(), so the transaction and the database object
        // are gone when the finished file takes its place.
        SqliteDb db;
        db.open(replacement.path(), SqliteDb::OpenMode::ReadWrite);
        db.setShownName(path);
        // The tables and the InfoReporte row are committed together; an exception before that also
        // skips replacement.commit().
        SqliteTransaction transaction(db);
        for (const TableDef& t : Tables())
            db.exec(t.create);
        db.exec(QStringLiteral(
            "INSERT OR ABORT INTO InfoReporte (Version, User, Uso, Alcance, Tamano, Destino, "
            "UserEmail, UserUrl, Descripcion) VALUES ('1.00', '', '', '', '', '', '', '', '')"));
        transaction.commit();
    }
    replacement.commit();
}

void ReportTextDb::open(const QString& path)
{
    // The previous database is closed first, so after a failed open none is open.
    close();
    // Opening reads every page, so a file cut short or damaged inside is
    // refused here, not shown later with blank texts.
    SqliteDb db;
    db.open(path, SqliteDb::OpenMode::ReadWrite, tableNames());
    for (const TableDef& t : Tables()) {
        db.requireColumns(t.name, t.columns);
        db.requireTableFormat(t.name, t.create);
    }
    // Reached only when every table has passed both checks; until then m_db stays closed.
    m_db = std::move(db);
}

void ReportTextDb::close() { m_db.close(); }

QString ReportTextDb::LookupValue(const QString& table, const QString& field, const QString& keyField,
                                  const QString& key)
{
    const TableDef& t = KnownTable(table);
    // In the tables with an Id, INTEGER PRIMARY KEY makes Id another name for rowid, so this order
    // picks the lowest Id; InfoReporte has no Id but still has a rowid. For table "constantes",
    // field "descripcion" and keyField "identificador" the text begins "SELECT Descripcion FROM
    // Constantes WHERE Identificador = ?1".
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1 ORDER BY rowid LIMIT 1")
                            .arg(KnownColumn(t, field), t.name, KnownColumn(t, keyField));
    auto q = m_db.prepare(sql);
    q.bind(1, key);
    return q.step() ? q.getText(0, QStringLiteral("")) : QStringLiteral("");
}

QStringList ReportTextDb::identifierList(const QString& table)
{
    const TableDef& t = KnownTable(table);
    // InfoReporte has no such column, so asking for its list throws here.
    const QString column = KnownColumn(t, QStringLiteral("Identificador"));
    // Repeated identifiers are kept, each at its own row's place.
    auto q = m_db.prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL ORDER BY rowid").arg(column, t.name));
    QStringList ids;
    while (q.step())
        ids << q.getText(0);
    return ids;
}

namespace ChartPictureRef {

const QStringList& Sizes()
{
    static const QStringList sizes = {"100", "200", "250", "300", "350", "400", "500", "600", "800", "1000"};
    return sizes;
}

QString Format(const QString& templateFile, int fileKey, int setupKey, int templateId, const QString& size,
               int aspectPreset)
{
    // One arg() call with all the texts replaces the markers in a single pass, so a "%2" inside
    // templateFile is left as it is. Format("Basic", 2, 0, 5, "250", 1) gives
    // "fBasic:c2:r0:p5:s250:a1".
    return QStringLiteral("f%1:c%2:r%3:p%4:s%5:a%6")
        .arg(templateFile, QString::number(fileKey), QString::number(setupKey), QString::number(templateId),
             size, QString::number(aspectPreset));
}

} // namespace ChartPictureRef
