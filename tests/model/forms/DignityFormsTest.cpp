/*
 * Runs the dignity matrix functions against a small set of real Qt controls and compares the
 * tables, the grid and the total labels afterwards. Everything under test receives its widgets
 * through `panels`, which also points at the shared `tables`. Ticking a box calls a change handler
 * that writes to the tables, refreshes the labels and calls `RefreshAspectStats`. The data unit's
 * `PointMatrixLoading` flag holds those handlers back, so its state decides whether a toggle
 * counts.
 */
#include "model/forms/KSTR_DignityForms.h"

#include "model/KSTR_DataRdx.h"
#include "platform/KestruneError.h"
#include "platform/Paths.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>

#include <memory>
#include <optional>

namespace {

// The tool window's controls, with the change handlers connected as the
// main window connects them, and a chart data unit past its start-up (the
// matrix is not loading).
class DignityFormsTest : public ::testing::Test {
protected:
    DignityFormsTest()
    {
        // The folder is redirected before the unit is built, so anything the unit looks up there
        // lands in the temporary folder.
        SetDocumentsFolderOverride(docs.path());
        unit.emplace();
        unit->PointMatrixLoading = false;
        // Row 0 and column 0 are headings, which leaves rows 1 to 33 for points and columns 1 to
        // 12 for signs. The tables count from zero, so cell (5, 8) shows MatDig[4][7].
        grid = new QTableWidget(34, 13, &window);
        planets = new QGroupBox(&window);
        houses = new QGroupBox(&window);
        // Tags start at 1 and table indexes at 0: tag 3 belongs to PtosItems[2], and house tag 12
        // to PtosCusp[11].
        for (int tag = 1; tag <= 33; ++tag)
            addPair(planets, tag, true);
        for (int tag = 1; tag <= 12; ++tag)
            addPair(houses, tag, false);
        panels.Tables = &tables;
        panels.SGMatDig = grid;
        panels.GBFilterPlanetas = planets;
        panels.GBFilterCasas = houses;
        panels.LabelPtosItems = new QLabel(&window);
        panels.LabelPtoInCasas = new QLabel(&window);
        panels.LabelPtoAll = new QLabel(&window);
        panels.RefreshAspectStats = [this] { ++refreshes; };
    }

    void addPair(QGroupBox* group, int tag, bool points)
    {
        auto* box = new QCheckBox(group);
        auto* edit = new QDoubleSpinBox(group);
        edit->setDecimals(2);
        // Box and edit get the same tag, which is what ties them together as a pair; control()
        // tells them apart by widget type.
        SetControlTag(box, tag);
        SetControlTag(edit, tag);
        // toggled is also emitted when code calls setChecked, so loading a file reaches these
        // handlers too. They read `panels` only when a box changes, so it may be filled in after
        // the connection.
        QObject::connect(box, &QCheckBox::toggled, [this, box, points] {
            if (points)
                ItemPointsCheckChanged(panels, box);
            else
                CuspPointsCheckChanged(panels, box);
        });
    }

    template <class T>
    T* control(QGroupBox* group, int tag)
    {
        // The caller uses the result at once, so the tag must be one the constructor created in
        // that group.
        for (T* c : group->findChildren<T*>()) {
            if (ControlTag(c) == tag)
                return c;
        }
        return nullptr;
    }

    QString cell(int row, int column) const
    {
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text() : QString();
    }

    ~DignityFormsTest() override
    {
        // The unit goes first, while the override and the temporary folder still exist; members
        // are destroyed only after this body.
        unit.reset();
        SetDocumentsFolderOverride(QString());
    }

