#include "app/MainAreas.h"
#include "app/RadioGroup.h"

#include "contacts/RLV_DatabaseFiles.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "model/KSTR_AspFile.h"
#include "model/forms/KSTR_SetupControls.h"
#include "platform/CommandGuard.h"
#include "platform/IniFile.h"
#include "platform/KestruneError.h"
#include "reports/forms/KSTR_ModTxt.h"
#include "reports/forms/ModTxtFiles.h"
#include "reports/forms/ModTxtPicture.h"
#include "reports/forms/ModTxtTables.h"
#include "tests/app/AppFixture.h"
#include "tools/forms/ClickListWidget.h"
#include "tools/forms/ContactsPanel.h"
#include "tools/forms/KSTR_AstroAspectos.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <functional>

namespace {

class TemplateSetsTest : public ProgramTest {
protected:
    void TearDown() override
    {
        FlagScope::setRaisedHookForTests({});
        ProgramTest::TearDown();
    }
};

// The file an entry of a file list stands for.
QString entryFile(const QListWidget* list)
{
    return list->currentItem() ? ItemDataObject(list->currentItem()).Text : QString();
}

// Chooses the set in the template-set window's list.
void choose(TFormMain& main, const QString& set)
{
    QListWidget* list = controls(main.templateSetsPanel()).LBDirTemplates;
    const auto found = list->findItems(set, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << set.toStdString();
    ClickListItem(list, found.front());
}

} // namespace

TEST_F(TemplateSetsTest, ACopyBecomesTheSetAndIsSwitchedTo)
{
    choose(main(), QStringLiteral("fendrow"));
    EXPECT_FALSE(controls(main().templateSetsPanel()).SBManageTemplateDel->isEnabled()) << "the factory set";
    questions.typedText = QStringLiteral("mio");
    main().areas().templates->SBManageTemplateAddClick();
    EXPECT_TRUE(QFileInfo(dataFolder() + QStringLiteral("Kestrune/mio/p_asv/01.Placidus.asv")).isFile());
    EXPECT_EQ(DMRdx().TemplateSet, QStringLiteral("mio"));

    choose(main(), QStringLiteral("mio"));
    main().areas().templates->LBDirTemplatesDblClick();
    EXPECT_EQ(DMRdx().TemplateSet, QStringLiteral("mio"));
    EXPECT_EQ(DMRdx().PathAsp, QStringLiteral("Kestrune/mio/p_asp/"));
    EXPECT_FALSE(controls(main().templateSetsPanel()).SBManageTemplateDel->isEnabled()) << "the set in use";
    EXPECT_EQ(controls(main().setupPanel()).LBTemplateAstroFM->count(), 8);
}

TEST_F(TemplateSetsTest, BadNamesAreRefused)
{
    choose(main(), QStringLiteral("fendrow"));
    const QStringList before = ListSubfolders(TemplateSetsFolder());
    for (const char* name : {"", "fendrow", "FENDROW", "../fuera", "a/b", ".."}) {
        SCOPED_TRACE(name);
        questions.typedText = QString::fromLatin1(name);
        main().areas().templates->SBManageTemplateAddClick();
        EXPECT_EQ(ListSubfolders(TemplateSetsFolder()), before);
        EXPECT_EQ(DMRdx().TemplateSet, QStringLiteral("fendrow"));
    }
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + QStringLiteral("Kestrune/../fuera")));
}

