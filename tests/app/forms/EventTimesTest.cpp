// Times entered with daylight saving, in the event editor and in the date
// panel, through the fields as a user works them (typed with a leading minus,
// arrows, Up and Down keys, minutes after negative hours): the stored row and
// the chart's universal time are checked against values worked out by hand.
// And "now", whose chart is the chart of the computer's clock whatever the
// current event's daylight saving.

#include "app/MainAreas.h"
#include "contacts/RLV_ItemEditors.h"
#include "contacts/forms/RLV_ItemEvento.h"
#include "contacts/forms/RLV_ItemLugarGeo.h"
#include "contacts/forms/RLV_ItemPersona.h"
#include "model/KSTR_AstroCalc.h"
#include "platform/Clock.h"
#include "tests/app/AppFixture.h"
#include "tests/contacts/forms/ModalScript.h"

#include <QAction>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest/QTest>

#include <functional>

namespace {

const TDataRadix& chart1() { return *DMRdx().RadixSlots[0]; }
TDataEvent& slot1() { return *DMRdx().EventSlots[0]; }

// 15 July 1985 (day 31243), 14:30 on the clock in Madrid (zone +1).
constexpr double kBirthDay = 31243;
constexpr double kClock = 14.5 / 24;
// Julian day of 15 July 1985 00:00 UT.
constexpr double kBirthJulianDay = 2446261.5;

// With KESTRUNE_SHOTS set to a folder, saves a picture of the window there
// (name.png), for a person to look at.
void saveShot(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("KESTRUNE_SHOTS");
    if (!folder.isEmpty())
        window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Types text into a field with the keyboard, checks that what was typed
// stays as typed (nothing is read back into the field half way), and
// leaves the field, when the value counts.
void typeText(QSpinBox* field, const QString& text)
{
    field->selectAll();
    QTest::keyClicks(field, text);
    EXPECT_EQ(field->findChild<QLineEdit*>()->text(), text + field->suffix()) << "typing is not undone";
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(field, &leave);
}

struct DstRow {
    const char* how;
    std::function<void(QSpinBox* hours, QSpinBox* minutes)> enter;
    int amount;     // the daylight-saving amount entered, minutes
    int hoursShown; // the fields afterwards: one sign
    int minutesShown;
    double sunLon; // swetest -b15.7.1985 -ut<UT> -p0 -fPl
};

// Universal time = 14:30 - 1 h (zone) + the amount.
const std::vector<DstRow>& dstRows()
{
    static const std::vector<DstRow> rows = {
        {"-1 typed into the hours", [](QSpinBox* h, QSpinBox*) { typeText(h, QStringLiteral("-1")); }, -60,
         -1, 0, 112.9549256}, // 12:30 UT: Cancer 22°57'
        {"the hours' down arrow", [](QSpinBox* h, QSpinBox*) { h->stepBy(-1); }, -60, -1, 0, 112.9549256},
        {"the Down key in the hours", [](QSpinBox* h, QSpinBox*) { QTest::keyClick(h, Qt::Key_Down); }, -60,
         -1, 0, 112.9549256},
        {"-1 typed, then 30 typed into the minutes",
         [](QSpinBox* h, QSpinBox* m) {
             typeText(h, QStringLiteral("-1"));
             typeText(m, QStringLiteral("30"));
         },
         -90, -1, -30, 112.9350450}, // 12:00 UT
        {"-1 h, then the Down key in the minutes",
         [](QSpinBox* h, QSpinBox* m) {
             typeText(h, QStringLiteral("-1"));
             QTest::keyClick(m, Qt::Key_Down);
         },
         -61, -1, -1, 112.9542629}, // 12:29 UT
        {"-1 h, then the minutes' up arrow carries into the hours",
         [](QSpinBox* h, QSpinBox* m) {
             h->stepBy(-1);
             m->stepBy(1);
         },
         -59, 0, -59, 112.9555883}, // 12:31 UT
        {"-30 typed into the minutes", [](QSpinBox*, QSpinBox* m) { typeText(m, QStringLiteral("-30")); },
         -30, 0, -30, 112.9748063}, // 13:00 UT
    };
    return rows;
}

class EventTimesTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        person = addPersonBornAt({1985, 7, 15, 14, 30, 0, 0});
        natal = LoadPersona(person).Id_EventoNatal;
    }
    void TearDown() override
    {
        SetClockForTests({});
        ProgramTest::TearDown();
    }

    // The birth as recorded before each row: 14:30, daylight saving on with
    // 0 h 0 m.
    void resetBirth()
    {
        TEvento birth = LoadEvento(natal);
        birth.DateEvento = kBirthDay + kClock;
        birth.Is_DST = true;
        birth.DST = 0;
        SaveEvento(birth);
    }

