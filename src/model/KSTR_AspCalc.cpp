#include "model/KSTR_AspCalc.h"

#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_AstroHouses.h"
#include "model/KSTR_Dignity.h"
#include "model/KSTR_Helpers.h"

#include <QSet>
#include <QStringBuilder>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

namespace {

// Texts made once: text(i) for i = 0 .. N - 1.
template <std::size_t N, class Text>
std::array<QString, N> textsOf(Text text)
{
    std::array<QString, N> texts;
    for (std::size_t i = 0; i < N; ++i)
        texts[i] = text(static_cast<int>(i));
    return texts;
}

const std::array<QString, kPointCount>& pointKeys()
{
    static const auto keys = textsOf<kPointCount>([](int i) { return QLatin1Char('p') + PadTwoDigits(i); });
    return keys;
}

const std::array<QString, kCuspCount>& cuspKeys()
{
    static const auto keys = textsOf<kCuspCount>([](int i) { return QLatin1Char('c') + PadTwoDigits(i); });
    return keys;
}

// PadTwoDigits of an element index, made once for the usual indexes.
QString twoDigits(int n)
{
    static const auto texts = textsOf<kPointCount>(PadTwoDigits);
    return n >= 0 && n < kPointCount ? texts[n] : PadTwoDigits(n);
}

// "[n]", made once for the usual definition indexes.
QString bracketed(int n)
{
    const auto text = [](int i) { return QStringLiteral("[%1]").arg(i); };
    static const auto texts = textsOf<64>(text);
    return n >= 0 && n < 64 ? texts[n] : text(n);
}

// The keys of one pair of tags (wheel codes or model letters), made once and
// shared by every entry that names the same pair: tag1 key1 tag2 key2, with
// elements 0-32 the points and 33-44 the cusps.
class KeyTable {
public:
    static constexpr int kElements = kPointCount + kCuspCount;

    KeyTable(QString tag1, QString tag2) : m_tag1(std::move(tag1)), m_tag2(std::move(tag2)) {}

    const QString& key(int element1, int element2)
    {
        QString& key = m_keys[element1 * kElements + element2];
        if (key.isNull())
            key = m_tag1 + elementKey(element1) + m_tag2 + elementKey(element2);
        return key;
    }

