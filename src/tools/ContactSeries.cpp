/*
 * Turns a list of contacts into hours per day for each distinct description, and finds contacts by
 * day. Stored day counts pass through DayCountToLinear first, so the spans, floors and overlaps
 * are worked out on linear values. BuildContactSeries makes two passes: the first settles the span
 * and the descriptions, the second fills the hours by way of ContactHoursOfDay. The limits are
 * checked between the two, before the hours are allocated.
 */
#include "tools/ContactSeries.h"

#include "platform/DayCount.h"
#include "platform/KestruneError.h"
#include "tools/DateTimeText.h"

#include <algorithm>
#include <cmath>

namespace {

// Zero stands for a missing moment, so both dates must be non-zero before a duration means
// anything.
bool measured(const TContactoObject& c) { return c.DateEntry != 0 && c.DateExit != 0; }

// Position of text in list without regard to case (the list holds it).
std::size_t indexOfCaseless(const QStringList& list, const QString& text)
{
    // The loop has no end test: the caller must pass a text that is in the list.
    // BuildContactSeries meets this because its first pass enters every Desc, those of unmeasured
    // contacts too.
    std::size_t i = 0;
    while (list[qsizetype(i)].compare(text, Qt::CaseInsensitive) != 0)
        ++i;
    return i;
}

} // namespace

double ContactHoursOfDay(const TContactoObject& c, double day)
{
    if (!measured(c))
        return 0;
    const double entry = DayCountToLinear(c.DateEntry);
    const double exit = DayCountToLinear(c.DateExit);
    // An entry of 10.75 and an exit of 12.25 give 0.25 of day 10 (6 hours), all of day 11 (24) and
    // 0.25 of day 12 (6). On day 13 the difference is -0.75, which becomes 0.
    const double overlap = std::min(exit, day + 1) - std::max(entry, day);
    return overlap > 0 ? overlap * 24.0 : 0.0;
}

double ContactHoursOnDay(const QString& description, double day, const std::vector<TContactoObject>& list)
{
    for (const TContactoObject& c : list) {
        if (c.Desc.compare(description, Qt::CaseInsensitive) != 0)
            continue;
        // A match with no hours on this day does not end the search, so a later contact of the
        // same description can still answer.
        if (const double hours = ContactHoursOfDay(c, day); hours > 0)
            return hours;
    }
    return 0;
}

ContactSeriesData BuildContactSeries(const std::vector<TContactoObject>& list, double now)
{
    ContactSeriesData data;
    data.Count = int(list.size());
    // Both ends begin at now, so a list that is empty or has no measured contact still gets a
    // valid span.
    double start = DayCountToLinear(now);
    double end = start;
    bool appended = false;
    for (const TContactoObject& c : list) {
        if (measured(c)) {
            start = std::min(start, DayCountToLinear(c.DateEntry));
            end = std::max(end, DayCountToLinear(c.DateExit));
        }
        // Sorted before each contact (again only after an append: a sorted
        // list stays as it is).
        if (appended)
            data.Descriptions.sort(Qt::CaseInsensitive);
        appended = !data.Descriptions.contains(c.Desc, Qt::CaseInsensitive);
        if (appended) {
            // Tested before the append: the 200th description is accepted and the 201st throws.
            if (data.Descriptions.size() == kMaxContactSeries)
                throw KestruneError(QStringLiteral("La vista no puede dibujar %1 contactos: tienen más de %2 "
                                                   "descripciones distintas. Acorte la lista.")
                                        .arg(data.Count)
                                        .arg(kMaxContactSeries));
            data.Descriptions.append(c.Desc);
        }
    }
    data.Start = start - 1;
    data.End = end;
    // Kept as a double until the limit is checked, since a huge span might not fit an int. With
    // start 100.5 and end 103.25, Start is 99.5, days is 4 and FirstDay is 99. The Days + 1 values
    // then cover days 99 to 103, and without the extra one the day of the exit would have no
    // place.
    const double days = std::trunc(data.End - data.Start) + 1;
    if ((days + 1) * double(data.Descriptions.size()) > double(kMaxContactValues))
        throw KestruneError(
            QStringLiteral(
                "La vista no puede dibujar %1 contactos entre %2 y %3 (días: %4, descripciones: %5): "
                "pasan de %6 valores diarios. Acorte la lista o su intervalo.")
                .arg(data.Count)
                .arg(FormatDateTime(u"yyyy-mm-dd", LinearToDayCount(start)),
                     FormatDateTime(u"yyyy-mm-dd", LinearToDayCount(end)))
                .arg(qint64(days))
                .arg(data.Descriptions.size())
                .arg(kMaxContactValues));
    data.Days = int(days);
    data.FirstDay = std::floor(data.Start);

    // Each contact fills the days it touches that an earlier contact of its
    // description left empty: the first contact active on a day gives it.
    data.Hours.assign(std::size_t(data.Descriptions.size()),
                      std::vector<double>(std::size_t(data.Days) + 1, 0.0));
    for (const TContactoObject& c : list) {
        if (!measured(c))
            continue;
        std::vector<double>& hours = data.Hours[indexOfCaseless(data.Descriptions, c.Desc)];
        // The clamps keep k within 0 to Days, the bounds of hours. A contact whose exit day lies
        // before its entry day gives first > last and fills nothing.
        const auto first =
            std::max<int64_t>(0, int64_t(std::floor(DayCountToLinear(c.DateEntry)) - data.FirstDay));
        const auto last =
            std::min<int64_t>(data.Days, int64_t(std::floor(DayCountToLinear(c.DateExit)) - data.FirstDay));
        for (int64_t k = first; k <= last; ++k) {
            double& value = hours[std::size_t(k)];
            if (value == 0)
                value = ContactHoursOfDay(c, data.FirstDay + double(k));
        }
    }
    return data;
}

int FindContactByDate(const std::vector<TContactoObject>& list, double date)
{
    // Only the entry is compared, so a contact that lacks its exit can be found too.
    const double day = std::floor(DayCountToLinear(date));
    for (std::size_t i = 0; i < list.size(); ++i)
        if (std::floor(DayCountToLinear(list[i].DateEntry)) == day)
            return int(i);
    return -1;
}
