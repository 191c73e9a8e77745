#pragma once

#include "tools/numerar_unit.h"

#include <QWidget>

class QDateEdit;
class QLineEdit;
class QToolButton;

// The numerology tool window's content (the main window hosts it in the dock
// "TWNumerar", caption "Sendral"): a name and a date analysed and drawn as a
// table. The name and date are chart R1's until the user types another
// name or picks another date. The analysis (AllInfoWord) belongs to the
// panel; the date is the chart data unit's NumerarDate.
class NumerologyPanel : public QWidget {
    Q_OBJECT

public:
    explicit NumerologyPanel(QWidget* parent = nullptr);

    // EditNumerar and DateTimeNumerar OnChange: once the main window has
    // been activated, the picker's date and the edit's name are analysed
    // and drawn, and the reload button is enabled.
    void EditNumerarChange();
    // SBReloadDataNumerar (also run by the main views refresh): chart R1's
    // date and name into the picker and the edit, analysed and drawn; the
    // reload button disabled.
    void SBReloadDataNumerarClick();

    const TAllInfoWord& AllInfoWord() const { return m_allInfoWord; }

    QWidget* PaintBoxNumerar = nullptr;
    QToolButton* SBReloadDataNumerar = nullptr;
    QLineEdit* EditNumerar = nullptr;
    QDateEdit* DateTimeNumerar = nullptr;

private:
    TAllInfoWord m_allInfoWord;
};
