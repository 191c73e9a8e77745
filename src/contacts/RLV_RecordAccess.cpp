/*
 * Loads, saves, looks up, counts and deletes the rows of the open contacts database. Loading goes
 * from a statement through typed column readers, which raise RecordValueError for numbers that
 * cannot be used, into a record; saving goes through writeRow, which updates the row or inserts it
 * and returns the key. Table and column names pass through the schema lookups, while values are
 * bound as parameters. Deleting removes or resets what hangs on a row inside an
 * OperationTransaction and then clears the check marks kept in DM(). CheckItemsInUse has to run
 * before DeleteCheckedItems where references matter, because the deletion itself does not look for
 * them.
 */
#include "contacts/RLV_RecordAccess.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_Routines.h"
#include "platform/DayCount.h"
#include "platform/Numbers.h"
#include "platform/Progress.h"
#include "platform/SqliteDb.h"

#include <QFileInfo>

#include <cmath>
#include <initializer_list>
#include <optional>

namespace {

SqliteDb& contactsDb() { return DM().ASQDataBase; }

// ---------------------------------------------------------------------------
// SQL text. Names pass through the schema lists; values are parameters.

// "a.c1, a.c2, ..." (no prefix when alias is empty).
QString columnList(const QString& table, std::initializer_list<const char*> columns,
                   const QString& alias = QString())
{
    // The order given is the order of the result columns. The readers pick columns by position, so
    // a list and its enum must change together.
    QStringList names;
    for (const char* column : columns) {
        const QString name = SchemaColumn(table, QLatin1String(column));
        names << (alias.isEmpty() ? name : alias + QLatin1Char('.') + name);
    }
    return names.join(QStringLiteral(", "));
}

// The statements that write one row: the columns are the parameters 1..n in
// the order given, the key is parameter n + 1 of the update.
struct RowWriteSql {
    QString insert;
    QString update;
    // The update binds its key one place after this, at columnCount + 1.
    int columnCount = 0;
};

// Builds both statements from one column list, so a single binding routine serves the two. For
// columns Nombre and TZ the insert ends in "(Nombre, TZ) VALUES (?1, ?2)", and the update reads
// "SET Nombre = ?1, TZ = ?2 WHERE <key> = ?3".
RowWriteSql rowWriteSql(const QString& table, const QString& keyColumn,
                        std::initializer_list<const char*> columns)
{
    QStringList names, params, sets;
    int n = 0;
    for (const char* column : columns) {
        const QString name = SchemaColumn(table, QLatin1String(column));
        ++n;
        names << name;
        params << QStringLiteral("?%1").arg(n);
        sets << QStringLiteral("%1 = ?%2").arg(name).arg(n);
    }
    RowWriteSql sql;
    sql.insert = QStringLiteral("INSERT OR ABORT INTO %1 (%2) VALUES (%3)")
                     .arg(table, names.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
    sql.update = QStringLiteral("UPDATE OR ABORT %1 SET %2 WHERE %3 = ?%4")
                     .arg(table, sets.join(QStringLiteral(", ")), keyColumn)
                     .arg(n + 1);
    sql.columnCount = n;
    return sql;
}

// Writes one row: the update of the row id, or an insert with a new key when
// insert is set, id < 0 or no row has that id. bindValues binds the columns.
// Returns the row's key.
template <class BindValues>
int writeRow(SqliteDb& db, const RowWriteSql& sql, int id, bool insert, BindValues bindValues)
{
    // An update that matches no row falls through to the insert, so a record deleted in the
    // meantime is written again under a new key. The caller must therefore take over the returned
    // key. SQLite counts a matched row as changed even when its values stay the same, so saving an
    // unmodified record does not insert a copy.
    if (!insert && id >= 0) {
        auto update = db.prepareCached(sql.update);
        bindValues(*update);
        update->bind(sql.columnCount + 1, id);
        update->run();
        if (db.changes() > 0)
            return id;
    }
    auto add = db.prepareCached(sql.insert);
    // The columns may be bound a second time here, after an update that found no row, so
    // bindValues must give the same values when run twice.
    bindValues(*add);
    add->run();
    return int(db.lastInsertRowId());
}

// ---------------------------------------------------------------------------
// Values in their columns

// A text column; empty texts are stored as empty texts, never NULL.
void bindText(SqliteQuery& q, int index, const QString& text)
{
    q.bind(index, text.isNull() ? QStringLiteral("") : text);
}

void bindNumber(SqliteQuery& q, int index, double value) { q.bind(index, StoredNumberText(value)); }

void bindFlag(SqliteQuery& q, int index, bool set) { q.bind(index, StoredFlag(set)); }

// A number text as stored: empty reads as 0; nullopt for a text that is no
// finite number.
std::optional<double> storedNumber(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    return TryStrToFloatAnySep(text);
}

// The record a value is read from, for the error that names it.
struct RecordAt {
    // Held by reference, so the string must outlive this object; the uses here pass the file-wide
    // table names.
    const QString& table;
    int id;
    QString name;

    // Being noreturn, it lets a reader go on after the check as if the value were good.
    [[noreturn]] void refuse(const char* column, const QString& value,
                             RecordValueError::Problem problem) const
    {
        throw RecordValueError(contactsDb().fileName(), table, id, name, QLatin1String(column), value,
                               problem);
    }
};

// A number text of record's column; empty or NULL reads as 0. A text that
// is no finite number raises RecordValueError.
double numberAt(const SqliteQuery& q, int col, const RecordAt& record, const char* column)
{
    const QString text = q.getText(col);
    const auto value = storedNumber(text);
    if (!value)
        record.refuse(column, text, RecordValueError::Problem::NotANumber);
    // Reached only with a number, since refuse throws for an empty optional.
    return *value;
}

// A zone of record's column, hours: at most a day either way.
double zoneAt(const SqliteQuery& q, int col, const RecordAt& record, const char* column)
{
    const double zone = numberAt(q, col, record, column);
    // Exactly 24 or -24 passes; 24.5 is refused with the text as stored, not the parsed number.
    if (std::abs(zone) > 24)
        record.refuse(column, q.getText(col), RecordValueError::Problem::ZoneOutside);
    return zone;
}

// A link column: NULL is no row.
int linkAt(const SqliteQuery& q, int col) { return q.getInt(col, -1); }

bool flagAt(const SqliteQuery& q, int col) { return StoredFlagIsSet(q.getInt(col, 0)); }

// ---------------------------------------------------------------------------
// Events

const QString kEventos = QStringLiteral("Eventos");
const QString kLugaresGeo = QStringLiteral("LugaresGeo");
const QString kLugaresHW = QStringLiteral("LugaresHW");
const QString kPaises = QStringLiteral("Paises");
const QString kPersonas = QStringLiteral("Personas");

// Columns of the event reading, in this order, then the place's zone.
enum EventoColumn {
    evIdEvento,
    evIdLugarGeo,
    evIdPersona,
    evIsNatal,
    evNombre,
    evIsGMT,
    evIsAC,
    evIsUT,
    evIsMS,
    evIsHora,
    evIsDST,
    evDateEvento,
    evDST,
    evDescEvento,
    // Column 14, taken from the joined place and not from the event. It has to stay last, because
    // the query adds it after the event's own columns.
    evPlaceTZ,
};

// The event reading without its condition: "... WHERE " follows.
const QString& eventoSelectSql()
{
    // The LEFT JOIN keeps events without a place, such as those with Id_LugarGeo -1. Their zone
    // comes back as NULL and reads as 0. An inner join would drop these events from the results.
    static const QString sql =
        QStringLiteral("SELECT %1, g.%2 FROM %3 e LEFT JOIN %4 g ON g.%5 = e.%6 WHERE ")
            .arg(columnList(kEventos,
                            {"IdEvento", "Id_LugarGeo", "Id_Persona", "Is_Natal", "Nombre", "Is_GMT", "Is_AC",
                             "Is_UT", "Is_MS", "Is_Hora", "Is_DST", "DateEvento", "DST", "DescEvento"},
                            QStringLiteral("e")),
                 SchemaColumn(kLugaresGeo, QStringLiteral("TZ")), SchemaTable(kEventos),
                 SchemaTable(kLugaresGeo), SchemaColumn(kLugaresGeo, QStringLiteral("IdLugarGeo")),
                 SchemaColumn(kEventos, QStringLiteral("Id_LugarGeo")));
    return sql;
}

// Reads the current row of a query made from eventoSelectSql. The id and the name are read first
// because the errors raised for later columns name the event by them.
TEvento eventoFromRow(const SqliteQuery& q)
{
    TEvento e;
    e.IdEvento = q.getInt(evIdEvento);
    e.Id_LugarGeo = linkAt(q, evIdLugarGeo);
    e.Id_Persona = linkAt(q, evIdPersona);
    e.Nombre = q.getText(evNombre);
    const RecordAt event{kEventos, e.IdEvento, e.Nombre};
    // The zone is the place's: an error names the place.
    e.TZ = zoneAt(q, evPlaceTZ, RecordAt{kLugaresGeo, e.Id_LugarGeo, QString()}, "TZ");
    e.DST = numberAt(q, evDST, event, "DST");
    // Either sign is accepted up to and including 1; anything beyond that raises an error naming
    // the event.
    if (std::abs(e.DST) > 1)
        event.refuse("DST", q.getText(evDST), RecordValueError::Problem::DstOutside);
    e.Is_Natal = flagAt(q, evIsNatal);
    e.Is_GMT = flagAt(q, evIsGMT);
    e.Is_UT = flagAt(q, evIsUT);
    e.Is_AC = flagAt(q, evIsAC);
    e.Is_MS = flagAt(q, evIsMS);
    e.Is_DST = flagAt(q, evIsDST);
    e.DescEvento = q.getText(evDescEvento);
    // The column holds the opposite of the field: Is_Hora set means the hour is known. SaveEvento
    // inverts it again when writing, so both places must change together.
    e.HourUnknown = !flagAt(q, evIsHora);
    const double stored = numberAt(q, evDateEvento, event, "DateEvento");
    // The range is checked on the stored value, before it goes through DayCountAtNoon.
    if (!IsSupportedDayCount(stored))
        event.refuse("DateEvento", q.getText(evDateEvento), RecordValueError::Problem::DateOutside);
    // With an unknown hour the time of day in the column is not used: the event is given noon of
    // its day, whatever was stored.
    e.DateEvento = e.HourUnknown ? DayCountAtNoon(stored) : stored;
    return e;
}

// The column order is a contract with SaveEvento, which binds 1 to 13 by number. The key is left
// out, so an insert lets SQLite choose it. Result columns count from 0 with the key first and
// parameters from 1 without it, so the numbers agree: evDateEvento is 11 and the date is bound at
// 11.
const RowWriteSql& eventoWriteSql()
{
    static const RowWriteSql sql =
        rowWriteSql(SchemaTable(kEventos), SchemaColumn(kEventos, QStringLiteral("IdEvento")),
                    {"Id_LugarGeo", "Id_Persona", "Is_Natal", "Nombre", "Is_GMT", "Is_AC", "Is_UT", "Is_MS",
                     "Is_Hora", "Is_DST", "DateEvento", "DST", "DescEvento"});
    return sql;
}

// ---------------------------------------------------------------------------
// Places, addresses, persons

enum LugarGeoColumn { lgIdLugarGeo, lgIdPais, lgNombre, lgTZ, lgLat, lgLon, lgDesc, lgPais };

// SaveLugarGeo binds these six columns by number. Is_DST is not among them, so an update leaves it
// as it was.
const RowWriteSql& lugarGeoWriteSql()
{
    static const RowWriteSql sql =
        rowWriteSql(SchemaTable(kLugaresGeo), SchemaColumn(kLugaresGeo, QStringLiteral("IdLugarGeo")),
                    {"Id_Pais", "Nombre", "TZ", "Lat", "Lon", "DescLugarGeo"});
    return sql;
}

// Positions in the column list of LoadLugarHW, counted from 0 with the key first.
enum LugarHWColumn {
    hwIdLugarHW,
    hwIdPersona,
    hwIdLugarGeo,
    hwValidMail,
    hwDir,
    hwTel,
    hwCel,
    hwFax,
    hwWeb,
    hwMail
};

// The owner is parameter 1, which SaveLugarHW fills from its personId argument. The other eight
// follow in the order in which it binds them.
const RowWriteSql& lugarHWWriteSql()
{
    static const RowWriteSql sql =
        rowWriteSql(SchemaTable(kLugaresHW), SchemaColumn(kLugaresHW, QStringLiteral("IdLugarHW")),
                    {"Id_Persona", "Id_LugarGeo", "ValidMail", "Dir", "Tel", "Cel", "Fax", "Web", "Mail"});
    return sql;
}

// Positions in the column list of LoadPersona. They match the parameter numbers of SavePersona
// too: peNombre is 1 and bound at 1, peObservacion is 8 and bound at 8.
enum PersonaColumn {
    peIdPersona,
    peNombre,
    peApellido,
    peIsMain,
    peHome,
    peWork,
    peNatal,
    peSexo,
    peObservacion
};

const RowWriteSql& personaWriteSql()
{
    static const RowWriteSql sql =
        rowWriteSql(SchemaTable(kPersonas), SchemaColumn(kPersonas, QStringLiteral("IdPersona")),
                    {"Nombre", "Apellido", "IsMain", "Id_LugarHW_Home", "Id_LugarHW_Work", "Id_EventoNatal",
                     "Sexo", "Observacion"});
    return sql;
}

// "SELECT <columns> FROM <table> WHERE <key> = ?1" of one kind's table.
QString selectByIdSql(const RecordKindTables& tables, const QString& columns)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1").arg(columns, tables.Table, tables.IdColumn);
}

// Places are read by LoadLugarGeo, not by the routines of names and fields.
void refusePlaces(RecordKind kind, const char* what)
{
    // Names and fields of a place are refused outright, so a wrong call shows up as an error and
    // not as an empty answer.
    if (kind == RecordKind::Places)
        throw KestruneError(QStringLiteral("%1 does not read places.").arg(QLatin1String(what)));
}

// ---------------------------------------------------------------------------
// Deleting

bool rowExists(SqliteDb& db, const RecordKindTables& tables, int id)
{
    // Selects the constant 1, because only the presence of a row matters, not its columns.
    auto q = db.prepareCached(selectByIdSql(tables, QStringLiteral("1")));
    q->bind(1, id);
    return q->step();
}

void runWithId(SqliteDb& db, const QString& sql, int id)
{
    auto q = db.prepareCached(sql);
    q->bind(1, id);
    q->run();
}

// The person's or event's dependants: their group links go, and what points
// to them is set to -1 (the events of a person, the persons whose natal
// event it was). A person also loses its addresses.
void deleteDependants(SqliteDb& db, RecordKind kind, int id)
{
    // For the other kinds, nothing that refers to the row is touched here. CountItemReferences is
    // the way to find such uses beforehand.
    if (kind != RecordKind::Persons && kind != RecordKind::Events)
        return;
    const RecordKindTables& tables = KindTables(kind);
    runWithId(db,
              QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(tables.MemberTable, tables.MemberItemColumn),
              id);
    if (kind == RecordKind::Persons) {
        const QString addressOwner = SchemaColumn(kLugaresHW, QStringLiteral("Id_Persona"));
        const QString eventOwner = SchemaColumn(kEventos, QStringLiteral("Id_Persona"));
        // Addresses go with their owner, while the events below survive without one: they stay in
        // the database with Id_Persona -1.
        runWithId(db,
                  QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(SchemaTable(kLugaresHW), addressOwner),
                  id);
        runWithId(db,
                  QStringLiteral("UPDATE OR ABORT %1 SET %2 = -1 WHERE %2 = ?1")
                      .arg(SchemaTable(kEventos), eventOwner),
                  id);
    } else {
        // The event's own person link needs no care, since it goes with the event row. What would
        // be left dangling is a person's pointer to it.
        const QString natal = SchemaColumn(kPersonas, QStringLiteral("Id_EventoNatal"));
        runWithId(
            db,
            QStringLiteral("UPDATE OR ABORT %1 SET %2 = -1 WHERE %2 = ?1").arg(SchemaTable(kPersonas), natal),
            id);
    }
}

// Deletes the row with its dependants (inside the caller's transaction);
// false when the row is gone already.
bool deleteRow(SqliteDb& db, RecordKind kind, int id)
{
    const RecordKindTables& tables = KindTables(kind);
    // Looking first keeps the dependants alone when the row is gone, and gives the caller a true
    // answer about whether anything was deleted.
    if (!rowExists(db, tables, id))
        return false;
    deleteDependants(db, kind, id);
    runWithId(db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(tables.Table, tables.IdColumn), id);
    return true;
}

bool deleteRowInTransaction(RecordKind kind, int id)
{
    SqliteDb& db = contactsDb();
    OperationTransaction transaction(db);
    const bool deleted = deleteRow(db, kind, id);
    // The mark is cleared after the commit, so a failed deletion leaves both the row and its mark
    // in place. It is also cleared when the row turned out to be gone already.
    transaction.commit();
    // A new row may take the key again: it must not inherit the mark.
    DM().CheckMarks.setChecked(kind, id, false);
    return deleted;
}

} // namespace

