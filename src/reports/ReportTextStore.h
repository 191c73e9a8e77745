#pragma once

// The open report-text database of the report module: its connection, the
// identifier lists that the report window's item list and the composition
// walk, the one-value lookup, the rows of the four item tables with their
// keys, and the whole-file commands (new, save as, delete). The editor
// window (TFormModTxt) is its one user interface; the composition reads it.
//
// Every change is committed at once (one transaction per command), so
// nothing typed is lost when the program ends.

#include "reports/ReportTextDb.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

// The item tables in the order of the editor's pages, with the letter of
// their placeholders: Imagenes "g", Constantes "c", Variables "v",
// Condiciones "q".
inline const QStringList kBdtItemTables = {QStringLiteral("Imagenes"), QStringLiteral("Constantes"),
                                           QStringLiteral("Variables"), QStringLiteral("Condiciones")};
inline const QStringList kBdtKindLetters = {QStringLiteral("g"), QStringLiteral("c"), QStringLiteral("v"),
                                            QStringLiteral("q")};

// The twenty statistics graph names of the "[[e:" placeholders, in the
// order the composition walks them.
const QStringList& GraphModelNames();

// One row of an item table as the lists show it.
struct BdtRow {
    qint64 Id = 0;         // the row's key (never shown)
    QString Identificador; // its name
};

// A column value to write: column name and value (a null QVariant writes NULL).
using BdtValues = std::vector<std::pair<QString, QVariant>>;

class ReportTextStore {
public:
    // The path of the open (or last chosen) file, "< >" when none.
    const QString& currentFile() const { return m_currentFile; }
    bool isOpen() const { return m_db.isOpen(); }

    // Opens path; the identifier lists are read. A file that is not a
    // report-text database raises FormatError: then no file is open, the
    // lists are empty and currentFile() is path.
    void open(const QString& path);
    void close();

    // Writes a new, empty database at path and opens it. When path is the
    // open file, it is closed first; an existing file is replaced only once
    // the new one is complete.
    void createFile(const QString& path);
    // Copies the open database to path (replacing a file of that name, only
    // once the copy is complete) and opens the copy. Choosing the open file
    // itself changes nothing.
    void saveAs(const QString& path);
    // Deletes the file at path; the open file is closed first (currentFile()
    // becomes "< >"). Returns true when it was the open file. A file that
    // cannot be deleted raises KestruneError; the open file is then open
    // again (none is open when it cannot be opened again).
    bool deleteFile(const QString& path);

    // The identifiers of an item table (kBdtItemTables) in table order,
    // rows without one left out; empty while no file is open.
    const QStringList& ids(const QString& table) const;
    const QStringList& imagenesIds() const { return ids(kBdtItemTables[0]); }
    const QStringList& constantesIds() const { return ids(kBdtItemTables[1]); }
    const QStringList& variablesIds() const { return ids(kBdtItemTables[2]); }
    const QStringList& condicionesIds() const { return ids(kBdtItemTables[3]); }
    // Reads the list of table again.
    void reloadIds(const QString& table);

    // The value of field in the row of table whose keyField equals key (the
    // lowest Id of several); "" when none matches or no file is open.
    QString LookupValue(const QString& table, const QString& field, const QString& keyField,
                        const QString& key);

    // The rows of table in key order.
    std::vector<BdtRow> rows(const QString& table);
    // A column of the row with key id ("" when there is no such row).
    QVariant value(const QString& table, qint64 id, const QString& column);
    // Inserts a row and returns its key; the table's identifier list is read again.
    qint64 insertRow(const QString& table, const BdtValues& values);
    // Writes columns of the row with key id; the identifier list is read again.
    void updateRow(const QString& table, qint64 id, const BdtValues& values);
    void deleteRow(const QString& table, qint64 id);
    // Inserts many rows into several tables in one transaction.
    void insertRows(const std::vector<std::pair<QString, BdtValues>>& rows);
    // Number of rows of table.
    int rowCount(const QString& table);

    ReportTextDb& db() { return m_db; }

private:
    qint64 insertOne(const QString& table, const BdtValues& values);
    void clearIds();

    ReportTextDb m_db;
    QString m_currentFile = QStringLiteral("< >");
    QStringList m_ids[4];
};

// The table of a placeholder letter ("g", "c", "v", "q"); empty for any other.
QString BdtTableOfKind(const QString& kind);
