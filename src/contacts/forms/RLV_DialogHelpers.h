#pragma once

// Routines shared by the contacts editors, the filter window and the main
// window: the modal message box, combo boxes and check lists filled from a
// table, entries found by record id, the owner-drawn look of lists, combos,
// check lists and page tabs, and moving an event or a place between its
// record and a dialog's edit controls. They keep no state of their own.
//
// Entries filled from a table carry a TDataObject (Id, Text) in their data
// under kDataObjectRole (model/forms/KSTR_ListHelpers.h); a combo's selected
// id is the Id of its current entry's object, -1 when nothing is selected.

#include "contacts/RLV_ControlValues.h"
#include "contacts/RLV_Data.h"
#include "contacts/RLV_TableItems.h"
#include "model/KSTR_Records.h"
#include "platform/Notifier.h"

#include <QAbstractButton>
#include <QColor>
#include <QDate>
#include <QProxyStyle>
#include <QString>
#include <QStyledItemDelegate>

#include <cstdint>
#include <initializer_list>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPainter;
class QPlainTextEdit;
class QSpinBox;
class QTabBar;
class QTimeEdit;
class QWidget;

// ---------------------------------------------------------------------------
// Colours and texts of the dialogs

// Colour index of the contacts side (ColorsApp, reads DM(); the default
// colours while no contacts data unit exists).
QColor ColorApp(int index);

// Contacts text n (GetLangTextContacts), or fallback while no language is
// loaded.
QString ContactsTextOr(int n, const QString& fallback);

// Captions of the OK and Cancel buttons (contacts texts 8 and 9).
QString OkCaption();
QString CancelCaption();

// ---------------------------------------------------------------------------
// Message box

// Shows text in the info box, modally, after closing an info box that is
// open. kind 0 asks (OK and Cancel, Cancel focused); kinds 1-3 inform with
// OK alone (1 information, 2 error, 3 warning). Returns 1 when OK closed
// the box, 3 for Cancel, Escape or the window's close button: callers go on
// only on 1.
int ShowMessageBox(const QString& text, int kind);

// Message-box kinds.
inline constexpr int kMessageAsk = 0;
inline constexpr int kMessageInformation = 1;
inline constexpr int kMessageError = 2;
inline constexpr int kMessageWarning = 3;

// The notifier that shows the core's messages in the info box: information
// as kind 1, errors as kind 2, warnings as kind 3, questions as kind 0 (true
// for OK). The program installs it once its windows exist.
class MessageBoxNotifier : public INotifier {
public:
    void notify(NoticeKind kind, const QString& text) override;
    bool confirm(const QString& text) override;
};

// ---------------------------------------------------------------------------
// Filling from tables (db: the open contacts database, table and columns as
// in RLV_TableItems.h)

// Place entries (LugaresGeo) also carry where the place is, "<country> ·
// <first line of its description>" (the atlas's places: the region), under
// this role and as their tool tip; the owner-drawn entries show it after the
// name, in grey, so that places of one name are told apart.
inline constexpr int kPlaceWhereRole = Qt::UserRole + 3;

// Refills combo with the rows of table, sorted by name, keeping the entry
// that was selected: with a name text or a parent condition the selected
// record is listed whether it matches or not, and it is selected again
// (nothing is selected when it is no longer there). withAll puts "[*]" (id
// -1) first, unless the table gives no rows: then the combo stays empty.
// A combo that had nothing selected gets "[*]" selected (its id is -1 too).
// The combo sends no change signals meanwhile: code, not the user, changed
// it. Also for the two check-list fillers below.
void FillComboFromTable(SqliteDb& db, const QString& table, const QString& idColumn, const QString& nameText,
                        QComboBox* combo, bool withAll, int parentId = -1,
                        const QString& parentColumn = QString());

