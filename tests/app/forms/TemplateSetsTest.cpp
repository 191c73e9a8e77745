#include "app/MainAreas.h"
#include "app/RadioGroup.h"

#include "contacts/RLV_DatabaseFiles.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "model/KSTR_AspFile.h"
#include "model/KSTR_Dignity.h"
#include "model/forms/KSTR_SetupControls.h"
#include "platform/CommandGuard.h"
#include "platform/IniFile.h"
#include "platform/KestruneError.h"
#include "platform/Notifier.h"
#include "reports/forms/KSTR_ModTxt.h"
#include "reports/forms/ModTxtFiles.h"
#include "reports/forms/ModTxtPicture.h"
#include "reports/forms/ModTxtTables.h"
#include "tests/app/AppFixture.h"
#include "tests/model/SetupFileFixture.h"
#include "tests/tools/forms/MessageBoxAnswerer.h"
#include "tools/forms/ClickListWidget.h"
#include "tools/forms/ContactsPanel.h"
#include "tools/forms/KSTR_AstroAspectos.h"
#include "tools/forms/KSTR_AstroSetUp.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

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

// Every file under folder, relative to it, sorted.
QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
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

// "Eliminar Directorio" moves the set, after the two questions, to the
// desktop's trash, from where the file manager puts it back; where no trash
// can take it, the user is told and the set stays.
TEST_F(TemplateSetsTest, DeletingMovesTheSetToTheDesktopTrash)
{
    const TemporaryHome home;
    QPushButton* del = controls(main().templateSetsPanel()).SBManageTemplateDel;
    ShellCopyFiles(QStringLiteral("fendrow"), QStringLiteral("viejo"), false);
    FillTemplateFolderList(controls(main().templateSetsPanel()).LBDirTemplates);
    const QString viejo = dataFolder() + QStringLiteral("Kestrune/viejo");

    // No trash: its folder cannot be made.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(home.trash().chopped(1)).path()));
    WriteBytes(home.trash().chopped(1), "");
    choose(main(), QStringLiteral("viejo"));
    ASSERT_TRUE(del->isEnabled());
    notifier.answer = true;
    notifier.messages.clear();
    del->click();
    ASSERT_EQ(notifier.messages.size(), 3) << notifier.messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(notifier.messages[2].contains(QStringLiteral("viejo"))) << notifier.messages[2].toStdString();
    EXPECT_TRUE(QFileInfo(viejo + QStringLiteral("/p_rdx")).isDir());
    EXPECT_FALSE(controls(main().templateSetsPanel())
                     .LBDirTemplates->findItems(QStringLiteral("viejo"), Qt::MatchExactly)
                     .isEmpty());
    ASSERT_TRUE(QFile::remove(home.trash().chopped(1)));

    choose(main(), QStringLiteral("viejo"));
    del->click();
    EXPECT_FALSE(QFileInfo::exists(viejo));
    EXPECT_TRUE(QFileInfo(home.trash() + QStringLiteral("files/viejo/p_rdx")).isDir());
    EXPECT_TRUE(QFileInfo(home.trash() + QStringLiteral("info/viejo.trashinfo")).isFile());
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

// "O" is there exactly while no astro-template file is listed, also after
// the chart set-up hides or shows the only file.
TEST_F(TemplateSetsTest, TheFolderButtonShowsWhileNoFileIsListed)
{
    const QString folder = dataFolder() + QStringLiteral("Kestrune/fendrow/p_asv/");
    for (const QString& file : QDir(folder).entryList({QStringLiteral("0[2-8]*.asv")}))
        ASSERT_TRUE(QFile::remove(folder + file));
    Ui::SetupPanel& s = controls(main().setupPanel());
    main().areas().templates->ListAstroTemplateFiles();
    ASSERT_EQ(s.LBTemplateAstroFM->count(), 1);
    ASSERT_TRUE(s.SBAuxOpenFileTemplate->isHidden());
    main().findChild<QAction*>(QStringLiteral("ActionControlSetUpKSTR"))->trigger();
    TFormKSTRSetUp* dialog = main().setUpWindow();
    ASSERT_NE(dialog, nullptr);
    auto* visible = dialog->findChild<QCheckBox*>(QStringLiteral("CBTemplateIsVisible"));
    auto* save = dialog->findChild<QAbstractButton*>(QStringLiteral("SBFileAsqSave"));
    ASSERT_TRUE(visible && save);
    ASSERT_TRUE(visible->isChecked());
    for (const bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "listed" : "hidden");
        visible->click();
        save->click();
        EXPECT_EQ(s.LBTemplateAstroFM->count(), listed ? 1 : 0);
        EXPECT_EQ(s.SBAuxOpenFileTemplate->isHidden(), listed);
    }

    // The file in use hidden, another one come since: "O" lists it, but the
    // file in use is still the one chosen, that is none.
    visible->click();
    save->click();
    ASSERT_FALSE(s.SBAuxOpenFileTemplate->isHidden());
    main().findChild<QAction*>(QStringLiteral("ActionControlSetUpKSTR"))->trigger();
    const QString inUse = DMRdx().AppOpcionesCurrent.AstroTemplate;
    ASSERT_TRUE(QFile::copy(inUse, folder + QStringLiteral("09.Nuevo.asv")));
    ExecOn(folder + QStringLiteral("09.Nuevo.asv"), QStringLiteral("UPDATE AstroGrupo SET IsVisible = 1"));
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(folder + QStringLiteral("09.Nuevo.asv"));
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    });
    s.SBAuxOpenFileTemplate->click();
    ASSERT_EQ(s.LBTemplateAstroFM->count(), 1);
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.AstroTemplate, inUse);
    EXPECT_EQ(s.LBTemplateAstroFM->currentItem(), nullptr);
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

// "Fijar horizonte" keeps the horizon and its equal cusps when a template is
// chosen: the combo and the box still show them. Without it the template's
// horizon and equal cusps come back.
TEST_F(TemplateSetsTest, AFixedHorizonKeepsItsEqualCusps)
{
    Ui::SetupPanel& s = controls(main().setupPanel());
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    ASSERT_GT(s.LBAstroTempFM->count(), 2);
    const TAstroSetup second = *ItemAstroSetup(s.LBAstroTempFM->item(2));
    ASSERT_EQ(second.DisplayWheel, 1) << "the box shows with the centred layout";
    ASSERT_NE(second.Horizonte, 15);
    ASSERT_EQ(second.HorizonteEqual, 0);
    ClickListItem(s.LBAstroTempFM, s.LBAstroTempFM->item(1));
    s.CBHorizonte->setCurrentIndex(15);
    emit s.CBHorizonte->activated(15);
    ASSERT_FALSE(s.CBCuspEqual->isHidden());
    s.CBCuspEqual->click();
    ASSERT_EQ(options.Horizon, 15);
    ASSERT_EQ(options.EqualCusps, 1);

    s.CBFixedHorizont->click();
    ClickListItem(s.LBAstroTempFM, s.LBAstroTempFM->item(2));
    EXPECT_EQ(options.Wheels, second.NoWheel);
    EXPECT_EQ(s.CBHorizonte->currentIndex(), 15);
    EXPECT_EQ(options.Horizon, 15);
    EXPECT_EQ(options.EqualCusps, 1);
    EXPECT_TRUE(s.CBCuspEqual->isChecked());
    EXPECT_FALSE(s.CBCuspEqual->isHidden());
    // Choosing another horizon keeps the equal cusps the box shows.
    s.CBHorizonte->setCurrentIndex(16);
    emit s.CBHorizonte->activated(16);
    EXPECT_EQ(options.EqualCusps, 1);

    s.CBFixedHorizont->click();
    ClickListItem(s.LBAstroTempFM, s.LBAstroTempFM->item(2));
    EXPECT_EQ(s.CBHorizonte->currentIndex(), second.Horizonte);
    EXPECT_EQ(options.Horizon, second.Horizonte);
    EXPECT_EQ(options.EqualCusps, 0);
    EXPECT_FALSE(s.CBCuspEqual->isChecked());
}