// ---------------------------------------------------------------------------
// Errors

RecordValueError::RecordValueError(const QString& fileName, const QString& table, int id,
                                   const QString& recordName, const QString& column, const QString& value,
                                   Problem problem)
    : KestruneError([&] {
          // The message is built in a lambda because the base class needs it before this object's
          // own members exist.
          QString why;
          switch (problem) {
          case Problem::NotANumber: why = QStringLiteral("no es un número"); break;
          case Problem::DateOutside:
              why = QStringLiteral("está fuera de las fechas admitidas (años %1 a %2)")
                        .arg(kFirstSupportedYear)
                        .arg(kLastSupportedYear);
              break;
          case Problem::ZoneOutside: why = QStringLiteral("no es una zona horaria (más de 24 horas)"); break;
          case Problem::DstOutside: why = QStringLiteral("no es un horario de verano (más de un día)"); break;
          }
          // A record without a name is given by table and id alone, as happens when the zone of an
          // event's place is refused.
          const QString record = recordName.isEmpty()
                                     ? QStringLiteral("%1 %2").arg(table).arg(id)
                                     : QStringLiteral("%1 %2 «%3»").arg(table).arg(id).arg(recordName);
          // All five texts go in with one arg call, so a "%1" inside a stored value is shown as it
          // is and not replaced. A bad DST could read: Archivo a.db, Eventos 12 «Boda»: el valor
          // «abc» de DST no es un número.
          return QStringLiteral("Archivo %1, %2: el valor «%3» de %4 %5.")
              .arg(QFileInfo(fileName).fileName(), record, value, column, why);
      }()),
      m_id(id)
{}

