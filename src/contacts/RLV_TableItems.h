#pragma once

// The entries that combo boxes and check lists of the contacts dialogs list
// from a table of the contacts (or places) database: each row's id and its
// Nombre, filtered by a name text and by a parent record, always keeping the
// records the control has selected or checked. The widgets that show them are
// filled by contacts/forms/RLV_DialogHelpers.h.
//
// Table and column names must be those of the two database formats
// (RLV_DatabaseFormat.h) and the table must have a Nombre column; any other
// name raises KestruneError before a statement is made. Texts are bound
// parameters: a name text matches as it stands, "%" and "_" included.

#include "model/KSTR_Records.h"
#include "platform/SqliteDb.h"

#include <QString>

#include <vector>

// -1, 0 or 1 by the upper-cased texts (ordinal comparison).
int CompareDataObjectsByName(const TDataObject& a, const TDataObject& b);

// Which rows of a table to list.
struct TableFilter {
    QString Table;    // e.g. "LugaresGeo"
    QString IdColumn; // the table's key, e.g. "IdLugarGeo"
    QString NameText; // rows whose Nombre contains it (ASCII letters in any case); empty: no name condition
    QString ParentColumn; // e.g. "Id_Pais"; empty: no parent condition
    int ParentId = -1;    // rows whose ParentColumn equals it; below 0: no parent condition
};

// The rows of a combo box, sorted by CompareDataObjectsByName (rows with equal
// names keep their table order). With a name or parent condition, the row
// keepId (when >= 0) is listed whether it matches or not, so that the
// selected record stays in the list.
std::vector<TDataObject> ReadComboItems(SqliteDb& db, const TableFilter& filter, int keepId);

// The rows of a check list: the rows that match the filter in table (key)
// order, then every row of checkedIds that is not among them, in key order.
// Rows are told apart by their ids, so a checked record stays listed and
// checked even when another record has the same name.
std::vector<TDataObject> ReadCheckListItems(SqliteDb& db, const TableFilter& filter,
                                            const std::vector<int>& checkedIds);
