#pragma once

// The main window's area of the person and event slots and the contacts file.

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

class SlotsController : public QObject {
public:
    SlotsController(TFormMain& main, const MainControllers& areas);
    ~SlotsController() override;

    void OpenDataFileAndSlots();
    void EnableDataControls();
    void UpdateEventButtons(const TEvento& event);
    // Person personId into the current person slot, its natal event into the
    // current event slot.
    void LoadEventIntoSlot(int personId);
    // A database event (kFreeSlotEvent frees the slot) into the current event
    // slot, asking first about a modified event there.
    void SelectEventForSlot(int eventId);
    void ReplaceSlotEvent(int eventId);
    // The record list's double click: the current row's person or event into the slots.
    void LoadListRowIntoSlot();
    void SelectEventSlot(int slot);  // 1-9
    void SelectPersonSlot(int slot); // 1-4
    void SelectSlotButton(QAbstractButton* sender, QWidget* panel);
    void MarkSlotButtons(QWidget* panel);
    void SaveChangedEvents();
    void SaveCurrentEvent();
    void SaveEventAs();
    void UndoEventChanges();
    // True when no event slot holds eventId; with warn, a slot holding it
    // shows the astrology text 66.
    bool EventNotInSlots(int eventId, bool warn);
    void ResetAllEventSlots();
    void ResetEventSlotsOfRecord(int personId);
    void SBFileOpenClick();
    void SBFileNewClick();
    void SBFileSaveAsClick();
    void SBFileCompactClick();
    void RBDataAClick(int slot);
    void RBE1Click(int slot);
    void SBCleanDataPersonClick();
    void SBEventFreeClick();
    void SBEventFreeAllClick();
    void SBEventAddFMClick();
    void SBEventSaveFMClick();
    void SGListRegDblClick();
    void ActionControlDataSelectPersonaExecute();
    void ActionSelectPersonInCurrentEventExecute();
    void ActionControlDataSelectEventNextExecute();
    void ActionControlDataSelectEventPrevExecute();
    void ActionSelectCBDataToEventExecute();
    void ActionEventUndoExecute();
    void connectSlotControls();
    int currentEventSlot() const;
    TDataEvent& currentSlot();
    SlotsPanel* slotsPanel() const { return m_slots; }
    void CBTipDataNatalChange();

private:
    TFormMain& m_main;
    const MainControllers& m_areas;
    SlotsPanel* m_slots = nullptr;
};
