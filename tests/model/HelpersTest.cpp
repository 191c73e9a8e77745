/*
 * Checks small helpers for angles, number texts, text replacement and file masks against expected
 * values written out by hand. Where a helper has many edge cases, a struct holds one input with
 * its expected result, INSTANTIATE_TEST_SUITE_P lists the rows, and the TEST_P body reads its row
 * through GetParam(). Each row runs as a test of its own, so one failing row does not hide the
 * others. Replacement is also compared with a slow reference version on random words. The tests
 * share no state and can run in any order; the file listing test works in its own temporary
 * folder.
 */
#include "model/KSTR_Helpers.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace {

// ---------------------------------------------------------------------------
// NormalizeDeg and the sign of a longitude

struct DegCase {
    double in;
    double out;
};

// The fixture is empty because the helper is a free function; it exists only to give the suite its
// row type. The other fixtures here do the same.
class NormalizeDegTest : public ::testing::TestWithParam<DegCase> {};

TEST_P(NormalizeDegTest, ReducesTo0To360)
{
    // The tolerance must stay well below 0.00001, or the rows that expect 0.00001 could no longer
    // be told from a plain 0. The streamed input shows which angle failed.
    EXPECT_NEAR(NormalizeDeg(GetParam().in), GetParam().out, 1e-9) << GetParam().in;
}

// Two rules meet here. Inputs very close to zero, such as 0.0009, -0.0009 and 0.001, become
// 0.00001 instead of 0, while -0.002 is far enough away to wrap to 359.998. Whole turns depend on
// direction: 360 and 720 come down to 0, but -360 and -720 come up to 360. Both ends of the circle
// are therefore possible results.
INSTANTIATE_TEST_SUITE_P(Angles, NormalizeDegTest,
                         ::testing::Values(DegCase{0, 0.00001}, DegCase{0.0009, 0.00001},
                                           DegCase{-0.0009, 0.00001}, DegCase{0.001, 0.00001},
                                           DegCase{360, 0}, DegCase{-360, 360}, DegCase{720, 0},
                                           DegCase{-720, 360}, DegCase{720.5, 0.5}, DegCase{-30, 330},
                                           DegCase{359.9999, 359.9999}, DegCase{-0.002, 359.998},
                                           DegCase{45, 45}, DegCase{-400, 320}));

struct SignCase {
    double lon;
    // Zero-based: 0 covers the first 30 degrees and 11 the last.
    int sign;
};

class SignOfLongitudeTest : public ::testing::TestWithParam<SignCase> {};

TEST_P(SignOfLongitudeTest, IsAlways0To11)
{
    EXPECT_EQ(SignOfLongitude(GetParam().lon), GetParam().sign) << GetParam().lon;
}

// A sign starts at its exact boundary, so 29.9999 is still 0 and 30 is already 1. Other inputs are
// reduced to the circle first: 390 becomes 30 and gives 1, -0.5 becomes 359.5 and gives 11. NaN
// and infinity give 0, which keeps the result usable as an index into twelve entries.
INSTANTIATE_TEST_SUITE_P(Longitudes, SignOfLongitudeTest,
                         ::testing::Values(SignCase{0, 0}, SignCase{0.00001, 0}, SignCase{29.9999, 0},
                                           SignCase{30, 1}, SignCase{359.99, 11},
                                           // NormalizeDeg(-360) is 360: the end of Pisces, never a 13th sign.
                                           SignCase{360, 11}, SignCase{390, 1}, SignCase{-30, 11},
                                           SignCase{-0.5, 11},
                                           SignCase{std::numeric_limits<double>::quiet_NaN(), 0},
                                           SignCase{std::numeric_limits<double>::infinity(), 0}));

// ---------------------------------------------------------------------------
// SplitDegrees and FormatDegrees

