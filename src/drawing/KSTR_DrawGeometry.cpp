/*
 * Computes the placement and colours that wheel drawing needs: a ring's centre and radius, canvas
 * points from polar coordinates, and display angles that set crowded glyphs apart. SpreadObjects
 * fills in DrawPos, then drives a local Spreader over the sorted list until it reaches the end or
 * the step budget runs out. The wheel rotation is added to a longitude to get the angle
 * PolarToPoint takes. Colour lookups clamp their table index first, and the colour mode is a
 * separate step on the resulting value.
 */
#include "drawing/KSTR_DrawGeometry.h"

#include "drawing/Canvas.h"
#include "drawing/KSTR_CfgParams.h"
#include "model/KSTR_Helpers.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

QPoint WheelCentre(const QRect& area)
{
    // Edges are start + extent, because QRect::right() and bottom() lie one pixel short of that. A
    // 403 by 403 area at (0, 0) gives 200 + 2 = 202 for both coordinates.
    const int left = area.left(), top = area.top();
    const int right = left + area.width(), bottom = top + area.height();
    return {MulDiv(right - left - 3, 500, 1000) + left + 2, MulDiv(bottom - top - 3, 500, 1000) + top + 2};
}

RingFrame RingFrameOf(const QRect& area, int sizePct)
{
    const int left = area.left(), top = area.top();
    const int right = left + area.width(), bottom = top + area.height();
    // The edges are scaled, not the extents. Edges 0 and 806 at 50 per cent become 0 and 403, so w
    // is 400 and the radius 200 if h is no smaller.
    const int sL = MulDiv(left, sizePct, 100), sT = MulDiv(top, sizePct, 100);
    const int sR = MulDiv(right, sizePct, 100), sB = MulDiv(bottom, sizePct, 100);
    const int w = sR - sL - 3, h = sB - sT - 3;
    RingFrame frame;
    frame.C = WheelCentre(area);
    frame.Rpx = std::max(0, MulDiv(std::min(w, h), 500, 1000));
    return frame;
}

QPoint PolarToPoint(const RingFrame& frame, int pct, double angle)
{
    const double r = MulDiv(frame.Rpx, pct, 100);
    const double x = std::trunc(frame.C.x() + r * CosDeg(angle));
    // Canvas y grows downward, so the sine is subtracted to keep angles counter-clockwise.
    const double y = std::trunc(frame.C.y() - r * SinDeg(angle));
    return {int(x), int(y)};
}

// ---------------------------------------------------------------------------
// Spreading

namespace {

// Tolerance of the crowding tests: re-spaced glyphs exactly the separation
// apart must not count as crowded because of rounding.
constexpr double kSpreadEpsilon = 1e-9;

// Changes the caller's list in place and addresses entries by index in DrawPos order. A sort can
// change which entry an index means, so positions must be read again after wrapFirst.
struct Spreader {
    std::vector<TInfoPlanetaAstrologia>& list;
    double minSep;
    int budget; // steps left before the spreading gives up (it always ends)

    int n() const { return int(list.size()); }
    double pos(int i) const { return list[size_t(i)].DrawPos; }
    void sortByPos() { SortList(list, ComparePointsByDisplayLon); }

    // Keeps the crowding test valid across 0°/360°: while the first shown
    // entry lies within the separation after the last one around the circle,
    // it moves past 360.
    void wrapFirst()
    {
        // With separation 6 and entries at 2, 5 and 358, the 2 becomes 362; after the next sort 5
        // is only 3 away from it and becomes 365. A moved entry fails the range test below, so
        // none moves twice in one call.
        for (int guard = 0; guard <= n(); ++guard) {
            sortByPos();
            int f = -1;
            for (int i = 0; i < n(); ++i) {
                if (pos(i) > 0 && pos(i) < 360) {
                    f = i;
                    break;
                }
            }
            if (f < 0)
                return;
            const double first = pos(f);
            const double last = pos(n() - 1);
            double d;
            bool wrapped;
            if (last > 360) {
                d = std::abs(last - first - 360);
                wrapped = true;
            } else {
                d = std::abs(last - first);
                // A difference over 180 means the short way crosses 0°: 2 and 358 differ by 356,
                // which is 4 round the circle.
                wrapped = d > 180;
                if (d > 180)
                    d = 360 - d;
            }
            if (!(wrapped && d < minSep - kSpreadEpsilon))
                return;
            list[size_t(f)].DrawPos += 360;
        }
    }

    // One pass from entry i: spreads the next crowded run. Leaves i as it is
    // when a run was spread and more may follow, else moves it on by one.
    void spreadRun(int& i)
    {
        wrapFirst();
        int s = i;
        while (budget-- > 0) {
            int j = s + 1;
            int k = 1;
            if (j >= n()) {
                ++i;
                return;
            }
            int m = j;
            bool found = false;
            while (!found && j < n()) {
                if (minSep - kSpreadEpsilon > pos(j) - pos(s)) {
                    int last = s;
                    m = j;
                    // The run grows while the gap to the previous entry, not to s, stays within
                    // the separation. An entry exactly that far away joins too, since widening the
                    // run would push into it.
                    while (m < n() && pos(m) - pos(last) <= minSep + kSpreadEpsilon) {
                        ++k;
                        last = m;
                        ++m;
                    }
                    found = true;
                } else {
                    s = j;
                    ++j;
                }
            }
            if (k > 1) {
                // An odd run keeps its middle entry in place, an even one the midpoint of its
                // ends. With separation 6, entries 10, 12, 13 become 6, 12, 18, and 10, 12 become
                // 8, 14.
                const double centre = (k % 2 == 1) ? pos(s + k / 2) : (pos(s) + pos(m - 1)) / 2;
                const double start = centre - (k - 1) * minSep / 2;
                for (int e = 0; e < k; ++e)
                    list[size_t(s + e)].DrawPos = start + e * minSep;
                wrapFirst();
                // The widened run may now crowd entries before it, so i stays put and the next
                // call scans from there again.
                if (m < n())
                    return;
                continue; // the run reached the end: scan again from s
            }
            s = n() - 1; // nothing crowded after i
        }
        i = n(); // out of steps: leave the rest as it is
    }
};

} // namespace

