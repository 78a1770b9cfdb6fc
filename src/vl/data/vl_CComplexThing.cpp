/*
 * Implements a thing that owns a list of attributes, each giving either a stored cell or the
 * result of a formula. Most edits enter through the thing, which resolves the reference, changes
 * the attribute and then notifies inside a change batch. An attribute finds its formula registry
 * through the formula's namespace, so it leaves the registry before the formula or namespace is
 * replaced and enters again afterwards. The thing hands out copies of its own namespace and
 * listens to them, which turns a namespace change into a notification that values changed.
 */
#include "vl_CComplexThing.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CAttrFormulaRegistry.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseIterator.h"
#include "vl_CFormula.h"
#include "vl_CNameDependencyRegistry.h"
#include "vl_CNotifyingNamespace.h"
#include "vl_CThingNotification.h"

// --- vl_CThingAttribute

namespace {

// Gives null when the namespace is not a case data namespace or has no node; the attribute then
// works without a registry record.
vl_CAttrFormulaRegistry* RegistryOf(const vl_CFormula& formula)
{
    const auto* ns = dynamic_cast<const vl_CCaseDataNamespace*>(&formula.GetNamespace());
    return ns != nullptr && ns->GetCaseDataNode() != nullptr ? ns->GetCaseDataNode()->GetFormulaRegistry() : nullptr;
}

} // namespace

vl_CThingAttribute::vl_CThingAttribute(vl_MAttributeOwnerImp* owner, uint32_t flags) : vl_CAttributeImp(owner, flags) {}

// The registry pointer is left at its null default, so the copy never tries to remove a record it
// does not have. The formula is duplicated because each attribute owns its own.
vl_CThingAttribute::vl_CThingAttribute(const vl_CThingAttribute& other)
    : vl_CAttributeImp(other), mFormula(other.mFormula ? std::make_unique<vl_CFormula>(*other.mFormula) : nullptr),
      mValue(other.mValue)
{
}

vl_CThingAttribute::~vl_CThingAttribute()
{
    // The registry was given a reference to this attribute, so the record has to go while the
    // object still exists.
    LeaveRegistry();
}

std::unique_ptr<vl_CAttribute> vl_CThingAttribute::Create(vl_CAttributeList* list)
{
    return std::make_unique<vl_CThingAttribute>(list != nullptr ? list->GetOwner() : nullptr, 0);
}

std::unique_ptr<vl_CAttribute> vl_CThingAttribute::Clone() const
{
    return std::make_unique<vl_CThingAttribute>(*this);
}

bool vl_CThingAttribute::HasFormula() const
{
    return mFormula != nullptr && !mFormula->IsEmpty();
}

// Uses the remembered registry instead of looking it up again, since the formula's namespace may
// lead elsewhere by now. Clearing the pointer makes a second call do nothing.
void vl_CThingAttribute::LeaveRegistry()
{
    if (mRegistry != nullptr)
        mRegistry->RemoveAttribute(*this);
    mRegistry = nullptr;
}

// Forgets a registry that is going away, so that a later LeaveRegistry does not call into it. The
// comparison ignores a registry this attribute is not recorded in.
void vl_CThingAttribute::FormulaRegistryGone(const vl_CAttrFormulaRegistry& registry)
{
    if (mRegistry == &registry)
        mRegistry = nullptr;
}

// Call LeaveRegistry first: the pointer is overwritten here, and a record in the previous registry
// could then no longer be removed.
void vl_CThingAttribute::EnterRegistry()
{
    mRegistry = mFormula ? RegistryOf(*mFormula) : nullptr;
    if (mRegistry != nullptr)
        mRegistry->AddAttribute(*this);
}

void vl_CThingAttribute::SetFormula(std::unique_ptr<vl_CFormula> formula)
{
    if (formula)
        formula->GetNamespace().SetOwnerReference(GetOwner(), GetName());
    const bool keeps = formula != nullptr && !formula->IsEmpty();
    // The order matters: the old formula is evaluated and leaves the registry while it still
    // exists, and only then is it destroyed. When another formula replaces it, mValue is not
    // updated, as reads go to the new formula.
    if (mFormula) {
        // The last computed value stays as the plain value.
        if (!keeps)
            mFormula->EvaluateTo(mValue, -1);
        LeaveRegistry();
    }
    mFormula.reset();
    if (!keeps)
        return;
    mFormula = std::move(formula);
    mFormula->PrepareForEvaluation();
    EnterRegistry();
}

