#include "tools/forms/KSTR_StatGraphs.h"

#include "drawing/Canvas.h"
#include "platform/CommandGuard.h"
#include "platform/Numbers.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsItem>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// A step for the value axis of counts: whole numbers, about five ticks.
int WholeStep(double top)
{
    const int steps[] = {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000};
    for (int step : steps) {
        if (top / step <= 4)
            return step;
    }
    return int(std::ceil(top / 4));
}

bool AllWhole(const GraphData& data)
{
    for (const auto& bars : data.Series)
        for (const GraphBar& bar : bars)
            if (bar.Value != std::floor(bar.Value))
                return false;
    return true;
}

// The value axis from 0 to a little above the highest bar: whole-number
// ticks for counts, plain numbers for weighted sums.
void ShapeValueAxis(QValueAxis* axis, double top, bool whole)
{
    if (whole) {
        const int step = WholeStep(std::max(top, 1.0) * 1.05);
        const int end = std::max(step, (int(std::ceil(std::max(top, 1.0) * 1.05)) + step - 1) / step * step);
        axis->setRange(0, end);
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setTickInterval(step);
        axis->setLabelFormat(QStringLiteral("%d"));
    } else {
        axis->setTickType(QValueAxis::TicksFixed);
        axis->setRange(0, top > 0 ? top * 1.15 : 1);
        axis->setTickCount(5);
        axis->setLabelFormat(QStringLiteral("%.1f"));
    }
}

} // namespace

QChart* MakeGraphChart(const GraphData& data, bool horizontal, bool showTitle, bool solid)
{
    auto* chart = new QChart;
    chart->setTitle(showTitle ? data.Title : QString());
    chart->legend()->setVisible(false);
    chart->setMargins(QMargins(2, 2, 2, 2));
    auto brushOf = [&](int colour) {
        return QBrush(ColorFromWin(colour), solid ? Qt::SolidPattern : Qt::FDiagPattern);
    };
    QStringList categories;
    double top = 0;
    QAbstractBarSeries* series = nullptr;
    if (data.Series.size() == 1) {
        // One set per bar, stacked over its own category only, so that each
        // bar has its colour and its name stands on the category axis; the
        // value is written on the bar.
        series = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries)
                            : static_cast<QAbstractBarSeries*>(new QStackedBarSeries);
        const auto& bars = data.Series[0];
        for (size_t i = 0; i < bars.size(); ++i)
            categories << (i < size_t(data.Categories.size()) ? data.Categories[qsizetype(i)]
                           : bars[i].Label.isEmpty()          ? QString::number(i + 1)
                                                              : bars[i].Label);
        for (size_t i = 0; i < bars.size(); ++i) {
            auto* set = new QBarSet(bars[i].Label);
            for (size_t j = 0; j < bars.size(); ++j)
                *set << (i == j ? bars[i].Value : 0.0);
            set->setBrush(brushOf(bars[i].Colour));
            set->setPen(QPen(ColorFromWin(bars[i].Colour).darker(130)));
            set->setLabelColor(Qt::black);
            series->append(set);
            top = std::max(top, bars[i].Value);
        }
        series->setBarWidth(0.7);
    } else {
        series = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                            : static_cast<QAbstractBarSeries*>(new QBarSeries);
        for (const auto& bars : data.Series) {
            if (bars.empty())
                continue;
            auto* set = new QBarSet(bars.front().Label);
            for (const GraphBar& bar : bars) {
                *set << bar.Value;
                top = std::max(top, bar.Value);
            }
            set->setBrush(brushOf(bars.front().Colour));
            set->setLabelColor(Qt::black);
            series->append(set);
        }
        // The houses, as an astrologer numbers them, each followed by a blank.
        static const char* roman[] = {"I",   "II",   "III", "IV", "V",  "VI",
                                      "VII", "VIII", "IX",  "X",  "XI", "XII"};
        for (size_t i = 0; i < data.Series.front().size(); ++i)
            categories << (i < size_t(data.Categories.size()) ? data.Categories[qsizetype(i)]
                           : i < 12 ? QString::fromLatin1(roman[i]) + QLatin1Char(' ')
                                    : QString::number(i + 1));
        chart->legend()->setVisible(true);
    }
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    chart->addSeries(series);
    auto* categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(categories);
    // The names whole: the graphs are sized so that they fit.
    categoryAxis->setTruncateLabels(false);
    auto* valueAxis = new QValueAxis;
    ShapeValueAxis(valueAxis, top, AllWhole(data));
    // Small labels, so that the twelve signs and the value ticks all find
    // room in the window's small graphs.
    QFont labels = categoryAxis->labelsFont();
    labels.setPointSize(7);
    categoryAxis->setLabelsFont(labels);
    valueAxis->setLabelsFont(labels);
    QFont values = series->barSets().isEmpty() ? labels : series->barSets().front()->labelFont();
    values.setPointSize(7);
    for (QBarSet* set : series->barSets())
        set->setLabelFont(values);
    if (!horizontal && categories.size() > 8) {
        // Many columns (the points): smaller names.
        labels.setPointSize(categories.size() > 12 ? 5 : 6);
        categoryAxis->setLabelsFont(labels);
    }
    // Bars without names of their own or on the axis leave the axis unnamed.
    const bool named = data.Series.size() != 1 || !data.Categories.isEmpty() ||
                       std::any_of(data.Series[0].begin(), data.Series[0].end(),
                                   [](const GraphBar& bar) { return !bar.Label.isEmpty(); });
    categoryAxis->setLabelsVisible(named);
    chart->addAxis(categoryAxis, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(valueAxis, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categoryAxis);
    series->attachAxis(valueAxis);
    return chart;
}

