#pragma once

// Answers every message box the windows show while it exists: it notes the
// box's text and presses OK (or Cancel), from a timer that runs inside the
// box's modal loop; other modal dialogs go to OtherDialog.

#include "contacts/forms/RLV_Info.h"

#include <QApplication>
#include <QPushButton>
#include <QStringList>
#include <QTextEdit>
#include <QTimer>

#include <functional>

class MessageBoxAnswerer {
public:
    MessageBoxAnswerer()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            TFormInfoRLV* box = FormInfoRLV();
            if (box && box->isVisible() && box->Result() == 0) {
                Messages << box->REHeader->toPlainText();
                const bool ok = AnswerFor ? AnswerFor(Messages.back()) : Answer;
                (ok ? box->SBOk : box->SBCancel)->click();
                return;
            }
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != box && OtherDialog)
                OtherDialog(modal);
        });
        m_timer.start();
    }

    QStringList Messages; // the texts shown, in order
    bool Answer = true;   // OK, else Cancel
    // The answer to a box by its text, when set (in place of Answer).
    std::function<bool(const QString&)> AnswerFor;
    // Runs on any other modal dialog that opens (it must close it).
    std::function<void(QWidget*)> OtherDialog;

private:
    QTimer m_timer;
};
