#include "app/MainAreas.h"
#include "app/RadioGroup.h"
#include "drawing/KSTR_AstroDraw.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_RecordKinds.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "contacts/forms/RLV_GetLugarGeo.h"
#include "contacts/forms/RLV_ItemPersona.h"
#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_Records.h"
#include "platform/Clock.h"
#include "reports/forms/Report_Main.h"
#include "tests/app/AppFixture.h"
#include "tests/contacts/forms/ModalScript.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QRegularExpression>
#include <QSet>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest/QTest>

#include <functional>

namespace {

using SlotsTest = ProgramTest;

const TDataRadix& chart1() { return *DMRdx().RadixSlots[0]; }

// The number of colours of a picture (1 for an empty page).
int colourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    }
    return colours.size();
}
TDataEvent& slot(int n) { return *DMRdx().EventSlots[n - 1]; }

// The date and place panels' current event slot (1-9).
void useEventSlot(TFormMain& main, int n)
{
    main.slotsPanel()->findChild<QRadioButton*>(QStringLiteral("RBE%1").arg(n))->setChecked(true);
    main.areas().eventSlots->RBE1Click(n);
}

void setStep(TFormMain& main, int kind, double amount)
{
    main.areas().events->RBMD1Click(kind);
    controls(main.datePanel()).RxDeltaStepTime->setValue(amount);
}

} // namespace

TEST_F(SlotsTest, APersonsBirthChartStepsADayAndIsSavedBeforeCompaction)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    controls(main().wheelArea()).PaintBoxRueda->resize(420, 420);
    main().areas().eventSlots->LoadEventIntoSlot(person);
    const QImage page = WheelBitmap().copy();
    ASSERT_EQ(page.size(), QSize(420, 420));
    EXPECT_GT(colourCount(page), 20) << "the chart is drawn";
    const int natal = GetItemField(person, RecordKind::Persons, QStringLiteral("Id_EventoNatal"));
    ASSERT_EQ(DM().EventSlotIds[0], natal);
    EXPECT_EQ(DM().PersonSlotIds[0], person);
    EXPECT_FALSE(slot(1).Event.Modified);
    EXPECT_EQ(slot(1).Place.Nombre, QStringLiteral("Madrid"));
    // 1990-05-15 09:30 UT (swetest): Sun 54.2956666, Moon 295.8763539.
    EXPECT_NEAR(chart1().Points[0].Lon, 54.2956666, 1.0 / 3600);
    EXPECT_NEAR(chart1().Points[1].Lon, 295.8763539, 1.0 / 3600);

    setStep(main(), 5, 1);
    const double before = slot(1).Event.DateEvento;
    main().areas().events->ActionControlMoveDateNextExecute();
    EXPECT_DOUBLE_EQ(slot(1).Event.DateEvento, before + 1);
    EXPECT_TRUE(slot(1).Event.Modified);
    // A day later (swetest): Moon 308.3307993, about 12.5 degrees on.
    EXPECT_NEAR(chart1().Points[1].Lon, 308.3307993, 1.0 / 3600);
    EXPECT_NE(WheelBitmap(), page) << "the page follows the step";

    questions.compareAnswer = 1;
    main().areas().eventSlots->SBFileCompactClick();
    EXPECT_EQ(questions.comparedTogether, QList<QList<int>>{{natal}})
        << "the modified slot is asked about first";
    EXPECT_DOUBLE_EQ(LoadEvento(natal).DateEvento, before + 1);
    EXPECT_TRUE(DM().ASQDataBase.isOpen());
}

TEST_F(SlotsTest, AModifiedEventIsAskedAboutOnlyWhenItDiffersFromItsRow)
{
    const int ana = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    const int eva = addPersonBornAt({1985, 1, 2, 8, 0, 0, 0}, QStringLiteral("Eva"));
    main().areas().eventSlots->LoadEventIntoSlot(ana);
    // Marked modified but the same as its row: replaced without a question.
    slot(1).Event.Modified = true;
    main().areas().eventSlots->LoadEventIntoSlot(eva);
    EXPECT_TRUE(questions.compared.isEmpty());

    // Changed: asked; Cancel replaces it without saving.
    const int evaNatal = DM().EventSlotIds[0];
    const double stored = LoadEvento(evaNatal).DateEvento;
    main().areas().events->ActionControlMoveDateNextExecute();
    questions.compareAnswer = 3;
    main().areas().eventSlots->LoadEventIntoSlot(ana);
    EXPECT_EQ(questions.compared, QList<int>{evaNatal});
    EXPECT_DOUBLE_EQ(LoadEvento(evaNatal).DateEvento, stored);
}

TEST_F(SlotsTest, FreeingAnEventSlotEmptiesOnlyItsOwnPersonSlot)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    DM().PersonSlotIds = {person, person, person, person};
    useEventSlot(main(), 7);
    main().areas().eventSlots->SBEventFreeClick();
    EXPECT_EQ(DM().PersonSlotIds, (std::array<int, 4>{person, person, person, person}));
    useEventSlot(main(), 2);
    main().areas().eventSlots->SBEventFreeClick();
    EXPECT_EQ(DM().PersonSlotIds, (std::array<int, 4>{person, -1, person, person}));
    EXPECT_EQ(DM().EventSlotIds[1], -1);
    EXPECT_EQ(slot(2).Order, kFreeSlotOrder);
}

TEST_F(SlotsTest, NextPersonSlotOnlyWhileThePersonsAreListed)
{
    DM().DataSetUp.Kind = 1;
    main().areas().eventSlots->ActionControlDataSelectPersonaExecute();
    EXPECT_EQ(DM().DataSetUp.PersonSlot, 1);
    DM().DataSetUp.Kind = 0;
    main().areas().eventSlots->ActionControlDataSelectPersonaExecute();
    EXPECT_EQ(DM().DataSetUp.PersonSlot, 2);
}

TEST_F(SlotsTest, DateStepsWorkOnTheLinearDayValue)
{
    struct Case {
        const char* Name;
        CalendarDateTime From;
        int Kind;
        double Amount;
        CalendarDateTime To;
    };
    const Case cases[] = {
        {"over midnight", {2024, 3, 9, 23, 30}, 6, 1, {2024, 3, 10, 0, 30}},
        {"over 1899-12-30", {1899, 12, 29, 23, 0}, 6, 2, {1899, 12, 30, 1, 0}},
        {"back over 1899-12-30", {1899, 12, 30, 1, 0}, 6, -2, {1899, 12, 29, 23, 0}},
        {"before 1582, no leap day in 1500", {1500, 2, 28, 12, 0}, 5, 1, {1500, 3, 1, 12, 0}},
        {"a calendar year over a leap day", {2023, 6, 1, 8, 0}, 1, 1, {2024, 5, 31, 8, 0}},
        {"a week back over the DST change", {2024, 4, 3, 12, 0}, 4, -1, {2024, 3, 27, 12, 0}},
    };
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    main().areas().eventSlots->LoadEventIntoSlot(person);
    slot(1).Event.Is_DST = true;
    slot(1).Event.DST = 1.0 / 24;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        slot(1).Event.DateEvento = EncodeDayCount(c.From);
        setStep(main(), c.Kind, std::abs(c.Amount));
        if (c.Amount > 0)
            main().areas().events->ActionControlMoveDateNextExecute();
        else
            main().areas().events->ActionControlMoveDatePrevExecute();
        EXPECT_EQ(DecodeDayCount(slot(1).Event.DateEvento), c.To);
    }
}

TEST_F(SlotsTest, ADragOfTheSliderIsOneStep)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    main().areas().eventSlots->LoadEventIntoSlot(person);
    setStep(main(), 5, 1);
    main().areas().events->ActionViewSliderTimeExecute();
    QSlider* slider = controls(main().datePanel()).RxSliderTime;
    ASSERT_FALSE(slider->isHidden());
    const double before = slot(1).Event.DateEvento;
    // From 0 to 50 in one drag: the slider reports the value once, at the end.
    slider->setSliderDown(true);
    for (int v = 1; v <= 50; ++v)
        slider->setSliderPosition(v);
    slider->setSliderDown(false);
    EXPECT_EQ(slider->value(), 50);
    EXPECT_DOUBLE_EQ(slot(1).Event.DateEvento, before + 1);
    // Back to 0 (Ctrl+0) is one step back.
    main().areas().events->ActionSliderTiempoCeroExecute();
    EXPECT_DOUBLE_EQ(slot(1).Event.DateEvento, before);
}

TEST_F(SlotsTest, TheAnimationStopsOnceWithoutADatabase)
{
    DM().ASQDataBase.close();
    controls(main().datePanel()).SBAnimation->setChecked(true);
    main().areas().events->SBAnimationClick();
    ASSERT_TRUE(main().areas().events->TimerAnimation().isActive());
    main().areas().events->TimerAnimationTimer();
    EXPECT_EQ(notifier.messages.size(), 1);
    EXPECT_FALSE(controls(main().datePanel()).SBAnimation->isChecked());
    EXPECT_FALSE(main().areas().events->TimerAnimation().isActive());
}

TEST_F(SlotsTest, TheAnimationStepsOncePerTick)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    main().areas().eventSlots->LoadEventIntoSlot(person);
    setStep(main(), 6, 1);
    const double before = slot(1).Event.DateEvento;
    controls(main().datePanel()).SBAnimation->setChecked(true);
    main().areas().events->SBAnimationClick();
    main().areas().events->TimerAnimationTimer();
    main().areas().events->TimerAnimationTimer();
    EXPECT_NEAR(DayCountToLinear(slot(1).Event.DateEvento) - DayCountToLinear(before), 2.0 / 24, 1e-9);
    EXPECT_TRUE(main().areas().events->TimerAnimation().isActive());
    EXPECT_TRUE(notifier.messages.isEmpty());
}

