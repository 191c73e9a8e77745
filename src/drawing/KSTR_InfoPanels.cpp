/*
 * Draws the list shown for one picked element: a cleared background, the element's own row, then a
 * numbered row per aspect that passes the filters. Both entry points build a Panel, which carries
 * the pen position, font size and row counter from call to call, and run its frame first because
 * that sets the size the rows use. They then walk the aspect lists, work out which end is the
 * picked element and hand the other end to the shared row routine. SelectedRow is matched against
 * the running number, and the matching row's key is written back to the chart.
 */
#include "drawing/KSTR_InfoPanels.h"

#include "drawing/KSTR_AspectDraw.h"
#include "drawing/KSTR_CfgParams.h"
#include "drawing/KSTR_ChartTables.h"
#include "drawing/KSTR_DrawGeometry.h"
#include "drawing/KSTR_HitRegions.h"
#include "model/KSTR_AspCalc.h"
#include "model/KSTR_Helpers.h"
#include "platform/Numbers.h"

namespace {

constexpr int kGrey = 0x808080;
constexpr int kBlue = 0xFF0000;

// The running state of one panel. x and y are the pen position handed to the row drawing calls,
// row is the last number given out, and size holds 8 until frame reads the table's font size. The
// canvas and inputs are held by reference, so both must outlive the panel.
struct Panel {
    Canvas& canvas;
    const InfoPanelInputs& in;
    int x = 5;
    int y = 20;
    int row = 0;
    int size = 8;

    // The view number is clamped, so an odd wheel number still finds a table. Views is
    // dereferenced without a check and must be set.
    TableInputs tableOf(int view) const
    {
        return {in.Setup, in.Options, in.Context,
                (*in.Views)[size_t(std::clamp(view, 0, kRadixCount - 1))].CT};
    }
    // Gives null for a missing list, an index out of range or an empty slot, so callers test the
    // result. The pointer is borrowed; the list keeps ownership.
    TDataRadix* chart(int k) const
    {
        return (in.Charts && k >= 0 && k < int(in.Charts->size())) ? (*in.Charts)[size_t(k)].get() : nullptr;
    }

    void frame()
    {
        // The font size comes from Setup2 with the table of the view in ViewIndex, while the
        // background below comes from Setup with the first view's table.
        const int table = ClampTable(*in.Setup2, (*in.Views)[size_t(std::clamp(in.ViewIndex, 0, 3))].CT);
        size = in.Setup2->getInt(table, Prm::RBSizeFontTxtTabla);
        const int mode = in.Options->ColorMode;
        const int background = mode == kColorModeAsSet
                                   ? 0xD5FFFF
                                   : ApplyColorMode(in.Setup->getInt(ClampTable(*in.Setup, tableOf(0).Table),
                                                                     Prm::RBColorBackground),
                                                    mode, true);
        // The fill starts at the origin and repeats the left and top offsets on the far sides:
        // left 5 and width 270 clear up to 5 + 270 + 5 = 280.
        const QRect r = in.Area;
        canvas.fillRect(RectFromEdges(0, 0, r.left() + r.width() + r.left(), r.top() + r.height() + r.top()),
                        background);
    }

    void element(int view, const TDataRadix& c, int kind, int index)
    {
        const TableInputs t = tableOf(view);
        if (kind == kHitCusp) {
            DrawCuspRow(canvas, t, kModelMain, c, index, size, x, y, true, true, true);
        } else {
            PointRowParts parts;
            DrawPointRow(canvas, t, kModelMain, c, index, size, x, y, parts);
        }
    }

