/*
 * Covers the controls that offer chart setup files and template files, and the step that applies a
 * template's orbs to one wheel's chart. The file tests create real database files, change them by
 * SQL, fill a widget and compare its texts and attached objects. Messages to the user end up in a
 * recording notifier, so a test can also require that none was given. The orb tests need no files
 * and work on setups and charts in memory.
 */
#include "model/forms/KSTR_SetupControls.h"

#include "model/forms/KSTR_ListHelpers.h"
#include "platform/Notifier.h"
#include "tests/model/SetupFileFixture.h"
#include "tests/model/forms/WidgetEntries.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// Turns each entry's attached object into "Id:Text", so one comparison covers the order, the ids
// and the file names of a whole list.
QStringList Objects(const QListWidget& list)
{
    QStringList objects;
    for (int i = 0; i < list.count(); ++i) {
        const TDataObject o = ItemDataObject(list.item(i));
        objects << QStringLiteral("%1:%2").arg(o.Id).arg(o.Text);
    }
    return objects;
}

QStringList Objects(const QComboBox& combo)
{
    QStringList objects;
    for (int i = 0; i < combo.count(); ++i) {
        // Combo boxes have no item objects to ask, so the data is read by its role; an entry
        // without any yields a default TDataObject.
        const auto o = combo.itemData(i, kDataObjectRole).value<TDataObject>();
        objects << QStringLiteral("%1:%2").arg(o.Id).arg(o.Text);
    }
    return objects;
}

class SetupControlsTest : public SetupFileTest {
protected:
    void SetUp() override
    {
        SetupFileTest::SetUp();
        // Installed after the base set-up and removed before the base tear-down, so only messages
        // from the test itself are recorded.
        scope.emplace(&notifier);
    }
    void TearDown() override
    {
        scope.reset();
        SetupFileTest::TearDown();
    }
    void makeRdx(const QString& file, int group, const QString& name)
    {
        CreateCfgRdxFile(rdxPath(file));
        // The group and the displayed name are stored inside the file, independent of its file
        // name. The name goes between SQL quotes as it is, so it must not contain an apostrophe.
        ExecOn(rdxPath(file),
               QStringLiteral("UPDATE InfoCfgRdx SET Grupo = %1, NamePlantilla = '%2'").arg(group).arg(name));
    }
    void makeAsv(const QString& file, int visible)
    {
        CreateTemplateFile(asvPath(file));
        ExecOn(asvPath(file), QStringLiteral("UPDATE AstroGrupo SET IsVisible = %1").arg(visible));
    }

    // Declared before `scope`, so it is destroyed after it and the scope never refers to a dead
    // notifier.
    RecordingNotifier notifier;
    std::optional<ScopedNotifier> scope;
};

TEST_F(SetupControlsTest, ChartSetupListsShowOnlyTheFilesOfTheGroup)
{
    makeRdx(QStringLiteral("a.rdx"), 0, QStringLiteral("Alfa"));
    makeRdx(QStringLiteral("b.rdx"), 1, QStringLiteral("Beta"));
    makeRdx(QStringLiteral("C.rdx"), 0, QStringLiteral("Gamma"));
    // Not a database at all: the fill must pass over it without a message and still list the
    // others.
    WriteBytes(rdxPath(QStringLiteral("roto.rdx")), "no es una base de datos");

    TParametrosCfgRdx setup;
    QListWidget list;
    QComboBox combo;
    FillRdxFileList(setup, &list);
    FillRdxFileList(setup, &combo);
    EXPECT_EQ(Entries(list), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Gamma")}));
    // The id is the entry's position in the list, not a number from the file: C.rdx gets 1
    // although b.rdx was left out between them.
    EXPECT_EQ(Objects(list), (QStringList{QStringLiteral("0:a.rdx"), QStringLiteral("1:C.rdx")}));
    EXPECT_EQ(Entries(combo), Entries(list));
    EXPECT_EQ(Objects(combo), Objects(list));
    EXPECT_TRUE(notifier.messages.isEmpty());

    setup.Grupo = 1;
    FillRdxFileList(setup, &list);
    EXPECT_EQ(Objects(list), QStringList{QStringLiteral("0:b.rdx")});

    setup.Grupo = 5;
    FillRdxFileList(setup, &list);
    // A group without files empties the list and reports its number to the user.
    EXPECT_EQ(list.count(), 0);
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages[0].contains(QStringLiteral("grupo 5")));
}