    static QString elementKey(int element)
    {
        return element < kPointCount ? pointKeys()[element] : cuspKeys()[element - kPointCount];
    }

private:
    QString m_tag1;
    QString m_tag2;
    std::array<QString, kElements * kElements> m_keys;
};

// The table of a pair of tags. The tables are owned by this function and
// live until the program ends: one per pair of wheels or model met, a few
// dozen at most. Their keys are made on first use; aspects are searched on
// the user-interface thread only, so nothing here is locked.
KeyTable& keyTable(const QString& tag1, const QString& tag2)
{
    static std::map<std::pair<QString, QString>, std::unique_ptr<KeyTable>> tables;
    auto& table = tables[{tag1, tag2}];
    if (!table)
        table = std::make_unique<KeyTable>(tag1, tag2);
    return *table;
}

// Orb classes of a pair under orb type 0.
enum OrbClass { PointPoint, PointCusp, PointCuspIX, CuspCusp, OrbClassCount };

// An active definition with its orb for each orb class.
struct ActiveDefinition {
    int index;
    const TInfoAspecto* def;
    std::array<float, OrbClassCount> orb;
};

std::vector<ActiveDefinition> activeDefinitions(const ChartRules& rules, int orbType, int fixedOrb)
{
    std::vector<ActiveDefinition> defs;
    for (int d = 0; d < static_cast<int>(rules.Definitions.size()); ++d) {
        const TInfoAspecto& def = rules.Definitions[d];
        if (!def.IsActive)
            continue;
        ActiveDefinition a{d, &def, {}};
        switch (orbType) {
        case kOrbTypeSecond: a.orb.fill(def.Orbe2); break;
        case kOrbTypeFixed: a.orb.fill(rules.fixedOrb(fixedOrb)); break;
        default:
            a.orb[PointPoint] = def.Orbe1A;
            a.orb[PointCusp] = def.Orbe1B;
            a.orb[PointCuspIX] = rules.Casa110isItems ? def.Orbe1A : def.Orbe1B;
            a.orb[CuspCusp] = def.Orbe1B;
            break;
        }
        defs.push_back(a);
    }
    return defs;
}

// The two ranges of distances each definition admits under one orb class:
// angle -/+ orb and (360 - angle) -/+ orb. The first 64 definitions are
// also kept in blocks of 8 (unused places admit nothing) that mask() tests
// without branches: random positions would mispredict most of them.
class Bounds {
public:
    void add(double angle, double orb)
    {
        const int k = static_cast<int>(m_all.size());
        m_all.push_back({angle - orb, angle + orb, (360 - angle) - orb, (360 - angle) + orb});
        if (k >= kMaskBits)
            return;
        if (k % kBlock == 0)
            m_blocks.push_back(Block{});
        Block& b = m_blocks.back();
        const Range& r = m_all.back();
        b.lo1[k % kBlock] = r.lo1;
        b.hi1[k % kBlock] = r.hi1;
        b.lo2[k % kBlock] = r.lo2;
        b.hi2[k % kBlock] = r.hi2;
    }
    int size() const { return static_cast<int>(m_all.size()); }
    bool admits(int k, double distance) const
    {
        const Range& r = m_all[k];
        return (r.lo1 <= distance && distance <= r.hi1) || (r.lo2 <= distance && distance <= r.hi2);
    }
    // Bit k set when definition k (of the first 64) admits distance.
    uint64_t mask(double distance) const
    {
        uint64_t bits = 0;
        for (std::size_t n = 0; n < m_blocks.size(); ++n)
            bits |= uint64_t(blockMask(m_blocks[n], distance)) << (n * kBlock);
        return bits;
    }

    static constexpr int kMaskBits = 64;

private:
    static constexpr int kBlock = 8;
    static constexpr double kNone = std::numeric_limits<double>::infinity();
    struct Range {
        double lo1, hi1, lo2, hi2;
    };
    struct Block {
        alignas(32) std::array<double, kBlock> lo1;
        alignas(32) std::array<double, kBlock> hi1;
        alignas(32) std::array<double, kBlock> lo2;
        alignas(32) std::array<double, kBlock> hi2;
        Block()
        {
            lo1.fill(kNone);
            hi1.fill(-kNone);
            lo2.fill(kNone);
            hi2.fill(-kNone);
        }
    };

    static unsigned blockMask(const Block& b, double distance)
    {
#if defined(__SSE2__)
        const __m128d d = _mm_set1_pd(distance);
        unsigned bits = 0;
        for (int k = 0; k < kBlock; k += 2) {
            const __m128d in1 =
                _mm_and_pd(_mm_cmple_pd(_mm_load_pd(&b.lo1[k]), d), _mm_cmple_pd(d, _mm_load_pd(&b.hi1[k])));
            const __m128d in2 =
                _mm_and_pd(_mm_cmple_pd(_mm_load_pd(&b.lo2[k]), d), _mm_cmple_pd(d, _mm_load_pd(&b.hi2[k])));
            bits |= unsigned(_mm_movemask_pd(_mm_or_pd(in1, in2))) << k;
        }
        return bits;
#else
        unsigned bits = 0;
        for (int k = 0; k < kBlock; ++k) {
            const bool in = ((b.lo1[k] <= distance) & (distance <= b.hi1[k])) |
                            ((b.lo2[k] <= distance) & (distance <= b.hi2[k]));
            bits |= unsigned(in) << k;
        }
        return bits;
#endif
    }

