/*
 * Holds attributes in order, owns them through raw pointers, and finds, moves, copies and streams
 * them. Insertions end in InsertAt, which sets the owner and notes the sub-list of a composite;
 * Remove and DeleteAll undo that note, so the noted sub-lists match the attributes held. Append,
 * InsertFront and InsertAfter choose places that respect the pin flags. References are bound
 * through BindPosition or directly to the list that holds the attribute, and the iterators and
 * searches below build on those references, some of them descending into sub-lists.
 */
#include "vl_CAttributeList.h"

#include "qel_Exceptions.h"
#include "qel_UTextUtilities.h"
#include "vl_CAttribute.h"
#include "vl_UAttributeNames.h"

#include <algorithm>
#include <deque>

namespace {
bool IsPinnedFront(const vl_CAttribute* attribute)
{
    return (attribute->GetFlags() & vl_CAttribute::kPinnedFront) != 0;
}
bool IsPinnedEnd(const vl_CAttribute* attribute)
{
    return (attribute->GetFlags() & vl_CAttribute::kPinnedEnd) != 0;
}
} // namespace

vl_CAttributeList::vl_CAttributeList(vl_MAttributeOwnerImp* owner) : mOwner(owner) {}

// The clones have no owner, and neither has the new list, until SetOwner gives one to the list and
// its attributes together.
vl_CAttributeList::vl_CAttributeList(const vl_CAttributeList& other) : qel_MStreamable(other), mOwner(nullptr)
{
    // A constructor that throws never reaches the destructor, so the clones made so far must be
    // deleted here.
    try {
        for (const vl_CAttribute* attribute : other.mAttributes) {
            std::unique_ptr<vl_CAttribute> clone = attribute->Clone();
            // The clone is released only after it is in the list. If push_back throws, the
            // unique_ptr still deletes it.
            mAttributes.push_back(clone.get());
            NoteSubList(*clone.release(), true);
        }
    } catch (...) {
        DeleteAll();
        throw;
    }
}

vl_CAttributeList::~vl_CAttributeList()
{
    DeleteAll();
}

void vl_CAttributeList::SetOwner(vl_MAttributeOwnerImp* owner)
{
    mOwner = owner;
    for (vl_CAttribute* attribute : mAttributes)
        attribute->SetOwner(owner);
}

vl_CAttributeList::Storage::iterator vl_CAttributeList::Find(const vl_CAttribute* attribute)
{
    // Attributes are matched by address, and null counts as not found.
    if (attribute == nullptr)
        return mAttributes.end();
    return std::find(mAttributes.begin(), mAttributes.end(), attribute);
}

void vl_CAttributeList::InsertAt(Storage::iterator position, std::unique_ptr<vl_CAttribute> attribute)
{
    if (!attribute)
        return;
    // The owner is set while the unique_ptr still holds the attribute, and ownership passes only
    // once the list has its pointer. No pin flag is looked at here: the caller has chosen the
    // place.
    attribute->SetOwner(mOwner);
    mAttributes.insert(position, attribute.get());
    NoteSubList(*attribute.release(), true);
}

void vl_CAttributeList::NoteSubList(const vl_CAttribute& attribute, bool added)
{
    // The sub-list is asked for at insertion and again at removal, so a composite must answer the
    // same list for as long as it is held, or a stale pointer would stay behind.
    const vl_CAttributeList* sub = attribute.GetSubAttributes();
    if (sub == nullptr)
        return;
    if (added)
        mSubLists.push_back(sub);
    else
        std::erase(mSubLists, sub);
}

vl_CAttributeList::Storage::iterator vl_CAttributeList::FrontPlace(const vl_CAttribute& attribute)
{
    // In a list F1, F2, A with F1 and F2 pinned to the front, a new pinned attribute goes before
    // F1 and an ordinary one between F2 and A.
    if (IsPinnedFront(&attribute))
        return mAttributes.begin();
    return std::find_if_not(mAttributes.begin(), mAttributes.end(), IsPinnedFront);
}

