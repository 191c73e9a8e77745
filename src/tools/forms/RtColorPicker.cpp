/*
 * Shows a colour as a small combo and lets the user replace it from one palette window that all
 * combos share. showPopup fetches or creates that window and hands the combo to dropDown, which
 * remembers it as owner, marks its colour and places the window. A click then runs through choose
 * into the owner's SetActiveColor, which emits OnChanged; a colour from the dialog takes the same
 * route by way of the custom button. Colours are kept as Windows values and become QColor for
 * painting and for the dialog.
 */
#include "tools/forms/RtColorPicker.h"

#include "drawing/Canvas.h"
#include "platform/CommandGuard.h"
#include "platform/Paths.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace {

constexpr int kButtonSize = 20;
constexpr int kSquareSize = 14;
constexpr int kFrameGrey = 0x808080;
constexpr int kCustomColorCount = 16;

// Empty until a runner is installed; while it is empty, runColorDialog uses QColorDialog.
TColorPickerForm::ColorDialogRunner& dialogRunner()
{
    static TColorPickerForm::ColorDialogRunner runner;
    return runner;
}

// The window is a child of the top-level window it was created for and dies with it. The QPointer
// then turns null by itself, so the next instanceFor creates a new window instead of using a
// dangling pointer.
QPointer<TColorPickerForm>& instance()
{
    static QPointer<TColorPickerForm> form;
    return form;
}

QSettings customColorSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kestrune"),
                     QStringLiteral("Kestrune"));
}

// i runs from 0 to 15; 2, for instance, gives "RtColorPicker/CustomColors/ColorC".
QString customColorKey(int i)
{
    return QStringLiteral("RtColorPicker/CustomColors/Color%1").arg(QChar(u'A' + i));
}

} // namespace

std::vector<int> PaletteColors()
{
    std::vector<int> colors;
    // The greys: 0x000000, 0x202020 .. 0x707070, then 0x808080 .. 0xD0D0D0 and white.
    const int greys[14] = {0x00, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70,
                           0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xFF};
    for (int g : greys)
        colors.push_back(g | (g << 8) | (g << 16));
    // The hues as the components they hold: red, yellow, green, cyan, blue, magenta.
    const int hues[6][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}};
    for (const auto& hue : hues) {
        // The min below is for row 3, where 0x40 * 4 is 0x100 and would spill into the next
        // component.
        for (int row = 0; row < 7; ++row) {
            // Rows 0-3: the hue's components at 0x40, 0x80, 0xC0, 0xFF;
            // rows 4-6: at 0xFF, the others at 0x40, 0x80, 0xC0.
            const int onValue = row < 4 ? std::min(0x40 * (row + 1), 0xFF) : 0xFF;
            const int offValue = row < 4 ? 0 : 0x40 * (row - 3);
            int c = 0;
            // Component 0 is red and lands in the low byte. Yellow in row 5 has 0xFF for its own
            // components and 0x80 for blue, which gives 0x80FFFF.
            for (int k = 0; k < 3; ++k)
                c |= (hue[k] ? onValue : offValue) << (8 * k);
            colors.push_back(c);
        }
    }
    return colors;
}

const std::vector<SystemColorEntry>& SystemColorEntries()
{
    static const std::vector<SystemColorEntry> entries = {
        {"Active Border", 10},
        {"Active Caption", 2},
        {"Application Workspace", 12},
        {"Background", 1},
        {"Button Face", 15},
        {"Button Highlight", 20},
        {"Button Shadow", 16},
        {"ButtonText", 18},
        {"Caption Text", 9},
        {"Gradient active Caption", 27},
        {"Gradient inactive Caption", 28},
        {"Gray Text", 17},
        {"Highlight", 13},
        {"Highlight Text", 14},
        {"Inactive Border", 11},
        {"Inactive Caption", 3},
        {"Inactive Caption Text", 19},
        {"Info Back", 24},
        {"Info Text", 23},
        {"Menu", 4},
        {"Menu Text", 7},
        {"Scroll Bar", 0},
        {"3D Shadow", 21},
        {"3D Light", 22},
        {"Window", 5},
        {"Window Frame", 6},
        {"Window Text", 8},
    };
    return entries;
}

// ---------------------------------------------------------------------------
// Colour buttons

TColBtn::TColBtn(QWidget* parent) : QToolButton(parent)
{
    // Checkable, so that the form's exclusive group can show the current colour as the pressed
    // button.
    setCheckable(true);
    setAutoRaise(true);
    setFixedSize(kButtonSize, kButtonSize);
}

void TColBtn::SetSqareColor(int color)
{
    m_color = color;
    update();
}

