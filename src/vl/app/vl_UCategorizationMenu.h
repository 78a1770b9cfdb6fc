// vl_UCategorizationMenu: the category set popup of an attribute.
#pragma once

class qel_CMenu;
class vl_CCaseDataNode;

namespace vl_UCategorizationMenu {

// Empties the menu and fills it with the choices of an attribute's category set popup:
// "None", "Generate From Values" (enabled only when the node has cases), "Define New
// Category Set...", then, when the node's collection has categorizations, a separator and
// their names in list order (texts from string list 1090).
// The commands are those of vl_UCategorizationNames.
void BuildCategorizationMenu(const vl_CCaseDataNode& node, qel_CMenu& menu);

} // namespace vl_UCategorizationMenu
