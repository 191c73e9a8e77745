#pragma once

#include "model/KSTR_Records.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SqliteDb;
class TParametrosCfgRdx;
struct TAppOpciones;

// Astro-template files (".asv"): an SQLite database with the one-row group
// table AstroGrupo (Version, IdGrupo, IsVisible, AspFile, IsAspEclipAsc) and
// the table AstroTemplate, one row per template. Files of the versions
// "1.00" and "2.00" are brought to "2.50" in place when loaded, one
// transaction per version step, so that an interrupted upgrade leaves the
// file as it was before that step.
//
// The routines use the chart data unit's connection DBTemplateAstro and the
// template set's folder PathAsv below the data folder (they read DMRdx()).

// One astro template: one row of AstroTemplate.
struct TAstroSetup {
    int Id = 0;             // the row's Id (primary key)
    QString Name;           // name shown in the lists
    QString Desc;           // description, line breaks stored as "^~"
    int Reserved = 0;       // kept for the record's layout; nothing sets it
    int NoWheel = 0;        // number of wheels minus 1 (the options' Wheels)
    int DisplayWheel = 0;   // layout: 0 tiled, 1 concentric
    int Horizonte = 0;      // the options' horizon
    int HorizonteEqual = 0; // the options' equal-cusps choice
    int ASP01 = 0;          // aspect choices kept with the template
    int ASP02 = 0;
    int ASP03 = 0;
    int ASP04 = 0;
    // Per wheel k = 0-3, the fields of its TRadixView.
    std::array<int, kRadixCount> D{};    // natal event slot
    std::array<int, kRadixCount> I{};    // calculation type of the points
    std::array<int, kRadixCount> C{};    // house source
    std::array<int, kRadixCount> P{};    // progressed event slot
    std::array<int, kRadixCount> CT{};   // chart-setup table
    std::array<int, kRadixCount> IPPD{}; // points: 0 direct, else converse
    std::array<int, kRadixCount> ICPD{}; // cusps: 0 direct, else converse
    // Per aspect window k = 0-3.
    std::array<int, kRadixCount> MODASPW{};   // 1 aspects against the first wheel, 0 within the wheel
    std::array<int, kRadixCount> ASPWABCM1{}; // orb type within the wheel (0, 1, 2)
    std::array<int, kRadixCount> ASPWABCM2{}; // orb type against the first wheel
    std::array<int, kRadixCount> ASPWIDCM1{}; // fixed orb 0-7 within the wheel
    std::array<int, kRadixCount> ASPWIDCM2{}; // fixed orb 0-7 against the first wheel
};

// The integer columns of AstroTemplate after Id, Name and Desc, in the
// order of TAstroSetup: NoWheel, DisplayWheel, Horizonte, HorizonteEqual,
// ASP01-ASP04, then D, I, C, P, CT, IPPD, ICPD of wheel 0 ("D0" ...) to 3,
// then MODASPW, ASPWABCM1, ASPWABCM2, ASPWIDCM1, ASPWIDCM2 of window 0
// ("MODASPW0", "ASPW0ABCM1" ...) to 3: 56 columns.
const QStringList& AstroTemplateIntColumns();
// The int field of template named by AstroTemplateIntColumns()[index].
int& AstroTemplateIntField(TAstroSetup& setup, int index);

// A parsed chart reference of a report picture.
struct TId_CT {
    bool Valid = false;   // C, R and P at least 0 and S at least 1
    QString TemplateFile; // full path of the astro-template file
    QString Reserved;     // kept for the record's layout; nothing sets it
    int C = -1;           // chart-setup key
    int R = -1;
    int P = -1;
    int S = 0;
    int A = 0;
};

// The CREATE TABLE statements of an astro-template file of version "2.50",
// as new files are made: AstroGrupo and AstroTemplate. The tables of older
// versions lack some of their columns. Opening a file checks its tables
// against them (RequireSetupFileFormat).
QString AstroGrupoTableSql();
QString AstroTemplateTableSql();

// The default aspect file of files older than version "2.00".
inline const QString kDefaultAspFile = QStringLiteral("kstr_01_00");

// Creates an astro-template file at path with no template, directly in the
// current schema, its group row holding Version "2.50", IdGrupo 0,
// IsVisible 1, the options' aspect file (AppOpcionesCurrent.AspFile) and
// IsAspEclipAsc 0. The file appears whole or not at all; an existing file is
// refused (KestruneError).
void CreateTemplateFile(const QString& path);

