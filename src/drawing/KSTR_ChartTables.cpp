/*
 * Draws the rows, cells and small panels of the chart tables on a Canvas and builds their captions
 * and name lists. A row is a chain of short texts: DrawTableText draws one piece and moves the
 * caller's x and y, which DrawPointRow and DrawCuspRow pass on by reference, so the next piece
 * starts where the last one ended. DrawTableText sets size and colour but not the face, so the
 * font face has to be set before it is called. A model number selects which entries, cusps and
 * rules of the chart a row reads. The dispositor list and the pair detail are put together from
 * the same row functions, while the grid cells centre a single text instead.
 */
#include "drawing/KSTR_ChartTables.h"

#include "drawing/KSTR_AspectDraw.h"
#include "drawing/KSTR_CfgParams.h"
#include "drawing/KSTR_DrawGeometry.h"
#include "drawing/KSTR_Glyphs.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"
#include "platform/Numbers.h"

#include <QPainter>
#include <QPen>

namespace {

// Windows colour order 0x00BBGGRR: the blue byte stands first, so 0xFF0000 is blue and 0x0000FF is
// red.
constexpr int kBlue = 0xFF0000;
constexpr int kRed = 0x0000FF;
constexpr int kGrey = 0x808080;
constexpr int kNavy = 0x800000;
constexpr int kMaroon = 0x000080;
constexpr int kYellow = 0x00FFFF;
constexpr int kHoverGrey = 0xEBEBEB;

// The result refers to a list inside the chart, so the chart has to outlive its use. A model
// number other than the two named ones falls back to the Display list.
const std::vector<TInfoPlanetaAstrologia>& ModelEntries(const TDataRadix& chart, int model)
{
    switch (model) {
    case kModelEcliptic: return chart.EclipticModel;
    case kModelMundane: return chart.MundaneModel;
    default: return chart.Display;
    }
}

// Picks by the same model numbers as ModelEntries, so a row's points and cusps come from matching
// sets. Here too the reference is only good while the chart lives.
const std::vector<TInfoCasaAstrologia>& ModelCusps(const TDataRadix& chart, int model)
{
    switch (model) {
    case kModelEcliptic: return chart.OwnCusps;
    case kModelMundane: return chart.Divisions;
    default: return chart.Cusps;
    }
}

// Returns a reference, so a point outside 0 to kPointCount - 1 needs a lasting empty list to refer
// to. The static one serves for that and keeps the array index in range.
const QStringList& ModelRules(const TDataRadix& chart, int model, int point)
{
    static const QStringList none;
    if (point < 0 || point >= kPointCount)
        return none;
    switch (model) {
    case kModelEcliptic: return chart.RulesEcliptic[size_t(point)];
    case kModelMundane: return chart.RulesMundane[size_t(point)];
    default: return chart.RulesMain[size_t(point)];
    }
}

} // namespace

// Odd codes are the plus marks and even codes the minus marks, doubled for 3 and 4. Any other code
// gives an empty string, so a row can pass the code on without testing it.
QString DignityMark(int code)
{
    switch (code) {
    case 1: return QStringLiteral("(+)");
    case 2: return QStringLiteral("(-)");
    case 3: return QStringLiteral("(++)");
    case 4: return QStringLiteral("(--)");
    default: return QString();
    }
}

// Turns a comma-separated index list into one run of glyphs: "3, 7" gives the glyphs of points 3
// and 7. Empty pieces are skipped, blanks trimmed and pieces that are not numbers dropped.
QString DispositorGlyphs(const QString& indexes)
{
    QString glyphs;
    for (const QString& piece : indexes.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int index = piece.trimmed().toInt(&ok);
        if (ok)
            glyphs += PointGlyphText(index);
    }
    return glyphs;
}

// The index counts from 0 for both kinds. A point index outside the list gives an empty name.
QString ItemName(const QString& kind, int index, const QStringList& pointNames)
{
    if (kind == u"p")
        return pointNames.value(index);
    // Any kind other than "p" is taken as a house: index 0 becomes house 1, in Roman numerals.
    return HouseNumberText(unsigned(index + 1), true);
}

// Row 0 and column 0 of the dignity table hold the headers, so names are looked up one lower:
// column 1, row 1 joins the first point name with the first sign name. On a header the lookup at
// -1 gives an empty string, not an error.
QString DignityCellCaption(int column, int row, const QStringList& pointNames, const QStringList& signNames)
{
    return QStringLiteral("%1  %2").arg(pointNames.value(row - 1), signNames.value(column - 1));
}

