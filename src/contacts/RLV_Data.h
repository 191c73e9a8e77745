#pragma once

// The contacts side's shared types: the set-up record, the filter records of
// the record lists, the list entries, the language names of the two language
// catalogues, and the defaults they start from. The one object that holds
// them for the whole run is TDM (RLV_Routines.h).

#include "platform/KestruneError.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class LangLibrary;

// ---------------------------------------------------------------------------
// Language catalogues

// Number of texts of the contacts side per language: 1-283, then from 301
// the captions and messages of the program's own windows.
inline constexpr int kLangTextCountRLV = 420;

// The contacts side's language catalogue in the program's "dll/" folder. The
// astrology side's is kLangKSTRFileName (model/KSTR_DataRdx.h).
inline const QString kLangRLVFileName = QStringLiteral("langRLV.dll");

// The message of a language catalogue that cannot be read. The program shows
// it and ends.
inline const QString kLangLoadFailedText = QStringLiteral("Load Resource DLL FAILED!");

// A language catalogue could not be read. text() is kLangLoadFailedText;
// detail() says which file and why.
class LangLoadError : public KestruneError {
public:
    explicit LangLoadError(const QString& detail) : KestruneError(kLangLoadFailedText), m_detail(detail) {}
    const QString& detail() const noexcept { return m_detail; }

private:
    QString m_detail;
};

// One language a catalogue offers: its name (the text at its base number)
// and its base number (1000, 2000, ...); its texts are at base + 1 and up.
struct LangName {
    QString Name; // the language's own name ("Español", "English")
    int Base = 0; // 1000, 2000, ...
    friend bool operator==(const LangName&, const LangName&) = default;
};
using LangNames = std::vector<LangName>;

// The languages a catalogue offers, in order: bases 1000, 2000, ... up to
// the first base without a text (none when 1000 has none).
LangNames LanguagesOf(const LangLibrary& catalogue);

// Reads the catalogue file path and lists its languages. Throws LangLoadError
// when the file cannot be read.
LangNames LoadLanguageList(const QString& path);

// Reads a catalogue file; throws LangLoadError when it cannot be read.
LangLibrary LoadLangCatalogue(const QString& path);

// Copies the texts base + 1 .. base + count of catalogue into texts[1..count];
// a number the catalogue lacks keeps the text already there. Texts are taken
// whole, whatever their length.
void CopyLangTexts(const LangLibrary& catalogue, int base, QString* texts, int count);

// ---------------------------------------------------------------------------
// Set-up of the contacts side

// The word joining the conditions of a record-list filter.
enum class FilterConjunction {
    And, // every condition must hold
    Or,  // one condition is enough
};

// The settings of the contacts side (one instance, TDM::DataSetUp). The
// settings file keeps Hint, Data and DataPuntosFijos (section "DataSetUp");
// the other fields start from these defaults at every start.
struct TDataSetUp {
    int Kind =
        0; // record kind listed in the main window: 0 persons, 1 events, 2 places, 3 countries, 4 person groups, 5 event groups
    int PersonSlot = 1;    // current person slot 1-4 (A-D)
    int EventSlot = 1;     // current event slot 1-9
    int NameSort = 0;      // sort direction of the record list
    int DateSort = 1;      // sort direction of a person's events: 0 latest first, non-zero earliest first
    int MoveDirection = 1; // direction of the date steps
    int StepKind = 5;      // time-step kind 1-9
    double StepSize = 1.0; // time-step amount, in units of the step kind
    FilterConjunction Conjunction = FilterConjunction::And; // how filter conditions are joined
    QString Data;               // path of the contacts database (settings key "Data")
    QString DataPuntosFijos;    // path of the fixed-points file (settings key "DataPuntosFijos")
    bool CheckedOnly = false;   // list only checked records
    bool ContactDetails = true; // the person summary shows addresses instead of chart data
    bool Hint = true;           // hints shown (settings key "Hint")
    bool InfoPopup = false;     // a click on the record grid pops up the record's summary
    bool FilterVisible = false; // the filter window is shown
};

