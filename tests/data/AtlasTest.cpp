// The atlas of places as the build wrote it into the factory tree, against
// coordinates and zones written here by hand: places beside zone borders
// (Tui and Valença across the Miño, Haparanda and Tornio across the Torne,
// El Paso and Ciudad Juárez, Broken Hill in Adelaide's time), zones of half
// and quarter hours, zones east of +12 and west of -10, and a zone whose
// summer time the tz database writes as its standard time (Dublin).
// Then the routines that made it: the Spanish country names and the
// standard offsets.

#include "data/atlas/Atlas.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "platform/KestruneError.h"
#include "platform/Numbers.h"
#include "platform/SqliteDb.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kAtlas = QStringLiteral(KESTRUNE_ATLAS_FILE);

struct AtlasPlace {
    const char* name;    // as GeoNames writes it
    const char* country; // the atlas's Spanish name
    const char* region;  // the description; only where the name repeats in the country
    double lat;          // north positive
    double lonWest;      // west positive
    double zone;         // standard offset, hours east
};

void PrintTo(const AtlasPlace& p, std::ostream* os) { *os << p.name; }

// Coordinates to about a hundredth of a degree, from the towns' usual
// published positions; the zones are the legal standard times.
const AtlasPlace kPlaces[] = {
    {"Madrid", "España", "Madrid", 40.4168, 3.7038, 1},
    {"Lisbon", "Portugal", nullptr, 38.7223, 9.1393, 0},
    {"Santiago de Compostela", "España", nullptr, 42.8782, 8.5448, 1},
    {"Tui", "España", nullptr, 42.0476, 8.6442, 1},
    {"Valença", "Portugal", nullptr, 42.0282, 8.6418, 0},
    {"Buenos Aires", "Argentina", "Buenos Aires F.D.", -34.6037, 58.3816, -3},
    {"Lima", "Perú", "Lima Province", -12.0464, 77.0428, -5},
    {"Mexico City", "México", nullptr, 19.4326, 99.1332, -6},
    {"Tijuana", "México", nullptr, 32.5149, 117.0382, -8},
    {"Ciudad Juárez", "México", nullptr, 31.6904, 106.4245, -7},
    {"El Paso", "Estados Unidos", "Texas", 31.7619, 106.4850, -7},
    {"New York City", "Estados Unidos", nullptr, 40.7128, 74.0060, -5},
    {"Indianapolis", "Estados Unidos", nullptr, 39.7684, 86.1581, -5},
    {"Phoenix", "Estados Unidos", "Arizona", 33.4484, 112.0740, -7},
    {"Honolulu", "Estados Unidos", nullptr, 21.3069, 157.8583, -10},
    {"St. John's", "Canadá", "Newfoundland and Labrador", 47.5615, 52.7126, -3.5},
    {"Caracas", "Venezuela", nullptr, 10.4806, 66.9036, -4},
    {"Reykjavík", "Islandia", nullptr, 64.1333, 21.9333, 0},
    {"Dublin", "Irlanda", nullptr, 53.3498, 6.2603, 0},
    {"Casablanca", "Marruecos", nullptr, 33.5731, 7.5898, 1},
    {"Haparanda", "Suecia", nullptr, 65.8355, -24.1368, 1},
    {"Tornio", "Finlandia", nullptr, 65.8481, -24.1466, 2},
    {"Tehran", "Irán", nullptr, 35.6892, -51.3890, 3.5},
    {"Kabul", "Afganistán", nullptr, 34.5553, -69.2075, 4.5},
    {"Mumbai", "India", nullptr, 19.0760, -72.8777, 5.5},
    {"Colombo", "Sri Lanka", nullptr, 6.9271, -79.8612, 5.5},
    {"Kathmandu", "Nepal", nullptr, 27.7172, -85.3240, 5.75},
    {"Yangon", "Birmania", nullptr, 16.8409, -96.1735, 6.5},
    {"Darwin", "Australia", nullptr, -12.4634, -130.8456, 9.5},
    {"Adelaide", "Australia", nullptr, -34.9285, -138.6007, 9.5},
    {"Broken Hill", "Australia", nullptr, -31.9539, -141.4539, 9.5},
    {"Auckland", "Nueva Zelanda", nullptr, -36.8485, -174.7633, 12},
    {"Waitangi", "Nueva Zelanda", "Chatham Islands", -43.9535, 176.5597, 12.75},
    {"Apia", "Samoa", nullptr, -13.8333, 171.7667, 13},
    {"Pago Pago", "Samoa Americana", nullptr, -14.2781, 170.7025, -11},
};

