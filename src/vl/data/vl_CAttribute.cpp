/*
 * Keeps the name, flag word and property list that attributes share, and copies and streams them.
 * Copying goes through CopyFrom, whose option bits choose what is taken over; the stream holds the
 * lookup name, the flags and the properties, in that order for writing and reading alike.
 */
#include "vl_CAttribute.h"

#include "qel_CPropertyList.h"
#include "qel_UTextUtilities.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"

#include <atomic>

uint64_t vl_CAttribute::NextSerial()
{
    // Attributes are made on import threads too.
    static std::atomic<uint64_t> next{1};
    // Relaxed order is enough: the numbers must only differ, and they order no other memory
    // between threads.
    return next.fetch_add(1, std::memory_order_relaxed);
}

vl_CAttribute::vl_CAttribute(vl_MAttributeOwnerImp* owner, uint32_t flags)
    : mOwner(owner), mFlags(flags), mProperties(std::make_unique<qel_CSimplePropertyList>())
{
}

vl_CAttribute::vl_CAttribute(const vl_CAttribute& other)
    : qel_LArchivable<vl_CAttribute>(other), mProperties(std::make_unique<qel_CSimplePropertyList>())
{
    // Virtual dispatch stops at this class here: each class's copy constructor copies its
    // own parts.
    vl_CAttribute::CopyFrom(other, 0);
}

vl_CAttribute::~vl_CAttribute() = default;

void vl_CAttribute::SetFormula(std::unique_ptr<vl_CFormula> /*formula*/) {}

void vl_CAttribute::SetNamespace(std::unique_ptr<vl_CNamespace> /*ns*/) {}

void vl_CAttribute::CopyFrom(const vl_CAttribute& other, uint32_t options)
{
    // Without this test a self-copy would clear the property list before copying from it.
    if (&other == this)
        return;
    if ((options & kCopyKeepNames) == 0) {
        mName = other.mName;
        mInternalName = other.mInternalName;
    }
    mFlags = other.mFlags;
    // Flags 0x33 become 0x20: only the bit for an editable formula is left.
    if ((options & kCopyDropStandard) != 0)
        mFlags &= ~(kStandard | kKeepsName | kNotStandard);
    if ((options & kCopyKeepProperties) == 0)
        mProperties->Clear();
    mProperties->CopyProperties(*other.mProperties, false);
}

bool vl_CAttribute::HasName(const qel_CString& name) const
{
    return qel_UTextUtilities::StringEqualNoCase(name, mName);
}

// Must add up to exactly what WriteLayer writes; the 4 is the flag word.
int32_t vl_CAttribute::GetLayerSize() const
{
    return GetLookupName().GetStreamedSize() + 4 + mProperties->GetStreamedSize();
}

void vl_CAttribute::WriteLayer(qel_CWriteStream& stream) const
{
    GetLookupName().WriteToStream(stream);
    stream.WriteUInt32(mFlags);
    mProperties->Write(stream);
}

void vl_CAttribute::ReadLayer(qel_CReadStream& stream)
{
    mName.clear();
    mInternalName.clear();
    mFlags = 0;
    mProperties->Clear();
    mName.ReadFromStream(stream);
    mFlags = stream.ReadUInt32();
    mProperties->Read(stream);
}