struct SplitCase {
    // withSign makes the degrees count from the start of the sign. Without withSeconds the seconds
    // are rounded into the minutes, and without withThousandths the fraction is rounded into the
    // seconds; the dropped field is then expected as 0.
    bool withSign, withSeconds, withThousandths;
    double x;
    // The parts hold the size of the angle and are not negative; signum alone carries the
    // direction, as 1 or -1. sign stays 0 when withSign is off, so there it does not mean the
    // first sign.
    int degrees, minutes, seconds, thousandths, sign, signum;
};

class SplitDegreesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitDegreesTest, SplitsAndCarries)
{
    const SplitCase& c = GetParam();
    const DegreesSplit s = SplitDegrees(c.withSign, c.withSeconds, c.withThousandths, c.x);
    EXPECT_EQ(s.Degrees, c.degrees);
    EXPECT_EQ(s.Minutes, c.minutes);
    EXPECT_EQ(s.Seconds, c.seconds);
    EXPECT_EQ(s.Thousandths, c.thousandths);
    EXPECT_EQ(s.Sign, c.sign);
    EXPECT_EQ(s.Signum, c.signum);
}

// Two rows traced: 123.5 is 4 * 30 + 3.5, so with the sign it splits into sign 4 and 3° 30'. For
// -45.25 the size 45.25 is split into 45° 15' and signum becomes -1. Exactly 360 stays at the end
// of the last sign, as 30° in sign 11. NaN gives zeros with signum 1.
INSTANTIATE_TEST_SUITE_P(Angles, SplitDegreesTest,
                         ::testing::Values(
                             // The carry of 59.964 seconds runs up to 30 degrees in the same sign.
                             SplitCase{true, true, false, 29.99999, 30, 0, 0, 0, 0, 1},
                             // 36 seconds (35.999...) raise the minutes; 18 seconds are dropped.
                             SplitCase{false, false, false, 10.51, 10, 31, 0, 0, 0, 1},
                             SplitCase{false, false, false, 10.505, 10, 30, 0, 0, 0, 1},
                             // Exactly 30 seconds (10° 30' 30") are dropped, 31 raise the minutes.
                             SplitCase{false, false, false, 10 + 30.0 / 60 + 30.0 / 3600, 10, 30, 0, 0, 0, 1},
                             SplitCase{false, false, false, 10 + 30.0 / 60 + 31.0 / 3600, 10, 31, 0, 0, 0, 1},
                             // Thousandths of exactly 500 are dropped, more raise the seconds.
                             SplitCase{false, true, false, 0.5 + 5.5 / 3600, 0, 30, 5, 0, 0, 1},
                             SplitCase{false, true, true, 1 + 2.0 / 60 + 5.0075 / 3600, 1, 2, 5, 7, 0, 1},
                             SplitCase{true, true, false, 123.5, 3, 30, 0, 0, 4, 1},
                             SplitCase{false, true, false, -45.25, 45, 15, 0, 0, 0, -1},
                             SplitCase{true, true, false, 360, 30, 0, 0, 0, 11, 1},
                             // Beyond a circle the sign and the degrees come from the
                             // same reduced angle: 400 is 10° Taurus, 720 0° Aries,
                             // -750.5 0° 30' Taurus (750.5 - 720 = 30.5).
                             SplitCase{true, true, false, 400, 10, 0, 0, 0, 1, 1},
                             SplitCase{true, true, false, 720, 0, 0, 0, 0, 0, 1},
                             SplitCase{true, false, false, -750.5, 0, 30, 0, 0, 1, -1},
                             // Without the sign the degrees run on.
                             SplitCase{false, true, false, 400, 400, 0, 0, 0, 0, 1},
                             SplitCase{true, true, false, std::numeric_limits<double>::quiet_NaN(), 0, 0, 0,
                                       0, 0, 1}));

struct FormatCase {
    bool withSign, withSeconds, withThousandths;
    double x;
    const char* text;
};

class FormatDegreesTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatDegreesTest, WritesDegreesMinutesSeconds)
{
    const FormatCase& c = GetParam();
    // The expected text must be decoded as UTF-8, because the degree sign takes two bytes there
    // and Latin-1 would turn it into two characters.
    EXPECT_EQ(FormatDegrees(c.withSign, c.withSeconds, c.withThousandths, c.x), QString::fromUtf8(c.text));
}

// The texts follow the carries of SplitDegrees, so 29.99999 is written as 30° 0'. The text for
// -45.25 has no minus; a caller that needs the direction has to take it from Signum.
INSTANTIATE_TEST_SUITE_P(Angles, FormatDegreesTest,
                         ::testing::Values(FormatCase{false, true, false, 123.5, "123° 30' 0\""},
                                           FormatCase{true, true, false, 123.5, "3° 30' 0\""},
                                           FormatCase{false, false, false, 10.51, "10° 31'"},
                                           FormatCase{true, false, false, 29.99999, "30° 0'"},
                                           FormatCase{false, true, true, 1 + 2.0 / 60 + 5.0075 / 3600,
                                                      "1° 2' 5.7\""},
                                           FormatCase{false, true, false, -45.25, "45° 15' 0\""}));

TEST(NextToken, TakesApartFormattedDegrees)
{
    // The text is a plain variable because NextToken shortens it: each call cuts off what it
    // returns, so the three calls must follow the order of the marks.
    QString text = FormatDegrees(false, true, false, 12 + 34.0 / 60 + 56.0 / 3600);
    ASSERT_EQ(text, QString::fromUtf8("12° 34' 56\""));
    // The token includes its closing mark, and the blank between two parts ends up in no token.
    EXPECT_EQ(NextToken(text, QString::fromUtf8("°")), QString::fromUtf8("12°"));
    EXPECT_EQ(NextToken(text, QStringLiteral("'")), QStringLiteral("34'"));
    EXPECT_EQ(NextToken(text, QStringLiteral("\"")), QStringLiteral("56\""));
    EXPECT_TRUE(text.isEmpty());

    // When the mark does not occur, the token is empty but the first character is still removed,
    // so "abc" becomes "bc".
    QString other = QStringLiteral("abc");
    EXPECT_TRUE(NextToken(other, QStringLiteral("#")).isEmpty());
    EXPECT_EQ(other, QStringLiteral("bc"));
}

TEST(DmsToDegrees, AddsMinutesAndSeconds)
{
    // The arguments run from seconds to degrees, the reverse of the written order: 30 / 3600 + 30
    // / 60 + 10 = 10.508333. Swapping them compiles without complaint, since all three are
    // numbers.
    EXPECT_FLOAT_EQ(DmsToDegrees(30, 30, 10), 10.508333f);
    EXPECT_FLOAT_EQ(DmsToDegrees(36, 0, 0), 0.01f);
    EXPECT_FLOAT_EQ(DmsToDegrees(0, 0, 359), 359.0f);
}

// ---------------------------------------------------------------------------
// Numbers as text

