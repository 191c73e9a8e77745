// The rows that combo boxes and check lists list from a table, on a small
// contacts database made from the template, and the memory figures.

#include "contacts/RLV_TableItems.h"

#include "contacts/RLV_MemoryStatus.h"
#include "platform/KestruneError.h"

#include "tests/contacts/FixtureDb.h"
#include "tests/contacts/QtPrinters.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The rows of the fixture database (FixtureDb.h).
class TableItemsTest : public ::testing::Test {
protected:
    void SetUp() override { MakeFixtureContactsDb(db, folder.path(QStringLiteral("lista.rlv"))); }

    static TableFilter places(const QString& name, int country = -1)
    {
        return TableFilter{QStringLiteral("LugaresGeo"), QStringLiteral("IdLugarGeo"), name,
                           QStringLiteral("Id_Pais"), country};
    }

    static QStringList texts(const std::vector<TDataObject>& items)
    {
        QStringList list;
        for (const TDataObject& item : items)
            list << QStringLiteral("%1 %2").arg(item.Id).arg(item.Text);
        return list;
    }

    TempFolder folder;
    SqliteDb db;
};

struct ComboCase {
    const char* name;
    const char* text;     // name filter
    int country;          // parent id, -1 none
    int keepId;           // the selected record
    QStringList expected; // "<id> <name>", sorted by name
};

void PrintTo(const ComboCase& c, std::ostream* os) { *os << c.name; }

