/*
 * Builds, searches, paints and prints a table of progressed positions. Table rows are tied to data
 * by text codes: ProgTableRows lists the codes of the shown points and cusps, and IndexOfProgCode
 * finds a code in a type's item list, so row order and list order may differ. SearchProgAspects
 * leaves its result in a ProgMarks, indexed by type and list item, which DrawProgCellBody reads
 * back as highlighting; the marks must therefore be sized for the same data. ProgPrintedGrid packs
 * that painter into a PrintedGrid, which PrintStringGrid lays out on the page through its
 * callback.
 */
#include "tools/KSTR_ProgTable.h"

#include "drawing/KSTR_AstroDraw.h"
#include "drawing/KSTR_CfgParams.h"
#include "drawing/KSTR_DrawGeometry.h"
#include "drawing/KSTR_Glyphs.h"
#include "model/KSTR_Helpers.h"
#include "platform/Numbers.h"

#include <QAbstractItemModel>
#include <QPainter>
#include <QPen>

#include <cmath>

QString ProgColumnName(int type, double progClave)
{
    switch (type) {
    case 0: return QStringLiteral("Eclíptico");
    case 1: return QStringLiteral("Ascensional");
    case 2: return QStringLiteral("T.Eclíptico");
    case 3: return QStringLiteral("T.Ascensional");
    case 4: return QStringLiteral("Dir.Prim.");
    case 5: return QStringLiteral("Dir.Prim. C.");
    case 6: return QStringLiteral("Dir.Sec.");
    case 7: return QStringLiteral("Dir.Sec. C.");
    case 8: return QStringLiteral("Arc.Sol.");
    case 9: return QStringLiteral("Arc.Sol. C.");
    // The key is shown multiplied by 12, with two decimals: a key of 0.5 reads as 6.
    case 10: return QStringLiteral("P.Simb.") + FloatToFixed(progClave * 12, 2);
    case 11: return QStringLiteral("P.Simb.C.:") + FloatToFixed(progClave * 12, 2);
    // Types 12 to 15 have a name but no data column, as kProgTypeCount is 12; type 13 gives
    // "Esq.2".
    default: return type >= 12 && type <= 15 ? QStringLiteral("Esq.%1").arg(type - 11) : QString();
    }
}

int ProgColumnOfType(const TAppOpciones& options, int type)
{
    // ColProg holds the type of each data column counted from 0. The result is one higher because
    // grid column 0 holds the row's item.
    for (int c = 0; c < kProgTypeCount; ++c)
        if (options.ColProg[size_t(c)] == type)
            return c + 1;
    return 13;
}

int IndexOfProgCode(const std::vector<TItemProg>& items, const QString& code)
{
    // Exact match, and the first one wins if a code occurs twice. Callers must compare the result
    // with the list's size before indexing.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Code == code)
            return int(i);
    return int(items.size());
}

ProgRows ProgTableRows(const TParametrosCfgRdx& setup)
{
    // Codes[k] belongs to table row k + 2, below the two header rows. With two points and one cusp
    // shown, the points are in rows 2 and 3 and the cusp in row 4; the painter relies on PointRows
    // to tell them apart.
    ProgRows rows;
    for (const TDataRoot& item : setup.Items)
        if (item.Shown) {
            rows.Codes << QStringLiteral("p%1").arg(item.Id);
            ++rows.PointRows;
        }
    for (const TDataRoot& cusp : setup.Cusps)
        if (cusp.Shown) {
            rows.Codes << QStringLiteral("c%1").arg(cusp.Id);
            ++rows.CuspRows;
        }
    return rows;
}

QString ProgCellText(const TDataProg& prog, int type, const QString& code)
{
    if (type < 0 || type >= kProgTypeCount)
        return QString();
    const auto& items = prog.Columns[size_t(type)];
    const int i = IndexOfProgCode(items, code);
    return i < int(items.size()) ? FormatDegrees(true, true, false, items[size_t(i)].Position) : QString();
}