TEST(HouseNumberText, RomanAndDecimal)
{
    const char* roman[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    for (unsigned n = 1; n <= 12; ++n)
        EXPECT_EQ(HouseNumberText(n, true), QString::fromLatin1(roman[n - 1]));
    // Roman numerals exist only for 1 to 12; values on either side give an empty text.
    EXPECT_EQ(HouseNumberText(0, true), QString());
    EXPECT_EQ(HouseNumberText(13, true), QString());
    // Decimal text is cut to its first four characters, so 12345 loses its last digit.
    EXPECT_EQ(HouseNumberText(12345, false), QStringLiteral("1234"));
    EXPECT_EQ(HouseNumberText(7, false), QStringLiteral("7"));
}

TEST(PadTwoDigits, PrefixesNineAndBelow)
{
    EXPECT_EQ(PadTwoDigits(9), QStringLiteral("09"));
    EXPECT_EQ(PadTwoDigits(10), QStringLiteral("10"));
    EXPECT_EQ(PadTwoDigits(0), QStringLiteral("00"));
    EXPECT_EQ(PadTwoDigits(-5), QStringLiteral("0-5"));
}

TEST(QuadrantArcTan, AnglesOfTheFourQuadrants)
{
    // The first argument is y and the second x, as in atan2, but the lower quadrants continue past
    // π: (-1, -1) gives 5π/4 where atan2 gives -3π/4. Near 2π neighbouring doubles are about 9e-16
    // apart, so the tolerance of 1e-15 allows a single step of rounding.
    constexpr long double pi = std::numbers::pi_v<long double>;
    EXPECT_NEAR(double(QuadrantArcTan(1, 1)), double(pi / 4), 1e-15);
    EXPECT_NEAR(double(QuadrantArcTan(1, -1)), double(3 * pi / 4), 1e-15);
    EXPECT_NEAR(double(QuadrantArcTan(-1, -1)), double(5 * pi / 4), 1e-15);
    EXPECT_NEAR(double(QuadrantArcTan(-1, 1)), double(7 * pi / 4), 1e-15);
    // On the axes: y = 0 with x > 0 gives 2π, x = 0 gives ±π/2.
    EXPECT_NEAR(double(QuadrantArcTan(0, 1)), double(2 * pi), 1e-15);
    EXPECT_NEAR(double(QuadrantArcTan(0, -1)), double(pi), 1e-15);
    EXPECT_NEAR(double(QuadrantArcTan(2, 0)), double(pi / 2), 1e-15);
    EXPECT_NEAR(double(QuadrantArcTan(-2, 0)), double(-pi / 2), 1e-15);
}

TEST(FoldUnitInterval, FoldsBackIntoTheUnitInterval)
{
    // Values beyond a limit are mirrored at it, not clamped: 1.25 exceeds 1 by 0.25 and returns to
    // 0.75. The limits themselves stay as they are.
    EXPECT_DOUBLE_EQ(double(FoldUnitInterval(1.25L)), 0.75);
    EXPECT_DOUBLE_EQ(double(FoldUnitInterval(1.0L)), 1.0);
    EXPECT_DOUBLE_EQ(double(FoldUnitInterval(-1.25L)), -0.75);
    EXPECT_DOUBLE_EQ(double(FoldUnitInterval(-1.0L)), -1.0);
}

struct SeparatorCase {
    char16_t separator;
    const char* in;
    const char* out;
};

class NormalizeDecimalSeparatorTest : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(NormalizeDecimalSeparatorTest, RepairsOnlyTextsWithoutTheSeparator)
{
    const SeparatorCase& c = GetParam();
    EXPECT_EQ(NormalizeDecimalSeparator(QString::fromLatin1(c.in), QChar(c.separator)),
              QString::fromLatin1(c.out));
}

// A text that already has the wanted separator is left alone, even if the other mark is present
// too, as in "1.234,5" for both separators. Otherwise only the first other mark is changed, so
// "1.2.3" becomes "1,2.3". Texts with neither mark pass through.
INSTANTIATE_TEST_SUITE_P(
    Texts, NormalizeDecimalSeparatorTest,
    ::testing::Values(SeparatorCase{u',', "1.234,5", "1.234,5"}, SeparatorCase{u',', "12.5", "12,5"},
                      SeparatorCase{u',', "12,5", "12,5"}, SeparatorCase{u',', "1.2.3", "1,2.3"},
                      SeparatorCase{u'.', "1.234,5", "1.234,5"}, SeparatorCase{u'.', "12,5", "12.5"},
                      SeparatorCase{u'.', "125", "125"}, SeparatorCase{u'.', "", ""}));

TEST(NormalizeDecimalSeparator, UsesTheProgramsPointByDefault)
{
    // Leaving out the second argument selects the point as separator.
    EXPECT_EQ(NormalizeDecimalSeparator(QStringLiteral("-33,45")), QStringLiteral("-33.45"));
}

// ---------------------------------------------------------------------------
// Texts

struct ReplaceCase {
    const char* text;
    const char* oldText;
    const char* newText;
    const char* result;
};

class ReplaceAllTextTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllTextTest, ReplacesUntilNoneIsLeft)
{
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(ReplaceAllText(QString::fromLatin1(c.text), QString::fromLatin1(c.oldText),
                             QString::fromLatin1(c.newText)),
              QString::fromLatin1(c.result));
}

