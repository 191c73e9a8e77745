// The record editors' memos hold at most their length of what the user types
// or pastes: the person's notes and the event's description 8000 characters,
// the place's description 500. What goes beyond is refused where it is
// typed, the caret staying put; a longer text stored by another program is
// shown whole.

#include "contacts/RLV_ItemEditors.h"
#include "contacts/forms/RLV_ItemEvento.h"
#include "contacts/forms/RLV_ItemLugarGeo.h"
#include "contacts/forms/RLV_ItemPersona.h"

#include "tests/contacts/forms/EditorFixture.h"

#include <QPlainTextEdit>
#include <QtTest/QTest>

#include <functional>
#include <memory>

namespace {

class MemoLengthTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        addLima();
        addPerson(1, QStringLiteral("Ana"));
        addEvent(1, 1, true, QStringLiteral("Nacimiento"), QStringLiteral("25569.5"));
    }
};

struct MemoCase {
    const char* editor;
    const char* stored; // the update that stores a text (?1) in the record the editor opens
    int length;
    // Opens the editor on record 1 and gives its memo.
    std::function<std::unique_ptr<QDialog>(QPlainTextEdit*& memo)> open;
};

const MemoCase kMemoCases[] = {
    {"person", "update Personas set Observacion = ?1 where IdPersona = 1", 8000,
     [](QPlainTextEdit*& memo) {
         auto editor = std::make_unique<TFormItemPersona>();
         editor->SetupPerson(1, kEditCurrent);
         memo = editor->MemoPersonaObserv;
         return std::unique_ptr<QDialog>(std::move(editor));
     }},
    {"event", "update Eventos set DescEvento = ?1 where IdEvento = 1", 8000,
     [](QPlainTextEdit*& memo) {
         auto editor = std::make_unique<TFormItemEvento>();
         editor->SetupEvent(1, kEditCurrent);
         memo = editor->PanelEvent->DescEvent;
         return std::unique_ptr<QDialog>(std::move(editor));
     }},
    {"place", "update LugaresGeo set DescLugarGeo = ?1 where IdLugarGeo = 1", 500,
     [](QPlainTextEdit*& memo) {
         auto editor = std::make_unique<TFormItemLugarGeo>();
         editor->SetupPlace(1, kEditCurrent);
         memo = editor->MEventDesc;
         return std::unique_ptr<QDialog>(std::move(editor));
     }},
};

void caretTo(QPlainTextEdit* memo, int position)
{
    QTextCursor caret = memo->textCursor();
    caret.setPosition(position);
    memo->setTextCursor(caret);
}

TEST_F(MemoLengthTest, TheMemosRefuseWhatGoesBeyondTheirLengthWhereItIsTyped)
{
    for (const MemoCase& c : kMemoCases) {
        SCOPED_TRACE(c.editor);
        const int n = c.length;
        db().prepare(QString::fromLatin1(c.stored)).bind(1, QString(n - 1, u'a')).run();
        QPlainTextEdit* memo = nullptr;
        std::unique_ptr<QDialog> editor = c.open(memo);
        editor->show();
        ASSERT_EQ(memo->toPlainText().size(), n - 1);

        // One character left: of two keys at the start the first is taken.
        caretTo(memo, 0);
        QTest::keyClicks(memo, QStringLiteral("XY"));
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("X") + QString(n - 1, u'a'));
        EXPECT_EQ(memo->textCursor().position(), 1);

        // Full: a key in the middle and a paste at the start change nothing,
        // and the caret stays.
        caretTo(memo, n / 2);
        QTest::keyClick(memo, Qt::Key_Z);
        EXPECT_EQ(memo->toPlainText().size(), n);
        EXPECT_EQ(memo->textCursor().position(), n / 2);
        caretTo(memo, 0);
        memo->insertPlainText(QStringLiteral("pegado"));
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("X") + QString(n - 1, u'a'));
        EXPECT_EQ(memo->textCursor().position(), 0);

        // A paste with room for part of it keeps that part.
        caretTo(memo, 0);
        QTest::keyClick(memo, Qt::Key_Delete);
        memo->insertPlainText(QStringLiteral("pegado"));
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("p") + QString(n - 1, u'a'));
        EXPECT_EQ(memo->textCursor().position(), 1);
        editor.reset();

        // A longer text stored elsewhere is shown whole; typed keys are refused.
        db().prepare(QString::fromLatin1(c.stored)).bind(1, QString(n + 5, u'b')).run();
        editor = c.open(memo);
        editor->show();
        EXPECT_EQ(memo->toPlainText(), QString(n + 5, u'b'));
        caretTo(memo, 0);
        QTest::keyClick(memo, Qt::Key_Z);
        EXPECT_EQ(memo->toPlainText(), QString(n + 5, u'b'));
        EXPECT_EQ(memo->textCursor().position(), 0);
        editor.reset();
    }
}

} // namespace
