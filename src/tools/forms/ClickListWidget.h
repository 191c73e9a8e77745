#pragma once

#include <QListWidget>

class QKeyEvent;
class QMouseEvent;

// A list whose Click works as a list's click does for the user: rowClicked
// is sent on every click on an entry, the entry already chosen included,
// and on every change of the chosen entry made with the mouse or the
// keyboard (arrows, page keys, a typed letter), once per action. An entry
// chosen by code sends nothing: code calls the handler itself where it
// means to.
class ClickListWidget : public QListWidget {
    Q_OBJECT

public:
    explicit ClickListWidget(QWidget* parent = nullptr);

signals:
    void rowClicked(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_pressed = false; // a button went down on the list and is not up yet
    int m_rowAtPress = -1;  // the entry chosen when it went down
};