namespace {

// The shape of a graph: its bars' labels and colours per series. A graph of
// the same shape only takes the new values.
QStringList ShapeOf(const GraphData& data, bool showTitles, bool solid)
{
    QStringList shape = {showTitles ? data.Title : QString(),
                         solid ? QStringLiteral("s") : QStringLiteral("h")};
    for (const auto& bars : data.Series) {
        shape << QStringLiteral("|");
        for (const GraphBar& bar : bars)
            shape << bar.Label + u'#' + QString::number(bar.Colour);
    }
    shape << QStringLiteral("|") << data.Categories;
    return shape;
}

// Puts the values into a chart built by MakeGraphChart for the same shape.
void UpdateValues(QChart* chart, const GraphData& data)
{
    auto* series = qobject_cast<QAbstractBarSeries*>(chart->series().value(0));
    if (!series)
        return;
    const QList<QBarSet*> sets = series->barSets();
    double top = 0;
    if (data.Series.size() == 1) {
        // Each bar's set holds its value at its own category.
        for (int i = 0; i < sets.size() && i < int(data.Series[0].size()); ++i) {
            sets[i]->replace(i, data.Series[0][size_t(i)].Value);
            top = std::max(top, data.Series[0][size_t(i)].Value);
        }
    } else {
        int s = 0;
        for (const auto& bars : data.Series) {
            if (bars.empty() || s >= sets.size())
                continue;
            for (int i = 0; i < int(bars.size()); ++i) {
                sets[s]->replace(i, bars[size_t(i)].Value);
                top = std::max(top, bars[size_t(i)].Value);
            }
            ++s;
        }
    }
    for (QAbstractAxis* axis : chart->axes())
        if (auto* value = qobject_cast<QValueAxis*>(axis))
            ShapeValueAxis(value, top, AllWhole(data));
}

// A chart's title, shown only with the titles on.
void setGraphTitle(QChart* chart, const QString& title, bool shown)
{
    chart->setTitle(shown ? title : QString());
}

// The houses as an astrologer numbers them.
QString HouseNumeral(int index)
{
    static const char* roman[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    return index >= 0 && index < 12 ? QString::fromLatin1(roman[index]) : QString::number(index + 1);
}

// The depth of the 3-D view in pixels for a percentage.
int DepthPixels(int percent) { return std::max(0, int(std::lround(percent * 0.4))); }

const char* const kThreeD = "graphThreeD";
const char* const kDepth = "graphDepth";
const char* const kLabelStyle = "graphLabelStyle";

// The font of the marks: the face the category axis writes the bars' names
// in (the aspects' glyphs), 9 pixels high.
QFont MarksFont(const QChart* chart)
{
    QFont font;
    for (QAbstractAxis* axis : chart->axes())
        if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis))
            font = categories->labelsFont();
    font.setPixelSize(9);
    return font;
}

