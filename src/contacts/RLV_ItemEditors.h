#pragma once

// Editing the current record: EditCurrentItem runs the editor of the listed
// kind for the current record and stores what the editor gives back. The
// editor dialogs belong to the windows side, which installs them here
// (SetItemEditors); the core only knows them as functions, so tests run the
// dispatch with fakes.

#include "contacts/RLV_RecordAccess.h"

#include <QString>

#include <functional>
#include <optional>

// What the person editor gives back on OK.
struct PersonEdit {
    PersonaRow
        Person; // the row as edited: names, Sexo and IsMain (the choices' indexes), Id_EventoNatal; Observacion the notes (plain or stored form)
    TLugarHW Home;            // the home address
    bool HomePresent = false; // Home is to be written
    TLugarHW Work;            // the work address
    bool WorkPresent = false; // Work is to be written
};

// Editing modes.
inline constexpr int kEditNew = 0;     // a new record
inline constexpr int kEditCurrent = 1; // the current record

// The editor dialogs. Each shows its dialog modally for the record id in
// mode kEditNew or kEditCurrent and returns nothing when the user cancels.
struct ItemEditors {
    // Kind 0: the person as edited (the caller writes it).
    std::function<std::optional<PersonEdit>(int id, int mode)> Person;
    // Kind 1: the id of the event the editor saved itself (-1 when its save
    // failed).
    std::function<std::optional<int>(int id, int mode)> Event;
    // Kind 2: the place as edited (the caller writes it).
    std::function<std::optional<TLugarGeo>(int id, int mode)> Place;
    // Kinds 3-5: the name as edited (the caller writes it).
    std::function<std::optional<QString>(int id, RecordKind kind, int mode)> NameOnly;
};

// Installs the editors; returns the ones installed before.
ItemEditors SetItemEditors(ItemEditors editors);

// Runs the editor of the listed kind (DataSetUp.Kind) for the current record
// (GetCurrentItemId) in mode kEditNew or kEditCurrent (any other mode is
// refused), stores its result and makes the stored row the current record:
// - persons: the row with its addresses, in one transaction (StorePersonEdit);
//   a person just created is then opened once more in kEditCurrent mode, so
//   that its events can be entered;
// - events: the event the editor saved; a failed save (-1) leaves the
//   current record as it was and counts as not saved;
// - places: SaveLugarGeo; countries and groups: SaveItemName.
// Returns whether the first editor closed with OK and its record was
// stored. A database error propagates; the transaction leaves nothing
// half-written. Reads and changes DM().
bool EditCurrentItem(int mode);

// Writes what the person editor gave back, in one transaction: the person
// row (inserted when isNew, else the row of its IdPersona, inserted when it
// is gone), Observacion in stored form; then the home and the work address
// when present (inserted for a new person, else their rows, inserted when
// they have none); when an address was written, the row once more with its
// new address ids. Returns the person's id; edit takes the written ids.
int StorePersonEdit(PersonEdit& edit, bool isNew);