// The wheel count and the layout leave each wheel's aspect mode as its
// group shows it and its orb choice as the orb window shows it, the choices
// made there after the template included.
TEST_F(TemplateSetsTest, TheWheelButtonsKeepTheAspectChoicesMade)
{
    Ui::SetupPanel& s = controls(main().setupPanel());
    Ui::OrbsPanel& o = controls(main().areas().charts->orbsPanel());
    const TDataRadix& second = *DMRdx().RadixSlots[1];
    ClickListItem(s.LBAstroTempFM, s.LBAstroTempFM->item(1));
    auto* mode = main().setupPanel()->findChild<RadioGroup*>(QStringLiteral("RGTipModAspW1"));
    ASSERT_NE(mode, nullptr);
    const int chosenMode = mode->itemIndex() == 1 ? 0 : 1;
    mode->button(chosenMode)->click();
    ASSERT_EQ(second.AspBetween, chosenMode == 1);
    o.CBTRadix->setCurrentIndex(1);
    emit o.CBTRadix->activated(1);
    const int chosenOrbs = o.RGModOrbeAsp->itemIndex() == 1 ? 0 : 1;
    o.RGModOrbeAsp->button(chosenOrbs)->click();
    const int& orbType =
        o.RGModAspSelfOrOther->itemIndex() == 1 ? second.OrbTypeBetween : second.OrbTypeWithin;
    ASSERT_EQ(orbType, chosenOrbs);
    const struct {
        const char* control;
        QAbstractButton* button;
    } clicks[] = {{"Rdx2FM", s.Rdx2FM},
                  {"SBWheelTileFM", s.SBWheelTileFM},
                  {"Rdx1FM", s.Rdx1FM},
                  {"SBWheelCenterFM", s.SBWheelCenterFM}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.control);
        click.button->click();
        EXPECT_EQ(mode->itemIndex(), chosenMode);
        EXPECT_EQ(second.AspBetween, chosenMode == 1);
        EXPECT_EQ(o.RGModOrbeAsp->itemIndex(), chosenOrbs);
        EXPECT_EQ(orbType, chosenOrbs);
    }
}

