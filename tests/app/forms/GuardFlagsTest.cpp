// The guard flags of the main window come back on every way out: a step
// that fails while one is raised is told once, and the controls the flag
// guards work again afterwards.

#include "app/MainAreas.h"
#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_RecordKinds.h"
#include "contacts/forms/RLV_ItemLugarGeo.h"
#include "data/factory/FactoryTree.h"
#include "model/KSTR_AspFile.h"
#include "model/forms/KSTR_SetupControls.h"
#include "platform/CommandGuard.h"
#include "tools/AstroTemplateEditing.h"
#include "tools/forms/KSTR_AstroAspectos.h"

#include "tests/app/AppFixture.h"
#include "tests/tools/forms/MessageBoxAnswerer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <stdexcept>

namespace {

// Makes the first raise of flag fail, as a step of the work it guards that
// throws right after the flag is set.
class FailWhileRaised {
public:
    // The hook keeps a pointer to this object and a reference to flag, so both have to stay where
    // they are until the destructor has run.
    explicit FailWhileRaised(const bool& flag)
    {
        FlagScope::setRaisedHookForTests([this, &flag](const bool& raised) {
            // Addresses are compared, not values: another flag raised by the same command passes
            // untouched. fired is set before the throw, so a second raise of this flag goes
            // through and one command meets a single failure.
            if (&raised == &flag && !fired) {
                fired = true;
                throw std::runtime_error("a step that fails");
            }
        });
    }
    // Removes the hook with the object it points to; left in place, the next raise would run a
    // lambda over a dead object.
    ~FailWhileRaised() { FlagScope::setRaisedHookForTests({}); }
    // A copy would not own the hook, yet its destructor would clear it while the first object
    // still counts on it.
    FailWhileRaised(const FailWhileRaised&) = delete;
    FailWhileRaised& operator=(const FailWhileRaised&) = delete;

    bool fired = false;
};

class GuardFlagsTest : public ProgramTest {
public:
    using DataFolderTest::dataFolder;
    using ProgramTest::main;

    // These three settings are static and outlive a test. They are put back here, not in the test
    // bodies, because a failed ASSERT leaves a body early and would hand its settings to the next
    // test.
    void TearDown() override
    {
        FlagScope::setRaisedHookForTests({});
        TFormSetupAspects::setNameAsker({});
        SqliteDb::setBusyTimeoutForTests(2000);
        ProgramTest::TearDown();
    }

    // The folder has to end in a slash, since the rest is simply appended: "Otro" gives
    // Kestrune/fendrow/p_asp/Otro.asp under it.
    QString aspPath(const QString& name) const
    {
        return dataFolder() + QStringLiteral("Kestrune/fendrow/p_asp/") + name + QStringLiteral(".asp");
    }
    TFormSetupAspects& aspectSetUp() { return *main().aspectSetupWindow(); }

