#pragma once

// Pictures as Windows metafiles (the 16-bit ".wmf" record format without the
// placeable header), as RTF documents embed them with "\wmetafile8".
//
// A written metafile holds one picture: the map mode MM_ANISOTROPIC, the
// window origin (0, 0) and extent (width, height), one STRETCHDIB record
// that draws the image as a bottom-up 24-bit DIB onto (0, 0, width, height)
// with SRCCOPY, and the end record. Reading takes the first DIB drawn by a
// STRETCHDIB, DIBSTRETCHBLT or SETDIBTODEV record (1, 4, 8, 24 or 32 bits,
// uncompressed) and ignores every other record.

#include <QByteArray>
#include <QImage>

// The picture as a metafile's bytes (empty for a null image).
QByteArray ImageToWmf(const QImage& image);

// The first picture drawn in a metafile; a null image when there is none or
// the bytes are not a metafile (never reads past the bytes given).
QImage WmfToImage(const QByteArray& wmf);
