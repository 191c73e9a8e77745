// The event of the current slot in the date and place panels: showing it,
// taking edits back, time steps, the time slider, the animation and the
// rotation of the events among the slots.

#include "app/App_Main.h"
#include "app/Controllers.h"

#include "app/KSTR_Routines.h"
#include "app/MainAreas.h"
#include "app/RadioGroup.h"
#include "contacts/RLV_DatabaseFormat.h"
#include "contacts/RLV_Formatting.h"
#include "contacts/RLV_ItemEditors.h"
#include "contacts/RLV_RecordAccess.h"
#include "contacts/RLV_Routines.h"
#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_DstFields.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "contacts/forms/RLV_GetLugarGeo.h"
#include "contacts/forms/RLV_ItemLugarGeo.h"
#include "model/KSTR_AstroCalc.h"
#include "model/KSTR_DataRdx.h"
#include "model/KSTR_Progressions.h"
#include "model/KSTR_Recompute.h"
#include "platform/Clock.h"
#include "platform/DayCount.h"
#include "platform/Paths.h"
#include "tools/forms/ContactsPanel.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QToolButton>

#include <cmath>

namespace {

// The date and time texts of the panel: the long date with the clock.
constexpr int kPanelDateFormat = 10;

} // namespace

// ---------------------------------------------------------------------------
// Controls of the panels

namespace {

// Gathers pointers to the panel's widgets for the routines that show and read an event; the
// widgets stay with their panel. The place combo is passed separately because it sits in the other
// panel.
EventControls eventControls(Ui::DatePanel& d, QComboBox* placeCombo)
{
    EventControls c;
    c.DstPanel = d.PanelDstFM;
    c.TimePanel1 = d.PanelTimeFM;
    c.TimePanel2 = d.PanelMsFM;
    c.LocalText = d.LabelDateLocalFM;
    c.GmtText = d.LabelDateGMTFM;
    c.DstMinutes = d.SEDstMinFM;
    c.DstHours = d.SEDstHourFM;
    c.MsSpin = d.SEMilisecFM;
    c.DstCheck = d.CBViewDstFM;
    c.MsCheck = d.CBViewMSFM;
    c.HourCheck = d.CBViewDateHourFM;
    c.DateEdit = d.DateEditFM;
    c.TimePicker = d.PickerTimeFM;
    c.DatePicker = d.PickerDateFM;
    // Each No and Yes pair is the two radio buttons of one question: ET against UT here, and local
    // against GMT in the next pair.
    c.UtNo = d.RBTimeETFM;
    c.UtYes = d.RBTimeUtFM;
    c.GmtNo = d.RBHoraLocalFM;
    c.GmtYes = d.RBHoraGMTFM;
    c.PlaceCombo = placeCombo;
    return c;
}

// The counterpart of eventControls for the place. For the zone, the positive button stands for
// east and the negative one for west.
PlaceControls placeControls(Ui::PlacePanel& p)
{
    PlaceControls c;
    c.LonDeg = p.SELonDegFM;
    c.LonMin = p.SELonMinFM;
    c.LonSec = p.SELonSecFM;
    c.LonE = p.RBLonEFM;
    c.LonW = p.RBLonWFM;
    c.LatDeg = p.SELatDegFM;
    c.LatMin = p.SELatMinFM;
    c.LatSec = p.SELatSecFM;
    c.LatS = p.RBLatSFM;
    c.LatN = p.RBLatNFM;
    c.ZoneHours = p.SETZHourFM;
    c.ZoneMinutes = p.SETZMinFM;
    c.ZoneE = p.SBTZPosFM;
    c.ZoneW = p.SBTZNegFM;
    return c;
}

} // namespace

// Both panels are made here, so the other methods use m_date and m_place without testing them.
EventController::EventController(TFormMain& main, const MainControllers& areas) : m_main(main), m_areas(areas)
{
    m_date = new DatePanel;
    m_place = new PlacePanel;
}

EventController::~EventController() = default;

// Carries the current slot into the controls, the opposite way to ApplyEventEdits. IsUpdating is
// set while the widgets are filled, because their change signals would otherwise come back as
// edits made by the user and be written into the slot. With no slots there is nothing to show and
// it returns at once.
void EventController::ShowCurrentEvent()
{
    TDM& contacts = DM();
    TDMRdx& chart = DMRdx();
    if (chart.EventSlots.empty())
        return;
    FlagScope updating(contacts.IsUpdating);
    // A reference into the slot list, so the place assigned below is stored in the slot itself and
    // not in a copy.
    TDataEvent& slot = m_areas.eventSlots->currentSlot();
    Ui::DatePanel& d = m_date->ui;
    Ui::PlacePanel& p = m_place->ui;
    // With the database closed the controls keep their contents, but the charts, buttons and marks
    // below are still brought up to date.
    if (contacts.ASQDataBase.isOpen()) {
        p.EditSearchCityFM->clear();
        FillComboFromTable(contacts.ASQDataBase, QStringLiteral("LugaresGeo"), QStringLiteral("IdLugarGeo"),
                           QString(), p.CBLugarGeoFM, true);
        p.CBPaisFM->setCurrentIndex(0);
        ShowEventInControls(slot.Event, eventControls(d, p.CBLugarGeoFM), kPanelDateFormat);
        m_areas.eventSlots->ShowSlotNames(slot.Event);
        // The stored place is read again (it may have been edited since),
        // except where the user typed coordinates or a zone for this slot:
        // those stay the slot's until another place is chosen or the event
        // is loaded again.
        if (slot.Event.Id_LugarGeo >= 0 &&
            !(slot.Place.Typed && slot.Place.IdLugarGeo == slot.Event.Id_LugarGeo))
            slot.Place = LoadLugarGeo(slot.Event.Id_LugarGeo);
        ShowPlaceInControls(slot.Place, placeControls(p));
        int found = -1;
        // Just the result of the search matters here, as it picks the colour of the coordinate
        // boxes; the id written to found is not used.
        ColorCoordinateSpins(FindPlaceByCoordinates(false, slot.Place, found), p.GBLonFM, p.GBLatFM,
                             p.GBZoneFM);
        d.CEDeltaTimeFM->setValue(EventDeltaTSeconds(slot.Event));
    }
    // Comes after the slot's place has been settled above, since a chart computed earlier would
    // rest on the place as it was before.
    m_areas.filters->recomputeCharts();
    m_areas.eventSlots->CalcProgressionsIntoLabel();
    m_areas.eventSlots->UpdateEventButtons(slot.Event);
    // An id of -1 is an entry without a stored record, which leaves nothing to edit. When the
    // combo has no current entry, the button keeps the state it had.
    if (p.CBLugarGeoFM->currentIndex() >= 0)
        p.SBLGEditFM->setEnabled(SelectedComboItemId(p.CBLugarGeoFM) != -1);
    m_areas.eventSlots->ShowSlotMarks(slot.Event);
    // The flag is released before the redraw, so the views are refreshed with edits accepted
    // again.
    updating.restore();
    m_areas.views->RefreshMainViews(true);
}

