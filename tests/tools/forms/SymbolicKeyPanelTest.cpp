// The symbolic-key window driven through its controls: the key, its
// rates and yearly arc, the reverse key from the arc, the presets, the
// automatic recomputation and the profection switch.
#include "tools/forms/SymbolicKeyPanel.h"

#include "tests/tools/ToolsDataUnits.h"
#include "tests/tools/forms/FakeToolsHost.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class SymbolicKeyPanelTest : public ToolsDataUnitsTest {
protected:
    void SetUp() override
    {
        ToolsDataUnitsTest::SetUp();
        panel = std::make_unique<SymbolicKeyPanel>(host);
    }
    void TearDown() override
    {
        panel.reset();
        ToolsDataUnitsTest::TearDown();
    }
    void setArc(int d, int m, int s)
    {
        panel->RxMCGra->setValue(d);
        panel->RxMCMin->setValue(m);
        panel->RxMCSeg->setValue(s);
    }

    FakeToolsHost host;
    std::unique_ptr<SymbolicKeyPanel> panel;
};

// Showing the window runs the key's change: 84 years a circle is 7 a sign,
// 4° 17' 9" a year, and with "autom." the charts follow at once.
TEST_F(SymbolicKeyPanelTest, KeyRatesAndAutomaticRecomputation)
{
    chart->ProgClave = 1;
    panel->show();
    EXPECT_DOUBLE_EQ(chart->ProgClave, 7);
    EXPECT_TRUE(panel->LabelProg->text().contains(QStringLiteral("7.0000 años x cada 30º")));
    EXPECT_EQ(panel->RxMCGra->value(), 4);
    EXPECT_EQ(panel->RxMCMin->value(), 17);
    EXPECT_EQ(panel->RxMCSeg->value(), 9);
    EXPECT_EQ(host.ShowCurrentEvent, 1);
    EXPECT_EQ(host.FillProgColumnHeaders, 1);
    EXPECT_FALSE(panel->SBCalcClave->isEnabled());
    EXPECT_FALSE(contacts->IsUpdating);

    // Without "autom." only the calculate button recomputes.
    panel->CBClaveAutom->click();
    EXPECT_TRUE(panel->SBCalcClave->isEnabled());
    panel->RSProgClave->setValue(120);
    EXPECT_DOUBLE_EQ(chart->ProgClave, 10);
    EXPECT_EQ(host.ShowCurrentEvent, 1);
    panel->SBCalcClave->click();
    EXPECT_EQ(host.ShowCurrentEvent, 2);
    EXPECT_EQ(host.FillProgColumnHeaders, 2);

    // Nothing while the main window updates its controls, nor for a key of 0.
    contacts->IsUpdating = true;
    panel->RSProgClave->setValue(60);
    EXPECT_DOUBLE_EQ(chart->ProgClave, 10);
    contacts->IsUpdating = false;
    panel->RSProgClave->setValue(0);
    EXPECT_DOUBLE_EQ(chart->ProgClave, 10);
    EXPECT_TRUE(panel->LabelProg->text().contains(QStringLiteral("10.0000 años")));
}

// The arc typed in degrees, minutes and seconds gives the key: 5° a year
// is 72 years a circle; the boxes take no negative values; no arc at all
// is 360 / 1e-10.
TEST_F(SymbolicKeyPanelTest, KeyFromTheYearlyArc)
{
    panel->show();
    setArc(5, 0, 0);
    EXPECT_DOUBLE_EQ(panel->RSProgClave->value(), 72);
    EXPECT_DOUBLE_EQ(chart->ProgClave, 6);
    EXPECT_EQ(panel->RxMCGra->value(), 5);

    panel->RxMCGra->setValue(30);
    EXPECT_DOUBLE_EQ(panel->RSProgClave->value(), 12);
    for (QSpinBox* box : {panel->RxMCGra, panel->RxMCMin, panel->RxMCSeg})
        EXPECT_EQ(box->minimum(), 0) << box->objectName().toStdString();

    setArc(0, 0, 0);
    EXPECT_DOUBLE_EQ(panel->RSProgClave->value(), 3.6e12);

    // The smallest key the box holds gives an arc the degrees box holds.
    panel->RSProgClave->setValue(0.0001);
    EXPECT_EQ(panel->RxMCGra->value(), 3600000);
}