// Loads the astro-template file at path; false (nothing changed) when it
// does not exist. Upgrades a "1.00" or "2.00" file to "2.50" (the "1.00"
// step stores the aspect file "kstr_01_00" in the new AspFile column). Then
// IdGrupo goes into options.TemplateGroup and setup.Grupo, IsVisible = 1
// into options.GroupVisible, AspFile into options.AspFile, IsAspEclipAsc
// into the main window's options (AppOpcionesCurrent, also when options is
// the report module's), and the templates into setup.Templates. With
// selectAspect, the aspect set-up window, when one is registered, is asked
// to load the aspect file (SetAspectFileSelector).
// A file that is not an astro-template file (not an SQLite 3 database, a
// missing table, column or group row, an unknown version) raises FormatError;
// an upgrade that fails raises its error. Either way options and setup are
// left as they were.
bool LoadTemplateFile(bool selectAspect, const QString& path, TAppOpciones& options,
                      TParametrosCfgRdx& setup);

// Reads every row of AstroTemplate of the connected template file (the
// options' current astro-template file when DBTemplateAstro is not
// connected) into setup.Templates, in Id order. A row with a value that is
// not an integer stops the reading with the message "Error al cargar
// template"; the templates read before stay.
void LoadAstroTemplates(TParametrosCfgRdx& setup);

// Runs one statement on the template connection. The upgrade runs every
// rebuild statement through here.
void ExecTemplateSQL(const QString& statement);

// Test hook: when set, it runs before each statement of ExecTemplateSQL; a
// test throws from it to interrupt an upgrade.
void SetExecTemplateSqlHookForTests(std::function<void(const QString& statement)> hook);

// Called with the aspect-file name by LoadTemplateFile(selectAspect = true):
// the aspect set-up window registers itself while it exists (nullptr
// unregisters); it selects the file and loads it as if the user had chosen it.
void SetAspectFileSelector(std::function<void(const QString& aspFile)> selector);

// False when path does not exist or is not an astro-template file;
// otherwise whether its IsVisible is 1.
bool IsTemplateFileVisible(const QString& path);

// Copies template into the options and the wheel settings: Wheels :=
// NoWheel, Layout := DisplayWheel, unless keepHorizon Horizon := Horizonte and
// EqualCusps := HorizonteEqual, IdEsquema := schemeIndex, and for each wheel k
// views[k] := D, I, C, P, CT, IPPD, ICPD of wheel k.
void ApplyTemplateToOptions(const TAstroSetup& setup, std::array<TRadixView, kRadixCount>& views,
                            TAppOpciones& options, int schemeIndex, bool keepHorizon);

// Chart's orb fields from aspect window k of the template: OrbTypeWithin :=
// ASPWABCM1[k], OrbTypeBetween := ASPWABCM2[k], FixedOrbWithin :=
// ASPWIDCM1[k], FixedOrbBetween := ASPWIDCM2[k] (AspBetween is kept).
void CopyTemplateOrbFields(TDataRadix& chart, const TAstroSetup& setup, int k);

// For each wheel k with a chart: AspBetween := MODASPW[k], OrbTypeWithin :=
// ASPWABCM1[k], OrbTypeBetween := ASPWABCM2[k], FixedOrbWithin :=
// ASPWIDCM1[k], FixedOrbBetween := ASPWIDCM2[k].
void CopyTemplateAspectSettings(std::vector<std::unique_ptr<TDataRadix>>& charts, const TAstroSetup& setup);

// The wheel rows of the main window as the application of a template sees
// them; the main window implements it.
class ITemplateWheelRows {
public:
    virtual ~ITemplateWheelRows() = default;
    // Sets the four chart-table combos from the wheels' chart-setup tables.
    virtual void ApplyTableSelection() = 0;
    // Shows the direction controls of the four wheel rows for their types.
    virtual void ShowDirectConverseCombos() = 0;
};

// CopyTemplateAspectSettings with the template selected in the main window's
// template list (nothing when none is), then the table combos and the
// direction controls of the wheel rows.
void ApplyTemplateToCharts(std::vector<std::unique_ptr<TDataRadix>>& charts, const TAstroSetup* selected,
                           ITemplateWheelRows& mainWindow);

// Parses the stored chart reference "f<file>:c<C>:r<R>:p<P>:s<S>:a<A>:" (the
// caller appends the last ":"). With four ":" or fewer nothing is read.
// Otherwise TemplateFile := data folder + PathAsv + <file> + ".asv" (empty
// when <file> is not a plain file name) and the following fields, each
// without its key letter, are read as integers into C, R, P, S, A; a field
// that is not an integer raises KestruneError. Valid when C, R and P are at
// least 0, S at least 1 and the file name was acceptable.
TId_CT ParseTemplateRef(const QString& text);

Q_DECLARE_METATYPE(TAstroSetup)
