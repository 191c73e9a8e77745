/*
 * Checks that a contact list survives being saved to and loaded from a text file, and that the orb
 * and duration texts derived from contacts are right. The file tests work in a TempFolder:
 * contacts are written, the raw bytes are inspected, and the reader's list, BadLine and Error are
 * compared with what is expected. The orb and duration tests need no files and run tables of
 * inputs against values worked out by hand.
 */
#include "tools/ContactsFile.h"

#include "platform/DayCount.h"
#include "platform/KestruneError.h"
#include "platform/TextCodec.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// The arguments stand in the order of the fields on a file line, so a call can be read against the
// text it should match. Index is left at its default, because the reader sets it.
TContactoObject Contact(const QString& desc, double entry, double exact, double exit, double target,
                        double aspect, double hit, double lonEntry, double lonExact, double lonExit)
{
    TContactoObject c;
    c.Desc = desc;
    c.DateEntry = entry;
    c.DateExact = exact;
    c.DateExit = exit;
    c.LonTarget = target;
    c.Aspecto = aspect;
    c.LonHit = hit;
    c.LonEntry = lonEntry;
    c.LonExact = lonExact;
    c.LonExit = lonExit;
    return c;
}

// Ten decimals round a value by at most 0.00000000005, so the 1e-10 tolerance accepts the written
// form and little more. Index is not compared; tests that care about it check it themselves.
void ExpectSameContact(const TContactoObject& a, const TContactoObject& b)
{
    EXPECT_EQ(a.Desc, b.Desc);
    EXPECT_NEAR(a.DateEntry, b.DateEntry, 1e-10);
    EXPECT_NEAR(a.DateExact, b.DateExact, 1e-10);
    EXPECT_NEAR(a.DateExit, b.DateExit, 1e-10);
    EXPECT_NEAR(a.LonTarget, b.LonTarget, 1e-10);
    EXPECT_NEAR(a.Aspecto, b.Aspecto, 1e-10);
    EXPECT_NEAR(a.LonHit, b.LonHit, 1e-10);
    EXPECT_NEAR(a.LonEntry, b.LonEntry, 1e-10);
    EXPECT_NEAR(a.LonExact, b.LonExact, 1e-10);
    EXPECT_NEAR(a.LonExit, b.LonExit, 1e-10);
}

// Written with ".", ten decimals and CR LF, read back whole; a pre-1900 date
// keeps its stored form, a ";" in a description becomes ",".
TEST(ContactsFile, RoundTrip)
{
    TempFolder dir;
    const std::vector<TContactoObject> contacts = {
        Contact(QStringLiteral("Sol - Marte Natal"), 45370.626250, 45371.129444, 45371.632824, 0, 90, 89.75,
                89.5, 90, 90.5),
        Contact(QStringLiteral("Tránsito; Luna"), -1.25, -1.125, -0.5, 359.999, 180, 179.6, 179.5, 180.0,
                180.4999999999),
        Contact(QStringLiteral("parado"), 45000.5, 0, 0, 10.9, 0, 10.5, 10.4, 0, 0),
    };
    const QString path = dir.path(QStringLiteral("c.txt"));
    WriteContactsFile(path, contacts);

    // The bytes are checked apart from the reading, since a mistake made the same way by writer
    // and reader would still round-trip. The accented letter must come out as two UTF-8 bytes.
    const QByteArray bytes = ReadFileBytes(path);
    EXPECT_TRUE(bytes.startsWith("Sol - Marte Natal;45370.6262500000;45371.1294440000;45371.6328240000;"
                                 "0.0000000000;90.0000000000;89.7500000000;89.5000000000;90.0000000000;"
                                 "90.5000000000;\r\nTr\xC3\xA1nsito, Luna;-1.2500000000;"));
    // One line end per contact: there is no heading line, and the last line is terminated too.
    EXPECT_EQ(bytes.count("\r\n"), 3);

    const ContactsFileRead read = ReadContactsFile(path);
    EXPECT_TRUE(read.Error.isEmpty());
    ASSERT_EQ(read.Contacts.size(), contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        TContactoObject want = contacts[i];
        // A ";" kept in the description would end that field early, and " Luna" would be read as
        // the entry date.
        want.Desc.replace(QLatin1Char(';'), QLatin1Char(','));
        ExpectSameContact(read.Contacts[i], want);
        EXPECT_EQ(read.Contacts[i].Index, int(i));
    }
    // Written over: the file is replaced whole, no temporary file stays.
    WriteContactsFile(path, {contacts[0]});
    // Going from three contacts to one shows that no lines of the longer file remain.
    EXPECT_EQ(ReadContactsFile(path).Contacts.size(), 1u);
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("c.txt")});
}

