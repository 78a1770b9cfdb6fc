// qel_UMFSClipboard: the clipboard formats of styled math text and of formula text.
#pragma once

#include "qel_FourCharCode.h"

#include <string>
#include <string_view>

namespace qel_UMFSClipboard {

// Styled math text in its encoded form ('gMFS', carried as application/x-quarlo-gMFS),
// always offered with the plain text ('Qtxt').
inline constexpr qel_FourCC kMFSFormat = qel_FourChar("gMFS");
// The formula editor's text form of a copied expression, without a terminating NUL
// ('NuCl', carried as application/x-quarlo-NuCl).
inline constexpr qel_FourCC kFormulaFormat = qel_FourChar("NuCl");

// The format codes and the MIME types they travel as.
qel_FourCC GetMFSClipboardFormat();
qel_FourCC GetFormulaClipboardFormat();
std::string GetMFSClipboardMimeType();
std::string GetFormulaClipboardMimeType();

// Puts each form that is not empty on the clipboard in one transfer: the encoded form
// under the styled format, the plain form under 'Qtxt'.
void WriteMFSClipboard(std::string_view encoded, std::string_view plain);
// The styled form when the clipboard holds it (and then nothing else), else the plain
// text. Answers false when it holds neither.
bool ReadMFSClipboard(std::string& encoded, std::string& plain);
// Whether the clipboard holds 'Qtxt' or the styled format.
bool ClipboardHasMFSData();

// The formula editor's clipboard side: whether it can paste (its format, else plain
// text) and the copy of its text form (nothing for an empty text).
bool CanPasteFormula();
void CopyFormulaToClipboard(std::string_view formulaText);
// The formula text on the clipboard; false when there is none.
bool ReadFormulaClipboard(std::string& formulaText);

} // namespace qel_UMFSClipboard
