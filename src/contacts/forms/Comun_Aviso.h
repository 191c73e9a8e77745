#pragma once

// The notice window of both programs: a borderless box that stays on top,
// with a picture, a message and either Yes and No or one OK button, whose
// captions blink red and black. The converter reports its failures with it.

#include <QDialog>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QShowEvent;
class QTimer;

class TFormAviso : public QDialog {
    Q_OBJECT

public:
    // flatButtons: the main program's buttons are flat, the converter's not.
    explicit TFormAviso(QWidget* parent = nullptr, bool flatButtons = true);

    // Fills the window as ShowAviso shows it: the size measured from a
    // standard message box for text (yesNo 1: with Yes and No, else with OK),
    // the buttons, the picture whose Tag equals picture (1-4), the text
    // centred or left-aligned.
    void Setup(int picture, int yesNo, bool centred, const QString& text);

    // The Tag of the button that closed the window: 1 Yes, -1 No, 0 OK (and 0
    // while no button has closed it, also after Escape).
    int resultTag() const { return m_resultTag; }

    // Places the buttons: OK in the middle, Yes and No symmetrically.
    void FormActivate();

    QFrame* PanelAviso = nullptr;
    QFrame* PanelImage = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Image4 = nullptr;
    QFrame* PanelText = nullptr;
    QLabel* LabelUser = nullptr;
    QFrame* PanelSpace = nullptr;
    QLabel* LabelAviso = nullptr;
    QFrame* PanelB = nullptr;
    QPushButton* SBYes = nullptr;
    QPushButton* SBNo = nullptr;
    QPushButton* SBClose = nullptr;
    QTimer* Timer1 = nullptr;

public slots:
    // OnClick of the three buttons: keeps the clicked button's Tag and closes.
    void SBCloseClick();
    // Every second: the captions turn red when they are black, else black.
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_resultTag = 0;
};

// Shows the notice window modally and returns true when Yes closed it.
// picture 1-4 chooses the picture (1 information, 2 warning, 3 error,
// 4 question); yesNo 1 shows Yes and No, 0 only OK; centred centres the text.
// colour is accepted for callers that pass one; the window is always white.
bool ShowAviso(int picture, int yesNo, bool centred, int colour, const QString& text);

// The converter shows raised buttons; the main program keeps them flat.
void SetAvisoFlatButtons(bool flat);

// Test hook: runs inside the window's modal loop, once it is shown, so a test
// can press a button; nullptr removes it.
void SetShowAvisoHookForTests(std::function<void(TFormAviso&)> hook);