// An astro-template file chosen in the list is the one in use: "D" is there
// exactly when the file has the two models. A file that cannot be read is
// not taken, nor is a chart-setup file that cannot be read: the file in use
// stays named and chosen, and the program starts again on it.
TEST_F(TemplateSetsTest, AFileThatCannotBeReadIsNotTaken)
{
    Ui::SetupPanel& s = controls(main().setupPanel());
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    const QString asv = dataFolder() + QStringLiteral("Kestrune/fendrow/p_asv/");
    const QString rdx = dataFolder() + QStringLiteral("Kestrune/fendrow/p_rdx/");
    ExecOn(asv + QStringLiteral("03.Regiomontanus.asv"),
           QStringLiteral("UPDATE AstroGrupo SET IsAspEclipAsc = 1"));
    ASSERT_TRUE(QFile::copy(rdx + QStringLiteral("Kestrune.rdx"), rdx + QStringLiteral("Otra.rdx")));
    main().areas().templates->RefillChartSetupFiles();
    // The entry standing for a file.
    const auto entry = [](QListWidget* list, const QString& fileName) -> QListWidgetItem* {
        for (int i = 0; i < list->count(); ++i) {
            if (ItemDataObject(list->item(i)).Text == fileName)
                return list->item(i);
        }
        return nullptr;
    };
    for (const auto& [name, twoModels] :
         {std::pair{"03.Regiomontanus.asv", true}, {"01.Placidus.asv", false}}) {
        ClickListItem(s.LBTemplateAstroFM, entry(s.LBTemplateAstroFM, QLatin1String(name)));
        EXPECT_EQ(QFileInfo(options.AstroTemplate).fileName(), QLatin1String(name));
        EXPECT_EQ(options.IsAspEclipAsc, twoModels ? 1 : 0) << name;
        EXPECT_EQ(s.SBDispo->isHidden(), !twoModels) << name;
    }
    ASSERT_EQ(QFileInfo(options.RdxFile).fileName(), QStringLiteral("Kestrune.rdx"));

    struct Case {
        const char* list;
        QListWidget* widget;
        QString file;        // the file broken after it was listed
        const QString& used; // the option naming the file in use
    };
    const Case cases[] = {
        {"astro-template files", s.LBTemplateAstroFM, asv + QStringLiteral("02.Koch.asv"),
         options.AstroTemplate},
        {"chart-setup files", s.LBFilesRdxFM, rdx + QStringLiteral("Otra.rdx"), options.RdxFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const QString inUse = c.used;
        QListWidgetItem* const shown = c.widget->currentItem();
        QListWidgetItem* const broken = entry(c.widget, QFileInfo(c.file).fileName());
        ASSERT_NE(broken, nullptr);
        ASSERT_NE(broken, shown);
        const int templates = s.LBAstroTempFM->count();
        WriteBytes(c.file, "not a database");
        notifier.messages.clear();
        ClickListItem(c.widget, broken);
        EXPECT_EQ(notifier.messages.size(), 1);
        EXPECT_EQ(c.used, inUse);
        EXPECT_EQ(c.widget->currentItem(), shown);
        EXPECT_EQ(s.LBAstroTempFM->count(), templates);
    }

    main().close();
    block.reset();
    block = std::make_unique<ProgramBlock>(dialogs, &notifier);
    const StartupOutcome outcome = block->start();
    EXPECT_TRUE(outcome.ok()) << outcome.Error.toStdString();
    EXPECT_EQ(QFileInfo(DMRdx().AppOpcionesCurrent.AstroTemplate).fileName(),
              QStringLiteral("01.Placidus.asv"));
}

// The point-matrix buttons: "Guardar como" writes the matrix under a new
// name, which becomes the one in use and chosen; "Guardar Plantilla" writes
// the one in use; a save as that fails leaves the file in use named and
// chosen; deleting asks, removes the file and takes the first file left.
TEST_F(TemplateSetsTest, ThePointMatrixButtonsWriteTheFileShown)
{
    Ui::DignityPanel& d = controls(main().dignityPanel());
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    const QString pmat = dataFolder() + QStringLiteral("Kestrune/fendrow/p_pmat/");
    const auto stored = [&](const QString& name) {
        DignityTables tables;
        LoadPointsMatrixFile(pmat + name + QStringLiteral(".pmt"), tables);
        return tables.MatDig[0][0];
    };
    ASSERT_EQ(d.CBPtoMatFile->count(), 1);
    const int factory = stored(QStringLiteral("Moderna"));
    const int changed = factory == 5 ? 6 : 5;

    questions.typedText = QStringLiteral("Otra");
    d.SBPtoMatTemplateSaveAs->click();
    EXPECT_EQ(options.PtosMatDig, QStringLiteral("Otra"));
    EXPECT_EQ(d.CBPtoMatFile->count(), 2);
    EXPECT_EQ(d.CBPtoMatFile->currentText(), QStringLiteral("Otra"));
    EXPECT_EQ(stored(QStringLiteral("Otra")), factory);

    DMRdx().Dignity.MatDig[0][0] = changed;
    ASSERT_TRUE(QDir().mkpath(pmat + QStringLiteral("Nueva.pmt"))) << "a name that cannot be written";
    questions.typedText = QStringLiteral("Nueva");
    notifier.messages.clear();
    d.SBPtoMatTemplateSaveAs->click();
    EXPECT_EQ(notifier.messages.size(), 1);
    EXPECT_EQ(options.PtosMatDig, QStringLiteral("Otra"));
    EXPECT_EQ(d.CBPtoMatFile->currentText(), QStringLiteral("Otra"));
    d.SBPtoMatTemplateSave->click();
    EXPECT_EQ(stored(QStringLiteral("Otra")), changed);
    EXPECT_EQ(stored(QStringLiteral("Moderna")), factory);
    ASSERT_TRUE(QDir().rmdir(pmat + QStringLiteral("Nueva.pmt")));

    notifier.answer = false;
    d.SBPtoMatTemplateDel->click();
    EXPECT_TRUE(QFileInfo::exists(pmat + QStringLiteral("Otra.pmt")));
    notifier.answer = true;
    notifier.messages.clear();
    d.SBPtoMatTemplateDel->click();
    EXPECT_EQ(notifier.messages.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(pmat + QStringLiteral("Otra.pmt")));
    EXPECT_EQ(d.CBPtoMatFile->count(), 1);
    EXPECT_EQ(d.CBPtoMatFile->currentText(), QStringLiteral("Moderna"));
    EXPECT_EQ(options.PtosMatDig, QStringLiteral("Moderna"));
    EXPECT_EQ(DMRdx().Dignity.MatDig[0][0], factory);
    // The last file is never deleted.
    notifier.messages.clear();
    d.SBPtoMatTemplateDel->click();
    EXPECT_TRUE(notifier.messages.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(pmat + QStringLiteral("Moderna.pmt")));
}

// The template lists never show another file as the one in use: an
// astro-template file hidden by the chart set-up leaves none chosen; a point
// matrix gone from its folder, with another that cannot be read chosen, leaves
// none chosen while the matrix shown keeps its name; and an astro-template
// file whose chart setup cannot be read leaves the chart setup in use named
// and chosen, so that nothing is saved into the file that failed.
TEST_F(TemplateSetsTest, TheListsShowNoOtherFileAsTheOneInUse)
{
    Ui::SetupPanel& s = controls(main().setupPanel());
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    const QString fendrow = dataFolder() + QStringLiteral("Kestrune/fendrow/");
    const auto entry = [](QListWidget* list, const QString& fileName) -> QListWidgetItem* {
        for (int i = 0; i < list->count(); ++i) {
            if (ItemDataObject(list->item(i)).Text == fileName)
                return list->item(i);
        }
        return nullptr;
    };
    MessageBoxAnswerer answerer;
    const QString rdx = fendrow + QStringLiteral("p_rdx/");
    {
        SCOPED_TRACE("another astro-template file chosen after another chart setup");
        ASSERT_TRUE(QFile::copy(rdx + QStringLiteral("Kestrune.rdx"), rdx + QStringLiteral("Otra.rdx")));
        main().areas().templates->RefillChartSetupFiles();
        ClickListItem(s.LBFilesRdxFM, entry(s.LBFilesRdxFM, QStringLiteral("Otra.rdx")));
        ASSERT_EQ(options.IdRdx, s.LBFilesRdxFM->currentRow());
        ClickListItem(s.LBTemplateAstroFM,
                      entry(s.LBTemplateAstroFM, QStringLiteral("03.Regiomontanus.asv")));
        ASSERT_EQ(entryFile(s.LBFilesRdxFM), QStringLiteral("Kestrune.rdx")) << "the group's first";
        EXPECT_EQ(options.IdRdx, s.LBFilesRdxFM->currentRow());
    }
    {
        SCOPED_TRACE("a chart setup listed that cannot be read");
        ASSERT_TRUE(QFile::copy(rdx + QStringLiteral("Kestrune.rdx"), rdx + QStringLiteral("Aaa.rdx")));
        ExecOn(rdx + QStringLiteral("Aaa.rdx"), QStringLiteral("DROP TABLE CT3"));
        const QString inUse = options.RdxFile;
        ASSERT_EQ(QFileInfo(inUse).fileName(), QStringLiteral("Kestrune.rdx"));
        notifier.messages.clear();
        ClickListItem(s.LBTemplateAstroFM, entry(s.LBTemplateAstroFM, QStringLiteral("02.Koch.asv")));
        ASSERT_EQ(QFileInfo(options.AstroTemplate).fileName(), QStringLiteral("02.Koch.asv"));
        EXPECT_EQ(notifier.messages.filter(QStringLiteral("Aaa.rdx")).size(), 1)
            << notifier.messages.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(options.RdxFile, inUse);
        EXPECT_EQ(entryFile(s.LBFilesRdxFM), QStringLiteral("Kestrune.rdx"));
        EXPECT_EQ(options.IdRdx, s.LBFilesRdxFM->currentRow());
    }
    {
        SCOPED_TRACE("the astro-template file in use hidden");
        main().findChild<QAction*>(QStringLiteral("ActionControlSetUpKSTR"))->trigger();
        TFormKSTRSetUp* dialog = main().setUpWindow();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QCheckBox*>(QStringLiteral("CBTemplateIsVisible"))->click();
        dialog->findChild<QAbstractButton*>(QStringLiteral("SBFileAsqSave"))->click();
        ASSERT_EQ(QFileInfo(options.AstroTemplate).fileName(), QStringLiteral("02.Koch.asv"));
        ASSERT_EQ(entry(s.LBTemplateAstroFM, QStringLiteral("02.Koch.asv")), nullptr);
        ASSERT_GT(s.LBTemplateAstroFM->count(), 0);
        EXPECT_EQ(s.LBTemplateAstroFM->currentItem(), nullptr)
            << entryFile(s.LBTemplateAstroFM).toStdString();
        main().findChild<QAction*>(QStringLiteral("ActionControlSetUpKSTR"))->trigger();
    }
    {
        SCOPED_TRACE("the point matrix in use gone");
        Ui::DignityPanel& d = controls(main().dignityPanel());
        const QString pmat = fendrow + QStringLiteral("p_pmat/");
        WriteBytes(pmat + QStringLiteral("Aaa.pmt"), "[PtosItems]\n1=abc\n");
        main().areas().charts->ListPointMatrixFiles(options.PtosMatDig, false);
        ASSERT_TRUE(QFile::remove(pmat + QStringLiteral("Moderna.pmt")));
        d.CBPtoMatFile->setCurrentIndex(d.CBPtoMatFile->findText(QStringLiteral("Aaa")));
        emit d.CBPtoMatFile->activated(d.CBPtoMatFile->currentIndex());
        EXPECT_EQ(options.PtosMatDig, QStringLiteral("Moderna"));
        EXPECT_EQ(d.CBPtoMatFile->currentIndex(), -1) << d.CBPtoMatFile->currentText().toStdString();
        // The matrix shown is saved under its own name.
        d.SBPtoMatTemplateSave->click();
        EXPECT_TRUE(QFileInfo::exists(pmat + QStringLiteral("Moderna.pmt")));
    }
    // The next start opens the files in use at the close.
    const QString rdxInUse = options.RdxFile;
    main().close();
    start();
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.RdxFile, rdxInUse);
}

