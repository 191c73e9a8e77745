/*
 * Moves point weights and dignity codes between the shared tables and the widgets that show them.
 * Loading goes from file to tables to grid, boxes and edits; a changed check box goes the other
 * way, from its widgets into the tables. Both paths end in recomputed totals and the statistics
 * callback. Widgets and table entries are paired by Tag, and PointMatrixLoading keeps the first
 * path from setting off the second.
 */
#include "model/forms/KSTR_DignityForms.h"

#include "model/KSTR_DataRdx.h"
#include "platform/CommandGuard.h"
#include "platform/Paths.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>

#include <span>

namespace {

template <class T>
T* childWithTag(QGroupBox* group, int tag)
{
    if (!group)
        return nullptr;
    // The search covers nested children as well, and the first control of type T with the tag
    // wins, so a check box and an edit may share one number.
    for (T* child : group->findChildren<T*>()) {
        if (ControlTag(child) == tag)
            return child;
    }
    return nullptr;
}

void setEditBackground(QDoubleSpinBox* edit, bool enabled)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, enabled ? QColor(Qt::white) : WinColorToQColor(kDisabledEditColor));
    edit->setPalette(palette);
}

// The flags and weights of one group's controls, by Tag 1..n.
void showWeights(QGroupBox* group, std::span<const float> weights, std::span<const bool> flags)
{
    if (!group)
        return;
    for (QCheckBox* box : group->findChildren<QCheckBox*>()) {
        const int tag = ControlTag(box);
        // Tags count from 1 and the spans from 0, so Tag 5 shows flags[4]. Untagged controls
        // report -1 and are skipped here.
        if (tag >= 1 && tag <= static_cast<int>(flags.size()))
            box->setChecked(flags[tag - 1]);
    }
    for (QDoubleSpinBox* edit : group->findChildren<QDoubleSpinBox*>()) {
        const int tag = ControlTag(edit);
        if (tag >= 1 && tag <= static_cast<int>(weights.size()))
            edit->setValue(weights[tag - 1]);
    }
}

void checkChanged(PointMatrixPanels& panels, QGroupBox* group, QCheckBox* box, std::span<float> weights,
                  std::span<bool> flags)
{
    // Setting a box from code can signal a change just as a click does. While loading, the boxes
    // are filled before the edits, so without this guard a changed box would write the edit's old
    // value over the weight just loaded.
    if (DMRdx().PointMatrixLoading || !box)
        return;
    const int tag = ControlTag(box);
    // Only the flag count is tested, yet the same index is used for weights, so both spans must
    // have the same length.
    if (tag < 1 || tag > static_cast<int>(flags.size()))
        return;
    QDoubleSpinBox* edit = childWithTag<QDoubleSpinBox>(group, tag);
    flags[tag - 1] = box->isChecked();
    // Without an edit of this Tag the flag still changes and the stored weight stays as it was.
    if (edit) {
        weights[tag - 1] = static_cast<float>(edit->value());
        edit->setEnabled(box->isChecked());
    }
    UpdatePointTotals(panels);
}

} // namespace

int ControlTag(const QObject* control)
{
    if (!control)
        return -1;
    bool ok = false;
    // A missing or non-numeric property makes toInt clear ok, which gives -1, a value outside each
    // tag range used here.
    const int tag = control->property(kTagProperty).toInt(&ok);
    return ok ? tag : -1;
}

void SetControlTag(QObject* control, int tag) { control->setProperty(kTagProperty, tag); }

void FillDignityGrid(QTableWidget* grid, const DignityMatrix& matrix)
{
    if (!grid)
        return;
    // The extra row and column hold the headings. Taking the maximum means a larger grid is never
    // cut down.
    grid->setRowCount(std::max(grid->rowCount(), kPointCount + 1));
    grid->setColumnCount(std::max(grid->columnCount(), kSignCount + 1));
    for (int row = 1; row <= kPointCount; ++row) {
        for (int column = 1; column <= kSignCount; ++column) {
            const QString text = QString::number(matrix[row - 1][column - 1]);
            // An existing item is reused, which keeps its other settings such as alignment; a new
            // one becomes the grid's property through setItem.
            if (QTableWidgetItem* item = grid->item(row, column))
                item->setText(text);
            else
                grid->setItem(row, column, new QTableWidgetItem(text));
        }
    }
    grid->viewport()->update();
}

void ShowDignityMatrix(PointMatrixPanels& panels, int mode)
{
    if (!panels.Tables)
        return;
    // This picks the overload taking a mode and a matrix, so it is no recursion; it fills the
    // table that the grid then shows.
    ShowDignityMatrix(mode, panels.Tables->MatDig);
    FillDignityGrid(panels.SGMatDig, panels.Tables->MatDig);
}

void LoadPointsMatrixFile(PointMatrixPanels& panels, const QString& path)
{
    if (!panels.Tables)
        return;
    DignityTables& t = *panels.Tables;
    // The overload for a path and tables runs before any widget is touched, so an exception leaves
    // the display as it was and the loading flag unset by this call.
    LoadPointsMatrixFile(path, t);
    {
        // The inner block limits the guard to the filling. Box changes inside it return before
        // computing totals, so the totals are worked out once, after all values are in place.
        const FlagScope loading(DMRdx().PointMatrixLoading);
        FillDignityGrid(panels.SGMatDig, t.MatDig);
        showWeights(panels.GBFilterPlanetas, t.PtosItems, t.PtosItemsView);
        showWeights(panels.GBFilterCasas, t.PtosCusp, t.PtosCuspView);
    }
    UpdatePointTotals(panels);
}

void UpdatePointTotals(PointMatrixPanels& panels)
{
    if (!panels.Tables)
        return;
    // The overload on the tables does the arithmetic and returns the three texts; each label may
    // be absent.
    const PointTotalsTexts texts = UpdatePointTotals(*panels.Tables);
    if (panels.LabelPtosItems)
        panels.LabelPtosItems->setText(texts.Items);
    if (panels.LabelPtoInCasas)
        panels.LabelPtoInCasas->setText(texts.Cusps);
    if (panels.LabelPtoAll)
        panels.LabelPtoAll->setText(texts.All);
    if (panels.RefreshAspectStats)
        panels.RefreshAspectStats();
}

void ItemPointsCheckChanged(PointMatrixPanels& panels, QCheckBox* box)
{
    if (panels.Tables)
        checkChanged(panels, panels.GBFilterPlanetas, box, panels.Tables->PtosItems,
                     panels.Tables->PtosItemsView);
}

void CuspPointsCheckChanged(PointMatrixPanels& panels, QCheckBox* box)
{
    if (panels.Tables)
        checkChanged(panels, panels.GBFilterCasas, box, panels.Tables->PtosCusp, panels.Tables->PtosCuspView);
}

void EnableItemPointControls(PointMatrixPanels& panels, const std::vector<TDataRoot>& items)
{
    if (!panels.GBFilterPlanetas)
        return;
    const auto shown = [&](int tag) {
        for (const TDataRoot& item : items) {
            // Ids count from 0, so the item with Id 4 decides for Tag 5. The first match settles
            // it, and a tag with no item counts as not shown.
            if (item.Id + 1 == tag)
                return item.Shown;
        }
        return false;
    };
    for (QCheckBox* box : panels.GBFilterPlanetas->findChildren<QCheckBox*>())
        box->setEnabled(shown(ControlTag(box)));
    for (QDoubleSpinBox* edit : panels.GBFilterPlanetas->findChildren<QDoubleSpinBox*>()) {
        const bool enabled = shown(ControlTag(edit));
        edit->setEnabled(enabled);
        setEditBackground(edit, enabled);
    }
}