    std::vector<Range> m_all;
    std::vector<Block> m_blocks;
};

// Separation, Deviation, Orb and Exactness of an entry from the positions of
// its first and second element.
void measure(TAspecto& a, double angle, double first, double second, float orb)
{
    double separation = std::fabs(NormalizeDeg(second + 360) - NormalizeDeg(first + 360));
    if (separation > 190)
        separation = 360 - separation;
    a.Separation = static_cast<float>(separation);
    // Against the branch the pair is nearer to: a pair 189.5° apart matched
    // by a 165° definition through 360 - 165 deviates 5.5°, not 24.5°.
    const double s = a.Separation;
    a.Deviation = static_cast<float>(std::min(std::fabs(angle - s), std::fabs((360 - angle) - s)));
    a.Orb = orb;
    a.Exactness = orb > 0 ? static_cast<float>(100.0 - double(a.Deviation) / orb * 100.0) : 0.0f;
}

// Positions and shown flags of one side of a search.
struct Side {
    std::array<double, kPointCount> points{};
    std::array<double, kCuspCount> cusps{};
    int pointCount = 0;
    int cuspCount = 0;
};

// With chart, a point the ephemeris could not compute for it takes the
// position NaN, which no distance range admits: it meets nothing.
Side sideOf(const std::vector<TInfoPlanetaAstrologia>& points, const std::vector<TInfoCasaAstrologia>& cusps,
            const TDataRadix* chart = nullptr)
{
    Side s;
    s.pointCount = std::min<int>(static_cast<int>(points.size()), kPointCount);
    s.cuspCount = std::min<int>(static_cast<int>(cusps.size()), kCuspCount);
    for (int i = 0; i < s.pointCount; ++i) {
        const bool missing =
            chart && i < static_cast<int>(chart->Points.size()) && !chart->Points[i].Computed;
        s.points[i] = missing ? std::numeric_limits<double>::quiet_NaN() : points[i].Position;
    }
    for (int c = 0; c < s.cuspCount; ++c)
        s.cusps[c] = cusps[c].Value;
    return s;
}

class AspectSearch {
public:
    AspectSearch(const ChartRules& rules, bool sameWheel, QChar model, int codeA, int codeB,
                 std::vector<TAspecto>& list, int fixedOrb, int orbType)
        : m_rules(rules), m_sameWheel(sameWheel), m_list(list),
          m_defs(activeDefinitions(rules, orbType, fixedOrb)), m_codeA(codeA), m_codeB(codeB)
    {
        const bool models = model == u'e' || model == u'a';
        m_tagA = models ? QString(model) : QString::number(codeA);
        m_tagB = models ? QString(model) : QString::number(codeB);
        m_keysAB = &keyTable(m_tagA, m_tagB);
        m_keysBA = &keyTable(m_tagB, m_tagA);
        for (int c = 0; c < OrbClassCount; ++c) {
            for (const ActiveDefinition& d : m_defs) {
                const double angle = d.def->AspectoValue;
                const double orb = d.orb[c];
                m_bounds[c].add(angle, orb);
            }
        }
    }

    bool hasDefinitions() const { return !m_defs.empty(); }

    // The duplicate test runs against the list (FindAspectByKey) instead of
    // by pair order when the list already holds entries this search could
    // meet, or when "one wheel" is given two different sides.
    void setLiteral(bool literal) { m_literal = literal; }
    bool literal() const { return m_literal; }

    bool listHoldsEntriesOfThisSearch() const
    {
        for (const TAspecto& e : m_list) {
            if (!e.Key.isEmpty() && (e.Key.front() == m_tagA.front() || e.Key.front() == m_tagB.front()))
                return true;
        }
        return false;
    }

