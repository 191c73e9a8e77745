/*
 * Checks the user's fixed points, each a free longitude or an expression over points, cusps and
 * other fixed points. The tests follow an expression from its split into pieces, through its value
 * on a chart or a progression column, to the check made on it while it is typed. They then cover
 * how the points fill twelve entries of charts and columns, and how they go to a colon-separated
 * text file and back. Piece numbers count from one and the arrays from zero, so p01 is Display[0],
 * while the first fixed point lands in Display[21].
 */
#include "model/KSTR_FixedPoints.h"

#include "model/KSTR_Helpers.h"
#include "platform/TextCodec.h"
#include "tests/model/ChartFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// An expression finds a fixed point by its place in the list, not by its Id, so the points built
// here can share the default Id 0.
TInfoPlanetaFijo Point(const QString& name, int kind, const QString& expression, double lon, int id = 0)
{
    TInfoPlanetaFijo p;
    p.Id = id;
    p.Name = name;
    p.Kind = kind;
    p.Expression = expression;
    p.Lon = lon;
    return p;
}

// ---------------------------------------------------------------------------
// Expressions

struct FormulaCase {
    const char* expression;
    // Degrees within the circle. An expression to which no piece contributes is expected as
    // 0.00001, not 0.
    double value;
};

// Sun 350, Moon 20, Mercury 100, point 33 at 200; ascendant 100, cusp XII
// 70; user points at 10, 20 and 30.
class PointFormulaTest : public ::testing::TestWithParam<FormulaCase> {
protected:
    PointFormulaTest()
    {
        // With the Sun at 350 the results leave the circle and must be brought back: p01+p02 is
        // 370, expected as 10, and c01+p02-p01 is -230, expected as 130.
        SetPositions(chart, {350, 20, 100});
        chart.Display[32].Position = 200;
        chart.Cusps[0].Value = 100;
        chart.Cusps[11].Value = 70;
        // Three points make f03 the last valid piece; f04 must count as 0 instead of reading past
        // the list.
        fixed = {Point("A", 0, "", 10), Point("B", 0, "", 20), Point("C", 0, "", 30)};
    }
    TDataRadix chart;
    std::vector<TInfoPlanetaFijo> fixed;
};

TEST_P(PointFormulaTest, ValueOnTheChart)
{
    // The tolerance is far below 0.00001, so a plain 0 fails the cases that expect that value.
    EXPECT_NEAR(EvalPointFormula(QString::fromUtf8(GetParam().expression), chart.Display, chart.Cusps, fixed),
                GetParam().value, 1e-9)
        << GetParam().expression;
}

// In "p01--p02" the empty piece between the signs goes with the second one, which leaves p01-p02,
// 330. In "p01 + p02" the spaces make both pieces four characters long, so both are dropped and
// nothing is left to add.
INSTANTIATE_TEST_SUITE_P(Expressions, PointFormulaTest,
                         ::testing::Values(FormulaCase{"p01+p02", 10}, FormulaCase{"p01-p02", 330},
                                           FormulaCase{"c01+p02-p01", 130}, FormulaCase{"c12", 70},
                                           FormulaCase{"p33", 200}, FormulaCase{"f03+f01", 40},
                                           // A piece of another length is dropped with its operator.
                                           FormulaCase{"p1+p02", 20}, FormulaCase{"-p01", 350},
                                           FormulaCase{"p01--p02", 330}, FormulaCase{"p01 + p02", 0.00001},
                                           // Out-of-range numbers and other letters count as 0.
                                           FormulaCase{"p34+p02", 20}, FormulaCase{"c13", 0.00001},
                                           FormulaCase{"c00+p02", 20}, FormulaCase{"f04+p02", 20},
                                           FormulaCase{"x01+p02", 20}, FormulaCase{"P01+p02", 20},
                                           FormulaCase{"p0x+p02", 20}, FormulaCase{"", 0.00001}));

// In the second text "p1" takes its "+" with it, and the last "-" is left out because no text
// follows it.
TEST(PointFormula, SplitsIntoPiecesAndOperators)
{
    EXPECT_EQ(SplitPointFormula(QStringLiteral("c01+p02-p01")), (QStringList{"c01", "+", "p02", "-", "p01"}));
    EXPECT_EQ(SplitPointFormula(QStringLiteral("p1+p02-")), (QStringList{"p02"}));
}

