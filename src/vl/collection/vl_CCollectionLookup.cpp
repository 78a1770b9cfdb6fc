/*
 * Resolves a collection's name to its output node and answers key searches on that node from hash
 * tables built on first use. A formula's lookup goes through FindCollection and then
 * FindFirstCaseByKey, which falls back to kNotIndexed whenever an index cannot answer exactly as a
 * case-by-case search would. Two memos, for the last name and the last index, shortcut repeated
 * questions; they hold plain pointers into the entries and indexes and must be reset before what
 * they point to goes away. Notifications from the nodes drive that reset, so a node is listened to
 * before its keys are read.
 */
#include "vl_CCollectionLookup.h"

#include "qel_UTextUtilities.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"
#include "vl_ULookupFunctions.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace {

// What a node announces when the keys it passes on may have changed.
constexpr qel_FourCC kKeyChanges[] = {
    kNotifySourceAttached, kNotifySourceDetached, kNotifySourcesChanged, kNotifyFilterChanged,
    kNotifyFilterAdded,    kNotifyFilterRemoved,  kNotifyCasesInserted,  kNotifyCasesRemoved,
    kNotifyCasesMoved,     kNotifyCaseValuesChanged, kNotifyAttributeAdded, kNotifyAttributeRemoved,
    kNotifyAllCleared,     kNotifyAttributeRenamed,  kNotifyAttributeChanged, kNotifyAttributeFormula,
};

// Zero has one key whatever its sign, as the lookup's comparison has it.
double NumberKey(double x)
{
    // The comparison is true for -0.0 as well, so both zeros come out as 0.0. Building and
    // searching must both go through here to agree on the key.
    return x == 0 ? 0.0 : x;
}

} // namespace

// The first case of each unitless number and each text among the keys. A case value with
// a unit never equals a unitless key, and a NaN never equals anything, so neither is kept.
struct vl_CCollectionLookup::SKeyIndex {
    // Numbers and texts are kept apart, so the text "5" never finds the number 5. The mapped value
    // is a case index in the node's own order, which is why moved cases must drop the index too.
    std::unordered_map<double, int32_t> numbers;
    std::unordered_map<std::string, int32_t> texts;
};

vl_CCollectionLookup::vl_CCollectionLookup() = default;
vl_CCollectionLookup::~vl_CCollectionLookup() = default;

vl_CCollectionLookup& vl_CCollectionLookup::GetProgramLookup()
{
    // Created on the first call and kept until the program ends, so a pointer to it stays valid
    // once installed.
    static vl_CCollectionLookup lookup;
    return lookup;
}

void vl_CCollectionLookup::Add(vl_CCollection& collection, const vl_CCaseDataNode* outputNode)
{
    // The entry stores the collection itself when no output node is given, so the searches never
    // meet a null output.
    const vl_CCaseDataNode* output = outputNode != nullptr ? outputNode : &collection;
    for (SEntry& entry : mEntries) {
        if (entry.collection == &collection) {
            // The name memo may stay: it holds the collection, and FindCollection asks for the
            // output node afresh each time.
            entry.output = output;
            return;
        }
    }
    mEntries.push_back({&collection, output});
    mLastName = SLastName();
    ListenTo(&collection, kNotifyNotifierDying);
    ListenTo(&collection, kNotifySourceRenamed);
}

void vl_CCollectionLookup::Remove(const vl_CCollection& collection)
{
    const auto gone = std::remove_if(mEntries.begin(), mEntries.end(),
                                     [&](const SEntry& entry) { return entry.collection == &collection; });
    // A collection that is not listed changes nothing, so removing one twice does no harm to the
    // memo.
    if (gone == mEntries.end())
        return;
    mEntries.erase(gone, mEntries.end());
    mLastName = SLastName();
    StopListeningFor(const_cast<vl_CCollection*>(&collection), kNotifyNotifierDying);
    StopListeningFor(const_cast<vl_CCollection*>(&collection), kNotifySourceRenamed);
}

