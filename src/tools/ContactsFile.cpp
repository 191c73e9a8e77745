/*
 * Reads and writes the contacts text file and works out the orb and duration texts of a contact.
 * Reading decodes the whole file, splits it into lines and hands each one that is not empty to
 * readLine, stopping at the first that fails. Writing builds the whole text before the file is
 * touched. Both directions take the order of the numbers from numberFields, which keeps them in
 * step.
 */
#include "tools/ContactsFile.h"

#include "contacts/RLV_Formatting.h"
#include "model/KSTR_Helpers.h"
#include "platform/DayCount.h"
#include "platform/FileUtil.h"
#include "platform/KestruneError.h"
#include "platform/Numbers.h"
#include "platform/TextCodec.h"
#include "tools/DateTimeText.h"

#include <QFileInfo>
#include <QStringList>

#include <cmath>

namespace {

constexpr int kNumberFields = 9;

// The number fields of a contact in file order.
std::array<double*, kNumberFields> numberFields(TContactoObject& c)
{
    // The pointers lead into c itself, so readLine stores through them and they last no longer
    // than c. The three dates must stay in front, because readLine checks dates by position.
    return {&c.DateEntry, &c.DateExact, &c.DateExit, &c.LonTarget, &c.Aspecto,
            &c.LonHit,    &c.LonEntry,  &c.LonExact, &c.LonExit};
}

// The first three number fields are the entry, exact and exit dates.
constexpr int kDateFields = 3;

// The contact of one line; false when a number piece cannot be read or a
// value is out of range: a date outside the supported dates, an angle that
// is not finite (a damaged or hand-made line the views could not place).
bool readLine(const QString& line, TContactoObject& c)
{
    // Pieces: the texts before each ";", then one empty piece.
    QStringList pieces = line.split(QLatin1Char(';'));
    // "A;1;2" splits into "A", "1" and "2"; clearing the last leaves an empty piece 2, which fails
    // as a number. A line without ";" has just one piece, so its Desc is cleared and the loop
    // below never runs.
    pieces.last().clear();
    c.Desc = pieces[0];
    const std::array<double*, kNumberFields> fields = numberFields(c);
    for (int k = 1; k < pieces.size() && k <= kNumberFields; ++k) {
        const std::optional<double> value = TryStrToFloatAnySep(pieces[k]);
        // On failure c may already hold some of its numbers, so the caller must drop it.
        if (!value || !std::isfinite(*value))
            return false;
        if (k <= kDateFields && !IsSupportedDayCount(*value))
            return false;
        *fields[std::size_t(k - 1)] = *value;
    }
    return true;
}

} // namespace

ContactsFileRead ReadContactsFile(const QString& path)
{
    ContactsFileRead read;
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const KestruneError&) {
        read.Unreadable = true;
        read.Error = FormatError::messageFor(path);
        return read;
    }
    const QStringList lines = DecodeUtf8OrCp1252(bytes).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // The CR goes before the empty test, so a blank line ending in CR LF is skipped as well.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        TContactoObject c;
        // Set from the line counter, not from the size of Contacts, so skipped lines leave gaps in
        // the indexes.
        c.Index = i;
        if (!readLine(line, c)) {
            read.BadLine = i;
            read.Error = FormatError::messageFor(path);
            return read;
        }
        read.Contacts.push_back(c);
    }
    return read;
}

QByteArray ContactsFileText(const std::vector<TContactoObject>& contacts)
{
    QString text;
    for (const TContactoObject& c : contacts) {
        QString desc = c.Desc;
        desc.replace(QLatin1Char(';'), QLatin1Char(','));
        // Line breaks would split the record: CR is dropped and LF becomes a space, so "a;b", CR
        // LF, "c" is written as "a,b c".
        desc.remove(QLatin1Char('\r'));
        desc.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text += desc + QLatin1Char(';');
        // numberFields needs an object it can change, and c is const here.
        TContactoObject copy = c;
        for (const double* value : numberFields(copy))
            text += FloatToFixed(*value, 10) + QLatin1Char(';');
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

void WriteContactsFile(const QString& path, const std::vector<TContactoObject>& contacts)
{
    WriteFileAtomically(path, ContactsFileText(contacts));
}

double ContactOrb(double aspect, double lon, double target)
{
    // With aspect 90, lon 350 and target 85, the distance 265 folds to 95 and the orb is 5. With
    // aspect 120 and a separation of 90, -30 wraps to 330 and the second fold gives 30.
    double d = std::fabs(target - lon);
    if (d > 180)
        d = NormalizeDeg(360 - d);
    double r = NormalizeDeg(d - aspect);
    if (r > 180)
        r = NormalizeDeg(360 - r);
    return r;
}

QString FormatDuration(double entry, double exit)
{
    if (entry == 0 || exit == 0)
        return QString();
    const double first = DayCountToLinear(entry);
    const double last = DayCountToLinear(exit);
    const double span = last - first;
    if (span < 0)
        return QString();
    QString text;
    if (span >= 1) {
        const CalendarSpan calendar = CalendarDifference(entry, exit);
        // Counts calendar days touched, not full 24-hour days. From 10.75 to 12.25 the span is
        // 1.5, yet floor(11.25) - 10 + 1 gives 2, for days 10 and 11.
        const double days = std::max(0.0, std::floor(last - 1) - std::floor(first) + 1);
        text = QString::number(calendar.Years) + QStringLiteral(" años ") + QString::number(calendar.Months) +
               QStringLiteral(" meses ") + QString::number(calendar.Days) + QStringLiteral(" días") +
               QLatin1Char('\n') + QString::number(int64_t(days)) + QStringLiteral(" días ");
    }
    // Only the fraction of the span is formatted, as a time of day: a span of 1.5 days ends in 12
    // hours.
    return text + FormatDateTime(u"hh\"h\" nn\"m\" ss\"s\"", span - std::floor(span));
}
