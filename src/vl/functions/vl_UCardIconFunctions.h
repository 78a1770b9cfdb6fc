// vl_UCardIconFunctions: "cardIcon", which turns a card number into the picture of a
// playing card for the formula of an image attribute.
#pragma once

#include "vl_CDataElement.h"
#include "vl_UNamedIcons.h"
#include "qel_FourCharCode.h"

#include <cstdint>

namespace vl_UCardIconFunctions {

// The handler code of icon values, shared with the named icons.
inline constexpr qel_FourCC kIconHandlerCode = vl_UNamedIcons::kIconHandlerCode;
// The icon resource of the first card (the ace of the first suit); the deck is 52 icons.
inline constexpr int32_t kFirstCardIcon = 400;

// cardIcon(card [, suit]), 1 to 2 arguments: the icon of card 1 to 13 of suit 1 to 4
// (resource 386 + 13 suit + card), as an external object of kind 'IcnP' that owns a heap
// copy of the icon. Without suit, card counts 1 to 52 through the deck. The first missing
// argument is the result; a non-number gives "#Type(s) incompatible#", a fraction or a card
// or suit out of range "#Domain error#". An icon that cannot be loaded, or no handler
// registered for 'IcnP', gives "#Evaluation error#". Main thread only.
vl_SStackElement CardIcon(const vl_SStackElement* args, int32_t count);

} // namespace vl_UCardIconFunctions
