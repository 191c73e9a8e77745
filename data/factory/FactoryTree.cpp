/*
 * Builds the data tree a new user starts from and defines what goes into it. BuildFactoryTree
 * drives the work: it makes the folders first, then writes the aspect file, point matrix, chart
 * setup, template files, contacts database and settings. The contents come from constants and the
 * Factory functions, except the chart setup's values, which are read from tab-separated files.
 * Helpers in the unnamed namespace turn these values into SQLite and settings files, and an old
 * file is deleted before its successor is written. Problems found here are thrown as
 * KestruneError, and files finished by then stay on disk.
 */
#include "data/factory/FactoryTree.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_SetupDb.h"
#include "platform/FileUtil.h"
#include "platform/IniFile.h"
#include "platform/KestruneError.h"
#include "platform/SqliteDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <iterator>

namespace {

// One aspect of the factory aspect file. Colours are Windows values
// 0x00BBGGRR; orbs in degrees (A between points, A with a cusp, B).
struct AspectRow {
    const char16_t* Name;
    float Angle;
    float OrbPoints;
    float OrbCusps;
    float OrbB;
    int Color;
    int Style; // 0 solid, 1 dash, 2 dot
    int Width;
    int Tipo; // 0 "+/-", 1 "+", 2 "-"
    // 1 in the first five rows, conjunction to sextile, and 0 in the others.
    int Ppal;
    int Points;
};

constexpr int kRed = 0x0000FF;
constexpr int kBlue = 0xFF0000;
constexpr int kLightBlue = 0xFF8000;
constexpr int kPurple = 0x800080;
constexpr int kGreen = 0x008000;
// Red is the low byte: 0x0080FF is red FF, green 80, blue 00.
constexpr int kOrange = 0x0080FF;
constexpr int kTeal = 0x808000;
constexpr int kGrey = 0x808080;
constexpr int kBrown = 0x004080;

// Definition i has the glyph code 182 + i; 195 and 196 are the two wide
// glyphs of the font (the septile pair).
const AspectRow kAspects[] = {
    {u"Conjunción", 0.0f, 8.0f, 5.0f, 6.0f, kPurple, 0, 2, 0, 1, 10},
    {u"Oposición", 180.0f, 8.0f, 5.0f, 6.0f, kRed, 0, 2, 2, 1, 8},
    {u"Trígono", 120.0f, 7.0f, 4.0f, 5.0f, kBlue, 0, 2, 1, 1, 8},
    {u"Cuadratura", 90.0f, 7.0f, 4.0f, 5.0f, kRed, 0, 2, 2, 1, 8},
    {u"Sextil", 60.0f, 5.0f, 3.0f, 4.0f, kLightBlue, 0, 1, 1, 1, 6},
    {u"Quincuncio", 150.0f, 3.0f, 2.0f, 2.0f, kGreen, 1, 1, 2, 0, 4},
    {u"Semisextil", 30.0f, 2.0f, 1.0f, 1.5f, kGreen, 1, 1, 1, 0, 3},
    {u"Semicuadratura", 45.0f, 2.0f, 1.0f, 1.5f, kOrange, 1, 1, 2, 0, 3},
    {u"Sesquicuadratura", 135.0f, 2.0f, 1.0f, 1.5f, kOrange, 1, 1, 2, 0, 3},
    {u"Quintil", 72.0f, 2.0f, 1.0f, 1.0f, kTeal, 2, 1, 1, 0, 2},
    {u"Biquintil", 144.0f, 2.0f, 1.0f, 1.0f, kTeal, 2, 1, 1, 0, 2},
    {u"Decil", 36.0f, 1.5f, 1.0f, 1.0f, kGrey, 2, 1, 1, 0, 1},
    {u"Vigintil", 18.0f, 1.0f, 0.5f, 0.5f, kGrey, 2, 1, 1, 0, 1},
    {u"Septil", 51.428571f, 1.0f, 0.5f, 0.5f, kBrown, 2, 1, 0, 0, 1},
    {u"Biseptil", 102.857143f, 1.0f, 0.5f, 0.5f, kBrown, 2, 1, 0, 0, 1},
    {u"Novil", 40.0f, 1.0f, 0.5f, 0.5f, kBrown, 2, 1, 1, 0, 1},
    {u"Binovil", 80.0f, 1.0f, 0.5f, 0.5f, kBrown, 2, 1, 1, 0, 1},
    {u"Tridecil", 108.0f, 1.0f, 0.5f, 0.5f, kGrey, 2, 1, 1, 0, 1},
};

// The glyph follows from the row's position, so moving or inserting a row in kAspects changes the
// glyphs of the rows after it. Row 13 (Septil) gets 195 and the last, row 17, gets 199.
constexpr int kFirstAspectGlyph = 182;

// The fixed orbs "(o1)" .. "(o8)", degrees.
constexpr float kFixedOrbs[kFixedOrbCount] = {10.0f, 8.0f, 6.0f, 5.0f, 4.0f, 3.0f, 2.0f, 1.0f};

// Callers append relative names straight to the result, so "out" must become "out/" while "out/"
// stays as it is.
QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

void makeFolder(const QString& path)
{
    // mkpath also makes missing parents and succeeds when the folder is already there, so a tree
    // can be built again over an old one.
    if (!QDir().mkpath(path))
        throw KestruneError(QStringLiteral("The folder %1 cannot be created.").arg(path));
}

// Removes a file the tree is about to write anew.
void removeOld(const QString& path)
{
    // A file that does not exist is no error; the exception is for one that is there but cannot be
    // deleted.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw KestruneError(QStringLiteral("%1 cannot be replaced.").arg(path));
}

// The table "number<TAB>value" lines of path: 452 values, "0" where a number
// is not given. Lines that are blank or start with "#" are skipped.
QStringList readValueTable(const QString& path)
{
    // The list gets its full length before parsing, so that a checked number can be assigned by
    // index in whatever order the lines come, and writeChartSetup finds a value for each id.
    QStringList values;
    for (int i = 0; i < kCfgRdxParamCount; ++i)
        values << QStringLiteral("0");
    const QString text = QString::fromUtf8(ReadWholeFile(path));
    int lineNo = 0;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        // Counted before blank and comment lines are skipped, so the error message gives the
        // line's real place in the file.
        ++lineNo;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The tab is looked for in the raw line: trimming would strip the tab of a line such as
        // "5<TAB>" and turn an empty value into an error.
        const int tab = raw.indexOf(QLatin1Char('\t'));
        bool ok = false;
        // A line with no tab, or with the tab in first place, leaves ok false and so ends in the
        // exception below.
        const int number = tab > 0 ? raw.left(tab).trimmed().toInt(&ok) : -1;
        if (!ok || number < 0 || number >= kCfgRdxParamCount)
            throw KestruneError(QStringLiteral("%1, line %2: not \"number<TAB>value\" with a number 0-451.")
                                    .arg(path)
                                    .arg(lineNo));
        // From "12<TAB>3.5" and a carriage return, entry 12 becomes "3.5", as trimming drops the
        // line ending too. When a number occurs twice, the later line wins.
        values[number] = raw.mid(tab + 1).trimmed();
    }
    return values;
}