bool IsInProgOrb(double reference, double lon, int orbIndex, bool only0180,
                 const std::vector<TInfoAspecto>& definitions)
{
    // Adding 360 lifts slightly negative longitudes above zero before they are normalised.
    // Longitudes 359 and 1 differ by 358, which the next step folds to 2.
    double d = std::abs(NormalizeDeg(reference + 360) - NormalizeDeg(lon + 360));
    if (d > 190)
        d = 360 - d;
    // An index outside the table takes the nearest end: -1 searches with 2 degrees, 9 with one
    // minute.
    const double orb = kProgOrbs[size_t(std::clamp(orbIndex, 0, 5))];
    for (size_t i = 0; i < definitions.size(); ++i) {
        const double a = definitions[i].AspectoValue;
        // The first definition is tested even with angle 0, so it can stand for the conjunction.
        // Later definitions without a positive angle are skipped, so unused entries do not act as
        // further conjunctions.
        if (i > 0 && !(a > 0))
            continue;
        // An exact comparison: a definition of 179.9 is left out. The filter applies to the first
        // definition too.
        if (only0180 && a != 0 && a != 180)
            continue;
        // Both ends count: angle 90 with an orb of 1 accepts distances from 89 to 91.
        if (a - orb <= d && d <= a + orb)
            return true;
    }
    return false;
}

void ProgMarks::clear(const TDataProg& prog)
{
    for (int t = 0; t < kProgTypeCount; ++t) {
        InOrb[size_t(t)].assign(prog.Columns[size_t(t)].size(), false);
        Reference[size_t(t)].assign(prog.Columns[size_t(t)].size(), false);
    }
}

bool ProgMarks::matches(const TDataProg& prog) const
{
    // Compares item counts only. Data with the same counts but other positions still matches, so
    // marks from an earlier search stay until clear or a new search.
    for (int t = 0; t < kProgTypeCount; ++t) {
        if (InOrb[size_t(t)].size() != prog.Columns[size_t(t)].size() ||
            Reference[size_t(t)].size() != prog.Columns[size_t(t)].size())
            return false;
    }
    return true;
}

bool ProgMarks::inOrb(int type, int item) const
{
    // The bounds are tested before the lookup, so marks that were never sized read as not set.
    return type >= 0 && type < kProgTypeCount && item >= 0 && item < int(InOrb[size_t(type)].size()) &&
           InOrb[size_t(type)][size_t(item)];
}

bool ProgMarks::reference(int type, int item) const
{
    return type >= 0 && type < kProgTypeCount && item >= 0 && item < int(Reference[size_t(type)].size()) &&
           Reference[size_t(type)][size_t(item)];
}

int SearchProgAspects(const TDataProg& prog, const ProgRows& rows, int refType, int refItem, int orbIndex,
                      bool only0180, const std::vector<TInfoAspecto>& definitions, ProgMarks& marks)
{
    // Clearing comes before the check of the reference, so an invalid reference returns 0 and
    // leaves no old marks behind.
    marks.clear(prog);
    if (refType < 0 || refType >= kProgTypeCount || refItem < 0 ||
        refItem >= int(prog.Columns[size_t(refType)].size()))
        return 0;
    const double reference = prog.Columns[size_t(refType)][size_t(refItem)].Position;
    marks.Reference[size_t(refType)][size_t(refItem)] = true;
    int count = 0;
    for (int t = 0; t < kProgTypeCount; ++t) {
        const auto& items = prog.Columns[size_t(t)];
        // Goes through the table's codes rather than the items, so hidden points and cusps are
        // neither marked nor counted.
        for (const QString& code : rows.Codes) {
            const int i = IndexOfProgCode(items, code);
            if (i >= int(items.size()))
                continue;
            const bool hit =
                IsInProgOrb(reference, items[size_t(i)].Position, orbIndex, only0180, definitions);
            marks.InOrb[size_t(t)][size_t(i)] = hit;
            // The reference meets itself, when its row is shown: no hit.
            count += hit && (t != refType || i != refItem) ? 1 : 0;
        }
    }
    return count;
}

QString ProgArcText(double reference, double lon)
{
    // The difference is not folded: 350 and 10 give 340, and the first value of the text is then
    // the complement, 20.
    const double b = std::abs(reference - lon);
    return QStringLiteral("%1 : %2 (%3) = %4 %5 (%6) - %7 %8 (%9)")
        .arg(FormatDegrees(false, true, false, NormalizeDeg(360 - b)), FloatToFixed(b, 4),
             FormatDegrees(false, true, false, b), QStringLiteral("(a)"), FloatToFixed(reference, 4),
             FormatDegrees(false, true, false, reference), QStringLiteral("(v)"), FloatToFixed(lon, 4),
             FormatDegrees(false, true, false, lon));
}

