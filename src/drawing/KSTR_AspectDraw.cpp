/*
 * Decides which aspects are visible, draws their lines and icons inside a wheel, and draws the
 * table of positions. An aspect's Key is decoded into two ends, which the filters, the
 * highlighting and the placing of the line all use. DrawRingAspects runs the filters, turns the
 * ends into canvas points and records the outcome in each aspect's Drawn flag, so it changes the
 * chart it draws. DrawAspectGrid works apart from the aspects: it draws a column of glyphs and
 * house numbers, then one column per chart, and both walk the setup's lists in the same order to
 * keep the rows level.
 */
#include "drawing/KSTR_AspectDraw.h"

#include "drawing/KSTR_CfgParams.h"
#include "drawing/KSTR_Glyphs.h"
#include "model/KSTR_AspCalc.h"
#include "model/KSTR_FixedPoints.h"
#include "model/KSTR_Helpers.h"
#include "platform/Numbers.h"

namespace {

constexpr int kSilver = 0xC0C0C0;

bool SetupItemShown(const std::vector<TDataRoot>& list, int index)
{
    // Searched by Id, so the order of the setup list does not matter; an id that is not listed
    // counts as hidden.
    for (const TDataRoot& item : list) {
        if (item.Id == index)
            return item.Shown;
    }
    return false;
}

int KeyDigit(const QString& key, int at)
{
    // A position past the end and a character that is no digit both read as 0, so a malformed key
    // never fails here.
    if (at >= key.size())
        return 0;
    const char16_t c = key[at].unicode();
    return (c >= u'0' && c <= u'9') ? int(c - u'0') : 0;
}

} // namespace

std::array<AspectEnd, 2> AspectEnds(const TAspecto& aspect)
{
    // Each end takes four characters: the ring digit, a kind letter where "c" means a cusp, and a
    // two-digit index. "0x071c09" gives point 7 in ring 0 and cusp 9 in ring 1. An end whose four
    // characters are not all there keeps its default values.
    std::array<AspectEnd, 2> ends{};
    const QString& key = aspect.Key;
    for (int e = 0; e < 2; ++e) {
        const int at = 4 * e;
        if (key.size() < at + 4)
            continue;
        ends[size_t(e)].Ring = KeyDigit(key, at);
        ends[size_t(e)].Cusp = key[at + 1] == u'c';
        ends[size_t(e)].Index = KeyDigit(key, at + 2) * 10 + KeyDigit(key, at + 3);
    }
    return ends;
}

bool AspectKindAllowed(const TAppOpciones& options, int group)
{
    const bool pointPoint = group == kGroupPointPoint;
    const bool pointCusp = group == kGroupPointCusp || group == kGroupOtherPointCusp;
    // While AspectFilterShown is on, its three flags alone decide, and AspectFilter5 covers
    // whatever is neither point to point nor point to cusp. While it is off, the general options
    // decide and cusp to cusp aspects are refused.
    if (options.AspectFilterShown) {
        if (pointPoint)
            return options.AspectFilter3;
        if (pointCusp)
            return options.AspectFilter4;
        return options.AspectFilter5;
    }
    if (pointPoint)
        return options.AspectsToOccupants || options.AspectsToRulers;
    if (pointCusp)
        return options.AspectsToCusps;
    return false;
}

bool AspectEndsShown(const TAspecto& aspect, const TAppOpciones& options, const TParametrosCfgRdx& setup,
                     const DrawContext& context)
{
    const auto ends = AspectEnds(aspect);
    // The chart setup must show both partners of a point or cusp pair. In the remaining groups
    // only First is looked up, among the items.
    switch (aspect.Group) {
    case kGroupPointPoint:
        if (!SetupItemShown(setup.Items, aspect.First) || !SetupItemShown(setup.Items, aspect.Second))
            return false;
        break;
    case kGroupCuspCusp:
        if (!SetupItemShown(setup.Cusps, aspect.First) || !SetupItemShown(setup.Cusps, aspect.Second))
            return false;
        break;
    default:
        if (!SetupItemShown(setup.Items, aspect.First))
            return false;
        break;
    }
    // The marks in the views are a second condition on top of the setup. With AspectFilter2 both
    // ends must be marked; without it one is enough, so marking a single point brings up its
    // aspects to unmarked partners too.
    auto inView = [&](const AspectEnd& end) {
        return end.Cusp ? context.cuspInView(end.Index) : context.itemInView(end.Index);
    };
    const bool a = inView(ends[0]), b = inView(ends[1]);
    return options.AspectFilter2 ? (a && b) : (a || b);
}

