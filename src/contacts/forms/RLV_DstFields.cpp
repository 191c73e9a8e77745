/*
 * Treats two spin boxes as one signed count of minutes. Typing and arrow steps both end in
 * ShowDstAmount, which splits the amount and writes both fields with their signals blocked, so the
 * rewrite does not come back as another edit; changed() is emitted after it. A DstSpinBox only
 * reports a step, and DstAmountFields works out the new amount from both fields.
 */
#include "contacts/forms/RLV_DstFields.h"

#include "contacts/RLV_ControlValues.h"
#include "platform/CommandGuard.h"

#include <QSignalBlocker>

#include <algorithm>

DstSpinBox::DstSpinBox(QWidget* parent) : QSpinBox(parent)
{
    // A typed value counts once it is complete: no reading half a number.
    setKeyboardTracking(false);
}

void DstSpinBox::stepBy(int steps)
{
    // What was typed so far counts before the step.
    interpretText();
    emit stepRequested(steps);
}

QAbstractSpinBox::StepEnabled DstSpinBox::stepEnabled() const
{
    // The amount carries between the fields, so a field at its end can
    // still step; the owner keeps the amount within range.
    return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
}

void ShowDstAmount(QSpinBox* hours, QSpinBox* minutes, int amount)
{
    int h = 0;
    int m = 0;
    SplitDstAmount(amount, h, m);
    const QSignalBlocker blockHours(hours);
    const QSignalBlocker blockMinutes(minutes);
    // setValue cuts a value to the field's range, so the range has to grow first or a large amount
    // would be shown too small. The wider range stays afterwards and also raises the limit used in
    // stepped().
    if (h < hours->minimum())
        hours->setMinimum(h);
    if (h > hours->maximum())
        hours->setMaximum(h);
    hours->setValue(h);
    minutes->setValue(m);
}

DstAmountFields::DstAmountFields(QSpinBox* hours, QSpinBox* minutes, QObject* parent)
    : QObject(parent), m_hours(hours), m_minutes(minutes)
{
    // Set here too because the fields may be plain QSpinBoxes, which otherwise report at every
    // keystroke.
    m_hours->setKeyboardTracking(false);
    m_minutes->setKeyboardTracking(false);
    connectCommand(m_hours, &QSpinBox::valueChanged, this, [this] { typed(true); });
    connectCommand(m_minutes, &QSpinBox::valueChanged, this, [this] { typed(false); });
    if (auto* spin = qobject_cast<DstSpinBox*>(m_hours))
        connectCommand(spin, &DstSpinBox::stepRequested, this, [this](int steps) { stepped(steps * 60); });
    if (auto* spin = qobject_cast<DstSpinBox*>(m_minutes))
        connectCommand(spin, &DstSpinBox::stepRequested, this, [this](int steps) { stepped(steps); });
}

int DstAmountFields::amount() const { return DstAmountMinutes(m_hours->value(), m_minutes->value()); }

void DstAmountFields::setAmount(int amount) { ShowDstAmount(m_hours, m_minutes, amount); }

void DstAmountFields::typed(bool typedHours)
{
    ShowDstAmount(m_hours, m_minutes, TypedDstAmount(m_hours->value(), m_minutes->value(), typedHours));
    emit changed();
}

void DstAmountFields::stepped(int minutes)
{
    // The larger hour bound counts for both signs: hours from -2 to 3 give 3 * 60 + 59 = 239, so
    // steps run from -239 to 239.
    const int limit = std::max(std::abs(m_hours->minimum()), std::abs(m_hours->maximum())) * 60 + 59;
    const int next = std::clamp(amount() + minutes, -limit, limit);
    // At the limit a further step changes nothing, so changed() stays silent.
    if (next == amount())
        return;
    ShowDstAmount(m_hours, m_minutes, next);
    emit changed();
}
