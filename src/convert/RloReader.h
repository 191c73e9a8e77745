#pragma once

#include "convert/Comun_Data.h"
#include "convert/RloReport.h"

#include <QByteArray>
#include <QString>

#include <memory>

class IProgress;

// The reader of older contact files (".rlo").
//
// The file is Windows-1252 text, one record per line (CR LF; a lone LF or CR
// and a last line without an end are accepted too). The first byte of a
// line is its kind: 'P' country, 'L' place, 'G' person group, 'I' person,
// 'E' and 'N' records (read, never converted); any other line is skipped.
// A line is cut at the byte 0xE2: field k is the text between the k-th and
// the (k+1)-th 0xE2, so every field is closed by one and text after the last
// belongs to no field. Fields are cut the same way into sub-fields at 0xDF
// (at '$' for the second id list of an 'N' record), and an event sub-field
// into parts at 0xEA. The bytes are cut first and each piece decoded after,
// so the separators are never mistaken for decoded characters.
//
// A line that cannot be read (a bad or missing number, a date out of range)
// is dropped with a diagnostic and the next line is read; text outside the
// fields is reported but does not drop the line.
namespace convert {

// Longest line read; a longer one is skipped and reported.
inline constexpr qsizetype kMaxRloLineBytes = qsizetype(16) << 20;

// Reads an .rlo file in place (read-only) into lists and report, emptied
// first. Throws KestruneError, with the reason, when the file cannot be
// read; lists and report are then left as they were. progress, when given,
// steps once per block read.
void ReadRLOFile(const QString& path, RloLists& lists, RloReport& report, IProgress* progress = nullptr);

// The same for the bytes of a whole file.
void ReadRLOBytes(const QByteArray& bytes, RloLists& lists, RloReport& report);

// The reader behind both: takes the file's bytes in blocks of any size.
class RloReader {
public:
    // Fills lists and report, which it empties first.
    RloReader(RloLists& lists, RloReport& report);
    ~RloReader();
    RloReader(const RloReader&) = delete;
    RloReader& operator=(const RloReader&) = delete;

    // The next block of the file.
    void feed(const char* data, qsizetype size);
    // The end of the file: reads a last line that has no line end.
    void finish();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace convert