// Deleting the point matrix in use takes the first other file listed that
// can be read, saying why those before it are passed over: that matrix is
// shown, named in the options and chosen. With no other file that can be
// read the delete is refused with the reason, and nothing changes.
TEST_F(TemplateSetsTest, DeletingTheMatrixInUseTakesOneThatCanBeRead)
{
    Ui::DignityPanel& d = controls(main().dignityPanel());
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    const QString pmat = dataFolder() + QStringLiteral("Kestrune/fendrow/p_pmat/");
    WriteBytes(pmat + QStringLiteral("Aaa.pmt"), "[PtosItems]\n1=abc\n");
    main().areas().charts->ListPointMatrixFiles(options.PtosMatDig, false);
    ASSERT_EQ(d.CBPtoMatFile->itemText(0), QStringLiteral("Aaa"));
    ASSERT_EQ(d.CBPtoMatFile->currentText(), QStringLiteral("Moderna"));
    notifier.answer = true;

    // Nothing else can be read: refused.
    const QByteArray moderna = ReadFileBytes(pmat + QStringLiteral("Moderna.pmt"));
    const int shown = DMRdx().Dignity.MatDig[0][0];
    notifier.messages.clear();
    d.SBPtoMatTemplateDel->click();
    ASSERT_EQ(notifier.messages.size(), 2) << notifier.messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(notifier.messages[1].contains(QStringLiteral("Moderna")))
        << notifier.messages[1].toStdString();
    EXPECT_TRUE(notifier.messages[1].contains(QStringLiteral("Aaa.pmt")))
        << notifier.messages[1].toStdString();
    EXPECT_EQ(ReadFileBytes(pmat + QStringLiteral("Moderna.pmt")), moderna);
    EXPECT_EQ(options.PtosMatDig, QStringLiteral("Moderna"));
    EXPECT_EQ(d.CBPtoMatFile->currentText(), QStringLiteral("Moderna"));
    EXPECT_EQ(DMRdx().Dignity.MatDig[0][0], shown);

    // "Zeta" can: it takes the place of the one deleted.
    DignityTables zeta;
    LoadPointsMatrixFile(pmat + QStringLiteral("Moderna.pmt"), zeta);
    zeta.MatDig[0][0] = shown == 5 ? 6 : 5;
    SavePointsMatrixFile(pmat + QStringLiteral("Zeta.pmt"), zeta);
    main().areas().charts->ListPointMatrixFiles(options.PtosMatDig, false);
    notifier.messages.clear();
    d.SBPtoMatTemplateDel->click();
    EXPECT_FALSE(QFileInfo::exists(pmat + QStringLiteral("Moderna.pmt")));
    ASSERT_EQ(notifier.messages.size(), 2) << notifier.messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(notifier.messages[1].contains(QStringLiteral("Aaa.pmt")))
        << notifier.messages[1].toStdString();
    EXPECT_EQ(options.PtosMatDig, QStringLiteral("Zeta"));
    EXPECT_EQ(d.CBPtoMatFile->currentText(), QStringLiteral("Zeta"));
    EXPECT_EQ(DMRdx().Dignity.MatDig[0][0], zeta.MatDig[0][0]);
}

// A set switched to is the set in use for its astro templates and chart
// setups too, the chart set-up dialog open or not: its file of the name in
// use (else its first) is opened with its templates and chart setups, so
// that the charts follow the set and what is saved later goes into the
// set's files.
TEST_F(TemplateSetsTest, TheSetSwitchedToOpensItsAstroTemplateFile)
{
    TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    const QString inUse = QFileInfo(options.AstroTemplate).fileName();
    ShellCopyFiles(QStringLiteral("fendrow"), QStringLiteral("mio"), false);
    // mio's templates put the horizon elsewhere; "sin" lacks the file in use.
    const QString mioFile = dataFolder() + QStringLiteral("Kestrune/mio/p_asv/") + inUse;
    ExecOn(mioFile, QStringLiteral("UPDATE AstroTemplate SET Horizonte = 5"));
    ShellCopyFiles(QStringLiteral("mio"), QStringLiteral("sin"), false);
    ASSERT_TRUE(QFile::remove(dataFolder() + QStringLiteral("Kestrune/sin/p_asv/") + inUse));
    FillTemplateFolderList(controls(main().templateSetsPanel()).LBDirTemplates);
    Ui::SetupPanel& s = controls(main().setupPanel());
    QListWidget* sets = controls(main().templateSetsPanel()).LBDirTemplates;
    const int factoryHorizon = s.CBHorizonte->currentIndex();
    ASSERT_NE(factoryHorizon, 5);

    struct Step {
        const char* Set;
        bool SetUpOpen;
        int Horizon;
    };
    const Step steps[] = {
        {"mio", false, 5},  {"fendrow", false, factoryHorizon},
        {"mio", true, 5},   {"fendrow", true, factoryHorizon},
        {"sin", false, -1},
    };
    for (const Step& step : steps) {
        const QString set = QLatin1String(step.Set);
        SCOPED_TRACE(set.toStdString() + (step.SetUpOpen ? " with the set-up open" : ""));
        if (step.SetUpOpen != (main().setUpWindow() != nullptr))
            main().findChild<QAction*>(QStringLiteral("ActionControlSetUpKSTR"))->trigger();
        ASSERT_EQ(main().setUpWindow() != nullptr, step.SetUpOpen);
        choose(main(), set);
        QTest::mouseDClick(sets->viewport(), Qt::LeftButton, {},
                           sets->visualItemRect(sets->currentItem()).center());
        ASSERT_EQ(DMRdx().TemplateSet, set);
        const QString folder = dataFolder() + QStringLiteral("Kestrune/") + set;
        const QString expected =
            step.Horizon >= 0 ? inUse : ItemDataObject(s.LBTemplateAstroFM->item(0)).Text; // else the first
        EXPECT_EQ(options.AstroTemplate, folder + QStringLiteral("/p_asv/") + expected);
        EXPECT_EQ(entryFile(s.LBTemplateAstroFM), expected);
        EXPECT_TRUE(options.RdxFile.startsWith(folder + QStringLiteral("/p_rdx/")))
            << options.RdxFile.toStdString();
        EXPECT_GT(s.LBAstroTempFM->count(), 0);
        if (step.Horizon >= 0) {
            EXPECT_EQ(s.CBHorizonte->currentIndex(), step.Horizon);
        }
    }
}

// A set switched to must open its own files: one whose astro-template file,
// point matrix or aspect file cannot be read, or that has no astro-template
// file, is not taken, with the chart set-up dialog open or not. The set in
// use stays with every file it had open named, and nothing is written into
// the other set.
TEST_F(TemplateSetsTest, ASetWhoseFilesCannotBeOpenedIsNotSwitchedTo)
{
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    const QString inUse = options.AstroTemplate;
    const QString rdxInUse = options.RdxFile;
    const QString aspInUse = options.AspFile;
    ASSERT_TRUE(inUse.contains(QStringLiteral("/fendrow/p_asv/")));
    ASSERT_TRUE(rdxInUse.contains(QStringLiteral("/fendrow/p_rdx/")));
    // Listed (its group row reads), but of a version no program knows.
    const auto unknownVersion = [&](const QString& set) {
        ExecOn(set + QStringLiteral("p_asv/") + QFileInfo(inUse).fileName(),
               QStringLiteral("UPDATE AstroGrupo SET Version = '9.99'"));
    };
    // No astro-template file, and chart-setup files of names of their own.
    const auto noTemplates = [](const QString& set) {
        for (const QString& file : QDir(set + QStringLiteral("p_asv")).entryList({QStringLiteral("*.asv")}))
            ASSERT_TRUE(QFile::remove(set + QStringLiteral("p_asv/") + file));
        for (const QString& file : QDir(set + QStringLiteral("p_rdx")).entryList({QStringLiteral("*.rdx")}))
            ASSERT_TRUE(QFile::rename(set + QStringLiteral("p_rdx/") + file,
                                      set + QStringLiteral("p_rdx/Propia ") + file));
    };
    struct Case {
        const char* what;
        bool setUpOpen;
        std::function<void(const QString& set)> spoil; // the set's folder, with a "/"
    };
    const Case cases[] = {
        {"an astro-template file that cannot be read", false, unknownVersion},
        {"an astro-template file that cannot be read, set-up open", true, unknownVersion},
        {"no astro-template file", false, noTemplates},
        {"no astro-template file, set-up open", true, noTemplates},
        {"a point matrix with a weight that is no number", false,
         [](const QString& set) {
             WriteBytes(set + QStringLiteral("p_pmat/Moderna.pmt"), "[PtosItems]\n1=abc\n");
         }},
        {"an aspect file with an angle that is no number", false,
         [&](const QString& set) {
             IniFile asp(set + QStringLiteral("p_asp/") + aspInUse + QStringLiteral(".asp"));
             asp.WriteString(QStringLiteral("AngleVal1"), QStringLiteral("AspectoValue"),
                             QStringLiteral("abc"));
             asp.UpdateFile();
         }},
    };
    QListWidget* sets = controls(main().templateSetsPanel()).LBDirTemplates;
    const auto switchTo = [&](const QString& set) {
        choose(main(), set);
        QTest::mouseDClick(sets->viewport(), Qt::LeftButton, {},
                           sets->visualItemRect(sets->currentItem()).center());
    };
    int n = 0;
    MessageBoxAnswerer answerer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("otro%1").arg(++n);
        ShellCopyFiles(QStringLiteral("fendrow"), name, false);
        const QString folder = dataFolder() + QStringLiteral("Kestrune/") + name + QLatin1Char('/');
        c.spoil(folder);
        const QStringList files = FilesUnder(folder);
        FillTemplateFolderList(sets);
        if (DMRdx().TemplateSet != QStringLiteral("fendrow") || options.AstroTemplate != inUse) {
            // A case before went wrong: back to the set and file of the start.
            switchTo(QStringLiteral("fendrow"));
            ClickListItem(controls(main().setupPanel()).LBTemplateAstroFM,
                          controls(main().setupPanel()).LBTemplateAstroFM->item(0));
        }
        if (c.setUpOpen != (main().setUpWindow() != nullptr))
            main().findChild<QAction*>(QStringLiteral("ActionControlSetUpKSTR"))->trigger();
        ASSERT_EQ(main().setUpWindow() != nullptr, c.setUpOpen);
        notifier.messages.clear();
        switchTo(name);
        EXPECT_TRUE(std::any_of(notifier.messages.begin(), notifier.messages.end(), [](const QString& m) {
            return m.startsWith(QStringLiteral("DirDataApp:["));
        })) << notifier.messages.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(DMRdx().TemplateSet.toStdString(), "fendrow");
        EXPECT_EQ(DMRdx().PathAsv.toStdString(), "Kestrune/fendrow/p_asv/");
        EXPECT_EQ(controls(main().templateSetsPanel()).LabelTemplate->text().toStdString(), "fendrow");
        EXPECT_EQ(options.AstroTemplate.toStdString(), inUse.toStdString());
        EXPECT_EQ(options.RdxFile.toStdString(), rdxInUse.toStdString());
        EXPECT_EQ(options.AspFile.toStdString(), aspInUse.toStdString());
        EXPECT_EQ(options.PtosMatDig.toStdString(), "Moderna");
        EXPECT_EQ(controls(main().setupPanel()).LBTemplateAstroFM->count(), 8);
        EXPECT_GT(controls(main().setupPanel()).LBAstroTempFM->count(), 0);
        EXPECT_EQ(controls(main().dignityPanel()).CBPtoMatFile->currentText().toStdString(), "Moderna");
        EXPECT_EQ(FilesUnder(folder).join(QLatin1Char(' ')).toStdString(),
                  files.join(QLatin1Char(' ')).toStdString())
            << "nothing made in the set refused";
    }
}