    TempFolder docs;
    std::optional<TDMRdx> unit;
    QWidget window;
    QTableWidget* grid;
    QGroupBox* planets;
    QGroupBox* houses;
    DignityTables tables;
    PointMatrixPanels panels;
    int refreshes = 0;
};

TEST_F(DignityFormsTest, BuiltInTablesFillTheGridByPointAndSign)
{
    ShowDignityMatrix(panels, kDignityBoth);
    EXPECT_EQ(cell(1, 1), QStringLiteral("3")); // the Sun exalted in Aries
    EXPECT_EQ(cell(5, 8), QStringLiteral("1")); // Mars in Scorpio, traditional ruler
    EXPECT_EQ(cell(5, 2), QStringLiteral("2"));
    EXPECT_EQ(cell(5, 10), QStringLiteral("3"));
    EXPECT_EQ(cell(33, 12), QStringLiteral("0"));
    EXPECT_TRUE(cell(0, 1).isEmpty()); // headings are not written
    EXPECT_EQ(tables.MatDig[4][7], 1);
}

TEST_F(DignityFormsTest, LoadingAFileShowsWeightsWithoutTheHandlersReacting)
{
    TempFolder folder;
    // Written by hand.
    const QString path = folder.write(QStringLiteral("Moderna.pmt"), "[Mat]\ni2_s4=1\n"
                                                                     "[PtosItems]\n1=2.5\n2=4\n"
                                                                     "[PtosItemsView]\n1=1\n2=1\n3=0\n"
                                                                     "[PtosCusp]\n12=1,25\n"
                                                                     "[PtosCuspView]\n12=1\n");
    LoadPointsMatrixFile(panels, path);
    // Loading must clear the flag again, otherwise later clicks would be ignored.
    EXPECT_FALSE(DMRdx().PointMatrixLoading);
    EXPECT_EQ(cell(2, 4), QStringLiteral("1"));
    EXPECT_TRUE(control<QCheckBox>(planets, 1)->isChecked());
    EXPECT_DOUBLE_EQ(control<QDoubleSpinBox>(planets, 1)->value(), 2.5);
    EXPECT_DOUBLE_EQ(control<QDoubleSpinBox>(planets, 2)->value(), 4);
    // The boxes are set before the edits: a handler acting meanwhile would
    // have stored the edit's old value 0.
    EXPECT_EQ(tables.PtosItems[1], 4);
    EXPECT_TRUE(control<QCheckBox>(houses, 12)->isChecked());
    // 2.5 + 4 gives 6.50. The cusp weight written as "1,25" is read with its decimal comma, so all
    // together make 7.75. The trailing spaces belong to the label text.
    EXPECT_EQ(panels.LabelPtosItems->text(), QStringLiteral("Items: 6.50   "));
    EXPECT_EQ(panels.LabelPtoInCasas->text(), QStringLiteral("Cuspides: 1.25   "));
    EXPECT_EQ(panels.LabelPtoAll->text(), QStringLiteral("Todos: 7.75   "));
    // Three boxes became ticked during the load, yet the statistics are refreshed once for the
    // whole file.
    EXPECT_EQ(refreshes, 1);

    const QString bad = folder.write(QStringLiteral("bad.pmt"), "[PtosItems]\n1=x\n");
    // A weight that is no number makes the load throw, and the 2.5 from the previous file stays in
    // the table.
    EXPECT_THROW(LoadPointsMatrixFile(panels, bad), FormatError);
    EXPECT_EQ(tables.PtosItems[0], 2.5f);
}

TEST_F(DignityFormsTest, ACheckBoxTakesItsEditsValueIntoTheTotals)
{
    // No handler is connected to the edit, so the weight reaches the table only when the box is
    // ticked.
    control<QDoubleSpinBox>(planets, 3)->setValue(1.5);
    control<QCheckBox>(planets, 3)->setChecked(true);
    EXPECT_TRUE(tables.PtosItemsView[2]);
    EXPECT_EQ(tables.PtosItems[2], 1.5f);
    EXPECT_TRUE(control<QDoubleSpinBox>(planets, 3)->isEnabled());
    EXPECT_EQ(panels.LabelPtosItems->text(), QStringLiteral("Items: 1.50   "));

    control<QCheckBox>(planets, 3)->setChecked(false);
    EXPECT_FALSE(tables.PtosItemsView[2]);
    EXPECT_FALSE(control<QDoubleSpinBox>(planets, 3)->isEnabled());
    EXPECT_EQ(panels.LabelPtosItems->text(), QStringLiteral("Items: 0.00   "));

    control<QDoubleSpinBox>(houses, 7)->setValue(2);
    control<QCheckBox>(houses, 7)->setChecked(true);
    EXPECT_EQ(tables.PtosCusp[6], 2);
    // Point 3 is unticked by now, so only the cusp's 2 counts.
    EXPECT_EQ(panels.LabelPtoAll->text(), QStringLiteral("Todos: 2.00   "));
    EXPECT_EQ(refreshes, 3);

    DMRdx().PointMatrixLoading = true;
    control<QCheckBox>(houses, 7)->setChecked(false);
    // With the flag set the handler leaves the tables alone: the box is off, but the stored view
    // flag is still on.
    EXPECT_TRUE(tables.PtosCuspView[6]);
}

TEST_F(DignityFormsTest, PointControlsFollowTheChartSetupsShownItems)
{
    std::vector<TDataRoot> items(33);
    // Indexes 0 to 6 are marked as shown, which corresponds to tags 1 to 7.
    for (int i = 0; i < 33; ++i)
        items[i] = {i, i <= 6};
    EnableItemPointControls(panels, items);
    for (int tag = 1; tag <= 33; ++tag) {
        const bool shown = tag <= 7;
        EXPECT_EQ(control<QCheckBox>(planets, tag)->isEnabled(), shown) << tag;
        QDoubleSpinBox* edit = control<QDoubleSpinBox>(planets, tag);
        EXPECT_EQ(edit->isEnabled(), shown) << tag;
        EXPECT_EQ(edit->palette().color(QPalette::Base),
                  shown ? QColor(Qt::white) : QColor(0xF0, 0xF0, 0xF0));
    }
}

} // namespace