// Refills a check list (a list of checkable entries) with the rows of table
// whose name contains nameText (all rows when empty), in key order, then the
// checked records that do not match, all of them checked again: a checked
// record stays visible and checked whatever the filter. Entries are told
// apart by id, so a namesake never takes another record's check mark.
void FillCheckListFromTable(SqliteDb& db, const QString& table, const QString& idColumn,
                            const QString& nameText, QListWidget* checkList);

// The same, listing the rows whose parentColumn equals the id selected in
// parentCombo (all rows when that is below 0).
void FillCheckListByParent(SqliteDb& db, const QString& table, const QString& idColumn,
                           const QString& parentColumn, QListWidget* checkList, const QComboBox* parentCombo);

// Refills placeCombo from LugaresGeo with "[*]": places whose name contains
// searchEdit's text, of the country selected in countryCombo (any country
// when none). With dropDown the combo shows 20 rows when open, opens when
// sender is the country combo, and sender gets the focus.
void FillPlaceComboOfCountry(SqliteDb& db, bool dropDown, QWidget* sender, QComboBox* placeCombo,
                             const QLineEdit* searchEdit, const QComboBox* countryCombo);

// The ids of a check list's checked entries, in list order.
std::vector<int> CheckedItemIds(const QListWidget* checkList);

// ---------------------------------------------------------------------------
// Finding entries

// Index of the first entry of list with that Id, -1 when none.
int IndexOfItemId(int id, const ItemList& list);

// Selects the first combo entry whose object has that Id and returns its
// index; when none has it, nothing is selected and -1 is returned.
int SelectComboItemById(int id, QComboBox* combo);

// The selected id of a combo: its current entry's object Id, -1 when nothing
// is selected.
int SelectedComboItemId(const QComboBox* combo);

// The entries of the person editor's event list carry a copy of their event
// (TEventObject) under this role.
inline constexpr int kEventObjectRole = Qt::UserRole + 1;
void SetItemEventObject(QListWidgetItem* item, const TEventObject& object);

// Index of the first entry whose event has that IdEvento, -1 when none.
int IndexOfListBoxItemId(int id, const QListWidget* listBox);

// ---------------------------------------------------------------------------
// Owner drawing

// How an owner-drawn list or combo entry looks: the selected entry on
// ColorsApp[1], the others on white.
struct ItemLook {
    QColor Text;         // text colour (an entry's own foreground colour, when it has one, instead of both)
    QColor SelectedText; // text colour of the selected entry
    int Left = 0;        // text offset from the entry's left edge, pixels
    bool ExpandTabs =
        false; // tabs expanded at the list's "TabWidth" property (pixels; 8 average characters when not set)
};

// List box entries: text in textColour from 4 pixels right of the left
// edge, tabs expanded.
ItemLook ListBoxItemLook(const QColor& textColour);
// Combo box entries: the selected entry red, the others in textColour, text
// 3 pixels from the left.
ItemLook ComboItemLook(const QColor& textColour);

