// The transit graphs driven through their controls: the series of event
// slot 2 against swetest, the aspect days of a chosen pair, the natal
// choices, the span choices, the info line, the export and the close.
#include "tools/forms/TFormTransitGraphics.h"

#include "contacts/forms/RLV_DialogHelpers.h"
#include "platform/CommandGuard.h"
#include "platform/DayCount.h"
#include "platform/Notifier.h"
#include "tests/tools/SunReference.h"
#include "tests/tools/ToolsDataUnits.h"
#include "tools/forms/RadioGroupBox.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QScatterSeries>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace {

class TransitGraphicsTest : public ToolsDataUnitsTest {
protected:
    void SetUp() override
    {
        ToolsDataUnitsTest::SetUp();
        chart->recreateSlotsAndCharts();
        // Event slot 2: 02:00 two hours east of Greenwich, 00:00 UT.
        TDataEvent& slot2 = *chart->EventSlots[1];
        slot2.Event.DateEvento = EncodeDayCount({2024, 6, 1, 2, 0});
        slot2.Event.TZ = 2;
        slot2.Event.Is_UT = true;
        slot2.Place.Nombre = QStringLiteral("Madrid");
        slot2.Place.NombrePais = QStringLiteral("España");
        TDataRadix& r1 = *chart->RadixSlots[0];
        r1.OwnCusps[0].Value = 0;
        r1.OwnCusps[11].Value = 333.25;
        r1.EclipticModel = r1.Display;
        r1.EclipticModel[0].Position = 100;
        r1.EclipticModel[20].Position = 200.5;
    }

    std::unique_ptr<TFormTransitGraphics> create()
    {
        auto window = std::make_unique<TFormTransitGraphics>();
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        return window;
    }

    static void setSpan(TFormTransitGraphics& w, const QDate& from, const QDate& to)
    {
        w.DateEditIni->setDate(from);
        w.DateEditEnd->setDate(to);
        w.SBCalc->click();
    }

    static int natalEntry(const TFormTransitGraphics& w, const QString& text)
    {
        for (int i = 0; i < w.RGItemsNatal->count(); ++i) {
            if (w.RGItemsNatal->itemText(i) == text)
                return i;
        }
        return -1;
    }

    RecordingNotifier notifier;
    ScopedNotifier scoped{&notifier};
};

