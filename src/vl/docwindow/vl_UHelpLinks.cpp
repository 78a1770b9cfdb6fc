/*
 * Works out what a Help item opens, from its string list entry to a file path or a web address.
 * ResolveHelpItem fetches the target through GetHelpItemTarget, then sends "/Help/" targets
 * through ResolveHelpFile and tests the others as addresses. Nothing is opened here, and a refusal
 * is a result, not an exception.
 */
#include "vl_UHelpLinks.h"

#include "qel_UStringLists.h"
#include "qel_UURLOpening.h"
#include "vl_CAppInfo.h"
#include "vl_UResourceIDs.h"

namespace {
constexpr int16_t kFolderNames = vl_UResourceIDs::kFolderNamesList;
constexpr int32_t kFirstHelpItem = 3;
constexpr const char* kHelpPrefix = "/Help/";
} // namespace

std::optional<std::string> vl_UHelpLinks::ResolveHelpFile(const std::string& helpFolder, const std::string& link)
{
    if (link.empty() || link[0] == '/' || link[0] == '\\' || helpFolder.empty())
        return std::nullopt;
    std::string path = helpFolder;
    size_t start = 0;
    // Using <= lets a trailing slash yield one last empty part, which is skipped; the loop ends
    // because start becomes link.size() + 1. So "a//./b" gives helpFolder + "/a/b".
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
    // A link such as "./" adds no part and would name the folder itself, not a file.
    if (path == helpFolder)
        return std::nullopt;
    return path;
}

std::string vl_UHelpLinks::GetHelpItemTarget(int32_t item)
{
    std::string target = qel_CStringListItem(kFolderNames, kFirstHelpItem + item).GetString();
    if (target.rfind("http://", 0) == 0) {
        const std::string product = GetAppInfo().GetProductIdentifier();
        // Continues after the inserted identifier, so the loop ends even if that text contained
        // "<1>".
        for (size_t at = target.find("<1>"); at != std::string::npos; at = target.find("<1>", at + product.size()))
            target.replace(at, 3, product);
    }
    return target;
}

vl_UHelpLinks::SHelpTarget vl_UHelpLinks::ResolveHelpItem(const std::string& dataFolder, int32_t item)
{
    const std::string target = GetHelpItemTarget(item);
    const std::string prefix(kHelpPrefix);
    if (target.rfind(prefix, 0) == 0) {
        // The prefix is cut off because ResolveHelpFile refuses a leading slash; "/Help/" alone
        // leaves an empty link and is refused.
        if (std::optional<std::string> path = ResolveHelpFile(dataFolder + "/Help", target.substr(prefix.size())))
            return {SHelpTarget::kFile, *path};
        return {};
    }
    if (qel_UURLOpening::IsOpenableAddress(target))
        return {SHelpTarget::kWeb, target};
    return {};
}
