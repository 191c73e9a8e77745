/*
 * Builds and sizes a box with a header message, an information text or both, and keeps the user's
 * answer. SetupInfo is to be called once the information text is in place and before the box is
 * shown, since it measures that text to choose the size. Every answer passes through finish, which
 * stores it in the box and in a static value, so that InfoBoxResult can still give it after the
 * box is gone. Another static remembers the box created last, for FormInfoRLV and CloseInfoPopup.
 */
#include "contacts/forms/RLV_Info.h"

#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "platform/CommandGuard.h"

#include <QGuiApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

constexpr int kMaxWidth = 550;
constexpr int kMaxHeight = 475;
constexpr int kMinWidth = 350;
constexpr int kMinHeight = 85;
constexpr int kDetailButtonRight = 10;

// A QPointer turns null when its box is destroyed, so callers get either a live box or null.
QPointer<TFormInfoRLV>& currentBox()
{
    static QPointer<TFormInfoRLV> box;
    return box;
}

// Cancel until a first box is answered; afterwards the latest answer stays until the next one.
int& lastResult()
{
    static int result = TFormInfoRLV::kResultCancel;
    return result;
}

void setBackground(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    // Works on a copy of the palette, so the widget's other colour roles are kept.
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// Horizontal room a text edit takes beyond its text: frame and document
// margins.
int textEditChrome(const QTextEdit* edit)
{
    return 2 * edit->frameWidth() + 2 * int(edit->document()->documentMargin());
}

int horizontalMargins(const QLayout* layout)
{
    const QMargins m = layout->contentsMargins();
    return m.left() + m.right();
}

int verticalMargins(const QLayout* layout)
{
    const QMargins m = layout->contentsMargins();
    return m.top() + m.bottom();
}

} // namespace

TFormInfoRLV::TFormInfoRLV(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    // A newer box takes the place of an older one that may still be open.
    currentBox() = this;

    setBackground(this, QPalette::Window, ColorApp(0));
    for (QWidget* panel : {static_cast<QWidget*>(PanelHeader), static_cast<QWidget*>(PanelBase)}) {
        setBackground(panel, QPalette::Window, Qt::white);
        setBackground(panel, QPalette::Base, Qt::white);
    }
    for (QTextEdit* edit : {REHeader, REInfo})
        setBackground(edit, QPalette::Base, Qt::white);

    // The order matches images below, and its index is the kind given to SetupInfo: 0 question, 1
    // information, 2 critical, 3 warning.
    const std::array<QStyle::StandardPixmap, 4> icons{
        QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxCritical,
        QStyle::SP_MessageBoxWarning};
    const std::array<QLabel*, 4> images{Image1, Image2, Image3, Image4};
    for (size_t i = 0; i < images.size(); ++i) {
        images[i]->setPixmap(style()->standardIcon(icons[i]).pixmap(32, 32));
        images[i]->hide();
    }

    SBOk->setText(OkCaption());
    SBCancel->setText(CancelCaption());
    connectCommand(SBOk, &QPushButton::clicked, this, &TFormInfoRLV::SBOkClick);
    connectCommand(SBCancel, &QPushButton::clicked, this, &TFormInfoRLV::SBCancelClick);
    connectCommand(SBChageDataPersona, &QToolButton::clicked, this, &TFormInfoRLV::SBChageDataPersonaClick);
    SBChageDataPersona->hide();
}

TFormInfoRLV::~TFormInfoRLV()
{
    // An older box destroyed after a newer one was created must not clear the newer one's entry.
    if (currentBox() == this)
        currentBox() = nullptr;
}

void TFormInfoRLV::SetupInfo(int layout, const QString& header, int kind)
{
    // An empty header leaves the present header text as it is.
    if (!header.isEmpty()) {
        QString text = header;
        // Pairs go first so that each gives one line break: "a\r\nb" becomes two lines, while
        // replacing single returns first would put an empty line between them.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        REHeader->clear();
        REHeader->setPlainText(text);
        // Alignment belongs to the text blocks, so it is merged after setPlainText has created
        // them.
        QTextCursor all(REHeader->document());
        all.select(QTextCursor::Document);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        all.mergeBlockFormat(centred);
    }

    // The parts shown. Nothing is on screen yet: the flags below, not
    // isVisible(), say what will be.
    const bool headerShown = layout == kLayoutBoth || layout == kLayoutMessage;
    // The popup has no buttons and the message layout no information text; a layout that is none
    // of the named ones shows information and buttons without a header.
    const bool buttonsShown = layout != kLayoutPopup;
    const bool infoShown = layout != kLayoutMessage;
    PanelHeader->setVisible(headerShown);
    PanelButtons->setVisible(buttonsShown);
    PanelBase->setVisible(infoShown);
    PanelSpaceTop->setVisible(layout == kLayoutPopup);
    // DMExists is tested first because the settings are read through DM().
    const bool personsListed = DMExists() && DM().DataSetUp.Kind == 0;
    SBChageDataPersona->setVisible(personsListed && !headerShown);

    // The size.
    const int lineHeight = fontMetrics().lineSpacing();
    int width = 0;
    int height = 0;
    if (infoShown) {
        width = infoTextWidth();
        // Five lines more than the text has: 10 lines of 16 pixels give 15 * 16 = 240.
        height = lineHeight * (REInfo->document()->blockCount() + 5);
    }
    // The information width is held between 350 and 550: 700 becomes 550, and 200, or 0 without
    // information, becomes 350. The height of the header depends on this width through wrapping,
    // so it is worked out afterwards.
    width = std::min(width, kMaxWidth);
    const int boxWidth = std::max(width, kMinWidth);
    if (headerShown) {
        const int imageHeight = Image1->minimumHeight();
        const int headerHeight = std::max(headerTextHeight(boxWidth), imageHeight) +
                                 verticalMargins(PanelHeader->layout()) + 2 * PanelHeader->frameWidth();
        PanelHeader->setMaximumHeight(headerHeight);
        height += headerHeight;
    }
    if (buttonsShown)
        height += PanelButtons->maximumHeight();
    if (layout == kLayoutPopup)
        height += PanelSpaceTop->maximumHeight();
    height = std::min(height, kMaxHeight);
    // The bottom spacer is added after both limits, so the box can be taller than kMaxHeight by
    // that much.
    resize(boxWidth, std::max(height, kMinHeight) + PanelSpaceBottom->maximumHeight());

    if (headerShown) {
        // Only boxes with a header are centred, within the screen area left free by task bars; the
        // others are not moved here.
        const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
        if (shownOn)
            move(shownOn->availableGeometry().center() - QPoint(this->width() / 2, this->height() / 2));
    }

    // Picture and buttons.
    if (buttonsShown) {
        const std::array<QLabel*, 4> images{Image1, Image2, Image3, Image4};
        for (int i = 0; i < int(images.size()); ++i)
            images[size_t(i)]->setVisible(i == kind);
        const bool asks = kind == 0;
        SBCancel->setVisible(asks);
        // A question starts on Cancel, so pressing Enter at once does not confirm it.
        QPushButton* focused = asks ? SBCancel : SBOk;
        focused->setDefault(true);
        focused->setFocus();
    }

    REHeader->moveCursor(QTextCursor::Start);
    REHeader->ensureCursorVisible();
    placeDetailButton();
}

