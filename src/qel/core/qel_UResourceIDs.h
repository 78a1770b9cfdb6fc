// qel_UResourceIDs: the resource ids that the framework and the component container share
// with the layers above, each declared once here (the engine's are in vl_UResourceIDs.h).
// A file refers to an id here by name, or under a local name defined from it
// (`constexpr int16_t kTableTexts = vl_UResourceIDs::kTableTextsList;`); an id that one file
// alone reads may be declared in that file. scripts/check-resources refuses an id of one
// kind declared with its number in two places.
#pragma once

#include <cstdint>

namespace qel_UResourceIDs {

// String lists (resources/strings/<id>.txt)
inline constexpr int16_t kUndoRedoList = 129;
inline constexpr int16_t kObjectNamesList = 132;
inline constexpr int16_t kEditItemsList = 136;

} // namespace qel_UResourceIDs
