/*
 * Turns daily ephemeris positions into what the transit graphs, their table and their info line
 * show. AspectLineSeries tests each day's longitude against the natal one plus and minus an angle,
 * and writes a gap where neither is near. The table is built as rows of text first and joined for
 * export afterwards, so display and file share the same cells. Nothing is kept between calls; the
 * sign names are read from the language texts.
 */
#include "tools/TransitSeries.h"

#include "contacts/RLV_ItemLists.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"
#include "platform/DayCount.h"
#include "platform/FileUtil.h"
#include "tools/DateTimeText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kInfoFoldAbove = 183;

// The twelve sign names are consecutive language texts from 91, so sign index 0 reads text 91 and
// index 11 reads text 102.
QString signName(double lon) { return GetLangText(91 + SignOfLongitude(lon)); }

} // namespace

bool IsWithinOrb(double lon1, double lon2, double orb)
{
    // The shorter way round: 350 and 5 differ by 345, which folds to 15. The test below is strict,
    // so a distance equal to orb is outside.
    double d = std::fmod(std::fabs(lon1 - lon2), 360.0);
    if (d > 180)
        d = 360 - d;
    return d < orb;
}

TransitSpan TransitSpanOf(int choice)
{
    switch (choice) {
    case 0: return {16, 16};
    case 1: return {45, 45};
    case 3: return {182, 183};
    case 4: return {362, 365};
    default: return {90, 90};
    }
}

TransitDays TransitDaysOf(int64_t a, int64_t b)
{
    TransitDays days;
    days.First = std::min(a, b);
    days.Last = std::max(a, b);
    // The + 1 counts both end days: days 100 and 129 give 30.
    days.Days = static_cast<int>(days.Last - days.First) + 1;
    return days;
}

std::optional<double> TransitNatalLongitude(const TDataRadix& r1, const TransitNatalEntry& entry)
{
    if (entry.IsCusp) {
        if (entry.Id < 0 || entry.Id >= kCuspCount || entry.Id >= static_cast<int>(r1.OwnCusps.size()))
            return std::nullopt;
        return r1.OwnCusps[entry.Id].Value;
    }
    if (entry.Id < 0 || entry.Id >= kPointCount || entry.Id >= static_cast<int>(r1.EclipticModel.size()))
        return std::nullopt;
    return r1.EclipticModel[entry.Id].Position;
}

std::vector<TransitAspectPoint> AspectLineSeries(const EphemerisSeries& series, int transit, double natal,
                                                 double angle, bool bothSides)
{
    // Wrapped into the circle, so a natal 350° with an angle of 30° gives targets at 20° and 320°.
    const double c = NormalizeDeg(natal + angle);
    const double d = NormalizeDeg(natal - angle);
    std::vector<TransitAspectPoint> points;
    points.reserve(series.size());
    for (int i = 0; i < static_cast<int>(series.size()); ++i) {
        const auto& day = series[i];
        const bool known = transit >= 0 && transit < static_cast<int>(day.size()) && day[transit].Computed;
        // The 0 is a filler for an unknown position; f and h both test known first, so it is not
        // compared.
        const double lon = known ? day[transit].Position : 0;
        const bool f = known && IsWithinOrb(lon, c, kTransitOrb);
        const bool h = known && bothSides && IsWithinOrb(lon, d, kTransitOrb);
        if (f)
            points.push_back({i, c});
        if (h)
            points.push_back({i, d});
        if (!f && !h)
            points.push_back({i, std::nullopt});
    }
    return points;
}

double TransitAspectAngle(int k) { return k * kTransitAspectStep; }

// At 0° and 180° natal + angle and natal - angle are the same longitude, and a second side would
// enter each point twice.
bool TransitAspectBothSides(int k) { return k > 0 && k < kTransitAspectCount - 1; }

QString TransitPositionText(double lon) { return FormatDegrees(true, true, false, lon); }

std::vector<QStringList> TransitPositionsTable(const QStringList& names, const QStringList& natalPositions,
                                               int64_t firstDay, int days, const EphemerisSeries& series)
{
    std::vector<QStringList> rows;
    // Two heading rows plus one per day. The max keeps a negative count from becoming a huge
    // unsigned size.
    rows.reserve(std::max(days, 0) + 2);
    rows.push_back(QStringList{QStringLiteral("Item")} + names);
    rows.push_back(QStringList{QStringLiteral("Pos.")} + natalPositions);
    for (int i = 0; i < days; ++i) {
        QStringList row{ItemDateText(firstDay + i)};
        // A day beyond the end of the series still gets its row, with the date alone.
        if (i < static_cast<int>(series.size())) {
            for (const TPlanetaSoloPos& pos : series[i])
                row << (pos.Computed ? TransitPositionText(pos.Position) : QString());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

QString TransitTableText(const std::vector<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        for (const QString& cell : row)
            text += cell + u';';
        text += QStringLiteral("\r\n");
    }
    return text;
}

void WriteTransitTable(const QString& path, const std::vector<QStringList>& rows)
{
    WriteFileAtomically(path, TransitTableText(rows).toUtf8());
}

double InfoLineSeparation(double y, double natal)
{
    double sep = std::fabs(y - natal);
    // A plain difference of 340 becomes 20, while 182 stays 182 because the fold starts above 183.
    if (sep > kInfoFoldAbove)
        sep = std::fabs(360 - sep);
    return sep;
}

QString TransitContactText(const QString& transitName, const QString& natalName, double natal)
{
    return QStringLiteral("%1 tran - %2 natal, %3 %4")
        .arg(transitName, natalName, TransitPositionText(natal), signName(natal));
}

QString TransitInfoLine(double day, double y, double natal, const QString& contactText)
{
    // Written as a negated range so that a NaN longitude is refused as well.
    if (!(y >= 0 && y < 360))
        return QString();
    return FormatDateTime(u"yyyy-mmm-dd, ", day) + FormatDegrees(true, false, false, y) + u' ' + signName(y) +
           QStringLiteral(" => ") + contactText + QStringLiteral(" [") +
           FormatDegrees(false, true, false, InfoLineSeparation(y, natal)) + u']';
}

QString TransitRangeText(int days, const QString& reference)
{
    return QStringLiteral("%1 días. Fecha Referencia Efemerides: %2").arg(days).arg(reference);
}