    std::pair<double, double> storedDateAndDst()
    {
        SqliteQuery q = DM().ASQDataBase.prepare(
            QStringLiteral("select DateEvento, DST from Eventos where IdEvento = ?1"));
        q.bind(1, natal);
        EXPECT_TRUE(q.step());
        return {q.getText(0).toDouble(), q.getText(1).toDouble()};
    }

    // The stored row and the chart of slot 1 for a row.
    void expectStoredAndCharted(const DstRow& row)
    {
        const auto [date, dst] = storedDateAndDst();
        EXPECT_NEAR(dst, row.amount / 1440.0, 1e-12);
        EXPECT_NEAR(date, kBirthDay + kClock + row.amount / 1440.0, 1e-9);
        const double ut = 13.5 / 24 + row.amount / 1440.0;
        EXPECT_NEAR(chart1().Event.JD_UT, kBirthJulianDay + ut, 0.5 / 86400);
        EXPECT_NEAR(chart1().Points[0].Lon, row.sunLon, 1.0 / 3600);
    }

    static QString utText(const DstRow& row)
    {
        const int minutes = 13 * 60 + 30 + row.amount;
        return QStringLiteral("%1:%2")
            .arg(minutes / 60, 2, 10, QLatin1Char('0'))
            .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }

    int person = -1;
    int natal = -1;
};

TEST_F(EventTimesTest, TheEventEditorStoresTheDaylightSavingAsEntered)
{
    for (const DstRow& row : dstRows()) {
        SCOPED_TRACE(row.how);
        resetBirth();
        TFormItemEvento editor;
        editor.SetupEvent(natal, kEditCurrent);
        editor.show();
        EventEditPanel* panel = editor.PanelEvent;
        ASSERT_TRUE(panel->CBDST->isChecked());
        EXPECT_EQ(panel->PickerTime->time(), QTime(14, 30));
        row.enter(panel->SEDstHr, panel->SEDstMin);
        EXPECT_EQ(panel->SEDstHr->value(), row.hoursShown);
        EXPECT_EQ(panel->SEDstMin->value(), row.minutesShown);
        EXPECT_EQ(panel->PickerTime->time(), QTime(14, 30)) << "the clock time stays as typed";
        EXPECT_TRUE(panel->LabelGMT->text().contains(utText(row))) << panel->LabelGMT->text().toStdString();
        EXPECT_TRUE(panel->eventRecord().Modified);
        if (row.amount == -90)
            saveShot(&editor, QStringLiteral("event_editor_dst"));
        editor.SBOk->click();
        ASSERT_FALSE(editor.isVisible());

        main().areas().eventSlots->LoadEventIntoSlot(person);
        expectStoredAndCharted(row);
    }
}

TEST_F(EventTimesTest, TheDatePanelStoresTheDaylightSavingAsEntered)
{
    Ui::DatePanel& d = controls(main().datePanel());
    for (const DstRow& row : dstRows()) {
        SCOPED_TRACE(row.how);
        resetBirth();
        questions.compareAnswer = 3; // the slot's earlier edit is not kept
        main().areas().eventSlots->LoadEventIntoSlot(person);
        ASSERT_TRUE(d.CBViewDstFM->isChecked());
        ASSERT_EQ(d.SEDstHourFM->value(), 0);
        row.enter(d.SEDstHourFM, d.SEDstMinFM);
        EXPECT_EQ(d.SEDstHourFM->value(), row.hoursShown);
        EXPECT_EQ(d.SEDstMinFM->value(), row.minutesShown);
        EXPECT_EQ(d.PickerTimeFM->time(), QTime(14, 30));
        EXPECT_TRUE(slot1().Event.Modified);
        EXPECT_TRUE(d.LabelDateGMTFM->text().contains(utText(row))) << d.LabelDateGMTFM->text().toStdString();

        if (row.amount == -90)
            saveShot(main().datePanel(), QStringLiteral("date_panel_dst"));
        questions.compareAnswer = 1;
        main().areas().eventSlots->SBEventSaveFMClick();
        expectStoredAndCharted(row);
    }
}

TEST_F(EventTimesTest, AnArrowOnTheDaylightSavingIsAnEditInThePersonEditor)
{
    resetBirth();
    TFormItemPersona editor;
    editor.SetupPerson(person, kEditCurrent);
    editor.show();
    editor.LBEventos->setCurrentRow(0);
    EventEditPanel* panel = editor.PanelEvent;
    ASSERT_EQ(panel->eventRecord().IdEvento, natal);
    EXPECT_FALSE(editor.SBEventSave->isEnabled());
    const QString before = panel->LabelGMT->text();
    QTest::keyClick(panel->SEDstHr, Qt::Key_Down);
    EXPECT_TRUE(editor.SBEventSave->isEnabled());
    EXPECT_NE(panel->LabelGMT->text(), before);
    EXPECT_NEAR(panel->eventRecord().DST, -1.0 / 24, 1e-12);
}