// ---------------------------------------------------------------------------
// Transactions

OperationTransaction::OperationTransaction(SqliteDb& db) : m_db(db), m_nested(db.inTransaction())
{
    // SQLite does not allow BEGIN inside an open transaction, so an inner operation sets a
    // savepoint. Savepoints of the same name may nest, since SQLite takes the most recent one.
    m_db.exec(m_nested ? QStringLiteral("SAVEPOINT record_access") : QStringLiteral("BEGIN"));
}

OperationTransaction::~OperationTransaction()
{
    // Nothing is left to undo after a successful commit, or once the database has been closed.
    if (m_done || !m_db.isOpen())
        return;
    try {
        // ROLLBACK TO undoes the changes but leaves the savepoint standing, so RELEASE has to
        // follow. The outer transaction stays open, and its owner decides about the rest.
        m_db.exec(m_nested ? QStringLiteral("ROLLBACK TO record_access; RELEASE record_access")
                           : QStringLiteral("ROLLBACK"));
    } catch (const KestruneError&) {
        // The library has rolled back already (a failed COMMIT, a full disk).
    }
}

void OperationTransaction::commit()
{
    // For a nested operation this merely hands the changes to the outer transaction, which can
    // still undo them. If the statement throws, m_done stays false and the destructor rolls back.
    m_db.exec(m_nested ? QStringLiteral("RELEASE record_access") : QStringLiteral("COMMIT"));
    m_done = true;
}

