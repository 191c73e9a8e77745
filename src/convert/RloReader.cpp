/*
 * Turns the bytes of an .rlo file into records in RloLists and a report of what was skipped,
 * dropped or ignored. feed joins the blocks into lines, endLine counts them, processLine cuts a
 * line into fields, and ParseRecord builds one record from them with the value readers. A value
 * reader that fails throws LineDrop, which processLine catches, so a bad value costs its own line
 * and reading goes on. The cut pieces are views into the line's bytes and are held in members that
 * the next line refills. Blocks must be fed in file order, and finish called after the last one.
 */
#include "convert/RloReader.h"

#include "platform/DayCount.h"
#include "platform/FileUtil.h"
#include "platform/KestruneError.h"
#include "platform/Numbers.h"
#include "platform/Progress.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

namespace convert {
namespace {

// Compared with the raw bytes before any decoding. A text that itself holds one of these bytes is
// cut there too, which moves every later piece one place on.
constexpr char kFieldSep = '\xE2'; // "â"
constexpr char kSubSep = '\xDF';   // "ß"
constexpr char kPartSep = '\xEA';  // "ê"
constexpr char kIdSep2 = '$';      // the second id list of an 'N' record

// Fields each kind has in the file (the last 'N' field is there but not read).
int ExpectedFields(char kind)
{
    // The kind byte is not counted: a 'P' line with its three 0xE2 bytes has two fields, the id
    // and the name. processLine uses the count to warn about extra fields; a missing one shows up
    // later, when its reader asks for it.
    switch (kind) {
    case 'L': return 8;
    case 'I': return 14;
    case 'N': return 10;
    default: // 'P', 'G', 'E'
        return 2;
    }
}
constexpr int kAddressSubFields = 8;
constexpr int kEventParts = 6;

// A line that cannot be read: thrown by the value readers, caught per line.
struct LineDrop {
    // Spanish text for the user, starting with the place of the bad value; processLine adds the
    // line's warnings to it.
    QString reason;
};

// Where a value sits in its line, for the messages: a field, a sub-field of
// it, or a part of one of its events. field -1 is the line itself.
struct Where {
    int field = -1;
    const char* fieldName = nullptr;
    int sub = -1; // sub-field, or the part of an event when event > 0
    const char* subName = nullptr;
    int event = 0; // the event's number in its list (1-based), 0 for none

    // For field 12 "eventos", event 2, sub 4 "Date" this gives "campo 12 (eventos), evento 2,
    // parte 4 (Date)". Fields and sub-fields are numbered from 0, events from 1.
    QString text() const
    {
        if (field < 0)
            return QStringLiteral("la línea");
        QString s = QStringLiteral("campo %1").arg(field);
        if (fieldName)
            s += QStringLiteral(" (%1)").arg(QLatin1String(fieldName));
        if (event > 0)
            s += QStringLiteral(", evento %1").arg(event);
        if (sub >= 0) {
            s += (event > 0 ? QStringLiteral(", parte %1") : QStringLiteral(", subcampo %1")).arg(sub);
            if (subName)
                s += QStringLiteral(" (%1)").arg(QLatin1String(subName));
        }
        return s;
    }
    Where withSub(int index, const char* name = nullptr) const
    {
        Where w = *this;
        w.sub = index;
        w.subName = name;
        return w;
    }
};

// A piece of a line as the user would read it: decoded, and cut when long.
QString Shown(std::string_view bytes)
{
    // Counted in bytes: Windows-1252 has one byte per character, so the cut cannot split one.
    // fromRawData does not copy, so the bytes must stay in place until they are decoded.
    constexpr size_t kMax = 40;
    QString text =
        DecodeCp1252(QByteArray::fromRawData(bytes.data(), qsizetype(std::min(bytes.size(), kMax))));
    if (bytes.size() > kMax)
        text += QStringLiteral("...");
    return QStringLiteral("\"%1\"").arg(text);
}

// The cast matters where char is signed: 0xE2 would otherwise be a negative number and not the
// byte's code.
QChar SeparatorChar(char sep) { return QChar(Cp1252ToUnicode(static_cast<unsigned char>(sep))); }

// The pieces of a text cut at a separator: piece k lies between the k-th
// and the (k+1)-th separator.
struct Pieces {
    // Views into the text given to Cut, valid only while those bytes stay where they are.
    std::vector<std::string_view> parts;
    std::string_view before; // text before the first separator (all of it when there is none)
    std::string_view after;  // text after the last separator