bool AspectPassesFilters(const TAspecto& aspect, const TAppOpciones& options, const TParametrosCfgRdx& setup,
                         const DrawContext& context, bool activeDefinition)
{
    if (!AspectKindAllowed(options, aspect.Group))
        return false;
    if (!AspectEndsShown(aspect, options, setup, context))
        return false;
    // activeDefinition chooses which flag of the definition counts, IsActive or IsShown. An aspect
    // whose definition index is out of range is refused.
    const TInfoAspecto* definition = context.definition(aspect.Definition);
    if (!definition || !(activeDefinition ? definition->IsActive : definition->IsShown))
        return false;
    // An exactness equal to the minimum still passes.
    return !(double(options.AspectStrengthMin) > double(aspect.Exactness));
}

bool AspectIsSelected(const TAspecto& aspect, const ResaltAspecto& selection)
{
    // A negative ring or element means that nothing is selected.
    if (selection.Ring < 0 || selection.Element < 0)
        return false;
    const auto ends = AspectEnds(aspect);
    auto matches = [&](const AspectEnd& end, bool compareRing) {
        return end.Index == selection.Element && (!compareRing || end.Ring == selection.Ring);
    };
    switch (aspect.Group) {
    case kGroupPointPoint: return selection.Kind == 0 && (matches(ends[0], true) || matches(ends[1], true));
    case kGroupCuspCusp: return selection.Kind == 1 && (matches(ends[0], true) || matches(ends[1], true));
    default: {
        // For a point and a cusp of the same ring the selection's ring is ignored: with both ends
        // in ring 0, selecting point 4 in ring 1 still matches an aspect of point 4. Only when the
        // ends lie in different rings must the ring agree as well.
        const bool acrossWheels = ends[0].Ring != ends[1].Ring;
        // The key may name the cusp first or second, so the two are sorted out here before
        // comparing.
        const AspectEnd& point = ends[0].Cusp ? ends[1] : ends[0];
        const AspectEnd& cusp = ends[0].Cusp ? ends[0] : ends[1];
        if (selection.Kind == 0)
            return matches(point, acrossWheels);
        if (selection.Kind == 1)
            return matches(cusp, acrossWheels);
        return false;
    }
    }
}

DashPattern AspectDashPattern(int style, int width)
{
    // Dashes and gaps grow with the line, and a width below 1 counts as 1. At width 3, style 1
    // gives dashes of 12 and gaps of 6, while style 2 gives marks of 1 (3 / 2 in whole numbers)
    // and gaps of 6. Any style not listed gives an empty pattern, which DrawAspectLine takes as a
    // solid line.
    const int w = std::max(1, width);
    switch (style) {
    case 1:
    case 3: return {4 * w, 2 * w, 4 * w, 2 * w};
    case 2: return {w / 2, 2 * w, w / 2, 2 * w};
    case 4: return {w / 2, 2 * w, 4 * w, 2 * w};
    default: return {};
    }
}

