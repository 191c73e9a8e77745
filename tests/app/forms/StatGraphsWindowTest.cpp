// The statistics graphs window and the aspect table's own choices, driven
// through the main window: the 3-D view and its depth buttons, the marks at
// the bars, the titles a click sets, the choices hidden by a double click,
// the layout that follows the window's size, "VC"/"UC", "Solo Prog." and the
// orb caption beside the table.

#include "app/MainAreas.h"
#include "app/PaintBox.h"
#include "app/RadioGroup.h"
#include "tests/app/AppFixture.h"
#include "tools/forms/KSTR_StatGraphs.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>

#include <algorithm>

namespace {

using StatGraphsWindowTest = ProgramTest;

bool dark(QRgb p) { return qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90; }

int countIn(const QImage& image, const QRect& area, bool (*test)(QRgb))
{
    int n = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

bool notWhite(QRgb p) { return qRed(p) < 245 || qGreen(p) < 245 || qBlue(p) < 245; }

// Where a point of a chart lies in its view.
QPoint inView(GraphView* view, const QPointF& atChart)
{
    return view->mapFromScene(view->chart()->mapToScene(atChart));
}

QRect viewRect(GraphView* view, const QRectF& atChart)
{
    return QRect(inView(view, atChart.topLeft()), inView(view, atChart.bottomRight()));
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

class GraphsOpen : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        for (TDataRoot& item : DMRdx().ItemsView)
            item.Shown = true;
        DMRdx().AppOpcionesCurrent.IsAspEclipAsc = 1;
        main().areas().eventSlots->LoadEventIntoSlot(
            addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}, QStringLiteral("Eva")));
        main().areas().charts->ActionViewGraphExecute();
        dock = main().toolWindow(QStringLiteral("TWGraph"));
        ASSERT_FALSE(dock->isHidden());
        dock->resize(1000, 720);
        // The houses graph and the group graphs.
        g().RGTipViewGraphElementos->button(2)->click();
        settle();
        a = main().findChild<StatGraphs*>(QStringLiteral("PanelGraphsA"));
        b = main().findChild<StatGraphs*>(QStringLiteral("PanelGraphsB"));
        ASSERT_TRUE(a && b);
    }
    Ui::StatisticsPanel& g() { return controls(main().areas().charts->statisticsPanel()); }

    QDockWidget* dock = nullptr;
    StatGraphs* a = nullptr;
    StatGraphs* b = nullptr;
};

// "3D:" on "Sí" gives the bars depth; the buttons step it by 5 from 15 for
// the ten charts, up while it is not above 64, down while not below 6, and
// a deeper view paints more.
TEST_F(GraphsOpen, TheDepthButtonsStepTheThreeDViewWithinItsBounds)
{
    EXPECT_FALSE(g().SBView3DUp->isEnabled()) << "flat at first";
    GraphView* type = a->view(1);
    const QImage flat = type->grab().toImage();
    g().RGTip3D->button(1)->click();
    ASSERT_TRUE(g().SBView3DUp->isEnabled() && g().SBView3DDown->isEnabled());
    EXPECT_TRUE(a->threeD() && b->threeD());
    EXPECT_EQ(a->depthPercent(), 15);
    const QImage deep15 = type->grab().toImage();
    g().SBView3DUp->click();
    const QImage deep20 = type->grab().toImage();
    EXPECT_LT(countIn(flat, flat.rect(), notWhite), countIn(deep15, deep15.rect(), notWhite));
    EXPECT_NE(deep15, deep20);

    // A bar's side face: right of its front, darker than the bar.
    const std::vector<GraphBarPlace> bars = GraphBarPlaces(type->chart());
    ASSERT_FALSE(bars.empty());
    const GraphBarPlace& bar = *std::max_element(bars.begin(), bars.end(), [](const auto& x, const auto& y) {
        return x.Front.height() < y.Front.height();
    });
    const QPoint side = inView(type, QPointF(bar.Front.right() + 3, bar.Front.center().y()));
    const QColor face = deep20.pixelColor(side);
    EXPECT_LT(face.lightness(), bar.Brush.color().lightness()) << "a shaded side face";
    EXPECT_EQ(flat.pixelColor(side), QColor(Qt::white)) << "nothing beside a flat bar";

    // From 15 up: ten presses reach 65, then nothing; down to 5, then nothing.
    struct Step {
        QToolButton* button;
        int presses;
        int expected;
    };
    const Step steps[] = {{g().SBView3DUp, 9, 65},
                          {g().SBView3DUp, 3, 65},
                          {g().SBView3DDown, 12, 5},
                          {g().SBView3DDown, 2, 5}};
    for (const Step& step : steps) {
        for (int i = 0; i < step.presses; ++i)
            step.button->click();
        EXPECT_EQ(a->depthPercent(), step.expected);
        EXPECT_EQ(b->depthPercent(), step.expected) << "the ten charts alike";
    }
    g().RGTip3D->button(0)->click();
    EXPECT_FALSE(a->threeD());
    EXPECT_FALSE(g().SBView3DUp->isEnabled());
    EXPECT_EQ(type->grab().toImage(), flat);
}