void vl_CThingAttribute::SetName(const qel_CString& name)
{
    vl_CAttributeImp::SetName(name);
    if (mFormula)
        mFormula->GetNamespace().SetOwnerReference(GetOwner(), name);
}

void vl_CThingAttribute::SetNamespace(std::unique_ptr<vl_CNamespace> ns)
{
    if (!ns || !mFormula)
        return;
    // The key is set on the incoming namespace before the formula takes it, so preparation and
    // registration already see the right owner and name.
    ns->SetOwnerReference(GetOwner(), GetName());
    // The new namespace may work on another node, so the record is removed from the old registry
    // before the swap and EnterRegistry looks the registry up afresh.
    LeaveRegistry();
    mFormula->SetNamespace(std::move(ns));
    mFormula->PrepareForEvaluation();
    EnterRegistry();
}

void vl_CThingAttribute::GetValue(vl_CDataElement& value) const
{
    if (HasFormula())
        mFormula->EvaluateTo(value, -1);
    else
        value = mValue;
}

void vl_CThingAttribute::SetValue(const vl_CDataElement& value)
{
    // A plain value replaces a formula: the registry must not compute it again.
    if (mFormula) {
        LeaveRegistry();
        mFormula.reset();
    }
    mValue = value;
}

int32_t vl_CThingAttribute::GetLayerSize() const
{
    // One byte for the formula flag plus the chosen content. It has to test the same condition as
    // WriteLayer, or the size would not match the bytes written.
    return 1 + (HasFormula() ? mFormula->GetStreamSize() : mValue.GetStreamSize());
}

void vl_CThingAttribute::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteUInt8(HasFormula() ? 1 : 0);
    if (HasFormula())
        mFormula->WriteTo(stream);
    else
        mValue.Write(stream);
}

void vl_CThingAttribute::ReadLayer(qel_CReadStream& stream)
{
    // The record goes before the formula it stands for. Nothing enters a registry here, because
    // the formula read has no case data namespace yet; SetNamespace does that later.
    LeaveRegistry();
    mFormula.reset();
    mValue.Clear();
    if (stream.ReadUInt8() != 0) {
        auto formula = std::make_unique<vl_CFormula>(nullptr);
        formula->ReadFrom(stream);
        if (!formula->IsEmpty())
            mFormula = std::move(formula);
    } else {
        mValue.Read(stream);
    }
}

// --- vl_CComplexThing

vl_CComplexThing::vl_CComplexThing() : mAttributes(this) {}

vl_CComplexThing::~vl_CComplexThing()
{
    // Members are destroyed after this body, so the thing is silenced first and a late namespace
    // change sends nothing.
    SetQuiet(true);
}

void vl_CComplexThing::SetNameDependencies(std::shared_ptr<vl_CNameDependencyRegistry> names)
{
    mNameDependencies = std::move(names);
}

vl_CNameDependencyRegistry& vl_CComplexThing::NameDependencies() const
{
    return vl_CNameDependencyRegistry::HeldOrStandalone(mNameDependencies);
}

// Gives null both for a reference this thing does not own and for an attribute of another class,
// so callers need a single check before they change anything.
vl_CThingAttribute* vl_CComplexThing::ThingAttributeOf(const vl_CAttributeReference& ref) const
{
    return OwnsAttribute(ref) ? dynamic_cast<vl_CThingAttribute*>(ref.GetAttribute()) : nullptr;
}

void vl_CComplexThing::RenameAttribute(const vl_CAttributeReference& ref, const qel_CString& name)
{
    if (vl_CAttribute* attribute = ref.GetAttribute()) {
        // The old key must be built before SetName, because it takes the name from the attribute.
        // Afterwards dependencies filed under the owner and the old name can be moved to the new
        // one.
        const vl_SDependencyKey oldKey(attribute->GetOwner(), attribute->GetName());
        attribute->SetName(name);
        NameDependencies().RenameKey(oldKey, vl_SDependencyKey(attribute->GetOwner(), name));
        NotifyAttribute(kNotifyAttributeRenamed, ref);
    }
}

bool vl_CComplexThing::FindAttribute(const qel_CString& name, vl_CAttributeReference& out, bool deep) const
{
    return deep ? mAttributes.FindByDisplayNameDeep(name, out) : mAttributes.FindByDisplayName(name, out);
}

