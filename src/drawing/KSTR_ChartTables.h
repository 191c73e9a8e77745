#pragma once

#include "drawing/Canvas.h"
#include "drawing/DrawContext.h"
#include "model/KSTR_AppOptions.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_Records.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <memory>
#include <vector>

// The chart's smaller views beside the wheel: the rows of one point and one
// cusp (shared with the information panels), the cells of the aspect table
// and of the dignity grid, the detail of one aspect pair, the balance box
// and the dispositors. Fonts, sizes and colours come from a chart-setup
// table (point and cusp text colour switches, the table font and size, the
// house number colour). Sizes and captions are returned for the caller to
// apply to its window.

// The chart models a row is drawn from.
inline constexpr int kModelMain = 0;     // Display, Cusps, RulesMain
inline constexpr int kModelEcliptic = 1; // EclipticModel, OwnCusps, RulesEcliptic
inline constexpr int kModelMundane = 2;  // MundaneModel, Divisions, RulesMundane

// The mark of a dignity code: 1 "(+)", 2 "(-)", 3 "(++)", 4 "(--)", else empty.
QString DignityMark(int code);

// The glyph characters of a ","-separated list of two-digit point indexes.
QString DispositorGlyphs(const QString& indexes);

// The name of an element: kind "p" the astrology text 103 + index (the
// point names), otherwise the Roman house number of index + 1. The texts
// come from names (33 point names); an empty list gives empty names.
QString ItemName(const QString& kind, int index, const QStringList& pointNames);

// "<point name of row - 1>  <sign name of column - 1>" of the dignity grid.
QString DignityCellCaption(int column, int row, const QStringList& pointNames, const QStringList& signNames);

// What the row painters draw with.
struct TableInputs {
    const TParametrosCfgRdx* Setup = nullptr;
    const TAppOpciones* Options = nullptr;
    const DrawContext* Context = nullptr;
    int Table = 0; // the chart-setup table of the colours and fonts
};

// A text at p aligned 0 centred, 1 ending at p.x (3 pixels spare), 2
// starting at p.x, vertically centred on p.y, in colour (through the colour
// mode) when useColour, else black; x advances by its width, and with
// newLine y moves 20 pixels down.
void DrawTableText(const TAppOpciones& options, Canvas& canvas, int& x, int& y, int align, QPoint p,
                   const QString& text, int colour, bool useColour, bool newLine, int size);

// One point's row at (x, y): houses it rules, glyph, house, position, sign
// glyph, dignity mark, motion mark and dispositors, as switched. Vertical
// rows (horizontal false) stack the parts and give x and y back at the end.
struct PointRowParts {
    bool Horizontal = true;
    bool Rulers = true;
    bool House = true;
    bool Position = true;
    bool Dispositors = true;
    bool NewLine = true;
};
void DrawPointRow(Canvas& canvas, const TableInputs& in, int model, const TDataRadix& chart, int point,
                  int size, int& x, int& y, const PointRowParts& parts);

// One cusp's row: house number, position, sign glyph and rulers.
void DrawCuspRow(Canvas& canvas, const TableInputs& in, int model, const TDataRadix& chart, int cusp,
                 int size, int& x, int& y, bool withPosition, bool withRulers, bool newLine);

// The state of a grid cell being painted.
struct CellState {
    bool Selected = false; // the current cell
    bool Hovered = false;  // in the hovered row or column, with highlighting on
};

// A cell of the aspect table: a header ("p<n>" or "c<n>") shows the point's
// glyph or the house number; a data cell (the text of an aspect's index in
// chart's list) its definition's glyph, at the left for aspects of 105° and
// 165°, else centred.
void DrawAspectTableCell(Canvas& canvas, const TableInputs& in, const QRect& cell, const QString& text,
                         bool header, const TDataRadix* chart, CellState state);

// A cell of the dignity grid (column 1-12 signs, row 1-33 points): code 1
// "+" and 3 "++" in blue, 2 "-" and 4 "- -" in red, 0 nothing.
void DrawDignityCell(Canvas& canvas, const TableInputs& in, const QRect& cell, int column, int row, int code,
                     CellState state);

// The totals of the balance box.
struct BalanceTotals {
    int Positive = 0;
    int Negative = 0;
    int Total() const { return Positive + Negative; }
    double PositiveRatio() const { return Negative == 0 ? 0.0 : double(Positive) / Negative; }
    double NegativeRatio() const { return Positive == 0 ? 0.0 : double(Negative) / Positive; }
};
// The lines of the balance box, as drawn ("+/-  7", "+    4", "-    3",
// "(+) / (-)  1.33", "(-) / (+)  0.75"); ratios with "." and two decimals.
QStringList BalanceBoxLines(const BalanceTotals& totals);
void DrawBalanceBox(Canvas& canvas, const TableInputs& in, QSize box, const BalanceTotals& totals);

// The dispositors window: one line per cross aspect of chart 0 (when the
// options' IsAspEclipAsc is 1). Returns its caption "Dispositores : <n>".
QString DrawDispositors(Canvas& canvas, const TableInputs& in, QSize window, const TDataRadix& chart);

// The detail of an aspect pair of the aspect table: the aspect of the
// ecliptic model, of the mundane model and of the chosen chart (each -1 when
// there is none), side by side. With the two models on and no mundane twin
// of the ecliptic aspect, the middle panel lists the cross aspects through
// its rulers instead. One aspect alone is drawn in the middle 20-80 % of the
// width. Returns its caption.
struct PairDetail {
    const TDataRadix* Radix = nullptr;  // chart R1 (the two models)
    const TDataRadix* Chosen = nullptr; // the chart chosen in the table
    int ModelA = -1;                    // index in Radix->ModelAspects
    int ModelB = -1;                    // index in Radix->ModelAspects
    int Drawn = -1;                     // index in Chosen->Aspects
    QStringList PointNames;             // the 33 point names
};
QString DrawAspectPairDetail(Canvas& canvas, const TableInputs& in, QSize picture, const PairDetail& pair);

// The astrology texts of the point names (103-135) and sign names (91-102)
// in the loaded language (read DMRdx()).
QStringList PointNames();
QStringList SignNames();