void vl_CAttributeList::Append(std::unique_ptr<vl_CAttribute> attribute)
{
    if (!attribute)
        return;
    if (IsPinnedEnd(attribute.get())) {
        InsertAt(mAttributes.end(), std::move(attribute));
        return;
    }
    // After the last attribute that is not pinned to the end; at the front when all are.
    auto last = std::find_if_not(mAttributes.rbegin(), mAttributes.rend(), IsPinnedEnd);
    // The base of a reverse iterator is the element after the one found. In A, B, E with E pinned
    // to the end, the search stops at B and the new attribute goes in before E.
    InsertAt(last.base(), std::move(attribute));
}

void vl_CAttributeList::InsertFront(std::unique_ptr<vl_CAttribute> attribute)
{
    if (!attribute)
        return;
    // The place is found in a statement of its own: as an argument beside the move, it could be
    // evaluated after the pointer had been emptied.
    const auto place = FrontPlace(*attribute);
    InsertAt(place, std::move(attribute));
}

void vl_CAttributeList::InsertBefore(const vl_CAttributeReference& before, std::unique_ptr<vl_CAttribute> attribute)
{
    // A reference that is not in this list means the end, by Append's rules. Otherwise the
    // attribute goes exactly before it, whatever its pin flags say.
    const auto position = Find(before.GetAttribute());
    if (position == mAttributes.end())
        Append(std::move(attribute));
    else
        InsertAt(position, std::move(attribute));
}

void vl_CAttributeList::InsertAfter(const vl_CAttributeReference& after, std::unique_ptr<vl_CAttribute> attribute)
{
    if (!attribute)
        return;
    auto position = Find(after.GetAttribute());
    if (IsPinnedEnd(attribute.get())) {
        // Past the ordinary attributes that follow the reference (the first of them when
        // the reference is not in the list), so the new one joins the trailing run.
        if (position == mAttributes.end() && !mAttributes.empty() && !IsPinnedEnd(mAttributes.front()))
            position = mAttributes.begin();
        if (position != mAttributes.end()) {
            // In A, B, E with E pinned to the end, a pinned X inserted after A moves on to B and
            // gives A, B, X, E.
            while (std::next(position) != mAttributes.end() && !IsPinnedEnd(*std::next(position)))
                ++position;
        }
    }
    // Nothing to insert after means the front, where InsertBefore would take the end.
    if (position == mAttributes.end()) {
        InsertFront(std::move(attribute));
        return;
    }
    InsertAt(std::next(position), std::move(attribute));
}

void vl_CAttributeList::AdoptFront(std::unique_ptr<vl_CAttribute>& attribute, vl_CAttributeReference& out)
{
    // The address is kept because the move empties the caller's pointer; the reference is bound
    // once the attribute is in the list.
    vl_CAttribute* adopted = attribute.get();
    InsertFront(std::move(attribute));
    out.Bind(this, adopted);
}

void vl_CAttributeList::AdoptAppend(std::unique_ptr<vl_CAttribute>& attribute, vl_CAttributeReference& out)
{
    vl_CAttribute* adopted = attribute.get();
    Append(std::move(attribute));
    out.Bind(this, adopted);
}

void vl_CAttributeList::AdoptAfter(std::unique_ptr<vl_CAttribute>& attribute, vl_CAttributeReference& out,
                                   const vl_CAttributeReference& after)
{
    vl_CAttribute* adopted = attribute.get();
    InsertAfter(after, std::move(attribute));
    out.Bind(this, adopted);
}

std::unique_ptr<vl_CAttribute> vl_CAttributeList::Remove(const vl_CAttributeReference& ref)
{
    const auto position = Find(ref.GetAttribute());
    if (position == mAttributes.end())
        return nullptr;
    // Ownership is taken before the entry is erased, so the attribute lives on and its sub-list
    // can still be looked up. It keeps the owner pointer it had in the list.
    std::unique_ptr<vl_CAttribute> removed(*position);
    mAttributes.erase(position);
    NoteSubList(*removed, false);
    return removed;
}

