/*
 * Builds families of identifiers with their conditions from the user's choices, and turns them
 * into database rows or template paragraphs. BuildGeneratorEntries produces one sorted list, which
 * GenerateIntoBdt and GeneratorSkeleton each take as input independently of the other. An entry
 * with an empty condition is a family header, and its identifier has 00 as fourth number; the
 * database writer relies on the first sign, the skeleton on the second, so both must stay in step.
 */
#include "reports/ReportGenerator.h"

#include "model/KSTR_Helpers.h"
#include "reports/ReportTextStore.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// In the order of the generator's check boxes; the tables count from 0, while points and signs
// count from 1.
const QStringList kPointAbbreviations = {"Sol", "Lun", "Mer", "Ven", "Mar",  "Jup", "Sat",
                                         "Ura", "Nep", "Plu", "Nod", "Lil",  "Kir", "Pol",
                                         "Cer", "Pal", "Jun", "Ves", "NodS", "Tie", "Rue"};
const QStringList kSignAbbreviations = {"Ari", "Tau", "Gem", "Can", "Leo", "Vir",
                                        "Lib", "Esc", "Sag", "Cap", "Acu", "Pis"};

QString Id(const QString& a, int r, int b, int c, const QString& text)
{
    // All parts are filled in by a single arg() call, so a percent sign in a name is not taken for
    // a place marker. Id("02", 1, 4, 1, "Venus en Aries") gives "02.01.04.01.Venus en Aries".
    return QStringLiteral("%1.%2.%3.%4.%5").arg(a, PadTwoDigits(r), PadTwoDigits(b), PadTwoDigits(c), text);
}

} // namespace

QString GeneratorPointAbbreviation(int k)
{
    return k >= 1 && k <= 21 ? kPointAbbreviations[k - 1] : QString();
}

QString GeneratorSignAbbreviation(int s) { return s >= 1 && s <= 12 ? kSignAbbreviations[s - 1] : QString(); }

std::vector<GeneratedEntry> BuildGeneratorEntries(const GeneratorChoices& c,
                                                  const std::function<QString(int)>& signName,
                                                  const std::function<QString(int)>& pointName)
{
    std::vector<GeneratedEntry> out;
    // Calls f with the number, from 1, of each flag that is set; flags[3] becomes 4.
    auto each = [](const auto& flags, auto&& f) {
        for (size_t i = 0; i < flags.size(); ++i)
            if (flags[i])
                f(static_cast<int>(i) + 1);
    };
    // Adds one header per repetition and chosen item. Its fourth number is 0, which places it
    // ahead of the conditions sharing its first three numbers.
    auto header = [&](const QString& a, int count, const auto& flags, auto&& name) {
        for (int r = 1; r <= count; ++r)
            each(flags, [&](int n) { out.push_back({Id(a, r, n, 0, name(n)), QString()}); });
    };
    auto house = [](int h) { return QStringLiteral("Casa ") + PadTwoDigits(h); };
    auto houseCondition = [](int h, int s) {
        return QStringLiteral("C%1 = %2").arg(h).arg(GeneratorSignAbbreviation(s));
    };
    auto pointCondition = [](int k, int s) {
        return GeneratorPointAbbreviation(k) + QStringLiteral(" = ") + GeneratorSignAbbreviation(s);
    };
    const QString en = QStringLiteral(" en ");
    if (c.S && c.Variables)
        header(QStringLiteral("01"), c.Seg01, c.Signs, signName);
    if (c.P && c.Variables)
        header(QStringLiteral("02"), c.Seg02, c.Points, pointName);
    if (c.C && c.Variables)
        header(QStringLiteral("03"), c.Seg03, c.Houses, house);
    // The sign comes before the point in the identifier, although the loops run the other way
    // round. Sorting then gathers the points under their sign's header of family 01, which is also
    // why Seg01 sets the repetitions.
    if (c.PS && c.Conditions)
        for (int r = 1; r <= c.Seg01; ++r)
            each(c.Points, [&](int k) {
                each(c.Signs, [&](int s) {
                    out.push_back({Id("01", r, s, k, pointName(k) + en + signName(s)), pointCondition(k, s)});
                });
            });
    if (c.P && c.Conditions)
        for (int r = 1; r <= c.Seg02; ++r)
            each(c.Points, [&](int k) {
                each(c.Signs, [&](int s) {
                    out.push_back({Id("02", r, k, s, pointName(k) + en + signName(s)), pointCondition(k, s)});
                });
            });
    // Shares family 01 and its repetitions with the points in signs. With equal numbers, only the
    // text at the end tells a house from a point.
    if (c.CS && c.Conditions)
        for (int r = 1; r <= c.Seg01; ++r)
            each(c.Houses, [&](int h) {
                each(c.Signs, [&](int s) {
                    out.push_back({Id("01", r, s, h, house(h) + en + signName(s)), houseCondition(h, s)});
                });
            });
    if (c.C && c.Conditions)
        for (int r = 1; r <= c.Seg03; ++r)
            each(c.Houses, [&](int h) {
                each(c.Signs, [&](int s) {
                    out.push_back({Id("03", r, h, s, house(h) + en + signName(s)), houseCondition(h, s)});
                });
            });
    // Comparing as text gives numerical order because the numbers are padded to two digits.
    // Entries with equal identifiers stay in the order they were built.
    std::stable_sort(out.begin(), out.end(), [](const GeneratedEntry& a, const GeneratedEntry& b) {
        return a.Identificador.compare(b.Identificador, Qt::CaseInsensitive) < 0;
    });
    return out;
}

