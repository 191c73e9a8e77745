#pragma once

// The factory data tree: what the program copies into a user's data folder
// (documents + "Fendrow/") on the first start, as an installer would. The
// build writes it into the program folder's "factory/Fendrow/"; the tests
// build it into temporary folders with the same routine.
//
//   Kestrune/Kestrune.ini                 settings naming the contacts database, the
//                                         points marked and the progression columns
//   Kestrune/fendrow/p_rdx/Kestrune.rdx   chart setup (value tables CT<n>.tsv)
//   Kestrune/fendrow/p_asv/NN.<houses>.asv astro templates, one file per house system
//   Kestrune/fendrow/p_asp/Kestrune.asp   aspect definitions
//   Kestrune/fendrow/p_pmat/Moderna.pmt   dignity matrix and point weights
//   Contactos/Contactos.rlv               an empty contacts database
//   Puntos/, Lugares Geograficos LGV/, Narrivo BDT/, Narrivo RVF/,
//   Narrivo RVF Estandar/, Narrivo RTF/   folders (the report data is laid
//                                         into the "Narrivo" ones by its own
//                                         generator)

#include "model/KSTR_AspFile.h"
#include "model/KSTR_Dignity.h"
#include "model/KSTR_TemplateAsv.h"

#include <QString>
#include <QStringList>

#include <vector>

// Names inside the tree.
inline const QString kFactoryAspFile = QStringLiteral("Kestrune");           // p_asp/<name>.asp
inline const QString kFactoryRdxFile = QStringLiteral("Kestrune.rdx");       // p_rdx/
inline const QString kFactoryPointMatrix = QStringLiteral("Moderna");        // p_pmat/<name>.pmt
inline const QString kFactoryContactsFile = QStringLiteral("Contactos.rlv"); // Contactos/
inline const QString kFactoryFirstTemplate = QStringLiteral("01.Placidus.asv");

// The points the factory settings show and check in the views: the ten
// planets, Sun (0) to Pluto (9).
inline constexpr int kFactoryShownPlanets = 10;

// The progression types whose columns the factory settings show: the natal
// positions (0), primary directions (4), secondary progressions (6) and
// solar arc (8).
inline constexpr int kFactoryProgColumns[] = {0, 4, 6, 8};

// The folders of the tree, relative to its root, each ending with "/".
QStringList FactoryFolders();

// One astro-template file of the set: its file name and the house source
// (HouseSystemNames index) its templates use.
struct FactoryTemplateFile {
    QString FileName;
    int HouseSource = 0;
};
const std::vector<FactoryTemplateFile>& FactoryTemplateFiles();

// The templates of a file whose wheels use houseSource (Id 1, 2, ...).
std::vector<TAstroSetup> FactoryTemplates(int houseSource);

// The aspect file's contents: the 18 conventional aspects in the first
// definitions (glyph codes 182-199 of the glyph font, one each), the rest
// empty (angle 0, inactive), and eight fixed orbs.
AspFileData FactoryAspects();

// The point matrix: the modern rulerships and exaltations, the weights of
// the points and houses that count in the totals.
DignityTables FactoryPointMatrix();

// The value tables of the chart setup read from folder: "CT0.tsv",
// "CT1.tsv", ... up to the first missing one, each line "number<TAB>value"
// (452 values, numbers 0-451; a number not given is "0"). header.tsv, when
// present, holds "field<TAB>value" lines for the header (NamePlantilla,
// FileDesc, FileAutor, FileWeb, FileMail). Empty when folder holds no table.
struct FactoryRdxTables {
    std::vector<QStringList> Tables;
    std::vector<std::pair<QString, QString>> Header;
};
FactoryRdxTables ReadFactoryRdxTables(const QString& folder);

// Builds the whole tree under root (created when missing; files already
// there are replaced). Needs the chart data unit (TDMRdx); its options'
// aspect-file name is set to the factory one. rdxTablesFolder may be empty
// or hold no table: the chart setup then keeps the routines' defaults (one
// table of zeros). Throws KestruneError.
void BuildFactoryTree(const QString& root, const QString& rdxTablesFolder);