// ---------------------------------------------------------------------------
// Events

void InitEvento(TEvento& event, int personId)
{
    // NewEvento replaces the whole record, so these three values are set aside and put back
    // afterwards.
    const double dst = event.DST;
    const double jd = event.JD_UT;
    const bool modified = event.Modified;
    event = NewEvento(personId);
    event.DST = dst;
    event.JD_UT = jd;
    event.Modified = modified;
}

TEvento LoadEvento(int id)
{
    if (id >= 0) {
        static const QString sql =
            eventoSelectSql() +
            QStringLiteral("e.%1 = ?1").arg(SchemaColumn(kEventos, QStringLiteral("IdEvento")));
        auto q = contactsDb().prepareCached(sql);
        q->bind(1, id);
        if (q->step())
            return eventoFromRow(*q);
    }
    // A negative id and an id without a row end up here alike, and the caller gets a new event
    // without a person instead of an error.
    TEvento event;
    InitEvento(event, -1);
    return event;
}

std::vector<TEvento> LoadEventosOfPersona(int idPersona)
{
    static const QString sql =
        eventoSelectSql() + QStringLiteral("e.%1 = ?1 ORDER BY e.rowid")
                                .arg(SchemaColumn(kEventos, QStringLiteral("Id_Persona")));
    std::vector<TEvento> events;
    auto q = contactsDb().prepareCached(sql);
    // The id is not tested, so -1 lists the events stored with no person.
    q->bind(1, idPersona);
    // One row with an unusable number or date raises an error, and then no list is returned at
    // all.
    while (q->step())
        events.push_back(eventoFromRow(*q));
    return events;
}

