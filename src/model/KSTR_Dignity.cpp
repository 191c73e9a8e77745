/*
 * Fills a matrix of dignity codes by chart point and sign, from constant tables or an INI file,
 * and derives rulership from it. Loading and saving share the same section names and keys, and the
 * weight totals are summed separately from both. BuildRulership reads the matrix out of the rules
 * it is given, so that matrix has to be filled first; it turns domicile codes into ruler texts and
 * houses ruled, and compares positions with cusps to find the house a point occupies. Nothing is
 * kept between calls but constants and a cache of house number texts.
 */
#include "model/KSTR_Dignity.h"

#include "model/KSTR_Helpers.h"
#include "platform/IniFile.h"
#include "platform/KestruneError.h"
#include "platform/Numbers.h"

#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Sign indexes.
enum : int { Ari, Tau, Gem, Can, Leo, Vir, Lib, Sco, Sag, Cap, Aqu, Pis };

// One filled cell of the sparse matrix. Cells that no table lists keep the value they had before
// the table was applied.
struct DignityCell {
    int point; // point index
    int sign;  // sign index
    int code;  // dignity code
};

// Table A: modern rulers, detriments (code 2), exaltations (3) and falls (4)
// of the Sun to Pluto, the node and the Part of Fortune.
constexpr DignityCell kTableA[] = {
    {0, Leo, 1},  {0, Aqu, 2},  {0, Ari, 3},  {0, Lib, 4},  {1, Can, 1},  {1, Cap, 2},  {1, Tau, 3},
    {1, Pis, 3},  {1, Vir, 4},  {1, Sco, 4},  {2, Gem, 1},  {2, Vir, 1},  {2, Sag, 2},  {2, Pis, 2},
    {2, Aqu, 3},  {2, Leo, 4},  {3, Tau, 1},  {3, Lib, 1},  {3, Ari, 2},  {3, Sco, 2},  {3, Pis, 3},
    {3, Vir, 4},  {4, Ari, 1},  {4, Lib, 2},  {4, Sco, 3},  {4, Cap, 3},  {4, Tau, 4},  {4, Can, 4},
    {5, Sag, 1},  {5, Gem, 2},  {5, Can, 3},  {5, Cap, 4},  {6, Cap, 1},  {6, Can, 2},  {6, Lib, 3},
    {6, Ari, 4},  {7, Aqu, 1},  {7, Leo, 2},  {7, Sco, 3},  {7, Tau, 4},  {8, Pis, 1},  {8, Vir, 2},
    {8, Leo, 3},  {8, Aqu, 4},  {9, Sco, 1},  {9, Tau, 2},  {9, Aqu, 3},  {9, Leo, 4},  {10, Sag, 1},
    {10, Gem, 2}, {10, Aqu, 3}, {10, Leo, 4}, {20, Vir, 1}, {20, Pis, 2}, {20, Tau, 3}, {20, Sco, 4},
};

// Table B: the Sun to Venus as in table A (kTableBFromA), then the
// traditional double rulerships of Mars, Jupiter and Saturn with their
// detriments.
constexpr int kTableBFromA = 3; // the last point table B takes from table A
// Only domiciles and detriments are listed for points 4 to 6, so in traditional mode these points
// have no exaltation or fall.
constexpr DignityCell kTableB[] = {
    {4, Ari, 1}, {4, Sco, 1}, {4, Tau, 2}, {4, Lib, 2}, {5, Sag, 1}, {5, Pis, 1},
    {5, Gem, 2}, {5, Vir, 2}, {6, Cap, 1}, {6, Aqu, 1}, {6, Can, 2}, {6, Leo, 2},
};

// Writes the listed cells over whatever the matrix holds, so the table applied last wins. The
// default lastPoint is above every point index and lets the whole table through.
template <std::size_t N>
void applyTable(const DignityCell (&table)[N], DignityMatrix& matrix, int lastPoint = kPointCount)
{
    for (const DignityCell& cell : table) {
        if (cell.point <= lastPoint)
            matrix[cell.point][cell.sign] = cell.code;
    }
}

// The section names are part of the file format: renaming one makes the values in existing files
// look missing.
const QString kSectionMat = QStringLiteral("Mat");
const QString kSectionItems = QStringLiteral("PtosItems");
const QString kSectionItemsView = QStringLiteral("PtosItemsView");
const QString kSectionCusp = QStringLiteral("PtosCusp");
const QString kSectionCuspView = QStringLiteral("PtosCuspView");

