#pragma once

#include "model/KSTR_Dignity.h"
#include "model/KSTR_Records.h"

#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QObject;
class QTableWidget;

// The main window's dignity matrix and point panels (tool window "TWPtoDig"):
// the grid of codes, the check boxes and value edits of the 33 points and 12
// houses, and the three total labels. The loading guard is the chart data
// unit's PointMatrixLoading (reads and changes DMRdx()).
//
// A control that stands for a numbered thing carries the number in its
// dynamic property "Tag": the check boxes (QCheckBox) and value edits
// (QDoubleSpinBox) of GBFilterPlanetas carry 1-33 (point index + 1), those
// of GBFilterCasas 1-12.

inline constexpr char kTagProperty[] = "Tag";

// The Tag of a control, -1 when it has none.
int ControlTag(const QObject* control);
void SetControlTag(QObject* control, int tag);

// The colour of a disabled value edit (light grey, Windows value).
inline constexpr int kDisabledEditColor = 15790320;

struct PointMatrixPanels {
    DignityTables* Tables = nullptr;          // the matrix and weights shown (the chart data unit's)
    QTableWidget* SGMatDig = nullptr;         // 34 rows x 13 columns; row 0 and column 0 are headings
    QGroupBox* GBFilterPlanetas = nullptr;    // point check boxes and value edits, Tags 1-33
    QGroupBox* GBFilterCasas = nullptr;       // house check boxes and value edits, Tags 1-12
    QLabel* LabelPtosItems = nullptr;         // "Items: ..."
    QLabel* LabelPtoInCasas = nullptr;        // "Cuspides: ..."
    QLabel* LabelPtoAll = nullptr;            // "Todos: ..."
    std::function<void()> RefreshAspectStats; // the aspect statistics, refreshed after the totals
};

// Cell (column, row) 1-12 x 1-33 of the grid := the code of point row - 1 in
// sign column - 1, as decimal text (the grid grows to 34 x 13 when smaller).
void FillDignityGrid(QTableWidget* grid, const DignityMatrix& matrix);

// The matrix from the built-in tables of mode (ShowDignityMatrix of the
// core), then the grid.
void ShowDignityMatrix(PointMatrixPanels& panels, int mode);

// Loads a point-matrix file into panels.Tables (the core routine; a weight
// that is not a number throws FormatError and changes nothing), then, with
// the chart data unit's PointMatrixLoading set, shows the codes in the grid
// and each point's and house's flag and weight in the check box and edit of
// its Tag, clears the flag and updates the totals.
void LoadPointsMatrixFile(PointMatrixPanels& panels, const QString& path);

// The totals into the tables and the three labels, then RefreshAspectStats.
void UpdatePointTotals(PointMatrixPanels& panels);

// A point's (house's) check box changed: unless the matrix is loading (the
// chart data unit's PointMatrixLoading, set from start-up on), the
// flag and weight of its Tag take the box's state and the value of the edit
// with the same Tag, the edit is enabled exactly when the box is checked, and
// the totals are updated.
void ItemPointsCheckChanged(PointMatrixPanels& panels, QCheckBox* box);
void CuspPointsCheckChanged(PointMatrixPanels& panels, QCheckBox* box);

// Each check box and value edit of GBFilterPlanetas is enabled exactly when
// the chart-setup item of id Tag - 1 is shown; enabled edits get a white
// background, disabled ones light grey.
void EnableItemPointControls(PointMatrixPanels& panels, const std::vector<TDataRoot>& items);