int SaveEvento(TEvento& event)
{
    // A negative IdEvento inserts and another one updates. The zone is not written, because it
    // belongs to the place row and is joined in again on loading.
    const int id = writeRow(contactsDb(), eventoWriteSql(), event.IdEvento, false, [&](SqliteQuery& q) {
        q.bind(1, event.Id_LugarGeo);
        q.bind(2, event.Id_Persona);
        bindFlag(q, 3, event.Is_Natal);
        bindText(q, 4, event.Nombre);
        bindFlag(q, 5, event.Is_GMT);
        bindFlag(q, 6, event.Is_AC);
        bindFlag(q, 7, event.Is_UT);
        bindFlag(q, 8, event.Is_MS);
        bindFlag(q, 9, !event.HourUnknown);
        bindFlag(q, 10, event.Is_DST);
        // A date that could not be read back is not written.
        if (!IsSupportedDayCount(event.DateEvento))
            throw DateRangeError(event.DateEvento);
        bindNumber(q, 11, event.DateEvento);
        bindNumber(q, 12, event.DST);
        bindText(q, 13, StoredMemoText(event.DescEvento));
    });
    // The record is changed after the write has succeeded. If it throws, the event keeps its old
    // id and its Modified flag.
    event.IdEvento = id;
    event.Modified = false;
    return id;
}

bool SameEvento(const TEvento& a, const TEvento& b)
{
    // The flag of a alone decides on Modified, so the order of the arguments matters. Zones may
    // differ by 0.001 hours, which is 3.6 seconds, and dates by 1e-8 days, less than a
    // millisecond, so rounding does not count as a change. IdEvento, Is_Natal and DST take no
    // part.
    return a.Id_LugarGeo == b.Id_LugarGeo && a.Id_Persona == b.Id_Persona && !a.Modified &&
           std::abs(a.TZ - b.TZ) <= 0.001 && std::abs(a.DateEvento - b.DateEvento) <= 1e-8 &&
           a.Is_GMT == b.Is_GMT && a.Is_AC == b.Is_AC && a.Is_MS == b.Is_MS && a.Is_UT == b.Is_UT &&
           a.Is_DST == b.Is_DST && a.HourUnknown == b.HourUnknown && a.Nombre == b.Nombre &&
           a.DescEvento == b.DescEvento;
}

// ---------------------------------------------------------------------------
// Places, addresses, persons and names

TLugarGeo LoadLugarGeo(int id)
{
    SqliteDb& db = contactsDb();
    TLugarGeo place;
    // Without an open database the place carries the id that was asked for and country 0. With one
    // open, an id that has no row gives a default place instead.
    if (!db.isOpen()) {
        place.IdLugarGeo = id;
        place.Id_Pais = 0;
        return place;
    }
    static const QString sql =
        QStringLiteral("SELECT %1, p.%2 FROM %3 g LEFT JOIN %4 p ON p.%5 = g.%6 WHERE g.%7 = ?1")
            .arg(columnList(kLugaresGeo,
                            {"IdLugarGeo", "Id_Pais", "Nombre", "TZ", "Lat", "Lon", "DescLugarGeo"},
                            QStringLiteral("g")),
                 SchemaColumn(kPaises, QStringLiteral("Nombre")), SchemaTable(kLugaresGeo),
                 SchemaTable(kPaises), SchemaColumn(kPaises, QStringLiteral("IdPais")),
                 SchemaColumn(kLugaresGeo, QStringLiteral("Id_Pais")),
                 SchemaColumn(kLugaresGeo, QStringLiteral("IdLugarGeo")));
    auto q = db.prepareCached(sql);
    q->bind(1, id);
    if (q->step()) {
        place.IdLugarGeo = q->getInt(lgIdLugarGeo);
        place.Id_Pais = linkAt(*q, lgIdPais);
        place.Nombre = q->getText(lgNombre);
        place.NombrePais = q->getText(lgPais);
        place.DescLugarGeo = q->getText(lgDesc);
        const RecordAt record{kLugaresGeo, place.IdLugarGeo, place.Nombre};
        place.TZ = zoneAt(*q, lgTZ, record, "TZ");
        place.Lat = numberAt(*q, lgLat, record, "Lat");
        place.Lon = numberAt(*q, lgLon, record, "Lon");
    }
    return place;
}

