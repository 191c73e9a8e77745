/*
 * Composes a chart page in a fixed order: measure, place, draw. DrawChartWheel fills the
 * background, measures the grid's columns and the footer's room, and hands these sizes to
 * PlaceChartPage, which does plain arithmetic and returns the rectangles. Each wheel is then drawn
 * through DrawWheelRing, and after the wheels come the grid, the watermark and the footer, so
 * later parts lie over earlier ones. The overload with a PageTarget feeds the same routine with
 * the main window's data.
 */
#include "drawing/KSTR_AstroDraw.h"

#include "contacts/RLV_Routines.h"
#include "drawing/Canvas.h"
#include "drawing/KSTR_AspectDraw.h"
#include "drawing/KSTR_CfgParams.h"
#include "drawing/KSTR_DrawGeometry.h"
#include "drawing/KSTR_WheelRing.h"
#include "model/KSTR_DataRdx.h"
#include "platform/Numbers.h"

#include <QPainterPath>

namespace {

constexpr int kWatermarkSize = 28; // base size of the watermark's lines, points
constexpr int kWatermarkGrey = 0xF8F8F8;

// Right and bottom are exclusive, so right - left is the width; QRect::right() would give one
// less.
struct Edges {
    int left, top, right, bottom;
};

// Puts the middle of the text on the middle of the page: for edges 100 and 900 and a text 200
// wide, x is 400 + 100 - 100 = 400. The font is set first because the measured width depends on
// it. The grey shadow, shifted by about a tenth of the font size, is drawn before the coloured
// text so that the text covers it.
void ShadowedCaption(Canvas& canvas, const Edges& page, const QString& text, int colour, int size, int y)
{
    canvas.setFont(QStringLiteral("Tahoma"), size, true);
    canvas.setBrushClear();
    const int x =
        MulDiv(page.right - page.left, 50, 100) + page.left - MulDiv(canvas.textWidth(text), 50, 100);
    const int shadow = MulDiv(size, 10, 100);
    canvas.setFontColor(0xC0C0C0);
    canvas.textOut(x + shadow, y + shadow, text);
    canvas.setFontColor(colour);
    canvas.textOut(x, y, text);
    canvas.setFontStyle(false);
}

void Footer(Canvas& canvas, const Edges& page, int colorMode)
{
    // A page with a negative top edge gets no footer, though PlaceChartPage still keeps the room
    // for it.
    if (page.top < 0)
        return;
    canvas.setFont(QStringLiteral("Ms Sans Serif"), 8, true);
    // Nine points in device pixels, 12 at 96 dpi, so the height follows the painter's resolution.
    canvas.setFontCellHeight(MulDiv(canvas.dpiY(), 9, 72));
    canvas.setFontColor(ApplyColorMode(0, colorMode, false));
    const QString text = QStringLiteral("%1 %2 - %3").arg(kProductName, kVersionText, kWebAddress);
    const QSize e = canvas.textExtent(text);
    const int h = e.height();
    const int x = MulDiv(page.right - page.left, 50, 100) + page.left - MulDiv(e.width(), 50, 100);
    // One and a half text heights above the bottom edge: 18 pixels for a text 12 high.
    canvas.textOut(x, page.bottom - 2 * h + h / 2, text);
    canvas.setFontStyle(false);
}

// Stacks three lines around the page's middle: the transformed text above it, the address at it
// and the product name below. The fonts set here serve to measure the line distances, since
// ShadowedCaption sets its own.
void Watermark(Canvas& canvas, const Edges& page, const DrawContext& context)
{
    canvas.setFont(QStringLiteral("Tahoma"), kWatermarkSize, true);
    const int h = canvas.textHeight(QStringLiteral("A"));
    const int yc = MulDiv(page.bottom - page.top, 50, 100) + page.top;
    ShadowedCaption(canvas, page, kProductName, kWatermarkGrey, kWatermarkSize, yc + h);
    ShadowedCaption(canvas, page, kWebAddress, kWatermarkGrey, kWatermarkSize, yc);
    canvas.setFont(QStringLiteral("Tahoma"), MulDiv(kWatermarkSize, 70, 100), true);
    const int h2 = canvas.textHeight(QStringLiteral("A"));
    ShadowedCaption(canvas, page, XorText(kWatermarkKeyA, kWatermarkKeyB, context.WatermarkText),
                    kWatermarkGrey, kWatermarkSize, yc - h2);
    canvas.setFontStyle(false);
}

} // namespace

// Wheels 2 with Layout 1 gives 6, three concentric wheels; mode & 3 gives back the 2 and mode >= 4
// the nesting.
int PageMode(const TAppOpciones& options)
{
    return std::clamp(options.Wheels, 0, 3) + (options.Layout != 0 ? 4 : 0);
}

