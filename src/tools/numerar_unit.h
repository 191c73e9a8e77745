#pragma once

#include <QChar>
#include <QRect>
#include <QString>

#include <vector>

class QPainter;

// The numerology of a name and a date: every letter of the name has a value
// 1-9, the letters split into vowels and the others, their sums reduce to
// one digit keeping the master numbers, and the digits of the date are
// summed and reduced. DrawNumerology lays the result out as a table.

// One variant of a word: the letters kept and their values, one digit per
// letter.
class TPalabra {
public:
    QString Letters; // the letters, upper case but for "ñ"
    QString Values;  // LetterValue of each letter, in order
};

// One word of a name in its three variants.
class TPalabraCompleta {
public:
    TPalabra All;    // every letter
    TPalabra Vowels; // "A", "E", "I", "O", "U" only
    TPalabra Others; // every other letter (digits and "Ñ"/"ñ" included)
};

// The analysis of a whole name.
class TAllInfoWord {
public:
    std::vector<TPalabraCompleta> Words; // the name's words, in order
    int VowelSum = 0;                    // sum of the values of every vowel of the name
    int ConsonantSum = 0;                // sum of the values of every other letter
    int ReducedTotal = 0; // ReduceKeepMaster(ConsonantSum) + ReduceKeepMaster(VowelSum), not reduced itself
};

// The value of a character as one digit: "1"-"9" their own value, letters
// their place in the alphabet (A = 1 .. Z = 26) and "Ñ"/"ñ" 5, each taken
// modulo 9 with 0 read as 9 (J = 1, R = 9, Z = 8); any other character "0".
QString LetterValue(QChar c);

// True for the upper-case vowels "A", "E", "I", "O", "U".
bool IsVowel(QChar c);

// The sum of the decimal digits in text (other characters count nothing).
int DigitSum(const QString& text);

// True for 0, 11, 22, 33 and 44: multiples of 11 not above 44.
bool IsMasterNumber(int n);

// The digit sum of n and, when that is above 9, its digit sum once more (no
// third pass: 199 gives 19, then 10).
int ReduceTwice(int n);

// n when it is a master number; otherwise its digit sum, repeated while the
// result is above 9 and not a master number (29 gives 11, 48 gives 3).
int ReduceKeepMaster(int n);

// The digit sum of the date (its day) written in pattern (FormatDateTime:
// "mmddyyyy" gives "12291987" for 1987-12-29); with secondPass the digit
// sum of that sum's digits.
int DateDigitSum(const QString& pattern, bool secondPass, double date);

// Analyses name into result (cleared first):
// - the acute-accented vowels become plain ones, letters a-z become upper
//   case (not "ñ", which counts all the same), a blank is appended, and
//   every character but blanks, "1"-"9", letters a-z/A-Z and "Ñ"/"ñ" is
//   dropped ("ü", "0" and "-" go); unless keepWhole, a text longer than
//   maxLength is cut to maxLength characters (and a blank appended);
// - every piece between blanks is a word with its three variants;
// - the sums and the reduced total.
void AnalyzeName(bool keepWhole, int maxLength, const QString& name, TAllInfoWord& result);

// Draws the analysis and the date (a stored day count) as a table inside
// rect on a white ground, in "Times New Roman" 14: the date line with its
// digit sums, then each word with its letters, the values of its vowels
// above and of the others below and their circled sums, then the totals.
// Words wrap to a new block when the area's width runs out. Returns the
// height the table takes from rect's top, its margin below included (more
// than rect's height when the name needs more blocks than fit).
int DrawNumerology(QPainter& painter, const QRect& rect, const TAllInfoWord& result, double date);