int SaveLugarGeo(TLugarGeo& place)
{
    // The country is saved by its id alone. NombrePais is read from the countries table on
    // loading, so changing it in the record has no effect here.
    place.IdLugarGeo =
        writeRow(contactsDb(), lugarGeoWriteSql(), place.IdLugarGeo, false, [&](SqliteQuery& q) {
            q.bind(1, place.Id_Pais);
            bindText(q, 2, place.Nombre);
            bindNumber(q, 3, place.TZ);
            bindNumber(q, 4, place.Lat);
            bindNumber(q, 5, place.Lon);
            bindText(q, 6, StoredMemoText(place.DescLugarGeo));
        });
    return place.IdLugarGeo;
}

TLugarHW LoadLugarHW(int id)
{
    TLugarHW address;
    if (id < 0)
        return address;
    static const QString select =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1")
            .arg(columnList(kLugaresHW, {"IdLugarHW", "Id_Persona", "Id_LugarGeo", "ValidMail", "Dir", "Tel",
                                         "Cel", "Fax", "Web", "Mail"}),
                 SchemaTable(kLugaresHW), SchemaColumn(kLugaresHW, QStringLiteral("IdLugarHW")));
    auto q = contactsDb().prepareCached(select);
    q->bind(1, id);
    if (q->step()) {
        // The id is set only when a row was found, so a missing address is returned as a default
        // record.
        address.IdLugarHW = id;
        address.Id_Persona = linkAt(*q, hwIdPersona);
        address.Id_LugarGeo = linkAt(*q, hwIdLugarGeo);
        address.ValidMail = q->getInt(hwValidMail, 0);
        address.Dir = q->getText(hwDir);
        address.Tel = q->getText(hwTel);
        address.Cel = q->getText(hwCel);
        address.Fax = q->getText(hwFax);
        address.Web = q->getText(hwWeb);
        address.Mail = q->getText(hwMail);
    }
    return address;
}

int SaveLugarHW(bool insert, TLugarHW& address, int personId)
{
    // With insert set, a new row is made even if the address already carries an id, and that id is
    // replaced by the new key. Otherwise the usual rule of writeRow holds.
    address.IdLugarHW =
        writeRow(contactsDb(), lugarHWWriteSql(), address.IdLugarHW, insert, [&](SqliteQuery& q) {
            q.bind(1, personId);
            q.bind(2, address.Id_LugarGeo);
            q.bind(3, address.ValidMail);
            bindText(q, 4, address.Dir);
            bindText(q, 5, address.Tel);
            bindText(q, 6, address.Cel);
            bindText(q, 7, address.Fax);
            bindText(q, 8, address.Web);
            bindText(q, 9, address.Mail);
        });
    // The owner passed in wins over the one in the record, which is brought into line after the
    // write.
    address.Id_Persona = personId;
    return address.IdLugarHW;
}

PersonaRow LoadPersona(int id)
{
    PersonaRow person;
    if (id < 0)
        return person;
    static const QString sql =
        selectByIdSql(KindTables(RecordKind::Persons),
                      columnList(kPersonas, {"IdPersona", "Nombre", "Apellido", "IsMain", "Id_LugarHW_Home",
                                             "Id_LugarHW_Work", "Id_EventoNatal", "Sexo", "Observacion"}));
    auto q = contactsDb().prepareCached(sql);
    q->bind(1, id);
    if (q->step()) {
        person.IdPersona = q->getInt(peIdPersona);
        person.Nombre = q->getText(peNombre);
        person.Apellido = q->getText(peApellido);
        person.IsMain = q->getInt(peIsMain, 0);
        person.Id_LugarHW_Home = linkAt(*q, peHome);
        person.Id_LugarHW_Work = linkAt(*q, peWork);
        person.Id_EventoNatal = linkAt(*q, peNatal);
        // A NULL here becomes -1, unlike IsMain above, where it becomes 0.
        person.Sexo = q->getInt(peSexo, -1);
        person.Observacion = q->getText(peObservacion);
    }
    return person;
}

int SavePersona(PersonaRow& person)
{
    // The links to the addresses and to the natal event are written as they stand. Nothing here
    // checks that those rows exist, so the caller has to save them first to have their keys.
    person.IdPersona =
        writeRow(contactsDb(), personaWriteSql(), person.IdPersona, false, [&](SqliteQuery& q) {
            bindText(q, 1, person.Nombre);
            bindText(q, 2, person.Apellido);
            q.bind(3, person.IsMain);
            q.bind(4, person.Id_LugarHW_Home);
            q.bind(5, person.Id_LugarHW_Work);
            q.bind(6, person.Id_EventoNatal);
            q.bind(7, person.Sexo);
            bindText(q, 8, StoredMemoText(person.Observacion));
        });
    return person.IdPersona;
}