// A name that cannot be a file or folder of the set (empty, hidden, with a
// "/") is refused, with the name and the reason, by the point-matrix save-as
// and by the template-set copy: nothing is written and nothing chosen.
TEST_F(TemplateSetsTest, UnusableNewFileNamesAreToldAndWriteNothing)
{
    choose(main(), QStringLiteral("fendrow"));
    const QString matrixFolder = dataFolder() + DMRdx().PathPMat;
    const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
    const QStringList matrices = QDir(matrixFolder).entryList(everything);
    const QStringList sets = QDir(TemplateSetsFolder()).entryList(everything);
    struct Case {
        const char* what;
        QAbstractButton* button;
        const char* name;
    };
    const Case cases[] = {
        {"matrix, empty", controls(main().dignityPanel()).SBPtoMatTemplateSaveAs, ""},
        {"matrix, blanks", controls(main().dignityPanel()).SBPtoMatTemplateSaveAs, "   "},
        {"matrix, hidden", controls(main().dignityPanel()).SBPtoMatTemplateSaveAs, ".oculta"},
        {"matrix, slash", controls(main().dignityPanel()).SBPtoMatTemplateSaveAs, "a/b"},
        {"set, hidden", controls(main().templateSetsPanel()).SBManageTemplateAdd, ".oculto"},
        {"set, outside", controls(main().templateSetsPanel()).SBManageTemplateAdd, "../fuera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notifier.messages.clear();
        questions.typedText = QString::fromLatin1(c.name);
        c.button->click();
        ASSERT_EQ(notifier.messages.size(), 1);
        EXPECT_TRUE(notifier.messages[0].startsWith(
            QStringLiteral("\"%1\" no es un nombre de archivo válido.").arg(QLatin1String(c.name))))
            << notifier.messages[0].toStdString();
        EXPECT_EQ(QDir(matrixFolder).entryList(everything), matrices);
        EXPECT_EQ(QDir(TemplateSetsFolder()).entryList(everything), sets);
        EXPECT_EQ(DMRdx().AppOpcionesCurrent.PtosMatDig, QStringLiteral("Moderna"));
        EXPECT_EQ(controls(main().dignityPanel()).CBPtoMatFile->currentText(), QStringLiteral("Moderna"));
        EXPECT_EQ(DMRdx().TemplateSet, QStringLiteral("fendrow"));
    }
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + QStringLiteral("Kestrune/../fuera")));
}

TEST_F(TemplateSetsTest, ASetWithoutItsFoldersIsNotSwitchedTo)
{
    QDir().mkpath(dataFolder() + QStringLiteral("Kestrune/roto/p_asv"));
    FillTemplateFolderList(controls(main().templateSetsPanel()).LBDirTemplates);
    choose(main(), QStringLiteral("roto"));
    main().areas().templates->LBDirTemplatesDblClick();
    EXPECT_EQ(DMRdx().TemplateSet, QStringLiteral("fendrow"));
    EXPECT_EQ(DMRdx().PathRdx, QStringLiteral("Kestrune/fendrow/p_rdx/"));
    EXPECT_EQ(controls(main().templateSetsPanel()).LabelTemplate->text(), QStringLiteral("fendrow"));
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages[0].startsWith(QStringLiteral("DirDataApp:[")));
}

TEST_F(TemplateSetsTest, DeletingMovesTheSetToTheTrash)
{
    ShellCopyFiles(QStringLiteral("fendrow"), QStringLiteral("viejo"), false);
    FillTemplateFolderList(controls(main().templateSetsPanel()).LBDirTemplates);
    choose(main(), QStringLiteral("viejo"));
    EXPECT_TRUE(controls(main().templateSetsPanel()).SBManageTemplateDel->isEnabled());
    notifier.answer = true;
    main().areas().templates->SBManageTemplateDelClick();
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + QStringLiteral("Kestrune/viejo")));
    EXPECT_TRUE(QFileInfo(TemplateTrashFolder() + QStringLiteral("viejo/p_rdx")).isDir());
    // The factory set and the set in use are never deleted, whatever the button.
    choose(main(), QStringLiteral("fendrow"));
    main().areas().templates->SBManageTemplateDelClick();
    EXPECT_TRUE(QFileInfo(dataFolder() + QStringLiteral("Kestrune/fendrow")).isDir());
}