// The text numbers are consecutive and in point order, so the list position equals the point index
// used elsewhere: point 0 is text 103, point 5 is text 108.
QStringList PointNames()
{
    QStringList names;
    for (int i = 0; i < kPointCount; ++i)
        names << GetLangText(103 + i);
    return names;
}

// Sign texts run from 91 in sign order, so position in the list is the sign index.
QStringList SignNames()
{
    QStringList names;
    for (int i = 0; i < kSignCount; ++i)
        names << GetLangText(91 + i);
    return names;
}

// Draws one text centred vertically on p. Align 1 ends it 3 pixels left of p, align 2 starts it at
// p, and any other value centres it on p. Whatever the alignment, x grows by the text width;
// newLine adds 20 to y but does not take x back, which is left to the caller.
void DrawTableText(const TAppOpciones& options, Canvas& canvas, int& x, int& y, int align, QPoint p,
                   const QString& text, int colour, bool useColour, bool newLine, int size)
{
    canvas.setFontSize(size);
    // With useColour off the text is black and the colour mode is not consulted.
    canvas.setFontColor(useColour ? ApplyColorMode(colour, options.ColorMode, false) : 0);
    const QSize e = canvas.textExtent(text);
    int left = p.x() - e.width() / 2;
    if (align == 1)
        left = p.x() - e.width() - 3;
    else if (align == 2)
        left = p.x();
    const QRect rect = RectFromEdges(left, p.y() - e.height() / 2, left + e.width(), p.y() + e.height() / 2);
    canvas.setBrushClear();
    canvas.textRect(rect, rect.left(), rect.top(), text);
    x += e.width();
    if (newLine)
        y += 20;
}

// Draws one point as a chain of rulers, glyph, house, position, sign, dignity, motion mark and
// dispositors, with parts deciding the optional ones. In the horizontal layout x ends behind the
// last text; in the vertical one x and y return to their start values. An index without an entry
// draws nothing and leaves x and y alone.
void DrawPointRow(Canvas& canvas, const TableInputs& in, int model, const TDataRadix& chart, int point,
                  int size, int& x, int& y, const PointRowParts& parts)
{
    const TParametrosCfgRdx& setup = *in.Setup;
    const TAppOpciones& options = *in.Options;
    const int table = ClampTable(setup, in.Table);
    const auto& entries = ModelEntries(chart, model);
    if (point < 0 || point >= int(entries.size()))
        return;
    const TInfoPlanetaAstrologia& e = entries[size_t(point)];
    const bool coloured = setup.getBool(table, Prm::CBViewColorItemPosTxt);
    const QString face = setup.getText(table, Prm::RBTxtFontTable);
    const int colour = GetObjectColor(setup, table, point);
    const int startX = x, startY = y;
    // Captures x and y by reference, so successive calls set their texts side by side. The face in
    // force at the call is used, hence the setFontFace before each change of font.
    auto text = [&](const QString& t, int c, bool useColour, bool newLine, int s) {
        DrawTableText(options, canvas, x, y, 2, QPoint(x, y), t, c, useColour, newLine, s);
    };
    if (parts.Rulers) {
        canvas.setFontFace(face);
        text(ModelRules(chart, model, point).join(u','), kBlue, coloured, false, size);
        // In the vertical layout the rulers take a line of their own: the glyph follows 18 pixels
        // lower and 5 pixels left of the start.
        if (!parts.Horizontal) {
            y += 18;
            x = startX - 5;
        }
    }
    // Face, text and size come from the glyph choice together, so the drawing below uses
    // glyph.Size and not the row's size.
    const PointGlyph glyph = PointGlyphFor(point, options, *in.Context, size, 4, 2);
    canvas.setFontFace(glyph.Face);
    text(point >= 21 && !options.DrawGlifoPuntoFijo ? glyph.Text + u' ' : glyph.Text, colour, coloured, false,
         glyph.Size);
    // Only point indexes below 21 show a house here; the dispositors further down have the same
    // limit.
    if (parts.House && point < 21) {
        canvas.setFontFace(face);
        if (!parts.Horizontal) {
            y += 18;
            x = startX;
        }
        text(QString::number(e.House), kBlue, coloured, false, size);
    }
    if (parts.Position) {
        canvas.setFontFace(face);
        // Position format 2 forces seconds even when the setup switch is off.
        const bool seconds = setup.getBool(table, Prm::CBViewItemPosTxtSeg) || options.PositionFormat == 2;
        const QString position = QStringLiteral("  ") +
                                 FormatDegrees(options.Positions30, seconds, false, e.Position) +
                                 (options.PositionFormat < 1 ? QStringLiteral(" ") : QStringLiteral(" "));
        // Positions are set at 80 % of the row size, rounded: size 12 gives 9.6 and so 10.
        // DrawCuspRow truncates instead and gets 9.
        text(position, colour, coloured, false, int(Round(size * 0.8)));
    }
    canvas.setFontFace(kGlyphFace);
    text(QString(SignGlyph(e.Sign)), GetSignGlyphColor(setup, table, e.Sign), coloured, false, size + 2);
    // The dignity table is optional and is indexed by point and sign, so the pointer and both
    // indexes are tested before the lookup.
    if (in.Context->Dignities && point < kPointCount && e.Sign >= 0 && e.Sign < kSignCount) {
        canvas.setFontFace(QStringLiteral("Arial Narrow"));
        text(DignityMark((*in.Context->Dignities)[size_t(point)][size_t(e.Sign)]), 0, false, false, size);
    }
    // Only motion values from 0 up to, but not including, kMotionDirect have a mark. The lower
    // bound also stops a negative value from turning into a huge index.
    if (e.Motion < kMotionDirect && e.Motion >= 0) {
        canvas.setFontFace(kGlyphFace);
        text(QString(QChar(MotionMarks[size_t(e.Motion)])), colour, coloured, false, size - 1);
    }
    canvas.setFontFace(kGlyphFace);
    // The line break belongs to the last text of the row. Without dispositors an empty text is
    // drawn in their place, so that y still advances by 20 when NewLine is set.
    if (parts.Dispositors && point < 21)
        text(DispositorGlyphs(e.Dispositors), kGrey, true, parts.NewLine, size + 2);
    else
        text(QString(), 0, false, parts.NewLine, size);
    // Undoes all movement of the vertical layout, a line break included, so the caller places the
    // next row itself.
    if (!parts.Horizontal) {
        x = startX;
        y = startY;
    }
}

