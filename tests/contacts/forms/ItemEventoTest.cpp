// The event editor driven through its controls: OK refused without a name,
// the "no person" entry, an event without its hour stored at noon, and an
// edited natal event that stays natal and keeps its person. Also the place
// lists of the event and person editors.

#include "contacts/forms/RLV_ItemEvento.h"
#include "contacts/forms/RLV_ItemPersona.h"

#include "contacts/RLV_ItemEditors.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/forms/RLV_DialogHelpers.h"

#include "tests/contacts/QtPrinters.h"
#include "tests/contacts/forms/EditorFixture.h"
#include "tests/contacts/forms/ModalScript.h"

#include <QtTest/QTest>

namespace {

class EventEditorTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        addLima();
        addPerson(1, QStringLiteral("Ana"));
        addPerson(2, QStringLiteral("Luis"));
        DM().PersonSlotIds[0] = 2; // Luis in slot A
        // Ana's natal event: 2001-03-01 (day 36951) 15:00 in Lima.
        exec(
            "insert into Eventos (IdEvento, Id_LugarGeo, Id_Persona, Is_Natal, Nombre, Is_GMT, Is_AC, Is_UT, "
            "Is_MS, Is_Hora, Is_DST, DateEvento, DST, DescEvento) "
            "values (1, 1, 1, 1, 'Nacimiento', 0, 1, 1, 0, 1, 0, '36951.625', '0', '')");
        exec("update Personas set Id_EventoNatal = 1 where IdPersona = 1");
    }

    static QStringList entries(const QComboBox* combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }
};

TEST_F(EventEditorTest, ANewEventNeedsANameAndMayHaveNoPersonAndNoHour)
{
    TFormItemEvento editor;
    editor.SetupEvent(-1, kEditNew);
    editor.show();
    EventEditPanel* panel = editor.PanelEvent;
    EXPECT_FALSE(panel->SBGruposEvento->isEnabled()); // no groups before it is saved
    EXPECT_EQ(
        entries(editor.CBPersonAsociated),
        (QStringList{QStringLiteral("        ") + GetLangTextContacts(48), QStringLiteral(" [ A ]  Luis ")}));
    EXPECT_EQ(editor.CBPersonAsociated->currentIndex(), 0);

    QString message;
    {
        ModalScript script({AnswerInfoBox(true, &message)});
        editor.SBOk->click();
    }
    EXPECT_EQ(message, refusal(94));
    EXPECT_TRUE(editor.isVisible());

    panel->NameEvent->setText(QStringLiteral("Viaje"));
    emit panel->NameEvent->textEdited(panel->NameEvent->text());
    panel->DateEdit->setDate(QDate(1890, 7, 4));
    panel->PickerTime->setTime(QTime(18, 45, 0));
    panel->CBViewDateHour->setChecked(false);
    EXPECT_TRUE(panel->PanelTime->isHidden());
    editor.SBOk->click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.SavedId(), 2);

    // 1890-07-04 is day -3466; without its hour it is stored at noon, the
    // half day counted away from zero.
    EXPECT_EQ(
        queryText("select DateEvento || '|' || Is_Hora || '|' || Id_Persona from Eventos where IdEvento = 2"),
        QStringLiteral("-3466.5|0|-1"));
    const TEvento stored = LoadEvento(2);
    EXPECT_TRUE(stored.HourUnknown);
    EXPECT_EQ(stored.Nombre, QStringLiteral("Viaje"));
}

TEST_F(EventEditorTest, AnEditedNatalEventStaysNatalWithItsPerson)
{
    TFormItemEvento editor;
    editor.SetupEvent(1, kEditCurrent);
    editor.show();
    EXPECT_EQ(editor.CBPersonAsociated->currentText(), QStringLiteral("        Ana "));
    EXPECT_TRUE(editor.PanelEvent->SBGruposEvento->isEnabled());
    EXPECT_EQ(editor.PanelEvent->PickerTime->time(), QTime(15, 0));
    editor.PanelEvent->PickerTime->setTime(QTime(16, 10, 0));
    SaveShot(&editor, QStringLiteral("event_editor"));
    editor.SBOk->click();
    EXPECT_FALSE(editor.isVisible());
    const TEvento stored = LoadEvento(1);
    EXPECT_TRUE(stored.Is_Natal);
    EXPECT_EQ(stored.Id_Persona, 1);
    EXPECT_NEAR(stored.DateEvento, 36951 + (16 + 10 / 60.0) / 24, 1e-9);
    EXPECT_EQ(queryInt("select count(*) from Eventos"), 1);
}

// The event editor's description label keeps its caption while the user types.
TEST_F(EventEditorTest, TheDescriptionLabelKeepsItsCaption)
{
    TFormItemEvento editor;
    editor.SetupEvent(1, kEditCurrent);
    editor.show();
    QTest::keyClicks(editor.PanelEvent->DescEvent, QStringLiteral("abc"));
    EXPECT_EQ(editor.PanelEvent->LabelDesc->text(), GetLangTextContacts(45) + QLatin1Char(':'));
    EXPECT_TRUE(editor.PanelEvent->eventRecord().Modified);
}

} // namespace

// Two places of one name in the place lists of both editors, however narrow
// the list: each entry shows where it is (country · region) after its name.
TEST_F(EventEditorTest, ThePlaceListsOfBothEditorsSayWhereEachPlaceIs)
{
    addCountry(2, QStringLiteral("Estados Unidos"));
    addCountry(3, QString::fromUtf8("Canadá"));
    addPlace(2, 2, QStringLiteral("Springfield"), -6, 39.8, 89.6);
    addPlace(3, 3, QStringLiteral("Springfield"), -4, 45.3, 65.5);
    exec("update LugaresGeo set DescLugarGeo = 'Illinois' where IdLugarGeo = 2");
    exec("update LugaresGeo set DescLugarGeo = 'New Brunswick' where IdLugarGeo = 3");
    TFormItemEvento events;
    events.SetupEvent(-1, kEditNew);
    events.show();
    TFormItemPersona persons;
    persons.SetupPerson(-1, kEditNew);
    persons.show();
    for (QComboBox* combo :
         {events.PanelEvent->CBLugarGeo, persons.PanelEvent->CBLugarGeo, persons.CBLugarGeoHW}) {
        SCOPED_TRACE(combo->window()->objectName().toStdString() + " " + combo->objectName().toStdString());
        combo->setFixedWidth(110);
        combo->showPopup();
        QCoreApplication::processEvents();
        const QImage list = combo->view()->grab().toImage();
        int springfields = 0;
        for (int row = 0; row < combo->count(); ++row) {
            if (combo->itemText(row) != QStringLiteral("Springfield"))
                continue;
            ++springfields;
            // Grey text (the entry's own is dark blue) right of the name.
            const QRect entry = combo->view()->visualRect(combo->model()->index(row, 0));
            const int nameEnd =
                entry.left() + combo->view()->fontMetrics().horizontalAdvance(combo->itemText(row));
            int grey = 0;
            for (int y = entry.top(); y <= entry.bottom(); ++y) {
                for (int x = nameEnd; x < std::min(entry.right(), list.width()); ++x) {
                    const QColor c = list.pixelColor(x, y);
                    const int spread =
                        std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
                    grey += spread <= 8 && c.green() > 60 && c.green() < 220;
                }
            }
            EXPECT_GT(grey, 40) << combo->itemData(row, kPlaceWhereRole).toString().toStdString();
        }
        EXPECT_EQ(springfields, 2);
        combo->hidePopup();
    }
}
