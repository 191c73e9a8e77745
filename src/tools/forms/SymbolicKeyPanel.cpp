/*
 * Keeps one symbolic key in step with its yearly arc and passes it to the charts. A change of the
 * key box, whether typed, chosen from the menu or set by a preset, arrives in RSProgClaveChange,
 * which stores a twelfth of it, refreshes the rate text and the arc boxes and, with "autom."
 * ticked, recomputes through the host. The arc boxes work the other way: they set the key box and
 * so take the same path. The shared IsUpdating flag and m_arcTyped stop the two directions from
 * answering each other.
 */
#include "tools/forms/SymbolicKeyPanel.h"

#include "contacts/RLV_Routines.h"
#include "model/KSTR_DataRdx.h"
#include "platform/CommandGuard.h"
#include "tools/SymbolicKey.h"
#include "tools/forms/ToolsHost.h"

#include <QCheckBox>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr double kStartKey = 84;
constexpr double kLargestKey = 1e13; // the key of no arc at all is 3.6e12
// The yearly arc of the smallest key the key's box holds (0.0001).
constexpr int kLargestArcDegrees = 3600000;

QToolButton* makeButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    return button;
}

QSpinBox* makeArcSpin(QWidget* parent, const QString& name, int maximum, const QString& suffix)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(0, maximum);
    spin->setSuffix(suffix);
    return spin;
}

} // namespace

SymbolicKeyPanel::SymbolicKeyPanel(IToolsHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("PanelProgSimb"));

    RSProgClave = new QDoubleSpinBox(this);
    RSProgClave->setObjectName(QStringLiteral("RSProgClave"));
    RSProgClave->setDecimals(4);
    RSProgClave->setRange(0, kLargestKey);
    // The box is not connected yet, so this start value reaches the chart data only when showEvent
    // runs RSProgClaveChange.
    RSProgClave->setValue(kStartKey);
    RSProgClave->installEventFilter(this);
    // The mouse lands on the line edit inside the spin box, not on the spin box itself, so the
    // double click is watched on both.
    RSProgClave->findChild<QLineEdit*>()->installEventFilter(this);
    SBClaveAtacir = makeButton(this, QStringLiteral("SBClaveAtacir"), QStringLiteral("A"));
    PMAtacires = new QMenu(this);
    PMAtacires->setObjectName(QStringLiteral("PMAtacires"));
    for (const int key : kAtacirKeys) {
        QAction* item = PMAtacires->addAction(QString::number(key));
        connectCommand(item, &QAction::triggered, this, [this, key] { N11Click(key); });
    }
    CBClaveAutom = new QCheckBox(QStringLiteral("autom."), this);
    CBClaveAutom->setObjectName(QStringLiteral("CBClaveAutom"));
    CBClaveAutom->setChecked(true);
    SBCalcClave = makeButton(this, QStringLiteral("SBCalcClave"), QStringLiteral("Calc"));
    // Matches the ticked "autom." box above; CBClaveAutomClick keeps the two opposite from here
    // on.
    SBCalcClave->setEnabled(false);
    SBExpandWindowProgSymb =
        makeButton(this, QStringLiteral("SBExpandWindowProgSymb"), QStringLiteral("..."));
    SBExpandWindowProgSymb->setCheckable(true);

    const QStringList presetTexts = {QStringLiteral("L1"),  QStringLiteral("L2"), QStringLiteral("S"),
                                     QStringLiteral("C60"), QStringLiteral("PE"), QStringLiteral("PL")};
    auto* presets = new QHBoxLayout;
    // The texts are read by the same index as the buttons, so presetTexts needs an entry for each
    // element of SBProgS. Button i carries the preset number i + 1.
    for (int i = 0; i < static_cast<int>(SBProgS.size()); ++i) {
        SBProgS[i] = makeButton(this, QStringLiteral("SBProgS0%1").arg(i + 1), presetTexts[i]);
        SBProgS[i]->setProperty("Tag", i + 1);
        presets->addWidget(SBProgS[i]);
        connectCommand(SBProgS[i], &QToolButton::clicked, this, [this, i] { SBProgS01Click(i + 1); });
    }
    presets->addStretch(1);
    CBProfeccTamanoCasa = new QCheckBox(QStringLiteral("Velocidad según tamaño casa"), this);
    CBProfeccTamanoCasa->setObjectName(QStringLiteral("CBProfeccTamanoCasa"));
    CBProfeccTamanoCasa->setChecked(DMRdx().ProfectionByHouse);

    // The details: the rates and the yearly arc.
    m_details = new QWidget(this);
    LabelProg = new QLabel(m_details);
    LabelProg->setObjectName(QStringLiteral("LabelProg"));
    LabelProg->setTextInteractionFlags(Qt::TextSelectableByMouse);
    RxMCGra = makeArcSpin(m_details, QStringLiteral("RxMCGra"), kLargestArcDegrees, QStringLiteral("°"));
    RxMCMin = makeArcSpin(m_details, QStringLiteral("RxMCMin"), 59, QStringLiteral("'"));
    RxMCSeg = makeArcSpin(m_details, QStringLiteral("RxMCSeg"), 59, QStringLiteral("\""));
    auto* arc = new QHBoxLayout;
    arc->addWidget(RxMCGra);
    arc->addWidget(RxMCMin);
    arc->addWidget(RxMCSeg);
    arc->addStretch(1);
    auto* details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->addLayout(arc);
    details->addWidget(LabelProg);
    m_details->setVisible(false);

    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(RSProgClave, 1);
    keyRow->addWidget(SBClaveAtacir);
    keyRow->addWidget(CBClaveAutom);
    keyRow->addWidget(SBCalcClave);
    keyRow->addWidget(SBExpandWindowProgSymb);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(keyRow);
    layout->addLayout(presets);
    layout->addWidget(CBProfeccTamanoCasa);
    layout->addWidget(m_details);
    layout->addStretch(1);

    // Connected after the start values are set, so building the panel neither writes the chart
    // data nor recomputes.
    connectCommand(RSProgClave, &QDoubleSpinBox::valueChanged, this, &SymbolicKeyPanel::RSProgClaveChange);
    connectCommand(SBCalcClave, &QToolButton::clicked, this, &SymbolicKeyPanel::SBCalcClaveClick);
    for (QSpinBox* spin : {RxMCGra, RxMCMin, RxMCSeg})
        connectCommand(spin, &QSpinBox::valueChanged, this, &SymbolicKeyPanel::RxMCGraChange);
    connectCommand(CBClaveAutom, &QCheckBox::clicked, this, &SymbolicKeyPanel::CBClaveAutomClick);
    connectCommand(SBClaveAtacir, &QToolButton::clicked, this, &SymbolicKeyPanel::SBClaveAtacirClick);
    connectCommand(CBProfeccTamanoCasa, &QCheckBox::clicked, this,
                   &SymbolicKeyPanel::CBProfeccTamanoCasaClick);
    connectCommand(SBExpandWindowProgSymb, &QToolButton::clicked, this,
                   &SymbolicKeyPanel::SBExpandWindowProgSymbClick);
}