// A switch refused once the new set's files began to open (its astro-template
// file, its chart setups or the aspect file its templates name cannot be
// read) leaves the set in use as it was, with the chart set-up dialog open or
// not: the astro-template file, the chart setup and the template chosen, the
// wheel count and horizon changed since, the aspect file chosen and the
// aspect types shown. The file that cannot be read is told once, then the
// folders. It is so also when the switch is the first to need the aspect
// set-up.
TEST_F(TemplateSetsTest, ARefusedSwitchLeavesTheChoicesMadeAsTheyWere)
{
    Ui::SetupPanel& s = controls(main().setupPanel());
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    const QString fendrow = dataFolder() + QStringLiteral("Kestrune/fendrow/");
    const QString aspFile = options.AspFile;
    ASSERT_TRUE(QFile::copy(fendrow + QStringLiteral("p_rdx/Kestrune.rdx"),
                            fendrow + QStringLiteral("p_rdx/Otra.rdx")));
    ASSERT_TRUE(QFile::copy(fendrow + QStringLiteral("p_asp/") + aspFile + QStringLiteral(".asp"),
                            fendrow + QStringLiteral("p_asp/Propio.asp")));
    main().areas().templates->RefillChartSetupFiles();
    main().areas().templates->fillAspectFileCombo();
    struct Case {
        const char* what;
        bool setUpOpen;
        QString file; // the file spoilt, in the set's folder
        std::function<void(const QString& path)> spoil;
        QString told;                                         // what the message of the failure names
        QString templateFile = QStringLiteral("02.Koch.asv"); // the astro-template file chosen
    };
    const auto noNumber = [](const QString& path) {
        IniFile asp(path);
        asp.WriteString(QStringLiteral("AngleVal1"), QStringLiteral("AspectoValue"), QStringLiteral("abc"));
        asp.UpdateFile();
    };
    // Both chart setups of the group, so that neither is listed.
    const auto notADatabase = [](const QString& path) {
        WriteBytes(path, "not a database");
        WriteBytes(QFileInfo(path).path() + QStringLiteral("/Otra.rdx"), "not a database");
    };
    // Listed by its header, but a table is missing.
    const auto noTable = [](const QString& path) { ExecOn(path, QStringLiteral("DROP TABLE CT3")); };
    const auto unknownVersion = [](const QString& path) {
        ExecOn(path, QStringLiteral("UPDATE AstroGrupo SET Version = '9.99'"));
    };
    const QString asp = QStringLiteral("p_asp/") + aspFile + QStringLiteral(".asp");
    const Case cases[] = {
        // The file in use at the start is not clicked: the aspect set-up is
        // first made by the switch.
        {"an aspect file with an angle that is no number, the aspect set-up not made", false, asp, noNumber,
         asp, QStringLiteral("01.Placidus.asv")},
        {"an aspect file with an angle that is no number", false, asp, noNumber, asp},
        {"an aspect file with an angle that is no number, set-up open", true, asp, noNumber, asp},
        // Neither is listed: the group has no chart setup.
        {"chart setups that are no database", false, QStringLiteral("p_rdx/Kestrune.rdx"), notADatabase,
         QStringLiteral("p_rdx/.")},
        {"a chart setup listed that cannot be read", false, QStringLiteral("p_rdx/Kestrune.rdx"), noTable,
         QStringLiteral("Kestrune.rdx")},
        {"an astro-template file of no known version", false, QStringLiteral("p_asv/02.Koch.asv"),
         unknownVersion, QStringLiteral("02.Koch.asv")},
        {"an astro-template file of no known version, set-up open", true, QStringLiteral("p_asv/02.Koch.asv"),
         unknownVersion, QStringLiteral("02.Koch.asv")},
    };
    QListWidget* sets = controls(main().templateSetsPanel()).LBDirTemplates;
    const auto entry = [](QListWidget* list, const QString& fileName) -> QListWidgetItem* {
        for (int i = 0; i < list->count(); ++i) {
            if (ItemDataObject(list->item(i)).Text == fileName)
                return list->item(i);
        }
        return nullptr;
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("roto%1").arg(++n);
        ShellCopyFiles(QStringLiteral("fendrow"), name, false);
        const QString folder = dataFolder() + QStringLiteral("Kestrune/") + name + QLatin1Char('/');
        const QString spoilt = folder + c.file;
        c.spoil(spoilt);
        FillTemplateFolderList(sets);
        if (c.setUpOpen != (main().setUpWindow() != nullptr))
            main().findChild<QAction*>(QStringLiteral("ActionControlSetUpKSTR"))->trigger();
        ASSERT_EQ(main().setUpWindow() != nullptr, c.setUpOpen);
        // Not the first of anything: another astro-template file, the second
        // chart setup, the third template, then the wheels and horizon moved
        // and another aspect file chosen.
        if (QFileInfo(options.AstroTemplate).fileName() != c.templateFile)
            ClickListItem(s.LBTemplateAstroFM, entry(s.LBTemplateAstroFM, c.templateFile));
        ASSERT_NE(entry(s.LBFilesRdxFM, QStringLiteral("Otra.rdx")), nullptr);
        ClickListItem(s.LBFilesRdxFM, entry(s.LBFilesRdxFM, QStringLiteral("Otra.rdx")));
        ASSERT_GT(s.LBAstroTempFM->count(), 2);
        ClickListItem(s.LBAstroTempFM, s.LBAstroTempFM->item(2));
        const int wheels = options.Wheels == 3 ? 0 : 3;
        main().setupPanel()->findChild<QRadioButton*>(QStringLiteral("Rdx%1FM").arg(wheels))->click();
        const int horizon = s.CBHorizonte->currentIndex() == 7 ? 8 : 7;
        s.CBHorizonte->setCurrentIndex(horizon);
        emit s.CBHorizonte->activated(horizon);
        s.CBAspFile->setCurrentIndex(s.CBAspFile->findText(QStringLiteral("Propio")));
        emit s.CBAspFile->activated(s.CBAspFile->currentIndex());
        ASSERT_EQ(QFileInfo(options.AstroTemplate).fileName(), c.templateFile);
        ASSERT_EQ(QFileInfo(options.RdxFile).fileName(), QStringLiteral("Otra.rdx"));
        ASSERT_EQ(main().areas().hosted->aspectSetupIfMade() != nullptr, n > 1);
        ASSERT_EQ(options.IdEsquema, 2);
        ASSERT_EQ(options.Wheels, wheels);
        ASSERT_EQ(options.Horizon, horizon);
        ASSERT_EQ(options.AspFile, QStringLiteral("Propio"));
        // Two aspect types shown or hidden by their boxes.
        for (int i : {0, 2}) {
            QCheckBox* box = main().areas().filters->aspectCheckBox(i);
            ASSERT_FALSE(box->isHidden());
            const bool was = box->isChecked();
            box->click();
            ASSERT_NE(box->isChecked(), was);
        }
        std::vector<bool> aspectChecks;
        for (int i = 0; i < kAspectDefinitionCount; ++i)
            aspectChecks.push_back(main().areas().filters->aspectCheckBox(i)->isChecked());
        const TAppOpciones before = options;
        const auto views = DMRdx().RadixViews;
        const AspectWindowChoices aspectWindows = main().areas().templates->aspectWindowChoices();

        notifier.messages.clear();
        QStringList shown;
        {
            MessageBoxAnswerer answerer;
            choose(main(), name);
            QTest::mouseDClick(sets->viewport(), Qt::LeftButton, {},
                               sets->visualItemRect(sets->currentItem()).center());
            shown = notifier.messages + answerer.Messages;
        }
        const QString told = shown.join(QStringLiteral(" | "));
        ASSERT_EQ(DMRdx().TemplateSet, QStringLiteral("fendrow"));
        EXPECT_EQ(shown.size(), 2) << told.toStdString();
        EXPECT_EQ(shown.filter(c.told).size(), 1) << told.toStdString();
        EXPECT_EQ(shown.filter(QRegularExpression(QStringLiteral("^DirDataApp:\\["))).size(), 1)
            << told.toStdString();

        EXPECT_EQ(options.AstroTemplate, before.AstroTemplate);
        EXPECT_EQ(options.RdxFile, before.RdxFile);
        EXPECT_EQ(options.IdRdx, before.IdRdx);
        EXPECT_EQ(options.IdEsquema, 2);
        EXPECT_EQ(options.Wheels, wheels);
        EXPECT_EQ(options.Layout, before.Layout);
        EXPECT_EQ(options.Horizon, horizon);
        EXPECT_EQ(options.EqualCusps, before.EqualCusps);
        EXPECT_EQ(options.AspFile, QStringLiteral("Propio"));
        EXPECT_TRUE(DMRdx().RadixViews == views);
        EXPECT_EQ(entryFile(s.LBTemplateAstroFM), c.templateFile);
        EXPECT_EQ(entryFile(s.LBFilesRdxFM), QStringLiteral("Otra.rdx"));
        EXPECT_EQ(s.LBAstroTempFM->currentRow(), 2);
        EXPECT_TRUE(main()
                        .setupPanel()
                        ->findChild<QRadioButton*>(QStringLiteral("Rdx%1FM").arg(wheels))
                        ->isChecked());
        EXPECT_EQ(s.CBHorizonte->currentIndex(), horizon);
        EXPECT_EQ(s.CBAspFile->currentText(), QStringLiteral("Propio"));
        const AspectWindowChoices after = main().areas().templates->aspectWindowChoices();
        EXPECT_EQ(after.Mode, aspectWindows.Mode);
        EXPECT_EQ(after.OrbWithin, aspectWindows.OrbWithin);
        EXPECT_EQ(after.FixedOrbWithin, aspectWindows.FixedOrbWithin);
        for (int i = 0; i < kAspectDefinitionCount; ++i) {
            EXPECT_EQ(main().areas().filters->aspectCheckBox(i)->isChecked(), aspectChecks[size_t(i)]) << i;
            for (const TInfoAspecto& definition : DMRdx().InfoAspectos) {
                if (definition.Id == i)
                    EXPECT_EQ(definition.IsShown, aspectChecks[size_t(i)]) << i;
            }
        }
    }
}

