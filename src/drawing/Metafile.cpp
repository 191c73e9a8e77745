/*
 * Converts between a picture and the bytes of a metafile. Writing builds the bitmap first, wraps
 * it in drawing records and puts the file header together last, because the header states the
 * total size and the largest record. Reading walks the chain of records and hands the tail of a
 * bitmap record to DecodeDib, which checks sizes before it touches pixels. Both directions share
 * the record numbers and use little-endian helpers, so the host's byte order does not matter.
 */
#include "drawing/Metafile.h"

#include <QtEndian>

#include <cstdint>

namespace {

// Record functions.
constexpr quint16 kMetaEof = 0x0000;
constexpr quint16 kSetMapMode = 0x0103;
constexpr quint16 kSetWindowOrg = 0x020B;
constexpr quint16 kSetWindowExt = 0x020C;
constexpr quint16 kStretchDib = 0x0F43;
constexpr quint16 kDibStretchBlt = 0x0B41;
constexpr quint16 kSetDibToDev = 0x0D33;

constexpr quint16 kMapAnisotropic = 8;
constexpr quint32 kSrcCopy = 0x00CC0020;
constexpr quint16 kDibRgbColors = 0;
// Nine 16-bit words; the header states its own length in words, hence the division by two where it
// is written and checked.
constexpr int kHeaderBytes = 18;
constexpr int kBitmapInfoBytes = 40;
// Bounds the sides of a decoded bitmap, which also makes it possible to negate a negative height
// without overflow.
constexpr int kMaxSide = 32767;

void put16(QByteArray& out, quint16 v)
{
    out += char(v & 0xFF);
    out += char(v >> 8);
}

// The low half goes first: 0x00CC0020 is written as the bytes 20 00 CC 00.
void put32(QByteArray& out, quint32 v)
{
    put16(out, quint16(v & 0xFFFF));
    put16(out, quint16(v >> 16));
}

// A record: its size in 16-bit words, its function, its parameters.
void putRecord(QByteArray& out, quint16 function, const QByteArray& params)
{
    // The 3 counts the size field (two words) and the function (one). The parameters must have an
    // even number of bytes: two bytes give a record of 4 words.
    put32(out, quint32(3 + params.size() / 2));
    put16(out, function);
    out += params;
}

// The three readers do not check the position; the caller has to make sure that the bytes are
// there.
quint16 get16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 get32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
qint32 getS32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<qint32>(b.constData() + at); }

// The image of a DIB (info header, colour table, bits) at dib[0..size).
QImage DecodeDib(const QByteArray& dib)
{
    if (dib.size() < kBitmapInfoBytes)
        return {};
    const quint32 headerSize = get32(dib, 0);
    // A header longer than 40 bytes is accepted; its further fields are passed over, because the
    // palette is looked for at headerSize.
    if (headerSize < kBitmapInfoBytes || headerSize > quint32(dib.size()))
        return {};
    const qint32 width = getS32(dib, 4);
    const qint32 rawHeight = getS32(dib, 8);
    const int bits = get16(dib, 14);
    const quint32 compression = get32(dib, 16);
    const quint32 used = get32(dib, 32);
    if (width <= 0 || width > kMaxSide || rawHeight == 0 || rawHeight < -kMaxSide || rawHeight > kMaxSide)
        return {};
    // A negative height means that the first stored row is the top one.
    const bool topDown = rawHeight < 0;
    const int height = topDown ? -rawHeight : rawHeight;
    // BI_RGB, or BI_BITFIELDS read as the usual byte order of 32-bit pixels.
    if (compression != 0 && !(compression == 3 && bits == 32))
        return {};
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return {};
    qsizetype at = headerSize;
    if (compression == 3 && headerSize == kBitmapInfoBytes)
        at += 12; // the three masks follow a plain info header
    std::vector<QRgb> palette;
    if (bits <= 8) {
        // A count of zero stands for the full table, 256 entries at 8 bits.
        const quint32 count = used != 0 ? used : (1u << bits);
        if (count > 256 || at + qsizetype(count) * 4 > dib.size())
            return {};
        // An entry is blue, green, red and an unused byte.
        for (quint32 i = 0; i < count; ++i, at += 4)
            palette.push_back(qRgb(uchar(dib[at + 2]), uchar(dib[at + 1]), uchar(dib[at])));
    }
    // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, which take 12 bytes.
    const qsizetype stride = ((qsizetype(width) * bits + 31) / 32) * 4;
    // With all rows known to be present, the loops below need no further bounds checks.
    if (at + stride * height > dib.size())
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uchar*>(dib.constData() + at + stride * y);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(topDown ? y : height - 1 - y));
        for (int x = 0; x < width; ++x) {
            switch (bits) {
            case 24: line[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
            case 32: line[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]); break;
            default: {
                const int perByte = 8 / bits;
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0.
                const int shift = 8 - bits * (x % perByte + 1);
                const size_t index = (row[x / perByte] >> shift) & ((1 << bits) - 1);
                // A palette may be shorter than the pixels' range; an index beyond it gives black.
                line[x] = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
            }
            }
        }
    }
    return image;
}

} // namespace