// The search is case-sensitive. Replacement normally goes on until the old text is gone: "aaab"
// becomes "aab", "ab" and then "b", and "xaabby" becomes "xaby" and then "xy". A new text that
// contains the old one would never finish that way, hence its single pass. An empty old text
// leaves the input unchanged.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReplaceAllTextTest,
    ::testing::Values(ReplaceCase{"Sol = Ari y Sol = Tau", "Sol", "ps0", "ps0 = Ari y ps0 = Tau"},
                      ReplaceCase{"Sol sol", "Sol", "ps0", "ps0 sol"},
                      // A replacement that forms the searched text with its
                      // neighbours is replaced again.
                      ReplaceCase{"aaab", "ab", "b", "b"}, ReplaceCase{"xaabby", "ab", "", "xy"},
                      // Worked by hand: aab -> aba -> baa.
                      ReplaceCase{"aab", "ab", "ba", "baa"},
                      // A replacement that contains the searched text: one pass.
                      ReplaceCase{"abc", "b", "bb", "abbc"}, ReplaceCase{"o y o", "o", " o ", " o  y  o "},
                      ReplaceCase{"abab", "ab", "ab", "abab"}, ReplaceCase{"text", "", "x", "text"},
                      ReplaceCase{"", "a", "b", ""}));

// The replacement as it is defined, one occurrence at a time, the search
// starting again from the beginning: slow on long texts, plain to check.
QString replaceOneByOne(QString text, const QString& oldText, const QString& newText)
{
    // Ends only if oldText is not empty and newText does not contain it. An empty search text is
    // found at position 0 every time, and a new text containing the old one puts a match back at
    // each step.
    for (qsizetype pos = text.indexOf(oldText); pos >= 0; pos = text.indexOf(oldText))
        text.replace(pos, oldText.size(), newText);
    return text;
}

// The one-pass replacement agrees with the definition on random texts and
// pairs of a small alphabet, where replacements keep forming new
// occurrences with their neighbours.
TEST(ReplaceAllText, AgreesWithReplacingOneOccurrenceAtATime)
{
    // The fixed seed makes the generator deliver the same numbers on each run, so a failure can be
    // repeated. The distributions may map those numbers to other words under another standard
    // library.
    std::mt19937 random(20250719);
    // Both length limits are inclusive, and the letters are a, b and c. So few letters make
    // matches, and matches formed across a replacement, frequent.
    auto word = [&](int minLength, int maxLength) {
        std::uniform_int_distribution<int> length(minLength, maxLength), letter(0, 2);
        QString w;
        for (int n = length(random); n > 0; --n)
            w += QChar(u'a' + letter(random));
        return w;
    };
    int compared = 0;
    // Only pairs that were really compared count, so the skipped ones do not reduce the number of
    // checks.
    while (compared < 3000) {
        // The old word needs at least one letter for replaceOneByOne to end; the new one may be
        // empty, which covers plain deletion.
        const QString oldText = word(1, 3);
        const QString newText = word(0, 3);
        if (newText.contains(oldText))
            continue;
        // A shorter new text shortens the text at each step, one as long that
        // sorts after the old one makes it sort later: either way it ends.
        if (newText.size() > oldText.size() || (newText.size() == oldText.size() && newText <= oldText))
            continue;
        const QString text = word(0, 40);
        // ASSERT leaves the test at the first mismatch, so the message shows one text and pair
        // instead of possibly thousands.
        ASSERT_EQ(ReplaceAllText(text, oldText, newText), replaceOneByOne(text, oldText, newText))
            << text.toStdString() << " / " << oldText.toStdString() << " -> " << newText.toStdString();
        ++compared;
    }
}