// Takes the controls back into the current slot in a fixed order: first the place is settled
// according to the tag, then the event is read with that place's zone, and then the result is
// shown again and the charts are recomputed. Reading the event first would pair the new date with
// the zone of the old place. The guard on IsUpdating also ends the signals this method causes
// itself.
void EventController::ApplyEventEdits(int tag)
{
    TDM& contacts = DM();
    if (contacts.IsUpdating)
        return;
    if (!IsContactsDbOpen(true))
        return;
    FlagScope updating(contacts.IsUpdating);
    TDataEvent& slot = m_areas.eventSlots->currentSlot();
    Ui::DatePanel& d = m_date->ui;
    Ui::PlacePanel& p = m_place->ui;
    // The units digit marks a date or time edit, whatever the tens are. Tag 1 gives u = 1 and
    // takes the first branch; tags 10 and 20 give 0 and are told apart below as typed coordinates
    // and a chosen place. Any other multiple of ten, 0 included, just shows the slot's place
    // again.
    const int u = tag % 10;
    if (u != 0) {
        // A date or time edit: the place chosen in the combo; without a
        // choice the slot keeps its place (coordinates typed for an event
        // without a stored place stay), and the combo showing the place whose
        // coordinates were typed over keeps them too.
        const int place = SelectedComboItemId(p.CBLugarGeoFM);
        if (place >= 0 && !(slot.Place.Typed && place == slot.Place.IdLugarGeo))
            slot.Place = LoadLugarGeo(place);
    } else if (tag == 10) {
        // The panel supplies coordinates and zone; ids, name and description come from the slot's
        // present place, because these controls do not hold them.
        TLugarGeo typed = ReadPlaceFromControls(slot.Place.IdLugarGeo, slot.Place.Id_Pais, slot.Place.Nombre,
                                                placeControls(p), slot.Place.DescLugarGeo);
        int found = -1;
        // Coordinates that belong to a stored place turn into that place: found then holds its id,
        // and the full record replaces what was typed.
        if (FindPlaceByCoordinates(false, typed, found) == kPlaceCoordinatesTaken) {
            slot.Place = LoadLugarGeo(found);
        } else {
            // The names go because the typed coordinates no longer belong to that place. Its id
            // stays: together with Typed it tells ShowCurrentEvent and later date edits that these
            // values were typed over this very place and must not be replaced by the stored ones.
            typed.Nombre.clear();
            typed.NombrePais.clear();
            typed.Typed = true;
            slot.Place = typed;
        }
        ShowPlaceInControls(slot.Place, placeControls(p));
    } else if (tag == 20) {
        // The place chosen; "[*]" (as after the list is filled again for a
        // slot without a stored place) chooses none, and the slot keeps the
        // place it has, typed coordinates included.
        const int place = SelectedComboItemId(p.CBLugarGeoFM);
        if (place >= 0)
            slot.Place = LoadLugarGeo(place);
        ShowPlaceInControls(slot.Place, placeControls(p));
    } else {
        ShowPlaceInControls(slot.Place, placeControls(p));
    }
    p.CBPaisFM->setCurrentIndex(0);
    p.EditSearchCityFM->clear();
    SelectComboItemById(slot.Place.IdLugarGeo, p.CBLugarGeoFM);
    if (!d.CBViewDateHourFM->isChecked())
        FillPlaceComboOfCountry(contacts.ASQDataBase, false, nullptr, p.CBLugarGeoFM, p.EditSearchCityFM,
                                p.CBPaisFM);

    // Gives the reader what the date controls cannot supply, such as the ids, name and
    // description. The event read below replaces the slot's event as a whole, so a value not
    // passed on would be lost.
    EventRecordFields fields;
    fields.IdEvento = slot.Event.IdEvento;
    fields.IdPersona = slot.Event.Id_Persona;
    fields.IdLugarGeo = slot.Place.IdLugarGeo;
    fields.PlaceTZ = slot.Place.TZ;
    fields.IsAC = slot.Event.Is_AC;
    fields.Nombre = slot.Event.Nombre;
    fields.Desc = DecodeMemoText(slot.Event.DescEvento);
    const EventControls controls = eventControls(d, p.CBLugarGeoFM);
    TEvento event = ReadEventFromControls(fields, d.CBViewDateHourFM->isChecked(), d.RBHoraGMTFM->isChecked(),
                                          d.RBTimeUtFM->isChecked(), d.CBViewMSFM->isChecked(),
                                          d.CBViewDstFM->isChecked(), controls);
    // The fields above have no entry for Is_Natal, so it is carried over by hand before the old
    // event is overwritten.
    event.Is_Natal = slot.Event.Is_Natal;
    event.TZ = slot.Place.TZ;
    event.Modified = true;
    slot.Event = event;
    // Shown back so that the controls display what was really read. IsUpdating is still set, which
    // keeps this from starting another round of edits.
    ShowEventInControls(slot.Event, controls, kPanelDateFormat);
    m_areas.eventSlots->UpdateEventButtons(slot.Event);
    m_areas.filters->recomputeCharts();
    m_areas.eventSlots->CalcProgressionsIntoLabel();
    d.CEDeltaTimeFM->setValue(EventDeltaTSeconds(slot.Event));
    updating.restore();

    int found = -1;
    ColorCoordinateSpins(FindPlaceByCoordinates(false, slot.Place, found), p.GBLonFM, p.GBLatFM, p.GBZoneFM);
    p.SBLGEditFM->setEnabled(SelectedComboItemId(p.CBLugarGeoFM) != -1);
    // Set ahead of the refresh, so the views drawn next find the date of the edited event.
    DMRdx().NumerarDate = slot.Event.DateEvento;
    m_areas.views->RefreshMainViews(true);
}