// The split as it is defined: repeatedly the text before the first "+" or
// "-" is a piece, cut off with its operator; a piece of three characters is
// kept, with its operator when text remains.
QStringList splitAsDefined(QString text)
{
    QStringList pieces;
    while (!text.isEmpty()) {
        qsizetype end = 0;
        while (end < text.size() && text[end] != u'+' && text[end] != u'-')
            ++end;
        const QString piece = text.left(end);
        const QString op = end < text.size() ? QString(text[end]) : QString();
        // At the last piece end is the text's size, and mid() past the end gives an empty string,
        // which ends the loop.
        text = text.mid(end + 1);
        if (piece.size() == 3) {
            pieces << piece;
            // Only remaining text counts, not whether the next piece will be kept: "p01+p1" gives
            // "p01" and "+", with nothing after the operator.
            if (!op.isEmpty() && !text.isEmpty())
                pieces << op;
        }
    }
    return pieces;
}

TEST(PointFormula, TheOnePassSplitAgreesWithTheDefinition)
{
    // A fixed seed repeats the same texts on each run, so a failure can be reproduced.
    std::mt19937 random(20250720);
    std::uniform_int_distribution<int> length(0, 24);
    // Four of the nine characters are operators, which makes short and empty pieces frequent while
    // pieces of three characters still turn up.
    const QString letters = QStringLiteral("pc01+-+-x");
    std::uniform_int_distribution<int> pick(0, int(letters.size()) - 1);
    for (int i = 0; i < 3000; ++i) {
        QString text;
        for (int n = length(random); n > 0; --n)
            text += letters[pick(random)];
        ASSERT_EQ(SplitPointFormula(text), splitAsDefined(text)) << text.toStdString();
    }
}

TEST(PointFormula, OnAProgressionColumnCuspsFollowThePoints)
{
    // A full column holds 33 points and then the 12 cusps, so cusp n is at index 32 + n.
    std::vector<TItemProg> column(45);
    column[0].Position = 10;
    column[1].Position = 20;
    column[33].Position = 100; // c01
    column[44].Position = 250; // c12
    EXPECT_NEAR(EvalPointFormulaOnColumn(QStringLiteral("c01+p01"), column, {}), 110, 1e-12);
    EXPECT_NEAR(EvalPointFormulaOnColumn(QStringLiteral("c12"), column, {}), 250, 1e-12);
    // Without the cusp entries c01 must count as 0, leaving p02 alone, 20, and not read past the
    // column's end.
    column.resize(33); // a column without cusps
    EXPECT_NEAR(EvalPointFormulaOnColumn(QStringLiteral("c01+p02"), column, {}), 20, 1e-12);
}

struct ProblemCase {
    const char* expression;
    // The length of the user's list, which is the highest number an f piece may have.
    int fixedCount;
    bool refused;
};

class ExpressionProblemTest : public ::testing::TestWithParam<ProblemCase> {};

// The function returns the problem as text, and an empty text means that the expression is
// accepted.
TEST_P(ExpressionProblemTest, RefusesOutOfRangeNumbersAndFileBreakingCharacters)
{
    const QString problem =
        ExpressionProblem(QString::fromUtf8(GetParam().expression), GetParam().fixedCount);
    EXPECT_EQ(!problem.isEmpty(), GetParam().refused) << GetParam().expression;
}

// The bound of f pieces moves with the list: f03 passes with three points, while f04 with three
// and f01 with none are refused. This check is stricter than the evaluation, which takes an
// out-of-range piece as 0, but it lets x99 through, whose letter is none of p, c and f.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpressionProblemTest,
    ::testing::Values(ProblemCase{"p01+p02", 3, false}, ProblemCase{"c01+p02-p01", 0, false},
                      ProblemCase{"p33", 0, false}, ProblemCase{"p34", 0, true}, ProblemCase{"c12", 0, false},
                      ProblemCase{"c13", 0, true}, ProblemCase{"c00", 0, true},
                      ProblemCase{"p01-p00", 0, true}, ProblemCase{"f03", 3, false},
                      ProblemCase{"f04", 3, true}, ProblemCase{"f01", 0, true}, ProblemCase{"p3x", 0, true},
                      // Typed one character at a time: the partial pieces pass.
                      ProblemCase{"p", 0, false}, ProblemCase{"p3", 0, false}, ProblemCase{"p01+", 0, false},
                      ProblemCase{"", 0, false}, ProblemCase{"x99", 0, false}, ProblemCase{"p01:", 0, true},
                      ProblemCase{"p01\n+p02", 0, true}));

