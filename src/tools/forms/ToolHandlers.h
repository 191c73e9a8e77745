#pragma once

class QWidget;
class TDataRadix;

// Two small commands of the main window's tool handlers: the dispositors
// window's visibility and height, and the export of the listed persons.
// The main window's own handlers (SBDispoClick, the persons-export action)
// call them.

// The dispositors window is shown while its button is down and the cross
// aspects between the ecliptic and mundane models are computed (the
// options' IsAspEclipAsc is 1).
bool DispositorsWindowShown(bool buttonDown, int isAspEclipAsc);

// Its height when shown, pixels: (the entries of r1's cross aspects + 5) x 20.
int DispositorsWindowHeight(const TDataRadix& r1);

// Reads DM(): while the record list shows persons (the set-up's record kind
// 0), the persons text export with its save dialog; nothing otherwise.
// True when a file was written.
bool ExportListedPersons(QWidget* parent);
