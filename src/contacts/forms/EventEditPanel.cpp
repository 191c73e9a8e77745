/*
 * Keeps the record m_event and the controls of one event in step, in both directions. Code shows a
 * record by filling the controls; a user's change of date, time, kind or place runs
 * EventControlsChange, which reads the controls into a fresh record, replaces m_event with it,
 * shows it again and emits eventEdited. Name and description take a shorter path and write
 * straight into their field of m_event. The flag m_loading separates the two directions: it is
 * held while code writes to the controls, and EventControlsChange returns at once while it is set,
 * so it has to be called after such a scope has ended.
 */
#include "contacts/forms/EventEditPanel.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DstFields.h"
#include "contacts/forms/RLV_EditorHelpers.h"
#include "contacts/forms/RLV_GetLugarGeo.h"
#include "contacts/forms/RLV_ItemLugarGeo.h"
#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_DataRdx.h"
#include "platform/Clock.h"
#include "platform/CommandGuard.h"
#include "platform/Numbers.h"

#include <QSignalBlocker>
#include <QStyle>

namespace {

constexpr int kDescriptionLength = 8000;

// The date-time format of the local and universal texts: 24-hour or 12-hour
// clock, as the time field shows it.
constexpr int kTextFormat24 = 13;
constexpr int kTextFormat12 = 12;

} // namespace