// "Ver en Etiqueta:": each style writes its mark above its own bar (one bar
// per category), "Valor" keeps the values on the bars, "Ninguna" writes
// nothing; the houses graph of the aspects shows no marks.
TEST_F(GraphsOpen, TheMarksStandAtTheirOwnBars)
{
    GraphView* type = a->view(1);
    auto* series = qobject_cast<QAbstractBarSeries*>(type->chart()->series().value(0));
    ASSERT_NE(series, nullptr);
    auto aboveEachBar = [&] {
        const QImage shot = type->grab().toImage();
        int marked = 0, bars = 0;
        for (const GraphBarPlace& bar : GraphBarPlaces(type->chart())) {
            ++bars;
            const QRect above = viewRect(type, bar.Front.adjusted(2, -13, -2, 0)).adjusted(0, 0, 0, -1);
            const QRect strip(above.left(), above.top(), above.width(), 12);
            marked += countIn(shot, strip, dark) > 0 ? 1 : 0;
        }
        return std::make_pair(marked, bars);
    };
    for (int style : {1, 2, 3, 4, 5}) {
        g().RGGraphTipLabel->button(style)->click();
        EXPECT_FALSE(series->isLabelsVisible());
        const auto [marked, bars] = aboveEachBar();
        EXPECT_GT(bars, 1);
        EXPECT_EQ(marked, bars) << "style " << style;
    }
    // "Val. y Etiq." writes each bar's line of a legend: its value, then its
    // name ("26 (+)").
    g().RGGraphTipLabel->button(4)->click();
    ASSERT_EQ(type->chart()->property("graphLabelStyle").toInt(), 4);
    for (const GraphBarPlace& bar : GraphBarPlaces(type->chart())) {
        ASSERT_FALSE(bar.Label.isEmpty());
        EXPECT_EQ(GraphMarkText({bar.Label, bar.Value, 0}, 100, 4),
                  QString::number(bar.Value) + QLatin1Char(' ') + bar.Label);
    }
    g().RGGraphTipLabel->button(6)->click();
    EXPECT_EQ(aboveEachBar().first, 0);
    EXPECT_FALSE(series->isLabelsVisible());
    g().RGGraphTipLabel->button(0)->click();
    EXPECT_TRUE(series->isLabelsVisible());

    g().RGGraphTipLabel->button(2)->click();
    g().RGTipGraph->button(1)->click();
    auto* houses = qobject_cast<QAbstractBarSeries*>(a->chart(0)->series().value(0));
    ASSERT_NE(houses, nullptr);
    EXPECT_EQ(a->chart(0)->property("graphLabelStyle").toInt(), 6);
}

// The bars' names on their axes: the aspects by their angles in whole
// degrees, the points by their names, the signs by theirs.
// "Tipo Suma:" offers "Unitario (1)" and "Valores".
TEST_F(GraphsOpen, TheBarsAreNamedByAnglesAndPointNames)
{
    auto names = [](QChart* chart) -> QBarCategoryAxis* {
        for (QAbstractAxis* axis : chart->axes())
            if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis))
                return categories;
        return nullptr;
    };
    QBarCategoryAxis* houses = names(a->chart(0));
    ASSERT_NE(houses, nullptr);
    EXPECT_TRUE(houses->labelsVisible()) << "the signs' houses graph";
    EXPECT_EQ(houses->at(11), GetLangText(91) + QLatin1Char(' ')) << "Aries, the last bar";
    EXPECT_TRUE(names(a->chart(1))->labelsVisible());

    g().RGTipGraph->button(1)->click();
    QStringList angles;
    for (const TInfoAspecto& d : DMRdx().InfoAspectos)
        angles << QString::number(int(d.AspectoValue));
    const QStringList aspects = names(a->chart(3))->categories();
    ASSERT_FALSE(aspects.isEmpty());
    for (const QString& name : aspects)
        EXPECT_TRUE(angles.contains(name)) << name.toStdString();
    EXPECT_TRUE(aspects.contains(QStringLiteral("0"))) << "a chart has conjunctions";
    const QStringList points = names(a->chart(4))->categories();
    ASSERT_FALSE(points.isEmpty());
    for (const QString& name : points) {
        bool known = false;
        for (int p = 0; p < kPointCount; ++p)
            known = known || name == GetLangText(103 + p);
        EXPECT_TRUE(known) << name.toStdString();
    }
    EXPECT_TRUE(points.contains(GetLangText(103))) << "the Sun";

    EXPECT_EQ(g().RGTipSumPtos->title(), QStringLiteral("Tipo Suma:"));
    EXPECT_EQ(g().RGTipSumPtos->items(),
              (QStringList{QStringLiteral("Unitario (1)"), QStringLiteral("Valores")}));
}

