#pragma once

// Places taken over from a places database (".lgv") into the open contacts
// database: the file read whole into memory, then the places the user chose
// copied in one transaction, each country matched by name or created, and
// places whose coordinates the contacts database has already left out. The
// dialog that shows the file and lets the user choose is
// contacts/forms/RLV_GetLugarGeo.h.

#include "model/KSTR_Records.h"

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

class IProgress;

// An id and a name: one country of a places file.
struct TDataId {
    int Id = -1;    // IdPais in the file, -1 for the "[*]" entry of the country filter
    QString Nombre; // the country's name
};

// One place of a places file.
struct TLugar_Geo_local : TDataId {
    // Id: the place's position in the file's LugaresGeo table (0, 1, ... in
    // reading order), its key in the import dialog. Nombre: its name.
    bool Checked = false; // chosen for the import
    int Id_Pais = -1;     // IdPais of its country in the file (may name no country of the file)
    int Is_DST = 0;       // the file's Is_DST column (shown, never imported)
    double TZ = 0;        // zone, hours, east-positive
    double Lat = 0;       // latitude, degrees, north-positive
    double Lon = 0;       // longitude, degrees, west-positive
    QString DescLugarGeo; // description, stored form
};

// A places file as read.
struct PlacesFileContents {
    QString Path;                         // the file
    std::vector<TDataId> Countries;       // its Paises rows, in table order
    std::vector<TLugar_Geo_local> Places; // its LugaresGeo rows, in table order, none checked
    QHash<int, QString> CountryNames;     // IdPais -> name, made by ReadPlacesFile

    // The name of the file's country idPais; empty when the file has no such
    // country (such a place is imported without a country).
    QString countryName(int idPais) const;
};

// The form of a place name (or of a text typed to find one) that searching
// and sorting compare: upper-cased, without accents or other marks, so that
// "bogota" finds "Bogotá" and "Ávila" sorts with "Avila".
QString PlaceSearchKey(const QString& name);

// Reads the places file at path (opened read-only and closed again). The
// progress runs over its places in whole percents (a step each), captioned
// "Lugar Geográfico Abriendo", and says "Lugar Geográfico Abriendo
// (<percent>%)" at each step (a file of one place says 100). A file that
// is no places database, or whose TZ, Lat or Lon holds a text that is no
// number, raises FormatError; an empty or NULL number reads as 0.
PlacesFileContents ReadPlacesFile(const QString& path, IProgress& progress);

struct PlaceImportResult {
    int Imported = 0;         // places written into the contacts database
    int Existing = 0;         // places left out: their coordinates were there already
    int CountriesCreated = 0; // countries written because no country had the name
};

// Copies the places of file at the positions given (indexes into
// file.Places), in that order, into DM()'s contacts database, in one
// transaction (a failure writes nothing and propagates):
// - its country is the contacts database's country of the same name
//   ignoring letter case, or a new country of that name (a place whose
//   country the file lacks gets none, -1);
// - a place whose zone, latitude and longitude a stored place has
//   (FindPlaceByCoordinates, also a place imported just before) is then
//   left out (its country stays), and onExisting, when given, is told the
//   file's place and the stored place's id;
// - otherwise the place is written with its name, zone, latitude,
//   longitude and description, and Is_DST 0 whatever the file says.
// The progress runs over the positions; each step says
// "<text 179>  <imported> : <positions>".
PlaceImportResult
ImportPlaces(const PlacesFileContents& file, const std::vector<int>& positions, IProgress& progress,
             const std::function<void(const TLugarGeo& filePlace, int storedId)>& onExisting = {});