// Hand-written files: either decimal separator, line numbers that count
// empty lines, a line without ";", extra pieces, Windows-1252 text, and the
// lines that fail the file (with the contacts before them kept).
TEST(ContactsFile, ReadsHandWrittenLines)
{
    TempFolder dir;
    // badLine counts from 0, with -1 for a file read to its end; contacts is how many are kept
    // before the bad line. indexes holds the expected Index of each kept contact, so an empty line
    // between two gives 0 and 2.
    struct Case {
        const char* name;
        QByteArray bytes;
        int contacts;
        int badLine;
        std::vector<int> indexes;
    };
    // Nine numbers follow the description, each closed by ";", and both decimal separators occur
    // on the same line. The line end is included so that cases can be joined from several copies.
    const QByteArray good = "Sol;45000,25;45000.5;45000,75;10,5;90;100,5;100;100.5;101;\r\n";
    const Case cases[] = {
        {"Separators", good, 1, -1, {0}},
        {"EmptyLineCounts", good + "\r\n" + good, 2, -1, {0, 2}},
        {"LfOnly", "a;1;2;3;4;5;6;7;8;9;\nb;1;2;3;4;5;6;7;8;9;\n", 2, -1, {0, 1}},
        {"NoSemicolon", "just text\r\n", 1, -1, {0}},
        {"ExtraPiecesIgnored", "a;1;2;3;4;5;6;7;8;9;10;x;\r\n", 1, -1, {0}},
        {"Cp1252", "Tr\xE1nsito;1;2;3;4;5;6;7;8;9;\r\n", 1, -1, {0}},
        {"TooFewNumbers", good + "desc;1.5\r\n" + good, 1, 1, {0}},
        {"LastNumberWithoutSemicolon", "a;1;2;3;4;5;6;7;8;9\r\n", 0, 0, {}},
        {"EmptyNumber", "a;1;;3;4;5;6;7;8;9;\r\n", 0, 0, {}},
        {"NotANumber", good + good + "a;1;2;x;4;5;6;7;8;9;\r\n", 2, 2, {0, 1}},
        // Values no view can place: a date past 31 December 9999 (day
        // 2958465) or before 1 January -9999, an angle that is not finite.
        {"HugeEntryDate", good + "a;1e300;2;3;4;5;6;7;8;9;\r\n", 1, 1, {0}},
        {"ExitPastTheLastDay", "a;1;2;2958466;4;5;6;7;8;9;\r\n", 0, 0, {}},
        {"ExactBeforeTheFirstDay", "a;1;-5000000;3;4;5;6;7;8;9;\r\n", 0, 0, {}},
        {"InfiniteAngle", "a;1;2;3;4;inf;6;7;8;9;\r\n", 0, 0, {}},
        {"LastSupportedDay", "a;-4000000;2958465,5;2958465,75;4;5;6;7;8;9;\r\n", 1, -1, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write(QString::fromLatin1(c.name) + QStringLiteral(".txt"), c.bytes);
        const ContactsFileRead read = ReadContactsFile(path);
        // Must stop the test on a mismatch, because the loop over indexes reads that many
        // contacts.
        ASSERT_EQ(int(read.Contacts.size()), c.contacts);
        EXPECT_EQ(read.BadLine, c.badLine);
        EXPECT_EQ(read.Error.isEmpty(), c.badLine < 0);
        if (c.badLine >= 0) {
            // The message is built from the path alone, so the position of the fault is reported
            // only through BadLine.
            EXPECT_EQ(read.Error, FormatError::messageFor(path));
        }
        for (std::size_t i = 0; i < c.indexes.size(); ++i)
            EXPECT_EQ(read.Contacts[i].Index, c.indexes[i]);
    }
    // These checks reopen files that the loop wrote under their case names, so they have to come
    // after it.
    const ContactsFileRead separators = ReadContactsFile(dir.path(QStringLiteral("Separators.txt")));
    ExpectSameContact(separators.Contacts[0], Contact(QStringLiteral("Sol"), 45000.25, 45000.5, 45000.75,
                                                      10.5, 90, 100.5, 100, 100.5, 101));
    // A line without ";" still yields a contact, but its text is dropped and every compared field
    // keeps its default.
    const ContactsFileRead empty = ReadContactsFile(dir.path(QStringLiteral("NoSemicolon.txt")));
    ExpectSameContact(empty.Contacts[0], TContactoObject{});
    EXPECT_EQ(ReadContactsFile(dir.path(QStringLiteral("Cp1252.txt"))).Contacts[0].Desc,
              QStringLiteral("Tránsito"));

    const ContactsFileRead missing = ReadContactsFile(dir.path(QStringLiteral("none.txt")));
    EXPECT_TRUE(missing.Contacts.empty());
    EXPECT_FALSE(missing.Error.isEmpty());
}

TEST(ContactsFile, ContactOrb)
{
    struct Row {
        double aspect, lon, target, expected;
    };
    // The orb is the distance between the aspect and the shorter arc from longitude to target. For
    // 10 and 189.25 the arc is 179.25, which is 0.75 short of 180.
    const Row rows[] = {
        {90, 89.5, 0, 0.5},      {0, 359.5, 0, 0.5}, // across 0°
        {0, 0, 0, 0.00001},                          // an exact contact reads as the smallest angle
        {120, 255, 10, 5},                           // 245° apart is 115° the short way
        {180, 10, 189.25, 0.75},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(ContactOrb(r.aspect, r.lon, r.target), r.expected, 1e-9) << r.aspect << " " << r.lon;
}

TEST(ContactsFile, FormatDuration)
{
    auto at = [](int y, int mo, int d, int h, int mi, int s) {
        return EncodeDayCount({y, mo, d, h, mi, s, 0});
    };
    struct Row {
        double entry, exit;
        const char* expected;
    };
    // A borrow uses the length of the entry's month: 31 January to 1 March gives 1 - 31 + 31 = 1
    // day, where February's 29 would give -1. The second line counts whole days instead, 30 here,
    // and both day counts vanish when less than a day has passed.
    const Row rows[] = {
        // The Sun's contact with 0° Aries in March 2024.
        {at(2024, 3, 19, 15, 1, 48), at(2024, 3, 20, 15, 11, 14),
         "0 años 0 meses 1 días\n1 días 00h 09m 26s"},
        // The Moon's: under a day.
        {at(2024, 1, 19, 9, 54, 0), at(2024, 1, 19, 11, 41, 34), "01h 47m 34s"},
        // A month borrowed from January (31 days) in a leap year.
        {at(2024, 1, 31, 10, 0, 0), at(2024, 3, 1, 12, 30, 0), "0 años 1 meses 1 días\n30 días 02h 30m 00s"},
        // Across a year: the month borrowed is November's 30 days.
        {at(2023, 11, 20, 0, 0, 0), at(2025, 1, 5, 6, 0, 0), "1 años 1 meses 15 días\n412 días 06h 00m 00s"},
        // A contact whose measuring was stopped.
        {at(2024, 1, 19, 9, 54, 0), 0, ""},
        {at(2024, 1, 19, 9, 54, 0), at(2024, 1, 18, 9, 54, 0), ""},
    };
    // The texts must match exactly, so a second lost when the fractions of a day are subtracted
    // would fail the row.
    for (const Row& r : rows)
        EXPECT_EQ(FormatDuration(r.entry, r.exit), QString::fromUtf8(r.expected));
}

} // namespace
