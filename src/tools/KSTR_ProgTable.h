#pragma once

#include "drawing/Canvas.h"
#include "model/KSTR_AppOptions.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_Records.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The progressions table: one column per progression or direction type (in
// the options' order and visibility), one row per shown point and cusp,
// each cell the progressed position within its sign with the sign glyph;
// a search of every cell for an aspect to a reference cell within an orb;
// the painting of a cell on screen and on paper.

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
    bool inOrb(int type, int item) const;
    bool reference(int type, int item) const;
};

// Marks every shown cell of every type that is in orb of the reference cell
// (type refType, item refItem) and returns how many there are besides the
// reference (never below 0).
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
