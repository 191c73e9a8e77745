/*
 * Builds the progression table of a natal event towards a target event and the summary text shown
 * with it. The slot-based CalcProgressions checks the slots, collects the settings from the shared
 * data unit and hands over to the other CalcProgressions, which does the astronomy. That one runs
 * the natal chart, the directions and then the target chart through a single scratch chart, so
 * each result has to be copied into its column before the next calculation overwrites Display or
 * the cusps. The notes gathered on the way feed ProgressionSummaryText, whose "*" separators
 * ProgressionLabelText turns into line breaks.
 */
#include "model/KSTR_Progressions.h"

#include "model/KSTR_AstroHouses.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_FixedPoints.h"
#include "platform/DayCount.h"
#include "platform/Numbers.h"

#include <QStringList>

#include <array>
#include <cmath>

namespace {

// Columns of the table.
enum Column {
    NatalEcliptic = 0,
    NatalMundane = 1,
    EventEcliptic = 2,
    EventMundane = 3,
    // From here on only the direct columns have names. The converse one is the next number,
    // reached as base + offset: SolarArcDirect + 1 = 9 is the converse solar arc. Renumbering must
    // keep these gaps of two.
    PrimaryDirect = 4,
    SecondaryDirect = 6,
    SolarArcDirect = 8,
    SymbolicDirect = 10,
};

// FormatAngle's hemisphere for none (any number but 1 and 2).
constexpr int kNoHemisphere = 180;

// Code i of Letter + 0 .. Letter + (N - 1), the texts made once.
template <char Letter, int N>
const QString& code(int i)
{
    // Each pair of Letter and N has its own array, filled on the first call and kept for the
    // program's life, so the returned reference stays valid. The index is not checked: i must lie
    // in 0 to N - 1. code<'p', 33>(7) gives "p7".
    static const auto codes = [] {
        std::array<QString, N> c;
        for (int n = 0; n < N; ++n)
            c[n] = QLatin1Char(Letter) + QString::number(n);
        return c;
    }();
    return codes[i];
}

// The chart's 33 display entries, then the 12 cusps, into a column.
void fillColumn(std::vector<TItemProg>& column, const TDataRadix& chart,
                const std::vector<TInfoCasaAstrologia>& cusps)
{
    // The cusps are a separate argument because the same Display entries are paired with basis
    // cusps, own cusps, divisions or directed cusps, depending on the column. The vector must hold
    // at least kCuspCount entries.
    column.clear();
    column.reserve(kPointCount + kCuspCount);
    for (int i = 0; i < kPointCount; ++i) {
        const TInfoPlanetaAstrologia& d = chart.Display[i];
        column.push_back({code<'p', kPointCount>(i), d.Motion, d.Sign, d.Position});
    }
    // Cusp c lands at index kPointCount + c, so with 33 points "c0" is entry 33 and "c11" entry
    // 44.
    for (int c = 0; c < kCuspCount; ++c)
        column.push_back({code<'c', kCuspCount>(c), kMotionDirect, cusps[c].Sign, cusps[c].Value});
}

// Date and time (formats 15 and 17), and universal time (format 15).
QString dateTimeText(const TEvento& e, const ProgressionTextFormats& f)
{
    return f.EventDateTime(e, 15, false) + QLatin1Char(' ') + f.EventDateTime(e, 17, false);
}

QString universalText(const TEvento& e, const ProgressionTextFormats& f)
{
    return f.EventDateTime(e, 15, true);
}

} // namespace

