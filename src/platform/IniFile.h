#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// An INI file with the semantics of the desktop platform the program's files
// come from:
// - section and key names are compared without regard to case;
// - "key=value" lines; the key and the value are trimmed; a value enclosed in
//   matching single or double quotes is read without them;
// - no escaping, no quoting on write, no list parsing: commas, semicolons and
//   backslashes are plain text;
// - the first section and the first key of a name win when names repeat;
// - lines that are not key=value (comments, blanks) are kept as they are.
// The file is held in memory; writes change only their own line and are put
// on disk by UpdateFile(), atomically. Files are read as UTF-8, or as
// Windows-1252 when they are not valid UTF-8, and written as UTF-8 with the
// line ends they were read with ("\n" for a new file).
class IniFile {
public:
    // Reads path when it exists; a missing file is an empty INI file.
    explicit IniFile(QString path);

    const QString& fileName() const { return m_path; }

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // Integer text (decimal, or hexadecimal with "$" or "0x"); def when empty or malformed.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // An integer: 0 is false, any other value true; def when missing or malformed.
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    // A number with "." or ","; def when empty or malformed.
    double ReadFloat(const QString& section, const QString& key, double def) const;
    // A number with "." or ","; def when the key is missing or empty, nullopt
    // when the text is not a number (for readers that must refuse a bad file).
    std::optional<double> ReadFloatStrict(const QString& section, const QString& key, double def) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);    // "1" / "0"
    void WriteFloat(const QString& section, const QString& key, double value); // "." separator

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSection(const QString& section) const; // the keys, in file order
    QStringList ReadSections() const;                      // the section names, in file order
    // "key=value" lines of a section, values as read by ReadString.
    QStringList ReadSectionValues(const QString& section) const;
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

    bool isModified() const { return m_modified; }
    // Writes the file atomically (temporary file and rename). Throws KestruneError.
    void UpdateFile();
    // The text UpdateFile() writes.
    QString toText() const;

private:
    struct Line {
        QString raw;   // the line as it is written to disk
        QString key;   // trimmed; empty for lines that are not key=value
        QString value; // trimmed, quotes kept
        bool isEntry = false;
    };
    struct Section {
        QString name;
        QString header; // the "[name]" line as written to disk
        std::vector<Line> lines;
    };

    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    const Line* findEntry(const QString& section, const QString& key) const;

    QString m_path;
    std::vector<Line> m_preamble; // lines before the first section
    std::vector<Section> m_sections;
    QString m_lineEnd = QStringLiteral("\n");
    bool m_modified = false;
};
