#pragma once

#include <QString>

class QObject;
class QPushButton;

// Small pieces the tools' windows share.

// The property holding a control's number, which one handler of a family
// of controls reads from its sender (months of a period button, 1 for an
// "all" button, an aspect's row).
inline constexpr const char* kTagProperty = "Tag";

// A push button with its object name, caption and number.
QPushButton* TaggedButton(const QString& name, const QString& caption, int tag = 0);

// The number of a control (0 for none or without one).
int TagOf(const QObject* control);
