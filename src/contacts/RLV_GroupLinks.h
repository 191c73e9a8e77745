#pragma once

// The links between persons or events and their groups (GrupoIdPersona,
// GrupoIdEvento), as the group dialogs change them: the groups of one item
// replaced at once, a list of items added to a group, a group emptied.
// Every routine works on DM()'s open contacts database and runs as one
// operation (OperationTransaction): a failure leaves the links as they were
// and propagates (KestruneError).
//
// groupKind is PersonGroups (links of persons) or EventGroups (links of
// events); any other kind is refused.

#include "contacts/RLV_RecordKinds.h"
#include "model/KSTR_Records.h"

#include <vector>

// Every group of the kind (id and name), in table order.
std::vector<TDataObject> ReadGroups(RecordKind groupKind);

// Makes the person or event itemId belong to exactly the groups groupIds:
// its links are deleted, then one link per group is written in the order
// given (a group given twice gets one link).
void ReplaceGroupMemberships(int itemId, const std::vector<int>& groupIds, RecordKind groupKind);

// Adds every person or event of itemIds, in that order, to the group
// groupId. An item that belongs to the group already keeps its one link (no
// second link is written, so the group's member count stays right). Returns
// the number of links written.
int AddItemsToGroup(const std::vector<int>& itemIds, int groupId, RecordKind groupKind);

// Deletes every link of the group groupId; the group itself stays. Returns
// the number of links deleted.
int EmptyGroup(int groupId, RecordKind groupKind);