// A colon separates the fields of the points file and a line break ends a point, so either inside
// a text would break the line up. An empty text is allowed.
TEST(PointTexts, ColonsAndLineBreaksAreRefused)
{
    EXPECT_TRUE(IsValidFixedPointText(QStringLiteral("Parte de Fortuna")));
    EXPECT_TRUE(IsValidFixedPointText(QString()));
    EXPECT_FALSE(IsValidFixedPointText(QStringLiteral("Fortuna:2")));
    EXPECT_FALSE(IsValidFixedPointText(QStringLiteral("Fortuna\n")));
    EXPECT_FALSE(IsValidFixedPointText(QStringLiteral("Fortuna\r")));
    // The message shown to the user has to name the piece at fault.
    EXPECT_TRUE(
        ExpressionRefusedText(ExpressionProblem(QStringLiteral("p34"), 0)).contains(QStringLiteral("p34")));
}

// ---------------------------------------------------------------------------
// User points in the charts and the progression columns

TEST(UserPoints, TheFirstTwelveGoIntoEveryChartAndColumn)
{
    std::vector<TInfoPlanetaFijo> points;
    AddDefaultFixedPoints(points);
    points[0] = Point("Fortuna", kFixedPointExpression, "p01+p02", 0);
    // The expression of a free point must be ignored: 45 is expected below, not the value of p01.
    points[1] = Point("Libre", kFixedPointFree, "p01", 45);
    points[2] = Point("Asc", kFixedPointExpression, "c01", 0);
    // A thirteenth point, beyond the twelve entries. Were it written over the last one,
    // Display[32] would hold 77 instead of 330.
    points.push_back(Point("Reserva", kFixedPointFree, "", 77));

    std::vector<std::unique_ptr<TDataRadix>> charts;
    for (int k = 0; k < 4; ++k) {
        charts.push_back(std::make_unique<TDataRadix>());
        // Each chart is shifted by one degree per k, so a value worked out on one chart and copied
        // to the others would be noticed.
        SetPositions(*charts.back(), {350.0 + k, 20}, {100.0 + k});
    }
    TDataProg prog;
    // Three kinds of column: the first has points and cusps, the second points only, and the third
    // stays empty.
    prog.Columns[0].resize(45);
    prog.Columns[0][0].Position = 5;
    prog.Columns[0][1].Position = 6;
    prog.Columns[0][33].Position = 7;
    prog.Columns[1].resize(33);

    CalcUserPoints(points, charts, &prog);
    for (int k = 0; k < 4; ++k) {
        const auto& d = charts[k]->Display;
        // 350 + k plus 20 is 370 + k, brought back to 10 + k, which lies in the first sign, number
        // 0.
        EXPECT_NEAR(d[21].Position, 10 + k, 1e-12);
        EXPECT_EQ(d[21].Sign, 0);
        EXPECT_EQ(d[22].Position, 45);
        EXPECT_EQ(d[22].Sign, 1);
        EXPECT_NEAR(d[23].Position, 100 + k, 1e-12);
        EXPECT_EQ(d[32].Position, 330); // Fi12
        EXPECT_EQ(d[32].Sign, 11);
    }
    // The column's own positions are used, 5 + 6, not those of a chart.
    EXPECT_NEAR(prog.Columns[0][21].Position, 11, 1e-12);
    EXPECT_EQ(prog.Columns[0][21].Motion, kMotionDirect);
    EXPECT_NEAR(prog.Columns[0][23].Position, 7, 1e-12);
    // A free point needs no cusps, so it is filled in the shorter column too.
    EXPECT_EQ(prog.Columns[1][22].Position, 45);
    // An empty column must not be grown to make room for the points.
    EXPECT_TRUE(prog.Columns[2].empty());
}

