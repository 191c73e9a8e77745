#include "contacts/RLV_DatabaseFiles.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_ItemLists.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/RLV_Routines.h"
#include "model/KSTR_DataRdx.h"
#include "platform/DayCount.h"
#include "platform/FileUtil.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "platform/SqliteDb.h"
#include "platform/Texts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Whether two paths name one file (also when neither exists yet).
bool isSameFile(const QString& a, const QString& b)
{
    return IsSameFile(a, b) || QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

void refuseOpenContactsFile(const QString& target)
{
    const SqliteDb& db = DM().ASQDataBase;
    if (db.isOpen() && isSameFile(db.fileName(), target))
        throw KestruneError(CatalogueText(TextNo::kOpenFileWrittenOver,
                                          QStringLiteral("La base de contactos abierta no se puede "
                                                         "sobrescribir: %1"))
                                .arg(target));
}

// Opens path again after compaction: the same records under the same keys,
// so the lists, marks and current records stay.
void reopen(const QString& path) { OpenContactsDb(DM().ASQDataBase, path); }

QString fileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

// The rows of every table of db but Database, the format's and the file's
// own, by table name.
std::vector<std::pair<QString, int64_t>> tableRows(SqliteDb& db)
{
    std::vector<std::pair<QString, int64_t>> rows;
    auto tables = db.prepare(QStringLiteral("SELECT name FROM pragma_table_list WHERE schema = 'main' AND "
                                            "type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                            "AND name <> 'Database' COLLATE NOCASE ORDER BY name"));
    while (tables.step()) {
        const QString table = tables.getText(0);
        QString quoted = table;
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        auto count = db.prepare(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(quoted));
        rows.emplace_back(table, count.step() ? count.getInt64(0) : 0);
    }
    return rows;
}

// A calendar date and time as "yyyy-mm-dd hh:mm:ss" (years before 1 with a
// "-" sign and four digits).
QString dateTimeText(const CalendarDateTime& dt)
{
    const QString year = QStringLiteral("%1").arg(std::abs(dt.year), 4, 10, QLatin1Char('0'));
    return QStringLiteral("%1%2-%3-%4 %5:%6:%7")
        .arg(dt.year < 0 ? QStringLiteral("-") : QString(), year)
        .arg(dt.month, 2, 10, QLatin1Char('0'))
        .arg(dt.day, 2, 10, QLatin1Char('0'))
        .arg(dt.hour, 2, 10, QLatin1Char('0'))
        .arg(dt.minute, 2, 10, QLatin1Char('0'))
        .arg(dt.second, 2, 10, QLatin1Char('0'));
}

// A name as one field of a ";"-separated line.
QString fieldText(QString text)
{
    text.replace(QLatin1Char(';'), QLatin1Char(','));
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// ---------------------------------------------------------------------------
// Template sets

QString checkedSetPath(const QString& name) { return RequireChildPath(TemplateSetsFolder(), name); }

bool isFactorySet(const QString& name) { return name.compare(kFactoryTemplateSet, Qt::CaseInsensitive) == 0; }

// The first name of "<name>", "<name> (2)", "<name> (3)", ... free in folder.
QString freeName(const QString& folder, const QString& name)
{
    QString candidate = name;
    for (int n = 2; QFileInfo::exists(folder + QLatin1Char('/') + candidate); ++n)
        candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
    return candidate;
}

// A new hidden folder ".copia-XXXXXX" in parent, with the mode the user's
// umask gives a new folder; removed with what it holds unless path is
// cleared (once it has been renamed into place).
struct BuildingFolder {
    QString path;
    explicit BuildingFolder(const QString& parent)
    {
        for (int attempt = 0; attempt < 100 && path.isEmpty(); ++attempt) {
            const QString candidate = parent + QStringLiteral("/.copia-") +
                                      QString::number(QRandomGenerator::global()->generate() % 1000000);
            if (QDir().mkdir(candidate))
                path = candidate;
            else if (!QFileInfo::exists(candidate))
                break;
        }
        if (path.isEmpty())
            throw KestruneError(
                CatalogueText(TextNo::kMakeFolder, QStringLiteral("No se pudo crear la carpeta %1."))
                    .arg(parent));
    }
    ~BuildingFolder()
    {
        if (!path.isEmpty())
            QDir(path).removeRecursively();
    }
    BuildingFolder(const BuildingFolder&) = delete;
    BuildingFolder& operator=(const BuildingFolder&) = delete;
};

// Copies the files and folders of from into the existing folder to. Links
// to files are copied as files; links to folders are left out, so nothing
// outside from is walked.
void copyTree(const QString& from, const QString& to)
{
    const QDir source(from);
    const QFileInfoList entries =
        source.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (entry.isSymLink())
                continue;
            if (!QDir().mkdir(target))
                throw KestruneError(
                    CatalogueText(TextNo::kMakeFolder, QStringLiteral("No se pudo crear la carpeta %1."))
                        .arg(target));
            copyTree(entry.filePath(), target);
        } else if (!QFile::copy(entry.filePath(), target)) {
            throw KestruneError(
                CatalogueText(TextNo::kCopyFile, QStringLiteral("No se pudo copiar %1 en %2."))
                    .arg(entry.filePath(), target));
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------
// The open contacts database

void OpenContactsDbFile(const QString& path)
{
    SqliteDb db;
    OpenContactsDb(db, path);
    TDM& dm = DM();
    dm.ASQDataBase = std::move(db);
    dm.DataSetUp.Data = path;
    ResetItemListsForNewFile();
}

void CreateOrCopyContactsFile(int mode, const QString& target)
{
    TDM& dm = DM();
    switch (mode) {
    case kNewContactsFile: CreateContactsDbFile(target); break;
    case kSaveContactsFileAs:
        if (!dm.ASQDataBase.isOpen())
            throw KestruneError(GetLangTextContacts(172));
        if (isSameFile(dm.ASQDataBase.fileName(), target))
            return;
        // A damaged file is not copied into a clean-looking one.
        dm.ASQDataBase.checkIntegrity(SqliteDb::IntegrityCheck::Full);
        // A copy of the open connection's pages: consistent, whatever is open.
        BuildContactsDbFile(target, [&](SqliteDb& copy) { dm.ASQDataBase.backupTo(copy); });
        break;
    default: throw KestruneError(QStringLiteral("There is no file mode %1.").arg(mode));
    }
    dm.ASQDataBase.close();
    dm.DataSetUp.Data = target;
}

// ---------------------------------------------------------------------------
// Compaction

void CompactDatabaseFile(const QString& path, IProgress& progress)
{
    // The write lock on the file, from before the rows are read until the
    // compacted copy is back in it: another program's write meanwhile waits,
    // or fails with the file in use, and is never taken and then lost. The
    // copy goes back into the same file through the library (atomic, by
    // its journal), so a connection another program keeps open goes on
    // seeing the file and writing into it.
    //
    // Nothing here opens the file outside the library while the lock is
    // held (that would drop the lock): the change counter is read through
    // the holding connection, and the header checks of the connections
    // opened meanwhile go through it too.
    SqliteDb holder;
    holder.open(path, SqliteDb::OpenMode::ReadWrite);
    holder.exec(QStringLiteral("BEGIN IMMEDIATE"));
    const QByteArray counter = holder.changeCounter();
    const auto unchanged = [&] { return holder.changeCounter() == counter; };

    // The file through a connection that only reads: a file that is no
    // contacts database, or a damaged one whose copy would silently lack
    // rows, is refused here, before anything is written. Every table of the
    // file is copied, the format's and the file's own, with its rows.
    SqliteDb source;
    OpenContactsDb(source, path, SqliteDb::OpenMode::ReadOnly);
    source.checkIntegrity(SqliteDb::IntegrityCheck::Full);
    const std::vector<std::pair<QString, int64_t>> tables = tableRows(source);
    int64_t total = 0;
    for (const auto& [table, rows] : tables)
        total += rows;

    const QString caption = GetLangTextContacts(178);
    const QString name = fileNameOf(path);
    ProgressScope scope(progress, int(total), QStringLiteral("%1: %2").arg(caption, name));
    int64_t done = 0;
    int shown = -1;
    // One step per row, with the share of rows copied whenever it reaches
    // another whole percent.
    const auto stepTo = [&](int64_t rows) {
        for (; done < rows; ++done) {
            const int percent = int((done + 1) * 100 / total);
            QString text;
            if (percent != shown) {
                shown = percent;
                text = QStringLiteral("%1 %2  (%3%)").arg(caption, name).arg(percent);
            }
            progress.step(text);
        }
    };

    // The copy is the library's own: every object of the file (its tables,
    // columns, indexes, triggers and views, also those the format does not
    // know) with every row under its key.
    ReplacementFile scratch(path); // never renamed: the rows go back through the lock
    try {
        source.vacuumInto(scratch.path(),
                          [&](double share) { stepTo(std::min(total - 1, int64_t(share * double(total)))); });
    } catch (const SqliteError& e) {
        // Something of the file the library cannot copy here (a table of a
        // kind it does not have): the file is left as it is, and says why.
        if ((e.code() & 0xff) == SQLITE_ERROR)
            throw KestruneError(
                CatalogueText(TextNo::kCannotCompact,
                              QStringLiteral("El archivo %1 no se compactó: su contenido no se "
                                             "puede copiar entero (%2). El archivo queda como "
                                             "estaba."))
                    .arg(path, e.text()));
        throw;
    }
    source.close();
    stepTo(total);

    SqliteDb target;
    target.open(scratch.path(), SqliteDb::OpenMode::ReadWrite);
    target.setShownName(path);
    // The Version row of a compacted file is the template's.
    {
        SqliteTransaction transaction(target);
        target.exec(QStringLiteral("DELETE FROM Database WHERE rowid <> (SELECT min(rowid) FROM Database)"));
        target.prepare(QStringLiteral("UPDATE OR ABORT Database SET Version = ?1"))
            .bind(1, QString::fromLatin1(kContactsDbVersion))
            .run();
        target
            .prepare(QStringLiteral("INSERT OR ABORT INTO Database (Version) SELECT ?1 "
                                    "WHERE NOT EXISTS (SELECT 1 FROM Database)"))
            .bind(1, QString::fromLatin1(kContactsDbVersion))
            .run();
        transaction.commit();
    }
    // Every row counted before is in the copy, and the copy is whole, or it
    // is not kept: a file another program wrote meanwhile is in use, one
    // that changed by itself is damaged.
    target.checkIntegrity(SqliteDb::IntegrityCheck::Full);
    if (tableRows(target) != tables) {
        if (!unchanged())
            throw FileInUseError(path, 0);
        throw FormatError(path);
    }

    // The lock passes from the transaction to the copy back; a write that
    // slipped in between is found by the file's change counter and the
    // file is left as it is.
    holder.exec(QStringLiteral("ROLLBACK"));
    holder.restoreFrom(target, unchanged);
}

void CompactOpenContactsDb(IProgress& progress)
{
    SqliteDb& db = DM().ASQDataBase;
    if (!db.isOpen())
        throw KestruneError(GetLangTextContacts(172));
    const QString path = db.fileName();
    db.close();
    try {
        CompactDatabaseFile(path, progress);
    } catch (const KestruneError&) {
        reopen(path);
        throw;
    }
    reopen(path);
}

// ---------------------------------------------------------------------------
// Exports

ExportOutcome ExportPlacesToLgv(const QString& target)
{
    refuseOpenContactsFile(target);
    ExportOutcome outcome;
    BuildPlacesDbFile(target, [&](SqliteDb& places) {
        SqliteTransaction transaction(places);
        auto insertPlace = places.prepare(QStringLiteral("INSERT OR ABORT INTO LugaresGeo (Id_Pais, Nombre, "
                                                         "Is_DST, TZ, Lat, Lon, Aux1, Aux2, DescLugarGeo) "
                                                         "VALUES (?1, ?2, 0, ?3, ?4, ?5, NULL, NULL, ?6)"));
        auto hasCountry = places.prepare(QStringLiteral("SELECT 1 FROM Paises WHERE IdPais = ?1"));
        auto insertCountry =
            places.prepare(QStringLiteral("INSERT OR ABORT INTO Paises (IdPais, Nombre) VALUES (?1, ?2)"));
        for (const auto& item : DM().ListLugaresGeo) {
            TLugarGeo place;
            try {
                place = LoadLugarGeo(item.Id);
            } catch (const RecordValueError& e) {
                outcome.Problems << e.text();
                continue;
            }
            if (place.IdLugarGeo < 0)
                continue;
            insertPlace.bind(1, place.Id_Pais)
                .bind(2, place.Nombre.isNull() ? QStringLiteral("") : place.Nombre)
                .bind(3, StoredNumberText(place.TZ))
                .bind(4, StoredNumberText(place.Lat))
                .bind(5, StoredNumberText(place.Lon))
                .bind(6, StoredMemoText(place.DescLugarGeo));
            insertPlace.run();
            insertPlace.reset();
            ++outcome.Written;
            if (place.Id_Pais < 0)
                continue;
            hasCountry.bind(1, place.Id_Pais);
            const bool known = hasCountry.step();
            hasCountry.reset();
            if (known)
                continue;
            const QString country = GetItemData(place.Id_Pais, RecordKind::Countries).Nombre;
            insertCountry.bind(1, place.Id_Pais).bind(2, country.isNull() ? QStringLiteral("") : country);
            insertCountry.run();
            insertCountry.reset();
        }
        transaction.commit();
    });
    return outcome;
}

BirthLines PersonsBirthLines()
{
    BirthLines birth;
    SqliteDb& db = DM().ASQDataBase;
    for (const auto& item : DM().ListPersonas) {
        auto person = db.prepareCached(QStringLiteral(
            "SELECT Nombre, Apellido, Sexo, Id_EventoNatal FROM Personas WHERE IdPersona = ?1"));
        person->bind(1, item.Id);
        if (!person->step())
            continue;
        QString time;
        if (const int natal = person->getInt(3, -1); natal >= 0) {
            try {
                const TEvento event = LoadEvento(natal);
                if (event.IdEvento >= 0) {
                    // Universal time on the linear scale: the stored value is
                    // not linear before 1899-12-30.
                    const double local = DayCountToLinear(event.DateEvento);
                    time = dateTimeText(DecodeLinear(event.Is_GMT ? local : local - event.TZ / 24.0));
                }
            } catch (const RecordValueError& e) {
                birth.Problems << e.text();
            }
        }
        birth.Lines << fieldText(person->getText(0)) + QLatin1Char(';') + fieldText(person->getText(1)) +
                           QLatin1Char(';') +
                           (person->getInt(2, -1) == 1 ? QLatin1Char('m') : QLatin1Char('f')) +
                           QLatin1Char(';') + time + QLatin1Char(';');
    }
    return birth;
}

ExportOutcome WritePersonsBirthText(const QString& target)
{
    refuseOpenContactsFile(target);
    const BirthLines birth = PersonsBirthLines();
    QByteArray text;
    for (const QString& line : birth.Lines)
        text += line.toUtf8() + "\r\n";
    WriteFileAtomically(target, text);
    return ExportOutcome{int(birth.Lines.size()), birth.Problems};
}

// ---------------------------------------------------------------------------
// Template sets

QString TemplateSetsFolder() { return GetDataFolder() + QStringLiteral("Kestrune/"); }

QStringList ListSubfolders(const QString& folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QString ShellCopyFiles(const QString& fromName, const QString& toName, bool renameOnCollision)
{
    const QString from = checkedSetPath(fromName);
    checkedSetPath(toName);
    if (isFactorySet(toName))
        throw KestruneError(CatalogueText(TextNo::kFactorySetReplaced,
                                          QStringLiteral("El conjunto de plantillas \"%1\" no se puede "
                                                         "reemplazar."))
                                .arg(kFactoryTemplateSet));
    if (!QFileInfo(from).isDir())
        throw KestruneError(CatalogueText(TextNo::kNoTemplateSet,
                                          QStringLiteral("No existe el conjunto de plantillas \"%1\"."))
                                .arg(fromName));
    const QString sets = QFileInfo(from).absolutePath();
    const QString name = freeName(sets, toName);
    if (name != toName && !renameOnCollision)
        throw KestruneError(CatalogueText(TextNo::kTemplateSetExists,
                                          QStringLiteral("El conjunto de plantillas \"%1\" ya existe."))
                                .arg(toName));
    if (isFactorySet(name))
        throw KestruneError(CatalogueText(TextNo::kFactorySetReplaced,
                                          QStringLiteral("El conjunto de plantillas \"%1\" no se puede "
                                                         "reemplazar."))
                                .arg(kFactoryTemplateSet));

    // Built as a hidden folder beside the sets, then renamed into place, so
    // the new set appears whole or not at all.
    BuildingFolder temp(sets);
    copyTree(from, temp.path);
    const QString target = sets + QLatin1Char('/') + name;
    // Never onto an existing folder, even one made meanwhile.
    if (!QDir().rename(temp.path, target))
        throw KestruneError(CatalogueText(TextNo::kMakeTemplateSet,
                                          QStringLiteral("No se pudo crear el conjunto de plantillas %1."))
                                .arg(target));
    temp.path.clear();
    return name;
}

QString ShellDeleteFiles(const QString& name)
{
    const QString path = checkedSetPath(name);
    if (isFactorySet(name))
        throw KestruneError(CatalogueText(TextNo::kFactorySetDeleted,
                                          QStringLiteral("El conjunto de plantillas \"%1\" no se puede "
                                                         "borrar."))
                                .arg(kFactoryTemplateSet));
    if (!QFileInfo(path).isDir())
        throw KestruneError(CatalogueText(TextNo::kNoTemplateSet,
                                          QStringLiteral("No existe el conjunto de plantillas \"%1\"."))
                                .arg(name));
    // The desktop's trash, where the file manager shows the set and puts it
    // back. Its folder is made first where it is missing: the set is never
    // moved anywhere but into a trash.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString trash = dataHome + QStringLiteral("/Trash");
    const auto refusal = [&] {
        return KestruneError(
            CatalogueText(TextNo::kMoveTemplateSet,
                          QStringLiteral("No se pudo mover el conjunto de plantillas %1 a %2."))
                .arg(QFileInfo(path).absoluteFilePath(), trash));
    };
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome))
        throw refusal();
    if (!QFileInfo(trash).isDir() &&
        !QDir().mkdir(trash, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        throw refusal();
    QFile set(path);
    if (!set.moveToTrash())
        throw refusal();
    return set.fileName();
}
