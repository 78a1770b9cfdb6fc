/*
 * Presents the operands of a list as attributes that can be looked up, read and edited. Each
 * attribute points at its operand, and requests made through a reference are answered by finding
 * the operand by name, so the data stays in the operands. RebuildAttributes recreates all
 * attributes whenever the list, its membership or a name changes, which also gets rid of pointers
 * to operands that left. ReceiveNotification decides which changes need that rebuild and which are
 * just passed on.
 */
#include "vl_COperandThing.h"

#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CGlobalNamespace.h"
#include "vl_CNotifyingNamespace.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"

vl_COperandThingAttribute::vl_COperandThingAttribute(vl_MAttributeOwnerImp* owner, vl_COperand* operand)
    : vl_CAttributeImp(owner, 0), mOperand(operand)
{
    if (operand != nullptr) {
        // The names are copied here and do not follow the operand, so a rename needs a rebuild.
        // Value, formula and sort priority are read from the operand at each call.
        SetInternalName(operand->GetInternalNameOrName());
        SetName(operand->GetName());
    }
}

std::unique_ptr<vl_CAttribute> vl_COperandThingAttribute::Clone() const
{
    // The copy has no owner but points at the same operand, so it shows that operand's current
    // value rather than a snapshot.
    auto copy = std::make_unique<vl_COperandThingAttribute>(nullptr, mOperand);
    copy->CopyFrom(*this, ~0u);
    return copy;
}

bool vl_COperandThingAttribute::HasFormula() const
{
    return mOperand != nullptr && mOperand->HasFormula();
}

vl_CFormula* vl_COperandThingAttribute::GetFormula() const
{
    return mOperand != nullptr ? mOperand->GetFormulaForEditing() : nullptr;
}

void vl_COperandThingAttribute::GetValue(vl_CDataElement& value) const
{
    if (mOperand != nullptr)
        value = mOperand->GetValue();
    else
        value.Clear();
}

int32_t vl_COperandThingAttribute::GetSortPriority() const
{
    return mOperand != nullptr ? mOperand->GetSortPriority() : 0;
}

vl_COperandThing::vl_COperandThing(vl_COperandList* list, void* owner, vl_CCaseDataNode* node)
    : mOwner(owner), mAttributes(this)
{
    SetCaseDataNode(node);
    SetOperandList(list);
}

vl_COperandThing::~vl_COperandThing()
{
    // The attributes are members and are destroyed after this body; being quiet keeps their
    // removal from being announced by a half-destroyed object.
    SetQuiet(true);
}

void vl_COperandThing::SetOperandList(vl_COperandList* list)
{
    if (list == mList)
        return;
    // Drops the registrations made below for the old list; otherwise its changes would still
    // trigger rebuilds from the new one.
    if (mList != nullptr)
        StopListening(mList);
    mList = list;
    RebuildAttributes();
    if (mList != nullptr) {
        for (const qel_FourCC code : {kNotifyOperandAdded, kNotifyOperandRemoved, kNotifyValueChanged,
                                      kNotifyNameChanged, kNotifyOperandFormulaChanged, kNotifyNotifierDying})
            ListenTo(mList, code);
    }
}

void vl_COperandThing::SetCaseDataNode(vl_CCaseDataNode* node)
{
    if (mNode != nullptr)
        StopListening(mNode);
    mNode = node;
    if (mNode != nullptr) {
        ListenTo(mNode, kNotifyAttributeRenamed);
        ListenTo(mNode, kNotifyNotifierDying);
    }
}

std::unique_ptr<vl_CNamespace> vl_COperandThing::MakeNamespace() const
{
    // With a node, formulas can use its attributes; without one, they get the global namespace
    // alone.
    if (mNode != nullptr)
        return std::make_unique<vl_CCaseDataNamespace>(mOwner, mNode);
    return std::make_unique<vl_CGlobalNamespace>(mOwner);
}

void vl_COperandThing::RebuildAttributes()
{
    // Deleting the old attributes announces nothing: the rebuild's 'Talc' says it all.
    {
        // The previous state is put back rather than false, so a rebuild inside a quiet stretch
        // does not end it early.
        const bool wasQuiet = IsQuiet();
        SetQuiet(true);
        mAttributes.DeleteAll();
        SetQuiet(wasQuiet);
    }
    if (mList != nullptr) {
        // Runs backwards, so the attributes appear in the reverse of list order: operands with
        // priorities 30, 20 and 10 give attributes in the order 10, 20, 30.
        for (int32_t i = mList->GetCount() - 1; i >= 0; --i) {
            vl_COperand* operand = mList->GetOperand(i);
            if (operand->IsShownAsAttribute())
                mAttributes.Append(std::make_unique<vl_COperandThingAttribute>(this, operand));
        }
    }
    // Sent even when no attribute was created, so that receivers also learn that the set became
    // empty.
    NotifyThing(kNotifyAttributeOrder);
}

