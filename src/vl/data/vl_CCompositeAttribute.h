// vl_CCompositeAttribute: an attribute that holds a list of sub-attributes, so that an
// owner's attributes form a tree; vl_CStdCompositeAttribute is the plain concrete one.
#pragma once

#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"

#include <cstdint>
#include <memory>

// A composite owns its sub-attribute list, whose owner is the composite's owner. The
// composite tag is a number its creator gives (holders and collections use 2). Main
// thread.
//
// Streamed after the 'Attr' layer with a 'CmAt' layer: the int16 tag, then the sub-list as
// a nested object.
class vl_CCompositeAttribute : public vl_CAttributeImp {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CmAt");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CCompositeAttribute, vl_CAttribute>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CCompositeAttribute(vl_MAttributeOwnerImp* owner, uint32_t flags, int16_t tag);
    // Copies the tag and the sub-list (its clones have no owner until SetOwner).
    vl_CCompositeAttribute(const vl_CCompositeAttribute& other);

    vl_CAttributeList* GetSubAttributes() override { return &mSubAttributes; }
    const vl_CAttributeList* GetSubAttributes() const override { return &mSubAttributes; }
    // Stores the owner and gives it to the sub-list.
    void SetOwner(vl_MAttributeOwnerImp* owner) override;
    // The attribute's, then every sub-attribute's.
    void CheckConsistency() override;

    // A new, empty composite of the same class for another owner, with the number as tag.
    virtual std::unique_ptr<vl_CCompositeAttribute> CreateEmpty(vl_MAttributeOwnerImp* owner, int16_t number) const = 0;
    // A hook for composites that keep references to their own parts; nothing here.
    virtual void BindParts() {}

    int16_t GetTag() const { return static_cast<int16_t>(mTag); }

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    int32_t mTag;
    vl_CAttributeList mSubAttributes;
};

// The plain concrete composite; its 'StdC' layer is empty.
class vl_CStdCompositeAttribute final : public vl_CCompositeAttribute {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("StdC");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CStdCompositeAttribute, vl_CCompositeAttribute>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // Flags 0.
    vl_CStdCompositeAttribute(vl_MAttributeOwnerImp* owner, int16_t tag);
    // A composite with flags given (holders make theirs with flags 2).
    vl_CStdCompositeAttribute(vl_MAttributeOwnerImp* owner, uint32_t flags, int16_t tag);
    vl_CStdCompositeAttribute(const vl_CStdCompositeAttribute& other) = default;

    // The archiver's creator: tag 0 (the layer gives the real one), owned by the list's owner.
    static std::unique_ptr<vl_CAttribute> Create(vl_CAttributeList* list);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    std::unique_ptr<vl_CAttribute> Clone() const override;
    std::unique_ptr<vl_CCompositeAttribute> CreateEmpty(vl_MAttributeOwnerImp* owner, int16_t number) const override;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}
};
