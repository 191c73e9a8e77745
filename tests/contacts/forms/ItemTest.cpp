// The editor of countries and groups: names already used (in any letter
// case) and empty names refused, a row renamed to its own name, and Cancel
// or Escape after typing asking before the name is thrown away.

#include "contacts/forms/RLV_Item.h"

#include "contacts/RLV_ItemEditors.h"
#include "contacts/RLV_RecordAccess.h"

#include "tests/contacts/QtPrinters.h"
#include "tests/contacts/forms/EditorFixture.h"
#include "tests/contacts/forms/InfoBoxDriver.h"
#include "tests/contacts/forms/ModalScript.h"

namespace {

// Runs each test body once per kind of record, over two saved names. The tests reach those rows by
// number: "Música" is saved first and is row 1, "Amigos" is row 2, so changing the order in SetUp
// breaks them.
class NameEditorTest : public EditorTest, public ::testing::WithParamInterface<RecordKind> {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        kind = GetParam();
        SaveItemName(-1, kind, QString::fromUtf8("Música"));
        SaveItemName(-1, kind, QStringLiteral("Amigos"));
    }
    // Counts straight from the table of the kind under test, so a refused name that was stored
    // anyway would show.
    int rows()
    {
        return queryInt(kind == RecordKind::Countries      ? "select count(*) from Paises"
                        : kind == RecordKind::PersonGroups ? "select count(*) from GruposPersonas"
                                                           : "select count(*) from GruposEventos");
    }
    RecordKind kind = RecordKind::Countries;
};

TEST_P(NameEditorTest, RefusesEmptyAndUsedNamesAndKeepsItsOwn)
{
    TFormItem editor;
    editor.SetupItem(-1, kind, kEditNew);
    editor.show();
    // Blanks alone count as an empty name (text 94). "MÚSICA" differs from the saved "Música" in
    // an accented letter too, so a comparison that folds only ASCII letters would let it through.
    for (const auto& [name, text] :
         {std::pair{"  ", 94}, std::pair{"MÚSICA", 125}, std::pair{"amigos", 125}}) {
        editor.DBEditName->setText(QString::fromUtf8(name));
        QString message;
        // Must exist before the click: the click returns only after the box has closed, so the
        // answer has to come from the script's timer.
        ModalScript script({AnswerInfoBox(true, &message)});
        editor.SBOk->click();
        EXPECT_EQ(message, refusal(text)) << name;
        EXPECT_TRUE(editor.isVisible()) << name;
    }
    EXPECT_EQ(rows(), 2);
    editor.DBEditName->setText(QStringLiteral("Vecinos"));
    editor.SBOk->click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(GetItemData(editor.SavedId(), kind).Nombre, QStringLiteral("Vecinos"));

    // The row keeps its own name in other letters.
    TFormItem again;
    again.SetupItem(2, kind, kEditCurrent);
    EXPECT_EQ(again.DBEditName->text(), QStringLiteral("Amigos"));
    again.DBEditName->setText(QStringLiteral("AMIGOS"));
    again.SBOk->click();
    EXPECT_EQ(again.SavedId(), 2);
    EXPECT_EQ(GetItemData(2, kind).Nombre, QStringLiteral("AMIGOS"));
    // The two rows of SetUp plus "Vecinos"; the renaming changed row 2 in place.
    EXPECT_EQ(rows(), 3);
}

TEST_P(NameEditorTest, CancelAndEscapeAskBeforeATypedNameIsLost)
{
    TFormItem editor;
    editor.SetupItem(1, kind, kEditCurrent);
    editor.show();
    // Nothing typed: Cancel closes at once.
    editor.SBCancel->click();
    EXPECT_FALSE(editor.isVisible());

    editor.SetupItem(1, kind, kEditCurrent);
    editor.show();
    editor.DBEditName->setText(QStringLiteral("Cine"));
    QString question;
    {
        // The block ends the script before the checks, and its destructor fails the test if the
        // box did not open.
        ModalScript script({AnswerInfoBox(false, &question)});
        pressKey(editor, Qt::Key_Escape);
    }
    EXPECT_EQ(question, refusal(95));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.DBEditName->text(), QStringLiteral("Cine"));
    {
        // This time OK accepts the loss, so the editor closes and row 1 keeps its saved name.
        ModalScript script({AnswerInfoBox(true)});
        editor.SBCancel->click();
    }
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(GetItemData(1, kind).Nombre, QString::fromUtf8("Música"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, NameEditorTest,
                         ::testing::Values(RecordKind::Countries, RecordKind::PersonGroups,
                                           RecordKind::EventGroups),
                         [](const auto& info) { return std::to_string(RecordKindNumber(info.param)); });

} // namespace
