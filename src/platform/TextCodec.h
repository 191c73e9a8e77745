#pragma once

#include <QByteArray>
#include <QString>

// Text on disk is UTF-8. Files from the older program and hand-made files
// may be in Windows-1252; these helpers tell the two apart and decode either.

// True when bytes form valid UTF-8 (a leading byte-order mark allowed).
bool IsValidUtf8(const QByteArray& bytes);

// The Unicode character that Windows-1252 gives the byte b (bytes without a
// character in that code page, 0x81 0x8D 0x8F 0x90 0x9D, map to U+0081 etc.).
char16_t Cp1252ToUnicode(unsigned char b);

// Windows-1252 bytes to text.
QString DecodeCp1252(const QByteArray& bytes);

// Text to Windows-1252 bytes; characters the code page lacks become '?'.
QByteArray EncodeCp1252(const QString& text);

// UTF-8 when the bytes are valid UTF-8 (a byte-order mark is dropped),
// Windows-1252 otherwise.
QString DecodeUtf8OrCp1252(const QByteArray& bytes);
