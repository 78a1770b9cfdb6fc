/*
 * Copies attributes in two phases: Run first makes every definition, then fills in the values. The
 * recorded pairs are the only link between the phases, so the value pass touches just the
 * attributes the first one bound. The variants change one step each: one builds definitions under
 * free names, the other supplies a destination array that exists before the copy starts.
 */
#include "vl_CCopyAttributes.h"

#include "qel_UTextUtilities.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseDataSource.h"
#include "vl_CHomoCaseArray.h"

#include <string>

vl_CCopyAttributes::vl_CCopyAttributes(const vl_CCaseDataNode& source, vl_CCaseDataSource& destination)
    : mSource(source), mDestination(destination)
{
}

vl_CCopyAttributes::vl_CCopyAttributes(const vl_CCaseDataNode& source, vl_CCaseDataSource& destination,
                                       const vl_CAttributeReference& position)
    : mSource(source), mDestination(destination), mPosition(position)
{
}

vl_CCopyAttributes::~vl_CCopyAttributes() = default;

bool vl_CCopyAttributes::HasPosition() const
{
    return mPosition.IsBound() && mDestination.OwnsAttribute(mPosition);
}

void vl_CCopyAttributes::CopyFlaggedDefinition(const vl_CAttributeReference& ref,
                                               const vl_CAttributeReference& out) const
{
    // The whole value is compared, not a bit: 16 alone skips CopyFrom, while 0, or 16 combined
    // with another flag, still runs it.
    if (mCopyFlags != kNoDefinitionCopy && out.IsBound())
        out.GetAttribute()->CopyFrom(*ref.GetAttribute(), mCopyFlags);
}

void vl_CCopyAttributes::Run()
{
    // The source's attributes are gathered first: a copy into the source itself must not
    // walk the attributes it adds.
    std::vector<vl_CAttributeReference> attributes;
    std::unique_ptr<vl_CAttributeIterator> it = mSource.NewAttributeIterator();
    vl_CAttributeReference ref;
    for (it->First(ref); !it->IsDone(); it->Next(ref))
        attributes.push_back(ref);
    for (const vl_CAttributeReference& attribute : attributes) {
        if (!ShouldCopy(attribute))
            continue;
        vl_CAttributeReference copy;
        CopyDefinition(attribute, copy);
        mPairs.emplace_back(attribute, copy);
    }
    CopyValues();
}

void vl_CCopyAttributes::CopyDefinition(const vl_CAttributeReference& ref, vl_CAttributeReference& out)
{
    // Each copy goes before the same position, so source order holds: A and B copied before X give
    // A, B, X.
    if (HasPosition())
        mDestination.InsertAttributeLike(ref, mPosition, out);
    else
        mDestination.AddAttributeLike(ref, out);
    CopyFlaggedDefinition(ref, out);
}

void vl_CCopyAttributes::CopyValues()
{
    const int32_t n = mSource.GetCaseCount();
    // The destination only grows: for 5 source cases, 3 existing ones get 2 more, while 8 stay 8
    // and the last three are not written.
    if (mDestination.GetCaseCount() < n)
        mDestination.AppendCases(n - mDestination.GetCaseCount(), 0);
    for (const Pair& pair : mPairs) {
        if (!pair.second.IsBound())
            continue;
        mDestination.CopyValues(mSource, pair.first, 0, pair.second, 0, n);
        mDestination.AttributeInvalidated(pair.second);
    }
}

void vl_CCopyAttributesToUniqueNames::CopyDefinition(const vl_CAttributeReference& ref, vl_CAttributeReference& out)
{
    const vl_CAttribute& model = *ref.GetAttribute();
    uint32_t flags = model.GetFlags();
    // Clears bits 0x01, 0x02 and 0x10, so 0x37 becomes 0x24.
    if ((GetCopyFlags() & vl_CAttribute::kCopyDropStandard) != 0)
        flags &= ~uint32_t{0x13};
    std::string candidate = model.GetName();
    vl_CAttributeReference taken;
    // Copies made earlier in the same run are already in the destination, so their names count as
    // taken too.
    while (GetDestination().FindAttribute(candidate, taken, false))
        qel_UTextUtilities::IncrementNameSuffix(candidate, "_");
    if (HasPosition())
        GetDestination().InsertAttribute(GetPosition(), out, candidate, flags);
    else
        GetDestination().AddAttribute(out, candidate, flags);
    CopyFlaggedDefinition(ref, out);
}

vl_UCopyAttributes::SArrayDestination::SArrayDestination(const vl_CCaseDataNode& source)
    : array(std::make_unique<vl_CHomoCaseArray>())
{
    array->InsertCases(0, source.GetCaseCount(), 0);
}

vl_UCopyAttributes::SArrayDestination::~SArrayDestination() = default;

vl_CCopyAttributesToArray::vl_CCopyAttributesToArray(const vl_CCaseDataNode& source)
    : SArrayDestination(source), vl_CCopyAttributes(source, *array)
{
}

vl_CCopyAttributesToArray::~vl_CCopyAttributesToArray() = default;

std::unique_ptr<vl_CHomoCaseArray> vl_CCopyAttributesToArray::TakeArray()
{
    // Call this after Run: the copy keeps its reference to the array but no longer owns it, and a
    // second call returns null.
    return std::move(array);
}
