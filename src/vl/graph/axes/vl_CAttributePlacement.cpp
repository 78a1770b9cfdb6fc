/*
 * Keeps a list of attribute entries for each place, each entry a reference with a numeric flag,
 * and saves and restores these lists. The list of places grows only when something is stored, so
 * the queries treat a place beyond its end as an empty one. An entry without a name is a blank: it
 * takes up a position but does not count as named. References can be unbound and bound again by
 * name against a data node, which is also how entries come back to life after ReadLayer.
 * GetLayerSize, WriteLayer and ReadLayer share one byte layout and must change together.
 */
#include "vl_CAttributePlacement.h"

#include "qel_Exceptions.h"
#include "vl_CCaseDataNode.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// The least a stored entry takes: its numeric byte and an object header.
constexpr int32_t kSmallestStoredEntry = 5;

// Unbinding must leave the name in place: RebindByName and PurgeUnbindable both unbind first and
// then bind by that name.
bool IsNamed(const vl_CAttributePlacement::SEntry& entry)
{
    return !entry.reference.GetName().empty();
}

bool HasAttributeSources(const vl_CCaseDataNode& node)
{
    return node.NextRootSource(nullptr) != nullptr;
}

// Any nonzero byte reads as numeric. The reference is left unbound, so it has to be bound to a
// node before use.
void ReadEntry(qel_CReadStream& stream, vl_CAttributePlacement::SEntry& entry)
{
    entry.numeric = stream.ReadUInt8() != 0;
    entry.reference.Read(stream);
    entry.reference.Unbind();
}

} // namespace

vl_CAttributePlacement::vl_CAttributePlacement() = default;

vl_CAttributePlacement::~vl_CAttributePlacement() = default;

// Null means the place was never stored or is negative. The pointer holds only until mPlaces is
// resized.
const std::vector<vl_CAttributePlacement::SEntry>* vl_CAttributePlacement::Place(int32_t place) const
{
    if (place < 0 || place >= GetPlaceCount())
        return nullptr;
    return &mPlaces[static_cast<size_t>(place)];
}

// Growing fills the gap with empty places: asking for place 4 when 2 exist makes 5. A resize can
// move the lists, so a reference from an earlier call must not be kept across a later one.
std::vector<vl_CAttributePlacement::SEntry>& vl_CAttributePlacement::GrowTo(int32_t place)
{
    if (place < 0)
        throw std::out_of_range("vl_CAttributePlacement: place " + std::to_string(place) + " is negative");
    if (place >= GetPlaceCount())
        mPlaces.resize(static_cast<size_t>(place) + 1);
    return mPlaces[static_cast<size_t>(place)];
}

int32_t vl_CAttributePlacement::GetPlaceCount() const
{
    return static_cast<int32_t>(mPlaces.size());
}

int32_t vl_CAttributePlacement::CountNamed(int32_t place) const
{
    const auto* entries = Place(place);
    return entries == nullptr ? 0 : static_cast<int32_t>(std::count_if(entries->begin(), entries->end(), IsNamed));
}

int32_t vl_CAttributePlacement::CountEntries(int32_t place) const
{
    const auto* entries = Place(place);
    return entries == nullptr ? 0 : static_cast<int32_t>(entries->size());
}

// Blanks do not count, so a place holding only a blank entry is still empty here, though
// CountEntries gives 1 for it.
bool vl_CAttributePlacement::IsEmpty() const
{
    for (int32_t place = 0; place < kPlaceCount; ++place) {
        if (CountNamed(place) != 0)
            return false;
    }
    return true;
}

void vl_CAttributePlacement::GetEntry(int32_t place, int32_t position, vl_CAttributeReference& reference) const
{
    const auto* entries = Place(place);
    if (entries == nullptr || position < 0 || position >= static_cast<int32_t>(entries->size())) {
        // A bad place or position clears the caller's reference, whereas GetFirstEntry leaves its
        // output untouched and answers false.
        reference.Clear();
        return;
    }
    reference = (*entries)[static_cast<size_t>(position)].reference;
}

bool vl_CAttributePlacement::GetFirstEntry(int32_t place, SEntry& entry) const
{
    const auto* entries = Place(place);
    if (entries == nullptr || entries->empty())
        return false;
    entry = entries->front();
    return true;
}

bool vl_CAttributePlacement::IsFirstNumeric(int32_t place) const
{
    const auto* entries = Place(place);
    return entries != nullptr && !entries->empty() && entries->front().numeric;
}

// Not the negation of IsFirstNumeric: for an empty place both answer false.
bool vl_CAttributePlacement::IsFirstCategorical(int32_t place) const
{
    const auto* entries = Place(place);
    return entries != nullptr && !entries->empty() && !entries->front().numeric;
}

