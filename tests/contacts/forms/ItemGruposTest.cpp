// The group membership editor and the group assignment, driven through
// their controls on a small database: links replaced as the lists show them,
// the listed (checked) persons added to a group in one transaction and
// without second links, a group emptied, and the refusals of OK.

#include "contacts/forms/RLV_AssignGrupo.h"
#include "contacts/forms/RLV_ItemGrupos.h"

#include "contacts/RLV_ItemLists.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "model/forms/KSTR_ListHelpers.h"

#include "tests/contacts/QtPrinters.h"
#include "tests/contacts/forms/EditorFixture.h"
#include "tests/contacts/forms/ModalScript.h"

#include <vector>

namespace {

class GroupDialogsTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        for (const char* name : {"Amigos", "Clientes", "Familia"})
            SaveItemName(-1, RecordKind::PersonGroups, QString::fromUtf8(name));
        for (int id = 1; id <= 5; ++id)
            addPerson(id, QStringLiteral("Persona %1").arg(id));
        // Person 1 in Amigos (twice, as older files may hold it) and Familia;
        // person 3 in Clientes.
        exec(
            "insert into GrupoIdPersona (Id_Persona, Id_GrupoPersona) values (1, 1), (1, 1), (1, 3), (3, 2)");
    }

    // "<person>:<group>" of every link, in link order.
    QStringList links()
    {
        QStringList list;
        SqliteQuery q = db().prepare(
            QStringLiteral("select Id_Persona, Id_GrupoPersona from GrupoIdPersona order by rowid"));
        while (q.step())
            list << QStringLiteral("%1:%2").arg(q.getInt(0)).arg(q.getInt(1));
        return list;
    }

    static QStringList texts(const QListWidget* list)
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }
};

TEST_F(GroupDialogsTest, TheMembershipEditorWritesExactlyTheLeftList)
{
    TFormItemGroup editor;
    editor.SetupGroup(1, QStringLiteral("Persona 1"), RecordKind::PersonGroups);
    editor.show();
    EXPECT_EQ(texts(editor.ListBoxLeft), (QStringList{"Amigos", "Familia"}));
    EXPECT_EQ(texts(editor.ListBoxRight), (QStringList{"Clientes"}));
    EXPECT_TRUE(editor.LabelLeft->text().startsWith(QStringLiteral("2 : ")));

    // Every group to the right: the person belongs to none.
    editor.ListBoxLeft->selectAll();
    editor.SBToRight->click();
    EXPECT_EQ(editor.ListBoxLeft->count(), 0);
    EXPECT_FALSE(editor.SBToRight->isEnabled());
    editor.SBOk->click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(links(), (QStringList{"3:2"}));

    // Two groups back by double clicks: one link each, the double one gone.
    exec("insert into GrupoIdPersona (Id_Persona, Id_GrupoPersona) values (1, 1), (1, 1)");
    editor.SetupGroup(1, QStringLiteral("Persona 1"), RecordKind::PersonGroups);
    editor.show();
    QListWidgetItem* clientes =
        editor.ListBoxRight->findItems(QStringLiteral("Clientes"), Qt::MatchExactly).value(0);
    ASSERT_NE(clientes, nullptr);
    clientes->setSelected(true);
    emit editor.ListBoxRight->itemDoubleClicked(clientes);
    editor.SBOk->click();
    EXPECT_EQ(links(), (QStringList{"3:2", "1:1", "1:2"}));
}

TEST_F(GroupDialogsTest, TheCheckedPersonsJoinAGroupInOneOperation)
{
    // The main list shows only the three checked persons.
    for (const int id : {1, 3, 5})
        DM().CheckMarks.setChecked(RecordKind::Persons, id, true);
    DM().DataSetUp.CheckedOnly = true;
    FillItemList(RecordKind::Persons);
    ASSERT_EQ(DM().ListPersonas.size(), 3u);

    TFormAssignGrupo assign;
    assign.show();
    EXPECT_EQ(assign.CBGrupos->count(), 4); // "[*]" and the three groups
    QString message;
    {
        ModalScript script({AnswerInfoBox(true, &message)});
        assign.SBOk->click();
    }
    EXPECT_EQ(message, refusal(138));
    assign.RBActionAdd->setChecked(true);
    {
        ModalScript script({AnswerInfoBox(true, &message)});
        assign.SBOk->click();
    }
    EXPECT_EQ(message, refusal(139));
    EXPECT_TRUE(assign.isVisible());

    // A failure at the third person leaves no link of the first two.
    SelectComboItemById(2, assign.CBGrupos);
    db().allowTriggersForTests(); // the trigger below makes the step fail
    exec("create trigger full_group before insert on GrupoIdPersona when new.Id_Persona = 5 "
         "begin select raise(abort, 'lleno'); end");
    notices.messages.clear();
    assign.SBOk->click();
    ASSERT_EQ(notices.messages.size(), 1);
    EXPECT_TRUE(notices.messages[0].contains(QStringLiteral("lleno")));
    EXPECT_TRUE(assign.isVisible());
    EXPECT_EQ(links(), (QStringList{"1:1", "1:1", "1:3", "3:2"}));

    // Without the failure: person 3 was a member already and keeps one link.
    exec("drop trigger full_group");
    assign.SBOk->click();
    EXPECT_FALSE(assign.isVisible());
    EXPECT_EQ(assign.LinksChanged(), 2);
    EXPECT_EQ(links(), (QStringList{"1:1", "1:1", "1:3", "3:2", "1:2", "5:2"}));
}

TEST_F(GroupDialogsTest, EmptyingAGroupKeepsTheGroup)
{
    TFormAssignGrupo assign;
    SelectComboItemById(1, assign.CBGrupos);
    assign.RBActionEmpty->setChecked(true);
    assign.SBOk->click();
    EXPECT_EQ(assign.LinksChanged(), 2);
    EXPECT_EQ(links(), (QStringList{"1:3", "3:2"}));
    EXPECT_EQ(GetItemData(1, RecordKind::PersonGroups).Nombre, QStringLiteral("Amigos"));
}

} // namespace