QString GenerateIntoBdt(ReportTextStore& store, const std::vector<GeneratedEntry>& entries)
{
    std::vector<std::pair<QString, BdtValues>> rows;
    for (const GeneratedEntry& e : entries) {
        rows.push_back({QStringLiteral("Variables"),
                        {{"Identificador", e.Identificador},
                         {"Descripcion", QStringLiteral("DESCRIPCION ") + e.Identificador},
                         {"Reporte", QStringLiteral("Texto de Salida para ->") + e.Identificador},
                         {"IsRTF", 1}}});
        // Headers get a variable only; other entries get a second row whose description refers to
        // the variable of the same identifier.
        if (!e.Condicion.isEmpty())
            rows.push_back({QStringLiteral("Condiciones"),
                            {{"Identificador", e.Identificador},
                             {"Descripcion", QStringLiteral("[[v:%1]]").arg(e.Identificador)},
                             {"Condicion", e.Condicion}}});
    }
    store.insertRows(rows);
    // Counted after the insertion and over the whole tables, so rows from earlier runs are
    // included. The file name is filled in with the last arg() call, so a percent sign in it stays
    // as it is.
    return QStringLiteral("%1 variables y %2 condiciones%3generados en %4")
        .arg(store.rowCount(QStringLiteral("Variables")))
        .arg(store.rowCount(QStringLiteral("Condiciones")))
        .arg(QStringLiteral("\r"), QFileInfo(store.currentFile()).fileName());
}

QStringList GeneratorSkeleton(const std::vector<GeneratedEntry>& entries)
{
    QStringList paragraphs;
    for (const GeneratedEntry& e : entries) {
        // Repetitions and item numbers start at 1, so among the numbers "00." occurs only in
        // headers: "01.02.05.00.Leo" is one, "01.10.05.03." begins a condition.
        if (e.Identificador.contains(QLatin1String("00."))) {
            paragraphs << QString() << QStringLiteral("[[v:%1]]").arg(e.Identificador);
        } else {
            paragraphs << QStringLiteral("[[q:%1]]").arg(e.Identificador);
        }
    }
    paragraphs << QString() << QString();
    return paragraphs;
}
