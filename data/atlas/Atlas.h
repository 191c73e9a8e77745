#pragma once

// The world atlas of places: a places database (".lgv") in the factory
// tree's "Lugares Geograficos LGV/", built from the GeoNames places of at
// least 1,000 inhabitants (CC-BY 4.0). The build lists the places with their
// zone names (data/atlas/atlas-places.js, from the pinned data packages of
// scripts/npm-data) and make_atlas turns the list into the file:
//
//   Paises      one row per country, its name in Spanish, in alphabetical order
//   LugaresGeo  one row per place: its name, country, TZ (the zone's standard
//               offset in hours, east positive), Lat (north positive), Lon
//               (WEST positive), Is_DST 0, and the first-level region's name
//               as the description, which tells apart places of one name in
//               one country.

#include <QByteArray>
#include <QString>
#include <QStringView>

// The atlas file's name inside "Lugares Geograficos LGV/".
inline const QString kAtlasFileName = QStringLiteral("Atlas mundial.lgv");

// The Spanish name of a country by its ISO 3166-1 alpha-2 code (and "XK",
// Kosovo, which GeoNames uses); empty for a code the table lacks.
QString AtlasCountryName(QStringView code);

// The standard (winter) offset of a zone of the tz database, in hours, east
// positive: Qt's standard offset of the zone, or the lower of its January and
// July offsets when that is lower (zones such as Europe/Dublin that write
// their summer time as the standard one and winter as a negative saving).
// Throws KestruneError for a zone the system's tz database does not know.
double AtlasStandardOffsetHours(const QByteArray& zoneId);

struct AtlasSummary {
    int Places = 0;
    int Countries = 0;
    int Zones = 0;
    int ZonesOfCountry = 0; // places whose zone was taken from their own country (below)
};

// Writes the atlas to target from the list placesList, one place a line:
//   country code<TAB>region<TAB>name<TAB>latitude<TAB>longitude east<TAB>zone
// The zone found from the coordinates follows the borders only roughly: a
// town beside a border may fall in the neighbour's zone (Tornio, in Finland,
// in Sweden's). zoneTable is the tz database's zone.tab (country code,
// reference point and zone, one zone a line): a place whose zone is not one
// of its own country's there takes the country's zone, and of a country of
// several zones the nearest one (by reference point) among those with the
// same standard offset as the zone found, else the nearest of all. A
// country the table lacks keeps the zone found.
// The file is built beside target and renamed over it when complete. A line
// with a country code the table lacks, a zone the tz database lacks or a
// coordinate that is no number stops it (KestruneError, naming the line).
AtlasSummary BuildAtlasFile(const QString& placesList, const QString& zoneTable, const QString& target);
