// The aspect files in the running program: the main window's aspect boxes
// and the aspect search follow the definitions' angles, and the current
// aspect file can be deleted from the aspect set-up.

#include "app/MainAreas.h"
#include "data/factory/FactoryTree.h"
#include "model/KSTR_AspFile.h"
#include "model/forms/KSTR_SetupControls.h"
#include "tools/AstroTemplateEditing.h"
#include "tools/forms/KSTR_AstroAspectos.h"

#include "tests/app/AppFixture.h"
#include "tests/model/SetupFileFixture.h"
#include "tests/tools/forms/MessageBoxAnswerer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

class AspectFilesTest : public ProgramTest {
protected:
    void TearDown() override
    {
        TFormSetupAspects::setNameAsker({});
        ProgramTest::TearDown();
    }

    QString aspFolder() { return dataFolder() + QStringLiteral("Kestrune/fendrow/p_asp/"); }
    QString aspPath(const QString& name) { return aspFolder() + name + QStringLiteral(".asp"); }

    // Chooses name in the main window's aspect-file combo, as a click does.
    void chooseInMainCombo(const QString& name)
    {
        QComboBox* files = controls(main().setupPanel()).CBAspFile;
        const int index = files->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        files->setCurrentIndex(index);
        emit files->activated(index);
    }

    // Clicks the astro-template file of path (or file name) in the main
    // window's list.
    void chooseTemplateFile(const QString& path)
    {
        QListWidget* files = controls(main().setupPanel()).LBTemplateAstroFM;
        const QList<QListWidgetItem*> entries =
            files->findItems(QFileInfo(path).completeBaseName(), Qt::MatchStartsWith);
        ASSERT_FALSE(entries.isEmpty()) << path.toStdString();
        ClickListItem(files, entries.front());
    }

    // Types into an editor of the shown aspect set-up, as the user does.
    void type(QLineEdit* edit, const QString& text)
    {
        TFormSetupAspects* dialog = main().aspectSetupWindow();
        if (!dialog->isVisible())
            main().areas().hosted->ActionViewSetupAspectsExecute();
        ASSERT_TRUE(dialog->isVisible());
        edit->setFocus();
        QFocusEvent focus(QEvent::FocusIn);
        QCoreApplication::sendEvent(edit, &focus);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    int aspectsOfDefinition(int definition)
    {
        int n = 0;
        for (const TAspecto& a : DMRdx().RadixSlots[0]->Aspects)
            n += a.Definition == definition;
        return n;
    }
};

} // namespace

