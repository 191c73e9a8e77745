/*
 * Reads, upgrades and creates astro-template files and carries a template's values into the
 * options, wheel views and charts. LoadTemplateFile drives the main path: it connects the shared
 * DBTemplateAstro, brings an older file to the current version step by step, reads the group row
 * and the templates into local variables, and hands them to the caller once the connection is
 * closed. Reading, table creation and field access all depend on the one column order of
 * AstroTemplateIntColumns. ParseTemplateRef is separate and splits a stored chart reference into
 * its file and numbers.
 */
#include "model/KSTR_TemplateAsv.h"

#include "model/KSTR_AppOptions.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"
#include "model/KSTR_SetupDb.h"
#include "platform/KestruneError.h"
#include "platform/Notifier.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"

#include <QFileInfo>

#include <optional>

namespace {

const QString kGroupTable = QStringLiteral("AstroGrupo");
const QString kTemplateTable = QStringLiteral("AstroTemplate");
const QString kVersion100 = QStringLiteral("1.00");
const QString kVersion200 = QStringLiteral("2.00");
const QString kVersion250 = QStringLiteral("2.50");

// Wheel and aspect-window columns: name patterns ("%1" the number 0-3).
const QStringList kWheelColumnPatterns = {
    QStringLiteral("D%1"),  QStringLiteral("I%1"),    QStringLiteral("C%1"),    QStringLiteral("P%1"),
    QStringLiteral("CT%1"), QStringLiteral("IPPD%1"), QStringLiteral("ICPD%1"),
};
const QStringList kWindowColumnPatterns = {
    QStringLiteral("MODASPW%1"),   QStringLiteral("ASPW%1ABCM1"), QStringLiteral("ASPW%1ABCM2"),
    QStringLiteral("ASPW%1IDCM1"), QStringLiteral("ASPW%1IDCM2"),
};
// With four wheels the three blocks hold 8 + 28 + 20 = 56 integers. They must match the name lists
// above and the member tables in AstroTemplateIntField.
constexpr int kHeadIntColumns = 8; // NoWheel .. ASP04
constexpr int kWheelIntColumns = 7 * kRadixCount;
constexpr int kWindowIntColumns = 5 * kRadixCount;

// The rebuild texts of the version steps (old definitions, added
// definitions, old column list).
const QString kGroupOld100 = QStringLiteral("Version CHAR(5), IdGrupo INTEGER, IsVisible INTEGER");
// The added definitions begin with a comma because rebuildTable joins them straight onto the old
// ones.
const QString kGroupNew100 = QStringLiteral(",AspFile VARCHAR(20)");
const QString kGroupList100 = QStringLiteral("Version, IdGrupo, IsVisible");
const QString kGroupOld200 =
    QStringLiteral("Version CHAR(5), IdGrupo INTEGER, IsVisible INTEGER, AspFile VARCHAR(20)");
const QString kGroupNew200 = QStringLiteral(",IsAspEclipAsc INTEGER");
const QString kGroupList200 = QStringLiteral("Version, IdGrupo, IsVisible, AspFile");
const QString kTemplateOld100 =
    QStringLiteral("Id INTEGER PRIMARY KEY,Name VARCHAR(100),Desc VARCHAR(500),NoWheel\tINTEGER,"
                   "DisplayWheel\tINTEGER,Horizonte INTEGER,") +
    QStringLiteral("HorizonteEqual INTEGER, ASP01 INTEGER, ASP02 INTEGER, ASP03 INTEGER, ASP04 "
                   "INTEGER, D0 INTEGER, I0 INTEGER, C0 INTEGER, P0 INTEGER,") +
    QStringLiteral("CT0 INTEGER, IPPD0 INTEGER, ICPD0 INTEGER, D1 INTEGER, I1 INTEGER, C1 INTEGER, "
                   "P1 INTEGER, CT1 INTEGER, IPPD1 INTEGER, ICPD1 INTEGER,") +
    QStringLiteral("D2 INTEGER, I2 INTEGER, C2 INTEGER, P2 INTEGER, CT2 INTEGER, IPPD2 INTEGER, "
                   "ICPD2 INTEGER, D3 INTEGER, I3 INTEGER, C3 INTEGER,") +
    QStringLiteral("P3 INTEGER, CT3 INTEGER, IPPD3 INTEGER, ICPD3 INTEGER");
const QString kTemplateList100 = QStringLiteral(
    "Id,Name,Desc,NoWheel,DisplayWheel,Horizonte,HorizonteEqual,ASP01,ASP02,ASP03,ASP04,D0,I0,C0,P0,"
    "CT0,IPPD0,ICPD0,D1,I1,C1,P1,CT1,IPPD1,ICPD1,D2,I2,C2,P2,CT2,IPPD2,ICPD2,D3,I3,C3,P3,CT3,IPPD3,ICPD3");

// Definitions of the window columns that version 1.00 lacks. Each round of the loop adds five, the
// first being MODASPW0 and ASPW0ABCM1 to ASPW0IDCM2, and its leading comma joins it to the text
// before.
QString templateNew100()
{
    QString text;
    for (int k = 0; k < kRadixCount; ++k)
        text += QStringLiteral(",MODASPW%1 INTEGER, ASPW%1ABCM1 INTEGER,ASPW%1ABCM2 INTEGER,"
                               "ASPW%1IDCM1 INTEGER,ASPW%1IDCM2 INTEGER")
                    .arg(k);
    return text;
}

// Splits a column list into names for requireColumns. The group lists have a blank after each
// comma, which would otherwise become part of the name.
QStringList listColumns(const QString& list)
{
    QStringList columns = list.split(QLatin1Char(','));
    for (QString& column : columns)
        column = column.trimmed();
    return columns;
}

// Holds the hook in a function-local static, made on first use. It is returned by reference so
// that the setter can assign to it.
std::function<void(const QString&)>& execHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

std::function<void(const QString&)>& aspectSelector()
{
    static std::function<void(const QString&)> selector;
    return selector;
}

// Rebuilds table with the added column definitions: the table is copied
// aside, made again with the old and new definitions, and copied back; the
// new columns stay NULL (read as 0).
void rebuildTable(const QString& table, const QString& oldDefs, const QString& newDefs,
                  const QString& oldList)
{
    // The copy goes by position, so oldList must name the columns in the order of oldDefs. The
    // statements run on DMRdx().DBTemplateAstro, which therefore has to be the connection on which
    // the caller opened its transaction.
    ExecTemplateSQL(QStringLiteral("CREATE TEMPORARY TABLE TEMP_TABLE(") + oldDefs + QStringLiteral(")"));
    ExecTemplateSQL(QStringLiteral("INSERT OR ABORT INTO TEMP_TABLE SELECT ") + oldList +
                    QStringLiteral(" FROM ") + table);
    ExecTemplateSQL(QStringLiteral("DROP TABLE ") + table);
    ExecTemplateSQL(QStringLiteral("CREATE TABLE ") + table + QStringLiteral("(") + oldDefs + newDefs +
                    QStringLiteral(")"));
    // The old columns are named on both sides, so the table's extra columns need no value here.
    ExecTemplateSQL(QStringLiteral("INSERT OR ABORT INTO ") + table + QStringLiteral("(") + oldList +
                    QStringLiteral(") SELECT ") + oldList + QStringLiteral(" FROM TEMP_TABLE"));
    // The name has to be free again: loading a 1.00 file rebuilds three times on the same
    // connection.
    ExecTemplateSQL(QStringLiteral("DROP TABLE TEMP_TABLE"));
}

// Sets one column in every row of AstroGrupo, as there is no WHERE. A column name cannot be a
// bound parameter, so it goes into the statement text, while the value is bound.
void setGroupValue(SqliteDb& db, const QString& column, const QString& value)
{
    // column is one of this unit's fixed names.
    auto q = db.prepare(QStringLiteral("UPDATE OR ABORT AstroGrupo SET %1 = ?1").arg(column));
    q.bind(1, value);
    q.run();
}

// 1.00 -> 2.00: the aspect file's name joins the group row, the four aspect
// windows join the templates. One transaction: all or nothing.
void upgradeFrom100(SqliteDb& db)
{
    // Both tables are checked before the transaction begins, so a file lacking a column is refused
    // before anything is written.
    db.requireColumns(kGroupTable, listColumns(kGroupList100));
    db.requireColumns(kTemplateTable, listColumns(kTemplateList100));
    SqliteTransaction transaction(db);
    // Version exists in the old table and is carried over by the copy. AspFile can be set only
    // after the rebuild has added its column.
    setGroupValue(db, QStringLiteral("Version"), kVersion200);
    rebuildTable(kGroupTable, kGroupOld100, kGroupNew100, kGroupList100);
    setGroupValue(db, QStringLiteral("AspFile"), kDefaultAspFile);
    rebuildTable(kTemplateTable, kTemplateOld100, templateNew100(), kTemplateList100);
    transaction.commit();
}

// 2.00 -> 2.50: the cross-aspect option joins the group row.
void upgradeFrom200(SqliteDb& db)
{
    db.requireColumns(kGroupTable, listColumns(kGroupList200));
    SqliteTransaction transaction(db);
    // The new version number commits together with the new column, so a file marked 2.50 by this
    // step also has IsAspEclipAsc.
    setGroupValue(db, QStringLiteral("Version"), kVersion250);
    rebuildTable(kGroupTable, kGroupOld200, kGroupNew200, kGroupList200);
    transaction.commit();
}

struct GroupRow {
    QString Version;
    int IdGrupo = 0;
    int IsVisible = 0;
    QString AspFile;
    int IsAspEclipAsc = 0;
};

// Asks for the Version column alone, since the other columns depend on the answer. An empty table
// gives nullopt, which LoadTemplateFile reports as a format error.
std::optional<QString> readVersion(SqliteDb& db)
{
    db.requireColumns(kGroupTable, {QStringLiteral("Version")});
    auto q = db.prepare(QStringLiteral("SELECT Version FROM AstroGrupo ORDER BY rowid LIMIT 1"));
    if (!q.step())
        return std::nullopt;
    return q.getText(0).trimmed();
}

// Reads the row in its 2.50 form, so both upgrade steps must have run before it. An upgraded file
// has NULL in IsAspEclipAsc, which reads as 0.
GroupRow readGroupRow(SqliteDb& db)
{
    db.requireColumns(kGroupTable, listColumns(kGroupList200) << QStringLiteral("IsAspEclipAsc"));
    auto q = db.prepare(QStringLiteral(
        "SELECT Version, IdGrupo, IsVisible, AspFile, IsAspEclipAsc FROM AstroGrupo ORDER BY rowid LIMIT 1"));
    if (!q.step())
        throw FormatError(db.fileName());
    GroupRow row;
    row.Version = q.getText(0).trimmed();
    row.IdGrupo = q.getInt(1);
    row.IsVisible = q.getInt(2);
    row.AspFile = q.getText(3);
    row.IsAspEclipAsc = q.getInt(4);
    return row;
}

// One column (of a fixed name) of the group row of the astro-template file
// at path, read by read; nullopt when the file is missing, is not an
// astro-template file or has no group row.
template <class Read>
auto readGroupColumn(const QString& path, const QString& column, Read read)
    -> std::optional<decltype(read(std::declval<const SqliteQuery&>()))>
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    // Uses a connection of its own, opened read-only, so a look at some other file leaves
    // DBTemplateAstro and whatever it has open alone.
    try {
        SqliteDb db;
        db.open(path, SqliteDb::OpenMode::ReadOnly, {kGroupTable});
        db.requireColumns(kGroupTable, {column});
        RequireSetupFileFormat(db);
        auto q = db.prepare(QStringLiteral("SELECT %1 FROM AstroGrupo ORDER BY rowid LIMIT 1").arg(column));
        if (!q.step())
            return std::nullopt;
        return read(q);
    } catch (const KestruneError&) {
        return std::nullopt;
    }
}

