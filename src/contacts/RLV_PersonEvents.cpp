/*
 * Lists one person's events in memory from the rows LoadEventosOfPersona reads, and moves the
 * natal link, which is held both in the person row and in an event flag, with up to three updates
 * in one transaction.
 */
#include "contacts/RLV_PersonEvents.h"

#include "contacts/RLV_ItemLists.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/RLV_Routines.h"

#include <algorithm>

std::vector<TEventObject> PersonEventList(int personId, const QString& nameFilter, int alsoListedId)
{
    std::vector<TEventObject> list;
    for (TEvento& event : LoadEventosOfPersona(personId)) {
        if (nameFilter.isEmpty() || event.Nombre.contains(nameFilter, Qt::CaseInsensitive) ||
            (alsoListedId >= 0 && event.IdEvento == alsoListedId)) {
            TEventObject object;
            object.Event = std::move(event);
            list.push_back(std::move(object));
        }
    }
    // A stable sort keeps events of equal date in the order they were loaded, which is rowid
    // order.
    std::stable_sort(list.begin(), list.end(), [](const TEventObject& a, const TEventObject& b) {
        return CompareEventObjectsByDate(a, b) < 0;
    });
    return list;
}

void SetPersonNatalEvent(int personId, int eventId)
{
    SqliteDb& db = DM().ASQDataBase;
    OperationTransaction transaction(db);
    // The old link has to be read before the last update overwrites it; afterwards the event to
    // unflag would be unknown.
    const int previous = GetItemField(personId, RecordKind::Persons, QStringLiteral("Id_EventoNatal"));
    SqliteQuery flag =
        db.prepare(QStringLiteral("UPDATE OR ABORT Eventos SET Is_Natal = ?1 WHERE IdEvento = ?2"));
    if (previous >= 0 && previous != eventId) {
        flag.bind(1, 0).bind(2, previous).run();
        flag.reset();
    }
    if (eventId >= 0)
        flag.bind(1, 1).bind(2, eventId).run();
    db.prepare(QStringLiteral("UPDATE OR ABORT Personas SET Id_EventoNatal = ?1 WHERE IdPersona = ?2"))
        .bind(1, eventId)
        .bind(2, personId)
        .run();
    transaction.commit();
}
