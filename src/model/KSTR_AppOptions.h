#pragma once

#include "model/KSTR_Records.h"

#include <QString>

#include <array>

class IniFile;

// The application options: one record for the main window
// (AppOpcionesCurrent) and one for the report module (AppOpcionesReport),
// both in the chart data unit (model/KSTR_DataRdx.h).
//
// The values below are those the chart data unit's initialization sets.
// Fields whose comment says "when the key is missing" start empty, false or
// 0 and take that value when the settings file is read without the key
// (ReadAppOptionsGeneral / ReadAppOptionsCalculation). DataFolder and IniPath
// are set by the initialization from the documents folder.
struct TAppOpciones {
    int ColorMode =
        0; // colour treatment of drawings: 0 "Colores", 1 "Inverso", 2 "Grises", 3 "B/N"; keys "TipColorApp", "ColorView"
    int ViewMode = 0;         // main view: 0 wheel, 1 wheel and list, 2 list
    int Reserved1 = 0;        // not used
    int PrintOrientation = 0; // print orientation: 0 portrait, 1 landscape
    int PrintSize = 100;      // print size, per cent
    int Reserved2 = 1;        // not used
    int Wheels = 1;           // number of wheels shown minus 1 (0-3); set from the astro template
    int Layout = 0;           // 0 tiled, 1 concentric
    int Horizon = 0;       // wheel orientation: 0-11 that sign at the left, 12-23 that house cusp at the left
    int EqualCusps = 0;    // the horizon option of equal cusps (the template's HorizonteEqual)
    int TipLanguage = 0;   // language index; key "TipLanguage"
    int SetupTable = 0;    // chart-setup table chosen in the set-up dialog
    int TemplateGroup = 0; // IdGrupo of the loaded astro-template file
    int IdRdx = 0;         // position of the current chart-setup file in its list; key "IdRdx"
    int IdEsquema = 0;     // index of the applied astro template (scheme); key "IdEsquema"
    int PositionFormat = 1;    // format of position texts (1 at every start)
    int AspectStrengthMin = 0; // lowest aspect exactness the aspect table shows, per cent
    int IdTipHeader = 0;       // print header kind; key "IdTipHeader"
    int IdTipFooter = 0;       // print footer kind; key "IdTipFooter"
    int IdTipNumber = 0;       // print page-number kind; key "IdTipNumber"
    int IsAspEclipAsc = 0;  // 1: cross aspects between the ecliptic and mundane models (astro-template file)
    int IdCursorRx = 0;     // cursor over the wheel; key "IdCursorRx"
    int IdCursorItem = -21; // cursor over a glyph (-21 the hand); key "IdCursorItem"
    int IdParteFortuna =
        0; // Part of Fortune: 0 day formula, 1 night formula, 2 by day or night; key "IdParteFortuna"
    QString PtosMatDig; // point-matrix file name, "Moderna" when the key is missing; key "PtosMatDig"
    QString AspFile;    // current aspect file name without extension
    QString DataFolder; // per-user data folder: documents folder + "Fendrow/"
    QString IniPath;    // settings file: DataFolder + "Kestrune/Kestrune.ini"
    QString
        EphemerisFolder; // ephemeris files folder given to the library (program folder + "SwissEphem" after start-up)
    QString RdxFile;       // full path of the current chart-setup file
    QString AstroTemplate; // full path of the current astro-template file; key "AstroTemplate"
    QString FileNameHeader = QStringLiteral("< >"); // print header file; key "FileNameHeader"
    QString FileNameFooter = QStringLiteral("< >"); // print footer file; key "FileNameFooter"
    QString FileWaterMark = QStringLiteral("< >");  // print watermark file; key "FileWaterMark"
    // The name a report's generated page header credits; key "ReportHeaderAuthor".
    QString ReportHeaderAuthor = QStringLiteral("Kestrune");
    bool SunComputed = false;       // the Sun was taken in the last point calculation
    bool StepTropicalYears = false; // date steps count tropical years
    bool SetupTableLock = false;    // the set-up dialog keeps its table
    bool ViewHeader = false;        // page header shown; key "ViewHeader"
    bool ViewTable = false;         // page table shown; key "ViewTable"
    bool AuthorMode = false;        // author mode (chart-setup files unprotected); off at every start
    bool ViewAll = false;           // the four main panels are shown together
    bool HorizonView = false;       // the horizon is hatched in the wheel's centre
    bool ManView = false;           // the human figure is drawn in the wheel's centre
    bool TipHotKeyPlus = false;     // keyboard variant; key "TipHotKeyPlus"
    bool NutationCorrection = true; // sidereal time with nutation; key "NutationCorrection"
    bool CalculateTrueNode = false; // true lunar node; key "CalculateTrueNode"
    bool CalculateOscuApog = false; // osculating lunar apogee; key "CalculateOscuApog"
    bool Positions30 = true;        // positions within the sign (0-30) in the tables
    bool AspectFilterShown = true;  // the aspect lists filter by the shown items
    bool Casa110isItems = true;     // the cusps of houses I and X take the points' orb (aspect file)
    bool CorregenciaDesde3 = true;  // co-rulership from 3° before the end of a sign (aspect file)
    bool PlanetaOcupanteConj =
        true; // a point within the conjunction orb of the next cusp occupies the next house (aspect file)
    bool AspectFilter1 = false;     // aspect filter "1 ": one item at a time
    bool AspectFilter2 = false;     // aspect filter "OS" (cleared while the first is set)
    bool AspectFilter3 = true;      // aspect filter "I I": point-point
    bool AspectFilter4 = true;      // aspect filter "I C": point-cusp
    bool AspectFilter5 = false;     // aspect filter "CC": cusp-cusp
    bool GroupVisible = false;      // IsVisible of the loaded astro-template file
    bool AspectsToCusps = true;     // aspect view option: aspects to cusps
    bool AspectsToOccupants = true; // aspect view option: aspects to occupants
    bool AspectsToRulers = true;    // aspect view option: aspects to rulers
    bool ViewRadix = false;         // the rings shown follow ShowRing1-4 instead of the chart-setup table
    bool ShowRing1 = true;          // ring 1 shown
    bool ShowRing2 = false;         // ring 2 shown
    bool ShowRing3 = false;         // ring 3 shown
    bool ShowRing4 = false;         // ring 4 shown
    bool HighlightAspect = false;   // the aspects of the selected object are highlighted
    bool DrawIconAspect =
        false; // aspect glyphs on the lines, true when the key is missing; key "DrawIconAspect"
    bool DrawGlifoPuntoFijo =
        false; // glyphs of the user points, true when the key is missing; key "DrawGlifoPuntoFijo"
    bool InfoItem = false;      // the information windows of the wheel are shown
    bool IsPrintPage1 = true;   // printing option; key "IsPrintPage1"
    bool IsPrint1From2 = false; // printing option; key "IsPrint1From2"
    bool IsWaterMark = false;   // watermark printed; key "IsWaterMark"
    std::array<bool, kProgColumnCount>
        ViewCol{}; // progression column n shown, true when the key is missing; keys "ViewCol0".."ViewCol11"
    std::array<int, kProgColumnCount>
        ColProg{}; // position of progression column n, n when the key is missing; keys "ColProg0".."ColProg11"
};