    // Chooses name in the main window's aspect-file combo, as a click does.
    void chooseAspFileInMainWindow(const QString& name)
    {
        QComboBox* files = controls(main().setupPanel()).CBAspFile;
        const int index = files->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        files->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
        // signal is sent by hand.
        emit files->activated(index);
    }
};

// ---------------------------------------------------------------------------
// IsUpdating: the place buttons refill the place combo from the contacts
// file, which another program has locked meanwhile.

TEST_F(GuardFlagsTest, APlaceAddedWhileTheFileIsLockedLeavesTheSlotControlsWorking)
{
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    // The country has to exist before the editor opens, because the place typed there chooses
    // "Italia" from its combo.
    SaveItemName(-1, RecordKind::Countries, QStringLiteral("Italia"));
    SqliteDb& db = DM().ASQDataBase;
    const QString path = db.fileName();
    SqliteDb::setBusyTimeoutForTests(20);
    // Reopened after the timeout is lowered, so the connection the buttons use is one opened under
    // the short wait. The path is read first, as it serves both this reopening and the second
    // connection.
    db.close();
    OpenContactsDb(db, path);
    // Declared outside the lambda so that the lock lasts beyond it, until the ROLLBACK.
    SqliteDb other;
    // The place editor saves the place; then the other program locks the file.
    QTimer::singleShot(0, [&] {
        // The click below blocks in the editor's modal loop; this lambda runs inside that loop,
        // when the editor is the active modal widget.
        auto* editor = qobject_cast<TFormItemLugarGeo*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->DBNameLugarGeo->setText(QStringLiteral("Roma"));
        editor->CBPais->setCurrentIndex(editor->CBPais->findText(QStringLiteral("Italia")));
        editor->ChangePlaceControls();
        // accept() only asks the modal loop to end; the click's own code goes on once this lambda
        // returns. The lock taken in the next lines is therefore in place before the combo is
        // refilled.
        editor->accept();
        other.open(path, SqliteDb::OpenMode::ReadWrite);
        other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    });
    const int failures = CommandFailureCount();
    controls(main().placePanel()).SBLGAddFM->click();
    EXPECT_EQ(CommandFailureCount(), failures + 1);
    EXPECT_FALSE(DM().IsUpdating);
    other.exec(QStringLiteral("ROLLBACK"));
    other.close();

    // The place search typed afterwards filters the place combo.
    Ui::PlacePanel& p = controls(main().placePanel());
    // Roma must still be absent here: it proves that the refill failed, and that the search is
    // what brings the place in afterwards.
    ASSERT_LT(p.CBLugarGeoFM->findText(QStringLiteral("Roma")), 0);
    p.EditSearchCityFM->setFocus();
    QTest::keyClicks(p.EditSearchCityFM, QStringLiteral("Rom"));
    EXPECT_GE(p.CBLugarGeoFM->findText(QStringLiteral("Roma")), 0);
}

// ---------------------------------------------------------------------------
// The point matrix and the aspect files: a step that fails right after the
// flag is raised, command by command.

struct FlagCase {
    // Also the suffix of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    // A function, not a reference: the cases are built when the suite is registered, before a
    // fixture has set the program up, and the flag is looked up once the test runs.
    bool& (*flag)();
    std::function<void(GuardFlagsTest&)> prepare; // before the failure is armed
    std::function<void(GuardFlagsTest&)> act;     // the command that fails
    std::function<void(GuardFlagsTest&)> check;   // a control the flag guards works
};

// Found by GoogleTest through the argument's type; without it a failing case would be printed as
// raw bytes.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

// Returned by reference because FailWhileRaised recognises the flag by its address; a copy would
// never match.
bool& pointMatrixLoading() { return DMRdx().PointMatrixLoading; }
bool& aspFileLoading() { return DM().AspFileLoading; }

// The weight typed for house 1 is taken and counted.
void houseWeightIsTaken(GuardFlagsTest& t)
{
    auto* weight = t.main().findChild<QDoubleSpinBox*>(QStringLiteral("RxC1"));
    ASSERT_NE(weight, nullptr);
    // Setting a spin box to the value it already has emits no change, so a different one is
    // chosen: 7.25 becomes 6.5, anything else becomes 7.25. RxC1 counts houses from 1, PtosCusp
    // from 0.
    weight->setValue(weight->value() == 7.25 ? 6.5 : 7.25);
    EXPECT_EQ(DMRdx().Dignity.PtosCusp[0], float(weight->value()));
}

void clickDignityButton(GuardFlagsTest& t, const char* name)
{
    auto* button = t.main().findChild<QToolButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

// A second aspect file, "Otro", made with the set-up's save-as: it is the
// current one.
void makeSecondAspFile(GuardFlagsTest& t)
{
    // Answers in place of the name dialog and stays in force until another asker is set or
    // TearDown clears it.
    TFormSetupAspects::setNameAsker([](QWidget*, const QString&, const QString&) -> std::optional<QString> {
        return QStringLiteral("Otro");
    });
    t.aspectSetUp().EDescFileAsp->setText(QStringLiteral("Otra descripción"));
    t.aspectSetUp().SBTemplateAspSaveAS->click();
    ASSERT_TRUE(QFile::exists(t.aspPath(QStringLiteral("Otro"))));
    ASSERT_EQ(DMRdx().AppOpcionesCurrent.AspFile, QStringLiteral("Otro"));
}

// The main window's aspect-file combo loads the file chosen.
void mainWindowLoadsAnAspFile(GuardFlagsTest& t)
{
    // Takes whichever of the two files is not current, so that the load shows. "Otro" must exist,
    // which the prepare step of the cases using this check sees to.
    const QString name =
        DMRdx().AppOpcionesCurrent.AspFile == kFactoryAspFile ? QStringLiteral("Otro") : kFactoryAspFile;
    t.chooseAspFileInMainWindow(name);
    EXPECT_EQ(DMRdx().AppOpcionesCurrent.AspFile, name);
    EXPECT_EQ(controls(t.main().setupPanel()).LabelNameFileASP->text(), ReadAspFile(t.aspPath(name)).Desc);
    EXPECT_EQ(DMRdx().InfoAspectos.size(), std::size_t(kAspectDefinitionCount));
}

std::vector<FlagCase> flagCases()
{
    // A do-nothing lambda, since calling an empty std::function throws.
    const auto none = [](GuardFlagsTest&) {};
    std::vector<FlagCase> cases;
    for (const char* button : {"SBAllPlaneta", "SBAllPlanetaNone", "SBAllCasa", "SBAllCasaNone",
                               "SBPtoToItems", "SBPtoToCusp", "SBPtoToAll"})
        cases.push_back({button, pointMatrixLoading, none,
                         [button](GuardFlagsTest& t) { clickDignityButton(t, button); }, houseWeightIsTaken});
    cases.push_back({"CBPtoMatFile", pointMatrixLoading, none,
                     [](GuardFlagsTest& t) {
                         QComboBox* files = t.main().findChild<QComboBox*>(QStringLiteral("CBPtoMatFile"));
                         ASSERT_NE(files, nullptr);
                         const int index = files->findText(kFactoryPointMatrix);
                         ASSERT_GE(index, 0);
                         files->setCurrentIndex(index);
                         emit files->activated(index);
                     },
                     houseWeightIsTaken});
    cases.push_back({"AspectSetUpFileCombo", aspFileLoading, makeSecondAspFile,
                     [](GuardFlagsTest& t) {
                         QComboBox* files = t.aspectSetUp().CBAspFile;
                         // No activated signal is sent: the index change alone drives this combo.
                         // That is why the prepare step leaves "Otro" current, for choosing the
                         // factory file is then a real change.
                         files->setCurrentIndex(files->findText(kFactoryAspFile));
                     },
                     mainWindowLoadsAnAspFile});
    cases.push_back({"AspectSetUpSaveAs", aspFileLoading, makeSecondAspFile,
                     [](GuardFlagsTest& t) {
                         TFormSetupAspects::setNameAsker(
                             [](QWidget*, const QString&, const QString&) -> std::optional<QString> {
                                 return QStringLiteral("Tercero");
                             });
                         t.aspectSetUp().SBTemplateAspSaveAS->click();
                         // The new file is there although the command failed: it is written before
                         // the flag is raised, and the failure does not take it back.
                         EXPECT_TRUE(QFile::exists(t.aspPath(QStringLiteral("Tercero"))));
                     },
                     mainWindowLoadsAnAspFile});
    cases.push_back({"AspectSetUpDelete", aspFileLoading, makeSecondAspFile,
                     [](GuardFlagsTest& t) {
                         MessageBoxAnswerer answerer;
                         t.aspectSetUp().SBDeleteAspect->click();
                         EXPECT_FALSE(QFile::exists(t.aspPath(QStringLiteral("Otro"))));
                     },
                     [](GuardFlagsTest& t) {
                         // The factory file is named outright, because "Otro" is deleted by now
                         // and mainWindowLoadsAnAspFile could choose it.
                         t.chooseAspFileInMainWindow(kFactoryAspFile);
                         EXPECT_EQ(DMRdx().AppOpcionesCurrent.AspFile, kFactoryAspFile);
                         EXPECT_EQ(DMRdx().InfoAspectos.size(), std::size_t(kAspectDefinitionCount));
                     }});
    cases.push_back(
        {"TemplateWithAMissingAspFile", aspFileLoading,
         [](GuardFlagsTest& t) {
             makeSecondAspFile(t);
             const QString folder = t.dataFolder() + QStringLiteral("Kestrune/fendrow/p_asv/");
             ASSERT_TRUE(QFile::copy(folder + kFactoryFirstTemplate, folder + QStringLiteral("rota.asv")));
             std::optional<AstroTemplateGroup> group =
                 ReadAstroTemplateGroup(folder + QStringLiteral("rota.asv"));
             ASSERT_TRUE(group.has_value());
             // No file of this name is made, so the copied template points at an aspect file that
             // is missing. The list is filled again afterwards to show the copy.
             group->AspFile = QStringLiteral("perdido");
             SaveAstroTemplateGroup(folder + QStringLiteral("rota.asv"), *group);
             FillAstroTemplateFileList(controls(t.main().setupPanel()).LBTemplateAstroFM);
         },
         [](GuardFlagsTest& t) {
             QListWidget* files = controls(t.main().setupPanel()).LBTemplateAstroFM;
             const QList<QListWidgetItem*> rota =
                 files->findItems(QStringLiteral("rota"), Qt::MatchStartsWith);
             ASSERT_EQ(rota.size(), 1);
             ClickListItem(files, rota.front());
         },
         mainWindowLoadsAnAspFile});
    return cases;
}

class GuardFlagCaseTest : public GuardFlagsTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(GuardFlagCaseTest, AStepThatFailsIsToldOnceAndTheFlagComesBack)
{
    const FlagCase& c = GetParam();
    c.prepare(*this);
    // An ASSERT inside prepare returns only from the function it stands in; this line is what
    // stops the test.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(c.flag());
    // Counted after prepare, so only the command under test can add to it.
    const int failures = CommandFailureCount();
    {
        // The inner block ends the failure before check runs, so the control is tried with no hook
        // installed.
        const FailWhileRaised failing(c.flag());
        c.act(*this);
        // Shows that the failure reported is the one planted here and not some other error of the
        // command.
        EXPECT_TRUE(failing.fired) << "the command raised the flag through a scope";
    }
    EXPECT_EQ(CommandFailureCount(), failures + 1);
    EXPECT_FALSE(c.flag());
    c.check(*this);
}

// Twelve cases: eight on the point matrix flag and four on the aspect file flag, each listed under
// its own name, such as SBAllCasa.
INSTANTIATE_TEST_SUITE_P(Commands, GuardFlagCaseTest, ::testing::ValuesIn(flagCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