// The counterpart of DrawPointRow for a house cusp: number, optional position, sign and optional
// rulers, always on one line. The cusp index counts from 0, so cusp 0 prints house 1. An index
// without an entry leaves x and y untouched.
void DrawCuspRow(Canvas& canvas, const TableInputs& in, int model, const TDataRadix& chart, int cusp,
                 int size, int& x, int& y, bool withPosition, bool withRulers, bool newLine)
{
    const TParametrosCfgRdx& setup = *in.Setup;
    const TAppOpciones& options = *in.Options;
    const int table = ClampTable(setup, in.Table);
    const auto& cusps = ModelCusps(chart, model);
    if (cusp < 0 || cusp >= int(cusps.size()))
        return;
    const TInfoCasaAstrologia& k = cusps[size_t(cusp)];
    auto text = [&](const QString& t, int c, bool useColour, bool nl, int s) {
        DrawTableText(options, canvas, x, y, 2, QPoint(x, y), t, c, useColour, nl, s);
    };
    canvas.setFontFace(setup.getText(table, Prm::RBTxtFontTable));
    const int houseColour = setup.getInt(table, Prm::RBColorTxtCasa);
    text(u' ' + HouseNumberText(unsigned(cusp + 1), setup.getBool(table, Prm::CBViewTxtCasaNumRomano)) +
             QStringLiteral("  "),
         houseColour, setup.getBool(table, Prm::CBViewColorCasaPosTxt), false, size);
    if (withPosition) {
        const bool seconds = setup.getBool(table, Prm::CBViewItemPosTxtSeg) || options.PositionFormat == 2;
        text(FormatDegrees(options.Positions30, seconds, false, k.Value) + u' ', houseColour,
             setup.getBool(table, Prm::CBViewColorItemPosTxt), false, int(Trunc(size * 0.8)));
    } else {
        // Without a position the sign moves 4 pixels back towards the number, closing part of the
        // gap left by the two blanks after it.
        x -= 4;
    }
    canvas.setFontFace(kGlyphFace);
    // Only the last text may break the line: the sign when there are no rulers, otherwise the
    // ruler glyphs. Passing newLine to both would move y down twice.
    text(QString(SignGlyph(k.Sign)), GetSignGlyphColor(setup, table, k.Sign),
         setup.getBool(table, Prm::CBViewColorItemPosTxt), !withRulers && newLine, size + 2);
    if (withRulers)
        text(DispositorGlyphs(k.Rulers), kGrey, true, newLine, size + 2);
}

