#include "qel_CResourceFile.h"

#include "qel_Exceptions.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace {

template <typename Table>
std::vector<Table> SortedById(std::span<const Table> tables, const char* what)
{
    std::vector<Table> sorted(tables.begin(), tables.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Table& a, const Table& b) { return a.id < b.id; });
    const auto twin = std::adjacent_find(sorted.begin(), sorted.end(),
                                         [](const Table& a, const Table& b) { return a.id == b.id; });
    if (twin != sorted.end())
        throw qel_XFormatError(std::string("two ") + what + " have the id " + std::to_string(twin->id));
    return sorted;
}

template <typename Table, typename Id>
const Table* FindById(const std::vector<Table>& tables, Id id)
{
    const auto it = std::lower_bound(tables.begin(), tables.end(), id,
                                     [](const Table& table, Id value) { return table.id < value; });
    return it != tables.end() && it->id == id ? &*it : nullptr;
}

std::atomic<const qel_CResourceFile*> gAppResources{nullptr};
std::atomic<uint64_t> gAppResourceGeneration{0};

} // namespace

qel_CResourceFile::qel_CResourceFile(std::span<const qel_SStringListTable> lists,
                                     std::span<const qel_STextResourceTable> texts)
    : qel_CResourceFile(lists, texts, std::span<const qel_SMenuTable>())
{
}

qel_CResourceFile::qel_CResourceFile(std::span<const qel_SStringListTable> lists,
                                     std::span<const qel_STextResourceTable> texts,
                                     std::span<const qel_SMenuTable> menus)
    : mLists(SortedById(lists, "string lists")), mTexts(SortedById(texts, "text resources")),
      mMenus(SortedById(menus, "menus"))
{
}

std::optional<std::string_view> qel_CResourceFile::FindStringListItem(int16_t listId, int32_t index) const
{
    const qel_SStringListTable* list = FindById(mLists, listId);
    if (list == nullptr || index < 0 || static_cast<size_t>(index) >= list->items.size())
        return std::nullopt;
    return list->items[static_cast<size_t>(index)];
}

std::optional<std::string_view> qel_CResourceFile::FindText(int32_t id) const
{
    const qel_STextResourceTable* text = FindById(mTexts, id);
    if (text == nullptr)
        return std::nullopt;
    return text->bytes;
}

const qel_SMenuTable* qel_CResourceFile::FindMenu(int16_t id) const
{
    return FindById(mMenus, id);
}

const qel_CResourceFile& qel_CResourceFile::Get()
{
    const qel_CResourceFile* file = gAppResources.load(std::memory_order_acquire);
    static const qel_CResourceFile noResources;
    return file != nullptr ? *file : noResources;
}

const qel_CResourceFile* qel_CResourceFile::Install(const qel_CResourceFile* file)
{
    const qel_CResourceFile* previous = gAppResources.exchange(file, std::memory_order_acq_rel);
    gAppResourceGeneration.fetch_add(1, std::memory_order_acq_rel);
    return previous;
}

uint64_t qel_CResourceFile::GetGeneration()
{
    return gAppResourceGeneration.load(std::memory_order_acquire);
}