// The common entrance for edits from both panels, not just from the GMT button:
// connectEventControls binds the controls here with their tags. An edit is dropped while one of
// the number fields is empty, because the whole panel is read at once and an emptied field has no
// value to give.
void EventController::RBHoraGMTFMClick(int tag)
{
    if (DM().IsUpdating)
        return;
    Ui::PlacePanel& p = m_place->ui;
    Ui::DatePanel& d = m_date->ui;
    if (!AllSpinEditsFilled({p.SELonDegFM, p.SELonMinFM, p.SELonSecFM, p.SELatDegFM, p.SELatMinFM,
                             p.SELatSecFM, p.SETZHourFM, p.SETZMinFM}) ||
        !AllSpinEditsFilled({d.SEDstHourFM, d.SEDstMinFM}))
        return;
    ApplyEventEdits(tag);
}

void EventController::DateEditFMChange()
{
    TDM& contacts = DM();
    if (contacts.IsUpdating)
        return;
    {
        // Setting the picker emits its own dateChanged, which is also connected to
        // RBHoraGMTFMClick. The flag swallows that signal; without it one change of date would be
        // applied twice.
        const FlagScope updating(contacts.IsUpdating);
        m_date->ui.PickerDateFM->setDate(m_date->ui.DateEditFM->date());
    }
    // Tag 1 has a non-zero units digit, so ApplyEventEdits treats this as a date edit. The flag
    // must be released by now, or the call would return without doing anything.
    RBHoraGMTFMClick(1);
}

void EventController::EditSearchCityFMChange()
{
    if (DM().IsUpdating || !DM().ASQDataBase.isOpen())
        return;
    Ui::PlacePanel& p = m_place->ui;
    // Serves both the search field and the country combo, and the sender tells which of them
    // changed. Called without a signal there is no sender, and the search field is taken.
    QWidget* sender = qobject_cast<QWidget*>(QObject::sender());
    FillPlaceComboOfCountry(DM().ASQDataBase, true, sender ? sender : p.EditSearchCityFM, p.CBLugarGeoFM,
                            p.EditSearchCityFM, p.CBPaisFM);
}

// ---------------------------------------------------------------------------
// Place buttons

void EventController::RefillPlaceCombos()
{
    TDM& contacts = DM();
    if (!contacts.ASQDataBase.isOpen())
        return;
    Ui::PlacePanel& p = m_place->ui;
    // Both ids are noted before the lists are filled again. Positions would not do, since a record
    // added or renamed can shift the rows.
    const int place = SelectedComboItemId(p.CBLugarGeoFM);
    const int country = SelectedComboItemId(p.CBPaisFM);
    // Puts back the earlier value at the end instead of plain false, so a caller that is itself
    // updating stays so.
    const QScopedValueRollback<bool> updating(contacts.IsUpdating, true);
    FillComboFromTable(contacts.ASQDataBase, QStringLiteral("LugaresGeo"), QStringLiteral("IdLugarGeo"),
                       QString(), p.CBLugarGeoFM, true);
    SelectComboItemById(place, p.CBLugarGeoFM);
    FillComboFromTable(contacts.ASQDataBase, QStringLiteral("Paises"), QStringLiteral("IdPais"), QString(),
                       p.CBPaisFM, true);
    SelectComboItemById(country, p.CBPaisFM);
}

// With chooseNone the combo is left without a current entry; otherwise it keeps what the filling
// selects.
void EventController::FillCountryCombo(bool chooseNone)
{
    QComboBox* countries = m_place->ui.CBPaisFM;
    FillComboFromTable(DM().ASQDataBase, QStringLiteral("Paises"), QStringLiteral("IdPais"), QString(),
                       countries, true);
    if (chooseNone)
        countries->setCurrentIndex(-1);
}

