#pragma once

#include "contacts/RLV_Data.h"
#include "contacts/RLV_ImageList.h"
#include "contacts/RLV_RecordKinds.h"
#include "model/KSTR_Records.h"
#include "platform/SqliteDb.h"

#include <QString>

#include <array>

// The contacts data unit: the program-wide state of the contacts side in one
// object, created once before any window (right after the chart data unit,
// TDMRdx) and destroyed at the end. Other code reaches the one instance
// through DM().
//
// Its construction is the unit's initialization: the record lists (empty),
// the colours, the languages offered by the two language catalogues of the
// program's "dll/" folder, the set-up and filter defaults and zeroed usage
// counters. The language texts stay empty until LoadLanguage. A catalogue
// that cannot be read raises LangLoadError ("Load Resource DLL FAILED!"),
// which the program shows before it ends.
//
// The catalogues are found from the program's folder, never from the current
// directory. Tests give another folder.
class TDM {
public:
    // catalogueFolder: the folder of "langRLV.dll" and "langKSTR.dll"; empty
    // for the program folder's "dll/". Only one instance may exist at a time
    // (KestruneError otherwise).
    explicit TDM(const QString& catalogueFolder = QString());
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // -- Set-up and filters ---------------------------------------------------
    TDataSetUp DataSetUp;                       // settings of the contacts side
    TSearchOptionsPersona SearchOptionsPersona; // filter of the persons' list
    TSearchOptionsEvento SearchOptionsEvento;   // filter of the events' list
    TSearchLugarGeo SearchLugarGeo;             // filter of the places' list
    QString SearchNameText;                     // name filter of countries and groups

    // -- Record lists ----------------------------------------------------------
    CheckMarkSet CheckMarks;     // the user's check marks per kind and id since the file was opened
    ItemList ListPersonas;       // last listing of persons (kind 0)
    ItemList ListEventos;        // events (kind 1)
    ItemList ListLugaresGeo;     // places (kind 2)
    ItemList ListPaises;         // countries (kind 3)
    ItemList ListGruposPersonas; // person groups (kind 4)
    ItemList ListGruposEventos;  // event groups (kind 5)

    // -- Current records and slots ----------------------------------------------
    std::array<int, kRecordKindCount> CurrentIdByKind; // current id per record kind, -1 none
    std::array<int, kPersonSlotCount> PersonSlotIds;   // IdPersona in the person slots A-D, -1 empty
    std::array<int, kPersonSlotCount>
        PersonSlotEvent; // per person slot: the event slot (0-based) it last loaded into
    std::array<int, kEventSlotCount> EventSlotIds; // IdEvento in the event slots 1-9, -1 free

    // -- Colours and counters -----------------------------------------------------
    std::array<int, kColorsAppCount> ColorsApp = kColorsAppDefaults; // Windows colour values 0x00BBGGRR
    std::array<int, kUsageCounterCount> UsageCounters{};             // activity counters of the main window

    // -- Pictures -------------------------------------------------------------------
    PictureList ImageList; // the buttons' pictures by their numbers, made at their first use

    // -- Languages ----------------------------------------------------------------
    std::array<QString, kLangTextCountRLV + 1>
        LangTextsRLV; // texts 1-400 of the contacts side (index 0 unused); empty until a language is loaded
    LangNames LangNamesRLV;  // languages of "langRLV.dll"
    LangNames LangNamesKSTR; // languages of "langKSTR.dll"

    // The folder the catalogues are read from (ends with "/").
    const QString& catalogueFolder() const { return m_catalogueFolder; }

    // Loads the language at position index of the name lists: the contacts
    // texts base + 1 .. base + 400 of "langRLV.dll" into LangTextsRLV and the
    // astrology texts base + 1 .. base + 175 of "langKSTR.dll" into the chart
    // data unit's LangTextsKSTR (reads and changes DMRdx()). A number that a
    // catalogue lacks keeps the text loaded before. An index that a list does
    // not offer (a settings file from an installation with more languages)
    // takes that catalogue's first language.
    //
    // Both catalogues are read before anything changes: when one cannot be
    // read (LangLoadError) or no chart data unit exists (KestruneError), both
    // tables stay as they were.
    void LoadLanguage(int index);

    // -- Guards, set and tested by the main window ---------------------------------
    bool IsUpdating = false; // code fills the record list, an event slot or the date, time and place controls
    bool ViewsEnabled = true;           // the chart views and their controls' handlers act
    bool FormMainActivated = false;     // the main window's first activation has begun
    bool FormMainReady = false;         // the main window's first activation has ended
    bool AspFileLoading = true;         // the aspect-file list is being filled at start-up
    bool FixedPointEditEnabled = false; // the fixed-point editor's handlers act
    bool GraphsPending = false;         // the statistics graphs have not been computed yet
    bool ProgSearching = false;         // the progressions search runs
    int SelectedCusp = -1;              // cusp 0-11 chosen in the aspect filter, -1 none

    // -- Database connections --------------------------------------------------------
    SqliteDb ASQDataBase; // the open contacts database (".rlv")

private:
    QString m_catalogueFolder;
};

// The one contacts data unit. Throws KestruneError when none exists.
TDM& DM();
// True while a contacts data unit exists.
bool DMExists();

// Text n (1-400) of the contacts side in the loaded language; empty for any
// other number, for a number no catalogue supplied and before a language is
// loaded. Reads DM().
QString GetLangTextContacts(int n);