// The settings section that holds the options.
inline const QString kAppOptionsSection = QStringLiteral("AppOpcionesCurrent");

// Reads the keys of section "AppOpcionesCurrent" that the start-up reads in
// every case, in the settings file's order: "AstroTemplate", "PtosMatDig",
// "TipColorApp", "ColorApp" (into colorApp, the application colour; its
// value is the default), "TipHotKeyPlus", "ViewHeader", "ViewTable",
// "IdTipHeader", "IdTipFooter", "FileNameHeader", "FileNameFooter",
// "IdTipNumber", "IsPrintPage1", "IsPrint1From2", "FileWaterMark",
// "IsWaterMark", "ReportHeaderAuthor", "DrawIconAspect", "DrawGlifoPuntoFijo", "Template" (into
// templateSet, "fendrow" when missing). A missing key keeps the field's value
// except where the field's comment gives the value for a missing key.
void ReadAppOptionsGeneral(const IniFile& ini, TAppOpciones& options, int& colorApp, QString& templateSet);

// Reads the keys the start-up reads once the installed folders were found:
// "TipLanguage", "ColorView" (the colour mode again; read after
// "TipColorApp", so it wins), "IdRdx", "IdEsquema", "NutationCorrection",
// "CalculateTrueNode", "CalculateOscuApog", "IdCursorRx", "IdCursorItem",
// "IdParteFortuna", then "ColProg%d" and "ViewCol%d" for n = 0..11.
void ReadAppOptionsCalculation(const IniFile& ini, TAppOpciones& options);

// Writes every key of section "AppOpcionesCurrent" above, in the settings
// file's order, ending with "ColProg%d" and "ViewCol%d" in turn for
// n = 0..11 (the chart setup's "Items%d" and "Cups%d" follow, written by the
// caller). Booleans are written as 1 and 0. Nothing is put on disk: the
// caller calls ini.UpdateFile().
void WriteAppOptions(IniFile& ini, const TAppOpciones& options, int colorApp, const QString& templateSet);
