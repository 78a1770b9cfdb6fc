/*
 * Gives attribute owners their comment text and notifications, and implements a handle on one
 * case, made of a node pointer and an index. The handle passes its calls on to the node and acts
 * as an empty object when it has none. A tracking handle also listens to the node, shifts its
 * index as cases come, go or move, and detaches itself when its case or its node is gone.
 * Attribute changes heard from the node are announced again as the handle's own.
 */
#include "vl_CThing.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCasesMovedNotification.h"
#include "vl_CDataElement.h"
#include "vl_UBuiltInAttributes.h"

#include <limits>

namespace {

// The built-in Comment attribute of the owner, found by its internal name.
bool FindComment(const vl_MAttributeOwner& owner, vl_CAttributeReference& out)
{
    std::unique_ptr<vl_CAttributeIterator> iterator = owner.NewAttributeIterator();
    if (!iterator)
        return false;
    return vl_UAttributeSearch::FindAttributeRecursive(
        *iterator, vl_UBuiltInAttributes::GetBuiltInInternalName(vl_UBuiltInAttributes::kComment), out, true);
}

} // namespace

// --- vl_CThing

bool vl_CThing::HasAvailableAttribute() const
{
    std::unique_ptr<vl_CAttributeIterator> iterator = NewAttributeIterator();
    if (!iterator)
        return false;
    vl_CAttributeReference ref;
    for (iterator->First(ref); !iterator->IsDone(); iterator->Next(ref)) {
        // Every attribute of the data model's owners is available.
        if (IsAvailable())
            return true;
    }
    return false;
}

void vl_CThing::GetComment(qel_CString& text) const
{
    // Emptied first, so an owner without a Comment attribute yields an empty text.
    text.clear();
    vl_CAttributeReference comment;
    if (!FindComment(*this, comment))
        return;
    vl_CDataElement value;
    GetValue(comment, value);
    value.GetString(text);
}

void vl_CThing::SetComment(const qel_CString& text)
{
    // Setting the text that is already there writes nothing and announces nothing. An owner
    // without a Comment attribute is also left alone, without a notification.
    qel_CString current;
    GetComment(current);
    if (current == text)
        return;
    vl_CAttributeReference comment;
    if (!FindComment(*this, comment))
        return;
    vl_CDataElement value;
    value.SetString(text);
    SetValue(comment, value);
    Notify(kNotifyCommentChanged);
}

void vl_CThing::SetNumber(const vl_CAttributeReference& ref, double x)
{
    // Takes the way through SetValue, so whatever that does before writing, such as making a
    // missing slot for a case, holds for numbers too.
    vl_CDataElement value;
    value.SetReal(x);
    SetValue(ref, value);
}

void vl_CThing::NotifyThing(uint32_t code)
{
    vl_CThingNotification notification(code);
    Broadcast(notification);
}

void vl_CThing::NotifyAttribute(uint32_t code, const vl_CAttributeReference& ref)
{
    vl_CThingNotification notification(code, ref);
    Broadcast(notification);
}

// --- vl_CCase

vl_CCase::vl_CCase(const vl_CCase& other, bool track) : vl_CCase(other.mNode, other.mIndex, track) {}

vl_CCase::vl_CCase(const vl_SCaseReference& ref, bool track) : vl_CCase(ref.node, ref.index, track) {}

// Without tracking, nothing tells the object that cases have moved or that the node has died, so
// such a handle must not be used after either.
vl_CCase::vl_CCase(vl_CCaseDataNode* node, int32_t index, bool track) : mNode(node), mIndex(index)
{
    if (track)
        StartTracking();
}

void vl_CCase::StartTracking()
{
    if (mNode == nullptr)
        return;
    // Keep this list in step with the switch in ReceiveNotification: a code handled there but
    // absent here never arrives.
    static constexpr qel_FourCC kCodes[] = {
        kNotifyNotifierDying,    kNotifySourceDetached, kNotifySourcesChanged,    kNotifyCasesInserted,
        kNotifyCasesRemoved,     kNotifyCasesMoved,     kNotifyCaseValuesChanged, kNotifyAttributeAdded,
        kNotifyAttributeRemoved, kNotifyAttributeOrder, kNotifyAllCleared,        kNotifyAttributeRenamed,
        kNotifyAttributeFormula, kNotifySelectionChanged, kNotifyLockChanged,
    };
    for (qel_FourCC code : kCodes)
        ListenTo(mNode->AsNotifier(), code);
}

