#pragma once

// The controls of one event, as the event editor and the person editor show
// it: name, date (typed and picked), time, milliseconds, local or universal
// time, universal or ephemeris time with its delta T, hour known or not,
// the daylight-saving correction, country and place (with their add, edit
// and import commands), groups and description.
//
// The panel holds the event being edited (eventRecord()). Code shows an
// event with showEventRecord; every change the user makes is read back into
// the record as soon as the value is complete (a typed field on Enter or when
// left, an arrow step at once) (the date and time arithmetic of
// contacts/RLV_ControlValues.h), marks it modified and is reported by
// eventEdited(). The daylight-saving correction is added to the clock time
// typed to give the stored time, so summer time (clocks one hour ahead) is
// -1 h; the label beside its fields says so.
//
// Reads DM() (contacts database, colours, texts) and, for "take from the
// main window", the chart data unit's event slots.

#include "contacts/forms/RLV_DialogHelpers.h"
#include "model/KSTR_Records.h"

#include "ui_EventEditPanel.h"

#include <QWidget>

class DstAmountFields;

class EventEditPanel : public QWidget, public Ui::EventEditPanel {
    Q_OBJECT

public:
    explicit EventEditPanel(QWidget* parent = nullptr);

    // Fills the country combo and the place combo (the places whose name
    // contains the place search text), each with "[*]" first.
    void fillPlaceLists();
    // Clears the place search, lists every place and selects "[*]" among
    // the countries.
    void resetPlaceSearch();

    // Shows event (its place selected among all places), as code: nothing is
    // reported as edited.
    void showEventRecord(const TEvento& event);
    // The event as the controls describe it (ids and Is_Natal as shown last).
    const TEvento& eventRecord() const { return m_event; }
    // Changes what the controls do not show: the record's id and person, and
    // its modified flag.
    void setRecordKeys(int idEvento, int idPersona);
    void setModified(bool modified) { m_event.Modified = modified; }
    void setNatalFlag(bool natal) { m_event.Is_Natal = natal; }

    void setGroupsText(const QString& text) { REGruposEvento->setText(text); }
    // The description label counts the typed characters ("Observación: %d",
    // the person editor) instead of keeping its caption (the event editor).
    void setCountsDescription(bool counts) { m_countsDescription = counts; }
    // True while code fills the controls.
    bool isLoading() const { return m_loading; }

    // The controls in the form the dialog helpers take.
    EventControls controls(bool withNameAndDescription) const;

signals:
    // The user changed the event; eventRecord() holds the change.
    void eventEdited();
    // The groups button was pressed.
    void groupsClicked();
    // Places or countries were added, edited or imported.
    void placesChanged();

public slots:
    // Every date, time, kind, daylight-saving and place control: reads the
    // event from the controls (only while both daylight-saving fields hold
    // text) and shows it again; with refillPlaces the places are first
    // narrowed to the chosen country and the search text.
    void EventControlsChange(bool refillPlaces = false);
    // Now, today at 00:00, the shown date at 00:00 (Tag 0, 1, 2). Now is the
    // present instant in the zone of the chosen place, without summer time
    // unless that zone is the computer's (EventTimeOfInstant); today is the
    // date of that clock.
    void SBDateNowClick();
    // The event of the main window's current event slot.
    void SBEventFromMainClick();
    void SBLGAddClick();
    void SBLGEditClick();
    void SBLGImportClick();

private:
    void showRecord(bool withNameAndDescription);
    void refillPlaceCombo();
    void refillCountryCombo();
    void updateDeltaT();
    void nameEdited(const QString& text);
    void descriptionChanged();
    void dateEditChanged();
    void pickerDateChanged();
    void setClockFormat();

    TEvento m_event;
    bool m_loading = false;
    bool m_countsDescription = false;
    DstAmountFields* m_dst = nullptr; // the daylight-saving hours and minutes as one amount
};
