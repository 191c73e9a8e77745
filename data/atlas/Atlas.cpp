/*
 * Turns a tab-separated list of places into a places database, with a standard time offset for
 * each place. BuildAtlasFile first loads the zone table, then reads the whole list into memory,
 * checking each line and replacing a zone foreign to the place's country by one of that country's.
 * Only after the last line are the countries sorted by Spanish name, numbered and written with
 * their places, so a bad line stops the work before the database is begun. Country names come from
 * a fixed table and offsets from Qt's time zone data, each zone's offset being worked out once per
 * build.
 */
#include "data/atlas/Atlas.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "platform/KestruneError.h"
#include "platform/SqliteDb.h"

#include <QCollator>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

// One row of the table below. The rows must stay in ascending order of code, because
// AtlasCountryName finds them by binary search; a row out of place could make its own or other
// codes come out as unknown.
struct CountryName {
    const char* code;
    const char* name; // UTF-8
};

// ISO 3166-1 alpha-2 codes with the names a Spanish-speaking user knows them by.
constexpr CountryName kCountryNames[] = {
    {"AD", "Andorra"},
    {"AE", "Emiratos Árabes Unidos"},
    {"AF", "Afganistán"},
    {"AG", "Antigua y Barbuda"},
    {"AI", "Anguila"},
    {"AL", "Albania"},
    {"AM", "Armenia"},
    {"AO", "Angola"},
    {"AQ", "Antártida"},
    {"AR", "Argentina"},
    {"AS", "Samoa Americana"},
    {"AT", "Austria"},
    {"AU", "Australia"},
    {"AW", "Aruba"},
    {"AX", "Islas Åland"},
    {"AZ", "Azerbaiyán"},
    {"BA", "Bosnia y Herzegovina"},
    {"BB", "Barbados"},
    {"BD", "Bangladés"},
    {"BE", "Bélgica"},
    {"BF", "Burkina Faso"},
    {"BG", "Bulgaria"},
    {"BH", "Baréin"},
    {"BI", "Burundi"},
    {"BJ", "Benín"},
    {"BL", "San Bartolomé"},
    {"BM", "Bermudas"},
    {"BN", "Brunéi"},
    {"BO", "Bolivia"},
    {"BQ", "Caribe Neerlandés"},
    {"BR", "Brasil"},
    {"BS", "Bahamas"},
    {"BT", "Bután"},
    {"BV", "Isla Bouvet"},
    {"BW", "Botsuana"},
    {"BY", "Bielorrusia"},
    {"BZ", "Belice"},
    {"CA", "Canadá"},
    {"CC", "Islas Cocos"},
    {"CD", "República Democrática del Congo"},
    {"CF", "República Centroafricana"},
    {"CG", "República del Congo"},
    {"CH", "Suiza"},
    {"CI", "Costa de Marfil"},
    {"CK", "Islas Cook"},
    {"CL", "Chile"},
    {"CM", "Camerún"},
    {"CN", "China"},
    {"CO", "Colombia"},
    {"CR", "Costa Rica"},
    {"CU", "Cuba"},
    {"CV", "Cabo Verde"},
    {"CW", "Curazao"},
    {"CX", "Isla de Navidad"},
    {"CY", "Chipre"},
    {"CZ", "Chequia"},
    {"DE", "Alemania"},
    {"DJ", "Yibuti"},
    {"DK", "Dinamarca"},
    {"DM", "Dominica"},
    {"DO", "República Dominicana"},
    {"DZ", "Argelia"},
    {"EC", "Ecuador"},
    {"EE", "Estonia"},
    {"EG", "Egipto"},
    {"EH", "Sahara Occidental"},
    {"ER", "Eritrea"},
    {"ES", "España"},
    {"ET", "Etiopía"},
    {"FI", "Finlandia"},
    {"FJ", "Fiyi"},
    {"FK", "Islas Malvinas"},
    {"FM", "Micronesia"},
    {"FO", "Islas Feroe"},
    {"FR", "Francia"},
    {"GA", "Gabón"},
    {"GB", "Reino Unido"},
    {"GD", "Granada"},
    {"GE", "Georgia"},
    {"GF", "Guayana Francesa"},
    {"GG", "Guernsey"},
    {"GH", "Ghana"},
    {"GI", "Gibraltar"},
    {"GL", "Groenlandia"},
    {"GM", "Gambia"},
    {"GN", "Guinea"},
    {"GP", "Guadalupe"},
    {"GQ", "Guinea Ecuatorial"},
    {"GR", "Grecia"},
    {"GS", "Islas Georgias del Sur y Sandwich del Sur"},
    {"GT", "Guatemala"},
    {"GU", "Guam"},
    {"GW", "Guinea-Bisáu"},
    {"GY", "Guyana"},
    {"HK", "Hong Kong"},
    {"HM", "Islas Heard y McDonald"},
    {"HN", "Honduras"},
    {"HR", "Croacia"},
    {"HT", "Haití"},
    {"HU", "Hungría"},
    {"ID", "Indonesia"},
    {"IE", "Irlanda"},
    {"IL", "Israel"},
    {"IM", "Isla de Man"},
    {"IN", "India"},
    {"IO", "Territorio Británico del Océano Índico"},
    {"IQ", "Irak"},
    {"IR", "Irán"},
    {"IS", "Islandia"},
    {"IT", "Italia"},
    {"JE", "Jersey"},
    {"JM", "Jamaica"},
    {"JO", "Jordania"},
    {"JP", "Japón"},
    {"KE", "Kenia"},
    {"KG", "Kirguistán"},
    {"KH", "Camboya"},
    {"KI", "Kiribati"},
    {"KM", "Comoras"},
    {"KN", "San Cristóbal y Nieves"},
    {"KP", "Corea del Norte"},
    {"KR", "Corea del Sur"},
    {"KW", "Kuwait"},
    {"KY", "Islas Caimán"},
    {"KZ", "Kazajistán"},
    {"LA", "Laos"},
    {"LB", "Líbano"},
    {"LC", "Santa Lucía"},
    {"LI", "Liechtenstein"},
    {"LK", "Sri Lanka"},
    {"LR", "Liberia"},
    {"LS", "Lesoto"},
    {"LT", "Lituania"},
    {"LU", "Luxemburgo"},
    {"LV", "Letonia"},
    {"LY", "Libia"},
    {"MA", "Marruecos"},
    {"MC", "Mónaco"},
    {"MD", "Moldavia"},
    {"ME", "Montenegro"},
    {"MF", "San Martín (Francia)"},
    {"MG", "Madagascar"},
    {"MH", "Islas Marshall"},
    {"MK", "Macedonia del Norte"},
    {"ML", "Malí"},
    {"MM", "Birmania"},
    {"MN", "Mongolia"},
    {"MO", "Macao"},
    {"MP", "Islas Marianas del Norte"},
    {"MQ", "Martinica"},
    {"MR", "Mauritania"},
    {"MS", "Montserrat"},
    {"MT", "Malta"},
    {"MU", "Mauricio"},
    {"MV", "Maldivas"},
    {"MW", "Malaui"},
    {"MX", "México"},
    {"MY", "Malasia"},
    {"MZ", "Mozambique"},
    {"NA", "Namibia"},
    {"NC", "Nueva Caledonia"},
    {"NE", "Níger"},
    {"NF", "Isla Norfolk"},
    {"NG", "Nigeria"},
    {"NI", "Nicaragua"},
    {"NL", "Países Bajos"},
    {"NO", "Noruega"},
    {"NP", "Nepal"},
    {"NR", "Nauru"},
    {"NU", "Niue"},
    {"NZ", "Nueva Zelanda"},
    {"OM", "Omán"},
    {"PA", "Panamá"},
    {"PE", "Perú"},
    {"PF", "Polinesia Francesa"},
    {"PG", "Papúa Nueva Guinea"},
    {"PH", "Filipinas"},
    {"PK", "Pakistán"},
    {"PL", "Polonia"},
    {"PM", "San Pedro y Miquelón"},
    {"PN", "Islas Pitcairn"},
    {"PR", "Puerto Rico"},
    {"PS", "Palestina"},
    {"PT", "Portugal"},
    {"PW", "Palaos"},
    {"PY", "Paraguay"},
    {"QA", "Catar"},
    {"RE", "Reunión"},
    {"RO", "Rumania"},
    {"RS", "Serbia"},
    {"RU", "Rusia"},
    {"RW", "Ruanda"},
    {"SA", "Arabia Saudita"},
    {"SB", "Islas Salomón"},
    {"SC", "Seychelles"},
    {"SD", "Sudán"},
    {"SE", "Suecia"},
    {"SG", "Singapur"},
    {"SH", "Santa Elena, Ascensión y Tristán de Acuña"},
    {"SI", "Eslovenia"},
    {"SJ", "Svalbard y Jan Mayen"},
    {"SK", "Eslovaquia"},
    {"SL", "Sierra Leona"},
    {"SM", "San Marino"},
    {"SN", "Senegal"},
    {"SO", "Somalia"},
    {"SR", "Surinam"},
    {"SS", "Sudán del Sur"},
    {"ST", "Santo Tomé y Príncipe"},
    {"SV", "El Salvador"},
    {"SX", "San Martín (Países Bajos)"},
    {"SY", "Siria"},
    {"SZ", "Esuatini"},
    {"TC", "Islas Turcas y Caicos"},
    {"TD", "Chad"},
    {"TF", "Territorios Australes Franceses"},
    {"TG", "Togo"},
    {"TH", "Tailandia"},
    {"TJ", "Tayikistán"},
    {"TK", "Tokelau"},
    {"TL", "Timor Oriental"},
    {"TM", "Turkmenistán"},
    {"TN", "Túnez"},
    {"TO", "Tonga"},
    {"TR", "Turquía"},
    {"TT", "Trinidad y Tobago"},
    {"TV", "Tuvalu"},
    {"TW", "Taiwán"},
    {"TZ", "Tanzania"},
    {"UA", "Ucrania"},
    {"UG", "Uganda"},
    {"UM", "Islas Ultramarinas de Estados Unidos"},
    {"US", "Estados Unidos"},
    {"UY", "Uruguay"},
    {"UZ", "Uzbekistán"},
    {"VA", "Ciudad del Vaticano"},
    {"VC", "San Vicente y las Granadinas"},
    {"VE", "Venezuela"},
    {"VG", "Islas Vírgenes Británicas"},
    {"VI", "Islas Vírgenes de los Estados Unidos"},
    {"VN", "Vietnam"},
    {"VU", "Vanuatu"},
    {"WF", "Wallis y Futuna"},
    {"WS", "Samoa"},
    {"XK", "Kosovo"},
    {"YE", "Yemen"},
    {"YT", "Mayotte"},
    {"ZA", "Sudáfrica"},
    {"ZM", "Zambia"},
    {"ZW", "Zimbabue"},
};

