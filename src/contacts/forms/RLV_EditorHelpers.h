#pragma once

#include "platform/CommandGuard.h"

// What the record editors (person, event, place, name-only and group
// dialogs, the place import) share: the window colour, the refusal of OK
// with a message, the question before typed data are thrown away, and the
// showing of a failed save.

#include <QString>

#include <utility>

class KestruneError;
class QAbstractSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Every form of the contacts side takes the application colour (ColorsApp[0]).
void ApplyFormColour(QWidget* form);

// Refuses OK: shows a carriage return and the contacts text n as a warning
// and gives focus the keyboard focus (when not null). Returns false, for
// "return RefuseOk(...)" in an accept handler.
bool RefuseOk(int n, QWidget* focus);

// Asks whether the changes typed into a dialog may be thrown away (OK and
// Cancel, Cancel focused). True when the user confirms.
bool ConfirmDiscardChanges();

// Shows a failed save (or another failed command) as an error; the dialog
// that called stays open with what was typed.
void ShowFailure(const KestruneError& error);

// Keeps what the user types, pastes or drops into a memo within length
// characters from now on: what goes beyond is refused where it came in (the
// part of a paste that fits stays), the caret after what was taken. A text
// the program puts in (setPlainText) stays whole.
void LimitMemoLength(QPlainTextEdit* memo, int length);

// The spin box's text field: its textChanged comes with every edit, also
// when the text is emptied or typed back to the value it had (the spin box's
// own signals are quiet then), after the spin box has read the text.
QLineEdit* SpinEditField(QAbstractSpinBox* spin);

// The wait cursor for a scope (none when on is false).
class WaitCursor {
public:
    explicit WaitCursor(bool on = true);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_on;
};
