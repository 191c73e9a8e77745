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
#include <QFileInfo>
#include <QRandomGenerator>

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

    // The tables of the template, in its order, with their rows counted on
    // a connection that only reads (a file that is no contacts database, or
    // a damaged one whose copy would silently lack rows, is refused here,
    // before anything is written).
    std::vector<std::pair<const TableDef*, int64_t>> tables;
    int64_t total = 0;
    {
        SqliteDb source;
        OpenContactsDb(source, path, SqliteDb::OpenMode::ReadOnly);
        source.checkIntegrity(SqliteDb::IntegrityCheck::Full);
        for (const TableDef& table : ContactsDbTables()) {
            if (QLatin1String(table.name) == QLatin1String("Database"))
                continue;
            // Rows are copied by their row keys: a table made without them
            // is not one of the format's.
            if (!source.hasRowKeys(QLatin1String(table.name)))
                throw FormatError(path);
            auto count =
                source.prepare(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table.name)));
            const int64_t rows = count.step() ? count.getInt64(0) : 0;
            tables.emplace_back(&table, rows);
            total += rows;
        }
    }

    const QString caption = GetLangTextContacts(178);
    const QString name = fileNameOf(path);
    ProgressScope scope(progress, int(total), QStringLiteral("%1: %2").arg(caption, name));
    ReplacementFile scratch(path); // never renamed: the rows go back through the lock
    SqliteDb target;
    target.open(scratch.path(), SqliteDb::OpenMode::ReadWriteCreate);
    target.setShownName(path);
    CreateContactsSchema(target);
    target.prepare(QStringLiteral("ATTACH DATABASE ?1 AS source")).bind(1, path).run();
    {
        SqliteTransaction transaction(target);
        int64_t done = 0;
        int shown = -1;
        for (const auto& [table, rows] : tables) {
            const QString columns =
                ColumnNames(ContactsDbTables(), QLatin1String(table->name)).join(QStringLiteral(", "));
            auto keys = target.prepare(
                QStringLiteral("SELECT rowid FROM source.%1 ORDER BY rowid").arg(QLatin1String(table->name)));
            auto copy = target.prepare(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM source.%1 "
                                                      "WHERE rowid = ?1")
                                           .arg(QLatin1String(table->name), columns));
            int64_t copied = 0;
            while (keys.step()) {
                copy.bind(1, keys.getInt64(0));
                copy.run();
                copy.reset();
                ++copied;
                ++done;
                const int percent = int(done * 100 / total);
                QString text;
                if (percent != shown) {
                    shown = percent;
                    text = QStringLiteral("%1 %2  (%3%)").arg(caption, name).arg(percent);
                }
                progress.step(text);
            }
            // Every row counted before is in the copy, or the copy is not kept:
            // a file another program wrote meanwhile is in use, one that
            // changed by itself is damaged.
            if (copied != rows) {
                if (!unchanged())
                    throw FileInUseError(path, 0);
                throw FormatError(path);
            }
        }
        transaction.commit();
    }
    target.exec(QStringLiteral("DETACH DATABASE source"));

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
        auto insertPlace = places.prepare(QStringLiteral(
            "INSERT INTO LugaresGeo (Id_Pais, Nombre, Is_DST, TZ, Lat, Lon, Aux1, Aux2, DescLugarGeo) "
            "VALUES (?1, ?2, 0, ?3, ?4, ?5, NULL, NULL, ?6)"));
        auto hasCountry = places.prepare(QStringLiteral("SELECT 1 FROM Paises WHERE IdPais = ?1"));
        auto insertCountry =
            places.prepare(QStringLiteral("INSERT INTO Paises (IdPais, Nombre) VALUES (?1, ?2)"));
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

QString TemplateTrashFolder() { return GetDataFolder() + QStringLiteral("Papelera/"); }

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
    const QString trash = TemplateTrashFolder();
    if (!QDir().mkpath(trash))
        throw KestruneError(
            CatalogueText(TextNo::kMakeFolder, QStringLiteral("No se pudo crear la carpeta %1.")).arg(trash));
    const QString target = QDir(trash).absoluteFilePath(freeName(QDir(trash).absolutePath(), name));
    if (!QDir().rename(path, target))
        throw KestruneError(
            CatalogueText(TextNo::kMoveTemplateSet,
                          QStringLiteral("No se pudo mover el conjunto de plantillas %1 a %2."))
                .arg(path, target));
    return target;
}