// Example for mode 3 on a page of 1000 x 800 from 0,0 with a grid 300 wide on the right and a
// footer room of 24: the grid takes x 700-1000, the wheels' area is 700 x 776, and the quarters
// meet at 350,388.
PageLayout PlaceChartPage(int mode, bool grid, bool gridLeft, int gridWidth, bool footer, int footerRoom,
                          int left, int top, int right, int bottom)
{
    PageLayout layout;
    Edges area{left, top, right, bottom};
    if (grid) {
        if (gridLeft) {
            // The grid is gridWidth wide from the page's left edge, also on
            // paper, where that edge is the margin.
            layout.Grid = RectFromEdges(left, top, left + gridWidth, bottom);
            area.left = left + gridWidth;
        } else {
            layout.Grid = RectFromEdges(right - gridWidth, top, right, bottom);
            area.right = right - gridWidth;
        }
    }
    // The grid was placed from the full height, and the footer keeps the page's own bottom; the
    // room is taken from the wheels alone.
    layout.FooterBottom = bottom;
    if (footer)
        area.bottom -= footerRoom;
    layout.WheelArea = RectFromEdges(area.left, area.top, area.right, area.bottom);
    const int h = area.bottom;
    const bool gridOnRight = grid && !gridLeft;
    const int tiled = mode & 3;
    if (mode >= 4 || tiled == 0) {
        layout.WheelCount = mode >= 4 ? tiled + 1 : 1;
        layout.Wheels.fill(layout.WheelArea);
        return layout;
    }
    layout.WheelCount = tiled + 1;
    const int midY = MulDiv(h, 50, 100);
    if (tiled == 1) {
        layout.Wheels[0] = RectFromEdges(area.left, area.top, area.right, midY);
        layout.Wheels[1] = RectFromEdges(area.left, midY, area.right, h);
        return layout;
    }
    // The setting "grid on the left" alone places the split, whether the
    // grid is shown or not.
    const int midX =
        gridLeft ? area.left + MulDiv(area.right - area.left, 50, 100) : MulDiv(area.right, 50, 100);
    const int farRight = gridOnRight ? layout.Grid.left() : area.right;
    // The order runs down the left column, then down the right. With three wheels the fourth
    // rectangle is filled too, but WheelCount keeps it from being drawn.
    layout.Wheels[0] = RectFromEdges(area.left, area.top, midX, midY);
    layout.Wheels[1] = RectFromEdges(area.left, midY, midX, h);
    // The top right wheel starts at the page's top like its neighbour.
    layout.Wheels[2] = RectFromEdges(midX, area.top, farRight, midY);
    layout.Wheels[3] = RectFromEdges(midX, midY, farRight, h);
    return layout;
}