// Lets CreateCfgRdxFile make the database, then opens it again to fill in the header and the value
// tables. Expects at least one table in tables.Tables, with kCfgRdxParamCount values in each;
// BuildFactoryTree sees to the first and readValueTable to the second.
void writeChartSetup(const QString& path, const FactoryRdxTables& tables)
{
    removeOld(path);
    CreateCfgRdxFile(path);
    SqliteDb db;
    db.open(path, SqliteDb::OpenMode::ReadWrite);
    // One transaction holds the header and the tables, which spares SQLite a commit for each of
    // the many rows. An exception before the COMMIT leaves these changes uncommitted.
    db.exec(QStringLiteral("BEGIN"));
    // An SQL parameter can stand for a value but not for a column name, so the name is put into
    // the text and the value is bound. The UPDATE has no WHERE and relies on InfoCfgRdx already
    // holding its row.
    auto header = [&](const QString& column, const QString& value) {
        // Column names come from the fixed list below, never from the file.
        auto q = db.prepare(QStringLiteral("UPDATE InfoCfgRdx SET %1 = ?1").arg(column));
        q.bind(1, value).run();
    };
    // These defaults come before the entries of header.tsv, so that an entry for the same field
    // replaces them.
    header(QStringLiteral("NamePlantilla"), QStringLiteral("Kestrune"));
    header(QStringLiteral("FileDesc"), QStringLiteral("Configuración de fábrica"));
    header(QStringLiteral("FileAutor"), QStringLiteral("Kestrune"));
    static const QStringList kHeaderFields = {QStringLiteral("NamePlantilla"), QStringLiteral("FileDesc"),
                                              QStringLiteral("FileAutor"),     QStringLiteral("FileVersion"),
                                              QStringLiteral("FileWeb"),       QStringLiteral("FileMail"),
                                              QStringLiteral("Grupo")};
    for (const auto& [field, value] : tables.Header) {
        // The lookup is the gate for what reaches the SQL text: a field outside the list ends the
        // build.
        const int i = kHeaderFields.indexOf(field);
        if (i < 0)
            throw KestruneError(QStringLiteral("header.tsv: unknown field \"%1\".").arg(field));
        // Grupo is bound as an integer, unlike the other fields, so its text has to parse as one.
        if (kHeaderFields[i] == QLatin1String("Grupo")) {
            bool ok = false;
            const int group = value.toInt(&ok);
            if (!ok)
                throw KestruneError(QStringLiteral("header.tsv: Grupo \"%1\" is not a number.").arg(value));
            auto q = db.prepare(QStringLiteral("UPDATE InfoCfgRdx SET Grupo = ?1"));
            q.bind(1, group).run();
        } else {
            header(kHeaderFields[i], value);
        }
    }
    const int count = static_cast<int>(tables.Tables.size());
    for (int k = 0; k < count; ++k) {
        const QString table = QStringLiteral("CT%1").arg(k);
        // Table 0 takes the else branch because CT0 comes with the file from CreateCfgRdxFile, and
        // its rows are changed in place. An UPDATE does nothing for an id without a row, so those
        // rows must be there already. The tables from CT1 on are created here and filled with new
        // rows.
        if (k > 0) {
            db.exec(QStringLiteral("CREATE TABLE %1(IdField INTEGER,ValorField VARCHAR(20));").arg(table));
            auto insert =
                db.prepare(QStringLiteral("INSERT INTO %1 (IdField, ValorField) VALUES (?1, ?2)").arg(table));
            for (int id = 0; id < kCfgRdxParamCount; ++id) {
                insert.bind(1, id).bind(2, tables.Tables[k][id]).run();
                // SQLite wants a statement reset after it has run, before new values can be bound
                // for the next row.
                insert.reset();
            }
        } else {
            auto update = db.prepare(QStringLiteral("UPDATE CT0 SET ValorField = ?2 WHERE IdField = ?1"));
            for (int id = 0; id < kCfgRdxParamCount; ++id) {
                update.bind(1, id).bind(2, tables.Tables[k][id]).run();
                update.reset();
            }
        }
    }
    // With a single table NoTable keeps the value the file was created with. With CT0 to CT5 it
    // becomes 6, the number of tables and not the last index.
    if (count > 1) {
        auto q = db.prepare(QStringLiteral("UPDATE InfoCfgRdx SET NoTable = ?1"));
        q.bind(1, count).run();
    }
    db.exec(QStringLiteral("COMMIT"));
    db.close();
}

