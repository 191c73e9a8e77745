#pragma once

// The record lists of the main window: the query of each kind built from the
// filter records, the list entries it gives (sorted by their text, with the
// user's check marks), the status text, and the id-list builders the filter
// window stores in the filter records. The grid that shows a list is
// contacts/forms/RLV_ItemGrid.h.
//
// Every routine here works on the contacts data unit (DM()): its open
// contacts database, the set-up, the filter records, the record lists and
// the check marks.
//
// SQL: the text the user types is bound as a LIKE pattern with ESCAPE, so
// "%" and "_" match themselves; id lists are bound as one JSON array each
// (one parameter, whatever the number of ids); date bounds are bound as
// integers and compared with the stored day of DateEvento (kst_day), so a
// date window is right before 1927, before 1900 and at midnight; the
// conjunction is AND or OR, nothing else. Table and column names are the
// schema's.

#include "contacts/RLV_Data.h"
#include "contacts/RLV_RecordKinds.h"
#include "model/KSTR_Records.h"

#include <QString>

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

// ---------------------------------------------------------------------------
// Id lists

// An id list as the filter window shows it: "(1,5,9)", "(-10)" for a list
// that matches nothing, and an empty text for no condition.
QString IdListText(const IdList& list);

// ---------------------------------------------------------------------------
// The query of a record list

// A value bound to a statement: an integer or a text.
using SqlValue = std::variant<int64_t, QString>;

// The rows come in key order: the list is sorted by its texts afterwards
// (SortItemsByText), so the query sorts nothing.
struct ItemListQuery {
    QString Table;                // the kind's table
    QString Columns;              // the columns read, in the order the list reads them
    QString Where;                // "" or "WHERE <conditions>"
    std::vector<SqlValue> Params; // the values of ?1, ?2, ... in order

    // "SELECT <Columns> FROM <Table> <Where>" (no trailing blank).
    QString sql() const;
};

// The query of the kind's list from the filter records and the set-up's
// conjunction (reads DM()). The conditions, each joined to the ones before
// by the conjunction, in this order:
// - persons: the first name and the surname contain their texts (both
//   together form one condition, always joined by AND), IsMain and Sexo
//   (when below 2), then IdPersona in IdsSlots, IdsConEventos, IdsGrupos,
//   IdsLugarHome, IdsLugarWork, IdsMailHome, IdsMailWork;
// - events: the name contains its text; IdEvento in IdsSlots,
//   IdsSlotPersonas, IdsNatal, IdsGrupos, IdsLugares; PersonLink 1 a
//   person (Id_Persona <> -1), 2 none (= -1); with ByDate the stored day of
//   DateEvento from DateFrom to DateTo - 1;
// - places: the name, then IdLugarGeo in IdsPaises;
// - countries and groups: the name contains SearchNameText.
// An empty name text and a list without a value add no condition.
ItemListQuery BuildItemListQuery(RecordKind kind);

// ---------------------------------------------------------------------------
// Filling a list

// The contacts text naming the kind in the status text: 25 persons, 60
// events, 26 places, 27 countries, 28 person groups, 29 event groups.
QString ItemKindLabel(RecordKind kind);

// "0:0" when the table has no rows; else "<label> [<listed>:<rows>] <p> %"
// with p = listed x 100 / rows with two decimals ("Personas [10:40] 25.00 %").
QString ItemListStatus(const QString& label, int listed, int tableRows);

// Whether a kind's list runs from A to Z: events when nameSort is not 0
// (with 0 the newest date comes first, the text starting with the date),
// the other kinds when it is 0.
bool ItemSortAscending(RecordKind kind, int nameSort);

// Sorts entries by their upper-cased texts (ordinal comparison of the
// characters, each upper-cased alone: "ß" stays "ß" and sorts after "Z"),
// ascending or descending; entries with equal texts keep their order.
void SortItemsByText(ItemList& list, bool ascending);

struct ItemListing {
    int Listed = 0;    // entries in the list
    int TableRows = 0; // rows of the kind's table
    QString Status;    // ItemListStatus of the two
};

// Runs the kind's query and replaces the kind's record list with its rows
// (reads and changes DM(); usage counter 2 counts the listing):
// - an entry per row: Id, the text (persons "Nombre Apellido", events
//   "yyyy-mm-dd : Nombre" of the stored date, the others Nombre), for events
//   Id_Persona and Is_Natal; Checked from the check marks. With the set-up's
//   CheckedOnly only checked entries are listed;
// - sorted by SortItemsByText in the direction of ItemSortAscending with
//   the set-up's NameSort;
// - the record alsoListedId (one just added or edited) listed whatever the
//   filter and CheckedOnly hold, when it exists;
// - the kind's current id: -1 when the list is empty, the first entry's id
//   when it was -1 or names a record that is gone (deleted among the checked
//   records, or elsewhere); otherwise it stays (the current record may be
//   one the filter hides).
// Database errors propagate; the list then keeps its entries.
ItemListing FillItemList(RecordKind kind, int alsoListedId = -1);

