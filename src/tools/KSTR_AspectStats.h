#pragma once

#include "drawing/DrawContext.h"
#include "drawing/KSTR_ChartTables.h"
#include "model/KSTR_AppOptions.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_Dignity.h"
#include "model/KSTR_Records.h"
#include "tools/KSTR_ProgTable.h"

#include <QChar>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <utility>
#include <vector>

class TDMRdx;

// The aspect table and the statistics of a chart's aspects: the rows of the
// square table (one per shown point, then per shown cusp), the counting of
// one population of aspects into a statistics record (points by sign and
// their sums, aspects by kind, pair, house, definition and point, the
// houses' groups of points) with the table's cells, and what each
// statistics graph shows. All of it is plain computation; the windows only
// display it.

// The statistics of one population of aspects (the ecliptic model "e", the
// mundane model "a", or a chart's drawn aspects).
struct TAspectStats {
    std::array<double, 12> Signs{};               // points and cusps by sign, Aries first (weights)
    std::array<double, 4> Elements{};             // fire (signs 0, 4, 8), earth, air, water
    std::array<double, 4> Groups3{};              // signs 0-2, 3-5, 6-8, 9-11
    std::array<double, 3> Modalities{};           // cardinal (0, 3, 6, 9), fixed, mutable
    std::array<double, 3> Groups4{};              // signs 0-3, 4-7, 8-11
    std::array<int, 3> ByTipo{};                  // aspects by the definition's class 0 "+/-", 1 "+", 2 "-"
    std::array<int, 3> ByPair{};                  // point-point, point-cusp, cusp-cusp
    std::array<std::array<int, 3>, 12> ByHouse{}; // [house 0-11][class]
    std::array<int, kAspectDefinitionCount> ByDefinition{}; // by the definition's Id
    std::array<int, kPointCount> ByPoint{};                 // by point index
    std::array<QStringList, 12> HouseGroups;                // two-digit point numbers of each house
    int Count = 0;                                          // aspects counted
};

// What one population is counted with.
struct StatsInputs {
    const std::vector<TAspecto>* Aspects = nullptr; // the population
    QChar Letter;                                   // key letter ('e', 'a'), null for the drawn aspects
    const std::vector<TInfoPlanetaAstrologia>* Positions =
        nullptr;                                             // the population's positions (House and Sign)
    const std::vector<TInfoCasaAstrologia>* Cusps = nullptr; // the population's cusps
    const std::array<QStringList, kPointCount>* Rules = nullptr; // houses each point rules
    const TParametrosCfgRdx* Setup = nullptr;                    // shown points and cusps
    const DrawContext* Context = nullptr;                        // views, definitions
    const TAppOpciones* Options = nullptr;                       // filters and threshold
    const DignityTables* Weights = nullptr;                      // point and house values and flags
    bool ValueWeights = false; // "Valores": weights from the point matrix and PtoAsp; else every one counts 1
    bool RulerOnce = false;    // "Reg=Ocu ->1": a ruler already in a house group is not added again
    bool Activated = true;     // the main window was activated: the signs are counted
};

// Counts a population. Aspects of a definition Id outside 0-29 or a class
// outside 0-2 are counted in the totals but in no word of that range.
TAspectStats CountAspectStats(const StatsInputs& in);

// The rows of the aspect table: the shown points in point order, then the
// shown cusps, from row 1; headers "p<id>" and "c<id>".
struct AspectTableLayout {
    QStringList Headers;                     // the header of rows (and columns) 1..n
    std::array<int, kPointCount> PointRow{}; // table row of each point, 0 when not shown
    std::array<int, kCuspCount> CuspRow{};   // table row of each cusp, 0 when not shown
    int size() const { return int(Headers.size()); }
};
AspectTableLayout AspectTableRows(const TParametrosCfgRdx& setup);

// The cells of the table for a chart's drawn aspects: (row, column) -> the
// aspect's index in the list. A pair's cell is in the row of the chosen
// chart's member and the column of its partner; within one chart
// (aspBetween false) point-point and point-cusp pairs fill the mirrored cell
// too.
struct AspectCells {
    int Size = 0;           // rows and columns, the headers' included
    std::vector<int> Index; // row-major, -1 for an empty cell
    // The aspect index of a cell, -1 when empty or outside.
    int at(int row, int column) const
    {
        return (row >= 0 && column >= 0 && row < Size && column < Size) ? Index[size_t(row * Size + column)]
                                                                        : -1;
    }
};
AspectCells AspectTableCells(const StatsInputs& in, const AspectTableLayout& layout, bool aspBetween);