void EventController::FillPlaceCombo()
{
    FillComboFromTable(DM().ASQDataBase, QStringLiteral("LugaresGeo"), QStringLiteral("IdLugarGeo"),
                       QString(), m_place->ui.CBLugarGeoFM, true);
}

// Lists the places whose Id_Pais equals countryId, in contrast to FillPlaceCombo, which sets no
// such condition.
void EventController::FillPlaceComboForCountry(int countryId)
{
    FillComboFromTable(DM().ASQDataBase, QStringLiteral("LugaresGeo"), QStringLiteral("IdLugarGeo"),
                       QString(), m_place->ui.CBLugarGeoFM, true, countryId, QStringLiteral("Id_Pais"));
}

int EventController::selectedCountryId() const { return SelectedComboItemId(m_place->ui.CBPaisFM); }

int EventController::selectedPlaceId() const { return SelectedComboItemId(m_place->ui.CBLugarGeoFM); }

void EventController::EnablePlaceControls(bool enabled) { m_place->ui.PanelLugarGeo->setEnabled(enabled); }

double EventController::stepAmountSetting() const { return m_date->ui.RxDeltaStepTime->value(); }

void EventController::setStepAmountSetting(double amount) { m_date->ui.RxDeltaStepTime->setValue(amount); }

// Neither call is shielded here. A changed date or time emits its signal and runs as an edit, so a
// caller that just wants to show a moment must hold IsUpdating.
void EventController::ShowDateTimeInPickers(const QDateTime& moment)
{
    m_date->ui.PickerDateFM->setDate(moment.date());
    m_date->ui.PickerTimeFM->setTime(moment.time());
}

void EventController::PrepareControls()
{
    Ui::PlacePanel& p = m_place->ui;
    p.CBLugarGeoFM->setMaxVisibleItems(20);
    p.CBPaisFM->setMaxVisibleItems(20);
    m_date->ui.PickerDateFM->setDisplayFormat(QStringLiteral("MMM-dd-yyyy,ddd"));
    QPalette search = p.EditSearchCityFM->palette();
    search.setColor(QPalette::Text, WinColorToQColor(0x800000));
    p.EditSearchCityFM->setPalette(search);
    QPalette country = p.CBPaisFM->palette();
    country.setColor(QPalette::Text, WinColorToQColor(DM().ColorsApp[5]));
    // Both roles get the colour because it depends on the style, and on whether the combo is
    // editable, which of them its text is drawn with.
    country.setColor(QPalette::ButtonText, WinColorToQColor(DM().ColorsApp[5]));
    p.CBPaisFM->setPalette(country);
}

void EventController::DrawPlaceCombos(const QColor& colour)
{
    DrawComboItems(m_place->ui.CBPaisFM, colour);
    DrawComboItems(m_place->ui.CBLugarGeoFM, colour);
}

void EventController::connectStepAmount(QObject* context, const std::function<void()>& changed,
                                        QObject* doubleClicks)
{
    QDoubleSpinBox* step = m_date->ui.RxDeltaStepTime;
    connectCommand(step, &QDoubleSpinBox::valueChanged, context, changed);
    step->installEventFilter(doubleClicks);
    // Clicks on the number itself go to the line edit inside the spin box and not to the spin box,
    // so the filter has to be on both to notice a double click anywhere in the field.
    for (QObject* child : step->children())
        if (auto* edit = qobject_cast<QLineEdit*>(child))
            edit->installEventFilter(doubleClicks);
}

// The common end of the three place buttons. Adding and editing pass the id of their record; an
// import passes -1, as it has no single place to choose.
void EventController::placeButtonsDone(int placeId)
{
    TDM& contacts = DM();
    Ui::PlacePanel& p = m_place->ui;
    {
        const FlagScope updating(contacts.IsUpdating);
        FillComboFromTable(contacts.ASQDataBase, QStringLiteral("LugaresGeo"), QStringLiteral("IdLugarGeo"),
                           QString(), p.CBLugarGeoFM, true);
        // An import keeps the slot's own place selected; coordinates typed
        // over it choose none, so that the slot keeps them.
        const TLugarGeo& own = m_areas.eventSlots->currentSlot().Place;
        // Three cases in order: placeId 7 selects 7; -1 with typed coordinates selects none; -1
        // with a stored place selects the slot's own id again.
        SelectComboItemById(placeId >= 0 ? placeId : own.Typed ? -1 : own.IdLugarGeo, p.CBLugarGeoFM);
    }
    // Runs outside the block above, because ApplyEventEdits returns at once while IsUpdating is
    // set. Tag 20 makes it read the chosen place again, so an edited record reaches the slot.
    ApplyEventEdits(20);
    FillComboFromTable(contacts.ASQDataBase, QStringLiteral("Paises"), QStringLiteral("IdPais"), QString(),
                       p.CBPaisFM, true);
    m_areas.records->UpdateItemActions();
}

void EventController::SBLGAddFMClick()
{
    Ui::PlacePanel& p = m_place->ui;
    // The new place starts from the coordinates the panel shows.
    PlaceControlValues values;
    values.LonDegrees = p.SELonDegFM->value();
    values.LonMinutes = p.SELonMinFM->value();
    values.LonSeconds = p.SELonSecFM->value();
    values.LonEast = p.RBLonEFM->isChecked();
    values.LatDegrees = p.SELatDegFM->value();
    values.LatMinutes = p.SELatMinFM->value();
    values.LatSeconds = p.SELatSecFM->value();
    values.LatSouth = p.RBLatSFM->isChecked();
    values.ZoneHours = p.SETZHourFM->value();
    values.ZoneMinutes = p.SETZMinFM->value();
    values.ZoneWest = p.SBTZNegFM->isChecked();
    const int id = EditPlaceDialog(kEditNew, nullptr, values, &m_main);
    // A negative id means that the dialog gave no place; the combo and the slot then stay as they
    // are.
    if (id >= 0)
        placeButtonsDone(id);
}

