#pragma once

#include "drawing/Canvas.h"
#include "model/KSTR_AppOptions.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_Records.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class QAbstractItemModel;

// The progressions table: one column per progression or direction type (in
// the options' order and visibility), one row per shown point and cusp,
// each cell the progressed position within its sign with the sign glyph;
// a search of every cell for an aspect to a reference cell within an orb;
// the painting of a cell on screen and on paper, and the printing of a grid
// in the table's style.

inline constexpr int kProgTypeCount = 12;

// The name of type 0-11 in the header ("Eclíptico" .. "P.Simb." with the
// symbolic key); 12-15 "Esq.<n>"; empty for others.
QString ProgColumnName(int type, double progClave);

// The grid column (1-12) that shows type; 13 when none does.
int ProgColumnOfType(const TAppOpciones& options, int type);

// The index of the first item with code, the list's size when none has it.
int IndexOfProgCode(const std::vector<TItemProg>& items, const QString& code);

// The rows of the table: the shown points ("p<id>") and then the shown
// cusps ("c<index>").
struct ProgRows {
    QStringList Codes;
    int PointRows = 0;
    int CuspRows = 0;
};
ProgRows ProgTableRows(const TParametrosCfgRdx& setup);

// The text of a cell: the position within its sign with seconds; empty when
// the type's list has no item of that code.
QString ProgCellText(const TDataProg& prog, int type, const QString& code);

// The orbs of the search, degrees: 2°, 1°, 30', 10', 8', 1'.
inline constexpr std::array<double, 6> kProgOrbs = {2.0, 1.0, 0.5, 10.0 / 60, 8.0 / 60, 1.0 / 60};

// True when lon forms an aspect to reference within the orb of orbIndex:
// the distance of the two (folded to 360 - d above 190) lies within the
// orb of the first definition's angle or of any definition with an angle
// above 0 (only 0 and 180 with only0180).
bool IsInProgOrb(double reference, double lon, int orbIndex, bool only0180,
                 const std::vector<TInfoAspecto>& definitions);

// The search marks of the cells, by type and item index.
struct ProgMarks {
    std::array<std::vector<bool>, kProgTypeCount> InOrb;
    std::array<std::vector<bool>, kProgTypeCount> Reference;
    void clear(const TDataProg& prog);
    // Whether the marks are sized for prog's columns.
    bool matches(const TDataProg& prog) const;
    bool inOrb(int type, int item) const;
    bool reference(int type, int item) const;
};

// Marks every shown cell of every type that is in orb of the reference cell
// (type refType, item refItem) and returns how many there are besides the
// reference (whose row may be hidden).
int SearchProgAspects(const TDataProg& prog, const ProgRows& rows, int refType, int refItem, int orbIndex,
                      bool only0180, const std::vector<TInfoAspecto>& definitions, ProgMarks& marks);

// The arc text between the reference and a cell's longitude.
QString ProgArcText(double reference, double lon);

// How a cell is painted.
struct ProgCellStyle {
    double Zoom = 0; // 0 on screen; -0.03 on paper (fonts 7, 9, 11, 12 points)
    bool OnScreen = true;
    bool Coloured = true;    // glyphs in the chart setup's colours
    bool SearchDown = false; // the search button is down
    bool Focused = false;    // the cell is the current one
};

// Paints one cell of the table: column 0 the point's glyph or the cusp's
// Roman number, header rows their text, a position cell its position and
// sign glyph (underlined when retrograde) on the background of its marks.
// text is the cell's text (header, item id or position); row 0 and 1 are
// the header rows.
void DrawProgCellBody(Canvas& canvas, const QRect& cell, int column, int row, const QString& text,
                      const ProgCellStyle& style, const TParametrosCfgRdx& setup, int table,
                      const TDataProg& prog, const ProgRows& rows, const TAppOpciones& options,
                      const ProgMarks& marks);

// -- Printing a grid ------------------------------------------------------------

// A grid as PrintStringGrid prints it: the texts of its cells (display
// role), which columns are shown, from which row, and how a cell is painted
// on paper.
struct PrintedGrid {
    const QAbstractItemModel* Cells = nullptr;
    std::vector<bool> Shown; // per column; a column beyond the list is shown
    int FirstRow = 1;        // the progressions table leaves out its row of type numbers
    std::function<void(Canvas& canvas, const QRect& cell, int column, int row, const QString& text)>
        PaintCell;
};

// Units of the printed grid, device pixels.
inline constexpr int kPrintColumnWidth = 480; // a data column
inline constexpr int kPrintItemWidth = 250;   // column 0
inline constexpr int kPrintRowStep = 90;      // rows
inline constexpr int kPrintLineStep = 75;     // lines of the summary

// Prints grid between left and right from top to bottom in the canvas'
// current font: the area from (0, top) to (right, bottom) white; the line
// "Kestrune v.9.00.135 - <web address>" ending at right on the line
// top + 75; the lines of summary (split at each "*") from (left + 1,
// top + 75) down, 75 apart; one step lower the table, its data columns
// centred between the margins (column 0 to their left), each shown column
// top to bottom, each cell framed and painted inside its frame. A table
// wider or taller than the page is narrowed or shortened to fit.
// Returns the table's frame (edges as RectFromEdges).
QRect PrintStringGrid(const PrintedGrid& grid, Canvas& canvas, int left, int bottom, int right, int top,
                      const QString& summary);

// The grid of the progressions table on paper: its cells painted at zoom
// -0.03 (fonts 7, 9, 11 and 12 points), off screen, search off, coloured as
// asked.
PrintedGrid ProgPrintedGrid(const QAbstractItemModel& cells, const TParametrosCfgRdx& setup, int table,
                            const TDataProg& prog, const ProgRows& rows, const TAppOpciones& options,
                            const ProgMarks& marks, bool coloured);