// A set switched to brings its aspect files into the main window's and the
// aspect set-up's lists; choosing an aspect file refills the contacts
// search's aspect list.
TEST_F(TemplateSetsTest, TheAspectFileListsFollowTheSetAndTheFileChosen)
{
    choose(main(), QStringLiteral("fendrow"));
    questions.typedText = QStringLiteral("mio");
    main().areas().templates->SBManageTemplateAddClick();
    const QString folder = dataFolder() + QStringLiteral("Kestrune/mio/p_asp/");
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("Kestrune.asp"), folder + QStringLiteral("Otro.asp")));
    choose(main(), QStringLiteral("mio"));
    main().areas().templates->LBDirTemplatesDblClick();
    QComboBox* files = controls(main().setupPanel()).CBAspFile;
    EXPECT_GE(files->findText(QStringLiteral("Otro")), 0);
    ASSERT_NE(main().aspectSetupWindow(), nullptr);
    EXPECT_GE(main().aspectSetupWindow()->CBAspFile->findText(QStringLiteral("Otro")), 0);

    QListWidget* contactAspects = main().contactsPanel()->RXLBAspectsContact;
    contactAspects->clear();
    files->setCurrentIndex(files->findText(QStringLiteral("Otro")));
    emit files->activated(files->currentIndex());
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.AspFile, QStringLiteral("Otro"));
    EXPECT_GT(contactAspects->count(), 1);
}

