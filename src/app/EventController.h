#pragma once

// The main window's area of date, time and place of the current event slot; time steps and the animation.

#include "app/MainControllers.h"

#include <QObject>
#include <QTimer>

#include <functional>

class QColor;
class QDateTime;

class EventController : public QObject {
public:
    EventController(TFormMain& main, const MainControllers& areas);
    ~EventController() override;

    // The current event slot into the controls, the charts recomputed, the views refreshed.
    void ShowCurrentEvent();
    // The controls of the date and place panels into the current slot; tag
    // says which controls changed (1 date and time, 10 coordinates, 20 the
    // place combo, 0 daylight saving).
    void ApplyEventEdits(int tag);
    // The current slot to now (0), today at 0:00 (1) or its own day at 0:00 (2).
    void SetEventDateNow(int tag);
    // One step of the current kind and amount, in days (StepAmount of the routines).
    double StepAmount() const;
    // Adds one step to the current slot; false when nothing changed (no database).
    bool StepEventDate();
    void CheckTimeStepMenu();
    void RBHoraGMTFMClick(int tag);
    void DateEditFMChange();
    void EditSearchCityFMChange();
    // The place buttons: a new place from the panel's coordinates, the
    // selected place edited, places imported from a file; then the combos
    // refilled and the slot's place taken from the combo.
    void SBLGAddFMClick();
    void SBLGEditFMClick();
    void SBLGImportFMClick();
    // The place and country combos refilled from the database, their
    // choices kept (after any record editor or the place import closed).
    void RefillPlaceCombos();
    void SBDateNowFMClick(int tag);
    void ActionControlMoveDateExecute(int direction);
    void ActionControlMoveDateNextExecute();
    void ActionControlMoveDatePrevExecute();
    void ActionTimeNowExecute();
    void RBMD1Click(int kind);
    void ipat01Click(int kind);
    void ActionControlSelectTipFastMoveExecute();
    void CBAnoTropicalClick();
    void aortropical1Click();
    void RxSliderTimeChange(int value);
    void ActionSliderTiempoCeroExecute();
    void ActionViewSliderTimeExecute();
    void SBAnimationClick();
    void TimerAnimationTimer();
    void N100ms1Click(int interval);
    void ActionRotateEventExecute();
    QTimer& TimerAnimation() { return m_animation; }
    void placeButtonsDone(int placeId);
    void buildMenus();
    void connectEventControls();
    DatePanel* datePanel() const { return m_date; }
    PlacePanel* placePanel() const { return m_place; }

    // What the other areas ask of the date and place panels.
    // The country combo refilled from the database; with chooseNone nothing
    // is chosen in it.
    void FillCountryCombo(bool chooseNone = false);
    // The place combo refilled from the database: all places, or the places
    // of one country (countryId -1: of every country).
    void FillPlaceCombo();
    void FillPlaceComboForCountry(int countryId);
    int selectedCountryId() const;
    int selectedPlaceId() const;
    // The place panel usable only with a contacts file open.
    void EnablePlaceControls(bool enabled);
    // The date step's amount as typed (RxDeltaStepTime), in its kind's units.
    double stepAmountSetting() const;
    void setStepAmountSetting(double amount);
    // The date and time pickers to the given moment (before the first slot is shown).
    void ShowDateTimeInPickers(const QDateTime& moment);
    // The look of the date and place controls at start-up.
    void PrepareControls();
    // The place and country combos drawn in colour.
    void DrawPlaceCombos(const QColor& colour);
    // The date step's amount (RxDeltaStepTime) followed by another area:
    // changed runs on each change, doubleClicks watches the box and its text.
    void connectStepAmount(QObject* context, const std::function<void()>& changed, QObject* doubleClicks);

private:
    TFormMain& m_main;
    const MainControllers& m_areas;
    DatePanel* m_date = nullptr;
    PlacePanel* m_place = nullptr;
    QTimer m_animation;              // TimerAnimation: one step per tick while SBAnimation is down
    bool m_stepping = false;         // a date step is running
    int m_sliderValue = 0;           // the time slider's last value
    QMenu* m_stepMenu = nullptr;     // the time-step kinds (ipat01 .. ipat09, "año tropical")
    QMenu* m_intervalMenu = nullptr; // the animation intervals
};
