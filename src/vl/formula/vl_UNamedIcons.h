// vl_UNamedIcons: the program's built-in icons that formulas name (goldBallIcon, die1Icon...)
// and the icon values they evaluate to.
#pragma once

#include "qel_CString.h"
#include "qel_FourCharCode.h"

#include <cstdint>
#include <string_view>
#include <vector>

class vl_CDataElement;

// Each named icon has a fixed internal name (what documents store), a display name (string
// list 1280, the internal name where the list is silent) and the id of its icon. Main thread.
namespace vl_UNamedIcons {

// The string list of the display names.
inline constexpr int16_t kDisplayNamesList = 1280;
// The handler code of icon values: the cell owns a heap qel_CIcon.
inline constexpr qel_FourCC kIconHandlerCode = qel_FourChar("IcnP");

// With internal, an exact (case-sensitive) match of an internal name; otherwise a display
// name, ignoring case. False, id untouched, when no icon has the name.
bool FindIconByName(std::string_view name, bool internal, int32_t& id);
// The display name of every named icon, in the table's order.
std::vector<qel_CString> GetDisplayNames();
// The internal or display name of the icon; empty for an id no name has.
qel_CString GetIconName(int32_t id, bool internal);
// The icon as an external object of kind 'IcnP' that owns a heap copy of it. An icon whose
// art cannot be loaded is the default icon (128). False, value left empty, when no handler
// for 'IcnP' is registered or not even the default icon loads.
bool MakeIconValue(int32_t id, vl_CDataElement& value);

} // namespace vl_UNamedIcons
