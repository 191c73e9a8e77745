// The numerology of names and dates. Every expected value below was worked
// out by hand from the letter table (A=1 .. I=9, J=1 .., Ñ=5) and the
// reduction rules.
#include "tools/numerar_unit.h"

#include "platform/DayCount.h"
#include "tools/DateTimeText.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

struct WordSums {
    const char* Letters; // the word as analysed
    int Vowels;          // sum of its vowel values
    int Others;          // sum of its other values
};

struct NameCase {
    const char* Name;
    std::vector<WordSums> Words;
    int VowelSum;
    int ConsonantSum;
    int ShownVowels;     // ReduceKeepMaster of the vowel sum
    int ShownConsonants; // ReduceKeepMaster of the consonant sum
    int ShownTotal;      // ReduceKeepMaster of the reduced total
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.Name; }

class NameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameTest, WordsSumsAndTotals)
{
    const NameCase& c = GetParam();
    TAllInfoWord result;
    result.VowelSum = 99; // cleared by the analysis
    AnalyzeName(true, 100, QString::fromUtf8(c.Name), result);

    ASSERT_EQ(result.Words.size(), c.Words.size());
    for (std::size_t i = 0; i < c.Words.size(); ++i) {
        const TPalabraCompleta& word = result.Words[i];
        EXPECT_EQ(word.All.Letters, QString::fromUtf8(c.Words[i].Letters)) << i;
        EXPECT_EQ(word.All.Letters.size(), word.All.Values.size());
        EXPECT_EQ(word.Vowels.Letters.size() + word.Others.Letters.size(), word.All.Letters.size());
        EXPECT_EQ(DigitSum(word.Vowels.Values), c.Words[i].Vowels) << word.All.Letters.toStdString();
        EXPECT_EQ(DigitSum(word.Others.Values), c.Words[i].Others) << word.All.Letters.toStdString();
    }
    EXPECT_EQ(result.VowelSum, c.VowelSum);
    EXPECT_EQ(result.ConsonantSum, c.ConsonantSum);
    EXPECT_EQ(ReduceKeepMaster(result.VowelSum), c.ShownVowels);
    EXPECT_EQ(ReduceKeepMaster(result.ConsonantSum), c.ShownConsonants);
    EXPECT_EQ(result.ReducedTotal, c.ShownVowels + c.ShownConsonants);
    EXPECT_EQ(ReduceKeepMaster(result.ReducedTotal), c.ShownTotal);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameTest,
    ::testing::Values(
        // K2 E5 S1 T2 R9 U3 N5 E5: vowels 13 -> 4, others 19 -> 1, total 5.
        NameCase{"Kestrune", {{"KESTRUNE", 13, 19}}, 13, 19, 4, 1, 5},
        // J1 U3 A1 N5 | P7 E5 R9 E5 Z8: vowels 4 + 10 = 14 -> 5, others 6 + 24 = 30 -> 3.
        NameCase{"Juan Pérez", {{"JUAN", 4, 6}, {"PEREZ", 10, 24}}, 14, 30, 5, 3, 8},
        // The acute accent makes no difference.
        NameCase{"JUAN PEREZ", {{"JUAN", 4, 6}, {"PEREZ", 10, 24}}, 14, 30, 5, 3, 8},
        // M4 A1 R9 I9 A1 | J1 O6 S1 E5 | N5 U3 ñ5 E5 Z8: "ñ" stays lower case
        // and counts 5; others 33 is a master number; total 3 + 33 = 36 -> 9.
        NameCase{"María José Núñez",
                 {{"MARIA", 11, 13},
                  {"JOSE", 11, 2},
                  {"NU\xC3\xB1"
                   "EZ",
                   8, 18}},
                 30,
                 33,
                 3,
                 33,
                 9},
        // "ü" and "0" are dropped, "2" and "8" count as others: M4 L3 L3 E5
        // R9 | 2 8; others 19 + 10 = 29 -> 11 (master), total 5 + 11 = 16 -> 7.
        NameCase{"Müller 2008", {{"MLLER", 5, 19}, {"28", 0, 10}}, 5, 29, 5, 11, 7},
        // A hyphen joins the pieces into one word.
        NameCase{"Ana-Lucía", {{"ANALUCIA", 15, 11}}, 15, 11, 6, 11, 8}, NameCase{"", {}, 0, 0, 0, 0, 0},
        NameCase{"  -- 0 ", {}, 0, 0, 0, 0, 0}));

// The name is cut only when the caller does not ask to keep it whole.
TEST(AnalyzeName, CutToTheMaximumLength)
{
    TAllInfoWord result;
    AnalyzeName(false, 5, QStringLiteral("Juan Pérez"), result);
    ASSERT_EQ(result.Words.size(), 1u);
    EXPECT_EQ(result.Words[0].All.Letters, QStringLiteral("JUAN"));
    AnalyzeName(true, 5, QStringLiteral("Juan Pérez"), result);
    EXPECT_EQ(result.Words.size(), 2u);
}