void vl_CCase::Detach()
{
    // Listening ends while the node pointer is still there to name the sender. The fields are
    // reset before the announcement, so a listener that asks the case back finds it already
    // invalid.
    if (mNode != nullptr)
        StopListening(mNode->AsNotifier());
    mNode = nullptr;
    mIndex = -1;
    NotifyThing(kNotifyThingDetached);
}

// Lets a write succeed for an attribute this case does not have yet. The node's name for the
// attribute is preferred, and the reference's own name is used when the node gives none.
void vl_CCase::EnsureValueSlot(const vl_CAttributeReference& ref)
{
    if (mNode == nullptr || mNode->HasValue(mIndex, ref))
        return;
    qel_CString name;
    mNode->GetAttributeName(ref, name);
    if (name.empty())
        name = ref.GetName();
    vl_CAttributeReference made;
    mNode->AddAttributeForCase(mIndex, made, name, 0);
}

bool vl_CCase::HasValue(const vl_CAttributeReference& ref) const
{
    // OwnsAttribute is false without a node, so it also guards the use of mNode after it.
    return OwnsAttribute(ref) && mNode->HasValue(mIndex, ref);
}

bool vl_CCase::IsValid() const
{
    return mNode != nullptr && mNode->IsValidCaseIndex(mIndex);
}

bool vl_CCase::IsLocked(uint32_t mask) const
{
    // A case without a node counts as locked, whatever the mask.
    return mNode == nullptr || mNode->IsLocked(mask);
}

bool vl_CCase::IsSelected() const
{
    return mNode != nullptr && mNode->IsSelected(mIndex);
}

void vl_CCase::SetSelected(bool selected)
{
    if (mNode != nullptr)
        mNode->SelectCases(mIndex, selected, 1);
}

void vl_CCase::GetValue(const vl_CAttributeReference& ref, vl_CDataElement& value) const
{
    if (mNode == nullptr) {
        // Cleared so that the caller does not go on with what the element held before.
        value.Clear();
        return;
    }
    mNode->GetValue(mIndex, ref, value, kUnitModeConvertible);
}

void vl_CCase::SetValue(const vl_CAttributeReference& ref, const vl_CDataElement& value)
{
    if (mNode == nullptr)
        return;
    EnsureValueSlot(ref);
    mNode->SetValue(mIndex, ref, value);
}

double vl_CCase::GetNumber(const vl_CAttributeReference& ref) const
{
    // A missing value reads as NaN, which keeps it apart from a stored 0. Compare with isnan, as
    // NaN is unequal even to itself.
    if (mNode == nullptr || !mNode->HasValue(mIndex, ref))
        return std::numeric_limits<double>::quiet_NaN();
    return mNode->GetNumber(mIndex, ref);
}

void vl_CCase::SetNumbers(const vl_CAttributeReference& a, double x, const vl_CAttributeReference& b, double y)
{
    if (mNode == nullptr)
        return;
    // Both slots are made before the single call that hands the node the two numbers together.
    EnsureValueSlot(a);
    EnsureValueSlot(b);
    mNode->SetNumbers(mIndex, a, x, b, y);
}

bool vl_CCase::AcceptsValue(const vl_CAttributeReference& ref, const vl_CDataElement& value) const
{
    // A case with no value for the attribute accepts anything, as there is no existing value to
    // hold it against.
    if (mNode == nullptr || !mNode->HasValue(mIndex, ref))
        return true;
    return mNode->AcceptsValue(ref, value);
}

void vl_CCase::ReceiveNotification(qel_CNotification& notification)
{
    const auto* change = dynamic_cast<const vl_CCaseDataNotification*>(&notification);
    // A notification that carries no case range gets first -1 and count 0. With those the insert
    // and remove branches leave the index as it is, and the values branch stays silent.
    const int32_t first = change != nullptr ? change->GetFirst() : -1;
    const int32_t count = change != nullptr ? change->GetCount() : 0;
    switch (notification.GetCode()) {
    case kNotifyCasesInserted:
        // An insertion at the case's own index pushes it up too: 2 cases inserted at 7 turn index
        // 7 into 9.
        if (mIndex >= first)
            mIndex += count;
        break;
    case kNotifyCasesRemoved:
        // When 3 cases are removed at 2, index 7 becomes 4, index 3 was among them and detaches,
        // and index 1 stays.
        if (mIndex >= first) {
            if (mIndex < first + count)
                Detach();
            else
                mIndex -= count;
        }
        break;
    // The cast gives null for a move without a mapping, and also when change is null; the index
    // then keeps its number.
    case kNotifyCasesMoved:
        // A reordering that says where each case went keeps the case on its case.
        if (const auto* moved = dynamic_cast<const vl_CCasesMovedNotification*>(change))
            mIndex = moved->MovedIndex(mIndex);
        break;
    case kNotifyCaseValuesChanged:
        if (mIndex >= first && mIndex < first + count)
            NotifyThing(kNotifyThingValues);
        break;
    case kNotifySourcesChanged:
        // The index is kept as long as the changed node still has a case with that number.
        if (!IsValid())
            Detach();
        break;
    case kNotifyAttributeFormula:
    case kNotifyAttributeAdded:
    case kNotifyAttributeRenamed:
    case kNotifyAttributeRemoved: {
        // A notification of another type is passed on with a default reference, so listeners still
        // learn that something changed.
        const auto* thing = dynamic_cast<const vl_CThingNotification*>(&notification);
        NotifyAttribute(notification.GetCode(), thing != nullptr ? thing->GetAttribute() : vl_CAttributeReference());
        break;
    }
    case kNotifyAttributeOrder:
        Broadcast(notification);
        break;
    case kNotifyLockChanged:
        NotifyThing(kNotifyLockChanged);
        break;
    // In all three cases the handle lets go of the node, so no later call goes through the old
    // pointer.
    case kNotifyNotifierDying:
    case kNotifyAllCleared:
    case kNotifySourceDetached:
        Detach();
        break;
    default:
        break;
    }
}