// Both numbers in the key count from 1, so point 0 in sign 4 is "i1_s5".
QString matKey(int point, int sign) { return QStringLiteral("i%1_s%2").arg(point + 1).arg(sign + 1); }

// The shortest text that reads back as the same single.
QString singleText(float x)
{
    char buffer[32];
    // to_chars ignores the locale and writes no terminating zero, which is why the text length is
    // taken from ptr.
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
    return ec == std::errc() ? QString::fromLatin1(buffer, ptr - buffer) : QStringLiteral("0");
}

// A weight: the key's text read with either separator, the current value
// when the key is missing.
float readWeight(const IniFile& ini, const QString& section, int n, float current)
{
    const QString key = QString::number(n);
    if (!ini.ValueExists(section, key))
        return current;
    const auto value =
        TryStrToFloatAnySep(NormalizeDecimalSeparator(ini.ReadString(section, key, QString())));
    // The range is tested before narrowing: 1e39, for example, is beyond the largest float, about
    // 3.4e38. The error names the file without its directory.
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max())
        throw FormatError(QFileInfo(ini.fileName()).fileName());
    return static_cast<float>(*value);
}

// The text of a house number, made once for houses 1-12.
QString houseText(int h)
{
    // Slot 0 is filled as well, so that a house number indexes the array directly.
    static const std::array<QString, kCuspCount + 1> texts = [] {
        std::array<QString, kCuspCount + 1> t;
        for (int i = 0; i <= kCuspCount; ++i)
            t[i] = QString::number(i);
        return t;
    }();
    return h >= 0 && h <= kCuspCount ? texts[h] : QString::number(h);
}

// A sign index as a matrix column; cusp and display entries normally hold 0-11.
int signColumn(int sign) { return ((sign % kSignCount) + kSignCount) % kSignCount; }

// The orb of the next-cusp rule (see BuildRulership), or NaN when there is none.
float nextCuspOrb(int mode, const TDataRadix& chart, int house, const ChartRules& rules)
{
    // NaN tells occupiedHouse to skip the next-cusp rule; it also keeps front() from being called
    // on an empty vector.
    if (rules.Definitions.empty())
        return std::numeric_limits<float>::quiet_NaN();
    const TInfoAspecto& conjunction = rules.Definitions.front();
    int type = mode == kRulershipEcliptic ? 0 : mode == kRulershipMundane ? 1 : chart.OrbTypeWithin;
    if (type == 1)
        return conjunction.Orbe2;
    if (type == 2)
        return rules.fixedOrb(chart.FixedOrbWithin);
    return rules.Casa110isItems && (house == 9 || house == 12) ? conjunction.Orbe1A : conjunction.Orbe1B;
}

// The house (1-12) a point at position occupies among cusps (see BuildRulership).
int occupiedHouse(int mode, const TDataRadix& chart, float position,
                  const std::vector<TInfoCasaAstrologia>& cusps, const ChartRules& rules)
{
    const int n = static_cast<int>(cusps.size());
    if (n == 0)
        return 1;
    for (int r = 0; r < n; ++r) {
        float f = static_cast<float>(cusps[r].Value);
        float b = static_cast<float>(cusps[(r + 1) % n].Value);
        float e = position;
        // An interval across 0° Aries is unrolled by lifting its small values a full turn. With
        // cusps at 350 and 20 and a point at 5, b becomes 380 and e 365, so the plain comparison
        // below works.
        if (std::fabs(b - f) > 180) {
            for (float* v : {&f, &b, &e}) {
                if (*v < 180)
                    *v += 360;
            }
        }
        // The interval is half open: a point exactly on a cusp belongs to the house that begins
        // there, and two equal cusps enclose nothing.
        if (!(f <= e && e < b))
            continue;
        int house = r + 1;
        if (rules.PlanetaOcupanteConj) {
            const float orb = nextCuspOrb(mode, chart, house, rules);
            // e and b are already unrolled here, so the sum is right across 0° too. With b at 380,
            // e at 378 and an orb of 3, 381 reaches the cusp and the point moves on; the modulo
            // takes the last house to 1.
            if (!std::isnan(orb) && e + orb >= b)
                house = house % n + 1;
        }
        return house;
    }
    // No interval holds the point: the cusp it follows most closely.
    int best = 0;
    // The start value exceeds any possible distance, so the first cusp is taken at once. The
    // strict comparison below then keeps the earliest of equal cusps, which gives house 1 when all
    // are equal.
    double bestDistance = 361;
    for (int r = 0; r < n; ++r) {
        // The distance runs forward from cusp to point: position 10 and cusp 350 give -340, which
        // becomes 20.
        double d = std::fmod(position - cusps[r].Value, 360.0);
        if (d < 0)
            d += 360;
        if (d < bestDistance) {
            bestDistance = d;
            best = r;
        }
    }
    return best + 1;
}

} // namespace