bool vl_CComplexThing::FindAttributeLike(const vl_CAttributeReference& model, vl_CAttributeReference& out,
                                         bool deep) const
{
    const vl_CAttribute* attribute = model.GetAttribute();
    // A bound model supplies its attribute's current name; an unbound one, like those sent after a
    // removal, still carries a name to search by.
    return FindAttribute(attribute != nullptr ? attribute->GetName() : model.GetName(), out, deep);
}

std::unique_ptr<vl_CAttributeIterator> vl_CComplexThing::NewAttributeIterator() const
{
    return std::make_unique<vl_CAttributeIterator>(&mAttributes);
}

bool vl_CComplexThing::AttributeHasFormula(const vl_CAttributeReference& ref) const
{
    const vl_CThingAttribute* attribute = ThingAttributeOf(ref);
    return attribute != nullptr && attribute->HasFormula();
}

// Every formula needs its own clone because a namespace holds one owner key; with a shared one,
// the last attribute to set its key would replace the others'.
std::unique_ptr<vl_CNamespace> vl_CComplexThing::MakeNamespace() const
{
    return mNamespace ? std::unique_ptr<vl_CNamespace>(mNamespace->Clone()) : nullptr;
}

void vl_CComplexThing::ListenToFormula(const vl_CFormula* formula)
{
    if (formula != nullptr)
        ListenTo(dynamic_cast<qel_MNotifier*>(&formula->GetNamespace()), kNotifyNamespaceChanged);
}

void vl_CComplexThing::SetNamespaceForAll(std::unique_ptr<vl_CNamespace> ns)
{
    // Stored first because MakeNamespace clones this member. With null, every copy is null and the
    // attributes keep the namespaces they have.
    mNamespace = std::move(ns);
    for (auto position = mAttributes.Begin(); position != mAttributes.End(); ++position) {
        vl_CAttribute* attribute = *position;
        if (!attribute->HasFormula() && attribute->GetSubAttributes() == nullptr)
            continue;
        std::unique_ptr<vl_CNamespace> copy = MakeNamespace();
        if (!copy)
            continue;
        // Listening starts before the move, while the copy can still be reached through this
        // pointer.
        ListenTo(dynamic_cast<qel_MNotifier*>(copy.get()), kNotifyNamespaceChanged);
        attribute->SetNamespace(std::move(copy));
    }
}

void vl_CComplexThing::InvalidateName(const vl_SDependencyKey& key)
{
    vl_CAttributeReference ref;
    // The search is not deep, so only a top-level attribute matches; an unknown name is ignored.
    if (!FindAttribute(qel_CString(key.mName), ref, false))
        return;
    if (vl_CFormula* formula = ref.GetAttribute()->GetFormula())
        formula->ClearCachedValues();
}

void vl_CComplexThing::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyNamespaceChanged && !IsQuiet())
        NotifyThing(kNotifyThingValues);
}

void vl_CComplexThing::SetAttributeFormula(const vl_CAttributeReference& ref, std::unique_ptr<vl_CFormula> formula)
{
    vl_CThingAttribute* attribute = ThingAttributeOf(ref);
    if (attribute == nullptr)
        return;
    if (formula) {
        // The namespace goes in before the attribute takes the formula, since SetFormula writes
        // the owner key into it and finds the registry through it. If the thing has none, the
        // formula keeps its own.
        if (std::unique_ptr<vl_CNamespace> ns = MakeNamespace())
            formula->SetNamespace(std::move(ns));
    }
    attribute->SetFormula(std::move(formula));
    // Asks the attribute again because it drops an empty formula; the result may be null, which
    // ListenToFormula accepts.
    ListenToFormula(attribute->GetFormula());
    qel_CChangeBatchScope batch(this);
    NotifyAttribute(kNotifyAttributeFormula, ref);
    NotifyThing(kNotifyThingValues);
}

void vl_CComplexThing::AddAttribute(vl_CAttributeReference& out, const qel_CString& name, uint32_t flags)
{
    std::unique_ptr<vl_CAttribute> attribute = std::make_unique<vl_CThingAttribute>(this, flags);
    attribute->SetName(name);
    mAttributes.AdoptAppend(attribute, out);
    qel_CChangeBatchScope batch(this);
    NotifyAttribute(kNotifyAttributeAdded, out);
}