void vl_CAttributeList::RemoveAndDelete(const vl_CAttributeReference& ref)
{
    // The returned pointer is dropped, and that deletes the attribute.
    Remove(ref);
}

void vl_CAttributeList::DeleteAll()
{
    // The sub-lists belong to the composites deleted below, so their pointers go first. Each
    // attribute leaves the list before it is destroyed, so the list never holds a pointer to a
    // deleted one.
    mSubLists.clear();
    while (!mAttributes.empty()) {
        std::unique_ptr<vl_CAttribute> attribute(mAttributes.back());
        mAttributes.pop_back();
    }
}

bool vl_CAttributeList::Contains(const vl_CAttribute* attribute) const
{
    return attribute != nullptr && std::find(mAttributes.begin(), mAttributes.end(), attribute) != mAttributes.end();
}

bool vl_CAttributeList::ContainsReference(const vl_CAttributeReference& ref) const
{
    if (!ref.IsBound())
        return false;
    // The reference's pointers are compared before anything is followed: a reference kept
    // across a change of its owner (a node that read its attributes anew, a damaged file
    // that left out the one it named) may point at an attribute, or a list, that is gone.
    // An attribute found at its address is live, and its serial tells whether it is the one
    // bound or a later one that took the freed address.
    if (ref.IsOwnedBy(this))
        return Contains(ref.GetAttribute()) && ref.GetAttribute()->GetSerial() == ref.GetSerial();
    // Only composites have sub-lists, so the walk visits those alone: nodes ask this for
    // each value they read of an upstream attribute.
    for (const vl_CAttributeList* sub : mSubLists) {
        // The question is passed down until the list named as the reference's owner is reached,
        // and that one decides by address and serial.
        if (sub->ContainsReference(ref))
            return true;
    }
    return false;
}

bool vl_CAttributeList::MoveAttribute(const vl_CAttributeReference& toMove, const vl_CAttributeReference& before,
                                      vl_CAttributeReference* follower)
{
    const auto moved = Find(toMove.GetAttribute());
    if (moved == mAttributes.end())
        return false;
    // The end is the target both for an unbound reference and for one whose attribute is not in
    // this list.
    auto target = mAttributes.end();
    if (before.IsBound())
        target = Find(before.GetAttribute());
    // Taken before the move: the follower names what came after the attribute at its old place,
    // and it is set even when nothing moves in the end.
    const auto next = std::next(moved);
    if (follower != nullptr) {
        if (next == mAttributes.end())
            follower->Clear();
        else
            follower->Bind(this, *next);
    }
    // Both cases would leave the order as it is. In A, B, C, moving A before B changes nothing,
    // nor does moving C to the end; moving C before A gives C, A, B.
    if (target == moved || target == next)
        return false;
    // Splicing relinks the node within the list, so ownership, the noted sub-lists and other
    // positions stay valid. Pin flags are not consulted.
    mAttributes.splice(target, mAttributes, moved);
    return true;
}

void vl_CAttributeList::CheckConsistency()
{
    for (vl_CAttribute* attribute : mAttributes)
        attribute->CheckConsistency();
}

bool vl_CAttributeList::FindByDisplayName(const qel_CString& name, vl_CAttributeReference& out) const
{
    // The first match in list order wins. When there is none, the reference is left as the caller
    // passed it.
    for (auto it = mAttributes.begin(); it != mAttributes.end(); ++it) {
        if ((*it)->HasName(name))
            return BindPosition(it, out);
    }
    return false;
}

// Searches level by level, so a match nearer the top wins over a deeper one. If a composite
// holding "y" comes before a top-level "y", the top-level one is found. The reference is bound to
// the list that holds the match, which may be a sub-list.
template <class Match>
bool vl_CAttributeList::FindBreadthFirst(Match match, vl_CAttributeReference& out) const
{
    std::deque<const vl_CAttributeList*> queue{this};
    while (!queue.empty()) {
        const vl_CAttributeList* list = queue.front();
        queue.pop_front();
        for (auto it = list->mAttributes.begin(); it != list->mAttributes.end(); ++it) {
            if (match(**it))
                return list->BindPosition(it, out);
            if (const vl_CAttributeList* sub = (*it)->GetSubAttributes())
                queue.push_back(sub);
        }
    }
    return false;
}

