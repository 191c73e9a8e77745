/*
 * Counts the aspects, house groups and sign weights of a chart and shapes the results for display
 * as graphs, table cells and a printed grid. ModelPanelGraphs runs the whole chain for one panel:
 * ModelStatsInputs gathers the sources, CountAspectStats tallies them, and SignGraphs or
 * AspectGraphs turns the tallies into series. The aspect table takes its row numbers from
 * AspectTableRows and its contents from AspectTableCells. Counts and table share the filter
 * Counted, so the same inputs select the same aspects in both. StatsInputs holds pointers to its
 * sources, which must outlive its use.
 */
#include "tools/KSTR_AspectStats.h"

#include "drawing/KSTR_AspectDraw.h"
#include "drawing/KSTR_ChartTables.h"
#include "drawing/KSTR_DrawGeometry.h"
#include "drawing/KSTR_Glyphs.h"
#include "model/KSTR_AspCalc.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"
#include "platform/Numbers.h"

#include <QAbstractItemModel>

namespace {

// When the list stands in id order the item is found at its own index; otherwise the whole list is
// searched. An id that is not in the list counts as not shown.
bool Shown(const std::vector<TDataRoot>& list, int id)
{
    if (id >= 0 && id < int(list.size()) && list[size_t(id)].Id == id)
        return list[size_t(id)].Shown;
    for (const TDataRoot& r : list)
        if (r.Id == id)
            return r.Shown;
    return false;
}

// The shown-items and views test of the statistics: the points of a pair
// shown in the chart setup (cusp-cusp pairs are not tested there), then
// both members or one marked in the views.
bool MembersShown(const TAspecto& a, const StatsInputs& in)
{
    const auto ends = AspectEnds(a);
    if (a.Group == kGroupPointPoint) {
        if (!Shown(in.Setup->Items, a.First) || !Shown(in.Setup->Items, a.Second))
            return false;
    } else if (a.Group != kGroupCuspCusp) {
        // In a mixed pair only First is looked up in Items; the Shown flags of Setup->Cusps are
        // not consulted here.
        if (!Shown(in.Setup->Items, a.First))
            return false;
    }
    auto marked = [&](const AspectEnd& e) {
        return e.Cusp ? in.Context->cuspInView(e.Index) : in.Context->itemInView(e.Index);
    };
    // With AspectFilter2 on, both ends must be marked; with it off, one is enough.
    return in.Options->AspectFilter2 ? (marked(ends[0]) && marked(ends[1]))
                                     : (marked(ends[0]) || marked(ends[1]));
}

// The one filter for counts and table cells. A true result also guarantees that the aspect's
// definition exists, which CountAspectStats relies on when it dereferences it.
bool Counted(const TAspecto& a, const StatsInputs& in)
{
    if (!AspectKindAllowed(*in.Options, a.Group) || !MembersShown(a, in))
        return false;
    // An exactness equal to the minimum still passes.
    if (double(in.Options->AspectStrengthMin) > double(a.Exactness))
        return false;
    // A null Letter turns this test off.
    if (!in.Letter.isNull() && !a.Key.contains(in.Letter))
        return false;
    const TInfoAspecto* d = in.Context->definition(a.Definition);
    return d && d->IsActive;
}

// Index into ByPair: 0 for two points, 2 for two cusps, 1 for every other group.
int PairKind(int group) { return group == kGroupPointPoint ? 0 : group == kGroupCuspCusp ? 2 : 1; }

} // namespace