vl_CCollection* vl_CCollectionLookup::FindCollectionByName(const void* document, std::string_view name) const
{
    for (const SEntry& entry : mEntries) {
        // Names are compared only within one document, so two documents may each have a collection
        // of the same name. Within a document, the one added first wins.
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
        // A node with nothing upstream is compared as it stands; asking it for a root source would
        // look past it.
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
    vl_CCollection* collection = nullptr;
    // The memo compares names exactly, while the search ignores case. Asking for "Sample" and then
    // "sample" searches again, finds the same collection and replaces the memo.
    if (mLastName.collection != nullptr && mLastName.document == owner && mLastName.name == name) {
        collection = mLastName.collection;
    } else {
        collection = FindCollectionByName(owner, name);
        // Only hits are remembered. A name that was not found is searched for again next time, so
        // a collection that appears later is not missed.
        if (collection != nullptr)
            mLastName = SLastName{owner, std::string(name), collection};
    }
    if (collection == nullptr)
        return false;
    node = GetOutputNode(*collection);
    return true;
}

bool vl_CCollectionLookup::IsKeptOutput(const vl_CCaseDataNode& node) const
{
    return std::any_of(mEntries.begin(), mEntries.end(), [&](const SEntry& entry) { return entry.output == &node; });
}

const vl_CCollectionLookup::SKeyIndex* vl_CCollectionLookup::GetIndex(const vl_CCaseDataNode& node,
                                                                      const vl_CAttributeReference& key)
{
    const IndexKey indexKey(&node, key.GetAttribute());
    // The commonest case in a join: the same node and attribute as in the previous call, answered
    // without a map search.
    if (mLastIndex != nullptr && mLastIndexKey == indexKey)
        return mLastIndex;
    const auto found = mIndexes.find(indexKey);
    if (found != mIndexes.end()) {
        mLastIndexKey = indexKey;
        mLastIndex = found->second.get();
        return mLastIndex;
    }
    // Nodes stay in mWatched after their indexes are dropped or a build fails, so a rebuild does
    // not register for the same notices twice.
    if (mWatched.insert(&node).second) {
        // Listening is no change of the node.
        auto* notifier = const_cast<vl_CCaseDataNode*>(&node);
        for (const qel_FourCC code : kKeyChanges)
            ListenTo(notifier, code);
        ListenTo(notifier, kNotifyNotifierDying);
    }
    // Built aside: reading a key may compute formulas that look keys up again.
    auto index = std::make_unique<SKeyIndex>();
    const int32_t count = node.GetCaseCount();
    vl_CDataElement value;
    for (int32_t j = 0; j < count; ++j) {
        // A refused read abandons the whole index. A partial one would report kNotFound for keys
        // that sit in the unread cases. Nothing is stored, so the next search tries to build it
        // again.
        if (!vl_ULookupFunctions::GetCaseValueGuarded(node, j, key, value))
            return nullptr;
        if (value.IsNumeric()) {
            const double x = value.GetReal();
            // The test x == x fails only for NaN. try_emplace leaves an existing key alone, so the
            // earliest case wins: keys 5, 7, 5 give 5 at case 0 and 7 at case 1.
            if (!value.HasUnit() && x == x)
                index->numbers.try_emplace(NumberKey(x), j);
        } else if (value.IsString()) {
            index->texts.try_emplace(std::string(value.GetString()), j);
        }
    }
    // The pointer is taken before the move. It stays valid because the map owns the index through
    // a unique_ptr, so adding other entries does not move the index itself.
    SKeyIndex* kept = index.get();
    mIndexes[indexKey] = std::move(index);
    mLastIndexKey = indexKey;
    mLastIndex = kept;
    return kept;
}

vl_MLookupCollections::EKeySearch vl_CCollectionLookup::FindFirstCaseByKey(const vl_CCaseDataNode& node,
                                                                           const vl_CAttributeReference& key,
                                                                           const vl_CDataElement& value,
                                                                           int32_t& index)
{
    const bool number = value.IsNumeric() && !value.HasUnit();
    // kNotIndexed means that this search has to be done another way, not that the key is missing.
    // It covers a value with a unit, a value that is neither number nor text, an unbound key and a
    // node that is no collection's output.
    if ((!number && !value.IsString()) || !key.IsBound() || !IsKeptOutput(node))
        return EKeySearch::kNotIndexed;
    const SKeyIndex* keys = GetIndex(node, key);
    if (keys == nullptr)
        return EKeySearch::kNotIndexed;
    if (number) {
        // A NaN passes the tests above but equals no key, so it ends here as kNotFound. On every
        // result but kFound, index is left unchanged.
        const auto hit = keys->numbers.find(NumberKey(value.GetReal()));
        if (hit == keys->numbers.end())
            return EKeySearch::kNotFound;
        index = hit->second;
    } else {
        const auto hit = keys->texts.find(std::string(value.GetString()));
        if (hit == keys->texts.end())
            return EKeySearch::kNotFound;
        index = hit->second;
    }
    return EKeySearch::kFound;
}

void vl_CCollectionLookup::DropIndexes(const qel_MNotifier* node)
{
    // Cleared before erasing, since it may point into an index about to be freed. This happens for
    // any sender; an index of another node is still in the map and is picked up again by the next
    // GetIndex.
    mLastIndex = nullptr;
    for (auto it = mIndexes.begin(); it != mIndexes.end();) {
        // The node is the first half of the key, so the indexes of all its attributes go together,
        // whichever attribute the notice was about.
        if (static_cast<const qel_MNotifier*>(it->first.first) == node)
            it = mIndexes.erase(it);
        else
            ++it;
    }
}

void vl_CCollectionLookup::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifySourceRenamed) {
        // A new name changes which collection a name finds, not the keys.
        mLastName = SLastName();
        return;
    }
    // Every notice other than a rename is taken as a possible change of keys, without looking at
    // which cases or attributes it names. A rebuild costs one pass over the cases, a stale index
    // would give wrong answers.
    DropIndexes(notification.GetSender());
    if (notification.GetCode() != kNotifyNotifierDying)
        return;
    for (auto it = mWatched.begin(); it != mWatched.end();) {
        // Forgetting the node matters because a later one may be allocated at the same address; it
        // must count as unwatched so that GetIndex listens to it.
        if (static_cast<const qel_MNotifier*>(*it) == notification.GetSender())
            it = mWatched.erase(it);
        else
            ++it;
    }
    // Only the entry goes: the collection is being destroyed and is not asked anything.
    const auto gone = std::remove_if(mEntries.begin(), mEntries.end(), [&](const SEntry& entry) {
        return static_cast<qel_MNotifier*>(entry.collection) == notification.GetSender();
    });
    // The name memo could still hold the dying collection, so it is reset whenever an entry goes.
    // When the sender is only an output node, no entry matches and the erase below has an empty
    // range.
    if (gone != mEntries.end())
        mLastName = SLastName();
    mEntries.erase(gone, mEntries.end());
}

namespace vl_UCollectionLookup {

void InstallProgramLookup()
{
    vl_MLookupCollections::Install(&vl_CCollectionLookup::GetProgramLookup());
}

} // namespace vl_UCollectionLookup
