/*
 * Checks which bytes count as valid UTF-8, that other bytes are read as Windows-1252, that a UTF-8
 * byte order mark is dropped, and that characters Windows-1252 lacks become question marks.
 */
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, TellsUtf8FromWindows1252)
{
    EXPECT_TRUE(IsValidUtf8(QByteArray("plain ascii")));
    EXPECT_TRUE(IsValidUtf8(QString::fromUtf8("Oposición €").toUtf8()));
    EXPECT_FALSE(IsValidUtf8(QByteArray("Oposici\xf3n"))); // 1252 "ó"
    EXPECT_FALSE(IsValidUtf8(QByteArray("\xc0\xaf")));     // overlong "/"
    EXPECT_FALSE(IsValidUtf8(QByteArray("\xed\xa0\x80"))); // surrogate
    EXPECT_FALSE(IsValidUtf8(QByteArray("\xe2\x82")));     // cut short
}

TEST(TextCodec, DecodesWindows1252)
{
    EXPECT_EQ(DecodeUtf8OrCp1252(QByteArray("Oposici\xf3n")), QString::fromUtf8("Oposición"));
    EXPECT_EQ(DecodeUtf8OrCp1252(QByteArray("\x80 \x99 \xbe")), QString::fromUtf8("€ ™ ¾"));
    EXPECT_EQ(DecodeUtf8OrCp1252(QByteArray("\xef\xbb\xbfhola")), QStringLiteral("hola"));
    EXPECT_EQ(Cp1252ToUnicode(0x81), char16_t(0x81));
    EXPECT_EQ(EncodeCp1252(QString::fromUtf8("€ñ☉")), QByteArray("\x80\xf1?"));
    // Includes bytes such as 0x81, to which Windows-1252 gives no character: they decode to the
    // code point of equal value and so survive the round trip.
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        EXPECT_EQ(EncodeCp1252(DecodeCp1252(one)), one) << b;
    }
}

} // namespace
