/*
 * Keeps the creators of tests in a map sorted by kind and then menu index, so that the entries of
 * one kind lie side by side in menu order. A test is made either directly by its key or by
 * comparing menu names along the kind's entries, and the same walk yields the list of names for a
 * menu.
 */
#include "vl_CStatTestRegistry.h"

#include "qel_UStringLists.h"
#include "vl_CStatTest.h"

#include <map>
#include <utility>

namespace {

constexpr int16_t kTestMenuNamesList = 846;

} // namespace

struct vl_CStatTestRegistry::SImpl {
    // Ordered by kind, then menu index.
    std::map<std::pair<int32_t, int32_t>, Creator> creators;
};

vl_CStatTestRegistry::vl_CStatTestRegistry() : mImpl(std::make_unique<SImpl>()) {}

vl_CStatTestRegistry::~vl_CStatTestRegistry() = default;

vl_CStatTestRegistry& vl_CStatTestRegistry::Instance()
{
    static vl_CStatTestRegistry registry;
    return registry;
}

void vl_CStatTestRegistry::Register(int32_t kind, int32_t menuIndex, Creator creator)
{
    // emplace leaves an existing entry as it is, which is what makes the first registration win.
    if (creator != nullptr)
        mImpl->creators.emplace(std::make_pair(kind, menuIndex), creator);
}

std::unique_ptr<vl_CStatTest> vl_CStatTestRegistry::MakeTest(int32_t kind, int32_t menuIndex,
                                                             vl_MGlobalValueScope* scope) const
{
    const auto it = mImpl->creators.find({kind, menuIndex});
    return it == mImpl->creators.end() ? nullptr : it->second(scope);
}

qel_CString vl_CStatTestRegistry::GetMenuName(int32_t menuIndex)
{
    qel_CString name;
    qel_CStringListReader reader = OpenStringListReader(kTestMenuNamesList);
    TryReadStringListItem(reader, menuIndex, name);
    return name;
}

std::unique_ptr<vl_CStatTest> vl_CStatTestRegistry::MakeTestByName(const qel_CString& name, int32_t kind,
                                                                   vl_MGlobalValueScope* scope) const
{
    // An empty name stands for a separator in GetMenuNames and would otherwise match an entry that
    // has no menu name.
    if (name.empty())
        return nullptr;
    // Starting at index 0 passes over the empty test at -1, and the walk ends at the first entry
    // of another kind.
    for (auto it = mImpl->creators.lower_bound({kind, 0}); it != mImpl->creators.end() && it->first.first == kind;
         ++it) {
        if (GetMenuName(it->first.second) == name)
            return it->second(scope);
    }
    return nullptr;
}

void vl_CStatTestRegistry::GetMenuNames(int32_t kind, std::vector<qel_CString>& names) const
{
    names.clear();
    bool first = true;
    int32_t previous = 0;
    for (auto it = mImpl->creators.lower_bound({kind, 0}); it != mImpl->creators.end() && it->first.first == kind;
         ++it) {
        const int32_t index = it->first.second;
        const qel_CString name = GetMenuName(index);
        // A nameless entry does not update previous, so it opens a gap just as an unused index
        // does.
        if (name.empty())
            continue;
        // Indexes 0, 1 and 3 give two names, an empty one and the third name. The test of first
        // keeps a separator from leading the list when the lowest index is not 0.
        if (!first && index != previous + 1)
            names.emplace_back();
        names.push_back(name);
        first = false;
        previous = index;
    }
}
