// Record lists: the query of each kind from the filter records, the date
// window, the entries (texts, order, current record, status), the check
// marks and the id-list builders of the filter window.
//
// Day numbers were worked out by hand from the day count's zero, 1899-12-30:
// 1900-01-01 is day 2; 1920-01-01 is 2 + 20 x 365 + 4 leap days = 7306 and
// 1920-06-01 is 7306 + 31 + 29 + 31 + 30 + 31 = 7458; 2000-01-01 is 36526,
// so 2001-03-01 is 36526 + 366 + 31 + 28 = 36951; 0001-01-01 is
// -(693594 - 1) = -693593 (693594 days lie between 0001-01-01 and
// 1899-12-30).

#include "contacts/RLV_ItemLists.h"
#include "contacts/RLV_RecordAccess.h"

#include "tests/contacts/ContactsDbFixture.h"
#include "tests/contacts/QtPrinters.h"

#include <algorithm>
#include <functional>

namespace {

// The fixture's records. Persons: id, first name, surname, IsMain, Sexo,
// home and work address, natal event.
struct PersonRow {
    int id;
    const char* nombre;
    const char* apellido;
    int isMain;
    int sexo;
    // Row ids in LugaresHW for the home and work address, and in Eventos for the natal event; -1
    // means there is none.
    int home;
    int work;
    int natal;
};

// The names are picked for the filter tests: a percent sign, an underscore and an apostrophe must
// be matched as plain letters, and "Club 2000" and "Alma" are near misses that would be listed if
// the wildcards were not escaped. Person 6 has Sexo -1, so neither a filter for 0 nor one for 1
// finds it.
const PersonRow kPersons[] = {
    {1, "Ana", "López", 1, 0, 1, -1, 1},         {2, "Juan", "Pérez", 0, 1, 2, 3, -1},
    {3, "Mariana", "Sanz", 0, 0, -1, -1, 3},     {4, "Luis", "O'Brien", 0, 1, -1, -1, -1},
    {5, "Rosa_Mar", "Gil", 0, 0, -1, -1, -1},    {6, "100%", "Cierto", 0, -1, -1, -1, -1},
    {7, "Club 2000", "Norte", 0, 1, -1, -1, -1}, {8, "Alma", "Vidal", 1, 0, -1, -1, -1},
};

// Events: id, name, person, natal flag, place, stored date. The date of
// event 2, 2001-03-01 12:00, is written with the separator under test.
struct EventRow {
    int id;
    const char* nombre;
    int persona;
    int natal;
    int lugar;
    // Kept as text, since the stored form is what is under test: whole numbers, fractions and
    // negative days. The marker <sep> is replaced when the rows are inserted.
    const char* date;
};

// The dates sit on the edges of the windows tested below. Event 1 is at midnight of a day and
// event 5 at midnight of the next one, while event 4 lies before day 0. Events 4 and 5 have no
// person, and events 3 and 5 no place.
const EventRow kEvents[] = {
    {1, "Nacimiento", 1, 1, 1, "36951"},    // 2001-03-01 00:00 exactly
    {2, "Boda", 2, 0, 2, "36951<sep>5"},    // 2001-03-01 12:00
    {3, "Nacimiento", 3, 1, -1, "7458.25"}, // 1920-06-01 06:00
    {4, "Viaje", -1, 0, 1, "-1.25"},        // 1899-12-29 06:00
    {5, "Eclipse", -1, 0, -1, "36952"},     // 2001-03-02 00:00
};

// Gives the list tests a small database with known ids and short ways to list a kind and read back
// the result. The expected ids in the tests follow from the rows written here, so a changed or
// added row has to be traced through the cases below.
class ItemListsTest : public ContactsDbTest {
protected:
    void SetUp() override
    {
        ContactsDbTest::SetUp();
        fill(QStringLiteral(","));
    }

    // Writes the fixture rows with the given decimal separator. It must run once per test, as a
    // second call would insert the same ids again.
    void fill(const QString& separator)
    {
        // Main contacts and the others (the filter window's start choice).
        DM().SearchOptionsPersona.IsMain = 2;
        // The rows are written as one unit, which the commit at the end of the function completes.
        SqliteTransaction transaction(db());
        for (const PersonRow& p : kPersons) {
            db().prepare(QStringLiteral(
                             "INSERT INTO Personas (IdPersona, Nombre, Apellido, IsMain, Sexo, "
                             "Id_LugarHW_Home, Id_LugarHW_Work, Id_EventoNatal) VALUES (?,?,?,?,?,?,?,?)"))
                .bind(1, p.id)
                .bind(2, QString::fromUtf8(p.nombre))
                .bind(3, QString::fromUtf8(p.apellido))
                .bind(4, p.isMain)
                .bind(5, p.sexo)
                .bind(6, p.home)
                .bind(7, p.work)
                .bind(8, p.natal)
                .run();
        }
        // Event 2 alone contains the marker, so the separator changes just that date: 36951,5 or
        // 36951.5. The others are inserted as they stand in the table.
        for (const EventRow& e : kEvents) {
            db().prepare(QStringLiteral(
                             "INSERT INTO Eventos (IdEvento, Nombre, Id_Persona, Is_Natal, Id_LugarGeo, "
                             "DateEvento) VALUES (?,?,?,?,?,?)"))
                .bind(1, e.id)
                .bind(2, QString::fromUtf8(e.nombre))
                .bind(3, e.persona)
                .bind(4, e.natal)
                .bind(5, e.lugar)
                .bind(6, QString::fromUtf8(e.date).replace(QStringLiteral("<sep>"), separator))
                .run();
        }
        // Place 4 has country -1, which lets the country filter be tested with a place that
        // belongs to no country.
        exec("INSERT INTO Paises VALUES (1, 'Perú'), (2, 'Nicaragua'), (3, 'Ecuador')");
        exec("INSERT INTO LugaresGeo (IdLugarGeo, Id_Pais, Nombre) VALUES "
             "(1, 1, 'Lima'), (2, 2, 'Managua'), (3, 3, 'Quito'), (4, -1, 'Sin país')");
        // Addresses: Ana's home in Lima (mail valid 1), Juan's home in
        // Managua (2) and his work in Lima (0).
        exec("INSERT INTO LugaresHW (IdLugarHW, Id_Persona, Id_LugarGeo, ValidMail) VALUES "
             "(1, 1, 1, 1), (2, 2, 2, 2), (3, 2, 1, 0)");
        exec("INSERT INTO GruposPersonas VALUES (3, 'Amigos'), (4, 'Trabajo'), (5, 'Otros')");
        // The pairs are person and group: person 2 is in group 3, person 5 in group 4 and person 7
        // in group 5. The event pairs below work the same way and put events 1 and 3 in group 1.
        exec("INSERT INTO GrupoIdPersona VALUES (2, 3), (5, 4), (7, 5)");
        exec("INSERT INTO GruposEventos VALUES (1, 'Famosos')");
        exec("INSERT INTO GrupoIdEvento VALUES (1, 1), (3, 1)");
        transaction.commit();
    }

