#pragma once

#include "tools/forms/SetUpShared.h"

#include <QWidget>

#include <array>
#include <vector>

class ClickListWidget;
class QAbstractButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class TColorPickCombo;
class TajColorPicker;

// The "Colores" sub-page of the parameter editor (PanelColors): the colour
// radio buttons, the sign colours by element or by quality, the house and
// point colour lists, and the colour panel with the colour combo beside it,
// both editing the colour chosen (ColorParamId). The application colour
// ("Aplicación") is no parameter: its change is sent as appColourChanged().
class SetUpColoursPanel : public QWidget {
    Q_OBJECT

public:
    SetUpColoursPanel(SetUpShared& shared, QWidget* parent = nullptr);

    const std::vector<SetUpParamBinding>& bindings() const { return m_bindings; }
    // The controls show the chosen table.
    void loadParams();
    // The controls of parameter id shown again from the table (after a
    // refused write).
    void refreshParam(int id);
    // The point list's entries: the names of the main window's points.
    void applyLanguage();
    // The colour combo's drop-down colour (the application colour).
    void setDropDownColour(int colour);

signals:
    void appColourChanged(int colour);

private:
    void RBSig01Enter(QAbstractButton* sender);
    void ListBoxItemsClick();
    void ListBoxCasasClick();
    void ajColorPickerColorChange();
    void ColorPickAppChanged();
    void RBColorSignoAreaClick();
    void RBColorSignoByElemClick();
    void SBAllCasas4Click(int n);

    QWidget* buildSigns();
    void connectControls();
    void ShowColorParam();
    void setColourParam(int id);
    // The colour chosen in the panel or the combo applied to ColorParamId.
    bool applyColour(int colour);
    bool write(int id, int type, const QVariant& value);

    SetUpShared& m_shared;
    QRadioButton* RBColorSignoArea = nullptr;
    QRadioButton* RBColorSignoGlifo = nullptr;
    QRadioButton* RBColorSignoByElem = nullptr;
    QRadioButton* RBColorSignoByCual = nullptr;
    QStackedWidget* GBColorSignos = nullptr; // the element group in front of the quality group, or behind
    std::array<QRadioButton*, 4> RBSig{};    // RBSig01 .. RBSig04
    std::array<QRadioButton*, 3> RBCual{};   // RBCual01 .. RBCual03
    QRadioButton* RBColorApp = nullptr;
    ClickListWidget* ListBoxItems = nullptr;
    ClickListWidget* ListBoxCasas = nullptr;
    QToolButton* SBAllCasas4 = nullptr;
    QToolButton* SBAllCasas3 = nullptr;
    TajColorPicker* ajColorPicker = nullptr;
    TColorPickCombo* ColorPickApp = nullptr;
    int m_colorParamId = 0; // ColorParamId; 1111 the application colour
    std::vector<SetUpParamBinding> m_bindings;
    std::vector<QAbstractButton*> m_colourRadios;
};
