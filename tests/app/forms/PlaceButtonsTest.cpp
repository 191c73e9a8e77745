// The place panel's buttons and the place and country combos kept up to
// date after every editor that can add or change places.

#include "app/MainAreas.h"
#include "contacts/RLV_ItemEditors.h"
#include "contacts/RLV_RecordKinds.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_Info.h"
#include "contacts/forms/RLV_ItemLugarGeo.h"
#include "tests/app/AppFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

using PlaceButtonsTest = ProgramTest;

// Answers the place editor the click opens: a name typed, then OK.
void answerPlaceEditor(const QString& name, int* seenLonDegrees = nullptr)
{
    QTimer::singleShot(0, [name, seenLonDegrees] {
        auto* editor = qobject_cast<TFormItemLugarGeo*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        if (seenLonDegrees)
            *seenLonDegrees = editor->SELonG->value();
        editor->DBNameLugarGeo->setText(name);
        if (editor->CBPais->currentIndex() < 0)
            editor->CBPais->setCurrentIndex(editor->CBPais->findText(QStringLiteral("Italia")));
        editor->ChangePlaceControls();
        editor->accept();
        if (editor->isVisible()) {
            ADD_FAILURE() << "the place editor refused OK";
            editor->done(QDialog::Rejected);
        }
    });
}

bool comboHolds(const QComboBox* combo, const QString& text) { return combo->findText(text) >= 0; }

} // namespace

TEST_F(PlaceButtonsTest, ThePlaceButtonsAddAndEditAPlaceAndTheSlotTakesIt)
{
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    SaveItemName(-1, RecordKind::Countries, QStringLiteral("Italia"));
    Ui::PlacePanel& p = controls(main().placePanel());
    // The new place starts from the coordinates the panel shows.
    p.SELonDegFM->setValue(12);
    int seen = -1;
    answerPlaceEditor(QStringLiteral("Roma"), &seen);
    p.SBLGAddFM->click();
    EXPECT_EQ(seen, 12);
    EXPECT_TRUE(comboHolds(p.CBLugarGeoFM, QStringLiteral("Roma")));
    EXPECT_EQ(p.CBLugarGeoFM->currentText(), QStringLiteral("Roma"));
    EXPECT_EQ(DMRdx().EventSlots[0]->Place.Nombre, QStringLiteral("Roma"));
    EXPECT_TRUE(p.SBLGEditFM->isEnabled());

    // The selected place renamed: the combo and the slot show the new name.
    answerPlaceEditor(QStringLiteral("Roma Capitale"));
    p.SBLGEditFM->click();
    EXPECT_EQ(p.CBLugarGeoFM->currentText(), QStringLiteral("Roma Capitale"));
    EXPECT_FALSE(comboHolds(p.CBLugarGeoFM, QStringLiteral("Roma")));
}

TEST_F(PlaceButtonsTest, ThePlaceCombosAreRefilledWhenARecordEditorCloses)
{
    Ui::PlacePanel& p = controls(main().placePanel());
    // A person editor whose event editor added a place and a country.
    ItemEditors editors;
    editors.Person = [](int, int) -> std::optional<int> {
        const int country = SaveItemName(-1, RecordKind::Countries, QStringLiteral("Italia"));
        TLugarGeo place;
        place.Nombre = QStringLiteral("Napoli");
        place.Id_Pais = country;
        SaveLugarGeo(place);
        PersonaRow person;
        person.Nombre = QStringLiteral("Lia");
        return SavePersona(person);
    };
    const ItemEditors before = SetItemEditors(editors);
    ASSERT_FALSE(comboHolds(p.CBLugarGeoFM, QStringLiteral("Napoli")));
    main().areas().records->ActionItemAddExecute();
    SetItemEditors(before);
    EXPECT_TRUE(comboHolds(p.CBLugarGeoFM, QStringLiteral("Napoli")));
    EXPECT_TRUE(comboHolds(p.CBPaisFM, QStringLiteral("Italia")));
}

// The place editor of the add-place button starts from the panel's
// coordinates; that is nothing typed: Cancel closes it without a question
// and adds no place.
TEST_F(PlaceButtonsTest, CancelOfANewPlaceWithNothingTypedAsksNothing)
{
    Ui::PlacePanel& p = controls(main().placePanel());
    p.SELonDegFM->setValue(12);
    bool asked = false;
    QTimer::singleShot(0, [&asked] {
        auto* editor = qobject_cast<TFormItemLugarGeo*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->SELonG->value(), 12);
        QTimer::singleShot(0, [&asked] {
            if (auto* box = qobject_cast<TFormInfoRLV*>(QApplication::activeModalWidget())) {
                asked = true;
                box->SBOk->click();
            }
        });
        editor->SBCancel->click();
    });
    const int places = p.CBLugarGeoFM->count();
    p.SBLGAddFM->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(asked);
    EXPECT_EQ(p.CBLugarGeoFM->count(), places);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// With a country chosen and a city search typed in the panel, the place the
// add or edit button returns is listed and chosen, and the slot takes it,
// whatever the search held.
TEST_F(PlaceButtonsTest, APlaceAddedOrEditedIsChosenWhateverTheSearchHolds)
{
    main().show();
    main().areas().eventSlots->LoadEventIntoSlot(addPersonBornAt({1990, 5, 15, 10, 30, 0, 0}));
    SaveItemName(-1, RecordKind::Countries, QStringLiteral("Italia"));
    SaveItemName(-1, RecordKind::Countries, QStringLiteral("Grecia"));
    main().areas().events->RefillPlaceCombos();
    Ui::PlacePanel& p = controls(main().placePanel());
    // A country chosen and a search typed in the panel.
    const auto narrow = [&p](const QString& country, const QString& search) {
        p.CBPaisFM->setCurrentIndex(p.CBPaisFM->findText(country));
        emit p.CBPaisFM->activated(p.CBPaisFM->currentIndex());
        p.CBLugarGeoFM->hidePopup();
        p.EditSearchCityFM->setFocus();
        p.EditSearchCityFM->clear();
        QTest::keyClicks(p.EditSearchCityFM, search);
    };

    // Grecia chosen, "Ate" searched: no place of the file is listed.
    narrow(QStringLiteral("Grecia"), QStringLiteral("Ate"));
    answerPlaceEditor(QStringLiteral("Roma"));
    QTest::mouseClick(p.SBLGAddFM, Qt::LeftButton);
    EXPECT_EQ(p.CBLugarGeoFM->currentText(), QStringLiteral("Roma"));
    EXPECT_EQ(DMRdx().EventSlots[0]->Place.Nombre, QStringLiteral("Roma"));
    EXPECT_TRUE(p.SBLGEditFM->isEnabled());

    // Italia chosen and "Ro" searched: Roma, the slot's place, is listed
    // and chosen; renamed, the search no longer finds it.
    narrow(QStringLiteral("Italia"), QStringLiteral("Ro"));
    ASSERT_EQ(p.CBLugarGeoFM->currentText(), QStringLiteral("Roma"));
    answerPlaceEditor(QStringLiteral("Urbe"));
    QTest::mouseClick(p.SBLGEditFM, Qt::LeftButton);
    EXPECT_EQ(p.CBLugarGeoFM->currentText(), QStringLiteral("Urbe"));
    EXPECT_EQ(DMRdx().EventSlots[0]->Place.Nombre, QStringLiteral("Urbe"));
}
