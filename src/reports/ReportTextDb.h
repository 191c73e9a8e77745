#pragma once

// The report-text database (".bdt"): an SQLite 3 file with the tables
// InfoReporte (one row: Version "1.00", the other columns empty), and the
// item tables Condiciones, Constantes, Variables and Imagenes, whose rows
// are found by their Identificador (letter case counts; of two rows with the
// same identifier the one with the lower Id wins).
//
//   Condiciones.Condicion    the condition, in the author's syntax (stored as RTF)
//   Condiciones.Descripcion  the text written when the condition holds
//   Constantes.Descripcion   a plain text
//   Variables.Reporte        the text written for the variable (RTF), with
//                            its formatting when IsRTF is 1, else plain
//   Variables.Descripcion    a note for the author (RTF)
//   Imagenes.Parametro       a chart-picture reference, "f%s:c%d:r%d:p%d:s%s:a%d" or "NA"

#include "platform/SqliteDb.h"

#include <QString>
#include <QStringList>

class ReportTextDb {
public:
    // The tables in their order of creation, and the statement of each.
    static const QStringList& tableNames();
    static QString createStatement(const QString& table);
    // The columns a file must have, per table (those of the statements).
    static QStringList columnNames(const QString& table);

    // Writes a new, empty report-text database at path, replacing a file of
    // that name only once the new one is complete. Errors name path, never
    // the temporary file the new one is built in.
    static void createFile(const QString& path);

    // Opens an existing file. Anything that is not a report-text database
    // (not SQLite 3, an SQLite 2 file, truncated or damaged, a table or
    // column missing, a table defined so that the program's writes would do
    // something else in it than in the template's: SqliteDb::
    // requireTableFormat) raises FormatError, and the file is left as it
    // was; a file another program holds locked raises FileInUseError.
    void open(const QString& path);
    void close();
    bool isOpen() const { return m_db.isOpen(); }
    const QString& fileName() const { return m_db.fileName(); }
    SqliteDb& db() { return m_db; }

    // The value of field in the first row (lowest Id) of table whose
    // keyField equals key; "" when no row matches or the value is NULL.
    // Table and column names must be among the fixed ones (KestruneError
    // otherwise); the key is a bound value.
    QString LookupValue(const QString& table, const QString& field, const QString& keyField,
                        const QString& key);
    // The Identificador column of an item table, in table order (NULLs left out).
    QStringList identifierList(const QString& table);

private:
    SqliteDb m_db;
};

// The texts of a chart-picture reference (Imagenes.Parametro).
namespace ChartPictureRef {
// The picture sizes an author may choose, in pixels; "250" by default.
const QStringList& Sizes();
// "f%s:c%d:r%d:p%d:s%s:a%d": astro-template file name (no folder or
// extension), its key in the template-file list, the key of the chart-setup
// file, the astro template's Id, the size text and the aspect preset (0 keep,
// 1 all, 2 none, 3 principal, 4 all but principal).
QString Format(const QString& templateFile, int fileKey, int setupKey, int templateId, const QString& size,
               int aspectPreset);
// Written when the author has not chosen file, chart setup and template.
inline QString NotAvailable() { return QStringLiteral("NA"); }
} // namespace ChartPictureRef
