/*
 * Gives a name's letters digit values, totals them and paints the outcome with a date as a table.
 * AnalyzeName normalises the text, splits it into words and fills a TAllInfoWord, which
 * DrawNumerology only reads, so the analysis has to run before the drawing. Letter values travel
 * as strings with one decimal digit per letter, which lets DigitSum total a word, a whole name, a
 * number or a formatted date alike. No function keeps state between calls; NumerologyCells carries
 * the cell size during one drawing.
 */
#include "tools/numerar_unit.h"

#include "drawing/Canvas.h"
#include "platform/DayCount.h"
#include "platform/Numbers.h"
#include "tools/DateTimeText.h"

#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace {

constexpr char16_t kEnyeUpper = 0x00D1; // "Ñ"
constexpr char16_t kEnyeLower = 0x00F1; // "ñ"
// The digit N gets as well: 14 modulo 9 is 5.
constexpr int kEnyeValue = 5;

bool isEnye(QChar c) { return c.unicode() == kEnyeUpper || c.unicode() == kEnyeLower; }

// The plain vowel of an acute-accented one, else c itself.
QChar withoutAcute(QChar c)
{
    // Accented capitals come back in lower case too, so the caller has to raise the case after
    // this call; IsVowel recognises capitals only.
    switch (c.unicode()) {
    case 0x00C1: // Á
    case 0x00E1: // á
        return u'a';
    case 0x00C9: // É
    case 0x00E9: // é
        return u'e';
    case 0x00CD: // Í
    case 0x00ED: // í
        return u'i';
    case 0x00D3: // Ó
    case 0x00F3: // ó
        return u'o';
    case 0x00DA: // Ú
    case 0x00FA: // ú
        return u'u';
    default: return c;
    }
}

bool isKept(QChar c)
{
    // Apart from the blank, whatever passes here has a LetterValue of 1 to 9, so the digit strings
    // of a word never hold a 0.
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'1' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
           isEnye(c);
}

QString digitsOf(const QString& letters)
{
    QString values;
    values.reserve(letters.size());
    for (const QChar c : letters)
        values += LetterValue(c);
    return values;
}

} // namespace

QString LetterValue(QChar c)
{
    const char16_t u = c.unicode();
    int value = 0;
    if (u >= u'1' && u <= u'9')
        value = u - u'0';
    else if (u >= u'A' && u <= u'Z')
        value = u - u'A' + 1;
    else if (u >= u'a' && u <= u'z')
        value = u - u'a' + 1;
    else if (isEnye(c))
        value = kEnyeValue;
    // A value of 0 skips this step, which tells characters without a value apart from multiples of
    // 9: R is 18, leaves 0 and becomes 9, while S is 19 and becomes 1.
    if (value > 0) {
        value %= 9;
        if (value == 0)
            value = 9;
    }
    return QString::number(value);
}

bool IsVowel(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'A' || u == u'E' || u == u'I' || u == u'O' || u == u'U';
}

int DigitSum(const QString& text)
{
    int sum = 0;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            sum += c.unicode() - u'0';
    }
    return sum;
}

// 0 passes as well, so a name without vowels keeps its 0 in ReduceKeepMaster. 55 does not pass and
// reduces to 10, then 1.
bool IsMasterNumber(int n) { return n >= 0 && n <= 44 && n % 11 == 0; }

int ReduceTwice(int n)
{
    int s = DigitSum(QString::number(n));
    if (s > 9)
        s = DigitSum(QString::number(s));
    return s;
}

int ReduceKeepMaster(int n)
{
    if (IsMasterNumber(n))
        return n;
    int s = DigitSum(QString::number(n));
    while (s > 9 && !IsMasterNumber(s))
        s = DigitSum(QString::number(s));
    return s;
}

int DateDigitSum(const QString& pattern, bool secondPass, double date)
{
    const int sum = DigitSum(FormatDateTime(pattern, DayCountDatePart(date)));
    return secondPass ? DigitSum(QString::number(sum)) : sum;
}