EventEditPanel::EventEditPanel(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    // Held until the constructor ends, so a signal raised while the controls are being prepared is
    // not taken for an edit.
    const FlagScope loading(m_loading);
    LabelEvent->setText(GetLangTextContacts(46) + QLatin1Char(':'));
    LabelDate->setText(GetLangTextContacts(41) + QLatin1Char(':'));
    LabelHour->setText(GetLangTextContacts(42) + QLatin1Char(':'));
    LabelPlace->setText(GetLangTextContacts(26) + QLatin1Char(':'));
    LabelDesc->setText(GetLangTextContacts(45) + QLatin1Char(':'));
    LabelDstSign->setText(GetLangTextContacts(93));
    SBGruposEvento->setText(GetLangTextContacts(106) + QStringLiteral("..."));
    SBDateNow->setText(GetLangTextContacts(100));
    SBDateNowCero->setText(GetLangTextContacts(101));
    SBDateCero->setText(GetLangTextContacts(102));
    SBLGAdd->setText(GetLangTextContacts(20));
    SBLGEdit->setText(GetLangTextContacts(21));
    SBLGImport->setText(GetLangTextContacts(85));
    SBEventFromMain->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    SBEventFromMain->setToolTip(GetLangTextContacts(226));
    if (DM().DataSetUp.Hint) {
        SBLGImport->setToolTip(GetLangTextContacts(85));
        SBLGAdd->setToolTip(GetLangTextContacts(20));
        SBLGEdit->setToolTip(GetLangTextContacts(21));
        SBDateNow->setToolTip(GetLangTextContacts(100));
        SBDateNowCero->setToolTip(GetLangTextContacts(101));
        SBDateCero->setToolTip(GetLangTextContacts(102));
        SBGruposEvento->setToolTip(GetLangTextContacts(16));
        CBViewMS->setToolTip(GetLangTextContacts(19));
        CBViewDateHour->setToolTip(GetLangTextContacts(18));
        CBDST->setToolTip(GetLangTextContacts(93));
    }
    // SBDateNowClick serves all three buttons and tells them apart by this property alone.
    SBDateNow->setProperty("Tag", 0);
    SBDateNowCero->setProperty("Tag", 1);
    SBDateCero->setProperty("Tag", 2);

    // The marks colour for the place search and the countries.
    const QColor marks = ColorApp(5);
    for (QWidget* widget : {static_cast<QWidget*>(EditSearchLugar), static_cast<QWidget*>(CBPais)}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Text, marks);
        widget->setPalette(palette);
    }
    DrawComboItems(CBPais, Qt::darkBlue);
    DrawComboItems(CBLugarGeo, Qt::darkBlue);
    SetButtonGlyph(SBDateNow, 11);
    SetButtonGlyph(SBDateNowCero, 12);
    SetButtonGlyph(SBDateCero, 13);
    SetButtonGlyph(SBEventFromMain, 64);
    SetButtonGlyph(SBGruposEvento, 21, true);
    CBPais->setMaxVisibleItems(20);
    CBLugarGeo->setMaxVisibleItems(20);
    // QDateEdit starts at 14 September 1752 by default; without the wider range earlier events
    // could not be entered. Both editors need the same range, since each date is copied from one
    // to the other.
    for (QDateEdit* date : {DateEdit, PickerDate})
        date->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));

    // textEdited is raised by typing only, not by setText, unlike the textChanged of the
    // description below.
    connectCommand(NameEvent, &QLineEdit::textEdited, this, &EventEditPanel::nameEdited);
    LimitMemoLength(DescEvent, kDescriptionLength);
    connectCommand(DescEvent, &QPlainTextEdit::textChanged, this, &EventEditPanel::descriptionChanged);
    connectCommand(DateEdit, &QDateEdit::dateChanged, this, &EventEditPanel::dateEditChanged);
    connectCommand(PickerDate, &QDateEdit::dateChanged, this, &EventEditPanel::pickerDateChanged);
    // Every time field reports its value, whichever way it changed (typed,
    // arrows, keys, wheel); a typed value once it is complete (Enter,
    // leaving the field), so that what is being typed is never read half
    // way and shown back under the cursor.
    for (QAbstractSpinBox* field :
         std::initializer_list<QAbstractSpinBox*>{DateEdit, PickerDate, PickerTime, SEMSeg})
        field->setKeyboardTracking(false);
    const auto change = [this] { EventControlsChange(false); };
    connectCommand(PickerTime, &QTimeEdit::timeChanged, this, change);
    connectCommand(SEMSeg, &QSpinBox::valueChanged, this, change);
    m_dst = new DstAmountFields(SEDstHr, SEDstMin, this);
    connectCommand(m_dst, &DstAmountFields::changed, this, change);
    // Only one button of each radio pair is connected: toggled is raised when it goes on and when
    // it goes off, so connecting its partner too would read the event twice for one click.
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(CBViewMS), static_cast<QAbstractButton*>(CBViewDateHour),
          static_cast<QAbstractButton*>(CBDST), static_cast<QAbstractButton*>(RBHoraGMT),
          static_cast<QAbstractButton*>(RBTimeUt)})
        connectCommand(button, &QAbstractButton::toggled, this, change);
    connectCommand(CBLugarGeo, &QComboBox::currentIndexChanged, this, change);
    // The country and the search text decide which places are listed, so these two ask for the
    // place list to be rebuilt before the event is read; choosing a place does not.
    connectCommand(CBPais, &QComboBox::currentIndexChanged, this, [this] { EventControlsChange(true); });
    connectCommand(EditSearchLugar, &QLineEdit::textEdited, this, [this] { EventControlsChange(true); });
    connectCommand(RB12h, &QRadioButton::toggled, this, &EventEditPanel::setClockFormat);
    for (QToolButton* button : {SBDateNow, SBDateNowCero, SBDateCero})
        connectCommand(button, &QToolButton::clicked, this, &EventEditPanel::SBDateNowClick);
    connectCommand(SBEventFromMain, &QToolButton::clicked, this, &EventEditPanel::SBEventFromMainClick);
    connectCommand(SBLGAdd, &QToolButton::clicked, this, &EventEditPanel::SBLGAddClick);
    connectCommand(SBLGEdit, &QToolButton::clicked, this, &EventEditPanel::SBLGEditClick);
    connectCommand(SBLGImport, &QToolButton::clicked, this, &EventEditPanel::SBLGImportClick);
    connectCommand(SBGruposEvento, &QToolButton::clicked, this, &EventEditPanel::groupsClicked);
}

