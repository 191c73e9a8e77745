#pragma once

#include "convert/Comun_Data.h"

#include "platform/KestruneError.h"

#include <QString>

#include <cstdint>

class IProgress;

// Writing the records read from an older contact file into a new contacts
// database (".rlv"), through the contacts side's schema.
//
// The records must be renumbered first (RenumberAllIds): the rows of each
// table are written in list order with the record's id as key, so that the
// keys run 1..n and the links written from the ids (places to countries,
// persons to groups and places) hold.
//
// The new file is built as a unique temporary file in the target's folder,
// inside one transaction, and renamed over the target only when it is
// complete. On any failure (or a cancel) the temporary file is removed and
// an existing target is left exactly as it was.
namespace convert {

// The description of the event groups of a new file: keys 1 and 2.
inline constexpr char kGrupoNatal[] = "Natal";
inline constexpr char kGrupoEvento[] = "Evento";

// Characters of Observacion kept in the Personas row when the person has a
// birth event; the rest goes into the birth event's description.
inline constexpr int kObservacionChars = 8000;

// Thrown when the progress reports that the user asked to stop.
class ConversionCancelled : public KestruneError {
public:
    ConversionCancelled() : KestruneError(QStringLiteral("Conversión cancelada")) {}
};

// True when an address is worth a LugaresHW row: it names a place, or has
// any of Dir, Tel, Cel, Fax, Web, Mail, or its ValidMail is 1.
bool LugarHasData(const TLugar& address);

// The ValidMail written for an address: 0 without a mail address, 3 (not
// checked) for a mail address whose state was 0, else the state read.
int StoredValidMail(const TLugar& address);

// A day count without its milliseconds: the same day, hour, minute and
// second (before 1899-12-30 the time of day counts away from zero).
// hadMs tells whether there were any (to the millisecond).
double DayCountWithoutMs(double dayCount, bool& hadMs);

// The time a conversion took: "<total minutes> min <seconds> seg"
// (3,725,000 ms is "62 min 5 seg").
QString ElapsedText(int64_t ms);

// Writes the lists into a new contacts database at target. birthName names
// every birth event. progress is started once per table, with the table's
// label and row count, and stepped once per row with the text
// "<label>. <i> de <n>"; when it reports Cancelled() the writing stops with
// ConversionCancelled. Other failures throw KestruneError with the reason
// (for a person, which one: "Error con <name> : <i>").
void WriteRlvFile(const RloLists& lists, const QString& target, const QString& birthName,
                  IProgress& progress);

} // namespace convert
