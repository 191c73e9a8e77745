/*
 * Checks how IniFile reads, changes and writes back INI texts, using small files that each test
 * makes in its own temporary folder. Sections and keys are looked up without regard to case, and a
 * change stays in the IniFile object until UpdateFile replaces the file on disk. One sample text
 * serves both the table of reads and the round-trip test, so an edit to it touches both. The last
 * tests use a hook to stop a replacement just before it happens, and try to copy a file onto
 * itself.
 */
#include "platform/IniFile.h"
#include "platform/FileUtil.h"
#include "platform/KestruneError.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The round-trip test compares this byte for byte, so the CRLF ends, the uneven spacing and the
// comment line matter. It also needs "Angle=12,5" to occur once, since it swaps that text with a
// plain replace, and "Odd" to stay the last entry of its section, as a new key is expected right
// after it.
const char kSample[] = "; aspect file written by hand\r\n"
                       "[File]\r\n"
                       "Version=2.00\r\n"
                       "Name = \"Mis aspectos\" \r\n"
                       "\r\n"
                       "[AngleVal1]\r\n"
                       "Angle=12,5\r\n"
                       "List=a;b\r\n"
                       "Path=C:\\x\r\n"
                       "MixedCase=7\r\n"
                       "Single='quoted'\r\n"
                       "Odd=\"half\r\n"
                       "\r\n"
                       "[Unknown Section]\r\n"
                       "Anything=goes, here\r\n";

struct ReadCase {
    const char* section;
    const char* key;
    const char* expected;
};

// "anglevall" ends in the letter l where the sample has the digit 1, so it must miss. The "Name"
// line has a space after its closing quote; that has to be trimmed first, or the quotes would not
// be a matching pair at the two ends.
const ReadCase kReads[] = {
    {"File", "Version", "2.00"},
    {"file", "NAME", "Mis aspectos"}, // case-insensitive, quotes stripped
    {"AngleVal1", "Angle", "12,5"},
    {"anglevall", "Angle", "<none>"}, // no such section
    {"AngleVal1", "list", "a;b"},     // ";" is text
    {"AngleVal1", "Path", "C:\\x"},   // no escaping
    {"ANGLEVAL1", "mixedcase", "7"},
    {"AngleVal1", "Single", "quoted"},
    {"AngleVal1", "Odd", "\"half"}, // unmatched quote kept
    {"Unknown Section", "Anything", "goes, here"},
};

class IniReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, ReadsAsTheDesktopPlatformDid)
{
    TempFolder dir;
    const IniFile ini(dir.write(QStringLiteral("a.asp"), kSample));
    const auto& c = GetParam();
    EXPECT_EQ(
        ini.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("<none>")),
        QString::fromUtf8(c.expected));
}

// With no name function given, gtest numbers the cases from 0 in table order, so a row put in the
// middle shifts the numbers after it.
INSTANTIATE_TEST_SUITE_P(Table, IniReadTest, ::testing::ValuesIn(kReads));

TEST(IniFile, TypedReads)
{
    TempFolder dir;
    const IniFile ini(dir.write(QStringLiteral("t.ini"),
                                "[S]\nI=42\nNeg=-3\nBad=4x\nB1=1\nB0=0\nB5=5\nF1=12,5\nF2=90.5\n"
                                "F3=abc\nHex=$1F\nEmpty=\n"));
    const QString s = QStringLiteral("S");
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("I"), 0), 42);
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("Neg"), 0), -3);
    // The whole value must be a number: "4x" gives the default 9, not a leading 4.
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("Bad"), 9), 9);
    // A leading $ marks hexadecimal: 1F is 1*16 + 15 = 31.
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("Hex"), 0), 31);
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("Missing"), 5), 5);
    EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("B1"), false));
    EXPECT_FALSE(ini.ReadBool(s, QStringLiteral("B0"), true));
    // Numbers other than 1 can be true as well: 5 is not zero.
    EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("B5"), false));
    EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("Missing"), true));
    EXPECT_DOUBLE_EQ(ini.ReadFloat(s, QStringLiteral("F1"), 0), 12.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(s, QStringLiteral("F2"), 0), 90.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(s, QStringLiteral("F3"), 1.5), 1.5);
    // The strict read tells a bad text from an absent one: "abc" gives nullopt, where ReadFloat
    // falls back to 1.5, while an empty or missing value still gives the default.
    EXPECT_EQ(ini.ReadFloatStrict(s, QStringLiteral("F3"), 1.5), std::nullopt);
    EXPECT_EQ(ini.ReadFloatStrict(s, QStringLiteral("Empty"), 1.5), 1.5);
    EXPECT_EQ(ini.ReadFloatStrict(s, QStringLiteral("Missing"), 2.5), 2.5);
    EXPECT_EQ(ini.ReadFloatStrict(s, QStringLiteral("F1"), 0), 12.5);
}