int TFormInfoRLV::infoTextWidth() const
{
    // The widest line, as the text stands (no wrapping), tab stops included.
    std::unique_ptr<QTextDocument> doc(REInfo->document()->clone());
    // The measuring runs on a clone, so the displayed text keeps its layout. The clone's margin is
    // set to 0 because textEditChrome adds the real one, which would otherwise count twice.
    doc->setDefaultFont(REInfo->font());
    doc->setTextWidth(-1);
    doc->setDocumentMargin(0);
    return int(std::ceil(doc->idealWidth())) + textEditChrome(REInfo) +
           REInfo->verticalScrollBar()->sizeHint().width() + horizontalMargins(layout());
}

int TFormInfoRLV::headerTextHeight(int boxWidth) const
{
    // The header's lines as they wrap in a box boxWidth wide.
    const int textWidth = boxWidth - horizontalMargins(layout()) - horizontalMargins(PanelHeader->layout()) -
                          2 * PanelHeader->frameWidth() - Image1->minimumWidth() -
                          PanelHeader->layout()->spacing() - textEditChrome(REHeader);
    QTextDocument doc;
    doc.setDefaultFont(REHeader->font());
    doc.setDocumentMargin(0);
    doc.setPlainText(REHeader->toPlainText());
    // At least 1, because a negative text width would turn wrapping off.
    doc.setTextWidth(std::max(textWidth, 1));
    doc.size(); // lays the text out
    int lines = 0;
    // Counts wrapped lines, with an empty paragraph as one: paragraphs of 2, 0 and 1 lines make 4.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout()->lineCount());
    return lines * fontMetrics().lineSpacing() + textEditChrome(REHeader);
}

void TFormInfoRLV::placeDetailButton()
{
    // 10 pixels from the right edge, in the top spacer (popup) or beside the
    // buttons.
    const QWidget* strip = !PanelSpaceTop->isHidden() ? static_cast<QWidget*>(PanelSpaceTop)
                                                      : static_cast<QWidget*>(PanelButtons);
    // isHidden() tells what was set for the strip itself, so it also works before the dialog is on
    // screen. The button is centred: a strip at y 200, 40 high, and a button 24 high give 200 + 8
    // = 208.
    const int y = strip->isHidden() ? 2 : strip->y() + (strip->height() - SBChageDataPersona->height()) / 2;
    SBChageDataPersona->move(width() - kDetailButtonRight - SBChageDataPersona->width(), std::max(y, 0));
    SBChageDataPersona->raise();
}

// The button is placed by hand, so it has to follow each change of size.
void TFormInfoRLV::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeDetailButton();
}

// Placed again once shown, when the layout may have moved the strips since SetupInfo.
void TFormInfoRLV::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    placeDetailButton();
}

// Stores the answer before closing, so it is there when the dialog ends. The calls name QDialog
// explicitly because this class's reject() comes back here and would recurse.
void TFormInfoRLV::finish(int result)
{
    m_result = result;
    lastResult() = result;
    if (result == kResultOk)
        QDialog::accept();
    else
        QDialog::reject();
}

void TFormInfoRLV::SBOkClick() { finish(kResultOk); }

void TFormInfoRLV::SBCancelClick() { finish(kResultCancel); }

void TFormInfoRLV::reject()
{
    // Escape and the window's close button: no answer is Cancel.
    finish(kResultCancel);
}

void TFormInfoRLV::SBChageDataPersonaClick()
{
    // The setting is switched before the signal goes out, so code connected to it reads the new
    // value.
    if (DMExists())
        DM().DataSetUp.ContactDetails = !DM().DataSetUp.ContactDetails;
    emit detailToggled();
}

TFormInfoRLV* FormInfoRLV() { return currentBox(); }

int InfoBoxResult() { return lastResult(); }

void CloseInfoPopup()
{
    if (TFormInfoRLV* box = currentBox()) {
        // Forgotten before closing, so FormInfoRLV already gives null while the box closes.
        // Closing a visible dialog runs reject(), which makes the last answer Cancel.
        currentBox() = nullptr;
        box->close();
    }
}