QRect DrawAspectLine(const TAppOpciones& options, Canvas& canvas, QPoint p1, QPoint p2, int colour, int style,
                     int width, int glyphSize, const QString& icon)
{
    const int w = std::max(1, width);
    const int mapped = ApplyColorMode(colour, options.ColorMode, false);
    const DashPattern pattern = AspectDashPattern(style, w);
    if (pattern.empty())
        canvas.setPen(mapped, w);
    else
        canvas.setDashPen(mapped, w, pattern);
    canvas.setBrush(mapped);
    canvas.line(p1, p2);
    canvas.setBrushClear();

    // The test uses the colour as passed in, before the colour mode changes it. DrawRingAspects
    // relies on this: the aspects it greys out in kSilver lose their icon. A null rectangle tells
    // the caller that no icon was drawn.
    if (!options.DrawIconAspect || colour == kSilver || icon.isEmpty())
        return {};
    // The middle of the line, whichever end comes first: x values 100 and 41 give 41 + 59 / 2 =
    // 70.
    const QPoint m(std::min(p1.x(), p2.x()) + std::abs(p1.x() - p2.x()) / 2,
                   std::min(p1.y(), p2.y()) + std::abs(p1.y() - p2.y()) / 2);
    // The icon grows with the line's width: glyph size 12 and width 1 give 16 * 0.6 = 9.6, cut to
    // 9.
    canvas.setFont(kGlyphFace, int(Trunc((glyphSize + 4.0 * w) * 0.6)));
    canvas.setFontColor(mapped);
    // A wide glyph is measured with a space added but drawn without it, so its box is wider than
    // the measured glyph alone. The font must be set before this, since the extent depends on it.
    const QSize extent = canvas.textExtent(IsWideAspectGlyph(icon) ? icon + u' ' : icon);
    const QRect rect = RectFromEdges(m.x() - extent.width() / 2, m.y() - extent.height() / 2,
                                     m.x() + extent.width() / 2, m.y() + extent.height() / 2);
    canvas.textRect(rect, rect.left(), rect.top(), icon);
    return rect;
}

// ---------------------------------------------------------------------------
// The aspects of a ring

namespace {

// The canvas point of an aspect end, or nothing when the end's chart has
// no such point or did not compute it.
std::optional<QPoint> AspectEndPoint(const RingAspectInputs& in, const AspectEnd& end)
{
    TDataRadix* chart = in.Chart;
    int table = in.Table;
    // Ends in ring 0 belong to the first chart and use the first view's table; other ends use the
    // ring's own chart and table. If the first chart is absent, the ring's chart stands in for it,
    // still with the first view's table.
    if (end.Ring == 0) {
        if (in.Charts && !in.Charts->empty() && (*in.Charts)[0])
            chart = (*in.Charts)[0].get();
        table = (*in.Views)[0].CT;
    }
    const TParametrosCfgRdx& setup = *in.Setup;
    table = ClampTable(setup, table);
    double longitude;
    if (end.Cusp) {
        if (end.Index < 0 || end.Index >= int(chart->Cusps.size()))
            return std::nullopt;
        longitude = chart->Cusps[size_t(end.Index)].Value;
    } else {
        if (end.Index < 0 || end.Index >= int(chart->Display.size()))
            return std::nullopt;
        // Display can be longer than Points; entries beyond the end of Points have no Computed
        // flag and are accepted as they are.
        if (end.Index < int(chart->Points.size()) && !chart->Points[size_t(end.Index)].Computed)
            return std::nullopt;
        const TInfoPlanetaAstrologia& entry = chart->Display[size_t(end.Index)];
        longitude = setup.getBool(table, Prm::CBViewAspFromReal) ? entry.Position : entry.DrawPos;
    }
    // Rounded to single precision before the rotation is added; leaving this out could shift an
    // end by a pixel where the position lies close to a rounding limit.
    const float single = float(longitude);
    return PolarToPoint(in.Frame, setup.getInt(table, Prm::RBPosAsp), in.Rotation + double(single));
}

bool InPass(int group, int pass)
{
    // Passes 0, 1 and 2 take point pairs, then points with cusps, then cusp pairs, so later kinds
    // are drawn over earlier ones.
    switch (pass) {
    case 0: return group == kGroupPointPoint;
    case 1: return group == kGroupPointCusp || group == kGroupOtherPointCusp;
    default: return group == kGroupCuspCusp;
    }
}

} // namespace

