#pragma once

// The main window's area of the view filters: which points, cusps, aspect
// types and progression columns the charts show, and the wheel rows.

#include "app/App_Main.h"
#include "app/MainControllers.h"

#include <QObject>

#include <array>

class ViewFiltersController : public QObject {
public:
    ViewFiltersController(TFormMain& main, const MainControllers& areas);
    ~ViewFiltersController() override;

    void FillItemCheckList(QListWidget* list);
    void SyncItemFilterLists();
    void ApplyItemChecks();
    void ApplyCuspChecks();
    // The presets of the point, cusp and aspect lists by the button's tag
    // (SBItemAllClick, SBCuspAllClick, SBAspAllClick).
    void ApplyItemPresetButton(int tag);
    void ApplyCuspPresetButton(int tag);
    void ApplyAspectTypeButtons(int tag);
    void SetAspectTypeShown(int index, bool shown);
    void ToggleAspectCheck(int index);
    // The captions of the aspect check boxes from the aspect definitions.
    void ShowAspectCheckBoxes();
    void FilterItemsByHouse();
    void CBAspItemRegClick();
    void RGTipFilterAspClick();
    void RGTipFilterAspViewClick();
    void CBFilterAspOSClick(int tag);
    void ApplyProgColumnChecks();
    void SetAllProgColumns(int tag);
    void SBResetIdColProgClick();
    void WheelRowComboChanged(QComboBox* combo);
    QCheckBox* aspectCheckBox(int index) const { return m_aspectBoxes[index]; }
    void recomputeAspects();
    void recomputeCharts();
    void BuildAspectCheckBoxes();
    const std::array<QCheckBox*, kAspectDefinitionCount>& aspectBoxes() const { return m_aspectBoxes; }
    void connectViewFilterControls();

private:
    TFormMain& m_main;
    const MainControllers& m_areas;
    std::array<QCheckBox*, kAspectDefinitionCount> m_aspectBoxes{}; // AspectCheckBoxes
};