vl_COperand* vl_COperandThing::FindOperandNamed(const qel_CString& name) const
{
    if (mList == nullptr)
        return nullptr;
    for (int32_t i = 0; i < mList->GetCount(); ++i) {
        vl_COperand* operand = mList->GetOperand(i);
        // Matches the operand's name exactly, unlike the list's FindOperand, which ignores case
        // and can fall back to the internal name. An operand without a name is therefore not found
        // by its internal name. With duplicates, the first in list order is taken.
        if (operand->GetName() == name)
            return operand;
    }
    return nullptr;
}

vl_COperand* vl_COperandThing::FindOperandOf(const vl_CAttributeReference& ref) const
{
    // A reference into the old attributes of a rebuild still carries the name it was bound
    // by; only an attribute that is still ours may be read.
    if (OwnsAttribute(ref))
        return FindOperandNamed(ref.GetAttribute()->GetName());
    return FindOperandNamed(ref.GetName());
}

bool vl_COperandThing::AllowsFormula(const vl_CAttributeReference& ref) const
{
    // A reference that matches no operand answers false here; the other queries by reference
    // likewise answer false, null or a cleared value.
    const vl_COperand* operand = FindOperandOf(ref);
    return operand != nullptr && operand->AllowsFormula();
}

vl_CFormula* vl_COperandThing::GetAttributeFormula(const vl_CAttributeReference& ref) const
{
    const vl_COperand* operand = FindOperandOf(ref);
    return operand != nullptr ? operand->GetFormulaForEditing() : nullptr;
}

bool vl_COperandThing::IsAttributeEditable(const vl_CAttributeReference& ref) const
{
    const vl_COperand* operand = FindOperandOf(ref);
    return operand != nullptr && operand->IsEditable();
}

bool vl_COperandThing::IsMainValue(const qel_CString& name) const
{
    const vl_COperand* operand = FindOperandNamed(name);
    return operand != nullptr && operand->IsMainValue();
}

void vl_COperandThing::SetAttributeFormula(const vl_CAttributeReference& ref, std::unique_ptr<vl_CFormula> formula)
{
    // The operand copies what it keeps; the holder deletes the given formula on every exit.
    if (vl_COperand* operand = FindOperandOf(ref))
        operand->SetFormula(formula.get());
}

int32_t vl_COperandThing::GetAttributeCount() const
{
    return mList != nullptr ? mList->GetCount() : 0;
}

bool vl_COperandThing::HasAttribute(const qel_CString& name) const
{
    return FindOperandNamed(name) != nullptr;
}

void vl_COperandThing::RenameAttribute(const vl_CAttributeReference& ref, const qel_CString& name)
{
    // Only the operand is renamed here. The attribute shows the new name once a name change
    // reported by the list has rebuilt the attributes.
    if (vl_COperand* operand = FindOperandOf(ref))
        operand->SetName(name);
}

bool vl_COperandThing::FindAttribute(const qel_CString& name, vl_CAttributeReference& out, bool /*deep*/) const
{
    if (FindOperandNamed(name) == nullptr)
        return false;
    // Operands not shown as attributes have no entry here, so the search can still end in false
    // after the operand itself was found.
    for (auto position = mAttributes.Begin(); position != mAttributes.End(); ++position) {
        if ((*position)->GetName() == name)
            return mAttributes.BindPosition(position, out);
    }
    return false;
}

bool vl_COperandThing::FindAttributeLike(const vl_CAttributeReference& model, vl_CAttributeReference& out,
                                         bool deep) const
{
    const vl_CAttribute* attribute = model.GetAttribute();
    // The model may belong to another owner. Its attribute's name is used when it is bound, else
    // the name stored in the reference.
    return FindAttribute(attribute != nullptr ? attribute->GetName() : model.GetName(), out, deep);
}

std::unique_ptr<vl_CAttributeIterator> vl_COperandThing::NewAttributeIterator() const
{
    return std::make_unique<vl_CAttributeIterator>(&mAttributes);
}