    int size() const { return int(parts.size()); }
    bool has(int k) const { return k < size(); }
};

// Tests for empty pieces just as readIdList and readEvents do when they skip them, so the room
// they reserve is what they fill. A piece of blanks counts as non-empty.
int NonEmpty(const Pieces& p)
{
    return int(std::count_if(p.parts.begin(), p.parts.end(), [](std::string_view s) { return !s.empty(); }));
}

// With the separator "ß", "aß1ßß2ßb" gives before "a", the parts "1", "" and "2", and after "b".
// The empty piece is kept, so that the pieces behind it keep their index. A text with one
// separator has no parts, just a before and an after.
void Cut(std::string_view text, char sep, Pieces& out)
{
    // clear keeps the vector's capacity, so refilling the same Pieces line after line seldom
    // allocates.
    out.parts.clear();
    out.after = {};
    size_t pos = text.find(sep);
    // Without a separator pos is npos, and substr then takes the whole text.
    out.before = text.substr(0, pos);
    if (pos == std::string_view::npos)
        return;
    ++pos;
    for (;;) {
        const size_t next = text.find(sep, pos);
        if (next == std::string_view::npos) {
            out.after = text.substr(pos);
            return;
        }
        out.parts.push_back(text.substr(pos, next - pos));
        pos = next + 1;
    }
}

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A decimal integer: optional blanks around, an optional sign, digits only.
std::optional<int> ParseInt(std::string_view s)
{
    s = Trimmed(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // The sign is already taken off, but from_chars accepts a '-' of its own: without this test
    // "+-5" would be read as -5.
    if (s.empty() || s.front() < '0' || s.front() > '9')
        return std::nullopt;
    int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be used up: "12a" stops at the "a" and is refused, and so is a number
    // too long for 64 bits.
    if (ec != std::errc() || ptr != s.data() + s.size())
        return std::nullopt;
    if (negative)
        value = -value;
    // Read in 64 bits so that the sign can be applied before the range test: "-2147483648" passes,
    // "2147483648" does not.
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return int(value);
}

// The piece is returned with its blanks, so a message shows it as it is in the file. Blanks alone
// count as empty.
std::string_view Value(const Pieces& p, int k, const Where& where)
{
    if (!p.has(k))
        throw LineDrop{QStringLiteral("%1: falta").arg(where.text())};
    if (Trimmed(p.parts[k]).empty())
        throw LineDrop{QStringLiteral("%1: está vacío").arg(where.text())};
    return p.parts[k];
}

int ReadInt(const Pieces& p, int k, const Where& where)
{
    const std::string_view s = Value(p, k, where);
    if (const auto v = ParseInt(s))
        return *v;
    throw LineDrop{QStringLiteral("%1: %2 no es un número entero").arg(where.text(), Shown(s))};
}

uint8_t ReadByte(const Pieces& p, int k, const Where& where)
{
    // Read as an int first, so that 256 is refused with a message and does not wrap to 0.
    const int v = ReadInt(p, k, where);
    if (v < 0 || v > 255)
        throw LineDrop{QStringLiteral("%1: %2 no está entre 0 y 255").arg(where.text()).arg(v)};
    return uint8_t(v);
}

// A real number as TryStrToFloatAnySep reads it (either decimal separator).
std::optional<double> ParseReal(std::string_view s)
{
    // Plain digits, "." and "-" read the same either way: read them here,
    // without making a text of them first.
    if (s.find_first_not_of("0123456789.-") == std::string_view::npos) {
        double value = 0;
        // from_chars ignores the locale and takes "." as the decimal point. It must use the whole
        // text: "1-2" stops at the second "-" and goes on to the general reader below.
        const auto [ptr, ec] =
            std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
        if (ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(value))
            return value;
    }
    // Latin-1 gives one character per byte and leaves digits, signs and separators as they are.
    return TryStrToFloatAnySep(QString::fromLatin1(s.data(), qsizetype(s.size())));
}

double ReadReal(const Pieces& p, int k, const Where& where)
{
    const std::string_view s = Value(p, k, where);
    if (const auto v = ParseReal(s))
        return *v;
    throw LineDrop{QStringLiteral("%1: %2 no es un número").arg(where.text(), Shown(s))};
}

// A stored day count; a date outside the dates the program handles (the
// years -9999 to 9999, platform/DayCount.h) drops the line.
double ReadDate(const Pieces& p, int k, const Where& where)
{
    const double v = ReadReal(p, k, where);
    // ReadReal has already thrown if piece k is missing, so the message can index parts[k].
    if (!IsSupportedDayCount(v))
        throw LineDrop{QStringLiteral("%1: %2 no es una fecha entre los años %3 y %4")
                           .arg(where.text(), Shown(p.parts[k]))
                           .arg(kFirstSupportedYear)
                           .arg(kLastSupportedYear)};
    return v;
}

// A text; a missing piece gives an empty text.
QString ReadText(const Pieces& p, int k)
{
    // Unlike the number readers this does not throw, so a line that lacks just its closing text
    // fields is kept, with those texts empty.
    if (!p.has(k) || p.parts[k].empty())
        return QString();
    return DecodeCp1252(QByteArray::fromRawData(p.parts[k].data(), qsizetype(p.parts[k].size())));
}

} // namespace

class RloReader::Impl {
public:
    Impl(RloLists& lists, RloReport& report) : m_lists(lists), m_report(report)
    {
        // Whatever the caller's lists held is gone from here on. ReadRLOFile and ReadRLOBytes
        // therefore pass lists of their own and move them out at the end.
        m_lists.clear();
        m_report.clear();
    }

