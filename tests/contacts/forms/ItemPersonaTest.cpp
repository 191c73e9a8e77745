// The person editor driven through its controls: the natal link kept the
// same in the person row and the events' flags, also after Cancel and a
// delete; a changed event that is left offers to save first; addresses
// typed and emptied again are not written; OK without a name writes nothing;
// a place changed in the event part is listed for the address at once.

#include "contacts/forms/RLV_ItemPersona.h"

#include "contacts/RLV_RecordAccess.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "contacts/forms/RLV_GetLugarGeo.h"
#include "contacts/forms/RLV_ItemLugarGeo.h"

#include "tests/contacts/QtPrinters.h"
#include "tests/contacts/forms/EditorFixture.h"
#include "tests/contacts/forms/ModalScript.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputDialog>
#include <QToolButton>
#include <QtTest/QTest>

#include <functional>

namespace {

class PersonEditorTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        addLima();
        addPerson(1, QStringLiteral("Ana"));
        // Ana's events: her birth (natal) in 1970 and a trip in 1999, the
        // trip in a group.
        addEvent(1, 1, true, QStringLiteral("Nacimiento"), QStringLiteral("25569.5"));
        addEvent(2, 1, false, QStringLiteral("Viaje"), QStringLiteral("36161.25"));
        exec("insert into GruposEventos (IdGrupoEvento, Nombre) values (1, 'Viajes')");
        exec("insert into GrupoIdEvento (Id_Evento, Id_GrupoEvento) values (2, 1)");
        DM().DataSetUp.DateSort = 1; // earliest first
        editor = std::make_unique<TFormItemPersona>();
    }
    void TearDown() override
    {
        editor.reset();
        EditorTest::TearDown();
    }

    void open(int id)
    {
        editor->SetupPerson(id, id < 0 ? kEditNew : kEditCurrent);
        editor->show();
    }
    // "<id>:<Is_Natal>" of Ana's events and her natal link.
    QString natalState()
    {
        QStringList events;
        SqliteQuery q =
            db().prepare(QStringLiteral("select IdEvento, Is_Natal from Eventos order by IdEvento"));
        while (q.step())
            events << QStringLiteral("%1:%2").arg(q.getInt(0)).arg(q.getInt(1));
        return events.join(QLatin1Char(' ')) +
               QStringLiteral(" natal %1")
                   .arg(queryInt("select Id_EventoNatal from Personas where IdPersona = 1"));
    }

    std::unique_ptr<TFormItemPersona> editor;
};

