#pragma once

// The main window's area of the view filters: which points, cusps, aspect
// types and progression columns the charts show, and the wheel rows.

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