    void run(const Side& a, const Side& b)
    {
        constexpr int cusp = kPointCount; // element number of cusp 0
        const bool symmetric = m_sameWheel && !m_literal;
        const auto& itemShown = m_rules.ItemsShown;
        const auto& cuspShown = m_rules.CuspsShown;

        // 1. Points of A x points of B.
        for (int i = 0; i < a.pointCount; ++i) {
            if (!itemShown[i])
                continue;
            for (int j = symmetric ? i + 1 : 0; j < b.pointCount; ++j) {
                if (!itemShown[j] || (m_sameWheel && i == j))
                    continue;
                tryPair({kGroupPointPoint, PointPoint, j, i, b.points[j], a.points[i], m_codeA, m_codeB,
                         m_keysAB, i, j, j, i});
            }
        }
        // 2. Points of A x cusps of B.
        for (int i = 0; i < a.pointCount; ++i) {
            if (!itemShown[i])
                continue;
            for (int c = 0; c < b.cuspCount; ++c) {
                if (!cuspShown[c])
                    continue;
                tryPair({kGroupPointCusp, pointCuspClass(c), i, c, a.points[i], b.cusps[c], m_codeA, m_codeB,
                         m_keysAB, i, cusp + c, i, cusp + c});
            }
        }
        // 3. Points of B x cusps of A, between wheels only.
        if (!m_sameWheel) {
            for (int j = 0; j < b.pointCount; ++j) {
                if (!itemShown[j])
                    continue;
                for (int c = 0; c < a.cuspCount; ++c) {
                    if (!cuspShown[c])
                        continue;
                    tryPair({kGroupOtherPointCusp, pointCuspClass(c), j, c, b.points[j], a.cusps[c], m_codeB,
                             m_codeA, m_keysBA, j, cusp + c, j, cusp + c});
                }
            }
        }
        // 4. Cusps of B x cusps of A.
        for (int c1 = 0; c1 < b.cuspCount; ++c1) {
            if (!cuspShown[c1])
                continue;
            for (int c2 = symmetric ? c1 : 0; c2 < a.cuspCount; ++c2) {
                if (!cuspShown[c2])
                    continue;
                tryPair({kGroupCuspCusp, CuspCusp, c1, c2, b.cusps[c1], a.cusps[c2], m_codeB, m_codeA,
                         m_keysBA, cusp + c1, cusp + c2, cusp + c1, cusp + c2});
            }
        }
    }

private:
    struct Pair {
        int group;
        int orbClass;
        int first, second;          // element indexes
        double posFirst, posSecond; // their positions
        int wheelA, wheelB;
        KeyTable* keys; // the key: keys->key(key1, key2) (elements 0-44)
        int key1, key2;
        int firstElement, secondElement; // elements of First and Second
    };

    int pointCuspClass(int cusp) const { return cusp == 0 || cusp == 9 ? PointCuspIX : PointCusp; }

    void tryPair(const Pair& p)
    {
        const double distance = std::fabs(p.posSecond - p.posFirst);
        const Bounds& bounds = m_bounds[p.orbClass];
        uint64_t mask = bounds.mask(distance);
        if (mask == 0 && bounds.size() <= Bounds::kMaskBits)
            return;
        // Within one wheel a cusp meets itself under every definition that
        // matches: the duplicate test never finds a pair of one element.
        const bool selfPair = m_sameWheel && p.firstElement == p.secondElement;
        for (int k = 0; k < bounds.size(); ++k) {
            if (k < Bounds::kMaskBits) { // the next admitting definition among the first 64
                if (mask == 0) {
                    k = Bounds::kMaskBits - 1;
                    continue;
                }
                k = std::countr_zero(mask);
                mask &= mask - 1;
            } else if (!bounds.admits(k, distance)) {
                continue;
            }
            const ActiveDefinition& d = m_defs[k];
            const QString& key = p.keys->key(p.key1, p.key2);
            if (m_literal && FindAspectByKey(m_sameWheel, key, KeyTable::elementKey(p.firstElement), m_list,
                                             p.group, KeyTable::elementKey(p.secondElement)) >= 0)
                continue;
            TAspecto& a = m_list.emplace_back();
            a.Key = key;
            a.WheelA = p.wheelA;
            a.WheelB = p.wheelB;
            a.Tipo = d.def->Tipo;
            a.Group = p.group;
            a.Definition = d.index;
            a.First = p.first;
            a.Second = p.second;
            measure(a, d.def->AspectoValue, p.posFirst, p.posSecond, d.orb[p.orbClass]);
            // Any later definition would find this entry and be dropped.
            if (!selfPair)
                return;
        }
    }