// The order of the steps matters: the house groups must be complete before inHouse is counted from
// them, and inHouse must be ready before the aspects add to ByHouse. The sign sums likewise follow
// the filling of Signs.
TAspectStats CountAspectStats(const StatsInputs& in)
{
    TAspectStats s;
    const auto& positions = *in.Positions;
    // House groups: the occupants, then the rulers.
    for (int p = 0; p < 32 && p < int(positions.size()); ++p) {
        // A point that is hidden or whose house is outside 1 to 12 joins no group. The entries are
        // point numbers as text, turned back into numbers further down.
        const int house = positions[size_t(p)].House;
        if (Shown(in.Setup->Items, p) && house >= 1 && house <= 12)
            s.HouseGroups[size_t(house - 1)] << PadTwoDigits(p);
    }
    if (in.Rules) {
        for (int p = 0; p < kPointCount; ++p) {
            for (const QString& h : (*in.Rules)[size_t(p)]) {
                // A text that is not a number becomes 0 here, and the range test drops it.
                const int house = h.toInt();
                if (house < 1 || house > 12)
                    continue;
                QStringList& group = s.HouseGroups[size_t(house - 1)];
                // With RulerOnce a point already in the group, as occupant or as ruler, is not
                // added again. Without it the point stands there twice, and its aspects then weigh
                // double for that house.
                if (!(in.RulerOnce && group.contains(PadTwoDigits(p))))
                    group << PadTwoDigits(p);
            }
        }
    }
    // Signs.
    if (in.Activated) {
        for (int p = 0; p < kPointCount && p < int(positions.size()); ++p) {
            // A point needs both marks, the one of the context and the one of the weights. Without
            // Weights every point is skipped, so the value read below never goes through a null
            // pointer.
            if (!in.Context->itemInView(p) || !(in.Weights && in.Weights->PtosItemsView[size_t(p)]))
                continue;
            s.Signs[size_t(SignOfLongitude(positions[size_t(p)].Position))] +=
                in.ValueWeights ? in.Weights->PtosItems[size_t(p)] : 1.0;
        }
        // Cusps are optional: a null list adds nothing.
        for (int c = 0; c < kCuspCount && in.Cusps && c < int(in.Cusps->size()); ++c) {
            if (!in.Context->cuspInView(c) || !(in.Weights && in.Weights->PtosCuspView[size_t(c)]))
                continue;
            s.Signs[size_t(SignOfLongitude((*in.Cusps)[size_t(c)].Value))] +=
                in.ValueWeights ? in.Weights->PtosCusp[size_t(c)] : 1.0;
        }
    }
    for (int k = 0; k < 12; ++k) {
        // Each sign falls into one bucket of each grouping. Sign 7 (counted from 0) goes to
        // element 7 % 4 = 3, group 7 / 3 = 2, modality 7 % 3 = 1 and group 7 / 4 = 1. Groups3 thus
        // has four buckets of three neighbouring signs and Groups4 three buckets of four.
        s.Elements[size_t(k % 4)] += s.Signs[size_t(k)];
        s.Groups3[size_t(k / 3)] += s.Signs[size_t(k)];
        s.Modalities[size_t(k % 3)] += s.Signs[size_t(k)];
        s.Groups4[size_t(k / 4)] += s.Signs[size_t(k)];
    }
    // How often each point stands in each house's group.
    std::array<std::array<int, kPointCount>, 12> inHouse{};
    // Repeats are counted on purpose: a point listed twice in a house gets 2 there.
    for (int h = 0; h < 12; ++h)
        for (const QString& entry : s.HouseGroups[size_t(h)]) {
            const int p = entry.toInt();
            if (p >= 0 && p < kPointCount)
                ++inHouse[size_t(h)][size_t(p)];
        }
    // Aspects.
    for (const TAspecto& a : *in.Aspects) {
        if (!Counted(a, in))
            continue;
        const TInfoAspecto& d = *in.Context->definition(a.Definition);
        // Either the points of the definition or a plain 1; every tally of this aspect except
        // Count uses it.
        const int w = in.ValueWeights ? d.PtoAsp : 1;
        // An aspect whose Tipo is outside 0 to 2 is left out of ByTipo and ByHouse, which are
        // indexed by it, but still enters the other tallies.
        const bool tipoOk = d.Tipo >= 0 && d.Tipo <= 2;
        if (tipoOk)
            s.ByTipo[size_t(d.Tipo)] += w;
        s.ByPair[size_t(PairKind(a.Group))] += w;
        if (d.Id >= 0 && d.Id < kAspectDefinitionCount)
            s.ByDefinition[size_t(d.Id)] += w;
        const auto ends = AspectEnds(a);
        // Each end that is a point gets the full weight, so an aspect between two points adds to
        // ByPoint twice.
        for (const AspectEnd& e : ends)
            if (!e.Cusp && e.Index >= 0 && e.Index < kPointCount)
                s.ByPoint[size_t(e.Index)] += w;
        // Counts aspects, not weights, whatever ValueWeights says.
        ++s.Count;
        if (!tipoOk)
            continue;
        auto addPointHouses = [&](int point) {
            if (point < 0 || point >= kPointCount)
                return;
            // The point passes its weight to each house whose group holds it, once per entry. With
            // w = 3 and a point standing twice in the third house, ByHouse[2] grows by 6.
            for (int h = 0; h < 12; ++h)
                s.ByHouse[size_t(h)][size_t(d.Tipo)] += w * inHouse[size_t(h)][size_t(point)];
        };
        auto addCuspHouse = [&](int cusp) {
            // A cusp belongs to the house of its own number, so cusp 0 adds to the first house.
            // Indexes from 12 up have no house and add nothing.
            if (cusp >= 0 && cusp < 12)
                s.ByHouse[size_t(cusp)][size_t(d.Tipo)] += w;
        };
        for (const AspectEnd& e : ends) {
            if (e.Cusp)
                addCuspHouse(e.Index);
            else
                addPointHouses(e.Index);
        }
    }
    return s;
}