    void feed(const char* p, qsizetype size);
    void finish();

private:
    void keep(const char* b, const char* e);
    void endLine(const char* b, const char* e);
    void processLine(std::string_view line);
    void noteEncoding(std::string_view line);
    void ParseRecord(char kind);

    // Reports text outside the pieces, and pieces beyond the expected count
    // (-1: any count), as ignored text of the line.
    void checkPieces(const Pieces& p, char sep, int expected, const Where& where, size_t keptBefore = 0);
    // Held back until the fate of the line is known: a kept line reports each warning as ignored
    // text, a dropped one joins them to its reason.
    void warn(const QString& text) { m_warnings.push_back(text); }

    void readData(TData& d) const;
    void readAddress(int k, const char* name, TLugar& a);
    void readIdList(int k, const char* name, char sep, std::vector<int>& ids);
    void readEvents(int k, std::vector<TEvento>& events);

    // Held by reference: both must outlive the reader, which writes to them until finish.
    RloLists& m_lists;
    RloReport& m_report;
    // endLine raises it before the line is looked at, so the first line is 1; empty and skipped
    // lines count too, and the numbers match those of a text editor.
    int m_line = 0;

    // Line assembly across blocks.
    QByteArray m_pending;    // the start of a line whose end is in a later block
    bool m_afterCr = false;  // the last block ended with CR: a leading LF belongs to it
    bool m_overlong = false; // the line being assembled is longer than kMaxRloLineBytes

    // Encoding evidence: lines with bytes above 0x7F that are, or are not, valid UTF-8.
    int m_utf8Lines = 0;
    int m_nonUtf8Lines = 0;

