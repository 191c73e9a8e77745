/*
 * Feeds contact files built by the fixture to the reader and checks the lists and the report it
 * fills. Tables hold single lines with one feature or defect each, and the reason text in the
 * report is compared by a fragment, so the Spanish wording matters. Further tests cover the fields
 * of whole records, the order of a person's events, files in another encoding, and lines cut at
 * different points by the block size. The last ones cover an overlong line and paths that cannot
 * be read.
 */
#include "tests/convert/RloFixture.h"

#include "convert/RloReader.h"
#include "platform/KestruneError.h"
#include "platform/Progress.h"
#include "platform/TextCodec.h"

#include "tests/support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace convert;
namespace fx = rlofixture;

namespace {

// Reads the bytes on construction and keeps lists and report together, so a test can look at both
// after one line.
struct Read {
    RloLists lists;
    RloReport report;
    explicit Read(const QByteArray& bytes) { ReadRLOBytes(bytes, lists, report); }
};

// Day counts of 1990-01-01 and 2001-01-01 (days since 1899-12-30, worked out
// with Python's datetime.date subtraction).
constexpr double k1990 = 32874;
constexpr double k2001 = 36892;

// A person whose values tell the fields apart: the event has Is_Hora 0 and Is_GMT 1 where the
// birth data has 1 and 0, so a swap of the two would show. The work address keeps its defaults.
// The place and group ids need no lines of their own, since the reader takes them as plain
// numbers.
fx::Person SamplePerson()
{
    fx::Person p;
    p.id = 4;
    p.nombre = QStringLiteral("Ana");
    p.apellido = QStringLiteral("Núñez");
    p.birthPlace = 2;
    p.birthDate = k1990 + 0.5;
    p.sexo = 1;
    p.home = {2,
              QStringLiteral("Calle Mayor 1"),
              QStringLiteral("91 555 01 02"),
              QStringLiteral("600 000 000"),
              QStringLiteral("91 555 01 03"),
              QStringLiteral("ana.example.org"),
              1,
              QStringLiteral("ana@example.org")};
    p.groups = {3, 5};
    p.events = {{QStringLiteral("Boda"), 2, 1, 0, k2001, 1}};
    p.observacion = QStringLiteral("Nota €");
    return p;
}

// The fields of the sample person with field k replaced by bytes.
QByteArray PersonWith(int k, const QByteArray& bytes)
{
    // Starts from a person that reads without complaint, so field k (0 to 13) is the only possible
    // cause of a diagnostic. The bytes go in as they are, without encoding.
    QList<QByteArray> fields = SamplePerson().fields();
    fields[k] = bytes;
    return fx::Line('I', fields);
}

// ---- The country line: fields closed by 0xE2, text decoded after cutting.

struct CountryCase {
    const char* label;
    QByteArray bytes;
    int id;
    QString name;
    int ignoredTexts;
    // Empty where no ignored text is expected; it is then not compared.
    const char* reasonFragment; // in the first ignored-text diagnostic
};

// A literal ends after a hex escape when a hexadecimal digit follows: written in one piece, \xE2
// and 7 would be read as a single longer escape. Before "S" or "m" no split is needed. A text that
// no separator closes is not taken as the name: it is reported as ignored and the name stays
// empty.
const CountryCase kCountryCases[] = {
    {"closed",
     "P\xE2"
     "7\xE2Spain\xE2\r\n",
     7, QStringLiteral("Spain"), 0, ""},
    {"last separator missing",
     "P\xE2"
     "7\xE2Spain\r\n",
     7, QString(), 1, "\"Spain\""},
    {"LF and no final line end",
     "P\xE2"
     "7\xE2Spain\xE2",
     7, QStringLiteral("Spain"), 0, ""},
    {"Windows-1252 name",
     "P\xE2"
     "7\xE2"
     "Espa\xF1"
     "a \x80\xE2\r\n",
     7, QStringLiteral("España €"), 0, ""},
    {"blanks around the id", "P\xE2 7 \xE2Spain\xE2\r\n", 7, QStringLiteral("Spain"), 0, ""},
    {"negative id", "P\xE2-1\xE2Spain\xE2\r\n", -1, QStringLiteral("Spain"), 0, ""},
    // "Câmara" written in Windows-1252 holds the separator byte: the name is
    // cut and the line reported.
    {"name holding the byte 0xE2",
     "P\xE2"
     "7\xE2"
     "C\xE2mara\xE2\r\n",
     7, QStringLiteral("C"), 1, "3 campos en lugar de 2"},
};

class CountryLine : public ::testing::TestWithParam<CountryCase> {};

TEST_P(CountryLine, ReadsIdAndName)
{
    const CountryCase& c = GetParam();
    const Read r(c.bytes);
    ASSERT_EQ(r.lists.Countries.size(), 1u) << c.label;
    EXPECT_EQ(r.lists.Countries[0]->Id, c.id);
    EXPECT_EQ(r.lists.Countries[0]->Nombre, c.name);
    EXPECT_EQ(r.lists.Countries[0]->Line, 1);
    EXPECT_EQ(r.report.count(RloIssue::IgnoredText), c.ignoredTexts);
    // Ignored text costs only that text; the country itself stays in the list.
    EXPECT_EQ(r.report.count(RloIssue::DroppedLine), 0);
    if (c.ignoredTexts > 0) {
        ASSERT_FALSE(r.report.Diagnostics.empty());
        EXPECT_EQ(r.report.Diagnostics[0].Line, 1);
        EXPECT_EQ(r.report.Diagnostics[0].Kind, 'P');
        EXPECT_TRUE(r.report.Diagnostics[0].Reason.contains(QString::fromUtf8(c.reasonFragment)))
            << r.report.Diagnostics[0].Reason.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CountryLine, ::testing::ValuesIn(kCountryCases));

// ---- A bad line is dropped (or skipped) and reported; the lines around it are read.

struct BadLineCase {
    const char* label;
    // A function, so the line is built when its test runs and not while the table is set up.
    QByteArray (*line)();
    RloIssue issue;
    // 0 when the line's first letter is no known kind; the letter then appears only in the reason.
    char kind;            // the diagnostic's kind letter
    const char* fragment; // in its reason
};

const BadLineCase kBadLineCases[] = {
    {"letter in an integer field", [] { return PersonWith(3, "x"); }, RloIssue::DroppedLine, 'I',
     "campo 3 (BirthPlace): \"x\" no es un número entero"},
    {"letter in an id",
     [] {
         return fx::Line('P', {"7a", "Spain"});
     },
     RloIssue::DroppedLine, 'P', "campo 0 (Id)"},
    {"hexadecimal integer",
     [] {
         // Pascal notation for 31; an integer field takes decimal digits only.
         return fx::Line('P', {"$1F", "Spain"});
     },
     RloIssue::DroppedLine, 'P', "campo 0 (Id)"},
    {"integer beyond 32 bits",
     [] {
         // 2 to the power 31, one more than a signed 32-bit integer holds.
         return fx::Line('G', {"2147483648", "Amigos"});
     },
     RloIssue::DroppedLine, 'G', "no es un número entero"},
    {"byte field beyond 255", [] { return PersonWith(4, "300"); }, RloIssue::DroppedLine, 'I',
     "campo 4 (HasBirthData): 300 no está entre 0 y 255"},
    {"empty integer field", [] { return PersonWith(8, ""); }, RloIssue::DroppedLine, 'I',
     "campo 8 (Sexo): está vacío"},
    {"line cut short", [] { return fx::Line('I', SamplePerson().fields().mid(0, 6)); }, RloIssue::DroppedLine,
     'I', "campo 6 (BirthDate): falta"},
    {"letter in a real",
     [] {
         return fx::Line('L', {"1", "Madrid", "1", "0", "abc", "40.4", "3.7", ""});
     },
     RloIssue::DroppedLine, 'L', "campo 4 (TZ): \"abc\" no es un número"},
    {"infinite real",
     [] {
         // Many number parsers accept "inf", so a parser that merely succeeds is not enough here.
         return fx::Line('L', {"1", "Madrid", "1", "0", "1", "inf", "3.7", ""});
     },
     RloIssue::DroppedLine, 'L', "campo 5 (Lat)"},
    {"date out of range", [] { return PersonWith(6, "1e300"); }, RloIssue::DroppedLine, 'I',
     "campo 6 (BirthDate): \"1e300\" no es una fecha"},

    {"letter in a group id",
     [] {
         // Sub-fields count from 0, so the bad second id is "subcampo 1".
         return PersonWith(11, fx::Joined(fx::kSubSep, {"3", "x"}));
     },
     RloIssue::DroppedLine, 'I', "campo 11 (grupos), subcampo 1: \"x\" no es un número entero"},
    {"letter in an event's place",
     [] {
         // Part 1 is the place id. The event has to be joined again at both levels, its parts
         // first and then the list of events. In the reason events count from 1 and parts from 0.
         fx::Person p = SamplePerson();
         QList<QByteArray> parts = p.events[0].parts();
         parts[1] = "x";
         return PersonWith(12, fx::Joined(fx::kSubSep, {fx::Joined(fx::kPartSep, parts)}));
     },
     RloIssue::DroppedLine, 'I', "campo 12 (eventos), evento 1, parte 1 (Id_LugarGeo)"},
    // Separator bytes inside texts shift the later pieces; the drop says why.
    {"name holding the byte 0xE2",
     [] {
         // The name falls into "C" and "mara", which makes 15 pieces and puts the surname at field
         // 3, where an integer is due. The country line with the same byte survives because only
         // text follows its name.
         fx::Person p = SamplePerson();
         p.nombre = QStringLiteral("Câmara");
         return p.line();
     },
     RloIssue::DroppedLine, 'I', "la línea tiene 15 campos en lugar de 14"},
    {"address holding the byte 0xDF",
     [] {
         // "ß" is the byte 0xDF. The street falls into "Hauptstra" and "e 5", so the web address
         // moves from sub-field 5 to 6, where the number ValidMail is due.
         fx::Person p = SamplePerson();
         p.home.dir = QStringLiteral("Hauptstraße 5");
         return p.line();
     },
     RloIssue::DroppedLine, 'I', "campo 9 (Home) tiene 9 subcampos en lugar de 8"},
    {"event name holding the byte 0xEA",
     [] {
         // "ê" is the byte 0xEA. The event name falls into "F" and "te", and "te" lands on part 1,
         // the place id.
         fx::Person p = SamplePerson();
         p.events[0].nombre = QStringLiteral("Fête");
         return p.line();
     },
     RloIssue::DroppedLine, 'I', "campo 12 (eventos), evento 1 tiene 7 partes en lugar de 6"},
    {"unknown kind",
     [] {
         return fx::Line('X', {"1", "Spain"});
     },
     RloIssue::SkippedLine, 0, "la línea empieza por \"X\""},
    {"lower-case kind",
     [] {
         return fx::Line('p', {"1", "Spain"});
     },
     RloIssue::SkippedLine, 0, "la línea empieza por \"p\""},
};

class BadLine : public ::testing::TestWithParam<BadLineCase> {};

// Puts the bad line second, between a good group and a good country and person. The lists must
// then hold just the good lines, also when the bad one has the same kind as a neighbour.
TEST_P(BadLine, IsReportedAndTheOthersAreRead)
{
    const BadLineCase& c = GetParam();
    const QByteArray bytes = fx::NamedLine('G', 1, QStringLiteral("Amigos")) + c.line() +
                             fx::NamedLine('P', 1, QStringLiteral("España")) + SamplePerson().line();
    const Read r(bytes);
    EXPECT_EQ(r.lists.PersonGroups.size(), 1u) << c.label;
    EXPECT_EQ(r.lists.Countries.size(), 1u);
    ASSERT_EQ(r.lists.Persons.size(), 1u);
    EXPECT_EQ(r.lists.Persons[0]->Line, 4);
    EXPECT_TRUE(r.lists.Places.empty());
    // One diagnostic per bad line: the extra pieces of a shifted line are explained in the reason
    // of the drop and bring no second entry.
    ASSERT_EQ(r.report.Diagnostics.size(), 1u);
    const RloDiagnostic& d = r.report.Diagnostics[0];
    EXPECT_EQ(d.Line, 2);
    EXPECT_EQ(d.Kind, c.kind);
    EXPECT_EQ(d.Issue, c.issue);
    EXPECT_TRUE(d.Reason.contains(QString::fromUtf8(c.fragment))) << d.Reason.toStdString();
    EXPECT_EQ(r.report.Lines, 4);
}

INSTANTIATE_TEST_SUITE_P(Table, BadLine, ::testing::ValuesIn(kBadLineCases));

// ---- Records of every kind, field by field.

TEST(RloReader, ReadsEveryFieldOfAPerson)
{
    const Read r(SamplePerson().line());
    ASSERT_EQ(r.lists.Persons.size(), 1u);
    EXPECT_EQ(r.report.Diagnostics.size(), 0u);
    const TPersona& p = *r.lists.Persons[0];
    EXPECT_EQ(p.Id, 4);
    EXPECT_EQ(p.Nombre, QStringLiteral("Ana"));
    EXPECT_EQ(p.Apellido, QStringLiteral("Núñez"));
    EXPECT_EQ(p.BirthPlace, 2);
    EXPECT_EQ(p.HasBirthData, 1);
    EXPECT_EQ(p.Is_Hora, 1);
    // Half a day is exact in binary, so the date can be compared without a tolerance after its way
    // through text.
    EXPECT_EQ(p.BirthDate, k1990 + 0.5);
    EXPECT_EQ(p.Is_GMT, 0);
    EXPECT_EQ(p.Sexo, 1);
    EXPECT_EQ(p.Home.Id_LugarGeo, 2);
    EXPECT_EQ(p.Home.Dir, QStringLiteral("Calle Mayor 1"));
    EXPECT_EQ(p.Home.Tel, QStringLiteral("91 555 01 02"));
    EXPECT_EQ(p.Home.Cel, QStringLiteral("600 000 000"));
    EXPECT_EQ(p.Home.Fax, QStringLiteral("91 555 01 03"));
    EXPECT_EQ(p.Home.Web, QStringLiteral("ana.example.org"));
    EXPECT_EQ(p.Home.ValidMail, 1);
    EXPECT_EQ(p.Home.Mail, QStringLiteral("ana@example.org"));
    EXPECT_EQ(p.Work.Id_LugarGeo, -1);
    EXPECT_TRUE(p.Work.Dir.isEmpty());
    EXPECT_EQ(p.Groups, (std::vector<int>{3, 5}));
    ASSERT_EQ(p.Events.size(), 1u);
    const TEvento& e = p.Events[0];
    // The id is not in the file: the reader numbers a person's events from 1.
    EXPECT_EQ(e.Id, 1);
    EXPECT_EQ(e.Nombre, QStringLiteral("Boda"));
    EXPECT_EQ(e.Id_LugarGeo, 2);
    EXPECT_EQ(e.HasData, 1);
    EXPECT_EQ(e.Is_Hora, 0);
    EXPECT_EQ(e.Date, k2001);
    EXPECT_EQ(e.Is_GMT, 1);
    EXPECT_EQ(p.Observacion, QStringLiteral("Nota €"));
}

TEST(RloReader, ReadsPlacesAndTheUnconvertedRecords)
{
    // Three kinds in one file. In the 'N' line field 5 is a whole address, fields 6 and 7 are
    // number lists with different separators (0xDF and "$"), and field 8 holds the events. The
    // text after them is passed over without a diagnostic.
    const QByteArray bytes =
        // TZ with a decimal comma, Lat and Lon with points (either separator is read).
        fx::Line('L', {"12", fx::Text(QStringLiteral("Córdoba")), "3", "0", "-3,5", "-31.4167", "64.1833",
                       fx::Text(QStringLiteral("Capital"))}) +
        fx::NamedLine('E', 8, QStringLiteral("Otro")) +
        fx::Line('N', {"9", "Empresa", "5", "1", "2.5", SamplePerson().home.field(),
                       fx::Joined(fx::kSubSep, {"1", "2"}), fx::Joined('$', {"7"}),
                       fx::Joined(fx::kSubSep, {SamplePerson().events[0].subField()}), "no se lee"});
    const Read r(bytes);
    EXPECT_EQ(r.report.Diagnostics.size(), 0u);
    ASSERT_EQ(r.lists.Places.size(), 1u);
    const TLugar_Geo& l = *r.lists.Places[0];
    EXPECT_EQ(l.Id, 12);
    EXPECT_EQ(l.Nombre, QStringLiteral("Córdoba"));
    EXPECT_EQ(l.Id_Pais, 3);
    EXPECT_EQ(l.TZ, -3.5);
    EXPECT_EQ(l.Lat, -31.4167);
    EXPECT_EQ(l.Lon, 64.1833);
    EXPECT_EQ(l.DescLugarGeo, QStringLiteral("Capital"));
    ASSERT_EQ(r.lists.ERecords.size(), 1u);
    EXPECT_EQ(r.lists.ERecords[0]->Nombre, QStringLiteral("Otro"));
    ASSERT_EQ(r.lists.NRecords.size(), 1u);
    const TNegocio& n = *r.lists.NRecords[0];
    EXPECT_EQ(n.Number, 5);
    EXPECT_EQ(n.Value, 2.5);
    EXPECT_EQ(n.Address.Mail, QStringLiteral("ana@example.org"));
    EXPECT_EQ(n.IdList, (std::vector<int>{1, 2}));
    EXPECT_EQ(n.IdList2, (std::vector<int>{7}));
    EXPECT_EQ(n.Events.size(), 1u);
}

// ---- A person's events: newest first, ids in file order.

struct EventOrderCase {
    const char* label;
    std::vector<double> dates; // in file order
    // The ids are the positions in the file, from 1, so they show how the sorting moved the
    // events.
    std::vector<int> idsInListOrder;
};

// In the first row 1990 gets id 1 and 2001 gets id 2, and newest first gives 2, 1. The third row
// needs a stable sort. The last two fail with a plain comparison of the numbers: -1.25 is greater
// than -1.75, but the fraction counts forward within the day even when the number is negative, so
// 0.75 of a day is the later time.
const EventOrderCase kEventOrderCases[] = {
    {"1990 then 2001", {k1990, k2001}, {2, 1}},
    {"2001 then 1990", {k2001, k1990}, {1, 2}},
    {"equal dates keep file order", {k2001, k1990, k2001}, {1, 3, 2}},
    // 1899-12-29 06:00 is stored as -1.25 and 18:00 as -1.75: the evening is later.
    {"morning and evening before 1899-12-30", {-1.25, -1.75}, {2, 1}},
    // -0.5 is 1899-12-30 12:00 (day 0, half a day), later than 0.25 (06:00).
    {"half a day below zero", {0.25, -0.5}, {2, 1}},
};

class EventOrder : public ::testing::TestWithParam<EventOrderCase> {};

TEST_P(EventOrder, NewestFirst)
{
    const EventOrderCase& c = GetParam();
    fx::Person p = SamplePerson();
    p.events.clear();
    // The place is -1 and both flags are 1, so the events differ only in their dates.
    for (double d : c.dates)
        p.events << fx::Event{QStringLiteral("e"), -1, 1, 1, d, 0};
    const Read r(p.line());
    ASSERT_EQ(r.lists.Persons.size(), 1u) << c.label;
    std::vector<int> ids;
    for (const TEvento& e : r.lists.Persons[0]->Events)
        ids.push_back(e.Id);
    EXPECT_EQ(ids, c.idsInListOrder) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Table, EventOrder, ::testing::ValuesIn(kEventOrderCases));

// ---- Encodings: a UTF-8 file is reported as such.

struct EncodingCase {
    const char* label;
    QByteArray (*bytes)();
    bool looksLikeUtf8;
    bool hasBom;
    size_t persons;
};

QByteArray SampleFile() { return fx::NamedLine('P', 1, QStringLiteral("España")) + SamplePerson().line(); }

// Saving as UTF-8 turns the separator 0xE2, which is "â" in Windows-1252, into the two bytes C3
// A2. The fields are then no longer cut where they should be and no person is found. Plain ASCII
// is valid UTF-8 as well, but gives no sign of it and must not be reported.
const EncodingCase kEncodingCases[] = {
    {"Windows-1252", [] { return SampleFile(); }, false, false, 1},
    {"saved again as UTF-8", [] { return DecodeCp1252(SampleFile()).toUtf8(); }, true, false, 0},
    {"UTF-8 with a byte-order mark", [] { return "\xEF\xBB\xBF" + DecodeCp1252(SampleFile()).toUtf8(); },
     true, true, 0},
    {"plain ASCII without records", [] { return QByteArray("hello\r\n\r\n"); }, false, false, 0},
};

class Encoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Encoding, IsReported)
{
    const EncodingCase& c = GetParam();
    const Read r(c.bytes());
    EXPECT_EQ(r.report.LooksLikeUtf8, c.looksLikeUtf8) << c.label;
    EXPECT_EQ(r.report.HasUtf8Bom, c.hasBom);
    EXPECT_EQ(r.lists.Persons.size(), c.persons);
    // The summary shown to the user mentions UTF-8 exactly when the report has the flag set.
    EXPECT_EQ(RloSummaryText(r.report, r.lists).contains(QStringLiteral("UTF-8")), c.looksLikeUtf8);
}

INSTANTIATE_TEST_SUITE_P(Table, Encoding, ::testing::ValuesIn(kEncodingCases));

// ---- Lines: any line end, any block size, in memory or from the file.

// What a reading gives, as text to compare.
QString Describe(const RloLists& lists, const RloReport& report)
{
    // Covers countries, persons, diagnostics and the line count. Places, groups and the other
    // lists are left out, so a difference in them would go unseen if a test added such lines.
    QStringList out;
    for (const auto& c : lists.Countries)
        out << QStringLiteral("P %1 %2 @%3").arg(c->Id).arg(c->Nombre).arg(c->Line);
    for (const auto& p : lists.Persons)
        out << QStringLiteral("I %1 %2 %3 @%4").arg(p->Id).arg(p->Nombre).arg(p->Observacion).arg(p->Line);
    for (const RloDiagnostic& d : report.Diagnostics)
        out << QStringLiteral("! %1 %2").arg(d.Line).arg(d.Reason);
    out << QStringLiteral("lines %1").arg(report.Lines);
    return out.join(QLatin1Char('\n'));
}

// Feeds bytes to a reader in blocks of the given size.
void ReadInBlocks(const QByteArray& bytes, qsizetype block, RloLists& lists, RloReport& report)
{
    // The reader fills the caller's lists and report. Without finish it could not know that the
    // data is over, which matters when the last line has no line end.
    RloReader reader(lists, report);
    for (qsizetype i = 0; i < bytes.size(); i += block)
        reader.feed(bytes.constData() + i, std::min(block, bytes.size() - i));
    reader.finish();
}

TEST(RloReader, ReadsTheSameWithAnyLineEndAndBlockSize)
{
    QByteArray crlf = fx::NamedLine('P', 1, QStringLiteral("España")) + "\r\n" + PersonWith(3, "x") +
                      SamplePerson().line() + fx::NamedLine('P', 2, QStringLiteral("Perú"));
    crlf.chop(2); // the last line has no line end
    const Read reference(crlf);
    ASSERT_EQ(reference.lists.Countries.size(), 2u);
    ASSERT_EQ(reference.report.Diagnostics.size(), 1u);
    EXPECT_EQ(reference.report.Diagnostics[0].Line, 3);
    const QString expected = Describe(reference.lists, reference.report);

    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    QByteArray cr = crlf;
    cr.replace("\r\n", "\r");
    for (const QByteArray& bytes : {crlf, lf, cr}) {
        // Blocks of one byte put CR and LF in different calls, which must still count as one line
        // end; otherwise the line numbers in the description would differ. The last size passes
        // the whole file at once.
        for (const qsizetype block : {qsizetype(1), qsizetype(2), qsizetype(7), bytes.size()}) {
            RloLists lists;
            RloReport report;
            ReadInBlocks(bytes, block, lists, report);
            EXPECT_EQ(Describe(lists, report), expected) << "block " << block;
        }
    }

    TempFolder folder;
    RloLists lists;
    RloReport report;
    NullProgress progress;
    // The same bytes through a file must give the same result. A file this small takes a single
    // progress step.
    ReadRLOFile(folder.write(QStringLiteral("agenda.rlo"), crlf), lists, report, &progress);
    EXPECT_EQ(Describe(lists, report), expected);
    EXPECT_EQ(progress.steps(), 1);
    EXPECT_TRUE(progress.finished());
}

TEST(RloReader, SkipsAnOverlongLine)
{
    QByteArray bytes = fx::NamedLine('P', 1, QStringLiteral("España"));
    bytes += 'P';
    // With the "P" the line is one byte longer than kMaxRloLineBytes. It starts with a known kind
    // letter, so that letter is not what gets it skipped.
    bytes += QByteArray(kMaxRloLineBytes, 'x');
    bytes += "\r\n" + fx::NamedLine('P', 2, QStringLiteral("Perú"));
    for (const qsizetype block : {qsizetype(1) << 20, bytes.size()}) {
        RloLists lists;
        RloReport report;
        ReadInBlocks(bytes, block, lists, report);
        ASSERT_EQ(lists.Countries.size(), 2u);
        // The skipped line keeps its number 2, and reading goes on correctly at the next line end.
        EXPECT_EQ(lists.Countries[1]->Line, 3);
        ASSERT_EQ(report.Diagnostics.size(), 1u);
        EXPECT_EQ(report.Diagnostics[0].Issue, RloIssue::SkippedLine);
        EXPECT_EQ(report.Diagnostics[0].Line, 2);
    }
}

TEST(RloReader, AFileThatCannotBeReadChangesNothing)
{
    TempFolder folder;
    RloLists lists;
    RloReport report;
    // Fills the lists first with one country and one person, so that a failed reading that cleared
    // or added to them would show below.
    ReadRLOBytes(SampleFile(), lists, report);
    // A named pipe nothing writes into is refused at once, not waited on.
    const QString pipe = folder.path(QStringLiteral("tuberia.rlo"));
    // Opening a pipe for reading normally blocks until something opens it for writing, so a reader
    // that just opened the path would hang the test here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // No such file, a folder instead of a file, and the pipe.
    for (const QString& path : {folder.path(QStringLiteral("missing.rlo")), folder.path(), pipe}) {
        try {
            ReadRLOFile(path, lists, report);
            // Reached only if nothing was thrown. It records the failure and lets the loop go on
            // to the other paths.
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const KestruneError& e) {
            // The message must name the path, so that the user can tell which file failed.
            EXPECT_TRUE(e.text().contains(path)) << e.text().toStdString();
        }
        EXPECT_EQ(lists.Persons.size(), 1u);
        EXPECT_EQ(lists.Countries.size(), 1u);
    }
}

} // namespace
