#include "tools/ContactSearch.h"

#include "platform/DayCount.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <map>
#include <vector>

// The search against moments found with swetest alone (fixtures/
// contact_reference.tsv, made by make_contact_reference.py: bisection on
// swetest's positions and speeds). The frame is universal time with delta T,
// as swetest -ut computes.

namespace {

constexpr double kMinute = 1.0 / 1440.0;
constexpr double kArcSeconds20 = 20.0 / 3600.0;

// One reference moment: what crosses which longitude (or stands still) when.
struct Reference {
    QString kind;    // "cross" or "station"
    double ref = 0;  // the longitude crossed, degrees
    double when = 0; // stored day count, universal time
    double lon = 0;  // swetest's longitude there
};

double StoredOf(int y, int mo, int d, int h = 0, int mi = 0, double s = 0)
{
    CalendarDateTime dt;
    dt.year = y;
    dt.month = mo;
    dt.day = d;
    dt.hour = h;
    dt.minute = mi;
    dt.second = int(s);
    dt.msec = int(std::lround((s - int(s)) * 1000));
    return EncodeDayCount(dt);
}

std::map<QString, std::vector<Reference>> LoadReferences()
{
    std::map<QString, std::vector<Reference>> refs;
    QFile file(QStringLiteral(KESTRUNE_TEST_DATA_DIR "/contact_reference.tsv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QRegularExpression moment(QStringLiteral("(\\d+)-(\\d+)-(\\d+) (\\d+):(\\d+):([\\d.]+)"));
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        const auto m = moment.match(f[3]);
        Reference r;
        r.kind = f[1];
        r.ref = f[2] == QLatin1String("-") ? 0 : f[2].toDouble();
        r.when = StoredOf(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                          m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toDouble());
        r.lon = f[4].toDouble();
        refs[f[0]].push_back(r);
    }
    return refs;
}

double MinutesApart(double a, double b)
{
    return std::fabs(DayCountToLinear(a) - DayCountToLinear(b)) / kMinute;
}

double ArcApart(double a, double b)
{
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

ContactSearchInput UniversalSearch(int point, double target, std::vector<double> aspects, double start,
                                   double end)
{
    ContactSearchInput in;
    in.Point = point;
    in.Target = target;
    in.Aspects = std::move(aspects);
    in.Orb = 0.5;
    in.Start = start;
    in.End = end;
    in.Frame.Is_GMT = true;
    in.Frame.Is_UT = true;
    in.Frame.TZ = 0;
    in.Frame.DateEvento = start; // 00:00: the scan starts at midnight
    in.Description = QStringLiteral("test");
    return in;
}

// Expected moments of one contact: indexes into the case's reference rows
// (-1: the moment is not compared).
struct ExpectedContact {
    int entry, exact, exit;
    double aspect;
};

struct SearchCase {
    const char* name;
    const char* refs; // case name in the reference file
    int point;
    double target;
    std::vector<double> aspects;
    double start, end;
    std::vector<ExpectedContact> contacts;
    double exactTolerance; // minutes (a station is less sharp than a crossing)
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class ContactSearchReference : public ::testing::TestWithParam<SearchCase> {};

// Moments within a minute of the reference (stations within two), the
// longitudes there within 20", one contact per passage, and no more
// evaluations than the scan's coarse steps plus a few tens per contact.
TEST_P(ContactSearchReference, MomentsMatchSwetest)
{
    // The ephemeris files must be found: the library's analytical fallback
    // would answer too, slightly off.
    EnsureEphemerisPath();
    double xx[6];
    char serr[256];
    const int rc = swe_calc(2451545.0, 0, kBodyCalcFlags, xx, serr);
    ASSERT_TRUE(rc >= 0 && !(rc & SEFLG_MOSEPH)) << "ephemeris files not found: " << serr;

    static const auto refs = LoadReferences();
    const SearchCase& c = GetParam();
    const std::vector<Reference>& rows = refs.at(QString::fromLatin1(c.refs));
    const ContactSearchInput in = UniversalSearch(c.point, c.target, c.aspects, c.start, c.end);
    const ContactSearchResult result = CalculateContacts(in);

    ASSERT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
    ASSERT_EQ(result.Contacts.size(), c.contacts.size());
    for (std::size_t i = 0; i < c.contacts.size(); ++i) {
        SCOPED_TRACE(i);
        const TContactoObject& got = result.Contacts[i];
        const ExpectedContact& want = c.contacts[i];
        EXPECT_EQ(got.Index, int(i));
        EXPECT_EQ(got.Aspecto, want.aspect);
        EXPECT_EQ(got.LonTarget, c.target);
        EXPECT_EQ(got.Desc, QStringLiteral("test"));
        const Reference& entry = rows.at(std::size_t(want.entry));
        const Reference& exact = rows.at(std::size_t(want.exact));
        const Reference& exit = rows.at(std::size_t(want.exit));
        EXPECT_LT(MinutesApart(got.DateEntry, entry.when), 1.0);
        EXPECT_LT(MinutesApart(got.DateExact, exact.when), c.exactTolerance);
        EXPECT_LT(MinutesApart(got.DateExit, exit.when), 1.0);
        EXPECT_LT(ArcApart(got.LonEntry, entry.lon), kArcSeconds20);
        EXPECT_LT(ArcApart(got.LonExact, exact.lon), kArcSeconds20);
        EXPECT_LT(ArcApart(got.LonExit, exit.lon), kArcSeconds20);
        // The hit lies inside the contact.
        EXPECT_LE(DayCountToLinear(got.DateEntry), DayCountToLinear(got.DateExit));
    }
    const double steps =
        (DayCountToLinear(c.end) - DayCountToLinear(c.start)) / ContactScanStep(c.point, in.Orb, in.Options);
    EXPECT_LT(double(result.Evaluations), steps + 2 + 60.0 * double(c.contacts.size()));
    // Tens of evaluations measure a contact.
    EXPECT_LE(result.MeasureEvaluations, 40 * long(c.contacts.size()));
}

// Rows of contact_reference.tsv by position within their case.
const std::vector<SearchCase> kSearchCases = {
    // The March equinox: 2024-03-20 03:06 UT (almanac).
    {"SunConjunct0Aries",
     "sun2024",
     0,
     0,
     {0},
     StoredOf(2024, 3, 1),
     StoredOf(2024, 4, 10),
     {{0, 1, 2, 0}},
     1.0},
    // The June solstice and the September equinox, once each.
    {"SunSquareAndOpposition",
     "sun2024",
     0,
     0,
     {0, 90, 180},
     StoredOf(2024, 5, 1),
     StoredOf(2024, 10, 1),
     {{3, 4, 5, 90}, {6, 7, 8, 180}},
     1.0},
    // Thirteen passages of the Moon over 15° Taurus in 2024.
    {"MoonConjunct45OneYear",
     "moon45",
     1,
     45,
     {0},
     StoredOf(2024, 1, 1),
     StoredOf(2025, 1, 1),
     {{0, 1, 2, 0},
      {3, 4, 5, 0},
      {6, 7, 8, 0},
      {9, 10, 11, 0},
      {12, 13, 14, 0},
      {15, 16, 17, 0},
      {18, 19, 20, 0},
      {21, 22, 23, 0},
      {24, 25, 26, 0},
      {27, 28, 29, 0},
      {30, 31, 32, 0},
      {33, 34, 35, 0},
      {36, 37, 38, 0}},
     1.0},
    // Mercury turns retrograde inside the orb: the station is the exact
    // moment and the contact ends back across its entry; the direct passage
    // in May is the second contact.
    {"MercuryStationInsideOrb",
     "mercury27.3",
     2,
     27.3,
     {0},
     StoredOf(2024, 3, 15),
     StoredOf(2024, 5, 20),
     {{0, 1, 2, 0}, {4, 5, 6, 0}},
     2.0},
    // The mean node moves backwards: it enters above the target and leaves
    // below it.
    {"MeanNodeRetrograde",
     "node15.6",
     10,
     15.6,
     {0},
     StoredOf(2024, 1, 1),
     StoredOf(2024, 12, 31),
     {{0, 1, 2, 0}},
     1.0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ContactSearchReference, ::testing::ValuesIn(kSearchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Searches that once stepped back in time or walked without end: each ends
// within a bounded number of evaluations with the contacts a hand count
// gives.
TEST(ContactSearch, EndsWithinBoundedEvaluations)
{
    struct Case {
        const char* name;
        int point;
        double target;
        double start, end;
        std::size_t contacts;
    };
    const Case cases[] = {
        // A target whose fraction is below the orb, with a station inside
        // the orb (26.5-27.5 holds the station at 27.22), then the May passage.
        {"Mercury27", 2, 27.0, StoredOf(2024, 3, 15), StoredOf(2024, 5, 20), 2},
        // The Sun crosses 0° forward: no false turn across 0°.
        {"SunAcross0", 0, 0.2, StoredOf(2024, 3, 1), StoredOf(2024, 4, 10), 1},
        // The true node turns often; Chiron's coarse step is shortened.
        {"TrueNode", 10, 15.0, StoredOf(2024, 1, 1), StoredOf(2025, 1, 1), 0},
        {"Chiron", 12, 19.0, StoredOf(2024, 1, 1), StoredOf(2025, 1, 1), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContactSearchInput in = UniversalSearch(c.point, c.target, {0}, c.start, c.end);
        in.Options.TrueNode = c.point == 10;
        const ContactSearchResult r = CalculateContacts(in);
        ASSERT_TRUE(r.Error.isEmpty());
        if (c.contacts > 0) {
            EXPECT_EQ(r.Contacts.size(), c.contacts);
        }
        for (const TContactoObject& contact : r.Contacts) {
            EXPECT_NE(contact.DateExit, 0.0);
            EXPECT_LE(DayCountToLinear(contact.DateEntry), DayCountToLinear(contact.DateExact));
            EXPECT_LE(DayCountToLinear(contact.DateExact), DayCountToLinear(contact.DateExit));
        }
        const double steps = (DayCountToLinear(c.end) - DayCountToLinear(c.start)) /
                             ContactScanStep(c.point, in.Orb, in.Options);
        EXPECT_LT(double(r.Evaluations), steps + 2 + 80.0 * double(r.Contacts.size() + 1));
    }
}

// Stopped after any number of evaluations, the contact being measured stays
// with the moments found so far (the same as a full run's) and 0 for the
// others, in the order entry, exact, exit.
TEST(ContactSearch, StoppedContactKeepsMomentsFoundSoFar)
{
    // The Sun is inside the orb of 0° at the first scan point.
    const ContactSearchInput in = UniversalSearch(0, 0, {0}, StoredOf(2024, 3, 20), StoredOf(2024, 3, 22));
    const ContactSearchResult full = CalculateContacts(in);
    ASSERT_EQ(full.Contacts.size(), 1u);
    const TContactoObject& whole = full.Contacts[0];
    // The entry is searched before the start date.
    EXPECT_LT(DayCountToLinear(whole.DateEntry), DayCountToLinear(in.Start));

    for (int stopAt = 2; stopAt <= full.Evaluations; ++stopAt) {
        SCOPED_TRACE(stopAt);
        int asked = 0;
        ContactSearchControl control;
        control.Stop = [&] { return ++asked >= stopAt; };
        const ContactSearchResult r = CalculateContacts(in, control);
        EXPECT_TRUE(r.Stopped);
        ASSERT_EQ(r.Contacts.size(), 1u);
        const TContactoObject& c = r.Contacts[0];
        EXPECT_EQ(c.LonHit, whole.LonHit);
        const double found[3] = {c.DateEntry, c.DateExact, c.DateExit};
        const double want[3] = {whole.DateEntry, whole.DateExact, whole.DateExit};
        bool missing = false;
        for (int k = 0; k < 3; ++k) {
            if (found[k] == 0) {
                missing = true;
            } else {
                EXPECT_FALSE(missing) << "a later moment without the earlier";
                EXPECT_EQ(found[k], want[k]);
            }
        }
    }
    // Stopped at the first evaluation: nothing found yet.
    ContactSearchControl now;
    now.Stop = [] { return true; };
    const ContactSearchResult r = CalculateContacts(in, now);
    EXPECT_TRUE(r.Stopped);
    EXPECT_TRUE(r.Contacts.empty());
    EXPECT_EQ(r.Evaluations, 1);
}

TEST(ContactSearch, LilithAsOsculatingApogeeIsNotSearched)
{
    ContactSearchInput in =
        UniversalSearch(kContactLilith, 0, {0}, StoredOf(2024, 1, 1), StoredOf(2024, 2, 1));
    in.Options.OscuApog = true;
    const ContactSearchResult r = CalculateContacts(in);
    EXPECT_EQ(r.Error, kContactLilithText);
    EXPECT_EQ(r.Evaluations, 0);
}

// The hit test measures across 0° and admits the orb itself; aspects are
// tried in their order.
TEST(ContactSearch, FindContactAspect)
{
    const std::vector<double> usual = {0, 180, 120, 90, 60};
    struct Row {
        double lon, target, orb;
        std::vector<double> aspects;
        int expected;
    };
    const Row rows[] = {
        {359.99, 0.01, 0.5, usual, 0}, // 0.02° apart across 0°
        {0.01, 359.99, 0.5, usual, 0}, //
        {90.5, 0, 0.5, usual, 3},      // the orb itself is within
        {90.5001, 0, 0.5, usual, -1},  //
        {240, 0, 0.5, usual, 2},       // 120° measured the short way
        {180.2, 0.1, 0.5, usual, 1},   //
        {45, 0, 1, usual, -1},         //
        {10, 10.9, 1, {0, 0.5}, 0},    // the first in order wins
        {10, 10.9, 1, {0.5, 0}, 0},    //
        {10, 10.9, 0.5, {0.5, 0}, 0},  // 0.9 from 0.5: 0.4 <= 0.5
        {100, 10, 0.5, {}, -1},        // nothing checked
    };
    for (const Row& r : rows)
        EXPECT_EQ(FindContactAspect(r.lon, r.target, r.orb, r.aspects), r.expected)
            << r.lon << " " << r.target << " " << r.orb;
}

// The coarse steps, shortened only where the fastest motion would cross the
// orb between two steps.
TEST(ContactSearch, ScanSteps)
{
    const PointOptions mean;
    PointOptions trueNode;
    trueNode.TrueNode = true;
    struct Row {
        int point;
        double orb;
        const PointOptions& options;
        double days;
    };
    const Row rows[] = {
        {0, 0.5, mean, (6 * 60 + 4) / 1440.0}, // Sun 6 h 4 min
        {1, 0.5, mean, 30 / 1440.0},           // Moon 30 min
        {2, 0.5, mean, (3 * 3600 + 27 * 60 + 16) / 86400.0},
        {9, 1.0, mean, 9 + 17 / 24.0},  // Pluto 9 d 17 h
        {10, 0.5, mean, 4 + 21 / 24.0}, // the mean node
        {10, 0.5, trueNode, 0.5 / 0.3}, // the true node: 0.3°/day at most
        {12, 0.5, mean, 0.5 / 0.2},     // Chiron: 0.2°/day at most
        {12, 1.0, mean, 1.0 / 0.2},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(ContactScanStep(r.point, r.orb, r.options), r.days, 1e-9) << r.point;
    // How far the scan may jump: the distance to the nearest orb.
    EXPECT_DOUBLE_EQ(ContactWindowDistance(100, 0, 0.5, {0, 90}), 9.5);
    EXPECT_DOUBLE_EQ(ContactWindowDistance(359, 0, 0.5, {0}), 0.5);  // across 0°
    EXPECT_DOUBLE_EQ(ContactWindowDistance(250, 10, 0.5, {120}), 0); // 240° apart is 120° the short way
    EXPECT_DOUBLE_EQ(ContactWindowDistance(45, 0, 0.5, {}), 360);
    EXPECT_EQ(ContactBody(10, trueNode), 11);
    EXPECT_EQ(ContactBody(11, mean), 12);
    EXPECT_EQ(ContactBody(12, mean), 15);
    EXPECT_EQ(ContactBody(13, mean), -1);
}

TEST(ContactSearch, AngleTexts)
{
    struct Row {
        bool sign, degreesOnly;
        double angle;
        int decimals;
        const char* expected;
    };
    const Row rows[] = {
        {false, true, 90, 0, " 90° "},
        {false, true, 0, 0, " 00° "},
        {false, true, 143.99, 0, " 143° "},
        {false, false, 27.2186187, 0, " 27° 13' 07\""},
        {false, false, 10.9999, 0, " 11° 00' 00\""}, // 59.64" carries into the minutes
        {true, false, -0.5, 0, "- 00° 30' 00\""},
        {true, false, 12.5, 1, "+ 12° 30' 00.0\""},
        {false, false, 1.0 + 2 / 60.0 + 3.25 / 3600, 2, " 01° 02' 03.25\""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FormatAngleDms(r.sign, r.degreesOnly, QChar(0x00B0), r.angle, r.decimals),
                  QString::fromUtf8(r.expected));
    EXPECT_DOUBLE_EQ(DmsToDegreesInt(0, 30, 0), 0.5);
    EXPECT_DOUBLE_EQ(DmsToDegreesInt(3, 15, 36), 3.26);
}

} // namespace
