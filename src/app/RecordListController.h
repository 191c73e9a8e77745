#pragma once

// The main window's area of the record list, the filter window and the view filters.

#include "app/MainControllers.h"
#include "contacts/forms/RLV_FilterData.h"
#include "drawing/DrawContext.h"
#include "model/KSTR_TemplateAsv.h"
#include "platform/CommandGuard.h"

#include <QImage>
#include <QKeyCombination>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AspectTable;
class AspectTableModel;
class AspectTablePanel;
class ProgTableGrid;
class ColorDrawPanel;
class ContactsPanel;
class FixedPointPanel;
class NumerologyPanel;
class SymbolicKeyPanel;
class TFormKSTRSetUp;
class TFormModTxt;
class TFormReporte;
class TFormSetupAspects;
class TFormTransitGraphics;
class DataPanel;
class DatePanel;
class DignityPanel;
class DispositorsPanel;
class InfoToolWindow;
class OrbsPanel;
class PlacePanel;
class QComboBox;
class QDockWidget;
class QLabel;
class QListWidget;
class QToolBar;
class QToolButton;
class ReturnsPanel;
class SetupPanel;
class SlotsPanel;
class StatGraphs;
class StatisticsPanel;
class RadioGroup;
class TemplateSetsPanel;
class WheelArea;
class ZodiacPanel;
class QAbstractButton;
class QAction;
class QCheckBox;
class QMenu;
class QMouseEvent;
class QPrinter;
enum class RecordKind : int;
struct PointMatrixPanels;

class RecordListController : public QObject, public IRecordListHost {
public:
    RecordListController(TFormMain& main, const MainControllers& areas);
    ~RecordListController() override;

    // The windows the program makes after the main window's start-up, which
    // live as long as it: the filter window, the record editors.
    void CreateDependentWindows();
    TFormFilterData* filterWindow() const { return m_filter; }
    void FillItemCheckList(QListWidget* list);
    void SyncItemFilterLists();
    void UpdateItemActions();
    void SBSelectTipData01Click(int tag);
    void ActionControlDataSelectNextExecute();
    void ActionControlDataSelectPrevExecute();
    void SBAscClick(int tag);
    void ActionControlListSelectExecute();
    void SBItemSelectAllClick(int mode);
    void ActionControlViewShowInfoExecute();
    void ActionControlViewShowInfoChangeExecute();
    void ActionItemAddExecute();
    void ActionItemEditExecute();
    void ActionItemDelExecute();
    void ActionItemDelListExecute();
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
    void CBTipDataNatalChange();
    QCheckBox* aspectCheckBox(int index) const { return m_aspectBoxes[index]; }
    void ActionControlViewFilterExecute();
    void ActionResetFilterDataExecute();
    void CBFilterPersonasIsMainClick();
    void CBFilterSelectClick();
    void EditFilterNameChange(const QString& text);
    void CBEventsA_DClick();
    // -- What the filter window asks (IRecordListHost) ----------------------------------
    void updateItemActions() override { UpdateItemActions(); }
    void showNameFilter(const QString& text) override;
    void showPersonFilterChoices(bool mainOnly, bool checkedOnly) override;
    void showSlotPersonChoices(bool on, const std::array<bool, kPersonSlotCount>& slotFlags) override;
    void filterWindowClosed() override;
    void applyFilter();
    void afterRecordEdit(RecordKind kind);
    void recomputeAspects();
    void recomputeCharts();
    void BuildAspectCheckBoxes();
    void connectFilterControls();
    DataPanel* dataPanel() const { return m_data; }
    const std::array<QCheckBox*, kAspectDefinitionCount>& aspectBoxes() const { return m_aspectBoxes; }

private:
    TFormMain& m_main;
    const MainControllers& m_areas;
    DataPanel* m_data = nullptr;
    std::array<QCheckBox*, kAspectDefinitionCount> m_aspectBoxes{}; // AspectCheckBoxes
    TFormFilterData* m_filter = nullptr;
};