void SpreadObjects(const TParametrosCfgRdx& setup, std::vector<TInfoPlanetaAstrologia>& display, int table,
                   const std::vector<TPlaneta>* points)
{
    int shown = 0;
    for (const TDataRoot& item : setup.Items) {
        for (TInfoPlanetaAstrologia& entry : display) {
            if (entry.Index != item.Id)
                continue;
            bool visible = item.Shown;
            if (points && entry.Index >= 0 && entry.Index < int(points->size()))
                visible = visible && (*points)[size_t(entry.Index)].Computed;
            // DrawPos 0 stands for "not shown": such an entry is not counted, and the loop below
            // steps over it.
            entry.DrawPos = visible ? entry.Position : 0;
            if (entry.DrawPos != 0)
                ++shown;
            break;
        }
    }
    double minSep = setup.getInt(ClampTable(setup, table), Prm::RBSizeAngleItemGlifo);
    // 30 shown points at 15 degrees would need 450, so the separation drops to 360 / 30 = 12.
    if (shown > 0 && minSep * shown > 360)
        minSep = 360.0 / shown;

    SortList(display, ComparePointsByDisplayLon);
    if (minSep > 0) {
        // spreadRun can return without advancing i, so the budget guarantees the end; 9 entries
        // get 64 * 10 * 10 = 6400 scan rounds.
        Spreader spreader{display, minSep, 64 * (int(display.size()) + 1) * (int(display.size()) + 1)};
        int i = 0;
        while (i < int(display.size()) && spreader.budget > 0) {
            if (display[size_t(i)].DrawPos == 0)
                ++i;
            else
                spreader.spreadRun(i);
        }
    }
    std::stable_sort(
        display.begin(), display.end(),
        [](const TInfoPlanetaAstrologia& a, const TInfoPlanetaAstrologia& b) { return a.Index < b.Index; });
}

// ---------------------------------------------------------------------------
// Rotation and colours

double GetWheelRotation(const TAppOpciones& options, int /*ring*/, const TDataRadix& chart)
{
    const int s = options.Horizon;
    // Horizon 1 gives 150, so longitude 30 lands at canvas angle 180, the left.
    if (s >= 0 && s <= 11)
        return NormalizeDeg(180.0 - 30.0 * s);
    if (s >= 12 && s <= 23) {
        const size_t k = size_t(s - 12);
        if (k >= chart.Cusps.size())
            return 0;
        const double lambda = chart.Cusps[k].Value;
        const double g = chart.Cusps[k].Sign;
        // Sign counts from 1, so 30 g - 30 is where the sign starts. A cusp at 100 with g = 4
        // gives inner 200, then 240 + 200 = 440, normalized to 80; 80 + 100 is 180.
        const float inner = float(210.0 - (lambda - (30.0 * g - 30.0)));
        return NormalizeDeg((360.0 - 30.0 * g) + double(inner));
    }
    return 0;
}

int ApplyColorMode(int color, int mode, bool isFill)
{
    const int c = ResolveSystemColor(color);
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    switch (mode) {
    case kColorModeInverted: return (255 - r) | ((255 - g) << 8) | ((255 - b) << 16);
    case kColorModeGrey: {
        // Pure red 0x0000FF has the mean 85 and becomes 0x555555.
        const int m = (r + g + b) / 3;
        return m | (m << 8) | (m << 16);
    }
    case kColorModeBlackWhite: return isFill ? 0xFFFFFF : 0x000000;
    default: return c;
    }
}

int ClampTable(const TParametrosCfgRdx& setup, int table)
{
    const int count = int(setup.Tables.size());
    // std::clamp needs its upper bound no lower than the lower one, which count - 1 would break
    // here.
    if (count <= 0)
        return 0;
    return std::clamp(table, 0, count - 1);
}

namespace {
int SignColor(const TParametrosCfgRdx& setup, int table, int sign, int byElement, int elementBase,
              int modalityBase)
{
    table = ClampTable(setup, table);
    // % keeps the sign of a negative operand, so 12 is added before the second %: -1 becomes 11.
    sign = ((sign % 12) + 12) % 12;
    // The colours are found by offset, so each group's parameters must be consecutive. Sign 7
    // reads elementBase + 3 or modalityBase + 1.
    if (setup.getBool(table, byElement))
        return setup.getInt(table, elementBase + sign % 4);
    return setup.getInt(table, modalityBase + sign % 3);
}
} // namespace

int GetSignFillColor(const TParametrosCfgRdx& setup, int table, int sign)
{
    return SignColor(setup, table, sign, Prm::SignFillByElement, Prm::SignFillFire, Prm::SignFillCardinal);
}

int GetSignGlyphColor(const TParametrosCfgRdx& setup, int table, int sign)
{
    return SignColor(setup, table, sign, Prm::SignGlyphByElement, Prm::SignGlyphFire, Prm::SignGlyphCardinal);
}

int GetObjectColor(const TParametrosCfgRdx& setup, int table, int index)
{
    return setup.getInt(ClampTable(setup, table), Prm::PointColor0 + std::clamp(index, 0, 33));
}
