// vl_UFormulaClipboard: the formula editor's Copy and Paste through the system clipboard,
// with the formula text as the exchange form.
#pragma once

// On the engine's current expression (the caller makes it current). Main thread only.
namespace vl_UFormulaClipboard {

// The engine copies its selection (command 8705); when that leaves a copy, its formula
// text goes on the clipboard as the formula format ('NuCl'). Nothing when nothing is
// selected. Clipboard failures pass to the caller.
void CopyFormulaToClipboard();
// The clipboard's formula text becomes the engine's copy and is pasted (command 8706).
// False when the clipboard holds no formula text (the caller may paste plain text then);
// a formula text that does not read empties the engine's copy and pastes nothing.
bool PasteFormulaFromClipboard();

} // namespace vl_UFormulaClipboard
