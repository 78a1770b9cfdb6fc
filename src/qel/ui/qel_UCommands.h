// qel_UCommands: the framework's command numbers (file, edit, text, object and window
// commands), each declared once here; the menus' resources and every handler name them by
// these. scripts/check-commands refuses a number declared twice or written as a number
// elsewhere; a second name for the same meaning is an alias of the first.
#pragma once

#include <cstdint>

namespace qel_UCommands {

inline constexpr int32_t kAbout = 1;
inline constexpr int32_t kNew = 2;
inline constexpr int32_t kOpen = 3;
inline constexpr int32_t kClose = 4;
inline constexpr int32_t kSave = 5;
inline constexpr int32_t kSaveAs = 6;
inline constexpr int32_t kRevert = 7;
inline constexpr int32_t kPageSetup = 8;
inline constexpr int32_t kPrint = 9;
inline constexpr int32_t kQuit = 10;
inline constexpr int32_t kUndo = 11;
inline constexpr int32_t kCut = 12;
inline constexpr int32_t kCopy = 13;
inline constexpr int32_t kPaste = 14;
inline constexpr int32_t kClear = 15;
inline constexpr int32_t kSelectAll = 16;
inline constexpr int32_t kPreferences = 27;
inline constexpr int32_t kTextFontMenu = 250;
inline constexpr int32_t kTextSizeMenu = 251;
inline constexpr int32_t kTextStyleMenu = 252;
inline constexpr int32_t kTextPlain = 401;
inline constexpr int32_t kTextBold = 402;
inline constexpr int32_t kTextItalic = 403;
inline constexpr int32_t kTextUnderline = 404;
inline constexpr int32_t kRedo = 2536;
inline constexpr int32_t kDuplicateObject = 2537;
inline constexpr int32_t kDeleteObject = 2538;
inline constexpr int32_t kBeginTextEditing = 2539;
inline constexpr int32_t kCancelTextEditing = 2540;
inline constexpr int32_t kFinishTextEditing = 2541;
inline constexpr int32_t kShowTextPalette = 2543;
inline constexpr int32_t kCopyAsPicture = 2544;
inline constexpr int32_t kViewInWindow = 2576;
inline constexpr int32_t kAlignLeft = 2587;
inline constexpr int32_t kAlignCenter = 2588;
inline constexpr int32_t kAlignRight = 2589;
inline constexpr int32_t kPrintPreview = 2599;
inline constexpr int32_t kCopyURL = 2606;
inline constexpr int32_t kFirstFontSize = 2792;
inline constexpr int32_t kFirstFont = 2920;
inline constexpr int32_t kLastFont = 3943;
inline constexpr int32_t kFitPictureSize = 4840;
inline constexpr int32_t kFirstWindow = 20000;
inline constexpr int32_t kLastWindow = 20999;

} // namespace qel_UCommands
