#pragma once

// The main window's area of the view filters: which points, cusps, aspect
// types and progression columns the charts show, and the wheel rows.

#include "app/App_Main.h"
#include "app/MainControllers.h"

#include <QObject>

#include <QStringList>

#include <array>
#include <vector>

class QColor;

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
    // Each aspect type's box checked or not, and its definition shown or not
    // with it, as the user left them (box i stands for the definition of Id i).
    std::vector<bool> aspectTypeChecks() const;
    void setAspectTypeChecks(const std::vector<bool>& checks);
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

    // -- What the other areas ask of the filter tabs ------------------------------------------
    // The point list refilled from the chart setup; its checks (kept over a
    // change of language, with each entry open or closed to the user's
    // checks as it was).
    void FillItemList();
    std::vector<Qt::CheckState> itemChecks() const;
    void RefillItemList(const std::vector<Qt::CheckState>& checks);
    // The cusp list: the twelve houses, none checked.
    void FillCuspCheckList();
    // The points and cusps checked as the chart setup shows them.
    void ShowChartSetupChecks();
    // The progression columns, each checked as shown says.
    void FillProgColumnChecks(const std::array<bool, kProgColumnCount>& shown);
    // Points and cusps: one entry checked (false when the list has none
    // there), the checked points, an entry's text.
    bool CheckCusp(int house);
    bool CheckItem(int item);
    std::vector<int> checkedItems() const;
    QString itemText(int item) const;
    void SetItemText(int item, const QString& text);
    // The presets of all points and of no cusps.
    void SetAllItems(bool shown);
    void ClearCusps();
    // The aspect filter (RGTipFilterAsp), its view (RGTipFilterAspView: 1
    // the contacts), the manual filter (CBFilterAsp1Manual).
    void SetAspectFilter(int mode);
    int aspectFilterView() const;
    void SetManualAspectFilter(bool on);
    void ShowAspectFilterCaption(const QString& caption);
    // The captions of the aspect filter and of its view in the current
    // language (an empty text keeps the one before).
    void ShowFilterModeTexts(const QStringList& filters, const QStringList& views);
    // The check lists drawn: grey entries, the checked ones bold in checked;
    // the wheel rows' natal-slot and progressed-slot combos in their colours.
    void InstallOwnerDrawing(const QColor& entries, const QColor& checked, const QColor& natal,
                             const QColor& progressed);
    // The wheel rows' combos filled: slots, calculations, house systems, directions.
    void FillWheelRowCombos();
    // Aspect type index has a box (its definition is not empty).
    bool aspectTypeHasBox(int index) const;

private:
    // The point presets offered: none with one house at a time (the house
    // chooses the points), and with one point at a time none that checks a
    // point ("NP" only).
    void updateItemPresetButtons();
    // A point preset applied to the list (the user's presets are guarded by
    // ApplyItemPresetButton).
    void applyItemPreset(int tag);

    TFormMain& m_main;
    const MainControllers& m_areas;
    std::array<QCheckBox*, kAspectDefinitionCount> m_aspectBoxes{}; // AspectCheckBoxes
    SetupPanel* m_setup = nullptr; // its filter tabs are this area's (the panel is the templates')
};