void TColBtn::paintEvent(QPaintEvent* event)
{
    // The tool button draws first; drawn later, it could paint over the square.
    QToolButton::paintEvent(event);
    QPainter p(this);
    const QRect square((width() - kSquareSize) / 2, (height() - kSquareSize) / 2, kSquareSize, kSquareSize);
    p.fillRect(square, ColorFromWin(m_color));
    p.setPen(WinColorToQColor(kFrameGrey));
    // With a one pixel pen drawRect reaches one pixel beyond the given width and height, so the
    // rectangle shrinks by one to keep the frame on the square's edge.
    p.drawRect(square.adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------------------
// The palette window

TColorPickerForm::ColorDialogRunner TColorPickerForm::setColorDialogRunner(ColorDialogRunner runner)
{
    // Hands back the runner installed before, so a caller can restore it. An empty runner brings
    // QColorDialog back.
    return std::exchange(dialogRunner(), std::move(runner));
}

TColorPickerForm& TColorPickerForm::instanceFor(QWidget* owner)
{
    // The owner matters only when a window has to be created. A later combo, even one in another
    // top-level window, gets the existing window with its parent unchanged.
    if (!instance()) {
        instance() = new TColorPickerForm(owner->window());
        loadCustomColors();
    }
    return *instance();
}

TColorPickerForm* TColorPickerForm::existing() { return instance(); }

TColorPickerForm::TColorPickerForm(QWidget* parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("ColorPickerForm"));
    setFrameShape(QFrame::Box);
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    auto* grid = new QGridLayout(this);
    // 5 pixels to the buttons with the frame's one; the bottom row ends 7
    // pixels above the window's edge (255 x 177 in all).
    grid->setContentsMargins(4, 4, 4, 6);
    grid->setSpacing(0);
    // The colour buttons, the custom one included, are made here, so they share one exclusive
    // group and report to choose.
    auto add = [this](int color, const QString& hint) {
        auto* b = new TColBtn(this);
        b->SetSqareColor(color);
        b->setToolTip(hint);
        m_group->addButton(b);
        connectCommand(b, &QToolButton::clicked, this, [this, b] { choose(b); });
        return b;
    };
    const std::vector<int> colors = PaletteColors();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // The grid fills column by column: entry 15 goes to row 1 of column 2. The hint shows the
        // Windows value, so its digits run blue, green, red, and pure red reads #0000FF.
        TColBtn* b = add(colors[i], QStringLiteral("#%1").arg(colors[i], 6, 16, QLatin1Char('0')).toUpper());
        grid->addWidget(b, int(i % 7), int(i / 7));
        m_palette.push_back(b);
    }
    // Column 8 stays empty as a gap between the palette columns 0 to 7 and the system colours from
    // column 9; row 7 is the same kind of gap above the bottom row.
    grid->setColumnMinimumWidth(8, 5);
    const std::vector<SystemColorEntry>& system = SystemColorEntries();
    for (std::size_t i = 0; i < system.size(); ++i) {
        // The high bit marks a system colour index: "Window", index 5, becomes 0x80000005. No
        // fixed colour has that bit, so markColor cannot confuse the two kinds.
        TColBtn* b = add(int(0x80000000u | unsigned(system[i].Index)), QString::fromLatin1(system[i].Name));
        grid->addWidget(b, int(i / 4), 9 + int(i % 4));
        m_system.push_back(b);
    }
    grid->setRowMinimumHeight(7, 5);
    m_custom = add(0, QStringLiteral("Custom Color, from standard Windows Color Dialogue"));
    m_custom->setObjectName(QStringLiteral("CustomButton"));
    grid->addWidget(m_custom, 8, 0);
    // Stays out of the button group, since it opens the dialog and holds no colour of its own.
    m_other = new QToolButton(this);
    m_other->setObjectName(QStringLiteral("OtherButton"));
    m_other->setAutoRaise(true);
    m_other->setToolTip(QStringLiteral("Open standard Windows Color Dialogue"));
    m_other->setFixedHeight(kButtonSize);
    m_other->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    grid->addWidget(m_other, 8, 1, 1, 12);
    connectCommand(m_other, &QToolButton::clicked, this, &TColorPickerForm::runColorDialog);
    setFixedSize(255, 177);
}

TColorPickerForm::~TColorPickerForm() { saveCustomColors(); }

void TColorPickerForm::loadCustomColors()
{
    QSettings settings = customColorSettings();
    for (int i = 0; i < kCustomColorCount; ++i) {
        bool ok = false;
        const int value = settings.value(customColorKey(i)).toString().toInt(&ok, 16);
        // A missing or unreadable value leaves that slot of the dialog as it is.
        if (ok)
            QColorDialog::setCustomColor(i, WinColorToQColor(value));
    }
}