// The widest and the highest mark of labelStyle (1-5) at the bars of chart.
QSizeF MarksExtent(const QChart* chart, int labelStyle)
{
    auto* series = qobject_cast<QAbstractBarSeries*>(chart->series().value(0));
    if (!series || labelStyle <= 0 || labelStyle >= 6)
        return {};
    double total = 0;
    for (const QBarSet* set : series->barSets())
        for (int i = 0; i < set->count(); ++i)
            total += std::max(0.0, set->at(i));
    const QFontMetricsF metrics(MarksFont(chart));
    QSizeF extent;
    for (const QBarSet* set : series->barSets())
        for (int i = 0; i < set->count(); ++i) {
            if (set->at(i) <= 0)
                continue;
            const QString text = GraphMarkText(GraphBar{set->label(), set->at(i), 0}, total, labelStyle);
            extent = extent.expandedTo(QSizeF(metrics.horizontalAdvance(text), metrics.height()));
        }
    return extent;
}

// What a chart draws besides its bars: below them the depth of the 3-D
// view, above them the marks.
class GraphLayer : public QGraphicsItem {
public:
    enum Kind { Depth, Marks };
    GraphLayer(QChart* chart, Kind kind) : QGraphicsItem(chart), m_chart(chart), m_kind(kind)
    {
        // Between the axes (3) and the bars (4), or above the bars and
        // below the legend (5).
        setZValue(kind == Depth ? 3.5 : 4.5);
        setAcceptedMouseButtons(Qt::NoButton);
        setData(0, int(kind));
    }
    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), m_chart->size()); }
    void resized() { prepareGeometryChange(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        const bool threeD = m_chart->property(kThreeD).toBool();
        const int d = threeD ? DepthPixels(m_chart->property(kDepth).toInt()) : 0;
        std::vector<GraphBarPlace> places = GraphBarPlaces(m_chart);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        if (m_kind == Depth)
            paintDepth(*painter, places, d);
        else
            paintMarks(*painter, places, d);
        painter->restore();
    }

private:
    static void paintDepth(QPainter& painter, std::vector<GraphBarPlace>& places, int d)
    {
        if (d <= 0)
            return;
        // From the back to the front: the bars on the left and, among bars
        // one above the other, the lower ones first.
        std::sort(places.begin(), places.end(), [](const GraphBarPlace& a, const GraphBarPlace& b) {
            if (a.Front.left() != b.Front.left())
                return a.Front.left() < b.Front.left();
            return a.Front.bottom() > b.Front.bottom();
        });
        const QPointF back(d, -d);
        for (const GraphBarPlace& bar : places) {
            const QRectF& f = bar.Front;
            const QColor colour = bar.Brush.color();
            painter.setPen(QPen(colour.darker(150), 0));
            painter.setBrush(QBrush(colour.lighter(125), bar.Brush.style()));
            painter.drawPolygon(
                QPolygonF({f.topLeft(), f.topLeft() + back, f.topRight() + back, f.topRight()}));
            painter.setBrush(QBrush(colour.darker(140), bar.Brush.style()));
            painter.drawPolygon(
                QPolygonF({f.topRight(), f.topRight() + back, f.bottomRight() + back, f.bottomRight()}));
        }
        // The fronts hide what lies behind them, also through hatching.
        for (const GraphBarPlace& bar : places)
            painter.fillRect(bar.Front, Qt::white);
    }

    void paintMarks(QPainter& painter, const std::vector<GraphBarPlace>& places, int d) const
    {
        const int style = m_chart->property(kLabelStyle).toInt();
        // Style 0 is the series' own value labels.
        if (style <= 0 || style >= 6)
            return;
        double total = 0;
        for (const GraphBarPlace& bar : places)
            total += bar.Value;
        const QFont font = MarksFont(m_chart);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QFontMetricsF metrics(font);
        for (const GraphBarPlace& bar : places) {
            const QString text = GraphMarkText(GraphBar{bar.Label, bar.Value, 0}, total, style);
            if (text.isEmpty())
                continue;
            const QRectF box = metrics.boundingRect(text);
            const QPointF at =
                bar.Horizontal
                    ? QPointF(bar.Front.right() + d + 3, bar.Front.center().y() - d / 2.0 + box.height() / 3)
                    : QPointF(bar.Front.center().x() + d / 2.0 - box.width() / 2, bar.Front.top() - d - 3);
            painter.drawText(at, text);
        }
    }

    QChart* m_chart;
    Kind m_kind;
};