// The report's pictures of a graph write each style's mark above its own
// bar too.
TEST(GraphPictureTest, MarksStandAboveTheirOwnBars)
{
    GraphData data;
    data.Series = {{{QStringLiteral("Fue"), 3, 0x0000FF},
                    {QStringLiteral("Tie"), 1, 0x00FF00},
                    {QStringLiteral("Air"), 4, 0xFF0000},
                    {QStringLiteral("Agu"), 2, 0x00FFFF}}};
    const QSize size(360, 200);
    // The bars where the picture's chart puts them.
    QGraphicsScene scene;
    QChart* chart = MakeGraphChart(data, false, false, true);
    scene.addItem(chart);
    chart->setBackgroundRoundness(0);
    chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
    SetGraphLook(chart, false, kGraphDepthStart, 2);
    chart->layout()->activate();
    const std::vector<GraphBarPlace> bars = GraphBarPlaces(chart);
    ASSERT_EQ(bars.size(), 4u);
    for (int style : {1, 2, 5}) {
        const QImage picture = GraphPicture(data, false, false, true, style, size);
        for (const GraphBarPlace& bar : bars) {
            const QRect strip(int(bar.Front.left()), int(bar.Front.top()) - 13, int(bar.Front.width()), 12);
            EXPECT_GT(countIn(picture, strip, dark), 0)
                << "style " << style << " " << bar.Label.toStdString();
        }
    }
    const QImage none = GraphPicture(data, false, false, true, 6, size);
    for (const GraphBarPlace& bar : bars) {
        const QRect strip(int(bar.Front.left()), int(bar.Front.top()) - 13, int(bar.Front.width()), 12);
        EXPECT_EQ(countIn(none, strip, dark), 0);
    }
}

