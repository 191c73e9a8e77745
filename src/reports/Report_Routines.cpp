/*
 * Turns an author's condition text into the parser's syntax and tells whether it holds for the
 * bound chart. bindChart copies signs, houses and rulerships into arrays of doubles whose
 * addresses the parser was given, so it has to run before evaluate can give an answer about a
 * chart. evaluate then translates, compiles and computes, and puts a failure into its result. The
 * shared evaluator of ConditionParser keeps its values until the next chart is bound.
 */
#include "reports/Report_Routines.h"

#include "model/KSTR_Helpers.h"

#include <QStringList>
#include <bitset>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<QString, QString>>;

// The pairs of adjacent ASCII characters a text holds: a quick way to pass
// over the many names a condition does not contain.
class AsciiPairs {
public:
    void fill(const QString& text)
    {
        m_bits.reset();
        for (qsizetype i = 0; i + 1 < text.size(); ++i)
            if (text[i].unicode() < 128 && text[i + 1].unicode() < 128)
                m_bits.set(text[i].unicode() * 128u + text[i + 1].unicode());
    }
    // A missing pair proves that s is absent, while true means only that it may be there: "Sol"
    // needs "So" and "ol", which may stand apart in the text. One-letter names such as "o" have no
    // pair and pass.
    bool mayContain(const QString& s) const
    {
        for (qsizetype i = 0; i + 1 < s.size(); ++i)
            if (s[i].unicode() < 128 && s[i + 1].unicode() < 128 &&
                !m_bits.test(s[i].unicode() * 128u + s[i + 1].unicode()))
                return false;
        return true;
    }

private:
    // One bit per pair, at first * 128 + second: "ol" is 111 * 128 + 108 = 14316, and the highest
    // index is 16383.
    std::bitset<128 * 128> m_bits;
};

// The translation, pair by pair, in its order.
Pairs TranslationPairs()
{
    const QStringList signs = {"Ari", "Tau", "Gem", "Can", "Leo", "Vir",
                               "Lib", "Esc", "Sag", "Cap", "Acu", "Pis"};
    // The nineteen names of the point groups "p", "i", "s" and "r" + n.
    const QStringList names19 = {"Sol", "Lun", "Mer", "Ven", "Mar", "Jup", "Sat", "Ura", "Nep", "Plu",
                                 "Nod", "Rue", "Lil", "Kir", "Pol", "Cer", "Pal", "Jun", "Ves"};
    // Point names with their chart point index; "NodS" before "Nod".
    const std::vector<std::pair<QString, int>> points = {
        {"Sol", 0},  {"Lun", 1},  {"Mer", 2},  {"Ven", 3},   {"Mar", 4},  {"Jup", 5},  {"Sat", 6},
        {"Ura", 7},  {"Nep", 8},  {"Plu", 9},  {"NodS", 18}, {"Nod", 10}, {"Lil", 11}, {"Kir", 12},
        {"Pol", 13}, {"Cer", 14}, {"Pal", 15}, {"Jun", 16},  {"Ves", 17}, {"Tie", 19}, {"Rue", 20}};

    Pairs pairs;
    auto add = [&](const QString& from, const QString& to) { pairs.emplace_back(from, to); };
    // Prefixed names go before bare ones: were "Ari" replaced first, "vAri" would become "v0" and
    // this pair would find nothing.
    for (int s = 0; s < 12; ++s)
        add("v" + signs[s], "vs" + QString::number(s + 1));
    for (const QString& prefix : {QStringLiteral("p"), QStringLiteral("i"), QStringLiteral("s")}) {
        const QString to = prefix == QLatin1String("p")   ? QStringLiteral("pp")
                           : prefix == QLatin1String("i") ? QStringLiteral("ipp")
                                                          : QStringLiteral("ips");
        for (int k = 0; k < 19; ++k)
            add(prefix + names19[k], to + QString::number(k + 1));
    }
    for (int n = 1; n <= 6; ++n)
        for (int k = 0; k < 19; ++k)
            add("r" + names19[k] + QString::number(n),
                "p" + QString::number(k + 1) + "r" + QString::number(n));
    for (const auto& [name, index] : points)
        add("r1" + name, "p1r" + QString::number(index));
    for (const auto& [name, index] : points)
        add("r2" + name, "p2r" + QString::number(index));
    // If "Lun" were replaced first, "oLun" would turn into "ops1" and its "o" later into a
    // connective.
    for (const auto& [name, index] : points)
        add("o" + name, "pn" + QString::number(index));
    for (const auto& [name, index] : points)
        add(name, "ps" + QString::number(index));
    // The detour over "cs" stops a chain: written straight as "C11 ", house 12 would match again
    // at house 11 and so on down to "C0 ". The blank keeps "C1 " from matching inside "C12 ".
    for (int house = 12; house >= 1; --house)
        add("C" + QString::number(house) + " ", "cs" + QString::number(house - 1) + " ");
    add("cs", "C");
    for (int s = 0; s < 12; ++s)
        add(signs[s], QString::number(s));
    add("o", " XX ");
    add("O", " XX ");
    add("Y", " and ");
    add("y", " and ");
    // Comes after the "o" pair, which would otherwise break up the "o" of " not ".
    add("!", " not ");
    add("XX", " or ");
    add("Fem", "0");
    add("Mas", "1");
    add("Ng", "2");
    return pairs;
}

} // namespace

