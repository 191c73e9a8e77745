/*
 * Checks that renumbering gives records the ids 1..n and moves the references to them, using .rlo
 * lines built in memory. Each test reads its bytes with ReadRLOBytes into an RloLists and an
 * RloReport, then hands the same pair to the renumbering, which changes the lists and adds to the
 * report. The checks look at both sides: new ids and references in the lists, and counts, messages
 * and summary text from the report. The table-driven test renumbers the countries alone, while the
 * later ones use RenumberAllIds.
 */
#include "tests/convert/RloFixture.h"

#include "convert/RloReader.h"
#include "convert/RloRenumber.h"

#include <gtest/gtest.h>

using namespace convert;
namespace fx = rlofixture;

namespace {

// ---- Countries and the places that refer to them.

struct CountryRenumberCase {
    const char* label;
    std::vector<int> countryIds;     // in file order
    std::vector<int> placeCountries; // Id_Pais of one place each
    std::vector<int> newCountryIds;  // in file order, after renumbering
    std::vector<int> expected;       // Id_Pais after renumbering
    // Counts the entries of placeCountries that match no country; -1 is not one of them. In the
    // first row of the table, {9, 5, 3, -1} against {3, 9} gives 1, for the 5.
    int dangling;
    // Counts records whose id an earlier record already has: {4, 4, 2} gives 1, for the second 4.
    int duplicates;
};

// New ids follow the order of the old ones, and records with equal ids keep their file order. For
// {4, 4, 2} the 2 becomes 1, the first 4 becomes 2 and the second 3, which in file order reads {2,
// 3, 1}.
const CountryRenumberCase kCountryRenumberCases[] = {
    {"3 and 9 with a dangling 5", {3, 9}, {9, 5, 3, -1}, {1, 2}, {2, -1, 1, -1}, 1, 0},
    {"0 and 1", {0, 1}, {0, 1}, {1, 2}, {1, 2}, 0, 0},
    {"file order is not id order", {9, 3}, {3, 9}, {2, 1}, {1, 2}, 0, 0},
    // Old 12 becomes 5: a dangling 5 must not land on it.
    {"a dangling id equal to a new one", {3, 9, 10, 11, 12}, {5, 12}, {1, 2, 3, 4, 5}, {-1, 5}, 1, 0},
    // A record with id -1 is numbered, but -1 keeps meaning none.
    {"a country with id -1", {-1, 5}, {-1, 5}, {1, 2}, {-1, 2}, 0, 0},
    // Of two records with one id, the first in the file takes the references.
    {"repeated id", {4, 4, 2}, {4, 2}, {2, 3, 1}, {2, 1}, 0, 1},
    // Ids far apart (looked up by search rather than by table).
    {"sparse ids", {1000000, 3}, {3, 1000000, 7}, {2, 1}, {1, 2, -1}, 1, 0},
    {"repeated sparse id", {500000, 500000, 2}, {500000, 2}, {2, 3, 1}, {2, 1}, 0, 1},
};

class CountryRenumber : public ::testing::TestWithParam<CountryRenumberCase> {};

TEST_P(CountryRenumber, MovesTheReferences)
{
    const CountryRenumberCase& c = GetParam();
    QByteArray bytes;
    // The name carries the record's position in the file (C0, C1, ...). It is what ties a record
    // to its old place once its id has changed and the list has been reordered.
    for (size_t i = 0; i < c.countryIds.size(); ++i)
        bytes += fx::NamedLine('P', c.countryIds[i], QStringLiteral("C%1").arg(i));
    for (size_t i = 0; i < c.placeCountries.size(); ++i) {
        fx::Place p;
        p.id = int(i) + 1;
        p.idPais = c.placeCountries[i];
        bytes += p.line();
    }
    RloLists lists;
    RloReport report;
    ReadRLOBytes(bytes, lists, report);
    // Only the countries are renumbered, so the total of dangling references and the count for
    // this kind must be the same number below.
    RenumberIds(RloKind::Countries, lists, report);

    // The list is in id order 1..n; each record kept its name.
    std::vector<int> newIds(c.countryIds.size());
    for (size_t i = 0; i < lists.Countries.size(); ++i) {
        EXPECT_EQ(lists.Countries[i]->Id, int(i) + 1) << c.label;
        // Dropping the C leaves the file position as index. A record that got lost would leave a 0
        // in newIds, which no expected row contains.
        newIds[lists.Countries[i]->Nombre.mid(1).toInt()] = lists.Countries[i]->Id;
    }
    EXPECT_EQ(newIds, c.newCountryIds) << c.label;
    std::vector<int> refs;
    for (const auto& place : lists.Places)
        refs.push_back(place->Id_Pais);
    EXPECT_EQ(refs, c.expected) << c.label;
    EXPECT_EQ(report.count(RloIssue::DanglingReference), c.dangling);
    EXPECT_EQ(report.DanglingByKind[int(RloKind::Countries)], c.dangling);
    EXPECT_EQ(report.count(RloIssue::DuplicateId), c.duplicates);
}

INSTANTIATE_TEST_SUITE_P(Table, CountryRenumber, ::testing::ValuesIn(kCountryRenumberCases));

// ---- Places and groups: every reference a person holds.

TEST(RloRenumber, MovesEveryReferenceOfAPerson)
{
    fx::Person ana;
    ana.id = 7;
    ana.nombre = QStringLiteral("Ana");
    ana.birthPlace = 20;
    ana.home.idLugarGeo = 10;
    ana.work.idLugarGeo = 99;   // no such place
    // The known groups keep the person's own order: 9 becomes 2 and 5 becomes 1, so the result is
    // {2, 1} and not sorted. The other two entries are removed from the list.
    ana.groups = {9, 5, 4, -1}; // 4: no such group
    ana.events = {{QStringLiteral("Boda"), 10, 1, 1, 36892, 0},
                  {QStringLiteral("Viaje"), -1, 1, 1, 32874, 0}};
    fx::Person luis;
    luis.id = 3;
    luis.nombre = QStringLiteral("Luis");
    luis.birthPlace = 10;
    fx::Place madrid;
    madrid.id = 20;
    fx::Place lima;
    lima.id = 10;
    const QByteArray bytes = fx::NamedLine('G', 9, QStringLiteral("Familia")) +
                             fx::NamedLine('G', 5, QStringLiteral("Amigos")) + madrid.line() + lima.line() +
                             ana.line() + luis.line();
    RloLists lists;
    RloReport report;
    ReadRLOBytes(bytes, lists, report);
    RenumberAllIds(lists, report);

    // Stops the test here if a person is missing, since the lines below index the list.
    ASSERT_EQ(lists.Persons.size(), 2u);
    EXPECT_EQ(lists.Persons[0]->Nombre, QStringLiteral("Luis"));
    EXPECT_EQ(lists.Persons[0]->Id, 1);
    EXPECT_EQ(lists.Persons[0]->BirthPlace, 1);
    const TPersona& p = *lists.Persons[1];
    EXPECT_EQ(p.Id, 2);
    EXPECT_EQ(p.BirthPlace, 2);
    EXPECT_EQ(p.Home.Id_LugarGeo, 1);
    EXPECT_EQ(p.Work.Id_LugarGeo, -1);
    ASSERT_EQ(p.Events.size(), 2u);
    EXPECT_EQ(p.Events[0].Id_LugarGeo, 1);
    EXPECT_EQ(p.Events[1].Id_LugarGeo, -1);
    EXPECT_EQ(p.Groups, (std::vector<int>{2, 1}));
    EXPECT_EQ(report.DanglingByKind[int(RloKind::Places)], 1);
    // Both 4 and -1 count here. In a list of groups -1 is a dangling entry, whereas in a single
    // place reference, such as that of the event Viaje, it means none and is not counted.
    EXPECT_EQ(report.DanglingByKind[int(RloKind::PersonGroups)], 2);
    EXPECT_EQ(report.count(RloIssue::DanglingReference), 3);
    ASSERT_FALSE(report.Diagnostics.empty());
    EXPECT_EQ(report.Diagnostics[0].Line, 5);
    EXPECT_EQ(
        report.Diagnostics[0].Reason,
        QStringLiteral("Work, Id_LugarGeo 99: no hay ningún lugar con ese Id; queda sin referencia (-1)"));
}

// ---- The summary shown before writing.

TEST(RloSummary, ListsWhatWasReadAndEveryProblem)
{
    fx::Place place;
    place.id = 1;
    place.idPais = 8; // no such country
    const QByteArray bytes = fx::NamedLine('P', 1, QStringLiteral("España")) +
                             fx::NamedLine('P', 1, QStringLiteral("Perú")) + place.line() +
                             fx::Line('G', {"x", "Amigos"}) + fx::NamedLine('E', 1, QStringLiteral("e")) +
                             fx::Line('N', {"x"});
    RloLists lists;
    RloReport report;
    ReadRLOBytes(bytes, lists, report);
    RenumberAllIds(lists, report);
    // The 1 limits how many problems are listed under each heading: of the two skipped lines one
    // is shown and the other becomes "... y 1 más".
    const QStringList lines = RloSummaryText(report, lists, 1).split(QLatin1Char('\n'));
    const QStringList expected = {
        QStringLiteral("Registros leídos: 0 grupos de personas, 2 países, 1 lugares, 0 personas."),
        QStringLiteral("Registros que no se convierten: 1 de tipo E, 0 de tipo N."),
        QStringLiteral("Líneas omitidas por errores (sus registros no se convierten): 2"),
        QStringLiteral("  Línea 4 (G): campo 0 (Id): \"x\" no es un número entero"),
        QStringLiteral("  ... y 1 más."),
        QStringLiteral("Ids repetidos (las referencias van al primer registro con ese Id): 1"),
        QStringLiteral("  Línea 2 (P): el Id 1 ya es del registro de la línea 1: este registro pasa a ser "
                       "el 2 y las referencias a 1 van al de la línea 1"),
        QStringLiteral("Referencias a registros inexistentes (quedan sin referencia, -1): 1 (países 1, "
                       "lugares 0, grupos 0)"),
        QStringLiteral("  Línea 3 (L): Id_Pais 8: no hay ningún país con ese Id; queda sin referencia (-1)"),
    };
    EXPECT_EQ(lines, expected) << RloSummaryText(report, lists).toStdString();

    RloLists clean;
    RloReport none;
    ReadRLOBytes(fx::NamedLine('P', 1, QStringLiteral("España")), clean, none);
    EXPECT_TRUE(RloSummaryText(none, clean).endsWith(QStringLiteral("No se encontraron problemas.")));
}

} // namespace
