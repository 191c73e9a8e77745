/*
 * Builds a page of controls from the ChartSetupParams() list: a parameter's Box, Type, Group and
 * Caption decide which control it gets and where it stands. Check boxes and combos write their own
 * parameter at once, while a radio button only chooses which parameter the spin box or font combo
 * of its box edits; that number is kept in m_spinPorParam, m_spinWidthParam or m_fontParam. Every
 * change goes through write(), which shows the stored value again when the write is refused. Code
 * that fills controls from the table raises m_shared.Filling, and the handlers return while it is
 * up, so that showing a value is not taken for an edit.
 */
#include "tools/forms/SetUpElementsPanel.h"

#include "drawing/Canvas.h"
#include "drawing/KSTR_CfgParams.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Helpers.h"
#include "model/forms/KSTR_SetupControls.h"
#include "platform/CommandGuard.h"
#include "tools/ChartSetupEditing.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// In the Windows colour order (0xBBGGRR) blue is the high byte, so the value has to pass through
// ColorFromWin; read as plain RGB it would be red.
constexpr int kBlue = 0xFF0000;

// The order of the groups of the "Ver:" box and of the radio boxes.
const QStringList kViewGroups = {QString(),
                                 QStringLiteral("Elementos:"),
                                 QStringLiteral("Item:"),
                                 QStringLiteral("Texto"),
                                 QStringLiteral("Tabla"),
                                 QStringLiteral("Colores:"),
                                 QStringLiteral("Grados"),
                                 QStringLiteral("Circulos:"),
                                 QStringLiteral("Encab.:"),
                                 QStringLiteral("Ejes:")};

} // namespace