// A file chosen in the main window's combo: box k shows the whole degrees of
// its angle and is shown for k = 0 or at least 1 whole degree; only the
// definitions of shown boxes take part in the aspect search.
TEST_F(AspectFilesTest, TheMainWindowsBoxesAndTheSearchFollowTheWholeDegrees)
{
    AspFileData data = ReadAspFile(aspPath(kFactoryAspFile));
    ASSERT_EQ(data.Aspects.size(), std::size_t(kAspectDefinitionCount));
    struct Case {
        int k;
        float angle;
        const char* caption;
        bool shown;
    };
    const Case cases[] = {
        {0, 0, "0", true},  {1, 180, "180", true},          {2, -60, "-60", false}, {3, 0.5f, "0", false},
        {4, 1, "1", true},  {5, -0.5f, "0", false},         {6, 1.9f, "1", true},   {7, -120, "-120", false},
        {8, 0, "0", false}, {9, 1e12f, "2147483647", true},
    };
    for (const Case& c : cases) {
        data.Aspects[std::size_t(c.k)].AspectoValue = c.angle;
        data.Aspects[std::size_t(c.k)].Orbe1A = 10;
        data.Aspects[std::size_t(c.k)].Orbe1B = 10;
        data.Aspects[std::size_t(c.k)].Orbe2 = 10;
    }
    data.Desc = QStringLiteral("Ángulos negativos");
    WriteAspFile(aspPath(QStringLiteral("Negativos")), data);
    main().areas().templates->fillAspectFileCombo();

    chooseInMainCombo(QStringLiteral("Negativos"));
    ASSERT_EQ(DMRdx().AppOpcionesCurrent.AspFile, QStringLiteral("Negativos"));
    EXPECT_EQ(controls(main().setupPanel()).LabelNameFileASP->text(), QStringLiteral("Ángulos negativos"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        QCheckBox* box = main().areas().filters->aspectCheckBox(c.k);
        EXPECT_EQ(box->text(), QLatin1String(c.caption));
        EXPECT_EQ(!box->isHidden(), c.shown);
        EXPECT_EQ(DMRdx().InfoAspectos[std::size_t(c.k)].IsActive, c.shown);
        if (!c.shown) {
            EXPECT_EQ(aspectsOfDefinition(c.k), 0);
        }
    }
}

// An angle typed into the aspect set-up of the running program: the main
// window's box and the aspect search follow it at once.
TEST_F(AspectFilesTest, AnAngleTypedInTheSetUpShowsOrHidesItsBoxAndItsAspects)
{
    TFormSetupAspects* dialog = main().aspectSetupWindow();
    ASSERT_NE(dialog, nullptr);

    // Row 1 from its angle to 0.5: hidden, inactive, no aspects.
    const float before = DMRdx().InfoAspectos[1].AspectoValue;
    ASSERT_GE(before, 1.0f);
    type(dialog->rows()[1].Angle, QStringLiteral("0.5"));
    EXPECT_EQ(DMRdx().InfoAspectos[1].AspectoValue, 0.5f);
    EXPECT_TRUE(main().areas().filters->aspectCheckBox(1)->isHidden());
    EXPECT_FALSE(DMRdx().InfoAspectos[1].IsActive);
    EXPECT_EQ(aspectsOfDefinition(1), 0);

    // An empty row given 90° with orbs of 90° (every pair of points lies
    // within them): shown, active, and its aspects found at once.
    int empty = -1;
    for (int k = 1; k < kAspectDefinitionCount && empty < 0; ++k)
        if (DMRdx().InfoAspectos[std::size_t(k)].AspectoValue == 0)
            empty = k;
    ASSERT_GT(empty, 0);
    const auto& row = dialog->rows()[std::size_t(empty)];
    for (QLineEdit* orb : {row.OrbPoints, row.OrbCusps, row.OrbB})
        type(orb, QStringLiteral("90"));
    EXPECT_EQ(aspectsOfDefinition(empty), 0);
    type(row.Angle, QStringLiteral("90"));
    EXPECT_FALSE(main().areas().filters->aspectCheckBox(empty)->isHidden());
    EXPECT_EQ(main().areas().filters->aspectCheckBox(empty)->text(), QStringLiteral("90"));
    EXPECT_TRUE(DMRdx().InfoAspectos[std::size_t(empty)].IsActive);
    EXPECT_GT(aspectsOfDefinition(empty), 0);
}

// The current aspect file deleted from the set-up, although the current
// astro template names it: one question, then the other file loads; the
// template opened again says its aspect file is missing.
TEST_F(AspectFilesTest, TheCurrentFileIsDeletedAfterOneQuestionAndTheOtherLoads)
{
    TFormSetupAspects* dialog = main().aspectSetupWindow();
    ASSERT_NE(dialog, nullptr);
    const QString templateFile = QFileInfo(DMRdx().AppOpcionesCurrent.AstroTemplate).fileName();
    ASSERT_EQ(MissingAspectFile(DMRdx().AppOpcionesCurrent.AstroTemplate), QString());
    ASSERT_EQ(DMRdx().AppOpcionesCurrent.AspFile, kFactoryAspFile);

    // A second file, "Otro", made with save-as; then the factory file again.
    TFormSetupAspects::setNameAsker([](QWidget*, const QString&, const QString&) -> std::optional<QString> {
        return QStringLiteral("Otro");
    });
    main().areas().hosted->ActionViewSetupAspectsExecute();
    dialog->EDescFileAsp->setText(QStringLiteral("Otra descripción"));
    dialog->SBTemplateAspSaveAS->click();
    ASSERT_TRUE(QFile::exists(aspPath(QStringLiteral("Otro"))));
    dialog->CBAspFile->setCurrentIndex(dialog->CBAspFile->findText(kFactoryAspFile));
    ASSERT_EQ(DMRdx().AppOpcionesCurrent.AspFile, kFactoryAspFile);

    MessageBoxAnswerer answerer;
    dialog->SBDeleteAspect->click();
    ASSERT_EQ(answerer.Messages.size(), 1) << answerer.Messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(answerer.Messages[0].endsWith(QStringLiteral(": %1.asp").arg(kFactoryAspFile)));
    EXPECT_FALSE(QFile::exists(aspPath(kFactoryAspFile)));
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.AspFile, QStringLiteral("Otro"));
    EXPECT_EQ(dialog->CBAspFile->currentText(), QStringLiteral("Otro"));
    EXPECT_EQ(controls(main().setupPanel()).CBAspFile->currentText(), QStringLiteral("Otro"));
    EXPECT_EQ(controls(main().setupPanel()).LabelNameFileASP->text(), QStringLiteral("Otra descripción"));
    EXPECT_EQ(DMRdx().InfoAspectos.size(), std::size_t(kAspectDefinitionCount));
    EXPECT_GT(aspectsOfDefinition(0), 0);

    // The astro-template file chosen again in the main window's list.
    dialog->hide();
    notifier.messages.clear();
    chooseTemplateFile(templateFile);
    EXPECT_EQ(notifier.messages, QStringList{MissingAspectFileText(templateFile, kFactoryAspFile)});
    EXPECT_EQ(dialog->CBAspFile->currentIndex(), -1);
}

