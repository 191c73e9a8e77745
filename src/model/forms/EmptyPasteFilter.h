#pragma once

#include <QClipboard>
#include <QObject>

// A paste with nothing to paste does nothing, in every window.
//
// Qt 6.4's rich and plain text boxes read the clipboard's data without
// asking whether there is any: a paste while the clipboard holds no formats
// at all (on X11, nothing copied since the session began, or its owner
// gone) ends the program. Two things keep it away, both asking
// ClipboardHasData:
// - every paste command a window makes (an action, a menu entry, a
//   shortcut) asks first and does nothing when the answer is no;
// - the filter below, installed once on the application, drops the text
//   boxes' own pastes (Ctrl+V, Shift+Insert, a middle click in a QTextEdit,
//   QPlainTextEdit, QLineEdit or the editor inside a spin box or combo)
//   before the box sees them. Their context menus need nothing: Qt enables
//   their paste entry only when the clipboard holds something to insert.

// True when the clipboard (or the selection, with that mode) offers at least
// one format. Asks only for the list of formats, never for the data.
bool ClipboardHasData(QClipboard::Mode mode = QClipboard::Clipboard);

class EmptyPasteFilter : public QObject {
    Q_OBJECT

public:
    explicit EmptyPasteFilter(QObject* parent = nullptr);
    // Installs one filter on the running application (once).
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
