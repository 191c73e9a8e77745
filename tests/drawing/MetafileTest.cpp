// Windows metafiles of the RTF pictures: the records as the file format
// lays them out (read back here byte by byte), the picture read back, and
// bytes that are not a metafile refused without reading past them.
#include "drawing/Metafile.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

quint16 W(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 D(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }

QImage Sample(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(40 * x % 256, 70 * y % 256, (x * 13 + y * 7) % 256));
    return image;
}

// A 5 x 3 picture: rows of 15 bytes padded to 16; the records' sizes and
// parameters worked out from the record layouts (sizes in 16-bit words).
TEST(MetafileTest, RecordsOfAStretchedDib)
{
    const QByteArray wmf = ImageToWmf(Sample(5, 3));
    const int dibBytes = 40 + 16 * 3;
    const int stretchWords = 3 + 2 + 1 + 8 + dibBytes / 2;
    const int totalWords = 9 + 4 + 5 + 5 + stretchWords + 3;
    ASSERT_EQ(wmf.size(), 2 * totalWords);

    // Header: in memory, 9 words, version 3.0, size, no objects, largest record.
    EXPECT_EQ(W(wmf, 0), 1);
    EXPECT_EQ(W(wmf, 2), 9);
    EXPECT_EQ(W(wmf, 4), 0x0300);
    EXPECT_EQ(D(wmf, 6), quint32(totalWords));
    EXPECT_EQ(W(wmf, 10), 0);
    EXPECT_EQ(D(wmf, 12), quint32(stretchWords));
    // SETMAPMODE anisotropic; SETWINDOWORG (0, 0); SETWINDOWEXT height 3, width 5.
    EXPECT_EQ(D(wmf, 18), 4u);
    EXPECT_EQ(W(wmf, 22), 0x0103);
    EXPECT_EQ(W(wmf, 24), 8);
    EXPECT_EQ(D(wmf, 26), 5u);
    EXPECT_EQ(W(wmf, 30), 0x020B);
    EXPECT_EQ(W(wmf, 32), 0);
    EXPECT_EQ(W(wmf, 34), 0);
    EXPECT_EQ(W(wmf, 40), 0x020C);
    EXPECT_EQ(W(wmf, 42), 3);
    EXPECT_EQ(W(wmf, 44), 5);
    // STRETCHDIB: SRCCOPY, RGB colours, source and destination rectangles.
    const int s = 46;
    EXPECT_EQ(D(wmf, s), quint32(stretchWords));
    EXPECT_EQ(W(wmf, s + 4), 0x0F43);
    EXPECT_EQ(D(wmf, s + 6), 0x00CC0020u);
    EXPECT_EQ(W(wmf, s + 10), 0);
    const int rects[8] = {3, 5, 0, 0, 3, 5, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(W(wmf, s + 12 + 2 * i), rects[i]) << i;
    // The DIB: 40-byte header, 5 x 3 bottom-up, 24 bits, BI_RGB, image size.
    const int dib = s + 28;
    EXPECT_EQ(D(wmf, dib), 40u);
    EXPECT_EQ(D(wmf, dib + 4), 5u);
    EXPECT_EQ(D(wmf, dib + 8), 3u);
    EXPECT_EQ(W(wmf, dib + 12), 1);
    EXPECT_EQ(W(wmf, dib + 14), 24);
    EXPECT_EQ(D(wmf, dib + 16), 0u);
    EXPECT_EQ(D(wmf, dib + 20), 48u);
    // First stored row is the picture's bottom row, blue first: pixel (0, 2)
    // is (0, 140, 14) and (1, 2) is (40, 140, 27); one pad byte ends the row.
    const auto* bits = reinterpret_cast<const uchar*>(wmf.constData() + dib + 40);
    EXPECT_EQ(bits[0], 14);
    EXPECT_EQ(bits[1], 140);
    EXPECT_EQ(bits[2], 0);
    EXPECT_EQ(bits[3], 27);
    EXPECT_EQ(bits[4], 140);
    EXPECT_EQ(bits[5], 40);
    EXPECT_EQ(bits[15], 0);
    // End record.
    EXPECT_EQ(D(wmf, 2 * totalWords - 6), 3u);
    EXPECT_EQ(W(wmf, 2 * totalWords - 2), 0);
}

TEST(MetafileTest, PictureReadsBack)
{
    for (const QSize size : {QSize(1, 1), QSize(5, 3), QSize(64, 17)}) {
        const QImage image = Sample(size.width(), size.height());
        const QImage back = WmfToImage(ImageToWmf(image));
        ASSERT_EQ(back.size(), size);
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image) << size.width();
    }
    EXPECT_TRUE(ImageToWmf(QImage()).isEmpty());
}

// An 8-bit DIB with a colour table, drawn by DIBSTRETCHBLT, as other
// programs write them.
TEST(MetafileTest, ReadsAnIndexedDibOfAnotherWriter)
{
    auto put16 = [](QByteArray& b, int v) { b += char(v & 0xFF), b += char((v >> 8) & 0xFF); };
    auto put32 = [&](QByteArray& b, quint32 v) { put16(b, int(v & 0xFFFF)), put16(b, int(v >> 16)); };
    QByteArray dib;
    for (const quint32 v : {40u, 2u, quint32(-2)}) // top-down 2 x 2
        put32(dib, v);
    put16(dib, 1);
    put16(dib, 8);
    for (const quint32 v : {0u, 8u, 0u, 0u, 2u, 0u})
        put32(dib, v);
    dib += QByteArray("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8); // red, blue
    dib += QByteArray("\x00\x01\x00\x00\x01\x00\x00\x00", 8); // rows: red blue / blue red
    QByteArray record;
    put32(record, 0x00CC0020);
    for (int v : {2, 2, 0, 0, 2, 2, 0, 0})
        put16(record, v);
    record += dib;
    QByteArray wmf;
    put16(wmf, 1), put16(wmf, 9), put16(wmf, 0x300), put32(wmf, 0), put16(wmf, 0), put32(wmf, 0),
        put16(wmf, 0);
    put32(wmf, quint32(3 + record.size() / 2));
    put16(wmf, 0x0B41);
    wmf += record;
    put32(wmf, 3), put16(wmf, 0);

    const QImage image = WmfToImage(wmf);
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0));
}

TEST(MetafileTest, BytesThatAreNotAPictureGiveNone)
{
    const QByteArray good = ImageToWmf(Sample(4, 4));
    QByteArray hugeWidth = good;
    qToLittleEndian<quint32>(100000, hugeWidth.data() + 46 + 28 + 4);
    QByteArray longRecord = good;
    qToLittleEndian<quint32>(0x7FFFFFFF, longRecord.data() + 46);
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("not a metafile at all"),
        good.left(60),               // the picture's record cut short
        good.left(good.size() - 30), // the bits cut short
        hugeWidth,
        longRecord,
    };
    for (const QByteArray& bytes : cases)
        EXPECT_TRUE(WmfToImage(bytes).isNull()) << bytes.size();
}

} // namespace