AspectTableLayout AspectTableRows(const TParametrosCfgRdx& setup)
{
    // Rows follow the order of the setup lists, points first and cusps after them.
    AspectTableLayout layout;
    for (const TDataRoot& item : setup.Items) {
        if (item.Shown && item.Id >= 0 && item.Id < kPointCount) {
            layout.Headers << QStringLiteral("p%1").arg(item.Id);
            // Taken after the header is appended, so the first shown item gets row 1. Row 0 is the
            // header row, which lets 0 also mean "not in the table".
            layout.PointRow[size_t(item.Id)] = layout.size();
        }
    }
    for (const TDataRoot& cusp : setup.Cusps) {
        if (cusp.Shown && cusp.Id >= 0 && cusp.Id < kCuspCount) {
            layout.Headers << QStringLiteral("c%1").arg(cusp.Id);
            layout.CuspRow[size_t(cusp.Id)] = layout.size();
        }
    }
    return layout;
}

AspectCells AspectTableCells(const StatsInputs& in, const AspectTableLayout& layout, bool aspBetween)
{
    AspectCells cells;
    // One more than the items, for the header row and column. The cells lie row after row in a
    // flat array, and -1 marks a cell without an aspect.
    cells.Size = layout.size() + 1;
    cells.Index.assign(size_t(cells.Size) * size_t(cells.Size), -1);
    const auto& aspects = *in.Aspects;
    auto rowOf = [&](const AspectEnd& e) {
        if (e.Cusp)
            return (e.Index >= 0 && e.Index < kCuspCount) ? layout.CuspRow[size_t(e.Index)] : 0;
        return (e.Index >= 0 && e.Index < kPointCount) ? layout.PointRow[size_t(e.Index)] : 0;
    };
    for (size_t i = 0; i < aspects.size(); ++i) {
        const TAspecto& a = aspects[i];
        if (!Counted(a, in))
            continue;
        const auto ends = AspectEnds(a);
        // ends[0] is First, ends[1] Second.
        int row = rowOf(ends[1]), column = rowOf(ends[0]);
        if (a.Group == kGroupPointCusp)
            std::swap(row, column);
        // An end without a row of its own, such as a hidden cusp, leaves the aspect out of the
        // table.
        if (row <= 0 || column <= 0)
            continue;
        // The stored number is the position in the full aspect list, not among the counted ones.
        // If two counted aspects share a cell, the later one replaces the earlier.
        cells.Index[size_t(row * cells.Size + column)] = int(i);
        // Without aspBetween these two groups also fill the mirrored cell. In a table of Size 4,
        // row 3 and column 1 give index 13, and the mirror is 1 * 4 + 3 = 7.
        if (!aspBetween && (a.Group == kGroupPointPoint || a.Group == kGroupPointCusp))
            cells.Index[size_t(column * cells.Size + row)] = int(i);
    }
    return cells;
}

