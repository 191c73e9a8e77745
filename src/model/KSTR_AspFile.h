#pragma once

#include "model/KSTR_Records.h"

#include <QString>

#include <array>
#include <vector>

// Aspect files (".asp"): one complete set of aspect definitions in an INI
// file of the template set's folder PathAsp, named after the set.
//
// Section "File": "Name" (the file's own name, not used), "Desc", "Count"
// (default 30) and the options "Casa110isItems", "PlanetaOcupanteConj",
// "CorregenciaDesde3" (default 1). Sections "AngleVal0" .. "AngleVal<Count-1>":
// "Id", "Color", "Style", "Ancho", "Tipo", "Ppal", "Icon" (one character of
// the glyph font, kept by its code point), "Name", "Desc", "AspectoValue",
// "Orbe1A", "Orbe1B", "Orbe2", "PtoAsp". Section "OrbesFix": "O0" .. "O7".
// A missing key, section or file section reads its defaults (0, empty, or
// as said), and so does an integer key whose text is no integer; an angle
// or orb whose text is no number (or is empty) refuses the file. Section and
// key names are compared without regard to case; numbers are read with "."
// or "," and written with ".".
//
// The program works with exactly 30 definitions: a file that declares more
// is read up to the 30th (the rest stays in the file, also through a save),
// one that declares fewer is completed with empty definitions. A definition
// takes its place in the file as its "Id" when the key is absent (so each
// empty definition has a row of its own).

// The main window's aspect box k, for the definition k of angle: shown, and
// the definition taking part in the aspect search, when k is 0 (the
// conjunction) or the angle's whole degrees are at least 1; its caption is
// those whole degrees (AspectWholeDegrees).
bool AspectBoxShown(int k, float angle);
// Every definition takes part in the aspect search as its box is shown.
void ApplyAspectBoxRules(std::vector<TInfoAspecto>& definitions);
// The angle's whole degrees, toward zero (kept within the range of int).
int AspectWholeDegrees(float angle);

// Set while an aspect file loads or the aspect set-up window fills its
// controls: the window's change handlers do nothing while it is set.
inline bool AspectSetupBusy = false;

// Everything an aspect file holds.
struct AspFileData {
    QString Desc;                                 // description of the set
    std::vector<TInfoAspecto> Aspects;            // the 30 definitions, IsActive set, IsShown false
    std::array<float, kFixedOrbCount> OrbesFix{}; // the eight fixed orbs, degrees
    bool Casa110isItems = true;                   // the cusps of houses I and X take the points' orb
    bool PlanetaOcupanteConj =
        true; // a point within the conjunction orb of the next cusp occupies the next house
    bool CorregenciaDesde3 = true; // co-rulership from 27° of a sign
    QString Warning;               // values put back in range ("Id", "Tipo"), in one text; empty when none
};

// Reads the aspect file at path. A definition is active when it is the
// first or its angle is above 0. An "Id" absent or outside 0-29 takes the
// definition's place in the file, a "Tipo" outside 0-2 the class 0; the
// values outside their range are named in Warning. Refused with FormatError (nothing read): an angle or
// orb ("AspectoValue", "Orbe1A", "Orbe1B", "Orbe2", "O0".."O7") that is
// there with a text that is no number. A missing file reads as empty
// (LoadAspFile tells it apart).
AspFileData ReadAspFile(const QString& path);

// Writes data into the aspect file at path (created when missing): "File"
// with "Name" = the file name with extension and "Count" = the number of
// definitions, then each "AngleVal<i>", then "OrbesFix". Keys and sections
// already in the file that are not written stay. The file is replaced whole.
void WriteAspFile(const QString& path, const AspFileData& data);

// What LoadAspFile did.
struct AspFileLoad {
    bool Loaded = false; // false: there is no file at the path, nothing changed
    QString Description; // the file's description ("File", "Desc")
    QString Warning;     // the values put back in range, for the caller to show; empty when none
};

// Loads the aspect file at path into the chart data unit's InfoAspectos and
// OrbesFix and the three options of AppOpcionesCurrent. A missing file
// changes nothing. A file that cannot be read (ReadAspFile) raises
// FormatError and changes nothing: the definitions in use stay whole.
// AspectSetupBusy is set for the duration.
AspFileLoad LoadAspFile(const QString& path);

// Writes InfoAspectos, the three options, description and OrbesFix of the
// chart data unit into the aspect file at path.
void SaveAspFile(const QString& path, const QString& description);