// With 125° in the degrees box, every seconds value typed stays as typed
// (the key's 4 decimals would give other seconds back); the key follows the
// arc: 360 / (125 + s / 3600) rounded to 4 decimals.
TEST_F(SymbolicKeyPanelTest, TheArcTypedStaysAndTheKeyFollows)
{
    panel->show();
    panel->SBExpandWindowProgSymb->click();
    setArc(125, 0, 0);
    QLineEdit* seconds = panel->RxMCSeg->findChild<QLineEdit*>();
    for (int s = 0; s < 60; ++s) {
        SCOPED_TRACE(s);
        panel->RxMCSeg->selectAll();
        QTest::keyClicks(panel->RxMCSeg, QString::number(s));
        EXPECT_EQ(seconds->text(), QString::number(s) + u'"');
        EXPECT_EQ(panel->RxMCGra->value(), 125);
        EXPECT_EQ(panel->RxMCMin->value(), 0);
        EXPECT_DOUBLE_EQ(panel->RSProgClave->value(), std::round(360 / (125 + s / 3600.0) * 1e4) / 1e4);
    }
    // Typed in front of what the box holds, the digits stay where they go.
    panel->RxMCSeg->selectAll();
    QTest::keyClicks(panel->RxMCSeg, QStringLiteral("5"));
    QTest::keyClick(panel->RxMCSeg, Qt::Key_Home);
    QTest::keyClicks(panel->RxMCSeg, QStringLiteral("1"));
    EXPECT_EQ(seconds->text(), QStringLiteral("15\""));
    EXPECT_EQ(seconds->cursorPosition(), 1);
}

// Every preset sets the date step to 1 first; "L1" then sets the key and
// the lunar step, "L2" the lunar step alone, "PE" the key 72; the "A" menu
// sets its item's key.
TEST_F(SymbolicKeyPanelTest, PresetsAndMenu)
{
    panel->show();
    panel->SBProgS[1]->click(); // L2
    EXPECT_EQ(host.StepAmounts, (std::vector<double>{1, 2.3102}));
    EXPECT_DOUBLE_EQ(panel->RSProgClave->value(), 84);
    host.StepAmounts.clear();
    panel->SBProgS[0]->click(); // L1
    EXPECT_EQ(host.StepAmounts, (std::vector<double>{1, 2.3102}));
    EXPECT_DOUBLE_EQ(panel->RSProgClave->value(), 0.0759);
    host.StepAmounts.clear();
    panel->SBProgS[4]->click(); // PE
    EXPECT_EQ(host.StepAmounts, (std::vector<double>{1}));
    EXPECT_DOUBLE_EQ(chart->ProgClave, 6);

    const QList<QAction*> items = panel->PMAtacires->actions();
    ASSERT_EQ(items.size(), 18);
    EXPECT_EQ(items[3]->text(), QStringLiteral("13"));
    items[3]->trigger();
    EXPECT_DOUBLE_EQ(panel->RSProgClave->value(), 13);
}

TEST_F(SymbolicKeyPanelTest, ProfectionByHouseAndDetails)
{
    panel->show();
    const int shown = host.ShowCurrentEvent;
    panel->CBProfeccTamanoCasa->click();
    EXPECT_FALSE(chart->ProfectionByHouse);
    EXPECT_EQ(host.ShowCurrentEvent, shown + 1);

    EXPECT_FALSE(panel->LabelProg->isVisible());
    panel->SBExpandWindowProgSymb->click();
    EXPECT_TRUE(panel->LabelProg->isVisible());
    panel->SBExpandWindowProgSymb->click();
    EXPECT_FALSE(panel->LabelProg->isVisible());
}

} // namespace
