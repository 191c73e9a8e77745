// The info box as message box (results, buttons, size), the notifier that
// shows the core's messages in it, and the person-slot picker. Modal windows
// are driven from zero-delay timers that run inside their loops.

#include "contacts/forms/RLV_DataPersonSelect.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_Info.h"

#include "tests/contacts/DataUnits.h"
#include "tests/contacts/FixtureDb.h"
#include "tests/contacts/QtPrinters.h"
#include "tests/contacts/forms/InfoBoxDriver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

#include <functional>

namespace {

// Shared fixture for the tests here. The language is loaded before a box is built because captions
// are compared with GetLangTextContacts. A test first arms WhenInfoBoxOpen with a callback and
// only then makes the call that opens the box, since that call returns only when the box has
// closed. The callback therefore has to end by closing its box, and checks on the result come
// after the call.
class InfoBoxTest : public DataUnitsTest {
protected:
    void SetUp() override
    {
        DataUnitsTest::SetUp();
        create().LoadLanguage(0);
    }
};

// ---------------------------------------------------------------------------
// Message box results

struct Answer {
    // Used both in failure messages and as the suffix of the test's name, so it has to be unique
    // within the table and made of letters and digits.
    const char* name;
    // Passed to ShowMessageBox, and also the index of the one picture expected to be visible.
    int kind;
    std::function<void(TFormInfoRLV&)> act;
    // 1 when OK was pressed, 3 for each other way out: Cancel, Escape or the close button.
    int result;
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would print the struct
// as raw bytes.
void PrintTo(const Answer& a, std::ostream* os) { *os << a.name; }

class MessageBoxAnswerTest : public InfoBoxTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(MessageBoxAnswerTest, GivesOneOnlyForOk)
{
    const Answer& a = GetParam();
    // Armed before ShowMessageBox below, which blocks until the box is gone. The parameter can be
    // captured by reference because it lasts for the whole test.
    WhenInfoBoxOpen([&a](TFormInfoRLV& box) {
        // Kind 0 asks with OK and Cancel, Cancel focused; kinds 1-3 inform
        // with OK alone, focused; each kind has its own picture.
        const bool asks = a.kind == 0;
        EXPECT_TRUE(box.SBOk->isVisible());
        EXPECT_EQ(box.SBCancel->isVisible(), asks);
        EXPECT_EQ(box.focusWidget(), asks ? box.SBCancel : box.SBOk);
        // The order of this list ties kinds to pictures: kind 2 expects Image3 and no other.
        const QList<QLabel*> images{box.Image1, box.Image2, box.Image3, box.Image4};
        for (int i = 0; i < images.size(); ++i)
            EXPECT_EQ(images[i]->isVisible(), i == a.kind) << i;
        EXPECT_TRUE(box.PanelHeader->isVisible());
        EXPECT_FALSE(box.PanelBase->isVisible());
        // The text is passed with a leading carriage return and read back with a line feed, so the
        // message starts with an empty line.
        EXPECT_EQ(box.REHeader->toPlainText(), QStringLiteral("\n¿Borrar el registro?"));
        EXPECT_EQ(box.SBOk->text(), GetLangTextContacts(8));
        EXPECT_EQ(box.SBCancel->text(), GetLangTextContacts(9));
        // Comes last because it closes the box; the visibility checks above would fail afterwards.
        a.act(box);
    });
    // The answer is checked twice, as the return value and as the stored InfoBoxResult, and then
    // the global box pointer must be null again.
    EXPECT_EQ(ShowMessageBox(QStringLiteral("\r¿Borrar el registro?"), a.kind), a.result);
    EXPECT_EQ(InfoBoxResult(), a.result);
    EXPECT_EQ(FormInfoRLV(), nullptr);
}

const auto clickOk = [](TFormInfoRLV& box) { box.SBOk->click(); };
const auto clickCancel = [](TFormInfoRLV& box) { box.SBCancel->click(); };
const auto escape = [](TFormInfoRLV& box) { pressKey(box, Qt::Key_Escape); };
const auto enter = [](TFormInfoRLV& box) { pressKey(box, Qt::Key_Return); };
// Closes the window without going through a button, so no button handler sets a result; 3 has to
// come from the box itself.
const auto closeButton = [](TFormInfoRLV& box) { box.close(); };

// Enter shows how focus decides: with kind 0 it presses Cancel and gives 3, with kind 1 it presses
// OK and gives 1. Escape gives 3 even for kind 3, where no Cancel button is visible.
INSTANTIATE_TEST_SUITE_P(
    Answers, MessageBoxAnswerTest,
    ::testing::Values(Answer{"AskOk", 0, clickOk, 1}, Answer{"AskCancel", 0, clickCancel, 3},
                      Answer{"AskEscape", 0, escape, 3}, Answer{"AskCloseButton", 0, closeButton, 3},
                      // Enter presses the focused button: Cancel when asked.
                      Answer{"AskEnter", 0, enter, 3}, Answer{"InformationOk", 1, clickOk, 1},
                      Answer{"InformationEnter", 1, enter, 1}, Answer{"ErrorOk", 2, clickOk, 1},
                      Answer{"WarningOk", 3, clickOk, 1}, Answer{"WarningEscape", 3, escape, 3},
                      Answer{"WarningCloseButton", 3, closeButton, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The first box leaves 1 as the stored result. The second is closed without a button and must
// overwrite that with 3, or a question that was dismissed would count as agreed.
TEST_F(InfoBoxTest, ABoxClosedWithoutAnAnswerNeverRepeatsAnEarlierOk)
{
    WhenInfoBoxOpen(clickOk);
    // An ASSERT, since without a real earlier OK the rest would prove nothing.
    ASSERT_EQ(ShowMessageBox(QStringLiteral("¿Guardar?"), 0), 1);
    WhenInfoBoxOpen(closeButton);
    EXPECT_EQ(ShowMessageBox(QStringLiteral("¿Borrar?"), 0), 3);
    EXPECT_EQ(InfoBoxResult(), 3);
}

// The display settings of another operating system: nothing is started,
// the box says that they are not available.
TEST_F(InfoBoxTest, TheSystemCommandSaysItIsNotAvailable)
{
    // The expectations sit in the callback, so without this flag the test would pass even if no
    // box ever opened.
    bool shown = false;
    WhenInfoBoxOpen([&shown](TFormInfoRLV& box) {
        shown = true;
        EXPECT_EQ(box.REHeader->toPlainText(), kSystemSettingsUnavailableText);
        EXPECT_FALSE(box.SBCancel->isVisible());
        EXPECT_TRUE(box.Image2->isVisible()); // information
        box.SBOk->click();
    });
    RunDllCommand(nullptr, QStringLiteral("shell32.dll,Control_RunDLL desk.cpl,,3"));
    EXPECT_TRUE(shown);
    EXPECT_EQ(FormInfoRLV(), nullptr);
}

// Two message loops are nested. The call for "primero" opens the first box, whose callback calls
// ShowMessageBox again from inside that loop. The new box hides the first, is answered with OK and
// returns 1 to the inner call; only then does the outer call return, with 3.
TEST_F(InfoBoxTest, ASecondMessageClosesTheFirst)
{
    int second = 0;
    WhenInfoBoxOpen([&second](TFormInfoRLV& first) {
        // Armed from inside the first box's callback, so that it meets the second box and not the
        // first.
        WhenInfoBoxOpen([&first](TFormInfoRLV& box) {
            EXPECT_NE(&box, &first);
            // The first box is closed but must still exist here, as its own call has not returned
            // yet and the reference is read.
            EXPECT_FALSE(first.isVisible());
            EXPECT_EQ(box.REHeader->toPlainText(), QStringLiteral("segundo"));
            box.SBOk->click();
        });
        second = ShowMessageBox(QStringLiteral("segundo"), 1);
    });
    // The first box got no answer of its own, so it gives 3; the OK given to the second box must
    // not leak into it.
    EXPECT_EQ(ShowMessageBox(QStringLiteral("primero"), 0), 3);
    EXPECT_EQ(second, 1);
}

// ---------------------------------------------------------------------------
// Size

TEST_F(InfoBoxTest, SizeStaysWithinItsLimits)
{
    // Added to both height limits: 475 + 6 = 481 at most and 85 + 6 = 91 at least.
    const int spacer = 6; // the lower spacer's height

    // A long information text: at most 550 wide and 475 (plus spacer) high.
    {
        TFormInfoRLV box;
        QStringList lines;
        for (int i = 0; i < 200; ++i)
            lines << QStringLiteral("Línea %1\tcon un texto bastante largo que no cabe en la "
                                    "ventana de información de ninguna manera")
                         .arg(i);
        // Filled before SetupInfo, so that the size is worked out with the long text in place.
        box.REInfo->setPlainText(lines.join(QLatin1Char('\n')));
        box.SetupInfo(TFormInfoRLV::kLayoutSummary, QString(), 1);
        box.show();
        QApplication::processEvents();
        // 200 lines, each too long for the window, exceed both limits, so the size must be exactly
        // the maximum.
        EXPECT_EQ(box.width(), 550);
        EXPECT_EQ(box.height(), 475 + spacer);
    }
    // A short message: at least 350 by 85 (plus spacer), and its lines all
    // visible without scrolling.
    {
        TFormInfoRLV box;
        box.SetupInfo(TFormInfoRLV::kLayoutMessage, QStringLiteral("Hola"), 1);
        box.show();
        QApplication::processEvents();
        EXPECT_EQ(box.width(), 350);
        // The height is only bounded, from 91 to 149, because the exact value depends on the font;
        // the width is fixed by its minimum.
        EXPECT_GE(box.height(), 85 + spacer);
        EXPECT_LT(box.height(), 150);
        // A scroll bar whose maximum is 0 has nothing to scroll, so the whole text is in view.
        EXPECT_EQ(box.REHeader->verticalScrollBar()->maximum(), 0);
    }
    // A message of several wrapped lines gets the height to show them all.
    {
        TFormInfoRLV box;
        const QString text =
            QStringLiteral("No se puede borrar el lugar porque lo usan varios eventos y direcciones de "
                           "personas.\nCambie primero esos registros.\nDespués vuelva a intentarlo.");
        box.SetupInfo(TFormInfoRLV::kLayoutMessage, text, 3);
        box.show();
        QApplication::processEvents();
        // Longer text wraps and makes the box taller, not wider.
        EXPECT_EQ(box.width(), 350);
        EXPECT_LE(box.height(), 475 + spacer);
        EXPECT_EQ(box.REHeader->verticalScrollBar()->maximum(), 0);
    }
}

TEST_F(InfoBoxTest, LayoutsShowTheirParts)
{
    // Popup (0): information only, with the top spacer and, while persons
    // are listed, ">>"; summary (1): information and buttons.
    DM().DataSetUp.Kind = 0;
    TFormInfoRLV box;
    box.SetupInfo(TFormInfoRLV::kLayoutPopup, QString(), 1);
    // The box is never shown in this test, so isVisible would be false for every part; isHidden
    // tells what SetupInfo itself hid.
    EXPECT_TRUE(box.PanelHeader->isHidden());
    EXPECT_FALSE(box.PanelBase->isHidden());
    EXPECT_TRUE(box.PanelButtons->isHidden());
    EXPECT_FALSE(box.PanelSpaceTop->isHidden());
    EXPECT_FALSE(box.SBChageDataPersona->isHidden());

    // The same box is set up again, so each layout has to show what the previous one hid as well
    // as hide its own parts. Here ">>" goes although Kind is still 0.
    box.SetupInfo(TFormInfoRLV::kLayoutBoth, QStringLiteral("Ana"), 0);
    EXPECT_FALSE(box.PanelHeader->isHidden());
    EXPECT_FALSE(box.PanelButtons->isHidden());
    EXPECT_TRUE(box.PanelSpaceTop->isHidden());
    EXPECT_TRUE(box.SBChageDataPersona->isHidden());

    // With another kind listed, ">>" stays hidden in the summary too.
    DM().DataSetUp.Kind = 2;
    box.SetupInfo(TFormInfoRLV::kLayoutSummary, QString(), 1);
    EXPECT_TRUE(box.SBChageDataPersona->isHidden());

    // ">>" flips the person-detail flag and asks for the summary again.
    int toggled = 0;
    QObject::connect(&box, &TFormInfoRLV::detailToggled, [&toggled] { ++toggled; });
    // The flag's starting value is remembered, not assumed, so the check is only that one click
    // inverts it.
    const bool details = DM().DataSetUp.ContactDetails;
    box.SBChageDataPersona->click();
    EXPECT_EQ(DM().DataSetUp.ContactDetails, !details);
    EXPECT_EQ(toggled, 1);
}

// ---------------------------------------------------------------------------
// Notifier

TEST_F(InfoBoxTest, TheCoresMessagesAppearInTheInfoBox)
{
    // Declared before the scope object that is given its address, so it is destroyed after it.
    MessageBoxNotifier notifier;
    ScopedNotifier scoped(&notifier);

    // An error notice has to arrive as kind 2: third picture, and OK alone.
    WhenInfoBoxOpen([](TFormInfoRLV& box) {
        EXPECT_TRUE(box.Image3->isVisible()); // error
        EXPECT_FALSE(box.SBCancel->isVisible());
        EXPECT_EQ(box.REHeader->toPlainText(), QStringLiteral("No se pudo leer el archivo."));
        box.SBOk->click();
    });
    Notifier().notify(NoticeKind::Error, QStringLiteral("No se pudo leer el archivo."));

    // confirm turns the box's number into a yes or no: 1 from OK is true, 3 from Escape is false.
    WhenInfoBoxOpen(clickOk);
    EXPECT_TRUE(Notifier().confirm(QStringLiteral("¿Reemplazar el archivo?")));
    WhenInfoBoxOpen(escape);
    EXPECT_FALSE(Notifier().confirm(QStringLiteral("¿Reemplazar el archivo?")));
}

// ---------------------------------------------------------------------------
// Person-slot picker

class PersonPickerTest : public InfoBoxTest {
protected:
    void SetUp() override
    {
        InfoBoxTest::SetUp();
        SqliteDb& db = DM().ASQDataBase;
        MakeFixtureContactsDb(db, docs.path(QStringLiteral("personas.rlv")));
        db.prepare(
              QStringLiteral("insert into Personas (IdPersona, Nombre, Apellido) values (9, 'Luis', 'Soto')"))
            .run();
        // Slot A holds a listed person, slot C one that is not listed.
        DM().ListPersonas.push_back(TDataItem{7, false, -1, 0, QStringLiteral("Pérez, Ana")});
        // The position is the slot's letter and -1 means empty: index 0 is A with person 7, index
        // 2 is C with person 9.
        DM().PersonSlotIds = {7, -1, 9, -1};
    }
};

// Only occupied slots get a row, so a row number is not a slot number: row 1 is slot C. The two
// names also show their sources: "Pérez, Ana" is the text of the listed item, "Luis Soto" is put
// together from the Personas record.
TEST_F(PersonPickerTest, ListsTheOccupiedSlots)
{
    TFormDataPersonSelect picker;
    EXPECT_EQ(picker.windowTitle(), GetLangTextContacts(182));
    ASSERT_EQ(picker.LBPersonSlots->count(), 2);
    EXPECT_EQ(picker.LBPersonSlots->item(0)->text(), QStringLiteral(" [ A ]  Pérez, Ana"));
    EXPECT_EQ(picker.LBPersonSlots->item(1)->text(), QStringLiteral(" [ C ]  Luis Soto"));
    // No one counts as chosen until the picker is accepted.
    EXPECT_EQ(picker.selectedId(), -1);
}

TEST_F(PersonPickerTest, RefusesOkWithNothingSelected)
{
    TFormDataPersonSelect picker;
    bool warned = false;
    // Runs inside the loop of exec below. The warning's driver is armed here, before the click,
    // because that click does not return until the warning has been closed.
    QTimer::singleShot(0, [&] {
        WhenInfoBoxOpen([&](TFormInfoRLV& box) {
            warned = true;
            EXPECT_TRUE(box.Image4->isVisible()); // kind 3
            EXPECT_EQ(box.REHeader->toPlainText(), QLatin1Char('\n') + GetLangTextContacts(183));
            box.SBOk->click();
        });
        picker.SBOk->click();
        EXPECT_TRUE(warned);
        EXPECT_TRUE(picker.isVisible());
        // After the warning the focus goes to the list, where the user has to choose.
        EXPECT_EQ(picker.focusWidget(), picker.LBPersonSlots);
        EXPECT_EQ(picker.selectedId(), -1);

        // Row 1 is slot C, hence id 9 at the end. This second OK also ends exec, which would
        // otherwise never return.
        picker.LBPersonSlots->setCurrentRow(1);
        picker.SBOk->click();
    });
    EXPECT_EQ(picker.exec(), QDialog::Accepted);
    EXPECT_EQ(picker.selectedId(), 9);
}

TEST_F(PersonPickerTest, CancelChoosesNobody)
{
    TFormDataPersonSelect picker;
    QTimer::singleShot(0, [&] {
        // A row is selected first, so that -1 afterwards shows that Cancel discards a selection
        // and not merely that there was none.
        picker.LBPersonSlots->setCurrentRow(0);
        picker.SBCancel->click();
    });
    EXPECT_EQ(picker.exec(), QDialog::Rejected);
    EXPECT_EQ(picker.selectedId(), -1);
}

} // namespace