    const ChartRules& m_rules;
    bool m_sameWheel;
    std::vector<TAspecto>& m_list;
    std::vector<ActiveDefinition> m_defs;
    std::array<Bounds, OrbClassCount> m_bounds; // per orb class, for the definitions of m_defs
    int m_codeA;
    int m_codeB;
    QString m_tagA;
    QString m_tagB;
    KeyTable* m_keysAB = nullptr; // keys naming A's element first
    KeyTable* m_keysBA = nullptr; // keys naming B's element first
    bool m_literal = false;
};

// Puts the entries in the order of their sort values (order: value, entry
// index), keeping the order of equal values and moving each entry once.
template <class Value>
void sortByValues(std::vector<TAspecto>& list, std::vector<std::pair<Value, int>>& order)
{
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TAspecto> sorted;
    sorted.reserve(list.size());
    for (const auto& entry : order)
        sorted.push_back(std::move(list[entry.second]));
    list.swap(sorted);
}

// SortList(list, CompareAspectsBySeparation).
void sortBySeparation(std::vector<TAspecto>& list)
{
    std::vector<std::pair<float, int>> order;
    order.reserve(list.size());
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        order.emplace_back(list[i].Separation, i);
    sortByValues(list, order);
}

// SortList(list, CompareAspectsByKey). Keys of up to 8 ASCII characters
// (all the search makes) are compared as numbers of their characters, which
// orders them as the ordinal comparison does; other keys are compared as
// texts.
void sortByKey(std::vector<TAspecto>& list)
{
    std::vector<std::pair<uint64_t, int>> order;
    order.reserve(list.size());
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const QString& key = list[i].Key;
        uint64_t packed = 0;
        for (int c = 0; c < 8; ++c) {
            const char16_t u = c < key.size() ? key[c].unicode() : 0;
            if (key.size() > 8 || (c < key.size() && (u == 0 || u > 127))) {
                SortList(list, CompareAspectsByKey);
                return;
            }
            packed = packed << 8 | u;
        }
        order.emplace_back(packed, i);
    }
    sortByValues(list, order);
}

// The numbers of a rulers or dispositors text ("04,07"), read without
// building a list: each run of digits between commas is one number; a run
// holding anything else is skipped.
std::vector<int> rulerIndexes(const QString& text)
{
    std::vector<int> indexes;
    int value = 0;
    bool digits = false;
    bool bad = false;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const QChar c = i < text.size() ? text[i] : QChar(u',');
        if (c == u',') {
            if (digits && !bad)
                indexes.push_back(value);
            value = 0;
            digits = bad = false;
        } else if (c >= u'0' && c <= u'9' && value < 100000) {
            value = value * 10 + (c.unicode() - u'0');
            digits = true;
        } else if (c != u' ') {
            bad = true;
        }
    }
    return indexes;
}

// value on the shorter arc between the two ends (both included); ends 180° or
// more apart take the arc through 0°.
bool onShorterArc(double value, double end1, double end2)
{
    const double lo = std::min(end1, end2);
    const double hi = std::max(end1, end2);
    if (hi - lo < 180)
        return lo <= value && value <= hi;
    return value >= hi || value <= lo;
}

// CalcAspects, with the points each chart could not compute left out; a
// model's list is sorted by key unless sortModel is false (a second search
// into the same list sorts both at once: the sort keeps the order of equal
// keys, so the result is the same).
void calcAspects(const ChartRules& rules, bool sameWheel, QChar model, int codeB,
                 const std::vector<TInfoCasaAstrologia>& cuspsA,
                 const std::vector<TInfoCasaAstrologia>& cuspsB,
                 const std::vector<TInfoPlanetaAstrologia>& pointsA,
                 const std::vector<TInfoPlanetaAstrologia>& pointsB, std::vector<TAspecto>& list,
                 int fixedOrb, int orbType, int codeA, const TDataRadix* chartA, const TDataRadix* chartB,
                 bool sortModel = true)
{
    const bool models = model == u'e' || model == u'a';
    if (!models)
        list.clear();

    AspectSearch search(rules, sameWheel, model, codeA, codeB, list, fixedOrb, orbType);
    if (search.hasDefinitions()) {
        // One wheel is searched in one pair order only, which needs both
        // sides to be the same lists.
        const bool oneSide = &pointsA == &pointsB && &cuspsA == &cuspsB;
        search.setLiteral((sameWheel && !oneSide) || search.listHoldsEntriesOfThisSearch());
        search.run(sideOf(pointsA, cuspsA, chartA), sideOf(pointsB, cuspsB, chartB));
    }

    if (!models)
        sortBySeparation(list);
    else if (sortModel)
        sortByKey(list);
}