// A file chosen in the main window's combo while the set-up is closed is the
// set-up's file too: the set-up shows it, and its save writes it, never the
// file chosen before.
TEST_F(AspectFilesTest, TheSetUpSavesTheFileTheMainWindowChose)
{
    TFormSetupAspects* dialog = main().aspectSetupWindow();
    ASSERT_NE(dialog, nullptr);
    TFormSetupAspects::setNameAsker([](QWidget*, const QString&, const QString&) -> std::optional<QString> {
        return QStringLiteral("Otro");
    });
    main().areas().hosted->ActionViewSetupAspectsExecute();
    dialog->SBTemplateAspSaveAS->click();
    type(dialog->rows()[1].OrbPoints, QStringLiteral("3"));
    dialog->SBTemplateAspSave->click();
    ASSERT_EQ(ReadAspFile(aspPath(QStringLiteral("Otro"))).Aspects[1].Orbe1A, 3.0f);
    main().areas().hosted->ActionViewSetupAspectsExecute();
    ASSERT_FALSE(dialog->isVisible());

    chooseInMainCombo(kFactoryAspFile);
    const float factoryOrb = ReadAspFile(aspPath(kFactoryAspFile)).Aspects[1].Orbe1A;
    ASSERT_NE(factoryOrb, 3.0f);
    EXPECT_EQ(DMRdx().InfoAspectos[1].Orbe1A, factoryOrb);
    EXPECT_EQ(dialog->CBAspFile->currentText(), kFactoryAspFile);
    EXPECT_EQ(dialog->EDescFileAsp->text(), ReadAspFile(aspPath(kFactoryAspFile)).Desc);
    EXPECT_EQ(dialog->rows()[1].OrbPoints->text(), QString::number(double(factoryOrb), 'f', 2));

    main().areas().hosted->ActionViewSetupAspectsExecute();
    dialog->SBTemplateAspSave->click();
    EXPECT_EQ(ReadAspFile(aspPath(QStringLiteral("Otro"))).Aspects[1].Orbe1A, 3.0f);
    EXPECT_EQ(ReadAspFile(aspPath(kFactoryAspFile)).Aspects[1].Orbe1A, factoryOrb);
}

