#pragma once

#include <QString>
#include <QStringList>

// Small routines shared by the whole program: angles reduced, split and
// written as degrees, minutes and seconds, house numbers, two-digit numbers,
// the quadrant arc tangent of the coordinate conversions, text replacement
// and splitting, the repair of decimal separators in number texts and the
// listing of files by a mask. They keep no state. The routines that fill
// and select list and combo boxes are in model/forms/KSTR_ListHelpers.h.

// ---------------------------------------------------------------------------
// Angles

// Reduces an angle to 0-360 degrees: x - trunc(x / 360) x 360, plus 360
// when x <= 0 (so -30 gives 330, a negative multiple of 360 gives 360 and a
// positive one 0); an angle within 0.001 of zero gives 0.00001 instead.
// Inputs just below 0 give values just below 360.
double NormalizeDeg(double x);

// The sign (0 Aries .. 11 Pisces) of a longitude in degrees. Every sign index
// computed from a longitude goes through here: the result is always 0-11.
// 360 (what NormalizeDeg gives for negative multiples of 360) is the end of
// Pisces, 11; a value outside 0-360 is first reduced modulo 360; NaN gives 0.
int SignOfLongitude(double lon);

// An angle split into degrees, minutes, seconds and thousandths of a second.
struct DegreesSplit {
    int Degrees = 0;     // whole degrees (within the sign when split with the sign)
    int Minutes = 0;     // 0-59
    int Seconds = 0;     // 0-59
    int Thousandths = 0; // 0-999 thousandths of a second
    int Sign = 0;        // sign index 0-11 when split with the sign, else 0
    int Signum = 1;      // 1 for x >= 0, -1 below
};

// Splits abs(x). withSign: the sign index is taken out and Degrees counts
// within the sign, both from the angle reduced to 0-360 as SignOfLongitude
// reduces it (400 is 10° of Taurus, 720 0° of Aries, 360 30° of Pisces). Without thousandths, thousandths above 500 raise the
// seconds; without seconds, seconds above 30 raise the minutes (exactly 30
// are dropped). Carries run into the minutes and degrees but never into the
// sign index: 29° 59' 59.6" of a sign gives 30° 0' 0" in the same sign.
DegreesSplit SplitDegrees(bool withSign, bool withSeconds, bool withThousandths, double x);

// The angle as text: "12° 34'" and, with seconds, " 56\"" or, with
// thousandths too, " 56.7\"" (thousandths printed without leading zeros).
// Neither the angle's sign nor the zodiac sign is written.
QString FormatDegrees(bool withSign, bool withSeconds, bool withThousandths, double x);

// degrees + minutes / 60 + seconds / 3600, computed in extended precision and
// returned as a single.
float DmsToDegrees(float seconds, float minutes, float degrees);

// House number as text: roman "I" .. "XII" for 1-12 (empty for any other
// number); otherwise the decimal text cut to its first 4 characters.
QString HouseNumberText(unsigned number, bool roman);

// The decimal text of n with "0" in front when n is 9 or less (-5 gives "0-5").
QString PadTwoDigits(int n);

// The angle of the point (x, y) in radians: atan(y / x) plus 2π for x > 0 and
// y <= 0, plus π for x < 0; π/2 or -π/2 for x = 0. Callers never pass the origin.
long double QuadrantArcTan(long double y, long double x);

// v >= 1: 1 - frac(v); otherwise -(1 - frac(abs(v))). Used on the argument of
// an arc sine when abs(v) >= 1.
long double FoldUnitInterval(long double v);

// ---------------------------------------------------------------------------
// Texts

// Replaces every occurrence of oldText (case-sensitive): the first one is
// replaced and the search starts again, so that text the replacement forms
// with its neighbours is replaced too, until oldText no longer occurs. When
// newText itself contains oldText that would never end, so the text is then
// replaced in one left-to-right pass. An empty oldText changes nothing.
QString ReplaceAllText(const QString& text, const QString& oldText, const QString& newText);

// How often sub occurs in text (non-overlapping); 0 when either is empty.
int CountSubstring(const QString& sub, const QString& text);

// Takes the first piece off text: with p the 1-based position of separator
// in text, returns the first p characters (the piece and the separator's
// first character) and deletes p + 1 characters from the front (the piece,
// the separator and the character after it). Without the separator the
// result is empty and the first character of text is deleted. Taking apart
// "12° 34' 56\"" with "°", "'" and "\"" gives "12°", "34'" and "56\"".
QString NextToken(QString& text, const QString& separator);

// The program's decimal separator (numbers are written with ".").
inline constexpr QChar kDecimalSeparator = u'.';

// Repairs the decimal separator of a number text: when text does not contain
// separator but contains the other one of "." and ",", the first occurrence
// of the other becomes separator; otherwise text is returned unchanged.
QString NormalizeDecimalSeparator(const QString& text, QChar separator = kDecimalSeparator);

// ---------------------------------------------------------------------------
// File listings

// True when name matches a file mask as the desktop's file dialogs match
// them: "*" any run of characters, "?" any one character, everything else
// itself, without regard to case.
bool MatchesFileMask(const QString& name, const QString& mask);

// The names (with extension) of the files in folder that match mask, sorted
// without regard to case (positions in such lists are stored in the
// settings, so their order must not depend on the file system). An empty
// list when the folder does not exist.
QStringList ListFilesByMask(const QString& folder, const QString& mask);
