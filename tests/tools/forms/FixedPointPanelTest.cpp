// The user points' editor driven through its controls: the defaults, a
// points file read, edited, saved and read back, points added and deleted
// in the reserve, copies into the twelve, and files that cannot be used.
#include "tools/forms/FixedPointPanel.h"

#include "model/KSTR_FixedPoints.h"
#include "platform/FileUtil.h"
#include "platform/KestruneError.h"
#include "tests/tools/ToolsDataUnits.h"
#include "tests/tools/forms/FakeToolsHost.h"
#include "tests/tools/forms/MessageBoxAnswerer.h"
#include "tools/forms/RadioGroupBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Twelve points and two in reserve, written by hand: "position:Glyph:Name:
// Kind:Expression:Lon".
const char* const kPointsFile = "1:A:Sol2:0::10.5\n"
                                "2::Fi2:0::30\n"
                                "3::Fi3:0::60\n"
                                "4::Fi4:0::90\n"
                                "5::Fi5:0::120\n"
                                "6::Fi6:0::150\n"
                                "7::Fi7:0::180\n"
                                "8::Fi8:0::210\n"
                                "9::Fi9:0::240\n"
                                "10::Fi10:0::270\n"
                                "11::Fi11:0::300\n"
                                "12:B:Parte:1:c01+p02-p01:0\n"
                                "13::Vertex:0::123.25\n"
                                "14::Sur:1:p01+p02:0\n";

// Types text into an edit as a user does (replacing what it holds).
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    edit->del();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

class FixedPointPanelTest : public ToolsDataUnitsTest {
protected:
    void SetUp() override
    {
        ToolsDataUnitsTest::SetUp();
        chart->recreateSlotsAndCharts();
        TDataRadix& r1 = *chart->RadixSlots[0];
        r1.Display[0].Position = 350; // Sun
        r1.Display[1].Position = 20;  // Moon
        r1.Cusps[0].Value = 100;      // ascendant
        panel = std::make_unique<FixedPointPanel>(host);
        panel->resize(420, 700);
    }
    void TearDown() override
    {
        panel.reset();
        ToolsDataUnitsTest::TearDown();
    }

    QString load(const QByteArray& text)
    {
        const QString path = docs.write(QStringLiteral("puntos.txt"), text);
        panel->LoadFixedPointsFile(path);
        return path;
    }

    std::vector<TInfoPlanetaFijo>& points() { return chart->PuntosFijos; }

    FakeToolsHost host;
    MessageBoxAnswerer answerer;
    std::unique_ptr<FixedPointPanel> panel;
};

TEST_F(FixedPointPanelTest, DefaultPoints)
{
    panel->AddDefaultFixedPoints();
    ASSERT_EQ(points().size(), 12u);
    EXPECT_EQ(points()[11].Name, QStringLiteral("Fi12"));
    EXPECT_EQ(points()[11].Lon, 330);
    EXPECT_EQ(panel->LabelFilePoints->text(), QStringLiteral("<>"));
    EXPECT_EQ(panel->RGSelectTipoFijoFirst12->itemText(1), QStringLiteral("2. Fi2=0° 0' 0\" Tau"));
    EXPECT_EQ(host.PointItems[21], QStringLiteral("Fi1"));
    EXPECT_EQ(host.PointItems[32], QStringLiteral("Fi1"));
    EXPECT_EQ(host.RecomputeCharts, 1);
    EXPECT_EQ(chart->RadixSlots[0]->Display[22].Position, 30); // Fi2 computed into R1
}

