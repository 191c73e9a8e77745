#pragma once

#include "model/KSTR_AppOptions.h"
#include "model/KSTR_CfgRdx.h"
#include "model/KSTR_Dignity.h"
#include "model/KSTR_Records.h"
#include "platform/SqliteDb.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <span>
#include <vector>

class LangLibrary;

// The chart data unit: the program-wide state of the chart side in one
// object, created once before any window (the program block creates it
// first) and destroyed at the end. Other code reaches the one instance
// through DMRdx().
//
// Its construction is the unit's initialization: the per-user data folder
// and the settings-file path, the option defaults, the lists and charts, the
// glyph fonts of the program's "dll/" folder (a font file that is missing or
// cannot be added is skipped), and the folders "Contactos/" and "Puntos/" of
// the data folder, created (one level) when missing. Its destruction is the
// finalization: the fonts are removed and everything it owns is freed.
//

// Number of texts of the astrology side per language.
inline constexpr int kLangTextCount = 175;

// The file name of the astrology side's language catalogue in "dll/".
inline const QString kLangKSTRFileName = QStringLiteral("langKSTR.dll");

// The glyph font files in the program's "dll/" folder (faces "KSTRFont" and
// "KSTRArabiga").
inline const QStringList kGlyphFontFiles = {QStringLiteral("encode.dll"), QStringLiteral("encode_02.dll")};

// The selected object of one ring, whose aspects the wheel highlights.
struct ResaltAspecto {
    int Ring = -1;    // ring number 0-3, -1 nothing selected
    int Element = -1; // point index or cusp index, -1 nothing selected
    int Kind = -1;    // 0 point, 1 cusp, -1 nothing selected
};

class TDMRdx {
public:
    // The unit's initialization. Only one instance may exist at a time
    // (KestruneError otherwise).
    TDMRdx();
    // The unit's finalization.
    ~TDMRdx();
    TDMRdx(const TDMRdx&) = delete;
    TDMRdx& operator=(const TDMRdx&) = delete;

    // -- Options -----------------------------------------------------------
    TAppOpciones AppOpcionesCurrent; // options of the main window
    TAppOpciones
        AppOpcionesReport; // options of the report module, filled from AppOpcionesCurrent before a report wheel is drawn

    // -- Chart setups (model/KSTR_CfgRdx.h) ------------------------------------
    TParametrosCfgRdx
        ParametrosCfgRdx; // the main window's open chart-setup file, its shown points and cusps, its astro templates
    TParametrosCfgRdx ParametrosCfgRdxReport; // the same for the report module's wheels

    // -- Texts of the astrology side -----------------------------------------
    std::array<QString, kLangTextCount + 1>
        LangTextsKSTR; // texts 1-175 (index 0 unused); empty until a language is loaded

    // Copies the texts base + 1 .. base + 175 of catalogue into LangTextsKSTR;
    // a number the catalogue lacks keeps the previous text.
    void loadLangTexts(const LangLibrary& catalogue, int base);
    // The same from a catalogue file. KestruneError with the file and the
    // reason when it cannot be read; nothing changes then.
    void loadLangTextsFromFile(const QString& path, int base);
    // The same from the program folder's "dll/langKSTR.dll".
    void loadLangTextsFromProgramFolder(int base);

    // -- Template set --------------------------------------------------------
    QString TemplateSet; // name of the current template set (settings key "Template")
    QString PathPMat;    // "Kestrune/" + set + "/p_pmat/", relative to the data folder
    QString PathAsp;     // "Kestrune/" + set + "/p_asp/", relative to the data folder
    QString PathRdx;     // "Kestrune/" + set + "/p_rdx/", relative to the data folder
    QString PathAsv;     // "Kestrune/" + set + "/p_asv/", relative to the data folder

    // -- Calculation state ----------------------------------------------------
    double ProgClave = 7.0;        // symbolic key: years per 30° of the symbolic arc
    bool ProfectionByHouse = true; // the symbolic arc walks the houses instead of 30° per ProgClave years
    bool MidPointMode = false;     // the main window's midpoint view
    bool PointMatrixLoading =
        true; // the point matrix is being loaded (start-up, a matrix file): its panels' handlers wait
    std::array<int, kRadixCount>
        CalcTypeRadix{}; // zodiac of each wheel: 0 tropical, 1 draconic, 2 draconic with the true node, 3 sidereal
    int CalcRadixIndex = 0; // the chart last given a zodiac in the main window's zodiac choice
    std::array<float, kFixedOrbCount> OrbesFix{}; // the eight fixed orbs of the aspect file, degrees
    DignityTables Dignity;                        // the dignity matrix MatDig and the point and house weights
    QString LastProgressionText;                  // the last progression panel text, lines separated by "*"