class AtlasPlaceTest : public ::testing::TestWithParam<AtlasPlace> {
protected:
    static void SetUpTestSuite() { OpenPlacesDb(s_db, kAtlas, SqliteDb::OpenMode::ReadOnly); }
    static void TearDownTestSuite() { s_db.close(); }
    static inline SqliteDb s_db;
};

TEST_P(AtlasPlaceTest, CoordinatesWithinFiveHundredthsOfADegreeAndTheZoneExact)
{
    const AtlasPlace& p = GetParam();
    SqliteQuery q = s_db.prepare(QStringLiteral(
        "SELECT g.TZ, g.Lat, g.Lon, g.Is_DST FROM LugaresGeo g JOIN Paises c ON c.IdPais = g.Id_Pais "
        "WHERE g.Nombre = ?1 AND c.Nombre = ?2 AND (?3 IS NULL OR g.DescLugarGeo = ?3)"));
    q.bind(1, QString::fromUtf8(p.name)).bind(2, QString::fromUtf8(p.country));
    q.bind(3, p.region ? QString::fromUtf8(p.region) : QString());
    ASSERT_TRUE(q.step()) << "not in the atlas";
    EXPECT_EQ(StrToFloatAnySep(q.getText(0)), p.zone);
    EXPECT_NEAR(StrToFloatAnySep(q.getText(1)), p.lat, 0.05);
    EXPECT_NEAR(StrToFloatAnySep(q.getText(2)), p.lonWest, 0.05);
    EXPECT_EQ(q.getInt(3), 0);
    EXPECT_FALSE(q.step()) << "more than one place answers";
}

INSTANTIATE_TEST_SUITE_P(HandWritten, AtlasPlaceTest, ::testing::ValuesIn(kPlaces), [](const auto& info) {
    std::string name;
    for (const char c : std::string(info.param.name)) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    }
    return name + "_" + std::to_string(info.index);
});

TEST(AtlasFileTest, HoldsTheWorldsPlacesOfAThousandInhabitants)
{
    SqliteDb db;
    OpenPlacesDb(db, kAtlas, SqliteDb::OpenMode::ReadOnly);
    SqliteQuery count = db.prepare(QStringLiteral("SELECT count(*), min(CAST(TZ AS REAL)), "
                                                  "max(CAST(TZ AS REAL)) FROM LugaresGeo"));
    ASSERT_TRUE(count.step());
    EXPECT_GT(count.getInt(0), 170000);
    EXPECT_EQ(count.getText(1), QStringLiteral("-11.0"));
    EXPECT_EQ(count.getText(2), QStringLiteral("14.0"));
    // Every place has a country of the file; the countries are in Spanish,
    // in alphabetical order.
    SqliteQuery orphans = db.prepare(
        QStringLiteral("SELECT count(*) FROM LugaresGeo WHERE Id_Pais NOT IN (SELECT IdPais FROM Paises)"));
    ASSERT_TRUE(orphans.step());
    EXPECT_EQ(orphans.getInt(0), 0);
    SqliteQuery countries = db.prepare(QStringLiteral("SELECT Nombre FROM Paises ORDER BY IdPais LIMIT 3"));
    QStringList first;
    while (countries.step())
        first << countries.getText(0);
    EXPECT_EQ(first, (QStringList{QString::fromUtf8("Afganistán"), QStringLiteral("Albania"),
                                  QStringLiteral("Alemania")}));
}

TEST(AtlasNamesTest, CountryNamesInSpanishByCode)
{
    EXPECT_EQ(AtlasCountryName(u"AD"), QStringLiteral("Andorra"));
    EXPECT_EQ(AtlasCountryName(u"ES"), QString::fromUtf8("España"));
    EXPECT_EQ(AtlasCountryName(u"GB"), QStringLiteral("Reino Unido"));
    EXPECT_EQ(AtlasCountryName(u"XK"), QStringLiteral("Kosovo"));
    EXPECT_EQ(AtlasCountryName(u"ZW"), QStringLiteral("Zimbabue"));
    EXPECT_EQ(AtlasCountryName(u"QQ"), QString());
    EXPECT_EQ(AtlasCountryName(u"es"), QString());
}

