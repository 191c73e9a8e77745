#pragma once

#include "tools/forms/SetUpShared.h"

#include <QWidget>

#include <vector>

class QAbstractButton;
class QFontComboBox;
class QSpinBox;

// The "Elementos" sub-page of the parameter editor (PanelElements): the
// check boxes of "Ver:", each bound to a Boolean parameter (the header
// position combo to an integer one), and the radio buttons of "Posición:",
// "Tamaño:" and "Fuentes:", which choose the parameter their spin edit or
// font combo edits.
class SetUpElementsPanel : public QWidget {
    Q_OBJECT

public:
    SetUpElementsPanel(SetUpShared& shared, QWidget* parent = nullptr);

    const std::vector<SetUpParamBinding>& bindings() const { return m_bindings; }
    // The controls show the chosen table.
    void loadParams();
    // The controls of parameter id shown again from the table (after a
    // refused write).
    void refreshParam(int id);

private:
    void CBViewRadixClick(QWidget* sender);
    void RBPosTxtSignoGlifoEnter(QAbstractButton* sender);
    void SEValuePorChange();
    void RBSizeLineSignoEnter(QAbstractButton* sender);
    void SEValueWidthChange();
    void RBTxtFontHeaderEnter(QAbstractButton* sender);
    void FCBChange();

    void connectControls();
    void markRadio(const std::vector<QAbstractButton*>& group, QAbstractButton* sender);
    void write(int id, int type, const QVariant& value);

    SetUpShared& m_shared;
    QSpinBox* SEValuePor = nullptr;
    QSpinBox* SEValueWidth = nullptr;
    QFontComboBox* FCB = nullptr;
    int m_spinPorParam = 0; // the parameter SEValuePor edits (its Tag)
    int m_spinWidthParam = 0;
    int m_fontParam = 0;
    std::vector<SetUpParamBinding> m_bindings;
    std::vector<QAbstractButton*> m_positionRadios;
    std::vector<QAbstractButton*> m_sizeRadios;
    std::vector<QAbstractButton*> m_fontRadios;
};
