/*
 * Adds, updates and deletes astro templates in a template file, and saves and reads the file's
 * group record. Each writing command points the shared template connection at the file through
 * TemplateFile, opens a transaction, runs its statement and commits; an exception before the
 * commit leaves the file unchanged. writtenColumns fixes which integer columns are written and in
 * what order, so SQL text and bound values must both follow it. Reading the group uses a separate
 * read-only connection and turns a KestruneError into nullopt, on which MissingAspectFile builds.
 */
#include "tools/AstroTemplateEditing.h"

#include "model/KSTR_DataRdx.h"
#include "model/KSTR_SetupDb.h"
#include "platform/KestruneError.h"
#include "platform/Paths.h"

#include <QFileInfo>

namespace {

const QString kGroupTable = QStringLiteral("AstroGrupo");
const QString kTemplateTable = QStringLiteral("AstroTemplate");

// The integer columns a template row is written with: every one but the
// aspect choices ASP01-ASP04, which the program never writes.
std::vector<int> writtenColumns()
{
    std::vector<int> indexes;
    const QStringList& columns = AstroTemplateIntColumns();
    for (int i = 0; i < columns.size(); ++i) {
        // The zero in the prefix matters: "ASP" alone would also match names that begin like the
        // ASPW settings.
        if (!columns[i].startsWith(QStringLiteral("ASP0")))
            indexes.push_back(i);
    }
    return indexes;
}

// The template connection pointed at an astro-template file for one
// command.
class TemplateFile {
public:
    // The connection is held for the life of this object, so each command keeps its TemplateFile
    // in a local declared before the transaction and the queries that use it.
    explicit TemplateFile(const QString& path)
        : m_connection(DMRdx().DBTemplateAstro, path, SqliteDb::OpenMode::ReadWrite,
                       {kGroupTable, kTemplateTable})
    {}
    SqliteDb& db() { return m_connection.db(); }

private:
    ScopedConnection m_connection;
};

// Binds the written integer columns from parameter first on.
void bindSettings(SqliteQuery& q, TAstroSetup setup, int first)
{
    // Counts through the columns in the order the SQL text was built with: first = 3 gives the
    // first written column ?3, the next ?4. A different first in the two places would shift values
    // into the wrong columns.
    int p = first;
    for (const int i : writtenColumns())
        q.bind(p++, AstroTemplateIntField(setup, i));
}

// With first = 2 the text begins "<column> = ?2, <next column> = ?3". The same first must go to
// bindSettings.
QString settingsAssignments(int first)
{
    QStringList parts;
    int p = first;
    for (const int i : writtenColumns())
        parts << QStringLiteral("%1 = ?%2").arg(AstroTemplateIntColumns()[i]).arg(p++);
    return parts.join(QStringLiteral(", "));
}

} // namespace

TAstroSetup CaptureAstroSetup(const std::array<TRadixView, kRadixCount>& views, const TAppOpciones& options,
                              const AspectWindowChoices& aspectWindows)
{
    // Id, Name and Desc are not filled in here; the caller sets the name and description before
    // inserting, and the Id too before updating.
    TAstroSetup setup;
    setup.NoWheel = options.Wheels;
    setup.DisplayWheel = options.Layout;
    setup.Horizonte = options.Horizon;
    setup.HorizonteEqual = options.EqualCusps;
    for (int k = 0; k < kRadixCount; ++k) {
        setup.D[k] = views[k].D;
        setup.I[k] = views[k].I;
        setup.C[k] = views[k].C;
        setup.P[k] = views[k].P;
        setup.CT[k] = views[k].CT;
        setup.IPPD[k] = views[k].IPPD;
        setup.ICPD[k] = views[k].ICPD;
        setup.MODASPW[k] = aspectWindows.Mode[k];
        setup.ASPWABCM1[k] = aspectWindows.OrbWithin[k];
        setup.ASPWABCM2[k] = aspectWindows.OrbBetween[k];
        setup.ASPWIDCM1[k] = aspectWindows.FixedOrbWithin[k];
        setup.ASPWIDCM2[k] = aspectWindows.FixedOrbBetween[k];
    }
    return setup;
}