void AnalyzeName(bool keepWhole, int maxLength, const QString& name, TAllInfoWord& result)
{
    result = TAllInfoWord();
    if (name.isEmpty())
        return;

    QString text;
    text.reserve(name.size() + 1);
    for (QChar c : name) {
        c = withoutAcute(c);
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
        text += c;
    }
    text += u' ';
    // Dropping comes before the length check, so dropped characters don't count towards maxLength.
    // A dropped hyphen leaves no gap: "Ana-Maria" becomes the single word "ANAMARIA".
    text.removeIf([](QChar c) { return !isKept(c); });
    // The appended blank counts in size(), so a name of exactly maxLength characters enters too,
    // but comes out the same: with 3, "ANA " is cut to "ANA" and gets its blank back.
    if (!keepWhole && text.size() > maxLength) {
        text.truncate(std::max(maxLength, 0));
        text += u' ';
    }

    QString vowelDigits;
    QString otherDigits;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        TPalabraCompleta complete;
        complete.All.Letters = word;
        for (const QChar c : word)
            (IsVowel(c) ? complete.Vowels.Letters : complete.Others.Letters) += c;
        complete.All.Values = digitsOf(complete.All.Letters);
        complete.Vowels.Values = digitsOf(complete.Vowels.Letters);
        complete.Others.Values = digitsOf(complete.Others.Letters);
        vowelDigits += complete.Vowels.Values;
        otherDigits += complete.Others.Values;
        result.Words.push_back(std::move(complete));
    }
    // The digits gathered over all words are added up here: "Ana" has 1 and 1 for the vowels and 5
    // for the N, so the sums are 2 and 5 and the reduced total is 7.
    result.VowelSum = DigitSum(vowelDigits);
    result.ConsonantSum = DigitSum(otherDigits);
    result.ReducedTotal = ReduceKeepMaster(result.ConsonantSum) + ReduceKeepMaster(result.VowelSum);
}

namespace {

constexpr int kFontPoints = 14;
constexpr int kDateColour = 128;      // dark red
constexpr int kWordColour = 0xFF0000; // blue
constexpr int kTotalColour = 255;     // red
constexpr int kWhite = 0xFFFFFF;
constexpr int kEllipseMargin = 3;

// The table's cells: w wide and h high, rows counted down from a line's top.
class NumerologyCells {
public:
    NumerologyCells(Canvas& canvas, int w, int h) : m_canvas(canvas), m_w(w), m_h(h) {}

    int w() const { return m_w; }
    int h() const { return m_h; }
    // The top of row k of the line whose top is y.
    int rowTop(int y, double k) const { return y + static_cast<int>(Trunc(m_h * k)); }

    // text centred in the cell at (x, top), widened to extra + the text's
    // width when the text is wider than a cell; returns the cell's edges.
    QRect text(int x, int top, const QString& text, int extra) const
    {
        // Text wider than a cell gets its own width plus extra, shared equally between both sides;
        // the returned edges tell the caller how far to move on.
        const QSize size = m_canvas.textExtent(text);
        const int width = size.width() > m_w ? extra + size.width() : m_w;
        m_canvas.textOut(x + (width - size.width()) / 2, top + (m_h - size.height()) / 2, text);
        return RectFromEdges(x, top, x + width, top + m_h);
    }

    // A number in a circle around its cell.
    void circled(int x, int top, const QString& value) const
    {
        const QRect cell = text(x, top, value, 0);
        m_canvas.ellipse(cell.left() - kEllipseMargin, cell.top() - kEllipseMargin,
                         cell.left() + cell.width() + kEllipseMargin,
                         cell.top() + cell.height() + kEllipseMargin);
    }

    void setColour(int colour)
    {
        m_canvas.setFontColor(colour);
        m_canvas.setPen(colour);
    }

private:
    Canvas& m_canvas;
    int m_w;
    int m_h;
};

} // namespace

