#include "vl_CCollectionLookup.h"

#include "qel_UTextUtilities.h"
#include "vl_CCollection.h"

#include <algorithm>

vl_CCollectionLookup::~vl_CCollectionLookup() = default;

vl_CCollectionLookup& vl_CCollectionLookup::GetProgramLookup()
{
    static vl_CCollectionLookup lookup;
    return lookup;
}

void vl_CCollectionLookup::Add(vl_CCollection& collection, const vl_CCaseDataNode* outputNode)
{
    const vl_CCaseDataNode* output = outputNode != nullptr ? outputNode : &collection;
    for (SEntry& entry : mEntries) {
        if (entry.collection == &collection) {
            entry.output = output;
            return;
        }
    }
    mEntries.push_back({&collection, output});
    ListenTo(&collection, kNotifyNotifierDying);
}

void vl_CCollectionLookup::Remove(const vl_CCollection& collection)
{
    const auto gone = std::remove_if(mEntries.begin(), mEntries.end(),
                                     [&](const SEntry& entry) { return entry.collection == &collection; });
    if (gone == mEntries.end())
        return;
    mEntries.erase(gone, mEntries.end());
    StopListeningFor(const_cast<vl_CCollection*>(&collection), kNotifyNotifierDying);
}

vl_CCollection* vl_CCollectionLookup::FindCollectionByName(const void* document, std::string_view name) const
{
    for (const SEntry& entry : mEntries) {
        if (entry.collection->GetNamespaceOwner() != document)
            continue;
        qel_CString candidate;
        entry.collection->GetName(candidate);
        if (qel_UTextUtilities::StringEqualNoCase(candidate, name))
            return entry.collection;
    }
    return nullptr;
}

vl_CCollection* vl_CCollectionLookup::FindCollectionBySource(const void* document,
                                                             const vl_CCaseDataNode* source) const
{
    if (source == nullptr)
        return nullptr;
    for (const SEntry& entry : mEntries) {
        if (entry.collection->GetNamespaceOwner() != document)
            continue;
        // A source is its own first source; any other node asks its upstream nodes.
        const vl_CCaseDataNode* first = entry.output;
        if (first->NextUpstream(nullptr) != nullptr)
            first = first->NextRootSource(nullptr);
        if (first == source)
            return entry.collection;
    }
    return nullptr;
}

const vl_CCaseDataNode* vl_CCollectionLookup::GetOutputNode(const vl_CCollection& collection) const
{
    for (const SEntry& entry : mEntries)
        if (entry.collection == &collection)
            return entry.output;
    return nullptr;
}

bool vl_CCollectionLookup::FindCollection(const void* owner, std::string_view name, const vl_CCaseDataNode*& node)
{
    vl_CCollection* collection = FindCollectionByName(owner, name);
    if (collection == nullptr)
        return false;
    node = GetOutputNode(*collection);
    return true;
}

void vl_CCollectionLookup::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() != kNotifyNotifierDying)
        return;
    // Only the entry goes: the collection is being destroyed and is not asked anything.
    const auto gone = std::remove_if(mEntries.begin(), mEntries.end(), [&](const SEntry& entry) {
        return static_cast<qel_MNotifier*>(entry.collection) == notification.GetSender();
    });
    mEntries.erase(gone, mEntries.end());
}

namespace vl_UCollectionLookup {

void InstallProgramLookup()
{
    vl_MLookupCollections::Install(&vl_CCollectionLookup::GetProgramLookup());
}

} // namespace vl_UCollectionLookup