QString AspectCountCaption(const QString& chartText, int count, int listSize)
{
    // An empty list gives 0 percent instead of a division by zero; 1 of 4 gives 25.
    const double percent = listSize > 0 ? count * 100.0 / listSize : 0.0;
    return QStringLiteral("%1: %2 de %3 (%4%)")
        .arg(chartText)
        .arg(count)
        .arg(listSize)
        .arg(FloatToFixed(percent, 0));
}

namespace {

const char* PanelSuffix(GraphPanel panel)
{
    switch (panel) {
    case GraphPanel::ModelA: return "Modelo A";
    case GraphPanel::ModelB: return "Modelo B";
    default: return "Prog";
    }
}

// Indexed by Tipo, 0 to 2, in the same order as the labels "+/-", "+" and "-" in AspectGraphs.
constexpr std::array<int, 3> kClassColours = {12632256, 16744448, 2237183};

} // namespace

PanelGraphs SignGraphs(const TAspectStats& stats, GraphPanel panel, const TParametrosCfgRdx& setup, int table,
                       bool authorMode, const QStringList& signNames)
{
    const QString suffix = QString::fromLatin1(PanelSuffix(panel));
    auto colour = [&](int k) { return GetSignFillColor(setup, table, k); };
    PanelGraphs g;
    g.Houses.Title = QStringLiteral("Signos ") + suffix;
    g.Houses.Series.resize(1);
    // Runs from the last sign to the first. Values and category names are added in the same turn,
    // so they stay paired in the reversed order.
    for (int k = 11; k >= 0; --k) {
        g.Houses.Series[0].push_back({QString(), stats.Signs[size_t(k)], colour(k)});
        if (!signNames.isEmpty())
            g.Houses.Categories << signNames.value(k) + QLatin1Char(' ');
    }
    // A bucket takes the colour of the sign with the same number, and one without a label gets an
    // empty text.
    auto fill = [&](GraphData& data, const QString& title, const auto& values, const QStringList& labels) {
        data.Title = title;
        data.Series.resize(1);
        for (size_t k = 0; k < values.size(); ++k)
            data.Series[0].push_back({labels.value(int(k)), values[k], colour(int(k))});
    };
    // The labels must follow the bucket order of CountAspectStats. authorMode changes the words
    // only, not the values.
    fill(g.Type, QStringLiteral("Elementos ") + suffix, stats.Elements,
         authorMode ? QStringList{"Eje", "Pra", "Int", "Rec"} : QStringList{"Fue", "Tie", "Air", "Agu"});
    // Groups4 has three buckets and so three labels; Groups3, below, has four.
    fill(g.Class, QStringLiteral("Solo ") + suffix, stats.Groups4, QStringList{"Per", "Soc", "Tra"});
    fill(g.Angle, QStringLiteral("Naturaleza ") + suffix, stats.Modalities,
         authorMode ? QStringList{"Lid", "Aut", "Seg"} : QStringList{"Car", "Fij", "Mut"});
    fill(g.Items, QStringLiteral("Grupo ") + suffix, stats.Groups3, QStringList{"Per", "Fam", "Soc", "Tra"});
    return g;
}