ProgressionNotes CalcProgressions(const TDataEvent& natal, const TDataEvent& target, int eventSlot,
                                  const DirectionSettings& settings,
                                  const std::vector<TInfoPlanetaFijo>& userPoints, TDataRadix& scratch,
                                  TDataProg& prog)
{
    CountUsage(kUsageCounterProgressions);
    EphemerisReportScope reportOnce;
    ProgressionNotes notes;
    // Emptied before anything is calculated, so that a column skipped further down stays empty
    // instead of showing the rows of an earlier run.
    for (auto& column : prog.Columns)
        column.clear();
    const int fortune = settings.Points.IdParteFortuna;

    // The natal chart and its two columns.
    scratch.Name = natal.Name;
    scratch.Event = natal.Event;
    scratch.Place = natal.Place;
    scratch.ProgSlot = eventSlot;
    const bool natalComputed = CalcPlanets(scratch, settings.Points);
    // Read now, because the target's chart later replaces the natal one in scratch.
    notes.NatalARMC = scratch.ARMC;
    notes.AgeDays =
        DayCountToLinear(EventDateTimeET(target.Event)) - DayCountToLinear(EventDateTimeET(natal.Event));
    if (natalComputed) {
        notes.Computed = true;
        // A copy, since the elapsed time is worked out here and the caller's settings are const.
        DirectionSettings s = settings;
        s.ElapsedDays = ElapsedDays(scratch, target.Event);

        CalcDivisions(scratch);
        CalcOwnCusps(scratch);
        FillDisplayEcliptic(scratch, fortune);
        // Source 1 is put off: column 0 then gets the basis of source 0, and the divisions become
        // the basis only after both natal columns are filled, yet before the directions that rest
        // on them.
        CalcBasisCusps(scratch, s.BasisSource == 1 ? 0 : s.BasisSource);
        fillColumn(prog.Columns[NatalEcliptic], scratch, scratch.BasisCusps);
        // The mundane display rests on the semi-arcs, so they come first. FillDisplayMundane then
        // overwrites the ecliptic Display, which column 0 has already copied.
        CalcSemiArcs(scratch);
        FillDisplayMundane(scratch);
        fillColumn(prog.Columns[NatalMundane], scratch, scratch.Divisions);
        if (s.BasisSource == 1)
            CalcBasisCusps(scratch, 1);

        // Each method writes its points to scratch.Display and its cusps to scratch.Cusps, so both
        // calls must be done before fillColumn, and fillColumn before the next method.
        for (const int dir : {kDirect, kConverse}) {
            const int offset = dir == kDirect ? 0 : 1;

            const double arc = PrimaryDirectPoints(scratch, dir, s.ElapsedDays);
            PrimaryDirectCusps(scratch, dir, s.ElapsedDays);
            fillColumn(prog.Columns[PrimaryDirect + offset], scratch, scratch.Cusps);

            const Progression points = ProgressPoints(scratch, dir, false, s);
            const Progression cusps = ProgressCusps(scratch, dir, false, s);
            // Both halves must have succeeded. Otherwise the column would mix these points or
            // cusps with what an earlier method left in scratch.
            if (points.Computed && cusps.Computed)
                fillColumn(prog.Columns[SecondaryDirect + offset], scratch, scratch.Cusps);

            const Progression arcPoints = ProgressPoints(scratch, dir, true, s);
            const Progression arcCusps = ProgressCusps(scratch, dir, true, s);
            if (arcPoints.Computed && arcCusps.Computed)
                fillColumn(prog.Columns[SolarArcDirect + offset], scratch, scratch.Cusps);

            SymbolicPoints(scratch, dir, s);
            SymbolicCusps(scratch, dir, s);
            fillColumn(prog.Columns[SymbolicDirect + offset], scratch, scratch.Cusps);

            // The summary quotes the direct values only; the converse pass fills columns but
            // leaves the notes alone.
            if (dir == kDirect) {
                notes.PrimaryArc = arc;
                notes.ProgressedDate = points.Date;
                notes.ProgressedARMC = cusps.ARMC;
                notes.SolarArc = arcPoints.SolarArc;
            }
        }
    }

    // The target's chart and its two columns.
    scratch.Name = target.Name;
    // This overwrites the natal event, so everything directed from the natal chart has to be
    // finished by now.
    scratch.Event = target.Event;
    scratch.Place = target.Place;
    const bool targetComputed = CalcPlanets(scratch, settings.Points);
    notes.EventARMC = scratch.ARMC;
    if (targetComputed) {
        CalcDivisions(scratch);
        CalcOwnCusps(scratch);
        FillDisplayEcliptic(scratch, fortune);
        CalcSemiArcs(scratch);
        fillColumn(prog.Columns[EventEcliptic], scratch, scratch.OwnCusps);
        FillDisplayMundane(scratch);
        fillColumn(prog.Columns[EventMundane], scratch, scratch.Divisions);
    }

    static const std::vector<std::unique_ptr<TDataRadix>> noCharts;
    // Comes last because the user points take their values from the filled columns. The empty
    // chart list limits this call to the table.
    CalcUserPoints(userPoints, noCharts, &prog);
    return notes;
}