SetUpElementsPanel::SetUpElementsPanel(SetUpShared& shared, QWidget* parent)
    : QWidget(parent), m_shared(shared)
{
    setObjectName(QStringLiteral("PanelElements"));
    auto* view = new QGroupBox(QStringLiteral("Ver:"), this);
    view->setObjectName(QStringLiteral("GBViewElementAll"));
    auto* positions = new QGroupBox(QStringLiteral("Posición:"), this);
    positions->setObjectName(QStringLiteral("GBPosiciones"));
    auto* sizes = new QGroupBox(QStringLiteral("Tamaño:"), this);
    sizes->setObjectName(QStringLiteral("GBWidthLines"));
    auto* fonts = new QGroupBox(QStringLiteral("Fuentes:"), this);
    fonts->setObjectName(QStringLiteral("GBTipFont"));
    SetUpGroupedBox viewBox(view, 3);
    SetUpGroupedBox positionBox(positions, 3);
    SetUpGroupedBox sizeBox(sizes, 3);
    SetUpGroupedBox fontBox(fonts, 1);
    auto* positionGroup = new QButtonGroup(positions);
    auto* sizeGroup = new QButtonGroup(sizes);
    auto* fontGroup = new QButtonGroup(fonts);

    // The "Ver:" box in the order of its groups, then the radio boxes.
    std::vector<const ChartSetupParam*> params;
    // The addresses taken here stay in m_bindings after the constructor, so the list has to
    // outlive the panel and must not be reallocated.
    for (const ChartSetupParam& p : ChartSetupParams())
        params.push_back(&p);
    // The sort is stable, so parameters of one group keep their order in the list. A group missing
    // from kViewGroups has index -1 and comes before all the others, even before the one with no
    // caption (index 0).
    std::stable_sort(params.begin(), params.end(), [](const ChartSetupParam* a, const ChartSetupParam* b) {
        return kViewGroups.indexOf(SetUpText(a->Group)) < kViewGroups.indexOf(SetUpText(b->Group));
    });
    for (const ChartSetupParam* p : params) {
        const QString caption = SetUpText(p->Caption);
        const QString group = SetUpText(p->Group);
        QWidget* control = nullptr;
        switch (p->Box) {
        case ParamBox::View:
            // An integer parameter gets a combo, its caption holding the entries: "A|B|C" gives
            // the indexes 0, 1 and 2, and the index is the value stored. The order within the
            // caption therefore fixes the meaning of the stored numbers.
            if (p->Type == kCfgRdxInt) {
                auto* combo = new QComboBox;
                combo->addItems(caption.split(u'|'));
                control = combo;
            } else {
                control = new QCheckBox(caption);
            }
            viewBox.add(group, control);
            break;
        // The three radio boxes differ only in their box, button group and vector. The button
        // group makes the radios of a box exclude each other across its captioned groups; the
        // vector serves markRadio() and connectControls().
        case ParamBox::Position:
        case ParamBox::Size:
        case ParamBox::Font: {
            auto* radio = new QRadioButton(caption);
            control = radio;
            if (p->Box == ParamBox::Position) {
                positionBox.add(group, radio);
                positionGroup->addButton(radio);
                m_positionRadios.push_back(radio);
            } else if (p->Box == ParamBox::Size) {
                sizeBox.add(group, radio);
                sizeGroup->addButton(radio);
                m_sizeRadios.push_back(radio);
            } else {
                fontBox.add(group, radio);
                fontGroup->addButton(radio);
                m_fontRadios.push_back(radio);
            }
            break;
        }
        // This continue belongs to the for loop, not to the switch: a colour parameter has no
        // control here, and the lines after the switch would use a null pointer.
        case ParamBox::Colour: continue; // the colour page
        }
        control->setObjectName(SetUpText(p->Control));
        // The Tag is the parameter's number; the handlers get it back with SetUpTag() and so need
        // no search in m_bindings.
        SetSetUpTag(control, p->Number);
        // The progressed arc of the header is not offered.
        if (p->Number == Prm::CBViewHeaderArcoProg)
            control->setVisible(false);
        // Radio buttons are bound too although they hold no value of their own, which is why the
        // loops that load or connect values test for ParamBox::View.
        m_bindings.push_back({p, control, -1, 0});
    }

    SEValuePor = new QSpinBox(positions);
    SEValuePor->setObjectName(QStringLiteral("SEValuePor"));
    SEValuePor->setRange(-1000, 1000);
    SEValuePor->setSuffix(QStringLiteral(" %"));
    positionBox.add(QStringLiteral("%"), SEValuePor);
    SEValueWidth = new QSpinBox(sizes);
    SEValueWidth->setObjectName(QStringLiteral("SEValueWidth"));
    // A spin box clamps what it is given: a stored 0 would be shown as 1, while the table keeps
    // its 0 until the user changes the box.
    SEValueWidth->setRange(1, 500);
    sizeBox.add(QStringLiteral("1-500"), SEValueWidth);
    FCB = new QFontComboBox(fonts);
    FCB->setObjectName(QStringLiteral("FCB"));
    fontBox.add(QStringLiteral("Fuente"), FCB);

    auto* radios = new QVBoxLayout;
    radios->addWidget(positions);
    radios->addWidget(sizes);
    radios->addWidget(fonts);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view);
    layout->addLayout(radios);
    layout->addStretch(1);
    connectControls();
}