void DrawChartWheel(std::vector<std::unique_ptr<TDataRadix>>& charts, TAppOpciones options,
                    std::array<TRadixView, kRadixCount> views, const TParametrosCfgRdx& setup,
                    const DrawContext& context, QPainter& painter, int left, int top, int right, int bottom,
                    int zoom, bool footer, bool watermark, const HitRegionSink& sink)
{
    Canvas canvas(painter);
    const Edges page{left, top, right, bottom};
    // Adding the left and top margins again on the far side covers the whole sheet: edges 50 and
    // 750 give a width of 800.
    const QRect whole = RectFromEdges(0, 0, right + left, bottom + top);
    if (sink.Regions)
        sink.Regions->clear();
    if (setup.Tables.empty()) {
        canvas.fillRect(whole, 0xFFFFFF);
        ShadowedCaption(canvas, page, kNoTemplateText, 0x0000FF, 14, MulDiv(bottom - top, 50, 100) + top);
        return;
    }
    // views is a copy, so the caller's table choices stay as they were. The setup without tables
    // has already returned, so there is a table to clamp to.
    for (TRadixView& view : views)
        view.CT = ClampTable(setup, view.CT);
    const int mode = PageMode(options);
    const int first = views[0].CT;
    const int background =
        ApplyColorMode(setup.getInt(first, Prm::RBColorBackground), options.ColorMode, true);
    canvas.fillRect(whole, background);

    // The grid's width and the footer's room.
    const int lastColumn = mode & 3;
    const bool grid = setup.getBool(first, Prm::CBViewTablePos) && options.ViewTable;
    const bool gridLeft = setup.getBool(first, Prm::CBViewTableSideLeft);
    int columnWidth = 0, headerWidth = 0, gridWidth = 0;
    if (grid) {
        const int size = setup.getInt(first, Prm::RBSizeFontTxtTabla);
        canvas.setFont(setup.getText(first, Prm::RBTxtFontTable), size);
        columnWidth = canvas.textWidth(QStringLiteral("      30\u00BA12\u00BA23\""));
        if (setup.getBool(first, Prm::CBViewItemPosTxtSeg) || setup.getBool(first, Prm::CBViewCasaPosTxtSeg))
            columnWidth += canvas.textWidth(QStringLiteral("23\""));
        gridWidth = (lastColumn + 1) * columnWidth;
        // The glyph column is measured after the change of face. Two wheels with columns of 90 and
        // a glyph column of 30 make a grid 210 wide.
        canvas.setFontFace(kGlyphFace);
        headerWidth = canvas.textWidth(QStringLiteral("XX"));
        gridWidth += headerWidth;
    } else {
        // Without a grid the footer's font is set here, because the text height measured next
        // decides the footer's room.
        canvas.setFont(QStringLiteral("Ms Sans Serif"), 8, true);
        canvas.setFontCellHeight(MulDiv(canvas.dpiY(), 9, 72));
    }
    const int footerRoom = footer ? 2 * canvas.textHeight(QStringLiteral("A")) : 0;
    const PageLayout layout =
        PlaceChartPage(mode, grid, gridLeft, gridWidth, footer, footerRoom, left, top, right, bottom);

    // The wheels.
    const double rotation0 = charts.empty() || !charts[0] ? 0 : GetWheelRotation(options, 0, *charts[0]);
    const std::array<bool, 4> showRing = {options.ShowRing1, options.ShowRing2, options.ShowRing3,
                                          options.ShowRing4};
    int lastSize = 100;
    QRect lastArea = layout.WheelArea;
    // Concentric wheels share their area: each one's fills spread only
    // beyond the wheels drawn before it.
    QPainterPath covered;
    // An empty slot is skipped without moving the others up: chart k keeps area k and view k.
    for (int k = 0; k < layout.WheelCount && k < int(charts.size()); ++k) {
        if (!charts[size_t(k)])
            continue;
        TDataRadix& chart = *charts[size_t(k)];
        const int table = views[size_t(k)].CT;
        // Zoom 150 with a table scale of 80 gives 120 per cent.
        const int sizePct = int(Round(zoom / 100.0 * setup.getInt(table, Prm::RBSizeEscalaRadix)));
        double rotation = GetWheelRotation(options, k, chart);
        // Concentric wheels turn with wheel 0, except with EqualCusps 1 and Horizon above 11,
        // where each keeps its own rotation.
        if (mode >= 4 && k > 0 && !(options.EqualCusps == 1 && options.Horizon > 11))
            rotation = rotation0;
        WheelRingInputs in;
        in.Charts = &charts;
        in.Options = &options;
        in.Views = &views;
        in.Setup = &setup;
        in.Context = &context;
        in.Ring = k;
        in.Table = table;
        in.SizePct = sizePct;
        in.Rotation = rotation;
        in.Area = layout.Wheels[size_t(k)];
        in.Chart = &chart;
        in.ShowFlag = showRing[size_t(k)];
        in.PageBackground = background;
        in.Regions = sink.Regions;
        // All concentric wheels get the same path, which therefore has to outlive a single pass of
        // the loop.
        in.Covered = mode >= 4 ? &covered : nullptr;
        DrawWheelRing(canvas, in);
        lastSize = sizePct;
        lastArea = in.Area;
    }
    if (sink.WheelArea)
        *sink.WheelArea = lastArea;

    if (grid) {
        AspectGridInputs in;
        in.Charts = &charts;
        in.Options = &options;
        in.Setup = &setup;
        in.Context = &context;
        // The grid's width was reserved for the wheels set in the options; columns without a chart
        // are left out here. No charts at all gives -1, an empty range.
        in.LastColumn = std::min(lastColumn, int(charts.size()) - 1);
        in.Table = first;
        in.SizePct = lastSize;
        in.GridRect = layout.Grid;
        in.BackColour = background;
        in.HeaderWidth = headerWidth;
        in.ColumnWidth = columnWidth;
        DrawAspectGrid(canvas, in);
    }
    if (watermark)
        Watermark(canvas, page, context);
    if (footer)
        Footer(canvas, Edges{left, top, right, layout.FooterBottom}, options.ColorMode);
}

void DrawChartWheel(QPainter& painter, int left, int top, int right, int bottom, int zoom, bool footer,
                    bool watermark, PageTarget target)
{
    TDMRdx& unit = DMRdx();
    // Other targets get an empty sink, so printing or exporting leaves the screen's hit regions
    // and wheel area untouched.
    const HitRegionSink sink = target == PageTarget::Screen ? ScreenHitRegionSink() : HitRegionSink{};
    if (DMExists())
        ++DM().UsageCounters[0];
    DrawChartWheel(unit.RadixSlots, unit.AppOpcionesCurrent, unit.RadixViews, unit.ParametrosCfgRdx,
                   CurrentDrawContext(), painter, left, top, right, bottom, zoom, footer, watermark, sink);
}

QImage& WheelBitmap()
{
    // Starts at 1 x 1 because a QPainter cannot paint on a null image. Callers get a reference to
    // the one shared image, so replacing it is seen by every user.
    static QImage image(1, 1, QImage::Format_RGB32);
    return image;
}

QImage& InfoBitmap()
{
    static QImage image(1, 1, QImage::Format_RGB32);
    return image;
}
