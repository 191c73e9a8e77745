// What the summaries say: their lines, colours and counts for the records of
// a small fixture database, composed without any window.

#include "contacts/RLV_RecordAccess.h"
#include "contacts/RLV_Summaries.h"
#include "model/KSTR_DataRdx.h"
#include "platform/DayCount.h"

#include "tests/contacts/SummaryFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Lines = std::vector<InfoLine>;

// Holds the lines that the event summary and the stored half of the event comparison have in
// common, so both tests expect the same block.
class SummariesTest : public SummaryDbTest {
protected:
    // Event 1 after its name, person and the empty line below them: Lima
    // with the zone, local and universal date and time, coordinates.
    static Lines eventOnePlaceAndTimes();
};

// Lima's latitude -12.05 and longitude 77.05 (west-positive): 0.05° = 3'.
const QString kLimaLat = QStringLiteral("12\u00B0 3' 0\" S");
const QString kLimaLon = QStringLiteral("77\u00B0 3' 0\" W");
// Event 1, 2001-03-01 15:00 at zone -5: 20:00 universal time.
const QString kDate = QStringLiteral("marzo 1 de 2001, jueves");
// Adding five hours to 15:00 stays within the day, so the universal date equals the local one.
const QString kDateGmt = QStringLiteral("marzo 1 de 2001, jueves GMT");
// A time is written twice, on the twelve-hour clock and then, in brackets, on the twenty-four-hour
// clock.
const QString kTime = QStringLiteral("3:00:00 pm  ( 15:00:00 )");
const QString kTimeGmt = QStringLiteral("8:00:00 pm  ( 20:00:00 ) GMT");

Lines SummariesTest::eventOnePlaceAndTimes()
{
    // Place, local values and coordinates are green, universal values red. The zone is taken off
    // the local time: 15:00 - (-5) = 20:00. The block opens with an empty line of its own, so two
    // stand together after a caller's list that ends with one.
    return Lines{
        empty(),
        line(langLabel(49), QStringLiteral("Lima, Perú"), kInfoGreen),
        line(langLabel(40), QStringLiteral(" -5h:00m GMT"), kInfoGreen),
        line(langLabel(41), kDate, kInfoGreen),
        line(langLabel(42), kTime, kInfoGreen),
        empty(),
        line(langLabel(43), kDateGmt, kInfoRed),
        line(langLabel(44), kTimeGmt, kInfoRed),
        empty(),
        line(langLabel(52), kLimaLat, kInfoGreen),
        line(langLabel(51), kLimaLon, kInfoGreen),
    };
}

// ---------------------------------------------------------------------------
// Places, countries and groups: the counts that keep a record from going

TEST_F(SummariesTest, APlaceCountsItsEventsThenItsEventsAndAddresses)
{
    // Place 1 has two events and one address. The first count line gives the events (2), the
    // second events and addresses together (3), and Count takes the second number.
    const InfoSummary s = ComposePlaceSummary(1);
    const Lines expected{
        line(langLabel(49), QStringLiteral("Lima"), kInfoBlue),
        line(langLabel(50), QStringLiteral("Perú"), kInfoBlue),
        empty(),
        line(langLabel(40), QStringLiteral("- 5 h : 00 m"), kInfoGreen),
        empty(),
        line(langLabel(52), kLimaLat, kInfoGreen),
        line(langLabel(51), kLimaLon, kInfoGreen),
        blank(),
        line(langLabel(45), QString(), kInfoBlue),
        value(QStringLiteral("Capital\r\ndel Perú"), kInfoBlue),
        empty(),
        value(QStringLiteral("2 : ") + langText(53), kInfoRed),
        empty(),
        value(QStringLiteral("3 : ") + langText(54), kInfoRed),
    };
    EXPECT_EQ(s.Lines, expected);
    EXPECT_EQ(s.Count, 3);
    EXPECT_EQ(s.TabStop, 70);

    // A place nothing points to: no count lines, count 0; the zone sign of
    // an eastern zone is "+".
    exec("INSERT INTO LugaresGeo (IdLugarGeo, Id_Pais, Nombre, TZ, Lat, Lon, DescLugarGeo) "
         "VALUES (9, 3, 'La Paz', '5.5', '0', '0', '')");
    const InfoSummary unused = ComposePlaceSummary(9);
    EXPECT_EQ(unused.Count, 0);
    // Seven lines run from the name to the longitude and two follow, the last of them empty. The
    // empty description adds no notes heading and no text.
    ASSERT_EQ(unused.Lines.size(), 9u);
    // The fraction of the zone turns into minutes: 5.5 is 5 hours and 0.5 * 60 = 30 minutes.
    EXPECT_EQ(unused.Lines[3], line(langLabel(40), QStringLiteral("+ 5 h : 30 m"), kInfoGreen));
    EXPECT_EQ(unused.Lines.back(), empty());
}