// With false, Name and Desc are left as EventControls initialises them, so a helper given the
// result does not get the two text fields. Showing the record after an edit uses that form.
EventControls EventEditPanel::controls(bool withNameAndDescription) const
{
    EventControls c;
    if (withNameAndDescription) {
        c.Name = NameEvent;
        c.Desc = DescEvent;
    }
    c.DstPanel = PanelDST;
    c.TimePanel1 = PanelTime;
    c.TimePanel2 = PanelTime2;
    c.LocalText = LabelLocal;
    c.GmtText = LabelGMT;
    c.DstMinutes = SEDstMin;
    c.DstHours = SEDstHr;
    c.MsSpin = SEMSeg;
    c.DstCheck = CBDST;
    c.MsCheck = CBViewMS;
    c.HourCheck = CBViewDateHour;
    c.DateEdit = DateEdit;
    c.TimePicker = PickerTime;
    c.DatePicker = PickerDate;
    c.UtNo = RBTimeET;
    c.UtYes = RBTimeUt;
    c.GmtNo = RBHoraLocal;
    c.GmtYes = RBHoraGMT;
    c.PlaceCombo = CBLugarGeo;
    return c;
}

// Rebuilding the list moves the combo's current index. Without the flag that would run
// EventControlsChange(true), which refills the places and marks the event modified.
void EventEditPanel::refillCountryCombo()
{
    const FlagScope loading(m_loading);
    FillComboFromTable(DM().ASQDataBase, QStringLiteral("Paises"), QStringLiteral("IdPais"), QString(),
                       CBPais, true);
}

void EventEditPanel::refillPlaceCombo()
{
    const FlagScope loading(m_loading);
    FillPlaceComboOfCountry(DM().ASQDataBase, false, nullptr, CBLugarGeo, EditSearchLugar, CBPais);
}

// Countries come first, because the place list is built from the country selected in CBPais.
void EventEditPanel::fillPlaceLists()
{
    refillCountryCombo();
    refillPlaceCombo();
}

void EventEditPanel::resetPlaceSearch()
{
    const FlagScope loading(m_loading);
    EditSearchLugar->clear();
    // Index 0 is the "[*]" entry; a combo with no entries gets -1, which means no selection.
    CBPais->setCurrentIndex(CBPais->count() > 0 ? 0 : -1);
    FillComboFromTable(DM().ASQDataBase, QStringLiteral("LugaresGeo"), QStringLiteral("IdLugarGeo"),
                       QString(), CBLugarGeo, true);
}

// Writes m_event to the controls and leaves the record itself alone. The text format follows the
// clock buttons, and a place can be edited only when the event has one, that is when its id is not
// negative.
void EventEditPanel::showRecord(bool withNameAndDescription)
{
    const FlagScope loading(m_loading);
    const int format = RB12h->isChecked() ? kTextFormat12 : kTextFormat24;
    ShowEventInControls(m_event, controls(withNameAndDescription), format);
    SBLGEdit->setEnabled(m_event.Id_LugarGeo >= 0);
    updateDeltaT();
}

void EventEditPanel::showEventRecord(const TEvento& event)
{
    const FlagScope loading(m_loading);
    m_event = event;
    // The combo may be narrowed to a country or a search text that leaves this place out. The
    // selection then returns a negative index and every place is listed again, so that showRecord
    // can find it. An event without a place skips the test and keeps the narrowed list.
    if (m_event.Id_LugarGeo >= 0 && SelectComboItemById(m_event.Id_LugarGeo, CBLugarGeo) < 0)
        resetPlaceSearch();
    showRecord(true);
}

// Neither marks the record modified nor reports an edit. The ids have no control, so
// EventControlsChange copies them from m_event into each record it builds.
void EventEditPanel::setRecordKeys(int idEvento, int idPersona)
{
    m_event.IdEvento = idEvento;
    m_event.Id_Persona = idPersona;
}

void EventEditPanel::updateDeltaT()
{
    CEDeltaTime->setText(FloatToFixed(EventDeltaTSeconds(m_event), 2) + QStringLiteral(" s"));
}

