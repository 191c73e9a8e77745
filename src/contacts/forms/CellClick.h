#pragma once

#include <functional>

class QAbstractItemView;
class QModelIndex;
class QObject;

// The choice of a cell in a list or grid as the program's handlers of a
// cell's click take it (the …Click and …SelectCell handlers).

// Runs click(cell) under the command guard, once for each choice of a cell
// of view: every click on a cell (the current one again included), every
// move of the current cell with the keys, and a current cell set by code
// (not while the view's signals are blocked). A press that moves the
// current cell is left to its click; a press dragged to another cell runs
// click for the cell the drag ends on.
void ConnectCellClick(QAbstractItemView* view, QObject* context,
                      std::function<void(const QModelIndex&)> click);