int SaveItemName(int id, RecordKind kind, const QString& name)
{
    // Persons, events and places have further columns, which a statement with nothing but the name
    // would leave unset on an insert, so these kinds are refused.
    if (kind != RecordKind::Countries && kind != RecordKind::PersonGroups && kind != RecordKind::EventGroups)
        throw KestruneError(
            QStringLiteral("Record kind %1 is not a name-only kind.").arg(RecordKindNumber(kind)));
    const RecordKindTables& tables = KindTables(kind);
    // Built anew on each call, unlike the static statements above, because the table depends on
    // the kind.
    const RowWriteSql sql = rowWriteSql(tables.Table, tables.IdColumn, {"Nombre"});
    return writeRow(contactsDb(), sql, id, false, [&](SqliteQuery& q) { bindText(q, 1, name); });
}

// ---------------------------------------------------------------------------
// Look-ups and counts

int FindIdByName(int excludedId, const QString& name, RecordKind kind)
{
    if (kind == RecordKind::Persons || kind == RecordKind::Events)
        throw KestruneError(
            QStringLiteral("Record kind %1 is not looked up by name.").arg(RecordKindNumber(kind)));
    const RecordKindTables& tables = KindTables(kind);
    // The names are compared in Qt, row by row, so "ÁVILA" finds "Ávila"; SQLite's own NOCASE
    // folds just the ASCII letters. When several rows share the name, the one with the lowest
    // rowid wins. Passing a record's own id as excludedId keeps it from matching itself.
    auto q = contactsDb().prepareCached(
        QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY rowid")
            .arg(tables.IdColumn, SchemaColumn(tables.Table, QStringLiteral("Nombre")), tables.Table));
    while (q->step()) {
        const int id = q->getInt(0);
        if (id != excludedId && q->getText(1).compare(name, Qt::CaseInsensitive) == 0)
            return id;
    }
    return -1;
}

int FindPlaceByCoordinates(bool ownRowCounts, const TLugarGeo& place, int& foundId)
{
    static const QString sql =
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
            .arg(columnList(kLugaresGeo, {"IdLugarGeo", "TZ", "Lat", "Lon"}), SchemaTable(kLugaresGeo));
    foundId = -1;
    int result = kPlaceCoordinatesFree;
    auto q = contactsDb().prepareCached(sql);
    while (q->step()) {
        const int id = q->getInt(0);
        // The place's own row is never a clash. It is remembered when ownRowCounts is set, but the
        // search goes on, since another row with the same coordinates takes precedence.
        if (id == place.IdLugarGeo) {
            if (ownRowCounts)
                result = kPlaceCoordinatesOwn;
            continue;
        }
        // A row whose numbers cannot be read has no coordinates to match.
        const auto tz = storedNumber(q->getText(1));
        const auto lat = storedNumber(q->getText(2));
        const auto lon = storedNumber(q->getText(3));
        if (!tz || !lat || !lon)
            continue;
        // The numbers are stored as text, so they are compared with a tolerance. A latitude of 4.6
        // matches 4.60000005, which is 5e-8 away, but not 4.6000002, which is 2e-7 away. All three
        // values have to match.
        if (std::abs(place.TZ - *tz) < 1e-5 && std::abs(place.Lat - *lat) < 1e-7 &&
            std::abs(place.Lon - *lon) < 1e-7) {
            foundId = id;
            return kPlaceCoordinatesTaken;
        }
    }
    return result;
}

TData GetItemData(int id, RecordKind kind)
{
    TData data;
    // The id is handed back even when no row has it, so an empty name is the sign that nothing was
    // found. Places get the same empty name and no error.
    data.Id = id;
    if (id < 0 || kind == RecordKind::Places)
        return data;
    const RecordKindTables& tables = KindTables(kind);
    auto q = contactsDb().prepareCached(
        selectByIdSql(tables, SchemaColumn(tables.Table, QStringLiteral("Nombre"))));
    q->bind(1, id);
    if (q->step())
        data.Nombre = q->getText(0);
    return data;
}

int GetItemField(int id, RecordKind kind, const QString& column)
{
    refusePlaces(kind, "GetItemField");
    const RecordKindTables& tables = KindTables(kind);
    // The kind and the column are looked up before the id is tested, so this happens for a
    // negative id as well.
    const QString name = SchemaColumn(tables.Table, column);
    if (id < 0)
        return -1;
    auto q = contactsDb().prepareCached(selectByIdSql(tables, name));
    q->bind(1, id);
    // No row, a NULL and a stored -1 give the same answer, so a caller cannot tell them apart.
    return q->step() ? q->getInt(0, -1) : -1;
}

QString GetGroupNamesOfItem(int id, RecordKind groupKind)
{
    const RecordKindTables& members = MemberKindTables(groupKind);
    const RecordKindTables& groups = KindTables(groupKind);
    if (id < 0)
        return QString();
    // The inner join leaves out links whose group row no longer exists. The names come in the
    // order in which the links are stored, not alphabetically.
    auto q = contactsDb().prepareCached(
        QStringLiteral("SELECT g.%1 FROM %2 m JOIN %3 g ON g.%4 = m.%5 WHERE m.%6 = ?1 ORDER BY m.rowid")
            .arg(SchemaColumn(groups.Table, QStringLiteral("Nombre")), members.MemberTable, groups.Table,
                 groups.IdColumn, members.MemberGroupColumn, members.MemberItemColumn));
    q->bind(1, id);
    QStringList names;
    while (q->step())
        names << q->getText(0);
    return names.join(QStringLiteral(", "));
}