TEST_F(SlotsTest, ADatabasePathThatIsAFolderOpensNothingAndSaysSo)
{
    DM().DataSetUp.Data = dataFolder();
    main().areas().eventSlots->OpenDataFileAndSlots();
    EXPECT_FALSE(DM().ASQDataBase.isOpen());
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages[0].startsWith(QStringLiteral("No es posible abrir el archivo de datos:")));
    EXPECT_TRUE(DM().DataSetUp.Data.isEmpty());
}

TEST_F(SlotsTest, AFailedSaveKeepsTheChangedEventInItsSlot)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    main().areas().eventSlots->LoadEventIntoSlot(person);
    const int natal = DM().EventSlotIds[0];
    const double stored = slot(1).Event.DateEvento;
    main().areas().events->ActionControlMoveDateNextExecute();
    ASSERT_TRUE(slot(1).Event.Modified);
    const QString path = DM().ASQDataBase.fileName();
    DM().ASQDataBase.close();
    OpenContactsDb(DM().ASQDataBase, path, SqliteDb::OpenMode::ReadOnly);
    notifier.messages.clear();

    // The save button, then a switch to another event: each failure is shown
    // once and the changed event stays in its slot, nothing thrown.
    questions.compareAnswer = 1;
    main().areas().eventSlots->SBEventSaveFMClick();
    EXPECT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(slot(1).Event.Modified);
    EXPECT_DOUBLE_EQ(slot(1).Event.DateEvento, stored + 1);
    EXPECT_DOUBLE_EQ(LoadEvento(natal).DateEvento, stored);

    questions.chosenPerson = person;
    questions.typedText = QStringLiteral("Copia");
    main().areas().eventSlots->SaveEventAs();
    EXPECT_EQ(notifier.messages.size(), 2);

    main().areas().eventSlots->SelectEventForSlot(natal);
    EXPECT_EQ(notifier.messages.size(), 3);
    EXPECT_TRUE(slot(1).Event.Modified);
    EXPECT_DOUBLE_EQ(slot(1).Event.DateEvento, stored + 1);
}

// One click on "Deslizar" shows the time slider and leaves the button down;
// the next hides it and raises the button.
TEST_F(SlotsTest, TheSliderButtonShowsAndHidesTheSliderOneClickAtATime)
{
    QToolButton* button = controls(main().datePanel()).SBSliderTime;
    QSlider* slider = controls(main().datePanel()).RxSliderTime;
    ASSERT_TRUE(slider->isHidden());
    button->click();
    EXPECT_FALSE(slider->isHidden());
    EXPECT_TRUE(button->isChecked());
    button->click();
    EXPECT_TRUE(slider->isHidden());
    EXPECT_FALSE(button->isChecked());
}

namespace {

std::vector<int> slotIds() { return std::vector<int>(DM().EventSlotIds.begin(), DM().EventSlotIds.end()); }

} // namespace

// With "L" the free slots rotate too, by the slots' order values: after a
// file is opened the first rotation only closes the events up, the next
// ones move every slot one place on.
TEST_F(SlotsTest, RotatingWithTheFreeSlotsFirstClosesTheEventsUp)
{
    useEventSlot(main(), 1);
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    useEventSlot(main(), 3);
    main().areas().eventSlots->LoadEventIntoSlot(
        addPersonBornAt({1985, 1, 2, 8, 0, 0, 0}, QStringLiteral("Eva")));
    const int ana = DM().EventSlotIds[0], eva = DM().EventSlotIds[2];
    ASSERT_GE(ana, 0);
    ASSERT_GE(eva, 0);
    const int f = -1;
    controls(main().slotsPanel()).CBOnlyrEventInList->setChecked(true);
    QToolButton* rotate = controls(main().slotsPanel()).SBRotateEvent;
    rotate->click();
    EXPECT_EQ(slotIds(), (std::vector<int>{ana, eva, f, f, f, f, f, f, f})) << "closed up";
    rotate->click();
    EXPECT_EQ(slotIds(), (std::vector<int>{f, ana, eva, f, f, f, f, f, f}));
    rotate->click();
    EXPECT_EQ(slotIds(), (std::vector<int>{f, f, ana, eva, f, f, f, f, f}));
    EXPECT_EQ(slot(3).Event.IdEvento, ana) << "the slots moved with their ids";
}

// Choosing the natal or the progressed slot of the progressions refills the
// positions and progressions grid, not only the summary.
TEST_F(SlotsTest, TheProgressionSlotChoicesRefillThePositionsGrid)
{
    useEventSlot(main(), 1);
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    QComboBox* progressed = controls(main().slotsPanel()).CBTipDataEvent;
    ASSERT_EQ(progressed->currentIndex(), 1) << "slot 2 at start";
    const QAbstractItemModel* grid = main().findChild<QTableView*>(QStringLiteral("SGInfo"))->model();
    auto cells = [&] {
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                texts << grid->index(r, c).data().toString();
        return texts;
    };
    QTest::keyClick(progressed, Qt::Key_Up); // slot 1: the birth against itself
    ASSERT_EQ(progressed->currentIndex(), 0);
    const QStringList againstItself = cells();
    const QString summary = controls(main().slotsPanel()).LabelInfoProg->text();
    QTest::keyClick(progressed, Qt::Key_Down); // slot 2: another moment
    EXPECT_NE(cells(), againstItself);
    EXPECT_NE(controls(main().slotsPanel()).LabelInfoProg->text(), summary);
}

// A chart recomputation and a progressions run are counted once each in
// the usage counters 4 and 5.
TEST_F(SlotsTest, RecomputationsAndProgressionsAreCountedOnce)
{
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    const auto before = DM().UsageCounters;
    QTest::keyClick(controls(main().slotsPanel()).CBTipDataEvent, Qt::Key_Up);
    EXPECT_EQ(DM().UsageCounters[5], before[5] + 1);
    EXPECT_EQ(DM().UsageCounters[4], before[4]);
    RadioGroup* zodiac =
        main().areas().views->zodiacPanel()->findChild<RadioGroup*>(QStringLiteral("RGTipCalculate"));
    ASSERT_NE(zodiac, nullptr);
    zodiac->button(1)->click();
    EXPECT_EQ(DM().UsageCounters[4], before[4] + 1);
    zodiac->button(0)->click();
    EXPECT_EQ(DM().UsageCounters[4], before[4] + 2);
}

