/*
 * Computes the two attributes of a stacked node on demand from a list of source attributes and one
 * upstream node, storing no values. Text and value reads, like number writes, first go through
 * Locate, which turns a stack index into a source attribute and an upstream case. The group
 * attribute then answers with the source's name, the value attribute with the upstream node's
 * value. The node arrives through SetUpstreamNode after construction; until then there are no
 * cases.
 */
#include "vl_CGroupCaseAttribute.h"

#include "vl_CAttributeList.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseIterator.h"
#include "vl_CDataElement.h"
#include "vl_EngineConstants.h"

vl_CStackCaseAttribute::vl_CStackCaseAttribute(vl_MAttributeOwnerImp* owner,
                                               const std::vector<vl_CAttributeReference>* sources)
    : vl_CCaseAttribute(owner, 0), mSources(sources)
{
}

int32_t vl_CStackCaseAttribute::GetCaseCount() const
{
    return mNode != nullptr ? mNode->GetCaseCount() : 0;
}

// Takes off one block of C cases per bound source until the index falls inside a block. With C = 3
// and the sources A, an unbound one and B, index 4 becomes 1 after A, skips the unbound one and
// ends in B with j = 1. Without a node C is 0 and no index fits, so a caller that gets a source
// may use the node unchecked. j is written only on success.
const vl_CAttributeReference* vl_CStackCaseAttribute::Locate(int32_t i, int32_t& j) const
{
    if (mSources == nullptr || i < 0)
        return nullptr;
    const int32_t blockSize = GetCaseCount();
    for (const vl_CAttributeReference& source : *mSources) {
        if (!source.IsBound())
            continue;
        if (i < blockSize) {
            j = i;
            return &source;
        }
        i -= blockSize;
    }
    return nullptr;
}

// --- vl_CGroupCaseAttribute

std::unique_ptr<vl_CAttribute> vl_CGroupCaseAttribute::Create(vl_CAttributeList* list)
{
    return std::make_unique<vl_CGroupCaseAttribute>(list != nullptr ? list->GetOwner() : nullptr, nullptr);
}

double vl_CGroupCaseAttribute::GetReal(int32_t /*i*/) const
{
    return kMissingReal;
}

double vl_CGroupCaseAttribute::GetRealInUnit(int32_t /*i*/, uint16_t /*unit*/) const
{
    return kMissingReal;
}

void vl_CGroupCaseAttribute::GetString(int32_t i, qel_CString& text) const
{
    int32_t j = 0;
    if (const vl_CAttributeReference* source = Locate(i, j))
        text = source->GetName();
}

void vl_CGroupCaseAttribute::GetValue(int32_t i, vl_CDataElement& value) const
{
    // GetString leaves its argument alone outside the blocks, so it gets a fresh text here and
    // nothing of the value's former content survives.
    qel_CString text;
    GetString(i, text);
    value.Clear();
    value.SetString(text);
}

// --- vl_CValueCaseAttribute

std::unique_ptr<vl_CAttribute> vl_CValueCaseAttribute::Create(vl_CAttributeList* list)
{
    return std::make_unique<vl_CValueCaseAttribute>(list != nullptr ? list->GetOwner() : nullptr, nullptr);
}

// Fetches anew on each call, so IsNumeric followed by GetReal costs two upstream reads.
vl_CDataElement vl_CValueCaseAttribute::Value(int32_t i) const
{
    vl_CDataElement value;
    GetValue(i, value);
    return value;
}

void vl_CValueCaseAttribute::GetValue(int32_t i, vl_CDataElement& value) const
{
    int32_t j = 0;
    const vl_CAttributeReference* source = Locate(i, j);
    if (source == nullptr) {
        value.Clear();
        return;
    }
    GetUpstreamNode()->GetValue(j, *source, value, kUnitModeAsStored);
}

void vl_CValueCaseAttribute::SetReal(int32_t i, double x)
{
    int32_t j = 0;
    // A write outside the blocks is dropped silently.
    if (const vl_CAttributeReference* source = Locate(i, j))
        GetUpstreamNode()->SetNumber(j, *source, x);
}

bool vl_CValueCaseAttribute::IsMissing(int32_t i) const
{
    return Value(i).IsEmpty();
}

bool vl_CValueCaseAttribute::IsNumeric(int32_t i) const
{
    return Value(i).IsNumeric();
}

bool vl_CValueCaseAttribute::IsString(int32_t i) const
{
    return Value(i).IsString();
}

bool vl_CValueCaseAttribute::IsTypeSix(int32_t i) const
{
    return Value(i).IsType6();
}

bool vl_CValueCaseAttribute::IsExternalPointer(int32_t i) const
{
    return Value(i).IsExternalObject();
}

bool vl_CValueCaseAttribute::IsExternalPointerOfType(int32_t i, qel_FourCC handler) const
{
    return Value(i).IsExternalObjectOfKind(handler);
}

bool vl_CValueCaseAttribute::HasUnit(int32_t i) const
{
    return Value(i).HasUnit();
}

double vl_CValueCaseAttribute::GetReal(int32_t i) const
{
    // Kept in a local so that the test and the read share one fetch.
    const vl_CDataElement value = Value(i);
    return value.IsNumeric() ? value.GetReal() : kMissingReal;
}

uint16_t vl_CValueCaseAttribute::GetUnit(int32_t i, uint16_t& unit) const
{
    unit = Value(i).GetUnit();
    return unit;
}

double vl_CValueCaseAttribute::GetRealInUnit(int32_t i, uint16_t unit) const
{
    return Value(i).GetRealInUnit(unit);
}

void vl_CValueCaseAttribute::GetString(int32_t i, qel_CString& text) const
{
    Value(i).GetString(text);
}
