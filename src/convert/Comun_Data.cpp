#include "convert/Comun_Data.h"

#include "platform/DayCount.h"

namespace convert {

void RloLists::clear()
{
    Countries.clear();
    Places.clear();
    PersonGroups.clear();
    Persons.clear();
    ERecords.clear();
    NRecords.clear();
}

int CompareId(const TId& a, const TId& b) { return a.Id < b.Id ? -1 : a.Id > b.Id ? 1 : 0; }

int CompareEventoFecha(const TEvento& a, const TEvento& b)
{
    // Stored day counts are not linear before 1899-12-30 (-1.25 is 06:00
    // and -1.75 is 18:00 of the same day): compare the linear values.
    const double la = DayCountToLinear(a.Date);
    const double lb = DayCountToLinear(b.Date);
    return la > lb ? -1 : la < lb ? 1 : 0;
}

} // namespace convert
