#pragma once

// Driving the info box in tests: a modal box is answered from a zero-delay
// timer that runs inside its loop.

#include "contacts/forms/RLV_Info.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Runs act on the info box once it is open (inside its modal loop).
inline void WhenInfoBoxOpen(std::function<void(TFormInfoRLV&)> act)
{
    QTimer::singleShot(0, [act] {
        TFormInfoRLV* box = FormInfoRLV();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible());
        act(*box);
    });
}

inline void pressKey(QWidget& widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}