TEST_F(PersonEditorTest, TheNatalLinkIsKeptInStepAtOnce)
{
    open(1);
    ASSERT_EQ(editor->LBEventos->count(), 2);
    EXPECT_EQ(editor->LBEventos->item(0)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(editor->LabelCountEventos->text(), QStringLiteral("0 : 2 [2]"));

    // The trip becomes the natal event: written at once, and Cancel (nothing
    // typed) closes without undoing it.
    editor->LBEventos->setCurrentRow(1);
    EXPECT_EQ(editor->LabelCountEventos->text(), QStringLiteral("2 : 2 [2]"));
    editor->SBEventNatal->click();
    EXPECT_EQ(natalState(), QStringLiteral("1:0 2:1 natal 2"));
    editor->SBCancel->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(natalState(), QStringLiteral("1:0 2:1 natal 2"));

    // Deleting the natal event clears the person's link at once, and the
    // event's group link with it.
    open(1);
    editor->LBEventos->setCurrentRow(1);
    ModalScript script({AnswerSummaryBox(true, nullptr)});
    editor->SBEventDel->click();
    EXPECT_EQ(natalState(), QStringLiteral("1:0 natal -1"));
    EXPECT_EQ(editor->NatalEventId(), -1);
    EXPECT_EQ(queryInt("select count(*) from GrupoIdEvento"), 0);
    EXPECT_EQ(editor->LBEventos->count(), 1);
}

TEST_F(PersonEditorTest, LeavingAChangedEventOffersToSaveIt)
{
    open(1);
    editor->LBEventos->setCurrentRow(0);
    EventEditPanel* panel = editor->PanelEvent;
    EXPECT_EQ(panel->PickerTime->time(), QTime(12, 0));
    panel->PickerTime->setTime(QTime(9, 15, 0));
    EXPECT_TRUE(editor->SBEventSave->isEnabled());

    // Another event chosen, "no" to saving: the stored one stays.
    {
        ModalScript script({AnswerSummaryBox(false, nullptr)});
        editor->LBEventos->setCurrentRow(1);
    }
    EXPECT_EQ(queryText("select DateEvento from Eventos where IdEvento = 1"), QStringLiteral("25569.5"));
    EXPECT_EQ(panel->eventRecord().IdEvento, 2);

    // Typing in the name filter after a change asks too; "yes" saves it.
    panel->PickerTime->setTime(QTime(7, 30, 0));
    {
        ModalScript script({AnswerSummaryBox(true, nullptr)});
        editor->EditFilterEvento->setText(QStringLiteral("VIA"));
        emit editor->EditFilterEvento->textEdited(editor->EditFilterEvento->text());
    }
    EXPECT_EQ(queryText("select DateEvento from Eventos where IdEvento = 2"), QStringLiteral("36161.3125"));
    ASSERT_EQ(editor->LBEventos->count(), 1);
    EXPECT_EQ(editor->LBEventos->currentRow(), 0);
    EXPECT_FALSE(editor->SBEventSave->isEnabled());
}

TEST_F(PersonEditorTest, AddressesAreWrittenOnlyWhenTheyHoldSomething)
{
    open(1);
    // OK without a name writes nothing and keeps the dialog.
    editor->DBNombre->clear();
    QString message;
    {
        ModalScript script({AnswerInfoBox(true, &message)});
        editor->SBOk->click();
    }
    EXPECT_EQ(message, refusal(94));
    EXPECT_TRUE(editor->isVisible());
    editor->DBNombre->setText(QStringLiteral("Ana"));

    // Home typed and emptied again; work at Lima with a telephone.
    editor->EditDir->setText(QStringLiteral("Jr. Junín 123"));
    emit editor->EditDir->textEdited(editor->EditDir->text());
    editor->EditDir->clear();
    emit editor->EditDir->textEdited(QString());
    editor->RBWork->setChecked(true);
    EXPECT_TRUE(editor->EditDir->text().isEmpty());
    SelectComboItemById(1, editor->CBLugarGeoHW);
    editor->EditTel->setText(QStringLiteral("01 555 0100"));
    emit editor->EditTel->textEdited(editor->EditTel->text());
    editor->PCDetails->setCurrentIndex(1);
    SaveShot(editor.get(), QStringLiteral("person_other_data"));
    editor->RBHome->setChecked(true);
    EXPECT_TRUE(editor->EditTel->text().isEmpty());
    editor->SBOk->click();
    EXPECT_FALSE(editor->isVisible());

    const PersonaRow person = LoadPersona(1);
    EXPECT_EQ(person.Id_LugarHW_Home, -1);
    ASSERT_GE(person.Id_LugarHW_Work, 0);
    const TLugarHW work = LoadLugarHW(person.Id_LugarHW_Work);
    EXPECT_EQ(work.Tel, QStringLiteral("01 555 0100"));
    EXPECT_EQ(work.Id_LugarGeo, 1);
    EXPECT_EQ(work.Id_Persona, 1);
    EXPECT_EQ(queryInt("select count(*) from LugaresHW"), 1);
    EXPECT_EQ(person.Id_EventoNatal, 1);
}

// Each choice of an event in the list runs once, also a click on the
// entry already chosen and a choice made with the keyboard: a changed event
// shown is offered for saving (Cancel gives it up), then the chosen event
// is shown as stored.
TEST_F(PersonEditorTest, EveryChoiceInTheEventListOffersTheChangeOnce)
{
    open(1);
    QListWidget* list = editor->LBEventos;
    EventEditPanel* panel = editor->PanelEvent;
    const auto click = [list](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    };
    click(0);
    ASSERT_EQ(panel->eventRecord().IdEvento, 1);
    struct Case {
        const char* what;
        std::function<void()> choose;
        int shown; // the event shown afterwards
    };
    const Case cases[] = {
        {"the chosen entry clicked again", [&] { click(0); }, 1},
        {"the next entry by the keyboard", [&] { QTest::keyClick(list, Qt::Key_Down); }, 2},
        {"another entry clicked", [&] { click(0); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel->PickerTime->setTime(QTime(9, 15, 0));
        ASSERT_TRUE(panel->eventRecord().Modified);
        {
            ModalScript script({AnswerSummaryBox(false, nullptr)});
            c.choose();
            EXPECT_EQ(script.done(), 1u) << "asked once";
        }
        EXPECT_EQ(panel->eventRecord().IdEvento, c.shown);
        EXPECT_FALSE(panel->eventRecord().Modified) << "shown as stored";
        EXPECT_EQ(panel->PickerTime->time(), c.shown == 1 ? QTime(12, 0) : QTime(6, 0));
    }
    EXPECT_EQ(queryText("select DateEvento from Eventos where IdEvento = 1"), QStringLiteral("25569.5"));
}

// A change that cannot be saved when the user leaves it stays shown with its
// entry chosen (the failure shown once), and OK keeps the dialog open.
TEST_F(PersonEditorTest, AChangeThatCannotBeSavedStaysShown)
{
    open(1);
    QListWidget* list = editor->LBEventos;
    EventEditPanel* panel = editor->PanelEvent;
    list->setCurrentRow(0);
    panel->PickerTime->setTime(QTime(9, 15, 0));
    makeReadOnly();
    {
        ModalScript script({AnswerSummaryBox(true, nullptr), AnswerInfoBox(true)});
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    }
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(panel->eventRecord().IdEvento, 1);
    EXPECT_EQ(panel->PickerTime->time(), QTime(9, 15));
    EXPECT_TRUE(editor->SBEventSave->isEnabled());
    {
        ModalScript script({AnswerSummaryBox(true, nullptr), AnswerInfoBox(true)});
        editor->SBOk->click();
    }
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(panel->PickerTime->time(), QTime(9, 15));
}

// An event added or saved whose name the event-name filter hides is listed,
// chosen and shown all the same (the natal question after an add asks about
// it), and stays so while the list is redrawn; typing in the filter again
// narrows the list as usual.
TEST_F(PersonEditorTest, AnEventAddedOrSavedBehindTheNameFilterIsChosenAndShown)
{
    addPerson(2, QStringLiteral("Luis"));
    addEvent(3, 2, false, QStringLiteral("Viaje"), QStringLiteral("36161.25"));
    open(2);
    QListWidget* list = editor->LBEventos;
    EventEditPanel* panel = editor->PanelEvent;
    QTest::keyClicks(editor->EditFilterEvento, QStringLiteral("VIA"));
    ASSERT_EQ(list->count(), 1);
    const auto chosenName = [&] {
        const int row = list->currentRow();
        return row < 0 ? QString() : list->item(row)->text().section(QStringLiteral("\t: "), 1);
    };

    // Luis has no natal event: the question comes with "Boda" shown.
    QString askedAbout;
    {
        ModalScript script({[](QWidget* window) {
                                auto* ask = qobject_cast<QInputDialog*>(window);
                                ASSERT_NE(ask, nullptr) << window->metaObject()->className();
                                ask->setTextValue(QStringLiteral("Boda"));
                                ask->accept();
                            },
                            [&](QWidget* window) {
                                askedAbout = panel->eventRecord().Nombre;
                                InfoBox(window).SBOk->click();
                            }});
        editor->SBEventAdd->click();
    }
    const int boda = queryInt("select IdEvento from Eventos where Nombre = 'Boda'");
    EXPECT_EQ(askedAbout, QStringLiteral("Boda"));
    EXPECT_EQ(editor->NatalEventId(), boda);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(chosenName(), QStringLiteral("Boda"));
    EXPECT_EQ(panel->eventRecord().IdEvento, boda);
    EXPECT_EQ(panel->NameEvent->text(), QStringLiteral("Boda"));
    EXPECT_TRUE(editor->SBEventDel->isEnabled());
    EXPECT_EQ(editor->LabelCountEventos->text().section(QLatin1Char(' '), 2), QStringLiteral("2 [2]"));

    // Saved under another name the filter hides, then redrawn by the sort
    // buttons and by "natal": still listed and chosen.
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"saved",
         [&] {
             QTest::keyClicks(panel->NameEvent, QStringLiteral(" civil"));
             ASSERT_TRUE(editor->SBEventSave->isEnabled());
             ModalScript script({AnswerSummaryBox(true, nullptr)});
             editor->SBEventSave->click();
         }},
        {"sorted", [&] { editor->SBAsc->click(); }},
        {"made natal", [&] { editor->SBEventNatal->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(chosenName(), QStringLiteral("Boda civil"));
        EXPECT_EQ(panel->eventRecord().IdEvento, boda);
        EXPECT_TRUE(editor->SBEventDel->isEnabled());
    }
    EXPECT_EQ(queryText("select Nombre from Eventos where IdEvento = 3"), QStringLiteral("Viaje"));
    EXPECT_EQ(LoadEvento(boda).Nombre, QStringLiteral("Boda civil"));

    // The filter typed again hides it.
    QTest::keyClick(editor->EditFilterEvento, Qt::Key_J);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_EQ(panel->eventRecord().IdEvento, -1);
}

// An event typed into the blank new event (not added), or a listed event
// changed and then freed, is not dropped without a word: choosing a listed
// event, typing in the event filter, OK and Cancel each ask first, and "no"
// keeps it shown as typed, with the list and its filter as they were.
TEST_F(PersonEditorTest, ATypedNewEventIsNotDroppedWithoutAWord)
{
    QListWidget* list = editor->LBEventos;
    EventEditPanel* panel = editor->PanelEvent;
    struct Start {
        const char* what;
        std::function<void()> type;
    };
    const Start starts[] = {
        {"typed into the blank new event", [&] { panel->PickerTime->setTime(QTime(9, 15, 0)); }},
        {"a listed event changed and freed",
         [&] {
             list->setCurrentRow(1);
             panel->PickerTime->setTime(QTime(9, 15, 0));
             editor->SBEventFree->click();
         }},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.what);
        open(1);
        start.type();
        ASSERT_EQ(panel->eventRecord().IdEvento, -1);
        struct Case {
            const char* what;
            std::function<void()> leave;
        };
        const Case cases[] = {
            {"a listed event chosen",
             [&] {
                 QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                   list->visualItemRect(list->item(1)).center());
             }},
            {"the filter typed", [&] { QTest::keyClick(editor->EditFilterEvento, Qt::Key_N); }},
            {"OK", [&] { editor->SBOk->click(); }},
            {"Cancel", [&] { editor->SBCancel->click(); }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            QString question;
            {
                ModalScript script({AnswerInfoBox(false, &question)});
                c.leave();
            }
            EXPECT_EQ(question, refusal(95));
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(panel->eventRecord().IdEvento, -1);
            EXPECT_EQ(panel->PickerTime->time(), QTime(9, 15));
            EXPECT_EQ(list->count(), 2);
            EXPECT_EQ(list->currentRow(), -1);
            EXPECT_EQ(editor->EditFilterEvento->text(), QString());
        }
        // The focus coming back to the list (its window active again after the
        // question) chooses no entry by itself, and so asks nothing.
        QFocusEvent focusBack(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(list, &focusBack);
        EXPECT_EQ(list->currentRow(), -1);
        EXPECT_EQ(panel->PickerTime->time(), QTime(9, 15));
        // Redrawn, the list is not narrowed by a filter the user kept out.
        editor->SBDesc->click();
        EXPECT_EQ(list->count(), 2);
        // "Yes" gives it up: OK closes and writes no event.
        {
            ModalScript script({AnswerInfoBox(true)});
            editor->SBOk->click();
        }
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(queryInt("select count(*) from Eventos"), 2);
        EXPECT_EQ(queryText("select DateEvento from Eventos where IdEvento = 2"), QStringLiteral("36161.25"));
    }
}

// An add that adds nothing (its name question cancelled, or the write
// refused) leaves the event shown with the name typed for it, in the name
// field as in what a save would write.
TEST_F(PersonEditorTest, AnAddThatAddsNothingKeepsTheNameTyped)
{
    open(1);
    EventEditPanel* panel = editor->PanelEvent;
    editor->LBEventos->setCurrentRow(1);
    QTest::keyClicks(panel->NameEvent, QStringLiteral(" largo"));
    const auto question = [panel](const QString& answer) {
        return [panel, answer](QWidget* window) {
            auto* ask = qobject_cast<QInputDialog*>(window);
            ASSERT_NE(ask, nullptr) << window->metaObject()->className();
            EXPECT_TRUE(panel->NameEvent->text().isEmpty()) << "emptied while it asks";
            if (answer.isEmpty()) {
                ask->reject();
            } else {
                ask->setTextValue(answer);
                ask->accept();
            }
        };
    };
    struct Case {
        const char* what;
        QString answer;
        bool readOnly;
    };
    const Case cases[] = {
        {"the name question cancelled", QString(), false},
        {"the write refused", QStringLiteral("Boda"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.readOnly)
            makeReadOnly();
        {
            ModalScript script({question(c.answer)});
            editor->SBEventAdd->click();
        }
        EXPECT_EQ(notices.messages.size(), c.readOnly ? 1 : 0) << "a refused write is told";
        EXPECT_EQ(panel->NameEvent->text(), QStringLiteral("Viaje largo"));
        EXPECT_EQ(panel->eventRecord().Nombre, QStringLiteral("Viaje largo"));
        EXPECT_EQ(panel->eventRecord().IdEvento, 2);
        EXPECT_TRUE(editor->SBEventSave->isEnabled());
        EXPECT_EQ(editor->LBEventos->count(), 2);
    }
    EXPECT_EQ(queryInt("select count(*) from Eventos"), 2);
}

// Typing a description counts its characters in the person editor's label.
TEST_F(PersonEditorTest, TheDescriptionLabelCountsWhatIsTyped)
{
    open(1);
    editor->LBEventos->setCurrentRow(0);
    QTest::keyClicks(editor->PanelEvent->DescEvent, QStringLiteral("abc"));
    EXPECT_EQ(editor->PanelEvent->LabelDesc->text(), QString::fromUtf8("Observación: 3"));
}

// A place added, renamed, imported or moved to another country in the event
// part is in the address's place list at once (as in the event part's own),
// the address's country still narrowing it, and the address's and the
// event's places still chosen (also a place moved out of the country shown).
TEST_F(PersonEditorTest, PlacesChangedInTheEventPartReachTheAddressAtOnce)
{
    addCountry(2, QStringLiteral("Ecuador"));
    addPlace(2, 2, QStringLiteral("Quito"), -5, -0.22, 78.5);
    const QString lgv = docs.path(QStringLiteral("lugares.lgv"));
    BuildPlacesDbFile(lgv, [](SqliteDb& places) {
        places.exec(QString::fromUtf8(
            "insert into Paises (IdPais, Nombre) values (10, 'Perú');"
            "insert into LugaresGeo (IdLugarGeo, Id_Pais, Nombre, Is_DST, TZ, Lat, Lon, DescLugarGeo) "
            "values (9, 10, 'Arequipa', 0, '-5', '-16.4', '71.53', '');"));
    });
    struct ChooserScope {
        FileChooser previous;
        ~ChooserScope() { SetContactsFileChooser(previous); }
    } chooser{SetContactsFileChooser([lgv](QWidget*, const FileDialogRequest&) { return lgv; })};
    const auto placeEditor = [](const std::function<void(TFormItemLugarGeo&)>& type) {
        return [type](QWidget* window) {
            auto* editor = qobject_cast<TFormItemLugarGeo*>(window);
            ASSERT_NE(editor, nullptr) << window->metaObject()->className();
            type(*editor);
            editor->SBOk->click();
        };
    };
    const QString peru = QString::fromUtf8("Perú");

    open(1);
    // Ana's home: Lima, chosen among the places of Perú.
    editor->CBPaisHW->setCurrentIndex(editor->CBPaisHW->findText(peru));
    SelectComboItemById(1, editor->CBLugarGeoHW);
    ASSERT_EQ(editor->CBLugarGeoHW->findText(QStringLiteral("Quito")), -1);
    EventEditPanel* panel = editor->PanelEvent;

    struct Case {
        const char* what;
        std::function<void()> before;
        QToolButton* button;
        std::vector<ModalScript::Step> steps;
        QString listed;
    };
    const Case cases[] = {
        {"added",
         [] {},
         panel->SBLGAdd,
         {placeEditor([](TFormItemLugarGeo& place) {
             place.DBNameLugarGeo->setText(QStringLiteral("Cusco"));
             SelectComboItemById(1, place.CBPais);
             typeInto(place.SELatG, QStringLiteral("13"));
             typeInto(place.SELonG, QStringLiteral("71"));
         })},
         QStringLiteral("Cusco")},
        {"renamed",
         [&] {
             // Ana's birth, in Lima; the new event shown took the place
             // added, which is given up.
             ModalScript script({AnswerInfoBox(true)});
             editor->LBEventos->setCurrentRow(0);
         },
         panel->SBLGEdit,
         {placeEditor([](TFormItemLugarGeo& place) {
             place.DBNameLugarGeo->setText(QStringLiteral("Lima Metropolitana"));
         })},
         QStringLiteral("Lima Metropolitana")},
        {"imported",
         [] {},
         panel->SBLGImport,
         {[](QWidget* window) {
              auto* import = qobject_cast<TFormImportLugarGeo*>(window);
              ASSERT_NE(import, nullptr) << window->metaObject()->className();
              import->SBSelectAll->click();
              import->SBOk->click();
          },
          AnswerInfoBox(true)},
         QStringLiteral("Arequipa")},
        {"moved to another country",
         [&] { panel->CBPais->setCurrentIndex(panel->CBPais->findText(peru)); },
         panel->SBLGEdit,
         {placeEditor([](TFormItemLugarGeo& place) { SelectComboItemById(2, place.CBPais); })},
         QStringLiteral("Lima Metropolitana")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        {
            ModalScript script(c.steps);
            c.button->click();
        }
        EXPECT_GE(editor->CBLugarGeoHW->findText(c.listed), 0);
        EXPECT_GE(panel->CBLugarGeo->findText(c.listed), 0);
        EXPECT_EQ(SelectedComboItemId(editor->CBLugarGeoHW), 1);
        EXPECT_EQ(editor->CBPaisHW->currentText(), peru);
        EXPECT_EQ(editor->CBLugarGeoHW->findText(QStringLiteral("Quito")), -1);
        EXPECT_GE(panel->eventRecord().Id_LugarGeo, 0);
        EXPECT_EQ(SelectedComboItemId(panel->CBLugarGeo), panel->eventRecord().Id_LugarGeo);
    }
    EXPECT_EQ(editor->CBLugarGeoHW->currentText(), QStringLiteral("Lima Metropolitana"));
    EXPECT_EQ(editor->CBLugarGeoHW->findText(QStringLiteral("Lima")), -1);

    // Typed after all that, the address keeps its place, and so does the
    // event when its date changes.
    QTest::keyClicks(editor->EditTel, QStringLiteral("01 555 0100"));
    panel->PickerTime->setTime(QTime(9, 15, 0));
    EXPECT_EQ(panel->eventRecord().Id_LugarGeo, 1);
    {
        ModalScript script({AnswerSummaryBox(false, nullptr)});
        editor->SBOk->click();
    }
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(LoadLugarHW(LoadPersona(1).Id_LugarHW_Home).Id_LugarGeo, 1);
}

} // namespace