GraphLayer* LayerOf(QChart* chart, GraphLayer::Kind kind)
{
    for (QGraphicsItem* item : chart->childItems()) {
        if (item->data(0).isValid() && item->data(0).toInt() == int(kind))
            if (auto* layer = dynamic_cast<GraphLayer*>(item))
                return layer;
    }
    return nullptr;
}

} // namespace

std::vector<GraphBarPlace> GraphBarPlaces(const QChart* constChart)
{
    auto* chart = const_cast<QChart*>(constChart); // mapToPosition only reads
    std::vector<GraphBarPlace> places;
    auto* series = qobject_cast<QAbstractBarSeries*>(chart->series().value(0));
    if (!series)
        return places;
    const QAbstractSeries::SeriesType type = series->type();
    const bool horizontal = type == QAbstractSeries::SeriesTypeHorizontalBar ||
                            type == QAbstractSeries::SeriesTypeHorizontalStackedBar;
    const bool stacked = type == QAbstractSeries::SeriesTypeStackedBar ||
                         type == QAbstractSeries::SeriesTypeHorizontalStackedBar;
    const QList<QBarSet*> sets = series->barSets();
    int categories = 0;
    for (const QBarSet* set : sets)
        categories = std::max(categories, int(set->count()));
    const qreal width = series->barWidth();
    const int n = std::max(1, int(sets.size()));
    for (int c = 0; c < categories; ++c) {
        double base = 0;
        for (int s = 0; s < sets.size(); ++s) {
            const double value = c < sets[s]->count() ? sets[s]->at(c) : 0.0;
            if (value <= 0)
                continue;
            // Across: the category's bar (stacked, each bar alone in its
            // category) or the set's share of the group; along: the value.
            const qreal low = stacked ? c - width / 2 : c - width / 2 + s * width / n;
            const qreal high = stacked ? c + width / 2 : low + width / n;
            const double from = stacked ? base : 0.0, to = from + value;
            if (stacked)
                base = to;
            const QPointF p1 =
                chart->mapToPosition(horizontal ? QPointF(from, low) : QPointF(low, from), series);
            const QPointF p2 =
                chart->mapToPosition(horizontal ? QPointF(to, high) : QPointF(high, to), series);
            GraphBarPlace place;
            place.Front = QRectF(p1, p2).normalized();
            place.Value = value;
            place.Label = sets[s]->label();
            place.Brush = sets[s]->brush();
            place.Pen = sets[s]->pen();
            place.Horizontal = horizontal;
            place.Category = c;
            place.Set = s;
            places.push_back(place);
        }
    }
    return places;
}