TEST_F(EventTimesTest, AStoredAmountBeyondTwelveHoursShowsItsHours)
{
    TEvento birth = LoadEvento(natal);
    birth.Is_DST = true;
    birth.DST = -(13 + 15 / 60.0) / 24;
    SaveEvento(birth);
    main().areas().eventSlots->LoadEventIntoSlot(person);
    EXPECT_EQ(controls(main().datePanel()).SEDstHourFM->value(), -13);
    EXPECT_EQ(controls(main().datePanel()).SEDstMinFM->value(), -15);
}

TEST_F(EventTimesTest, APlaceAddedFromTheEventEditorLeavesItsDaylightSavingFlagUnset)
{
    DM().ASQDataBase.exec(QStringLiteral("insert into Paises (IdPais, Nombre) values (7, 'España')"));
    TFormItemEvento editor;
    editor.SetupEvent(natal, kEditCurrent);
    editor.show();
    ModalScript script({[](QWidget* window) {
        auto* place = qobject_cast<TFormItemLugarGeo*>(window);
        ASSERT_NE(place, nullptr);
        place->DBNameLugarGeo->setText(QStringLiteral("Sevilla"));
        SelectComboItemById(7, place->CBPais);
        place->SBOk->click();
    }});
    editor.PanelEvent->SBLGAdd->click();
    SqliteQuery q = DM().ASQDataBase.prepare(
        QStringLiteral("select count(*) from LugaresGeo where Nombre = 'Sevilla' and Is_DST is null"));
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.getText(0), QStringLiteral("1"));
}

// An event without daylight saving keeps its daylight-saving fields hidden,
// never shown: the date panel and the event editor take its edits all the
// same (here the milliseconds switched on).
TEST_F(EventTimesTest, AnEventWithoutDaylightSavingTakesItsEdits)
{
    TEvento birth = LoadEvento(natal);
    birth.Is_DST = false;
    birth.Is_MS = false;
    SaveEvento(birth);

    main().show();
    main().areas().eventSlots->LoadEventIntoSlot(person);
    Ui::DatePanel& d = controls(main().datePanel());
    ASSERT_FALSE(d.SEDstHourFM->isVisibleTo(&main()));
    d.CBViewMSFM->click();
    EXPECT_TRUE(slot1().Event.Is_MS);
    EXPECT_TRUE(d.SEMilisecFM->isEnabled());

    TFormItemEvento editor;
    editor.SetupEvent(natal, kEditCurrent);
    editor.show();
    EventEditPanel* panel = editor.PanelEvent;
    ASSERT_FALSE(panel->CBDST->isChecked());
    panel->CBViewMS->click();
    EXPECT_TRUE(panel->eventRecord().Is_MS);
    EXPECT_TRUE(panel->eventRecord().Modified);
}

// "Now" with summer time on the current event: the chart is the chart of the
// computer's clock, by the button and by its action.
TEST_F(EventTimesTest, NowIsTheComputersClockWhateverTheEventsDaylightSaving)
{
    // 1 July 2026 10:00:00.250 UT.
    const QDateTime instant(QDate(2026, 7, 1), QTime(10, 0, 0, 250), QTimeZone::utc());
    const double instantJd = 2461222.5 + (10 + 0.25 / 3600) / 24;
    Ui::DatePanel& d = controls(main().datePanel());
    QAction* nowAction = main().findChild<QAction*>(QStringLiteral("ActionTimeNow"));
    ASSERT_NE(nowAction, nullptr);

    struct NowRow {
        const char* computerZone;
        std::function<void()> press;
        bool summerTimeShown; // Madrid's summer time on the panel
        QTime clockShown;
    };
    const std::vector<NowRow> rows = {
        // Another zone: the zone's standard time, summer time cleared.
        {"America/Lima", [&] { d.SBDateNowFM->click(); }, false, QTime(11, 0, 0)},
        {"America/Lima", [&] { nowAction->trigger(); }, false, QTime(11, 0, 0)},
        // The computer is in Madrid: its summer time, its clock.
        {"Europe/Madrid", [&] { d.SBDateNowFM->click(); }, true, QTime(12, 0, 0)},
    };
    for (const NowRow& row : rows) {
        SCOPED_TRACE(row.computerZone);
        const QTimeZone zone(row.computerZone);
        ASSERT_TRUE(zone.isValid());
        SetClockForTests([instant] { return instant; }, zone);
        TEvento birth = LoadEvento(natal);
        birth.Is_DST = true;
        birth.DST = -2.0 / 24; // two hours that "now" must not keep
        SaveEvento(birth);
        questions.compareAnswer = 3;
        main().areas().eventSlots->LoadEventIntoSlot(person);

        row.press();
        EXPECT_NEAR(chart1().Event.JD_UT, instantJd, 1.0 / 86400);
        EXPECT_NEAR(EventJulianDayUT(slot1().Event), instantJd, 1.0 / 86400);
        EXPECT_EQ(d.CBViewDstFM->isChecked(), row.summerTimeShown);
        if (row.summerTimeShown) {
            EXPECT_EQ(d.SEDstHourFM->value(), -1);
            EXPECT_EQ(d.SEDstMinFM->value(), 0);
        }
        EXPECT_EQ(d.PickerTimeFM->time().addMSecs(-d.PickerTimeFM->time().msec()), row.clockShown);
        EXPECT_EQ(d.PickerDateFM->date(), QDate(2026, 7, 1));
        EXPECT_TRUE(slot1().Event.Modified);
    }
}