// The date part of an event entry's text: a calendar day (whole days since
// 1899-12-30, the stored day of StoredDay) as "yyyy-mm-dd", years before 1
// with a "-" sign and four digits. The entry shows the day the date window
// compares, so a window of that day finds the event.
QString ItemDateText(int64_t day);

// ---------------------------------------------------------------------------
// Check marks (read and change DM())

// Sets an entry's mark in the entry and in the check marks.
void SetItemChecked(RecordKind kind, TDataItem& item, bool checked);

// Mode 0 checks, 1 unchecks, 2 inverts every entry of the listed kind's list
// (DataSetUp.Kind); other modes change nothing.
void SetCheckedAll(int mode);

// Flips the mark of the listed kind's entry with this id; returns its new
// mark (false when no entry has the id, which changes nothing).
bool ToggleItemCheck(int id);

// After another contacts file was opened (or a new one made): every record
// list is emptied, the check marks are forgotten and no record of any kind
// is current, so nothing of the file before carries over to records of the
// new one with the same ids.
void ResetItemListsForNewFile();

// The current record of the listed kind is read by its id (record access);
// this counts the binding in usage counter 1 of the main window's display.
void BindItemTable(int id);

// The slot marks of an entry (the grid's column 2): for a person "[A]".."[D]"
// of the first person slot holding it; for an event with a person "n,L"
// with the event slot n (1-9) holding it and the letter L of the slot
// holding its person, or the one of them found; empty otherwise and for
// the other kinds.
QString ItemSlotMarks(RecordKind kind, const TDataItem& item);

// -1, 0 or 1 by the events' dates (their linear values), ascending when the
// set-up's DateSort is not 0, descending when it is 0 (reads DM()).
int CompareEventObjectsByDate(const TEventObject& a, const TEventObject& b);

// ---------------------------------------------------------------------------
// Id-list builders of the filter window. Each gives no condition when on
// (its filter switch) is off, and otherwise the ids its query finds (an
// empty list when none). They read DM()'s contacts database.

// The entries of a check list: every listed id and the checked ones.
struct CheckListIds {
    std::vector<int> Listed;  // ids of every entry, in list order
    std::vector<int> Checked; // ids of the checked entries
};

// Persons (memberKind Persons) or events (Events) that belong to any of the
// checked groups; with none checked, those in none of the listed groups. No
// condition when the check list is empty.
IdList IdsByGroupMembership(bool on, const CheckListIds& groups, RecordKind memberKind);

// Which address of a person.
enum class AddressKind {
    Home, // Personas.Id_LugarHW_Home
    Work, // Personas.Id_LugarHW_Work
};

// Persons whose address (home or work) lies at one of the checked places;
// with none checked, persons whose address lies at none of the listed places
// or who have no such address (-1). No condition when the list is empty.
IdList IdsByAddressPlace(bool on, const CheckListIds& places, AddressKind address);

// Events at one of the checked places; with none checked, events without a
// place (Id_LugarGeo -1).
IdList EventIdsByPlace(bool on, const CheckListIds& places);

// Persons whose address (home or work) has the mail validity choice (0-3),
// or any of 1, 2, 3 when choice is above 3.
IdList PersonIdsByValidMail(bool on, int choice, AddressKind address);

// Persons with events (with) or without any (not with).
IdList PersonIdsWithEvents(bool on, bool with);

// Places in one of the checked countries; with none checked, places in none
// of the listed countries. No condition when the list is empty.
IdList PlaceIdsByCountry(bool on, const CheckListIds& countries);

// The persons of the person slots A-D whose flag is set (in slot order, -1
// for an empty slot); with eventsWanted, the events of those persons instead.
// No flag set: an empty list.
IdList EventIdsOfSlotPersons(bool on, const std::array<bool, kPersonSlotCount>& personSlots,
                             bool eventsWanted);

// The ids of the nine event slots in slot order (-1 for a free slot).
IdList EventSlotIdList(bool on);

// Choice 1: the events that are some person's natal event; 2: the others;
// 0 (and any other choice): no condition.
IdList EventIdsNatal(int choice);