TEST(AtlasZonesTest, StandardOffsetsOfTheTzDatabase)
{
    EXPECT_EQ(AtlasStandardOffsetHours("Europe/Madrid"), 1);
    EXPECT_EQ(AtlasStandardOffsetHours("America/Santiago"), -4);      // summer in January
    EXPECT_EQ(AtlasStandardOffsetHours("Australia/Lord_Howe"), 10.5); // half an hour of summer time
    EXPECT_EQ(AtlasStandardOffsetHours("Europe/Dublin"), 0);          // winter written as a negative saving
    EXPECT_EQ(AtlasStandardOffsetHours("Pacific/Chatham"), 12.75);
    EXPECT_EQ(AtlasStandardOffsetHours("Etc/GMT+5"), -5);
    EXPECT_THROW(AtlasStandardOffsetHours("Mars/Olympus_Mons"), KestruneError);
}

// A list and a zone table written here: the longitude turned west-positive,
// a zone found across the border mended (a Finnish town in Sweden's zone; a
// Brazilian town in Argentina's takes Brazil's zone of the same offset, not
// the nearer one of another), a country the zone table lacks keeping the zone
// found; an unknown country code stops the build, naming the line.
class AtlasBuildTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& text)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }
    QTemporaryDir dir;
};

TEST_F(AtlasBuildTest, ZonesOfTheirOwnCountryAndWestPositiveLongitudes)
{
    const QString zones = write(QStringLiteral("zone.tab"), "# country\tcoordinates\tTZ\n"
                                                            "FI\t+6010+02458\tEurope/Helsinki\n"
                                                            "SE\t+5920+01803\tEurope/Stockholm\n"
                                                            "BR\t-2332-04637\tAmerica/Sao_Paulo\n"
                                                            "BR\t-2027-05437\tAmerica/Campo_Grande\n");
    const QString list =
        write(QStringLiteral("places.tsv"), "FI\tLapland\tTornio\t65.84811\t24.14662\tEurope/Stockholm\n"
                                            "BR\tParan\xc3\xa1\tFoz do Igua\xc3\xa7u\t-25.54778\t-54.58806\t"
                                            "America/Argentina/Cordoba\n"
                                            "XK\tPristina\tPristina\t42.67272\t21.16688\tEurope/Belgrade\n");
    const QString atlas = dir.filePath(QStringLiteral("atlas.lgv"));
    const AtlasSummary summary = BuildAtlasFile(list, zones, atlas);
    EXPECT_EQ(summary.Places, 3);
    EXPECT_EQ(summary.ZonesOfCountry, 2);
    SqliteDb db;
    OpenPlacesDb(db, atlas, SqliteDb::OpenMode::ReadOnly);
    SqliteQuery q = db.prepare(QStringLiteral("SELECT g.Nombre, c.Nombre, g.TZ, g.Lat, g.Lon, g.DescLugarGeo "
                                              "FROM LugaresGeo g JOIN Paises c ON c.IdPais = g.Id_Pais "
                                              "ORDER BY g.IdLugarGeo"));
    QStringList rows;
    while (q.step()) {
        rows << QStringList{q.getText(0), q.getText(1), q.getText(2),
                            q.getText(3), q.getText(4), q.getText(5)}
                    .join(QLatin1Char('|'));
    }
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Tornio|Finlandia|2|65.84811|-24.14662|Lapland"),
                                 QString::fromUtf8("Foz do Iguaçu|Brasil|-3|-25.54778|54.58806|Paraná"),
                                 QStringLiteral("Pristina|Kosovo|1|42.67272|-21.16688|Pristina")}));
}

TEST_F(AtlasBuildTest, AnUnknownCountryStopsTheBuildNamingTheLine)
{
    const QString zones = write(QStringLiteral("zone.tab"), "");
    const QString list =
        write(QStringLiteral("places.tsv"), "ES\tMadrid\tMadrid\t40.4165\t-3.70256\tEurope/Madrid\n"
                                            "QQ\t\tNinguna\t1\t1\tEtc/GMT\n");
    const QString atlas = dir.filePath(QStringLiteral("atlas.lgv"));
    try {
        BuildAtlasFile(list, zones, atlas);
        FAIL() << "built";
    } catch (const KestruneError& e) {
        EXPECT_TRUE(e.text().contains(QString::fromUtf8("línea 2"))) << e.text().toStdString();
    }
    EXPECT_FALSE(QFile::exists(atlas));
}

} // namespace