TEST(CountSubstring, CountsOccurrences)
{
    EXPECT_EQ(CountSubstring(QStringLiteral(":"), QStringLiteral("12:34:56")), 2);
    // The searched text comes first and the text to search second. Matches do not overlap: "aa" is
    // counted once in "aaa", because counting resumes after the match. An empty text on either
    // side gives 0.
    EXPECT_EQ(CountSubstring(QStringLiteral("aa"), QStringLiteral("aaa")), 1);
    EXPECT_EQ(CountSubstring(QStringLiteral("x"), QStringLiteral("abc")), 0);
    EXPECT_EQ(CountSubstring(QString(), QStringLiteral("abc")), 0);
    EXPECT_EQ(CountSubstring(QStringLiteral("a"), QString()), 0);
}

// ---------------------------------------------------------------------------
// File listings

struct MaskCase {
    const char* name;
    const char* mask;
    bool matches;
};

class MatchesFileMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MatchesFileMaskTest, MatchesAsTheFileDialogsDo)
{
    const MaskCase& c = GetParam();
    EXPECT_EQ(MatchesFileMask(QString::fromUtf8(c.name), QString::fromUtf8(c.mask)), c.matches)
        << c.name << " ~ " << c.mask;
}

// The mask must cover the whole name, so "*.asv" rejects "x.asvx". Case is ignored, also for ñ. A
// star may stand for nothing, a question mark needs exactly one character, and brackets are
// ordinary characters: "*[1]*.bdt" matches "a[1].bdt" but not "a1.bdt".
INSTANTIATE_TEST_SUITE_P(
    Masks, MatchesFileMaskTest,
    ::testing::Values(MaskCase{"01.Placidus.asv", "*.asv", true}, MaskCase{"X.ASV", "*.asv", true},
                      MaskCase{"x.asvx", "*.asv", false}, MaskCase{"informe.bdt", "**.bdt", true},
                      MaskCase{"informe.bdt", "*form*.bdt", true},
                      MaskCase{"informe.bdt", "*xyz*.bdt", false}, MaskCase{"a[1].bdt", "*[1]*.bdt", true},
                      MaskCase{"a1.bdt", "*[1]*.bdt", false}, MaskCase{"Año.pmt", "*año*.PMT", true},
                      MaskCase{"ab", "a?", true}, MaskCase{"a", "a?", false}, MaskCase{"", "*", true}));

TEST(ListFilesByMask, SortsWithoutRegardToCase)
{
    TempFolder dir;
    // "b.rdx" and "B.rdx" are two files only on a case-sensitive file system; elsewhere the second
    // write would reach the first file and the list would be one name short.
    for (const char* name : {"b.rdx", "C.RDX", "A.rdx", "a.txt", "B.rdx"})
        dir.write(QString::fromLatin1(name), "x");
    // A folder whose name fits the mask, to show that only files are listed.
    QDir(dir.path()).mkdir(QStringLiteral("d.rdx"));
    // Plain character order would put "C.RDX" before "b.rdx". The two names that differ only in
    // case also have a fixed order, capital first.
    EXPECT_EQ(ListFilesByMask(dir.path(), QStringLiteral("*.rdx")),
              QStringList({"A.rdx", "B.rdx", "b.rdx", "C.RDX"}));
    // A folder that does not exist gives an empty list, the same result as one without matches.
    EXPECT_TRUE(ListFilesByMask(dir.path(QStringLiteral("missing")), QStringLiteral("*")).isEmpty());
}

} // namespace
