// vl_UCommandTexts: the undo and redo texts of commands that name what they act on.
#pragma once

#include "qel_CString.h"

#include <cstdint>

class qel_CCommand;

namespace vl_UCommandTexts {

// The command's undo and redo texts: the items of the string list (indexes from 0), each
// with <1> replaced by the name; a missing item gives an empty text.
void SetNamedTexts(qel_CCommand& command, int16_t listId, int32_t undoIndex, int32_t redoIndex,
                   const qel_CString& name);

} // namespace vl_UCommandTexts
