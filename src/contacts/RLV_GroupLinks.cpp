/*
 * Turns each group operation into SQL on the link table that MemberKindTables gives for the kind,
 * so persons and events share the same code. The writing routines look up that table before they
 * open a transaction, and their changes count only once commit is reached. Replacing and emptying
 * share one delete, keyed by the item column or the group column.
 */
#include "contacts/RLV_GroupLinks.h"

#include "contacts/RLV_RecordAccess.h"
#include "contacts/RLV_Routines.h"
#include "contacts/RLV_TableItems.h"

#include <unordered_set>

namespace {

// Deletes the links whose column equals id; returns how many.
int deleteLinks(SqliteDb& db, const QString& table, const QString& column, int id)
{
    // Table and column names cannot be bound as SQL parameters, so they go into the text; only the
    // id is bound.
    db.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(table, column)).bind(1, id).run();
    return db.changes();
}

} // namespace

std::vector<TDataObject> ReadGroups(RecordKind groupKind)
{
    MemberKindTables(groupKind); // refuses a kind that is no group kind
    const RecordKindTables& groups = KindTables(groupKind);
    TableFilter all;
    all.Table = groups.Table;
    all.IdColumn = groups.IdColumn;
    return ReadCheckListItems(DM().ASQDataBase, all, {});
}

void ReplaceGroupMemberships(int itemId, const std::vector<int>& groupIds, RecordKind groupKind)
{
    const RecordKindTables& links = MemberKindTables(groupKind);
    SqliteDb& db = DM().ASQDataBase;
    OperationTransaction transaction(db);
    deleteLinks(db, links.MemberTable, links.MemberItemColumn, itemId);
    SqliteQuery insert =
        db.prepare(QStringLiteral("INSERT OR ABORT INTO %1 (%2, %3) VALUES (?1, ?2)")
                       .arg(links.MemberTable, links.MemberItemColumn, links.MemberGroupColumn));
    std::unordered_set<int> written;
    for (const int groupId : groupIds) {
        // insert().second is false for an id seen before: groups 4, 7, 4 write links to 4 and 7.
        if (!written.insert(groupId).second)
            continue;
        insert.bind(1, itemId).bind(2, groupId).run();
        insert.reset();
    }
    transaction.commit();
}

int AddItemsToGroup(const std::vector<int>& itemIds, int groupId, RecordKind groupKind)
{
    const RecordKindTables& links = MemberKindTables(groupKind);
    SqliteDb& db = DM().ASQDataBase;
    OperationTransaction transaction(db);
    // The existence test runs per row and sees links written earlier in this transaction, so an
    // item repeated in itemIds is skipped too.
    SqliteQuery insert =
        db.prepare(QStringLiteral("INSERT OR ABORT INTO %1 (%2, %3) SELECT ?1, ?2 WHERE NOT EXISTS "
                                  "(SELECT 1 FROM %1 WHERE %2 = ?1 AND %3 = ?2)")
                       .arg(links.MemberTable, links.MemberItemColumn, links.MemberGroupColumn));
    int written = 0;
    for (const int itemId : itemIds) {
        insert.bind(1, itemId).bind(2, groupId).run();
        // Adds 1 for a link written, 0 for one skipped: items 5, 5, 8 with 8 already a member
        // return 1.
        written += db.changes();
        insert.reset();
    }
    transaction.commit();
    return written;
}

int EmptyGroup(int groupId, RecordKind groupKind)
{
    const RecordKindTables& links = MemberKindTables(groupKind);
    SqliteDb& db = DM().ASQDataBase;
    OperationTransaction transaction(db);
    const int deleted = deleteLinks(db, links.MemberTable, links.MemberGroupColumn, groupId);
    transaction.commit();
    return deleted;
}
