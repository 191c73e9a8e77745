#pragma once

#include "convert/Comun_Data.h"

#include <QString>

#include <array>
#include <vector>

// What reading and renumbering an older contact file found wrong, line by
// line, so that nothing is lost silently: the converter shows the summary
// before it writes anything and lets the user go on or cancel.
namespace convert {

enum class RloIssue {
    DroppedLine,       // a line of a known kind that could not be read: its record is not converted
    SkippedLine,       // a line of no known kind (or one longer than kMaxRloLineBytes)
    IgnoredText,       // the line was read, but some of its text lies outside the fields it has
    DuplicateId,       // a record whose id an earlier record of its kind already has
    DanglingReference, // a reference that names no record: it becomes -1 (or the entry is removed)
};
inline constexpr int kRloIssueCount = 5;

// The kinds of record that are renumbered, in the numbering of RenumberIds.
enum class RloKind {
    Countries = 0,
    Places = 1,
    PersonGroups = 2,
    Persons = 3,
};

struct RloDiagnostic {
    int Line = 0;  // line of the file, 1-based
    char Kind = 0; // the line's kind letter ('P', 'L', 'G', 'I', 'E', 'N'), 0 when it has none
    RloIssue Issue = RloIssue::DroppedLine;
    QString Reason; // for the user, in Spanish
};

struct RloReport {
    // The diagnostics in the order found (reading, then renumbering). Only
    // the first kMaxKept are kept; the counts below count all of them.
    static constexpr int kMaxKept = 10000;
    std::vector<RloDiagnostic> Diagnostics;
    std::array<int, kRloIssueCount> Counts{};
    std::array<int, 4> DanglingByKind{}; // by RloKind: references to a missing record of that kind

    int Lines = 0;              // lines in the file
    bool HasUtf8Bom = false;    // the file starts with a UTF-8 byte-order mark (skipped)
    bool LooksLikeUtf8 = false; // the file reads as UTF-8, not Windows-1252

    void add(int line, char kind, RloIssue issue, const QString& reason);
    int count(RloIssue issue) const { return Counts[static_cast<int>(issue)]; }
    void clear() { *this = RloReport(); }
};

// The summary shown before the conversion writes: what was read, what was
// not converted and every problem (at most maxPerIssue lines of each).
QString RloSummaryText(const RloReport& report, const RloLists& lists, int maxPerIssue = 20);

} // namespace convert
