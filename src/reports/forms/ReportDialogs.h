#pragma once

// The modal questions of the report windows, in one place so that tests
// answer them: the message box of the report module (the contacts side's
// message box with its kinds: 0 asks OK/Cancel, 1 information, 2 error,
// 3 warning; 1 is OK), a one-line text question, and the file dialogs.

#include "model/forms/KSTR_ListHelpers.h"

#include <QString>

#include <functional>

class QAction;
class QKeySequence;
class QWidget;

// An action of window with its object name, text and shortcut (active while
// the window is).
QAction* AddWindowAction(QWidget* window, const char* name, const QString& text, const QKeySequence& key);

// The keys of window's own actions come before the keys its text fields
// take for themselves (Ctrl+A "select all", Ctrl+Ins "copy", Ctrl+Del
// "delete word"): while such an action is enabled, its key runs it wherever
// the focus is in the window. Call once the window's fields are made.
void KeepWindowKeysFirst(QWidget* window);

// Shows text with the message box; 1 for OK.
int ReportMessage(const QString& text, int kind);
// Asks for one line of text; an empty text for Cancel.
QString AskReportText(QWidget* parent, const QString& title, const QString& prompt);
// Shows a file dialog; the chosen path, an empty text for Cancel.
QString ChooseReportFile(QWidget* parent, const FileDialogRequest& request);

// Test hooks: each replaces its dialog while set (an empty function restores
// the dialog).
struct ReportDialogHooks {
    std::function<int(const QString& text, int kind)> Message;
    std::function<QString(const QString& title, const QString& prompt)> Text;
    std::function<QString(const FileDialogRequest& request)> File;
};
void SetReportDialogHooksForTests(ReportDialogHooks hooks);