bool vl_CAttributePlacement::IsEntryCategorical(int32_t place, int32_t position) const
{
    const auto* entries = Place(place);
    return entries != nullptr && position >= 0 && position < static_cast<int32_t>(entries->size()) &&
           !(*entries)[static_cast<size_t>(position)].numeric;
}

bool vl_CAttributePlacement::FindEntry(int32_t place, const vl_CAttributeReference& reference,
                                       int32_t* position) const
{
    const auto* entries = Place(place);
    if (entries == nullptr)
        return false;
    const int32_t named = CountNamed(place);
    for (int32_t i = 0; i < named && i < static_cast<int32_t>(entries->size()); ++i) {
        if ((*entries)[static_cast<size_t>(i)].reference == reference) {
            // Written only on a hit, so the caller's value survives a miss.
            if (position != nullptr)
                *position = i;
            return true;
        }
    }
    return false;
}

void vl_CAttributePlacement::SetEntry(int32_t place, const vl_CAttributeReference& reference, bool numeric,
                                      bool append)
{
    int32_t position = -1;
    // A reference already in the place only has its flag changed, whatever append says; no
    // duplicate is added and the other entries stay.
    if (FindEntry(place, reference, &position)) {
        mPlaces[static_cast<size_t>(place)][static_cast<size_t>(position)].numeric = numeric;
        return;
    }
    std::vector<SEntry>& entries = GrowTo(place);
    if (append) {
        entries.emplace_back();
    } else {
        // Replacing leaves exactly one entry, creating it if the place was empty, and then wipes
        // what it held.
        entries.resize(1);
        entries.front() = SEntry{};
    }
    // An unbound reference leaves the new entry blank. After a replace the list has one entry, so
    // back() is right in both cases.
    if (reference.IsBound()) {
        entries.back().reference = reference;
        entries.back().numeric = numeric;
    }
}

void vl_CAttributePlacement::RemoveEntry(int32_t place, int32_t position)
{
    if (place < 0 || place >= GetPlaceCount())
        return;
    std::vector<SEntry>& entries = mPlaces[static_cast<size_t>(place)];
    if (position < 0 || position >= static_cast<int32_t>(entries.size()))
        return;
    entries.erase(entries.begin() + position);
}

void vl_CAttributePlacement::ClearPlace(int32_t place)
{
    // Empties the list but keeps the place, so GetPlaceCount is unchanged; Clear drops the places
    // themselves.
    if (place >= 0 && place < GetPlaceCount())
        mPlaces[static_cast<size_t>(place)].clear();
}

void vl_CAttributePlacement::KeepOnlyFirst(int32_t place)
{
    if (place >= 0 && place < GetPlaceCount() && mPlaces[static_cast<size_t>(place)].size() > 1)
        mPlaces[static_cast<size_t>(place)].resize(1);
}

void vl_CAttributePlacement::ClearPlaces()
{
    for (int32_t place = 0; place < kPlaceCount; ++place)
        ClearPlace(place);
}

void vl_CAttributePlacement::Clear()
{
    mPlaces.clear();
}

void vl_CAttributePlacement::SwapPlaces(int32_t i, bool fi, int32_t j, bool fj)
{
    // Growing for the larger index first means the second call cannot resize. It still rejects a
    // negative index, before anything is swapped.
    GrowTo(std::max(i, j));
    GrowTo(std::min(i, j));
    std::swap(mPlaces[static_cast<size_t>(i)], mPlaces[static_cast<size_t>(j)]);
    // Each flag follows the contents and overwrites the flag of every entry moved. With i = 0, fi
    // = true and j = 2, the entries that were in place 0 end up in place 2, all numeric.
    for (SEntry& entry : mPlaces[static_cast<size_t>(j)])
        entry.numeric = fi;
    for (SEntry& entry : mPlaces[static_cast<size_t>(i)])
        entry.numeric = fj;
}

void vl_CAttributePlacement::UnbindAll()
{
    for (auto& entries : mPlaces) {
        for (SEntry& entry : entries)
            entry.reference.Unbind();
    }
}

bool vl_CAttributePlacement::CheckBindings(const vl_CCaseDataNode& node)
{
    // Without sources nothing can be checked, so the answer is false and the bindings are left
    // alone.
    if (!HasAttributeSources(node))
        return false;
    bool all = true;
    for (auto& entries : mPlaces) {
        for (SEntry& entry : entries) {
            if (!IsNamed(entry))
                continue;
            // The loop goes on after a failure so that every bad entry gets unbound, not just the
            // first. A failing entry keeps its position.
            if (!node.ValidateReference(entry.reference) || !node.HasCaseAttribute(entry.reference)) {
                entry.reference.Unbind();
                all = false;
            }
        }
    }
    return all;
}