void TColorPickerForm::saveCustomColors()
{
    QSettings settings = customColorSettings();
    for (int i = 0; i < kCustomColorCount; ++i) {
        const int value = QColorToWinColor(QColorDialog::customColor(i));
        settings.setValue(customColorKey(i),
                          QStringLiteral("%1").arg(value, 6, 16, QLatin1Char('0')).toUpper());
    }
    settings.sync();
}

void TColorPickerForm::markColor(int color)
{
    TColBtn* found = nullptr;
    for (const auto* list : {&m_palette, &m_system})
        for (TColBtn* b : *list)
            if (b->SqareColor() == color)
                found = b;
    // The custom button is overwritten only when no other button has the colour; otherwise it
    // keeps the last one it was given.
    if (!found) {
        m_custom->SetSqareColor(color);
        found = m_custom;
    }
    found->setChecked(true);
}

void TColorPickerForm::dropDown(TColorPickCombo& combo)
{
    // Set before the window is shown, because choose and runColorDialog report to this combo.
    m_owner = &combo;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorFromWin(combo.DropDnColor()));
    setPalette(pal);
    setAutoFillBackground(true);
    m_other->setText(combo.OtherBtnCaption());
    markColor(combo.ActiveColor());

    const QRect screen = combo.screen() ? combo.screen()->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    QPoint pos = combo.mapToGlobal(QPoint(0, combo.height()));
    // QRect::right() is the last pixel inside the screen, hence the + 1. On a screen 1920 wide
    // starting at 0, a combo at x 1800 would need pixels up to 2055, so the window moves to 1665.
    if (pos.x() + width() > screen.right() + 1)
        pos.setX(screen.right() + 1 - width());
    if (pos.y() + height() > screen.bottom() + 1)
        pos.setY(combo.mapToGlobal(QPoint(0, 0)).y() - height());
    // The client area itself is placed (a window manager's frame, if any,
    // goes around it).
    setGeometry(QRect(pos, size()));
    show();
    // Keyboard use starts from the current colour.
    if (m_group->checkedButton())
        m_group->checkedButton()->setFocus();
}

void TColorPickerForm::choose(TColBtn* button)
{
    // A click has already checked the button, but runColorDialog calls this without one.
    button->setChecked(true);
    hide();
    // The window is hidden by now, so handlers of OnChanged run with the popup gone. A destroyed
    // combo leaves the QPointer null and the choice goes nowhere.
    if (m_owner)
        m_owner->SetActiveColor(button->SqareColor());
}

void TColorPickerForm::runColorDialog()
{
    const QColor initial = ColorFromWin(m_owner ? m_owner->ActiveColor() : m_custom->SqareColor());
    // An open popup grabs mouse and keyboard, so it has to go before the dialog opens.
    hide();
    std::optional<QColor> chosen;
    if (dialogRunner()) {
        chosen = dialogRunner()(initial, m_owner);
    } else {
        const QColor c =
            QColorDialog::getColor(initial, m_owner, QString(), QColorDialog::DontUseNativeDialog);
        if (c.isValid())
            chosen = c;
    }
    // Cancel leaves the combo's colour and the custom button untouched.
    if (!chosen)
        return;
    saveCustomColors();
    m_custom->SetSqareColor(QColorToWinColor(*chosen));
    choose(m_custom);
}

void TColorPickerForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QFrame::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// The combo

TColorPickCombo::TColorPickCombo(QWidget* parent) : QComboBox(parent)
{
    addItem(QString());
    setFixedSize(sizeHint());
}

QSize TColorPickCombo::sizeHint() const
{
    // Gives 39 x 22: 22 * 3 / 2 is 33, plus 6.
    const int h = 22;
    return QSize(h * 3 / 2 + 6, h);
}

QSize TColorPickCombo::minimumSizeHint() const { return sizeHint(); }

void TColorPickCombo::SetActiveColor(int color)
{
    // An unchanged colour emits nothing, so choosing the current colour again does not reach the
    // handlers.
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit OnChanged();
}

void TColorPickCombo::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    p.drawComplexControl(QStyle::CC_ComboBox, option);
    // At a height of 22 the inset is 4, which leaves a square of 31 x 14 painted over the control.
    const int inset = height() / 5;
    const QRect square = rect().adjusted(inset, inset, -inset, -inset);
    p.fillRect(square, ColorFromWin(m_color));
    p.setPen(WinColorToQColor(kFrameGrey));
    p.drawRect(square.adjusted(0, 0, -1, -1));
}

// Replaces the combo's item list altogether; the base class is not called.
void TColorPickCombo::showPopup() { TColorPickerForm::instanceFor(this).dropDown(*this); }

void TColorPickCombo::hidePopup()
{
    // Uses existing() so that hiding never creates a window.
    if (TColorPickerForm* form = TColorPickerForm::existing())
        form->hide();
}
