#pragma once

// A person's events as the person editor lists and links them: the list
// filtered by name and sorted by date, and the natal link kept the same in
// the person row and in the events' flags. Both work on DM()'s open
// contacts database.

#include "model/KSTR_Records.h"

#include <QString>

#include <vector>

// The events of personId whose name contains nameFilter (letter case
// ignored; quotes, "%" and "_" are plain letters; all of them when it is
// empty), and the event alsoListedId of the person whatever its name,
// sorted by CompareEventObjectsByDate (the set-up's DateSort: earliest
// first when not 0, latest first when 0).
std::vector<TEventObject> PersonEventList(int personId, const QString& nameFilter, int alsoListedId = -1);

// Makes eventId (-1: none) the natal event of personId at once, in one
// transaction: the person's natal event until now loses its Is_Natal flag,
// eventId gets it, and the person row's Id_EventoNatal becomes eventId. A
// failure changes nothing and propagates (KestruneError).
void SetPersonNatalEvent(int personId, int eventId);
