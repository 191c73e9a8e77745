// The open chart set-up dialog follows the astro template chosen in the
// main window's list, without applying it a second time; the templates it
// makes take the main window's settings as shown.
#include "app/MainAreas.h"
#include "app/RadioGroup.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_TemplateAsv.h"
#include "model/forms/KSTR_SetupControls.h"
#include "reports/forms/KSTR_ModTxt.h"
#include "reports/forms/ModTxtFiles.h"
#include "reports/forms/ModTxtPicture.h"
#include "reports/forms/ModTxtTables.h"
#include "tests/app/AppFixture.h"
#include "tests/tools/forms/MessageBoxAnswerer.h"
#include "tools/AstroTemplateEditing.h"
#include "tools/forms/ClickListWidget.h"
#include "tools/forms/KSTR_AstroSetUp.h"
#include "tools/forms/KSTR_AstroTemplate.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

class SetUpReselectTest : public ProgramTest {
protected:
    TFormKSTRSetUp* openSetUp()
    {
        main().findChild<QAction*>(QStringLiteral("ActionControlSetUpKSTR"))->trigger();
        return main().setUpWindow();
    }
    // A click on a row of the main window's template list.
    void chooseInMain(int row)
    {
        QListWidget* templates = controls(main().setupPanel()).LBAstroTempFM;
        ClickListItem(templates, templates->item(row));
    }
};

TEST_F(SetUpReselectTest, TheTemplateChosenInTheMainWindowIsChosenInTheOpenDialog)
{
    QListWidget* templates = controls(main().setupPanel()).LBAstroTempFM;
    ASSERT_GT(templates->count(), 2);
    chooseInMain(0);
    TFormKSTRSetUp* dialog = openSetUp();
    ASSERT_NE(dialog, nullptr);
    auto* inDialog = dialog->findChild<QListWidget*>(QStringLiteral("LBTemplateAstro"));
    auto* description = dialog->findChild<QPlainTextEdit*>(QStringLiteral("MDescAstroTemplate"));
    auto* edit = dialog->findChild<QToolButton*>(QStringLiteral("SBTempAstroEdit"));
    ASSERT_TRUE(inDialog && description && edit);

    for (const int row : {2, 1, 2}) {
        chooseInMain(row);
        const auto shown = SelectedAstroSetup(templates);
        const auto chosen = SelectedAstroSetup(inDialog);
        ASSERT_TRUE(shown.has_value());
        ASSERT_TRUE(chosen.has_value()) << row;
        EXPECT_EQ(chosen->Id, shown->Id) << row;
        // The dialog's buttons and description are the chosen template's.
        EXPECT_TRUE(edit->isEnabled());
        EXPECT_EQ(description->toPlainText().isEmpty(), shown->Desc.isEmpty()) << row;
        // The main window keeps the template it applied.
        EXPECT_EQ(templates->currentRow(), row);
    }

    // A closed dialog is left alone.
    dialog->close();
    chooseInMain(0);
    EXPECT_EQ(main().setUpWindow(), nullptr);
}

// A template made or updated in the dialog takes what the main window's
// four aspect windows show: their mode, their orb choices "A", "B" or "="
// and their fixed orbs, as the user chose them there.
TEST_F(SetUpReselectTest, TemplatesTakeTheAspectWindowsAsShown)
{
    QWidget* panel = main().setupPanel();
    const auto group = [&](const char* name) {
        auto* g = panel->findChild<RadioGroup*>(QString::fromLatin1(name));
        EXPECT_NE(g, nullptr) << name;
        return g;
    };
    const auto combo = [&](const char* name) {
        auto* c = panel->findChild<QComboBox*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    };
    // Chooses entry item of a radio group and, for "=", a fixed orb with the
    // arrow key in the combo it shows.
    const auto choose = [&](const char* radios, int item, const char* orbs = nullptr) {
        group(radios)->button(item)->click();
        if (!orbs)
            return -1;
        QComboBox* fixed = combo(orbs);
        EXPECT_FALSE(fixed->isHidden()) << orbs;
        QTest::keyClick(fixed, Qt::Key_Down);
        return fixed->currentIndex();
    };
    group("RGTipModAspW1")->button(1)->click();
    const int fixedBetween1 = choose("RGASPW1ABCM2", 2, "CBASPW1IDCM2");
    choose("RGASPW3ABCM1", 1);
    const int fixedWithin2 = choose("RGASPW2ABCM1", 2, "CBASPW2IDCM1");

    TFormKSTRSetUp* dialog = openSetUp();
    ASSERT_NE(dialog, nullptr);
    WhenModal([](QWidget* modal) {
        auto* form = qobject_cast<TFormAstroTemplate*>(modal);
        ASSERT_NE(form, nullptr);
        form->ENameAstroTemplate->setText(QStringLiteral("Ventanas"));
        form->OKBtn->click();
    });
    dialog->findChild<QToolButton*>(QStringLiteral("SBTempAstroNew"))->click();
    const auto made = SelectedAstroSetup(dialog->findChild<QListWidget*>(QStringLiteral("LBTemplateAstro")));
    ASSERT_TRUE(made.has_value());
    ASSERT_EQ(made->Name, QStringLiteral("Ventanas"));
    EXPECT_EQ(made->MODASPW[1], 1);
    EXPECT_EQ(made->ASPWABCM2[1], 2);
    EXPECT_EQ(made->ASPWIDCM2[1], fixedBetween1);
    EXPECT_EQ(made->ASPWABCM1[3], 1);
    EXPECT_EQ(made->ASPWABCM1[2], 2);
    EXPECT_EQ(made->ASPWIDCM1[2], fixedWithin2);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(made->MODASPW[k], group(qPrintable(QStringLiteral("RGTipModAspW%1").arg(k)))->itemIndex());
        EXPECT_EQ(made->ASPWABCM1[k], group(qPrintable(QStringLiteral("RGASPW%1ABCM1").arg(k)))->itemIndex());
        EXPECT_EQ(made->ASPWIDCM2[k],
                  combo(qPrintable(QStringLiteral("CBASPW%1IDCM2").arg(k)))->currentIndex());
    }

    // Changed again and saved into the template.
    choose("RGASPW1ABCM2", 0);
    group("RGTipModAspW1")->button(0)->click();
    dialog->findChild<QToolButton*>(QStringLiteral("SBTempAstroSave"))->click();
    const auto saved = SelectedAstroSetup(dialog->findChild<QListWidget*>(QStringLiteral("LBTemplateAstro")));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->Id, made->Id);
    EXPECT_EQ(saved->ASPWABCM2[1], 0);
    EXPECT_EQ(saved->MODASPW[1], 0);
}