TEST_F(SetupControlsTest, TemplateFileListShowsTheVisibleFilesAndSelectsTheCurrentOne)
{
    makeAsv(QStringLiteral("01.Placidus.asv"), 1);
    makeAsv(QStringLiteral("02.Koch.asv"), 0);
    makeAsv(QStringLiteral("03.Tránsitos.asv"), 1);
    // The setting holds a full path while the entries carry bare file names, so the selection has
    // to match the two.
    d().AppOpcionesCurrent.AstroTemplate = asvPath(QStringLiteral("03.Tránsitos.asv"));

    QListWidget list;
    FillAstroTemplateFileList(&list);
    EXPECT_EQ(Entries(list), (QStringList{QStringLiteral("01.Placidus"), QStringLiteral("03.Tránsitos")}));
    EXPECT_EQ(Objects(list),
              (QStringList{QStringLiteral("0:01.Placidus.asv"), QStringLiteral("1:03.Tránsitos.asv")}));
    EXPECT_EQ(list.currentRow(), 1);

    QComboBox combo;
    FillAstroTemplateFileCombo(&combo);
    // Unlike the list, the combo box ignores IsVisible, so it also shows Koch and the current file
    // moves from row 1 to index 2.
    EXPECT_EQ(Entries(combo), (QStringList{QStringLiteral("01.Placidus"), QStringLiteral("02.Koch"),
                                           QStringLiteral("03.Tránsitos")}));
    EXPECT_EQ(combo.currentIndex(), 2);

    // The current file is not listed: the first entry is chosen.
    d().AppOpcionesCurrent.AstroTemplate = asvPath(QStringLiteral("02.Koch.asv"));
    FillAstroTemplateFileList(&list);
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_TRUE(notifier.messages.isEmpty());

    // None visible: an empty list and a message.
    ExecOn(asvPath(QStringLiteral("01.Placidus.asv")), QStringLiteral("UPDATE AstroGrupo SET IsVisible = 0"));
    ExecOn(asvPath(QStringLiteral("03.Tránsitos.asv")),
           QStringLiteral("UPDATE AstroGrupo SET IsVisible = 0"));
    FillAstroTemplateFileList(&list);
    EXPECT_EQ(list.count(), 0);
    // No message was recorded up to here, so this one comes from the empty list.
    EXPECT_EQ(notifier.messages.size(), 1);
    FillAstroTemplateFileCombo(&combo);
    EXPECT_EQ(combo.count(), 3);
}

TEST_F(SetupControlsTest, TemplateNamesCarryTheirTemplates)
{
    TParametrosCfgRdx setup;
    for (const auto& [id, name] : std::vector<std::pair<int, QString>>{
             {4, QStringLiteral("Natal")}, {9, QStringLiteral("Retorno")}, {4, QStringLiteral("Copia")}}) {
        TAstroSetup t;
        t.Id = id;
        t.Name = name;
        // A value derived from the id, 90 for id 9, shows later that the whole template travels
        // with its entry and not just id and name.
        t.ASPWIDCM1[2] = id * 10;
        setup.Templates.push_back(t);
    }
    QListWidget list;
    FillAstroTemplateNames(setup, &list);
    EXPECT_EQ(Entries(list),
              (QStringList{QStringLiteral("Natal"), QStringLiteral("Retorno"), QStringLiteral("Copia")}));
    EXPECT_EQ(IndexOfAstroSetupId(9, &list), 1);
    // Id 4 occurs twice, at rows 0 and 2; the first one wins.
    EXPECT_EQ(IndexOfAstroSetupId(4, &list), 0);
    EXPECT_EQ(IndexOfAstroSetupId(5, &list), -1);
    EXPECT_FALSE(SelectedAstroSetup(&list).has_value());
    list.setCurrentRow(1);
    ASSERT_TRUE(SelectedAstroSetup(&list).has_value());
    EXPECT_EQ(SelectedAstroSetup(&list)->ASPWIDCM1[2], 90);

    list.clear();
    EXPECT_EQ(IndexOfAstroSetupId(4, &list), -1);
    list.addItem(QStringLiteral("sin plantilla"));
    // An entry without a template matches no id, not even 0.
    EXPECT_EQ(IndexOfAstroSetupId(0, &list), -1);
}

// Answers the next file dialog: accepts it or cancels it.
void AnswerFileDialog(bool accept)
{
    // The browse call blocks in the dialog's own event loop, so the answer must be queued
    // beforehand; the timer then fires inside that loop.
    QTimer::singleShot(0, [accept] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                // done() is protected in QFileDialog but public in QDialog, hence the cast; the
                // call is virtual and still runs the file dialog's version.
                static_cast<QDialog*>(dialog)->done(accept ? QDialog::Accepted : QDialog::Rejected);
                return;
            }
        }
        // No dialog is visible yet, so try again on the next pass of the event loop.
        AnswerFileDialog(accept);
    });
}