    // -- Slots, charts and wheel settings ---------------------------------------
    std::vector<std::unique_ptr<TDataEvent>>
        EventSlots; // the event slots 1-9 (empty until a contacts file is opened)
    std::vector<std::unique_ptr<TDataRadix>> RadixSlots;  // the charts R1-R4 of the main window's wheels
    std::array<TRadixView, kRadixCount> RadixViews;       // the main window's wheel settings
    std::array<TRadixView, kRadixCount> RadixViewsReport; // the report module's wheel settings
    std::unique_ptr<TDataProg> DataProg;                  // the progression table
    std::unique_ptr<TDataRadix> DataRadixAux;             // scratch chart of the progression table

    // Replaces EventSlots and RadixSlots with nine free slots and four new
    // charts (done whenever a contacts file is opened, created, saved under
    // another name or compacted). The previous ones are freed.
    void recreateSlotsAndCharts();

    // -- Program-wide lists ---------------------------------------------------
    std::vector<TInfoAspecto> InfoAspectos;    // the aspect definitions of the current aspect file
    std::vector<TInfoPlanetaFijo> PuntosFijos; // the user points; the first twelve are chart points 21-32
    std::vector<std::vector<TPlanetaSoloPos>> EfemeridesList; // the last ephemeris series
    std::vector<TDataRoot> ItemsView;                         // points marked in the views
    std::vector<TDataRoot> CuspsView;                         // cusps marked in the views
    std::vector<TContactoObject> ContactosCalc; // contacts of the last search, in the order found
    std::vector<TContactoObject> ContactosFile; // contacts read from contact files, sorted by entry date
    bool ViewContactosFile = false;             // the views show ContactosFile instead of ContactosCalc

    // -- Drawing and wheel interaction -------------------------------------------
    std::vector<TInfoRectDraw> RectDrawList; // hit regions of the page drawn last
    QRect WheelArea; // area of the last wheel drawn on the screen's page (edges: right and bottom exclusive)
    std::array<int, kRadixCount>
        SelectedHitIndex; // per ring: position in RectDrawList of the region hit last, -1 none
    std::array<QString, kRadixCount> SelectedHitId;        // per ring: HitId of the region hit last
    std::array<ResaltAspecto, kRadixCount> ResaltAspectos; // per ring: the selected object
    std::array<int, kRadixCount>
        InfoItemIndex;                   // per ring: hit entry shown by the information panels, -1 none
    std::array<int, 10> ColorsContactos; // colours of the contacts graph, Windows values 0x00BBGGRR
    double NumerarDate = 0;              // stored day count: the date of the numerology window

    // -- Database connections --------------------------------------------------
    // Each is pointed at its file just before use.
    SqliteDb DBCfgRdx;        // chart-setup files (".rdx")
    SqliteDb DBTemplateAstro; // astro-template files (".asv")

private:
    std::vector<int> m_fontIds;
};

// The one chart data unit. Throws KestruneError when none exists.
TDMRdx& DMRdx();
// True while a chart data unit exists.
bool DMRdxExists();

// The main window shows activity counters, held by the contacts data unit
// (TDM::UsageCounters); the chart side counts into them through these
// routines: counter 4 the recomputations (UpdateInfoAstro), counter 5 the
// progression runs (CalcProgressions). The contacts data unit hands its
// counters over while it exists (an empty span takes them back); without
// them nothing is counted.
inline constexpr int kUsageCounterRecompute = 4;
inline constexpr int kUsageCounterProgressions = 5;
void SetUsageCounters(std::span<int> counters);
// Counter n grows by one (nothing for a counter beyond those handed over).
void CountUsage(int n);

// Adds the glyph font files (kGlyphFontFiles) of folder to the application's
// fonts and returns the ids of those added; a file that is missing or not a
// font is skipped. Needs a GUI application (none is added without one).
std::vector<int> AddGlyphFonts(const QString& folder);
// Removes fonts that AddGlyphFonts added.
void RemoveGlyphFonts(const std::vector<int>& ids);

// Text n (1-175) of the astrology side in the loaded language; empty for any
// other number or before a language is loaded. Texts 91-102 name the signs
// Aries to Pisces, 103-135 the 33 points in point order. Reads DMRdx().
QString GetLangText(int n);

// The user's documents folder, with a trailing "/".
QString GetPersonalFolder();
// The per-user data folder: GetPersonalFolder() + "Fendrow/".
QString GetDataFolder();

// Opens file with the desktop: a program is started with parameter as its one
// argument (never through a shell); any other file is opened with the
// desktop's handler for it (parameter unused). KestruneError with the reason
// when it cannot be opened.
void ShellOpenFile(const QString& file, const QString& parameter);

// Every byte of bytes XOR a XOR b. Applying it twice with the same keys gives
// the bytes back.
QByteArray XorText(quint8 a, quint8 b, const QByteArray& bytes);
// The same on a text taken as Latin-1 bytes (one byte per character,
// U+0000..U+00FF; a character above U+00FF becomes "?" first); the result is
// decoded as Latin-1 again, so that twice gives the text back.
QString XorText(quint8 a, quint8 b, const QString& text);