int InsertAstroTemplate(const QString& path, const TAstroSetup& setup)
{
    TemplateFile file(path);
    SqliteDb& db = file.db();
    SqliteTransaction transaction(db);
    // Desc is quoted because DESC is an SQL keyword.
    QStringList columns = {QStringLiteral("Name"), QStringLiteral("\"Desc\"")};
    QStringList values = {QStringLiteral("?1"), QStringLiteral("?2")};
    // ?1 and ?2 belong to the name and description, so the settings start at 3, as in the
    // bindSettings call below.
    int p = 3;
    for (const int i : writtenColumns()) {
        columns << AstroTemplateIntColumns()[i];
        values << QStringLiteral("?%1").arg(p++);
    }
    auto q = db.prepare(QStringLiteral("INSERT OR ABORT INTO AstroTemplate (%1) VALUES (%2)")
                            .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
    q.bind(1, setup.Name).bind(2, setup.Desc);
    bindSettings(q, setup, 3);
    q.run();
    // SQLite keeps this value per connection, so it must be asked for on the one that did the
    // insert and before another insert.
    auto id = db.prepare(QStringLiteral("SELECT last_insert_rowid()"));
    id.step();
    const int newId = id.getInt(0);
    transaction.commit();
    return newId;
}

bool UpdateAstroTemplate(const QString& path, const TAstroSetup& setup, bool withNameAndDesc)
{
    TemplateFile file(path);
    SqliteDb& db = file.db();
    SqliteTransaction transaction(db);
    // ?1 is the Id. With name and description taking ?2 and ?3 the settings start at 4, otherwise
    // directly at 2.
    const int first = withNameAndDesc ? 4 : 2;
    QString sql = QStringLiteral("UPDATE OR ABORT AstroTemplate SET ");
    if (withNameAndDesc)
        sql += QStringLiteral("Name = ?2, \"Desc\" = ?3, ");
    sql += settingsAssignments(first) + QStringLiteral(" WHERE Id = ?1");
    auto q = db.prepare(sql);
    q.bind(1, setup.Id);
    if (withNameAndDesc)
        q.bind(2, setup.Name).bind(3, setup.Desc);
    bindSettings(q, setup, first);
    q.run();
    // SQLite counts a matched row even when its values stay the same, so zero means that no row
    // has this Id.
    const bool found = db.changes() > 0;
    transaction.commit();
    return found;
}

bool DeleteAstroTemplate(const QString& path, int id)
{
    TemplateFile file(path);
    SqliteDb& db = file.db();
    SqliteTransaction transaction(db);
    auto q = db.prepare(QStringLiteral("DELETE FROM AstroTemplate WHERE Id = ?1"));
    q.bind(1, id);
    q.run();
    // A missing Id is no error: the statement removes nothing, the transaction is committed and
    // the caller gets false.
    const bool found = db.changes() > 0;
    transaction.commit();
    return found;
}

void SaveAstroTemplateGroup(const QString& path, const AstroTemplateGroup& group)
{
    TemplateFile file(path);
    SqliteDb& db = file.db();
    // Checked before the transaction starts. IsAspEclipAsc is required here, although
    // ReadAstroTemplateGroup can do without it.
    db.requireColumns(kGroupTable, {QStringLiteral("IdGrupo"), QStringLiteral("AspFile"),
                                    QStringLiteral("IsAspEclipAsc"), QStringLiteral("IsVisible")});
    SqliteTransaction transaction(db);
    // The lowest rowid is the row ReadAstroTemplateGroup reads, so saving and reading meet on one
    // record even if the table holds more.
    auto q = db.prepare(
        QStringLiteral("UPDATE OR ABORT AstroGrupo SET IdGrupo = ?1, AspFile = ?2, IsAspEclipAsc = ?3, "
                       "IsVisible = ?4 WHERE rowid = (SELECT MIN(rowid) FROM AstroGrupo)"));
    q.bind(1, group.IdGrupo)
        .bind(2, group.AspFile)
        .bind(3, group.IsAspEclipAsc)
        .bind(4, group.IsVisible ? 1 : 0);
    q.run();
    // In an empty table MIN(rowid) is NULL and matches nothing. The throw comes before the commit
    // and names the file without its folder.
    if (db.changes() == 0)
        throw FormatError(QFileInfo(path).fileName());
    transaction.commit();
}

std::optional<AstroTemplateGroup> ReadAstroTemplateGroup(const QString& path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    try {
        // A connection of its own, so reading a group does not repoint the shared DBTemplateAstro.
        SqliteDb db;
        db.open(path, SqliteDb::OpenMode::ReadOnly, {kGroupTable});
        db.requireColumns(
            kGroupTable, {QStringLiteral("IdGrupo"), QStringLiteral("AspFile"), QStringLiteral("IsVisible")});
        // The inner catch makes a file without this column readable; without it the outer catch
        // would turn the whole record into nullopt.
        const bool withCross = [&] {
            try {
                db.requireColumns(kGroupTable, {QStringLiteral("IsAspEclipAsc")});
                return true;
            } catch (const KestruneError&) {
                return false;
            }
        }();
        // The optional column goes last, so indexes 0 to 2 hold with or without it.
        auto q = db.prepare(
            QStringLiteral("SELECT IdGrupo, AspFile, IsVisible%1 FROM AstroGrupo ORDER BY rowid LIMIT 1")
                .arg(withCross ? QStringLiteral(", IsAspEclipAsc") : QString()));
        if (!q.step())
            return std::nullopt;
        AstroTemplateGroup group;
        group.IdGrupo = q.getInt(0);
        group.AspFile = q.getText(1);
        // Values other than 1 read as hidden, while a saved record holds just 1 or 0.
        group.IsVisible = q.getInt(2) == 1;
        group.IsAspEclipAsc = withCross ? q.getInt(3) : 0;
        return group;
    } catch (const KestruneError&) {
        return std::nullopt;
    }
}

QString MissingAspectFile(const QString& path)
{
    const std::optional<AstroTemplateGroup> group = ReadAstroTemplateGroup(path);
    // A file whose group cannot be read also gives the empty text, so an empty answer does not
    // prove that the aspect file exists.
    if (!group || group->AspFile.isEmpty())
        return QString();
    const TDMRdx& unit = DMRdx();
    // For the name "Natal" this looks for Natal.asp. A name CheckedChildPath gives no path for is
    // treated like a missing file.
    const std::optional<QString> aspPath = CheckedChildPath(unit.AppOpcionesCurrent.DataFolder + unit.PathAsp,
                                                            group->AspFile + QStringLiteral(".asp"));
    return aspPath && QFileInfo::exists(*aspPath) ? QString() : group->AspFile;
}

QString MissingAspectFileText(const QString& templateFile, const QString& aspFile)
{
    // Both names go into one arg call, so a "%2" inside the first is not replaced by the second.
    return QStringLiteral(
               "La plantilla %1 usa el archivo de aspectos %2.asp, que no existe: elija un archivo "
               "de aspectos y guarde la plantilla.")
        .arg(templateFile, aspFile);
}