// The aspect set-up and the report windows are made when first needed, not
// at start-up. Opened late, the set-up shows the current file and leaves the
// aspects checked in the contacts search as they are; an astro template
// chosen before it was ever opened still has its aspect file chosen there.
TEST_F(AspectFilesTest, TheSetUpMadeWhenFirstNeededKeepsWhatTheMainWindowShows)
{
    HostedWindowsController& hosted = *main().areas().hosted;
    EXPECT_EQ(hosted.aspectSetupIfMade(), nullptr);
    EXPECT_EQ(hosted.reportWindowIfMade(), nullptr);
    EXPECT_EQ(hosted.reportEditorIfMade(), nullptr);

    QListWidget* contactAspects = main().contactsPanel()->RXLBAspectsContact;
    ASSERT_GT(contactAspects->count(), 2);
    contactAspects->item(2)->setCheckState(Qt::Unchecked);
    hosted.ActionViewSetupAspectsExecute();
    TFormSetupAspects* dialog = hosted.aspectSetupIfMade();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->CBAspFile->currentText(), kFactoryAspFile);
    EXPECT_EQ(dialog->EDescFileAsp->text(), controls(main().setupPanel()).LabelNameFileASP->text());
    EXPECT_EQ(contactAspects->item(2)->checkState(), Qt::Unchecked);
}

TEST_F(AspectFilesTest, ATemplateChosenBeforeTheSetUpWasOpenedChoosesItsFileThere)
{
    // A second aspect file named by the current astro template.
    ASSERT_TRUE(QFile::copy(aspPath(kFactoryAspFile), aspPath(QStringLiteral("Otro"))));
    const QString templatePath = DMRdx().AppOpcionesCurrent.AstroTemplate;
    ExecOn(templatePath, QStringLiteral("UPDATE AstroGrupo SET AspFile = 'Otro'"));
    ASSERT_EQ(main().areas().hosted->aspectSetupIfMade(), nullptr);
    chooseTemplateFile(templatePath);

    TFormSetupAspects* dialog = main().areas().hosted->aspectSetupIfMade();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.AspFile, QStringLiteral("Otro"));
    EXPECT_EQ(dialog->CBAspFile->currentText(), QStringLiteral("Otro"));
    EXPECT_EQ(controls(main().setupPanel()).CBAspFile->currentText(), QStringLiteral("Otro"));
}

// Unsaved changes in the set-up belong to the file it shows: an astro
// template that names another aspect file offers them for saving into the
// file they were made in, never into the template's file.
TEST_F(AspectFilesTest, UnsavedChangesAreSavedIntoTheFileTheyWereMadeIn)
{
    ASSERT_TRUE(QFile::copy(aspPath(kFactoryAspFile), aspPath(QStringLiteral("Otro"))));
    const QByteArray other = ReadFileBytes(aspPath(QStringLiteral("Otro")));
    const QString templatePath = DMRdx().AppOpcionesCurrent.AstroTemplate;
    ExecOn(templatePath, QStringLiteral("UPDATE AstroGrupo SET AspFile = 'Otro'"));
    TFormSetupAspects* dialog = main().aspectSetupWindow();
    ASSERT_NE(dialog, nullptr);
    type(dialog->rows()[1].OrbPoints, QStringLiteral("3"));

    MessageBoxAnswerer answerer;
    chooseTemplateFile(templatePath);
    ASSERT_EQ(answerer.Messages.size(), 1) << answerer.Messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(answerer.Messages[0].contains(kFactoryAspFile)) << answerer.Messages[0].toStdString();
    EXPECT_EQ(ReadAspFile(aspPath(kFactoryAspFile)).Aspects[1].Orbe1A, 3.0f);
    EXPECT_EQ(ReadFileBytes(aspPath(QStringLiteral("Otro"))), other);
    EXPECT_EQ(dialog->CBAspFile->currentText(), QStringLiteral("Otro"));
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.AspFile, QStringLiteral("Otro"));
}

