// vl_UHelpLinks: what the Help items name, and keeping help files inside the help folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vl_UHelpLinks {

// The file a help link names inside the help folder: link is a path relative to
// helpFolder (an absolute path, without a trailing slash), with '/' between its parts. No
// answer for an empty link, an absolute one, a part that is "..", or a NUL byte: a link
// never leaves the help folder. Whether the file exists is the caller's question.
std::optional<std::string> ResolveHelpFile(const std::string& helpFolder, const std::string& link);

// The target of Help item k (0 tutorials, 1 help, 2 movies, 3 sample documents, 5 the
// resource centre, 6 updates, 8 troubleshooting, 9 support): item k + 3 of string list 448; in a target that begins with "http://" every "<1>" becomes the
// product identifier ("Quarlo_2.4_Linux"). Empty when the list has no such item.
std::string GetHelpItemTarget(int32_t item);

// What opening Help item k does, given the program's data folder: a target "/Help/..."
// names a file inside the data folder's Help folder (kFile, with its path, whether or not
// it exists); an http, https or mailto address is opened as it stands (kWeb); anything
// else is refused (kRefused: a file outside the Help folder, another scheme, no target).
struct SHelpTarget {
    enum EKind { kRefused, kFile, kWeb };
    EKind kind = kRefused;
    std::string text;
};
SHelpTarget ResolveHelpItem(const std::string& dataFolder, int32_t item);

} // namespace vl_UHelpLinks