// A stored integer: NULL reads 0; a text that is not an integer fails.
std::optional<int> storedInteger(const SqliteQuery& q, int col)
{
    // NULL is an ordinary value here: the rebuild of a 1.00 file leaves all window columns of its
    // templates NULL.
    if (q.isNull(col))
        return 0;
    // The value is fetched as text because SQLite's own integer conversion would turn a word into
    // 0 and hide the bad row. Numbers outside the range of int are rejected as well.
    const auto value = TryStrToInt(q.getText(col));
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

// Reads the templates of the connected file in Id order into templates; false
// when a row cannot be read (the rows before it are kept).
bool readTemplates(SqliteDb& db, std::vector<TAstroSetup>& templates)
{
    const QStringList& columns = AstroTemplateIntColumns();
    db.requireColumns(kTemplateTable,
                      QStringList{QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Desc")} +
                          columns);
    // The integer columns follow the three fixed ones, so field i is result column 3 + i: NoWheel
    // is column 3 and D0, field 8, is column 11. Desc is also an SQL keyword and is quoted for
    // that reason.
    auto q = db.prepare(QStringLiteral("SELECT Id, Name, \"Desc\", %1 FROM AstroTemplate ORDER BY Id")
                            .arg(columns.join(QStringLiteral(", "))));
    while (q.step()) {
        TAstroSetup setup;
        const auto id = storedInteger(q, 0);
        if (!id)
            return false;
        setup.Id = *id;
        setup.Name = q.getText(1);
        setup.Desc = q.getText(2);
        for (int i = 0; i < columns.size(); ++i) {
            const auto value = storedInteger(q, 3 + i);
            if (!value)
                return false;
            AstroTemplateIntField(setup, i) = *value;
        }
        // A template joins the list after all its fields are read, so a row that fails halfway
        // leaves no partly filled entry.
        templates.push_back(std::move(setup));
    }
    return true;
}

void notifyTemplateRowError()
{
    Notifier().notify(NoticeKind::Error, QStringLiteral("Error al cargar template"));
}

} // namespace

// ---------------------------------------------------------------------------
// The tables of an astro-template file

QString AstroGrupoTableSql()
{
    return QStringList{
        QStringLiteral("CREATE TABLE %1 (").arg(kGroupTable),
        QStringLiteral("Version CHAR(5),"),
        QStringLiteral("IdGrupo INTEGER,"),
        QStringLiteral("IsVisible INTEGER,"),
        QStringLiteral("AspFile VARCHAR(20),"),
        QStringLiteral("IsAspEclipAsc INTEGER"),
        QStringLiteral(");"),
    }
        .join(QLatin1Char('\n'));
}

// Builds the statement from the shared column list, so a new integer column appears here by
// itself. The first two are written out with the tab that kTemplateOld100 also has, hence the loop
// starts at 2. The last column gets no comma.
QString AstroTemplateTableSql()
{
    QStringList lines = {
        QStringLiteral("CREATE TABLE %1 (").arg(kTemplateTable),
        QStringLiteral("Id INTEGER PRIMARY KEY,"),
        QStringLiteral("Name VARCHAR(100),"),
        QStringLiteral("Desc VARCHAR(500),"),
        QStringLiteral("NoWheel\tINTEGER,"),
        QStringLiteral("DisplayWheel\tINTEGER,"),
    };
    const QStringList& columns = AstroTemplateIntColumns();
    for (int i = 2; i < columns.size(); ++i)
        lines << columns[i] +
                     (i + 1 < columns.size() ? QStringLiteral(" INTEGER,") : QStringLiteral(" INTEGER"));
    lines << QStringLiteral(");");
    return lines.join(QLatin1Char('\n'));
}

// ---------------------------------------------------------------------------

const QStringList& AstroTemplateIntColumns()
{
    // Built once, on the first call. The number is the outer loop and the pattern the inner one,
    // giving D0, I0 ... ICPD0, D1 and so on; AstroTemplateIntField computes its member and wheel
    // from exactly this order.
    static const QStringList columns = [] {
        QStringList list = {QStringLiteral("NoWheel"),   QStringLiteral("DisplayWheel"),
                            QStringLiteral("Horizonte"), QStringLiteral("HorizonteEqual"),
                            QStringLiteral("ASP01"),     QStringLiteral("ASP02"),
                            QStringLiteral("ASP03"),     QStringLiteral("ASP04")};
        for (int k = 0; k < kRadixCount; ++k)
            for (const QString& pattern : kWheelColumnPatterns)
                list << pattern.arg(k);
        for (int k = 0; k < kRadixCount; ++k)
            for (const QString& pattern : kWindowColumnPatterns)
                list << pattern.arg(k);
        return list;
    }();
    return columns;
}

// Maps a position in the column list to the member that stores it. The remainder picks the member
// and the quotient the wheel or window. Index 17 loses the 8 head columns and leaves 9: 9 % 7 = 2
// is C and 9 / 7 = 1 is the wheel, so it is C1. Index 47 leaves 39, then 11 after the 28 wheel
// columns: 11 % 5 = 1 and 11 / 5 = 2, so it is ASPW2ABCM1.
int& AstroTemplateIntField(TAstroSetup& s, int index)
{
    static constexpr std::array<int TAstroSetup::*, kHeadIntColumns> head = {
        &TAstroSetup::NoWheel,        &TAstroSetup::DisplayWheel, &TAstroSetup::Horizonte,
        &TAstroSetup::HorizonteEqual, &TAstroSetup::ASP01,        &TAstroSetup::ASP02,
        &TAstroSetup::ASP03,          &TAstroSetup::ASP04};
    using Column = std::array<int, kRadixCount> TAstroSetup::*;
    static constexpr std::array<Column, 7> wheel = {&TAstroSetup::D,   &TAstroSetup::I,  &TAstroSetup::C,
                                                    &TAstroSetup::P,   &TAstroSetup::CT, &TAstroSetup::IPPD,
                                                    &TAstroSetup::ICPD};
    static constexpr std::array<Column, 5> window = {&TAstroSetup::MODASPW, &TAstroSetup::ASPWABCM1,
                                                     &TAstroSetup::ASPWABCM2, &TAstroSetup::ASPWIDCM1,
                                                     &TAstroSetup::ASPWIDCM2};
    // The member tables are indexed without a check of their own, so this test is what keeps them
    // in range; with four wheels 0 to 55 pass.
    if (index < 0 || index >= kHeadIntColumns + kWheelIntColumns + kWindowIntColumns)
        throw KestruneError(QStringLiteral("No template column %1.").arg(index));
    if (index < kHeadIntColumns)
        return s.*head[index];
    index -= kHeadIntColumns;
    if (index < kWheelIntColumns)
        return (s.*wheel[index % 7])[index / 7];
    index -= kWheelIntColumns;
    return (s.*window[index % 5])[index / 5];
}

void ExecTemplateSQL(const QString& statement)
{
    // The hook comes first, so when it throws the statement is not executed.
    if (execHook())
        execHook()(statement);
    DMRdx().DBTemplateAstro.exec(statement);
}

void SetExecTemplateSqlHookForTests(std::function<void(const QString&)> hook)
{
    execHook() = std::move(hook);
}

void SetAspectFileSelector(std::function<void(const QString&)> selector)
{
    aspectSelector() = std::move(selector);
}

void CreateTemplateFile(const QString& path)
{
    // Taken from the options before the build starts and captured by the lambda.
    const QString aspFile = DMRdx().AppOpcionesCurrent.AspFile;
    CreateSqliteFileWhole(path, [&](SqliteDb& db) {
        db.exec(AstroGrupoTableSql());
        db.exec(AstroTemplateTableSql());
        auto q = db.prepare(QStringLiteral(
            "INSERT OR ABORT INTO AstroGrupo (Version, IdGrupo, IsVisible, AspFile, IsAspEclipAsc) "
            "VALUES (?1, ?2, ?3, ?4, ?5)"));
        // The binds follow the column order of the INSERT. The row starts at version 2.50, so a
        // later load skips both upgrade steps.
        q.bind(1, kVersion250).bind(2, 0).bind(3, 1).bind(4, aspFile).bind(5, 0);
        q.run();
    });
}

bool LoadTemplateFile(bool selectAspect, const QString& path, TAppOpciones& options, TParametrosCfgRdx& setup)
{
    if (!QFileInfo::exists(path))
        return false;
    TDMRdx& d = DMRdx();
    // Everything is read into these locals first. An error inside the lambda below therefore
    // leaves before options or setup has been touched.
    GroupRow group;
    std::vector<TAstroSetup> templates;
    bool complete = true;
    ReadingFile(path, [&] {
        // Opened for writing because an older file is upgraded in place. The connection closes at
        // the end of the lambda, before the results are handed out and the selector runs.
        ScopedConnection connection(d.DBTemplateAstro, path, SqliteDb::OpenMode::ReadWrite,
                                    {kGroupTable, kTemplateTable});
        SqliteDb& db = connection.db();
        const auto version = readVersion(db);
        if (!version || (*version != kVersion100 && *version != kVersion200 && *version != kVersion250))
            throw FormatError(path);
        // The version variable keeps the value first read. A 1.00 file thus takes both steps, a
        // 2.00 file the second one, and a 2.50 file neither.
        if (*version == kVersion100)
            upgradeFrom100(db);
        if (*version != kVersion250)
            upgradeFrom200(db);
        group = readGroupRow(db);
        complete = readTemplates(db, templates);
    });

    // The file has been read by now. The group number goes to both the options and the setup,
    // which are to agree.
    options.TemplateGroup = group.IdGrupo;
    setup.Grupo = group.IdGrupo;
    // Exactly 1 means visible; 0, NULL or another number means hidden.
    options.GroupVisible = group.IsVisible == 1;
    options.AspFile = group.AspFile;
    d.AppOpcionesCurrent.IsAspEclipAsc = group.IsAspEclipAsc;
    setup.Templates = std::move(templates);
    // An unreadable row does not fail the load: the templates before it are already in place, the
    // user gets the message, and the function still returns true.
    if (!complete)
        notifyTemplateRowError();

    // Called through a copy: the selector may be replaced while it runs.
    if (const auto selector = aspectSelector(); selectAspect && selector)
        selector(options.AspFile);
    return true;
}

void LoadAstroTemplates(TParametrosCfgRdx& setup)
{
    TDMRdx& d = DMRdx();
    std::vector<TAstroSetup> templates;
    bool complete = true;
    // An open connection is used as it stands and left open. A ScopedConnection here would close
    // it and point it at the file named in the options, which may be a different one.
    if (d.DBTemplateAstro.isOpen()) {
        complete = readTemplates(d.DBTemplateAstro, templates);
    } else {
        ScopedConnection connection(d.DBTemplateAstro, d.AppOpcionesCurrent.AstroTemplate,
                                    SqliteDb::OpenMode::ReadOnly, {kTemplateTable});
        complete = readTemplates(connection.db(), templates);
    }
    // Replaces the earlier list as a whole. Errors thrown while reading leave before this line and
    // keep the old list.
    setup.Templates = std::move(templates);
    if (!complete)
        notifyTemplateRowError();
}

bool IsTemplateFileVisible(const QString& path)
{
    // A missing file, a wrong format and an empty group table all arrive as nullopt and count as
    // not visible.
    return readGroupColumn(path, QStringLiteral("IsVisible"),
                           [](const SqliteQuery& q) { return q.getInt(0) == 1; })
        .value_or(false);
}

void ApplyTemplateToOptions(const TAstroSetup& setup, std::array<TRadixView, kRadixCount>& views,
                            TAppOpciones& options, int schemeIndex, bool keepHorizon)
{
    options.Wheels = setup.NoWheel;
    options.Layout = setup.DisplayWheel;
    // The horizon and the equal-cusps choice go together: keepHorizon leaves both as the user has
    // them.
    if (!keepHorizon) {
        options.Horizon = setup.Horizonte;
        options.EqualCusps = setup.HorizonteEqual;
    }
    options.IdEsquema = schemeIndex;
    // The aspect windows are not part of the views; their values reach the charts through
    // CopyTemplateAspectSettings.
    for (int k = 0; k < kRadixCount; ++k) {
        TRadixView& view = views[k];
        view.D = setup.D[k];
        view.I = setup.I[k];
        view.C = setup.C[k];
        view.P = setup.P[k];
        view.CT = setup.CT[k];
        view.IPPD = setup.IPPD[k];
        view.ICPD = setup.ICPD[k];
    }
}

void CopyTemplateOrbFields(TDataRadix& chart, const TAstroSetup& setup, int k)
{
    chart.OrbTypeWithin = setup.ASPWABCM1[k];
    chart.OrbTypeBetween = setup.ASPWABCM2[k];
    chart.FixedOrbWithin = setup.ASPWIDCM1[k];
    chart.FixedOrbBetween = setup.ASPWIDCM2[k];
}

void CopyTemplateAspectSettings(std::vector<std::unique_ptr<TDataRadix>>& charts, const TAstroSetup& setup)
{
    // The list may be shorter than the number of wheels and may hold empty entries; both are
    // passed over and the remaining charts are still set.
    for (int k = 0; k < kRadixCount && k < static_cast<int>(charts.size()); ++k) {
        TDataRadix* chart = charts[k].get();
        if (!chart)
            continue;
        chart->AspBetween = setup.MODASPW[k] != 0;
        CopyTemplateOrbFields(*chart, setup, k);
    }
}

void ApplyTemplateToCharts(std::vector<std::unique_ptr<TDataRadix>>& charts, const TAstroSetup* selected,
                           ITemplateWheelRows& mainWindow)
{
    if (selected)
        CopyTemplateAspectSettings(charts, *selected);
    // The wheel rows are refreshed even when no template is selected, and after the charts have
    // their new settings.
    mainWindow.ApplyTableSelection();
    mainWindow.ShowDirectConverseCombos();
}

// Cuts the text field by field from the front. Fields go by position, and the key letter is
// dropped without being looked at. A text with too few fields returns the default record, whose
// Valid is false.
TId_CT ParseTemplateRef(const QString& text)
{
    TId_CT ref;
    if (CountSubstring(QStringLiteral(":"), text) <= 4)
        return ref;

    QString rest = text;
    // The next field without its key letter, up to the next ":".
    auto nextField = [&rest]() {
        // For "fbase:c12:" the colon is at 5, so four characters from position 1 give "base" and
        // "c12:" remains. An empty field, or one with no closing colon, yields an empty string,
        // which is why the caller appends the last colon.
        const qsizetype colon = rest.indexOf(QLatin1Char(':'));
        const QString field = colon < 1 ? QString() : rest.mid(1, colon - 1);
        rest.remove(0, colon < 0 ? rest.size() : colon + 1);
        return field;
    };
    const QString file = nextField();
    const TDMRdx& d = DMRdx();
    const QString folder = d.AppOpcionesCurrent.DataFolder + d.PathAsv;
    // The blank name is tested separately because the extension is added first, so the path check
    // sees ".asv" and not an empty name.
    const bool fileAccepted =
        CheckedChildPath(folder, file + QStringLiteral(".asv")).has_value() && !file.trimmed().isEmpty();
    if (fileAccepted)
        ref.TemplateFile = folder + file + QStringLiteral(".asv");
    // The list order is the order of the fields in the text. The numbers are read even if the file
    // name was refused, so a malformed number raises its error in either case.
    for (int* field : {&ref.C, &ref.R, &ref.P, &ref.S, &ref.A})
        *field = StrToIntStrict(nextField());
    // A is left out of the test, so any integer is accepted there.
    ref.Valid = fileAccepted && ref.C >= 0 && ref.R >= 0 && ref.P >= 0 && ref.S >= 1;
    return ref;
}
