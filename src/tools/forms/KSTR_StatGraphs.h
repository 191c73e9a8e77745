#pragma once

#include "tools/KSTR_AspectStats.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <array>

class QChartView;
class QChart;

// One panel of the statistics window "TWGraph": its five graphs (houses,
// type, class, angle, items) as bar charts of the values a PanelGraphs
// holds. The values are computed by SignGraphs / AspectGraphs; the panel
// only displays them.
class StatGraphs : public QWidget {
    Q_OBJECT
public:
    explicit StatGraphs(QWidget* parent = nullptr);

    // Shows the graphs; titles only with showTitles; solid bars or hatched.
    void showGraphs(const PanelGraphs& graphs, bool showTitles = true, bool solid = true);
    QChart* chart(int k) const; // 0 houses, 1 type, 2 class, 3 angle, 4 items
    // Which graphs show: viewBy 0 the group graphs (type, class, angle,
    // items), 1 the houses graph alone, 2 both; withClass false hides the
    // class graph.
    void setViewBy(int viewBy, bool withClass = true);
    bool graphShown(int k) const;

private:
    std::array<QChartView*, 5> m_views{};
    std::array<QStringList, 5> m_shapes; // the shape each chart was built for
};

// A chart of one graph: one bar set per bar (its own colour and label), or
// for several series one set per series over the shared categories.
QChart* MakeGraphChart(const GraphData& data, bool horizontal, bool showTitle, bool solid);

// The mark written at a bar in label style (the report window's "Ver en
// Etiqueta:"): 0 the value, 1 the percent of the graph's total, 2 the label,
// 3 label and value, 4 value and label, 5 label and percent, 6 none.
QString GraphMarkText(const GraphBar& bar, double total, int labelStyle);

// A graph drawn off screen as the statistics window draws it (MakeGraphChart)
// into a picture of size, white behind it, with the marks of labelStyle.
QImage GraphPicture(const GraphData& data, bool horizontal, bool showTitle, bool solid, int labelStyle,
                    QSize size);