class ComboItemsTest : public TableItemsTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ComboItemsTest, ListsTheMatchingRowsByNameAndKeepsTheSelectedOne)
{
    const ComboCase& c = GetParam();
    EXPECT_EQ(texts(ReadComboItems(db, places(QString::fromUtf8(c.text), c.country), c.keepId)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ComboItemsTest,
                         ::testing::Values(
                             // Every row, sorted by the upper-cased name; namesakes in key order.
                             ComboCase{"All",
                                       "",
                                       -1,
                                       -1,
                                       {"7 cusco", "1 Lima", "2 Managua", "6 O'Higgins", "8 Plaza 50% Norte",
                                        "3 Quito", "4 San José", "5 San José"}},
                             // "ma" (any case) keeps Lima, which matches; Quito stays because it is selected.
                             ComboCase{"NameKeepsLima", "ma", -1, 1, {"1 Lima", "2 Managua"}},
                             ComboCase{"NameKeepsQuito", "MA", -1, 3, {"1 Lima", "2 Managua", "3 Quito"}},
                             ComboCase{"Country", "", 1, -1, {"7 cusco", "1 Lima"}},
                             ComboCase{"CountryKeepsSelected", "", 1, 3, {"7 cusco", "1 Lima", "3 Quito"}},
                             ComboCase{"NameAndCountry", "san", 4, -1, {"5 San José"}},
                             // A parent column without a parent id is no condition.
                             ComboCase{"NameWithoutCountry", "san", -1, -1, {"4 San José", "5 San José"}},
                             // The name is a text, not a pattern, and a quote is no SQL.
                             ComboCase{"Percent", "%", -1, -1, {"8 Plaza 50% Norte"}},
                             ComboCase{"Underscore", "_", -1, -1, {}},
                             ComboCase{"Quote", "O'H", -1, -1, {"6 O'Higgins"}},
                             // Without a filter the kept id adds nothing.
                             ComboCase{"NoFilterKeep",
                                       "",
                                       -1,
                                       3,
                                       {"7 cusco", "1 Lima", "2 Managua", "6 O'Higgins", "8 Plaza 50% Norte",
                                        "3 Quito", "4 San José", "5 San José"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableItemsTest, AnEmptyTableGivesNoRows)
{
    const TableFilter groups{QStringLiteral("GruposPersonas"), QStringLiteral("IdGrupoPersona"), QString(),
                             QString(), -1};
    EXPECT_TRUE(ReadComboItems(db, groups, -1).empty());
    EXPECT_TRUE(ReadCheckListItems(db, groups, {3}).empty());
}

TEST_F(TableItemsTest, CheckListAddsTheCheckedRowsThatDoNotMatchByIdInKeyOrder)
{
    // Matching rows in key order, then the checked ones left out.
    EXPECT_EQ(texts(ReadCheckListItems(db, places(QStringLiteral("Lima")), {5, 3})),
              (QStringList{"1 Lima", "3 Quito", "5 San José"}));
    // A checked namesake is listed once, as itself.
    EXPECT_EQ(texts(ReadCheckListItems(db, places(QStringLiteral("San")), {5})),
              (QStringList{"4 San José", "5 San José"}));
    EXPECT_EQ(texts(ReadCheckListItems(db, places(QStringLiteral("Lima")), {5})),
              (QStringList{"1 Lima", "5 San José"}));
    // By parent; a checked id that no longer exists is left out.
    EXPECT_EQ(texts(ReadCheckListItems(db, places(QString(), 1), {2, 99})),
              (QStringList{"1 Lima", "7 cusco", "2 Managua"}));
}

TEST_F(TableItemsTest, NamesOutsideTheDatabaseFormatsAreRefused)
{
    const std::vector<TableFilter> refused{
        {QStringLiteral("LugaresGeo; drop table Paises"), QStringLiteral("IdLugarGeo"), {}, {}, -1},
        {QStringLiteral("LugaresGeo"), QStringLiteral("IdLugarGeo, Lat"), {}, {}, -1},
        {QStringLiteral("LugaresGeo"), QStringLiteral("IdLugarGeo"), {}, QStringLiteral("1 or 1"), 1},
        // The table has no Nombre.
        {QStringLiteral("LugaresHW"), QStringLiteral("IdLugarHW"), {}, {}, -1},
    };
    for (const TableFilter& filter : refused) {
        EXPECT_THROW(ReadComboItems(db, filter, -1), KestruneError) << filter.Table.toStdString();
        EXPECT_THROW(ReadCheckListItems(db, filter, {}), KestruneError);
    }
    EXPECT_EQ(db.tableNames().size(), 10);
}

TEST(CompareDataObjectsByName, ComparesTheUpperCasedTexts)
{
    const auto object = [](const char* text) { return TDataObject{0, QString::fromUtf8(text)}; };
    EXPECT_EQ(CompareDataObjectsByName(object("lima"), object("LIMA")), 0);
    EXPECT_EQ(CompareDataObjectsByName(object("cusco"), object("Lima")), -1);
    EXPECT_EQ(CompareDataObjectsByName(object("Zárate"), object("zapala")), 1);
}

TEST(MemoryStatus, FiguresComeFromTheProcTexts)
{
    const QString meminfo =
        QStringLiteral("MemTotal:        1000 kB\nMemFree:          100 kB\nMemAvailable:     250 kB\n"
                       "SwapTotal:        500 kB\nSwapFree:         100 kB\n");
    const QString status = QStringLiteral("Name:\tx\nVmPeak:\t  400 kB\nVmSize:\t  300 kB\n");
    const MemoryStatus s = MemoryStatusFrom(meminfo, status, 1 << 20);
    EXPECT_EQ(
        MemoryStatusLines(s),
        (QStringList{QStringLiteral("64 Size of  MemoryStatus record"), QStringLiteral("75 % memory in use"),
                     QStringLiteral("1024000 Total Physical Memory in bytes"),
                     QStringLiteral("256000 Available Physical Memory in bytes"),
                     QStringLiteral("1536000 Total Bytes of Paging File"),
                     QStringLiteral("358400 Available bytes in paging file"),
                     QStringLiteral("1048576 User Bytes of Address space"),
                     QStringLiteral("741376 Available User bytes of address space")}));

    const MemoryStatus now = CurrentMemoryStatus();
    EXPECT_GT(now.TotalPhys, 0u);
    EXPECT_LE(now.AvailPhys, now.TotalPhys);
    EXPECT_LE(now.MemoryLoad, 100u);
    EXPECT_GT(now.AvailVirtual, 0u);
}

} // namespace