void vl_CComplexThing::InsertAttribute(const vl_CAttributeReference& before, vl_CAttributeReference& out,
                                       const qel_CString& name, uint32_t flags)
{
    auto attribute = std::make_unique<vl_CThingAttribute>(this, flags);
    attribute->SetName(name);
    // The plain pointer is taken before the move empties the unique_ptr, so that the caller's
    // reference can be bound to the inserted attribute.
    vl_CAttribute* inserted = attribute.get();
    mAttributes.InsertBefore(before, std::move(attribute));
    out.Bind(&mAttributes, inserted);
    qel_CChangeBatchScope batch(this);
    NotifyAttribute(kNotifyAttributeAdded, out);
}

void vl_CComplexThing::InsertAttributeLike(const vl_CAttributeReference& model, const vl_CAttributeReference& before,
                                           vl_CAttributeReference& out)
{
    qel_CChangeBatchScope batch(this);
    vl_CThing::InsertAttributeLike(model, before, out);
}

void vl_CComplexThing::RemoveAttribute(const vl_CAttributeReference& ref)
{
    if (!OwnsAttribute(ref))
        return;
    vl_CAttributeReference gone = ref;
    // The name is refreshed while the attribute still exists, as it is all the notification can
    // carry after the deletion.
    gone.RefreshName();
    // Removal goes through the reference's own list, which need not be the top-level one.
    if (vl_CAttributeList* list = ref.GetOwnerList())
        list->RemoveAndDelete(ref);
    // Receivers get the name only: the attribute is gone.
    gone.Unbind();
    qel_CChangeBatchScope batch(this);
    NotifyAttribute(kNotifyAttributeRemoved, gone);
}

void vl_CComplexThing::GetValue(const vl_CAttributeReference& ref, vl_CDataElement& value) const
{
    if (const vl_CThingAttribute* attribute = ThingAttributeOf(ref))
        attribute->GetValue(value);
    else
        value.Clear();
}

void vl_CComplexThing::SetValue(const vl_CAttributeReference& ref, const vl_CDataElement& value)
{
    vl_CThingAttribute* attribute = ThingAttributeOf(ref);
    if (attribute == nullptr)
        return;
    NameDependencies().NotifyChanged(vl_SDependencyKey(attribute->GetOwner(), attribute->GetName()));
    attribute->SetValue(value);
    qel_CChangeBatchScope batch(this);
    // Sent after the value is stored, so a receiver that reads the attribute back gets the new
    // value.
    NotifyThing(kNotifyThingValues);
}

double vl_CComplexThing::GetNumber(const vl_CAttributeReference& ref) const
{
    vl_CDataElement value;
    // A reference without a thing attribute leaves the cell cleared, so the result is what GetReal
    // gives for a cleared cell.
    GetValue(ref, value);
    return value.GetReal();
}

void vl_CComplexThing::SetNumbers(const vl_CAttributeReference& a, double x, const vl_CAttributeReference& b,
                                  double y)
{
    // The scope spans both calls, so whatever they announce falls into one batch. If both
    // references name the same attribute, y is stored last.
    qel_CChangeBatchScope batch(this);
    SetNumber(a, x);
    SetNumber(b, y);
}

int32_t vl_CComplexThing::GetLayerSize() const
{
    // The 3 stands for the bool and two bytes that WriteLayer puts after the list; a field added
    // there must be counted here.
    return mAttributes.GetStreamedSize() + 3;
}

void vl_CComplexThing::WriteLayer(qel_CWriteStream& stream) const
{
    mAttributes.Write(stream);
    // The lowest lock bit is written twice, here and within the full byte: flags 5 give true and
    // 5, flags 4 give false and 4.
    stream.WriteBool((mLockFlags & 0x01) != 0);
    stream.WriteUInt8(mSelected);
    stream.WriteUInt8(mLockFlags);
}

void vl_CComplexThing::ReadLayer(qel_CReadStream& stream)
{
    SetLockFlags(0);
    mSelected = 0;
    {
        // Deleting the old attributes must not notify anyone. The earlier state is restored
        // instead of plain false, so a thing that was already quiet stays quiet.
        const bool wasQuiet = IsQuiet();
        SetQuiet(true);
        mAttributes.DeleteAll();
        SetQuiet(wasQuiet);
    }
    // Formulas read here are neither registered nor listened to; SetNamespaceForAll has to follow
    // to connect them.
    mAttributes.Read(stream);
    // The bool must be read to keep the stream position, but the full byte at the end overrides
    // it: true followed by 5 sets the flags to 1, then to 5.
    SetLockFlags(stream.ReadBool() ? 1 : 0);
    mSelected = stream.ReadUInt8();
    SetLockFlags(stream.ReadUInt8());
}
