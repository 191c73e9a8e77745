#pragma once

#include <QCursor>
#include <QPixmap>

// The screen cursors by the numbers the options store ("IdCursorRx",
// "IdCursorItem"): 1-17 are the program's own cursors "c01".."c17"
// (crosshair variants; "c02" is the pencil of freehand drawing), 0 the
// default arrow, and the negative numbers the desktop's standard cursors
// (-3 cross, -4 text beam, -11 hourglass, -21 pointing hand, ...).
inline constexpr int kProgramCursorCount = 17;
inline constexpr int kFreehandCursor = 2;

QCursor ScreenCursor(int number);

// The picture of the program's cursor number (1-17), 32 x 32 pixels, with
// its hot spot; a null pixmap for other numbers.
QPixmap ProgramCursorPixmap(int number, QPoint* hotSpot = nullptr);