// A place line as read.
struct AtlasPlace {
    int Country = 0; // index into the countries met
    // Written as the place's description; any '^' has been removed.
    QString Region;
    QString Name;
    double Lat = 0;
    // East positive, as in the list; the sign is turned only when the row is written.
    double LonEast = 0;
    // Standard offset in hours of the zone finally chosen, which need not be the zone in the list.
    double Zone = 0;
};

// A zone of a country in the tz database's zone.tab, with its reference point.
struct ZoneOfCountry {
    QByteArray Id;
    // Degrees, north positive here and east positive below, the same senses as in AtlasPlace, so
    // the two can be subtracted directly.
    double Lat = 0;
    double Lon = 0;
};

// "+DDMM[SS]" or "+DDDMM[SS]" as degrees.
double zoneTableAngle(QByteArrayView text, int degreeDigits)
{
    // The first character is taken as the sign and cut off, so the text must hold a sign, the
    // degree digits and two minute digits. "+404251" with 2 degree digits gives 40 + 42/60 +
    // 51/3600 = 40.714; "-0740023" with 3 gives -74.006.
    const double sign = text.startsWith('-') ? -1 : 1;
    const QByteArrayView digits = text.sliced(1);
    const double degrees = digits.first(degreeDigits).toInt();
    const double minutes = digits.sliced(degreeDigits, 2).toInt();
    // Seconds are optional: "+4230" has no digits left after the minutes and counts 0.
    const double seconds = digits.size() > degreeDigits + 2 ? digits.sliced(degreeDigits + 2).toInt() : 0;
    return sign * (degrees + minutes / 60 + seconds / 3600);
}