int32_t vl_CCase::GetAttributeCount() const
{
    return mNode != nullptr ? mNode->GetAttributeCount() : 0;
}

bool vl_CCase::OwnsAttribute(const vl_CAttributeReference& ref) const
{
    return mNode != nullptr && mNode->OwnsAttribute(ref);
}

void vl_CCase::RenameAttribute(const vl_CAttributeReference& ref, const qel_CString& name)
{
    if (mNode != nullptr)
        mNode->RenameAttribute(ref, name);
}

bool vl_CCase::FindAttribute(const qel_CString& name, vl_CAttributeReference& out, bool deep) const
{
    return mNode != nullptr && mNode->FindAttribute(name, out, deep);
}

bool vl_CCase::FindAttributeLike(const vl_CAttributeReference& model, vl_CAttributeReference& out, bool deep) const
{
    return mNode != nullptr && mNode->FindAttributeLike(model, out, deep);
}

std::unique_ptr<vl_CAttributeIterator> vl_CCase::NewAttributeIterator() const
{
    // Answers an iterator made without a list, not a null pointer, so callers get an object even
    // from a detached case.
    if (mNode == nullptr)
        return std::make_unique<vl_CAttributeIterator>(nullptr);
    return mNode->NewCaseAttributeIterator(mIndex);
}

bool vl_CCase::AttributeHasFormula(const vl_CAttributeReference& ref) const
{
    return mNode != nullptr && mNode->AttributeHasFormula(ref);
}

bool vl_CCase::HasUnit(const vl_CAttributeReference& ref) const
{
    return mNode != nullptr && mNode->HasUnit(ref);
}

uint16_t vl_CCase::GetUnit(const vl_CAttributeReference& ref) const
{
    // 0 stands for no unit and is also the answer without a node.
    return mNode != nullptr ? mNode->GetUnit(ref) : 0;
}

void vl_CCase::SetUnit(const vl_CAttributeReference& ref, uint16_t unit)
{
    if (mNode != nullptr)
        mNode->SetUnit(ref, unit);
}

void vl_CCase::AddAttribute(vl_CAttributeReference& out, const qel_CString& name, uint32_t flags)
{
    // Without a node, out stays as the caller passed it.
    if (mNode != nullptr)
        mNode->AddAttribute(out, name, flags);
}

void vl_CCase::InsertAttribute(const vl_CAttributeReference& before, vl_CAttributeReference& out,
                               const qel_CString& name, uint32_t flags)
{
    if (mNode != nullptr)
        mNode->InsertAttribute(before, out, name, flags);
}

void vl_CCase::RemoveAttribute(const vl_CAttributeReference& ref)
{
    if (mNode != nullptr)
        mNode->RemoveAttribute(ref);
}

void vl_CCase::GetName(qel_CString& name) const
{
    // The name is the node's, so all cases of one node answer the same.
    if (mNode != nullptr)
        mNode->GetName(name);
    else
        name.clear();
}

void vl_CCase::WriteLayer(qel_CWriteStream& stream) const
{
    // Only the index is stored; which node the case belongs to is not part of this layer.
    stream.WriteInt32(mIndex);
}

void vl_CCase::ReadLayer(qel_CReadStream& stream)
{
    // Taken as read, without a range check, and the node pointer is not touched. IsValid tells
    // whether the index fits the node.
    mIndex = stream.ReadInt32();
}
