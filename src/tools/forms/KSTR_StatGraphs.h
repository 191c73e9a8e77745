#pragma once

#include "tools/KSTR_AspectStats.h"

#include <QChartView>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <array>
#include <vector>

class QChart;

// The depth the 3-D view starts with, and its bounds: the buttons step it by
// 5 while it is not above 64 (up) or below 6 (down).
constexpr int kGraphDepthStart = 15;
constexpr int kGraphDepthStep = 5;

// One graph of the statistics window: a chart view that reports a double
// click, and a click that did not land on a bar.
class GraphView : public QChartView {
    Q_OBJECT
public:
    explicit GraphView(QWidget* parent = nullptr);
    // A bar was clicked within the press being handled.
    void noteBarClick() { m_barClicked = true; }

signals:
    void doubleClicked();
    void clickedOutsideBars();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool m_barClicked = false;
};

// One panel of the statistics window "TWGraph": its five graphs (houses,
// type, class, angle, items) as bar charts of the values a PanelGraphs
// holds. The values are computed by SignGraphs / AspectGraphs; the panel
// only displays them, laid out as the window lays a panel out: the houses
// graph on the left 40 %, the group graphs in two rows on the rest.
class StatGraphs : public QWidget {
    Q_OBJECT
public:
    // model names the charts ("A" gives ChartAspCasasA ...).
    explicit StatGraphs(QWidget* parent = nullptr, const QString& model = QString());

    // Shows the graphs; titles only with showTitles; solid bars or hatched.
    void showGraphs(const PanelGraphs& graphs, bool showTitles = true, bool solid = true);
    QChart* chart(int k) const; // 0 houses, 1 type, 2 class, 3 angle, 4 items
    GraphView* view(int k) const;
    // Which graphs show: viewBy 0 the group graphs (type, class, angle,
    // items), 1 the houses graph alone, 2 both; withClass false hides the
    // class graph (the type graph then takes its row).
    void setViewBy(int viewBy, bool withClass = true);
    bool graphShown(int k) const;

    // The graph kind shown: the aspect graphs name a clicked house in the
    // houses graph's title.
    void setAspects(bool aspects) { m_aspects = aspects; }
    // The 3-D view and its depth in percent, for the five charts.
    void setThreeD(bool on);
    bool threeD() const { return m_threeD; }
    void setDepthPercent(int percent);
    int depthPercent() const { return m_depth; }
    // The marks written at the bars (GraphMarkText's styles; 6 none) and
    // whether the houses graph shows them too.
    void setLabelStyle(int style, bool housesMarks);
    int labelStyle() const { return m_labelStyle; }
    void setSolid(bool solid);

signals:
    void graphDoubleClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutGraphs();
    void applyLook(int k);
    void housesClicked(int index);

    std::array<GraphView*, 5> m_views{};
    std::array<QStringList, 5> m_shapes; // the shape each chart was built for
    int m_viewBy = 2;
    bool m_withClass = true;
    bool m_titles = true;
    bool m_aspects = false;
    bool m_threeD = false;
    int m_depth = kGraphDepthStart;
    int m_labelStyle = 0;
    bool m_housesMarks = true;
};

// What LayoutStatGraphs reads from the window's choices.
struct StatGraphsLayout {
    bool ThreeD = false;          // "3D:" on "Sí"
    bool Solid = true;            // "solido"
    int Kind = 0;                 // "Gráfico de:" 0 signs, 1 aspects
    int Models = 0;               // "Modelo:" 0 both, 1 A, 2 B
    int ViewBy = 2;               // "Ver por:" 0 groups, 1 signs (houses), 2 both
    bool ModelB = false;          // the two chart models are on (IsAspEclipAsc 1)
    bool OnlyGroupPoints = false; // "Solo P. Grupo"
    int LabelStyle = 0;           // "Ver en Etiqueta:"
};

// The graphs area of the window: panel A above panel B, each taking an equal
// part of the height when both are shown.
class StatGraphsArea : public QWidget {
    Q_OBJECT
public:
    explicit StatGraphsArea(QWidget* parent = nullptr);
    StatGraphs* panel(int m) const { return m_panels[size_t(m)]; }
    // Places the shown panels one below the other.
    void placePanels();

signals:
    void resized();
    void graphDoubleClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::array<StatGraphs*, 2> m_panels{};
};

// Shows, sizes and styles the panels of area as how says.
void LayoutStatGraphs(StatGraphsArea& area, const StatGraphsLayout& how);
// The marks, the bars' brush and the 3-D view of the ten charts.
void StyleStatGraphs(StatGraphsArea& area, const StatGraphsLayout& how);
// The 3-D buttons: the depth of the ten charts grows (up) or shrinks by 5;
// nothing when panel A's houses chart is already above 64 (up) or below 6
// (down). Returns whether it changed.
bool StepStatGraphsDepth(StatGraphsArea& area, bool up);

// A chart of one graph: one bar set per bar (its own colour and label), or
// for several series one set per series over the shared categories.
QChart* MakeGraphChart(const GraphData& data, bool horizontal, bool showTitle, bool solid);

// The 3-D view of a chart (the bars drawn with a top and a side face of
// depthPercent), and the marks written at its bars in labelStyle. Both are
// drawn within the chart, so that printing it and drawing it off screen show
// them too.
void SetGraphLook(QChart* chart, bool threeD, int depthPercent, int labelStyle);

// Where a chart built by MakeGraphChart draws its bars, in the chart's
// coordinates, with their values and names.
struct GraphBarPlace {
    QRectF Front;
    double Value = 0;
    QString Label;
    QBrush Brush;
    QPen Pen;
    bool Horizontal = false;
    int Category = 0; // the bar's category (house, sign, group ...)
    int Set = 0;      // its set in the series
};
std::vector<GraphBarPlace> GraphBarPlaces(const QChart* chart);

// The mark written at a bar in label style (the report window's "Ver en
// Etiqueta:"): 0 the value, 1 the percent of the graph's total, 2 the label,
// 3 label and value, 4 the bar's line of a legend (its value, then its
// label: "Val. y Etiq."), 5 label and percent, 6 none.
QString GraphMarkText(const GraphBar& bar, double total, int labelStyle);

// A graph drawn off screen as the statistics window draws it (MakeGraphChart)
// into a picture of size, white behind it, with the marks of labelStyle and,
// with threeD, in the 3-D view of depthPercent.
QImage GraphPicture(const GraphData& data, bool horizontal, bool showTitle, bool solid, int labelStyle,
                    QSize size, bool threeD = false, int depthPercent = kGraphDepthStart);