// A file chosen in the main window's combo that cannot be read, or that is
// gone since the list was made, changes nothing: the file in use stays
// chosen in the combo, the options and the set-up, its definitions stay, and
// a later save of the set-up writes the file in use, never the chosen one.
TEST_F(AspectFilesTest, AFileThatDoesNotLoadLeavesTheFileInUseChosen)
{
    struct Case {
        const char* name;
        bool vanished; // listed, then deleted before it is chosen
    };
    for (const Case c : {Case{"unreadable", false}, Case{"vanished", true}}) {
        SCOPED_TRACE(c.name);
        const QString broken = QStringLiteral("Zz %1").arg(QLatin1String(c.name));
        {
            QFile file(aspPath(broken));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[File]\r\nDesc=roto\r\n[AngleVal1]\r\nAspectoValue=ciento ochenta\r\n");
        }
        main().areas().templates->fillAspectFileCombo();
        if (c.vanished) {
            ASSERT_TRUE(QFile::remove(aspPath(broken)));
        }
        const QString inUse = DMRdx().AppOpcionesCurrent.AspFile;
        const float orb = DMRdx().InfoAspectos[1].Orbe1A;
        TFormSetupAspects* dialog = main().aspectSetupWindow();

        QComboBox* files = controls(main().setupPanel()).CBAspFile;
        files->setFocus();
        notifier.messages.clear();
        const int steps = files->findText(broken) - files->currentIndex();
        ASSERT_GT(steps, 0);
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(files, Qt::Key_Down);
        ASSERT_EQ(notifier.messages.size(), 1) << notifier.messages.join(QStringLiteral(" | ")).toStdString();

        EXPECT_EQ(files->currentText(), inUse);
        EXPECT_EQ(DMRdx().AppOpcionesCurrent.AspFile, inUse);
        EXPECT_EQ(DMRdx().InfoAspectos[1].Orbe1A, orb);
        EXPECT_EQ(dialog->CBAspFile->currentText(), inUse);
        main().areas().hosted->ActionViewSetupAspectsExecute();
        dialog->SBTemplateAspSave->click();
        EXPECT_EQ(QFileInfo::exists(aspPath(broken)), !c.vanished);
        if (!c.vanished) {
            EXPECT_EQ(ReadFileBytes(aspPath(broken)).left(15), QByteArray("[File]\r\nDesc=ro"));
        }
        main().areas().hosted->ActionViewSetupAspectsExecute();
        QFile::remove(aspPath(broken));
    }
}

// Unsaved changes of the aspect set-up are not lost without a word: hiding
// the window with its action asks as its close button does, and closing the
// program asks whether to save them (OK saves and closes; Cancel asks
// whether to give them up, and keeping them keeps the program open).
TEST_F(AspectFilesTest, HidingTheSetUpAndClosingTheProgramAskAboutUnsavedChanges)
{
    TFormSetupAspects* dialog = main().aspectSetupWindow();
    type(dialog->rows()[1].OrbPoints, QStringLiteral("3"));
    {
        MessageBoxAnswerer answerer;
        main().findChild<QAction*>(QStringLiteral("ActionViewSetupAspects"))->trigger();
        EXPECT_TRUE(dialog->isHidden());
        ASSERT_EQ(answerer.Messages.size(), 1);
        EXPECT_TRUE(answerer.Messages[0].contains(kFactoryAspFile)) << answerer.Messages[0].toStdString();
        EXPECT_EQ(ReadAspFile(aspPath(kFactoryAspFile)).Aspects[1].Orbe1A, 3.0f);
        EXPECT_FALSE(dialog->modified());
    }

    struct Case {
        const char* what;
        bool save;   // the answer to "save them now?"
        bool giveUp; // the answer to "give them up?"
        bool closes;
    };
    const Case cases[] = {
        {"OK saves and closes", true, false, true},
        {"Cancel, then keep them: stays open", false, false, false},
        {"Cancel, then give them up: closes", false, true, true},
    };
    float orb = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (main().isClosing())
            start();
        orb += 1;
        dialog = main().aspectSetupWindow();
        const float stored = ReadAspFile(aspPath(kFactoryAspFile)).Aspects[1].Orbe1A;
        type(dialog->rows()[1].OrbPoints, QString::number(orb));
        MessageBoxAnswerer answerer;
        answerer.AnswerFor = [&c](const QString& text) {
            return text.contains(kFactoryAspFile) ? c.save : c.giveUp;
        };
        EXPECT_EQ(main().close(), c.closes);
        EXPECT_EQ(answerer.Messages.size(), c.save ? 1 : 2)
            << answerer.Messages.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(ReadAspFile(aspPath(kFactoryAspFile)).Aspects[1].Orbe1A, c.save ? orb : stored);
        if (!c.closes) {
            EXPECT_TRUE(dialog->modified()) << "the changes stay, still to be saved";
            EXPECT_EQ(DMRdx().InfoAspectos[1].Orbe1A, orb);
        }
    }
}
