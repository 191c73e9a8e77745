// The numerology window driven through its controls: the name and date
// typed by the user, and chart R1's name and date on reload.
#include "tools/forms/NumerologyPanel.h"

#include "contacts/forms/RLV_DialogHelpers.h"
#include "platform/DayCount.h"
#include "tests/tools/ToolsDataUnits.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class NumerologyPanelTest : public ToolsDataUnitsTest {};

// Until the main window has been activated the panel keeps its first
// analysis, the program's name; then it follows the edit and the picker,
// and the reload button brings back chart R1.
TEST_F(NumerologyPanelTest, FollowsTheEditAndChartR1)
{
    chart->recreateSlotsAndCharts();
    TDataRadix& r1 = *chart->RadixSlots[0];
    r1.Name = QStringLiteral("María José Núñez");
    r1.Event.DateEvento = EncodeDayCount({1987, 12, 29, 18, 30});

    NumerologyPanel panel;
    panel.resize(700, 300);
    EXPECT_EQ(panel.AllInfoWord().VowelSum, 13); // "Kestrune"
    panel.EditNumerar->setText(QStringLiteral("Juan Pérez"));
    EXPECT_EQ(panel.AllInfoWord().VowelSum, 13);

    contacts->FormMainActivated = true;
    panel.SBReloadDataNumerar->setEnabled(false);
    panel.EditNumerar->setText(QStringLiteral("Juan Pére"));
    panel.EditNumerar->insert(QStringLiteral("z"));
    EXPECT_EQ(panel.AllInfoWord().VowelSum, 14);
    EXPECT_EQ(panel.AllInfoWord().ConsonantSum, 30);
    EXPECT_TRUE(panel.SBReloadDataNumerar->isEnabled());
    panel.DateTimeNumerar->setDate(QDate(1990, 7, 15));
    EXPECT_EQ(DecodeDayCount(chart->NumerarDate), (CalendarDateTime{1990, 7, 15}));

    panel.SBReloadDataNumerar->click();
    EXPECT_EQ(panel.EditNumerar->text(), r1.Name);
    EXPECT_EQ(panel.DateTimeNumerar->date(), QDate(1987, 12, 29));
    EXPECT_EQ(chart->NumerarDate, r1.Event.DateEvento);
    EXPECT_EQ(panel.AllInfoWord().ConsonantSum, 33);
    EXPECT_FALSE(panel.SBReloadDataNumerar->isEnabled());

    const QImage picture = panel.PaintBoxNumerar->grab().toImage();
    EXPECT_NE(picture.pixelColor(0, 0), QColor(Qt::black));
    bool red = false;
    for (int y = 0; y < picture.height() && !red; ++y)
        for (int x = 0; x < picture.width() && !red; ++x)
            red = picture.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_TRUE(red); // the totals
}

// A name that takes more blocks than the window has room for is not cut
// off: the table scrolls, and at the bottom the totals are there.
TEST_F(NumerologyPanelTest, ALongNameScrollsToItsTotals)
{
    contacts->FormMainActivated = true;
    NumerologyPanel panel;
    panel.resize(420, 300);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.EditNumerar->setFocus();
    QTest::keyClicks(panel.EditNumerar,
                     QStringLiteral("Maria de los Angeles Fernandez de Cordoba y Montenegro "
                                    "Villasenor de la Concepcion"));
    auto* scroll = panel.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // Drawn, then laid out to the height drawn.
    for (int i = 0; i < 3; ++i) {
        panel.grab();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the table is taller than the window";
    auto redShown = [&] {
        const QImage shot = scroll->viewport()->grab().toImage();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) == QColor(255, 0, 0))
                    return true;
        return false;
    };
    EXPECT_FALSE(redShown()) << "the totals lie below";
    bar->setValue(bar->maximum());
    EXPECT_TRUE(redShown());
    if (const QString shots = qEnvironmentVariable("KESTRUNE_SHOTS"); !shots.isEmpty())
        panel.grab().save(shots + QStringLiteral("/tools_numerology_long_name.png"));
}

// The picker reaches back as far as the date editors go, the year 100.
TEST_F(NumerologyPanelTest, EarliestDate)
{
    NumerologyPanel panel;
    EXPECT_EQ(panel.DateTimeNumerar->minimumDate(), QDate(100, 1, 1));
}

} // namespace