void SetGraphLook(QChart* chart, bool threeD, int depthPercent, int labelStyle)
{
    if (!chart)
        return;
    chart->setProperty(kThreeD, threeD);
    chart->setProperty(kDepth, depthPercent);
    chart->setProperty(kLabelStyle, labelStyle);
    for (GraphLayer::Kind kind : {GraphLayer::Depth, GraphLayer::Marks}) {
        if (!LayerOf(chart, kind)) {
            auto* layer = new GraphLayer(chart, kind); // the chart owns it
            QObject::connect(chart, &QGraphicsWidget::geometryChanged, chart, [chart, kind] {
                if (GraphLayer* found = LayerOf(chart, kind))
                    found->resized();
            });
            layer->update();
        }
    }
    // Room for the depth above and on the right of the plot, and for the
    // marks written beyond the bars' ends (above them, or on their right in
    // a horizontal graph), so that the longest bar's mark stays in the
    // picture.
    const int d = threeD ? DepthPixels(depthPercent) : 0;
    QMargins margins(2, 2 + d, 2 + d, 2);
    const QSizeF marks = MarksExtent(chart, labelStyle);
    if (!marks.isEmpty()) {
        auto* series = qobject_cast<QAbstractBarSeries*>(chart->series().value(0));
        const bool horizontal = series && (series->type() == QAbstractSeries::SeriesTypeHorizontalBar ||
                                           series->type() == QAbstractSeries::SeriesTypeHorizontalStackedBar);
        if (horizontal) {
            margins.setRight(margins.right() + int(std::ceil(marks.width())) + 3);
        } else {
            margins.setTop(margins.top() + int(std::ceil(marks.height())) + 3);
            margins.setRight(margins.right() + int(std::ceil(marks.width() / 2)));
        }
    }
    chart->setMargins(margins);
    if (auto* series = qobject_cast<QAbstractBarSeries*>(chart->series().value(0)))
        series->setLabelsVisible(labelStyle == 0);
    for (GraphLayer::Kind kind : {GraphLayer::Depth, GraphLayer::Marks})
        LayerOf(chart, kind)->update();
}

// ---------------------------------------------------------------------------
// The graphs of a panel

GraphView::GraphView(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    // A few items whose extent follows the chart's size: no index to keep.
    scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
}

void GraphView::mousePressEvent(QMouseEvent* event)
{
    m_barClicked = false;
    QChartView::mousePressEvent(event);
    if (!m_barClicked && event->button() == Qt::LeftButton)
        emit clickedOutsideBars();
}

void GraphView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QChartView::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

StatGraphs::StatGraphs(QWidget* parent, const QString& model) : QWidget(parent)
{
    const char* names[] = {"ChartAspCasas", "ChartAspTipo", "ChartAspClase", "ChartAspAngle",
                           "ChartAspItems"};
    for (int k = 0; k < 5; ++k) {
        GraphView* view = new GraphView(this);
        m_views[size_t(k)] = view;
        view->setObjectName(QString::fromLatin1(names[k]) + model);
        connectCommand(view, &GraphView::doubleClicked, this, [this] { emit graphDoubleClicked(); });
        applyLook(k);
    }
    // A click on the houses graph of the aspects names it, or the house
    // clicked with its three classes.
    connectCommand(m_views[0], &GraphView::clickedOutsideBars, this, [this] {
        if (m_aspects)
            setGraphTitle(chart(0), QStringLiteral("Casas"), m_titles);
    });
}

void StatGraphs::housesClicked(int index)
{
    m_views[0]->noteBarClick();
    if (!m_aspects)
        return;
    auto* series = qobject_cast<QAbstractBarSeries*>(chart(0)->series().value(0));
    if (!series)
        return;
    const QList<QBarSet*> sets = series->barSets();
    auto valueAt = [&](int s) {
        return s < sets.size() && index < sets[s]->count() ? int(sets[s]->at(index)) : 0;
    };
    const QString counts =
        QStringLiteral("%1 (+/-), %2 (+), %3 (-)").arg(valueAt(0)).arg(valueAt(1)).arg(valueAt(2));
    setGraphTitle(chart(0), QStringLiteral("Casa %1 : %2").arg(HouseNumeral(index), counts), m_titles);
}