bool vl_CAttributeList::FindByDisplayNameDeep(const qel_CString& name, vl_CAttributeReference& out) const
{
    return FindBreadthFirst([&](const vl_CAttribute& attribute) { return attribute.HasName(name); }, out);
}

bool vl_CAttributeList::FindAttributeDeep(const vl_CAttribute* attribute, vl_CAttributeReference& out) const
{
    // Only addresses are compared and the pointer searched for is never followed; null matches
    // nothing.
    return FindBreadthFirst([&](const vl_CAttribute& candidate) { return &candidate == attribute; }, out);
}

bool vl_CAttributeList::FindSameName(const vl_CAttributeReference& ref, vl_CAttributeReference& out) const
{
    if (ref.GetAttribute() == nullptr)
        return false;
    return FindByDisplayName(ref.GetAttribute()->GetName(), out);
}

bool vl_CAttributeList::BindPosition(Position position, vl_CAttributeReference& out) const
{
    // The position must come from this very list, since it is compared with this list's end.
    if (position == mAttributes.end()) {
        out.Unbind();
        return false;
    }
    // References name the list as their owner, so that changes can go through them.
    out.Bind(const_cast<vl_CAttributeList*>(this), *position);
    return true;
}

int32_t vl_CAttributeList::GetLayerSize() const
{
    // The 4 bytes are the count. The sum is kept in 64 bits so that a total too large for the
    // 32-bit result is caught instead of wrapping.
    int64_t size = 4;
    for (const vl_CAttribute* attribute : mAttributes)
        size += vl_CAttributeArchiver::Instance().GetObjectSize(*attribute);
    if (size > INT32_MAX)
        throw qel_XOverflowError("vl_CAttributeList: " + std::to_string(size) + " bytes of attributes");
    return static_cast<int32_t>(size);
}

void vl_CAttributeList::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(GetCount());
    for (const vl_CAttribute* attribute : mAttributes)
        vl_CAttributeArchiver::Instance().WriteObject(stream, *attribute);
}

void vl_CAttributeList::ReadLayer(qel_CReadStream& stream)
{
    DeleteAll();
    int32_t count = 0;
    try {
        count = stream.ReadInt32();
        // An entry is at least a class id and an object header.
        stream.CheckCount(count, 8, "vl_CAttributeList: attribute count");
        for (int32_t i = 0; i < count; ++i) {
            // An attribute of an unknown class reads as null and is left out, so the list may end
            // up shorter than the stored count. Append applies the end pin again: an ordinary
            // attribute stored after a pinned one lands before it.
            if (std::unique_ptr<vl_CAttribute> attribute = vl_CAttributeArchiver::Instance().ReadObject(stream, this))
                Append(std::move(attribute));
        }
    } catch (...) {
        // The attributes read so far stay with the names a whole read gives them: a caller
        // that goes on with them writes them, and what it wrote must read back the same.
        vl_UAttributeNames::MakeNamesUnique(*this);
        // If the third of 5 attributes fails, 2 is less than 5 and the general format error is
        // thrown. If the count itself could not be read it is still 0, and the stream's own error
        // goes on.
        if (GetCount() < count)
            throw qel_XFormatError("Error reading attribute list!");
        throw;
    }
    vl_UAttributeNames::MakeNamesUnique(*this);
}

// --- Iterators

struct vl_CAttributeIterator::SPosition {
    const vl_CAttributeList* list;
    // Points into the list itself, so removing the attribute it stands on makes it invalid; other
    // insertions and removals leave it usable.
    vl_CAttributeList::Position current;
};

vl_CAttributeIterator::vl_CAttributeIterator(const vl_CAttributeList* list)
{
    // Without a list no position is made, and the methods then behave as at the end.
    if (list != nullptr)
        mPosition = std::make_unique<SPosition>(SPosition{list, list->Begin()});
}

