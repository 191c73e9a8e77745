#include "tools/forms/KSTR_StatGraphs.h"

#include "drawing/Canvas.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QPainter>
#include <QStackedBarSeries>
#include <QValueAxis>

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
            categories << (bars[i].Label.isEmpty() ? QString::number(i + 1) : bars[i].Label);
        for (size_t i = 0; i < bars.size(); ++i) {
            auto* set = new QBarSet(categories[int(i)]);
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
        // The houses, as an astrologer numbers them.
        static const char* roman[] = {"I",   "II",   "III", "IV", "V",  "VI",
                                      "VII", "VIII", "IX",  "X",  "XI", "XII"};
        for (size_t i = 0; i < data.Series.front().size(); ++i)
            categories << (i < 12 ? QString::fromLatin1(roman[i]) : QString::number(i + 1));
        chart->legend()->setVisible(true);
    }
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    chart->addSeries(series);
    auto* categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(categories);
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
    if (!data.LabelFace.isEmpty()) {
        // Glyphs of the program's font.
        QFont glyphs(ResolveFontFace(data.LabelFace));
        glyphs.setPointSize(categories.size() > 12 ? 5 : 7);
        categoryAxis->setLabelsFont(glyphs);
    } else if (!horizontal && categories.size() > 8) {
        // Many columns (the points): smaller names.
        labels.setPointSize(categories.size() > 12 ? 5 : 6);
        categoryAxis->setLabelsFont(labels);
    }
    chart->addAxis(categoryAxis, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(valueAxis, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categoryAxis);
    series->attachAxis(valueAxis);
    return chart;
}

StatGraphs::StatGraphs(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    const char* names[] = {"ChartAspCasas", "ChartAspTipo", "ChartAspClase", "ChartAspAngle",
                           "ChartAspItems"};
    for (int k = 0; k < 5; ++k) {
        m_views[size_t(k)] = new QChartView(this);
        m_views[size_t(k)]->setObjectName(QString::fromLatin1(names[k]));
        m_views[size_t(k)]->setRenderHint(QPainter::Antialiasing);
    }
    grid->addWidget(m_views[0], 0, 0, 2, 1);
    grid->addWidget(m_views[1], 0, 1);
    grid->addWidget(m_views[2], 0, 2);
    grid->addWidget(m_views[3], 1, 1);
    grid->addWidget(m_views[4], 1, 2);
    grid->setColumnStretch(0, 4);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 3);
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

} // namespace

void StatGraphs::showGraphs(const PanelGraphs& graphs, bool showTitles, bool solid)
{
    const GraphData* data[] = {&graphs.Houses, &graphs.Type, &graphs.Class, &graphs.Angle, &graphs.Items};
    for (int k = 0; k < 5; ++k) {
        const QStringList shape = ShapeOf(*data[k], showTitles, solid);
        if (shape == m_shapes[size_t(k)]) {
            UpdateValues(m_views[size_t(k)]->chart(), *data[k]);
            continue;
        }
        QChart* old = m_views[size_t(k)]->chart();
        m_views[size_t(k)]->setChart(MakeGraphChart(*data[k], k == 0, showTitles, solid));
        m_shapes[size_t(k)] = shape;
        delete old;
    }
}

QChart* StatGraphs::chart(int k) const { return m_views[size_t(std::clamp(k, 0, 4))]->chart(); }

void StatGraphs::setViewBy(int viewBy, bool withClass)
{
    const bool groups = viewBy != 1, houses = viewBy != 0;
    m_views[0]->setVisible(houses);
    for (int k = 1; k < 5; ++k)
        m_views[size_t(k)]->setVisible(groups && (k != 2 || withClass));
    // The graphs shown take the room of those hidden.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->setColumnStretch(0, houses ? 4 : 0);
        grid->setColumnStretch(1, groups ? 3 : 0);
        grid->setColumnStretch(2, groups ? 3 : 0);
    }
}

bool StatGraphs::graphShown(int k) const { return !m_views[size_t(std::clamp(k, 0, 4))]->isHidden(); }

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
                    QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QGraphicsScene scene;
    QChart* chart = MakeGraphChart(data, horizontal, showTitle, solid);
    scene.addItem(chart); // the scene owns the chart
    chart->setBackgroundRoundness(0);
    chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
    auto* series = qobject_cast<QAbstractBarSeries*>(chart->series().value(0));
    // The window's own marks are the values; the other styles are written
    // beside the bars here.
    if (series)
        series->setLabelsVisible(labelStyle == 0 && data.Series.size() == 1);
    if (QGraphicsLayout* layout = chart->layout())
        layout->activate();
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(QPointF(0, 0), QSizeF(size)));
        if (series && labelStyle > 0 && labelStyle < 6) {
            double total = 0;
            for (const auto& bars : data.Series)
                for (const GraphBar& bar : bars)
                    total += bar.Value;
            QFont font = painter.font();
            font.setPixelSize(10);
            painter.setFont(font);
            painter.setPen(Qt::black);
            const qreal width = series->barWidth();
            const int sets = int(data.Series.size() == 1 ? data.Series[0].size() : data.Series.size());
            const int groups = data.Series.size() == 1 ? 1 : int(data.Series.front().size());
            for (int g = 0; g < groups; ++g) {
                for (int s = 0; s < sets; ++s) {
                    const GraphBar& bar = data.Series.size() == 1 ? data.Series[0][size_t(s)]
                                                                  : data.Series[size_t(s)][size_t(g)];
                    const QString text = GraphMarkText(bar, total, labelStyle);
                    if (text.isEmpty() || bar.Value <= 0)
                        continue;
                    // The middle of bar s of category g in the category axis' units.
                    const qreal across = g - width / 2 + (s + 0.5) * width / sets;
                    const QPointF end = chart->mapToPosition(
                        horizontal ? QPointF(bar.Value, across) : QPointF(across, bar.Value), series);
                    const QRectF box = painter.fontMetrics().boundingRect(text);
                    const QPointF at = horizontal ? QPointF(end.x() + 3, end.y() + box.height() / 3)
                                                  : QPointF(end.x() - box.width() / 2, end.y() - 3);
                    painter.drawText(at, text);
                }
            }
        }
    }
    return image;
}