void copyModel(const std::vector<TInfoPlanetaAstrologia>& display, std::vector<TInfoPlanetaAstrologia>& model)
{
    model.clear();
    model.reserve(display.size());
    for (const TInfoPlanetaAstrologia& e : display) {
        TInfoPlanetaAstrologia copy;
        copy.Index = e.Index;
        copy.Sign = e.Sign;
        copy.Motion = e.Motion;
        copy.House = e.House;
        copy.Position = e.Position;
        model.push_back(copy);
    }
}

} // namespace

QString PointKey(int index)
{
    if (index >= 0 && index < kPointCount)
        return pointKeys()[index];
    return QLatin1Char('p') + PadTwoDigits(index);
}

QString CuspKey(int index)
{
    if (index >= 0 && index < kCuspCount)
        return cuspKeys()[index];
    return QLatin1Char('c') + PadTwoDigits(index);
}

void CalcAspects(const ChartRules& rules, bool sameWheel, QChar model, int codeB,
                 const std::vector<TInfoCasaAstrologia>& cuspsA,
                 const std::vector<TInfoCasaAstrologia>& cuspsB,
                 const std::vector<TInfoPlanetaAstrologia>& pointsA,
                 const std::vector<TInfoPlanetaAstrologia>& pointsB, std::vector<TAspecto>& list,
                 int fixedOrb, int orbType, int codeA)
{
    calcAspects(rules, sameWheel, model, codeB, cuspsA, cuspsB, pointsA, pointsB, list, fixedOrb, orbType,
                codeA, nullptr, nullptr);
}

int FindAspectByKey(bool matchMode, const QString& key, const QString& keyA,
                    const std::vector<TAspecto>& list, int group, const QString& keyB)
{
    for (int index = 0; index < static_cast<int>(list.size()); ++index) {
        const TAspecto& e = list[index];
        if (e.Group != group)
            continue;
        if (!matchMode) {
            if (e.Key == key)
                return index;
            continue;
        }
        if (keyA != keyB && e.Key.contains(keyA) && e.Key.contains(keyB) && !key.isEmpty() &&
            !e.Key.isEmpty() && key.front() == e.Key.front())
            return index;
    }
    return -1;
}

void CalcWheelAspects(const ChartRules& rules, const TDataRadix& chart0, TDataRadix& chartK, int k,
                      int orbMode, int fixedOrb)
{
    int type = chartK.OrbTypeWithin;
    int fixed = chartK.FixedOrbWithin;
    if (orbMode == kOrbModeFixed) {
        type = kOrbTypeFixed;
        fixed = fixedOrb;
    } else if (chartK.AspBetween) {
        type = chartK.OrbTypeBetween;
        fixed = chartK.FixedOrbBetween;
    }
    if (chartK.AspBetween)
        calcAspects(rules, false, u'n', 0, chartK.Cusps, chart0.Cusps, chartK.Display, chart0.Display,
                    chartK.Aspects, fixed, type, k, &chartK, &chart0);
    else
        calcAspects(rules, true, u'n', k, chartK.Cusps, chartK.Cusps, chartK.Display, chartK.Display,
                    chartK.Aspects, fixed, type, k, &chartK, &chartK);
}