// A file read: the lists, the radio items with the expressions' values on
// R1 (100 + 20 - 350 = 130), the check list names, the user points in the
// charts, the current file, and the editor ready.
TEST_F(FixedPointPanelTest, LoadShowsThePoints)
{
    const QString path = load(kPointsFile);
    EXPECT_TRUE(answerer.Messages.isEmpty());
    EXPECT_TRUE(contacts->FixedPointEditEnabled);
    EXPECT_EQ(contacts->DataSetUp.DataPuntosFijos, path);
    EXPECT_EQ(panel->LabelFilePoints->text(), QStringLiteral("puntos.txt"));
    ASSERT_EQ(points().size(), 14u);
    EXPECT_EQ(panel->LBPtosFijos->count(), 14);
    EXPECT_EQ(panel->LBPuntoFijoResto->count(), 2);
    EXPECT_EQ(panel->LBPuntoFijoResto->item(1)->text(), QStringLiteral("14.(*) Sur = p01+p02"));
    EXPECT_EQ(panel->RGSelectTipoFijoFirst12->itemText(11), QStringLiteral("12.(*) Par=10° 0' 0\" Leo"));
    EXPECT_EQ(chart->RadixSlots[0]->Display[32].Position, 130);
    EXPECT_EQ(host.PointItems[32], QStringLiteral("Par"));
    EXPECT_EQ(host.UserPointsChanged, 1);
    EXPECT_EQ(panel->NamePtoFijo->text(), QStringLiteral("Sol2"));
    EXPECT_EQ(panel->RSPtoFijoDeg->value(), 10);
    EXPECT_EQ(panel->RSPtoFijoMin->value(), 30);
    EXPECT_EQ(panel->CBListArabigas->currentText(), QStringLiteral(" A"));
}

// Editing one of the twelve: its name, glyph, longitude, then its kind and
// expression; each change reaches the list, the charts and the views.
TEST_F(FixedPointPanelTest, EditAPointOfTheTwelve)
{
    load(kPointsFile);
    panel->RGSelectTipoFijoFirst12->button(2)->click();
    EXPECT_EQ(panel->NamePtoFijo->text(), QStringLiteral("Fi3"));

    typeInto(panel->NamePtoFijo, QStringLiteral("Vértice"));
    EXPECT_EQ(points()[2].Name, QStringLiteral("Vértice"));
    EXPECT_EQ(host.PointItems[23], QStringLiteral("Vér"));
    EXPECT_TRUE(panel->RGSelectTipoFijoFirst12->itemText(2).startsWith(QStringLiteral("3. Vér=")));
    typeInto(panel->NamePtoFijo, QStringLiteral("a:b")); // ":" would break the file's lines
    EXPECT_EQ(points()[2].Name, QStringLiteral("ab"));

    panel->CBListArabigas->setCurrentIndex(panel->CBListArabigas->findText(QStringLiteral(" C")));
    emit panel->CBListArabigas->activated(panel->CBListArabigas->currentIndex());
    EXPECT_EQ(points()[2].Glyph, QStringLiteral("C"));

    const int changes = host.UserPointsChanged;
    panel->RSPtoFijoDeg->setValue(123);
    panel->RSPtoFijoMin->setValue(45);
    EXPECT_DOUBLE_EQ(points()[2].Lon, 123.75);
    EXPECT_EQ(chart->RadixSlots[0]->Display[23].Position, 123.75);
    EXPECT_EQ(host.UserPointsChanged, changes + 2);
    EXPECT_TRUE(panel->LabelValorFixed->text().startsWith(QStringLiteral("3° 45' 0\" Leo")));

    panel->RBTipoFijoEcua->click();
    EXPECT_EQ(points()[2].Kind, kFixedPointExpression);
    EXPECT_EQ(panel->NBFixedPoint->currentIndex(), 1);
    typeInto(panel->EditPtoEcua, QStringLiteral("p01+p02"));
    EXPECT_EQ(points()[2].Expression, QStringLiteral("p01+p02"));
    EXPECT_DOUBLE_EQ(points()[2].Lon, 10); // 350 + 20
    EXPECT_EQ(chart->RadixSlots[0]->Display[23].Position, 10);
    typeInto(panel->EditPtoEcua, QStringLiteral("p01+p34")); // no point 34: refused as typed
    EXPECT_EQ(points()[2].Expression, QStringLiteral("p01+p3"));
}

