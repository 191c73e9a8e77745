#pragma once

// Record access: reads rows of the contacts database into their records and
// writes them back, compares events, finds rows by name or coordinates,
// counts references, and deletes rows with their cascades. Every routine
// here works on the open contacts database of the contacts data unit
// (DM().ASQDataBase) and expects it open, except LoadLugarGeo.
//
// Values are bound as parameters, never pasted into SQL; table and column
// names come from the schema lists (RLV_RecordKinds.h). Database errors,
// SaveEvento's included, propagate as KestruneError (SqliteError) for the
// caller's handler to show; nothing here shows a message.
//
// Row values: flags count as set only when they hold 1; a NULL link column
// reads as -1 (no row); an empty or NULL number text reads as 0; a number
// text that is no finite number ("nan", "1e309"), an event date outside the
// supported dates (platform/DayCount.h), a zone beyond 24 hours or a
// daylight-saving amount beyond a day raises RecordValueError, which names
// the file, the record and the column; memo texts (DescEvento,
// DescLugarGeo, Observacion) stay in their stored form inside the records
// and are written in stored form whichever form the record holds.
//
// Each write that touches several rows (a cascade, a bulk delete) runs in
// one transaction, or inside the caller's when it holds one: a failure
// leaves the database as it was before the operation.

#include "contacts/RLV_Data.h"
#include "contacts/RLV_RecordKinds.h"
#include "model/KSTR_Records.h"

#include <QString>

#include <vector>

class IProgress;
class SqliteDb;

// A stored value of a record that cannot be used. Its text names the file,
// the table, the record's id and name, the column and the value, so that the
// user can find the record and mend it.
class RecordValueError : public KestruneError {
public:
    enum class Problem {
        NotANumber,  // no finite number
        DateOutside, // a day count outside the supported dates
        ZoneOutside, // a zone beyond 24 hours either way
        DstOutside,  // a daylight-saving amount beyond a day either way
    };
    RecordValueError(const QString& fileName, const QString& table, int id, const QString& recordName,
                     const QString& column, const QString& value, Problem problem);
    int id() const { return m_id; }

private:
    int m_id;
};

// One logical operation, one transaction: begins a transaction, or, when the
// caller holds one already, a savepoint inside it; either way a failure
// undoes exactly this operation. Rolled back when destroyed without commit().
class OperationTransaction {
public:
    explicit OperationTransaction(SqliteDb& db);
    ~OperationTransaction();
    OperationTransaction(const OperationTransaction&) = delete;
    OperationTransaction& operator=(const OperationTransaction&) = delete;
    void commit();

private:
    SqliteDb& m_db;
    bool m_nested;
    bool m_done = false;
};

// One row of Personas.
struct PersonaRow {
    int IdPersona = -1;       // id of the person row, -1 none
    QString Nombre;           // first name
    QString Apellido;         // surname
    int IsMain = 0;           // 1 = main contact (listed first)
    int Id_LugarHW_Home = -1; // home address (LugaresHW), -1 none
    int Id_LugarHW_Work = -1; // work address (LugaresHW), -1 none
    int Id_EventoNatal = -1;  // the person's natal event (Eventos), -1 none
    int Sexo = -1;            // 1 male, 0 female, -1 not given
    QString Observacion;      // notes, memo text
};

// ---------------------------------------------------------------------------
// Events

// Makes event a new event of the person personId (-1 for none): NewEvento's
// values, the current date and time cut to whole seconds. DST, JD_UT and
// Modified keep their values.
void InitEvento(TEvento& event, int personId);

// The event row id: every column mapped into the record, TZ taken from the
// event's place (0 when the place row is gone, the stale Id_LugarGeo kept),
// Modified clear. With the hour unknown DateEvento is 12:00:00 of the stored
// day (DayCountAtNoon). A negative id or a missing row gives a new event
// (InitEvento with person -1) with DST 0. A value that cannot be used (see
// above; the zone names the place) raises RecordValueError.
TEvento LoadEvento(int id);

// The events whose Id_Persona is idPersona, in table order, each read as
// LoadEvento reads it.
std::vector<TEvento> LoadEventosOfPersona(int idPersona);

// Writes event: a new row when IdEvento < 0, else the row IdEvento, or a new
// row when none has that id any more (the record's event was deleted
// meanwhile). TZ and JD_UT are not stored; Is_Hora is the opposite of
// HourUnknown. A date outside the supported dates is refused with
// DateRangeError (it could not be read back). On success IdEvento becomes the
// row's key, Modified is cleared and the key is returned. A failure leaves
// the record as it was and propagates, like every other write here.
int SaveEvento(TEvento& event);

// Whether b holds what the stored row a holds: same place and person, a not
// marked Modified, zones within 0.001 h, day counts within 1e-8, the same
// Is_GMT, Is_AC, Is_MS, Is_UT, Is_DST and HourUnknown, and Nombre and
// DescEvento equal letter for letter (case counts). IdEvento, Is_Natal,
// DST and JD_UT are not compared. Pure.
bool SameEvento(const TEvento& a, const TEvento& b);

// ---------------------------------------------------------------------------
// Places, addresses, persons and names

// The place row id with its country's name (empty when the country row is
// gone). No row: the empty place (ids -1). With the contacts database
// closed: a record that holds only IdLugarGeo = id (Id_Pais 0, the rest
// empty or zero). A coordinate or zone that cannot be used raises
// RecordValueError.
TLugarGeo LoadLugarGeo(int id);

// Writes the place's Id_Pais, Nombre, TZ, Lat, Lon and DescLugarGeo (Is_DST
// is left alone): the row IdLugarGeo, or a new row when IdLugarGeo < 0 or no
// row has it. IdLugarGeo becomes the row's key, which is returned.
int SaveLugarGeo(TLugarGeo& place);

