// The person editor driven through its controls: the natal link kept the
// same in the person row and the events' flags, also after Cancel and a
// delete; a changed event that is left offers to save first; addresses
// typed and emptied again are not written; OK without a name writes nothing.

#include "contacts/forms/RLV_ItemPersona.h"

#include "contacts/RLV_RecordAccess.h"

#include "tests/contacts/QtPrinters.h"
#include "tests/contacts/forms/EditorFixture.h"
#include "tests/contacts/forms/ModalScript.h"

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
        exec(
            "insert into Eventos (IdEvento, Id_LugarGeo, Id_Persona, Is_Natal, Nombre, Is_GMT, Is_AC, Is_UT, "
            "Is_MS, Is_Hora, Is_DST, DateEvento, DST, DescEvento) values "
            "(1, 1, 1, 1, 'Nacimiento', 0, 1, 1, 0, 1, 0, '25569.5', '0', ''),"
            "(2, 1, 1, 0, 'Viaje', 0, 1, 1, 0, 1, 0, '36161.25', '0', '')");
        exec("update Personas set Id_EventoNatal = 1 where IdPersona = 1");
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

} // namespace