PanelGraphs AspectGraphs(const TAspectStats& stats, GraphPanel panel, const TParametrosCfgRdx& setup,
                         int table, const std::vector<TInfoAspecto>& definitions,
                         const QStringList& pointNames)
{
    const QString suffix = QString::fromLatin1(PanelSuffix(panel));
    PanelGraphs g;
    g.Houses.Title = panel == GraphPanel::Prog ? QString() : QStringLiteral("Casas ") + suffix;
    g.Houses.Series.resize(3);
    const QString classLabels[] = {QStringLiteral("+/-"), QStringLiteral("+"), QStringLiteral("-")};
    // Builds three series, one per class, each with twelve values in house order.
    for (int h = 0; h < 12; ++h)
        for (int j = 0; j < 3; ++j)
            g.Houses.Series[size_t(j)].push_back(
                {classLabels[j], double(stats.ByHouse[size_t(h)][size_t(j)]), kClassColours[size_t(j)]});
    g.Type.Title = QStringLiteral("Tipo ") + suffix;
    g.Type.Series.resize(1);
    const QString typeLabels[] = {QStringLiteral("(+/-)"), QStringLiteral("(+)"), QStringLiteral("(-)")};
    for (int j = 0; j < 3; ++j)
        g.Type.Series[0].push_back(
            {typeLabels[j], double(stats.ByTipo[size_t(j)]), kClassColours[size_t(j)]});
    g.Class.Title = QStringLiteral("Clase ") + suffix;
    g.Class.Series.resize(1);
    const std::pair<const char*, int> pairs[] = {{"II", 33023}, {"IC", 16756952}, {"CI", 16767889}};
    // Pair kinds without aspects are left out here, while the Type graph above keeps its zero
    // values.
    for (int j = 0; j < 3; ++j)
        if (stats.ByPair[size_t(j)] != 0)
            g.Class.Series[0].push_back(
                {QString::fromLatin1(pairs[j].first), double(stats.ByPair[size_t(j)]), pairs[j].second});
    g.Angle.Title = QStringLiteral("Aspectos ") + suffix;
    g.Angle.Series.resize(1);
    // The aspects by their angles in whole degrees.
    for (int d = 0; d < kAspectDefinitionCount; ++d) {
        // ByDefinition is indexed by definition id but definitions by position, so the list must
        // stand in id order for labels and colours to match.
        if (stats.ByDefinition[size_t(d)] <= 0 || d >= int(definitions.size()))
            continue;
        const TInfoAspecto& def = definitions[size_t(d)];
        // The label is the angle cut to whole degrees, so 22.5 reads "22". The clamp is needed
        // because ByDefinition also counts aspects whose Tipo has no colour.
        g.Angle.Series[0].push_back({QString::number(Trunc(def.AspectoValue)),
                                     double(stats.ByDefinition[size_t(d)]),
                                     kClassColours[size_t(std::clamp(def.Tipo, 0, 2))]});
    }
    g.Items.Title = QStringLiteral("Items ") + suffix;
    g.Items.Series.resize(1);
    // The points by their names.
    for (int p = 0; p < 32; ++p)
        if (stats.ByPoint[size_t(p)] > 0)
            g.Items.Series[0].push_back(
                {pointNames.value(p), double(stats.ByPoint[size_t(p)]), GetObjectColor(setup, table, p)});
    g.MemoLine =
        QStringLiteral("+/-:%1, +:%2, -:%3").arg(stats.ByTipo[0]).arg(stats.ByTipo[1]).arg(stats.ByTipo[2]);
    return g;
}

std::vector<GraphPlace> ChartPanelRects(int models, int layout, bool modelB, int width, int height)
{
    // models chooses what is placed: 0 both, 1 only A, 2 only B. B also needs modelB, so 2 without
    // it gives an empty list.
    const bool placeA = models == 0 || models == 1;
    const bool placeB = modelB && (models == 0 || models == 2);
    std::vector<GraphPlace> places;
    auto place = [&](int first, int left, int top, int right, int bottom) {
        // Turns edges into position and size. Neighbouring areas can then share an edge value
        // without overlapping, since a QRect of width r - l ends at pixel r - 1.
        const auto E = [](int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); };
        // Layout 1 gives the whole area to the first graph, layout 2 puts that graph beside the
        // four others, and any other value places just the four.
        if (layout == 1) {
            places.push_back({first, E(left, top, right, bottom)});
            return;
        }
        if (layout == 2) {
            // The first graph takes the left 40 percent. In an area 1000 wide it covers 0 to 400,
            // and the four others split the rest at 400 + 300 = 700.
            const int houses = left + int(Trunc((right - left) * 0.4));
            places.push_back({first, E(left, top, houses, bottom)});
            left = houses;
        }
        const int midX = left + (right - left) / 2;
        const int midY = top + (bottom - top) / 2;
        places.push_back({first + 1, E(left, top, midX, midY)});
        places.push_back({first + 2, E(midX, top, right, midY)});
        places.push_back({first + 3, E(left, midY, midX, bottom)});
        places.push_back({first + 4, E(midX, midY, right, bottom)});
    };
    if (placeA && placeB) {
        // The second block starts where the first ends, so an odd height leaves no gap: 601 splits
        // into 0 to 300 and 300 to 601. Its graphs are numbered from 5, after the 0 to 4 of the
        // first.
        place(0, 0, 0, width, height / 2);
        place(5, 0, height / 2, width, height);
    } else if (placeA) {
        place(0, 0, 0, width, height);
    } else if (placeB) {
        place(5, 0, 0, width, height);
    }
    return places;
}