// With the aspects chosen, a click on a bar of the houses graph names the
// house and its three classes; a click beside the bars gives "Casas". The
// sign graphs keep their title; without "título" no title shows.
TEST_F(GraphsOpen, AClickTitlesTheHousesGraphOfTheAspects)
{
    GraphView* houses = a->view(0);
    auto clickBar = [&](QString* expected) {
        const std::vector<GraphBarPlace> bars = GraphBarPlaces(houses->chart());
        if (bars.empty())
            return false;
        const GraphBarPlace& bar = bars.front();
        auto* series = qobject_cast<QAbstractBarSeries*>(houses->chart()->series().value(0));
        const QList<QBarSet*> sets = series->barSets();
        static const char* roman[] = {"I",   "II",   "III", "IV", "V",  "VI",
                                      "VII", "VIII", "IX",  "X",  "XI", "XII"};
        if (expected && sets.size() == 3)
            *expected = QStringLiteral("Casa %1 : %2 (+/-), %3 (+), %4 (-)")
                            .arg(QString::fromLatin1(roman[bar.Category]))
                            .arg(int(sets[0]->at(bar.Category)))
                            .arg(int(sets[1]->at(bar.Category)))
                            .arg(int(sets[2]->at(bar.Category)));
        QTest::mouseClick(houses->viewport(), Qt::LeftButton, {}, inView(houses, bar.Front.center()));
        return true;
    };
    const QString signsTitle = houses->chart()->title();
    EXPECT_EQ(signsTitle, QStringLiteral("Signos Modelo A"));
    ASSERT_TRUE(clickBar(nullptr));
    EXPECT_EQ(houses->chart()->title(), signsTitle) << "the signs keep their title";

    g().RGTipGraph->button(1)->click();
    EXPECT_EQ(houses->chart()->title(), QStringLiteral("Casas Modelo A"));
    QString expected;
    ASSERT_TRUE(clickBar(&expected)) << "the chart has aspects in its houses";
    EXPECT_EQ(houses->chart()->title(), expected);
    QTest::mouseClick(houses->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(houses->chart()->title(), QStringLiteral("Casas"));

    g().CBViewTitle->click();
    EXPECT_TRUE(houses->chart()->title().isEmpty());
    ASSERT_TRUE(clickBar(nullptr));
    EXPECT_TRUE(houses->chart()->title().isEmpty());
}

// A double click on any graph hides the choices above the graphs, which
// then take their room; another shows them again.
TEST_F(GraphsOpen, ADoubleClickHidesAndShowsTheChoices)
{
    QWidget* choices = g().PanelContGraph;
    QWidget* area = g().PanelContentAllGraph;
    QWidget* room = g().ScrollContentAllGraph;
    ASSERT_TRUE(choices->isVisibleTo(dock));
    const int before = room->height();
    QTest::mouseDClick(b->view(4)->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    settle();
    EXPECT_FALSE(choices->isVisibleTo(dock));
    EXPECT_GT(room->height(), before);
    EXPECT_EQ(a->height(), area->height() / 2) << "the panels laid out again";
    QTest::mouseDClick(a->view(0)->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    settle();
    EXPECT_TRUE(choices->isVisibleTo(dock));
    EXPECT_EQ(room->height(), before);
}

// The graphs follow the window's size: model A above model B, each half the
// height; the houses graph 40 % of a panel's width, the group graphs in two
// rows of half its height, the type graph half of the rest (all of it
// without the class graph). "Modelo:" shows both, A or B.
TEST_F(GraphsOpen, TheGraphsFollowTheWindowSize)
{
    QWidget* area = g().PanelContentAllGraph;
    for (QSize size : {QSize(1000, 820), QSize(900, 760), QSize(1200, 950)}) {
        dock->resize(size);
        settle();
        SCOPED_TRACE(size.width());
        const int w = area->width(), h = area->height();
        EXPECT_EQ(a->geometry(), QRect(0, 0, w, h / 2));
        EXPECT_EQ(b->geometry(), QRect(0, h / 2, w, h / 2));
        const int housesWidth = int(0.4 * w);
        EXPECT_EQ(a->view(0)->geometry(), QRect(0, 0, housesWidth, h / 2));
        const int rest = w - housesWidth;
        EXPECT_EQ(a->view(1)->geometry(), QRect(housesWidth, 0, rest / 2, h / 2 / 2));
        EXPECT_EQ(a->view(4)->geometry().right(), w - 1);
        EXPECT_EQ(a->view(4)->geometry().bottom(), h / 2 - 1);
    }
    g().CBOnlyGroupPtos->click();
    EXPECT_FALSE(a->graphShown(2));
    EXPECT_EQ(a->view(1)->width(), area->width() - int(0.4 * area->width()))
        << "the type graph takes its row";
    g().CBOnlyGroupPtos->click();

    EXPECT_EQ(g().RGTwoModelos->items(), (QStringList{"Ambos", "A", "B"}));
    struct Choice {
        int item;
        bool a, b;
    };
    for (const Choice& c : {Choice{1, true, false}, Choice{2, false, true}, Choice{0, true, true}}) {
        g().RGTwoModelos->button(c.item)->click();
        EXPECT_EQ(!a->isHidden(), c.a) << c.item;
        EXPECT_EQ(!b->isHidden(), c.b) << c.item;
        StatGraphs* only = c.a ? a : b;
        if (c.a != c.b) {
            EXPECT_EQ(only->geometry(), QRect(0, 0, area->width(), area->height()))
                << "one model takes it all";
        }
    }

    // A low window keeps both models readable and scrolls them.
    dock->resize(1000, 560);
    settle();
    EXPECT_GE(a->height(), 300);
    EXPECT_GE(b->height(), 300);
    auto* scroll = qobject_cast<QScrollArea*>(g().ScrollContentAllGraph);
    ASSERT_TRUE(scroll);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
}

// The graphs are those of the first chart's two models, whichever chart the
// table shows.
TEST_F(GraphsOpen, TheModelGraphsAreTheFirstChartsWhicheverChartIsChosen)
{
    auto values = [&] {
        std::vector<double> v;
        auto* series = qobject_cast<QAbstractBarSeries*>(a->chart(0)->series().value(0));
        for (QBarSet* set : series->barSets())
            for (int i = 0; i < set->count(); ++i)
                v.push_back(set->at(i));
        return v;
    };
    const auto first = values();
    DMRdx().AppOpcionesCurrent.Wheels = 1;
    main().areas().templates->BuildRadixList();
    main().areas().eventSlots->SelectEventSlot(2);
    main().areas().eventSlots->LoadEventIntoSlot(
        addPersonBornAt({1961, 11, 2, 4, 0, 0, 0}, QStringLiteral("Leo")));
    RadioGroup* charts = controls(main().areas().charts->aspectTablePanel()).RGSelectListAsp1;
    ASSERT_GT(charts->count(), 1);
    charts->button(1)->click();
    EXPECT_EQ(values(), first);
}

// A point taken out of the point totals (its box in the dignity window)
// leaves the signs graph at once, and comes back with its box.
TEST_F(GraphsOpen, ThePointTotalsRefreshTheSignsGraph)
{
    g().RGTipGraph->button(0)->click(); // "Signos"
    auto total = [&] {
        double sum = 0;
        for (QAbstractSeries* s : a->chart(0)->series())
            if (auto* bars = qobject_cast<QAbstractBarSeries*>(s))
                for (QBarSet* set : bars->barSets())
                    for (int i = 0; i < set->count(); ++i)
                        sum += set->at(i);
        return sum;
    };
    QCheckBox* sun = main().dignityPanel()->findChild<QCheckBox*>(QStringLiteral("CP1"));
    ASSERT_NE(sun, nullptr);
    ASSERT_TRUE(sun->isEnabled());
    ASSERT_EQ(g().RGTipSumPtos->itemIndex(), 0) << "each point counts 1";
    const bool counted = sun->isChecked();
    const double before = total();
    sun->click();
    EXPECT_DOUBLE_EQ(total(), before + (counted ? -1 : 1));
    sun->click();
    EXPECT_DOUBLE_EQ(total(), before);
}

// "UC" is there while "VC" is down; a click on either draws the cell's
// detail again. "Solo Prog." counts the table again; the orb caption stands
// beside the table as beside the graphs.
TEST_F(StatGraphsWindowTest, TheTablesOwnChoicesAct)
{
    DMRdx().AppOpcionesCurrent.IsAspEclipAsc = 1;
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    main().areas().charts->ActionViewAspectTableExecute();
    Ui::AspectTablePanel& t = controls(main().areas().charts->aspectTablePanel());
    QWidget* window = main().toolWindow(QStringLiteral("TWAspectario"));
    t.SBViewAspectInfo->click();
    t.PaintBoxAspectDetails->resize(420, 130);
    QTableView* grid = main().findChild<QTableView*>(QStringLiteral("SGTableAspects"));
    ASSERT_NE(grid, nullptr);
    QModelIndex cell;
    for (int r = 1; r < grid->model()->rowCount() && !cell.isValid(); ++r)
        for (int c = 1; c < grid->model()->columnCount() && !cell.isValid(); ++c)
            if (!grid->model()->index(r, c).data().toString().isEmpty())
                cell = grid->model()->index(r, c);
    ASSERT_TRUE(cell.isValid());
    grid->setCurrentIndex(cell);
    ASSERT_TRUE(t.PaintBoxAspectDetails->hasPicture());

    EXPECT_FALSE(t.SBViewOnlyContacto->isVisibleTo(window));
    t.PaintBoxAspectDetails->setPicture(QImage());
    t.SBViewContacto->click();
    EXPECT_TRUE(t.SBViewOnlyContacto->isVisibleTo(window));
    EXPECT_TRUE(t.PaintBoxAspectDetails->hasPicture());
    t.PaintBoxAspectDetails->setPicture(QImage());
    t.SBViewOnlyContacto->click();
    EXPECT_TRUE(t.PaintBoxAspectDetails->hasPicture());
    t.SBViewContacto->click();
    EXPECT_FALSE(t.SBViewOnlyContacto->isVisibleTo(window));

    // A threshold no aspect reaches, set without a refresh: the box counts
    // again and the caption says none is counted.
    DMRdx().AppOpcionesCurrent.AspectStrengthMin = 101;
    t.CBOnlyProg->click();
    EXPECT_TRUE(main().areas().charts->aspectTableCaption().contains(QStringLiteral(": 0 de ")))
        << main().areas().charts->aspectTableCaption().toStdString();

    EXPECT_TRUE(t.LabelOrbe02->text().startsWith(QStringLiteral("Modelo Orbes: ")));
    DMRdx().OrbesFix[2] = 2.5;
    Ui::OrbsPanel& o = controls(main().areas().charts->orbsPanel());
    o.RGTipModOrb->button(1)->click();
    o.RGOrbesFijos->button(2)->click();
    EXPECT_TRUE(t.LabelOrbe02->text().startsWith(QStringLiteral("Orbe: 2° 30'")))
        << t.LabelOrbe02->text().toStdString();
    EXPECT_EQ(t.LabelOrbe02->text(), controls(main().areas().charts->statisticsPanel()).LabelOrbe01->text());
}

} // namespace
