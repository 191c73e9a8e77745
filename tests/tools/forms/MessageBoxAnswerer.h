#pragma once

// Answers every message box the windows show while it exists: it notes the
// box's text and presses OK, from a timer that runs inside the box's modal
// loop.

#include "contacts/forms/RLV_Info.h"

#include <QPushButton>
#include <QStringList>
#include <QTextEdit>
#include <QTimer>

class MessageBoxAnswerer {
public:
    MessageBoxAnswerer()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            TFormInfoRLV* box = FormInfoRLV();
            if (box && box->isVisible() && box->Result() == 0) {
                Messages << box->REHeader->toPlainText();
                box->SBOk->click();
            }
        });
        m_timer.start();
    }

    QStringList Messages; // the texts shown, in order

private:
    QTimer m_timer;
};
