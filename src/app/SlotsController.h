#pragma once

// The main window's area of the person and event slots and the contacts file.

#include "app/App_Main.h"
#include "app/MainControllers.h"

#include <QObject>

#include <functional>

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
    // slot, asking first about a modified event there. False when the slot
    // keeps its event because saving it failed (shown).
    bool SelectEventForSlot(int eventId);
    // Before event slot index (0-8) takes another event or moment: when it
    // holds a stored event changed from its row, both are shown and the
    // answer 1 saves it (any other answer saves nothing). False when that
    // save failed (shown): the slot is to stay as it is.
    bool offerToSaveSlotEvent(int index);
    void ReplaceSlotEvent(int eventId);
    // The record list's double click: the current row's person or event into the slots.
    void LoadListRowIntoSlot();
    void SelectEventSlot(int slot);  // 1-9
    void SelectPersonSlot(int slot); // 1-4
    void SelectSlotButton(QAbstractButton* sender, QWidget* panel);
    void MarkSlotButtons(QWidget* panel);
    // Each slot's stored event changed from its row shown and, on the answer
    // 1, saved. False as soon as a save fails (shown): the command that was
    // to free the slots stops, the slots as they are.
    bool SaveChangedEvents();
    // Before the program closes, and before a new file, a copy or a
    // compaction makes the slots anew (or deleted persons free them all):
    // the stored events changed in the slots, asked about in one question.
    // OK saves them all; otherwise the user is asked whether to give the
    // changes up. False when the program is to stay as it is (the changes
    // kept, or a save failed, which is shown).
    bool SaveChangedEventsAtClose();
    // The same question about the slots that deleting person personId frees
    // (those ResetEventSlotsOfRecord resets).
    bool SaveChangedEventsOfPerson(int personId);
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
    // A new contacts file or a copy of the open one (CreateOrCopyContactsDb's
    // mode) made and opened in its place.
    void switchToCreatedFile(int mode);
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
    // The progression table of the chosen slots (CBTipDataNatal and
    // CBTipDataEvent), its summary into LabelInfoProg.
    void CalcProgressionsIntoLabel();
    // The same for person slot personSlot (0-3) and event slot eventSlot (0-8).
    void CalcProgressionsIntoLabel(int personSlot, int eventSlot);
    // The current slot's event and person names, and the first slot's person.
    void ShowSlotNames(const TEvento& event);
    // The slot buttons marked and the years from event slot 1 to event.
    void ShowSlotMarks(const TEvento& event);
    // The rotation's choices: event slot 1 stays; only listed events rotate.
    bool keepsFirstEvent() const;
    bool rotatesListedOnly() const;
    // Start-up: the person slots (A-D) and event slots (1-9) offered for the
    // progressions, the first person and the second event chosen.
    void FillPersonSlotChoices();
    void FillEventSlotChoices();
    // The years elapsed from event slot 1 (RXEdadAno).
    double elapsedYears() const;

private:
    // When the slot's event differs from its stored row (stored), both are
    // shown, and the answer 1 saves the slot's. False when that save failed
    // (shown, with updating restored first).
    bool askToSaveSlotEvent(TDataEvent& slot, const TEvento& stored, FlagScope& updating);
    // The question of SaveChangedEventsAtClose about the slots for which
    // freed is true.
    bool saveChangedEventsOfSlots(const std::function<bool(const TDataEvent&)>& freed);

    TFormMain& m_main;
    const MainControllers& m_areas;
    SlotsPanel* m_slots = nullptr;
};
