// The editors as the program opens them (EditCurrentItem with the installed
// dialogs): a person created with its natal event typed through the
// editor, read back through the record routines; a failed save that keeps
// each editor open with what was typed, after one message; an info popup
// closed before an editor opens.

#include "contacts/forms/RLV_ItemEditorDialogs.h"

#include "contacts/RLV_ItemEditors.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/forms/RLV_Info.h"
#include "contacts/forms/RLV_InfoPanels.h"
#include "contacts/forms/RLV_Item.h"
#include "contacts/forms/RLV_ItemEvento.h"
#include "contacts/forms/RLV_ItemLugarGeo.h"
#include "contacts/forms/RLV_ItemPersona.h"

#include "tests/contacts/QtPrinters.h"
#include "tests/contacts/forms/EditorFixture.h"
#include "tests/contacts/forms/ModalScript.h"

#include <QInputDialog>

#include <functional>

namespace {

// Fixture for editors opened through EditCurrentItem. The listed kind and the current id, both
// kept in global state, are set with listKind and decide which editor opens and on which record.
// EditCurrentItem blocks while its windows are open, so a ModalScript has to exist before the
// call; its steps meet the windows in the order they appear, and the results are checked after the
// call returns.
class EditorDialogsTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        addCountry(1, QString::fromUtf8("Perú"));
        // Lima: 12° 03' S, 77° 02' W, zone 5 h west of Greenwich.
        addPlace(1, 1, QStringLiteral("Lima"), -5, -(12 + 3 / 60.0), 77 + 2 / 60.0);
        // Without installed dialogs EditCurrentItem would have no editors to open.
        InstallItemEditorDialogs(nullptr);
    }
    void TearDown() override
    {
        // The editors are registered globally, so they are taken out again before the base fixture
        // is torn down, or they would stay set for later tests.
        SetItemEditors({});
        EditorTest::TearDown();
    }
    // Sets both values that EditCurrentItem depends on; -1 means that there is no current record.
    void listKind(RecordKind kind, int currentId)
    {
        DM().DataSetUp.Kind = RecordKindNumber(kind);
        SetCurrentItemId(currentId);
    }
};

// Casts the window a script step was given to the dialog class the step expects.
template <class Dialog>
Dialog& As(QWidget* window)
{
    auto* dialog = qobject_cast<Dialog*>(window);
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void. The
    // message names the class of the window that did appear.
    EXPECT_NE(dialog, nullptr) << window->metaObject()->className();
    return *dialog;
}