// A point-matrix file that cannot be read, chosen in the list, is not taken:
// the file in use stays named and chosen, "Guardar Plantilla" writes that
// one, and the next start opens it.
TEST_F(TemplateSetsTest, APointMatrixThatCannotBeReadIsNotTaken)
{
    Ui::DignityPanel& d = controls(main().dignityPanel());
    const QString pmat = dataFolder() + QStringLiteral("Kestrune/fendrow/p_pmat/");
    const QByteArray broken = "[PtosItems]\n1=abc\n";
    WriteBytes(pmat + QStringLiteral("Rota.pmt"), broken);
    main().areas().charts->ListPointMatrixFiles(DMRdx().AppOpcionesCurrent.PtosMatDig, false);
    const int rota = d.CBPtoMatFile->findText(QStringLiteral("Rota"));
    ASSERT_GE(rota, 0);
    const QByteArray factory = ReadFileBytes(pmat + QStringLiteral("Moderna.pmt"));
    const int shown = DMRdx().Dignity.MatDig[0][0];
    notifier.messages.clear();
    d.CBPtoMatFile->setCurrentIndex(rota);
    emit d.CBPtoMatFile->activated(rota);
    EXPECT_EQ(notifier.messages.size(), 1);
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.PtosMatDig, QStringLiteral("Moderna"));
    EXPECT_EQ(d.CBPtoMatFile->currentText(), QStringLiteral("Moderna"));
    EXPECT_EQ(DMRdx().Dignity.MatDig[0][0], shown);

    DMRdx().Dignity.MatDig[0][0] = shown == 5 ? 6 : 5;
    d.SBPtoMatTemplateSave->click();
    EXPECT_EQ(ReadFileBytes(pmat + QStringLiteral("Rota.pmt")), broken);
    EXPECT_NE(ReadFileBytes(pmat + QStringLiteral("Moderna.pmt")), factory);

    main().close();
    block.reset();
    block = std::make_unique<ProgramBlock>(dialogs, &notifier);
    const StartupOutcome outcome = block->start();
    EXPECT_TRUE(outcome.ok()) << outcome.Error.toStdString();
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.PtosMatDig, QStringLiteral("Moderna"));
}

