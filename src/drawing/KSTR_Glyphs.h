#pragma once

#include <QChar>
#include <QString>

#include <array>

// Character codes of the glyph fonts. "KSTRFont" draws signs, points,
// aspects, motion marks and the human figure; "KSTRArabiga" the glyphs of
// the user points. A code is the byte the chart setups and the aspect and
// points files store; the font holds its glyph at the Unicode character
// that Windows-1252 decodes the byte to (the same character for every code
// below 0x80 and from 0xA0 up).

// Points 0-20 in point order (Sun .. Part of Fortune); the user points
// 21-32 have no glyph of their own here ("*").
inline constexpr std::array<char16_t, 33> GlyphChars = {
    0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x60, 0x54, 0x61, 0x56, 0x5B, 0x57, 0xE1, 0xD1, 0xD0, 0xCF,
    0x58, 0x59, 0x5A, 0x65, u'*', u'*', u'*', u'*', u'*', u'*', u'*', u'*', u'*', u'*', u'*', u'*',
};

// Motion marks 0 retrograde, 1 stationary, 2 direct (a display entry's
// Motion below 3; 3 is direct without a mark).
inline constexpr std::array<char16_t, 3> MotionMarks = {u'{', u'|', u'z'};

// The glyph of sign 0-11 (Aries '@' .. Pisces 'K').
inline QChar SignGlyph(int sign) { return QChar(char16_t(64 + sign)); }

// The glyph of point index 0-32 as a text.
inline QString PointGlyphText(int index)
{
    return (index >= 0 && index < int(GlyphChars.size())) ? QString(QChar(GlyphChars[index])) : QString();
}

// The human figure drawn in a wheel's centre.
inline constexpr char16_t kHumanFigureGlyph = u')';

// The aspect glyphs: codes 0xB6-0xC7. The two wide ones are measured with a
// blank after them.
inline constexpr char16_t kFirstAspectGlyph = 0xB6;
inline constexpr char16_t kLastAspectGlyph = 0xC7;
inline bool IsWideAspectGlyph(const QString& icon)
{
    return icon == QStringLiteral("\u00C4") || icon == QStringLiteral("\u00C3");
}

// Codes of "KSTRArabiga" that the user points' glyph list offers:
// 65-126, 130-140, 145-156, 161-172, 174-255 (Windows-1252 bytes).
inline bool IsArabicPartCode(int code)
{
    return (code >= 65 && code <= 126) || (code >= 130 && code <= 140) || (code >= 145 && code <= 156) ||
           (code >= 161 && code <= 172) || (code >= 174 && code <= 255);
}