namespace {

// Selection wins over hovering when a cell is in both states.
void CellBackground(Canvas& canvas, const QRect& cell, CellState state)
{
    canvas.fillRect(cell, state.Selected ? kYellow : state.Hovered ? kHoverGrey : 0xFFFFFF);
}

// The font has to be set first, because the text is measured to find its place: a text 10 wide in
// a cell 24 wide starts 7 pixels in. The colour is used as given, so the caller applies the colour
// mode.
void CentredText(Canvas& canvas, const QRect& cell, const QString& text, int colour, bool left = false)
{
    canvas.setFontColor(colour);
    const QSize e = canvas.textExtent(text);
    const int x = left ? cell.left() + 1 : cell.left() + (cell.width() - e.width()) / 2;
    canvas.textRect(cell, x, cell.top() + (cell.height() - e.height()) / 2, text);
}

} // namespace

// Header texts are a letter and an index counted from 0: "c0" is house 1, and any letter other
// than c means a point. Body texts are a plain number, the index into the chart's Aspects. Empty,
// non-numeric or out-of-range body texts leave just the background, as does an aspect without a
// definition.
void DrawAspectTableCell(Canvas& canvas, const TableInputs& in, const QRect& cell, const QString& text,
                         bool header, const TDataRadix* chart, CellState state)
{
    CellBackground(canvas, cell, state);
    const TParametrosCfgRdx& setup = *in.Setup;
    const int table = ClampTable(setup, in.Table);
    const int mode = in.Options->ColorMode;
    if (header && text.size() >= 2) {
        const int index = text.mid(1).toInt();
        if (text[0] == u'c') {
            canvas.setFont(QStringLiteral("Arial Narrow"), 10);
            CentredText(
                canvas, cell,
                HouseNumberText(unsigned(index + 1), setup.getBool(table, Prm::CBViewTxtCasaNumRomano)),
                ApplyColorMode(setup.getInt(table, Prm::RBColorTxtCasa), mode, false));
        } else {
            const PointGlyph glyph = PointGlyphFor(index, *in.Options, *in.Context, 8, 4, 3);
            // The size is chosen here by face, so the size that PointGlyphFor returns is not used
            // in the grid.
            canvas.setFont(glyph.Face, glyph.Face == kGlyphFace ? 12 : glyph.Face == kUserPointFace ? 11 : 8);
            CentredText(canvas, cell, glyph.Text,
                        ApplyColorMode(GetObjectColor(setup, table, index), mode, false));
        }
    } else if (!header && chart && !text.isEmpty()) {
        bool ok = false;
        const int index = text.toInt(&ok);
        if (ok && index >= 0 && index < int(chart->Aspects.size())) {
            const TInfoAspecto* d = in.Context->definition(chart->Aspects[size_t(index)].Definition);
            if (d) {
                canvas.setFont(kGlyphFace, 12);
                // The fraction is cut off before the comparison. Aspects of 105 and 165 degrees
                // start at the left edge of the cell, while the others are centred.
                const int angle = int(Trunc(d->AspectoValue));
                CentredText(canvas, cell, d->Icon, ApplyColorMode(d->Color, mode, false),
                            angle == 105 || angle == 165);
            }
        }
    }
    if (state.Selected)
        canvas.dottedRect(cell, 0);
}

