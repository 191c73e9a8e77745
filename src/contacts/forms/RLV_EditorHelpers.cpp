/*
 * Small helpers for dialogs: message boxes with a fixed form, a length limit that trims a memo
 * after each edit, access to a spin box's inner text field, and a wait cursor bound to a scope.
 */
#include "contacts/forms/RLV_EditorHelpers.h"

#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "platform/KestruneError.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>

void ApplyFormColour(QWidget* form) { FillBackground(form, ColorApp(0)); }

bool RefuseOk(int n, QWidget* focus)
{
    ShowMessageBox(QStringLiteral("\r") + GetLangTextContacts(n), kMessageWarning);
    if (focus)
        focus->setFocus();
    return false;
}

bool ConfirmDiscardChanges()
{
    return ShowMessageBox(QStringLiteral("\r") + GetLangTextContacts(95), kMessageAsk) == 1;
}

void ShowFailure(const KestruneError& error) { ShowMessageBox(error.text(), kMessageError); }

void LimitMemoLength(QPlainTextEdit* memo, int length)
{
    QTextDocument* document = memo->document();
    QObject::connect(
        document, &QTextDocument::contentsChange, memo, [document, length](int position, int, int added) {
            // (The program's setPlainText fills the document with undo off.)
            if (added <= 0 || !document->isUndoRedoEnabled())
                return;
            const int size = document->characterCount() - 1; // (without the closing paragraph mark)
            const int excess = size - length;
            if (excess <= 0)
                return;
            // The last characters of what came in go, as many as are too many;
            // undo takes back the typing and its refusal together.
            const int end = std::min(position + added, size);
            // With length 10, five characters pasted at position 3 into a text of eight give size
            // 13, excess 3 and end 8: positions 5 to 8 go and two pasted characters stay. The
            // lower bound at position protects older text: when the memo was already too long,
            // only the new characters are removed.
            QTextCursor refused(document);
            refused.setPosition(std::max(position, end - excess));
            refused.setPosition(end, QTextCursor::KeepAnchor);
            refused.joinPreviousEditBlock();
            refused.removeSelectedText();
            refused.endEditBlock();
        });
}

// Found as a child widget of the spin box; null if it has none.
QLineEdit* SpinEditField(QAbstractSpinBox* spin) { return spin->findChild<QLineEdit*>(); }

WaitCursor::WaitCursor(bool on) : m_on(on)
{
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; m_on makes the
    // destructor undo only what this object set, and scopes can nest.
    if (m_on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    if (m_on)
        QApplication::restoreOverrideCursor();
}