void EventController::SBLGEditFMClick()
{
    // The dialog works on the record chosen in the combo, so no starting values are passed, unlike
    // for a new place.
    const int id = EditPlaceDialog(kEditCurrent, m_place->ui.CBLugarGeoFM, std::nullopt, &m_main);
    if (id >= 0)
        placeButtonsDone(id);
}

void EventController::SBLGImportFMClick()
{
    if (ImportPlacesFromFile(&m_main))
        placeButtonsDone(-1);
}

// ---------------------------------------------------------------------------
// Now and time steps

void EventController::SetEventDateNow(int tag)
{
    if (!IsContactsDbOpen(true))
        return;
    // Tag 0 sets the present instant, 1 the midnight that began the present day, and 2 the
    // midnight of the event's own date. Any other tag returns before the event is marked as
    // modified. The event is changed in place and ShowCurrentEvent then brings controls and charts
    // after it.
    TEvento& event = m_areas.eventSlots->currentSlot().Event;
    if (tag == 0 || tag == 1) {
        // The present instant in the event's zone, without the event's
        // summer time (the computer's when the zone is the computer's): the
        // chart is the chart of now, and the panel shows that clock.
        const EventInstantTime now =
            EventTimeOfInstant(CurrentUtc(), event.TZ, event.Is_GMT, ComputerTimeZone());
        // Midnight is meant on the clock, summer time included, so the amount goes into the
        // calculation. Cutting off the fraction of the day count would ignore it.
        event.DateEvento = tag == 0 ? now.DateEvento : ClockMidnightDayCount(now.DateEvento, now.DST);
        event.DST = now.DST;
        event.Is_DST = now.Is_DST;
    } else if (tag == 2) {
        // 00:00 of the date the clock shows.
        event.DateEvento = ClockMidnightDayCount(event.DateEvento, event.Is_DST ? event.DST : 0.0);
    } else {
        return;
    }
    event.Modified = true;
    ShowCurrentEvent();
}

void EventController::SBDateNowFMClick(int tag) { SetEventDateNow(tag); }

void EventController::ActionTimeNowExecute() { SetEventDateNow(0); }

double EventController::StepAmount() const
{
    const TDataSetUp& setUp = DM().DataSetUp;
    // The leading :: picks the free function. Without it the name would mean this method, which
    // takes no arguments. The result is a signed number of days, since StepEventDate adds it to a
    // day value.
    return ::StepAmount(setUp.StepKind, setUp.StepSize, setUp.MoveDirection,
                        DMRdx().AppOpcionesCurrent.StepTropicalYears, m_date->ui.CBViewMSFM->isChecked());
}

// Returns false when there is no open database and true once the step is made. The way over the
// linear value matters for old dates: in a stored count, -1.25 is 06:00 on 1899-12-29. Twelve
// hours later is -1.75, while adding 0.5 directly would give -0.75, which is 18:00 on the
// following day.
bool EventController::StepEventDate()
{
    if (!IsContactsDbOpen(true))
        return false;
    TEvento& event = m_areas.eventSlots->currentSlot().Event;
    // On the linear day value: stored day counts before 1899-12-30 are not linear.
    event.DateEvento = LinearToDayCount(DayCountToLinear(event.DateEvento) + StepAmount());
    event.Modified = true;
    ShowCurrentEvent();
    return true;
}

void EventController::ActionControlMoveDateExecute(int direction)
{
    // A step that runs (a slow recomputation, a message it shows) takes the
    // keys and ticks that arrive meanwhile as no further steps.
    if (m_stepping)
        return;
    // The flag is lowered when the scope is left, also by an exception, so a failed step does not
    // block the ones after it.
    const FlagScope stepping(m_stepping);
    // StepAmount takes direction, size and tropical years from these settings and not from the
    // panel, so they have to be written before StepEventDate runs. The direction is 1 for forward
    // and -1 for back.
    TDataSetUp& setUp = DM().DataSetUp;
    setUp.MoveDirection = direction;
    setUp.StepSize = m_date->ui.RxDeltaStepTime->value();
    DMRdx().AppOpcionesCurrent.StepTropicalYears = m_date->ui.CBAnoTropical->isChecked();
    StepEventDate();
}

void EventController::ActionControlMoveDateNextExecute() { ActionControlMoveDateExecute(1); }

void EventController::ActionControlMoveDatePrevExecute() { ActionControlMoveDateExecute(-1); }

void EventController::CheckTimeStepMenu()
{
    // The items are named ipat01 to ipat09 by buildMenus. Going through all nine leaves just the
    // current kind checked, as the items form no exclusive group. setChecked emits no triggered
    // signal, so ipat01Click is not started from here.
    const int kind = DM().DataSetUp.StepKind;
    for (int k = 1; k <= 9; ++k) {
        if (auto* item =
                m_stepMenu->findChild<QAction*>(QStringLiteral("ipat%1").arg(k, 2, 10, QLatin1Char('0'))))
            item->setChecked(k == kind);
    }
}

// The way from the radio buttons: the clicked one is checked already, so just the menu has to
// follow.
void EventController::RBMD1Click(int kind)
{
    DM().DataSetUp.StepKind = kind;
    CheckTimeStepMenu();
}

