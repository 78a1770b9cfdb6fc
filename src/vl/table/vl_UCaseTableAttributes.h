// vl_UCaseTableAttributes: making and renaming attributes from a case table, as the column
// header's name cells and the Table menu's items do.
#pragma once

#include "qel_CString.h"
#include "vl_UCommands.h"

#include <cstdint>
#include <functional>

class qel_CView;
class qel_MCommandOwner;
class vl_CTableContent;
class vl_CAttributeReference;
class vl_CCaseDataNode;

namespace vl_UCaseTableAttributes {

// The command that starts typing the value of a new attribute in the first case.
constexpr int32_t kBeginNewAttributeValueCommand = vl_UCommands::kBeginNewAttributeValue;

// Makes a collection for a table that shows none: a new collection box on the page of the
// document the view belongs to (not selected), which becomes the table's source; both are
// undoable commands of target, and the drop sound plays. Answers the table's node, now
// showing the collection, or null (nothing made) when the view is in no document page.
vl_CCaseDataNode* CreateCollectionForTable(const qel_CView& view, qel_MCommandOwner* target,
                                           vl_CTableContent& content);

// What makes the collection when the node shows none; null or empty: none is made.
using FMakeCollection = std::function<vl_CCaseDataNode*()>;

// Makes an attribute named name in the node's collection, before position (at the end when
// position is unbound or names one of the program's own attributes), as one undoable step
// of target. The name is checked first (vl_UAttributeNames::ValidateNewAttributeName, whose
// alerts show as stop and note alerts and which may clean the name): a refused name makes
// nothing. A node that shows no collection yet (it is not connected to cases) first gets one
// from makeCollection, in the same step; without one, nothing is made. With selectAfter the
// command 7170 is posted, so that typing goes on in the new attribute's column. Answers
// whether the attribute was made.
bool CreateNamedAttribute(qel_MCommandOwner* target, vl_CCaseDataNode* node, const qel_CString& name,
                          bool selectAfter, const vl_CAttributeReference& position,
                          const FMakeCollection& makeCollection = {});
// Renames the attribute to newName, checked as above (its own name does not count) as one
// undoable step of target. A refused name, a name that is the current one once cleaned, or
// one another attribute has (alert 21508) runs nothing. Answers whether it was renamed.
bool RenameAttribute(qel_MCommandOwner* target, vl_CCaseDataNode* node, const vl_CAttributeReference& attribute,
                     const qel_CString& newName);
// Ask for the name first, under the title "New Attribute" or "Rename Attribute" (string
// list 1344, items 6 and 7; at most 63 characters; the rename filled with the current
// name); a cancelled question makes nothing.
bool AskNameAndCreateAttribute(qel_MCommandOwner* target, vl_CCaseDataNode* node, bool selectAfter,
                               const vl_CAttributeReference& position, const FMakeCollection& makeCollection = {});
bool AskNameAndRenameAttribute(qel_MCommandOwner* target, vl_CCaseDataNode* node,
                               const vl_CAttributeReference& attribute);

} // namespace vl_UCaseTableAttributes