void vl_CAttributePlacement::RebindByName(const vl_CCaseDataNode& node)
{
    for (auto& entries : mPlaces) {
        for (SEntry& entry : entries) {
            if (IsNamed(entry)) {
                entry.reference.Unbind();
                // The result is not used: an entry stays in its place whether or not the bind
                // succeeds. PurgeUnbindable is the method that drops entries.
                node.BindByName(entry.reference, true);
            }
        }
    }
}

void vl_CAttributePlacement::PurgeUnbindable(const vl_CCaseDataNode& node, const qel_CString& removed)
{
    const bool sources = HasAttributeSources(node);
    for (auto& entries : mPlaces) {
        for (SEntry& entry : entries) {
            // Entries that survive are left unbound too, so they need a rebind afterwards.
            entry.reference.Unbind();
            bool keep = false;
            if (sources && IsNamed(entry)) {
                // The trial bind runs on a copy, so its outcome does not reach the stored entry.
                vl_CAttributeReference probe = entry.reference;
                // Only an entry named like removed is tried with false. An empty removed gives
                // true for all entries.
                const bool deep = removed.empty() || entry.reference.GetName() != removed;
                keep = node.BindByName(probe, deep) && node.HasCaseAttribute(probe);
            }
            if (!keep)
                entry = SEntry{vl_CAttributeReference(), false};
        }
        // Erases the entries blanked above together with those blank before. The places stay, so
        // their indexes still hold.
        entries.erase(std::remove_if(entries.begin(), entries.end(), [](const SEntry& e) { return !IsNamed(e); }),
                      entries.end());
    }
}

int32_t vl_CAttributePlacement::GetLayerSize() const
{
    int32_t size = 0;
    for (int32_t place = 0; place < 3; ++place) {
        // Four bytes for the presence count, then one for the flag plus the reference. Place 0
        // with 3 entries counts its first here and the other two in the second loop, with 4 more
        // bytes for their count.
        size += 4;
        if (CountEntries(place) > 0)
            size += 1 + mPlaces[static_cast<size_t>(place)].front().reference.GetStreamedSize();
    }
    for (int32_t place = 0; place < kPlaceCount; ++place) {
        size += 4;
        const int32_t first = place < 3 ? 1 : 0;
        for (int32_t k = first; k < CountEntries(place); ++k)
            size += 1 + mPlaces[static_cast<size_t>(place)][static_cast<size_t>(k)].reference.GetStreamedSize();
    }
    return size;
}

void vl_CAttributePlacement::WriteLayer(qel_CWriteStream& stream) const
{
    // The first entries of places 0 to 2 come before everything else; the second loop writes what
    // remains of these places and the whole of the others.
    for (int32_t place = 0; place < 3; ++place) {
        const bool present = CountEntries(place) > 0;
        stream.WriteInt32(present ? 1 : 0);
        if (present) {
            const SEntry& entry = mPlaces[static_cast<size_t>(place)].front();
            stream.WriteBool(entry.numeric);
            entry.reference.Write(stream);
        }
    }
    for (int32_t place = 0; place < kPlaceCount; ++place) {
        const int32_t first = place < 3 ? 1 : 0;
        const int32_t count = CountEntries(place);
        // An empty place among the first three would give 0 - 1 = -1, which is written as 0.
        stream.WriteInt32(std::max(count - first, 0));
        for (int32_t k = first; k < count; ++k) {
            const SEntry& entry = mPlaces[static_cast<size_t>(place)][static_cast<size_t>(k)];
            stream.WriteBool(entry.numeric);
            entry.reference.Write(stream);
        }
    }
}

void vl_CAttributePlacement::ReadLayer(qel_CReadStream& stream)
{
    Clear();
    for (int32_t place = 0; place < 3; ++place) {
        // Any value other than 1 means no first entry, and no entry bytes are read for it.
        if (stream.ReadInt32() != 1)
            continue;
        std::vector<SEntry>& entries = GrowTo(place);
        entries.resize(1);
        entries.front() = SEntry{};
        ReadEntry(stream, entries.front());
    }
    for (int32_t place = 0; place < kPlaceCount; ++place) {
        const int32_t count = stream.ReadInt32();
        // With 14 bytes left, 14 / 5 allows 2 entries and a count of 3 throws.
        if (count < 0 || (stream.KnowsBytesLeft() && count > stream.GetBytesLeft() / kSmallestStoredEntry))
            throw qel_XFormatError("vl_CAttributePlacement: entry count " + std::to_string(count) + " of place " +
                                   std::to_string(place) + " is negative or exceeds the bytes left");
        // Skipping here avoids growing for an empty place, so GetPlaceCount can end up below
        // kPlaceCount.
        if (count == 0)
            continue;
        std::vector<SEntry>& entries = GrowTo(place);
        for (int32_t k = 0; k < count; ++k) {
            // Appending behind the entry from the first loop restores the order: A comes from
            // there, then B and C from a count of 2.
            entries.emplace_back();
            ReadEntry(stream, entries.back());
        }
    }
}
