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
// mode kEditNew or kEditCurrent and writes the record itself when the user
// confirms: a write that fails is shown there and the dialog stays open with
// what was typed, so nothing typed is lost. Each returns the id of the row it
// wrote (persons with StorePersonEdit), or nothing when the user cancels.
struct ItemEditors {
    // Kind 0: the person.
    std::function<std::optional<int>(int id, int mode)> Person;
    // Kind 1: the event.
    std::function<std::optional<int>(int id, int mode)> Event;
    // Kind 2: the place.
    std::function<std::optional<int>(int id, int mode)> Place;
    // Kinds 3-5: the country or group.
    std::function<std::optional<int>(int id, RecordKind kind, int mode)> NameOnly;
};

// Installs the editors; returns the ones installed before.
ItemEditors SetItemEditors(ItemEditors editors);

// Runs the editor of the listed kind (DataSetUp.Kind) for the current record
// (GetCurrentItemId) in mode kEditNew or kEditCurrent (any other mode is
// refused) and makes the row it wrote the current record; a person just
// created is then opened once more in kEditCurrent mode, so that its events
// can be entered. An editor that gives an id below 0 counts as not saved
// and leaves the current record as it was. Returns whether the first editor
// closed with OK. Reads and changes DM().
bool EditCurrentItem(int mode);

// Writes what the person editor holds, in one transaction: the person
// row (inserted when isNew, else the row of its IdPersona, inserted when it
// is gone), Observacion in stored form; then the home and the work address
// when present (inserted for a new person, else their rows, inserted when
// they have none); when an address was written, the row once more with its
// new address ids. Returns the person's id; edit takes the written ids.
int StorePersonEdit(PersonEdit& edit, bool isNew);
