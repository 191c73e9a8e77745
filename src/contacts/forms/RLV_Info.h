#pragma once

// The info box of the contacts side: the one window in which it shows a
// message, asks a question or shows a record's summary. A header with a
// picture (messages), an information text (summaries), OK and Cancel.
//
// At most one info box is open at a time (FormInfoRLV()). OK closes it with
// the result 1; Cancel, Escape and the window's close button with 3, so a
// box closed without an answer never counts as a confirmation.

#include "ui_RLV_Info.h"

#include <QDialog>

class QResizeEvent;
class QShowEvent;

class TFormInfoRLV : public QDialog, public Ui::FormInfoRLV {
    Q_OBJECT

public:
    // Layouts of SetupInfo.
    static constexpr int kLayoutPopup = 0;   // information text only, top spacer
    static constexpr int kLayoutSummary = 1; // information text and buttons
    static constexpr int kLayoutBoth = 2;    // header, information text and buttons
    static constexpr int kLayoutMessage = 3; // header and buttons

    // Results.
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 3;

    explicit TFormInfoRLV(QWidget* parent = nullptr);
    ~TFormInfoRLV() override;

    // Arranges the box. layout 0-3 chooses the parts shown: the header when
    // layout is 2 or 3, the buttons unless it is 0, the information text
    // unless it is 3, the top spacer only for 0; ">>" when persons are listed
    // (the contacts set-up's Kind 0) and the header is hidden. header, when
    // not empty, replaces the header's text (a carriage return starts a new
    // line). kind 0-3 chooses the picture (0 question, 1 information,
    // 2 error, 3 warning) and the buttons: OK and Cancel for kind 0, with
    // Cancel focused; OK alone, focused, otherwise.
    //
    // The size follows the text: with the information text, its widest line
    // and (lines + 5) line heights; otherwise the header's lines, at least
    // the picture's height. The panels' heights are added; the box is at most
    // 550 by 475 pixels and at least 350 by 85 (plus the lower spacer). With
    // the header the box is centred on the screen.
    void SetupInfo(int layout, const QString& header, int kind);

    // 1 after OK, 3 after Cancel, Escape or the close button; 0 while open.
    int Result() const { return m_result; }

signals:
    // ">>" was pressed: the contacts set-up's person-detail flag has been
    // flipped and the current record's summary is to be shown again.
    void detailToggled();

public slots:
    void SBOkClick();
    void SBCancelClick();
    void SBChageDataPersonaClick();
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeDetailButton();
    int infoTextWidth() const;
    int headerTextHeight(int boxWidth) const;
    void finish(int result);

    int m_result = 0;
};

// The info box that is open, or nullptr.
TFormInfoRLV* FormInfoRLV();

// The result of the last info box that closed: 1 (OK) or 3 (Cancel); 3 before
// any has closed.
int InfoBoxResult();

// Closes the open info box, if any, as Cancel, and forgets it.
void CloseInfoPopup();
