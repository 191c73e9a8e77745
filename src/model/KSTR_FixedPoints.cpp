/*
 * Evaluates, checks and stores the user points. Splitting, evaluating and checking an expression
 * go through one walker, forEachPiece, so they cut the text in the same way; the two evaluators
 * differ only in where a letter and number find their value. CalcUserPoints writes the results
 * into the charts first and then into the progression columns, going by a point's place in the
 * list. The file routines turn each point into one line of fields separated by colons and back,
 * counting bad lines instead of stopping at them.
 */
#include "model/KSTR_FixedPoints.h"

#include "model/KSTR_Helpers.h"
#include "platform/FileUtil.h"
#include "platform/KestruneError.h"
#include "platform/Numbers.h"
#include "platform/TextCodec.h"

#include <climits>
#include <cmath>

namespace {

// Texts of the refusals and warnings.
const QString kTextRefused =
    QStringLiteral("El nombre, el glifo y la ecuación no pueden contener \":\" ni saltos de línea.");
const QString kPieceRefused = QStringLiteral("%1 está fuera de rango (p01-p33, c01-c12, f01-f%2).");
const QString kExpressionRefused = QStringLiteral("Ecuación no aceptada: %1");
const QString kOutOfRangeWarning = QStringLiteral(
    "Las ecuaciones de estos puntos hacen referencia a elementos que no existen y se toman como 0: %1");

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Walks the pieces an expression keeps, in one pass over the text: each
// piece of exactly three characters is given to piece(text), and the
// operator after it ("+" or "-") to op(sign) when more text follows. A piece
// of another length is dropped together with its operator.
template <class Piece, class Op>
void forEachPiece(QStringView expression, Piece piece, Op op)
{
    // "p1+p02-c01": the first piece ends at 2, is two characters long and is skipped with its "+";
    // "p02" is given with the sign -1, then "c01" ends the text. A leading "-" follows an empty
    // piece and is dropped too, so "-p01" counts as plus p01.
    qsizetype start = 0;
    const qsizetype size = expression.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && expression[end] != u'+' && expression[end] != u'-')
            ++end;
        if (end - start == 3) {
            piece(expression.sliced(start, 3));
            // Also keeps expression[end] from being read when the last piece ends the text. What
            // follows need not be a kept piece: "p01+p2" still gives the "+", so SplitPointFormula
            // can return a list that ends in an operator.
            if (end + 1 < size)
                op(expression[end] == u'+' ? 1.0 : -1.0);
        }
        start = end + 1;
    }
}

// The number of a three-character piece (its 2nd and 3rd characters), -1 when
// they are not two digits.
int pieceNumber(QStringView piece)
{
    const QChar tens = piece.at(1);
    const QChar ones = piece.at(2);
    // Only the ASCII digits pass. The -1 fails the n >= 1 test of the evaluator and the n < 1 test
    // of the checker, so neither needs a case of its own.
    if (tens < u'0' || tens > u'9' || ones < u'0' || ones > u'9')
        return -1;
    return (tens.unicode() - u'0') * 10 + (ones.unicode() - u'0');
}

// The largest number a letter takes, 0 for letters the evaluator does not know.
int pieceLimit(QChar letter, int fixedCount)
{
    // A limit of 0 leaves no valid number, which is how evaluate ignores unknown letters. With two
    // digits in a piece, f99 is the highest user point an expression can reach.
    switch (letter.unicode()) {
    case u'p': return kPointCount;
    case u'c': return kCuspCount;
    case u'f': return fixedCount;
    default: return 0;
    }
}

// Sums the pieces of expression, each valued by value(letter, n) for a
// number within its limit, and reduces the sum.
template <class Value>
double evaluate(const QString& expression, int fixedCount, Value value)
{
    double sign = 1;
    double sum = 0;
    forEachPiece(
        expression,
        [&](QStringView piece) {
            const QChar letter = piece.at(0);
            const int n = pieceNumber(piece);
            // The value callbacks index with n - 1 and rely on this test for the lower bound, and
            // for the upper bound of "f" pieces.
            if (n >= 1 && n <= pieceLimit(letter, fixedCount))
                sum += sign * value(letter.unicode(), n);
        },
        [&](double next) { sign = next; });
    return NormalizeDeg(sum);
}

QString cleanText(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (QChar c : text) {
        if (c != u':' && !isLineBreak(c))
            clean += c;
    }
    return clean;
}

// A free longitude reduced to 0-360 (values already there are kept exactly).
double reduceLongitude(double lon)
{
    if (lon >= 0 && lon < 360)
        return lon;
    // fmod keeps the sign of its argument, hence the added turn: 725 gives 5, and -30 stays -30
    // and becomes 330.
    lon = std::fmod(lon, 360.0);
    if (lon < 0)
        lon += 360;
    // A tiny negative value such as -1e-20 rounds to exactly 360 when 360 is added; it is returned
    // as 0 to keep the range half open.
    return lon >= 360 ? 0 : lon;
}

} // namespace