void DrawProgCellBody(Canvas& canvas, const QRect& cell, int column, int row, const QString& text,
                      const ProgCellStyle& style, const TParametrosCfgRdx& setup, int table,
                      const TDataProg& prog, const ProgRows& rows, const TAppOpciones& options,
                      const ProgMarks& marks)
{
    if (text.isEmpty())
        return;
    table = ClampTable(setup, table);
    // Zoom is an offset from full size. On paper -0.03 gives 0.97, and truncation turns the sizes
    // 8, 10, 12 and 13 into 7, 9, 11 and 12.
    const double z = style.Zoom + 1;
    const int mode = options.ColorMode;
    auto centredTop = [&](const QString& t) {
        const QSize e = canvas.textExtent(t);
        canvas.textRect(cell, cell.left() + (cell.width() - e.width()) / 2, cell.top(), t);
    };
    // Points fill rows 2 to PointRows + 1; with three of them, cusps start at row 5.
    const bool cuspRow = row > rows.PointRows + 1;
    if (column == 0 || row < 2) {
        if (column == 0 && row >= 2 && !cuspRow) {
            const int id = text.toInt();
            canvas.setFont(kGlyphFace, int(Trunc(z * 13)));
            canvas.setFontColor(style.Coloured ? ApplyColorMode(GetObjectColor(setup, table, id), mode, false)
                                               : 0);
            centredTop(PointGlyphText(id));
        } else if (column == 0 && cuspRow) {
            canvas.setFont(QStringLiteral("Times New Roman"), int(Trunc(z * 10)));
            canvas.setFontColor(
                style.Coloured ? ApplyColorMode(setup.getInt(table, Prm::RBColorTxtCasa), mode, false) : 0);
            // The cell text counts cusps from 0, so "0" is drawn as house 1.
            centredTop(HouseNumberText(unsigned(text.toInt() + 1), true));
        } else {
            canvas.setFont(QStringLiteral("MS Sans Serif"), int(Trunc(z * 8)));
            canvas.setFontColor(0);
            centredTop(text);
        }
        return;
    }
    // A progressed position.
    const int type = column >= 1 && column <= kProgTypeCount ? options.ColProg[size_t(column - 1)] : -1;
    if (type < 0 || type >= kProgTypeCount)
        return;
    const auto& items = prog.Columns[size_t(type)];
    const QString code = rows.Codes.value(row - 2);
    const int i = IndexOfProgCode(items, code);
    if (i >= int(items.size()))
        return;
    const TItemProg& item = items[size_t(i)];
    const bool inOrb = marks.inOrb(type, i), reference = marks.reference(type, i);
    // Later tests override earlier ones: the reference colour beats the focused search cell, which
    // beats the in-orb colour.
    int background = inOrb ? 0x71FFFF : 0xFFFFFF;
    if (style.Focused && style.OnScreen && style.SearchDown)
        background = 0xB0FFB0;
    if (reference)
        background = 0xFFFF80;
    canvas.fillRect(cell, background);
    if (inOrb || reference) {
        canvas.setPen(0x0000FF, 2);
        canvas.setBrushClear();
        canvas.rectangle(cell.left() - 1, cell.top() - 1, cell.left() + cell.width() + 1,
                         cell.top() + cell.height());
    }
    canvas.setFont(kGlyphFace, int(Trunc(z * 12)));
    canvas.setFontColor(
        style.Coloured ? ApplyColorMode(GetSignGlyphColor(setup, table, item.Sign), mode, false) : 0);
    // The glyph is measured while its own font is set; the position text further down needs its
    // own measurement after the change to Arial.
    const QString glyph(SignGlyph(item.Sign));
    const QSize ge = canvas.textExtent(glyph);
    const int right = cell.left() + cell.width() - 1;
    const int top = cell.top() + int(Trunc(cell.height() * 0.02));
    canvas.textRect(cell, right - ge.width(), top, glyph);
    canvas.setFont(QStringLiteral("Arial"), int(Trunc(z * 8)), false, false, item.Motion < kMotionDirect);
    canvas.setFontColor(0);
    const QSize te = canvas.textExtent(text);
    // The position ends 2 pixels left of the glyph and is centred on the glyph's height, not the
    // cell's.
    canvas.textRect(cell, right - ge.width() - 2 - te.width(), top + (ge.height() - te.height()) / 2, text);
    canvas.setFontStyle(false);
}