// The steps are not run one after another. The first editor saves the person and the editor comes
// up again for the events. Adding the event there opens the name prompt and then the natal
// question, so steps three and four run while step two is still inside its click on SBEventAdd.
// Only after both are answered does step two check the list and press OK.
TEST_F(EditorDialogsTest, APersonBornInLimaIn1950WithDaylightSavingIsStoredAsTyped)
{
    listKind(RecordKind::Persons, -1);
    QString natalQuestion;
    ModalScript script({
        // A new person: names and sex only.
        [](QWidget* window) {
            auto& editor = As<TFormItemPersona>(window);
            // The details stay hidden until the person has a record, as events need a person's id
            // to refer to.
            EXPECT_TRUE(editor.PCDetails->isHidden());
            editor.DBNombre->setText(QStringLiteral("Rosa"));
            editor.DBApellido->setText(QStringLiteral("Quispe"));
            editor.RBSexo0->setChecked(true);
            editor.SBOk->click();
        },
        // Opened again for its events: 15 March 1950, 12:30 on the clock in
        // Lima, clocks one hour ahead of the zone (-1 h).
        [](QWidget* window) {
            auto& editor = As<TFormItemPersona>(window);
            EXPECT_FALSE(editor.PCDetails->isHidden());
            EventEditPanel* panel = editor.PanelEvent;
            SelectComboItemById(1, panel->CBLugarGeo);
            // Emitted by hand because a combo box signals only a change of index; if Lima was
            // already the current entry, the panel would not hear of the choice.
            emit panel->CBLugarGeo->currentIndexChanged(panel->CBLugarGeo->currentIndex());
            panel->DateEdit->setDate(QDate(1950, 3, 15));
            panel->PickerTime->setTime(QTime(12, 30, 0));
            panel->CBDST->setChecked(true);
            // The sign matters: the value is added to the clock time, so -1 turns 12:30 into
            // 11:30.
            typeInto(panel->SEDstHr, QStringLiteral("-1"));
            typeInto(panel->SEDstMin, QStringLiteral("0"));
            // Returns only when the name prompt and the natal question, the next two steps, have
            // been answered.
            editor.SBEventAdd->click();
            // Listed, natal, in red.
            ASSERT_EQ(editor.LBEventos->count(), 1);
            EXPECT_EQ(editor.LBEventos->item(0)->foreground().color(), QColor(Qt::red));
            // The natal event is known to the editor already, before the person is saved with OK.
            EXPECT_EQ(editor.NatalEventId(), 1);
            SaveShot(&editor, QStringLiteral("person_editor"));
            editor.SBOk->click();
        },
        [](QWidget* window) {
            auto& ask = As<QInputDialog>(window);
            // This text becomes the event's Nombre, checked below.
            ask.setTextValue(QStringLiteral("Nacimiento"));
            ask.accept();
        },
        AnswerInfoBox(true, &natalQuestion),
    });
    EXPECT_TRUE(EditCurrentItem(kEditNew));
    // Shows that the box answered in the last step was the natal question and not some other
    // message.
    EXPECT_EQ(natalQuestion, refusal(103));
    // The new person becomes the current record; the table was empty, so its id is 1.
    EXPECT_EQ(GetCurrentItemId(), 1);

    const PersonaRow person = LoadPersona(1);
    EXPECT_EQ(person.Nombre, QStringLiteral("Rosa"));
    EXPECT_EQ(person.Apellido, QStringLiteral("Quispe"));
    EXPECT_EQ(person.Sexo, 0);
    EXPECT_EQ(person.Id_EventoNatal, 1);
    // No home place was chosen, which is stored as -1 and not as 0.
    EXPECT_EQ(person.Id_LugarHW_Home, -1);

    // 1899-12-30 to 1950-03-15 is 18337 days; the clock's 12:30 less the
    // hour it ran ahead is 11:30 of the zone's time: 11.5 / 24 of the day.
    const TEvento event = LoadEvento(1);
    EXPECT_EQ(event.Nombre, QStringLiteral("Nacimiento"));
    EXPECT_EQ(event.Id_Persona, 1);
    EXPECT_EQ(event.Id_LugarGeo, 1);
    // 11.5 / 24 is about 0.479167, so the expected value is about 18337.479167. The tolerance of
    // 1e-9 day is under a tenth of a millisecond.
    EXPECT_NEAR(event.DateEvento, 18337 + 11.5 / 24, 1e-9);
    EXPECT_TRUE(event.Is_DST);
    // Kept as a fraction of a day, about -0.041667, although it was typed in hours.
    EXPECT_NEAR(event.DST, -1.0 / 24, 1e-12);
    // Taken from Lima's record; the test never types a zone. It is in hours, unlike DST.
    EXPECT_EQ(event.TZ, -5.0);
    EXPECT_TRUE(event.Is_Natal);
    EXPECT_FALSE(event.Is_GMT);
    EXPECT_FALSE(event.HourUnknown);
    // Saving the person must not store the event a second time.
    EXPECT_EQ(queryInt("select count(*) from Eventos"), 1);
}

// A failed save: the editor of each kind, its data typed, OK on a database
// that refuses writes.
struct FailedSave {
    // Suffix of the test's name and text of failure messages, so unique and without spaces.
    const char* name;
    RecordKind kind;
    // The four actions take a plain QWidget and cast it themselves, so that one test body can
    // serve four dialog classes with different controls.
    std::function<void(QWidget*)> type;     // types the data
    std::function<QString(QWidget*)> typed; // reads it back
    std::function<void(QWidget*)> ok;
    std::function<void(QWidget*)> cancel;
};

void PrintTo(const FailedSave& f, std::ostream* os) { *os << f.name; }

class FailedSaveTest : public EditorDialogsTest, public ::testing::WithParamInterface<FailedSave> {};

// One script step types, presses OK, looks at what is left and then cancels. The boxes that open
// during those clicks are answered by the two following steps, nested inside the first.
TEST_P(FailedSaveTest, KeepsTheDialogAndTheTypedDataWithOneMessage)
{
    const FailedSave& f = GetParam();
    listKind(f.kind, -1);
    // Comes after SetUp has written its country and place, which a database that refuses writes
    // would not take.
    makeReadOnly();
    QStringList boxes;
    QString kept;
    bool stillOpen = false;
    // The failed save is told once (in a message box, or through the
    // program's notifier, which shows the same box), then Cancel asks before
    // the typed data go.
    const auto box = [&](QWidget* window) {
        TFormInfoRLV& info = InfoBox(window);
        // Read before the click below, which closes the box.
        const QString text = info.REHeader->toPlainText();
        // 95 is the question Cancel asks about losing the typed data. It is expected and left out,
        // so that only reports of the failure are counted.
        if (text != refusal(95))
            boxes << text;
        // OK dismisses the failure message and also says yes to the question; any other answer
        // there would leave the editor open.
        info.SBOk->click();
    };
    {
        // The box step is listed twice because an editor that reports in a message box shows two
        // boxes, the failure and the question, while one that reports through the notifier shows
        // only the question.
        ModalScript script({[&](QWidget* window) {
                                f.type(window);
                                f.ok(window);
                                // Visibility and text are recorded before Cancel, which closes the
                                // editor, and are checked once the script is done.
                                stillOpen = window->isVisible();
                                kept = f.typed(window);
                                f.cancel(window);
                            },
                            box, box},
                           2);
        // Nothing was saved, so the call reports false, as for a plain Cancel.
        EXPECT_FALSE(EditCurrentItem(kEditNew));
    }
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(kept, QStringLiteral("Grupo de estudio"));
    // The two ways of reporting are added up: exactly one message in all, neither silence nor the
    // same failure told twice.
    EXPECT_EQ(boxes.size() + notices.messages.size(), 1)
        << (boxes + notices.messages).join(" | ").toStdString();
    // The message has to give the reason, that the database is read-only.
    EXPECT_TRUE((boxes + notices.messages).join(QString()).contains(QStringLiteral("solo lectura")));
}

