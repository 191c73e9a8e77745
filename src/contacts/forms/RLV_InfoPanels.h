#pragma once

// The summaries of persons, events, places and groups (contacts/RLV_Summaries.h)
// shown in the info box (RLV_Info.h): as a popup beside the record grid, as
// the modal confirmation before a delete, and as side-by-side comparisons
// of two events or two places.
//
// Every routine here composes its summary before it opens a window, so a
// database error (KestruneError) leaves no window behind; the modal ones
// close an info box that is open first.

#include "contacts/RLV_Summaries.h"
#include "model/KSTR_Records.h"

#include <QPoint>
#include <QString>

#include <utility>
#include <vector>

class QTextEdit;
class QWidget;

// Flags of ShowCurrentItemInfo.
inline constexpr int kInfoFlagModal = 4;   // ask with OK and Cancel, modally (a delete confirmation)
inline constexpr int kInfoFlagConfirm = 8; // the title starts with the contacts text 81
inline constexpr int kInfoFlagPopup = 16;  // a popup beside the grid (no effect of its own)

// Result of a modal summary whose record is still in use (answered OK).
inline constexpr int kInfoResultInUse = 2;

// Empties a summary's text box and gives it one tab stop at tabStop pixels
// (through ScaleForLargeFonts).
void ClearInfo(QTextEdit* edit, int tabStop);

// Adds one line below the lines of the box: label + tab in the label colour
// (ColorsApp[2]) and value in color (a Windows colour value, or
// kInfoWindowText); with an empty label the value alone; both empty give an
// empty line. A value with line breaks takes several lines.
void AddInfoLine(QTextEdit* edit, const QString& label, const QString& value, int color);

// Clears the box and writes the summary's lines into it with its tab stop;
// the text is shown from its start.
void ShowInfoSummary(QTextEdit* edit, const InfoSummary& summary);

// Shows the summary of the current record of the listed kind in edit
// (ComposeCurrentItemSummary) and returns its count.
int ComposeCurrentItemSummary(QTextEdit* edit);

// Shows the summary of the current record of the listed kind; the title is
// ItemInfoTitle (with text 81 in front under kInfoFlagConfirm).
// - With kInfoFlagModal: asks with OK and Cancel, the window centred on the
//   screen, and returns 1 (OK), 3 (Cancel, Escape, the close button), or
//   kInfoResultInUse when OK was pressed while other records still point to
//   the record (its summary's count is above 0).
// - Otherwise a popup at point (screen coordinates), shown without waiting
//   and without taking the focus; returns 0. It opens above the point when
//   it would reach below mainWindow's bottom edge, and left of it by 1.45
//   of its width when it would reach past the right edge (mainWindow
//   nullptr: the screen's). Its ">>" (while persons are listed) switches
//   between contact details and chart data and shows the summary again in
//   its place.
// Any info box that is open is closed first.
int ShowCurrentItemInfo(const QPoint& point, int flags, QWidget* mainWindow);

// When an info box is open: switches the person summary between contact
// details and chart data (DataSetUp.ContactDetails) and shows the current
// record's summary again as a popup at the box's top-left corner.
void ToggleInfoDetail();

// The summary of event with OK and Cancel, modally (the title EventInfoTitle);
// returns 1 for OK, 3 otherwise.
int ShowEventInfoDialog(const TEvento& event);

// The stored event (first) beside the edited one (second), with OK and
// Cancel, modally; 1 (OK) means the caller saves the edited event, 3 not.
int ShowEventComparison(const TEvento& first, const TEvento& second);

// The stored and the edited events of several slots (pairs of stored,
// edited) in one box: each pair as ShowEventComparison shows it, after a
// line with its person; the title names every person. One pair is
// ShowEventComparison itself. 1 (OK) means the caller saves every edited
// event, 3 none.
int ShowEventComparisons(const std::vector<std::pair<TEvento, TEvento>>& changes);

// A stored place (second) beside another with its coordinates (first), for
// information (OK alone), modally; returns 1, or 3 when closed otherwise.
int ShowPlaceComparison(const TLugarGeo& first, const TLugarGeo& second);

// The place information box of the place editor and the place import
// (ComposePlaceInfo) in edit, whether or not edit is on screen.
void ShowPlaceInfo(int id, const TLugarGeo& place, QTextEdit* edit);
