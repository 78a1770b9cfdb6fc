// DrawAboutBoxText: the about box's note, a styled math text kept as a text resource.
#pragma once

#include <cstdint>

class qel_CGraphicsContext;

// The text resource that holds the note, in the styled math text's encoded form.
inline constexpr int32_t kAboutBoxTextID = 19456;

// Draws the note with its top-left corner at (310, 15) of the context, wrapped at 180
// units, in the default text font at the default text size (11) in black. Nothing when the
// resource is missing or holds no text; damaged text draws as much as could be read.
// Main thread.
void DrawAboutBoxText(qel_CGraphicsContext& context);
