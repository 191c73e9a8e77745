/*
 * Parses an INI file into a preamble and a list of sections, answers lookups from memory and
 * writes the text back. Each line keeps its raw form beside the parsed key and value: lookups use
 * the parsed parts, while toText() joins the raw ones, so untouched lines keep their spacing and
 * comments. The typed readers go through findEntry() and the typed writers through WriteString(),
 * which must keep both forms in step. Changes set m_modified and reach the disk only with
 * UpdateFile().
 */
#include "platform/IniFile.h"

#include "platform/FileUtil.h"
#include "platform/KestruneError.h"
#include "platform/Numbers.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString unquoted(const QString& value)
{
    // The length test keeps a lone quote character from serving as both opening and closing quote.
    // Two quotes give an empty string, and a pair that does not match is returned unchanged.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{
    // A missing or unreadable file (a folder, a named pipe) reads as empty.
    QByteArray bytes;
    // After a failed read the object stays empty but usable, with "\n" as line end, and
    // UpdateFile() can still write to the path.
    try {
        bytes = ReadWholeFile(m_path);
    } catch (const KestruneError&) {
        return;
    }
    const QString text = DecodeUtf8OrCp1252(bytes);
    // One "\r\n" anywhere decides for the whole file, so a file with mixed line ends is written
    // back with "\r\n" throughout.
    if (text.contains(QLatin1String("\r\n")))
        m_lineEnd = QStringLiteral("\r\n");

    const QStringList lines = text.split(QLatin1Char('\n'));
    // Splitting "a=1\n" gives "a=1" and an empty piece. That last piece is not a line, and
    // counting it would add a blank line at each save.
    const qsizetype count = lines.size() - (text.endsWith(QLatin1Char('\n')) ? 1 : 0);
    // Null until the first header, which sends lines to the preamble. It points into m_sections,
    // whose storage may move when it grows, so it is set again after each push_back.
    Section* current = nullptr;
    for (qsizetype i = 0; i < count; ++i) {
        QString rawLine = lines[i];
        if (rawLine.endsWith(QLatin1Char('\r')))
            rawLine.chop(1);
        const QString trimmed = rawLine.trimmed();
        // Headers are tested before "=", so "[a=b]" opens a section. "[ Main ] ; note" is named
        // "Main" and keeps its full text as header. A "[" without "]" falls through and may still
        // be an entry.
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']'))) {
            m_sections.push_back(
                {trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1).trimmed(), rawLine, {}});
            current = &m_sections.back();
            continue;
        }
        Line line;
        // The first "=" divides the line, so "a=b=c" has key "a" and value "b=c". Lines such as
        // "=5", " =5" and "; a=1" do not count as entries and are kept only as raw text.
        const qsizetype eq = rawLine.indexOf(QLatin1Char('='));
        if (eq > 0 && !trimmed.startsWith(QLatin1Char(';')) && !rawLine.left(eq).trimmed().isEmpty()) {
            line.isEntry = true;
            line.key = rawLine.left(eq).trimmed();
            line.value = rawLine.mid(eq + 1).trimmed();
        }
        line.raw = rawLine;
        (current ? current->lines : m_preamble).push_back(std::move(line));
    }
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    for (const Section& s : m_sections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    for (Section& s : m_sections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

// Only the first section of the name is searched, so a key found only in a later section of the
// same name is not seen. Entries in the preamble are not reachable either.
const IniFile::Line* IniFile::findEntry(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    if (!s)
        return nullptr;
    for (const Line& line : s->lines)
        if (line.isEntry && sameName(line.key, key))
            return &line;
    return nullptr;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const Line* line = findEntry(section, key);
    return line ? unquoted(line->value) : def;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    const Line* line = findEntry(section, key);
    if (!line)
        return def;
    const auto v = TryStrToInt(unquoted(line->value));
    // The range is checked before the cast, so 3000000000 gives def instead of a changed number.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return def;
    return static_cast<int>(*v);
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    // The default travels as 1 or 0 and comes back unchanged when ReadInteger() falls back to it.
    // A word such as "yes" is not an integer and gives def as well.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const QString& section, const QString& key, double def) const
{
    const Line* line = findEntry(section, key);
    if (!line)
        return def;
    return StrToFloatAnySepDef(unquoted(line->value), def);
}

std::optional<double> IniFile::ReadFloatStrict(const QString& section, const QString& key, double def) const
{
    const Line* line = findEntry(section, key);
    if (!line)
        return def;
    // Trimmed again because quotes protect inner blanks: a quoted " 1.5 " still has them after
    // unquoting. A value of only quotes or blanks counts as empty and gives def.
    const QString text = unquoted(line->value).trimmed();
    if (text.isEmpty())
        return def;
    return TryStrToFloatAnySep(text);
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // A value cannot hold a line break in this format; it would start a new line.
    QString clean = value;
    // Each character is replaced on its own, so "a\r\nb" becomes "a", two blanks and "b".
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));

    Section* s = findSection(section);
    if (!s) {
        m_sections.push_back({section, QLatin1Char('[') + section + QLatin1Char(']'), {}});
        s = &m_sections.back();
    }
    for (Line& line : s->lines) {
        if (line.isEntry && sameName(line.key, key)) {
            // An equal value leaves the line and m_modified alone. The stored value still has its
            // quotes, so writing x over a quoted "x" counts as a change and drops them.
            if (line.value != clean) {
                line.value = clean;
                // The file's spelling of the key is kept, but blanks around "=" are not: writing 2
                // to "Key = 1" gives "Key=2".
                line.raw = line.key + QLatin1Char('=') + clean;
                m_modified = true;
            }
            return;
        }
    }
    // A new key goes after the section's last entry, before trailing blank lines.
    auto pos = s->lines.end();
    // The walk back passes blank lines and stops at an entry or a comment. With "a=1", "; note"
    // and a blank line, the new key lands after "; note", and the gap before the next section
    // stays.
    while (pos != s->lines.begin() && !(pos - 1)->isEntry && (pos - 1)->raw.trimmed().isEmpty())
        --pos;
    Line line;
    line.isEntry = true;
    line.key = key;
    line.value = clean;
    line.raw = key + QLatin1Char('=') + clean;
    s->lines.insert(pos, std::move(line));
    m_modified = true;
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    WriteString(section, key, FloatToText(value));
}

bool IniFile::SectionExists(const QString& section) const { return findSection(section) != nullptr; }

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    return findEntry(section, key) != nullptr;
}