// The template lists apply their entry on every click, the entry already
// chosen included, and on every choice made with the arrow keys: the entry
// highlighted is always the one applied, and the wheel buttons act on it.
TEST_F(TemplateSetsTest, TheListsApplyEveryClickAndArrowKey)
{
    Ui::SetupPanel& s = controls(main().setupPanel());
    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    const QString rdx = dataFolder() + QStringLiteral("Kestrune/fendrow/p_rdx/");
    ASSERT_TRUE(QFile::copy(rdx + QStringLiteral("Kestrune.rdx"), rdx + QStringLiteral("Otra.rdx")));
    main().areas().templates->RefillChartSetupFiles();
    ASSERT_EQ(s.LBFilesRdxFM->count(), 2);
    ASSERT_GT(s.LBAstroTempFM->count(), 2);
    ASSERT_GT(s.LBTemplateAstroFM->count(), 2);

    struct Case {
        const char* list;
        QListWidget* widget;
        std::function<bool()> applied; // the highlighted entry is the one in use
    };
    const Case cases[] = {
        {"astro-template files", s.LBTemplateAstroFM,
         [&] { return QFileInfo(options.AstroTemplate).fileName() == entryFile(s.LBTemplateAstroFM); }},
        {"chart-setup files", s.LBFilesRdxFM,
         [&] { return QFileInfo(options.RdxFile).fileName() == entryFile(s.LBFilesRdxFM); }},
        {"astro templates", s.LBAstroTempFM,
         [&] { return options.IdEsquema == s.LBAstroTempFM->currentRow(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        ClickListItem(c.widget, c.widget->item(0));
        QTest::keyClick(c.widget, Qt::Key_Down);
        EXPECT_EQ(c.widget->currentRow(), 1);
        EXPECT_TRUE(c.applied());

        // The wheel count changed with its radio, then the entry in use
        // clicked again: the template comes back whole.
        const int templateWheels = DMRdx().AppOpcionesCurrent.Wheels;
        auto* other = main().setupPanel()->findChild<QRadioButton*>(
            QStringLiteral("Rdx%1FM").arg(templateWheels == 3 ? 0 : 3));
        other->click();
        ASSERT_NE(options.Wheels, templateWheels);
        ClickListItem(c.widget, c.widget->currentItem());
        EXPECT_EQ(c.widget->currentRow(), 1);
        EXPECT_EQ(options.Wheels, SelectedAstroSetup(s.LBAstroTempFM)->NoWheel);
        EXPECT_TRUE(c.applied());
    }

    // The template sets: the delete button follows the set moved to.
    ShellCopyFiles(QStringLiteral("fendrow"), QStringLiteral("viejo"), false);
    QListWidget* sets = controls(main().templateSetsPanel()).LBDirTemplates;
    FillTemplateFolderList(sets);
    choose(main(), QStringLiteral("fendrow"));
    EXPECT_FALSE(controls(main().templateSetsPanel()).SBManageTemplateDel->isEnabled());
    QTest::keyClick(sets, sets->currentRow() == 0 ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(sets->currentItem()->text(), QStringLiteral("viejo"));
    EXPECT_TRUE(controls(main().templateSetsPanel()).SBManageTemplateDel->isEnabled());
}

// A switch that fails half-way leaves the set before on screen whole: its
// name and folders, its point matrices and its astro-template files.
TEST_F(TemplateSetsTest, AFailedSwitchBringsTheSetBeforeBack)
{
    ShellCopyFiles(QStringLiteral("fendrow"), QStringLiteral("otro"), false);
    const QString otro = dataFolder() + QStringLiteral("Kestrune/otro/");
    ASSERT_TRUE(
        QFile::rename(otro + QStringLiteral("p_pmat/Moderna.pmt"), otro + QStringLiteral("p_pmat/Otra.pmt")));
    for (const QString& file :
         QDir(otro + QStringLiteral("p_asv")).entryList({QStringLiteral("0[2-8]*.asv")}))
        ASSERT_TRUE(QFile::remove(otro + QStringLiteral("p_asv/") + file));
    FillTemplateFolderList(controls(main().templateSetsPanel()).LBDirTemplates);
    ASSERT_NE(main().aspectSetupWindow(), nullptr);
    QComboBox* matrices = controls(main().dignityPanel()).CBPtoMatFile;
    QListWidget* templateFiles = controls(main().setupPanel()).LBTemplateAstroFM;
    ASSERT_EQ(matrices->currentText(), QStringLiteral("Moderna"));
    ASSERT_EQ(templateFiles->count(), 8);

    // The aspect files of the new set fail to load, until the switch is
    // told to have failed.
    const auto switchFailed = [&] {
        return std::any_of(notifier.messages.begin(), notifier.messages.end(),
                           [](const QString& m) { return m.startsWith(QStringLiteral("DirDataApp:[")); });
    };
    FlagScope::setRaisedHookForTests([&](const bool& raised) {
        if (&raised == &DM().AspFileLoading && !switchFailed())
            throw KestruneError(QStringLiteral("a step that fails"));
    });
    choose(main(), QStringLiteral("otro"));
    QListWidget* sets = controls(main().templateSetsPanel()).LBDirTemplates;
    QTest::mouseDClick(sets->viewport(), Qt::LeftButton, {},
                       sets->visualItemRect(sets->currentItem()).center());
    ASSERT_TRUE(switchFailed()) << notifier.messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(DMRdx().TemplateSet, QStringLiteral("fendrow"));
    EXPECT_EQ(DMRdx().PathPMat, QStringLiteral("Kestrune/fendrow/p_pmat/"));
    EXPECT_EQ(controls(main().templateSetsPanel()).LabelTemplate->text(), QStringLiteral("fendrow"));
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.PtosMatDig, QStringLiteral("Moderna"));
    EXPECT_EQ(matrices->currentText(), QStringLiteral("Moderna"));
    EXPECT_EQ(matrices->findText(QStringLiteral("Otra")), -1);
    EXPECT_EQ(templateFiles->count(), 8);
    EXPECT_TRUE(DMRdx().AppOpcionesCurrent.AstroTemplate.contains(QStringLiteral("/fendrow/p_asv/")));
}

// With no astro-template file listed, "O" opens the template folder under
// its own title.
TEST_F(TemplateSetsTest, TheFolderButtonOfAnEmptyListOpensTheTemplateFolder)
{
    const QString folder = dataFolder() + QStringLiteral("Kestrune/fendrow/p_asv/");
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.asv")}))
        ASSERT_TRUE(QFile::remove(folder + file));
    Ui::SetupPanel& s = controls(main().setupPanel());
    main().areas().templates->ListAstroTemplateFiles();
    ASSERT_EQ(s.LBTemplateAstroFM->count(), 0);
    ASSERT_FALSE(s.SBAuxOpenFileTemplate->isHidden());
    ASSERT_NE(GetLangTextContacts(4), GetLangText(46));
    QString title, shownFolder;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        shownFolder = dialog->directory().absolutePath();
        dialog->reject();
    });
    s.SBAuxOpenFileTemplate->click();
    EXPECT_EQ(title, GetLangTextContacts(4));
    EXPECT_EQ(shownFolder, QDir(folder).absolutePath());
}

// The aspect mode of a wheel is a command of its own: what fails in it is
// told once and the program goes on.
TEST_F(TemplateSetsTest, AnAspectModeThatFailsIsToldOnce)
{
    auto* mode = main().setupPanel()->findChild<RadioGroup*>(QStringLiteral("RGTipModAspW1"));
    ASSERT_NE(mode, nullptr);
    bool failed = false;
    FlagScope::setRaisedHookForTests([&](const bool&) {
        if (!failed) {
            failed = true;
            throw KestruneError(QStringLiteral("a step that fails"));
        }
    });
    const int failures = CommandFailureCount();
    mode->button(mode->itemIndex() == 1 ? 0 : 1)->click();
    FlagScope::setRaisedHookForTests({});
    EXPECT_TRUE(failed);
    EXPECT_EQ(CommandFailureCount(), failures + 1);
    EXPECT_EQ(notifier.messages, QStringList{QStringLiteral("a step that fails")});
}

// Another set switched to, the report-text editor's picture page lists its
// astro-template files: a file the set does not have is no longer chosen
// there, nor are its chart setups and templates listed.
TEST_F(TemplateSetsTest, TheReportEditorListsTheFilesOfTheSetSwitchedTo)
{
    ShellCopyFiles(QStringLiteral("fendrow"), QStringLiteral("corto"), false);
    ASSERT_TRUE(QFile::remove(dataFolder() + QStringLiteral("Kestrune/corto/p_asv/02.Koch.asv")));
    FillTemplateFolderList(controls(main().templateSetsPanel()).LBDirTemplates);
    TFormModTxt* editor = main().reportEditor();
    editor->show();
    for (QToolButton* expand : {editor->files().SBExpandForm, editor->tables().SBExpandForm2})
        QTest::mouseClick(expand, Qt::LeftButton);
    QListWidget* files = editor->picture().LBTemplateConf;
    const QList<QListWidgetItem*> koch = files->findItems(QStringLiteral("02.Koch"), Qt::MatchExactly);
    ASSERT_EQ(koch.size(), 1);
    ClickListItem(files, koch.front());
    ASSERT_GT(editor->picture().LBTemplateRdx->count(), 0);

    choose(main(), QStringLiteral("corto"));
    QListWidget* sets = controls(main().templateSetsPanel()).LBDirTemplates;
    QTest::mouseDClick(sets->viewport(), Qt::LeftButton, {},
                       sets->visualItemRect(sets->currentItem()).center());
    ASSERT_EQ(DMRdx().TemplateSet, QStringLiteral("corto"));
    EXPECT_EQ(files->count(), controls(main().setupPanel()).LBTemplateAstroFM->count());
    EXPECT_TRUE(files->findItems(QStringLiteral("02.Koch"), Qt::MatchExactly).isEmpty());
    EXPECT_EQ(editor->picture().LBTemplateRdx->count(), 0);
    EXPECT_EQ(editor->picture().LBTemplateEsq->count(), 0);
}

// A set switched to is the set in use: its aspect file (the one the options
// name, else the first of the set) is loaded whether the aspect set-up was
// ever opened or not, so the charts take the set's definitions, and the
// set-up opened afterwards shows them under the set's file and saves them
// there.
TEST_F(TemplateSetsTest, TheSetSwitchedToBringsItsAspectDefinitions)
{
    const QString current = DMRdx().AppOpcionesCurrent.AspFile;
    const QString factoryFile =
        dataFolder() + QStringLiteral("Kestrune/fendrow/p_asp/") + current + QStringLiteral(".asp");
    const QByteArray factoryText = ReadFileBytes(factoryFile);
    using Orbs = std::array<float, 3>;
    const auto orbsOfTheSecond = [] {
        const TInfoAspecto& second = DMRdx().InfoAspectos.at(1);
        return Orbs{second.Orbe1A, second.Orbe1B, second.Orbe2};
    };
    const Orbs factoryOrbs = orbsOfTheSecond();
    const Orbs mioOrbs = {1.25f, 1.25f, 1.25f};
    ASSERT_NE(factoryOrbs, mioOrbs);
    ShellCopyFiles(QStringLiteral("fendrow"), QStringLiteral("mio"), false);
    const QString mio = dataFolder() + QStringLiteral("Kestrune/mio/p_asp/");
    // A file listed before the set's own: the file the options name stays chosen.
    ASSERT_TRUE(QFile::copy(mio + current + QStringLiteral(".asp"), mio + QStringLiteral("Aaa.asp")));
    {
        IniFile own(mio + current + QStringLiteral(".asp"));
        for (const char* orb : {"Orbe1A", "Orbe1B", "Orbe2"})
            own.WriteString(QStringLiteral("AngleVal1"), QLatin1String(orb), QStringLiteral("1.25"));
        own.WriteString(QStringLiteral("File"), QStringLiteral("Desc"), QStringLiteral("Aspectos de mio"));
        own.UpdateFile();
    }
    // A set without the file the options name takes its first.
    ShellCopyFiles(QStringLiteral("mio"), QStringLiteral("tres"), false);
    ASSERT_TRUE(QFile::remove(dataFolder() + QStringLiteral("Kestrune/tres/p_asp/") + current +
                              QStringLiteral(".asp")));
    FillTemplateFolderList(controls(main().templateSetsPanel()).LBDirTemplates);
    ASSERT_EQ(main().areas().hosted->aspectSetupIfMade(), nullptr);

    Ui::SetupPanel& s = controls(main().setupPanel());
    QListWidget* sets = controls(main().templateSetsPanel()).LBDirTemplates;
    const auto switchTo = [&](const QString& set) {
        choose(main(), set);
        QTest::mouseDClick(sets->viewport(), Qt::LeftButton, {},
                           sets->visualItemRect(sets->currentItem()).center());
        ASSERT_EQ(DMRdx().TemplateSet, set);
    };

    switchTo(QStringLiteral("mio"));
    EXPECT_EQ(DMRdx().PathAsp, QStringLiteral("Kestrune/mio/p_asp/"));
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.AspFile, current);
    EXPECT_EQ(orbsOfTheSecond(), mioOrbs);
    EXPECT_EQ(s.LabelNameFileASP->text(), QStringLiteral("Aspectos de mio"));
    EXPECT_EQ(s.CBAspFile->currentText(), current);
    // As after any aspect file chosen: every aspect type left unchecked.
    for (const TInfoAspecto& definition : DMRdx().InfoAspectos)
        EXPECT_FALSE(definition.IsShown) << definition.Id;

    main().findChild<QAction*>(QStringLiteral("ActionViewSetupAspects"))->trigger();
    TFormSetupAspects* setUp = main().areas().hosted->aspectSetupIfMade();
    ASSERT_NE(setUp, nullptr);
    ASSERT_TRUE(setUp->isVisible());
    EXPECT_EQ(setUp->CBAspFile->currentText(), current);
    EXPECT_EQ(setUp->EDescFileAsp->text(), QStringLiteral("Aspectos de mio"));
    EXPECT_EQ(setUp->rows()[1].OrbPoints->text(), QStringLiteral("1.25"));
    setUp->SBTemplateAspSave->click();
    EXPECT_EQ(ReadAspFile(mio + current + QStringLiteral(".asp")).Aspects.at(1).Orbe1A, 1.25f);
    EXPECT_EQ(ReadFileBytes(factoryFile), factoryText);
    setUp->hide();

    // With the set-up made: each set brings its own file, not the first listed.
    switchTo(QStringLiteral("fendrow"));
    EXPECT_EQ(orbsOfTheSecond(), factoryOrbs);
    switchTo(QStringLiteral("mio"));
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.AspFile, current);
    EXPECT_EQ(setUp->CBAspFile->currentText(), current);
    EXPECT_EQ(orbsOfTheSecond(), mioOrbs);
    switchTo(QStringLiteral("tres"));
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.AspFile, QStringLiteral("Aaa"));
    EXPECT_EQ(s.CBAspFile->currentText(), QStringLiteral("Aaa"));
    EXPECT_EQ(orbsOfTheSecond(), factoryOrbs);
}