// Runs last in the constructor, since it needs the bindings, the radio vectors and the three edit
// controls. The check boxes use clicked, which setChecked() does not send; currentIndexChanged and
// valueChanged also come from changes made by code, hence the Filling tests.
void SetUpElementsPanel::connectControls()
{
    for (const SetUpParamBinding& b : m_bindings) {
        if (b.Param->Box != ParamBox::View)
            continue;
        if (auto* box = qobject_cast<QCheckBox*>(b.Control))
            connectCommand(box, &QCheckBox::clicked, this, [this, box] { CBViewRadixClick(box); });
        else if (auto* combo = qobject_cast<QComboBox*>(b.Control))
            connectCommand(combo, &QComboBox::currentIndexChanged, this,
                           [this, combo] { CBViewRadixClick(combo); });
    }
    // Pairs the radios of each box with the handler that runs when one of them is chosen, so that
    // a single loop connects all three boxes.
    const std::pair<std::vector<QAbstractButton*>*, void (SetUpElementsPanel::*)(QAbstractButton*)> radios[] =
        {
            {&m_positionRadios, &SetUpElementsPanel::RBPosTxtSignoGlifoEnter},
            {&m_sizeRadios, &SetUpElementsPanel::RBSizeLineSignoEnter},
            {&m_fontRadios, &SetUpElementsPanel::RBTxtFontHeaderEnter},
        };
    for (const auto& [group, enter] : radios) {
        for (QAbstractButton* radio : *group)
            connectCommand(radio, &QAbstractButton::toggled, this, [this, radio, enter = enter](bool on) {
                // A change of choice sends toggled twice, from the radio that loses the mark and
                // from the one that gets it; only the second may set the parameter to edit.
                if (on)
                    (this->*enter)(radio);
            });
    }
    connectCommand(SEValuePor, &QSpinBox::valueChanged, this, &SetUpElementsPanel::SEValuePorChange);
    connectCommand(SEValueWidth, &QSpinBox::valueChanged, this, &SetUpElementsPanel::SEValueWidthChange);
    connectCommand(FCB, &QFontComboBox::currentFontChanged, this, &SetUpElementsPanel::FCBChange);
}

// After a refusal the control would go on showing a value the table does not hold, so it is filled
// again from the table.
void SetUpElementsPanel::write(int id, int type, const QVariant& value)
{
    if (!m_shared.writeParam(id, type, value))
        refreshParam(id);
}

void SetUpElementsPanel::refreshParam(int id)
{
    const FlagScope filling(m_shared.Filling);
    const TParametrosCfgRdx& s = SetUpParams();
    const int table = m_shared.chosenTable();
    for (const SetUpParamBinding& b : m_bindings) {
        if (b.Param->Number != id || b.Param->Box != ParamBox::View)
            continue;
        if (auto* box = qobject_cast<QCheckBox*>(b.Control))
            box->setChecked(s.getBool(table, id));
        else if (auto* combo = qobject_cast<QComboBox*>(b.Control))
            combo->setCurrentIndex(s.getInt(table, id));
    }
    // A spin box is shared by many parameters and is touched only if it shows this one now;
    // otherwise the value of another parameter would be replaced on screen.
    if (m_spinPorParam == id)
        SEValuePor->setValue(s.getInt(table, id));
    if (m_spinWidthParam == id)
        SEValueWidth->setValue(s.getInt(table, id));
    if (m_fontParam == id)
        FCB->setCurrentFont(QFont(s.getText(table, id)));
}

void SetUpElementsPanel::loadParams()
{
    const FlagScope filling(m_shared.Filling);
    const TParametrosCfgRdx& s = SetUpParams();
    const int table = m_shared.chosenTable();
    for (const SetUpParamBinding& b : m_bindings) {
        if (b.Param->Box != ParamBox::View)
            continue;
        if (auto* box = qobject_cast<QCheckBox*>(b.Control))
            box->setChecked(s.getBool(table, b.Param->Number));
        else if (auto* combo = qobject_cast<QComboBox*>(b.Control))
            combo->setCurrentIndex(s.getInt(table, b.Param->Number));
    }
    // The boxes of the radio buttons show the value of the radio chosen, if any.
    SEValueWidth->setValue(m_spinWidthParam > 0 ? s.getInt(table, m_spinWidthParam) : 1);
    // A parameter number of 0 means that no radio has been chosen yet; the boxes then show 1 (the
    // least SEValueWidth takes) and 0, and the font combo stays as it is.
    SEValuePor->setValue(m_spinPorParam > 0 ? s.getInt(table, m_spinPorParam) : 0);
    if (m_fontParam > 0)
        FCB->setCurrentFont(QFont(ResolveFontFace(s.getText(table, m_fontParam))));
}

