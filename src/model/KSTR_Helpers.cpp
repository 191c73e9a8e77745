#include "model/KSTR_Helpers.h"

#include "model/KSTR_Records.h"
#include "platform/Numbers.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <vector>

double NormalizeDeg(double x)
{
    if (std::fabs(x) <= 0.001)
        return 0.00001;
    double r = x - std::trunc(x / 360.0) * 360.0;
    // The test is on the input: inputs at or below 0 move up by a circle.
    if (x <= 0)
        r += 360.0;
    return r;
}

int SignOfLongitude(double lon)
{
    if (std::isnan(lon))
        return 0;
    if (lon < 0 || lon > 360) {
        lon -= 360.0 * std::floor(lon / 360.0);
        if (!std::isfinite(lon))
            return 0;
    }
    const int sign = static_cast<int>(lon / 30.0);
    return std::clamp(sign, 0, kSignCount - 1);
}

namespace {

// Minutes and degrees take the carry of a full 60 seconds or minutes.
void carry(DegreesSplit& s)
{
    if (s.Seconds == 60) {
        s.Seconds = 0;
        ++s.Minutes;
    }
    if (s.Minutes == 60) {
        s.Minutes = 0;
        ++s.Degrees;
    }
}

} // namespace

DegreesSplit SplitDegrees(bool withSign, bool withSeconds, bool withThousandths, double x)
{
    DegreesSplit s;
    if (!std::isfinite(x))
        x = 0;
    s.Signum = x >= 0 ? 1 : -1;
    x = std::fabs(x);
    if (withSign && x > 360) {
        // Beyond a circle: the sign, the degrees within it and the rest all
        // from the angle reduced as SignOfLongitude reduces it (360 itself
        // stays the end of Pisces).
        x -= 360.0 * std::floor(x / 360.0);
    }
    s.Sign = withSign ? SignOfLongitude(x) : 0;
    s.Degrees = static_cast<int>(Trunc(x)) - 30 * s.Sign;
    double v = Frac(x) * 60.0;
    s.Minutes = static_cast<int>(Trunc(v));
    v = Frac(v) * 60.0;
    s.Seconds = static_cast<int>(Trunc(v));
    s.Thousandths = static_cast<int>(Trunc(Frac(v) * 1000.0));
    if (!withThousandths) {
        if (s.Thousandths > 500)
            ++s.Seconds;
        s.Thousandths = 0;
        carry(s);
    }
    if (!withSeconds) {
        if (s.Seconds > 30)
            ++s.Minutes;
        s.Seconds = 0;
        carry(s);
    }
    return s;
}

QString FormatDegrees(bool withSign, bool withSeconds, bool withThousandths, double x)
{
    const DegreesSplit s = SplitDegrees(withSign, withSeconds, withThousandths, x);
    QString text = QStringLiteral("%1\u00B0 %2'").arg(s.Degrees).arg(s.Minutes);
    if (withSeconds) {
        if (withThousandths)
            text += QStringLiteral(" %1.%2\"").arg(s.Seconds).arg(s.Thousandths);
        else
            text += QStringLiteral(" %1\"").arg(s.Seconds);
    }
    return text;
}

float DmsToDegrees(float seconds, float minutes, float degrees)
{
    const long double value = static_cast<long double>(degrees) + static_cast<long double>(minutes) / 60.0L +
                              static_cast<long double>(seconds) / 3600.0L;
    return static_cast<float>(value);
}

QString HouseNumberText(unsigned number, bool roman)
{
    static const char* const numerals[] = {"I",   "II",   "III", "IV", "V",  "VI",
                                           "VII", "VIII", "IX",  "X",  "XI", "XII"};
    if (roman) {
        if (number >= 1 && number <= 12)
            return QString::fromLatin1(numerals[number - 1]);
        return QString();
    }
    return QString::number(number).left(4);
}

QString PadTwoDigits(int n)
{
    const QString text = QString::number(n);
    return n <= 9 ? QStringLiteral("0") + text : text;
}

long double QuadrantArcTan(long double y, long double x)
{
    constexpr long double pi = 3.141592653589793238462643383279502884L;
    if (x == 0) {
        if (y > 0)
            return pi / 2;
        if (y < 0)
            return -pi / 2;
        return 0; // the origin has no angle
    }
    const long double a = std::atan(y / x);
    if (x > 0)
        return y > 0 ? a : a + 2 * pi;
    return a + pi;
}

long double FoldUnitInterval(long double v)
{
    if (v >= 1)
        return 1 - (v - std::trunc(v));
    const long double a = std::fabs(v);
    return -(1 - (a - std::trunc(a)));
}

QString ReplaceAllText(const QString& text, const QString& oldText, const QString& newText)
{
    if (oldText.isEmpty() || !text.contains(oldText))
        return text;
    if (newText.contains(oldText)) {
        QString result = text;
        return result.replace(oldText, newText);
    }
    // One pass, in time linear in what is read: the text is read character
    // by character into result, which never holds an occurrence. When the
    // character read completes one, it is the first occurrence of the whole
    // text (no earlier one can start before it), so it is taken off the end
    // of result and the replacement is read next, before the rest of the
    // text, as searching again from the start would find it.
    const qsizetype m = oldText.size();
    const QChar last = oldText.back();
    QString result;
    result.reserve(text.size());
    std::vector<QChar> pending; // characters to read before the text, last one first
    qsizetype next = 0;
    while (!pending.empty() || next < text.size()) {
        QChar c;
        if (!pending.empty()) {
            c = pending.back();
            pending.pop_back();
        } else {
            c = text[next++];
        }
        result += c;
        if (c == last && result.size() >= m && QStringView(result).last(m) == oldText) {
            result.chop(m);
            for (qsizetype i = newText.size() - 1; i >= 0; --i)
                pending.push_back(newText[i]);
        }
    }
    return result;
}

int CountSubstring(const QString& sub, const QString& text)
{
    if (sub.isEmpty() || text.isEmpty())
        return 0;
    QString removed = text;
    removed.remove(sub);
    return static_cast<int>((text.size() - removed.size()) / sub.size());
}

QString NextToken(QString& text, const QString& separator)
{
    const qsizetype p = text.indexOf(separator) + 1; // 1-based, 0 when absent
    const QString piece = text.left(p);
    text.remove(0, p + 1);
    return piece;
}

QString NormalizeDecimalSeparator(const QString& text, QChar separator)
{
    const QChar other = separator == u'.' ? u',' : u'.';
    if (text.contains(separator) || !text.contains(other))
        return text;
    QString repaired = text;
    repaired[repaired.indexOf(other)] = separator;
    return repaired;
}

bool MatchesFileMask(const QString& name, const QString& mask)
{
    // Wildcard matching with one backtrack point: the last "*" seen.
    qsizetype n = 0, m = 0, starMask = -1, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == u'?' || mask[m].toCaseFolded() == name[n].toCaseFolded())) {
            ++m;
            ++n;
        } else if (starMask >= 0) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

QStringList ListFilesByMask(const QString& folder, const QString& mask)
{
    QStringList names;
    const QDir dir(folder);
    if (!dir.exists())
        return names;
    for (const QString& name : dir.entryList(QDir::Files, QDir::NoSort)) {
        if (MatchesFileMask(name, mask))
            names << name;
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}