// The way from the menu: here the radio button has to follow as well. Checking it by code emits no
// clicked signal, so RBMD1Click does not run in turn.
void EventController::ipat01Click(int kind)
{
    DM().DataSetUp.StepKind = kind;
    CheckTimeStepMenu();
    if (auto* radio = m_date->findChild<QRadioButton*>(QStringLiteral("RBMD%1").arg(kind)))
        radio->setChecked(true);
}

void EventController::ActionControlSelectTipFastMoveExecute()
{
    // Moves on to the next of the kinds 1 to 9 and round again: 4 % 9 + 1 = 5, and 9 % 9 + 1 = 1.
    const int kind = DM().DataSetUp.StepKind % 9 + 1;
    if (auto* radio = m_date->findChild<QRadioButton*>(QStringLiteral("RBMD%1").arg(kind)))
        radio->setChecked(true);
    RBMD1Click(kind);
}

void EventController::CBAnoTropicalClick()
{
    // The check box and the menu item mirror each other. Each side listens for a signal that
    // setChecked does not emit, so this method and aortropical1Click do not call each other
    // endlessly.
    if (auto* item = m_stepMenu->findChild<QAction*>(QStringLiteral("aortropical1")))
        item->setChecked(m_date->ui.CBAnoTropical->isChecked());
}

void EventController::aortropical1Click()
{
    if (auto* item = m_stepMenu->findChild<QAction*>(QStringLiteral("aortropical1")))
        m_date->ui.CBAnoTropical->setChecked(item->isChecked());
}

// ---------------------------------------------------------------------------
// Slider and animation

void EventController::RxSliderTimeChange(int value)
{
    // The slider gives a direction, not a distance: going from 2 to 7 makes one step forward, just
    // as going from 2 to 3 does. The new value is stored before the step, so the next move is
    // compared with it even if this step fails.
    const bool forward = value > m_sliderValue;
    m_sliderValue = value;
    if (forward)
        ActionControlMoveDateNextExecute();
    else
        ActionControlMoveDatePrevExecute();
}

// The return to zero is a change of value like any other and passes through RxSliderTimeChange:
// from 4 it makes one step back, from -4 one step forward.
void EventController::ActionSliderTiempoCeroExecute() { m_date->ui.RxSliderTime->setValue(0); }

void EventController::ActionViewSliderTimeExecute()
{
    QSlider* slider = m_date->ui.RxSliderTime;
    slider->setVisible(slider->isHidden());
    // The button is set from the slider's new state, so it is right whether the command came from
    // the button or from elsewhere.
    m_date->ui.SBSliderTime->setChecked(!slider->isHidden());
    if (!slider->isHidden())
        slider->setFocus();
}

void EventController::SBAnimationClick()
{
    if (m_date->ui.SBAnimation->isChecked())
        m_animation.start();
    else
        m_animation.stop();
}

void EventController::TimerAnimationTimer()
{
    // One step per tick, the next tick only after it: a message the step
    // shows (no database, an ephemeris failure) is shown once and ends the
    // animation.
    m_animation.stop();
    // A modal editor or question holds the animation until it closes.
    if (QApplication::activeModalWidget()) {
        // No step was made, but the timer is started again, so the animation goes on by itself
        // after the window has closed. A button released in the meantime leaves it stopped.
        if (m_date->ui.SBAnimation->isChecked())
            m_animation.start();
        return;
    }
    if (!DM().ASQDataBase.isOpen()) {
        // The button is released before the call that shows the message, so the animation is
        // already off while the user reads it.
        m_date->ui.SBAnimation->setChecked(false);
        IsContactsDbOpen(true);
        return;
    }
    ActionControlMoveDateNextExecute();
    // The step has recomputed the charts by now. Without a computed Sun further steps would bring
    // the same failure, so the animation ends here.
    if (!DMRdx().AppOpcionesCurrent.SunComputed) {
        m_date->ui.SBAnimation->setChecked(false);
        return;
    }
    // The button is asked again because it may have been released while the step ran.
    if (m_date->ui.SBAnimation->isChecked())
        m_animation.start();
}

void EventController::N100ms1Click(int interval)
{
    // The interval is kept in each item's Tag, and comparing with it leaves one item checked.
    // Changing the interval does not start a timer that is stopped.
    for (QAction* item : m_intervalMenu->actions())
        item->setChecked(item->property("Tag").toInt() == interval);
    m_animation.setInterval(interval);
}

// ---------------------------------------------------------------------------
// Rotation

void EventController::ActionRotateEventExecute()
{
    TDM& contacts = DM();
    TDMRdx& chart = DMRdx();
    if (chart.EventSlots.empty())
        return;
    // Only ids and order values are copied for the calculation; the slots themselves stay in place
    // until the new arrangement is known.
    std::vector<TSlotOrder> orders;
    for (const auto& slot : chart.EventSlots)
        orders.push_back({slot->Event.IdEvento, slot->Order});
    // from[k] is the old position of the slot that moves to position k. The loop below relies on
    // each position occurring once, because a slot moved out a second time would be a null
    // pointer.
    const std::vector<int> from = RotateEventSlots(orders, m_areas.eventSlots->keepsFirstEvent(),
                                                   m_areas.eventSlots->rotatesListedOnly());
    std::vector<std::unique_ptr<TDataEvent>> rotated;
    for (size_t k = 0; k < from.size(); ++k) {
        rotated.push_back(std::move(chart.EventSlots[from[k]]));
        // The order value belongs to the position and not to the event. With from = {1, 2, 0}, the
        // slot from position 1 comes to position 0 and takes the order that position 0 had.
        rotated.back()->Order = orders[k].Order;
        // EventSlotIds runs parallel to the slots and is rewritten in the same pass, so that both
        // lists name the same event at each position.
        contacts.EventSlotIds[k] = rotated.back()->Event.IdEvento;
    }
    chart.EventSlots = std::move(rotated);
    // The selected position stays the same but now holds another event, so it is selected again to
    // bring that event into the panels.
    m_areas.eventSlots->SelectEventSlot(m_areas.eventSlots->currentEventSlot());
    if (contacts.DataSetUp.Kind == 1)
        m_areas.records->RepaintList();
    if (contacts.FormMainActivated)
        m_areas.filters->ApplyCuspChecks();
    if (m_areas.hosted->contactsPanel())
        m_areas.hosted->contactsPanel()->eventSlotLoaded();
}