// Row 0 holds the sign glyphs, column 0 the point glyphs, and the corner cell stays empty.
// Hovering has no effect in this table; only selection changes the background.
void DrawDignityCell(Canvas& canvas, const TableInputs& in, const QRect& cell, int column, int row, int code,
                     CellState state)
{
    canvas.fillRect(cell, state.Selected ? kYellow : 0xFFFFFF);
    const TParametrosCfgRdx& setup = *in.Setup;
    const int table = ClampTable(setup, in.Table);
    const int mode = in.Options->ColorMode;
    if (column == 0 && row > 0) {
        canvas.setFont(kGlyphFace, 11);
        CentredText(canvas, cell, PointGlyphText(row - 1),
                    ApplyColorMode(GetObjectColor(setup, table, row - 1), mode, false));
    } else if (row == 0 && column > 0) {
        canvas.setFont(kGlyphFace, 11);
        CentredText(canvas, cell, QString(SignGlyph(column - 1)),
                    ApplyColorMode(GetSignGlyphColor(setup, table, column - 1), mode, false));
    } else if (row > 0 && column > 0 && code >= 1 && code <= 4) {
        // The empty first entry lets the code index the array directly, so code 3 is "++". The
        // test for 1 to 4 above keeps the index inside it.
        static const char* marks[] = {"", "+", "-", "++", "- -"};
        const bool good = code == 1 || code == 3;
        canvas.setFont(QStringLiteral("MS Sans Serif"), good ? 10 : 11, true);
        CentredText(canvas, cell, QString::fromLatin1(marks[code]), good ? kBlue : kRed);
        canvas.setFontStyle(false);
    }
    if (state.Selected)
        canvas.dottedRect(cell, 0);
}

// The order matters to DrawBalanceBox: it colours the first three lines as total, positive and
// negative, and places the last two as ratios.
QStringList BalanceBoxLines(const BalanceTotals& totals)
{
    return {QStringLiteral("+/-  %1").arg(totals.Total()), QStringLiteral("+    %1").arg(totals.Positive),
            QStringLiteral("-    %1").arg(totals.Negative),
            QStringLiteral("(+) / (-)  %1").arg(FloatToFixed(totals.PositiveRatio(), 2)),
            QStringLiteral("(-) / (+)  %1").arg(FloatToFixed(totals.NegativeRatio(), 2))};
}

void DrawBalanceBox(Canvas& canvas, const TableInputs& in, QSize box, const BalanceTotals& totals)
{
    const TParametrosCfgRdx& setup = *in.Setup;
    const int table = ClampTable(setup, in.Table);
    const int mode = in.Options->ColorMode;
    // The as-set colour mode uses a fixed pale yellow; the other modes derive the background from
    // the setup table's page colour.
    const int background = mode == kColorModeAsSet
                               ? 0xA8FFFF
                               : ApplyColorMode(setup.getInt(table, Prm::RBColorBackground), mode, true);
    canvas.fillRect(QRect(QPoint(0, 0), box), background);
    canvas.setFont(setup.getText(table, Prm::RBTxtFontTable),
                   setup.getInt(table, Prm::RBSizeFontTxtTabla) - 2);
    const QStringList lines = BalanceBoxLines(totals);
    const int colours[] = {0, kBlue, kRed};
    const int x = box.width() * 5 / 100;
    // The first three lines sit at fixed shares of the height: a box 200 high puts them at 20, 42
    // and 62.
    const int ys[] = {box.height() * 10 / 100, box.height() * 21 / 100, box.height() * 31 / 100};
    for (int i = 0; i < 3; ++i) {
        canvas.setFontColor(ApplyColorMode(colours[i], mode, false));
        canvas.textOut(x, ys[i], lines[i]);
    }
    const int h = canvas.textHeight(QStringLiteral("A"));
    // The ratios start two text heights below the third line and then step by 20 pixels, so they
    // follow the font size as well as the box.
    int y = ys[2] + 2 * h;
    canvas.setFontColor(ApplyColorMode(kNavy, mode, false));
    for (int i = 3; i < 5; ++i) {
        canvas.textOut(box.width() * 2 / 100, y, lines[i]);
        y += 20;
    }
}