TEST(IniFile, FirstSectionAndKeyWin)
{
    TempFolder dir;
    const IniFile ini(dir.write(QStringLiteral("d.ini"), "[A]\nk=1\nK=2\n[a]\nk=3\nx=4\n"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QString()), QStringLiteral("1"));
    // x stands only in the second section, [a], and a lookup does not go on to it once [A] has
    // matched.
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("-")),
              QStringLiteral("-"));
    // The lists, unlike the lookups, show duplicates: both sections here, and both spellings of k
    // below. The keys still come from the first matching section, so x is not among them.
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("A"), QStringLiteral("a")}));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("a")), (QStringList{QStringLiteral("k"), QStringLiteral("K")}));
}

TEST(IniFile, RoundTripKeepsEverythingAndAWriteChangesOnlyItsLine)
{
    TempFolder dir;
    const QString path = dir.write(QStringLiteral("a.asp"), kSample);
    {
        IniFile ini(path);
        EXPECT_EQ(ini.toText().toUtf8(), QByteArray(kSample)); // a read and write changes nothing
        ini.UpdateFile();
    }
    EXPECT_EQ(ReadFileBytes(path), QByteArray(kSample));
    {
        IniFile ini(path);
        // The section and key are spelled differently from the file on purpose. The existing line
        // must be found and keep its own spelling, so the result is "Angle=90,5" and not
        // "ANGLE=90,5".
        ini.WriteString(QStringLiteral("anglevaL1"), QStringLiteral("ANGLE"), QStringLiteral("90,5"));
        ini.UpdateFile();
    }
    QByteArray expected(kSample);
    expected.replace("Angle=12,5", "Angle=90,5");
    EXPECT_EQ(ReadFileBytes(path), expected);

    IniFile ini(path);
    ini.WriteString(QStringLiteral("AngleVal1"), QStringLiteral("New"), QStringLiteral("x"));
    // No section "Fresh" exists yet; the first write to it has to create it.
    ini.WriteInteger(QStringLiteral("Fresh"), QStringLiteral("N"), 3);
    ini.WriteBool(QStringLiteral("Fresh"), QStringLiteral("B"), true);
    ini.WriteFloat(QStringLiteral("Fresh"), QStringLiteral("F"), 0.1);
    // A line break inside a value would split the entry in two when the file is read again, so it
    // is written as a space.
    ini.WriteString(QStringLiteral("Fresh"), QStringLiteral("Line"), QStringLiteral("a\nb"));
    ini.UpdateFile();
    // A second object reads the file from disk, so these checks cover what was saved and not what
    // the first object holds in memory.
    const IniFile again(path);
    EXPECT_EQ(again.ReadSection(QStringLiteral("AngleVal1")).last(), QStringLiteral("New"));
    EXPECT_EQ(again.ReadString(QStringLiteral("fresh"), QStringLiteral("n"), QString()), QStringLiteral("3"));
    EXPECT_EQ(again.ReadString(QStringLiteral("fresh"), QStringLiteral("b"), QString()), QStringLiteral("1"));
    EXPECT_EQ(again.ReadString(QStringLiteral("fresh"), QStringLiteral("f"), QString()),
              QStringLiteral("0.1"));
    EXPECT_EQ(again.ReadString(QStringLiteral("fresh"), QStringLiteral("line"), QString()),
              QStringLiteral("a b"));
    EXPECT_EQ(again.ReadString(QStringLiteral("Unknown Section"), QStringLiteral("Anything"), QString()),
              QStringLiteral("goes, here"));
    // The new key sits after the section's last entry, before the blank line.
    EXPECT_TRUE(again.toText().contains(QStringLiteral("Odd=\"half\r\nNew=x\r\n\r\n[Unknown Section]")));
}