// The address row id. A negative id or a missing row gives the empty
// address (ids -1, ValidMail 0, empty texts).
TLugarHW LoadLugarHW(int id);

// Writes an address of the person personId: with insert a new row, else the
// row IdLugarHW (a new row when IdLugarHW < 0 or no row has it). Writes
// Id_Persona := personId, Id_LugarGeo, ValidMail, Dir, Tel, Cel, Fax, Web
// and Mail. The record's IdLugarHW and Id_Persona take the written values;
// the key is returned.
int SaveLugarHW(bool insert, TLugarHW& address, int personId);

// The person row id; a negative id or a missing row gives the defaults of
// PersonaRow.
PersonaRow LoadPersona(int id);

// Writes every column of the person: the row IdPersona, or a new row when
// IdPersona < 0 or no row has it. IdPersona becomes the key, which is
// returned.
int SavePersona(PersonaRow& person);

// Writes the name of a country or group (kinds 3-5): the row id, or a new
// row when id < 0 or no row has it. Returns the row's key. Other kinds are
// refused (KestruneError).
int SaveItemName(int id, RecordKind kind, const QString& name);

// ---------------------------------------------------------------------------
// Look-ups and counts

// The first row of a kind's table (places, countries, groups: kinds 2-5), in
// table order, whose id is not excludedId and whose Nombre equals name
// ignoring letter case (accents count); -1 when none. The name is taken
// literally ("%", "_" and quotes are plain letters).
int FindIdByName(int excludedId, const QString& name, RecordKind kind);

// Results of FindPlaceByCoordinates.
inline constexpr int kPlaceCoordinatesFree = 0;  // no other place has these coordinates
inline constexpr int kPlaceCoordinatesOwn = 1;   // the place's own row is stored (counted only when asked)
inline constexpr int kPlaceCoordinatesTaken = 2; // another place has them (foundId)

// Scans the places in table order. The row of the place itself (its
// IdLugarGeo) gives kPlaceCoordinatesOwn when ownRowCounts is set, and is
// never compared. Any other row whose zone differs by less than 1e-5 h and
// whose latitude and longitude differ by less than 1e-7 degrees stops the
// scan with kPlaceCoordinatesTaken and foundId := its id. foundId is -1
// unless a row was found.
int FindPlaceByCoordinates(bool ownRowCounts, const TLugarGeo& place, int& foundId);

// The id and Nombre of a row of kinds 0, 1, 3, 4, 5; the name is empty for a
// negative id, a missing row and for places (kind 2).
TData GetItemData(int id, RecordKind kind);

// An integer column of a row of kinds 0, 1, 3, 4, 5 (such as
// "Id_EventoNatal"); -1 for a negative id, a missing row or NULL. A column
// the kind's table does not have, and places, are refused (KestruneError).
int GetItemField(int id, RecordKind kind, const QString& column);

// The names of the groups of a person (groupKind PersonGroups) or of an
// event (EventGroups), in the order of the link rows, joined by ", "; empty
// when it belongs to none or id < 0.
QString GetGroupNamesOfItem(int id, RecordKind groupKind);

// The number of link rows between the person or event id and the group
// groupId (groupKind PersonGroups or EventGroups); 0 for a negative id.
int CountGroupMembership(int id, int groupId, RecordKind groupKind);

// The number of rows of table whose column equals id and whose
// countedColumn is not NULL (such as the events of a person:
// id, "Id_Persona", "IdEvento", "Eventos"). Names that are not the
// schema's are refused (KestruneError).
int CountReferences(int id, const QString& column, const QString& countedColumn, const QString& table);

// The rows that point to the record id and keep it from being deleted: for
// a place its events and addresses, for a country its places, for a group
// its membership links; 0 for persons and events.
int CountItemReferences(RecordKind kind, int id);

// ---------------------------------------------------------------------------
// Deleting

// Deletes the current record of the listed kind (GetCurrentItemId) with its
// cascade, in one transaction:
// - a person loses its group links and its addresses, and its events are
//   left without a person (Id_Persona -1);
// - an event loses its group links, and every person whose natal event it
//   was gets Id_EventoNatal -1;
// - places, countries and groups are deleted alone (rows that point to them
//   keep the stale id).
// A new row that takes the deleted key again (the database reuses the
// highest key) therefore inherits nothing, not even the check mark, which
// goes with the row. Returns whether a row was
// deleted (false for no current record or a row already gone).
bool DeleteCurrentItem();

// Deletes the row id of an event, country or group (kinds 1, 3, 4, 5) as
// DeleteCurrentItem does, events with their cascade. False for a negative
// id or a missing row. Persons and places are refused (KestruneError).
bool DeleteItemById(int id, RecordKind kind);

struct ItemsInUse {
    int Checked = 0;   // checked entries of the list
    int Deletable = 0; // of them, those that nothing points to
};

// For each checked entry of the listed kind's record list, counts the rows
// that point to it: for a place its events and addresses, for a country its
// places, for a group its links (persons and events count none). An entry
// with references is unchecked (in the list and in the mark store
// CheckMarks). When fewer are deletable than were checked, the window that
// deletes shows the contacts text 24 (information) before it goes on.
ItemsInUse CheckItemsInUse();

// Deletes the rows of the checked entries of the listed kind's record list,
// persons and events with their cascades, in one transaction for the whole
// run: an error leaves every row in place and propagates. Entries whose row
// is gone already are skipped; the marks of the deleted rows go with them.
// progress runs from 0 to the number of checked entries; each deletion
// steps it with the text "<text 177>  <done> : <checked>". Returns the
// number of rows deleted.
int DeleteCheckedItems(IProgress& progress);