QRect PrintStringGrid(const PrintedGrid& grid, Canvas& canvas, int left, int bottom, int right, int top,
                      const QString& summary)
{
    canvas.fillRect(RectFromEdges(0, top, right, bottom), 0xFFFFFF);
    canvas.setFontColor(0);
    const QString line = QStringLiteral("%1 %2 - %3").arg(kProductName, kVersionText, kWebAddress);
    canvas.textOut(right - canvas.textWidth(line), top + kPrintLineStep, line);
    // Empty parts are kept, so "a**b" takes three lines with a blank one between. Three lines put
    // the table at top + 300.
    const QStringList lines = summary.split(QLatin1Char('*'));
    int y = top + kPrintLineStep;
    for (const QString& text : lines) {
        canvas.textOut(left + 1, y, text);
        y += kPrintLineStep;
    }
    if (!grid.Cells)
        return {};

    const int columns = grid.Cells->columnCount();
    const int rows = grid.Cells->rowCount();
    auto shown = [&grid](int c) { return size_t(c) >= grid.Shown.size() || grid.Shown[size_t(c)]; };
    int dataColumns = 0;
    for (int c = 1; c < columns; ++c)
        dataColumns += shown(c);
    // A table wider or taller than the page gets narrower columns or lower rows.
    int width = kPrintColumnWidth;
    // With 2000 pixels between the margins and five data columns, 250 + 2400 does not fit, so each
    // becomes 1750 / 5 = 350 wide. Column 0 keeps its width.
    if (dataColumns > 0 && kPrintItemWidth + dataColumns * width > right - left)
        width = std::max(1, (right - left - kPrintItemWidth) / dataColumns);
    const int printedRows = std::max(0, rows - grid.FirstRow);
    int step = kPrintRowStep;
    // Twenty rows need 1800 pixels; with 1000 left below the summary the step becomes 50.
    if (printedRows > 0 && printedRows * step > bottom - y)
        step = std::max(1, (bottom - y) / printedRows);
    const int total = dataColumns * width;
    // The data columns centred, column 0 to their left; a table that would
    // then reach past the right margin moves left, as far as the left one.
    int x = left + (right - left) / 2 - total / 2;
    // The outer max lets the left margin win. For margins 0 and 2000 and a total of 1750, the
    // centred 125 is pulled back to 0.
    x = std::max(left, std::min(x, right - kPrintItemWidth - total));
    const int tableTop = y;
    const int tableLeft = x;
    canvas.setPen(0);
    for (int c = 0; c < columns; ++c) {
        if (!shown(c))
            continue;
        const int w = c == 0 ? kPrintItemWidth : width;
        int rowTop = tableTop;
        for (int r = grid.FirstRow; r < rows; ++r) {
            // Set again for each cell because PaintCell may change pen and brush, as
            // DrawProgCellBody does for marked cells.
            canvas.setPen(0);
            canvas.setBrushClear();
            canvas.rectangle(x - 2, rowTop - 2, x + w, rowTop + step);
            if (grid.PaintCell) {
                const QString text = grid.Cells->index(r, c).data().toString();
                grid.PaintCell(canvas, RectFromEdges(x + 2, rowTop + 2, x + w - 2, rowTop + step - 2), c, r,
                               text);
            }
            rowTop += step;
        }
        // Skipped columns never get here, so hidden ones leave no gap.
        x += w;
    }
    return RectFromEdges(tableLeft - 2, tableTop - 2, x, tableTop + printedRows * step);
}

PrintedGrid ProgPrintedGrid(const QAbstractItemModel& cells, const TParametrosCfgRdx& setup, int table,
                            const TDataProg& prog, const ProgRows& rows, const TAppOpciones& options,
                            const ProgMarks& marks, bool coloured)
{
    PrintedGrid grid;
    // The grid keeps only a pointer to the cells, and its painter holds references to the setup,
    // data, rows, options and marks. They must all outlive the printing; table and style are
    // copied.
    grid.Cells = &cells;
    grid.FirstRow = 1;
    grid.Shown.assign(size_t(cells.columnCount()), false);
    for (int c = 0; c < cells.columnCount(); ++c) {
        const int type = c >= 1 && c <= kProgTypeCount ? options.ColProg[size_t(c - 1)] : -1;
        // ViewCol is indexed by type, not by column, so a type stays hidden or visible when the
        // columns are reordered.
        grid.Shown[size_t(c)] =
            c == 0 || (type >= 0 && type < kProgTypeCount && options.ViewCol[size_t(type)]);
    }
    ProgCellStyle style;
    style.Zoom = -0.03;
    style.OnScreen = false;
    style.Coloured = coloured;
    style.SearchDown = false;
    grid.PaintCell = [&setup, table, &prog, &rows, &options, &marks,
                      style](Canvas& canvas, const QRect& cell, int column, int row, const QString& text) {
        DrawProgCellBody(canvas, cell, column, row, text, style, setup, table, prog, rows, options, marks);
    };
    return grid;
}