// The caption with the number of cross aspects is returned in either case, but the list itself is
// drawn only when IsAspEclipAsc is 1.
QString DrawDispositors(Canvas& canvas, const TableInputs& in, QSize window, const TDataRadix& chart)
{
    const TParametrosCfgRdx& setup = *in.Setup;
    const TAppOpciones& options = *in.Options;
    const int table = ClampTable(setup, in.Table);
    const int mode = options.ColorMode;
    const int background = mode == kColorModeAsSet
                               ? 0xD5FFFF
                               : ApplyColorMode(setup.getInt(table, Prm::RBColorBackground), mode, true);
    canvas.fillRect(QRect(QPoint(0, 0), window), background);
    const QString caption = QStringLiteral("Dispositores : %1").arg(chart.CrossAspects.size());
    if (options.IsAspEclipAsc != 1)
        return caption;
    const int size = setup.getInt(table, Prm::RBSizeFontTxtTabla);
    int x = 5, y = 20;
    auto half = [&](const QString& key) {
        // "p01p04[3]": first element, second element, definition.
        if (key.size() < 6)
            return;
        const bool firstCusp = key[0] == u'c', secondCusp = key[3] == u'c';
        // The key has fixed columns: letters at 0 and 3, two-digit indexes after them. "p01p04[3]"
        // gives first 1, second 4 and definition 3.
        const int first = key.mid(1, 2).toInt(), second = key.mid(4, 2).toInt();
        const int open = key.indexOf(u'['), close = key.indexOf(u']');
        // Missing or reversed brackets give -1, and the glyph between the elements is drawn only
        // if a definition is found for the number.
        const int def = open >= 0 && close > open ? key.mid(open + 1, close - open - 1).toInt() : -1;
        PointRowParts parts;
        parts.NewLine = false;
        parts.Rulers = false;
        parts.Dispositors = false;
        if (firstCusp)
            DrawCuspRow(canvas, in, kModelEcliptic, chart, first, size, x, y, true, false, false);
        else
            DrawPointRow(canvas, in, kModelEcliptic, chart, first, size, x, y, parts);
        if (const TInfoAspecto* d = in.Context->definition(def)) {
            canvas.setFontFace(kGlyphFace);
            DrawTableText(options, canvas, x, y, 2, QPoint(x, y), d->Icon + QStringLiteral("  "), d->Color,
                          true, false, size + 3);
        }
        if (secondCusp)
            DrawCuspRow(canvas, in, kModelEcliptic, chart, second, size, x, y, true, false, false);
        else
            DrawPointRow(canvas, in, kModelEcliptic, chart, second, size, x, y, parts);
    };
    for (size_t i = 0; i < chart.CrossAspects.size(); ++i) {
        // A key holds two halves joined by '*'. If the second is missing, value(1) is empty and
        // half() returns at once, leaving the arrow without a right side.
        const QStringList halves = chart.CrossAspects[i].Key.split(u'*');
        canvas.setFontFace(QStringLiteral("Small Fonts"));
        DrawTableText(options, canvas, x, y, 2, QPoint(x, y), QStringLiteral("%1. ").arg(i + 1), kBlue, true,
                      false, size - 3);
        half(halves.value(0));
        canvas.setFontFace(QStringLiteral("MS Sans Serif"));
        DrawTableText(options, canvas, x, y, 2, QPoint(x, y), QStringLiteral(" => "), kRed, true, false,
                      size + 3);
        half(halves.value(1));
        // The rows are drawn without line breaks, so x only grows; it goes back to the margin here
        // and y steps 23 pixels to the next entry.
        x = 5;
        y += 23;
    }
    return caption;
}