    // The pieces of the current line, one set per level (reused).
    Pieces m_fields, m_sub, m_ids, m_events, m_parts;
    std::vector<QString> m_warnings;
};

void RloReader::Impl::feed(const char* p, qsizetype size)
{
    const char* end = p + size;
    // An empty block leaves the flag set, so an LF that arrives in a later block is still skipped.
    if (m_afterCr && p < end) {
        m_afterCr = false;
        if (*p == '\n')
            ++p;
    }
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* stop = nl ? nl : end;
        // Looked for just up to the LF, so the nearer of the two ends the line.
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(stop - p)));
        const char* eol = cr ? cr : nl;
        if (!eol) {
            keep(p, end);
            return;
        }
        // keep empties m_pending when a line grows too long, so m_overlong is tested as well:
        // otherwise the tail of such a line would be read as a new record.
        if (m_pending.isEmpty() && !m_overlong) {
            endLine(p, eol);
        } else {
            keep(p, eol);
            // keep may just have found the line too long; the range is then empty and endLine goes
            // by m_overlong.
            endLine(m_pending.constData(), m_pending.constData() + m_pending.size());
            m_pending.clear();
        }
        p = eol + 1;
        // CR LF is one line end. A CR as the last byte of the block leaves the question to the
        // next feed.
        if (*eol == '\r') {
            if (p == end)
                m_afterCr = true;
            else if (*p == '\n')
                ++p;
        }
    }
}

void RloReader::Impl::finish()
{
    // An overlong last line has nothing pending but must still be counted and reported. A file
    // that ends with a line end adds no extra line.
    if (!m_pending.isEmpty() || m_overlong) {
        endLine(m_pending.constData(), m_pending.constData() + m_pending.size());
        m_pending.clear();
    }
    m_report.Lines = m_line;
    // Lines of plain ASCII are in neither count, so a file of them gives 0 > 0, false; a tie is
    // false too.
    m_report.LooksLikeUtf8 = m_report.HasUtf8Bom || m_utf8Lines > m_nonUtf8Lines;
}

void RloReader::Impl::keep(const char* b, const char* e)
{
    if (m_overlong)
        return;
    // Tested before the append, so m_pending does not grow past the limit however long the line
    // is. A line of exactly the limit is kept.
    if (m_pending.size() + (e - b) > kMaxRloLineBytes) {
        m_overlong = true;
        m_pending.clear();
        return;
    }
    m_pending.append(b, e - b);
}

void RloReader::Impl::endLine(const char* b, const char* e)
{
    ++m_line;
    // The flag covers lines gathered by keep, the length those read straight from a block. The
    // flag is cleared here so that the next line starts fresh.
    if (m_overlong || e - b > kMaxRloLineBytes) {
        m_overlong = false;
        m_report.add(m_line, 0, RloIssue::SkippedLine,
                     QStringLiteral("la línea tiene más de %1 MiB y no se lee").arg(kMaxRloLineBytes >> 20));
        return;
    }
    processLine(std::string_view(b, size_t(e - b)));
}

