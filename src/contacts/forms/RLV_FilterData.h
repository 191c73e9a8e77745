#pragma once

// The filter window: narrows the main window's record list. One page per
// kind of record listed (persons, events, places, and one for countries and
// both group kinds); every change of a control copies its page into the
// filter records of the contacts data unit (SearchOptionsPersona,
// SearchOptionsEvento, SearchLugarGeo, SearchNameText, through the id-list
// builders of contacts/RLV_ItemLists.h), which the list queries turn into
// SQL with bound values, and asks the main window to list again. It also
// checks, unchecks or inverts the listed records and opens the group
// assignment.
//
// Typed texts match as typed: quotes, "%", "_" and accented letters are
// plain letters. A date window compares the calendar days of the events
// (before 1900 too) and covers both days shown, whole.
//
// While the contacts data unit's IsUpdating is set (code is filling
// controls), nothing is applied.

#include "contacts/RLV_Data.h"

#include "ui_RLV_FilterData.h"

#include <QDate>
#include <QWidget>

#include <array>

class QListWidget;
class QListWidgetItem;

// What the filter window needs of the main window. TFormMain implements it
// and gives itself to the filter window it creates; the window works
// without one (nothing is mirrored or listed then), so it is tested alone.
class IRecordListHost {
public:
    virtual ~IRecordListHost() = default;
    // Lists the records of the listed kind again with the filter records as
    // they stand (the main window's UpdateItemActions).
    virtual void updateItemActions() = 0;
    // The main window's name filter field shows text (as code: it applies
    // nothing).
    virtual void showNameFilter(const QString& text) = 0;
    // Persons listed, after the main window's first activation: its box of
    // main persons only and its box of checked records only show these.
    virtual void showPersonFilterChoices(bool mainOnly, bool checkedOnly) = 0;
    // Events listed: its copies of the switch for the events of the persons
    // in slots A-D and of the boxes "A" to "D" show these; "A" to "D" are
    // enabled exactly while the switch is on.
    virtual void showSlotPersonChoices(bool on, const std::array<bool, kPersonSlotCount>& slotFlags) = 0;
    // The filter window was closed: the main window's filter button is raised.
    virtual void filterWindowClosed() = 0;
};

// A date window of the events page: its first and last day, both included.
struct DateRange {
    QDate From;
    QDate To;
    friend bool operator==(const DateRange&, const DateRange&) = default;
};

// The range presets of the events page, in the order of their list.
enum class DateRangePreset {
    Before,   // "<": 1 January of year - span to 31 December of year
    After,    // ">": 1 January of year to 31 December of year + span
    Back,     // "<-": the last day less span years, the last day kept
    Forward,  // "->": the first day kept, the first day plus span years
    ThisYear, // "< >": 1 January to 31 December of year
    OneDay,   // "=": the first day, both ends
};

// The window a preset gives, the span in years, year the current year,
// shown the window the pickers show. Years are added keeping the day of the
// month, clipped to the target month (29 February + 1 year is 28 February).
DateRange ApplyDateRangePreset(DateRangePreset preset, int span, int year, const DateRange& shown);

class TFormFilterData : public QWidget, public Ui::FormFilterData {
    Q_OBJECT

public:
    // host: the main window (nullptr: none). parent: the window it floats
    // over. Reads DM().
    explicit TFormFilterData(IRecordListHost* host, QWidget* parent = nullptr);

    // Shows the page of the listed kind, then the captions, hints and
    // choices in the loaded language.
    void ApplyLanguageTexts();
    // With the contacts database open: the country combos, the group and
    // country check lists (by their search texts) and the place check lists
    // (by their country) filled again, the checked entries kept checked.
    // Applies nothing. Also when the window is activated.
    void RefreshChoiceLists();
    // Another contacts file is open: the records checked in the check lists
    // and the countries chosen for the place lists were the file before's
    // (in this one their ids name other records), so none stays chosen. The
    // lists are filled from the file now open and the filter is applied.
    void forgetFileEntries();
    // The page, height and caption of the listed kind (DataSetUp.Kind), then
    // RefreshChoiceLists.
    void ShowPageForKind();
    // Clears the listed kind's page and applies it.
    void ResetFilter();
    // Copies the listed kind's page into its filter record (and the
    // checked-only flag and the conjunction into the set-up), mirrors what
    // the main window shows of it, and has the main window list again.
    void ApplyFilter();

    // The date window the two pickers show.
    DateRange ShownDateRange() const;

public slots:
    // "T" (Tag 0), "N" (Tag 1), "I" (Tag 2): check, uncheck, invert the
    // listed records.
    void SBSelectAllClick();
    // The date range preset or its span chosen.
    void CBDateRangeClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void applyPersons();
    void applyEvents();
    void applyPlaces();
    void connectControls();
    void connectCheckList(QListWidget* list, QAbstractButton* all, QAbstractButton* none,
                          std::function<bool()> applies);
    void assignGroup();
    void setPageHeight();
    // The event-group check list refilled by its search text (run while
    // IsUpdating is set).
    void fillEventGroupList();
    // Runs work with the contacts data unit's IsUpdating set.
    template <class Work>
    void updating(Work work);

    IRecordListHost* m_host;
};