void StatGraphs::showGraphs(const PanelGraphs& graphs, bool showTitles, bool solid)
{
    m_titles = showTitles;
    const GraphData* data[] = {&graphs.Houses, &graphs.Type, &graphs.Class, &graphs.Angle, &graphs.Items};
    for (int k = 0; k < 5; ++k) {
        const QStringList shape = ShapeOf(*data[k], showTitles, solid);
        if (shape == m_shapes[size_t(k)]) {
            UpdateValues(m_views[size_t(k)]->chart(), *data[k]);
            setGraphTitle(chart(k), data[k]->Title, showTitles);
            applyLook(k); // the marks' room follows the new values
            continue;
        }
        QChart* old = m_views[size_t(k)]->chart();
        QChart* made = MakeGraphChart(*data[k], k == 0, showTitles, solid);
        m_views[size_t(k)]->setChart(made);
        m_shapes[size_t(k)] = shape;
        delete old;
        if (k == 0) {
            if (auto* series = qobject_cast<QAbstractBarSeries*>(made->series().value(0)))
                connectCommand(series, &QAbstractBarSeries::clicked, this,
                               [this](int index) { housesClicked(index); });
        }
        applyLook(k);
    }
}

void StatGraphs::applyLook(int k)
{
    const bool marks = k != 0 || m_housesMarks;
    SetGraphLook(chart(k), m_threeD, m_depth, marks ? m_labelStyle : 6);
}

QChart* StatGraphs::chart(int k) const { return m_views[size_t(std::clamp(k, 0, 4))]->chart(); }

GraphView* StatGraphs::view(int k) const { return m_views[size_t(std::clamp(k, 0, 4))]; }

void StatGraphs::setViewBy(int viewBy, bool withClass)
{
    m_viewBy = viewBy;
    m_withClass = withClass;
    layoutGraphs();
}

bool StatGraphs::graphShown(int k) const { return !m_views[size_t(std::clamp(k, 0, 4))]->isHidden(); }

void StatGraphs::setThreeD(bool on)
{
    m_threeD = on;
    for (int k = 0; k < 5; ++k)
        applyLook(k);
}

void StatGraphs::setDepthPercent(int percent)
{
    m_depth = percent;
    for (int k = 0; k < 5; ++k)
        applyLook(k);
}

void StatGraphs::setLabelStyle(int style, bool housesMarks)
{
    m_labelStyle = style;
    m_housesMarks = housesMarks;
    for (int k = 0; k < 5; ++k)
        applyLook(k);
}

void StatGraphs::setSolid(bool solid)
{
    for (int k = 0; k < 5; ++k) {
        auto* series = qobject_cast<QAbstractBarSeries*>(chart(k)->series().value(0));
        if (!series)
            continue;
        for (QBarSet* set : series->barSets()) {
            QBrush brush = set->brush();
            brush.setStyle(solid ? Qt::SolidPattern : Qt::FDiagPattern);
            set->setBrush(brush);
        }
    }
}

void StatGraphs::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutGraphs();
}

// The houses graph on the left 40 % beside the group graphs, or alone over
// the whole panel; the group graphs in two rows of half the height, the
// type and angle graphs each half the group area's width (the type graph
// its whole row without the class graph).
void StatGraphs::layoutGraphs()
{
    const bool groups = m_viewBy != 1, houses = m_viewBy != 0;
    const int w = width(), h = height();
    const int housesWidth = !houses ? 0 : groups ? int(Trunc(0.4 * w)) : w;
    m_views[0]->setVisible(houses);
    m_views[0]->setGeometry(0, 0, housesWidth, h);
    const QRect area(housesWidth, 0, w - housesWidth, h);
    const int upper = int(Trunc(0.5 * h));
    const int half = area.width() / 2;
    m_views[1]->setGeometry(area.left(), 0, m_withClass ? half : area.width(), upper);
    m_views[2]->setGeometry(area.left() + half, 0, area.width() - half, upper);
    m_views[3]->setGeometry(area.left(), upper, half, h - upper);
    m_views[4]->setGeometry(area.left() + half, upper, area.width() - half, h - upper);
    for (int k = 1; k < 5; ++k)
        m_views[size_t(k)]->setVisible(groups && (k != 2 || m_withClass));
}

// ---------------------------------------------------------------------------
// The graphs area and its layout