void EventEditPanel::EventControlsChange(bool refillPlaces)
{
    // While either daylight-saving field is empty there is no complete amount to read; m_event
    // keeps its last value until a later change finds both filled.
    if (m_loading || !SpinEditHasText(SEDstHr) || !SpinEditHasText(SEDstMin))
        return;
    {
        const FlagScope loading(m_loading);
        if (refillPlaces)
            refillPlaceCombo();
        // Read after the refill, because rebuilding the list can change which place is selected. A
        // negative id means no place, and the zone is then 0.
        const int placeId = SelectedComboItemId(CBLugarGeo);
        // Carries what controls(false) does not supply: the ids, the zone of the place, Is_AC and
        // the two texts. Anything else the controls do not show has to be copied by hand, as
        // Is_Natal is below, or the rebuilt record loses it.
        EventRecordFields fields;
        fields.IdEvento = m_event.IdEvento;
        fields.IdPersona = m_event.Id_Persona;
        fields.IdLugarGeo = placeId;
        fields.PlaceTZ = placeId >= 0 ? LoadLugarGeo(placeId).TZ : 0;
        fields.IsAC = m_event.Is_AC;
        fields.Nombre = NameEvent->text();
        fields.Desc = DescEvent->toPlainText();
        TEvento event = ReadEventFromControls(fields, CBViewDateHour->isChecked(), RBHoraGMT->isChecked(),
                                              RBTimeUt->isChecked(), CBViewMS->isChecked(),
                                              CBDST->isChecked(), controls(false));
        // Editing the date keeps a natal event natal.
        event.Is_Natal = m_event.Is_Natal;
        event.Modified = true;
        m_event = event;
    }
    // Showing the new record brings the local and universal texts and delta T up to date. Name and
    // description are left out, so the text cursor in them does not move.
    showRecord(false);
    emit eventEdited();
}

void EventEditPanel::nameEdited(const QString& text)
{
    if (m_loading)
        return;
    m_event.Nombre = text;
    m_event.Modified = true;
    emit eventEdited();
}

void EventEditPanel::descriptionChanged()
{
    // textChanged is also raised when code fills the memo, so without this test showing a record
    // would mark it modified.
    if (m_loading)
        return;
    const QString text = DescEvent->toPlainText();
    if (m_countsDescription)
        LabelDesc->setText(QStringLiteral("Observación: %1").arg(text.size()));
    m_event.DescEvento = EncodeMemoText(text);
    m_event.Modified = true;
    emit eventEdited();
}

// The date has two editors. The other one is set under the flag, so its own dateChanged returns at
// once instead of copying the date back, and one change leads to one reading of the event.
void EventEditPanel::dateEditChanged()
{
    if (m_loading)
        return;
    {
        const FlagScope loading(m_loading);
        PickerDate->setDate(DateEdit->date());
    }
    EventControlsChange(false);
}

void EventEditPanel::pickerDateChanged()
{
    if (m_loading)
        return;
    {
        const FlagScope loading(m_loading);
        DateEdit->setDate(PickerDate->date());
    }
    EventControlsChange(false);
}

// Changes the presentation only: 13:05:00 becomes 01:05:00 PM, while m_event stays as it is and no
// edit is reported.
void EventEditPanel::setClockFormat()
{
    PickerTime->setDisplayFormat(RB12h->isChecked() ? QStringLiteral("hh:mm:ss AP")
                                                    : QStringLiteral("HH:mm:ss"));
    showRecord(false);
}

