#pragma once

#include "platform/LangLibrary.h"

#include <QLocale>
#include <QString>
#include <QStringView>

// Date-time texts by pattern, as the tools' labels, grids and file names
// write them ("mmm-dd-yyyy, hh:mm am/pm", "yyyy-mm-dd [hh:mm]",
// 'hh"h" nn"m" ss"s"').
//
// Pattern letters, without regard to case:
//   d  dd       day of the month, without / with a leading zero
//   ddd dddd    short / long weekday name
//   m  mm       month number, without / with a leading zero; minutes when
//               they follow an hour ("hh:mm")
//   mmm mmmm    short / long month name
//   yy          two-digit year; y, yy: two digits, three or more: four
//   h  hh       hour (12-hour clock when the pattern holds "am/pm" or "a/p")
//   n  nn       minutes
//   s  ss       seconds
//   z  zzz      milliseconds
//   am/pm a/p   "am"/"pm", "a"/"p"
//   "..." '...' text written as it stands
// Any other character is written as it stands. Names are locale's.

// The moment of a stored day count (platform/DayCount.h) written by pattern.
// Month and weekday names are locale's, by default the program's language's.
QString FormatDateTime(QStringView pattern, double stored, const QLocale& locale = NamesLocale());