// The main window's choice of an astro-template file of another group goes
// through the open set-up dialog, which asks first about the chart-setup
// header edited there: saved, the edits stay in that file and in its group,
// and the new group's file opens.
TEST_F(SetUpReselectTest, AnotherTemplateFileChosenInTheMainWindowLeavesTheHeaderInItsGroup)
{
    const QString set = dataFolder() + QStringLiteral("Kestrune/fendrow/");
    const QString own = set + QStringLiteral("p_rdx/propia.rdx");
    const QString quinta = set + QStringLiteral("p_rdx/quinta.rdx");
    CreateCfgRdxFile(own);
    ExecAsAnotherProgram(own, QStringLiteral("UPDATE InfoCfgRdx SET NamePlantilla = 'Propia'"));
    CreateCfgRdxFile(quinta);
    ExecAsAnotherProgram(quinta, QStringLiteral("UPDATE InfoCfgRdx SET Grupo = 5, NamePlantilla = 'Quinta'"));
    const QString other = set + QStringLiteral("p_asv/grupo5.asv");
    CreateTemplateFile(other);
    SaveAstroTemplateGroup(other, AstroTemplateGroup{5, DMRdx().AppOpcionesCurrent.AspFile, 0, true});
    start();

    QListWidget* rdxFiles = controls(main().setupPanel()).LBFilesRdxFM;
    const QList<QListWidgetItem*> propia = rdxFiles->findItems(QStringLiteral("Propia"), Qt::MatchExactly);
    ASSERT_EQ(propia.size(), 1);
    ClickListItem(rdxFiles, propia.front());
    ASSERT_EQ(DMRdx().AppOpcionesCurrent.RdxFile, own);
    TFormKSTRSetUp* dialog = openSetUp();
    ASSERT_NE(dialog, nullptr);
    auto* author = dialog->findChild<QLineEdit*>(QStringLiteral("EFileAutor"));
    author->selectAll();
    QTest::keyClicks(author, QStringLiteral("Ana"));

    MessageBoxAnswerer answerer;
    QListWidget* templateFiles = controls(main().setupPanel()).LBTemplateAstroFM;
    const QList<QListWidgetItem*> grupo5 =
        templateFiles->findItems(QStringLiteral("grupo5"), Qt::MatchExactly);
    ASSERT_EQ(grupo5.size(), 1);
    ClickListItem(templateFiles, grupo5.front());
    ASSERT_FALSE(answerer.Messages.isEmpty());
    EXPECT_EQ(answerer.Messages[0], GetLangText(62));
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.AstroTemplate, other);
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.RdxFile, quinta);
    const auto [group, name] = ReadCfgRdxGroupAndName(QStringLiteral("propia.rdx"));
    EXPECT_EQ(group, 0);
    EXPECT_EQ(name, QStringLiteral("Propia"));
    TParametrosCfgRdx file;
    LoadCfgRdxFile(file, own);
    EXPECT_EQ(file.FileAutor, QStringLiteral("Ana"));
}

