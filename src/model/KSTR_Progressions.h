#pragma once

#include "model/KSTR_Directions.h"
#include "model/KSTR_Records.h"

#include <QString>

#include <functional>
#include <vector>

// The progression table: every direction and progression of a natal event
// towards a target event at once, into the 12 columns of a TDataProg (see
// KSTR_Records.h), with the summary the main window shows beside it.
//
// Columns, each the 33 points ("p" + index) and then the 12 cusps ("c" +
// index, Motion direct): 0 natal ecliptic with the basis cusps (by the first
// wheel's house source: the library's house system for sources 2-14, the
// own cusps otherwise), 1 natal mundane with the divisions, 2 target
// ecliptic with the own cusps, 3 target mundane with the divisions, 4/5
// primary directions, 6/7 secondary progression, 8/9 solar arc, 10/11
// symbolic directions (direct / converse). With the first wheel's source 1
// the divisions are the basis cusps of columns 8-11. The user points 21-32
// of every column are their values on that column (CalcUserPoints).

// The text forms of the summary: the contacts side's (contacts/RLV_Formatting.h),
// handed in by the caller.
struct ProgressionTextFormats {
    std::function<QString(const TEvento&)>
        PersonName; // GetPersonFullName(Id_Persona, IdEvento, without the natal mark)
    std::function<QString(const TEvento&, int format, bool asGMT)> EventDateTime; // FormatEventDateTime
    std::function<QString(bool isSigned, double a, double b)> DateDifference;     // FormatDateDifference
    std::function<QString(double value, int hemisphere)> Angle;                   // FormatAngle
};

// The values the summary shows.
struct ProgressionNotes {
    bool Computed = false;     // the natal chart's Sun was computed (otherwise every column is empty)
    double NatalARMC = 0;      // degrees
    double EventARMC = 0;      // degrees
    double ProgressedARMC = 0; // of the secondary progressed cusps (column 6), degrees
    double PrimaryArc = 0;     // of column 4, degrees
    double SolarArc = 0;       // of column 8, degrees
    double ProgressedDate = 0; // of column 6: stored day count in the natal event's time frame
    double AgeDays = 0;        // target moment minus natal moment in ephemeris time, days
};

// Fills the 12 columns of prog for the natal event towards the target event
// (the event slot eventSlot, which becomes the scratch chart's ProgSlot);
// usage counter 5 counts each run (CountUsage).
// settings: Key, ByHouse, BasisSource (the first wheel's house source) and
// the point options; its ElapsedDays is worked out here. scratch is the
// scratch chart (DataRadixAux): it ends holding the target's chart. Each
// column is cleared first; a column whose calculation failed (a Sun that
// could not be computed, reported once for the whole table) stays empty.
ProgressionNotes CalcProgressions(const TDataEvent& natal, const TDataEvent& target, int eventSlot,
                                  const DirectionSettings& settings,
                                  const std::vector<TInfoPlanetaFijo>& userPoints, TDataRadix& scratch,
                                  TDataProg& prog);

// The summary, its lines joined by "*":
//   the natal person's name
//   natal event's Nombre "-> " date and time " (" universal time ")"
//   target's Nombre "-> " date and time " (" universal time ")"
//   "Edad: " date difference "  = " days (4 decimals) " días"
//   "Fecha DS: " the progressed date in universal time
//   "Arco: DP:" primary arc ", Solar:" solar arc
//   "ARMC: Nat:" natal ", Eve:" target ", DS:" progressed ARMC
// Date and time: formats 15 and 17 (zone) of FormatEventDateTime joined by
// a blank; universal time: format 15 in universal time; angles FormatAngle
// without a hemisphere.
QString ProgressionSummaryText(const ProgressionNotes& notes, const TDataEvent& natal,
                               const TDataEvent& target, const ProgressionTextFormats& formats);

// The summary as the label shows it: each "*" a line break.
QString ProgressionLabelText(const QString& summary);

// Reads and writes DMRdx(): CalcProgressions of event slot natalSlot (the
// slot the chosen person slot feeds) towards event slot eventSlot, with the
// unit's ProgClave, ProfectionByHouse, the first main wheel's house source,
// the main window's point options and user points, into DataProg with the
// scratch chart DataRadixAux; the summary is kept in LastProgressionText.
// Returns the label text; empty (nothing changed) when either slot does
// not exist.
QString CalcProgressions(int natalSlot, int eventSlot, const ProgressionTextFormats& formats);
