/*
 * Ties an attribute's address and serial to its last known display name, so that a pointer can
 * fall back to a name and be bound again later. Binding takes serial and name from the live
 * attribute, while saving stores the name alone, so loading always leaves the reference unbound.
 */
#include "vl_CAttributeReference.h"

#include "vl_CAttribute.h"

vl_CAttributeReference::vl_CAttributeReference(vl_CAttributeList* list, vl_CAttribute* attribute)
    : mList(list), mAttribute(attribute)
{
    if (attribute != nullptr) {
        mName = attribute->GetName();
        mSerial = attribute->GetSerial();
    }
}

void vl_CAttributeReference::RefreshName()
{
    if (mAttribute != nullptr)
        mName = mAttribute->GetName();
}

void vl_CAttributeReference::Bind(vl_CAttributeList* list, vl_CAttribute* attribute)
{
    mList = list;
    mAttribute = attribute;
    mSerial = attribute != nullptr ? attribute->GetSerial() : 0;
    RefreshName();
}

void vl_CAttributeReference::Unbind()
{
    mList = nullptr;
    mAttribute = nullptr;
    mSerial = 0;
}

void vl_CAttributeReference::Clear()
{
    Unbind();
    mName.clear();
}

bool vl_CAttributeReference::operator==(const vl_CAttributeReference& other) const
{
    // An unbound side has no address to compare, so a reference just read back as "Age" equals a
    // bound one whose cached name is "Age".
    if (IsBound() && other.IsBound())
        return mList == other.mList && mAttribute == other.mAttribute && mSerial == other.mSerial;
    return mName == other.mName;
}

bool vl_CAttributeReference::IsEligibleAttribute() const
{
    return IsBound() && mAttribute->IsStandard();
}

int32_t vl_CAttributeReference::GetLayerSize() const
{
    // The same refresh as in WriteLayer, so the size matches the bytes written unless the
    // attribute is renamed in between.
    if (IsBound())
        mName = mAttribute->GetName();
    return mName.GetStreamedSize();
}

void vl_CAttributeReference::WriteLayer(qel_CWriteStream& stream) const
{
    if (IsBound())
        mName = mAttribute->GetName();
    mName.WriteToStream(stream);
}

void vl_CAttributeReference::ReadLayer(qel_CReadStream& stream)
{
    Unbind();
    mName.clear();
    mName.ReadFromStream(stream);
}