PrintedGrid AspectPrintedGrid(const QAbstractItemModel& cells, const TableInputs& in, const TDataRadix* chart)
{
    PrintedGrid grid;
    grid.Cells = &cells;
    grid.FirstRow = 0;
    grid.Shown.assign(size_t(cells.columnCount()), true);
    // The function keeps a copy of in but only a reference to cells and the plain chart pointer,
    // so the model, the chart and whatever in points to must live as long as the grid is painted.
    grid.PaintCell = [in, chart, &cells](Canvas& canvas, const QRect& cell, int column, int row,
                                         const QString& text) {
        // Without setup, options or context the cell is left unpainted.
        if (!in.Setup || !in.Options || !in.Context)
            return;
        // A cell names its own table (the headers their charts'); a model
        // that names none paints with the given one.
        TableInputs own = in;
        const QVariant table = cells.index(row, column).data(kAspectCellTableRole);
        if (table.isValid())
            own.Table = table.toInt();
        DrawAspectTableCell(canvas, own, cell, text, row == 0 || column == 0, chart, CellState{});
    };
    return grid;
}

StatsInputs ModelStatsInputs(const TDataRadix& chart, GraphPanel panel, const TDMRdx& unit,
                             const DrawContext& context, const ModelGraphChoice& choice)
{
    // Any panel other than ModelB, Prog included, takes the ecliptic sources.
    const bool mundane = panel == GraphPanel::ModelB;
    StatsInputs in;
    // Both models read their aspects from the same ModelAspects list; this letter, looked for in
    // each aspect's Key by Counted, picks out those of the panel.
    in.Letter = mundane ? QLatin1Char('a') : QLatin1Char('e');
    in.Aspects = &chart.ModelAspects;
    in.Positions = mundane ? &chart.MundaneModel : &chart.EclipticModel;
    in.Cusps = mundane ? &chart.Divisions : &chart.OwnCusps;
    in.Rules = mundane ? &chart.RulesMundane : &chart.RulesEcliptic;
    in.Setup = &unit.ParametrosCfgRdx;
    in.Context = &context;
    in.Options = &unit.AppOpcionesCurrent;
    in.Weights = &unit.Dignity;
    in.Activated = choice.Activated;
    in.ValueWeights = choice.ValueWeights;
    in.RulerOnce = choice.RulerOnce;
    return in;
}

PanelGraphs ModelPanelGraphs(const TDataRadix& chart, GraphPanel panel, const TDMRdx& unit,
                             const DrawContext& context, const ModelGraphChoice& choice)
{
    const TAspectStats stats = CountAspectStats(ModelStatsInputs(chart, panel, unit, context, choice));
    const int table = choice.Table;
    // Either the sign graphs or the aspect graphs are built, from the same tallies. The sign
    // graphs have values only when choice.Activated is set, since CountAspectStats fills Signs
    // under that condition.
    if (choice.Signs) {
        QStringList signNames;
        for (int k = 0; k < kSignCount; ++k)
            signNames << GetLangText(91 + k);
        return SignGraphs(stats, panel, unit.ParametrosCfgRdx, table, unit.AppOpcionesCurrent.AuthorMode,
                          signNames);
    }
    QStringList pointNames;
    // The names are collected in point order because AspectGraphs looks them up by point index.
    for (int i = 0; i < kPointCount; ++i)
        pointNames << GetLangText(103 + i);
    return AspectGraphs(stats, panel, unit.ParametrosCfgRdx, table, unit.InfoAspectos, pointNames);
}