    // The kind is made current before the list is filled, because the check mark and current
    // record functions called afterwards take no kind and work on the one set here.
    ItemListing list(RecordKind kind)
    {
        DM().DataSetUp.Kind = RecordKindNumber(kind);
        return FillItemList(kind);
    }

    // The listed ids in list order.
    std::vector<int> listedIds(RecordKind kind)
    {
        std::vector<int> ids;
        for (const auto& item : ItemListOfKind(kind))
            ids.push_back(item.Id);
        return ids;
    }
    QStringList listedTexts(RecordKind kind)
    {
        QStringList texts;
        for (const auto& item : ItemListOfKind(kind))
            texts << item.Text;
        return texts;
    }
};

// Takes its argument by value, so the list itself keeps its order. The query tests use it to
// compare which rows were found without depending on the sort of the list.
std::vector<int> sorted(std::vector<int> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Text values get quotes and numbers do not, so a parameter bound as '1' is told apart from one
// bound as 1. std::get throws for a value that is neither, so a parameter of an unexpected type
// fails the test.
QStringList paramTexts(const std::vector<SqlValue>& params)
{
    QStringList texts;
    for (const SqlValue& value : params) {
        if (const auto* number = std::get_if<int64_t>(&value))
            texts << QString::number(*number);
        else
            texts << QLatin1Char('\'') + std::get<QString>(value) + QLatin1Char('\'');
    }
    return texts;
}

// ---------------------------------------------------------------------------
// The query of each kind

struct QueryCase {
    // Becomes the suffix of the test name, so it has to be unique within the suite and free of
    // spaces and punctuation.
    const char* name;
    RecordKind kind;
    // Changes the filter records after SetUp has run. IsMain is already 2 by then, which adds no
    // condition, so a case has to set just the fields it is about.
    std::function<void(TDM&)> filter;
    const char* where;
    // In the notation of paramTexts, in the order of the numbered placeholders.
    QStringList params;
    std::vector<int> ids; // the rows listed, in id order
};

// Prints the case by name; the default would dump the bytes of the struct.
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

class ItemListQueryTest : public ItemListsTest, public ::testing::WithParamInterface<QueryCase> {};

// Checks the text of the condition and the rows it finds. The text alone could be well formed and
// still select the wrong records, and the rows alone could come out right by chance from this
// small data set.
TEST_P(ItemListQueryTest, BuildsTheConditionsAndListsTheirRows)
{
    const QueryCase& c = GetParam();
    c.filter(DM());
    const ItemListQuery query = BuildItemListQuery(c.kind);
    EXPECT_EQ(query.Where, QString::fromUtf8(c.where));
    EXPECT_EQ(paramTexts(query.Params), c.params);
    list(c.kind);
    EXPECT_EQ(sorted(listedIds(c.kind)), c.ids);
}

const QString kIn1 = QStringLiteral("IN (SELECT value FROM json_each(?1))");

INSTANTIATE_TEST_SUITE_P(
    Kinds, ItemListQueryTest,
    ::testing::Values(
        // Persons
        QueryCase{"NameOrGroups",
                  RecordKind::Persons,
                  [](TDM& dm) {
                      // LIKE ignores the case of ASCII letters, so "an" finds Ana, Juan and
                      // Mariana, persons 1 to 3. The second list adds person 4.
                      dm.SearchOptionsPersona.Nombre = QStringLiteral("an");
                      // Despite its name the field holds ids of persons, already worked out from
                      // the groups: the condition compares them with IdPersona.
                      dm.SearchOptionsPersona.IdsGrupos = std::vector<int>{3, 4};
                      dm.DataSetUp.Conjunction = FilterConjunction::Or;
                  },
                  "WHERE Nombre LIKE ?1 ESCAPE '\\' OR IdPersona IN (SELECT value FROM json_each(?2))",
                  {"'%an%'", "'[3,4]'"},
                  {1, 2, 3, 4}},
        QueryCase{"NameAndSurnameAreOneCondition",
                  RecordKind::Persons,
                  [](TDM& dm) {
                      // Both names match for Mariana Sanz alone. Ana and Juan have the "an" but no
                      // s in their surnames.
                      dm.SearchOptionsPersona.Nombre = QStringLiteral("an");
                      dm.SearchOptionsPersona.Apellido = QStringLiteral("S");
                  },
                  "WHERE (Nombre LIKE ?1 ESCAPE '\\' AND Apellido LIKE ?2 ESCAPE '\\')",
                  {"'%an%'", "'%S%'"},
                  {3}},
        QueryCase{"NameAndSurnameOrMain",
                  RecordKind::Persons,
                  [](TDM& dm) {
                      dm.SearchOptionsPersona.Nombre = QStringLiteral("an");
                      dm.SearchOptionsPersona.Apellido = QStringLiteral("s");
                      // The brackets around the two names matter here. The pair gives person 3,
                      // and the main contacts 1 and 8 are joined to it by OR without loosening the
                      // condition on the names.
                      dm.SearchOptionsPersona.IsMain = 1;
                      dm.DataSetUp.Conjunction = FilterConjunction::Or;
                  },
                  "WHERE (Nombre LIKE ?1 ESCAPE '\\' AND Apellido LIKE ?2 ESCAPE '\\') OR IsMain = ?3",
                  {"'%an%'", "'%s%'", "1"},
                  {1, 3, 8}},
        QueryCase{"IsMainAndSexo",
                  RecordKind::Persons,
                  [](TDM& dm) {
                      // Person 6 is not a main contact either, but its Sexo of -1 keeps it out.
                      dm.SearchOptionsPersona.IsMain = 0;
                      dm.SearchOptionsPersona.Sexo = 1;
                  },
                  "WHERE IsMain = ?1 AND Sexo = ?2",
                  {"0", "1"},
                  {2, 4, 7}},
        QueryCase{"SexoOrMain",
                  RecordKind::Persons,
                  [](TDM& dm) {
                      // Main contacts are 1 and 8, and Sexo 0 holds for 1, 3, 5 and 8, so the
                      // union is the second set. A record that meets both conditions is listed
                      // once.
                      dm.SearchOptionsPersona.IsMain = 1;
                      dm.SearchOptionsPersona.Sexo = 0;
                      dm.DataSetUp.Conjunction = FilterConjunction::Or;
                  },
                  "WHERE IsMain = ?1 OR Sexo = ?2",
                  {"1", "0"},
                  {1, 3, 5, 8}},
        QueryCase{"NoListIsNoCondition",
                  RecordKind::Persons,
                  [](TDM& dm) {
                      dm.SearchOptionsPersona.IsMain = 2;
                      // An optional without a value means that the filter is off. This differs
                      // from the empty list in the next case.
                      dm.SearchOptionsPersona.IdsGrupos.reset();
                  },
                  "",
                  {},
                  {1, 2, 3, 4, 5, 6, 7, 8}},
        QueryCase{"AListThatMatchedNothingListsNothing",
                  RecordKind::Persons,
                  [](TDM& dm) {
                      dm.SearchOptionsPersona.IsMain = 2;
                      // An empty list is a filter that found nobody. It has to stay in the query
                      // as '[]', because leaving it out would list everybody instead of nobody.
                      dm.SearchOptionsPersona.IdsConEventos = std::vector<int>{};
                  },
                  "WHERE IdPersona IN (SELECT value FROM json_each(?1))",
                  {"'[]'"},
                  {}},
        QueryCase{"ListsInFieldOrder",
                  RecordKind::Persons,
                  [](TDM& dm) {
                      dm.SearchOptionsPersona.IsMain = 2;
                      // The fields are set here in the opposite order to the one expected: the
                      // slot list comes first in the query and so takes ?1. The two lists share
                      // person 3.
                      dm.SearchOptionsPersona.IdsMailWork = std::vector<int>{3, 8};
                      dm.SearchOptionsPersona.IdsSlots = std::vector<int>{1, 3};
                  },
                  "WHERE IdPersona IN (SELECT value FROM json_each(?1)) AND IdPersona IN (SELECT value FROM "
                  "json_each(?2))",
                  {"'[1,3]'", "'[3,8]'"},
                  {3}},
        QueryCase{"PercentIsALetter",
                  RecordKind::Persons,
                  [](TDM& dm) {
                      dm.SearchOptionsPersona.IsMain = 2;
                      // The typed % is escaped and the outer ones remain wildcards, so the text
                      // "0%" is searched for and "100%" found. Unescaped, it would also list "Club
                      // 2000", which contains a 0.
                      dm.SearchOptionsPersona.Nombre = QStringLiteral("0%");
                  },
                  "WHERE Nombre LIKE ?1 ESCAPE '\\'",
                  {"'%0\\%%'"},
                  {6}},
        QueryCase{"UnderscoreIsALetter",
                  RecordKind::Persons,
                  [](TDM& dm) {
                      dm.SearchOptionsPersona.IsMain = 2;
                      // Finds "Rosa_Mar", again without regard to case. As a wildcard the
                      // underscore would stand for one character and "Alma" would match too,
                      // through its "Alm".
                      dm.SearchOptionsPersona.Nombre = QStringLiteral("a_m");
                  },
                  "WHERE Nombre LIKE ?1 ESCAPE '\\'",
                  {"'%a\\_m%'"},
                  {5}},
        QueryCase{"QuoteIsALetter",
                  RecordKind::Persons,
                  [](TDM& dm) {
                      dm.SearchOptionsPersona.IsMain = 2;
                      // The apostrophe needs no doubling because the text is bound as a parameter
                      // and is not part of the statement.
                      dm.SearchOptionsPersona.Apellido = QStringLiteral("O'B");
                  },
                  "WHERE Apellido LIKE ?1 ESCAPE '\\'",
                  {"'%O'B%'"},
                  {4}},
        // Events
        QueryCase{"EventName",
                  RecordKind::Events,
                  [](TDM& dm) { dm.SearchOptionsEvento.Nombre = QStringLiteral("a"); },
                  "WHERE Nombre LIKE ?1 ESCAPE '\\'",
                  {"'%a%'"},
                  {1, 2, 3, 4}},
        QueryCase{"EventsWithAPerson",
                  RecordKind::Events,
                  [](TDM& dm) { dm.SearchOptionsEvento.PersonLink = 1; },
                  "WHERE Id_Persona <> -1",
                  {},
                  {1, 2, 3}},
        QueryCase{"EventsWithoutAPerson",
                  RecordKind::Events,
                  [](TDM& dm) { dm.SearchOptionsEvento.PersonLink = 2; },
                  "WHERE Id_Persona = -1",
                  {},
                  {4, 5}},
        QueryCase{"NatalOrName",
                  RecordKind::Events,
                  [](TDM& dm) {
                      dm.SearchOptionsEvento.Nombre = QStringLiteral("Boda");
                      // These are event ids, not persons. Boda is event 2, so the union is 1, 2
                      // and 3.
                      dm.SearchOptionsEvento.IdsNatal = std::vector<int>{1, 3};
                      dm.DataSetUp.Conjunction = FilterConjunction::Or;
                  },
                  "WHERE Nombre LIKE ?1 ESCAPE '\\' OR IdEvento IN (SELECT value FROM json_each(?2))",
                  {"'%Boda%'", "'[1,3]'"},
                  {1, 2, 3}},
        QueryCase{"EventListsInFieldOrder",
                  RecordKind::Events,
                  [](TDM& dm) {
                      // As with the persons, the slot list comes before the place list whatever
                      // the order of assignment. Event 4 is in both.
                      dm.SearchOptionsEvento.IdsLugares = std::vector<int>{1, 4};
                      dm.SearchOptionsEvento.IdsSlots = std::vector<int>{4, 5};
                  },
                  "WHERE IdEvento IN (SELECT value FROM json_each(?1)) AND IdEvento IN (SELECT value FROM "
                  "json_each(?2))",
                  {"'[4,5]'", "'[1,4]'"},
                  {4}},
        QueryCase{"NameOrDateWindow",
                  RecordKind::Events,
                  [](TDM& dm) {
                      dm.SearchOptionsEvento.Nombre = QStringLiteral("i");
                      dm.SearchOptionsEvento.ByDate = true;
                      dm.SearchOptionsEvento.DateFrom = -1; // 1899-12-29
                      // DateTo is the first day after the window, while BETWEEN includes both
                      // ends, so the bound is 0 - 1 = -1 and the window is a single day. It holds
                      // event 4, which the letter i finds anyway.
                      dm.SearchOptionsEvento.DateTo = 0;
                      dm.DataSetUp.Conjunction = FilterConjunction::Or;
                  },
                  "WHERE Nombre LIKE ?1 ESCAPE '\\' OR kst_day(DateEvento) BETWEEN ?2 AND ?3",
                  {"'%i%'", "-1", "-1"},
                  {1, 3, 4, 5}},
        QueryCase{"NameAndDateWindow",
                  RecordKind::Events,
                  [](TDM& dm) {
                      dm.SearchOptionsEvento.Nombre = QStringLiteral("i");
                      dm.SearchOptionsEvento.ByDate = true;
                      dm.SearchOptionsEvento.DateFrom = 36951; // 2001-03-01 .. 2001-03-02
                      // The upper bound becomes 36953 - 1 = 36952. The window holds events 1, 2
                      // and 5, and Boda drops out because it has no i.
                      dm.SearchOptionsEvento.DateTo = 36953;
                  },
                  "WHERE Nombre LIKE ?1 ESCAPE '\\' AND kst_day(DateEvento) BETWEEN ?2 AND ?3",
                  {"'%i%'", "36951", "36952"},
                  {1, 5}},
        // Places, countries and groups
        QueryCase{"PlaceNameAndCountries",
                  RecordKind::Places,
                  [](TDM& dm) {
                      dm.SearchLugarGeo.Nombre = QStringLiteral("a");
                      // Place ids, as the condition on IdLugarGeo shows. Of places 1 and 3 only
                      // Lima contains an a, Quito does not.
                      dm.SearchLugarGeo.IdsPaises = std::vector<int>{1, 3};
                  },
                  "WHERE Nombre LIKE ?1 ESCAPE '\\' AND IdLugarGeo IN (SELECT value FROM json_each(?2))",
                  {"'%a%'", "'[1,3]'"},
                  {1}},
        QueryCase{"CountryName",
                  RecordKind::Countries,
                  [](TDM& dm) { dm.SearchNameText = QString::fromUtf8("ú"); },
                  "WHERE Nombre LIKE ?1 ESCAPE '\\'",
                  {QString::fromUtf8("'%ú%'")},
                  {1}},
        QueryCase{"PersonGroupName",
                  RecordKind::PersonGroups,
                  [](TDM& dm) { dm.SearchNameText = QStringLiteral("TR"); },
                  "WHERE Nombre LIKE ?1 ESCAPE '\\'",
                  {"'%TR%'"},
                  {4, 5}},
        QueryCase{"EventGroupNameIsTakenLiterally",
                  RecordKind::EventGroups,
                  [](TDM& dm) { dm.SearchNameText = QStringLiteral("%"); },
                  "WHERE Nombre LIKE ?1 ESCAPE '\\'",
                  {"'%\\%%'"},
                  {}},
        QueryCase{"AllEventGroups", RecordKind::EventGroups, [](TDM&) {}, "", {}, {1}}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

// The statement is compared in full, since the code that reads the rows depends on the order of
// the columns. Without a filter no WHERE may appear.
TEST_F(ItemListsTest, EachKindReadsItsColumns)
{
    EXPECT_EQ(BuildItemListQuery(RecordKind::Persons).sql(),
              QStringLiteral("SELECT IdPersona, Nombre, Apellido FROM Personas"));
    EXPECT_EQ(
        BuildItemListQuery(RecordKind::Events).sql(),
        QStringLiteral("SELECT IdEvento, Nombre, kst_day(DateEvento), Id_Persona, Is_Natal FROM Eventos"));
    EXPECT_EQ(BuildItemListQuery(RecordKind::Countries).sql(),
              QStringLiteral("SELECT IdPais, Nombre FROM Paises"));
    // Countries and both kinds of groups share this one search text. It is set after the country
    // query was checked, which would otherwise get a condition as well.
    DM().SearchNameText = QStringLiteral("x");
    EXPECT_EQ(
        BuildItemListQuery(RecordKind::EventGroups).sql(),
        QStringLiteral("SELECT IdGrupoEvento, Nombre FROM GruposEventos WHERE Nombre LIKE ?1 ESCAPE '\\'"));
}

// ---------------------------------------------------------------------------
// The date window: whole days, compared as numbers

struct WindowCase {
    const char* name;
    int from; // first day
    // Inclusive, unlike DateTo; the test adds one day when it fills the filter.
    int last; // last day
    std::vector<int> ids;
};

// Runs the windows once for each separator. The parameter pairs the separator with a window, and
// the separator has to be known before the rows are written.
class DateWindowTest : public ItemListsTest,
                       public ::testing::WithParamInterface<std::tuple<const char*, WindowCase>> {
protected:
    void SetUp() override
    {
        // Goes straight to the base fixture and skips ItemListsTest::SetUp, which would already
        // have filled the tables with the comma.
        ContactsDbTest::SetUp();
        fill(QString::fromLatin1(std::get<0>(GetParam())));
    }
};

TEST_P(DateWindowTest, FindsTheEventsOfItsDays)
{
    const WindowCase& c = std::get<1>(GetParam());
    TSearchOptionsEvento& f = DM().SearchOptionsEvento;
    f.ByDate = true;
    f.DateFrom = c.from;
    // For the window "OneDay" this is 36951 + 1 = 36952, so event 5 at midnight of that day stays
    // out, while event 2 at noon of day 36951 is in.
    f.DateTo = c.last + 1;
    list(RecordKind::Events);
    EXPECT_EQ(sorted(listedIds(RecordKind::Events)), c.ids);
}

// Two separators and seven windows give 14 tests. Comparing the stored texts would fail here: as
// text "7458.25" sorts after "36951", although its day is the earlier one.
INSTANTIATE_TEST_SUITE_P(
    BothSeparators, DateWindowTest,
    ::testing::Combine(::testing::Values(",", "."),
                       ::testing::Values(
                           // Midnight of the first day is in, midnight of the next day out.
                           WindowCase{"OneDay", 36951, 36951, {1, 2}},
                           WindowCase{"TheNextDay", 36952, 36952, {5}},
                           // Fewer digits than the bounds (before 1927-05-18).
                           WindowCase{"From1920", 7458, 36951, {1, 2, 3}},
                           WindowCase{"June1920", 7458, 7458, {3}},
                           // Before 1899-12-30 the time counts away from zero: -1.25 is day -1.
                           WindowCase{"Before1900", -1, -1, {4}}, WindowCase{"AroundTheZero", -1, 0, {4}},
                           WindowCase{"TwoCenturies", -36522, 36525, {3, 4}})),
    [](const auto& info) {
        // A comma or a dot is not allowed in a test name, so the separator is spelled out. It is
        // turned into a std::string first, because comparing two const char pointers would compare
        // addresses.
        return std::string(std::get<1>(info.param).name) +
               (std::string(std::get<0>(info.param)) == "," ? "_Comma" : "_Dot");
    });

// The time is cut off towards zero, so -1.25 gives day -1 and -0.25 gives day 0. Text that is not
// one plain number gives NULL, as in 1.234,5 with its two separators, and so does a number outside
// the supported days.
TEST_F(ItemListsTest, TheStoredDayReadsEitherSeparatorAndNothingElse)
{
    const struct {
        const char* sql;
        int expected; // -99: NULL
    } cases[] = {
        {"SELECT kst_day('36951,5')", 36951},
        {"SELECT kst_day('36951.9999')", 36951},
        {"SELECT kst_day(' 36951 ')", 36951},
        {"SELECT kst_day('-1.25')", -1},
        {"SELECT kst_day('-0,25')", 0},
        {"SELECT kst_day(36951.5)", 36951},
        {"SELECT kst_day(36952)", 36952},
        {"SELECT kst_day('')", -99},
        {"SELECT kst_day('1.234,5')", -99},
        {"SELECT kst_day('abc')", -99},
        {"SELECT kst_day(NULL)", -99},
        {"SELECT kst_day('1e300')", -99},
        // Outside the supported dates (the last day is 31 December 9999,
        // day 2958465): no day, rather than a year that does not exist.
        {"SELECT kst_day('1e14')", -99},
        {"SELECT kst_day(100000000000000)", -99},
        {"SELECT kst_day('nan')", -99},
        {"SELECT kst_day('2958466')", -99},
        {"SELECT kst_day('2958465.9')", 2958465},
    };
    // The statement is added to the message because the line number of a failure is the same for
    // all the cases.
    for (const auto& c : cases)
        EXPECT_EQ(queryInt(c.sql), c.expected) << c.sql;
}

// ---------------------------------------------------------------------------
// Entries: texts, order, current record, status

TEST_F(ItemListsTest, PersonsRunFromAToZByTheirUpperCasedNames)
{
    list(RecordKind::Persons);
    EXPECT_EQ(listedTexts(RecordKind::Persons),
              (QStringList{"100% Cierto", "Alma Vidal", QString::fromUtf8("Ana López"), "Club 2000 Norte",
                           QString::fromUtf8("Juan Pérez"), "Luis O'Brien", "Mariana Sanz", "Rosa_Mar Gil"}));
    // NameSort 1 turns the order round. The ids are those of the texts above read from the end,
    // from Rosa_Mar (5) to "100%" (6).
    DM().DataSetUp.NameSort = 1;
    list(RecordKind::Persons);
    EXPECT_EQ(listedIds(RecordKind::Persons), (std::vector<int>{5, 3, 4, 2, 7, 1, 8, 6}));
}

// The list is ordered by the whole text, downwards. That puts the newest day first, and within one
// day the names run from Z to A: Nacimiento stands before Boda although Boda is later in the day.
TEST_F(ItemListsTest, EventsShowTheirDayAndRunNewestFirst)
{
    list(RecordKind::Events);
    EXPECT_EQ(listedTexts(RecordKind::Events),
              (QStringList{"2001-03-02 : Eclipse", "2001-03-01 : Nacimiento", "2001-03-01 : Boda",
                           "1920-06-01 : Nacimiento", "1899-12-29 : Viaje"}));
    // A reference into the stored list, so it is read before the list is filled again below.
    const TDataItem& boda = ItemListOfKind(RecordKind::Events)[2];
    EXPECT_EQ(boda.Id_Persona, 2);
    EXPECT_EQ(boda.Is_Natal, 0);
    EXPECT_EQ(ItemListOfKind(RecordKind::Events)[1].Is_Natal, 1);
    // The same setting that turns persons to Z to A turns events to oldest first.
    DM().DataSetUp.NameSort = 1;
    list(RecordKind::Events);
    EXPECT_EQ(listedIds(RecordKind::Events), (std::vector<int>{4, 3, 2, 1, 5}));
}

TEST_F(ItemListsTest, EqualTextsKeepTheQueryOrderAndAccentsSortAfterZ)
{
    ItemList items;
    // Equal in their first eight letters, apart after them, and equal whole.
    for (const char* text : {"zeta", "Ábaco", "ZETA", "alfa", "Fernández Ruiz", "fernández Gil", "alfa"}) {
        // The ids count from 1 in the order of the texts, so they show where an entry stood before
        // sorting: zeta is 1 and ZETA is 3, and the two alfa are 4 and 7.
        items.push_back(TDataItem{int(items.size()) + 1, false, -1, 0, QString::fromUtf8(text)});
    }
    // ZETA stays behind zeta, and the second alfa behind the first, because they are equal once
    // upper-cased. "fernández Gil" comes before "Fernández Ruiz" by the letters after the eighth,
    // and Á sorts by its code, after Z.
    SortItemsByText(items, true);
    std::vector<int> ids;
    for (const auto& item : items)
        ids.push_back(item.Id);
    EXPECT_EQ(ids, (std::vector<int>{4, 7, 6, 5, 1, 3, 2}));
    // This is not the ascending result reversed: equal texts keep their order in both directions,
    // so 1 still comes before 3 and 4 before 7.
    SortItemsByText(items, false);
    ids.clear();
    for (const auto& item : items)
        ids.push_back(item.Id);
    EXPECT_EQ(ids, (std::vector<int>{2, 1, 3, 5, 6, 4, 7}));
}

TEST(SortItemsByText, ALongListRunsAsAPlainComparisonOfUpperCasedTextsWould)
{
    // Enough entries for the byte-wise sort, also of the runs that share
    // their first eight characters; names that share long beginnings, end
    // early, repeat, differ only in case or in accents.
    const char* const names[] = {"Ana",
                                 "ana",
                                 "Ana García",
                                 "ANA GARCÍA",
                                 "Ana Garcia",
                                 "Ana García López",
                                 "Ana García Lopez",
                                 "Ángel",
                                 "angel",
                                 "Zoe",
                                 "",
                                 "a",
                                 "Ñandú",
                                 "ñu",
                                 "María José Fernández",
                                 "María José Fernández de la Vega",
                                 "Maria",
                                 "Ωmega"};
    ItemList items;
    // Each name comes up more than 300 times. Since 18 names divide evenly by 3, a given name
    // either has no number added at any time or has one each time: i = 0 and i = 18 both give
    // "Ana", while i = 1 gives "ana 1" and i = 19 gives "ana 5". The many equal texts test that
    // their order is kept.
    for (int i = 0; i < 6000; ++i) {
        const QString text = QString::fromUtf8(names[i % std::size(names)]) +
                             (i % 3 == 0 ? QString() : QStringLiteral(" %1").arg(i % 7));
        items.push_back(TDataItem{i, false, -1, 0, text});
    }
    // The reference: a stable sort comparing the characters one by one,
    // each upper-cased by Qt.
    auto upperLess = [](const TDataItem& a, const TDataItem& b) {
        // The comparison runs over the shared length first. If no difference is found there, the
        // shorter text comes first, so "María José Fernández" stands before the longer name that
        // begins with it.
        const qsizetype n = std::min(a.Text.size(), b.Text.size());
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t x = QChar::toUpper(a.Text[i].unicode());
            const char16_t y = QChar::toUpper(b.Text[i].unicode());
            if (x != y)
                return x < y;
        }
        return a.Text.size() < b.Text.size();
    };
    for (const bool ascending : {true, false}) {
        // The descending reference swaps the arguments of the comparison. Sorting upwards and then
        // reversing would also reverse the entries with equal texts, which must keep their order.
        ItemList expected = items;
        if (ascending)
            std::stable_sort(expected.begin(), expected.end(), upperLess);
        else
            std::stable_sort(expected.begin(), expected.end(),
                             [&](const TDataItem& a, const TDataItem& b) { return upperLess(b, a); });
        // This local hides the helper function of the same name within the loop.
        ItemList sorted = items;
        SortItemsByText(sorted, ascending);
        // Ids are compared instead of texts, as two entries with the same text in the wrong order
        // would otherwise go unnoticed.
        std::vector<int> got, want;
        for (size_t i = 0; i < sorted.size(); ++i) {
            got.push_back(sorted[i].Id);
            want.push_back(expected[i].Id);
        }
        EXPECT_EQ(got, want) << (ascending ? "ascending" : "descending");
    }
}

TEST(ItemDateText, WritesTheCalendarDayOfADayNumber)
{
    // Day 0 and the days on both sides of it are checked as well as dates far away, because
    // negative day numbers have to count back through the calendar without a gap.
    EXPECT_EQ(ItemDateText(0), QStringLiteral("1899-12-30"));
    EXPECT_EQ(ItemDateText(-1), QStringLiteral("1899-12-29"));
    EXPECT_EQ(ItemDateText(36951), QStringLiteral("2001-03-01"));
    EXPECT_EQ(ItemDateText(7458), QStringLiteral("1920-06-01"));
    EXPECT_EQ(ItemDateText(-693593), QStringLiteral("0001-01-01"));
    // The day before 0001-01-01 falls in a year 0, so the years are numbered without a jump from 1
    // to -1.
    EXPECT_EQ(ItemDateText(-693594), QStringLiteral("0000-12-31"));
    // Year 0 is a leap year (divisible by 400): 366 days back is -0001-12-31.
    EXPECT_EQ(ItemDateText(-693594 - 366), QStringLiteral("-0001-12-31"));
}

TEST_F(ItemListsTest, TheCurrentRecordIsTheFirstRowOnlyWhenThereWasNone)
{
    list(RecordKind::Persons);
    // Index 0 is the persons' entry. The first row is meant in list order, so the record is 6 and
    // not the lowest id, 1.
    EXPECT_EQ(DM().CurrentIdByKind[0], 6); // "100% Cierto" comes first
    SetCurrentItemId(4);
    DM().SearchOptionsPersona.Nombre = QStringLiteral("an");
    list(RecordKind::Persons);
    EXPECT_EQ(GetCurrentItemId(), 4); // Luis is filtered out but stays current
    // No person matches this text. An empty list gives up the current record, even one that was
    // chosen by hand and had survived the previous filter.
    DM().SearchOptionsPersona.Nombre = QStringLiteral("nadie");
    list(RecordKind::Persons);
    EXPECT_EQ(GetCurrentItemId(), -1);
}

TEST_F(ItemListsTest, TheStatusCountsListedAgainstStoredRows)
{
    // Persons 1, 3, 5 and 8 match, so 4 of the 8 stored rows are listed: 4 / 8 gives the 50.00 %
    // in the status.
    DM().SearchOptionsPersona.Sexo = 0;
    const ItemListing listing = list(RecordKind::Persons);
    EXPECT_EQ(listing.Listed, 4);
    EXPECT_EQ(listing.TableRows, 8);
    EXPECT_EQ(listing.Status, QStringLiteral("Personas [4:8] 50.00 %"));
    // With an empty table there is nothing to divide by, so the status is the short "0:0", without
    // a name or a percentage.
    exec("DELETE FROM Personas");
    EXPECT_EQ(list(RecordKind::Persons).Status, QStringLiteral("0:0"));
    EXPECT_EQ(DM().UsageCounters[2], 2); // each listing counted
    EXPECT_EQ(ItemListStatus(QStringLiteral("Lugar"), 10, 40), QStringLiteral("Lugar [10:40] 25.00 %"));
    EXPECT_EQ(ItemListStatus(QStringLiteral("Lugar"), 1, 3), QStringLiteral("Lugar [1:3] 33.33 %"));
    EXPECT_EQ(ItemListStatus(QStringLiteral("Lugar"), 0, 0), QStringLiteral("0:0"));
}

// The filter for checked records behaves like an empty id list: with no marks nothing is shown,
// while the status still counts the 8 stored rows.
TEST_F(ItemListsTest, CheckedOnlyWithNothingCheckedListsNothing)
{
    DM().DataSetUp.CheckedOnly = true;
    const ItemListing listing = list(RecordKind::Persons);
    EXPECT_TRUE(ItemListOfKind(RecordKind::Persons).empty());
    EXPECT_EQ(GetCurrentItemId(), -1);
    EXPECT_EQ(listing.Status, QStringLiteral("Personas [0:8] 0.00 %"));

    // The filter has to be off for a moment, because a record can be checked only while it is
    // listed, and the filtered list is empty.
    DM().DataSetUp.CheckedOnly = false;
    list(RecordKind::Persons);
    ToggleItemCheck(3);
    DM().DataSetUp.CheckedOnly = true;
    list(RecordKind::Persons);
    EXPECT_EQ(listedIds(RecordKind::Persons), std::vector<int>{3});
}

// ---------------------------------------------------------------------------
// Check marks

TEST_F(ItemListsTest, MarksSurviveRefreshesAndKindSwitchesWithoutLeaking)
{
    list(RecordKind::Persons);
    EXPECT_TRUE(ToggleItemCheck(5));
    list(RecordKind::Events);
    // Event 5 shares the id of the checked person and stays unchecked.
    for (const auto& item : ItemListOfKind(RecordKind::Events))
        EXPECT_FALSE(item.Checked) << item.Id;
    // Checked while the events are listed, so the mark belongs to event 2 and not to person 2.
    EXPECT_TRUE(ToggleItemCheck(2));
    // Repeated listings must neither lose a mark nor add it again; the counts below stay at one
    // for each of the two kinds.
    for (int i = 0; i < 20; ++i)
        list(RecordKind::Persons);
    for (const auto& item : ItemListOfKind(RecordKind::Persons))
        EXPECT_EQ(item.Checked, item.Id == 5) << item.Id;
    // The store holds the two marks, whatever the number of listings.
    EXPECT_EQ(DM().CheckMarks.count(RecordKind::Persons), 1);
    EXPECT_EQ(DM().CheckMarks.count(RecordKind::Events), 1);

    // The bulk delete of the events' list deletes event 2 alone.
    list(RecordKind::Events);
    NullProgress progress;
    // The delete works on the kind listed last, the events. The mark on person 5 plays no part, so
    // 4 of the 5 events and all 8 persons remain.
    EXPECT_EQ(DeleteCheckedItems(progress), 1);
    EXPECT_EQ(queryInt("SELECT count(*) FROM Eventos WHERE IdEvento IN (2)"), 0);
    EXPECT_EQ(queryInt("SELECT count(*) FROM Eventos"), 4);
    EXPECT_EQ(queryInt("SELECT count(*) FROM Personas"), 8);
}

// Follows the marks through the modes: 0 checks the three listed persons, the toggle takes 4 out
// again, 2 inverts the marks so that 4 alone is checked, and 1 clears them. The mark on event 1
// has to outlast all of this.
TEST_F(ItemListsTest, AllNoneAndInvertAffectTheListedKindOnly)
{
    list(RecordKind::Events);
    ToggleItemCheck(1);
    DM().SearchOptionsPersona.Sexo = 1; // persons 2, 4, 7
    list(RecordKind::Persons);
    SetCheckedAll(0);
    EXPECT_EQ(DM().CheckMarks.count(RecordKind::Persons), 3);
    ToggleItemCheck(4);
    SetCheckedAll(2);
    EXPECT_TRUE(DM().CheckMarks.isChecked(RecordKind::Persons, 4));
    EXPECT_FALSE(DM().CheckMarks.isChecked(RecordKind::Persons, 2));
    SetCheckedAll(1);
    EXPECT_EQ(DM().CheckMarks.count(RecordKind::Persons), 0);
    EXPECT_TRUE(DM().CheckMarks.isChecked(RecordKind::Events, 1));
    SetCheckedAll(7); // no such mode
    EXPECT_EQ(DM().CheckMarks.count(RecordKind::Persons), 0);
    // The filter still shows persons 2, 4 and 7. A record that is not in the list cannot be
    // marked, and the call reports that with false.
    EXPECT_FALSE(ToggleItemCheck(1)); // person 1 is not listed
    EXPECT_EQ(DM().CheckMarks.count(RecordKind::Persons), 0);
}

TEST_F(ItemListsTest, ANewFileStartsWithoutListsMarksOrCurrentRecords)
{
    list(RecordKind::Events);
    ToggleItemCheck(3);
    list(RecordKind::Persons);
    ToggleItemCheck(3);
    ResetItemListsForNewFile();
    // Goes through all the kinds, including those that were not listed in this test. Marks or
    // current ids left over would point at unrelated records with the same ids in the next file.
    for (int k = 0; k < kRecordKindCount; ++k) {
        EXPECT_TRUE(ItemListOfKind(RecordKindFromInt(k)).empty()) << k;
        EXPECT_EQ(DM().CurrentIdByKind[size_t(k)], -1) << k;
        EXPECT_EQ(DM().CheckMarks.count(RecordKindFromInt(k)), 0) << k;
    }
}

TEST_F(ItemListsTest, SlotMarksNameTheSlotsThatHoldARecord)
{
    TDM& dm = DM();
    // The position in the array gives the slot: persons have the letters A to D and events the
    // numbers from 1. Person 2 at index 1 is in B, person 1 at index 3 in D, and event 1 at index
    // 2 in slot 3.
    dm.PersonSlotIds = {-1, 2, -1, 1};
    dm.EventSlotIds = {-1, -1, 1, -1, 5, -1, -1, -1, -1};
    // Builds an entry with just the two ids the marks depend on. The person id matters for events,
    // whose marks can name the slot of the event and that of its person, as in "3,D".
    auto item = [](int id, int persona) {
        TDataItem i;
        i.Id = id;
        i.Id_Persona = persona;
        return i;
    };
    EXPECT_EQ(ItemSlotMarks(RecordKind::Persons, item(2, -1)), QStringLiteral("[B]"));
    EXPECT_EQ(ItemSlotMarks(RecordKind::Persons, item(1, -1)), QStringLiteral("[D]"));
    EXPECT_EQ(ItemSlotMarks(RecordKind::Persons, item(3, -1)), QString());
    EXPECT_EQ(ItemSlotMarks(RecordKind::Events, item(1, 1)), QStringLiteral("3,D"));
    EXPECT_EQ(ItemSlotMarks(RecordKind::Events, item(2, 2)), QStringLiteral("B"));
    EXPECT_EQ(ItemSlotMarks(RecordKind::Events, item(1, 3)), QStringLiteral("3"));
    // An event without a person shows nothing, even in a slot (an empty
    // person slot holds -1 too).
    EXPECT_EQ(ItemSlotMarks(RecordKind::Events, item(5, -1)), QString());
    // Id 1 is in both slot arrays, yet a place gets no mark, since slots exist for persons and
    // events.
    EXPECT_EQ(ItemSlotMarks(RecordKind::Places, item(1, 1)), QString());
}

// Before day 0 the whole part counts back in days while the fraction still counts forward from
// midnight. So -1.5 is noon and -1.25 is six in the morning of the same day, and a plain
// comparison of the numbers would put noon first.
TEST_F(ItemListsTest, EventObjectsCompareByTheirTimeBeforeAndAfter1900)
{
    TEventObject noon, morning, later;
    noon.Event.DateEvento = -1.5;     // 1899-12-29 12:00
    morning.Event.DateEvento = -1.25; // 1899-12-29 06:00
    later.Event.DateEvento = 36951;
    EXPECT_EQ(CompareEventObjectsByDate(morning, noon), -1); // DateSort 1: earliest first
    EXPECT_EQ(CompareEventObjectsByDate(later, noon), 1);
    EXPECT_EQ(CompareEventObjectsByDate(noon, noon), 0);
    // With DateSort 0 the sign is turned round, so the later event comes first.
    DM().DataSetUp.DateSort = 0;
    EXPECT_EQ(CompareEventObjectsByDate(morning, noon), 1);
}

// ---------------------------------------------------------------------------
// Id-list builders

struct BuilderCase {
    const char* name;
    // Kept as a function because the cases are created when the tests are registered, before there
    // is a fixture with a database. The builder runs inside the test, once the rows and slots are
    // in place.
    std::function<IdList()> build;
    // No value means that the filter is off, an empty list that it is on and found nothing. The
    // cases keep the two apart.
    IdList expected;
};

void PrintTo(const BuilderCase& c, std::ostream* os) { *os << c.name; }

class IdBuilderTest : public ItemListsTest, public ::testing::WithParamInterface<BuilderCase> {};

TEST_P(IdBuilderTest, FindsItsIds)
{
    // Persons 1 and 3 are in the first and third slot and events 5 and 2 in the first and last.
    // The other slots are empty and hold -1.
    DM().PersonSlotIds = {1, -1, 3, -1};
    DM().EventSlotIds = {5, -1, -1, -1, -1, -1, -1, -1, 2};
    const BuilderCase& c = GetParam();
    IdList ids = c.build();
    // A filter that is off has no list to sort.
    if (ids)
        std::sort(ids->begin(), ids->end());
    // Comparing the notation still tells the two empty results apart, since no list is written as
    // an empty text and an empty list as (-10).
    EXPECT_EQ(IdListText(ids), IdListText(c.expected));
}

using V = std::vector<int>;
constexpr auto kNone = std::nullopt;

// The pairs in braces hold the ids listed in the window and those checked in it. With nothing
// checked a builder returns the records outside the listed ids, and with nothing listed it returns
// no filter. For mail, the value 4 finds the home addresses with 1 and 2 but not the work address
// with 0.
INSTANTIATE_TEST_SUITE_P(
    FilterWindow, IdBuilderTest,
    ::testing::Values(
        BuilderCase{"GroupsChecked",
                    [] {
                        // Group 3 has person 2 and group 4 person 5. Person 7 is in group 5, which
                        // is listed but not checked.
                        return IdsByGroupMembership(true, {{3, 4, 5}, {3, 4}}, RecordKind::Persons);
                    },
                    V{2, 5}},
        BuilderCase{"NoGroupChecked",
                    [] {
                        // Persons 2 and 5 are left out as members of the listed groups. Person 7
                        // is included because its group 5 is not in the list.
                        return IdsByGroupMembership(true, {{3, 4}, {}}, RecordKind::Persons);
                    },
                    V{1, 3, 4, 6, 7, 8}},
        BuilderCase{"EmptyGroupList", [] { return IdsByGroupMembership(true, {}, RecordKind::Persons); },
                    kNone},
        BuilderCase{"GroupsOff",
                    [] {
                        return IdsByGroupMembership(false, {{3}, {3}}, RecordKind::Persons);
                    },
                    kNone},
        BuilderCase{"EventGroups",
                    [] {
                        return IdsByGroupMembership(true, {{1}, {1}}, RecordKind::Events);
                    },
                    V{1, 3}},
        BuilderCase{"EmptyGroupsMatchNothing",
                    [] {
                        // No event is in group 5, so the result is an empty list and not a missing
                        // one: the filter stays on and shows nothing.
                        return IdsByGroupMembership(true, {{5}, {5}}, RecordKind::Events);
                    },
                    V{}},
        BuilderCase{"HomeAtLima",
                    [] {
                        // Juan's work address is in Lima too, but the kind of address is Home and
                        // his home is in Managua.
                        return IdsByAddressPlace(true, {{1, 2}, {1}}, AddressKind::Home);
                    },
                    V{1}},
        BuilderCase{"WorkAtLima",
                    [] {
                        return IdsByAddressPlace(true, {{1, 2}, {1}}, AddressKind::Work);
                    },
                    V{2}},
        BuilderCase{"HomeAtNoListedPlace",
                    [] {
                        // The homes of persons 1 and 2 are at listed places. The other six have no
                        // home address at all and are what remains.
                        return IdsByAddressPlace(true, {{1, 2}, {}}, AddressKind::Home);
                    },
                    V{3, 4, 5, 6, 7, 8}},
        BuilderCase{"EmptyPlaceList", [] { return IdsByAddressPlace(true, {}, AddressKind::Home); }, kNone},
        BuilderCase{"EventsAtLima",
                    [] {
                        return EventIdsByPlace(true, {{1, 2}, {1}});
                    },
                    V{1, 4}},
        BuilderCase{"EventsWithoutPlace",
                    [] {
                        // Events 3 and 5 have place -1, which is not among the listed places.
                        return EventIdsByPlace(true, {{1, 2}, {}});
                    },
                    V{3, 5}},
        BuilderCase{"EventPlacesOff",
                    [] {
                        return EventIdsByPlace(false, {{1}, {1}});
                    },
                    kNone},
        BuilderCase{"HomeMailValid1", [] { return PersonIdsByValidMail(true, 1, AddressKind::Home); }, V{1}},
        BuilderCase{"WorkMail0", [] { return PersonIdsByValidMail(true, 0, AddressKind::Work); }, V{2}},
        BuilderCase{"WorkMailAny", [] { return PersonIdsByValidMail(true, 4, AddressKind::Work); }, V{}},
        BuilderCase{"HomeMailAny", [] { return PersonIdsByValidMail(true, 4, AddressKind::Home); }, V{1, 2}},
        BuilderCase{"WithEvents", [] { return PersonIdsWithEvents(true, true); }, V{1, 2, 3}},
        BuilderCase{"WithoutEvents", [] { return PersonIdsWithEvents(true, false); }, V{4, 5, 6, 7, 8}},
        BuilderCase{"CountriesChecked",
                    [] {
                        return PlaceIdsByCountry(true, {{1, 2}, {1}});
                    },
                    V{1}},
        BuilderCase{"NoCountryChecked",
                    [] {
                        // Quito belongs to country 3, which is not listed, and place 4 to none.
                        return PlaceIdsByCountry(true, {{1, 2}, {}});
                    },
                    V{3, 4}},
        BuilderCase{"EmptyCountryList", [] { return PlaceIdsByCountry(true, {}); }, kNone},
        BuilderCase{"SlotPersons",
                    [] {
                        // The second slot is checked but empty, and with the last argument false
                        // its -1 appears in the result next to the 1 from the first slot.
                        return EventIdsOfSlotPersons(true, {true, true, false, false}, false);
                    },
                    V{-1, 1}},
        BuilderCase{"SlotPersonsEvents",
                    [] {
                        // Here the empty slot must add nothing. Events 4 and 5 also have person
                        // -1, and they would be found if the slot's -1 were taken for a person.
                        return EventIdsOfSlotPersons(true, {true, true, true, false}, true);
                    },
                    V{1, 3}},
        BuilderCase{"NoSlotChecked", [] { return EventIdsOfSlotPersons(true, {}, true); }, V{}},
        BuilderCase{"SlotPersonsOff", [] { return EventIdsOfSlotPersons(false, {true}, true); }, kNone},
        BuilderCase{"EventSlots", [] { return EventSlotIdList(true); }, V{-1, -1, -1, -1, -1, -1, -1, 2, 5}},
        BuilderCase{"EventSlotsOff", [] { return EventSlotIdList(false); }, kNone},
        BuilderCase{"Natal", [] { return EventIdsNatal(1); }, V{1, 3}},
        BuilderCase{"NotNatal", [] { return EventIdsNatal(2); }, V{2, 4, 5}},
        BuilderCase{"NatalAny", [] { return EventIdsNatal(0); }, kNone}),
    [](const ::testing::TestParamInfo<BuilderCase>& info) { return std::string(info.param.name); });

TEST(IdListText, WritesTheFilterWindowsNotation)
{
    EXPECT_EQ(IdListText(std::nullopt), QString());
    // An empty list needs a text of its own, as an empty text already stands for a filter that is
    // off.
    EXPECT_EQ(IdListText(std::vector<int>{}), QStringLiteral("(-10)"));
    EXPECT_EQ(IdListText(std::vector<int>{1, 5, 9}), QStringLiteral("(1,5,9)"));
}

} // namespace
