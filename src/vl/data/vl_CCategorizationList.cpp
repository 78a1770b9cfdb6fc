/*
 * Stores categorizations in a map from id to owned object and hands out ids from mNextID, which is
 * kept above the ids in use. Entries come in through Insert, which starts listening to them, and
 * leave by erasure or by a detach that hands ownership to the caller. Editing calls change the map
 * first and notify afterwards, so a receiver that looks at the list finds the new state. Names are
 * not indexed: lookups by name share one scan in id order.
 */
#include "vl_CCategorizationList.h"

#include "vl_CCategorization.h"

#include "qel_Exceptions.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// The largest id: no next id lies beyond it, so no categorization may have it.
constexpr int32_t kLastID = std::numeric_limits<int32_t>::max();

// Throws std::length_error when the id, about to be taken, leaves no next id.
void CheckIDLeft(int32_t id)
{
    // Id 2147483646 still passes and leaves 2147483647 as the next id, which the following
    // NewCategorization refuses here; adding 1 to that one would overflow int32.
    if (id == kLastID)
        throw std::length_error("vl_CCategorizationList: no categorization id left");
}

} // namespace

vl_CCategorizationList::vl_CCategorizationList() = default;

vl_CCategorizationList::~vl_CCategorizationList() = default;

vl_CCategorization* vl_CCategorizationList::GetCategorization(int32_t id) const
{
    const auto found = mEntries.find(id);
    return found == mEntries.end() ? nullptr : found->second.get();
}

vl_CCategorizationList::Entries::const_iterator vl_CCategorizationList::FindEntryByName(const qel_CString& name) const
{
    // The map is keyed by id, so a name needs a linear scan; where two entries match, the one with
    // the lower id wins.
    for (auto entry = mEntries.begin(); entry != mEntries.end(); ++entry) {
        if (entry->second->HasName(name))
            return entry;
    }
    return mEntries.end();
}

vl_CCategorization* vl_CCategorizationList::FindByName(const qel_CString& name) const
{
    const auto found = FindEntryByName(name);
    return found == mEntries.end() ? nullptr : found->second.get();
}

int32_t vl_CCategorizationList::FindIDByName(const qel_CString& name) const
{
    const auto found = FindEntryByName(name);
    return found == mEntries.end() ? -1 : found->first;
}

void vl_CCategorizationList::Insert(int32_t id, std::unique_ptr<vl_CCategorization> categorization)
{
    // Listening starts while the parameter still holds the object, because the move into the map
    // leaves it null.
    ListenTo(categorization.get(), kNotifyCategoriesChanged);
    ListenTo(categorization.get(), kNotifyCategoriesSwapped);
    // Replacing an entry deletes the old categorization, whose notifier then forgets us.
    mEntries[id] = std::move(categorization);
}

vl_CCategorization* vl_CCategorizationList::NewCategorization(const qel_CString& name)
{
    // Checked before anything is created or counted, so a refusal leaves the list as it was.
    CheckIDLeft(mNextID);
    auto categorization = std::make_unique<vl_CCategorization>(name);
    vl_CCategorization* result = categorization.get();
    Insert(mNextID++, std::move(categorization));
    Notify(kNotifyCategoriesChanged);
    return result;
}

void vl_CCategorizationList::AddCategorization(std::unique_ptr<vl_CCategorization>& categorization, int32_t& id)
{
    if (!categorization)
        return;
    // The removal sends its own notification, so taking over a categorization whose name is in use
    // notifies twice, once for the removal and once for the addition.
    if (FindIDByName(categorization->GetName()) != -1)
        RemoveByName(categorization->GetName());
    CheckIDLeft(id == -1 ? mNextID : id);
    // The id chosen goes back to the caller through the parameter. With next id 4, an id of -1
    // becomes 4 and the next id 5; an id of 7 is kept and the next id becomes 8; an id of 2 leaves
    // the next id at 4.
    if (id == -1)
        id = mNextID++;
    else if (id >= mNextID)
        mNextID = id + 1;
    Insert(id, std::move(categorization));
    Notify(kNotifyCategoriesChanged);
}

void vl_CCategorizationList::RemoveCategorization(int32_t id)
{
    const auto found = mEntries.find(id);
    if (found == mEntries.end())
        return;
    mEntries.erase(found);
    Notify(kNotifyCategoriesChanged);
}

void vl_CCategorizationList::RemoveByName(const qel_CString& name)
{
    const auto found = FindEntryByName(name);
    if (found == mEntries.end())
        return;
    mEntries.erase(found);
    Notify(kNotifyCategoriesChanged);
}

