#include "vl_CComplexThing.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CCaseIterator.h"
#include "vl_CThingNotification.h"
#include "vl_CCaseDataNotification.h"

// --- vl_CThingAttribute

vl_CThingAttribute::vl_CThingAttribute(vl_MAttributeOwnerImp* owner, uint32_t flags) : vl_CAttributeImp(owner, flags) {}

vl_CThingAttribute::vl_CThingAttribute(const vl_CThingAttribute& other)
    : vl_CAttributeImp(other), mFormula(other.mFormula), mValue(other.mValue)
{
}

std::unique_ptr<vl_CAttribute> vl_CThingAttribute::Create(vl_CAttributeList* list)
{
    return std::make_unique<vl_CThingAttribute>(list != nullptr ? list->GetOwner() : nullptr, 0);
}

std::unique_ptr<vl_CAttribute> vl_CThingAttribute::Clone() const
{
    return std::make_unique<vl_CThingAttribute>(*this);
}

void vl_CThingAttribute::SetStoredFormula(const vl_SStoredFormula& formula)
{
    // An empty formula is not kept: the value stored last stays as the plain value.
    mFormula = formula.IsEmpty() ? vl_SStoredFormula{} : formula;
}

void vl_CThingAttribute::SetValue(const vl_CDataElement& value)
{
    // A plain value replaces a formula. The formula registry, once formulas compile, must
    // drop this attribute here too, or it would compute the value again.
    mFormula = vl_SStoredFormula{};
    mValue = value;
}

int32_t vl_CThingAttribute::GetLayerSize() const
{
    return 1 + (HasStoredFormula() ? mFormula.GetStreamSize() : mValue.GetStreamSize());
}

void vl_CThingAttribute::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteUInt8(HasStoredFormula() ? 1 : 0);
    if (HasStoredFormula())
        mFormula.Write(stream);
    else
        mValue.Write(stream);
}

void vl_CThingAttribute::ReadLayer(qel_CReadStream& stream)
{
    mFormula = vl_SStoredFormula{};
    mValue.Clear();
    if (stream.ReadUInt8() != 0)
        mFormula.Read(stream);
    else
        mValue.Read(stream);
}

// --- vl_CComplexThing

vl_CComplexThing::vl_CComplexThing() : mAttributes(this) {}

vl_CComplexThing::~vl_CComplexThing()
{
    SetQuiet(true);
}

vl_CThingAttribute* vl_CComplexThing::ThingAttributeOf(const vl_CAttributeReference& ref) const
{
    return OwnsAttribute(ref) ? dynamic_cast<vl_CThingAttribute*>(ref.GetAttribute()) : nullptr;
}

void vl_CComplexThing::RenameAttribute(const vl_CAttributeReference& ref, const qel_CString& name)
{
    if (vl_CAttribute* attribute = ref.GetAttribute()) {
        attribute->SetName(name);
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
    return FindAttribute(attribute != nullptr ? attribute->GetName() : model.GetName(), out, deep);
}

std::unique_ptr<vl_CAttributeIterator> vl_CComplexThing::NewAttributeIterator() const
{
    return std::make_unique<vl_CAttributeIterator>(&mAttributes);
}

bool vl_CComplexThing::AttributeHasFormula(const vl_CAttributeReference& ref) const
{
    const vl_CThingAttribute* attribute = ThingAttributeOf(ref);
    return attribute != nullptr && attribute->HasStoredFormula();
}

void vl_CComplexThing::SetAttributeFormula(const vl_CAttributeReference& ref, const vl_SStoredFormula& formula)
{
    vl_CThingAttribute* attribute = ThingAttributeOf(ref);
    if (attribute == nullptr)
        return;
    attribute->SetStoredFormula(formula);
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
    gone.RefreshName();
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
    attribute->SetValue(value);
    qel_CChangeBatchScope batch(this);
    NotifyThing(kNotifyThingValues);
}

double vl_CComplexThing::GetNumber(const vl_CAttributeReference& ref) const
{
    vl_CDataElement value;
    GetValue(ref, value);
    return value.GetReal();
}

void vl_CComplexThing::SetNumbers(const vl_CAttributeReference& a, double x, const vl_CAttributeReference& b,
                                  double y)
{
    qel_CChangeBatchScope batch(this);
    SetNumber(a, x);
    SetNumber(b, y);
}

int32_t vl_CComplexThing::GetLayerSize() const
{
    return mAttributes.GetStreamedSize() + 3;
}

void vl_CComplexThing::WriteLayer(qel_CWriteStream& stream) const
{
    mAttributes.Write(stream);
    stream.WriteBool((mLockFlags & 0x01) != 0);
    stream.WriteUInt8(mSelected);
    stream.WriteUInt8(mLockFlags);
}

void vl_CComplexThing::ReadLayer(qel_CReadStream& stream)
{
    SetLockFlags(0);
    mSelected = 0;
    {
        const bool wasQuiet = IsQuiet();
        SetQuiet(true);
        mAttributes.DeleteAll();
        SetQuiet(wasQuiet);
    }
    mAttributes.Read(stream);
    SetLockFlags(stream.ReadBool() ? 1 : 0);
    mSelected = stream.ReadUInt8();
    SetLockFlags(stream.ReadUInt8());
}