QByteArray ImageToWmf(const QImage& source)
{
    if (source.isNull())
        return {};
    // One known format lets the loop below read each scan line as QRgb values.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    // Rounded up to four bytes: a width of 5 gives 15 bytes of pixels and a stride of 16.
    const int stride = (w * 3 + 3) / 4 * 4;

    QByteArray dib;
    dib.reserve(kBitmapInfoBytes + qsizetype(stride) * h);
    put32(dib, kBitmapInfoBytes);
    put32(dib, quint32(w));
    put32(dib, quint32(h)); // positive: rows bottom-up
    put16(dib, 1);          // planes
    put16(dib, 24);         // bits per pixel
    put32(dib, 0);          // BI_RGB
    put32(dib, quint32(stride * h));
    put32(dib, 0); // pixels per metre, x and y: not given
    put32(dib, 0);
    put32(dib, 0); // colours used, important
    put32(dib, 0);
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            dib += char(qBlue(line[x]));
            dib += char(qGreen(line[x]));
            dib += char(qRed(line[x]));
        }
        for (int pad = w * 3; pad < stride; ++pad)
            dib += '\0';
    }

    QByteArray records;
    QByteArray p;
    put16(p, kMapAnisotropic);
    putRecord(records, kSetMapMode, p);
    p.clear();
    put16(p, 0); // y, then x: parameters are written in reverse order
    put16(p, 0);
    putRecord(records, kSetWindowOrg, p);
    p.clear();
    put16(p, quint16(h));
    put16(p, quint16(w));
    putRecord(records, kSetWindowExt, p);
    p.clear();
    put32(p, kSrcCopy);
    put16(p, kDibRgbColors);
    for (const int v : {h, w, 0, 0, h, w, 0, 0}) // source h, w, y, x; destination h, w, y, x
        put16(p, quint16(v));
    p += dib;
    // The same sum as in putRecord. The other records carry at most two parameters, so this one is
    // the largest.
    const quint32 largest = quint32(3 + p.size() / 2);
    putRecord(records, kStretchDib, p);
    putRecord(records, kMetaEof, {});

    QByteArray wmf;
    wmf.reserve(kHeaderBytes + records.size());
    put16(wmf, 1); // in memory
    put16(wmf, kHeaderBytes / 2);
    put16(wmf, 0x0300);
    put32(wmf, quint32((kHeaderBytes + records.size()) / 2));
    put16(wmf, 0); // objects
    put32(wmf, largest);
    put16(wmf, 0);
    wmf += records;
    return wmf;
}

QImage WmfToImage(const QByteArray& wmf)
{
    qsizetype at = 0;
    if (wmf.size() >= 22 && get32(wmf, 0) == 0x9AC6CDD7)
        at = 22; // a placeable header before the metafile header
    if (wmf.size() < at + kHeaderBytes)
        return {};
    const quint16 type = get16(wmf, at);
    const quint16 headerWords = get16(wmf, at + 2);
    if ((type != 1 && type != 2) || headerWords != kHeaderBytes / 2)
        return {};
    at += kHeaderBytes;
    while (at + 6 <= wmf.size()) {
        const quint32 words = get32(wmf, at);
        const quint16 function = get16(wmf, at + 4);
        // A size below 3 words could not cover the record's own head, and a size of 0 would keep
        // the loop in place for ever. A record that runs past the end stops the walk too.
        if (function == kMetaEof || words < 3 || qsizetype(words) * 2 > wmf.size() - at)
            break;
        const qsizetype params = at + 6;
        const qsizetype end = at + qsizetype(words) * 2;
        qsizetype dibAt = -1;
        // Skips the raster operation (4 bytes), the colour use (2) and eight 16-bit coordinates
        // (16).
        if (function == kStretchDib)
            dibAt = params + 4 + 2 + 16;
        else if (function == kDibStretchBlt && words > 3 + 2 + 8)
            dibAt = params + 4 + 16; // the form with a DIB (the short form without one has 9 words less)
        else if (function == kSetDibToDev)
            dibAt = params + 2 + 16;
        if (dibAt >= 0 && dibAt < end) {
            // A bitmap that does not decode is passed over, and the walk goes on to the next
            // record.
            const QImage image = DecodeDib(wmf.mid(dibAt, end - dibAt));
            if (!image.isNull())
                return image;
        }
        at = end;
    }
    return {};
}
