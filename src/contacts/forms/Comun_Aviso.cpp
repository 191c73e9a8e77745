/*
 * Shows a modal notice without a title bar: a picture, a text and either Yes and No or a single
 * button. The constructor builds every picture and button, and Setup then sizes the window and
 * shows the ones asked for, so it has to run before the dialog is executed. The buttons have no
 * layout and are placed again on each show and each resize of their strip. A click stores the
 * button's tag, from which ShowAviso gets its answer, while a timer blinks the captions.
 */
#include "contacts/forms/Comun_Aviso.h"

#include "contacts/Comun_Data.h"
#include "platform/CommandGuard.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr int kClientWidth = 252;
constexpr int kClientHeight = 184;
constexpr int kImageStripHeight = 36;
constexpr int kButtonStripHeight = 41;
constexpr int kSpacerHeight = 11;
constexpr int kButtonHeight = 25;
constexpr int kYesNoWidth = 75;
constexpr int kCloseWidth = 100;

// One value for the whole program. The form's constructor takes it as an argument, so a change
// reaches only notices opened later.
bool& avisoFlatButtons()
{
    static bool flat = true;
    return flat;
}

std::function<void(TFormAviso&)>& showAvisoHook()
{
    static std::function<void(TFormAviso&)> hook;
    return hook;
}

QFrame* makePanel(QWidget* parent, const char* name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    return panel;
}

QColor buttonTextColour(const QPushButton* button) { return button->palette().color(QPalette::ButtonText); }

// Setting the role without a colour group changes it for the active, inactive and disabled states
// alike.
void setButtonTextColour(QPushButton* button, const QColor& colour)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);
}

} // namespace

TFormAviso::TFormAviso(QWidget* parent, bool flatButtons)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormAviso"));
    // Set before the children are made, so that the label fonts copied and altered below start
    // from this one.
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // Only a starting size; Setup replaces it with one measured from the text.
    resize(kClientWidth, kClientHeight);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PanelAviso = makePanel(this, "PanelAviso");
    PanelAviso->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    outer->addWidget(PanelAviso);

    auto* column = new QVBoxLayout(PanelAviso);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(0);

    PanelImage = makePanel(PanelAviso, "PanelImage");
    PanelImage->setFixedHeight(kImageStripHeight);
    auto* images = new QHBoxLayout(PanelImage);
    images->setContentsMargins(0, 2, 0, 2);
    // The order fixes the picture numbers: Tag is the index plus 1, so picture 3 in Setup shows
    // the critical icon.
    const std::array<QStyle::StandardPixmap, 4> icons{
        QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
        QStyle::SP_MessageBoxQuestion};
    // Addresses of the members, so that the loop can store each new label in its own one.
    std::array<QLabel**, 4> imageSlots{&Image1, &Image2, &Image3, &Image4};
    for (int i = 0; i < 4; ++i) {
        auto* image = new QLabel(PanelImage);
        image->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        image->setProperty("Tag", i + 1);
        image->setAlignment(Qt::AlignCenter);
        image->setPixmap(style()->standardIcon(icons[i]).pixmap(32, 32));
        image->hide();
        images->addWidget(image);
        *imageSlots[i] = image;
    }
    column->addWidget(PanelImage);

    PanelText = makePanel(PanelAviso, "PanelText");
    auto* text = new QVBoxLayout(PanelText);
    text->setContentsMargins(8, 0, 8, 0);
    text->setSpacing(0);
    LabelUser = new QLabel(PanelText);
    LabelUser->setObjectName(QStringLiteral("LabelUser"));
    QFont userFont = LabelUser->font();
    userFont.setBold(true);
    userFont.setUnderline(true);
    LabelUser->setFont(userFont);
    LabelUser->setStyleSheet(QStringLiteral("color: #ff0000"));
    LabelUser->hide();
    text->addWidget(LabelUser);
    PanelSpace = makePanel(PanelText, "PanelSpace");
    PanelSpace->setFixedHeight(kSpacerHeight);
    text->addWidget(PanelSpace);
    LabelAviso = new QLabel(QStringLiteral("Aviso"), PanelText);
    LabelAviso->setObjectName(QStringLiteral("LabelAviso"));
    QFont noticeFont = LabelAviso->font();
    noticeFont.setPixelSize(13);
    LabelAviso->setFont(noticeFont);
    LabelAviso->setStyleSheet(QStringLiteral("color: #0000ff"));
    LabelAviso->setWordWrap(true);
    LabelAviso->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LabelAviso->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->addWidget(LabelAviso, 1);
    // The stretch gives the text all spare height; the picture and button strips stay at 36 and 41
    // pixels.
    column->addWidget(PanelText, 1);

    // The buttons are placed by FormActivate, not by a layout.
    PanelB = makePanel(PanelAviso, "PanelB");
    PanelB->setFixedHeight(kButtonStripHeight);
    // With no layout for the buttons, a new width of the strip has to be noticed here for them to
    // be moved.
    PanelB->installEventFilter(this);
    const auto makeButton = [this, flatButtons](const char* name, const QString& caption, int tag,
                                                int width) {
        auto* button = new QPushButton(caption, PanelB);
        button->setObjectName(QLatin1String(name));
        button->setProperty("Tag", tag);
        button->setFlat(flatButtons);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press one of them even for a question.
        button->setAutoDefault(false);
        button->setFixedSize(width, kButtonHeight);
        // Centres the button vertically, at (41 - 25) / 2 = 8. FormActivate changes only the
        // horizontal position and keeps this one.
        button->move(0, (kButtonStripHeight - kButtonHeight) / 2);
        // The three buttons share one handler, which tells them apart by Tag: 1 for Yes, -1 for
        // No, 0 for the single button.
        connectCommand(button, &QPushButton::clicked, this, &TFormAviso::SBCloseClick);
        return button;
    };
    SBYes = makeButton("SBYes", QString::fromUtf8("&Sí"), 1, kYesNoWidth);
    SBNo = makeButton("SBNo", QStringLiteral("&No"), -1, kYesNoWidth);
    SBClose = makeButton("SBClose", QStringLiteral("De &acuerdo"), 0, kCloseWidth);
    column->addWidget(PanelB);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connectCommand(Timer1, &QTimer::timeout, this, &TFormAviso::Timer1Timer, CommandReport::Log);
    Timer1->start();
}

