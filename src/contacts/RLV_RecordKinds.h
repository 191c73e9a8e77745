#pragma once

// The six record kinds of the contacts side, the tables each kind lives in,
// and the current record of each kind.
//
// Kinds are kept as numbers wherever they are stored (DataSetUp.Kind, the
// tags of the kind buttons); a number becomes a kind only through
// RecordKindFromInt, which refuses anything outside 0-5. Every table and
// column name that the record routines put into SQL text comes from the
// schema lists of RLV_DatabaseFormat (SchemaTable, SchemaColumn), never from
// outside.

#include "contacts/RLV_Data.h"

#include <QString>

#include <array>
#include <unordered_set>

enum class RecordKind : int {
    Persons = 0,      // Personas
    Events = 1,       // Eventos
    Places = 2,       // LugaresGeo
    Countries = 3,    // Paises
    PersonGroups = 4, // GruposPersonas
    EventGroups = 5,  // GruposEventos
};

// The kind numbered n (0-5). Throws KestruneError for any other number.
RecordKind RecordKindFromInt(int n);
inline int RecordKindNumber(RecordKind kind) { return static_cast<int>(kind); }

// The kind of a kind button's tag 0-5 (the same numbers). Throws
// KestruneError for any other tag.
RecordKind ItemKindFromTag(int tag);

// The user's check marks on listed records, kept per record kind and id
// while a contacts file is open: a mark survives every new listing and a
// switch to another kind and back, and person 5 and event 5 are marked
// apart. Only checked ids are kept, so the store grows with the marks the
// user makes, never with the listings.
class CheckMarkSet {
public:
    bool isChecked(RecordKind kind, int id) const;
    void setChecked(RecordKind kind, int id, bool checked);
    // The number of checked ids of a kind.
    int count(RecordKind kind) const;
    // Forgets every mark (another contacts file was opened).
    void clear();

private:
    std::array<std::unordered_set<int>, kRecordKindCount> m_checked;
};

// Where the rows of a kind live.
struct RecordKindTables {
    QString Table;    // "Personas", "Eventos", "LugaresGeo", "Paises", "GruposPersonas", "GruposEventos"
    QString IdColumn; // the key column: "IdPersona", "IdEvento", ...
    QString
        MemberTable; // persons and events: their group links ("GrupoIdPersona", "GrupoIdEvento"); empty for the others
    QString MemberItemColumn;  // the link's column of the person or event ("Id_Persona", "Id_Evento")
    QString MemberGroupColumn; // the link's column of the group ("Id_GrupoPersona", "Id_GrupoEvento")
};

// The tables of a kind. Throws KestruneError for a value outside 0-5.
const RecordKindTables& KindTables(RecordKind kind);

// The group links of a group kind (PersonGroups or EventGroups), seen from
// the group: the link table and its columns, and the kind of the members.
// Throws KestruneError for the other kinds.
const RecordKindTables& MemberKindTables(RecordKind groupKind);

// A table of the contacts database, spelled as the schema spells it; the
// name is matched ignoring case. Throws KestruneError when the schema has
// no such table.
QString SchemaTable(const QString& table);
// A column of a table of the contacts database, spelled as the schema
// spells it (matched ignoring case). Throws KestruneError when the table has
// no such column.
QString SchemaColumn(const QString& table, const QString& column);

// ---------------------------------------------------------------------------
// The current record (reads and changes DM())

// The kind listed in the main window (DataSetUp.Kind). Throws KestruneError
// when the set-up holds a number outside 0-5.
RecordKind CurrentKind();

// The current id of the listed kind (CurrentIdByKind), -1 for none.
int GetCurrentItemId();
void SetCurrentItemId(int id);

// The record list of a kind (ListPersonas ... ListGruposEventos).
ItemList& ItemListOfKind(RecordKind kind);
