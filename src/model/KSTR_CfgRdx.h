#pragma once

#include "model/KSTR_Records.h"
#include "model/KSTR_TemplateAsv.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class IProgress;
class SqliteDb;

// Chart-setup files (".rdx"): an SQLite database with the one-row header
// table InfoCfgRdx and the parameter tables "CT0" .. "CT<n-1>", each holding
// the 452 numbered parameters of one chart setup as texts (rows IdField
// 0-451, ValorField the value: Booleans "1"/"0", integers in decimal, floats
// with "." (either separator is read), texts as they are). Each wheel draws
// with the table its wheel settings name (TRadixView::CT).
//
// The routines that work "on the current file" use the main window's options
// (AppOpcionesCurrent.RdxFile), the chart data unit's connection DBCfgRdx and
// its ParametrosCfgRdx (they read DMRdx()).

// The CREATE TABLE statements of a chart-setup file, as new files are made:
// the header table InfoCfgRdx, and a parameter table of the given name
// (IdField INTEGER, ValorField VARCHAR(20)). Opening a file checks its
// tables against them (RequireSetupFileFormat).
QString CfgRdxInfoTableSql();
QString CfgRdxValueTableSql(const QString& name);

// Parameters of one chart-setup table.
inline constexpr int kCfgRdxParamCount = 452;

// Kinds of GetValue / SetCfgRdxValue.
enum CfgRdxValueType {
    kCfgRdxBool = 0,  // "1" true, any other integer false
    kCfgRdxInt = 1,   // decimal integer
    kCfgRdxFloat = 2, // number with "." or ","
    kCfgRdxText = 3,  // the text as stored
};

// The open chart-setup file in memory. The main window has one
// (ParametrosCfgRdx), the report module one (ParametrosCfgRdxReport).
class TParametrosCfgRdx {
public:
    // Every text empty, every number 0, Protect and Modified false, no
    // table; the 33 point items shown for ids 0-6, the 12 cusps all shown.
    TParametrosCfgRdx();

    bool Protect = false;    // the file is write-protected for the set-up dialog (ignored in author mode)
    bool Modified = false;   // a header or parameter value changed since loading or saving
    QString FileName;        // full path of the open file
    QString NamePlantilla;   // name shown in the lists
    QString FileDesc;        // description
    QString FileAutor;       // author
    QString FileVersion;     // version text ("1.00.00" when created)
    QString FileWeb;         // author's web page
    QString FileMail;        // author's e-mail address
    int Grupo = 0;           // group of the file: only files of the astro-template file's group are listed
    int NoTable = 0;         // number of parameter tables
    double FileDateMake = 0; // stored day count of the creation
    double FileDateEdit = 0; // stored day count of the last change of the header
    std::vector<QStringList>
        Tables; // per table, entry n = parameter n as text (452 entries each after loading)
    std::vector<TDataRoot>
        Items; // 33 chart points (ids 0-32): shown in the calculation, the drawing and the views
    std::vector<TDataRoot> Cusps;       // 12 cusps (ids 0-11)
    std::vector<TAstroSetup> Templates; // astro templates of the open astro-template file

    // Parameter id of table as the given type: kCfgRdxBool a bool (true only
    // for the integer 1), kCfgRdxInt an int, kCfgRdxFloat a double,
    // kCfgRdxText a QString; any other type gives an invalid QVariant. A text
    // that is not a number raises KestruneError for the number types.
    // A table beyond the file reads table 0, and an id beyond the table (or a
    // file without tables) reads the text "0", so that a template or a
    // drawing that asks too much draws with defaults instead of failing.
    QVariant GetValue(int type, int table, int id) const;
    bool getBool(int table, int id) const;
    int getInt(int table, int id) const;
    double getFloat(int table, int id) const;
    QString getText(int table, int id) const;

    // The reverse of GetValue: value written as text into parameter id of
    // table (bool "1"/"0", int decimal, double the shortest text with "."
    // that reads back exactly, text as is). Does not set Modified. False
    // (nothing written) for a table or id that does not exist or another type.
    bool setValue(int table, int id, int type, const QVariant& value);
};