namespace {

// One aspect's panel of the pair detail.
QString AspectDetail(Canvas& canvas, const TableInputs& in, const QRect& area, int model,
                     const TDataRadix& chart, const TAspecto& aspect, const QStringList& names)
{
    const TAppOpciones& options = *in.Options;
    const int table = ClampTable(*in.Setup, in.Table);
    // The detail uses 1.3 times the table font size, cut to a whole number: 9 becomes 11.
    const int size = int(Trunc(1.3 * in.Setup->getInt(table, Prm::RBSizeFontTxtTabla)));
    const auto ends = AspectEnds(aspect);
    const int firstIndex = aspect.First, secondIndex = aspect.Second;
    // Group 0 joins two points and group 3 two cusps; any other group has a point first and a cusp
    // second.
    const bool firstCusp = aspect.Group == 3;
    const bool secondCusp = aspect.Group != 0;
    const QString caption =
        QStringLiteral("%1   -   %2")
            .arg(ItemName(firstCusp ? QStringLiteral("c") : QStringLiteral("p"), firstIndex, names),
                 ItemName(secondCusp ? QStringLiteral("c") : QStringLiteral("p"), secondIndex, names));
    Q_UNUSED(ends);
    // Turns shares of the panel into pixels, so the layout scales with it: at 0.4 in a panel 200
    // wide that starts at 100, x is 180.
    auto at = [&](double fx, double fy) {
        return QPoint(area.left() + int(area.width() * fx), area.top() + int(area.height() * fy));
    };
    PointRowParts parts;
    parts.Rulers = parts.Dispositors = false;
    parts.NewLine = false;
    // Works on copies of the position, so the movement inside a row does not shift the parts drawn
    // later.
    auto element = [&](bool cusp, int index, QPoint p) {
        int x = p.x(), y = p.y();
        if (cusp)
            DrawCuspRow(canvas, in, model, chart, index, size - 2, x, y, false, false, false);
        else
            DrawPointRow(canvas, in, model, chart, index, size - 2, x, y, parts);
    };
    element(firstCusp, firstIndex, at(0.03, 0.05));
    element(secondCusp, secondIndex, at(0.6, 0.05));
    int x = 0, y = 0;
    // Without a definition the panel shows only its two elements; the caption is returned all the
    // same.
    if (const TInfoAspecto* d = in.Context->definition(aspect.Definition)) {
        canvas.setFontFace(kGlyphFace);
        const QPoint p = at(0.4, 0.2);
        x = p.x();
        y = p.y();
        DrawTableText(options, canvas, x, y, 2, p, d->Icon + QStringLiteral("  "), d->Color,
                      in.Setup->getBool(table, Prm::CBViewColorItemPosTxt), false, size + 5);
        canvas.setFontFace(in.Setup->getText(table, Prm::RBTxtFontTable));
        const QPoint s = at(0.35, 0.6);
        DrawTableText(options, canvas, x, y, 2, s, FormatDegrees(false, true, false, aspect.Separation),
                      kMaroon, true, false, size - 2);
        // Plus means that the separation has not passed the nominal angle: for 120 degrees, 118
        // gives "+" and 122 gives "-".
        const QString sign = d->AspectoValue >= aspect.Separation ? QStringLiteral("+") : QStringLiteral("-");
        DrawTableText(options, canvas, x, y, 2, at(0.35, 0.75),
                      sign + u' ' + FormatDegrees(false, true, false, aspect.Deviation), 0, true, false,
                      size - 2);
        // Align 1 makes the percentage end just left of the given point instead of starting there.
        DrawTableText(options, canvas, x, y, 1, at(0.33, 0.9), FloatToFixed(aspect.Exactness, 2) + u'%', kRed,
                      true, false, size - 2);
    }
    return caption;
}

} // namespace