// Gathers evidence for the report and changes nothing in how texts are decoded. In a Windows-1252
// line, a separator 0xE2 followed by a digit is already invalid UTF-8, so such lines count against
// it.
void RloReader::Impl::noteEncoding(std::string_view line)
{
    if (IsValidUtf8(QByteArray::fromRawData(line.data(), qsizetype(line.size())))) {
        if (std::any_of(line.begin(), line.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            ++m_utf8Lines;
    } else {
        ++m_nonUtf8Lines;
    }
}

void RloReader::Impl::processLine(std::string_view line)
{
    // The mark must go before the kind is read, as the kind is the line's first byte. Lines are
    // assembled by now, so a mark split between two blocks is found too.
    if (m_line == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") {
        m_report.HasUtf8Bom = true;
        line.remove_prefix(3);
    }
    noteEncoding(line);
    // Empty lines, and blanks or an end-of-file mark (Ctrl+Z) alone, are no records.
    if (line.find_first_not_of(" \t\x1A") == std::string_view::npos)
        return;
    const char kind = line.front();
    // strchr also finds the terminating zero of its string, so a line that starts with a zero byte
    // needs the second test.
    if (!std::strchr("PLGIEN", kind) || kind == '\0') {
        m_report.add(m_line, 0, RloIssue::SkippedLine,
                     QStringLiteral("tipo de registro desconocido: la línea empieza por %1")
                         .arg(Shown(line.substr(0, 1))));
        return;
    }
    m_warnings.clear();
    Cut(line, kFieldSep, m_fields);
    // The 1 lets the kind byte stand before the first separator; anything more there is reported.
    checkPieces(m_fields, kFieldSep, ExpectedFields(kind), Where{}, 1);
    // ParseRecord adds a record to its list after its last field is read, so a dropped line leaves
    // nothing behind.
    try {
        ParseRecord(kind);
    } catch (const LineDrop& drop) {
        QString reason = drop.reason;
        // What was noticed before the failure often explains it (a text
        // that holds a separator byte shifts every later field).
        for (const QString& w : m_warnings)
            reason += QStringLiteral("; ") + w;
        m_report.add(m_line, kind, RloIssue::DroppedLine, reason);
        return;
    }
    for (const QString& w : m_warnings)
        m_report.add(m_line, kind, RloIssue::IgnoredText, w);
}

// Gives warnings only and drops nothing. A 'P' line with three fields warns that it has 3 in place
// of 2; too few pieces are left to the value readers.
void RloReader::Impl::checkPieces(const Pieces& p, char sep, int expected, const Where& where,
                                  size_t keptBefore)
{
    const bool textBefore = p.before.size() > keptBefore;
    const bool textAfter = !p.after.empty();
    const bool extra = expected >= 0 && p.size() > expected;
    if (!textBefore && !textAfter && !extra)
        return;
    const QString sepText = QStringLiteral("\"%1\"").arg(SeparatorChar(sep));
    const QString prefix = where.field < 0 ? QString() : where.text() + QStringLiteral(": ");
    // The texts go in with a single arg call, so a "%1" inside text from the file is not taken for
    // a placeholder.
    if (textBefore)
        warn(QStringLiteral("%1texto antes del primer separador %2 ignorado: %3")
                 .arg(prefix, sepText, Shown(p.before.substr(keptBefore))));
    if (textAfter)
        warn(QStringLiteral("%1texto después del último separador %2 ignorado: %3")
                 .arg(prefix, sepText, Shown(p.after)));
    if (extra) {
        const QString unit = where.field < 0   ? QStringLiteral("campos")
                             : where.event > 0 ? QStringLiteral("partes")
                                               : QStringLiteral("subcampos");
        warn(QStringLiteral("%1 tiene %2 %3 en lugar de %4 y los de más se ignoran (¿algún texto contiene el "
                            "carácter %5?)")
                 .arg(where.text())
                 .arg(p.size())
                 .arg(unit)
                 .arg(expected)
                 .arg(sepText));
    }
}

// Fields 0 and 1 are the same in each kind. Line is kept in the record because RenumberIds names
// records by it in its own reports.
void RloReader::Impl::readData(TData& d) const
{
    d.Line = m_line;
    d.Id = ReadInt(m_fields, 0, Where{0, "Id"});
    d.Nombre = ReadText(m_fields, 1);
}

// The place id and ValidMail are required, so an empty field drops the line as a missing one does:
// it has no sub-field 0. The other six may be empty or absent.
void RloReader::Impl::readAddress(int k, const char* name, TLugar& a)
{
    const Where where{k, name};
    if (!m_fields.has(k))
        throw LineDrop{QStringLiteral("%1: falta").arg(where.text())};
    Cut(m_fields.parts[k], kSubSep, m_sub);
    checkPieces(m_sub, kSubSep, kAddressSubFields, where);
    a.Id_LugarGeo = ReadInt(m_sub, 0, where.withSub(0, "Id_LugarGeo"));
    a.Dir = ReadText(m_sub, 1);
    a.Tel = ReadText(m_sub, 2);
    a.Cel = ReadText(m_sub, 3);
    a.Fax = ReadText(m_sub, 4);
    a.Web = ReadText(m_sub, 5);
    a.ValidMail = ReadInt(m_sub, 6, where.withSub(6, "ValidMail"));
    a.Mail = ReadText(m_sub, 7);
}

// A missing or empty list is no failure and adds nothing. "ß3ßß5ß" adds 3 and 5, and the 5 is
// named sub-field 2 in a message, as the skipped piece still counts. A piece of blanks is not
// skipped: ReadInt drops the line.
void RloReader::Impl::readIdList(int k, const char* name, char sep, std::vector<int>& ids)
{
    if (!m_fields.has(k))
        return;
    const Where where{k, name};
    Cut(m_fields.parts[k], sep, m_ids);
    checkPieces(m_ids, sep, -1, where);
    ids.reserve(ids.size() + size_t(NonEmpty(m_ids)));
    for (int i = 0; i < m_ids.size(); ++i) {
        if (!m_ids.parts[i].empty())
            ids.push_back(ReadInt(m_ids, i, where.withSub(i)));
    }
}

// m_events is still being walked while m_parts is refilled for each event, so the two levels need
// sets of their own.
void RloReader::Impl::readEvents(int k, std::vector<TEvento>& events)
{
    if (!m_fields.has(k))
        return;
    Cut(m_fields.parts[k], kSubSep, m_events);
    checkPieces(m_events, kSubSep, -1, Where{k, "eventos"});
    events.reserve(events.size() + size_t(NonEmpty(m_events)));
    for (const std::string_view sub : m_events.parts) {
        if (sub.empty())
            continue;
        TEvento e;
        // Numbered in file order with empty sub-fields left out. The number stays with the event
        // when ParseRecord sorts by date, so messages from RenumberIds still point to its place in
        // the file.
        e.Id = int(events.size()) + 1;
        e.Line = m_line;
        const Where where{k, "eventos", -1, nullptr, e.Id};
        Cut(sub, kPartSep, m_parts);
        checkPieces(m_parts, kPartSep, kEventParts, where);
        e.Nombre = ReadText(m_parts, 0);
        e.Id_LugarGeo = ReadInt(m_parts, 1, where.withSub(1, "Id_LugarGeo"));
        e.HasData = ReadByte(m_parts, 2, where.withSub(2, "HasData"));
        e.Is_Hora = ReadByte(m_parts, 3, where.withSub(3, "Is_Hora"));
        e.Date = ReadDate(m_parts, 4, where.withSub(4, "Date"));
        e.Is_GMT = ReadInt(m_parts, 5, where.withSub(5, "Is_GMT"));
        // Reached when all six parts were read; a bad number or date in one event drops the whole
        // line, not just that event.
        events.push_back(std::move(e));
    }
}

// Each record is owned by a unique_ptr until it is pushed, so a LineDrop thrown halfway frees it.
// Values are read in file order, and the first bad one gives the reason.
void RloReader::Impl::ParseRecord(char kind)
{
    const Pieces& f = m_fields;
    switch (kind) {
    case 'P': {
        auto c = std::make_unique<TPais>();
        readData(*c);
        m_lists.Countries.push_back(std::move(c));
        break;
    }
    case 'G':
    case 'E': {
        auto d = std::make_unique<TData>();
        readData(*d);
        (kind == 'G' ? m_lists.PersonGroups : m_lists.ERecords).push_back(std::move(d));
        break;
    }
    case 'L': {
        auto l = std::make_unique<TLugar_Geo>();
        readData(*l);
        l->Id_Pais = ReadInt(f, 2, Where{2, "Id_Pais"});
        l->Spare = ReadInt(f, 3, Where{3});
        l->TZ = ReadReal(f, 4, Where{4, "TZ"});
        l->Lat = ReadReal(f, 5, Where{5, "Lat"});
        l->Lon = ReadReal(f, 6, Where{6, "Lon"});
        l->DescLugarGeo = ReadText(f, 7);
        m_lists.Places.push_back(std::move(l));
        break;
    }
    case 'I': {
        auto p = std::make_unique<TPersona>();
        readData(*p);
        p->Apellido = ReadText(f, 2);
        p->BirthPlace = ReadInt(f, 3, Where{3, "BirthPlace"});
        p->HasBirthData = ReadByte(f, 4, Where{4, "HasBirthData"});
        p->Is_Hora = ReadByte(f, 5, Where{5, "Is_Hora"});
        p->BirthDate = ReadDate(f, 6, Where{6, "BirthDate"});
        p->Is_GMT = ReadInt(f, 7, Where{7, "Is_GMT"});
        p->Sexo = ReadInt(f, 8, Where{8, "Sexo"});
        readAddress(9, "Home", p->Home);
        readAddress(10, "Work", p->Work);
        readIdList(11, "grupos", kSubSep, p->Groups);
        readEvents(12, p->Events);
        // Done once all events have their numbers. Being stable, it leaves events that compare
        // equal in file order.
        std::stable_sort(p->Events.begin(), p->Events.end(),
                         [](const TEvento& a, const TEvento& b) { return CompareEventoFecha(a, b) < 0; });
        p->Observacion = ReadText(f, 13);
        m_lists.Persons.push_back(std::move(p));
        break;
    }
    case 'N': {
        auto n = std::make_unique<TNegocio>();
        readData(*n);
        n->Number = ReadInt(f, 2, Where{2});
        n->Flag = ReadByte(f, 3, Where{3});
        n->Value = ReadReal(f, 4, Where{4});
        readAddress(5, nullptr, n->Address);
        readIdList(6, nullptr, kSubSep, n->IdList);
        readIdList(7, nullptr, kIdSep2, n->IdList2);
        // These events stay in file order; just those of an 'I' record are sorted.
        readEvents(8, n->Events);
        m_lists.NRecords.push_back(std::move(n));
        break;
    }
    default: break;
    }
}

RloReader::RloReader(RloLists& lists, RloReport& report) : m_impl(std::make_unique<Impl>(lists, report)) {}

// Defined here, where Impl is complete: unique_ptr needs that to delete it, and the header only
// declares the class.
RloReader::~RloReader() = default;

void RloReader::feed(const char* data, qsizetype size) { m_impl->feed(data, size); }

void RloReader::finish() { m_impl->finish(); }

void ReadRLOBytes(const QByteArray& bytes, RloLists& lists, RloReport& report)
{
    // Filled apart from the caller's lists, which are replaced once the whole input has been read.
    RloLists read;
    RloReport found;
    RloReader reader(read, found);
    reader.feed(bytes.constData(), bytes.size());
    reader.finish();
    lists = std::move(read);
    report = std::move(found);
}

void ReadRLOFile(const QString& path, RloLists& lists, RloReport& report, IProgress* progress)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    // Only a regular file: a named pipe would keep the converter waiting.
    QFile file;
    const QFileInfo info(path);
    // Tested ahead of the general case to give folders their own message. A path that does not
    // exist passes both tests and is left to OpenRegularFile, whose error is rethrown with the
    // path in front.
    if (info.isDir())
        throw KestruneError(QStringLiteral("No se puede abrir el archivo %1: es una carpeta").arg(shownPath));
    if (info.exists() && !info.isFile())
        throw KestruneError(
            QStringLiteral("No se puede abrir el archivo %1: no es un archivo de datos").arg(shownPath));
    try {
        OpenRegularFile(file, path);
    } catch (const KestruneError& e) {
        throw KestruneError(QStringLiteral("No se puede abrir el archivo %1: %2").arg(shownPath, e.text()));
    }
    constexpr qint64 kBlock = qint64(1) << 20;
    NullProgress noProgress;
    // Rounded up, so a last partial block has its step: 2.5 MiB makes 3, an empty file 0.
    ProgressScope scope(progress ? *progress : noProgress, int((file.size() + kBlock - 1) / kBlock),
                        QStringLiteral("Leyendo %1").arg(QFileInfo(path).fileName()));
    RloLists read;
    RloReport found;
    RloReader reader(read, found);
    // Left uninitialized because feed is given just the n bytes that read has filled.
    QByteArray block(kBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(block.data(), kBlock);
        // Thrown before the moves below, so records already read are discarded and the caller's
        // lists and report stay as they were.
        if (n < 0)
            throw KestruneError(
                QStringLiteral("No se puede leer el archivo %1: %2").arg(shownPath, file.errorString()));
        if (n == 0)
            break;
        reader.feed(block.constData(), qsizetype(n));
        scope->step();
    }
    reader.finish();
    lists = std::move(read);
    report = std::move(found);
}

} // namespace convert
