#pragma once

#include "model/KSTR_CfgRdx.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class IProgress;

// What the chart set-up dialog does to the open chart-setup file besides
// the model's own file routines: one parameter written into the file and
// the setup in memory, the house colours repeated, the header of a copy,
// and one table exported to and imported from a text file (".ctp").
//
// The routines work on the main window's chart setup ParametrosCfgRdx and
// its file (the options' RdxFile); they read and write DMRdx().

// -- Parameters ------------------------------------------------------------

// Why a parameter was not written.
enum class SetupWrite {
    Written,   // into the file (when asked) and the setup in memory
    Protected, // the open file is protected: nothing written
};

// Writes value (of type, as TParametrosCfgRdx::setValue takes it) as
// parameter id of table: into the file's row when toFile and id > 0 (the
// row is added when the table lacks it; parameter 0 never goes into the
// file), then into the setup in memory. A protected file writes nothing.
// A file that cannot be written raises KestruneError and leaves the setup
// in memory as it was.
SetupWrite WriteSetupParam(int table, int id, int type, const QVariant& value, bool toFile);

// The parameters "n x n" writes for the house colours (n 3 or 4): for the
// first n houses k = 1..n, the colour of house k (parameter 134 + k) into
// every following group of n houses (134 + k + n x j, j = 1 .. 12 / n - 1).
// colours holds parameters 135-146 in order.
std::vector<std::pair<int, int>> RepeatedHouseColours(int n, const std::vector<int>& colours);

// The header of a copy under a new name outside the author mode: template
// name "basado en " + the old one, description "Copia: " + the old one,
// author, version, web and mail empty, edit date now.
void MarkChartSetupCopy(TParametrosCfgRdx& setup, double now);

// A header date as the dialog shows it after its label: ": yyyy, mmm d,
// hh:nn am/pm" (": 2024, mar 5, 02:30 pm").
QString SetupDateText(double stored);

// -- Table text files (".ctp") ----------------------------------------------

// The text of one table: one line per value in id order, each the value's
// stored text as it is, lines ended by CR LF; UTF-8.
QByteArray ChartTableText(const QStringList& values);

// Writes table (of the setup in memory) to path, atomically; the progress
// steps once a line with caption(line index, percent). KestruneError when the
// file cannot be written.
void ExportChartTable(const QString& path, const QStringList& values, IProgress& progress,
                      const std::function<QString(int percent)>& caption);

// A table text file read and checked.
struct ChartTableLines {
    QStringList Values;      // the values to apply, at most 452, in id order
    int BadLine = 0;         // the first line that cannot be taken (1-based), 0 when none
    bool Unreadable = false; // the file could not be read at all
};

// Reads a table text file (UTF-8, or Windows-1252 when it is not valid
// UTF-8; CR LF or LF; the last line ending optional). The first line must
// be one character (parameter 0); a value whose parameter the drawing reads
// as a number (Boolean, integer, colour, size) must be an integer there, as
// a floating-point one a number. Lines after the 452nd are not taken.
ChartTableLines ReadChartTable(const QString& path);

// The bar of an import counts to 450 (the last lines find it full).
inline constexpr int kImportProgressMaximum = 450;

// Writes the values read into table of the current file, row by row by id,
// in one transaction (all or nothing); with onlyColours only the colour
// parameters (IsColorParam). The progress, when given, counts to
// kImportProgressMaximum and steps once a line with caption(percent), the
// percent of the lines done of that maximum. The caller reloads the setup.
void ImportChartTable(int table, const QStringList& values, bool onlyColours, IProgress* progress = nullptr,
                      const std::function<QString(int percent)>& caption = {});
