/*
 * Enlarges pixel sizes for large fonts: the form without a resolution asks the primary screen and
 * passes the answer to the other, which does the arithmetic.
 */
#include "contacts/Comun_Data.h"

#include "platform/Numbers.h"

#include <QGuiApplication>
#include <QScreen>

int ScaleForLargeFonts(int size, double logicalDpi)
{
    // At 120 dpi 25 becomes 31, as 31.25 is cut toward zero.
    if (logicalDpi >= 120)
        return static_cast<int>(Trunc(size * 1.25));
    return size;
}

int ScaleForLargeFonts(int size)
{
    // Without a screen (a headless tool) the standard 96 dpi apply.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return ScaleForLargeFonts(size, screen ? screen->logicalDotsPerInch() : 96.0);
}