void ClearDignityMatrix(DignityMatrix& matrix)
{
    for (auto& row : matrix)
        row.fill(kDignityNeutral);
}

void ShowDignityMatrix(int mode, DignityMatrix& matrix)
{
    ClearDignityMatrix(matrix);
    if (mode == kDignityModern || mode == kDignityBoth)
        applyTable(kTableA, matrix);
    if (mode == kDignityTraditional || mode == kDignityBoth) {
        // Table A is cut off after point 3 and table B supplies points 4 to 6; in traditional mode
        // the later points stay neutral. In the combined mode this call rewrites equal values, and
        // table B then replaces some codes of table A, such as the 3 of point 4 in Sco, which
        // becomes 1.
        applyTable(kTableA, matrix, kTableBFromA);
        applyTable(kTableB, matrix);
    }
}

void SavePointsMatrixFile(const QString& path, const DignityTables& tables)
{
    IniFile ini(path);
    for (int point = 0; point < kPointCount; ++point) {
        for (int sign = 0; sign < kSignCount; ++sign)
            ini.WriteInteger(kSectionMat, matKey(point, sign), tables.MatDig[point][sign]);
    }
    for (int n = 1; n <= kPointCount; ++n) {
        ini.WriteString(kSectionItems, QString::number(n), singleText(tables.PtosItems[n - 1]));
        ini.WriteBool(kSectionItemsView, QString::number(n), tables.PtosItemsView[n - 1]);
    }
    for (int n = 1; n <= kCuspCount; ++n) {
        ini.WriteString(kSectionCusp, QString::number(n), singleText(tables.PtosCusp[n - 1]));
        ini.WriteBool(kSectionCuspView, QString::number(n), tables.PtosCuspView[n - 1]);
    }
    ini.UpdateFile();
}

// Weights are compared exactly, without a tolerance. The totals are left out because they are
// derived from the weights and flags.
bool SameStoredMatrix(const DignityTables& a, const DignityTables& b)
{
    // (A weight is never NaN: a file's weight that is no finite number is refused.)
    return a.MatDig == b.MatDig && a.PtosItems == b.PtosItems && a.PtosItemsView == b.PtosItemsView &&
           a.PtosCusp == b.PtosCusp && a.PtosCuspView == b.PtosCuspView;
}

void LoadPointsMatrixFile(const QString& path, DignityTables& tables)
{
    const IniFile ini(path);
    // All reading goes into a copy that is assigned only at the end, so an exception from
    // readWeight cannot leave tables half loaded. The copy carries the old totals along, so
    // UpdatePointTotals has to run after a load to bring them up to date.
    DignityTables read = tables;
    // Only the point weights and flags are reset. A file without key 5 thus gives point weight 5
    // the value 0, while house weight 5 keeps its current value.
    read.PtosItems.fill(0);
    read.PtosItemsView.fill(false);
    for (int point = 0; point < kPointCount; ++point) {
        for (int sign = 0; sign < kSignCount; ++sign) {
            int& code = read.MatDig[point][sign];
            code = ini.ReadInteger(kSectionMat, matKey(point, sign), code);
        }
    }
    for (int n = 1; n <= kPointCount; ++n) {
        read.PtosItems[n - 1] = readWeight(ini, kSectionItems, n, read.PtosItems[n - 1]);
        read.PtosItemsView[n - 1] =
            ini.ReadBool(kSectionItemsView, QString::number(n), read.PtosItemsView[n - 1]);
    }
    for (int n = 1; n <= kCuspCount; ++n) {
        read.PtosCusp[n - 1] = readWeight(ini, kSectionCusp, n, read.PtosCusp[n - 1]);
        read.PtosCuspView[n - 1] =
            ini.ReadBool(kSectionCuspView, QString::number(n), read.PtosCuspView[n - 1]);
    }
    tables = read;
}