// The reserve: a point added, named and selected; deleting the first
// reserve point moves the next one up, also with a name filter on the
// stored list; a stored point copied over one of the twelve.
TEST_F(FixedPointPanelTest, AddDeleteAndCopy)
{
    load(kPointsFile);
    panel->PCListPuntosFijos->setCurrentIndex(1);
    EXPECT_FALSE(panel->CBSelectFixedPointFree->isVisibleTo(panel.get()));
    panel->SBPuntoFijoRestoAdd->click();
    ASSERT_EQ(points().size(), 15u);
    EXPECT_EQ(panel->LBPuntoFijoResto->currentRow(), 2);
    EXPECT_TRUE(panel->SBPuntoFijoRestoDel->isEnabled());
    typeInto(panel->NamePtoFijo, QStringLiteral("Nuevo"));
    EXPECT_EQ(points()[14].Name, QStringLiteral("Nuevo"));
    EXPECT_EQ(panel->LBPuntoFijoResto->item(2)->text(), QStringLiteral("15. Nuevo = 0° 0' 0\" Ari"));

    typeInto(panel->EditFilterPuntoFijoName, QStringLiteral("nue"));
    EXPECT_EQ(panel->LBPtosFijos->count(), 1);
    panel->LBPuntoFijoResto->setCurrentRow(0);
    EXPECT_EQ(panel->NamePtoFijo->text(), QStringLiteral("Vertex"));
    panel->SBPuntoFijoRestoDel->click();
    ASSERT_EQ(points().size(), 14u);
    EXPECT_EQ(points()[12].Name, QStringLiteral("Sur"));
    EXPECT_EQ(points()[13].Name, QStringLiteral("Nuevo"));
    EXPECT_EQ(panel->LBPuntoFijoResto->count(), 2);
    EXPECT_EQ(panel->LBPuntoFijoResto->item(0)->text(), QStringLiteral("13.(*) Sur = p01+p02"));

    // Copy the listed "Nuevo" over point 1 with Enter in the stored list.
    panel->PCListPuntosFijos->setCurrentIndex(0);
    panel->RGSelectTipoFijoFirst12->button(0)->click();
    panel->LBPtosFijos->setCurrentRow(0);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(panel->LBPtosFijos, &enter);
    EXPECT_EQ(points()[0].Name, QStringLiteral("Nuevo"));
    EXPECT_EQ(host.PointItems[21], QStringLiteral("Nue"));
}

// Deleting a reserve point leaves the stored list's choice on the point the
// user chose (now one place up), or on none when that point was deleted:
// Enter then copies that point, not the one after it.
TEST_F(FixedPointPanelTest, TheStoredListKeepsItsChoiceAcrossADelete)
{
    load(kPointsFile);
    panel->show();
    panel->SBExpandWindowFilePoint->click();
    panel->PCListPuntosFijos->setCurrentIndex(1);
    panel->SBPuntoFijoRestoAdd->click();
    typeInto(panel->NamePtoFijo, QStringLiteral("Nuevo"));
    ASSERT_EQ(points().size(), 15u);
    QListWidget* reserve = panel->LBPuntoFijoResto;
    QListWidget* stored = panel->LBPtosFijos;
    const auto click = [](QListWidget* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(row)).center());
    };
    const auto storedChoice = [stored] {
        return stored->currentItem() ? stored->currentItem()->text() : QString();
    };

    // "Sur" chosen in the stored list, "Vertex" deleted from the reserve.
    click(stored, 13);
    ASSERT_EQ(storedChoice(), QStringLiteral("14.(*) Sur = p01+p02"));
    click(reserve, 0);
    panel->SBPuntoFijoRestoDel->click();
    ASSERT_EQ(points()[12].Name, QStringLiteral("Sur"));
    EXPECT_EQ(storedChoice(), QStringLiteral("13.(*) Sur = p01+p02"));
    panel->RGSelectTipoFijoFirst12->button(0)->click();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(stored, &enter);
    EXPECT_EQ(points()[0].Name, QStringLiteral("Sur"));

    // The point chosen in both lists deleted: none chosen in the stored list.
    panel->PCListPuntosFijos->setCurrentIndex(1);
    click(reserve, 1);
    click(stored, 13);
    ASSERT_EQ(storedChoice(), QStringLiteral("14. Nuevo = 0° 0' 0\" Ari"));
    panel->SBPuntoFijoRestoDel->click();
    ASSERT_EQ(points().size(), 13u);
    EXPECT_EQ(storedChoice(), QString());
}