StatGraphsArea::StatGraphsArea(QWidget* parent) : QWidget(parent)
{
    for (int m = 0; m < 2; ++m) {
        m_panels[size_t(m)] = new StatGraphs(this, m == 0 ? QStringLiteral("A") : QStringLiteral("B"));
        m_panels[size_t(m)]->setObjectName(m == 0 ? QStringLiteral("PanelGraphsA")
                                                  : QStringLiteral("PanelGraphsB"));
        connectCommand(m_panels[size_t(m)], &StatGraphs::graphDoubleClicked, this,
                       [this] { emit graphDoubleClicked(); });
    }
}

void StatGraphsArea::placePanels()
{
    const bool a = !m_panels[0]->isHidden(), b = !m_panels[1]->isHidden();
    const int shown = (a ? 1 : 0) + (b ? 1 : 0);
    const int each = shown > 0 ? height() / shown : height();
    m_panels[0]->setGeometry(0, 0, width(), each);
    m_panels[1]->setGeometry(0, a ? each : 0, width(), each);
}

void StatGraphsArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePanels();
    emit resized();
}

namespace {
// The least height of one model's graphs (two rows of graphs).
constexpr int kGraphPanelMinHeight = 300;
} // namespace

void LayoutStatGraphs(StatGraphsArea& area, const StatGraphsLayout& how)
{
    StatGraphs* a = area.panel(0);
    StatGraphs* b = area.panel(1);
    a->setVisible(how.Models == 0 || how.Models == 1);
    b->setVisible((how.Models == 0 || how.Models == 2) && how.ModelB);
    // Each model's graphs keep room enough to be read; a window too low for
    // both scrolls them.
    const int shown = (a->isHidden() ? 0 : 1) + (b->isHidden() ? 0 : 1);
    area.setMinimumHeight(shown * kGraphPanelMinHeight);
    area.placePanels();
    const bool signs = how.Kind != 1;
    for (StatGraphs* panel : {a, b}) {
        panel->setAspects(!signs);
        panel->setViewBy(how.ViewBy, !signs || !how.OnlyGroupPoints);
    }
    StyleStatGraphs(area, how);
}

void StyleStatGraphs(StatGraphsArea& area, const StatGraphsLayout& how)
{
    // The houses graph of the aspects shows no marks; that of the signs
    // those of the group graphs.
    const bool housesMarks = how.Kind != 1;
    for (int m = 0; m < 2; ++m) {
        StatGraphs* panel = area.panel(m);
        panel->setSolid(how.Solid);
        panel->setThreeD(how.ThreeD);
        panel->setLabelStyle(how.LabelStyle, housesMarks);
    }
}

bool StepStatGraphsDepth(StatGraphsArea& area, bool up)
{
    const int now = area.panel(0)->depthPercent();
    if (up ? now > 64 : now < 6)
        return false;
    for (int m = 0; m < 2; ++m)
        area.panel(m)->setDepthPercent(area.panel(m)->depthPercent() +
                                       (up ? kGraphDepthStep : -kGraphDepthStep));
    return true;
}

QString GraphMarkText(const GraphBar& bar, double total, int labelStyle)
{
    const QString value = QString::number(bar.Value, 'g', 6);
    const QString percent =
        QString::number(total > 0 ? 100.0 * bar.Value / total : 0.0, 'f', 0) + QStringLiteral(" %");
    switch (labelStyle) {
    case 0: return value;
    case 1: return percent;
    case 2: return bar.Label;
    case 3: return (bar.Label + QLatin1Char(' ') + value).trimmed();
    case 4: return (value + QLatin1Char(' ') + bar.Label).trimmed();
    case 5: return (bar.Label + QLatin1Char(' ') + percent).trimmed();
    default: return {};
    }
}

QImage GraphPicture(const GraphData& data, bool horizontal, bool showTitle, bool solid, int labelStyle,
                    QSize size, bool threeD, int depthPercent)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QGraphicsScene scene;
    QChart* chart = MakeGraphChart(data, horizontal, showTitle, solid);
    scene.addItem(chart); // the scene owns the chart
    chart->setBackgroundRoundness(0);
    chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
    // The marks of the style are drawn within the chart.
    SetGraphLook(chart, threeD, depthPercent, labelStyle);
    if (QGraphicsLayout* layout = chart->layout())
        layout->activate();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}