// Entries beyond the list keep what they held, and the progression may be null when there are only
// charts.
TEST(UserPoints, FewerThanTwelvePointsFillOnlyTheirEntries)
{
    std::vector<std::unique_ptr<TDataRadix>> charts;
    charts.push_back(std::make_unique<TDataRadix>());
    charts[0]->Display[24].Position = 99;
    CalcUserPoints({Point("A", 0, "", 10), Point("B", 0, "", 20)}, charts, nullptr);
    EXPECT_EQ(charts[0]->Display[22].Position, 20);
    EXPECT_EQ(charts[0]->Display[24].Position, 99);
    // An empty list clears nothing: the 20 of the call before is still there.
    CalcUserPoints({}, charts, nullptr);
    EXPECT_EQ(charts[0]->Display[22].Position, 20);
}

// The defaults go after the points already in the list, and their Ids start at 24 whatever the
// list's length. Their longitudes are 30 degrees apart, from 0 for Fi1 to 330 for Fi12.
TEST(UserPoints, DefaultsAreAppendedAndTheItemsUnchecked)
{
    std::vector<TInfoPlanetaFijo> points = {Point("Mio", 0, "", 5)};
    AddDefaultFixedPoints(points);
    ASSERT_EQ(points.size(), 13u);
    EXPECT_EQ(points[0].Name, QStringLiteral("Mio"));
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(points[i].Id, 23 + i);
        EXPECT_EQ(points[i].Name, QStringLiteral("Fi%1").arg(i));
        EXPECT_EQ(points[i].Lon, (i - 1) * 30.0);
        EXPECT_EQ(points[i].Kind, kFixedPointFree);
    }

    std::vector<TDataRoot> items(kPointCount);
    for (int i = 0; i < kPointCount; ++i)
        items[i] = {i, true};
    // Every item starts checked, so the loop shows both that items 21 and up are cleared and that
    // the 21 before them are left alone.
    UncheckFixedPointItems(items);
    for (int i = 0; i < kPointCount; ++i)
        EXPECT_EQ(items[i].Shown, i < 21) << i;
}

// ---------------------------------------------------------------------------
// Points file

TEST(PointsFile, LineFormat)
{
    TInfoPlanetaFijo p = Point("Fort:una", kFixedPointExpression, "c01+p02-p01", 123.5);
    p.Glyph = QStringLiteral("A");
    // The number written is the one passed in, 3, not the point's Id 0. The colon in the name is
    // removed, since it would add a seventh field, and the longitude has fifteen decimals.
    EXPECT_EQ(FixedPointsFileLine(p, 3), QStringLiteral("3:A:Fortuna:1:c01+p02-p01:123.500000000000000"));
}

struct LineCase {
    const char* line;
    bool read;
    // The defaults let a refused line be given by its text and false alone; the fields from here
    // on are compared only when the line is read.
    int id = 0;
    int kind = 0;
    const char* name = "";
    const char* expression = "";
    double lon = 0;
};

class PointsFileLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(PointsFileLineTest, ReadsSixFields)
{
    const LineCase& c = GetParam();
    const auto p = ParseFixedPointsFileLine(QString::fromUtf8(c.line));
    // ASSERT leaves the test when the outcome is not the expected one, so past it an empty p means
    // a line rightly refused.
    ASSERT_EQ(p.has_value(), c.read) << c.line;
    if (!p)
        return;
    EXPECT_EQ(p->Id, c.id);
    EXPECT_EQ(p->Kind, c.kind);
    EXPECT_EQ(p->Name, QString::fromUtf8(c.name));
    EXPECT_EQ(p->Expression, QString::fromUtf8(c.expression));
    EXPECT_NEAR(p->Lon, c.lon, 1e-12);
}

// The longitude may have a decimal comma, as in 12,5. A number, kind or longitude that does not
// parse refuses the line, and so do a missing sixth field and an empty longitude.
INSTANTIATE_TEST_SUITE_P(Lines, PointsFileLineTest,
                         ::testing::Values(LineCase{"1::Fi1:0::12,5", true, 1, 0, "Fi1", "", 12.5},
                                           LineCase{"4:B:Fortuna:1:c01+p02-p01:0.000000000000000", true, 4, 1,
                                                    "Fortuna", "c01+p02-p01", 0},
                                           // Free longitudes are brought into 0-360.
                                           LineCase{"2::X:0::400", true, 2, 0, "X", "", 40},
                                           LineCase{"3::Y:0::-10", true, 3, 0, "Y", "", 350},
                                           LineCase{"x::Z:0::10", false}, LineCase{"1::Z:a::10", false},
                                           LineCase{"1::Z:0:", false}, LineCase{"1::Z:0::abc", false},
                                           LineCase{"1::Z:0::", false}));

