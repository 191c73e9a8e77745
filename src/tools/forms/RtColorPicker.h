#pragma once

#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QPointer>
#include <QToolButton>

#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;

// The colour combo: a small combo box showing the chosen colour as a square,
// which drops down a palette window of 56 fixed colours, 27 system colours,
// one custom colour and a button for the colour dialog. Colours are Windows
// colour values (0x00BBGGRR, or 0x80000000 plus a system colour index).
//
// The 16 custom colours of the colour dialog persist in the settings
// (QSettings, organisation "Kestrune"): key "RtColorPicker", section
// "CustomColors", values "ColorA" .. "ColorP", each the six hexadecimal
// digits BBGGRR of its Windows colour value.

// The palette's fixed colours, column by column (8 columns of 7): the greys,
// then red, yellow, green, cyan, blue and magenta, each at 0x40, 0x80, 0xC0,
// 0xFF and then at 0xFF with the other components at 0x40, 0x80, 0xC0.
std::vector<int> PaletteColors();

// The system colours of the palette in their order: name and index.
struct SystemColorEntry {
    const char* Name;
    int Index;
};
const std::vector<SystemColorEntry>& SystemColorEntries();

// One colour button of the palette: a 14 x 14 square of its colour, framed
// in grey.
class TColBtn : public QToolButton {
    Q_OBJECT

public:
    explicit TColBtn(QWidget* parent = nullptr);
    int SqareColor() const { return m_color; }
    void SetSqareColor(int color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_color = 0;
};

class TColorPickCombo;

// The palette window, one for all combos: borderless, closing when it loses
// the focus or on Escape.
class TColorPickerForm : public QFrame {
    Q_OBJECT

public:
    // The colour dialog (QColorDialog with the custom colours); tests install
    // their own. It gets the colour to start from and returns the chosen
    // one, none for Cancel.
    using ColorDialogRunner = std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)>;
    static ColorDialogRunner setColorDialogRunner(ColorDialogRunner runner);

    // The shared window, created on first use as a child of owner's window
    // (the custom colours are read then; they are written back whenever the
    // colour dialog chose one and when the window goes with its parent).
    static TColorPickerForm& instanceFor(QWidget* owner);
    // The shared window, nullptr when none exists.
    static TColorPickerForm* existing();
    ~TColorPickerForm() override;

    // Drops down for combo: placed under it (moved left to end at the
    // screen's right edge, above it when it would leave the screen at the
    // bottom), with combo's colours and caption, its colour marked.
    void dropDown(TColorPickCombo& combo);
    // Presses every button of that colour (the last wins); when none has it
    // the custom button takes it and is pressed.
    void markColor(int color);

    const std::vector<TColBtn*>& paletteButtons() const { return m_palette; }
    const std::vector<TColBtn*>& systemButtons() const { return m_system; }
    TColBtn* customButton() const { return m_custom; }
    QToolButton* otherButton() const { return m_other; }
    TColorPickCombo* owner() const { return m_owner; }

    // Reads and writes the 16 custom colours of the settings.
    static void loadCustomColors();
    static void saveCustomColors();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit TColorPickerForm(QWidget* parent);
    void choose(TColBtn* button);
    void runColorDialog();

    std::vector<TColBtn*> m_palette;
    std::vector<TColBtn*> m_system;
    TColBtn* m_custom = nullptr;
    QToolButton* m_other = nullptr;
    QButtonGroup* m_group = nullptr;
    QPointer<TColorPickCombo> m_owner;
};

// The combo itself: width 1.5 x height + 6.
class TColorPickCombo : public QComboBox {
    Q_OBJECT

public:
    explicit TColorPickCombo(QWidget* parent = nullptr);

    int ActiveColor() const { return m_color; }
    // Setting a different colour raises OnChanged and repaints.
    void SetActiveColor(int color);
    int DropDnColor() const { return m_dropDownColor; }
    void SetDropDnColor(int color) { m_dropDownColor = color; }
    QString OtherBtnCaption() const { return m_otherCaption; }
    void SetOtherBtnCaption(const QString& caption) { m_otherCaption = caption; }

    void showPopup() override;
    void hidePopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void OnChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_color = 0;
    int m_dropDownColor = int(0x8000000Fu); // the button face
    QString m_otherCaption = QStringLiteral("&Other colors...");
};