// Each entry types the same name into its own editor, since the test compares what is left with
// that one text.
INSTANTIATE_TEST_SUITE_P(
    Editors, FailedSaveTest,
    ::testing::Values(FailedSave{"Person", RecordKind::Persons,
                                 [](QWidget* w) {
                                     QLineEdit* name = As<TFormItemPersona>(w).DBNombre;
                                     name->setText(QStringLiteral("Grupo de estudio"));
                                     // setText does not emit textEdited, which Qt keeps for input
                                     // by the user, so it is emitted here to make the text count
                                     // as typed.
                                     emit name->textEdited(name->text());
                                 },
                                 [](QWidget* w) { return As<TFormItemPersona>(w).DBNombre->text(); },
                                 [](QWidget* w) { As<TFormItemPersona>(w).SBOk->click(); },
                                 [](QWidget* w) { As<TFormItemPersona>(w).SBCancel->click(); }},
                      FailedSave{
                          "Event", RecordKind::Events,
                          [](QWidget* w) {
                              QLineEdit* name = As<TFormItemEvento>(w).PanelEvent->NameEvent;
                              name->setText(QStringLiteral("Grupo de estudio"));
                              emit name->textEdited(name->text());
                          },
                          [](QWidget* w) { return As<TFormItemEvento>(w).PanelEvent->NameEvent->text(); },
                          [](QWidget* w) { As<TFormItemEvento>(w).SBOk->click(); },
                          [](QWidget* w) { As<TFormItemEvento>(w).SBCancel->click(); }},
                      FailedSave{"Place", RecordKind::Places,
                                 [](QWidget* w) {
                                     auto& e = As<TFormItemLugarGeo>(w);
                                     e.DBNameLugarGeo->setText(QStringLiteral("Grupo de estudio"));
                                     emit e.DBNameLugarGeo->textEdited(e.DBNameLugarGeo->text());
                                     // A place also gets its country: id 1, the Perú added by
                                     // SetUp.
                                     SelectComboItemById(1, e.CBPais);
                                 },
                                 [](QWidget* w) { return As<TFormItemLugarGeo>(w).DBNameLugarGeo->text(); },
                                 [](QWidget* w) { As<TFormItemLugarGeo>(w).SBOk->click(); },
                                 [](QWidget* w) { As<TFormItemLugarGeo>(w).SBCancel->click(); }},
                      FailedSave{"Group", RecordKind::PersonGroups,
                                 [](QWidget* w) {
                                     // Here setText alone does the typing, with no textEdited
                                     // emitted.
                                     As<TFormItem>(w).DBEditName->setText(QStringLiteral("Grupo de estudio"));
                                 },
                                 [](QWidget* w) { return As<TFormItem>(w).DBEditName->text(); },
                                 [](QWidget* w) { As<TFormItem>(w).SBOk->click(); },
                                 [](QWidget* w) { As<TFormItem>(w).SBCancel->click(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorDialogsTest, AnOpenInfoPopupClosesBeforeTheEditorOpens)
{
    listKind(RecordKind::Places, 1);
    ShowCurrentItemInfo(QPoint(10, 10), kInfoFlagPopup, nullptr);
    // An ASSERT, because without an open popup its later absence would show nothing.
    ASSERT_NE(FormInfoRLV(), nullptr);
    // Starts as true, so the test also fails if the script step never runs.
    bool popupOpen = true;
    ModalScript script({[&popupOpen](QWidget* window) {
        // Looked up while the editor is open, so the popup must have gone by then and not merely
        // after the editor closes.
        popupOpen = FormInfoRLV() != nullptr;
        As<TFormItemLugarGeo>(window).SBCancel->click();
    }});
    // Cancel without changes brings no question, so one step is enough, and the call returns
    // false.
    EXPECT_FALSE(EditCurrentItem(kEditCurrent));
    EXPECT_FALSE(popupOpen);
}

} // namespace
