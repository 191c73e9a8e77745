#pragma once

#include "model/KSTR_Records.h"

#include <QString>
#include <QStringList>

#include <vector>

// The contacts over time: for each distinct description of a list of
// contacts, the hours of every day of the covered span in which its contact
// is active (the contacts view draws them as stacked areas), and the
// look-ups between days and contacts.

// Hours (0-24) in which contact c is active on the day starting at day (a
// linear day value, midnight): the overlap of [entry, exit] with the day. 0
// for a contact without its entry or exit (0, a contact whose measuring was
// stopped).
double ContactHoursOfDay(const TContactoObject& c, double day);

// Hours (0-24) in which the first contact of list (in list order) whose Desc
// equals description (without regard to case) and that is active on that
// day is active, 0 when none is.
double ContactHoursOnDay(const QString& description, double day, const std::vector<TContactoObject>& list);

// The most day values a graph holds: (Days + 1) for each description. A
// list that asks for more (a span of millions of days or thousands of
// descriptions, from a damaged or hand-made file) is more than the view can
// draw, and building it would hold the program for minutes and gigabytes.
inline constexpr qint64 kMaxContactValues = 2'000'000;
// The most descriptions (stacked areas) a graph shows.
inline constexpr qsizetype kMaxContactSeries = 200;

// Everything the graph of a list shows.
struct ContactSeriesData {
    double Start = 0;         // linear day value: the earliest entry or now, less one day
    double End = 0;           // linear day value: the latest exit or now
    int Days = 0;             // Trunc(End - Start) + 1
    double FirstDay = 0;      // linear day value of midnight of Start's day: the day of value 0
    QStringList Descriptions; // the distinct descriptions (see BuildContactSeries)
    // Per description, Days + 1 values: hours on the day FirstDay + k.
    std::vector<std::vector<double>> Hours;
    int Count = 0; // contacts in the list
};

// The graph of list at the moment now (a stored day count). Descriptions are
// taken in list order: before each contact the list of descriptions is
// sorted without regard to case, and the contact's description is appended
// unless an equal one (without regard to case) is present, so one first met
// at the last contact stands last. Contacts without their entry or exit do
// not widen the span. KestruneError, with a text that says so, when the
// list has more than kMaxContactSeries descriptions or its span and
// descriptions ask for more than kMaxContactValues values; nothing is built
// then.
ContactSeriesData BuildContactSeries(const std::vector<TContactoObject>& list, double now);

// Index in list of the first contact whose entry falls on the day of date (a
// stored day count), -1 when none.
int FindContactByDate(const std::vector<TContactoObject>& list, double date);