QStringList SplitPointFormula(const QString& expression)
{
    QStringList pieces;
    forEachPiece(
        expression, [&](QStringView piece) { pieces << piece.toString(); },
        [&](double sign) { pieces << (sign > 0 ? QStringLiteral("+") : QStringLiteral("-")); });
    return pieces;
}

double EvalPointFormula(const QString& expression, const std::vector<TInfoPlanetaAstrologia>& display,
                        const std::vector<TInfoCasaAstrologia>& cusps,
                        const std::vector<TInfoPlanetaFijo>& fixedPoints)
{
    return evaluate(expression, static_cast<int>(fixedPoints.size()), [&](char16_t letter, int n) {
        // The limits in pieceLimit are fixed at 33 and 12, so a shorter display or cusp list needs
        // its own size test here.
        if (letter == u'p')
            return n <= static_cast<int>(display.size()) ? display[n - 1].Position : 0.0;
        if (letter == u'c')
            return n <= static_cast<int>(cusps.size()) ? cusps[n - 1].Value : 0.0;
        // Reads the stored Lon even when that user point is itself an expression, so "f" pieces
        // never evaluate another formula and cannot recurse.
        return fixedPoints[n - 1].Lon;
    });
}

double EvalPointFormulaOnColumn(const QString& expression, const std::vector<TItemProg>& column,
                                const std::vector<TInfoPlanetaFijo>& fixedPoints)
{
    const int size = static_cast<int>(column.size());
    return evaluate(expression, static_cast<int>(fixedPoints.size()), [&](char16_t letter, int n) {
        // A column holds the points first and the cusps after them: p01 is entry 0, p33 entry 32,
        // c01 entry 33 and c12 entry 44. As n is at least 1, only "f" gives -1.
        const int entry = letter == u'p' ? n - 1 : letter == u'c' ? kPointCount - 1 + n : -1;
        if (entry < 0)
            return fixedPoints[n - 1].Lon;
        return entry < size ? column[entry].Position : 0.0;
    });
}

bool IsValidFixedPointText(const QString& text)
{
    for (QChar c : text) {
        if (c == u':' || isLineBreak(c))
            return false;
    }
    return true;
}

QString ExpressionProblem(const QString& expression, int fixedCount)
{
    if (!IsValidFixedPointText(expression))
        return kTextRefused;
    QString problem;
    forEachPiece(
        expression,
        [&](QStringView piece) {
            const QChar letter = piece.at(0);
            // The walker cannot be stopped early, so later pieces are passed over once a problem
            // is found and the first one is reported. With 12 user points, "f13" is refused, while
            // the unfinished "f1" never arrives here.
            if (!problem.isEmpty() || (letter != u'p' && letter != u'c' && letter != u'f'))
                return;
            const int n = pieceNumber(piece);
            if (n < 1 || n > pieceLimit(letter, fixedCount))
                problem = kPieceRefused.arg(piece.toString()).arg(PadTwoDigits(fixedCount));
        },
        [](double) {});
    return problem;
}

QString ExpressionRefusedText(const QString& problem) { return kExpressionRefused.arg(problem); }

void AddDefaultFixedPoints(std::vector<TInfoPlanetaFijo>& points)
{
    for (int i = 1; i <= kUserPointCount; ++i) {
        TInfoPlanetaFijo point;
        // CalcUserPoints goes by place in the list and not by Id, so these numbers need not match
        // entries 21-32.
        point.Id = 23 + i;
        point.Name = QStringLiteral("Fi%1").arg(i);
        point.Lon = (i - 1) * 30.0;
        point.Kind = kFixedPointFree;
        points.push_back(point);
    }
}

double FixedPointValue(const TInfoPlanetaFijo& point, const TDataRadix& chart,
                       const std::vector<TInfoPlanetaFijo>& fixedPoints)
{
    if (point.Kind == kFixedPointExpression)
        return EvalPointFormula(point.Expression, chart.Display, chart.Cusps, fixedPoints);
    // Any Kind other than kFixedPointExpression counts as a free longitude, including other
    // numbers read from a file.
    return point.Lon;
}