QString ProgressionSummaryText(const ProgressionNotes& notes, const TDataEvent& natal,
                               const TDataEvent& target, const ProgressionTextFormats& f)
{
    // The progressed moment is shown in universal time: the natal event's
    // zone is taken off unless its time is universal already.
    TEvento progressed = natal.Event;
    progressed.DateEvento = notes.ProgressedDate;

    QStringList lines;
    lines << f.PersonName(natal.Event);
    // The name is joined on outside the pattern, so a "%1" within it is not taken for a
    // placeholder. The next line reaches the same by passing all its texts to one arg call, which
    // replaces them in a single pass.
    lines << natal.Event.Nombre + QStringLiteral("-> %1 (%2)")
                                      .arg(dateTimeText(natal.Event, f), universalText(natal.Event, f));
    lines << QStringLiteral("%1-> %2 (%3)")
                 .arg(target.Event.Nombre, dateTimeText(target.Event, f), universalText(target.Event, f));
    // Less than half a ten-thousandth of a day before is an age of zero,
    // shown without a sign.
    const double ageDays = std::round(notes.AgeDays * 1e4) == 0 ? 0.0 : notes.AgeDays;
    // An age of -0.00004 days scales to -0.4, rounds to zero and is passed on as 0.0; -0.00006
    // scales to -0.6, rounds to -1 and keeps its sign.
    lines << QStringLiteral("Edad: %1  = %2 días")
                 .arg(f.DateDifference(true, target.Event.DateEvento, natal.Event.DateEvento),
                      FloatToFixed(ageDays, 4));
    lines << QStringLiteral("Fecha DS: %1").arg(universalText(progressed, f));
    lines << QStringLiteral("Arco: DP:%1, Solar:%2")
                 .arg(f.Angle(notes.PrimaryArc, kNoHemisphere), f.Angle(notes.SolarArc, kNoHemisphere));
    lines << QStringLiteral("ARMC: Nat:%1, Eve:%2, DS:%3")
                 .arg(f.Angle(notes.NatalARMC, kNoHemisphere), f.Angle(notes.EventARMC, kNoHemisphere),
                      f.Angle(notes.ProgressedARMC, kNoHemisphere));
    return lines.join(QLatin1Char('*'));
}

QString ProgressionLabelText(const QString& summary)
{
    QString text = summary;
    text.replace(QLatin1Char('*'), QLatin1Char('\n'));
    return text;
}

QString CalcProgressions(int natalSlot, int eventSlot, const ProgressionTextFormats& formats)
{
    TDMRdx& unit = DMRdx();
    const int slotCount = static_cast<int>(unit.EventSlots.size());
    // The range tests stand before the indexing, and each pointer is tested before it is
    // dereferenced below. A missing table or scratch chart also ends here, with
    // LastProgressionText untouched.
    if (natalSlot < 0 || natalSlot >= slotCount || eventSlot < 0 || eventSlot >= slotCount ||
        !unit.EventSlots[natalSlot] || !unit.EventSlots[eventSlot] || !unit.DataProg || !unit.DataRadixAux)
        return QString();
    const TDataEvent& natal = *unit.EventSlots[natalSlot];
    const TDataEvent& target = *unit.EventSlots[eventSlot];

    DirectionSettings settings;
    settings.Key = unit.ProgClave;
    settings.ByHouse = unit.ProfectionByHouse;
    settings.BasisSource = unit.RadixViews[0].C;
    settings.Points = CurrentPointOptions();
    const ProgressionNotes notes = CalcProgressions(natal, target, eventSlot, settings, unit.PuntosFijos,
                                                    *unit.DataRadixAux, *unit.DataProg);
    // The stored form keeps the "*" separators; only the returned text has line breaks.
    unit.LastProgressionText = ProgressionSummaryText(notes, natal, target, formats);
    return ProgressionLabelText(unit.LastProgressionText);
}
