#pragma once

#include "model/KSTR_AppOptions.h"
#include "model/KSTR_Records.h"
#include "model/KSTR_TemplateAsv.h"

#include <QString>

#include <array>
#include <optional>

// Astro templates written into their file (".asv"): a template made from
// the main window's current settings, added, renamed, updated and
// deleted, and the file's group record saved. Each command is one
// transaction on the chart data unit's template connection DBTemplateAstro
// (the model's reading and upgrading of these files are in
// model/KSTR_TemplateAsv.h). A file that is not an astro-template file
// raises FormatError; other failures KestruneError; nothing is then
// written.

// What the main window's four aspect windows show, window k at index k:
// the aspect mode (RGTipModAspWk: 0 within the wheel, 1 against the first
// wheel), the orb choice within the wheel and against the first wheel
// (RGASPWkABCM1, RGASPWkABCM2: 0 A, 1 B, 2 "=") and the fixed orb of each
// (CBASPWkIDCM1, CBASPWkIDCM2: 0-7, -1 none chosen).
struct AspectWindowChoices {
    std::array<int, kRadixCount> Mode{};
    std::array<int, kRadixCount> OrbWithin{};
    std::array<int, kRadixCount> OrbBetween{};
    std::array<int, kRadixCount> FixedOrbWithin{};
    std::array<int, kRadixCount> FixedOrbBetween{};
};

// A template from the current settings: the options' wheels, layout,
// horizon and equal cusps, the wheel settings of all four wheels and the
// choices of all four aspect windows (whatever the number of wheels shown).
// Name and Desc (stored form, "^~" for line breaks) as given; Id 0.
TAstroSetup CaptureAstroSetup(const std::array<TRadixView, kRadixCount>& views, const TAppOpciones& options,
                              const AspectWindowChoices& aspectWindows);

// Adds setup as a new row of AstroTemplate of path (its Id is ignored; the
// columns ASP01-ASP04 stay empty) and returns the Id the file gives it.
int InsertAstroTemplate(const QString& path, const TAstroSetup& setup);

// Writes setup over the row whose Id is setup.Id, every setting and, with
// withNameAndDesc, its name and description. False when the file has no
// such row (nothing written).
bool UpdateAstroTemplate(const QString& path, const TAstroSetup& setup, bool withNameAndDesc);

// Deletes the row whose Id is id; false when there is none.
bool DeleteAstroTemplate(const QString& path, int id);

// The file's group record.
struct AstroTemplateGroup {
    int IdGrupo = 0;       // the group of chart-setup files the file works with
    QString AspFile;       // the aspect file's name, without extension
    int IsAspEclipAsc = 0; // cross aspects between the ecliptic and mundane models
    bool IsVisible = true; // the file is listed in the main window
};

// Writes the group record of path (its one row of AstroGrupo).
void SaveAstroTemplateGroup(const QString& path, const AstroTemplateGroup& group);

// Reads the group record of path; nullopt when the file cannot be read as
// an astro-template file.
std::optional<AstroTemplateGroup> ReadAstroTemplateGroup(const QString& path);

// Reads DMRdx(): the aspect file path names when that file is missing from
// the template set's aspect folder (data folder + PathAsp + name +
// ".asp"); an empty text when it is there or path names none.
QString MissingAspectFile(const QString& path);

// The message that tells a template file's aspect file is missing and how
// to mend it.
QString MissingAspectFileText(const QString& templateFile, const QString& aspFile);
