/*
 * Turns a TableFilter into a select of key and Nombre and reads the rows as TDataObject. Both
 * readers check the names first, then build the condition text along with its values and bind
 * these in the same order. A combo box gets one statement and a sort by name. A check list stays
 * in key order, and a second statement fetches the checked rows that the filter left out.
 */
#include "contacts/RLV_TableItems.h"

#include "contacts/RLV_DatabaseFormat.h"
#include "platform/KestruneError.h"

#include <QStringList>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

// True when column is a column of table in either database format.
bool isKnownColumn(const QString& table, const QString& column)
{
    for (const auto* tables : {&ContactsDbTables(), &PlacesDbTables()}) {
        if (ColumnNames(*tables, table).contains(column))
            return true;
    }
    return false;
}

// Names cannot be bound as parameters and go into the statement as text, so both readers call this
// before building it. The table is checked through its columns; ParentColumn must be known even
// when ParentId is below 0.
void checkIdentifiers(const TableFilter& filter)
{
    QStringList columns{filter.IdColumn, QStringLiteral("Nombre")};
    if (!filter.ParentColumn.isEmpty())
        columns << filter.ParentColumn;
    for (const QString& column : columns) {
        if (!isKnownColumn(filter.Table, column))
            throw KestruneError(QStringLiteral("No list can be read from %1.%2.").arg(filter.Table, column));
    }
}

// The filter's condition with its bound values (an empty text: none).
struct Condition {
    QString sql;
    QString pattern;   // bound first when not empty
    int parentId = -1; // bound next when hasParent
    bool hasParent = false;
};

// The parts stand in the order in which bindCondition binds their values, so change both together.
// A name text with ParentColumn Id_Pais and ParentId 3 gives "Nombre like ? escape '\' and Id_Pais
// = ?".
Condition conditionOf(const TableFilter& filter)
{
    Condition c;
    QStringList parts;
    if (!filter.NameText.isEmpty()) {
        parts << QStringLiteral("Nombre like ? escape '\\'");
        c.pattern = ContainsPattern(filter.NameText);
    }
    if (!filter.ParentColumn.isEmpty() && filter.ParentId >= 0) {
        parts << filter.ParentColumn + QStringLiteral(" = ?");
        c.parentId = filter.ParentId;
        c.hasParent = true;
    }
    c.sql = parts.join(QStringLiteral(" and "));
    return c;
}

// Binds the condition's values from parameter 1; returns the next number.
int bindCondition(SqliteQuery& query, const Condition& c)
{
    // Ends at 1 without conditions, 2 with one and 3 with both; ReadComboItems binds keepId to
    // that number.
    int next = 1;
    if (!c.pattern.isEmpty())
        query.bind(next++, c.pattern);
    if (c.hasParent)
        query.bind(next++, c.parentId);
    return next;
}

// Relies on the select listing the key first and Nombre second.
TDataObject rowObject(const SqliteQuery& query) { return TDataObject{query.getInt(0, -1), query.getText(1)}; }

// Sorts as SortList with CompareDataObjectsByName does, each text upper-cased
// once (upper-casing both texts at every comparison costs the length of the
// texts again and again: minutes for a name of a megabyte).
void sortByName(std::vector<TDataObject>& items)
{
    std::vector<std::pair<QString, size_t>> keys;
    keys.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        keys.emplace_back(items[i].Text.toUpper(), i);
    // Only the texts are compared; the stable sort leaves equal names in the order read, which the
    // select's "order by" makes key order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TDataObject> sorted;
    sorted.reserve(items.size());
    // Each index occurs once in keys, so no item is moved from twice.
    for (const auto& key : keys)
        sorted.push_back(std::move(items[key.second]));
    items = std::move(sorted);
}

} // namespace

int CompareDataObjectsByName(const TDataObject& a, const TDataObject& b)
{
    const int c = a.Text.toUpper().compare(b.Text.toUpper());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::vector<TDataObject> ReadComboItems(SqliteDb& db, const TableFilter& filter, int keepId)
{
    checkIdentifiers(filter);
    const Condition condition = conditionOf(filter);
    QString sql = QStringLiteral("select %1, Nombre from %2").arg(filter.IdColumn, filter.Table);
    // Without a condition every row is listed already, the kept one included.
    const bool keep = !condition.sql.isEmpty() && keepId >= 0;
    if (!condition.sql.isEmpty()) {
        // The brackets make keepId an alternative to the whole condition. As one statement tests
        // both, a kept row that also matches is listed once.
        sql += QStringLiteral(" where (") + condition.sql + QLatin1Char(')');
        if (keep)
            sql += QStringLiteral(" or %1 = ?").arg(filter.IdColumn);
    }
    sql += QStringLiteral(" order by %1").arg(filter.IdColumn);

    SqliteQuery query = db.prepare(sql);
    const int next = bindCondition(query, condition);
    if (keep)
        query.bind(next, keepId);
    std::vector<TDataObject> items;
    while (query.step())
        items.push_back(rowObject(query));
    sortByName(items);
    return items;
}

std::vector<TDataObject> ReadCheckListItems(SqliteDb& db, const TableFilter& filter,
                                            const std::vector<int>& checkedIds)
{
    checkIdentifiers(filter);
    const Condition condition = conditionOf(filter);
    QString sql = QStringLiteral("select %1, Nombre from %2").arg(filter.IdColumn, filter.Table);
    if (!condition.sql.isEmpty())
        sql += QStringLiteral(" where ") + condition.sql;
    sql += QStringLiteral(" order by %1").arg(filter.IdColumn);

    std::vector<TDataObject> items;
    std::set<int> listed;
    {
        SqliteQuery query = db.prepare(sql);
        bindCondition(query, condition);
        while (query.step()) {
            items.push_back(rowObject(query));
            listed.insert(items.back().Id);
        }
    }

    // The set drops repeated ids and sorts the rest: checked 9, 2, 9, 5 with 5 already listed
    // leaves 2, 9.
    std::set<int> missing;
    for (const int id : checkedIds) {
        if (!listed.count(id))
            missing.insert(id);
    }
    if (missing.empty())
        return items;
    SqliteQuery query = db.prepare(
        QStringLiteral("select %1, Nombre from %2 where %1 = ?").arg(filter.IdColumn, filter.Table));
    for (const int id : missing) {
        // SQLite accepts no new binding on a statement that has been stepped until it is reset.
        query.reset();
        query.bind(1, id);
        // A checked id that has no row in the table is left out without an error.
        if (query.step())
            items.push_back(rowObject(query));
    }
    return items;
}