TEST(LetterValue, ValuesOfCharacters)
{
    const std::vector<std::pair<char16_t, const char*>> cases = {
        {u'A', "1"},    {u'I', "9"},    {u'J', "1"},    {u'R', "9"}, {u'S', "1"}, {u'Z', "8"},
        {u'a', "1"},    {u'z', "8"},    {u'9', "9"},    {u'1', "1"}, {u'0', "0"}, {u'-', "0"},
        {u'\xD1', "5"}, {u'\xF1', "5"}, {u'\xE1', "0"}, // "á" alone is no letter; the analysis turns it into "A" first
    };
    for (const auto& [c, value] : cases)
        EXPECT_EQ(LetterValue(QChar(c)), QString::fromLatin1(value)) << int(c);
}

TEST(Reductions, MasterNumbersAndPasses)
{
    struct Case {
        int N;
        bool Master;
        int KeepMaster;
        int Twice;
    };
    const Case cases[] = {
        {0, true, 0, 0},    {9, false, 9, 9},      {10, false, 1, 1},   {11, true, 11, 2},
        {19, false, 1, 1},  {22, true, 22, 4},     {29, false, 11, 2},  {33, true, 33, 6},
        {38, false, 11, 2}, {44, true, 44, 8},     {47, false, 11, 2},  {48, false, 3, 3},
        {55, false, 1, 1},  {66, false, 3, 3},     {99, false, 9, 9},   {199, false, 1, 10},
        {56, false, 11, 2}, {2999, false, 11, 11}, {9999, false, 9, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsMasterNumber(c.N), c.Master) << c.N;
        EXPECT_EQ(ReduceKeepMaster(c.N), c.KeepMaster) << c.N;
        EXPECT_EQ(ReduceTwice(c.N), c.Twice) << c.N;
    }
}

// The cells of the date line: day, month, year, the digit sum of
// "mmddyyyy", its digit sum, and a third reduction when that has two digits.
TEST(DateDigitSum, DateLineCells)
{
    struct Case {
        CalendarDateTime Date;
        const char* Day;
        const char* Month;
        const char* Year;
        int First;
        int Second;
        int Third; // ReduceTwice of Second, -1 when Second has one digit
    };
    const Case cases[] = {
        {{1987, 12, 29, 18, 30}, "29", "12", "1987", 39, 12, 3},
        {{1990, 7, 15}, "15", "07", "1990", 32, 5, -1},
        {{2010, 8, 17}, "17", "08", "2010", 19, 10, 1},
        // Before 1899-12-30 the stored day count is negative.
        {{1850, 3, 5, 6}, "5", "03", "1850", 22, 4, -1},
        {{10, 2, 1}, "1", "02", "0010", 4, 4, -1},
    };
    for (const Case& c : cases) {
        const double date = EncodeDayCount(c.Date);
        EXPECT_EQ(FormatDateTime(u"d", date), QString::fromLatin1(c.Day));
        EXPECT_EQ(FormatDateTime(u"mm", date), QString::fromLatin1(c.Month));
        EXPECT_EQ(FormatDateTime(u"yyyy", date), QString::fromLatin1(c.Year));
        EXPECT_EQ(DateDigitSum(QStringLiteral("mmddyyyy"), false, date), c.First) << c.Year;
        EXPECT_EQ(DateDigitSum(QStringLiteral("mmddyyyy"), true, date), c.Second) << c.Year;
        if (c.Third >= 0)
            EXPECT_EQ(ReduceTwice(c.Second), c.Third);
        else
            EXPECT_LT(c.Second, 10);
    }
}

// Where on a painted table the colour appears: the lowest row holding it,
// -1 when none.
int lowestRowOf(const QImage& image, QRgb colour)
{
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour)
                return y;
        }
    }
    return -1;
}

QImage paintTable(const QString& name, int width)
{
    TAllInfoWord result;
    AnalyzeName(true, 100, name, result);
    QImage image(width, 400, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawNumerology(painter, image.rect(), result, EncodeDayCount({1987, 12, 29}));
    return image;
}

// The date line in dark red at the top, the words in blue, the totals in
// red, on white; a name too long for the area continues in a second block
// lower down.
TEST(DrawNumerology, PaintsTheTableAndWrapsLongNames)
{
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb darkRed = qRgb(128, 0, 0);

    const QImage wide = paintTable(QStringLiteral("María José Núñez"), 1200);
    EXPECT_EQ(wide.pixel(0, 0), qRgb(255, 255, 255));
    const int dateBottom = lowestRowOf(wide, darkRed);
    const int wordsBottom = lowestRowOf(wide, blue);
    ASSERT_GT(dateBottom, 0);
    EXPECT_LT(dateBottom, 40);
    EXPECT_GT(wordsBottom, dateBottom);
    EXPECT_GT(lowestRowOf(wide, red), dateBottom);

    const QImage narrow = paintTable(QStringLiteral("María José Núñez"), 360);
    EXPECT_GT(lowestRowOf(narrow, blue), wordsBottom + 60);
}

} // namespace