// Writes one AstroTemplate row for each template of FactoryTemplates. The column list, the
// parameter marks and the bound values follow the same order, that of AstroTemplateIntColumns, so
// a column added there is picked up here as long as AstroTemplateIntField knows its index.
void writeTemplateFile(const QString& path, int houseSource)
{
    removeOld(path);
    CreateTemplateFile(path);
    SqliteDb db;
    db.open(path, SqliteDb::OpenMode::ReadWrite);
    const QStringList& columns = AstroTemplateIntColumns();
    QStringList names = {QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Desc")};
    QStringList marks = {QStringLiteral("?1"), QStringLiteral("?2"), QStringLiteral("?3")};
    // Parameters 1 to 3 are taken by Id, Name and Desc, so integer column i uses i + 4: column 0
    // is ?4, column 1 is ?5. The binding loop below must use the same offset.
    for (int i = 0; i < columns.size(); ++i) {
        names << columns[i];
        marks << QStringLiteral("?%1").arg(i + 4);
    }
    db.exec(QStringLiteral("BEGIN"));
    auto insert = db.prepare(QStringLiteral("INSERT INTO AstroTemplate (%1) VALUES (%2)")
                                 .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    for (TAstroSetup setup : FactoryTemplates(houseSource)) {
        insert.bind(1, setup.Id).bind(2, setup.Name).bind(3, setup.Desc);
        for (int i = 0; i < columns.size(); ++i)
            insert.bind(i + 4, AstroTemplateIntField(setup, i));
        insert.run();
        insert.reset();
    }
    db.exec(QStringLiteral("COMMIT"));
    db.close();
}

void writeSettings(const QString& path)
{
    removeOld(path);
    IniFile ini(path);
    // A relative path: the first start makes it absolute in the user's
    // data folder.
    ini.WriteString(QStringLiteral("DataSetUp"), QStringLiteral("Data"),
                    QStringLiteral("Contactos/") + kFactoryContactsFile);
    ini.WriteString(QStringLiteral("AppOpcionesCurrent"), QStringLiteral("Template"),
                    QStringLiteral("fendrow"));
    // The ten planets, Sun to Pluto, are the chart setup's shown points (the
    // others hidden) and are checked in the views: the first chart shows
    // their aspects and the factory reports speak of all ten. Without the
    // "Items" keys the chart setup would show only its first seven points,
    // and the conditions would read Uranus, Neptune and Pluto as hidden.
    for (int n = 0; n < kPointCount; ++n)
        ini.WriteBool(QStringLiteral("AppOpcionesCurrent"), QStringLiteral("Items%1").arg(n),
                      n < kFactoryShownPlanets);
    // Unlike the "Items" keys, which are written for each point as true or false, "ItemsView" keys
    // are written just for points 0 to 9.
    for (int n = 0; n < kFactoryShownPlanets; ++n)
        ini.WriteBool(QStringLiteral("AppOpcionesCurrent"), QStringLiteral("ItemsView%1").arg(n), true);
    // The progressions table first shows the natal positions beside the
    // usual progressions: primary directions, secondary progressions and
    // solar arc (direct).
    for (int n = 0; n < kProgColumnCount; ++n)
        ini.WriteBool(QStringLiteral("AppOpcionesCurrent"), QStringLiteral("ViewCol%1").arg(n),
                      std::find(std::begin(kFactoryProgColumns), std::end(kFactoryProgColumns), n) !=
                          std::end(kFactoryProgColumns));
    ini.UpdateFile();
}

} // namespace

// BuildFactoryTree makes these folders before it writes a file, so a new file in a new place needs
// its folder added here. Puntos, the places folder and the four Narrivo folders get no file from
// it.
QStringList FactoryFolders()
{
    const QString set = QStringLiteral("Kestrune/fendrow/");
    return {QStringLiteral("Kestrune/"),
            set,
            set + QStringLiteral("p_rdx/"),
            set + QStringLiteral("p_asv/"),
            set + QStringLiteral("p_asp/"),
            set + QStringLiteral("p_pmat/"),
            QStringLiteral("Contactos/"),
            QStringLiteral("Puntos/"),
            QStringLiteral("Lugares Geograficos LGV/"),
            QStringLiteral("Narrivo BDT/"),
            QStringLiteral("Narrivo RVF/"),
            QStringLiteral("Narrivo RVF Estandar/"),
            QStringLiteral("Narrivo RTF/")};
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. The number in a file name gives its place in the set, not its house source:
// "06.Porfirio.asv" uses source 4.
const std::vector<FactoryTemplateFile>& FactoryTemplateFiles()
{
    // House sources: indexes of HouseSystemNames.
    static const std::vector<FactoryTemplateFile> files = {
        {kFactoryFirstTemplate, 2},
        {QStringLiteral("02.Koch.asv"), 3},
        {QStringLiteral("03.Regiomontanus.asv"), 5},
        {QStringLiteral("04.Campanus.asv"), 6},
        {QStringLiteral("05.Igual.asv"), 7},
        {QStringLiteral("06.Porfirio.asv"), 4},
        {QStringLiteral("07.Alcabitius.asv"), 12},
        {QStringLiteral("08.Topocentrico.asv"), 11},
    };
    return files;
}

std::vector<TAstroSetup> FactoryTemplates(int houseSource)
{
    // A template: its wheels (event slot, calculation type, house source,
    // progressed slot) and whether the wheels after the first look for
    // aspects against the first.
    struct Wheel {
        int D, I, C, P;
    };
    auto make = [&](int id, const QString& name, const QString& desc, int layout, std::vector<Wheel> wheels,
                    bool against) {
        TAstroSetup s;
        s.Id = id;
        s.Name = name;
        s.Desc = desc;
        // Holds the index of the last wheel, not the count: 0 for one wheel, 3 for four.
        s.NoWheel = static_cast<int>(wheels.size()) - 1;
        s.DisplayWheel = layout;
        s.Horizonte = 12; // the ascendant at the left
        s.HorizonteEqual = 0;
        // The factory setup's tables: CT0 for tiled wheels; CT1 for the
        // inner wheel of concentric pages, CT2 for the ring around it when
        // there are two, CT3-CT5 for the rings of three or four.
        const int n = static_cast<int>(wheels.size());
        for (int k = 0; k < kRadixCount; ++k) {
            // Slots past the template's own wheels still get usable values: slot k shows event k
            // with calculation type 0 and the file's house source. In a one-wheel template slot 2
            // becomes {2, 0, houseSource, 2}.
            const Wheel w = k < n ? wheels[k] : Wheel{k, 0, houseSource, k};
            s.D[k] = w.D;
            s.I[k] = w.I;
            s.C[k] = w.C;
            s.P[k] = w.P;
            // With layout 1 and two wheels the entries are 1 and 2. Three wheels would give 1, 3,
            // 4 and four 1, 3, 4, 5, because 2 + k starts at 3 and leaves 2 to the two-wheel page.
            // Unused slots get 0.
            if (layout == 0 || k >= n)
                s.CT[k] = 0;
            else if (k == 0)
                s.CT[k] = 1;
            else
                s.CT[k] = n == 2 ? 2 : 2 + k;
            // The first wheel has nothing before it to be compared with and gets 0. With against
            // set, the unused slots get 1 as well.
            s.MODASPW[k] = (against && k > 0) ? 1 : 0;
        }
        return s;
    };
    const int hs = houseSource;
    // Event slots count from 0, so "evento 1" in the texts is slot 0. Templates 3 and 4 use slot 0
    // for both wheels and slot 1 as the progressed slot; their second wheel has the fixed house
    // source 16 or 17 in place of hs, whichever file they go into. Template 5 has its wheels side
    // by side and still compares the second with the first.
    return {
        make(1, QStringLiteral("Carta natal"), QStringLiteral("Una rueda: la carta del evento 1."), 0,
             {{0, 0, hs, 0}}, false),
        make(2, QStringLiteral("Natal y tránsitos"),
             QStringLiteral("Dos ruedas concéntricas: el evento 1 dentro, el evento 2 fuera."), 1,
             {{0, 0, hs, 0}, {1, 0, hs, 1}}, true),
        make(3, QStringLiteral("Progresiones secundarias"),
             QStringLiteral("La carta del evento 1 con sus progresiones al evento 2."), 1,
             {{0, 0, hs, 1}, {0, 3, 16, 1}}, true),
        make(4, QStringLiteral("Arco solar"), QStringLiteral("La carta del evento 1 dirigida al evento 2."),
             1, {{0, 0, hs, 1}, {0, 4, 17, 1}}, true),
        make(5, QStringLiteral("Sinastría"), QStringLiteral("Los eventos 1 y 2 lado a lado."), 0,
             {{0, 0, hs, 0}, {1, 0, hs, 1}}, true),
        make(6, QStringLiteral("Cuatro cartas"), QStringLiteral("Los eventos 1 a 4 lado a lado."), 0,
             {{0, 0, hs, 0}, {1, 0, hs, 1}, {2, 0, hs, 2}, {3, 0, hs, 3}}, false),
    };
}

AspFileData FactoryAspects()
{
    AspFileData data;
    data.Desc = QStringLiteral("Aspectos mayores y menores");
    for (int i = 0; i < kAspectDefinitionCount; ++i) {
        TInfoAspecto a;
        a.Id = i;
        // Definitions past the end of kAspects keep the defaults of TInfoAspecto apart from Id and
        // IsActive, so the file still gets its full kAspectDefinitionCount entries.
        if (i < static_cast<int>(std::size(kAspects))) {
            const AspectRow& row = kAspects[i];
            a.Name = QString::fromUtf16(row.Name);
            a.Desc = a.Name;
            a.AspectoValue = row.Angle;
            a.Orbe1A = row.OrbPoints;
            a.Orbe1B = row.OrbCusps;
            a.Orbe2 = row.OrbB;
            a.Color = row.Color;
            a.Style = row.Style;
            a.Ancho = row.Width;
            a.Tipo = row.Tipo;
            a.Ppal = row.Ppal;
            a.PtoAsp = row.Points;
            a.Icon = QString(QChar(kFirstAspectGlyph + i));
        }
        // An angle of 0 marks an empty definition, but the conjunction's angle is 0 too, so the
        // first definition has to be let through by its index.
        a.IsActive = i == 0 || a.AspectoValue > 0;
        data.Aspects.push_back(a);
    }
    for (int i = 0; i < kFixedOrbCount; ++i)
        data.OrbesFix[i] = kFixedOrbs[i];
    return data;
}

DignityTables FactoryPointMatrix()
{
    DignityTables t;
    ShowDignityMatrix(kDignityModern, t.MatDig);
    // Sun, Moon, the personal and the social planets weigh most; the three
    // outer planets and the node a little; the rest does not count.
    const float points[] = {5, 5, 3, 3, 3, 2, 2, 1, 1, 1, 1};
    for (int i = 0; i < kPointCount; ++i) {
        // The list covers points 0 to 10. The bound check gives later points weight 0, and the
        // next line then leaves them unmarked.
        t.PtosItems[i] = i < static_cast<int>(std::size(points)) ? points[i] : 0.0f;
        t.PtosItemsView[i] = t.PtosItems[i] > 0;
    }
    // Angular houses 3, succedent 2, cadent 1.
    for (int h = 0; h < kCuspCount; ++h) {
        // h counts from 0, so the first house gives 3 - 0 = 3, the second 2, the third 1, and the
        // fourth, with h = 3, gives 3 again.
        t.PtosCusp[h] = static_cast<float>(3 - h % 3);
        t.PtosCuspView[h] = true;
    }
    return t;
}

FactoryRdxTables ReadFactoryRdxTables(const QString& folder)
{
    FactoryRdxTables result;
    // An empty path would make QDir stand for the current folder, and tables lying there by chance
    // would be read.
    if (folder.isEmpty())
        return result;
    const QDir dir(folder);
    // The numbering must have no gap: with CT0, CT1 and CT3 present, reading stops at the missing
    // CT2 and CT3 is ignored.
    for (int k = 0;; ++k) {
        const QString path = dir.filePath(QStringLiteral("CT%1.tsv").arg(k));
        if (!QFileInfo(path).isFile())
            break;
        result.Tables.push_back(readValueTable(path));
    }
    const QString header = dir.filePath(QStringLiteral("header.tsv"));
    // The header is read even when no table was found; it then goes with the table of zeros that
    // BuildFactoryTree puts in.
    if (QFileInfo(header).isFile()) {
        const QString text = QString::fromUtf8(ReadWholeFile(header));
        for (const QString& raw : text.split(QLatin1Char('\n'))) {
            if (raw.trimmed().isEmpty() || raw.startsWith(QLatin1Char('#')))
                continue;
            const int tab = raw.indexOf(QLatin1Char('\t'));
            if (tab <= 0)
                throw KestruneError(QStringLiteral("%1: not \"field<TAB>value\": %2").arg(header, raw));
            // Field names are not checked here; writeChartSetup refuses unknown ones. Entries keep
            // the order of the file, so the last of two with the same name takes effect.
            result.Header.emplace_back(raw.left(tab).trimmed(), raw.mid(tab + 1).trimmed());
        }
    }
    return result;
}

void BuildFactoryTree(const QString& rootFolder, const QString& rdxTablesFolder)
{
    const QString root = withSlash(rootFolder);
    for (const QString& folder : FactoryFolders())
        makeFolder(root + folder);
    const QString set = root + QStringLiteral("Kestrune/fendrow/");

    // The caller must have created the TDMRdx beforehand, as make_factory_tree does. The
    // aspect-file name set here stays changed after the return.
    TDMRdx& unit = DMRdx();
    unit.AppOpcionesCurrent.AspFile = kFactoryAspFile;

    const QString asp = set + QStringLiteral("p_asp/") + kFactoryAspFile + QStringLiteral(".asp");
    removeOld(asp);
    WriteAspFile(asp, FactoryAspects());

    const QString pmt = set + QStringLiteral("p_pmat/") + kFactoryPointMatrix + QStringLiteral(".pmt");
    removeOld(pmt);
    SavePointsMatrixFile(pmt, FactoryPointMatrix());

    FactoryRdxTables tables = ReadFactoryRdxTables(rdxTablesFolder);
    // writeChartSetup needs at least CT0, so a table of 452 zeros stands in when the folder is
    // empty or holds none.
    if (tables.Tables.empty()) {
        QStringList zeros;
        for (int i = 0; i < kCfgRdxParamCount; ++i)
            zeros << QStringLiteral("0");
        tables.Tables.push_back(zeros);
    }
    // kFactoryRdxFile already has its extension, while the aspect and matrix names above are bare
    // and get theirs added.
    writeChartSetup(set + QStringLiteral("p_rdx/") + kFactoryRdxFile, tables);

    for (const FactoryTemplateFile& file : FactoryTemplateFiles())
        writeTemplateFile(set + QStringLiteral("p_asv/") + file.FileName, file.HouseSource);

    const QString contacts = root + QStringLiteral("Contactos/") + kFactoryContactsFile;
    // CreateContactsDbFile is called directly, so the old file is removed here; the write helpers
    // above and below do this for themselves.
    removeOld(contacts);
    CreateContactsDbFile(contacts);

    writeSettings(root + QStringLiteral("Kestrune/Kestrune.ini"));
}