// Saved and read back: the same points, the positions renumbered 1..n; the
// file replaced whole or not at all.
TEST_F(FixedPointPanelTest, SaveAndReadBack)
{
    load(kPointsFile);
    panel->RGSelectTipoFijoFirst12->button(1)->click();
    typeInto(panel->NamePtoFijo, QStringLiteral("Ñandú"));
    const std::vector<TInfoPlanetaFijo> edited = points();

    const QString target = docs.write(QStringLiteral("guardados.txt"), "old");
    panel->ChooseFile = [&](const FileDialogRequest& request) {
        EXPECT_TRUE(request.Save);
        EXPECT_EQ(request.Title, QStringLiteral("Archivos de Texto: PUNTOS.TXT"));
        return target;
    };
    SetBeforeReplaceHookForTests([](const QString&) { throw KestruneError(QStringLiteral("Disco lleno")); });
    EXPECT_FALSE(panel->saveFixedPointsFileAs());
    SetBeforeReplaceHookForTests({});
    EXPECT_EQ(answerer.Messages, QStringList{QStringLiteral("Disco lleno")});
    EXPECT_EQ(ReadFileBytes(target), QByteArray("old"));
    EXPECT_EQ(panel->LabelFilePoints->text(), QStringLiteral("puntos.txt"));

    panel->SBFilePointsSave->click();
    EXPECT_EQ(panel->LabelFilePoints->text(), QStringLiteral("guardados.txt"));
    EXPECT_EQ(contacts->DataSetUp.DataPuntosFijos, target);
    points().clear();
    panel->SBFilePointsReload->click();
    ASSERT_EQ(points().size(), edited.size());
    for (std::size_t i = 0; i < edited.size(); ++i) {
        EXPECT_EQ(points()[i].Id, static_cast<int>(i) + 1);
        EXPECT_EQ(points()[i].Name, edited[i].Name);
        EXPECT_EQ(points()[i].Glyph, edited[i].Glyph);
        EXPECT_EQ(points()[i].Kind, edited[i].Kind);
        EXPECT_EQ(points()[i].Expression, edited[i].Expression);
        EXPECT_EQ(points()[i].Lon, edited[i].Lon);
    }
}

// Saved while a reserve point is being edited, the lists keep it (and the
// stored point) chosen: what is typed next still edits it.
TEST_F(FixedPointPanelTest, ThePointBeingEditedStaysChosenAcrossASave)
{
    load(kPointsFile);
    panel->show();
    panel->SBExpandWindowFilePoint->click();
    QTabBar* tabs = panel->PCListPuntosFijos->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    QListWidget* reserve = panel->LBPuntoFijoResto;
    QTest::mouseClick(reserve->viewport(), Qt::LeftButton, Qt::NoModifier,
                      reserve->visualItemRect(reserve->item(1)).center());
    QListWidget* stored = panel->LBPtosFijos;
    QTest::mouseClick(stored->viewport(), Qt::LeftButton, Qt::NoModifier,
                      stored->visualItemRect(stored->item(2)).center());
    ASSERT_EQ(panel->NamePtoFijo->text(), QStringLiteral("Sur"));

    const QString target = docs.path(QStringLiteral("guardados.txt"));
    panel->ChooseFile = [&](const FileDialogRequest&) { return target; };
    panel->SBFilePointsSave->click();
    ASSERT_EQ(panel->LabelFilePoints->text(), QStringLiteral("guardados.txt"));
    EXPECT_EQ(reserve->currentRow(), 1);
    EXPECT_EQ(stored->currentRow(), 2);
    EXPECT_TRUE(panel->SBPuntoFijoRestoDel->isEnabled());
    typeInto(panel->NamePtoFijo, QStringLiteral("Sur2"));
    EXPECT_EQ(points()[13].Name, QStringLiteral("Sur2"));
    EXPECT_EQ(reserve->item(1)->text(), QStringLiteral("14.(*) Sur2 = p01+p02"));
}

