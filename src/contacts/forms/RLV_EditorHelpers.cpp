#include "contacts/forms/RLV_EditorHelpers.h"

#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "platform/KestruneError.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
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

QString LimitMemoLength(QPlainTextEdit* memo, int length)
{
    QString text = memo->toPlainText();
    if (text.size() <= length)
        return text;
    const QSignalBlocker blocker(memo);
    QTextCursor cursor = memo->textCursor();
    const int position = std::min(cursor.position(), length);
    text.truncate(length);
    memo->setPlainText(text);
    cursor = memo->textCursor();
    cursor.setPosition(position);
    memo->setTextCursor(cursor);
    return text;
}

QLineEdit* SpinEditField(QAbstractSpinBox* spin) { return spin->findChild<QLineEdit*>(); }

WaitCursor::WaitCursor(bool on) : m_on(on)
{
    if (m_on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    if (m_on)
        QApplication::restoreOverrideCursor();
}