void SymbolicKeyPanel::RSProgClaveChange()
{
    const double k = RSProgClave->value();
    // The box allows 0, which has no yearly arc; such a key leaves ProgClave and the texts as they
    // were. The negated test also turns away a value that is not a number.
    if (DM().IsUpdating || !(k > 0))
        return;
    // Setting the three arc boxes below raises their own change signals. With the flag up
    // RxMCGraChange ignores them; otherwise new degrees with old minutes would already give
    // another key.
    const FlagScope updating(DM().IsUpdating, true);
    // The data holds the key divided by 12: the start key of 84 is stored as 7.
    DMRdx().ProgClave = k / 12;
    LabelProg->setText(SymbolicRateText(k));
    // A key set from the arc leaves the arc as the user typed it (the key
    // is rounded to 4 decimals, its arc would differ in the seconds).
    if (!m_arcTyped) {
        const DegreesSplit arc = SymbolicYearArc(k);
        RxMCGra->setValue(arc.Degrees);
        RxMCMin->setValue(arc.Minutes);
        RxMCSeg->setValue(arc.Seconds);
    }
    if (CBClaveAutom->isChecked())
        SBCalcClaveClick();
}

void SymbolicKeyPanel::SBCalcClaveClick()
{
    m_host.showCurrentEvent();
    m_host.fillProgColumnHeaders();
}

void SymbolicKeyPanel::RxMCGraChange()
{
    // Passes over the changes RSProgClaveChange makes itself while it fills the boxes.
    if (DM().IsUpdating)
        return;
    // (The boxes hold no negative values.)
    const FlagScope arcTyped(m_arcTyped, true);
    // The key box raises its change signal inside setValue, while m_arcTyped is still set. An arc
    // of 1° 0' 0" is a key of 360. If the rounded key equals the present one there is no signal
    // and nothing is recomputed.
    RSProgClave->setValue(SymbolicKeyFromArc(RxMCGra->value(), RxMCMin->value(), RxMCSeg->value()));
}

void SymbolicKeyPanel::CBClaveAutomClick() { SBCalcClave->setEnabled(!CBClaveAutom->isChecked()); }

void SymbolicKeyPanel::SBProgS01Click(int tag)
{
    // The step goes back to 1 before the key changes, so a step left by an earlier preset is gone
    // when the key's change recomputes the charts.
    m_host.setStepAmount(1);
    const SymbolicPreset preset = SymbolicKeyPreset(tag);
    // A preset may hold no key; then the key stays and the step amount alone is set.
    if (preset.Key)
        RSProgClave->setValue(*preset.Key);
    if (preset.StepAmount != 1)
        m_host.setStepAmount(preset.StepAmount);
}

void SymbolicKeyPanel::SBClaveAtacirClick() { PMAtacires->popup(QCursor::pos()); }

// Goes through the key box, so choosing the key already in force raises no change and no
// recomputation.
void SymbolicKeyPanel::N11Click(int tag) { RSProgClave->setValue(tag); }

void SymbolicKeyPanel::CBProfeccTamanoCasaClick()
{
    // Stored before the host shows the event again, so that the new setting is there to be read.
    // This happens whether or not "autom." is ticked.
    DMRdx().ProfectionByHouse = CBProfeccTamanoCasa->isChecked();
    m_host.showCurrentEvent();
}

void SymbolicKeyPanel::SBExpandWindowProgSymbClick()
{
    m_details->setVisible(SBExpandWindowProgSymb->isChecked());
    // Takes the size hint again once the details have appeared or gone.
    adjustSize();
}

void SymbolicKeyPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Brings the data, rate text and arc in line with the key each time the panel is shown, and
    // recomputes when "autom." is ticked.
    RSProgClaveChange();
}

bool SymbolicKeyPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The event is passed on, so the line edit still does its own selecting on a double click.
    if (event->type() == QEvent::MouseButtonDblClick)
        SBCalcClaveClick();
    return QWidget::eventFilter(watched, event);
}
