#pragma once

#include <QObject>

// Keeps a paste with nothing to paste away from the text boxes.
//
// Qt 6.4's text control reads the clipboard's data without asking whether
// there is any: Ctrl+V, Shift+Insert or a middle click in a rich or plain
// text box while the clipboard holds no formats at all ends the program.
// Installed once on the application, this filter drops such a paste before
// any text box (QTextEdit, QPlainTextEdit, QLineEdit and the editors inside
// spin boxes and combos) sees it; a paste with data goes through untouched.
class EmptyPasteFilter : public QObject {
    Q_OBJECT

public:
    explicit EmptyPasteFilter(QObject* parent = nullptr);
    // Installs one filter on the running application (once).
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