TEST_F(SetupControlsTest, BrowsingTheFolderRefillsTheListWhenConfirmed)
{
    QListWidget list;
    QToolButton openFolder;
    FillAstroTemplateFileList(&list);
    notifier.messages.clear();
    openFolder.setVisible(true);

    // Files arrive while the dialog is open; cancelling ignores them.
    makeAsv(QStringLiteral("nueva.asv"), 1);
    AnswerFileDialog(false);
    BrowseAstroTemplateFolder(nullptr, QStringLiteral("Abrir"), &list, &openFolder);
    // The new file already exists, but cancelling neither refills the list nor hides the button.
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(openFolder.isHidden());

    AnswerFileDialog(true);
    BrowseAstroTemplateFolder(nullptr, QStringLiteral("Abrir"), &list, &openFolder);
    EXPECT_EQ(Entries(list), QStringList{QStringLiteral("nueva")});
    EXPECT_TRUE(openFolder.isHidden());
}

// One row of the orb table: the template's values for a wheel, the mode, and the choices expected
// on screen. Mode 0 shows the within values and mode 1 the between values. A fixed orb is pressed
// only when the shown orb type is 2 and the fixed value has a button.
struct OrbCase {
    int wheel;
    int mode;         // RGModAspSelfOrOther
    int within;       // ASPWkABCM1
    int between;      // ASPWkABCM2
    int fixedWithin;  // ASPWkIDCM1
    int fixedBetween; // ASPWkIDCM2
    int orbModel;     // expected RGModOrbeAsp, -1 left as it is
    int fixedPressed; // expected pressed fixed orb, -1 none
};

class OrbModelTest : public ::testing::TestWithParam<OrbCase> {};

TEST_P(OrbModelTest, SetsTheChartAndTheChoicesOfTheChosenWheel)
{
    const OrbCase& c = GetParam();
    TAstroSetup t;
    t.ASPWABCM1[c.wheel] = c.within;
    t.ASPWABCM2[c.wheel] = c.between;
    t.ASPWIDCM1[c.wheel] = c.fixedWithin;
    t.ASPWIDCM2[c.wheel] = c.fixedBetween;
    t.MODASPW[c.wheel] = 1;

    std::vector<std::unique_ptr<TDataRadix>> charts;
    // One chart per wheel, as the wheel number is used as the index.
    for (int k = 0; k < 4; ++k)
        charts.push_back(std::make_unique<TDataRadix>());
    const TemplateOrbChoice shown = ApplyTemplateOrbModel(charts, t, c.wheel, c.mode);

    const TDataRadix& chart = *charts[c.wheel];
    // The chart receives all four values whatever the mode; the mode affects only the returned
    // choices.
    EXPECT_EQ(chart.OrbTypeWithin, c.within);
    EXPECT_EQ(chart.OrbTypeBetween, c.between);
    EXPECT_EQ(chart.FixedOrbWithin, c.fixedWithin);
    EXPECT_EQ(chart.FixedOrbBetween, c.fixedBetween);
    EXPECT_FALSE(chart.AspBetween);
    EXPECT_EQ(shown.OrbType, c.orbModel);
    EXPECT_EQ(shown.FixedOrb, c.fixedPressed);
}

// In the second case mode 1 picks between = 2, so type 2 is shown with fixed orb 4. Fixed values 8
// and -1 leave no button pressed, and the unknown type 7 in the last case gives -1 for both
// choices.
INSTANTIATE_TEST_SUITE_P(Cases, OrbModelTest,
                         ::testing::Values(OrbCase{0, 0, 0, 2, 3, 4, 0, -1}, OrbCase{1, 1, 0, 2, 3, 4, 2, 4},
                                           OrbCase{2, 0, 2, 0, 3, 4, 2, 3}, OrbCase{3, 0, 2, 1, 8, 4, 2, -1},
                                           OrbCase{3, 1, 2, 2, 1, -1, 2, -1},
                                           OrbCase{3, 1, 0, 7, 1, 1, -1, -1}));

TEST(OrbModel, NothingForAWheelOutsideTheFour)
{
    // One chart is enough, since neither wheel number may reach it.
    std::vector<std::unique_ptr<TDataRadix>> charts;
    charts.push_back(std::make_unique<TDataRadix>());
    TAstroSetup t;
    t.ASPWABCM1[0] = 2;
    for (int wheel : {-1, 4}) {
        const TemplateOrbChoice shown = ApplyTemplateOrbModel(charts, t, wheel, 0);
        EXPECT_EQ(shown.OrbType, -1) << wheel;
        EXPECT_EQ(shown.FixedOrb, -1) << wheel;
    }
    // The template's 2 for wheel 0 would appear here if a wrong wheel number had been redirected
    // to the first chart.
    EXPECT_EQ(charts[0]->OrbTypeWithin, 0);
}

} // namespace