vl_CAttributeIterator::~vl_CAttributeIterator() = default;

bool vl_CAttributeIterator::IsDone() const
{
    return !mPosition || mPosition->current == mPosition->list->End();
}

bool vl_CAttributeIterator::GetCurrent(vl_CAttributeReference& out) const
{
    if (!mPosition) {
        out.Unbind();
        return false;
    }
    return mPosition->list->BindPosition(mPosition->current, out);
}

void vl_CAttributeIterator::First(vl_CAttributeReference& out)
{
    if (mPosition)
        mPosition->current = mPosition->list->Begin();
    GetCurrent(out);
}

void vl_CAttributeIterator::Next(vl_CAttributeReference& out)
{
    // Stepping past the end is undefined, so a call there stays put and hands back an unbound
    // reference.
    if (mPosition && mPosition->current != mPosition->list->End())
        ++mPosition->current;
    GetCurrent(out);
}

vl_CRecursiveAttrIterator::vl_CRecursiveAttrIterator(const vl_CAttributeList& list, const vl_CAttributeList* parallel)
    : mList(list), mParallel(parallel)
{
}

void vl_CRecursiveAttrIterator::Apply(CFunctor& functor)
{
    ApplyTo(mList, mParallel, functor);
}

void vl_CRecursiveAttrIterator::ApplyTo(const vl_CAttributeList& list, const vl_CAttributeList* parallel,
                                        CFunctor& functor)
{
    for (auto it = list.Begin(); it != list.End(); ++it) {
        vl_CAttributeReference ref;
        list.BindPosition(it, ref);
        vl_CAttributeReference parallelRef;
        // The counterpart is the first attribute of the parallel list with the same display name,
        // ignoring case; without one the reference stays unbound.
        if (parallel != nullptr)
            parallel->FindSameName(ref, parallelRef);
        functor.Visit(list, ref, parallel, parallelRef);
        // The iterator is used again after Visit, so the functor must not remove the visited
        // attribute from the list. A composite is visited before its sub-attributes.
        const vl_CAttributeList* sub = (*it)->GetSubAttributes();
        if (sub != nullptr && functor.ShouldDescend(ref)) {
            // Without a counterpart the descent still goes on, with no parallel list for the
            // levels below.
            const vl_CAttributeList* parallelSub =
                parallelRef.IsBound() ? parallelRef.GetAttribute()->GetSubAttributes() : nullptr;
            ApplyTo(*sub, parallelSub, functor);
        }
    }
}

// --- Searches

bool vl_UAttributeSearch::FindAttributeRecursive(vl_CAttributeIterator& iterator, const qel_CString& name,
                                                 vl_CAttributeReference& out, bool standardOnly)
{
    vl_CAttributeReference ref;
    // The walk restarts the iterator wherever it stood. It goes depth first, so a match inside an
    // early composite wins over a later one at the top level, unlike FindBreadthFirst.
    for (iterator.First(ref); !iterator.IsDone(); iterator.Next(ref)) {
        // Skipping an attribute skips its sub-attributes too, even standard ones.
        if (standardOnly && !ref.IsEligibleAttribute())
            continue;
        if (ref.GetAttribute()->GetLookupName() == name) {
            out = ref;
            return true;
        }
        if (const vl_CAttributeList* sub = ref.GetAttribute()->GetSubAttributes()) {
            vl_CAttributeIterator inner(sub);
            if (FindAttributeRecursive(inner, name, out, standardOnly))
                return true;
        }
    }
    out.Clear();
    return false;
}

int32_t vl_UAttributeSearch::CountEligible(const vl_CAttributeList& list)
{
    int32_t count = 0;
    for (auto it = list.Begin(); it != list.End(); ++it) {
        // Flags 0x03 count; 0x33 do not, because bit 0x10 is set. Sub-attributes are not looked
        // at.
        if ((*it)->IsStandard())
            ++count;
    }
    return count;
}