// One record whose summary consists of its name and, if something points to it, a count.
struct NameOnlyCase {
    const char* name;
    RecordKind kind;
    int id;
    int label;     // contacts text of the name's label
    int countText; // contacts text of the count
    // UTF-8 bytes, turned into a QString in the test body; a plain conversion by another encoding
    // would spoil the accents.
    const char* nombre;
    // 0 means that no count line is expected at all, not a line that says 0.
    int count;
};

void PrintTo(const NameOnlyCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture database with the case parameter, so one test body serves countries, person
// groups and event groups.
class NameOnlySummaryTest : public SummaryDbTest, public ::testing::WithParamInterface<NameOnlyCase> {};

TEST_P(NameOnlySummaryTest, NamesTheRecordAndCountsWhatPointsToIt)
{
    const NameOnlyCase& c = GetParam();
    const InfoSummary s = ComposeNameOnlySummary(c.kind, c.id);
    Lines expected{line(langLabel(c.label), QString::fromUtf8(c.nombre), kInfoBlue), blank()};
    // An unused record ends with the blank line after its name. A country with two references gets
    // " 2 : ", the text of the count and a closing colon.
    if (c.count > 0)
        expected.push_back(
            value(QStringLiteral(" %1 : %2:").arg(c.count).arg(langText(c.countText)), kInfoRed));
    EXPECT_EQ(s.Lines, expected);
    EXPECT_EQ(s.Count, c.count);
    // The same count keeps a checked record out of a bulk delete.
    EXPECT_EQ(CountItemReferences(c.kind, c.id), c.count);
}

// Countries and person groups appear both used and unused, which covers the summary with and
// without its count line. The case names become part of the test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NameOnlySummaryTest,
    ::testing::Values(NameOnlyCase{"CountryInUse", RecordKind::Countries, 1, 74, 55, "Perú", 2},
                      NameOnlyCase{"CountryUnused", RecordKind::Countries, 3, 74, 55, "Bolivia", 0},
                      NameOnlyCase{"PersonGroup", RecordKind::PersonGroups, 1, 71, 56, "Amigos", 1},
                      NameOnlyCase{"EmptyPersonGroup", RecordKind::PersonGroups, 2, 71, 56, "Vacío", 0},
                      NameOnlyCase{"EventGroup", RecordKind::EventGroups, 1, 72, 57, "Viajes", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Events

TEST_F(SummariesTest, AnEventAtAPlaceShowsLocalAndUniversalTimeAndTheCoordinates)
{
    // The summary is composed from a record already loaded, whereas ComposeEventRowSummary takes
    // the id and reads the row itself.
    const InfoSummary s = ComposeEventSummary(LoadEvento(1));
    Lines expected{
        line(langLabel(46), QStringLiteral("Nacimiento"), kInfoBlue),
        line(langLabel(47), QStringLiteral("Ana Soto ") + langText(104), kInfoBlue),
        empty(),
    };
    const Lines placeAndTimes = eventOnePlaceAndTimes();
    expected.insert(expected.end(), placeAndTimes.begin(), placeAndTimes.end());
    EXPECT_EQ(s.Lines, expected);
    // Count speaks of records that point to the one shown; an event's summary leaves it at 0.
    EXPECT_EQ(s.Count, 0);
}

// Values no date can come from stop the summary with an error that the
// window shows, naming the record when it was read from the file.
TEST_F(SummariesTest, AnUnusableDateOrZoneStopsTheSummaryWithAnError)
{
    // The value still reads as a number, but lies far outside what can be turned into a calendar
    // date.
    exec("UPDATE Eventos SET DateEvento = '1e300' WHERE IdEvento = 1");
    EXPECT_THROW(ComposeEventRowSummary(1), RecordValueError);
    // Without contact details the person's summary shows the natal event, and so meets the same
    // unusable date. With them on it would show addresses instead.
    DM().DataSetUp.ContactDetails = false;
    EXPECT_THROW(ComposePersonSummary(1), RecordValueError);
    // The zone is spoiled in the place and not in the event: event 4 takes its zone from place 2,
    // so its summary has to fail too.
    exec("UPDATE LugaresGeo SET TZ = '1e20' WHERE IdLugarGeo = 2");
    EXPECT_THROW(ComposeEventRowSummary(4), RecordValueError);
    // Event 3 is untouched by the updates above. Its zone is spoiled in memory alone, so the
    // failure comes as a plain DateRangeError that names no record.
    TEvento inMemory = LoadEvento(3);
    inMemory.TZ = 1e20;
    EXPECT_THROW(ComposeEventSummary(inMemory), DateRangeError);
}

TEST_F(SummariesTest, AnEventRowWithoutPlaceShowsNoCoordinatesButItsNotesAndGroups)
{
    // "< >" stands for a missing person or place. Without a place the zone, the local date and the
    // coordinates drop out, and the universal date remains.
    const Lines expected{
        line(langLabel(46), QStringLiteral("Viaje"), kInfoBlue),
        line(langLabel(47), QStringLiteral("< >"), kInfoBlue),
        empty(),
        line(langLabel(49), QStringLiteral("< >"), kInfoBlue),
        empty(),
        line(langLabel(43), kDateGmt, kInfoRed), // no hour: no time lines
        blank(),
        line(langLabel(45), QString(), kInfoBlue),
        value(QStringLiteral("Corto\r\ny feliz"), kInfoBlue),
        blank(),
        line(langLabel(106), QString(), kInfoBlue),
        value(QStringLiteral("Viajes"), kInfoBlue),
    };
    EXPECT_EQ(ComposeEventRowSummary(3).Lines, expected);

    // A place whose row is gone counts as none.
    TEvento stale = LoadEvento(3);
    // No place has id 99. The lookup must come back empty-handed and lead to the "< >" line, not
    // to an error.
    stale.Id_LugarGeo = 99;
    const Lines staleLines = ComposeEventSummary(stale).Lines;
    ASSERT_GE(staleLines.size(), 4u);
    EXPECT_EQ(staleLines[3], line(langLabel(49), QStringLiteral("< >"), kInfoBlue));
}

TEST_F(SummariesTest, TheEventComparisonShowsBothVersionsUnderTheirHeadings)
{
    const TEvento stored = LoadEvento(1);
    // Starting from a copy keeps the date, zone and person equal, so the two halves differ by the
    // three changes below and nothing else.
    TEvento edited = stored;
    edited.Nombre = QStringLiteral("Nacimiento real");
    // -1 stands for no place.
    edited.Id_LugarGeo = -1;
    // Hides the time lines; the date itself still carries 15:00.
    edited.HourUnknown = true;
    const Lines lines = ComposeEventComparison(stored, edited).Lines;

    Lines expected{
        value(QStringLiteral(" [ ") + langText(185) + QStringLiteral(" ]"), kInfoNavy),
        empty(),
        // The stored event, without its person.
        line(langLabel(46), QStringLiteral("Nacimiento"), kInfoBlue),
        empty(),
    };
    const Lines placeAndTimes = eventOnePlaceAndTimes();
    expected.insert(expected.end(), placeAndTimes.begin(), placeAndTimes.end());
    // Two empty lines part the halves. The person is left out of both, as the window's title names
    // that person.
    const Lines secondPart{
        empty(),
        empty(),
        value(QStringLiteral(" [ ") + langText(186) + QStringLiteral(" ]"), kInfoNavy),
        empty(),
        // The edited one: no place, no hour. Its record still carries the
        // zone it had (-5), so its universal time stays 20:00.
        line(langLabel(46), QStringLiteral("Nacimiento real"), kInfoBlue),
        empty(),
        line(langLabel(49), QStringLiteral("< >"), kInfoBlue),
        empty(),
        line(langLabel(43), kDateGmt, kInfoRed),
    };
    expected.insert(expected.end(), secondPart.begin(), secondPart.end());
    EXPECT_EQ(lines, expected);
    // The title takes the person from the event passed in; the edited copy still has the stored
    // one.
    EXPECT_EQ(EventComparisonTitle(edited),
              langText(82) + QStringLiteral(" Ana Soto ") + langText(104) + QLatin1Char(' ') + langText(10));
}

// ---------------------------------------------------------------------------
// Persons

TEST_F(SummariesTest, APersonWithContactDetailsShowsTheAddressesNotesAndGroups)
{
    // The default setting is what this test relies on; if it changed, the person's summary would
    // take its chart form and the comparison below would mislead.
    ASSERT_TRUE(DM().DataSetUp.ContactDetails);
    // A field without a value gets no line: mobile, fax and web are absent here and appear in the
    // address block test, where they are filled. The mail's validity follows the mail, and the
    // event count stands between the notes and the groups.
    const Lines expected{
        line(langLabel(11), QStringLiteral("Ana Soto"), kInfoBlue),
        empty(),
        value(langText(109), kInfoRed),
        line(langLabel(69), QStringLiteral("Lima, Perú"), kInfoNavy),
        line(langLabel(113), QStringLiteral("555-1234"), kInfoNavy),
        line(langLabel(117), QStringLiteral("Av. Sol 1"), kInfoNavy),
        line(langLabel(114), QStringLiteral("ana@example.org"), kInfoNavy),
        value(QStringLiteral(" ") + langText(126), kInfoNavy),
        empty(),
        value(langText(111), kInfoRed), // no work address: its title alone
        blank(),
        line(langLabel(45), QString(), kInfoNavy),
        value(QStringLiteral("Prefiere\r\nla tarde"), kInfoNavy),
        blank(),
        line(QStringLiteral(" "), QStringLiteral("2 ") + langText(58), kInfoNavy),
        blank(),
        line(langLabel(105), QString(), kInfoNavy),
        value(QStringLiteral("Amigos"), kInfoNavy),
    };
    EXPECT_EQ(ComposePersonSummary(1).Lines, expected);
}

TEST_F(SummariesTest, APersonWithChartDataShowsSexAndTheNatalEvent)
{
    // Switches the person's summary from addresses to sex and natal event.
    DM().DataSetUp.ContactDetails = false;
    const Lines lines = ComposePersonSummary(1).Lines;
    const Lines head{
        line(langLabel(11), QStringLiteral("Ana Soto"), kInfoBlue),
        line(langLabel(37), langText(34), kInfoBlue),
        blank(),
        line(langLabel(39), QStringLiteral("Lima, Perú"), kInfoGreen),
        line(langLabel(40), QStringLiteral(" -5h:00m"), kInfoGreen),
        line(langLabel(41), kDate, kInfoGreen),
        line(langLabel(42), kTime, kInfoGreen),
        blank(),
        line(langLabel(43), kDateGmt, kInfoRed),
        line(langLabel(44), kTimeGmt, kInfoRed),
        blank(),
    };
    // Compares the beginning of the summary, and what follows the head is left open. The size is
    // checked first, because the iterator range would otherwise run past the end.
    ASSERT_GE(lines.size(), head.size());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + long(head.size())), head);

    // A natal event without its hour shows every line all the same, its
    // clock at the noon the record carries (12:00 at zone -5, 17:00 GMT).
    exec("UPDATE Eventos SET Is_Hora = 0 WHERE IdEvento = 1");
    // The expected lines are the head with two replaced: 6 is the local time and 9 the universal
    // one, counted from 0. Both dates stay, since 17:00 falls on the same day. The event summary
    // differs here: it drops its time lines when the hour is unknown.
    Lines noon = head;
    noon[6] = line(langLabel(42), QStringLiteral("12:00:00 pm  ( 12:00:00 )"), kInfoGreen);
    noon[9] = line(langLabel(44), QStringLiteral("5:00:00 pm  ( 17:00:00 ) GMT"), kInfoRed);
    const Lines withoutHour = ComposePersonSummary(1).Lines;
    ASSERT_GE(withoutHour.size(), noon.size());
    EXPECT_EQ(Lines(withoutHour.begin(), withoutHour.begin() + long(noon.size())), noon);
}

TEST_F(SummariesTest, APersonWithoutGroupsShowsNoEventCount)
{
    // Nothing is left to show after the sex: there is no natal event, and the event count appears
    // together with the groups, so Luis's one event goes unmentioned.
    DM().DataSetUp.ContactDetails = false;
    // Luis has an event but no group and no natal event.
    const Lines expected{
        line(langLabel(11), QStringLiteral("Luis Paz"), kInfoBlue),
        line(langLabel(37), langText(36), kInfoBlue),
    };
    EXPECT_EQ(ComposePersonSummary(2).Lines, expected);
}

TEST_F(SummariesTest, TheAddressBlockNamesTheMailValidity)
{
    // 0 adds no line after the mail; 1, 2 and 3 pick the texts 126, 127 and 128.
    for (const int valid : {0, 1, 2, 3}) {
        exec(QStringLiteral("UPDATE LugaresHW SET ValidMail = %1, Cel = '600', Fax = '700', "
                            "Web = 'ana.example.org' WHERE IdLugarHW = 1")
                 .arg(valid)
                 .toUtf8()
                 .constData());
        // A new summary for every pass, because ComposeAddressBlock adds its lines to the one it
        // is given.
        InfoSummary s;
        // The arguments are the address's id and the contacts text used as the block's title.
        ComposeAddressBlock(s, 1, 109);
        // The lines stand in display order, which is not the order of their label numbers: mobile,
        // telephone, street, fax, mail.
        Lines expected{value(langText(109), kInfoRed),
                       line(langLabel(69), QStringLiteral("Lima, Perú"), kInfoNavy),
                       line(langLabel(112), QStringLiteral("600"), kInfoNavy),
                       line(langLabel(113), QStringLiteral("555-1234"), kInfoNavy),
                       line(langLabel(117), QStringLiteral("Av. Sol 1"), kInfoNavy),
                       line(langLabel(116), QStringLiteral("700"), kInfoNavy),
                       line(langLabel(114), QStringLiteral("ana@example.org"), kInfoNavy)};
        if (valid > 0)
            expected.push_back(value(QStringLiteral(" ") + langText(125 + valid), kInfoNavy));
        // The web address comes after the mail's validity line, so it can be added to the expected
        // lines only now.
        expected.push_back(line(langLabel(115), QStringLiteral("ana.example.org"), kInfoNavy));
        EXPECT_EQ(s.Lines, expected) << valid;
    }
}

// ---------------------------------------------------------------------------
// The current record, places side by side, titles

TEST_F(SummariesTest, TheCurrentRecordsSummaryIsCountedAndInAuthorModeNumbered)
{
    makeCurrent(RecordKind::Places, 1);
    // Both counters are read after the record is made current and before the summary is composed,
    // so the differences below belong to that one call. Comparing with a starting value keeps the
    // test independent of summaries composed earlier.
    const int bindings = DM().UsageCounters[1];
    const int before = InfoSummaryCounter();
    const InfoSummary s = ComposeCurrentItemSummary();
    EXPECT_EQ(s.Count, 3);
    EXPECT_EQ(s.Lines, ComposePlaceSummary(1).Lines);
    // Still one more, although ComposePlaceSummary was called directly in between: the counting is
    // done by the current record's function and not by the composers below it.
    EXPECT_EQ(InfoSummaryCounter(), before + 1);
    EXPECT_EQ(DM().UsageCounters[1], bindings + 1);

    makeCurrent(RecordKind::Countries, 1);
    // In this mode the summary ends with its running number. This is the second one since before
    // was read, hence before + 2 in the last line.
    DMRdx().AppOpcionesCurrent.AuthorMode = true;
    const InfoSummary numbered = ComposeCurrentItemSummary();
    EXPECT_EQ(numbered.Count, 2);
    EXPECT_EQ(numbered.Lines.back(), value(QStringLiteral(" %1").arg(before + 2), kInfoRed));

    // Persons and events count nothing.
    makeCurrent(RecordKind::Persons, 1);
    // Ana has two events, yet Count stays 0: it is filled for places, countries and groups.
    EXPECT_EQ(ComposeCurrentItemSummary().Count, 0);
    makeCurrent(RecordKind::Events, 1);
    EXPECT_EQ(ComposeCurrentItemSummary().Count, 0);
}

TEST_F(SummariesTest, ThePlaceComparisonShowsTheStoredPlaceFirst)
{
    TLugarGeo fromFile = LoadLugarGeo(1);
    // The place read from a file has no row of its own yet, so its id is -1.
    fromFile.IdLugarGeo = -1;
    fromFile.Nombre = QStringLiteral("Lima Metropolitana");
    // The pair ^~ marks a line break in stored notes and comes out as \r\n, as the last check
    // shows.
    fromFile.DescLugarGeo = QStringLiteral("Del^~archivo");
    // The comparison has its own layout: the coordinates use the labels 87 and 86 instead of 52
    // and 51, they stand before the zone, and the zone's sign is joined to the hours, "-5 h"
    // against "- 5 h" in the place summary.
    const Lines block{
        line(langLabel(49), QStringLiteral("Lima"), kInfoBlue),
        line(langLabel(50), QStringLiteral("Perú"), kInfoBlue),
        empty(),
        line(langLabel(87), kLimaLat, kInfoGreen),
        line(langLabel(86), kLimaLon, kInfoGreen),
        line(langLabel(40), QStringLiteral("-5 h : 00 m"), kInfoGreen),
        line(langLabel(92), QStringLiteral("Capital\r\ndel Perú"), kInfoGreen),
    };
    // The stored place is the second argument but is shown first.
    const Lines lines = ComposePlaceComparison(fromFile, LoadLugarGeo(1)).Lines;
    // A half is a heading, an empty line and the seven lines of the block, 9 in all; two lines
    // part the halves, so 2 * 9 + 2 = 20. The second heading is therefore at 9 + 2 = 11 and its
    // first line at 13.
    ASSERT_EQ(lines.size(), 2 * (block.size() + 2) + 2);
    EXPECT_EQ(lines[0], value(QStringLiteral(" [ ") + langText(187) + QStringLiteral(" ]"), kInfoNavy));
    EXPECT_EQ(Lines(lines.begin() + 2, lines.begin() + 9), block);
    EXPECT_EQ(lines[11], value(QStringLiteral(" [ ") + langText(188) + QStringLiteral(" ]"), kInfoNavy));
    EXPECT_EQ(lines[13], line(langLabel(49), QStringLiteral("Lima Metropolitana"), kInfoBlue));
    EXPECT_EQ(lines.back(), line(langLabel(92), QStringLiteral("Del\r\narchivo"), kInfoGreen));
}

TEST_F(SummariesTest, ThePlaceInformationBoxNamesAFoundPlaceOrShowsTheGivenOne)
{
    TLugarGeo typed;
    typed.Nombre = QStringLiteral("Nueva");
    typed.NombrePais = QStringLiteral("Chile");
    // Half a degree is 30 minutes. Positive latitude is north, while longitude counts west as
    // positive, so -0.5 comes out as east. The zone 3.75 is 3 hours and 0.75 * 60 = 45 minutes.
    typed.Lat = 0.5;
    typed.Lon = -0.5;
    typed.TZ = 3.75;
    // -1 says that no stored place was found, so the box shows the values passed in.
    const InfoSummary given = ComposePlaceInfo(-1, typed);
    const Lines expected{
        value(QStringLiteral("Nueva"), kInfoBlue),
        line(langLabel(70), QStringLiteral("Chile"), kInfoBlue),
        line(langLabel(87), QStringLiteral("00\u00B0 30' 0\" N"), kInfoGreen),
        line(langLabel(86), QStringLiteral("00\u00B0 30' 0\" E"), kInfoGreen),
        line(langLabel(40), QString(), kInfoGreen),
        value(QStringLiteral("+3 h : 45 m"), kInfoGreen),
    };
    EXPECT_EQ(given.Lines, expected);
    // Narrower than the 70 of the place summary.
    EXPECT_EQ(given.TabStop, 50);

    // With a valid id the stored place is shown and typed is ignored. A red line is put in front,
    // which makes 1 + 6 = 7 lines and moves the zone to index 6.
    const InfoSummary found = ComposePlaceInfo(1, typed);
    ASSERT_EQ(found.Lines.size(), 7u);
    EXPECT_EQ(found.Lines[0], line(langLabel(91), QString(), kInfoRed));
    EXPECT_EQ(found.Lines[1], value(QStringLiteral("Lima"), kInfoBlue));
    EXPECT_EQ(found.Lines[6], value(QStringLiteral("-5 h : 00 m"), kInfoGreen));
}

TEST_F(SummariesTest, TitlesNameTheKind)
{
    EXPECT_EQ(ItemInfoTitle(RecordKind::Countries, false), langText(80) + QLatin1Char(' ') + langText(10));
    // With true the title gets text 81 in front; the rest is built as for the other kinds, the
    // kind's own text followed by text 10.
    EXPECT_EQ(ItemInfoTitle(RecordKind::Persons, true),
              langText(81) + QLatin1Char(' ') + langText(76) + QLatin1Char(' ') + langText(10));
    EXPECT_EQ(ItemInfoTitle(RecordKind::EventGroups, false), langText(79) + QLatin1Char(' ') + langText(10));
    EXPECT_EQ(EventInfoTitle(), langText(75) + QLatin1Char(' ') + langText(10));
}

} // namespace
