#pragma once

// What the summaries of persons, events, places, countries and groups say:
// short coloured texts of labelled lines, composed here as data and shown
// by the info window (contacts/forms/RLV_InfoPanels.h). A line is a label
// (drawn in the label colour, ColorsApp[2], followed by a tab) and a value
// in its own colour.
//
// "Label n" below is the contacts text n followed by ":". The routines read
// the open contacts database of the contacts data unit (DM()) and the
// loaded language; database errors propagate as KestruneError.
//
// A summary is composed the same whether or not the window that will show
// it is on screen yet: its lines and its count never depend on a widget.

#include "contacts/RLV_RecordKinds.h"
#include "model/KSTR_Records.h"

#include <QString>

#include <vector>

// Colours of the values (Windows colour values 0x00BBGGRR).
inline constexpr int kInfoBlue = 0xFF0000;
inline constexpr int kInfoGreen = 0x008000;
inline constexpr int kInfoRed = 0x0000FF;
inline constexpr int kInfoNavy = 0x800000;
// Not a Windows colour: the system's colour of window text.
inline constexpr int kInfoWindowText = -1;

// The tab stops of the summaries and of the place information box, pixels.
inline constexpr int kInfoTabStop = 70;
inline constexpr int kPlaceInfoTabStop = 50;

struct InfoLine {
    QString Label; // "" for a line that is its value alone
    QString Value;
    int Color = kInfoWindowText; // colour of the value
    friend bool operator==(const InfoLine&, const InfoLine&) = default;
};

struct InfoSummary {
    int TabStop = kInfoTabStop;
    std::vector<InfoLine> Lines;
    // How many records still point to the summarised one (the events and
    // addresses at a place, the places of a country, the members of a
    // group); 0 for persons and events.
    int Count = 0;

    // label + tab + value; with an empty label the value alone.
    void add(const QString& label, const QString& value, int color);
    // A line with nothing on it.
    void addEmpty();
    // A line of the label " " and the value " ".
    void addBlank();
};

// Contacts text n followed by ":".
QString InfoLabel(int n);

// The zone |tz| as a time of day (to the millisecond, as the zone of the
// date formats), "5 h : 30 m"; with leadingBlank a blank before it.
QString InfoZoneText(double tz, bool leadingBlank);
// "+" for a zone >= 0, "-" otherwise.
QString InfoZoneSign(double tz);

// ---------------------------------------------------------------------------
// Summaries of one record

// An event: its name and person, its place with zone, local date and time,
// the universal date and time, and the place's coordinates; without a
// place (or when its place row is gone) "< >" and no coordinates. The time
// lines are left out when the hour is unknown.
InfoSummary ComposeEventSummary(const TEvento& event);

// The event row id (kind 1): its event summary, its description and its
// groups.
InfoSummary ComposeEventRowSummary(int id);

// The person row id (kind 0): the name; with the set-up's ContactDetails the
// home and work addresses, otherwise the sex and the natal event (place,
// zone, local and universal date and time, the times only when the hour is
// known); the notes; and, when the person belongs to a group, the number of
// its events and its groups.
InfoSummary ComposePersonSummary(int id);

// The address block of a person: the contacts text titleText, the address's
// place, mobile, telephone, street, fax, mail (with its validity) and web,
// each only when given.
void ComposeAddressBlock(InfoSummary& summary, int idLugarHW, int titleText);

// The place row id (kind 2): name, country, zone, coordinates, description,
// the number of events at the place and the number of events and addresses
// together; Count is the latter.
InfoSummary ComposePlaceSummary(int id);

// A country or group row (kinds 3-5): its name and, when in use, the number
// of places of the country or of members of the group (Count).
InfoSummary ComposeNameOnlySummary(RecordKind kind, int id);

// The summary of the row id of any kind.
InfoSummary ComposeItemSummary(RecordKind kind, int id);

// The summary of the current record of the listed kind (CurrentKind(),
// GetCurrentItemId()). Counts the binding of the current record (usage
// counter 1) and the summary (InfoSummaryCounter). In author mode (the
// chart options' AuthorMode) a last line " " + the counter follows in red.
InfoSummary ComposeCurrentItemSummary();

// Summaries composed by ComposeCurrentItemSummary since the program started.
int InfoSummaryCounter();

// ---------------------------------------------------------------------------
// Side by side

// The stored event first, the edited one second: each under its heading
// (contacts texts 185 and 186), as its event summary without the person.
InfoSummary ComposeEventComparison(const TEvento& first, const TEvento& second);

// A place found in the contacts database (second) and another place with
// the same coordinates (first, such as a place of an imported file): second
// under the heading text 187, then first under text 188; each with its
// name, country, coordinates, zone and description.
InfoSummary ComposePlaceComparison(const TLugarGeo& first, const TLugarGeo& second);

// The place information box of the place editor and the place import (tab
// stop 50): the place id read from the database, headed by the contacts
// text 91 (the place found with these coordinates); with id -1 the given
// place itself, without heading.
InfoSummary ComposePlaceInfo(int id, const TLugarGeo& place);

// ---------------------------------------------------------------------------
// Titles

// "<kind> <text 10>" (kind texts 76 persons, 75 events, 77 places, 80
// countries, 78 person groups, 79 event groups); with confirm, text 81 and
// a blank before it.
QString ItemInfoTitle(RecordKind kind, bool confirm);
// "<text 75> <text 10>".
QString EventInfoTitle();
// "<text 82> <the edited event's person, with the natal mark> <text 10>".
QString EventComparisonTitle(const TEvento& edited);
