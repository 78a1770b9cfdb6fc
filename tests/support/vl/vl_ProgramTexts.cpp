#include "vl_ProgramTexts.h"

#include "qel_CResourceFile.h"

#include "quarlo_Resources.h"

#include <map>
#include <vector>

namespace vl_TestSupport {

namespace {

// The program's resources, installed just long enough to take the file's address: the
// registration routine keeps the file in static storage for the whole run.
const qel_CResourceFile& ProgramResources()
{
    static const qel_CResourceFile* const file = [] {
        const qel_CResourceFile* const previous = qel_CResourceFile::Install(nullptr);
        quarlo_RegisterResources();
        const qel_CResourceFile* const program = &qel_CResourceFile::Get();
        qel_CResourceFile::Install(previous);
        return program;
    }();
    return *file;
}

} // namespace

std::span<const std::string_view> ProgramStringList(int16_t id)
{
    static std::map<int16_t, std::vector<std::string_view>> lists;
    const auto found = lists.find(id);
    if (found != lists.end())
        return found->second;
    std::vector<std::string_view>& items = lists[id];
    for (int32_t i = 0;; ++i) {
        const std::optional<std::string_view> item = ProgramResources().FindStringListItem(id, i);
        if (!item)
            break;
        items.push_back(*item);
    }
    return items;
}

std::optional<std::string_view> ProgramText(int32_t id)
{
    return ProgramResources().FindText(id);
}

} // namespace vl_TestSupport