TEST(IniFile, EraseSectionAndDeleteKey)
{
    TempFolder dir;
    IniFile ini(dir.write(QStringLiteral("e.ini"), "[A]\nx=1\ny=2\n[B]\nz=3\n[a]\nw=4\n"));
    ini.DeleteKey(QStringLiteral("a"), QStringLiteral("X"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("A"), QStringLiteral("x")));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("A"), QStringLiteral("y")));
    // Erasing takes out every section that matches, here both [A] and [a]. If only the first went,
    // [a] with w=4 would come into view for later lookups.
    ini.EraseSection(QStringLiteral("A"));
    EXPECT_EQ(ini.ReadSections(), QStringList{QStringLiteral("B")});
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("a")));
}

TEST(IniFile, ReadsWindows1252AndWritesUtf8)
{
    TempFolder dir;
    // Byte F3 followed by a plain "n" is not valid UTF-8, so the text has to be read as
    // Windows-1252, where F3 is "ó" and BE is "¾".
    const QString path = dir.write(QStringLiteral("w.asp"), "[AngleVal3]\nName=Oposici\xf3n\nIcon=\xbe\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString(QStringLiteral("AngleVal3"), QStringLiteral("Name"), QString()),
              QString::fromUtf8("Oposición"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("AngleVal3"), QStringLiteral("Icon"), QString()),
              QString(QChar(0xBE)));
    // No value was changed, yet the update still converts the file: "ó" goes from one byte to two.
    ini.UpdateFile();
    EXPECT_EQ(ReadFileBytes(path), QString::fromUtf8("[AngleVal3]\nName=Oposición\nIcon=¾\n").toUtf8());
}

TEST(IniFile, MissingFileIsEmptyAndIsCreatedOnUpdate)
{
    TempFolder dir;
    IniFile ini(dir.path(QStringLiteral("new.ini")));
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
    ini.UpdateFile();
    EXPECT_EQ(ReadFileBytes(dir.path(QStringLiteral("new.ini"))), QByteArray("[S]\nk=v\n"));
}

TEST(IniFile, CrashBeforeRenameLeavesTheOldFileAndNoTemporary)
{
    TempFolder dir;
    const QString path = dir.write(QStringLiteral("s.ini"), "[S]\nk=old\n");
    IniFile ini(path);
    ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("new"));

    // Stays empty if the hook is never called, which the check further down would show.
    QString seenTemp;
    // The hook gets the temporary file's path once the text is written and before the target is
    // replaced. Throwing from it stands in for a failure at that moment.
    SetBeforeReplaceHookForTests([&](const QString& temp) {
        seenTemp = temp;
        // The complete new text is in the temporary file beside the target.
        EXPECT_EQ(ReadFileBytes(temp), QByteArray("[S]\nk=new\n"));
        EXPECT_EQ(QFileInfo(temp).absolutePath(), QFileInfo(path).absolutePath());
        throw KestruneError(QStringLiteral("simulated crash"));
    });
    EXPECT_THROW(ini.UpdateFile(), KestruneError);
    // The hook holds references to this test's locals and is not tied to the ini object, so it
    // must be cleared before the test ends and before the second UpdateFile.
    SetBeforeReplaceHookForTests({});

    EXPECT_FALSE(seenTemp.isEmpty());
    EXPECT_EQ(ReadFileBytes(path), QByteArray("[S]\nk=old\n"));
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("s.ini")});

    // The failed update must not drop the pending change: the same object writes k=new without
    // another WriteString.
    ini.UpdateFile(); // works once the fault is gone
    EXPECT_EQ(ReadFileBytes(path), QByteArray("[S]\nk=new\n"));
}

TEST(FileUtil, CopyOntoItselfIsRefused)
{
    TempFolder dir;
    const QString path = dir.write(QStringLiteral("c.ini"), "x");
    EXPECT_THROW(CopyFileAtomically(path, path), KestruneError);
    // The same file under another spelling: comparing the two paths as plain text would miss it.
    EXPECT_THROW(CopyFileAtomically(path, dir.path() + QStringLiteral("/./c.ini")), KestruneError);
    EXPECT_EQ(ReadFileBytes(path), QByteArray("x"));
    CopyFileAtomically(path, dir.path(QStringLiteral("d.ini")));
    EXPECT_EQ(ReadFileBytes(dir.path(QStringLiteral("d.ini"))), QByteArray("x"));
}

} // namespace
