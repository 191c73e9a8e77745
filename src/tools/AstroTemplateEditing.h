#pragma once

#include "model/KSTR_AppOptions.h"
#include "model/KSTR_Records.h"
#include "model/KSTR_TemplateAsv.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

// Astro templates written into their file (".asv"): a template made from
// the main window's current settings, added, renamed, updated and
// deleted, and the file's group record saved. Each command is one
// transaction on the chart data unit's template connection DBTemplateAstro
// (the model's reading and upgrading of these files are in
// model/KSTR_TemplateAsv.h). A file that is not an astro-template file
// raises FormatError; other failures KestruneError; nothing is then
// written.

// A template from the current settings: the options' wheels, layout,
// horizon and equal cusps, the wheel settings of all four wheels and the
// aspect settings of all four charts (whatever the number of wheels shown).
// Name and Desc (stored form, "^~" for line breaks) as given; Id 0.
TAstroSetup CaptureAstroSetup(const std::array<TRadixView, kRadixCount>& views, const TAppOpciones& options,
                              const std::vector<std::unique_ptr<TDataRadix>>& charts);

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