void DrawRingAspects(Canvas& canvas, const RingAspectInputs& in)
{
    // Returning here leaves the Drawn flags of an earlier drawing untouched. Views must hold at
    // least one entry, because the first is read without a check; Charts may be null.
    if (!in.ShowFlag || !in.Chart || !in.Setup || !in.Options || !in.Views || !in.Context)
        return;
    const TAppOpciones& options = *in.Options;
    const TParametrosCfgRdx& setup = *in.Setup;
    const int glyphSize = setup.getInt(ClampTable(setup, (*in.Views)[0].CT), Prm::RBSizeFontItems);
    const ResaltAspecto selection =
        (in.Ring >= 0 && in.Ring < kRadixCount) ? in.Context->Highlight[size_t(in.Ring)] : ResaltAspecto{};
    for (int pass = 0; pass < 3; ++pass) {
        for (TAspecto& aspect : in.Chart->Aspects) {
            if (!InPass(aspect.Group, pass))
                continue;
            // Cleared before the tests, so that an aspect refused by one of them does not keep the
            // flag from an earlier drawing.
            aspect.Drawn = false;
            if (!AspectKindAllowed(options, aspect.Group) ||
                !AspectEndsShown(aspect, options, setup, *in.Context))
                continue;
            // These are the tests of AspectPassesFilters with IsShown, with one more among them:
            // both ends must have a place on the canvas. Drawn therefore becomes true only for
            // aspects whose line is really drawn.
            const TInfoAspecto* definition = in.Context->definition(aspect.Definition);
            if (!definition || !definition->IsShown)
                continue;
            const auto ends = AspectEnds(aspect);
            const auto p1 = AspectEndPoint(in, ends[0]);
            const auto p2 = AspectEndPoint(in, ends[1]);
            if (!p1 || !p2)
                continue;
            if (double(options.AspectStrengthMin) > double(aspect.Exactness))
                continue;
            aspect.Drawn = true;
            // Without highlighting, the definition gives colour and width. With it, selected
            // aspects keep their colour at width 2, and the rest turn silver at width 1 and so
            // lose their icon. The line style stays the definition's in each case.
            if (!options.HighlightAspect) {
                DrawAspectLine(options, canvas, *p1, *p2, definition->Color, definition->Style,
                               definition->Ancho, glyphSize, definition->Icon);
            } else if (AspectIsSelected(aspect, selection)) {
                DrawAspectLine(options, canvas, *p1, *p2, definition->Color, definition->Style, 2, glyphSize,
                               definition->Icon);
            } else {
                DrawAspectLine(options, canvas, *p1, *p2, kSilver, definition->Style, 1, glyphSize,
                               definition->Icon);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// The aspect grid

PointGlyph PointGlyphFor(int index, const TAppOpciones& options, const DrawContext& context, int size,
                         int glyphExtra, int userPointExtra)
{
    // Indexes below the first user point have a built-in glyph. Any other index, a negative one
    // included, is looked up as a user point and gives an empty text when there is none. The
    // extras enlarge glyphs only; a name cut to three letters keeps the plain size.
    if (index >= 0 && index < kUserPointFirstIndex)
        return {PointGlyphText(index), kGlyphFace, size + glyphExtra};
    const TInfoPlanetaFijo* user = context.userPoint(index);
    if (options.DrawGlifoPuntoFijo)
        return {user ? user->Glyph : QString(), kUserPointFace, size + userPointExtra};
    return {user ? user->Name.left(3) : QString(), QStringLiteral("Arial Narrow"), size};
}

namespace {

// A text of the grid at size, in colour through the colour mode, placed by
// align: 0 centred on p, 1 ending at p.x (left edge at p.x - cx - 3), 2
// starting at p.x; vertically centred on p.
void DrawGridText(Canvas& canvas, int colorMode, int align, QPoint p, const QString& text, int size,
                  int colour)
{
    // Only size and colour are set here; the caller must have chosen the face. The size has to
    // come before the measuring.
    canvas.setFontSize(size);
    canvas.setFontColor(ApplyColorMode(colour, colorMode, false));
    const QSize e = canvas.textExtent(text);
    int left;
    int right;
    switch (align) {
    case 1:
        // The text starts at the left edge, so the 3 extra pixels become a gap on its right: with
        // p.x 200 and a width of 40 it runs from 157 to 197.
        left = p.x() - e.width() - 3;
        right = p.x();
        break;
    case 2:
        left = p.x();
        right = p.x() + e.width();
        break;
    default:
        left = p.x() - e.width() / 2;
        right = p.x() + e.width() / 2;
        break;
    }
    const QRect rect = RectFromEdges(left, p.y() - e.height() / 2, right, p.y() + e.height() / 2);
    canvas.textRect(rect, rect.left(), rect.top(), text);
}

} // namespace

void DrawAspectGrid(Canvas& canvas, const AspectGridInputs& in)
{
    const TAppOpciones& options = *in.Options;
    const TParametrosCfgRdx& setup = *in.Setup;
    const int table = ClampTable(setup, in.Table);
    // Both the table's own setting and the program option must allow the grid.
    if (!setup.getBool(table, Prm::CBViewTablePos) || !options.ViewTable)
        return;
    const int mode = options.ColorMode;
    const QString face = setup.getText(table, Prm::RBTxtFontTable);
    const int size = setup.getInt(table, Prm::RBSizeFontTxtTabla);
    const bool lines = setup.getBool(table, Prm::CBViewTableLines);
    const bool roman = setup.getBool(table, Prm::CBViewTxtCasaNumRomano);
    const bool colourPoints = setup.getBool(table, Prm::CBViewColorItemPosTxt);
    const bool colourCusps = setup.getBool(table, Prm::CBViewColorCasaPosTxt);
    const bool colourGlyphs = setup.getBool(table, Prm::CBViewColorItemGlifo);
    const int lineColour = ApplyColorMode(setup.getInt(table, Prm::RBColorLineTable), mode, false);
    const int gridLeft = in.GridRect.left(), gridTop = in.GridRect.top();
    const int gridRight = gridLeft + in.GridRect.width();

    // The glyph column.
    canvas.setFont(face, size);
    canvas.setPen(lineColour, 1);
    // The height of one row, used by both parts below. y is the middle of a row, so y + r / 2 is
    // the line beneath it.
    const int r = canvas.textHeight(QStringLiteral("A")) + 2;
    int y = gridTop + 10;
    int x = gridLeft + in.HeaderWidth / 2;
    if (lines)
        canvas.line(gridLeft, y + r / 2, gridRight - int(Trunc(in.HeaderWidth / 5.0)), y + r / 2);
    y += r;
    for (const TDataRoot& item : setup.Items) {
        // A hidden entry takes no row. The chart columns must skip exactly the same entries, or
        // their values would stand beside the wrong glyphs.
        if (!item.Shown)
            continue;
        const PointGlyph glyph = PointGlyphFor(item.Id, options, *in.Context, size, 4, 2);
        canvas.setFontFace(glyph.Face);
        DrawGridText(canvas, mode, 0, {x, y}, glyph.Text, glyph.Size,
                     colourPoints ? GetObjectColor(setup, table, item.Id) : 0);
        if (lines)
            canvas.line(gridLeft, y + r / 2, gridRight - int(Trunc(in.HeaderWidth / 5.0)), y + r / 2);
        // Back to the text face, which the house numbers below need after the last glyph.
        canvas.setFontFace(face);
        y += r;
    }
    for (const TDataRoot& cusp : setup.Cusps) {
        if (!cusp.Shown)
            continue;
        // Cusp ids count from 0, so id 0 is written as house 1.
        DrawGridText(canvas, mode, 0, {x, y}, HouseNumberText(unsigned(cusp.Id + 1), roman), size,
                     setup.getInt(table, Prm::RBColorTxtCasa));
        if (lines)
            canvas.line(gridLeft, y + r / 2, gridRight - int(Trunc(in.HeaderWidth / 5.0)), y + r / 2);
        y += r;
    }
    if (lines) {
        // y has already moved one row past the last. With r 16 and the last row at 100, y is 116
        // and the verticals end at 108, on the line under that row.
        canvas.line(gridLeft, gridTop, gridLeft, y - r / 2);
        const int x2 = gridLeft + int(Trunc(in.HeaderWidth * 0.9));
        canvas.line(x2, gridTop, x2, y - r / 2);
    }
    // From here x is the right-hand reference of a chart's column, as its texts are placed to end
    // left of it. With gridLeft 0, a header of 60 and columns of 80, it starts at 30 + 60 + 80 =
    // 170.
    x += in.HeaderWidth + in.ColumnWidth;

    // One column per chart.
    const bool pointSeconds = setup.getBool(table, Prm::CBViewItemPosTxtSeg);
    const bool cuspSeconds = setup.getBool(table, Prm::CBViewCasaPosTxtSeg);
    for (int c = 0; c <= in.LastColumn; ++c) {
        // The first missing chart ends the table, even if later charts exist. LastColumn itself is
        // included.
        if (!in.Charts || c >= int(in.Charts->size()) || !(*in.Charts)[size_t(c)])
            break;
        const TDataRadix& chart = *(*in.Charts)[size_t(c)];
        canvas.setFont(face, size);
        canvas.setPen(lineColour, 1);
        // Measured in the text face before the glyph face is set. It is the spacing unit of the
        // column: degrees end near x - 5 * a and the sign near x - 2 * a.
        const int a = canvas.textWidth(QStringLiteral("A"));
        DrawGridText(canvas, mode, 1, {x - 5 * a, gridTop + 10}, QStringLiteral("(%1)").arg(c + 1), size,
                     setup.getInt(table, Prm::RBColorTxtHeader));
        // The same height as the first row of the glyph column, one row below the header.
        y = gridTop + r + 10;
        for (const TDataRoot& item : setup.Items) {
            if (!item.Shown)
                continue;
            // A point that is absent or not computed leaves its cell blank, but y still moves on
            // below so that the following rows stay level. Entries past the end of Points need no
            // Computed flag, as in AspectEndPoint.
            if (item.Id >= 0 && item.Id < int(chart.Display.size()) &&
                (item.Id >= int(chart.Points.size()) || chart.Points[size_t(item.Id)].Computed)) {
                const TInfoPlanetaAstrologia& e = chart.Display[size_t(item.Id)];
                // Set again for each row, because the sign drawn at the end of the row before
                // leaves the glyph face behind.
                canvas.setFont(face, size, false, e.Motion < kMotionDirect);
                DrawGridText(canvas, mode, 1, {x - 5 * a, y},
                             FormatDegrees(options.Positions30, pointSeconds, false, e.Position), size,
                             colourPoints ? GetObjectColor(setup, table, item.Id) : 0);
                canvas.setFont(kGlyphFace, size + 3);
                DrawGridText(canvas, mode, 1, {x - 2 * a, y}, QString(SignGlyph(e.Sign)), size + 3,
                             colourGlyphs ? GetSignGlyphColor(setup, table, e.Sign) : 0);
            }
            y += r;
        }
        for (const TDataRoot& cusp : setup.Cusps) {
            if (!cusp.Shown)
                continue;
            if (cusp.Id >= 0 && cusp.Id < int(chart.Cusps.size())) {
                const TInfoCasaAstrologia& k = chart.Cusps[size_t(cusp.Id)];
                // For cusps one setting colours both the degrees and the sign, by the sign's
                // colour; for points the two are coloured separately.
                const int colour = colourCusps ? GetSignGlyphColor(setup, table, k.Sign) : 0;
                canvas.setFont(face, size);
                DrawGridText(canvas, mode, 1, {x - 5 * a, y},
                             FormatDegrees(options.Positions30, cuspSeconds, false, k.Value), size, colour);
                canvas.setFont(kGlyphFace, size + 3);
                DrawGridText(canvas, mode, 1, {x - 2 * a, y}, QString(SignGlyph(k.Sign)), size + 3, colour);
            }
            y += r;
        }
        if (lines) {
            canvas.setPen(lineColour, 1);
            // The column's separator: with x 170 and a header of 60 it stands at 170 - 40 = 130.
            const int lx = int(Trunc(x - in.HeaderWidth / 1.5));
            canvas.line(lx, gridTop, lx, y - r / 2);
        }
        x += in.ColumnWidth;
    }
}