// The event editor's "now": the present instant in the zone of the event's
// place, the event's own summer time cleared (the computer is elsewhere).
TEST_F(EventTimesTest, NowInTheEventEditorIsTheComputersClockInThePlacesZone)
{
    const QDateTime instant(QDate(2026, 7, 1), QTime(10, 0, 0), QTimeZone::utc());
    SetClockForTests([instant] { return instant; }, QTimeZone("America/Lima"));
    TEvento birth = LoadEvento(natal);
    birth.Is_DST = true;
    birth.DST = -1.0 / 24;
    SaveEvento(birth);

    TFormItemEvento editor;
    editor.SetupEvent(natal, kEditCurrent);
    editor.show();
    EventEditPanel* panel = editor.PanelEvent;
    panel->SBDateNow->click();
    EXPECT_FALSE(panel->CBDST->isChecked());
    EXPECT_EQ(panel->PickerDate->date(), QDate(2026, 7, 1));
    EXPECT_EQ(panel->PickerTime->time(), QTime(11, 0, 0)); // Madrid's standard time
    EXPECT_TRUE(panel->LabelGMT->text().contains(QStringLiteral("10:00")))
        << panel->LabelGMT->text().toStdString();
    editor.SBOk->click();
    ASSERT_FALSE(editor.isVisible());

    const auto [date, dst] = storedDateAndDst();
    EXPECT_NEAR(date, 46204 + 11.0 / 24, 1e-9); // 2026-07-01 is day 46204
    EXPECT_EQ(dst, 0);
    EXPECT_NEAR(EventJulianDayUT(LoadEvento(natal)), 2461222.5 + 10.0 / 24, 1.0 / 86400);
}

// An event a second before the natal event is of age zero: no sign.
TEST_F(EventTimesTest, AnAgeOfZeroHasNoSign)
{
    main().areas().eventSlots->LoadEventIntoSlot(person);
    main().slotsPanel()->findChild<QRadioButton*>(QStringLiteral("RBE2"))->setChecked(true);
    main().areas().eventSlots->RBE1Click(2);
    main().areas().eventSlots->SelectEventForSlot(natal);
    main().areas().events->RBMD1Click(8); // seconds
    controls(main().datePanel()).RxDeltaStepTime->setValue(1);
    main().areas().events->ActionControlMoveDatePrevExecute();
    ASSERT_LT(EventDateTimeET(DMRdx().EventSlots[1]->Event), EventDateTimeET(slot1().Event));
    Ui::SlotsPanel& s = controls(main().slotsPanel());
    EXPECT_EQ(s.RXEdadAno->text(), QStringLiteral("0.000000"));
    EXPECT_TRUE(
        s.LabelInfoProg->text().contains(QStringLiteral("Edad: 0 años 0 meses 0 días  = 0.0000 días")))
        << s.LabelInfoProg->text().toStdString();

    // 365 days before (15 July 1984): the sign, as ever.
    main().areas().events->RBMD1Click(1);
    main().areas().events->ActionControlMoveDatePrevExecute();
    EXPECT_EQ(s.RXEdadAno->text(), QStringLiteral("-0.999337")); // 365 days and a second of 365.242197
    EXPECT_TRUE(s.LabelInfoProg->text().contains(QStringLiteral("Edad: -1 años 0 meses 0 días")))
        << s.LabelInfoProg->text().toStdString();
}

} // namespace