std::unique_ptr<vl_CCategorization> vl_CCategorizationList::DetachByName(const qel_CString& name, int32_t& id)
{
    id = -1;
    const auto found = FindEntryByName(name);
    if (found == mEntries.end())
        return nullptr;
    // The id is handed out so that the caller can later return the categorization under it through
    // AddCategorization.
    id = found->first;
    // Extracting the map node lets the object outlive its entry, where erase would delete it.
    auto node = mEntries.extract(found);
    std::unique_ptr<vl_CCategorization> categorization = std::move(node.mapped());
    StopListening(categorization.get());
    Notify(kNotifyCategoriesChanged);
    return categorization;
}

std::unique_ptr<vl_CCategorization> vl_CCategorizationList::Detach(int32_t id)
{
    const auto found = mEntries.find(id);
    if (found == mEntries.end())
        return nullptr;
    auto node = mEntries.extract(found);
    std::unique_ptr<vl_CCategorization> categorization = std::move(node.mapped());
    // The object lives on outside the list, so the link must be cut here; otherwise its later
    // changes would still be passed on by a list that no longer holds it.
    StopListening(categorization.get());
    Notify(kNotifyCategoriesChanged);
    return categorization;
}

void vl_CCategorizationList::ResetNextID(int32_t nextID)
{
    // With 5 as the largest id in use, a request for 3 gives 6; with 1 as the largest it gives 3.
    // A negative request counts as 0.
    mNextID = std::max(nextID, 0);
    if (!mEntries.empty() && mEntries.rbegin()->first >= mNextID)
        mNextID = mEntries.rbegin()->first + 1;
}

void vl_CCategorizationList::Clear()
{
    mEntries.clear();
    mNextID = 0;
}

void vl_CCategorizationList::CopyFrom(const vl_CCategorizationList& other)
{
    // The copies are complete before the old entries go, so a failing copy leaves this list
    // untouched, and copying a list onto itself works.
    Entries copies;
    for (const auto& [id, categorization] : other.mEntries)
        copies[id] = std::make_unique<vl_CCategorization>(*categorization);
    mEntries.clear();
    mNextID = other.mNextID;
    for (auto& [id, categorization] : copies)
        Insert(id, std::move(categorization));
    Notify(kNotifyCategoriesChanged);
}

void vl_CCategorizationList::ReceiveNotification(qel_CNotification& notification)
{
    Broadcast(notification);
}

int32_t vl_CCategorizationList::GetLayerSize() const
{
    // The 8 bytes are the next id and the count, and each entry adds 4 for its id: streamed sizes
    // of 20 and 30 give 8 + 24 + 34 = 66.
    int32_t size = 8;
    for (const auto& [id, categorization] : mEntries)
        size += 4 + categorization->GetStreamedSize();
    return size;
}

void vl_CCategorizationList::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(mNextID);
    stream.WriteInt32(GetCount());
    for (const auto& [id, categorization] : mEntries) {
        stream.WriteInt32(id);
        categorization->Write(stream);
    }
}

void vl_CCategorizationList::ReadLayer(qel_CReadStream& stream)
{
    Clear();
    try {
        mNextID = stream.ReadInt32();
        const int32_t count = stream.ReadInt32();
        // An entry is an id and at least an object header.
        stream.CheckCount(count, 8, "vl_CCategorizationList: categorization count");
        for (int32_t i = 0; i < count; ++i) {
            const int32_t id = stream.ReadInt32();
            // An id of -1 stands for no categorization, and the largest int32 would overflow when
            // ResetNextID adds 1 to it.
            if (id < 0 || id == kLastID)
                throw qel_XFormatError("vl_CCategorizationList: categorization id " + std::to_string(id) +
                                       " out of range");
            auto categorization = std::make_unique<vl_CCategorization>();
            categorization->Read(stream);
            // An id that occurs twice in the stream keeps the categorization read last.
            Insert(id, std::move(categorization));
        }
    } catch (...) {
        // The entries read so far stay; the next id must still lie beyond them and be
        // one that can be handed out.
        ResetNextID(mNextID);
        // An underflow passed on from here is caught by vl_CCollection::ReadLayer, which goes on
        // with the entries read so far, so the list must be consistent by now.
        throw;
    }
    // A next id at or below a stored id would hand out that id again and replace the
    // categorization behind it.
    ResetNextID(mNextID);
}

void vl_CCategoryReference::SetByName(vl_CCategorizationList* list, const qel_CString& name)
{
    // The list is kept even when no categorization has the name; the reference then holds -1 and
    // is not valid. The pointer is not owned, so the list must outlive the reference.
    mList = list;
    mID = list == nullptr ? -1 : list->FindIDByName(name);
}