    // One aspect row: number, glyph, partner, and the separation texts.
    void aspectRow(TDataRadix& owner, const TAspecto& a, bool partnerCusp, int partner, int partnerView,
                   const TDataRadix& partnerChart, int ringLabel)
    {
        const TAppOpciones& options = *in.Options;
        // Counted before drawing, so the first row is 1; this is also the number SelectedRow is
        // compared with.
        ++row;
        // Start columns of number, glyph, colon and partner. A ring label takes the left edge, so
        // with one the number moves from 2 to 15 and the partner from 50 to 60.
        int xs[4] = {2, 20, 35, 50};
        if (ringLabel >= 0) {
            x = 0;
            canvas.setFontFace(QStringLiteral("Arial"));
            DrawTableText(options, canvas, x, y, 2, QPoint(0, y), QStringLiteral("[%1]").arg(ringLabel + 1),
                          kBlue, true, false, size - 2);
            xs[0] = 15;
            xs[1] = 30;
            xs[2] = 50;
            xs[3] = 60;
        }
        x = xs[0];
        canvas.setFontFace(QStringLiteral("Small Fonts"));
        DrawTableText(options, canvas, x, y, 2, QPoint(x, y), QStringLiteral("%1.").arg(row), kGrey, true,
                      false, size - 3);
        // An aspect without a definition still gets its row, with an empty glyph text in colour 0.
        const TInfoAspecto* d = in.Context->definition(a.Definition);
        x = xs[1];
        canvas.setFontFace(kGlyphFace);
        const int table2 = ClampTable(*in.Setup2, (*in.Views)[size_t(std::clamp(in.ViewIndex, 0, 3))].CT);
        DrawTableText(options, canvas, x, y, 2, QPoint(x, y), d ? d->Icon + QStringLiteral("  ") : QString(),
                      d ? d->Color : 0, in.Setup2->getBool(table2, Prm::CBViewColorItemPosTxt), false,
                      size + 3);
        x = xs[2];
        canvas.setFontFace(QStringLiteral("Arial"));
        DrawTableText(options, canvas, x, y, 2, QPoint(x, y), QStringLiteral(":"), 0, false, false, size);
        x = xs[3];
        const TableInputs t = tableOf(partnerView);
        if (partnerCusp) {
            DrawCuspRow(canvas, t, kModelMain, partnerChart, partner, size, x, y, true, true, !in.Wide);
        } else {
            PointRowParts parts;
            // In the wide form the partner must not end the line, because the separation texts
            // follow it. The cusp branch passes the same condition as its last argument.
            parts.NewLine = !in.Wide;
            DrawPointRow(canvas, t, kModelMain, partnerChart, partner, size, x, y, parts);
        }
        if (in.Wide) {
            const int table = ClampTable(*in.Setup, t.Table);
            const bool seconds =
                in.Setup->getBool(table, Prm::CBViewItemPosTxtSeg) || options.PositionFormat == 2;
            canvas.setFontFace(in.Setup->getText(table, Prm::RBTxtFontTable));
            // x stands where the partner row ended, so the text follows at a gap of 10 instead of
            // in a fixed column.
            x += 10;
            const QString text =
                QStringLiteral("%1 (%2) %3%")
                    .arg(FormatDegrees(false, seconds, false, a.Separation),
                         FormatDegrees(false, seconds, false, a.Deviation), FloatToFixed(a.Exactness, 2));
            DrawTableText(options, canvas, x, y, 2, QPoint(x, y), text, 0, false, true, size);
        }
        // By now y has moved past the row, so the dotted frame is measured back from it. The key
        // goes to owner, which need not be the chart that lists the aspect.
        if (owner.SelectedRow == row) {
            owner.SelectedRowKey = a.Key;
            canvas.dottedRect(RectFromEdges(0, y - 30, x + 5, y - 10), 0x0000FF);
        }
    }
};

// An index with no entry among the setup's cusps counts as hidden.
bool CuspShown(const TParametrosCfgRdx& setup, int index)
{
    for (const TDataRoot& c : setup.Cusps)
        if (c.Id == index)
            return c.Shown;
    return false;
}

// Whether a panel lists the aspect: the wheel's filters, except that
// cusp-cusp rows need only the "CC" filter and both cusps shown, whichever
// way the aspects are filtered (by kind or by houses).
bool ListedInPanel(const TAspecto& a, const InfoPanelInputs& in)
{
    const TAppOpciones& options = *in.Options;
    if (a.Group != kGroupCuspCusp)
        return AspectPassesFilters(a, options, *in.Setup, *in.Context);
    const TInfoAspecto* definition = in.Context->definition(a.Definition);
    // Tested as "not greater", so an exactness equal to the minimum passes: a minimum of 50 lists
    // 50 and drops 49.9. The definition is checked for null before IsShown is read, so an
    // undefined aspect is not listed.
    return options.AspectFilter5 && CuspShown(*in.Setup, a.First) && CuspShown(*in.Setup, a.Second) &&
           !(double(options.AspectStrengthMin) > double(a.Exactness)) && definition && definition->IsShown;
}

} // namespace