// Collects up to three panels, from left to right the ecliptic aspect, its mundane twin or the
// cross aspects, and the drawn aspect, then shares the width among them. Returns the caption of
// the first panel that shows a single aspect; it is empty when there is none, though the
// background is painted even then.
QString DrawAspectPairDetail(Canvas& canvas, const TableInputs& in, QSize picture, const PairDetail& pair)
{
    const int background =
        ApplyColorMode(in.Setup->getInt(ClampTable(*in.Setup, in.Table), Prm::RBColorBackground),
                       in.Options->ColorMode, true);
    canvas.fillRect(QRect(QPoint(0, 0), picture), background);
    // The panels borrow their pointers from the charts in pair and own nothing, so they are valid
    // only during this call.
    struct Panel {
        int model;
        const TDataRadix* chart;
        const TAspecto* aspect;               // null: the cross aspects below
        std::vector<const TAspecto*> crosses; // the cross aspects of the ecliptic aspect
    };
    std::vector<Panel> panels;
    // A missing chart or an index outside the list, negative ones included, gives null, which
    // below means that there is no such panel.
    auto modelAspect = [&](int index) -> const TAspecto* {
        return pair.Radix && index >= 0 && index < int(pair.Radix->ModelAspects.size())
                   ? &pair.Radix->ModelAspects[size_t(index)]
                   : nullptr;
    };
    const TAspecto* ecliptic = modelAspect(pair.ModelA);
    if (ecliptic)
        panels.push_back({kModelEcliptic, pair.Radix, ecliptic, {}});
    if (in.Options->IsAspEclipAsc == 1) {
        if (const TAspecto* b = modelAspect(pair.ModelB)) {
            panels.push_back({kModelMundane, pair.Radix, b, {}});
        } else if (ecliptic) {
            // No mundane twin: the cross aspects through the rulers, whose
            // first half is the ecliptic aspect ("p01p04[3]").
            QString head = ecliptic->Key;
            head.remove(u'e');
            head += QStringLiteral("[%1]").arg(ecliptic->Definition);
            Panel cross{kModelMundane, pair.Radix, nullptr, {}};
            // pair.Radix needs no test here: ecliptic is not null, and it can only have come from
            // that chart.
            for (const TAspecto& c : pair.Radix->CrossAspects) {
                // Compares the whole part before '*', definition included, so a head "p01p04[3]"
                // does not match "p01p04[4]".
                if (c.Key.section(u'*', 0, 0) == head)
                    cross.crosses.push_back(&c);
            }
            // A panel without matches is left out, so it takes no share of the width.
            if (!cross.crosses.empty())
                panels.push_back(std::move(cross));
        }
    }
    if (pair.Chosen && pair.Drawn >= 0 && pair.Drawn < int(pair.Chosen->Aspects.size()))
        panels.push_back({kModelMain, pair.Chosen, &pair.Chosen->Aspects[size_t(pair.Drawn)], {}});
    // Must stay ahead of the width calculation, which divides by the number of panels.
    if (panels.empty())
        return QString();
    QString caption;
    // One aspect alone stands in the middle 20-80 % of the picture instead
    // of spreading its parts over the whole width.
    const bool narrow = panels.size() == 1;
    const int left = narrow ? picture.width() / 5 : 0;
    // A picture 400 wide gives a single panel 240 pixels starting at 80, two panels 200 each and
    // three panels 133 each, leaving one pixel over.
    const int width = narrow ? picture.width() * 3 / 5 : picture.width() / int(panels.size());
    const int table = ClampTable(*in.Setup, in.Table);
    const int size = int(Trunc(1.3 * in.Setup->getInt(table, Prm::RBSizeFontTxtTabla)));
    for (size_t i = 0; i < panels.size(); ++i) {
        const QRect area(left + int(i) * width, 0, width, picture.height());
        // The dotted divider stands at the left edge of each panel but the first.
        if (i > 0) {
            QPen pen(ColorFromWin(kGrey));
            pen.setStyle(Qt::DotLine);
            canvas.painter().setPen(pen);
            canvas.painter().drawLine(area.left(), 0, area.left(), picture.height());
        }
        if (!panels[i].aspect) {
            // One row per cross aspect: the mundane ruler, the aspect glyph,
            // the other element and its exactness.
            PointRowParts parts;
            parts.Rulers = parts.Dispositors = false;
            parts.NewLine = false;
            int y = area.top() + 12;
            for (const TAspecto* c : panels[i].crosses) {
                // Drawing moves only the copy rowY; y itself steps by a fixed 25 pixels per cross
                // aspect.
                int x = area.left() + 5, rowY = y;
                DrawPointRow(canvas, in, kModelMundane, *panels[i].chart, c->First, size - 2, x, rowY, parts);
                if (const TInfoAspecto* d = in.Context->definition(c->Definition)) {
                    canvas.setFontFace(kGlyphFace);
                    DrawTableText(*in.Options, canvas, x, rowY, 2, QPoint(x, rowY),
                                  d->Icon + QStringLiteral(" "), d->Color, true, false, size);
                }
                // The first element is drawn as a point in any case; the group only decides
                // whether the second is a point or a cusp.
                if (c->Group == 0)
                    DrawPointRow(canvas, in, kModelMundane, *panels[i].chart, c->Second, size - 2, x, rowY,
                                 parts);
                else
                    DrawCuspRow(canvas, in, kModelMundane, *panels[i].chart, c->Second, size - 2, x, rowY,
                                false, false, false);
                canvas.setFontFace(in.Setup->getText(table, Prm::RBTxtFontTable));
                DrawTableText(*in.Options, canvas, x, rowY, 2, QPoint(x, rowY),
                              QStringLiteral(" (%1%)").arg(FloatToFixed(c->Exactness, 2)), kRed, true, false,
                              size - 2);
                y += 25;
            }
            continue;
        }
        const QString text = AspectDetail(canvas, in, area, panels[i].model, *panels[i].chart,
                                          *panels[i].aspect, pair.PointNames);
        // The first caption is kept, so with several panels the leftmost single aspect names the
        // picture.
        if (caption.isEmpty())
            caption = text;
    }
    return caption;
}