void CalcAspectsAllWheels(const ChartRules& rules, const std::vector<std::unique_ptr<TDataRadix>>& charts,
                          int orbMode, int fixedOrb)
{
    if (charts.empty() || !charts[0])
        return;
    TDataRadix& chart0 = *charts[0];
    CalcWheelAspects(rules, chart0, chart0, 0, orbMode, fixedOrb);
    CalcCrossAspects(rules, chart0);
    const int wheels = std::min<int>(static_cast<int>(charts.size()), kRadixCount);
    for (int k = 1; k < wheels; ++k) {
        if (charts[k])
            CalcWheelAspects(rules, chart0, *charts[k], k, orbMode, fixedOrb);
    }
}

DisplayFillers StandardDisplayFillers(int partOfFortuneMode)
{
    DisplayFillers fill;
    fill.FillEcliptic = [partOfFortuneMode](TDataRadix& chart) {
        FillDisplayEcliptic(chart, partOfFortuneMode);
    };
    fill.FillMundane = [](TDataRadix& chart) {
        CalcSemiArcs(chart);
        FillDisplayMundane(chart);
    };
    return fill;
}

void CalcModelAspects(const ChartRules& rules, TDataRadix& chart, const DisplayFillers& fill)
{
    if (fill.FillEcliptic)
        fill.FillEcliptic(chart);
    copyModel(chart.Display, chart.EclipticModel);
    if (fill.FillMundane)
        fill.FillMundane(chart);
    copyModel(chart.Display, chart.MundaneModel);

    BuildRulership(kRulershipEcliptic, chart, chart.EclipticModel, chart.RulesEcliptic, chart.OwnCusps,
                   rules);
    BuildRulership(kRulershipMundane, chart, chart.MundaneModel, chart.RulesMundane, chart.Divisions, rules);

    chart.ModelAspects.clear();
    calcAspects(rules, true, u'e', 0, chart.OwnCusps, chart.OwnCusps, chart.EclipticModel,
                chart.EclipticModel, chart.ModelAspects, chart.FixedOrbWithin, kOrbTypeFirst, 0, &chart,
                &chart, false);
    calcAspects(rules, true, u'a', 0, chart.Divisions, chart.Divisions, chart.MundaneModel,
                chart.MundaneModel, chart.ModelAspects, chart.FixedOrbBetween, kOrbTypeSecond, 0, &chart,
                &chart);
}