void CalcUserPoints(const std::vector<TInfoPlanetaFijo>& points,
                    const std::vector<std::unique_ptr<TDataRadix>>& charts, TDataProg* prog)
{
    const int count = std::min<int>(static_cast<int>(points.size()), kUserPointCount);
    // Points are computed in list order and each is stored at once. An expression that names an
    // earlier user point by its display number (p22 is the first) therefore reads the new value,
    // and one that names itself or a later point reads what the entry held before. Changing the
    // order changes such results.
    for (int i = 0; i < count; ++i) {
        const TInfoPlanetaFijo& point = points[i];
        const int entry = kUserPointFirstIndex + i;
        for (const auto& chart : charts) {
            if (!chart || entry >= static_cast<int>(chart->Display.size()))
                continue;
            const double value = FixedPointValue(point, *chart, points);
            TInfoPlanetaAstrologia& e = chart->Display[entry];
            e.Position = value;
            e.Sign = SignOfLongitude(value);
        }
        if (!prog)
            continue;
        for (std::vector<TItemProg>& column : prog->Columns) {
            if (entry >= static_cast<int>(column.size()))
                continue;
            // An expression is evaluated again on the column's own positions, so its value can
            // differ from the one in the charts.
            const double value = point.Kind == kFixedPointExpression
                                     ? EvalPointFormulaOnColumn(point.Expression, column, points)
                                     : point.Lon;
            TItemProg& item = column[entry];
            item.Position = value;
            item.Sign = SignOfLongitude(value);
            item.Motion = kMotionDirect;
        }
    }
}

void UncheckFixedPointItems(std::vector<TDataRoot>& items)
{
    for (TDataRoot& item : items) {
        if (item.Id >= kUserPointFirstIndex && item.Id < kUserPointFirstIndex + kUserPointCount)
            item.Shown = false;
    }
}

QString FixedPointMark(const TInfoPlanetaFijo& point)
{
    return point.Kind == kFixedPointExpression ? QStringLiteral("(*)") : QString();
}

QString FixedPointsFileLine(const TInfoPlanetaFijo& point, int position)
{
    // The place in the list is written and point.Id is not, so a point can come back from the file
    // with another Id.
    return QStringLiteral("%1:%2:%3:%4:%5:%6")
        .arg(position)
        .arg(cleanText(point.Glyph), cleanText(point.Name))
        .arg(point.Kind)
        .arg(cleanText(point.Expression), FloatToFixed(point.Lon, 15));
}

std::optional<TInfoPlanetaFijo> ParseFixedPointsFileLine(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char(':'));
    if (fields.size() < 6)
        return std::nullopt;
    const auto id = TryStrToInt(fields[0].trimmed());
    const auto kind = TryStrToInt(fields[3].trimmed());
    // Text after a further colon is joined back and stays part of the number to be parsed, rather
    // than being dropped unnoticed.
    const auto lon = TryStrToFloatAnySep(fields.mid(5).join(QLatin1Char(':')));
    // The range is tested before the casts below, which would otherwise change a number too large
    // for int.
    if (!id || !kind || !lon || *id < INT_MIN || *id > INT_MAX || *kind < INT_MIN || *kind > INT_MAX)
        return std::nullopt;
    TInfoPlanetaFijo point;
    point.Id = static_cast<int>(*id);
    point.Glyph = fields[1];
    point.Name = fields[2];
    point.Kind = static_cast<int>(*kind);
    // Taken as it stands; PointsWithOutOfRangePieces looks for numbers out of range once the whole
    // list, and so the limit for "f", is known.
    point.Expression = fields[4];
    point.Lon = reduceLongitude(*lon);
    return point;
}

void WriteFixedPointsFile(const QString& path, const std::vector<TInfoPlanetaFijo>& points)
{
    QString text;
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
        text += FixedPointsFileLine(points[i], i + 1) + QLatin1Char('\n');
    // The whole text is built before the file is written.
    WriteFileAtomically(path, text.toUtf8());
}

FixedPointsFileRead ReadFixedPointsFile(const QString& path)
{
    FixedPointsFileRead read;
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const KestruneError&) {
        // The flag lets the caller tell a failed read from an empty file, as both give no points.
        read.Unreadable = true;
        return read;
    }
    for (QString line : DecodeUtf8OrCp1252(bytes).split(QLatin1Char('\n'))) {
        // Splitting at the line feed leaves the carriage return of a CRLF file, which would
        // otherwise end up in the Lon field. The piece after the last line feed is empty and is
        // skipped below.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // A bad line leaves no gap: the points after it move up one place, whatever position their
        // lines give.
        if (auto point = ParseFixedPointsFileLine(line))
            read.Points.push_back(*point);
        else
            ++read.BadLines;
    }
    return read;
}

QStringList PointsWithOutOfRangePieces(const std::vector<TInfoPlanetaFijo>& points)
{
    QStringList names;
    const int count = static_cast<int>(points.size());
    for (const TInfoPlanetaFijo& point : points) {
        // The limit is the size of the list itself, so "f12" is out of range in a list of 10
        // points. Expression text left on a free point is not examined.
        if (point.Kind == kFixedPointExpression && !ExpressionProblem(point.Expression, count).isEmpty())
            names << point.Name;
    }
    return names;
}

QString OutOfRangeWarningText(const QStringList& names)
{
    return kOutOfRangeWarning.arg(names.join(QStringLiteral(", ")));
}
