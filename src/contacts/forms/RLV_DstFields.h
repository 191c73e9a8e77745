#pragma once

// The two fields of the daylight-saving amount (hours and minutes) as one
// signed amount of minutes: both fields always show the amount's sign
// (-1 h -30 m), an arrow step (mouse, Up/Down, Page keys, wheel) moves the
// whole amount by an hour or a minute, carrying between the fields, and a
// typed value is read once it is complete (Enter, leaving the field) by the
// rules of TypedDstAmount (contacts/RLV_ControlValues.h), so that a minus
// can be typed first and minutes typed after -1 h belong to -1 h.

#include <QObject>
#include <QSpinBox>

// A spin box whose arrow steps are handed to its owner instead of changing
// the field by itself.
class DstSpinBox : public QSpinBox {
    Q_OBJECT

public:
    explicit DstSpinBox(QWidget* parent = nullptr);
    void stepBy(int steps) override;

signals:
    void stepRequested(int steps);

protected:
    StepEnabled stepEnabled() const override;
};

class DstAmountFields : public QObject {
    Q_OBJECT

public:
    // hours and minutes belong to the caller's window; minutes run -59 to 59.
    DstAmountFields(QSpinBox* hours, QSpinBox* minutes, QObject* parent);

    // The amount the fields show, in minutes.
    int amount() const;
    // Shows amount in both fields (the hours' range widened when it lies
    // beyond), without reporting a change.
    void setAmount(int amount);

signals:
    // The user changed the amount; both fields show it.
    void changed();

private:
    void typed(bool typedHours);
    void stepped(int minutes);

    QSpinBox* m_hours;
    QSpinBox* m_minutes;
};

// Shows amount (minutes) in the hours and minutes fields without their
// change signals, widening the hours' range when the amount lies beyond it.
void ShowDstAmount(QSpinBox* hours, QSpinBox* minutes, int amount);