void SetUpElementsPanel::CBViewRadixClick(QWidget* sender)
{
    if (m_shared.Filling)
        return;
    const int id = SetUpTag(sender);
    // The class of the control tells the type to write, matching the choice made in the
    // constructor: a combo for an integer parameter, a check box otherwise.
    if (auto* box = qobject_cast<QCheckBox*>(sender))
        write(id, kCfgRdxBool, box->isChecked());
    else if (auto* combo = qobject_cast<QComboBox*>(sender))
        write(id, kCfgRdxInt, combo->currentIndex());
    m_shared.showAuthorLabel(QStringLiteral("IdTag:%1").arg(id));
}

// Colours the whole group again at each choice, the sender blue and the rest in the panel's own
// text colour, so the radio chosen before need not be remembered.
void SetUpElementsPanel::markRadio(const std::vector<QAbstractButton*>& group, QAbstractButton* sender)
{
    for (QAbstractButton* radio : group) {
        QPalette palette = radio->palette();
        palette.setColor(QPalette::WindowText,
                         radio == sender ? ColorFromWin(kBlue) : this->palette().windowText().color());
        radio->setPalette(palette);
    }
}

void SetUpElementsPanel::RBPosTxtSignoGlifoEnter(QAbstractButton* sender)
{
    if (m_shared.Filling)
        return;
    markRadio(m_positionRadios, sender);
    m_spinPorParam = SetUpTag(sender);
    // Raised before setValue(): the valueChanged it sends would otherwise make SEValuePorChange()
    // write back the value just read. The parameter number is set earlier, as the value is looked
    // up by it.
    const FlagScope filling(m_shared.Filling);
    SEValuePor->setValue(SetUpParams().getInt(m_shared.chosenTable(), m_spinPorParam));
}

void SetUpElementsPanel::SEValuePorChange()
{
    if (m_shared.Filling || SEValuePor->text().isEmpty())
        return;
    write(m_spinPorParam, kCfgRdxInt, SEValuePor->value());
    m_shared.showAuthorLabel(QStringLiteral("IdTag:%1").arg(m_spinPorParam));
}

void SetUpElementsPanel::RBSizeLineSignoEnter(QAbstractButton* sender)
{
    if (m_shared.Filling)
        return;
    markRadio(m_sizeRadios, sender);
    m_spinWidthParam = SetUpTag(sender);
    const FlagScope filling(m_shared.Filling);
    SEValueWidth->setValue(SetUpParams().getInt(m_shared.chosenTable(), m_spinWidthParam));
}

// valueChanged comes while the user types, not only at the end: typing 120 over a selected 50
// stores 1, then 12, then 120.
void SetUpElementsPanel::SEValueWidthChange()
{
    if (m_shared.Filling || SEValueWidth->text().isEmpty())
        return;
    write(m_spinWidthParam, kCfgRdxInt, SEValueWidth->value());
    m_shared.showAuthorLabel(QStringLiteral("IdTag:%1").arg(m_spinWidthParam));
}

void SetUpElementsPanel::RBTxtFontHeaderEnter(QAbstractButton* sender)
{
    if (m_shared.Filling)
        return;
    markRadio(m_fontRadios, sender);
    m_fontParam = SetUpTag(sender);
    const FlagScope filling(m_shared.Filling);
    FCB->setCurrentFont(QFont(ResolveFontFace(SetUpParams().getText(m_shared.chosenTable(), m_fontParam))));
}

void SetUpElementsPanel::FCBChange()
{
    // Without a font radio chosen there is no parameter to write to, so a font picked in the combo
    // is left unsaved.
    if (m_shared.Filling || m_fontParam <= 0)
        return;
    write(m_fontParam, kCfgRdxText, FCB->currentFont().family());
}