// Groups the zones by country code, in file order. A country gets a key only together with its
// first zone, so no list in the result is empty; BuildAtlasFile relies on this when it picks the
// nearest.
QHash<QString, std::vector<ZoneOfCountry>> readZoneTable(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KestruneError(QStringLiteral("No se puede leer %1: %2").arg(path, file.errorString()));
    QHash<QString, std::vector<ZoneOfCountry>> table;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        // Code, point and zone name are needed; a further field, the table's remark, is ignored.
        if (fields.size() < 3)
            continue;
        const QByteArray& point = fields[1];
        // The point is latitude and longitude run together, and the longitude begins at the second
        // sign. The search starts at 1 to pass over the latitude's own sign: in "+404251-0740023"
        // the split is at 7.
        const qsizetype split = point.indexOf('+', 1) > 0 ? point.indexOf('+', 1) : point.indexOf('-', 1);
        if (split < 0)
            continue;
        // Both are views into the field, valid only while this line's fields live; the angles are
        // computed from them before the next line is read.
        const QByteArrayView lat = QByteArrayView(point).first(split);
        const QByteArrayView lon = QByteArrayView(point).sliced(split);
        table[QString::fromLatin1(fields[0])].push_back(
            ZoneOfCountry{fields[2], zoneTableAngle(lat, 2), zoneTableAngle(lon, 3)});
    }
    return table;
}