int DrawNumerology(QPainter& painter, const QRect& rect, const TAllInfoWord& result, double date)
{
    painter.save();
    Canvas canvas(painter);
    canvas.setFont(QStringLiteral("Times New Roman"), kFontPoints);
    canvas.fillRect(rect, kWhite);
    // circled draws the number first and the ellipse over it, so a filled brush would hide the
    // number.
    canvas.setBrushClear();

    const int fontHeight = canvas.fontPixelSize();
    NumerologyCells cells(canvas, static_cast<int>(std::abs(Round(fontHeight / 1.25))), fontHeight);
    const int w = cells.w();
    const int h = cells.h();
    int x = rect.left() + w;
    int y = rect.top() + static_cast<int>(Trunc(h * 0.5));

    // The date line: day, month and year, then their digit sums.
    cells.setColour(kDateColour);
    const QString secondSum = QString::number(DateDigitSum(QStringLiteral("mmddyyyy"), true, date));
    QStringList dateCells = {FormatDateTime(u"d", date),
                             QStringLiteral(" - "),
                             FormatDateTime(u"mm", date),
                             QStringLiteral(" - "),
                             FormatDateTime(u"yyyy", date),
                             QStringLiteral("="),
                             QString::number(DateDigitSum(QStringLiteral("mmddyyyy"), false, date)),
                             QStringLiteral("="),
                             secondSum};
    // A two-digit second sum is reduced further: for 1987-12-29 the line shows 39, 12 and then 3.
    if (secondSum.size() > 1)
        dateCells << QStringLiteral("=") << QString::number(ReduceTwice(secondSum.toInt()));
    int dateX = x;
    for (const QString& cell : dateCells)
        dateX += cells.text(dateX, y, cell, w).width();

    // The words.
    y += static_cast<int>(Trunc(h * 1.25));
    cells.setColour(kWordColour);
    for (const TPalabraCompleta& word : result.Words) {
        const int letters = static_cast<int>(word.All.Letters.size());
        // Twelve cells stay free on the right for the totals after the last word. With w = 16 and
        // a width of 480, a five-letter word (80) still fits at offset 208, since 288 is not less
        // than 288. A word too long for an empty line is not split; it runs on from the left
        // margin.
        if (rect.width() - 12 * w < letters * w + (x - rect.left())) {
            y += static_cast<int>(Trunc(h * 6.5)) + 1;
            x = rect.left() + w;
        }
        const int middle = x + (letters / 2) * w;
        cells.circled(middle, cells.rowTop(y, 0.65), QString::number(DigitSum(word.Vowels.Values)));
        cells.circled(middle, cells.rowTop(y, 5.55), QString::number(DigitSum(word.Others.Values)));
        for (const QChar c : word.All.Letters) {
            cells.text(x, cells.rowTop(y, 3), QString(c), 0);
            cells.text(x, cells.rowTop(y, IsVowel(c) ? 2 : 4), LetterValue(c), 0);
            x += w;
        }
        x += w;
    }

    // The sums of the whole name.
    if (!result.Words.empty())
        x -= w;
    // Each word leaves x one cell past its end, which has just been taken back, so the sign
    // follows the last letter directly; with no words x is still at the left margin.
    cells.text(x, cells.rowTop(y, 2), QStringLiteral("="), 0);
    cells.text(x, cells.rowTop(y, 4), QStringLiteral("="), 0);
    x += w;
    cells.text(x, cells.rowTop(y, 2), QString::number(result.VowelSum), 0);
    cells.text(x, cells.rowTop(y, 4), QString::number(result.ConsonantSum), 0);
    x += 2 * w;
    cells.text(x, cells.rowTop(y, 2), QStringLiteral("="), 0);
    cells.text(x, cells.rowTop(y, 4), QStringLiteral("="), 0);
    x += 2 * w;

    // The reduced totals.
    cells.setColour(kTotalColour);
    cells.text(x, cells.rowTop(y, 2), QString::number(ReduceKeepMaster(result.VowelSum)), 0);
    cells.text(x, cells.rowTop(y, 4), QString::number(ReduceKeepMaster(result.ConsonantSum)), 0);
    cells.text(x, cells.rowTop(y, 5), QStringLiteral("----"), 0);
    // ReducedTotal is a sum of two reduced numbers and needs reducing again: sums of 29 and 11
    // become 11 + 11 = 22, which stays as a master number.
    cells.text(x, cells.rowTop(y, 6), QString::number(ReduceKeepMaster(result.ReducedTotal)), 0);
    painter.restore();
    // The last block ends with the totals' last row and the circles of the
    // lower sums; below it the margin the date line has above.
    const int bottom = std::max(cells.rowTop(y, 6) + h, cells.rowTop(y, 5.55) + h + kEllipseMargin);
    return bottom + static_cast<int>(Trunc(h * 0.5)) - rect.top();
}
