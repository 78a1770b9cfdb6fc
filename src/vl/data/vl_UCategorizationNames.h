// vl_UCategorizationNames: the rules for the names of categorizations (category sets).
#pragma once

#include "qel_CString.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

#include <cstdint>

class vl_CCaseDataNode;
class vl_CCategorizationList;
class vl_MNameAlerts;

namespace vl_UCategorizationNames {

// The text resources of the alerts.
constexpr int32_t kNotUniqueAlert = vl_UResourceIDs::kNotUniqueText;     // "Category names must be unique..."
constexpr int32_t kIllegalNameAlert = 21531;   // "Category set names begin with a letter..."
constexpr int32_t kNameTooLongAlert = 21532;   // "...must be less than 64 characters..."
constexpr int32_t kCharsRemovedAlert = 21533;  // "...Invalid characters have been removed."
// The longest name, in characters.
constexpr int32_t kMaxNameLength = 63;

// The commands of the category set menus: the table's context menu, then the attribute's
// popup; the collection's categorizations follow from kFirstSetCommand in list order.
constexpr int32_t kDeleteSetCommand = vl_UCommands::kDeleteSet;
constexpr int32_t kNoSetCommand = vl_UCommands::kNoSet;
constexpr int32_t kGenerateSetCommand = vl_UCommands::kGenerateSet;
constexpr int32_t kDefineSetCommand = vl_UCommands::kDefineSet;
constexpr int32_t kFirstSetCommand = vl_UCommands::kFirstSet;

// Keeps letters and "_" anywhere and digits once something is kept, drops every other
// character, and stops at 63 characters. True when something is left.
bool MakeCategorizationName(qel_CString& name);
// MakeCategorizationName, telling the user: alert 21531 and false when nothing is left;
// alert 21532 when the name was cut to 63 characters, 21533 when characters were dropped
// otherwise. The name holds the result.
bool ValidateCategorizationName(qel_CString& name, vl_MNameAlerts& alerts);
// What a name typed in the category table must pass: ValidateCategorizationName, and no
// categorization of the list may have the corrected name (alert 21507 otherwise).
bool AcceptCategorizationName(const vl_CCategorizationList& list, qel_CString& name, vl_MNameAlerts& alerts);
// "<attribute name>_Set", then "<attribute name>_Set1", "_Set2", ...: the first that no
// categorization of the list has. The template is item 5 of string list 1090.
void MakeUniqueCategorizationName(const qel_CString& attributeName, const vl_CCategorizationList& list,
                                  qel_CString& name);
// The count of the list and the name of its index-th entry in id order; the name is left
// as it was for an index outside the list.
int32_t GetCategorizationCount(const vl_CCategorizationList& list);
void GetCategorizationNameAt(const vl_CCategorizationList& list, int32_t index, qel_CString& name);

} // namespace vl_UCategorizationNames
