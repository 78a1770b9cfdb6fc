#include "vl_UHelpLinks.h"

#include <cctype>

namespace {
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

bool vl_UHelpLinks::IsOpenableURL(const std::string& link)
{
    const size_t colon = link.find(':');
    if (colon == std::string::npos)
        return false;
    // A link is handed to the desktop as it stands: a line end or NUL inside it could
    // smuggle a second request past the check.
    for (const char c : link) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    }
    const std::string scheme = Lower(link.substr(0, colon));
    if (scheme == "mailto")
        return colon + 1 < link.size();
    return (scheme == "http" || scheme == "https") && link.compare(colon, 3, "://") == 0 && colon + 3 < link.size();
}

std::optional<std::string> vl_UHelpLinks::ResolveHelpFile(const std::string& helpFolder, const std::string& link)
{
    if (link.empty() || link[0] == '/' || link[0] == '\\' || helpFolder.empty())
        return std::nullopt;
    std::string path = helpFolder;
    size_t start = 0;
    while (start <= link.size()) {
        size_t end = link.find('/', start);
        if (end == std::string::npos)
            end = link.size();
        const std::string part = link.substr(start, end - start);
        // A backslash is a separator to some readers of the path: treat it as one here
        // too, so "..\\" cannot climb out either.
        if (part == ".." || part.find('\0') != std::string::npos || part.find('\\') != std::string::npos)
            return std::nullopt;
        if (!part.empty() && part != ".")
            path += "/" + part;
        start = end + 1;
    }
    if (path == helpFolder)
        return std::nullopt;
    return path;
}