void CalcCrossAspects(const ChartRules& rules, TDataRadix& chart)
{
    chart.CrossAspects.clear();
    if (rules.IsAspEclipAsc != 1)
        return;

    QSet<QString> modelKeys;
    modelKeys.reserve(static_cast<qsizetype>(chart.ModelAspects.size()));
    for (const TAspecto& e : chart.ModelAspects)
        modelKeys.insert(e.Key);

    const auto& ecliptic = chart.EclipticModel;
    const auto& mundane = chart.MundaneModel;
    const auto& divisions = chart.Divisions;
    const int points = std::min(static_cast<int>(ecliptic.size()), static_cast<int>(mundane.size()));
    const int cusps = static_cast<int>(divisions.size());
    // A point the ephemeris could not compute takes part in nothing.
    const int computedKnown = static_cast<int>(chart.Points.size());
    const auto isPoint = [&](int x) {
        return x >= 0 && x < points && (x >= computedKnown || chart.Points[x].Computed);
    };
    const auto isCusp = [&](int x) { return x >= 0 && x < cusps; };

    for (const TAspecto& e : chart.ModelAspects) {
        if (!e.Key.contains(QLatin1Char('e')))
            continue;
        QString k0 = e.Key;
        k0.remove(QLatin1Char('e'));
        QString ka = e.Key;
        ka.replace(QLatin1Char('e'), QLatin1Char('a'));
        if (modelKeys.contains(ka))
            continue;
        if (e.Definition < 0 || e.Definition >= static_cast<int>(rules.Definitions.size()))
            continue;
        const int p = e.First;
        const int q = e.Second;
        const float orb = rules.Definitions[e.Definition].Orbe2;
        const bool pointPair = e.Group == kGroupPointPoint;
        if (!pointPair && e.Group != kGroupPointCusp)
            continue;
        if (!isPoint(p) || (pointPair ? !isPoint(q) : !isCusp(q)))
            continue;
        // "<k0>[<definition>]*p"; the ruler, the other element and the
        // matching definition follow.
        const QString head = k0 % bracketed(e.Definition) % u'*' % u'p';
        const double end1 = pointPair ? mundane[q].Position : divisions[q].Value;
        const double end2 = mundane[p].Position;

        const auto test = [&](int r, QChar kind, int x) {
            if (!isPoint(r) || !onShorterArc(mundane[r].Position, end1, end2))
                return;
            const bool toPoint = kind == u'p';
            if (toPoint ? !isPoint(x) : !isCusp(x))
                return;
            const double from = mundane[r].Position;
            const double to = toPoint ? mundane[x].Position : divisions[x].Value;
            const double distance = std::fabs(from - to);
            for (int d = 0; d < static_cast<int>(rules.Definitions.size()); ++d) {
                const TInfoAspecto& def = rules.Definitions[d];
                if (!def.IsActive)
                    continue;
                const double angle = def.AspectoValue;
                const bool match = (angle - orb <= distance && distance <= angle + orb) ||
                                   ((360 - angle) - orb <= distance && distance <= (360 - angle) + orb);
                if (!match)
                    continue;
                TAspecto& a = chart.CrossAspects.emplace_back();
                a.Key = head % twoDigits(r) % kind % twoDigits(x) % bracketed(d);
                a.Tipo = def.Tipo;
                a.Group = toPoint ? kGroupPointPoint : kGroupPointCusp;
                a.Definition = d;
                a.First = r;
                a.Second = x;
                measure(a, angle, from, to, orb);
            }
        };

        if (pointPair) {
            for (int r : rulerIndexes(ecliptic[p].Dispositors))
                test(r, u'p', q);
            for (int r : rulerIndexes(ecliptic[q].Dispositors))
                test(r, u'p', p);
        } else {
            for (int r : rulerIndexes(ecliptic[p].Dispositors))
                test(r, u'c', q);
            for (int r : rulerIndexes(divisions[q].Rulers))
                test(r, u'p', p);
        }
    }
}

double MidpointOf(double a, double b)
{
    return NormalizeDeg((std::fabs(a - b) > 180 ? a + b + 360 : a + b) / 2);
}

void CalcMidpointChart(const ChartRules& rules, TDataRadix& chart0, const TDataRadix& chart1)
{
    chart0.Event.Nombre = chart0.Name + QLatin1Char('/') + chart1.Name;
    chart0.Name = QStringLiteral("Punto Medio");

    const std::size_t points = std::min(chart0.Display.size(), chart1.Display.size());
    for (std::size_t i = 0; i < points; ++i) {
        TInfoPlanetaAstrologia& e = chart0.Display[i];
        e.Position = MidpointOf(e.Position, chart1.Display[i].Position);
        e.DrawPos = e.Position;
        e.Sign = SignOfLongitude(e.Position);
    }
    auto& cusps = chart0.Cusps;
    const int half = kCuspCount / 2;
    if (cusps.size() >= kCuspCount && chart1.Cusps.size() >= kCuspCount) {
        for (int c = 0; c < half; ++c)
            cusps[c].Value = MidpointOf(cusps[c].Value, chart1.Cusps[c].Value);
        for (int c = half; c < kCuspCount; ++c)
            cusps[c].Value = NormalizeDeg(cusps[c - half].Value + 180);
        for (TInfoCasaAstrologia& cusp : cusps)
            cusp.Sign = SignOfLongitude(cusp.Value);
    }
    BuildRulership(kRulershipMain, chart0, chart0.Display, chart0.RulesMain, chart0.Cusps, rules);
}

int CompareAspectsBySeparation(const TAspecto& a, const TAspecto& b)
{
    return a.Separation < b.Separation ? -1 : b.Separation < a.Separation ? 1 : 0;
}

int CompareAspectsByKey(const TAspecto& a, const TAspecto& b)
{
    const int c = QString::compare(a.Key, b.Key, Qt::CaseSensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}
