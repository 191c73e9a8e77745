#pragma once

#include "convert/Comun_Data.h"
#include "convert/RloReport.h"

// Renumbering of the records read from an older contact file.
//
// The database that receives the records gives the rows of each table the
// keys 1..n in the order they are written, so the records of each kind are
// sorted by id (equal ids keep their file order) and given the ids 1..n,
// and every reference to them is moved along:
//   countries      - the places' Id_Pais;
//   places         - each person's BirthPlace, Home and Work, and the place of each of its events;
//   person groups  - each person's group entries;
//   persons        - none.
// A reference of -1 means none and is never moved. A reference to an id
// that no record has becomes -1 (a group entry is removed) and is reported,
// so that it can never land on another record. When two records share an
// id, references go to the first in the file; the second keeps its place
// in the order with an id of its own, and is reported.
namespace convert {

// Renumbers one kind of record (see above) in lists, reporting into report.
void RenumberIds(RloKind kind, RloLists& lists, RloReport& report);

// Renumbers every kind, in the converter's order: countries, places,
// persons, person groups.
void RenumberAllIds(RloLists& lists, RloReport& report);

} // namespace convert