// setValue on the main window's ParametrosCfgRdx (reads DMRdx()).
bool SetCfgRdxValue(int table, int id, int type, const QVariant& value);

// True for the colour parameters 108-253, 305-355 and 424 (the human
// figure's colour, 428, is not one).
bool IsColorParam(int id);

// Points the data module's connection DBCfgRdx at the options' current
// chart-setup file (AppOpcionesCurrent.RdxFile), which must exist.
void OpenCfgRdxDatabase();

// Loads the chart-setup file at path into setup: the header, and every table
// "CT0" .. "CT<NoTable-1>" read in IdField order, parameter n from the row
// whose IdField is n; a row that is missing (a short table) or NULL reads "0".
// Protect is false while the options' author mode is on. Items, Cusps and
// Templates are kept. A file that is not a chart-setup file (not an SQLite 3
// database, without its header row or one of its tables) raises FormatError
// and leaves setup as it was.
void LoadCfgRdxFile(TParametrosCfgRdx& setup, const QString& path);

// Creates the chart-setup file path with its header ("Nombre plantilla",
// "Descripción de la plantilla", "autor", "1.00.00", "página web autor",
// "email autor", group 0, protected while the author mode is on, creation
// and edit dates now) and one table "CT0" of 452 values "0". The file appears
// whole or not at all; an existing file is refused (KestruneError).
void CreateCfgRdxFile(const QString& path, IProgress* progress = nullptr);
// The same on the options' current chart-setup file.
void CreateCfgRdxFile(IProgress* progress = nullptr);

// Creates path when it does not exist, then loads it into ParametrosCfgRdx.
void OpenCfgRdxFile(const QString& path, IProgress* progress = nullptr);

// Appends "CT<n>" (n = the file's NoTable) of 452 values "0" to the current
// file and raises its NoTable by one, in one transaction. Returns the new
// table's name. The progress shows "Creando plantilla CT<n>  (<p>%)".
QString AddCfgRdxTable(IProgress* progress = nullptr);

// Copies the 452 values of table from of the current file over table to, or
// into a new last table when to is -1 (NoTable then grows by one), in one
// transaction. Tables that do not exist are refused (KestruneError). The
// in-memory ParametrosCfgRdx is not changed: callers reload.
void CopyCfgRdxTable(int from, int to, IProgress* progress = nullptr);

// Writes values into table of the current file, in one transaction: each
// pair's text into the row whose IdField is its id (0-451; a row the table
// lacks is added, other ids are skipped). afterEach, when given, runs after
// each pair, written or skipped. A table that does not exist is refused
// (KestruneError) and nothing is written. The in-memory ParametrosCfgRdx is
// not changed.
void WriteCfgRdxValues(int table, const std::vector<std::pair<int, QString>>& values,
                       const std::function<void()>& afterEach = {});

// Drops the last table of the current file; its NoTable and that of
// ParametrosCfgRdx go down by one and the edit date becomes now. Any table
// but the last, and the only table, are refused (KestruneError): the reader
// needs "CT0" .. "CT<NoTable-1>" without gaps.
void DeleteCfgRdxTable(int k);

// Writes the header fields of ParametrosCfgRdx into the current file (Protect
// 1 while the author mode is on, else 0; edit date now) and clears Modified.
// When the file's NoTable differs from ParametrosCfgRdx's nothing is written,
// Modified stays set and KestruneError says why.
void SaveCfgRdxHeader();

// Grupo and NamePlantilla of the chart-setup file fileName of the template
// set's folder (data folder + PathRdx). FormatError for a file that is not one.
std::pair<int, QString> ReadCfgRdxGroupAndName(const QString& fileName);

// The chart-setup files of the template set's folder whose group is group:
// (file name with extension, NamePlantilla), sorted by file name without
// regard to case. Files that cannot be read are left out.
std::vector<std::pair<QString, QString>> ListCfgRdxFilesOfGroup(int group);

// Points connection at path (an existing SQLite 3 database).
void OpenSQLiteFile(SqliteDb& connection, const QString& path);
