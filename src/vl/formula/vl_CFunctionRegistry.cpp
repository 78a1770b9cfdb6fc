// vl_CFunctionRegistry: entries, name lookups and the resource-backed descriptions.
#include "vl_CFunctionRegistry.h"

#include "qel_CTextResource.h"
#include "qel_UStringLists.h"
#include "qel_UTextUtilities.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// --- Descriptions

bool vl_CFunctionRegistrationInfo::MatchesName(std::string_view text) const
{
    // Built on the virtual GetName, so a derived description only has to supply its name to be
    // matched.
    qel_CString name;
    GetName(name);
    return std::string_view(name) == text;
}

bool vl_CFunctionRegistrationInfo::MatchesDisplayName(std::string_view text) const
{
    qel_CString name;
    GetDisplayName(name);
    return qel_UTextUtilities::StringEqualNoCase(name, text);
}

// Keeps only the resource numbers; each text is fetched when it is asked for, so registering a
// function reads no resource.
vl_CResourceFunctionRegInfo::vl_CResourceFunctionRegInfo(std::string_view name, int16_t nameList,
                                                         int16_t nameNumber, int16_t helpId, int16_t categoryList,
                                                         int16_t category, int16_t groupList, int16_t group)
    : mName(name), mNameList(nameList), mHelpId(helpId), mCategoryList(categoryList), mGroupList(groupList),
      mNameNumber(nameNumber), mCategory(category), mGroup(group)
{
}

void vl_CResourceFunctionRegInfo::GetName(qel_CString& name) const { name = mName; }

void vl_CResourceFunctionRegInfo::GetDisplayName(qel_CString& name) const
{
    name = qel_CStringListItem(mNameList, mNameNumber).GetString();
}

void vl_CResourceFunctionRegInfo::GetCategoryName(qel_CString& name) const
{
    // Only negative numbers mean none: 0 is passed on to the list, unlike the help number, where 0
    // means no text.
    name = mCategory < 0 ? qel_CString() : qel_CStringListItem(mCategoryList, mCategory).GetString();
}

void vl_CResourceFunctionRegInfo::GetGroupName(qel_CString& name) const
{
    name = mGroup < 0 ? qel_CString() : qel_CStringListItem(mGroupList, mGroup).GetString();
}

void vl_CResourceFunctionRegInfo::GetHelpText(qel_CString& text) const
{
    text = mHelpId == 0 ? qel_CString() : qel_CTextResource(mHelpId).GetText();
}

// Category and group are items of the same list, so their numbers share one numbering.
vl_CStdResourceFunctionRegInfo::vl_CStdResourceFunctionRegInfo(std::string_view name, int16_t nameNumber,
                                                               int16_t helpId, int16_t category, int16_t group)
    : vl_CResourceFunctionRegInfo(name, kFunctionNameList, nameNumber, helpId, kFunctionCategoryList, category,
                                  kFunctionCategoryList, group)
{
}

vl_CBuiltinFunctionRegInfo::vl_CBuiltinFunctionRegInfo(std::string_view name, int16_t nameNumber, int16_t helpId,
                                                       int16_t category, int16_t group)
    : vl_CResourceFunctionRegInfo(name, kBuiltinNameList, nameNumber, helpId, kFunctionCategoryList, category,
                                  kFunctionCategoryList, group)
{
}

// --- Registry

struct vl_CFunctionRegistry::SImpl {
    // Both are held by pointer, so growth of the vector moves only the pointers and objects
    // already handed out stay where they are. Either may be null: an entry without info is skipped
    // by name lookups, one without creator has no function object.
    struct SEntry {
        std::unique_ptr<vl_CFunctionRegistrationInfo> info;
        std::unique_ptr<vl_CFunctionCreator> creator;
    };
    std::vector<SEntry> entries;
    // The 100 is a starting bucket count, not a limit.
    std::unordered_map<std::string, int32_t> nameIndex = std::unordered_map<std::string, int32_t>(100);
    // While this is false, Add leaves the index alone and the first lookup collects all names at
    // once.
    bool nameIndexBuilt = false;

    // The bounds check behind the accessors that take an index: with 3 entries, 0 to 2 give an
    // entry, -1 and 3 give null. The pointer leads into the vector, so it must not be kept across
    // an Add.
    const SEntry* At(int32_t index) const
    {
        return index >= 0 && index < static_cast<int32_t>(entries.size()) ? &entries[static_cast<size_t>(index)]
                                                                            : nullptr;
    }
};

vl_CFunctionRegistry& vl_CFunctionRegistry::Instance()
{
    static vl_CFunctionRegistry registry;
    return registry;
}

vl_CFunctionRegistry::vl_CFunctionRegistry() : mImpl(std::make_unique<SImpl>()) {}