// Three weeks of June 2024 (the dates given in either order): the Sun
// within 1" of swetest each day; against natal c1 at 0° the square series
// marks at 90° exactly the days the reference Sun stands within 3° of 90°,
// and nothing at 270°.
TEST_F(TransitGraphicsTest, SquareDaysOfTheSunAgainstSwetest)
{
    auto w = create();
    setSpan(*w, QDate(2024, 6, 30), QDate(2024, 6, 10));
    EXPECT_EQ(w->DateEditIni->date(), QDate(2024, 6, 10));
    EXPECT_EQ(w->days().Days, 21);
    const auto& series = chart->EfemeridesList;
    ASSERT_EQ(series.size(), 22u);
    ASSERT_EQ(w->pointIndexes(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

    std::vector<ReferenceDay> reference = ReadSunSeries();
    const auto first = std::find_if(reference.begin(), reference.end(), [](const ReferenceDay& d) {
        return d.Date == QStringLiteral("2024-06-10");
    });
    ASSERT_NE(first, reference.end());
    reference.erase(reference.begin(), first);
    reference.resize(series.size());

    const int c1 = natalEntry(*w, QStringLiteral("c1"));
    ASSERT_EQ(c1, 7);
    w->RGItemsNatal->button(c1)->click();
    EXPECT_EQ(w->natalLongitude(), 0);
    EXPECT_EQ(w->LabelInfoContacto->text(), QStringLiteral("Sol tran - c1 natal, 0° 0' 0\" Ari"));

    std::vector<TransitAspectPoint> expected;
    for (int i = 0; i < static_cast<int>(reference.size()); ++i) {
        EXPECT_NEAR(series[i][0].Position, reference[i].Lon, 1.0 / 3600) << reference[i].Date.toStdString();
        expected.push_back(
            {i, std::fabs(reference[i].Lon - 90) < 3 ? std::optional<double>(90) : std::nullopt});
    }
    EXPECT_EQ(w->aspectSeries(6), expected);
    EXPECT_EQ(
        std::count_if(expected.begin(), expected.end(), [](const auto& p) { return p.Lon.has_value(); }),
        7); // June 18-24

    const auto& table = w->positionsTable();
    ASSERT_EQ(table.size(), 23u);
    EXPECT_EQ(table[0].mid(0, 3),
              (QStringList{QStringLiteral("Item"), QStringLiteral("Sol"), QStringLiteral("Lun")}));
    EXPECT_EQ(table[2][0], QStringLiteral("2024-06-10"));
    EXPECT_EQ(table[22][0], QStringLiteral("2024-06-30"));
    EXPECT_TRUE(w->LabelInfoEventoTransito->text().startsWith(
        QStringLiteral("21 días. Fecha Referencia Efemerides: Madrid, España, ")));
    EXPECT_TRUE(notifier.messages.isEmpty());
}

// The Part of Fortune shown as the last point is no transiting choice, but
// as a natal choice it is a point of R1, never a cusp; the cusps follow it.
TEST_F(TransitGraphicsTest, FortuneAsLastPointStaysANatalPoint)
{
    chart->ParametrosCfgRdx.Items[20].Shown = true;
    auto w = create();
    EXPECT_EQ(w->RGItemsTransito->count(), 7);
    EXPECT_EQ(w->RxLBViewItemsFM->count(), 7);
    EXPECT_EQ(w->RGItemsNatal->count(), 8 + 12);
    const int fortune = natalEntry(*w, QStringLiteral("Rue"));
    ASSERT_EQ(fortune, 7);
    w->RGItemsNatal->button(fortune)->click();
    EXPECT_EQ(w->natalLongitude(), 200.5);
    EXPECT_TRUE(w->LabelInfoContacto->text().startsWith(QStringLiteral("Sol tran - Rue natal, 20° 30' 0\"")));
    w->RGItemsNatal->button(natalEntry(*w, QStringLiteral("c12")))->click();
    EXPECT_EQ(w->natalLongitude(), 333.25);
    w->RGItemsNatal->button(0)->click();
    EXPECT_EQ(w->natalLongitude(), 100);
}

// The span choices around the reference date; a span of one day has one
// table row and two days of series.
TEST_F(TransitGraphicsTest, SpanChoicesAndOneDay)
{
    auto w = create();
    w->DateEdit->setDate(QDate(2024, 6, 20));
    w->RGTipFecha->button(0)->click(); // "1 mes"
    EXPECT_EQ(w->DateEditIni->date(), QDate(2024, 6, 4));
    EXPECT_EQ(w->DateEditEnd->date(), QDate(2024, 7, 6));
    EXPECT_EQ(w->days().Days, 33);
    w->RGTipFecha->button(3)->click(); // "1 año"
    EXPECT_EQ(w->DateEditIni->date(), QDate(2023, 12, 21));
    EXPECT_EQ(w->DateEditEnd->date(), QDate(2024, 12, 20));

    setSpan(*w, QDate(2024, 6, 20), QDate(2024, 6, 20));
    EXPECT_EQ(w->days().Days, 1);
    EXPECT_EQ(w->positionsTable().size(), 3u);
    EXPECT_EQ(chart->EfemeridesList.size(), 2u);
    const auto scatter = w->ChartEphem->chart()->series();
    int pointSeries = 0;
    for (QAbstractSeries* s : scatter) {
        if (auto* points = qobject_cast<QScatterSeries*>(s)) {
            ++pointSeries;
            EXPECT_EQ(points->count(), 2);
        }
    }
    EXPECT_EQ(pointSeries, 7);
}

// A span choice or a calculation that fails right after it set the
// window's guard is told once, and the next calculation runs.
TEST_F(TransitGraphicsTest, AFailedStepLeavesTheCalculationWorking)
{
    const std::pair<const char*, std::function<void(TFormTransitGraphics&)>> commands[] = {
        {"span choice", [](TFormTransitGraphics& w) { w.RGTipFecha->button(0)->click(); }},
        {"calculation", [](TFormTransitGraphics& w) { w.SBCalc->click(); }},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        auto w = create();
        w->DateEdit->setDate(QDate(2024, 6, 20));
        bool fired = false;
        const int before = CommandFailureCount();
        FlagScope::setRaisedHookForTests([&](const bool&) {
            if (!fired) {
                fired = true;
                throw std::runtime_error("a step that fails");
            }
        });
        command(*w);
        FlagScope::setRaisedHookForTests({});
        EXPECT_TRUE(fired) << "the command set its guard through a scope";
        EXPECT_EQ(CommandFailureCount(), before + 1);
        setSpan(*w, QDate(2024, 6, 20), QDate(2024, 6, 22));
        EXPECT_EQ(w->days().Days, 3);
        EXPECT_EQ(w->positionsTable().size(), 5u);
    }
}

// The point check list shows and hides the point series; only the Sun at
// start.
TEST_F(TransitGraphicsTest, PointSeriesFollowTheCheckList)
{
    auto w = create();
    std::vector<QScatterSeries*> points;
    for (QAbstractSeries* s : w->ChartEphem->chart()->series()) {
        if (auto* p = qobject_cast<QScatterSeries*>(s))
            points.push_back(p);
    }
    ASSERT_EQ(points.size(), 7u);
    EXPECT_TRUE(points[0]->isVisible());
    EXPECT_FALSE(points[1]->isVisible());
    w->RxLBViewItemsFM->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(points[1]->isVisible());
    w->SBItemsAll->click();
    EXPECT_TRUE(std::all_of(points.begin(), points.end(), [](auto* p) { return p->isVisible(); }));
    w->SBItemsNone->click();
    EXPECT_TRUE(std::none_of(points.begin(), points.end(), [](auto* p) { return p->isVisible(); }));
}

// Over the plot the info line gives the date and longitude under the mouse
// and the pair; with "+" unchecked it reads "< - >".
TEST_F(TransitGraphicsTest, InfoLineUnderTheMouse)
{
    auto w = create();
    w->resize(1000, 600);
    w->show();
    setSpan(*w, QDate(2024, 6, 10), QDate(2024, 6, 30));
    QChart* c = w->ChartEphem->chart();
    const QPointF inPlot = c->plotArea().center();
    const QPoint at = w->ChartEphem->mapFromScene(c->mapToScene(inPlot));
    w->ChartEphemMouseMove(at);
    const QString line = w->LabelInfoChart->text();
    EXPECT_TRUE(line.startsWith(QStringLiteral("2024-"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral(" => Sol tran - Sol natal"))) << line.toStdString();
    w->ChartEphemMouseMove(QPoint(0, 0)); // outside the plot: the line stays
    EXPECT_EQ(w->LabelInfoChart->text(), line);
    w->CBViewInfo->click();
    EXPECT_EQ(w->LabelInfoChart->text(), QStringLiteral("< - >"));
    w->ChartEphemMouseMove(at);
    EXPECT_EQ(w->LabelInfoChart->text(), QStringLiteral("< - >"));
}

// The export writes the grid, a line a row, ";" after every cell; a
// cancelled dialog writes nothing.
TEST_F(TransitGraphicsTest, ExportWritesTheGrid)
{
    auto w = create();
    setSpan(*w, QDate(2024, 6, 10), QDate(2024, 6, 12));
    const QString path = docs.path(QStringLiteral("transitos.txt"));
    FileDialogRequest asked;
    w->ChooseFile = [&](const FileDialogRequest& request) {
        asked = request;
        return QString();
    };
    w->SBExport->click();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(asked.Save);
    EXPECT_EQ(asked.DefaultSuffix, QStringLiteral("txt"));

    w->ChooseFile = [&](const FileDialogRequest&) { return path; };
    w->SBExport->click();
    const QStringList lines =
        QString::fromUtf8(ReadFileBytes(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Item;Sol;Lun;Mer;")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Pos.;")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("2024-06-10;")));
    for (const QString& l : lines) {
        EXPECT_TRUE(l.endsWith(u';'));
        EXPECT_EQ(l.count(u';'), 8);
    }
}

// Closing says so, and the window frees itself.
TEST_F(TransitGraphicsTest, CloseFreesTheWindow)
{
    QPointer<TFormTransitGraphics> w = new TFormTransitGraphics;
    EXPECT_TRUE(TFormTransitGraphics::isOpen());
    int closed = 0;
    QObject::connect(w, &TFormTransitGraphics::closed, [&] { ++closed; });
    w->show();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(TFormTransitGraphics::isOpen());
}

} // namespace
