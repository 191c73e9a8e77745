/*
 * Reads a places file into memory and copies chosen places from it into the contacts database.
 * ReadPlacesFile fills the contents in table order, so a place's Id equals its index in Places,
 * and ImportPlaces takes such indexes as positions. Country ids of the file mean nothing in the
 * contacts database, so they are translated by name on the way. The copying relies on the find and
 * save routines of record access, which see the rows written earlier in the same transaction.
 */
#include "contacts/RLV_PlaceImport.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/RLV_Routines.h"
#include "platform/Numbers.h"
#include "platform/Progress.h"

#include <QFileInfo>

#include <unordered_map>

namespace {

// A number column of the places file: empty or NULL is 0, a text that is no
// number makes the file unreadable.
double numberAt(const SqliteQuery& q, int col, const QString& path)
{
    // Blanks alone count as empty too. Other text has to parse as a number, or the whole reading
    // stops with FormatError.
    const QString text = q.getText(col).trimmed();
    if (text.isEmpty())
        return 0;
    const std::optional<double> value = TryStrToFloatAnySep(text);
    if (!value)
        throw FormatError(QFileInfo(path).fileName());
    return *value;
}

// Id_Pais is left out on purpose: the file's country id must be translated first, which
// ImportPlaces does.
TLugarGeo contactsPlace(const TLugar_Geo_local& place)
{
    TLugarGeo result;
    result.Nombre = place.Nombre;
    result.TZ = place.TZ;
    result.Lat = place.Lat;
    result.Lon = place.Lon;
    result.DescLugarGeo = place.DescLugarGeo;
    return result;
}

} // namespace

QString PlacesFileContents::countryName(int idPais) const
{
    // ReadPlacesFile fills the hash; contents put together without it fall back to walking the
    // list. Both ways give the first country with the id, and an empty name for an unknown id.
    if (!CountryNames.isEmpty())
        return CountryNames.value(idPais);
    for (const TDataId& country : Countries) {
        if (country.Id == idPais)
            return country.Nombre;
    }
    return QString();
}

QString PlaceSearchKey(const QString& name)
{
    // A plain ASCII name has no marks to strip, so it skips the decomposition.
    bool ascii = true;
    for (const QChar c : name) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return name.toUpper();
    QString bare;
    // Form D splits an accented letter into its base letter and combining marks, which the loop
    // then drops: "Bogotá" becomes "Bogota" plus U+0301, and the key is "BOGOTA".
    const QString decomposed = name.normalized(QString::NormalizationForm_D);
    bare.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            bare.append(c);
    }
    return bare.toUpper();
}

PlacesFileContents ReadPlacesFile(const QString& path, IProgress& progress)
{
    SqliteDb db;
    OpenPlacesDb(db, path, SqliteDb::OpenMode::ReadOnly);
    PlacesFileContents file;
    file.Path = path;
    SqliteQuery countries = db.prepare(QStringLiteral("SELECT IdPais, Nombre FROM Paises ORDER BY rowid"));
    while (countries.step()) {
        file.Countries.push_back(TDataId{countries.getInt(0, -1), countries.getText(1)});
        // The first country of an id names it, as a walk through the list would.
        if (!file.CountryNames.contains(file.Countries.back().Id))
            file.CountryNames.insert(file.Countries.back().Id, file.Countries.back().Nombre);
    }

    SqliteQuery count = db.prepare(QStringLiteral("SELECT count(*) FROM LugaresGeo"));
    const int rows = count.step() ? count.getInt(0) : 0;
    const QString caption = QStringLiteral("Lugar Geográfico Abriendo");
    // A step per whole percent, not per place: a large file (the atlas) is
    // read in a fraction of the time that letting the events run after each
    // place would take.
    ProgressScope scope(progress, rows > 1 ? 100 : 1, caption);
    file.Places.reserve(size_t(rows));
    SqliteQuery places = db.prepare(QStringLiteral(
        "SELECT Nombre, Id_Pais, Is_DST, TZ, Lat, Lon, DescLugarGeo FROM LugaresGeo ORDER BY rowid"));
    // No percentage equals -1, so the first place reports its step.
    int percentShown = -1;
    while (places.step()) {
        TLugar_Geo_local place;
        place.Id = int(file.Places.size());
        place.Nombre = places.getText(0);
        place.Id_Pais = places.getInt(1, -1);
        place.Is_DST = places.getInt(2, 0);
        place.TZ = numberAt(places, 3, path);
        place.Lat = numberAt(places, 4, path);
        place.Lon = numberAt(places, 5, path);
        place.DescLugarGeo = places.getText(6);
        file.Places.push_back(std::move(place));
        const int done = int(file.Places.size());
        // Runs from 0 at the first place to 100 at the last: with 201 rows, place 101 gives 100 *
        // 100 / 200 = 50. A single row would divide by zero, so it counts as 100.
        const int percent = rows > 1 ? (done - 1) * 100 / (rows - 1) : 100;
        if (percent != percentShown) {
            percentShown = percent;
            scope->step(QStringLiteral("%1  (%2%)").arg(caption).arg(percent));
        }
    }
    return file;
}

PlaceImportResult
ImportPlaces(const PlacesFileContents& file, const std::vector<int>& positions, IProgress& progress,
             const std::function<void(const TLugarGeo& filePlace, int storedId)>& onExisting)
{
    SqliteDb& db = DM().ASQDataBase;
    const int total = int(positions.size());
    const QString label = GetLangTextContacts(179);
    PlaceImportResult result;
    std::unordered_map<int, int> countryIds; // file country -> contacts country, once looked up
    ProgressScope scope(progress, total, label);
    OperationTransaction transaction(db);
    for (const int position : positions) {
        // A position outside the list makes at() throw, and the transaction's destructor then
        // undoes the places already copied.
        const TLugar_Geo_local& filePlace = file.Places.at(size_t(position));
        TLugarGeo place = contactsPlace(filePlace);
        // The country first: a place already stored still brings its
        // country along.
        const QString countryName = file.countryName(filePlace.Id_Pais);
        if (!countryName.isEmpty()) {
            auto known = countryIds.find(filePlace.Id_Pais);
            // FindIdByName walks the contacts countries row by row, so the answer is kept per file
            // country and the walk runs once for each.
            if (known == countryIds.end()) {
                int id = FindIdByName(-1, countryName, RecordKind::Countries);
                if (id < 0) {
                    id = SaveItemName(-1, RecordKind::Countries, countryName);
                    ++result.CountriesCreated;
                }
                known = countryIds.emplace(filePlace.Id_Pais, id).first;
            }
            place.Id_Pais = known->second;
        }
        int storedId = -1;
        if (FindPlaceByCoordinates(false, place, storedId) == kPlaceCoordinatesTaken) {
            ++result.Existing;
            if (onExisting) {
                place.NombrePais = countryName;
                onExisting(place, storedId);
            }
        } else {
            const int id = SaveLugarGeo(place);
            // SaveLugarGeo does not write Is_DST, so the column is set here in the same
            // transaction.
            db.prepare(QStringLiteral("UPDATE OR ABORT LugaresGeo SET Is_DST = 0 WHERE IdLugarGeo = ?1"))
                .bind(1, id)
                .run();
            ++result.Imported;
        }
        scope->step(QStringLiteral("%1  %2 : %3").arg(label).arg(result.Imported).arg(total));
    }
    transaction.commit();
    return result;
}