bool vl_COperandThing::AttributeHasFormula(const vl_CAttributeReference& ref) const
{
    const vl_COperand* operand = FindOperandOf(ref);
    return operand != nullptr && operand->HasFormula();
}

void vl_COperandThing::AddAttribute(vl_CAttributeReference& out, const qel_CString& name, uint32_t /*flags*/)
{
    // The attribute has no operand behind it: its value is cleared and it has no formula. It lasts
    // until the next rebuild, which deletes every attribute and recreates only those of operands.
    std::unique_ptr<vl_CAttribute> attribute = std::make_unique<vl_COperandThingAttribute>(this, nullptr);
    attribute->SetName(name);
    mAttributes.AdoptAppend(attribute, out);
}

void vl_COperandThing::InsertAttribute(const vl_CAttributeReference& before, vl_CAttributeReference& out,
                                       const qel_CString& name, uint32_t /*flags*/)
{
    auto attribute = std::make_unique<vl_COperandThingAttribute>(this, nullptr);
    attribute->SetName(name);
    // The plain pointer is taken before the move, because the unique_ptr is empty afterwards and
    // Bind still needs the attribute.
    vl_CAttribute* inserted = attribute.get();
    mAttributes.InsertBefore(before, std::move(attribute));
    out.Bind(&mAttributes, inserted);
}

void vl_COperandThing::RemoveAttribute(const vl_CAttributeReference& ref)
{
    // Only the attribute goes; the operand stays in the list, so the next rebuild creates an
    // attribute for it again.
    if (OwnsAttribute(ref))
        mAttributes.RemoveAndDelete(ref);
}

void vl_COperandThing::GetValue(const vl_CAttributeReference& ref, vl_CDataElement& value) const
{
    if (const vl_COperand* operand = FindOperandOf(ref))
        value = operand->GetValue();
    else
        value.Clear();
}

void vl_COperandThing::SetValue(const vl_CAttributeReference& ref, const vl_CDataElement& value)
{
    if (vl_COperand* operand = FindOperandOf(ref))
        operand->SetValue(value);
}

double vl_COperandThing::GetNumber(const vl_CAttributeReference& ref) const
{
    vl_CDataElement value;
    GetValue(ref, value);
    return value.GetReal();
}

void vl_COperandThing::SetNumbers(const vl_CAttributeReference& a, double x, const vl_CAttributeReference& b,
                                  double y)
{
    // Holds both changes in one batch, which ends when the scope does, after the second number is
    // set.
    qel_CChangeBatchScope batch(this);
    SetNumber(a, x);
    SetNumber(b, y);
}

bool vl_COperandThing::CanEditValue(const vl_CAttributeReference& ref) const
{
    const vl_COperand* operand = FindOperandOf(ref);
    // A value that comes from a formula cannot be typed over, even when the operand is editable.
    return operand != nullptr && operand->IsEditable() && !operand->HasFormula();
}

void vl_COperandThing::Forward(qel_CNotification& notification)
{
    if (!IsQuiet())
        Broadcast(notification);
}

void vl_COperandThing::ReceiveNotification(qel_CNotification& notification)
{
    qel_MNotifier* sender = notification.GetSender();
    switch (notification.GetCode()) {
    case kNotifyNotifierDying:
        if (mList != nullptr && sender == static_cast<qel_MNotifier*>(mList)) {
            // The attributes point at the list's operands, which go with it.
            mList = nullptr;
            // mList is already null, so this deletes the old attributes, creates none and
            // announces the change.
            RebuildAttributes();
        } else if (mNode != nullptr && sender == static_cast<qel_MNotifier*>(mNode)) {
            mNode = nullptr;
        }
        break;
    case kNotifyNamespaceChanged:
        if (!IsQuiet())
            NotifyThing(kNotifyThingValues);
        break;
    case kNotifyNameChanged:
        // Must come before the forwarding: the attributes hold copied names, and a receiver
        // looking up the new name would otherwise not find it.
        RebuildAttributes();
        Forward(notification);
        break;
    case kNotifyValueChanged:
    case kNotifyOperandFormulaChanged:
    case kNotifyAttributeRenamed:
        // No rebuild is needed for these, since the attributes read values and formulas from their
        // operands when asked.
        Forward(notification);
        break;
    case kNotifyOperandAdded:
    case kNotifyOperandRemoved:
        // Also covers an operand that was destroyed, because the list answers that with a removal;
        // the attribute pointing at it is deleted here. The notification itself is not passed on,
        // as the rebuild sends its own.
        RebuildAttributes();
        break;
    default:
        break;
    }
}