class ItemDelegate : public QStyledItemDelegate {
public:
    ItemDelegate(const ItemLook& look, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    ItemLook m_look;
};

// Check list entries on ColorsApp[0]: checked entries bold in checkedColour,
// the others normal in colour, text 3 pixels right of the check box.
class CheckListItemDelegate : public QStyledItemDelegate {
public:
    CheckListItemDelegate(const QColor& colour, const QColor& checkedColour, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    QColor m_colour;
    QColor m_checkedColour;
};

// Page tabs on ColorsApp[0] with the caption in blue, 2 pixels in from the
// tab's left and top edges.
class PageTabStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

// The owner-drawn looks installed on a control (the delegate or style
// belongs to the control).
void DrawListBoxItems(QListWidget* listBox, const QColor& textColour);
void DrawComboItems(QComboBox* combo, const QColor& textColour);
void DrawCheckListItems(QListWidget* checkList, const QColor& colour, const QColor& checkedColour);
void DrawPageTabs(QTabBar* tabBar);

// ---------------------------------------------------------------------------
// Button pictures

// Picture index of the contacts image list; a null icon when the list has no
// such picture or no contacts data unit exists.
QIcon ImageListIcon(int index);

// Puts picture index of the contacts image list (TDM::ImageList) on button at
// 20 x 20 pixels. The button keeps its hint; a button without one shows its
// caption (as the language sets it) as the hint. The caption is shown beside
// the picture only with keepCaption. Without such a picture the button is
// left as it was.
void SetButtonGlyph(QAbstractButton* button, int index, bool keepCaption = false);

// SetButtonGlyph for the buttons named in the table that lie inside parent
// (a name may be found more than once, as in the info tool windows).
struct ButtonGlyph {
    const char* Name;
    int Index;
};
void SetButtonGlyphs(QWidget* parent, std::initializer_list<ButtonGlyph> glyphs);

// Font flags of SetCanvasFont.
inline constexpr int kFontBold = 1;
inline constexpr int kFontItalic = 2;
inline constexpr int kFontUnderline = 4;
inline constexpr int kFontStrikeOut = 8;

// Sets the painter's font family, size in points, style (kFont... flags) and
// text colour (a Windows colour value 0x00BBGGRR).
void SetCanvasFont(QPainter& painter, const QString& name, int size, int style, int colour);

// Fills widget's background with colour (its palette's window colour).
void FillBackground(QWidget* widget, const QColor& colour);

// ---------------------------------------------------------------------------
// Spin edits

// Colours (their text field's background) every spin edit directly inside
// container; colour is a Windows colour value.
void SetSpinEditsColor(QWidget* container, int colour);

// Colours the spin edits of the longitude, latitude and zone boxes after a
// coordinate check: state 0 (no stored place has them) 0xB7DBFF, states 1 and
// 2 (a stored place has them) 0xB7FFB7; any other state changes nothing.
void ColorCoordinateSpins(int state, QWidget* box1, QWidget* box2, QWidget* box3);

// Whether the spin edit's text (while the user types it may be empty) is not
// empty; whether that holds for all of them. A spin edit hidden in its
// window counts as filled: its value stands (a spin box that was never shown
// has no text yet).
bool SpinEditHasText(const QSpinBox* spin);
bool AllSpinEditsFilled(std::initializer_list<const QSpinBox*> spins);

// ---------------------------------------------------------------------------
// Events in edit controls

// The controls of an event; those marked optional may be null.
struct EventControls {
    QLineEdit* Name = nullptr;      // optional: the event's name
    QPlainTextEdit* Desc = nullptr; // optional: the description; left alone while its "Tag" property is not 0
    QWidget* DstPanel = nullptr;    // shown while the daylight-saving box is checked
    QWidget* TimePanel1 = nullptr;  // shown while the hour is known
    QWidget* TimePanel2 = nullptr;  // shown while the hour is known
    QLabel* LocalText = nullptr;    // the local date and time as text
    QLabel* GmtText = nullptr;      // the universal date and time as text
    QSpinBox* DstMinutes = nullptr; // daylight-saving minutes
    QSpinBox* DstHours = nullptr;   // daylight-saving hours
    QSpinBox* MsSpin = nullptr;     // milliseconds
    QCheckBox* DstCheck = nullptr;  // daylight saving in force
    QCheckBox* MsCheck = nullptr;   // milliseconds shown
    QCheckBox* HourCheck = nullptr; // hour known
    QDateEdit* DateEdit = nullptr;  // the date, as a text field
    QTimeEdit* TimePicker = nullptr;   // the clock time
    QDateEdit* DatePicker = nullptr;   // the date, with its calendar
    QAbstractButton* UtNo = nullptr;   // ephemeris time without delta T
    QAbstractButton* UtYes = nullptr;  // delta T added
    QAbstractButton* GmtNo = nullptr;  // the date is local time
    QAbstractButton* GmtYes = nullptr; // the date is universal time
    QComboBox* PlaceCombo = nullptr;   // the places, by id
};

// Shows event in the controls (EventToControlValues): selects its place,
// sets the name and description, the flags, the date and clock time (the
// stored time less the daylight-saving amount), the daylight-saving fields
// (only with Is_DST, both with the amount's sign, the hours' range widened
// for an amount beyond it; otherwise they keep their values; no change
// signals either way), the milliseconds, the
// panels shown, and the local and universal texts in form format (form 0
// without the zone when the hour is unknown). The milliseconds field is
// enabled only when its box is checked, coloured ColorsApp[6] when not.
void ShowEventInControls(const TEvento& event, const EventControls& controls, int format);

// The event the controls describe (EventFromControlValues): the date and
// time pickers, the milliseconds (with isMS) and daylight-saving fields (with
// isDST); the flags and what the controls do not hold come from the caller,
// but the zone is the one of the place fields.IdLugarGeo, read from the
// contacts database (LoadLugarGeo: 0 without a place; fields.PlaceTZ is not
// used), and Is_AC is false. The milliseconds field then shows the result's
// milliseconds.
TEvento ReadEventFromControls(const EventRecordFields& fields, bool hourKnown, bool isGMT, bool isUT,
                              bool isMS, bool isDST, const EventControls& controls);

// Date pickers <-> stored day numbers (whole days since 1899-12-30, linear).
QDate DayToDate(int64_t day);
int64_t DateToDay(const QDate& date);

// Sets the date and time controls to now (mode 0), today at 00:00 (mode 1),
// the date picker's day at 00:00 (mode 2), or 1899-12-30 00:00 (any other
// mode); with setMs the milliseconds field shows the value's milliseconds.
void SetDateControls(int mode, bool setMs, QDateEdit* dateEdit, QSpinBox* msSpin, QTimeEdit* timePicker,
                     QDateEdit* datePicker);

// ---------------------------------------------------------------------------
// Places in edit controls

struct PlaceControls {
    QPlainTextEdit* Desc = nullptr; // optional: the description
    QSpinBox* LonDeg = nullptr;
    QSpinBox* LonMin = nullptr;
    QSpinBox* LonSec = nullptr;
    QAbstractButton* LonE = nullptr; // east of Greenwich (negative longitudes)
    QAbstractButton* LonW = nullptr; // west (positive longitudes)
    QSpinBox* LatDeg = nullptr;
    QSpinBox* LatMin = nullptr;
    QSpinBox* LatSec = nullptr;
    QAbstractButton* LatS = nullptr;
    QAbstractButton* LatN = nullptr;
    QSpinBox* ZoneHours = nullptr;
    QSpinBox* ZoneMinutes = nullptr;
    QAbstractButton* ZoneE = nullptr;  // checkable: down for zones east of Greenwich
    QAbstractButton* ZoneW = nullptr;  // checkable: down for the others
    QComboBox* CountryCombo = nullptr; // optional: the countries, by id
};

// Shows place in the controls (PlaceToControlValues), selects its country
// and shows its description.
void ShowPlaceInControls(const TLugarGeo& place, const PlaceControls& controls);

// The place the controls describe (PlaceFromControlValues) with the given
// id, country id, name and description (encoded); the country name stays
// empty.
TLugarGeo ReadPlaceFromControls(int idLugarGeo, int idPais, const QString& nombre,
                                const PlaceControls& controls, const QString& desc);

// ---------------------------------------------------------------------------
// Other utilities

// Replaces the lines of memo with the memory figures (MemoryStatusLines).
void ShowMemoryStatus(QPlainTextEdit* memo);

// The text RunDllCommand shows.
inline const QString kSystemSettingsUnavailableText =
    QStringLiteral("La configuración de la pantalla del sistema no está disponible desde este programa.");

// The program starts the desktop's applets of another operating system with
// it (the display settings, for the main window and the chart set-up):
// there are none here, so nothing is started and the message box tells so
// (kSystemSettingsUnavailableText, information). owner and parameters name
// what was asked for.
void RunDllCommand(QWidget* owner, const QString& parameters);

Q_DECLARE_METATYPE(TEventObject)