// yesNo is to be 1 for the Yes and No pair or 0 for the single button. A picture outside 1 to 4
// leaves all the images hidden.
void TFormAviso::Setup(int picture, int yesNo, bool centred, const QString& text)
{
    // The size a standard message box would take for this text and buttons.
    QMessageBox measure(QMessageBox::Information, QString(), text,
                        yesNo == 1 ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    const QSize box = measure.sizeHint();
    // The measured height gets the button strip's 41 pixels on top before scaling, so 120 becomes
    // 161; the width is taken as measured.
    resize(box.width(), ScaleForLargeFonts(box.height() + kButtonStripHeight));

    SBYes->setVisible(yesNo == 1);
    SBNo->setVisible(yesNo == 1);
    SBClose->setVisible(yesNo == 0);
    // With OK alone, Enter closes the window; a question needs a button.
    SBClose->setDefault(yesNo == 0);

    for (QLabel* image : {Image1, Image2, Image3, Image4})
        image->setVisible(image->property("Tag").toInt() == picture);

    LabelAviso->setText(text);
    LabelAviso->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
}

// Centres the single button and sets Yes and No at equal distances from the edges. In a strip 240
// wide, SBClose starts at 120 - 50 = 70, Yes at 60 - 18 = 42 and No at 240 - 42 - 75 = 123, which
// leaves 42 on either side.
void TFormAviso::FormActivate()
{
    const int width = PanelB->width();
    SBClose->move(width / 2 - SBClose->width() / 2, SBClose->y());
    const int yesLeft = static_cast<int>(width * 0.25) - SBYes->width() / 4;
    SBYes->move(yesLeft, SBYes->y());
    SBNo->move(width - yesLeft - SBYes->width(), SBNo->y());
}

void TFormAviso::SBCloseClick()
{
    // sender() is null when no signal is being handled; the tag then keeps its earlier value.
    if (const QObject* button = sender())
        m_resultTag = button->property("Tag").toInt();
    if (m_resultTag == 1)
        accept();
    else
        reject();
}

void TFormAviso::Timer1Timer()
{
    // One button's colour can stand for all three, shown or hidden, because they are always
    // changed together. Black turns red and any other colour turns black.
    const QColor colour = buttonTextColour(SBYes) != QColor(Qt::black) ? QColor(Qt::black) : QColor(Qt::red);
    for (QPushButton* button : {SBYes, SBNo, SBClose})
        setButtonTextColour(button, colour);
}

void TFormAviso::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

bool TFormAviso::eventFilter(QObject* watched, QEvent* event)
{
    // Qt has already given the strip its new width when the resize event arrives, so FormActivate
    // can read it here.
    if (watched == PanelB && event->type() == QEvent::Resize)
        FormActivate();
    return QDialog::eventFilter(watched, event);
}

bool ShowAviso(int picture, int yesNo, bool centred, int /*colour*/, const QString& text)
{
    TFormAviso form(nullptr, avisoFlatButtons());
    form.Setup(picture, yesNo, centred, text);
    // The call is queued before exec() blocks and runs once the dialog's own event loop is
    // turning, which lets the hook act on the open form. With the form as context, the call is
    // dropped if the form is gone.
    if (showAvisoHook())
        QTimer::singleShot(0, &form, [&form] { showAvisoHook()(form); });
    form.exec();
    // Only the Yes button has tag 1, so No and the single button both give false.
    return form.resultTag() == 1;
}

void SetAvisoFlatButtons(bool flat) { avisoFlatButtons() = flat; }

// An empty function takes the hook out again, as ShowAviso tests it before queuing the call.
void SetShowAvisoHookForTests(std::function<void(TFormAviso&)> hook) { showAvisoHook() = std::move(hook); }