// Line numbers count from 1. Being noreturn, it lets callers go on as if the condition they tested
// could not hold.
[[noreturn]] void lineError(const QString& list, int line, const QString& what)
{
    throw KestruneError(QStringLiteral("%1, línea %2: %3").arg(list).arg(line).arg(what));
}

// The C locale keeps "." as the decimal sign whatever the user's settings; ok is false when the
// text is not wholly a number.
double number(const QString& text, bool& ok) { return QLocale::c().toDouble(text, &ok); }

// Numbers as the places database stores them: "." and up to 15 digits.
QString numberText(double value)
{
    // Negating a longitude of 0 gives -0.0, which compares equal to 0 and is replaced here by the
    // positive one.
    if (value == 0)
        value = 0; // no "-0"
    return QString::number(value, 'g', 15);
}

} // namespace

QString AtlasCountryName(QStringView code)
{
    // The search gives the first row whose code is not below the one asked for, which may be a
    // different row or the end, hence the check after it. "XX" lands on "YE" and so returns an
    // empty name. Case counts: "es" is not found.
    const auto* end = std::end(kCountryNames);
    const auto* found =
        std::lower_bound(std::begin(kCountryNames), end, code, [](const CountryName& entry, QStringView key) {
            return QLatin1StringView(entry.code) < key;
        });
    if (found == end || QLatin1StringView(found->code) != code)
        return QString();
    return QString::fromUtf8(found->name);
}