PointTotalsTexts UpdatePointTotals(DignityTables& tables)
{
    // The sum is built in double and narrowed once at the end, which keeps rounding errors from
    // piling up in float.
    double items = 0;
    for (int n = 0; n < kPointCount; ++n) {
        if (tables.PtosItemsView[n])
            items += tables.PtosItems[n];
    }
    double cusps = 0;
    for (int n = 0; n < kCuspCount; ++n) {
        if (tables.PtosCuspView[n])
            cusps += tables.PtosCusp[n];
    }
    tables.PtosTotalItems = static_cast<float>(items);
    tables.PtosTotalCusp = static_cast<float>(cusps);
    const auto amount = [](double x) { return FloatToFixed(x, 2) + QStringLiteral("   "); };
    // The texts are made from the stored floats, so the labels agree with the totals kept in
    // tables. Counted weights of 1.5 and 2 show as 3.50.
    return {QStringLiteral("Items: ") + amount(tables.PtosTotalItems),
            QStringLiteral("Cuspides: ") + amount(tables.PtosTotalCusp),
            QStringLiteral("Todos: ") + amount(double(tables.PtosTotalItems) + double(tables.PtosTotalCusp))};
}

// Points are visited by rising index, so the text is in index order: with table A, Vir gives
// "02,20". It is empty when no point has its domicile in the sign.
QString RulersOfSign(const DignityMatrix& matrix, int sign)
{
    const int column = signColumn(sign);
    QString text;
    for (int point = 0; point < kPointCount; ++point) {
        if (matrix[point][column] != kDignityDomicile)
            continue;
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += PadTwoDigits(point);
    }
    return text;
}

void BuildRulership(int mode, const TDataRadix& chart, std::vector<TInfoPlanetaAstrologia>& entries,
                    std::array<QStringList, kPointCount>& lists, std::vector<TInfoCasaAstrologia>& cusps,
                    const ChartRules& rules)
{
    const DignityMatrix& matrix = rules.MatDig;
    // The ruler texts are made once per sign here and shared by the points and cusps below.
    std::array<QString, kSignCount> rulers;
    for (int sign = 0; sign < kSignCount; ++sign)
        rulers[sign] = RulersOfSign(matrix, sign);

    // Every list is emptied, including those of points that have no entry in this chart.
    for (QStringList& list : lists)
        list.clear();

    // Co-rulership of the cusps from 27° of their sign.
    for (TInfoCasaAstrologia& cusp : cusps) {
        // The degree within the sign, which relies on Value and Sign agreeing. A cusp at 118.5 in
        // sign 3 gives 28.5, so its CoSign is 4; from sign 11 the next is 0. This has to precede
        // the loop over the points, which reads CoSign.
        const double d = cusp.Value - 30.0 * cusp.Sign;
        cusp.CoSign = !rules.CorregenciaDesde3 || d < 27 ? -1 : (cusp.Sign + 1) % kSignCount;
    }

    // The limit protects the matrix rows and lists, which are sized by kPointCount; entries beyond
    // it are left untouched.
    const int points = std::min<int>(static_cast<int>(entries.size()), kPointCount);
    for (int i = 0; i < points; ++i) {
        // Houses ruled.
        for (int h = 1; h <= static_cast<int>(cusps.size()); ++h) {
            const TInfoCasaAstrologia& cusp = cusps[h - 1];
            // A ruler of the co-sign counts as ruling the house too, whereas the cusp's Rulers
            // text further down is taken from its own sign alone.
            const bool ruled = matrix[i][signColumn(cusp.Sign)] == kDignityDomicile ||
                               (cusp.CoSign >= 0 && matrix[i][signColumn(cusp.CoSign)] == kDignityDomicile);
            if (!ruled)
                continue;
            const QString house = houseText(h);
            if (!lists[i].contains(house))
                lists[i] << house;
        }
        TInfoPlanetaAstrologia& entry = entries[i];
        // The position is narrowed to float like the cusps in occupiedHouse, so a point with the
        // same value as a cusp also compares equal to it.
        entry.House = occupiedHouse(mode, chart, static_cast<float>(entry.Position), cusps, rules);
        entry.Dispositors = rulers[signColumn(entry.Sign)];
    }

    for (TInfoCasaAstrologia& cusp : cusps)
        cusp.Rulers = rulers[signColumn(cusp.Sign)];
}
