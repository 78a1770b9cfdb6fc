// vl_UHelpLinks: which links the program opens, and where help and sample documents live.
#pragma once

#include <optional>
#include <string>

namespace vl_UHelpLinks {

// Whether a link may go to the desktop: only an http, https or mailto URL (scheme in any
// case). Anything else, file: included, is refused; files open through ResolveHelpFile.
bool IsOpenableURL(const std::string& link);

// The file a help link names inside the help folder: link is a path relative to
// helpFolder (an absolute path, without a trailing slash), with '/' between its parts. No
// answer for an empty link, an absolute one, a part that is "..", or a NUL byte: a link
// never leaves the help folder. Whether the file exists is the caller's question.
std::optional<std::string> ResolveHelpFile(const std::string& helpFolder, const std::string& link);

} // namespace vl_UHelpLinks
