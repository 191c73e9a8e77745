#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

// Rounding as the original desktop platform did it. One helper each; every
// caller that rounds a drawing coordinate or a displayed value goes here.

// Round to the nearest integer, halves to even (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
// A value that is not a number or does not fit an int64 throws KestruneError
// ("Invalid floating point operation").
int64_t Round(double x);

// Cut toward zero (-2.7 -> -2); the same error as Round.
int64_t Trunc(double x);

// Fractional part with the sign of x (Frac(-2.25) = -0.25).
double Frac(double x);

// a * b / c with a 64-bit intermediate, rounded to the nearest integer with
// halves away from zero. Gives -1 when c is 0 or the result does not fit in
// an int (as the system routine it stands in for).
int MulDiv(int a, int b, int c);

// Reads a number text written with either "." or "," as decimal separator
// (surrounding blanks allowed, C locale otherwise). Returns nullopt for an
// empty or malformed text, or one that is not finite.
std::optional<double> TryStrToFloatAnySep(const QString& text);
// The same for the bytes of a text (ASCII blanks around it allowed), for
// readers that get the text as bytes, such as an SQL function.
std::optional<double> TryStrToFloatAnySepBytes(std::string_view text);

// As above, but throws KestruneError("'<text>' is not a valid floating point value")
// for a text that cannot be read.
double StrToFloatAnySep(const QString& text);

// As above, but gives fallback for a text that cannot be read.
double StrToFloatAnySepDef(const QString& text, double fallback);

// Integer text (optional sign, decimal digits; "$" for hexadecimal), nullopt otherwise.
std::optional<int64_t> TryStrToInt(const QString& text);

// The shortest text that reads back as exactly x, with "." as decimal
// separator and independent of the locale ("0.1", "36526.5", "-1.25", "1e-05").
QString FloatToText(double x);

// Fixed number of decimals with "." (Format("%.*f") in the C locale).
QString FloatToFixed(double x, int decimals);