// With the set-up closed, an astro-template file whose group has no
// chart-setup file, chosen in the main window, leaves the chart-setup file in
// use open whole and in its own group: the set-up opened then shows that
// file's header and tables, and saves its header into it as it stands.
TEST_F(SetUpReselectTest, ATemplateFileOfAGroupWithoutChartSetupsLeavesTheFileInUseWhole)
{
    const QString other = dataFolder() + QStringLiteral("Kestrune/fendrow/p_asv/grupo7.asv");
    CreateTemplateFile(other);
    SaveAstroTemplateGroup(other, AstroTemplateGroup{7, DMRdx().AppOpcionesCurrent.AspFile, 0, true});
    start();
    const QString inUse = DMRdx().AppOpcionesCurrent.RdxFile;
    TParametrosCfgRdx file;
    LoadCfgRdxFile(file, inUse);
    ASSERT_GT(file.NoTable, 0);
    ASSERT_NE(file.Grupo, 7);

    QListWidget* templateFiles = controls(main().setupPanel()).LBTemplateAstroFM;
    const QList<QListWidgetItem*> grupo7 =
        templateFiles->findItems(QStringLiteral("grupo7"), Qt::MatchExactly);
    ASSERT_EQ(grupo7.size(), 1);
    ClickListItem(templateFiles, grupo7.front());
    ASSERT_EQ(DMRdx().AppOpcionesCurrent.AstroTemplate, other);
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.RdxFile, inUse);
    EXPECT_EQ(DMRdx().ParametrosCfgRdx.NoTable, file.NoTable);

    TFormKSTRSetUp* dialog = openSetUp();
    ASSERT_NE(dialog, nullptr);
    const auto shown = [dialog](const char* name) {
        auto* w = dialog->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    };
    EXPECT_EQ(static_cast<QLineEdit*>(shown("ENameFile"))->text(), QFileInfo(inUse).fileName());
    EXPECT_EQ(static_cast<QLineEdit*>(shown("ENamePlantilla"))->text(), file.NamePlantilla);
    EXPECT_EQ(static_cast<QSpinBox*>(shown("SEGrupo"))->value(), file.Grupo);
    EXPECT_EQ(static_cast<QLabel*>(shown("LabelCBT"))->text(), QStringLiteral("%1 : T").arg(file.NoTable));
    EXPECT_EQ(static_cast<QComboBox*>(shown("CBTableCT"))->count(), file.NoTable);

    MessageBoxAnswerer answerer;
    auto* author = static_cast<QLineEdit*>(shown("EFileAutor"));
    author->selectAll();
    QTest::keyClicks(author, QStringLiteral("Ana"));
    static_cast<QToolButton*>(shown("SBFileRdxSave"))->click();
    EXPECT_TRUE(answerer.Messages.isEmpty()) << answerer.Messages.join(QLatin1Char('|')).toStdString();
    TParametrosCfgRdx saved;
    LoadCfgRdxFile(saved, inUse);
    EXPECT_EQ(saved.FileAutor, QStringLiteral("Ana"));
    EXPECT_EQ(saved.Grupo, file.Grupo);
    EXPECT_EQ(saved.NoTable, file.NoTable);
}

} // namespace

// The set-up dialog refilling the astro-template files (here by saving the
// applied template's group) leaves the report-text editor's picture choices
// as the user made them: the file loaded there stays chosen beside its own
// chart setups and templates, whatever template the main window applies.
TEST_F(SetUpReselectTest, TheReportEditorKeepsItsPictureFileWhenTheSetUpRefillsTheFiles)
{
    TFormModTxt* editor = main().reportEditor();
    ASSERT_NE(editor, nullptr);
    editor->show();
    for (QToolButton* expand : {editor->files().SBExpandForm, editor->tables().SBExpandForm2})
        QTest::mouseClick(expand, Qt::LeftButton);
    ModTxtPicture& p = editor->picture();
    const QString applied = controls(main().setupPanel()).LBTemplateAstroFM->currentItem()->text();
    int other = 0;
    while (other < p.LBTemplateConf->count() && p.LBTemplateConf->item(other)->text() == applied)
        ++other;
    ASSERT_LT(other, p.LBTemplateConf->count());
    ClickListItem(p.LBTemplateConf, p.LBTemplateConf->item(other));
    ASSERT_GT(p.LBTemplateRdx->count(), 0);
    ClickListItem(p.LBTemplateRdx, p.LBTemplateRdx->item(0));
    ClickListItem(p.LBTemplateEsq, p.LBTemplateEsq->item(0));
    const QString reference = p.PanelStatusTableRadixIdentificador->text();
    ASSERT_TRUE(reference.startsWith(
        QStringLiteral("f%1:c%2:").arg(p.LBTemplateConf->item(other)->text()).arg(other)))
        << reference.toStdString();

    TFormKSTRSetUp* dialog = openSetUp();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QToolButton*>(QStringLiteral("SBFileAsqSave"))->click();

    ASSERT_NE(p.LBTemplateConf->currentItem(), nullptr);
    EXPECT_EQ(p.LBTemplateConf->currentRow(), other);
    ClickListItem(p.LBTemplateRdx, p.LBTemplateRdx->currentItem());
    EXPECT_EQ(p.PanelStatusTableRadixIdentificador->text(), reference);
}