double AtlasStandardOffsetHours(const QByteArray& zoneId)
{
    const QTimeZone zone(zoneId);
    if (!zone.isValid())
        throw KestruneError(QStringLiteral("Zona horaria desconocida: %1").arg(QString::fromLatin1(zoneId)));
    // Fixed dates, so the answer does not depend on the day of the build. One in each half of the
    // year catches winter in both hemispheres.
    const QDateTime january(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime july(QDate(2025, 7, 1), QTime(0, 0), Qt::UTC);
    int seconds = zone.standardTimeOffset(january);
    // For Dublin January gives 0 and July 3600, so the minimum is 0 even when the standard offset
    // is reported as 3600. In Sydney July is the lower one, 36000, or 10 hours.
    if (zone.hasDaylightTime())
        seconds = std::min({seconds, zone.offsetFromUtc(january), zone.offsetFromUtc(july)});
    // Divided as a double to keep the part hours: 19800 seconds are 5.5.
    return seconds / 3600.0;
}

AtlasSummary BuildAtlasFile(const QString& placesList, const QString& zoneTable, const QString& target)
{
    const QHash<QString, std::vector<ZoneOfCountry>> countryZones = readZoneTable(zoneTable);
    int zonesOfCountry = 0;

    QFile file(placesList);
    if (!file.open(QIODevice::ReadOnly))
        throw KestruneError(QStringLiteral("No se puede leer %1: %2").arg(placesList, file.errorString()));

    // A place refers to its country by its position here, so entries are only ever appended while
    // reading.
    std::vector<QString> codes;       // countries in the order met
    QHash<QString, int> countryIndex; // code -> index into codes
    // Spares a time zone lookup for each place. Its size becomes the summary's Zones, which
    // therefore also counts zones looked up only as candidates for a place near a border.
    QHash<QByteArray, double> zones;  // zone -> standard offset
    std::vector<AtlasPlace> places;
    places.reserve(200000);
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QByteArray raw = file.readLine();
        ++lineNumber;
        // The last line may lack its newline. Nothing else is trimmed, so an empty field at the
        // end still counts towards the six.
        const QByteArray line = raw.endsWith('\n') ? raw.chopped(1) : raw;
        // Blank lines are skipped after being counted, so the numbers in errors match the file.
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 6)
            lineError(placesList, lineNumber, QStringLiteral("se esperan 6 campos"));
        const QString code = QString::fromLatin1(fields[0]);
        auto known = countryIndex.find(code);
        if (known == countryIndex.end()) {
            // Checked only when a code is first met; later places with it reuse the stored index.
            if (AtlasCountryName(code).isEmpty())
                lineError(placesList, lineNumber, QStringLiteral("país desconocido %1").arg(code));
            known = countryIndex.insert(code, int(codes.size()));
            codes.push_back(code);
        }
        AtlasPlace place;
        place.Country = *known;
        place.Region = QString::fromUtf8(fields[1]).remove(QLatin1Char('^'));
        place.Name = QString::fromUtf8(fields[2]);
        bool latOk = false;
        bool lonOk = false;
        place.Lat = number(QString::fromLatin1(fields[3]), latOk);
        place.LonEast = number(QString::fromLatin1(fields[4]), lonOk);
        if (!latOk || !lonOk || std::abs(place.Lat) > 90 || std::abs(place.LonEast) > 180)
            lineError(placesList, lineNumber, QStringLiteral("coordenadas no válidas"));
        // The offset of a zone, from the map or computed and stored on first use. An unknown zone
        // is reported again with the list's name and line, which AtlasStandardOffsetHours cannot
        // know.
        const auto offsetOf = [&](const QByteArray& id) {
            auto zone = zones.find(id);
            if (zone == zones.end()) {
                try {
                    zone = zones.insert(id, AtlasStandardOffsetHours(id));
                } catch (const KestruneError& e) {
                    lineError(placesList, lineNumber, e.text());
                }
            }
            return *zone;
        };
        const QByteArray& found = fields[5];
        // Needed even when the zone is replaced below, since the replacement is sought by this
        // offset first; an unknown zone in the list thus stops the build in either case.
        place.Zone = offsetOf(found);
        const auto own = countryZones.constFind(code);
        if (own != countryZones.cend()) {
            const std::vector<ZoneOfCountry>& candidates = *own;
            // Names are compared exactly, so another name for one of the country's zones counts as
            // foreign and goes through the search below.
            const bool isOwn = std::any_of(candidates.begin(), candidates.end(),
                                           [&](const ZoneOfCountry& z) { return z.Id == found; });
            if (!isOwn) {
                // The nearest reference point, first among the zones of the
                // offset found, then among all.
                const double cosLat = std::cos(place.Lat * M_PI / 180);
                // Squared distance in degrees on a flat map, enough to rank candidates without a
                // root. Longitude shrinks with the cosine of the latitude: at 60 degrees one
                // degree of it counts as half a degree.
                const auto distance = [&](const ZoneOfCountry& z) {
                    double dLon = std::abs(z.Lon - place.LonEast);
                    // The short way round the globe: 179 and -179 differ by 358, which becomes 2.
                    if (dLon > 180)
                        dLon = 360 - dLon;
                    const double dLat = z.Lat - place.Lat;
                    return dLat * dLat + dLon * cosLat * dLon * cosLat;
                };
                const ZoneOfCountry* best = nullptr;
                // The second pass, over all the zones, is reached only when none shares the
                // offset. A place in Finland found in Stockholm's zone, offset 1, matches nothing
                // in the first pass and gets Helsinki, offset 2, in the second.
                for (const bool sameOffset : {true, false}) {
                    for (const ZoneOfCountry& z : candidates) {
                        // Comparing doubles exactly works because both come from whole seconds
                        // divided by 3600.
                        if (sameOffset && offsetOf(z.Id) != place.Zone)
                            continue;
                        // Strictly nearer, so of two zones equally far the one listed first stays.
                        if (!best || distance(z) < distance(*best))
                            best = &z;
                    }
                    if (best)
                        break;
                }
                // best is set by now: the list has at least one zone and the second pass rejects
                // none.
                place.Zone = offsetOf(best->Id);
                // Counts replaced zones, including those whose offset turned out the same.
                ++zonesOfCountry;
            }
        }
        places.push_back(std::move(place));
    }

    // The countries in alphabetical order of their Spanish names, numbered
    // from 1 in that order.
    std::vector<int> order(codes.size());
    // After the sort, order holds indexes into codes in alphabetical sequence; codes itself must
    // not move, as the places point into it.
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Collation by Spanish rules, independent of the system's locale: Malí comes before Malta,
    // where plain character order would put the accented letter last.
    QCollator collator{QLocale(QLocale::Spanish, QLocale::Spain)};
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return collator.compare(AtlasCountryName(codes[size_t(a)]), AtlasCountryName(codes[size_t(b)])) < 0;
    });
    std::vector<int> countryId(codes.size());
    // The inverse of order, from index in codes to row number. If FR was met before ES, order is
    // {1, 0} and countryId {2, 1}: España is 1 and Francia 2.
    for (size_t i = 0; i < order.size(); ++i)
        countryId[size_t(order[i])] = int(i) + 1;

    BuildPlacesDbFile(target, [&](SqliteDb& db) {
        // One transaction for all rows; otherwise SQLite would commit each insert on its own,
        // which is far slower.
        SqliteTransaction transaction(db);
        SqliteQuery country =
            db.prepare(QStringLiteral("INSERT INTO Paises (IdPais, Nombre) VALUES (?1, ?2)"));
        for (size_t i = 0; i < order.size(); ++i) {
            country.bind(1, int(i) + 1).bind(2, AtlasCountryName(codes[size_t(order[i])])).run();
            // SQLite takes new values only on a statement that has been reset, so each run is
            // followed by a reset.
            country.reset();
        }
        SqliteQuery insert = db.prepare(QStringLiteral("INSERT INTO LugaresGeo (IdLugarGeo, Id_Pais, Nombre, "
                                                       "Is_DST, TZ, Lat, Lon, Aux1, Aux2, DescLugarGeo) "
                                                       "VALUES (?1, ?2, ?3, 0, ?4, ?5, ?6, NULL, NULL, ?7)"));
        // Places are numbered from 1 in the order of the list.
        int id = 0;
        for (const AtlasPlace& place : places) {
            // Id_Pais must equal the IdPais written above; both follow from order, the position
            // plus 1. The longitude is negated to west positive: Madrid's -3.7 is stored as 3.7.
            insert.bind(1, ++id)
                .bind(2, countryId[size_t(place.Country)])
                .bind(3, place.Name)
                .bind(4, numberText(place.Zone))
                .bind(5, numberText(place.Lat))
                .bind(6, numberText(-place.LonEast))
                .bind(7, place.Region)
                .run();
            insert.reset();
        }
        // Has to follow the last insert, so that countries and places are committed together.
        transaction.commit();
    });
    return AtlasSummary{int(places.size()), int(codes.size()), int(zones.size()), zonesOfCountry};
}