// Closing the program with stored events changed in the slots: one question
// about all of them (a slot marked changed but equal to its row is not in
// it); OK saves them and closes, Cancel asks whether to give them up, and a
// failed save keeps the program open with its message.
TEST_F(SlotsTest, ClosingAsksOnceAboutTheChangedEventsOfAllSlots)
{
    struct Case {
        const char* what;
        int compare;   // the answer to the comparison (1 saves)
        bool giveUp;   // the answer to "give the changes up?"
        bool readOnly; // the file cannot be written
        bool closes;
        bool saved;
    };
    const Case cases[] = {
        {"OK saves and closes", 1, false, false, true, true},
        {"Cancel, then keep them: stays open", 3, false, false, false, false},
        {"Cancel, then give them up: closes", 3, true, false, true, false},
        {"OK, the save fails: stays open", 1, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startEachCase();
        const int ana = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
        const int eva = addPersonBornAt({1985, 1, 2, 8, 0, 0, 0}, QStringLiteral("Eva"));
        const int luz = addPersonBornAt({1970, 3, 3, 3, 0, 0, 0}, QStringLiteral("Luz"));
        int natal[3] = {};
        double stored[3] = {};
        for (int n : {1, 2, 3}) {
            useEventSlot(main(), n);
            main().areas().eventSlots->LoadEventIntoSlot(n == 1 ? ana : n == 2 ? eva : luz);
            natal[n - 1] = DM().EventSlotIds[n - 1];
            stored[n - 1] = slot(n).Event.DateEvento;
        }
        slot(3).Event.Modified = true; // marked, but the same as its row
        setStep(main(), 5, 1);
        for (int n : {2, 1}) {
            useEventSlot(main(), n);
            main().areas().events->ActionControlMoveDateNextExecute();
        }
        if (c.readOnly) {
            const QString path = DM().ASQDataBase.fileName();
            DM().ASQDataBase.close();
            OpenContactsDb(DM().ASQDataBase, path, SqliteDb::OpenMode::ReadOnly);
        }
        questions.compared.clear();
        questions.comparedTogether.clear();
        questions.compareAnswer = c.compare;
        notifier.answer = c.giveUp;
        notifier.messages.clear();

        EXPECT_EQ(main().close(), c.closes);
        EXPECT_EQ(main().isClosing(), c.closes);
        EXPECT_EQ(questions.comparedTogether, (QList<QList<int>>{{natal[0], natal[1]}}));
        EXPECT_TRUE(questions.compared.isEmpty()) << "not one question per slot";
        if (c.compare != 1) {
            ASSERT_EQ(notifier.messages.size(), 1);
            EXPECT_EQ(notifier.messages[0], QStringLiteral("\r") + GetLangTextContacts(95));
        } else {
            EXPECT_EQ(notifier.messages.size(), c.readOnly ? 2 : 0) << "each failed save is shown";
        }
        for (int n : {1, 2}) {
            EXPECT_DOUBLE_EQ(LoadEvento(natal[n - 1]).DateEvento, stored[n - 1] + (c.saved ? 1 : 0)) << n;
            if (!c.closes) {
                EXPECT_TRUE(slot(n).Event.Modified) << "the change stays in slot " << n;
                EXPECT_DOUBLE_EQ(slot(n).Event.DateEvento, stored[n - 1] + 1) << n;
            }
        }
        EXPECT_DOUBLE_EQ(LoadEvento(natal[2]).DateEvento, stored[2]);
        block.reset();
    }
}

// New, save as and compaction make the slots anew: with a stored event
// changed in a slot they ask once (the comparison of all changed slots).
// OK saves and goes on; Cancel then "give the changes up" goes on without
// saving; Cancel then "keep them" drops the command and keeps the change.
TEST_F(SlotsTest, NewSaveAsAndCompactionAskOnceAboutTheChangedEvents)
{
    enum Command { New, SaveAs, Compact };
    enum Answer { Ok, GiveUp, Keep };
    const QString target = dataFolder() + QStringLiteral("Contactos/otro.rlv");
    const FileChooser before =
        SetContactsFileChooser([&](QWidget*, const FileDialogRequest&) { return target; });
    const QString original = DM().DataSetUp.Data;
    for (const Command command : {New, SaveAs, Compact}) {
        for (const Answer answer : {Ok, GiveUp, Keep}) {
            SCOPED_TRACE(QStringLiteral("command %1, answer %2").arg(command).arg(answer).toStdString());
            startEachCase();
            QFile::remove(target);
            ASSERT_EQ(DM().DataSetUp.Data, original);
            main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
            const int natal = DM().EventSlotIds[0];
            const double stored = slot(1).Event.DateEvento;
            controls(main().datePanel()).RxMoveDataBottom->click(); // a day on
            ASSERT_TRUE(slot(1).Event.Modified);
            questions.compared.clear();
            questions.comparedTogether.clear();
            questions.compareAnswer = answer == Ok ? 1 : 3;
            notifier.answer = answer != Keep; // "give the changes up?", then "compact?"
            notifier.messages.clear();

            Ui::DataPanel& d = controls(main().dataPanel());
            (command == New ? d.SBFileNew : command == SaveAs ? d.SBFileSaveAs : d.SBFileCompact)->click();

            EXPECT_EQ(questions.comparedTogether, QList<QList<int>>{{natal}});
            EXPECT_TRUE(questions.compared.isEmpty()) << "one question, not one per slot";
            if (answer == Keep) {
                EXPECT_EQ(DM().DataSetUp.Data, original) << "the command is dropped";
                EXPECT_FALSE(QFile::exists(target));
                EXPECT_EQ(DM().EventSlotIds[0], natal);
                EXPECT_TRUE(slot(1).Event.Modified) << "the change stays in its slot";
                EXPECT_DOUBLE_EQ(slot(1).Event.DateEvento, stored + 1);
            } else {
                EXPECT_EQ(DM().DataSetUp.Data, command == Compact ? original : target);
                EXPECT_EQ(DM().EventSlotIds[0], -1) << "the slots are made anew";
            }
            // What the file the user worked on holds now (the copy holds it too).
            const double expected = answer == Ok ? stored + 1 : stored;
            {
                SqliteDb db;
                OpenContactsDb(db, original, SqliteDb::OpenMode::ReadOnly);
                SqliteQuery q =
                    db.prepare(QStringLiteral("select DateEvento from Eventos where IdEvento = ?"));
                q.bind(1, natal);
                ASSERT_TRUE(q.step());
                EXPECT_DOUBLE_EQ(q.getText(0).toDouble(), expected);
            }
            if (command == SaveAs && answer != Keep) {
                EXPECT_DOUBLE_EQ(LoadEvento(natal).DateEvento, expected) << "the copy";
            }
            block.reset();
        }
    }
    QFile::remove(target);
    SetContactsFileChooser(before);
}

// At start slot 1, person slot A and the step of a day are current, and
// their radios say so; from there the arrow keys choose in each group as a
// click does.
TEST_F(SlotsTest, TheSlotAndStepRadiosShowTheCurrentChoiceFromTheStart)
{
    Ui::SlotsPanel& s = controls(main().slotsPanel());
    Ui::DatePanel& d = controls(main().datePanel());
    EXPECT_TRUE(s.RBE1->isChecked());
    EXPECT_TRUE(s.RBDataA->isChecked());
    EXPECT_TRUE(d.RBMD5->isChecked());
    const auto* menuItem = main().findChild<QAction*>(QStringLiteral("ipat05"));
    ASSERT_NE(menuItem, nullptr);
    EXPECT_TRUE(menuItem->isChecked());

    main().show();
    struct Case {
        QRadioButton* from;
        Qt::Key key;
        const int* current; // what the group chooses
        int next;
    };
    const Case cases[] = {
        {s.RBE1, Qt::Key_Right, &DM().DataSetUp.EventSlot, 2},
        {s.RBDataA, Qt::Key_Right, &DM().DataSetUp.PersonSlot, 2},
        {d.RBMD5, Qt::Key_Left, &DM().DataSetUp.StepKind, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from->objectName().toStdString());
        ASSERT_TRUE(c.from->isVisible());
        QApplication::setActiveWindow(c.from->window());
        c.from->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.from);
        QTest::keyClick(c.from, c.key);
        EXPECT_EQ(*c.current, c.next);
    }
}

// A chart is named after its event's person as the file has that person
// now: renamed since the slot was loaded, deleted, or none (a free slot
// shows "< >").
TEST_F(SlotsTest, AChartIsNamedAfterItsPersonAsTheFileHasItNow)
{
    const int ana = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    const int eva = addPersonBornAt({1985, 1, 2, 8, 0, 0, 0}, QStringLiteral("Eva"));
    main().areas().eventSlots->LoadEventIntoSlot(ana);
    useEventSlot(main(), 2);
    main().areas().eventSlots->LoadEventIntoSlot(eva);
    useEventSlot(main(), 1);
    const TDataRadix& second = *DMRdx().RadixSlots[1];
    ASSERT_EQ(DMRdx().RadixViews[1].D, 1) << "the second wheel shows slot 2";
    ASSERT_EQ(second.Name, QStringLiteral("Eva Soto"));

    PersonaRow row = LoadPersona(eva);
    row.Nombre = QStringLiteral("Evita");
    SavePersona(row);
    controls(main().datePanel()).RxMoveDataBottom->click(); // slot 1 a day on
    EXPECT_EQ(second.Name, QStringLiteral("Evita Soto")) << "renamed, in a slot not current";
    EXPECT_EQ(chart1().Name, QStringLiteral("Ana Soto"));

    DM().DataSetUp.Kind = 0;
    main().areas().records->UpdateItemActions();
    ASSERT_TRUE(controls(main().dataPanel()).SGListReg->SelectGridRowById(ana));
    questions.itemInfoAnswers = {1, 1};
    main().findChild<QAction*>(QStringLiteral("ActionItemDel"))->trigger();
    ASSERT_EQ(LoadPersona(ana).IdPersona, -1);
    EXPECT_EQ(chart1().Name, QStringLiteral("< >")) << "deleted";

    useEventSlot(main(), 2);
    controls(main().slotsPanel()).SBEventFree->click();
    EXPECT_EQ(second.Name, QStringLiteral("< >")) << "a free slot";
}

namespace {

// Types the hours and minutes into the date panel's time field, each over
// its selected digits, and leaves the field, as a user does.
void typeClock(QTimeEdit* field, const QString& hours, const QString& minutes)
{
    field->setFocus();
    field->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(field, hours);
    field->setSelectedSection(QDateTimeEdit::MinuteSection);
    QTest::keyClicks(field, minutes);
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(field, &leave);
}

// The listed count of the record list's counter ("Personas [2:3] ..."),
// 0 for a list of no records ("0:0").
int listedInCounter(const QString& counter)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\[(\\d+):\\d+\\]")).match(counter);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Each slot radio's mark must follow the slots: bold exactly while checked,
// blue exactly while its slot holds a person or an event.
void expectMarksFollowTheSlots(TFormMain& main)
{
    for (QWidget* panel :
         {controls(main.slotsPanel()).PanelTipDataPersona, controls(main.slotsPanel()).PanelTipDataEvento}) {
        const bool persons = panel->property("Tag").toInt() == 1;
        for (const QRadioButton* radio : panel->findChildren<QRadioButton*>()) {
            SCOPED_TRACE(radio->objectName().toStdString());
            const int n = radio->property("Tag").toInt();
            const bool filled = persons ? DM().PersonSlotIds[n - 1] != -1 : DM().EventSlotIds[n - 1] != -1;
            EXPECT_EQ(radio->font().bold(), radio->isChecked());
            EXPECT_EQ(radio->palette().color(QPalette::WindowText),
                      filled ? QColor(Qt::blue) : QColor(0x80, 0x80, 0x80));
        }
    }
}

// What the slot panels and the wheel show.
struct SlotScreen {
    QString Date, Time, Event, Person;
    QImage Wheel;
    bool operator==(const SlotScreen&) const = default;
};

SlotScreen slotScreen(TFormMain& main)
{
    const Ui::DatePanel& d = controls(main.datePanel());
    const Ui::SlotsPanel& s = controls(main.slotsPanel());
    return {d.PickerDateFM->text(), d.PickerTimeFM->text(), s.LabelCurrentDataEvent->text(),
            s.LabelNameAsociado->text(), WheelBitmap().copy()};
}

} // namespace

