#pragma once

#include "model/KSTR_Records.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// User-defined points ("fixed points"): a free longitude or an expression
// over the chart's points, cusps and other user points (Arabic parts). The
// program-wide list is TDMRdx::PuntosFijos; its first twelve entries are the
// chart points 21-32 of every chart and progression column, the others a
// reserve the editor can copy into the twelve.
//
// Expressions: pieces joined by "+" and "-", each a letter and two digits:
// "p" + n the display entry n - 1 (p01 the Sun, p21 the Part of Fortune),
// "c" + n the shown cusp n - 1, "f" + n the longitude of user point n - 1.
// "c01+p02-p01" is the ascendant plus the Moon minus the Sun. A piece that is
// not exactly three characters long is dropped with the operator after it;
// a piece of another letter, or a number outside 1-33 ("p"), 1-12 ("c") or 1
// to the number of user points ("f"), counts as 0. The editor refuses such
// numbers when they are typed (ExpressionProblem); read from a file they
// are reported once when the file is loaded.
//
// Points file: a text file (UTF-8 written; Windows-1252 read when not valid
// UTF-8), one point per line in list order:
//   position:Glyph:Name:Kind:Expression:Lon
// position the 1-based place (read back as the Id), Kind 0 free longitude or
// 1 expression, Lon with 15 decimals and "." (read with "." or ",").

inline constexpr int kUserPointCount = 12;      // user points computed into the charts
inline constexpr int kUserPointFirstIndex = 21; // their place in the point order (21-32)
inline constexpr int kFixedPointFree = 0;       // Kind: free longitude
inline constexpr int kFixedPointExpression = 1; // Kind: expression

// The pieces and operators of an expression as the evaluator takes them:
// "p1+p02-c01" gives "p02", "-", "c01" ("p1" is dropped with its "+").
QStringList SplitPointFormula(const QString& expression);

// The value (NormalizeDeg'ed) of an expression on a chart's display entries
// and shown cusps; "f" pieces read fixedPoints.
double EvalPointFormula(const QString& expression, const std::vector<TInfoPlanetaAstrologia>& display,
                        const std::vector<TInfoCasaAstrologia>& cusps,
                        const std::vector<TInfoPlanetaFijo>& fixedPoints);

// The same on a progression column: "p" + n takes entry n - 1, "c" + n
// entry 32 + n.
double EvalPointFormulaOnColumn(const QString& expression, const std::vector<TItemProg>& column,
                                const std::vector<TInfoPlanetaFijo>& fixedPoints);

// Texts of a point's name, glyph and expression may contain neither ":" nor a
// line break (they would break the points file's lines).
bool IsValidFixedPointText(const QString& text);

// Why the expression cannot be taken, or an empty text when it can: it holds
// ":" or a line break, or a piece "p", "c" or "f" whose number is not two
// digits within 1-33, 1-12 or 1-fixedCount. Pieces the evaluator drops (not
// three characters long) and pieces of other letters are accepted as they
// are, so that an expression can be typed character by character.
QString ExpressionProblem(const QString& expression, int fixedCount);

// The message shown when ExpressionProblem refuses an expression.
QString ExpressionRefusedText(const QString& problem);

// Appends the twelve default points: Id 24-35, Name "Fi1".."Fi12", free
// longitudes 0, 30 .. 330, empty glyph and expression.
void AddDefaultFixedPoints(std::vector<TInfoPlanetaFijo>& points);

// The value of a point on a chart: the expression's for Kind 1, else Lon.
double FixedPointValue(const TInfoPlanetaFijo& point, const TDataRadix& chart,
                       const std::vector<TInfoPlanetaFijo>& fixedPoints);

// The first twelve points into display entries 21-32 of each chart
// (Position and Sign), then into entries 21-32 of each progression column
// that has them (Position, Sign, Motion 3). Nothing when points is empty;
// prog may be null. Never throws: out-of-range pieces count as 0.
void CalcUserPoints(const std::vector<TInfoPlanetaFijo>& points,
                    const std::vector<std::unique_ptr<TDataRadix>>& charts, TDataProg* prog);

// Clears the shown flag of the chart setup's items 21-32 (the twelve points
// are always saved as not shown).
void UncheckFixedPointItems(std::vector<TDataRoot>& items);

// "(*)" for an expression point, else empty.
QString FixedPointMark(const TInfoPlanetaFijo& point);

// -- Points file --------------------------------------------------------------

// The line of a point at 1-based position (":" and line breaks in its texts
// are left out).
QString FixedPointsFileLine(const TInfoPlanetaFijo& point, int position);

// One line read back: nullopt when it does not split into six fields with an
// integer position and kind and a number for Lon. Lon is reduced to 0-360.
std::optional<TInfoPlanetaFijo> ParseFixedPointsFileLine(const QString& line);

// Writes the points in list order to path, atomically. Throws KestruneError.
void WriteFixedPointsFile(const QString& path, const std::vector<TInfoPlanetaFijo>& points);

struct FixedPointsFileRead {
    std::vector<TInfoPlanetaFijo> Points; // the good lines, in file order
    int BadLines = 0;                     // lines that could not be read (skipped)
    bool Unreadable = false;              // the file could not be read at all
};

// Reads a points file; empty lines are skipped, a bad line does not stop
// the reading.
FixedPointsFileRead ReadFixedPointsFile(const QString& path);

// The names of the points among points whose expressions hold pieces out of
// range for a list of points.size() entries (see ExpressionProblem).
QStringList PointsWithOutOfRangePieces(const std::vector<TInfoPlanetaFijo>& points);

// The one warning shown when a loaded file holds such points.
QString OutOfRangeWarningText(const QStringList& names);