QString TranslateCondition(const QString& text)
{
    static const Pairs pairs = TranslationPairs();
    QString out = text;
    AsciiPairs present;
    present.fill(out);
    for (const auto& [from, to] : pairs) {
        if (!present.mayContain(from))
            continue;
        QString replaced = ReplaceAllText(out, from, to);
        if (replaced != out) {
            out = std::move(replaced);
            // Later pairs look for text that earlier ones wrote: "C1 " holds no "cs" until it has
            // become "cs0 ", so with the old pairs the "cs" step would be passed over.
            present.fill(out);
        }
    }
    return out;
}

QString ConditionErrorMark(const QString& identifier)
{
    return QStringLiteral("[[q:") + identifier + QStringLiteral("]]->[[ERROR EN SINTAXIS]]");
}

ConditionEvaluator::ConditionEvaluator()
    : m_parser(std::make_unique<TCStyleParser>(QLatin1Char('.'), QLatin1Char(',')))
{
    m_parser->SetCStyle(false);
    for (int k = 0; k < IConditionChart::kPointCount; ++k) {
        const QString n = QString::number(k);
        // The parser reads the values through these addresses, so a newly bound chart needs no new
        // definitions, but the evaluator must not be moved in memory.
        m_parser->DefineVariable("ps" + n, &m_ps[k]);
        m_parser->DefineVariable("pn" + n, &m_pn[k]);
        m_parser->DefineVariable("p1r" + n, &m_p1r[k]);
        m_parser->DefineVariable("p2r" + n, &m_p2r[k]);
    }
    for (int c = 0; c < IConditionChart::kCuspCount; ++c)
        m_parser->DefineVariable("C" + QString::number(c), &m_cusp[c]);
    // A condition only reads the chart: nothing in it may change a variable
    // that later conditions read.
    for (const char* word : {":=", "++", "--"})
        m_parser->RemoveWord(QLatin1String(word));
}

void ConditionEvaluator::bindChart(const IConditionChart& chart)
{
    constexpr int points = IConditionChart::kPointCount;
    for (int k = 0; k < points; ++k) {
        m_p1r[k] = -1;
        m_p2r[k] = -1;
    }
    for (int i = 0; i < points; ++i) {
        const int k = chart.displayIndex(i);
        if (k < 0 || k >= points)
            continue;
        // Values are stored by point, not by display place: entry 4 showing point 10 in sign 3
        // sets ps10 to 3.
        const bool shown = chart.pointShown(i);
        m_ps[k] = shown ? chart.displaySign(i) : -1;
        m_pn[k] = shown ? chart.displayHouse(i) : -1;
    }
    for (int c = 0; c < IConditionChart::kCuspCount; ++c) {
        const int sign = chart.cuspSign(c);
        const int index = chart.cuspIndex(c);
        if (index >= 0 && index < IConditionChart::kCuspCount)
            m_cusp[index] = sign;
        if (sign < 0 || sign >= 12)
            continue;
        for (int j = 0; j < points; ++j) {
            if (chart.dignityCode(j, sign) != 1)
                continue;
            // Cusps are walked upwards, so the first hit stays in p1r and a further one overwrites
            // p2r: hits at c = 2, 5 and 8 give 3 and 9.
            if (m_p1r[j] == -1)
                m_p1r[j] = c + 1;
            else
                m_p2r[j] = c + 1;
        }
    }
}

ConditionOutcome ConditionEvaluator::evaluate(const QString& condition)
{
    ConditionOutcome out;
    try {
        const QString translated = TranslateCondition(condition);
        m_parser->SetOptimize(true);
        out.Holds = m_parser->AsBoolean(m_parser->AddExpression(translated));
    } catch (const KestruneError& e) {
        out.Failed = true;
        out.Error = e.text();
    } catch (const std::exception& e) {
        out.Failed = true;
        out.Error = QString::fromLocal8Bit(e.what());
    }
    if (out.Failed)
        out.Holds = false;
    return out;
}

ConditionEvaluator& ConditionParser()
{
    // Until a chart is bound the variables are 0, which reads as the first sign, so "Sol = Ari"
    // would hold.
    static ConditionEvaluator parser;
    return parser;
}

void BindChartToConditions(const IConditionChart& chart) { ConditionParser().bindChart(chart); }