// Every command that makes the slots anew (open, new, save as, compaction)
// leaves the screen showing them, after a loaded person's event was changed
// to 12:30 and the change given up: the panels and the wheel show what they
// show when drawn again from the slots (not the person at 12:30), the slot
// buttons are marked by the slots, and the record list lists as many rows
// as its counter says.
TEST_F(SlotsTest, EveryCommandThatMakesTheSlotsAnewShowsThem)
{
    const QString original = DM().DataSetUp.Data;
    const QString other = dataFolder() + QStringLiteral("Contactos/otro.rlv");
    QString chosen;
    const FileChooser before =
        SetContactsFileChooser([&](QWidget*, const FileDialogRequest&) { return chosen; });
    struct Case {
        const char* Name;
        QToolButton* Ui::DataPanel::*Button;
        QString Chosen;
        bool Persons; // the file open afterwards has persons
    };
    const Case cases[] = {
        {"open", &Ui::DataPanel::SBFileOpen, original, true},
        {"new", &Ui::DataPanel::SBFileNew, other, false},
        {"save as", &Ui::DataPanel::SBFileSaveAs, other, true},
        {"compaction", &Ui::DataPanel::SBFileCompact, QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        startEachCase();
        QFile::remove(other);
        chosen = c.Chosen;
        main().show();
        controls(main().wheelArea()).PaintBoxRueda->resize(300, 300);
        main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
        main().areas().records->UpdateItemActions();
        typeClock(controls(main().datePanel()).PickerTimeFM, QStringLiteral("12"), QStringLiteral("30"));
        ASSERT_TRUE(slot(1).Event.Modified) << "12:30 typed";
        const SlotScreen changed = slotScreen(main());
        questions.compareAnswer = 3; // not saved
        notifier.answer = true;      // given up; compacted

        QTest::mouseClick(controls(main().dataPanel()).*c.Button, Qt::LeftButton);

        ASSERT_EQ(DM().EventSlotIds[0], -1) << "the slots are new";
        const SlotScreen shown = slotScreen(main());
        EXPECT_NE(shown.Wheel, changed.Wheel) << "the chart at 12:30 is gone";
        EXPECT_TRUE(shown.Event.isEmpty()) << shown.Event.toStdString();
        main().areas().events->ShowCurrentEvent();
        EXPECT_TRUE(shown == slotScreen(main())) << "drawn again, the screen is the same";
        expectMarksFollowTheSlots(main());
        const Ui::DataPanel& d = controls(main().dataPanel());
        const int rows = d.SGListReg->model()->rowCount();
        EXPECT_EQ(rows > 0, c.Persons) << "the persons of the file";
        EXPECT_EQ(listedInCounter(d.Label_TipData->text()), rows) << d.Label_TipData->text().toStdString();
        block.reset();
    }
    QFile::remove(other);
    SetContactsFileChooser(before);
}

// The compaction is told once the program shows the compacted file again:
// when its notice comes, the record list lists the file's persons with a
// counter that agrees, and the slots are the new, empty ones. The list keeps
// the record chosen in it and the records marked.
TEST_F(SlotsTest, TheCompactionIsToldWhenTheFileIsShownAgain)
{
    const int ana = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    const int eva = addPersonBornAt({1985, 1, 2, 8, 0, 0, 0}, QStringLiteral("Eva"));
    main().show();
    main().areas().records->UpdateItemActions();
    main().areas().eventSlots->LoadEventIntoSlot(ana);
    const Ui::DataPanel& d = controls(main().dataPanel());
    ASSERT_EQ(d.SGListReg->model()->rowCount(), 2);
    // Eva chosen in the list and her mark (the fourth column) clicked.
    ASSERT_TRUE(d.SGListReg->SelectGridRowById(eva));
    const QModelIndex mark = d.SGListReg->model()->index(d.SGListReg->currentIndex().row(), 3);
    QTest::mouseClick(d.SGListReg->viewport(), Qt::LeftButton, {}, d.SGListReg->visualRect(mark).center());
    ASSERT_EQ(mark.data().toString(), QStringLiteral("1"));

    struct Observer : RecordingNotifier {
        std::function<void()> atNotice;
        void notify(NoticeKind kind, const QString& text) override
        {
            if (text.endsWith(GetLangTextContacts(175)) && atNotice)
                atNotice();
            RecordingNotifier::notify(kind, text);
        }
    } observer;
    int rowsAtNotice = -1;
    QString counterAtNotice;
    int slotAtNotice = 0;
    observer.atNotice = [&] {
        rowsAtNotice = d.SGListReg->model()->rowCount();
        counterAtNotice = d.Label_TipData->text();
        slotAtNotice = DM().EventSlotIds[0];
    };
    const ScopedNotifier scoped(&observer);
    QTest::mouseClick(d.SBFileCompact, Qt::LeftButton);

    ASSERT_EQ(observer.messages.filter(GetLangTextContacts(175)).size(), 1) << "asked, then told once";
    EXPECT_EQ(rowsAtNotice, 2) << "the list shows the file's persons";
    EXPECT_EQ(listedInCounter(counterAtNotice), 2) << counterAtNotice.toStdString();
    EXPECT_EQ(slotAtNotice, -1) << "the slots are the new ones";
    // The same records under the same keys: Eva is still the one chosen,
    // and the only one marked.
    const QModelIndex current = d.SGListReg->currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(d.SGListReg->model()->index(current.row(), 0).data().toInt(), eva);
    for (int row = 0; row < d.SGListReg->model()->rowCount(); ++row) {
        const bool isEva = d.SGListReg->model()->index(row, 0).data().toInt() == eva;
        EXPECT_EQ(d.SGListReg->model()->index(row, 3).data().toString(),
                  isEva ? QStringLiteral("1") : QStringLiteral("0"))
            << row;
    }
}

// Whatever moves the check among the slot radios leaves exactly the
// checked one bold in each group: the radios, the keys, "R" (which takes
// the person slots back to A), freeing all slots, and a person loaded with
// "DE" (whose event slot follows the person slot).
TEST_F(SlotsTest, TheBoldMarkFollowsTheCheckedSlotRadio)
{
    const int person = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    main().areas().eventSlots->LoadEventIntoSlot(person);
    main().show();
    Ui::SlotsPanel& s = controls(main().slotsPanel());
    auto action = [this](const char* name) { main().findChild<QAction*>(QLatin1String(name))->trigger(); };
    struct Step {
        const char* Name;
        std::function<void()> Run;
        QRadioButton* Checked; // the radio checked afterwards, when one is known
    };
    const Step steps[] = {
        {"person radio C", [&] { QTest::mouseClick(s.RBDataC, Qt::LeftButton); }, s.RBDataC},
        {"event radio 5", [&] { QTest::mouseClick(s.RBE5, Qt::LeftButton); }, s.RBE5},
        {"F8", [&] { action("ActionControlDataSelectEventNext"); }, s.RBE6},
        {"Shift+F8", [&] { action("ActionControlDataSelectEventPrev"); }, s.RBE5},
        {"F7", [&] { action("ActionControlDataSelectPersona"); }, s.RBDataD},
        {"person radio B", [&] { QTest::mouseClick(s.RBDataB, Qt::LeftButton); }, s.RBDataB},
        {"R", [&] { QTest::mouseClick(s.SBCleanDataPerson, Qt::LeftButton); }, s.RBDataA},
        {"DE, then a person loaded into B",
         [&] {
             QTest::mouseClick(s.CBDataToEvent, Qt::LeftButton);
             QTest::mouseClick(s.RBE3, Qt::LeftButton);
             QTest::mouseClick(s.RBDataB, Qt::LeftButton);
             main().areas().eventSlots->LoadEventIntoSlot(person);
         },
         s.RBE2},
        {"free all", [&] { QTest::mouseClick(s.SBEventFreeAll, Qt::LeftButton); }, nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Run();
        if (step.Checked) {
            EXPECT_TRUE(step.Checked->isChecked());
        }
        expectMarksFollowTheSlots(main());
    }
}

// A deleted person leaves the person slot that held it, alone or among the
// checked records: its radio is marked empty, and a click on it frees no
// event slot and tells of no missing birth.
TEST_F(SlotsTest, ADeletedPersonLeavesItsPersonSlot)
{
    for (const bool checkedRecords : {false, true}) {
        SCOPED_TRACE(checkedRecords ? "the checked records" : "the current record");
        if (checkedRecords)
            start();
        main().show();
        Ui::SlotsPanel& s = controls(main().slotsPanel());
        const int ana = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
        const int eva = addPersonBornAt({1985, 1, 2, 8, 0, 0, 0}, QStringLiteral("Eva"));
        QTest::mouseClick(s.RBDataB, Qt::LeftButton);
        useEventSlot(main(), 2);
        main().areas().eventSlots->LoadEventIntoSlot(eva);
        QTest::mouseClick(s.RBDataA, Qt::LeftButton);
        useEventSlot(main(), 1);
        main().areas().eventSlots->LoadEventIntoSlot(ana);
        ASSERT_EQ(DM().PersonSlotIds[0], ana);

        DM().DataSetUp.Kind = 0;
        main().areas().records->UpdateItemActions();
        Ui::DataPanel& d = controls(main().dataPanel());
        questions.itemInfoAnswers = {1, 1};
        notifier.answer = true;
        ASSERT_TRUE(d.SGListReg->SelectGridRowById(ana));
        if (checkedRecords) {
            // Ana's mark (the fourth column) clicked.
            const QModelIndex mark = d.SGListReg->model()->index(d.SGListReg->currentIndex().row(), 3);
            QTest::mouseClick(d.SGListReg->viewport(), Qt::LeftButton, {},
                              d.SGListReg->visualRect(mark).center());
            main().findChild<QToolButton*>(QStringLiteral("SBItemDelSelect"))->click();
        } else {
            main().findChild<QAction*>(QStringLiteral("ActionItemDel"))->trigger();
        }
        ASSERT_EQ(LoadPersona(ana).IdPersona, -1) << "deleted";
        EXPECT_EQ(DM().PersonSlotIds[0], -1);
        expectMarksFollowTheSlots(main());

        useEventSlot(main(), 2);
        notifier.messages.clear();
        QTest::mouseClick(s.RBDataA, Qt::LeftButton);
        EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.messages.join("; ").toStdString();
        EXPECT_EQ(DM().EventSlotIds[1] != -1, !checkedRecords) << "Eva's birth stays in slot 2";
        block.reset();
    }
}

// With "DE" a person loaded from the record list goes with its person slot:
// into the event slot of the same number while one of the first four is
// current, into the current one otherwise; and choosing a person slot loads
// nothing. Without "DE", choosing a slot that holds a person loads it again.
TEST_F(SlotsTest, WithDEThePersonsEventFollowsItsSlotOnlyAmongTheFirstFour)
{
    main().show();
    const int ana = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    main().areas().records->UpdateItemActions();
    Ui::SlotsPanel& s = controls(main().slotsPanel());
    ItemGrid* grid = controls(main().dataPanel()).SGListReg;
    const int natal = GetItemField(ana, RecordKind::Persons, QStringLiteral("Id_EventoNatal"));
    QTest::mouseClick(s.CBDataToEvent, Qt::LeftButton);
    ASSERT_TRUE(s.CBDataToEvent->isChecked());
    struct Case {
        QRadioButton* EventSlot; // current before
        QRadioButton* PersonSlot;
        int Loaded; // the event slot loaded, 1-9
    };
    const Case cases[] = {{s.RBE3, s.RBDataB, 2}, {s.RBE6, s.RBDataC, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.PersonSlot->objectName().toStdString());
        QTest::mouseClick(c.EventSlot, Qt::LeftButton);
        QTest::mouseClick(c.PersonSlot, Qt::LeftButton);
        ASSERT_TRUE(grid->SelectGridRowById(ana));
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(DM().DataSetUp.EventSlot, c.Loaded);
        EXPECT_EQ(DM().EventSlotIds[c.Loaded - 1], natal);
        expectMarksFollowTheSlots(main());
    }
    // Slot B again, from slot 7: nothing is loaded with "DE".
    QTest::mouseClick(s.RBE7, Qt::LeftButton);
    QTest::mouseClick(s.RBDataB, Qt::LeftButton);
    EXPECT_EQ(DM().EventSlotIds[6], -1);
    QTest::mouseClick(s.CBDataToEvent, Qt::LeftButton);
    QTest::mouseClick(s.RBDataA, Qt::LeftButton);
    QTest::mouseClick(s.RBDataB, Qt::LeftButton);
    EXPECT_EQ(DM().EventSlotIds[6], natal) << "without \"DE\" B loads Ana into slot 7";
}

// "Free all" asks about each changed slot, then leaves every event slot free
// and every person slot empty, and the slot buttons show it.
TEST_F(SlotsTest, FreeAllAsksAboutTheChangedSlotsAndEmptiesThemAll)
{
    main().show();
    const int ana = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    const int eva = addPersonBornAt({1985, 1, 2, 8, 0, 0, 0}, QStringLiteral("Eva"));
    Ui::SlotsPanel& s = controls(main().slotsPanel());
    main().areas().eventSlots->LoadEventIntoSlot(ana);
    const int anaBirth = DM().EventSlotIds[0];
    controls(main().datePanel()).RxMoveDataBottom->click(); // slot 1 changed
    QTest::mouseClick(s.RBDataC, Qt::LeftButton);
    QTest::mouseClick(s.RBE5, Qt::LeftButton);
    main().areas().eventSlots->LoadEventIntoSlot(eva);
    const int evaBirth = DM().EventSlotIds[4];
    controls(main().datePanel()).RxMoveDataBottom->click(); // slot 5 changed
    questions.compareAnswer = 3;

    QTest::mouseClick(s.SBEventFreeAll, Qt::LeftButton);
    EXPECT_EQ(questions.compared, (QList<int>{anaBirth, evaBirth}));
    EXPECT_EQ(DM().EventSlotIds, (std::array<int, kEventSlotCount>{-1, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(DM().PersonSlotIds, (std::array<int, kPersonSlotCount>{-1, -1, -1, -1}));
    for (const auto& slot : DMRdx().EventSlots)
        EXPECT_EQ(slot->Order, kFreeSlotOrder);
    expectMarksFollowTheSlots(main());
}

namespace {

// Answers "give the changes up?" (contacts text 95) with giveUp and every
// other question with OK.
struct GiveUpNotifier : RecordingNotifier {
    bool giveUp = true;
    bool confirm(const QString& text) override
    {
        RecordingNotifier::confirm(text);
        return text.endsWith(GetLangTextContacts(95)) ? giveUp : true;
    }
};

// Types value into a coordinate field over what it shows, then Enter.
void typeInto(QSpinBox* field, int value)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QString::number(value));
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

// Deleting a person frees the event slots of its events; deleting the
// checked persons frees all nine. The changed events of the slots to be
// freed are asked about once, before anything is deleted: OK saves them
// and deletes, giving them up deletes without saving, keeping them deletes
// nothing and leaves them changed in their slots. A changed event of
// another person is no part of the question when one person goes.
TEST_F(SlotsTest, DeletingPersonsAsksFirstAboutTheChangedEventsItFrees)
{
    enum Answer { Ok, GiveUp, Keep };
    struct Case {
        const char* what;
        bool checkedRecords;
        Answer answer;
    };
    const Case cases[] = {
        {"one person, OK", false, Ok},
        {"one person, give up", false, GiveUp},
        {"one person, keep", false, Keep},
        {"checked persons, OK", true, Ok},
        {"checked persons, give up", true, GiveUp},
        {"checked persons, keep", true, Keep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startEachCase();
        main().show();
        Ui::SlotsPanel& s = controls(main().slotsPanel());
        const int ana = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
        const int eva = addPersonBornAt({1985, 1, 2, 8, 0, 0, 0}, QStringLiteral("Eva"));
        QTest::mouseClick(s.RBDataB, Qt::LeftButton);
        useEventSlot(main(), 2);
        main().areas().eventSlots->LoadEventIntoSlot(eva);
        controls(main().datePanel()).RxMoveDataBottom->click(); // slot 2 a day on
        QTest::mouseClick(s.RBDataA, Qt::LeftButton);
        useEventSlot(main(), 1);
        main().areas().eventSlots->LoadEventIntoSlot(ana);
        controls(main().datePanel()).RxMoveDataBottom->click(); // slot 1 a day on
        const int anaBirth = DM().EventSlotIds[0];
        const int evaBirth = DM().EventSlotIds[1];
        const double anaStored = LoadEvento(anaBirth).DateEvento;
        const double evaStored = LoadEvento(evaBirth).DateEvento;

        DM().DataSetUp.Kind = 0;
        main().areas().records->UpdateItemActions();
        Ui::DataPanel& d = controls(main().dataPanel());
        ASSERT_TRUE(d.SGListReg->SelectGridRowById(eva));
        questions.itemInfoAnswers = {1, 1};
        questions.compareAnswer = c.answer == Ok ? 1 : 3;
        questions.compared.clear();
        questions.comparedTogether.clear();
        GiveUpNotifier answers;
        answers.giveUp = c.answer == GiveUp;
        const ScopedNotifier scoped(&answers);
        if (c.checkedRecords) {
            const QModelIndex mark = d.SGListReg->model()->index(d.SGListReg->currentIndex().row(), 3);
            QTest::mouseClick(d.SGListReg->viewport(), Qt::LeftButton, {},
                              d.SGListReg->visualRect(mark).center());
            main().findChild<QToolButton*>(QStringLiteral("SBItemDelSelect"))->click();
        } else {
            main().findChild<QAction*>(QStringLiteral("ActionItemDel"))->trigger();
        }

        EXPECT_EQ(
            questions.comparedTogether,
            (QList<QList<int>>{c.checkedRecords ? QList<int>{anaBirth, evaBirth} : QList<int>{evaBirth}}));
        const bool deleted = c.answer != Keep;
        EXPECT_EQ(LoadPersona(eva).IdPersona, deleted ? -1 : eva);
        EXPECT_DOUBLE_EQ(LoadEvento(evaBirth).DateEvento, evaStored + (c.answer == Ok ? 1 : 0));
        EXPECT_DOUBLE_EQ(LoadEvento(anaBirth).DateEvento,
                         anaStored + (c.checkedRecords && c.answer == Ok ? 1 : 0));
        if (!deleted) {
            EXPECT_EQ(DM().EventSlotIds[1], evaBirth) << "kept: nothing is freed";
            EXPECT_TRUE(slot(2).Event.Modified);
            EXPECT_DOUBLE_EQ(slot(2).Event.DateEvento, evaStored + 1);
        } else {
            EXPECT_EQ(DM().EventSlotIds[1], -1);
        }
        if (!deleted || !c.checkedRecords) {
            EXPECT_EQ(DM().EventSlotIds[0], anaBirth) << "Ana's slot stays";
            EXPECT_TRUE(slot(1).Event.Modified);
            EXPECT_DOUBLE_EQ(slot(1).Event.DateEvento, anaStored + 1);
        }
        block.reset();
    }
}

// A command that goes on from a changed event it saves stops when that save
// fails: the failure is shown once, and the slots, the person slots and the
// file in use are as they were. "Free all" and opening another file save
// through their per-slot questions; freeing one slot and loading a person
// through the question of the slot replaced.
TEST_F(SlotsTest, ACommandStopsWhenAChangedEventCannotBeSaved)
{
    const QString other = dataFolder() + QStringLiteral("Contactos/otro.rlv");
    CreateContactsDbFile(other);
    const FileChooser before =
        SetContactsFileChooser([&](QWidget*, const FileDialogRequest&) { return other; });
    struct Case {
        const char* what;
        std::function<void(TFormMain&, int eva)> run;
    };
    const Case cases[] = {
        {"free all", [](TFormMain& m, int) { controls(m.slotsPanel()).SBEventFreeAll->click(); }},
        {"open", [](TFormMain& m, int) { controls(m.dataPanel()).SBFileOpen->click(); }},
        {"free", [](TFormMain& m, int) { controls(m.slotsPanel()).SBEventFree->click(); }},
        {"load a person", [](TFormMain& m, int eva) { m.areas().eventSlots->LoadEventIntoSlot(eva); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startEachCase();
        const QString original = DM().DataSetUp.Data;
        const int ana = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
        const int eva = addPersonBornAt({1985, 1, 2, 8, 0, 0, 0}, QStringLiteral("Eva"));
        main().areas().eventSlots->LoadEventIntoSlot(ana);
        const int natal = DM().EventSlotIds[0];
        const double stored = slot(1).Event.DateEvento;
        controls(main().datePanel()).RxMoveDataBottom->click(); // a day on
        const QString path = DM().ASQDataBase.fileName();
        DM().ASQDataBase.close();
        OpenContactsDb(DM().ASQDataBase, path, SqliteDb::OpenMode::ReadOnly);
        questions.compareAnswer = 1;
        notifier.messages.clear();

        c.run(main(), eva);

        EXPECT_EQ(notifier.messages.size(), 1) << notifier.messages.join("; ").toStdString();
        EXPECT_EQ(DM().DataSetUp.Data, original);
        EXPECT_EQ(DM().ASQDataBase.fileName(), path);
        EXPECT_EQ(DM().EventSlotIds[0], natal);
        EXPECT_EQ(DM().PersonSlotIds[0], ana);
        EXPECT_TRUE(slot(1).Event.Modified);
        EXPECT_DOUBLE_EQ(slot(1).Event.DateEvento, stored + 1);
        EXPECT_DOUBLE_EQ(LoadEvento(natal).DateEvento, stored);
        block.reset();
    }
    SetContactsFileChooser(before);
}

// A slot without a stored place keeps the coordinates and zone typed for it
// when places are imported: the place list, filled again, shows no place for
// the slot ("[*]"), and no place is none to take.
TEST_F(SlotsTest, ImportedPlacesLeaveTheCoordinatesTypedForASlotWithoutAPlace)
{
    const QString file = dataFolder() + QStringLiteral("lugares.lgv");
    BuildPlacesDbFile(file, [](SqliteDb& lgv) {
        lgv.exec(QStringLiteral(
            "insert into Paises (IdPais, Nombre) values (1, 'Chile');"
            "insert into LugaresGeo (IdLugarGeo, Id_Pais, Nombre, Is_DST, TZ, Lat, Lon, DescLugarGeo) "
            "values (5, 1, 'Arica', 0, '-4', '-18.48', '70.32', '')"));
    });
    const FileChooser before =
        SetContactsFileChooser([&](QWidget*, const FileDialogRequest&) { return file; });
    main().show();
    Ui::PlacePanel& p = controls(main().placePanel());
    ASSERT_EQ(slot(1).Place.IdLugarGeo, -1);
    typeInto(p.SELatDegFM, 40);
    typeInto(p.SELonDegFM, 3);
    typeInto(p.SETZHourFM, 2);
    ASSERT_DOUBLE_EQ(slot(1).Place.Lat, 40);
    ASSERT_DOUBLE_EQ(std::abs(slot(1).Place.Lon), 3);
    ASSERT_DOUBLE_EQ(std::abs(slot(1).Place.TZ), 2);
    const TLugarGeo typed = slot(1).Place;
    const double sun = chart1().Points[0].Lon;

    ModalScript script({
        [](QWidget* window) {
            auto* dialog = qobject_cast<TFormImportLugarGeo*>(window);
            ASSERT_NE(dialog, nullptr);
            dialog->CBAvisarDuplicate->setChecked(false);
            dialog->SBSelectAll->click();
            dialog->SBOk->click();
        },
        AnswerInfoBox(true),
    });
    p.SBLGImportFM->click();

    ASSERT_GE(p.CBLugarGeoFM->findText(QStringLiteral("Arica")), 0) << "imported";
    EXPECT_EQ(slot(1).Place.IdLugarGeo, -1);
    EXPECT_DOUBLE_EQ(slot(1).Place.Lat, typed.Lat);
    EXPECT_DOUBLE_EQ(slot(1).Place.Lon, typed.Lon);
    EXPECT_DOUBLE_EQ(slot(1).Place.TZ, typed.TZ);
    EXPECT_EQ(p.SELatDegFM->value(), 40);
    EXPECT_NEAR(chart1().Points[0].Lon, sun, 1e-9) << "the chart stays where it was";
    SetContactsFileChooser(before);
}

// A contacts file that cannot be opened (chosen to open, or made by new or
// save as) leaves the file in use open, named in the caption and in the
// settings, with its slots: the user is told why, and the next start opens
// the file in use without a warning.
TEST_F(SlotsTest, AContactsFileThatCannotBeOpenedLeavesTheFileInUse)
{
    const QString unreadable = dataFolder() + QStringLiteral("Contactos/notas.rlv");
    {
        QFile text(unreadable);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a database\n");
    }
    // A file beside which a folder stands where the database's journal goes
    // is written, but cannot be read afterwards.
    const QString blocked = dataFolder() + QStringLiteral("Contactos/otro.rlv");
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("-journal")));
    QString chosen;
    const FileChooser before =
        SetContactsFileChooser([&](QWidget*, const FileDialogRequest&) { return chosen; });
    struct Case {
        const char* what;
        QToolButton* Ui::DataPanel::*button;
        QString file;
    };
    const Case cases[] = {
        {"open", &Ui::DataPanel::SBFileOpen, unreadable},
        {"new", &Ui::DataPanel::SBFileNew, blocked},
        {"save as", &Ui::DataPanel::SBFileSaveAs, blocked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startEachCase();
        QFile::remove(blocked);
        const QString original = DM().DataSetUp.Data;
        const QString caption = main().windowTitle();
        const int ana = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
        main().areas().eventSlots->LoadEventIntoSlot(ana);
        const int natal = DM().EventSlotIds[0];
        chosen = c.file;
        notifier.messages.clear();
        dialogs.warnings.clear();

        QTest::mouseClick(controls(main().dataPanel()).*c.button, Qt::LeftButton);

        ASSERT_EQ(notifier.messages.size(), 1) << notifier.messages.join("; ").toStdString();
        EXPECT_TRUE(notifier.messages[0].contains(GetLangTextContacts(196)));
        ASSERT_TRUE(DM().ASQDataBase.isOpen());
        EXPECT_EQ(DM().ASQDataBase.fileName(), original);
        EXPECT_EQ(DM().DataSetUp.Data, original);
        EXPECT_EQ(main().windowTitle(), caption);
        EXPECT_EQ(DM().EventSlotIds[0], natal);
        EXPECT_EQ(DM().PersonSlotIds[0], ana);
        EXPECT_EQ(LoadPersona(ana).IdPersona, ana) << "the file in use is read";

        EXPECT_TRUE(main().close());
        start();
        EXPECT_TRUE(dialogs.warnings.isEmpty()) << dialogs.warnings.join("; ").toStdString();
        EXPECT_EQ(DM().DataSetUp.Data, original);
        EXPECT_EQ(LoadPersona(ana).IdPersona, ana);
        block.reset();
    }
    SetContactsFileChooser(before);
}

// A person slot a command empties, or leaves empty, is marked empty: freeing
// event slot 2 empties person slot B; a person loaded with "DE" into event
// slot 1, whose changed event cannot be saved, leaves person slot A empty as
// it was.
TEST_F(SlotsTest, ThePersonRadiosFollowThePersonSlots)
{
    struct Case {
        const char* what;
        bool failedLoad;
    };
    const Case cases[] = {{"free event slot 2", false}, {"a load with DE that stops", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startEachCase();
        main().show();
        Ui::SlotsPanel& s = controls(main().slotsPanel());
        const int ana = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
        const int eva = addPersonBornAt({1985, 1, 2, 8, 0, 0, 0}, QStringLiteral("Eva"));
        DM().DataSetUp.Kind = 0;
        main().areas().records->UpdateItemActions();
        ItemGrid* grid = controls(main().dataPanel()).SGListReg;
        QTest::mouseClick(s.RBDataB, Qt::LeftButton);
        QTest::mouseClick(c.failedLoad ? s.RBE1 : s.RBE2, Qt::LeftButton);
        ASSERT_TRUE(grid->SelectGridRowById(ana));
        QTest::keyClick(grid, Qt::Key_Return);
        ASSERT_EQ(DM().PersonSlotIds[1], ana);
        if (!c.failedLoad) {
            QTest::mouseClick(s.SBEventFree, Qt::LeftButton);
            EXPECT_EQ(DM().PersonSlotIds[1], -1);
        } else {
            controls(main().datePanel()).RxMoveDataBottom->click(); // slot 1 a day on
            QTest::mouseClick(s.RBDataA, Qt::LeftButton);
            QTest::mouseClick(s.CBDataToEvent, Qt::LeftButton);
            QTest::mouseClick(s.RBE3, Qt::LeftButton);
            const QString path = DM().ASQDataBase.fileName();
            DM().ASQDataBase.close();
            OpenContactsDb(DM().ASQDataBase, path, SqliteDb::OpenMode::ReadOnly);
            questions.compareAnswer = 1;
            notifier.messages.clear();
            ASSERT_TRUE(grid->SelectGridRowById(eva));
            QTest::keyClick(grid, Qt::Key_Return);
            EXPECT_EQ(notifier.messages.size(), 1) << "the failed save";
            EXPECT_EQ(DM().PersonSlotIds[0], -1);
            EXPECT_TRUE(slot(1).Event.Modified);
        }
        expectMarksFollowTheSlots(main());
        block.reset();
    }
}

namespace {

// The computer's clock reads instant in zone until the end of the scope.
struct FixedClock {
    FixedClock(const QDateTime& instant, const QTimeZone& zone)
    {
        SetClockForTests([instant] { return instant; }, zone);
    }
    ~FixedClock() { SetClockForTests({}); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

} // namespace

// A slot freed, or made anew for a contacts file, stands at the present
// instant in its zone (zone 0, having no place), with the computer elsewhere
// (Madrid in summer): its chart is the chart of now, and the panel shows the
// universal time.
TEST_F(SlotsTest, AFreedSlotStandsAtThePresentInstant)
{
    // 1 July 2026 10:00:00 UT.
    const FixedClock clock(QDateTime(QDate(2026, 7, 1), QTime(10, 0, 0), QTimeZone::utc()),
                           QTimeZone("Europe/Madrid"));
    const double instantJd = 2461222.5 + 10.0 / 24;
    const QString file = DM().DataSetUp.Data;
    const FileChooser before =
        SetContactsFileChooser([&](QWidget*, const FileDialogRequest&) { return file; });
    struct Case {
        const char* what;
        std::function<void(TFormMain&, int ana)> run;
        int freed; // the slots freed: 1 or all nine
    };
    const Case cases[] = {
        {"free", [](TFormMain& m, int) { controls(m.slotsPanel()).SBEventFree->click(); }, 1},
        {"free all", [](TFormMain& m, int) { controls(m.slotsPanel()).SBEventFreeAll->click(); }, 9},
        {"open", [](TFormMain& m, int) { controls(m.dataPanel()).SBFileOpen->click(); }, 9},
        {"the person deleted",
         [this](TFormMain& m, int ana) {
             DM().DataSetUp.Kind = 0;
             m.areas().records->UpdateItemActions();
             ASSERT_TRUE(controls(m.dataPanel()).SGListReg->SelectGridRowById(ana));
             questions.itemInfoAnswers = {1, 1};
             m.findChild<QAction*>(QStringLiteral("ActionItemDel"))->trigger();
             ASSERT_EQ(LoadPersona(ana).IdPersona, -1);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startEachCase();
        notifier.answer = true;
        const int ana = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
        main().areas().eventSlots->LoadEventIntoSlot(ana);
        ASSERT_NE(DM().EventSlotIds[0], -1);

        c.run(main(), ana);

        ASSERT_EQ(DM().EventSlotIds[0], -1);
        for (int n = 1; n <= c.freed; ++n)
            EXPECT_NEAR(EventJulianDayUT(slot(n).Event), instantJd, 1.0 / 86400) << "slot " << n;
        EXPECT_NEAR(chart1().Event.JD_UT, instantJd, 1.0 / 86400);
        EXPECT_EQ(controls(main().datePanel()).PickerTimeFM->time(), QTime(10, 0, 0));
        block.reset();
    }
    SetContactsFileChooser(before);
}

// The slot's event saved as a new event: a copy under the name typed, of the
// person chosen (no one is asked for while no person slot holds one), never
// a birth, and the slot holds it from then on, unchanged.
TEST_F(SlotsTest, SavingAsNewStoresACopyOfTheSlotsEvent)
{
    for (const bool personSlotFilled : {true, false}) {
        SCOPED_TRACE(personSlotFilled ? "a person slot filled" : "no person slot filled");
        if (!personSlotFilled)
            start();
        const int ana = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
        const int eva = addPersonBornAt({1985, 1, 2, 8, 0, 0, 0}, QStringLiteral("Eva"));
        main().areas().eventSlots->LoadEventIntoSlot(ana);
        const int natal = DM().EventSlotIds[0];
        if (!personSlotFilled)
            controls(main().slotsPanel()).SBCleanDataPerson->click();
        questions.chosenPerson = eva;
        questions.typedText = QStringLiteral("Tránsito");

        controls(main().slotsPanel()).SBEventAddFM->click();

        const int copy = DM().EventSlotIds[0];
        ASSERT_NE(copy, natal);
        ASSERT_GE(copy, 0);
        const TEvento stored = LoadEvento(copy);
        const TEvento birth = LoadEvento(natal);
        EXPECT_EQ(stored.Nombre, QStringLiteral("Tránsito"));
        EXPECT_EQ(stored.Id_Persona, personSlotFilled ? eva : -1);
        EXPECT_FALSE(stored.Is_Natal);
        EXPECT_TRUE(birth.Is_Natal);
        EXPECT_DOUBLE_EQ(stored.DateEvento, birth.DateEvento);
        EXPECT_EQ(stored.Id_LugarGeo, birth.Id_LugarGeo);
        EXPECT_EQ(slot(1).Event.IdEvento, copy);
        EXPECT_FALSE(slot(1).Event.Modified);
        block.reset();
    }
}

namespace {

// The parts of a widget painted since the last take.
struct PaintedRegion : QObject {
    QRegion region;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

} // namespace

// The record list's slot column shows the slots as they are: a person radio
// that loads its person's birth into an event slot again has the events
// listed drawn again, the birth's row now naming event slot 1 beside the
// person slot ("1,B" where "B" stood).
TEST_F(SlotsTest, TheListsSlotColumnFollowsTheSlots)
{
    main().resize(1366, 768);
    main().show();
    main().toolWindow(QStringLiteral("TWData"))->raise();
    addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    Ui::SlotsPanel& s = controls(main().slotsPanel());
    Ui::DataPanel& d = controls(main().dataPanel());
    QTest::mouseClick(d.SBSelectTipData01, Qt::LeftButton);
    QTest::mouseClick(s.RBDataB, Qt::LeftButton);
    ItemGrid* grid = d.SGListReg;
    ASSERT_EQ(grid->model()->rowCount(), 1);
    grid->setCurrentIndex(grid->model()->index(0, 4));
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::mouseClick(d.SBSelectTipData02, Qt::LeftButton);
    QTest::mouseClick(s.SBEventFree, Qt::LeftButton); // slot 1 freed, B keeps the person
    const QModelIndex marks = grid->model()->index(0, kItemGridColSlots);
    ASSERT_EQ(marks.data().toString(), QStringLiteral("B"));
    QCoreApplication::processEvents();

    PaintedRegion painted;
    grid->viewport()->installEventFilter(&painted);
    QTest::mouseClick(s.RBDataB, Qt::LeftButton);
    QCoreApplication::processEvents();
    grid->viewport()->removeEventFilter(&painted);

    EXPECT_EQ(marks.data().toString(), QStringLiteral("1,B"));
    EXPECT_TRUE(painted.region.contains(grid->visualRect(marks))) << "the cell on screen is drawn again";
}

// Coordinates and a zone typed for a slot whose event has a stored place stay
// the slot's through every redraw of the slot: a date step, the time slider,
// the time changed, an animation tick, another slot chosen and this one again, places
// imported. The panel and the chart keep them; the event keeps its place's
// id, also when saved. Choosing the place in the list, or undoing the
// change, brings the stored place back.
TEST_F(SlotsTest, CoordinatesTypedForAStoredPlaceStayThroughEveryRedraw)
{
    struct Case {
        const char* what;
        std::function<void(TFormMain&)> redraw;
    };
    const Case cases[] = {
        {"a date step",
         [](TFormMain& m) { QTest::mouseClick(controls(m.datePanel()).RxMoveDataBottom, Qt::LeftButton); }},
        {"the time slider", [](TFormMain& m) { controls(m.datePanel()).RxSliderTime->setValue(5); }},
        {"the time changed",
         [](TFormMain& m) { controls(m.datePanel()).PickerTimeFM->setTime(QTime(11, 0)); }},
        {"an animation tick",
         [](TFormMain& m) {
             QToolButton* animation = controls(m.datePanel()).SBAnimation;
             QTimer& timer = m.areas().events->TimerAnimation();
             timer.setInterval(0);
             const double before = slot(1).Event.DateEvento;
             QTest::mouseClick(animation, Qt::LeftButton);
             while (slot(1).Event.DateEvento == before)
                 QCoreApplication::processEvents();
             QTest::mouseClick(animation, Qt::LeftButton);
             ASSERT_FALSE(timer.isActive());
         }},
        {"another slot and back",
         [](TFormMain& m) {
             QTest::mouseClick(controls(m.slotsPanel()).RBE2, Qt::LeftButton);
             QTest::mouseClick(controls(m.slotsPanel()).RBE1, Qt::LeftButton);
         }},
        {"places imported",
         [](TFormMain& m) {
             ModalScript script({
                 [](QWidget* window) {
                     auto* dialog = qobject_cast<TFormImportLugarGeo*>(window);
                     ASSERT_NE(dialog, nullptr);
                     dialog->SBSelectAll->click();
                     dialog->SBOk->click();
                 },
                 AnswerInfoBox(true),
             });
             QTest::mouseClick(controls(m.placePanel()).SBLGImportFM, Qt::LeftButton);
             ASSERT_GE(controls(m.placePanel()).CBLugarGeoFM->findText(QStringLiteral("Arica")), 0);
         }},
    };
    const QString file = dataFolder() + QStringLiteral("lugares.lgv");
    BuildPlacesDbFile(file, [](SqliteDb& lgv) {
        lgv.exec(QStringLiteral(
            "insert into Paises (IdPais, Nombre) values (1, 'Chile');"
            "insert into LugaresGeo (IdLugarGeo, Id_Pais, Nombre, Is_DST, TZ, Lat, Lon, DescLugarGeo) "
            "values (5, 1, 'Arica', 0, '-4', '-18.48', '70.32', '')"));
    });
    const FileChooser chooser =
        SetContactsFileChooser([&](QWidget*, const FileDialogRequest&) { return file; });
    main().show();
    const int ana = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    main().areas().eventSlots->LoadEventIntoSlot(ana);
    const int madrid = slot(1).Place.IdLugarGeo;
    ASSERT_GE(madrid, 0);
    Ui::PlacePanel& p = controls(main().placePanel());
    Ui::SlotsPanel& s = controls(main().slotsPanel());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        typeInto(p.SELatDegFM, 52);
        typeInto(p.SETZHourFM, 3);
        // 52° 25' N (Madrid's minutes kept), zone +3.
        ASSERT_NEAR(slot(1).Place.Lat, 52 + 25 / 60.0, 1.0 / 60);
        ASSERT_DOUBLE_EQ(slot(1).Place.TZ, 3);
        const TLugarGeo typed = slot(1).Place;

        c.redraw(main());

        EXPECT_EQ(slot(1).Place.IdLugarGeo, madrid);
        EXPECT_EQ(slot(1).Event.Id_LugarGeo, madrid);
        EXPECT_DOUBLE_EQ(slot(1).Place.Lat, typed.Lat);
        EXPECT_DOUBLE_EQ(slot(1).Place.TZ, 3);
        EXPECT_DOUBLE_EQ(chart1().Place.Lat, typed.Lat) << "the chart is the typed place's";
        EXPECT_EQ(p.SELatDegFM->value(), 52);
        EXPECT_EQ(p.SETZHourFM->value(), 3);

        // Undo brings the stored place back.
        ASSERT_TRUE(s.SBEventUndoFM->isEnabled());
        QTest::mouseClick(s.SBEventUndoFM, Qt::LeftButton);
        EXPECT_NEAR(slot(1).Place.Lat, 40.4167, 1e-9);
        EXPECT_EQ(p.SELatDegFM->value(), 40);
        EXPECT_DOUBLE_EQ(slot(1).Place.TZ, 1);
    }

    // Saved, the event keeps its place; the typed coordinates stay until the
    // place is chosen in the list.
    typeInto(p.SELatDegFM, 52);
    questions.compareAnswer = 1;
    QTest::mouseClick(s.SBEventSaveFM, Qt::LeftButton);
    EXPECT_EQ(LoadEvento(DM().EventSlotIds[0]).Id_LugarGeo, madrid);
    QTest::mouseClick(controls(main().datePanel()).RxMoveDataBottom, Qt::LeftButton);
    EXPECT_EQ(p.SELatDegFM->value(), 52);
    const int row = p.CBLugarGeoFM->findText(QStringLiteral("Madrid"));
    ASSERT_GE(row, 0);
    p.CBLugarGeoFM->setCurrentIndex(row);
    emit p.CBLugarGeoFM->activated(row);
    EXPECT_NEAR(slot(1).Place.Lat, 40.4167, 1e-9);
    QTest::mouseClick(controls(main().datePanel()).RxMoveDataBottom, Qt::LeftButton);
    EXPECT_EQ(p.SELatDegFM->value(), 40);
    SetContactsFileChooser(chooser);
}

// Ctrl+Z is enabled exactly while the undo button is: on a free slot,
// whose stepped date has no stored version, the key changes nothing; on a
// changed stored event it takes the change back. The report window switches
// it off while it is up, and closing it gives the key the button's state
// again.
TEST_F(SlotsTest, CtrlZFollowsTheUndoButton)
{
    main().show();
    const auto press = [this](QKeyCombination keys) {
        main().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main()));
        QTest::keyClick(&main(), keys.key(), keys.keyboardModifiers());
    };
    const QKeyCombination ctrlZ(Qt::ControlModifier, Qt::Key_Z);
    QAction* undo = main().findChild<QAction*>(QStringLiteral("ActionEventUndo"));
    QToolButton* button = controls(main().slotsPanel()).SBEventUndoFM;
    QToolButton* next = controls(main().datePanel()).RxMoveDataBottom;
    setStep(main(), 5, 1);

    // A free slot stepped a day: nothing to undo.
    QTest::mouseClick(next, Qt::LeftButton);
    const double stepped = slot(1).Event.DateEvento;
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(undo->isEnabled());
    press(ctrlZ);
    EXPECT_DOUBLE_EQ(slot(1).Event.DateEvento, stepped);

    // A birth stepped a day: Ctrl+Z takes the step back.
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    const double stored = slot(1).Event.DateEvento;
    EXPECT_FALSE(undo->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(undo->isEnabled());
    press(ctrlZ);
    EXPECT_DOUBLE_EQ(slot(1).Event.DateEvento, stored);
    EXPECT_FALSE(undo->isEnabled());

    // The report window up and closed again, over a changed event and over
    // a free slot.
    for (const bool changed : {true, false}) {
        SCOPED_TRACE(changed ? "a changed event" : "a free slot");
        if (changed)
            QTest::mouseClick(next, Qt::LeftButton);
        else
            QTest::mouseClick(controls(main().slotsPanel()).SBEventFree, Qt::LeftButton);
        press(QKeyCombination(Qt::ControlModifier, Qt::Key_F3));
        ASSERT_TRUE(main().reportWindow()->isVisible());
        EXPECT_FALSE(undo->isEnabled());
        main().reportWindow()->close();
        EXPECT_EQ(undo->isEnabled(), changed);
        EXPECT_EQ(button->isEnabled(), changed);
    }
}

// The person editor deletes no event an event slot holds: it says so, as
// the record list's delete does, and the event stays stored, listed and in
// its slot. An event no slot holds is deleted after its summary.
TEST_F(SlotsTest, ThePersonEditorDeletesNoEventASlotHolds)
{
    const int ana = addPersonBornAt({1990, 5, 15, 10, 30, 0, 0});
    TEvento trip = NewEvento(ana);
    trip.Nombre = QStringLiteral("Viaje");
    const int tripId = SaveEvento(trip);
    main().areas().eventSlots->LoadEventIntoSlot(ana);
    const int natal = DM().EventSlotIds[0];
    ASSERT_GE(natal, 0);
    DM().DataSetUp.Kind = RecordKindNumber(RecordKind::Persons);
    SetCurrentItemId(ana);
    main().areas().records->UpdateItemActions();

    QString refusal;
    QStringList listed;
    ModalScript script({
        [&](QWidget* window) {
            auto* editor = qobject_cast<TFormItemPersona*>(window);
            ASSERT_NE(editor, nullptr);
            const auto rowOf = [editor](const QString& name) {
                for (int row = 0; row < editor->LBEventos->count(); ++row)
                    if (editor->LBEventos->item(row)->text().endsWith(name))
                        return row;
                return -1;
            };
            editor->LBEventos->setCurrentRow(rowOf(QStringLiteral("Nacimiento")));
            QTest::mouseClick(editor->SBEventDel, Qt::LeftButton);
            editor->LBEventos->setCurrentRow(rowOf(QStringLiteral("Viaje")));
            QTest::mouseClick(editor->SBEventDel, Qt::LeftButton);
            for (int row = 0; row < editor->LBEventos->count(); ++row)
                listed << editor->LBEventos->item(row)->text();
            editor->SBCancel->click();
        },
        AnswerInfoBox(true, &refusal),
        AnswerSummaryBox(true, nullptr),
    });
    main().findChild<QAction*>(QStringLiteral("ActionItemEdit"))->trigger();

    EXPECT_EQ(refusal.trimmed(), GetLangText(66));
    EXPECT_EQ(LoadEvento(natal).IdEvento, natal) << "still stored";
    EXPECT_EQ(LoadEvento(tripId).IdEvento, -1) << "deleted";
    ASSERT_EQ(listed.size(), 1);
    EXPECT_TRUE(listed[0].endsWith(QStringLiteral("Nacimiento")));
    EXPECT_EQ(DM().EventSlotIds[0], natal);
    EXPECT_EQ(LoadPersona(ana).Id_EventoNatal, natal);
}