// A file of three points: the format warning, then the defaults after
// them; the file does not become the current one. A file that cannot be
// read keeps the points in use.
TEST_F(FixedPointPanelTest, FilesThatCannotBeUsed)
{
    load("1::Uno:0::10\n2::Dos:0::20\n3::Tres:0::30\n");
    EXPECT_EQ(answerer.Messages,
              QStringList{QStringLiteral("Archivo puntos.txt  no soporta el formato requerido.")});
    ASSERT_EQ(points().size(), 15u);
    EXPECT_EQ(points()[2].Name, QStringLiteral("Tres"));
    EXPECT_EQ(points()[3].Name, QStringLiteral("Fi1"));
    EXPECT_EQ(panel->LabelFilePoints->text(), QStringLiteral("<>"));
    EXPECT_TRUE(contacts->DataSetUp.DataPuntosFijos.isEmpty());

    answerer.Messages.clear();
    panel->LoadFixedPointsFile(docs.path(QStringLiteral("missing.txt")));
    EXPECT_EQ(answerer.Messages.size(), 1);
    EXPECT_EQ(points().size(), 15u);
}

// A click on a reserve point shows it in the editor, also when it is the
// point chosen already, after the next-point command or a copy moved the
// editor to one of the twelve: the edits then go to the point shown. The
// arrow keys choose as the clicks do.
TEST_F(FixedPointPanelTest, AClickOnAReservePointShowsItAgain)
{
    load(kPointsFile);
    panel->show();
    panel->SBExpandWindowFilePoint->click(); // the stored points too
    QTabBar* tabs = panel->PCListPuntosFijos->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    QListWidget* reserve = panel->LBPuntoFijoResto;
    auto click = [&](int row) {
        QTest::mouseClick(reserve->viewport(), Qt::LeftButton, Qt::NoModifier,
                          reserve->visualItemRect(reserve->item(row)).center());
    };
    click(0);
    ASSERT_EQ(panel->NamePtoFijo->text(), QStringLiteral("Vertex"));
    const struct {
        const char* what;
        std::function<void()> away; // what shows one of the twelve
    } cases[] = {
        {"the next-point command", [&] { panel->ActionSetProgSimbExecute(); }},
        {"a copy into the twelve (Enter in the stored points)",
         [&] {
             QListWidget* stored = panel->LBPtosFijos;
             stored->scrollToItem(stored->item(3));
             QTest::mouseClick(stored->viewport(), Qt::LeftButton, Qt::NoModifier,
                               stored->visualItemRect(stored->item(3)).center());
             QTest::keyClick(stored, Qt::Key_Return);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.away();
        ASSERT_NE(panel->NamePtoFijo->text(), QStringLiteral("Vertex"));
        click(0);
        EXPECT_EQ(panel->NamePtoFijo->text(), QStringLiteral("Vertex"));
        EXPECT_EQ(panel->RSPtoFijoDeg->value(), 123);
    }
    typeInto(panel->NamePtoFijo, QStringLiteral("Vértex"));
    EXPECT_EQ(points()[12].Name, QStringLiteral("Vértex"));
    reserve->setFocus();
    QTest::keyClick(reserve, Qt::Key_Down);
    EXPECT_EQ(panel->NamePtoFijo->text(), QStringLiteral("Sur"));
    QTest::keyClick(reserve, Qt::Key_Up);
    EXPECT_EQ(panel->NamePtoFijo->text(), QStringLiteral("Vértex"));
}

// The next-point command wraps from the twelfth to the first.
TEST_F(FixedPointPanelTest, NextPointWraps)
{
    load(kPointsFile);
    panel->show();
    panel->RGSelectTipoFijoFirst12->button(11)->click();
    panel->ActionSetProgSimbExecute();
    EXPECT_EQ(panel->RGSelectTipoFijoFirst12->itemIndex(), 0);
    EXPECT_EQ(panel->NamePtoFijo->text(), QStringLiteral("Sol2"));
    panel->ActionSetProgSimbExecute();
    EXPECT_EQ(panel->RGSelectTipoFijoFirst12->itemIndex(), 1);
}

} // namespace
