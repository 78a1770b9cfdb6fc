// vl_UCaseClipboard: the clipboard forms of cases: 'DCol' (the cases themselves) and
// 'Qtxt' (case text), as the bytes the clipboard carries, and pasting text as cases.
#pragma once

#include "qel_FourCharCode.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class qel_CIndexSet;
class vl_CCollection;
class vl_CCollectionCases;
class vl_CImportResults;

namespace vl_UCaseClipboard {

inline constexpr qel_FourCC kCasesFormat = qel_FourChar("DCol");
inline constexpr qel_FourCC kTextFormat = qel_FourChar("Qtxt");
inline constexpr qel_FourCC kCollectionFormat = qel_FourChar("DCOb");
inline constexpr qel_FourCC kAttributesFormat = qel_FourChar("DCsa");

// 'DCol': the selected cases of the collection with all its attributes (their formats and
// units included), as a case store in the layered object format. Empty for no selection.
std::string MakeCasesData(const vl_CCollection& collection, const qel_CIndexSet& selection);
// Reads 'DCol' bytes; throws the stream errors of a malformed item (qel_XFormatError,
// qel_XUnderflowError), never reading past the item.
std::unique_ptr<vl_CCollectionCases> ReadCasesData(std::string_view bytes);
// 'Qtxt': the selected cases as text (CR line ends, no header). Empty for no selection.
std::string MakeCaseText(const vl_CCollection& collection, const qel_CIndexSet& selection);
// Parses pasted text with the registered parsers into the results; throws
// qel_XFormatError for text that is not plain text.
void ParseCaseText(std::string_view bytes, vl_CImportResults& results);

// Through the installed clipboard (qel_MClipboardService, which throws without one):
// whether it holds the format; the format's bytes (empty when missing or empty); and
// replacing its contents by the formats given, leaving out those without bytes.
bool ClipboardHas(qel_FourCC code);
std::string ReadClipboard(qel_FourCC code);
void PutOnClipboard(const std::vector<std::pair<qel_FourCC, std::string>>& formats);

} // namespace vl_UCaseClipboard