// ---------------------------------------------------------------------------
// Menus and connections

void EventController::buildMenus()
{
    // The menu is a child of the main window, which deletes it. This method must run before
    // connectEventControls, whose call of CheckTimeStepMenu searches this menu.
    m_stepMenu = new QMenu(&m_main);
    m_stepMenu->setObjectName(QStringLiteral("PopupMenuTimeStep"));
    // The place in this list is the step kind: the first text is kind 1 and the last kind 9. The
    // radio buttons RBMD1 to RBMD9 use the same numbers, so a changed order would make the menu
    // name the wrong step.
    const char16_t* kinds[] = {u"año",  u"mes",    u"15 días", u"7 días (1 semana)", u"día (24 horas)",
                               u"hora", u"minuto", u"segundo", u"milisegundo"};
    for (int k = 1; k <= 9; ++k) {
        QAction* item = m_stepMenu->addAction(QString::fromUtf16(kinds[k - 1]));
        item->setObjectName(QStringLiteral("ipat%1").arg(k, 2, 10, QLatin1Char('0')));
        item->setProperty("Tag", k);
        item->setCheckable(true);
        connectCommand(item, &QAction::triggered, this, [this, k] { ipat01Click(k); });
    }
    m_stepMenu->addSeparator();
    QAction* tropical = m_stepMenu->addAction(QStringLiteral("año tropical"));
    tropical->setObjectName(QStringLiteral("aortropical1"));
    tropical->setCheckable(true);
    connectCommand(tropical, &QAction::triggered, this, &EventController::aortropical1Click);
    m_date->ui.PanelStepKind->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the panel's own coordinates, while a popup menu expects screen
    // coordinates.
    connectCommand(
        m_date->ui.PanelStepKind, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { m_stepMenu->popup(m_date->ui.PanelStepKind->mapToGlobal(at)); });

    m_intervalMenu = new QMenu(&m_main);
    m_intervalMenu->setObjectName(QStringLiteral("PopupMenuAnimation"));
    const std::pair<const char*, int> intervals[] = {{"100 ms", 100}, {"200 ms", 200}, {"300 ms", 300},
                                                     {"500 ms", 500}, {"1 seg", 1000}, {"2 seg", 2000}};
    for (const auto& [text, ms] : intervals) {
        QAction* item = m_intervalMenu->addAction(QString::fromLatin1(text));
        // The name is the text without its blank after an N: "100 ms" gives N100ms and "1 seg"
        // gives N1seg.
        item->setObjectName(QStringLiteral("N%1").arg(QString::fromLatin1(text).remove(QLatin1Char(' '))));
        item->setProperty("Tag", ms);
        item->setCheckable(true);
        // Has to agree with the 100 that connectEventControls gives the timer, or the menu would
        // show another interval than the one running.
        item->setChecked(ms == 100);
        // The capture is written ms = ms because ms is a structured binding, which C++17 does not
        // let a lambda capture by its plain name.
        connectCommand(item, &QAction::triggered, this, [this, ms = ms] { N100ms1Click(ms); });
    }
    m_date->ui.SBAnimation->setMenu(m_intervalMenu);
    // The arrow opens the list of intervals, while a click on the button itself still switches the
    // animation.
    m_date->ui.SBAnimation->setPopupMode(QToolButton::MenuButtonPopup);
}