// ---------------------------------------------------------------------------
// Filter records, written by the filter window and read by the record-list
// queries (RLV_ItemLists.h).

// An id list of a filter: no condition (nullopt), or the ids the record's
// key must be one of; an empty list matches nothing (a filter whose query
// found no record).
using IdList = std::optional<std::vector<int>>;

// Filter of the persons' list (each list applies to IdPersona).
struct TSearchOptionsPersona {
    QString Nombre;       // text the first name must contain
    QString Apellido;     // text the surname must contain
    IdList IdsGrupos;     // person groups
    IdList IdsLugarHome;  // places of the home address
    IdList IdsLugarWork;  // places of the work address
    IdList IdsConEventos; // persons by whether they have events
    IdList IdsMailHome;   // persons by the validity of the home mail
    IdList IdsMailWork;   // persons by the validity of the work mail
    IdList IdsSlots;      // persons held in the person slots
    int IsMain = 0;       // main contacts: 0 or 1 filters, 2 any (0 until the filter window sets it)
    int Sexo = 2;         // sex: 0 female, 1 male, 2 any
    int ValidMail = 2;    // mail validity 0-3; above 3 all
};

// Filter of the events' list (each list applies to IdEvento).
struct TSearchOptionsEvento {
    QString Nombre;         // text the event name must contain
    IdList IdsSlotPersonas; // events of the persons in the person slots
    IdList IdsSlots;        // events held in the event slots
    IdList IdsNatal;        // natal events
    IdList IdsGrupos;       // event groups
    IdList IdsLugares;      // places
    int DateFrom = 0;       // first day of the date window: whole days since 1899-12-30 (negative before)
    int DateTo = 0;         // the day after the last day of the window, same count
    bool ByDate = false;    // the date window applies
    int PersonLink = 0;     // 0 any, 1 only events with a person, 2 only events without one
};

// Filter of the places' list.
struct TSearchLugarGeo {
    QString Nombre;   // text the place name must contain
    IdList IdsPaises; // places by country (applies to IdLugarGeo)
};

// ---------------------------------------------------------------------------
// List entries

// An id with a name.
struct TData {
    int Id = -1;    // record id, -1 none
    QString Nombre; // its name
};

// One listed record of the record lists.
struct TDataItem {
    int Id = -1;          // record id
    bool Checked = false; // the user's check mark
    int Id_Persona = -1;  // events: the event's person, -1 none
    int Is_Natal = 0;     // events: 1 for a natal event
    QString Text;         // the text shown in the list
};

// A record list holds its entries.
using ItemList = std::vector<TDataItem>;

// ---------------------------------------------------------------------------
// Colours of the contacts side (Windows colour values 0x00BBGGRR)

inline constexpr int kColorsAppCount = 10;
inline constexpr std::array<int, kColorsAppCount> kColorsAppDefaults = {
    0xF7FAFB, // 0: every form and tool window (settings key "ColorApp"), info backgrounds, page tabs, check lists, grid rows
    0x6FFFFF, // 1: highlight of selected list and combo entries and of the current record's grid row
    0x383838, // 2: labels of the summaries
    0xCCFFFF, // 3: main window
    0xFF8080, // 4: main window
    0x008000, // 5: main window (green)
    0xE2E2E2, // 6: disabled milliseconds field
    0xFFFFFF, // 7: main window
    0xFFFFFF, // 8: main window
    0xFFFFFF, // 9: main window
};

// ---------------------------------------------------------------------------
// Counts

// Record kinds, used everywhere as a number: 0 persons, 1 events, 2 places,
// 3 countries, 4 person groups, 5 event groups.
inline constexpr int kRecordKindCount = 6;
// Person slots A-D.
inline constexpr int kPersonSlotCount = 4;
// Activity counters of the main window.
inline constexpr int kUsageCounterCount = 8;
