#include "convert/RloRenumber.h"

#include <algorithm>

namespace convert {
namespace {

// Old id -> new id for one kind: the new id of an old one is its first
// position + 1 in the sorted list, so that of two records with one id the
// first wins.
class IdMap {
public:
    // oldIds: the old ids in ascending order.
    explicit IdMap(std::vector<int> oldIds) : m_oldIds(std::move(oldIds))
    {
        if (m_oldIds.empty())
            return;
        // Ids are mostly dense: then a table indexed by the id answers at once.
        const int64_t span = int64_t(m_oldIds.back()) - m_oldIds.front() + 1;
        if (span > 4 * int64_t(m_oldIds.size()) + 64)
            return;
        m_first = m_oldIds.front();
        m_table.assign(size_t(span), -1);
        for (size_t i = m_oldIds.size(); i-- > 0;) // backwards: the first of equal ids writes last
            m_table[size_t(int64_t(m_oldIds[i]) - m_first)] = int(i) + 1;
    }

    // The new id, or -1 when no record had the old one.
    int newId(int old) const
    {
        if (!m_table.empty()) {
            const int64_t i = int64_t(old) - m_first;
            return i >= 0 && i < int64_t(m_table.size()) ? m_table[size_t(i)] : -1;
        }
        const auto it = std::lower_bound(m_oldIds.begin(), m_oldIds.end(), old);
        return it != m_oldIds.end() && *it == old ? int(it - m_oldIds.begin()) + 1 : -1;
    }

private:
    std::vector<int> m_oldIds;
    int64_t m_first = 0;
    std::vector<int> m_table; // new id by old id - m_first, -1 for none
};

// Sorts a list by id (stable) and numbers it 1..n; reports repeated ids.
template <class T>
IdMap Renumber(TList<T>& list, char kind, RloReport& report)
{
    const auto byId = [](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) {
        return CompareId(*a, *b) < 0;
    };
    if (!std::is_sorted(list.begin(), list.end(), byId))
        std::stable_sort(list.begin(), list.end(), byId);
    std::vector<int> oldIds;
    oldIds.reserve(list.size());
    int firstLine = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        T& record = *list[i];
        const int newId = int(i) + 1;
        if (i > 0 && record.Id == oldIds.back()) {
            report.add(record.Line, kind, RloIssue::DuplicateId,
                       QStringLiteral("el Id %1 ya es del registro de la línea %2: este registro pasa "
                                      "a ser el %3 y las referencias a %1 van al de la línea %2")
                           .arg(record.Id)
                           .arg(firstLine)
                           .arg(newId));
        } else {
            firstLine = record.Line;
        }
        oldIds.push_back(record.Id);
        record.Id = newId;
    }
    return IdMap(std::move(oldIds));
}

// Moves the references to one kind of record.
class Mover {
public:
    Mover(const IdMap& map, RloKind target, RloReport& report)
        : m_map(map), m_target(target), m_report(report)
    {}

    // Moves ref to its new id; false when it names no record or is -1. -1
    // (none) stays; a reference that names no record becomes -1 and is reported.
    // holder names the field that holds it, event the event it belongs to
    // (1-based, 0 for none), for the message.
    bool move(int& ref, const TId& owner, char ownerKind, const char* holder, int event = 0)
    {
        if (ref == -1)
            return false;
        const int newId = m_map.newId(ref);
        if (newId > 0) {
            ref = newId;
            return true;
        }
        dangling(ref, owner, ownerKind, holder, event);
        ref = -1;
        return false;
    }

    void dangling(int ref, const TId& owner, char ownerKind, const char* holder, int event = 0)
    {
        ++m_report.DanglingByKind[int(m_target)];
        QString where = QLatin1String(holder);
        if (event > 0)
            where = QStringLiteral("evento %1, %2").arg(event).arg(where);
        m_report.add(owner.Line, ownerKind, RloIssue::DanglingReference,
                     QStringLiteral("%1 %2: no hay ningún %3 con ese Id; %4")
                         .arg(where)
                         .arg(ref)
                         .arg(targetName(), outcome()));
    }

private:
    QString targetName() const
    {
        switch (m_target) {
        case RloKind::Countries: return QStringLiteral("país");
        case RloKind::Places: return QStringLiteral("lugar");
        case RloKind::PersonGroups: return QStringLiteral("grupo de personas");
        case RloKind::Persons: break;
        }
        return QStringLiteral("registro");
    }
    QString outcome() const
    {
        return m_target == RloKind::PersonGroups ? QStringLiteral("la persona queda fuera de él")
                                                 : QStringLiteral("queda sin referencia (-1)");
    }

    const IdMap& m_map;
    RloKind m_target;
    RloReport& m_report;
};

} // namespace

void RenumberIds(RloKind kind, RloLists& lists, RloReport& report)
{
    switch (kind) {
    case RloKind::Countries: {
        const IdMap map = Renumber(lists.Countries, 'P', report);
        Mover mover(map, kind, report);
        for (auto& place : lists.Places)
            mover.move(place->Id_Pais, *place, 'L', "Id_Pais");
        break;
    }
    case RloKind::Places: {
        const IdMap map = Renumber(lists.Places, 'L', report);
        Mover mover(map, kind, report);
        for (auto& person : lists.Persons) {
            mover.move(person->BirthPlace, *person, 'I', "BirthPlace");
            mover.move(person->Home.Id_LugarGeo, *person, 'I', "Home, Id_LugarGeo");
            mover.move(person->Work.Id_LugarGeo, *person, 'I', "Work, Id_LugarGeo");
            for (TEvento& e : person->Events)
                mover.move(e.Id_LugarGeo, *person, 'I', "Id_LugarGeo", e.Id);
        }
        break;
    }
    case RloKind::PersonGroups: {
        const IdMap map = Renumber(lists.PersonGroups, 'G', report);
        Mover mover(map, kind, report);
        // A membership needs a group: entries that name none (-1 included) are removed.
        for (auto& person : lists.Persons) {
            std::erase_if(person->Groups, [&](int& group) {
                if (group == -1) {
                    mover.dangling(group, *person, 'I', "grupo");
                    return true;
                }
                return !mover.move(group, *person, 'I', "grupo");
            });
        }
        break;
    }
    case RloKind::Persons: Renumber(lists.Persons, 'I', report); break;
    }
}

void RenumberAllIds(RloLists& lists, RloReport& report)
{
    for (const RloKind kind : {RloKind::Countries, RloKind::Places, RloKind::Persons, RloKind::PersonGroups})
        RenumberIds(kind, lists, report);
}

} // namespace convert