QSize DrawInfoPanel(Canvas& canvas, const InfoPanelInputs& in)
{
    Panel panel{canvas, in};
    panel.frame();
    TDataRadix* own = panel.chart(in.Ring);
    // Without a chart only the cleared area remains, and the height is the starting y plus 30,
    // which is 50.
    if (!own)
        return {in.Wide ? 420 : 280, panel.y + 30};
    // Cleared before any row is drawn: when SelectedRow matches no listed row, the key stays empty
    // instead of naming an aspect of an earlier drawing.
    own->SelectedRowKey.clear();
    own->SelectedElement.clear();
    const int element = in.Region.Element;
    const bool cusp = in.Region.Kind == kHitCusp;
    panel.element(in.Ring, *own, in.Region.Kind, element);
    own->SelectedElement = (cusp ? QStringLiteral("c%1") : QStringLiteral("p%1")).arg(element);
    const int partnerWheel = in.Between ? in.ViewIndex : in.Ring;
    const TDataRadix* partnerChart = panel.chart(partnerWheel);
    if (!partnerChart)
        partnerChart = own;
    auto listed = [&](const TAspecto& a) { return ListedInPanel(a, in); };
    if (!cusp) {
        // Pass 0 lists point partners and pass 1 cusp partners, so cusps come after points
        // whatever order the aspects are stored in. The row number runs on through both.
        for (int pass = 0; pass < 2; ++pass) {
            for (const TAspecto& a : own->Aspects) {
                if (pass == 0 ? a.Group != kGroupPointPoint : a.Group != kGroupPointCusp)
                    continue;
                int partner = -1;
                if (pass == 0) {
                    // With Between, the ring's own point is the Second end and First lies on the
                    // partner wheel, so a match on First would be the other wheel's point of the
                    // same number. Within one wheel the element may be at either end.
                    if (a.Second == element)
                        partner = a.First;
                    else if (!in.Between && a.First == element)
                        partner = a.Second;
                } else if (a.First == element) {
                    partner = a.Second;
                }
                if (partner < 0 || !listed(a))
                    continue;
                panel.aspectRow(*own, a, pass == 1, partner, partnerWheel, *partnerChart, -1);
            }
        }
    } else {
        // The cusp's rows are those whose cusp end lies on this ring: in a
        // wheel sought against the first one, the first wheel's cusp of the
        // same number has aspects of its own there (key end 0 holds First,
        // end 1 Second, for the point-cusp and cusp-cusp groups).
        auto cuspEndHere = [&](const TAspecto& a, int end) {
            const AspectEnd e = AspectEnds(a)[size_t(end)];
            return e.Cusp && e.Index == element && e.Ring == in.Ring;
        };
        for (const TAspecto& a : own->Aspects) {
            const bool pointCusp = a.Group == kGroupPointCusp || a.Group == kGroupOtherPointCusp;
            if (!pointCusp || a.Second != element || !cuspEndHere(a, 1) || !listed(a))
                continue;
            panel.aspectRow(*own, a, false, a.First, partnerWheel, *partnerChart, -1);
        }
        // Cusp partners follow the point partners. The else-if gives an aspect one row at most,
        // even when both ends match.
        for (const TAspecto& a : own->Aspects) {
            if (a.Group != kGroupCuspCusp || !listed(a))
                continue;
            int partner = -1;
            if (a.Second == element && cuspEndHere(a, 1))
                partner = a.First;
            else if (a.First == element && cuspEndHere(a, 0))
                partner = a.Second;
            if (partner >= 0)
                panel.aspectRow(*own, a, true, partner, partnerWheel, *partnerChart, -1);
        }
    }
    return {in.Wide ? 420 : 280, panel.y + 30};
}

QSize DrawInfoPanelAll(Canvas& canvas, const InfoPanelInputs& in)
{
    Panel panel{canvas, in};
    panel.frame();
    TDataRadix* first = panel.chart(0);
    if (!first)
        return {in.Wide ? 420 : 280, panel.y + 40};
    const int element = in.Region.Element;
    const bool cusp = in.Region.Kind == kHitCusp;
    panel.element(0, *first, in.Region.Kind, element);
    panel.row = 0;
    const TAppOpciones& options = *in.Options;
    // k is the chart's index: with Wheels at 2, charts 1 and 2 are read and their rows carry the
    // labels [2] and [3]. Row numbers run on from wheel to wheel.
    for (int k = 1; k <= std::clamp(options.Wheels, 0, 3); ++k) {
        TDataRadix* chart = panel.chart(k);
        if (!chart)
            continue;
        for (const TAspecto& a : chart->Aspects) {
            // Only the aspects between the two wheels: a wheel's aspects
            // within itself name its own digit at both ends.
            const auto ends = AspectEnds(a);
            if (ends[0].Ring == ends[1].Ring || !ListedInPanel(a, in))
                continue;
            // Aspects against the first wheel: its element is First of groups
            // 0, 2 and 3 and Second of group 1.
            bool partnerCusp = false;
            int partner = -1;
            if (!cusp && (a.Group == kGroupPointPoint || a.Group == kGroupOtherPointCusp) &&
                a.First == element) {
                partner = a.Second;
                partnerCusp = a.Group == kGroupOtherPointCusp;
            } else if (cusp && a.Group == kGroupPointCusp && a.Second == element) {
                partner = a.First;
            } else if (cusp && a.Group == kGroupCuspCusp && a.First == element) {
                partner = a.Second;
                partnerCusp = true;
            }
            if (partner < 0)
                continue;
            // The selection is kept in the first chart, while the partner's values and view come
            // from wheel k.
            panel.aspectRow(*first, a, partnerCusp, partner, k, *chart, k);
        }
    }
    return {in.Wide ? 420 : 280, panel.y + 40};
}