void EventController::connectEventControls()
{
    Ui::DatePanel& d = m_date->ui;
    Ui::PlacePanel& p = m_place->ui;
    m_animation.setObjectName(QStringLiteral("TimerAnimation"));
    m_animation.setInterval(100);
    // Although the timer repeats, TimerAnimationTimer stops it first and starts it again at its
    // end, so ticks do not pile up behind a slow step.
    m_animation.setSingleShot(false);
    // A step that fails is shown once and ends the animation (the tick
    // stopped the timer before it ran).
    connect(&m_animation, &QTimer::timeout, this, [this] {
        if (!runCommand([this] { TimerAnimationTimer(); }))
            m_date->ui.SBAnimation->setChecked(false);
    });

    // Makes the handler for one control. Its Tag is read now and kept in the handler, so a Tag set
    // after connecting has no effect. That number decides which branch of ApplyEventEdits runs.
    auto edit = [this](QObject* control) {
        const int tag = control->property("Tag").toInt();
        return [this, tag] { RBHoraGMTFMClick(tag); };
    };
    connectCommand(d.PickerDateFM, &QDateEdit::dateChanged, this, edit(d.PickerDateFM));
    connectCommand(d.PickerTimeFM, &QTimeEdit::timeChanged, this, edit(d.PickerTimeFM));
    connectCommand(d.DateEditFM, &QDateEdit::dateChanged, this, &EventController::DateEditFMChange);
    // The clicked signal is used because it comes from the user and not from setChecked. Showing
    // an event therefore starts no edit, and choosing one radio button reports once, not again for
    // its partner going off.
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(d.CBViewDateHourFM), static_cast<QAbstractButton*>(d.RBHoraGMTFM),
          static_cast<QAbstractButton*>(d.RBHoraLocalFM), static_cast<QAbstractButton*>(d.RBTimeUtFM),
          static_cast<QAbstractButton*>(d.RBTimeETFM), static_cast<QAbstractButton*>(d.CBViewMSFM),
          static_cast<QAbstractButton*>(d.CBViewDstFM), static_cast<QAbstractButton*>(p.RBLonEFM),
          static_cast<QAbstractButton*>(p.RBLonWFM), static_cast<QAbstractButton*>(p.RBLatSFM),
          static_cast<QAbstractButton*>(p.RBLatNFM), static_cast<QAbstractButton*>(p.SBTZNegFM),
          static_cast<QAbstractButton*>(p.SBTZPosFM)})
        connectCommand(b, &QAbstractButton::clicked, this, edit(b));
    // A typed value counts once it is complete (Enter, leaving the field):
    // nothing is read half typed and shown back under the cursor. Arrow
    // steps count at once.
    for (QAbstractSpinBox* field :
         std::initializer_list<QAbstractSpinBox*>{d.PickerDateFM, d.PickerTimeFM, d.DateEditFM})
        field->setKeyboardTracking(false);
    for (QSpinBox* spin : {d.SEMilisecFM, p.SELonDegFM, p.SELonMinFM, p.SELonSecFM, p.SELatDegFM,
                           p.SELatMinFM, p.SELatSecFM, p.SETZHourFM, p.SETZMinFM}) {
        spin->setKeyboardTracking(false);
        connectCommand(spin, &QSpinBox::valueChanged, this, edit(spin));
    }
    // The daylight-saving hours and minutes: one signed amount.
    auto* dst = new DstAmountFields(d.SEDstHourFM, d.SEDstMinFM, m_date);
    connectCommand(dst, &DstAmountFields::changed, this, edit(d.SEDstHourFM));
    // A choice by the user arrives here; the selections made by code while the combo is refilled
    // do not emit activated.
    connectCommand(p.CBLugarGeoFM, &QComboBox::activated, this, edit(p.CBLugarGeoFM));
    // Clearing or setting the search text by code emits no textEdited, so emptying the field in
    // ShowCurrentEvent starts no search.
    connectCommand(p.EditSearchCityFM, &QLineEdit::textEdited, this,
                   &EventController::EditSearchCityFMChange);
    connectCommand(p.CBPaisFM, &QComboBox::activated, this, &EventController::EditSearchCityFMChange);
    connectCommand(p.SBLGAddFM, &QToolButton::clicked, this, &EventController::SBLGAddFMClick);
    connectCommand(p.SBLGEditFM, &QToolButton::clicked, this, &EventController::SBLGEditFMClick);
    connectCommand(p.SBLGImportFM, &QToolButton::clicked, this, &EventController::SBLGImportFMClick);

    for (QToolButton* b : {d.SBDateNowFM, d.SBDateNowCeroFM, d.SBDateCeroFM}) {
        const int tag = b->property("Tag").toInt();
        connectCommand(b, &QToolButton::clicked, this, [this, tag] { SBDateNowFMClick(tag); });
    }
    // The nine radio buttons must exist in the panel under these names, as each pointer found is
    // connected without a test.
    for (int k = 1; k <= 9; ++k) {
        auto* radio = m_date->findChild<QRadioButton*>(QStringLiteral("RBMD%1").arg(k));
        connectCommand(radio, &QRadioButton::clicked, this, [this, k] { RBMD1Click(k); });
    }
    // The radio and the menu item of the current kind are checked from the start.
    if (auto* radio = m_date->findChild<QRadioButton*>(QStringLiteral("RBMD%1").arg(DM().DataSetUp.StepKind)))
        radio->setChecked(true);
    CheckTimeStepMenu();
    connectCommand(d.CBAnoTropical, &QCheckBox::clicked, this, &EventController::CBAnoTropicalClick);
    connectCommand(d.RxMoveDataBottom, &QToolButton::clicked, this,
                   &EventController::ActionControlMoveDateNextExecute);
    connectCommand(d.RxMoveDataTop, &QToolButton::clicked, this,
                   &EventController::ActionControlMoveDatePrevExecute);
    // Unlike the signals above, valueChanged also comes from setValue, so setting the slider by
    // code makes a step as well.
    connectCommand(d.RxSliderTime, &QSlider::valueChanged, this, &EventController::RxSliderTimeChange);
    // SBSliderTime runs ActionViewSliderTime through the action table.
    connectCommand(d.SBAnimation, &QToolButton::clicked, this, &EventController::SBAnimationClick);
    // These two buttons change just how the picker writes the time, 12 hours with AM or PM against
    // 24 hours. The time it holds stays the same, so no edit is applied.
    connectCommand(d.RB12FM, &QRadioButton::clicked, this,
                   [this] { m_date->ui.PickerTimeFM->setDisplayFormat(QStringLiteral("hh:mm:ss AP")); });
    connectCommand(d.RB24FM, &QRadioButton::clicked, this,
                   [this] { m_date->ui.PickerTimeFM->setDisplayFormat(QStringLiteral("HH:mm:ss")); });
}