void EventEditPanel::SBDateNowClick()
{
    // sender() is null in a direct call, so this slot has to be reached through the clicked signal
    // of one of the three buttons.
    const int tag = sender()->property("Tag").toInt();
    {
        const FlagScope loading(m_loading);
        if (tag == 0 || tag == 1) {
            // The present instant in the zone of the chosen place (the
            // computer's summer time only when that is the computer's zone).
            const int placeId = SelectedComboItemId(CBLugarGeo);
            const double tz = placeId >= 0 ? LoadLugarGeo(placeId).TZ : 0;
            const EventInstantTime now =
                EventTimeOfInstant(CurrentUtc(), tz, RBHoraGMT->isChecked(), ComputerTimeZone());
            // A copy used only to fill the controls; m_event changes when EventControlsChange
            // reads them back below.
            TEvento shown = m_event;
            // At 14:30, Tag 0 keeps 14:30 and Tag 1 goes back to 00:00 of the same clock date. The
            // correction is passed along because the stored time includes it: with -1 h, midnight
            // on the clock is stored as 23:00 of the day before.
            shown.DateEvento = tag == 0 ? now.DateEvento : ClockMidnightDayCount(now.DateEvento, now.DST);
            shown.DST = now.DST;
            shown.Is_DST = now.Is_DST;
            shown.Is_MS = CBViewMS->isChecked();
            shown.HourUnknown = !CBViewDateHour->isChecked();
            shown.Is_GMT = RBHoraGMT->isChecked();
            shown.Is_UT = RBTimeUt->isChecked();
            shown.Id_LugarGeo = placeId;
            shown.TZ = tz;
            const int format = RB12h->isChecked() ? kTextFormat12 : kTextFormat24;
            ShowEventInControls(shown, controls(false), format);
        } else {
            SetDateControls(tag, CBViewMS->isChecked(), DateEdit, SEMSeg, PickerTime, PickerDate);
        }
    }
    // Called after the scope has closed; inside it m_loading would make the call return and the
    // new date would never reach m_event.
    EventControlsChange(false);
}

void EventEditPanel::SBEventFromMainClick()
{
    const auto& eventSlots = DMRdx().EventSlots;
    // EventSlot counts from 1: slot 1 is index 0, and 0 gives -1, which is refused like an index
    // past the end or an empty slot.
    const int slot = DM().DataSetUp.EventSlot - 1;
    if (slot < 0 || slot >= int(eventSlots.size()) || !eventSlots[size_t(slot)])
        return;
    TEvento taken = eventSlots[size_t(slot)]->Event;
    {
        const FlagScope loading(m_loading);
        resetPlaceSearch();
        const int format = RB12h->isChecked() ? kTextFormat12 : kTextFormat24;
        ShowEventInControls(taken, controls(true), format);
    }
    // Only what the controls show is taken over. The ids, Is_AC and Is_Natal still come from the
    // m_event edited here, so the record keeps its identity and does not become the one in the
    // slot.
    EventControlsChange(false);
}

void EventEditPanel::SBLGAddClick()
{
    const int id = EditPlaceDialog(0, CBLugarGeo, std::nullopt, this);
    if (id < 0)
        return;
    {
        const FlagScope loading(m_loading);
        // A search text or country still in force could hide the new place, so all places are
        // listed before it is selected.
        resetPlaceSearch();
        refillCountryCombo();
        SelectComboItemById(id, CBLugarGeo);
    }
    emit placesChanged();
    // The new place is the event's place.
    EventControlsChange(false);
}

void EventEditPanel::SBLGEditClick()
{
    const int id = EditPlaceDialog(1, CBLugarGeo, std::nullopt, this);
    if (id < 0)
        return;
    {
        const FlagScope loading(m_loading);
        // The places are rebuilt while CBPais still holds the user's choice; the countries are
        // reloaded only afterwards.
        refillPlaceCombo();
        SelectComboItemById(id, CBLugarGeo);
        refillCountryCombo();
    }
    // An edit of another place does not touch this event. For its own place only the zone is
    // renewed; the record is not marked modified, and placesChanged is the signal sent.
    if (m_event.Id_LugarGeo == id) {
        // The zone may have changed: the texts and delta T follow it.
        m_event.TZ = LoadLugarGeo(id).TZ;
        showRecord(false);
    }
    emit placesChanged();
}

void EventEditPanel::SBLGImportClick()
{
    if (!ImportPlacesFromFile(this))
        return;
    // The import has already taken place here, so a failure while refilling the lists is shown and
    // placesChanged is still emitted.
    try {
        fillPlaceLists();
        const FlagScope loading(m_loading);
        SelectComboItemById(m_event.Id_LugarGeo, CBLugarGeo);
    } catch (const KestruneError& e) {
        ShowFailure(e);
    }
    emit placesChanged();
}