// A copy made with "Copiar Directorio" is the set in use at once, with the
// files of its own of the names in use: what is saved afterwards goes into
// the copy, the set copied can be deleted without taking a file in use with
// it, and the next start opens the copy's files.
TEST_F(TemplateSetsTest, ACopyIsTheSetInUseWithItsOwnFiles)
{
    const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
    const QString templateName = QFileInfo(options.AstroTemplate).fileName();
    const QString rdxName = QFileInfo(options.RdxFile).fileName();
    Ui::TemplateSetsPanel& t = controls(main().templateSetsPanel());
    questions.typedText = QStringLiteral("uno");
    choose(main(), QStringLiteral("fendrow"));
    t.SBManageTemplateAdd->click();
    questions.typedText = QStringLiteral("dos");
    choose(main(), QStringLiteral("uno"));
    t.SBManageTemplateAdd->click();
    ASSERT_EQ(DMRdx().TemplateSet, QStringLiteral("dos"));
    EXPECT_EQ(t.LabelTemplate->text(), QStringLiteral("dos"));
    EXPECT_EQ(t.LBDirTemplates->currentItem()->text(), QStringLiteral("dos"));
    const QString dos = dataFolder() + QStringLiteral("Kestrune/dos/");
    EXPECT_EQ(DMRdx().PathAsv, QStringLiteral("Kestrune/dos/p_asv/"));
    EXPECT_EQ(DMRdx().PathPMat, QStringLiteral("Kestrune/dos/p_pmat/"));
    EXPECT_EQ(options.AstroTemplate, dos + QStringLiteral("p_asv/") + templateName);
    EXPECT_EQ(options.RdxFile, dos + QStringLiteral("p_rdx/") + rdxName);
    EXPECT_EQ(options.PtosMatDig, QStringLiteral("Moderna"));

    const QString uno = dataFolder() + QStringLiteral("Kestrune/uno/");
    const QByteArray unoMatrix = ReadFileBytes(uno + QStringLiteral("p_pmat/Moderna.pmt"));
    DMRdx().Dignity.MatDig[0][0] = DMRdx().Dignity.MatDig[0][0] == 5 ? 6 : 5;
    controls(main().dignityPanel()).SBPtoMatTemplateSave->click();
    EXPECT_EQ(ReadFileBytes(uno + QStringLiteral("p_pmat/Moderna.pmt")), unoMatrix);
    EXPECT_NE(ReadFileBytes(dos + QStringLiteral("p_pmat/Moderna.pmt")), unoMatrix);

    main().close();
    block.reset();
    block = std::make_unique<ProgramBlock>(dialogs, &notifier);
    ASSERT_TRUE(block->start().ok());
    EXPECT_EQ(DMRdx().TemplateSet, QStringLiteral("dos"));
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.AstroTemplate, dos + QStringLiteral("p_asv/") + templateName);
}

namespace {

// Answers the main window's questions by their text, and notes every text
// told, in place of the fixture's notifier while it exists.
class AnsweringNotifier : public INotifier {
public:
    AnsweringNotifier() : m_scope(this) {}
    void notify(NoticeKind, const QString& text) override { messages << text; }
    bool confirm(const QString& text) override
    {
        messages << text;
        return answerFor && answerFor(text);
    }
    QStringList messages;
    std::function<bool(const QString&)> answerFor;

private:
    ScopedNotifier m_scope;
};

bool isSaveQuestion(const QString& text) { return text.contains(QStringLiteral("cambios sin guardar")); }
bool isGiveUpQuestion(const QString& text) { return text.contains(QStringLiteral("¿Descartar los cambios")); }

// What was asked and told, in order: "save" and "give up" for the two
// questions about the matrix's changes, "delete" for the delete question,
// "told" for anything else.
QString asked(const QStringList& messages)
{
    QStringList kinds;
    for (const QString& text : messages)
        kinds << (isSaveQuestion(text)     ? QStringLiteral("save")
                  : isGiveUpQuestion(text) ? QStringLiteral("give up")
                  : text.endsWith(QStringLiteral(".pmt")) && text.startsWith(GetLangTextContacts(244))
                      ? QStringLiteral("delete")
                      : QStringLiteral("told"));
    return kinds.join(QStringLiteral(", "));
}

// The code of a cell of the dignity matrix (point row, sign column, from 1)
// chosen as the user does: Ctrl and a click on the grid's cell, then the
// code's item of the menu that opens.
void chooseDignityCode(TFormMain& main, int row, int column, int code)
{
    QTableWidget* grid = controls(main.dignityPanel()).SGMatDig;
    grid->resize(600, 900);
    const QModelIndex cell = grid->model()->index(row, column);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, grid->visualRect(cell).center());
    QMenu* menu = main.areas().charts->dignityMenu();
    ASSERT_TRUE(menu->isVisible());
    QAction* item = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QStringLiteral("ValMatDig%1").arg(code + 1, 2, 10, QLatin1Char('0')))
            item = action;
    }
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    ASSERT_EQ(DMRdx().Dignity.MatDig[row - 1][column - 1], code);
}

// The Sun's code in Aries as a point-matrix file holds it.
int storedSunInAries(const QString& path)
{
    DignityTables tables;
    LoadPointsMatrixFile(path, tables);
    return tables.MatDig[0][0];
}

} // namespace