// The Ids 24-35 and the two 0s do not survive the file: the fourteen points come back numbered 1
// to 14, so a point's place in the list is what identifies it after loading.
TEST(PointsFile, SaveAndLoadRenumberInListOrder)
{
    TempFolder folder;
    std::vector<TInfoPlanetaFijo> points;
    AddDefaultFixedPoints(points); // Ids 24-35
    points.push_back(Point("Fortuna", kFixedPointExpression, "c01+p02-p01", 211.25));
    points.push_back(Point("Exacto", kFixedPointFree, "", 123.456789012345));
    const QString path = folder.path(QStringLiteral("puntos.txt"));
    WriteFixedPointsFile(path, points);

    const FixedPointsFileRead read = ReadFixedPointsFile(path);
    EXPECT_FALSE(read.Unreadable);
    EXPECT_EQ(read.BadLines, 0);
    ASSERT_EQ(read.Points.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(read.Points[i].Id, static_cast<int>(i) + 1);
        EXPECT_EQ(read.Points[i].Name, points[i].Name);
        EXPECT_EQ(read.Points[i].Kind, points[i].Kind);
        EXPECT_EQ(read.Points[i].Expression, points[i].Expression);
        // The value with twelve decimals, 123.456789012345, would fail here if the file kept fewer
        // digits.
        EXPECT_NEAR(read.Points[i].Lon, points[i].Lon, 1e-12);
    }
}

TEST(PointsFile, ABadLineDoesNotLoseTheLinesAfterIt)
{
    TempFolder folder;
    // The blank line is neither a point nor a bad line, so only the text line counts as bad. The
    // last line has no line break and must be read all the same.
    const QString path = folder.write(QStringLiteral("puntos.txt"), "1::Uno:0::10\r\n"
                                                                    "esto no es un punto\r\n"
                                                                    "\r\n"
                                                                    "3::Tres:1:p01+p02:0\r\n"
                                                                    "4::Cuatro:0::40.5");
    const FixedPointsFileRead read = ReadFixedPointsFile(path);
    EXPECT_EQ(read.BadLines, 1);
    ASSERT_EQ(read.Points.size(), 3u);
    EXPECT_EQ(read.Points[1].Name, QStringLiteral("Tres"));
    EXPECT_EQ(read.Points[2].Lon, 40.5);
}

TEST(PointsFile, Windows1252TextAndMissingFiles)
{
    TempFolder folder;
    // In this encoding ñ is the single byte F1, which is not valid UTF-8 before a colon or an "o",
    // so the text comes out right only if the file is read as Windows-1252.
    const QString path =
        folder.write(QStringLiteral("viejo.txt"), EncodeCp1252(QStringLiteral("1:\xF1:Año:0::5\n")));
    const FixedPointsFileRead read = ReadFixedPointsFile(path);
    ASSERT_EQ(read.Points.size(), 1u);
    EXPECT_EQ(read.Points[0].Name, QStringLiteral("Año"));
    EXPECT_EQ(read.Points[0].Glyph, QStringLiteral("\xF1"));

    // A missing file is told by the flag, which keeps it apart from a file that holds no points.
    EXPECT_TRUE(ReadFixedPointsFile(folder.path(QStringLiteral("no.txt"))).Unreadable);
}

TEST(PointsFile, ExpressionsOutOfRangeAreNamedOnce)
{
    // The list has four points, so f05 is out of range and f04 is not. B has the same bad piece as
    // A but is free, so its expression is not used and it is not named.
    const std::vector<TInfoPlanetaFijo> points = {
        Point("A", kFixedPointExpression, "p34+p01", 0), Point("B", kFixedPointFree, "p34", 0),
        Point("C", kFixedPointExpression, "f05", 0), Point("D", kFixedPointExpression, "f04", 0)};
    EXPECT_EQ(PointsWithOutOfRangePieces(points), (QStringList{"A", "C"}));
    EXPECT_TRUE(OutOfRangeWarningText({"A", "C"}).contains(QStringLiteral("A, C")));
}

} // namespace