// Defined here because deleting the SImpl needs its complete type.
vl_CFunctionRegistry::~vl_CFunctionRegistry() = default;

int32_t vl_CFunctionRegistry::Add(std::unique_ptr<vl_CFunctionRegistrationInfo> info,
                                  std::unique_ptr<vl_CFunctionCreator> creator)
{
    // The name goes into the index before the table changes, so that a failed insertion
    // leaves both as they were.
    int32_t* indexSlot = nullptr;
    if (mImpl->nameIndexBuilt && info) {
        qel_CString name;
        info->GetName(name);
        // An existing name keeps its old index for now, and a new one gets -1, which FindFunction
        // reports just like a missing name; a failing push_back therefore changes no answer. The
        // pointer stays valid because unordered_map elements do not move.
        indexSlot = &mImpl->nameIndex.try_emplace(name, -1).first->second;
    }
    const auto index = static_cast<int32_t>(mImpl->entries.size());
    mImpl->entries.push_back({std::move(info), std::move(creator)});
    // From here on the name leads to the new entry: a name held at 4 and added again as 9 now
    // answers 9.
    if (indexSlot)
        *indexSlot = index;
    return index;
}

void vl_CFunctionRegistry::BuildNameIndex()
{
    mImpl->nameIndex.clear();
    for (size_t i = 0; i < mImpl->entries.size(); ++i) {
        if (const auto& info = mImpl->entries[i].info) {
            qel_CString name;
            info->GetName(name);
            // Assignment in ascending order lets the last of several equal names win, the same
            // result as Add gives.
            mImpl->nameIndex[name] = static_cast<int32_t>(i);
        }
    }
    // Set last, so that a build ended by an exception is started afresh by the next lookup.
    mImpl->nameIndexBuilt = true;
}

int32_t vl_CFunctionRegistry::FindFunction(std::string_view name, int32_t kind)
{
    if (!mImpl->nameIndexBuilt)
        BuildNameIndex();
    if (kind == 0) {
        const auto found = mImpl->nameIndex.find(std::string(name));
        return found == mImpl->nameIndex.end() ? -1 : found->second;
    }
    if (kind == 1) {
        // Equality here depends on collation, which a hash of the bytes cannot follow, hence the
        // scan. The first match wins, the reverse of kind 0: with the same names at 2 and 7, kind
        // 1 answers 2 and kind 0 answers 7.
        for (size_t i = 0; i < mImpl->entries.size(); ++i) {
            const auto& info = mImpl->entries[i].info;
            if (info && info->MatchesDisplayName(name))
                return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void vl_CFunctionRegistry::GetFunctionName(int32_t index, int32_t kind, qel_CString& name) const
{
    // Cleared first, so a bad index, an entry without info or another kind leaves no old text with
    // the caller.
    name.clear();
    const SImpl::SEntry* entry = mImpl->At(index);
    if (!entry || !entry->info)
        return;
    if (kind == 0)
        entry->info->GetName(name);
    else if (kind == 1)
        entry->info->GetDisplayName(name);
}

vl_CFunctionCreator* vl_CFunctionRegistry::GetCreator(int32_t index) const
{
    const SImpl::SEntry* entry = mImpl->At(index);
    return entry ? entry->creator.get() : nullptr;
}

vl_CFormulaFunction* vl_CFunctionRegistry::GetPrototype(int32_t index) const
{
    // Null covers both an operator and an index out of range; callers that must tell them apart
    // can compare the index with GetEntryCount.
    const vl_CFunctionCreator* creator = GetCreator(index);
    return creator ? &creator->GetPrototype() : nullptr;
}

std::unique_ptr<vl_CFormulaFunction> vl_CFunctionRegistry::CreateFunction(int32_t index) const
{
    const vl_CFunctionCreator* creator = GetCreator(index);
    return creator ? creator->Create() : nullptr;
}

int32_t vl_CFunctionRegistry::GetEntryCount() const { return static_cast<int32_t>(mImpl->entries.size()); }

const vl_CFunctionRegistrationInfo* vl_CFunctionRegistry::GetRegistrationInfo(int32_t index) const
{
    const SImpl::SEntry* entry = mImpl->At(index);
    return entry ? entry->info.get() : nullptr;
}

int32_t vl_RegisterBuiltinFunction(vl_CFunctionRegistry& registry, std::string_view name, int16_t nameNumber,
                                   int16_t helpId, int16_t category, int16_t group)
{
    // Without a creator, GetPrototype and CreateFunction answer null for this index, while lookups
    // by name and the texts work as for other entries.
    return registry.Add(std::make_unique<vl_CBuiltinFunctionRegInfo>(name, nameNumber, helpId, category, group),
                        nullptr);
}