// A matrix changed in its window and not saved is not lost without a word
// when another point matrix would take its place: choosing a file, switching
// the template set (also one refused half-way, which opens the matrix in use
// again) or copying it, deleting the file in use and closing the program ask
// first. Saving writes the file in use and goes on; giving the changes up
// goes on without them; keeping them (or a save that fails) leaves the
// matrix, the file in use and the set as they were, the changes still to be
// saved.
TEST_F(TemplateSetsTest, AChangedMatrixIsSavedOrGivenUpBeforeAnotherTakesItsPlace)
{
    enum class Command { Choose, Switch, RefusedSwitch, Copy, Delete, Close };
    enum Code { Factory, Edited, Other }; // Moderna's as installed, as changed, Otra's
    struct Case {
        const char* what;
        Command command;
        bool save;         // the answer to "save them now?"
        bool giveUp;       // the answer to "give them up?"
        bool saveFails;    // the file in use cannot be written
        const char* asked; // what is asked and told
        bool done;         // the command went ahead
        Code stored;       // the Sun in Aries in the set's Moderna.pmt afterwards
        Code shown;        // ... in the matrix in use
    };
    const Case cases[] = {
        {"choose, save", Command::Choose, true, false, false, "save", true, Edited, Other},
        {"choose, give up", Command::Choose, false, true, false, "save, give up", true, Factory, Other},
        {"choose, keep", Command::Choose, false, false, false, "save, give up", false, Factory, Edited},
        {"choose, the save fails", Command::Choose, true, false, true, "save, told", false, Factory, Edited},
        {"switch, save", Command::Switch, true, false, false, "save", true, Edited, Factory},
        {"switch, give up", Command::Switch, false, true, false, "save, give up", true, Factory, Factory},
        {"switch, keep", Command::Switch, false, false, false, "save, give up", false, Factory, Edited},
        // The set refused opens the matrix in use again: the one just saved.
        {"refused switch, save", Command::RefusedSwitch, true, false, false, "save, told, told", false,
         Edited, Edited},
        {"refused switch, give up", Command::RefusedSwitch, false, true, false, "save, give up, told, told",
         false, Factory, Factory},
        {"refused switch, keep", Command::RefusedSwitch, false, false, false, "save, give up", false, Factory,
         Edited},
        // The copy, switched to, is made after the save.
        {"copy, save", Command::Copy, true, false, false, "save", true, Edited, Edited},
        {"copy, keep", Command::Copy, false, false, false, "save, give up", false, Factory, Edited},
        {"delete, give up", Command::Delete, true, true, false, "delete, give up", true, Factory, Other},
        {"delete, keep", Command::Delete, true, false, false, "delete, give up", false, Factory, Edited},
        {"close, save", Command::Close, true, false, false, "save", true, Edited, Edited},
        {"close, give up", Command::Close, false, true, false, "save, give up", true, Factory, Edited},
        {"close, keep", Command::Close, false, false, false, "save, give up", false, Factory, Edited},
        {"close, the save fails", Command::Close, true, false, true, "save, told", false, Factory, Edited},
    };
    const QString pmat = dataFolder() + QStringLiteral("Kestrune/fendrow/p_pmat/");
    const QString moderna = pmat + QStringLiteral("Moderna.pmt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != cases) {
            // Started again on the factory set and its matrix as installed.
            block.reset();
            IniFile settings(iniPath());
            settings.WriteString(kAppOptionsSection, QStringLiteral("Template"), QStringLiteral("fendrow"));
            settings.WriteString(kAppOptionsSection, QStringLiteral("PtosMatDig"), QStringLiteral("Moderna"));
            settings.UpdateFile();
            // (The start puts back the installed file missing.)
            ASSERT_TRUE(
                !QFileInfo::exists(moderna) ||
                (QFileInfo(moderna).isDir() ? QDir(moderna).removeRecursively() : QFile::remove(moderna)));
            start();
        }
        const TAppOpciones& options = DMRdx().AppOpcionesCurrent;
        Ui::DignityPanel& d = controls(main().dignityPanel());
        QListWidget* sets = controls(main().templateSetsPanel()).LBDirTemplates;
        // Moderna as installed, Otra another matrix beside it, a set "otro"
        // copied from it (refused when its astro-template file cannot be
        // read).
        const int factory = storedSunInAries(moderna);
        const std::array<int, 3> codes = {factory, (factory + 1) % 5, (factory + 2) % 5};
        DignityTables other;
        LoadPointsMatrixFile(moderna, other);
        other.MatDig[0][0] = codes[Other];
        SavePointsMatrixFile(pmat + QStringLiteral("Otra.pmt"), other);
        main().areas().charts->ListPointMatrixFiles(options.PtosMatDig, false);
        ASSERT_EQ(d.CBPtoMatFile->currentText(), QStringLiteral("Moderna"));
        const QString copy = QStringLiteral("otro%1").arg(&c - cases);
        ShellCopyFiles(QStringLiteral("fendrow"), copy, false);
        if (c.command == Command::RefusedSwitch)
            ExecOn(dataFolder() + QStringLiteral("Kestrune/") + copy + QStringLiteral("/p_asv/") +
                       QFileInfo(options.AstroTemplate).fileName(),
                   QStringLiteral("UPDATE AstroGrupo SET Version = '9.99'"));
        FillTemplateFolderList(sets);

        chooseDignityCode(main(), 1, 1, codes[Edited]);
        if (c.saveFails) {
            ASSERT_TRUE(QFile::remove(moderna));
            ASSERT_TRUE(QDir().mkpath(moderna)) << "a file in use that cannot be written";
        }
        MessageBoxAnswerer boxes; // the boxes of a refused switch
        bool closed = false;
        QStringList messages;
        {
            AnsweringNotifier answers;
            answers.answerFor = [&c](const QString& text) {
                return isSaveQuestion(text) ? c.save : isGiveUpQuestion(text) ? c.giveUp : true;
            };
            switch (c.command) {
            case Command::Choose: QTest::keyClick(d.CBPtoMatFile, Qt::Key_Down); break;
            case Command::Switch:
            case Command::RefusedSwitch:
                choose(main(), copy);
                QTest::mouseDClick(sets->viewport(), Qt::LeftButton, {},
                                   sets->visualItemRect(sets->currentItem()).center());
                break;
            case Command::Copy:
                choose(main(), QStringLiteral("fendrow"));
                questions.typedText = copy + QStringLiteral("c");
                controls(main().templateSetsPanel()).SBManageTemplateAdd->click();
                break;
            case Command::Delete: d.SBPtoMatTemplateDel->click(); break;
            case Command::Close: closed = main().close(); break;
            }
            messages = answers.messages + boxes.Messages;
        }
        EXPECT_EQ(asked(messages).toStdString(), c.asked)
            << messages.join(QStringLiteral(" | ")).toStdString();
        switch (c.command) {
        case Command::Choose:
            EXPECT_EQ(options.PtosMatDig, c.done ? QStringLiteral("Otra") : QStringLiteral("Moderna"));
            if (!c.saveFails)
                EXPECT_EQ(d.CBPtoMatFile->currentText(), options.PtosMatDig);
            break;
        case Command::Switch:
        case Command::RefusedSwitch:
            EXPECT_EQ(DMRdx().TemplateSet, c.done ? copy : QStringLiteral("fendrow"));
            EXPECT_EQ(d.CBPtoMatFile->currentText(), QStringLiteral("Moderna"));
            break;
        case Command::Copy:
            EXPECT_EQ(DMRdx().TemplateSet, c.done ? copy + QStringLiteral("c") : QStringLiteral("fendrow"));
            EXPECT_EQ(QFileInfo::exists(TemplateSetsFolder() + copy + QStringLiteral("c")), c.done);
            break;
        case Command::Delete:
            EXPECT_EQ(QFileInfo::exists(moderna), !c.done);
            EXPECT_EQ(options.PtosMatDig, c.done ? QStringLiteral("Otra") : QStringLiteral("Moderna"));
            EXPECT_EQ(d.CBPtoMatFile->currentText(), options.PtosMatDig);
            break;
        case Command::Close: EXPECT_EQ(closed, c.done); break;
        }
        if (!c.saveFails && (c.command != Command::Delete || !c.done))
            EXPECT_EQ(storedSunInAries(moderna), codes[c.stored]);
        if (!closed) {
            EXPECT_EQ(DMRdx().Dignity.MatDig[0][0], codes[c.shown]);
            EXPECT_EQ(d.SGMatDig->item(1, 1)->text(), QString::number(codes[c.shown]));
            // The changes are still to be saved exactly when they were kept.
            AnsweringNotifier probe;
            probe.answerFor = [](const QString& text) { return !isSaveQuestion(text); };
            EXPECT_TRUE(main().close());
            EXPECT_EQ(probe.messages.filter(QStringLiteral("cambios sin guardar")).size(),
                      c.shown == Edited && c.stored != Edited ? 1 : 0)
                << probe.messages.join(QStringLiteral(" | ")).toStdString();
        }
    }
}

// The matrix counts as changed by the user's edits in its window that change
// what its file holds, a built-in table that the file already holds not
// included, and no longer once it is saved: the close asks exactly then.
TEST_F(TemplateSetsTest, OnlyEditsThatChangeTheMatrixAreAskedAbout)
{
    const auto panel = [this] { return main().dignityPanel(); };
    const auto d = [&]() -> Ui::DignityPanel& { return controls(panel()); };
    const auto box = [&](const char* name) { return panel()->findChild<QCheckBox*>(QLatin1String(name)); };
    const struct {
        const char* what;
        std::function<void()> edit;
        bool asked;
    } cases[] = {
        {"a cell's code from its menu", [&] { chooseDignityCode(main(), 5, 2, 3); }, true},
        {"a cell's code its own again",
         [&] { chooseDignityCode(main(), 5, 2, DMRdx().Dignity.MatDig[4][1]); }, false},
        {"a point's check box", [&] { box("CP1")->click(); }, true},
        {"a point's value typed",
         [&] {
             auto* edit = panel()->findChild<QDoubleSpinBox*>(QStringLiteral("RxP1"));
             edit->selectAll();
             QTest::keyClicks(edit, QStringLiteral("7"));
         },
         true},
        {"a house's check box", [&] { box("CC1")->click(); }, true},
        {"\"T\" of the points", [&] { d().SBAllPlaneta->click(); }, true},
        {"\"N\" of the houses", [&] { d().SBAllCasaNone->click(); }, true},
        {"\"Todos\"", [&] { d().SBPtoToAll->click(); }, true},
        {"\"Antigua\"", [&] { d().SBRegAnt->click(); }, true},
        {"\"Moderna\", the file's own codes", [&] { d().SBRegMod->click(); }, false},
        {"changed, then \"Guardar Plantilla\"",
         [&] {
             d().SBRegAnt->click();
             d().SBPtoMatTemplateSave->click();
         },
         false},
        {"changed, then \"Guardar como\"",
         [&] {
             d().SBRegAnt->click();
             questions.typedText = QStringLiteral("Antigua");
             d().SBPtoMatTemplateSaveAs->click();
             ASSERT_EQ(DMRdx().AppOpcionesCurrent.PtosMatDig, QStringLiteral("Antigua"));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startEachCase();
        c.edit();
        AnsweringNotifier answers;
        answers.answerFor = [](const QString& text) { return !isSaveQuestion(text); };
        EXPECT_TRUE(main().close());
        EXPECT_EQ(answers.messages.filter(QStringLiteral("cambios sin guardar")).size(), c.asked ? 1 : 0)
            << answers.messages.join(QStringLiteral(" | ")).toStdString();
    }
}