int CountGroupMembership(int id, int groupId, RecordKind groupKind)
{
    const RecordKindTables& members = MemberKindTables(groupKind);
    if (id < 0)
        return 0;
    // Counts link rows, so an item linked twice to one group gives 2. Test the result for being
    // above 0, not for being 1.
    auto q = contactsDb().prepareCached(
        QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?1 AND %3 = ?2")
            .arg(members.MemberTable, members.MemberItemColumn, members.MemberGroupColumn));
    q->bind(1, id);
    q->bind(2, groupId);
    return q->step() ? q->getInt(0) : 0;
}

int CountReferences(int id, const QString& column, const QString& countedColumn, const QString& table)
{
    const QString t = SchemaTable(table);
    // Names cannot be bound as parameters, so they are taken from the schema lookups and put into
    // the text. count(column) skips rows where the counted column is NULL.
    auto q = contactsDb().prepareCached(QStringLiteral("SELECT count(%1) FROM %2 WHERE %3 = ?1")
                                            .arg(SchemaColumn(t, countedColumn), t, SchemaColumn(t, column)));
    q->bind(1, id);
    return q->step() ? q->getInt(0) : 0;
}

int CountItemReferences(RecordKind kind, int id)
{
    switch (kind) {
    case RecordKind::Places:
        // A place can be used by events and by addresses, so the two counts are added: one event
        // and two addresses give 3.
        return CountReferences(id, QStringLiteral("Id_LugarGeo"), QStringLiteral("IdEvento"), kEventos) +
               CountReferences(id, QStringLiteral("Id_LugarGeo"), QStringLiteral("IdLugarHW"), kLugaresHW);
    case RecordKind::Countries:
        return CountReferences(id, QStringLiteral("Id_Pais"), QStringLiteral("IdLugarGeo"), kLugaresGeo);
    case RecordKind::PersonGroups:
    case RecordKind::EventGroups: {
        const RecordKindTables& members = MemberKindTables(kind);
        // A link row is counted by its own group column, which the condition has just matched and
        // which therefore cannot be NULL.
        return CountReferences(id, members.MemberGroupColumn, members.MemberGroupColumn, members.MemberTable);
    }
    case RecordKind::Persons:
    // Persons and events count as unused, since deleteDependants removes or resets what points to
    // them.
    case RecordKind::Events: break;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Deleting

bool DeleteCurrentItem()
{
    const RecordKind kind = CurrentKind();
    const int id = GetCurrentItemId();
    // A negative id means no record is current.
    if (id < 0)
        return false;
    // No references are checked on this path; a caller that cares asks CountItemReferences first.
    return deleteRowInTransaction(kind, id);
}

bool DeleteItemById(int id, RecordKind kind)
{
    if (kind == RecordKind::Persons || kind == RecordKind::Places)
        throw KestruneError(
            QStringLiteral("Record kind %1 is not deleted by id.").arg(RecordKindNumber(kind)));
    KindTables(kind); // refuses a kind outside 0-5
    if (id < 0)
        return false;
    return deleteRowInTransaction(kind, id);
}

ItemsInUse CheckItemsInUse()
{
    const RecordKind kind = CurrentKind();
    ItemsInUse counts;
    // Taken by reference, because the mark is removed from the list entry itself.
    for (TDataItem& item : ItemListOfKind(kind)) {
        if (!item.Checked)
            continue;
        ++counts.Checked;
        // A record still in use loses its mark in the entry and in CheckMarks, which have to
        // agree. With five checked and two of them in use, the result is Checked 5 and Deletable
        // 3, and a following DeleteCheckedItems sees those three.
        if (CountItemReferences(kind, item.Id) > 0) {
            item.Checked = false;
            DM().CheckMarks.setChecked(kind, item.Id, false);
        } else {
            ++counts.Deletable;
        }
    }
    return counts;
}

int DeleteCheckedItems(IProgress& progress)
{
    const RecordKind kind = CurrentKind();
    // The ids are copied out before the first deletion. The record list keeps its entries, so the
    // caller has to fill it again afterwards.
    std::vector<int> ids;
    for (const TDataItem& item : ItemListOfKind(kind)) {
        if (item.Checked)
            ids.push_back(item.Id);
    }
    const QString text = GetLangTextContacts(177);
    const int checked = int(ids.size());
    ProgressScope scope(progress, checked, text);
    SqliteDb& db = contactsDb();
    // One transaction spans the whole run: an error at any record brings back those deleted before
    // it, and the marks stay as well.
    OperationTransaction transaction(db);
    int done = 0;
    for (const int id : ids) {
        // A row that is gone already is neither counted nor reported, so done can end below
        // checked.
        if (!deleteRow(db, kind, id))
            continue;
        ++done;
        progress.step(QStringLiteral("%1  %2 : %3").arg(text).arg(done).arg(checked));
    }
    transaction.commit();
    // New rows may take the keys again: they must not inherit the marks.
    for (const int id : ids)
        DM().CheckMarks.setChecked(kind, id, false);
    return done;
}