QStringList IniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    // Repeated keys are listed as often as they occur, although lookups see only the first.
    if (const Section* s = findSection(section))
        for (const Line& line : s->lines)
            if (line.isEntry)
                keys << line.key;
    return keys;
}

QStringList IniFile::ReadSections() const
{
    QStringList names;
    for (const Section& s : m_sections)
        names << s.name;
    return names;
}

QStringList IniFile::ReadSectionValues(const QString& section) const
{
    QStringList values;
    if (const Section* s = findSection(section))
        for (const Line& line : s->lines)
            if (line.isEntry)
                values << line.key + QLatin1Char('=') + unquoted(line.value);
    return values;
}

void IniFile::EraseSection(const QString& section)
{
    // Every section of that name goes, as the platform's routine does.
    const auto before = m_sections.size();
    std::erase_if(m_sections, [&](const Section& s) { return sameName(s.name, section); });
    if (m_sections.size() != before)
        m_modified = true;
}

void IniFile::DeleteKey(const QString& section, const QString& key)
{
    Section* s = findSection(section);
    if (!s)
        return;
    for (auto it = s->lines.begin(); it != s->lines.end(); ++it) {
        // Only the first match goes, so a later line with the same key becomes the one that is
        // read. Erasing invalidates the iterator, which is why the method returns at once.
        if (it->isEntry && sameName(it->key, key)) {
            s->lines.erase(it);
            m_modified = true;
            return;
        }
    }
}

QString IniFile::toText() const
{
    QString out;
    // Every line gets a line end, including the last, so a file that ended without one gains it
    // when saved.
    auto emitLines = [&](const std::vector<Line>& lines) {
        for (const Line& line : lines)
            out += line.raw + m_lineEnd;
    };
    emitLines(m_preamble);
    for (const Section& s : m_sections) {
        out += s.header + m_lineEnd;
        emitLines(s.lines);
    }
    return out;
}

void IniFile::UpdateFile()
{
    WriteFileAtomically(m_path, toText().toUtf8());
    // Cleared only after the write succeeded; when it throws, isModified() still reports the
    // pending changes.
    m_modified = false;
}
