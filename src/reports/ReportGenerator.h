#pragma once

// The generator of report-text families: from chosen signs, points and
// houses it builds the sorted identifiers of whole families of variables
// (a header per sign, point or house) and conditions (point in sign, house
// cusp in sign), and writes them into a report-text database or as a
// skeleton of placeholders for a report template.
//
// Identifiers, with two-digit numbers (repetition rr, sign ss 1-12, point
// kk 1-21, house hh 1-12) and the names of the loaded language:
//   "S"  with variables    01.rr.ss.00.<sign>
//   "P"  with variables    02.rr.kk.00.<point>
//   "C"  with variables    03.rr.hh.00.Casa hh
//   "PS" with conditions   01.rr.ss.kk.<point> en <sign>
//   "P"  with conditions   02.rr.kk.ss.<point> en <sign>
//   "CS" with conditions   01.rr.ss.hh.Casa hh en <sign>
//   "C"  with conditions   03.rr.hh.ss.Casa hh en <sign>
// The condition of an entry is written in the condition language's own
// abbreviations ("Ven = Ari", "C3 = Ari"), whatever the language of the
// names, so that every generated condition compiles.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class ReportTextStore;

// The generator's choices. Points are the generator's 21 check boxes in
// their order: Sol, Lun, Mer, Ven, Mar, Jup, Sat, Ura, Nep, Plu, Nod, Lil,
// Kir, Pol, Cer, Pal, Jun, Ves, Nod S, Tie, Rue (chart points 0-20).
struct GeneratorChoices {
    std::array<bool, 12> Signs{};
    std::array<bool, 21> Points{};
    std::array<bool, 12> Houses{};
    bool S = false, P = false, C = false, PS = false, CS = false;
    int Seg01 = 1, Seg02 = 1, Seg03 = 1; // repetitions 1-20
    bool Variables = true;
    bool Conditions = true;
};

struct GeneratedEntry {
    QString Identificador;
    QString Condicion; // empty for a header entry (a variable only)
};

// The entries, sorted by identifier (without regard to case). signName(s)
// names sign s 1-12, pointName(k) point k 1-21 (the language texts 90 + s
// and 102 + k).
std::vector<GeneratedEntry> BuildGeneratorEntries(const GeneratorChoices& choices,
                                                  const std::function<QString(int)>& signName,
                                                  const std::function<QString(int)>& pointName);

// The condition-language abbreviations of the generator's points (1-21) and
// of the signs (1-12).
QString GeneratorPointAbbreviation(int k);
QString GeneratorSignAbbreviation(int s);

// Writes a Variables row for every entry ("DESCRIPCION " + id, "Texto de
// Salida para ->" + id, IsRTF 1) and a Condiciones row for every entry with
// a condition (its text "[[v:" + id + "]]"), in one transaction. Returns
// the message "%d variables y %d condiciones%sgenerados en %s" with the
// tables' row counts and the file name. Existing rows are not looked at.
QString GenerateIntoBdt(ReportTextStore& store, const std::vector<GeneratedEntry>& entries);

// The paragraphs of the template skeleton: for a header entry an empty
// paragraph and "[[v:" + id + "]]", for any other "[[q:" + id + "]]"; then
// two empty paragraphs.
QStringList GeneratorSkeleton(const std::vector<GeneratedEntry>& entries);
