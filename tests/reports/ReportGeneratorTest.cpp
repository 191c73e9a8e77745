// The generator of variable and condition families: its identifiers for
// small requests written out by hand, conditions that compile whatever the
// language of the names, and the template skeleton.
#include "reports/ReportGenerator.h"

#include "reports/Report_Routines.h"

#include <gtest/gtest.h>

namespace {

// Names as the Spanish catalogue spells them (full words, not the
// condition language's abbreviations).
QString SignName(int s)
{
    // Signs count from 1 here, unlike the condition language, where Aries is 0: s = 1 gives
    // "Aries" and s = 12 "Piscis". Zero or 13 would index outside the list.
    static const QStringList names = {"Aries", "Tauro",    "Géminis",   "Cáncer",      "Leo",     "Virgo",
                                      "Libra", "Escorpio", "Sagitario", "Capricornio", "Acuario", "Piscis"};
    return names[s - 1];
}
QString PointName(int k)
{
    // The order fixes each point's number in the identifiers. Numbers run from 1 to 21, so k = 19
    // reads names[18], "Nodo S", which the point family case expects as "02.01.19.12.Nodo S en
    // Piscis".
    static const QStringList names = {"Sol",     "Luna",   "Mercurio", "Venus",  "Marte", "Júpiter",
                                      "Saturno", "Urano",  "Neptuno",  "Plutón", "Nodo",  "Lilith",
                                      "Quirón",  "Folo",   "Ceres",    "Palas",  "Juno",  "Vesta",
                                      "Nodo S",  "Tierra", "Fortuna"};
    return names[k - 1];
}

// One row of the table. The name doubles as the test's name suffix, so it must be unique and hold
// no blanks or punctuation. The entries are listed in the exact order the generator must return
// them.
struct GeneratorCase {
    const char* name;
    GeneratorChoices choices;
    std::vector<std::pair<const char*, const char*>> entries; // identifier, condition
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GeneratorCase. Without it a failure would print the raw bytes of the case.
void PrintTo(const GeneratorCase& c, std::ostream* os) { *os << c.name; }

// Takes signs, points and houses numbered from 1 and sets the matching flags counted from 0: sign
// 12 sets Signs[11]. A zero would wrap to a huge index in the cast to size_t.
GeneratorChoices Choices(std::initializer_list<int> signs, std::initializer_list<int> points,
                         std::initializer_list<int> houses, bool s, bool p, bool c, bool ps, bool cs,
                         bool variables, bool conditions, int seg01 = 1)
{
    GeneratorChoices g;
    for (int x : signs)
        g.Signs[size_t(x - 1)] = true;
    for (int x : points)
        g.Points[size_t(x - 1)] = true;
    for (int x : houses)
        g.Houses[size_t(x - 1)] = true;
    g.S = s;
    g.P = p;
    g.C = c;
    // Choosing points is not enough to list them under a sign: the first case picks point 1 but
    // leaves this off, and only the two sign headers come out.
    g.PS = ps;
    g.CS = cs;
    g.Variables = variables;
    g.Conditions = conditions;
    g.Seg01 = seg01;
    return g;
}

class GeneratorTest : public ::testing::TestWithParam<GeneratorCase> {};

TEST_P(GeneratorTest, BuildsTheSortedFamilies)
{
    const auto entries = BuildGeneratorEntries(GetParam().choices, SignName, PointName);
    // Both sides become plain pairs, so that one comparison covers identifier and condition
    // together.
    std::vector<std::pair<QString, QString>> got, want;
    for (const auto& e : entries)
        got.emplace_back(e.Identificador, e.Condicion);
    for (const auto& [id, condition] : GetParam().entries)
        want.emplace_back(QString::fromUtf8(id), QString::fromUtf8(condition));
    // Vector equality also checks order and count, so a missing, repeated or misplaced entry
    // fails. Points and houses of a sign mix by number: 01, 03, 04, 11.
    EXPECT_EQ(got, want);
    // Every condition compiles (names in the condition language's abbreviations).
    for (const auto& e : entries)
        if (!e.Condicion.isEmpty()) {
            // Headers are skipped because their condition is empty, which the parser rejects. The
            // others are translated first, "C3 = Ari" becoming "C2 = 0", and only compiled, so no
            // chart has to be bound.
            EXPECT_NO_THROW(ConditionParser().parser().AddExpression(TranslateCondition(e.Condicion)))
                << e.Condicion.toStdString();
        }
}

// Written out by hand from the identifier rules: two-digit numbers,
// conditions sorted right after their sign's header ("00").
INSTANTIATE_TEST_SUITE_P(
    Table, GeneratorTest,
    ::testing::Values(GeneratorCase{"SignHeadersOnly",
                                    Choices({1, 2}, {1}, {}, true, false, false, false, false, true, true),
                                    {{"01.01.01.00.Aries", ""}, {"01.01.02.00.Tauro", ""}}},
                      GeneratorCase{
                          "PointsAndHousesInSigns",
                          Choices({1, 2}, {1, 4}, {3, 11}, true, false, false, true, true, true, true),
                          {{"01.01.01.00.Aries", ""},
                           {"01.01.01.01.Sol en Aries", "Sol = Ari"},
                           {"01.01.01.03.Casa 03 en Aries", "C3 = Ari"},
                           {"01.01.01.04.Venus en Aries", "Ven = Ari"},
                           {"01.01.01.11.Casa 11 en Aries", "C11 = Ari"},
                           {"01.01.02.00.Tauro", ""},
                           {"01.01.02.01.Sol en Tauro", "Sol = Tau"},
                           {"01.01.02.03.Casa 03 en Tauro", "C3 = Tau"},
                           {"01.01.02.04.Venus en Tauro", "Ven = Tau"},
                           {"01.01.02.11.Casa 11 en Tauro", "C11 = Tau"}}},
                      GeneratorCase{"PointFamilyWithoutVariables",
                                    Choices({12}, {19}, {}, false, true, false, false, false, false, true),
                                    {{"02.01.19.12.Nodo S en Piscis", "NodS = Pis"}}},
                      GeneratorCase{"HouseHeadersRepeated",
                                    [] {
                                        // Choices has no parameter for Seg03, so a lambda called
                                        // on the spot sets it. With 2, the header of house 7 comes
                                        // twice, numbered 01 and 02 in the second segment.
                                        auto g = Choices({}, {}, {7}, false, false, true, false, false, true,
                                                         true);
                                        g.Seg03 = 2;
                                        return g;
                                    }(),
                                    {{"03.01.07.00.Casa 07", ""}, {"03.02.07.00.Casa 07", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GeneratorSkeletonTest, HeadersGetTheirVariableAndConditionsTheirOwnLine)
{
    // One entry of each kind: an empty condition marks a header, which becomes a [[v:...]] line,
    // while a filled one becomes [[q:...]]. Both carry the identifier, and the condition's text
    // does not appear.
    const std::vector<GeneratedEntry> entries = {{"01.01.01.00.Aries", ""},
                                                 {"01.01.01.01.Sol en Aries", "Sol = Ari"}};
    EXPECT_EQ(GeneratorSkeleton(entries),
              QStringList({"", "[[v:01.01.01.00.Aries]]", "[[q:01.01.01.01.Sol en Aries]]", "", ""}));
}

} // namespace