// "<chart>: <count> de <size> (<percent>%)" with the percent of counted
// aspects in the list (0 for an empty list), rounded to a whole number.
QString AspectCountCaption(const QString& chartText, int count, int listSize);

// One bar of a statistics graph.
struct GraphBar {
    QString Label;
    double Value = 0;
    int Colour = 0; // Windows value 0x00BBGGRR
};
// One graph: its title and bars; the houses graph of the aspects has three
// series (classes 0-2), the others one.
struct GraphData {
    QString Title;
    std::vector<std::vector<GraphBar>> Series;
    // The names on the category axis, one per bar of a series, where they
    // are not the bars' labels (the twelve signs' bars have none).
    QStringList Categories;
};
// The five graphs of a panel: houses, type, class, angle, items.
struct PanelGraphs {
    GraphData Houses, Type, Class, Angle, Items;
    QString MemoLine; // "+/-:%d, +:%d, -:%d" of the aspect classes
};

// Panels of the statistics window.
enum class GraphPanel { ModelA, ModelB, Prog };

// The sign graphs of a record: the twelve signs, elements, four-sign
// groups, modalities and three-sign groups, coloured with the table's sign
// fill colours; the author mode's labels when authorMode. The twelve signs'
// bars (the houses graph, Pisces first) have no names of their own: the
// axis names each by its sign (signNames, Aries first, followed by a blank).
PanelGraphs SignGraphs(const TAspectStats& stats, GraphPanel panel, const TParametrosCfgRdx& setup, int table,
                       bool authorMode, const QStringList& signNames = {});
// The aspect graphs of a record: classes, pairs, aspects by definition
// (labelled with their angles in whole degrees), points (labelled with
// pointNames, the astrology texts 103 on) and houses.
PanelGraphs AspectGraphs(const TAspectStats& stats, GraphPanel panel, const TParametrosCfgRdx& setup,
                         int table, const std::vector<TInfoAspecto>& definitions,
                         const QStringList& pointNames);

// How the statistics window counts and shows a chart's model panels.
struct ModelGraphChoice {
    bool Signs = true;            // the sign graphs; false: the aspect graphs
    bool ValueWeights = false;    // "Valores": weights from the point matrix
    bool OnlyGroupPoints = false; // "Solo P. Grupo" (sign graphs only)
    bool RulerOnce = false;       // "Reg=Ocu ->1": a ruler and an occupant count once
    bool Activated = true;        // the main window was activated: the signs are counted
    int Table = 0;                // the chart's table of colours (its wheel's CT)
};

// The graphs of panel ModelA (the ecliptic model, key letter 'e') or
// ModelB (the mundane model, 'a') of chart, counted with the chart data
// unit's setup, options, point values and aspect definitions: what the
// statistics window shows and a report's graph pictures draw.
PanelGraphs ModelPanelGraphs(const TDataRadix& chart, GraphPanel panel, const TDMRdx& unit,
                             const DrawContext& context, const ModelGraphChoice& choice);
// What those graphs are counted from (the balance boxes count the same).
StatsInputs ModelStatsInputs(const TDataRadix& chart, GraphPanel panel, const TDMRdx& unit,
                             const DrawContext& context, const ModelGraphChoice& choice);

// Where the printed statistics graphs go in an area of width x height:
// graph 0-4 model A's houses, type, class, angle and items graphs, 5-9 model
// B's. Model A is placed when models is 0 or 1, model B when it is 0 or 2
// and modelB (the ascensional model is configured); with both, A takes the
// top half and B the bottom half. Layout 1 shows each model's houses graph
// alone; layout 0 its type, class, angle and items graphs in quadrants
// (top left, top right, bottom left, bottom right); layout 2 the houses
// graph in the left 40 % and the quadrants in the rest.
struct GraphPlace {
    int Graph = 0;
    QRect Rect; // edges as RectFromEdges
};
std::vector<GraphPlace> ChartPanelRects(int models, int layout, bool modelB, int width, int height);

// The role under which the aspect table's cells name the chart-setup table
// they are painted with.
inline constexpr int kAspectCellTableRole = Qt::UserRole + 1;

// The aspect table on paper (PrintStringGrid): every column, from the
// header row on, so that the printed table keeps its column heads; each
// cell painted as on screen (DrawAspectTableCell) with its own table
// (kAspectCellTableRole, else in's), without selection or highlighting.
PrintedGrid AspectPrintedGrid(const QAbstractItemModel& cells, const TableInputs& in,
                              const TDataRadix* chart);
