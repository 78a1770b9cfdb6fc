/*
 * Carries each owner change and consistency check from the base attribute on to the sub-attribute
 * list. The layer methods stream the tag and then the list, and size, write and read must agree on
 * that layout. The concrete class adds the ways to make an instance.
 */
#include "vl_CCompositeAttribute.h"

vl_CCompositeAttribute::vl_CCompositeAttribute(vl_MAttributeOwnerImp* owner, uint32_t flags, int16_t tag)
    : vl_CAttributeImp(owner, flags), mTag(tag), mSubAttributes(owner)
{
}

vl_CCompositeAttribute::vl_CCompositeAttribute(const vl_CCompositeAttribute& other)
    : vl_CAttributeImp(other), mTag(other.mTag), mSubAttributes(other.mSubAttributes)
{
}

void vl_CCompositeAttribute::SetOwner(vl_MAttributeOwnerImp* owner)
{
    vl_CAttributeImp::SetOwner(owner);
    // The list holds an owner of its own, which would otherwise differ from the composite's.
    mSubAttributes.SetOwner(owner);
}

void vl_CCompositeAttribute::CheckConsistency()
{
    vl_CAttributeImp::CheckConsistency();
    mSubAttributes.CheckConsistency();
}

int32_t vl_CCompositeAttribute::GetLayerSize() const
{
    // The 2 is the int16 tag: a list of 30 bytes gives 32.
    return 2 + mSubAttributes.GetStreamedSize();
}

void vl_CCompositeAttribute::WriteLayer(qel_CWriteStream& stream) const
{
    // The member is 32 bits wide, but constructors and ReadLayer set it from an int16, so the cast
    // loses nothing.
    stream.WriteInt16(static_cast<int16_t>(mTag));
    mSubAttributes.Write(stream);
}

void vl_CCompositeAttribute::ReadLayer(qel_CReadStream& stream)
{
    mTag = stream.ReadInt16();
    mSubAttributes.Read(stream);
}

vl_CStdCompositeAttribute::vl_CStdCompositeAttribute(vl_MAttributeOwnerImp* owner, int16_t tag)
    : vl_CCompositeAttribute(owner, 0, tag)
{
}

vl_CStdCompositeAttribute::vl_CStdCompositeAttribute(vl_MAttributeOwnerImp* owner, uint32_t flags, int16_t tag)
    : vl_CCompositeAttribute(owner, flags, tag)
{
}

std::unique_ptr<vl_CAttribute> vl_CStdCompositeAttribute::Create(vl_CAttributeList* list)
{
    // A null list gives a composite without owner.
    return std::make_unique<vl_CStdCompositeAttribute>(list != nullptr ? list->GetOwner() : nullptr, int16_t{0});
}

std::unique_ptr<vl_CAttribute> vl_CStdCompositeAttribute::Clone() const
{
    return std::make_unique<vl_CStdCompositeAttribute>(*this);
}

std::unique_ptr<vl_CCompositeAttribute> vl_CStdCompositeAttribute::CreateEmpty(vl_MAttributeOwnerImp* owner,
                                                                               int16_t number) const
{
    // Flags become 0 here, whatever this composite's own are; Clone goes through the copy
    // constructor instead.
    return std::make_unique<vl_CStdCompositeAttribute>(owner, number);
}
