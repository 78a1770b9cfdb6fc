// vl_UAttributeNameColumn: what the tables whose first column names attributes (and ends
// in a "<new>" row) share: the check of a name typed into that column and its width.
#pragma once

#include <string>

class vl_CAttributeReference;
class vl_MAttributeOwner;
class vl_MNameAlerts;

// Main thread only (names compare in the user's collation; widths are measured).
namespace vl_UAttributeNameColumn {

// The string list and item of the "<new>" row's text.
constexpr short kNewRowTextList = 1088;
constexpr int kNewRowTextItem = 11;

// Whether the attribute named by renamed may take the name typed for it, in the node
// whose attributes the table shows: the data model's check of the name text runs first
// (it shows its own alerts, and makes the name legal in place); then a name another
// attribute of the node has already, found deep, is refused with the note alert 21508
// ("Attribute names must be unique.\nTry a different name."). The attribute's own name is
// accepted.
bool ValidateAttributeRename(vl_MNameAlerts& alerts, const vl_MAttributeOwner& node,
                             const vl_CAttributeReference& renamed, std::string& name);

// The column's width: the largest of the minimum, the "<new>" text in the default font
// plus 8, and the text in the default drawing style's text style plus 8. Throws
// qel_XPlatformError -192 when the "<new>" text is missing.
double GetAttributeNameColumnWidth(double minimum, const std::string& text);

} // namespace vl_UAttributeNameColumn
