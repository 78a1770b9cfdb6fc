/*
 * Implements the root end of a chain of case-data nodes: a source answers for its own cases and
 * name, and a holder reads and writes values through the columns of the attributes it owns. A
 * value call resolves its reference with CaseAttributeOf and goes to that column; a read in a
 * converting mode then passes each number through ConvertReadValue. Operations on index sets are
 * split into runs or pairs, which go to the calls for ranges. Rebuilding the attribute list, by
 * copy or from a stream, starts with Clear and stays quiet throughout.
 */
#include "vl_CCaseDataSource.h"

#include "qel_CIndexSet.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CAttribute.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseIterator.h"
#include "vl_CCompositeAttribute.h"
#include "vl_CDataElement.h"
#include "vl_CQuietScope.h"
#include "vl_CUnitRegistry.h"
#include "vl_UAttributeProperties.h"
#include "vl_UIndexSetWalk.h"

#include <cmath>

namespace {

// The case attribute a reference names, or null (unbound, or a composite).
vl_CCaseAttribute* CaseAttributeOf(const vl_CAttributeReference& ref)
{
    vl_CAttribute* attribute = ref.GetAttribute();
    return attribute != nullptr ? attribute->AsCaseAttribute() : nullptr;
}

} // namespace

// --- vl_CCaseDataSource

vl_CCaseDataNode* vl_CCaseDataSource::NextRootSource(const vl_CCaseDataNode* previous) const
{
    // An enumeration in one step: null yields this node, and passing that node back yields null,
    // which ends the caller's loop.
    return previous == nullptr ? const_cast<vl_CCaseDataSource*>(this) : nullptr;
}

vl_SCaseReference vl_CCaseDataSource::GetRootCase(int32_t i) const
{
    return {const_cast<vl_CCaseDataSource*>(this), i};
}

bool vl_CCaseDataSource::FindAttributeLike(const vl_CAttributeReference& model, vl_CAttributeReference& out,
                                           bool deep) const
{
    const vl_CAttribute* attribute = model.GetAttribute();
    // A bound reference is matched by its attribute's current name; an unbound one still carries a
    // name of its own, which serves instead.
    const qel_CString name = attribute != nullptr ? attribute->GetName() : model.GetName();
    return FindAttribute(name, out, deep);
}

void vl_CCaseDataSource::InsertCasesAtSet(const qel_CIndexSet& set, int32_t tag)
{
    // The set holds the indices the new cases have afterwards, which is why the runs must ascend.
    // For {1, 2, 5} the calls are InsertCases(1, 2), then InsertCases(5, 1), where index 5 already
    // counts the two cases inserted before it.
    qel_CChangeBatchScope batch(this);
    vl_UIndexSetWalk::ForEachRun(set, false, [&](int32_t start, int32_t count) { InsertCases(start, count, tag); });
}

void vl_CCaseDataSource::RemoveCasesInSet(const qel_CIndexSet& set)
{
    // For {1, 2, 5} the calls are RemoveCases(5, 1), then RemoveCases(1, 2). In the other order
    // the case at 5 would have moved to 3 before its turn.
    qel_CChangeBatchScope batch(this);
    vl_UIndexSetWalk::ForEachRun(set, true, [&](int32_t start, int32_t count) { RemoveCases(start, count); });
}

void vl_CCaseDataSource::CopyCasesBySets(const vl_CCaseDataNode& other, const qel_CIndexSet& otherSet,
                                         const qel_CIndexSet& set)
{
    qel_CChangeBatchScope batch(this);
    vl_UIndexSetWalk::ForEachPair(otherSet, set, [&](int32_t from, int32_t to) { CopyCases(other, from, to, 1); });
}

bool vl_CCaseDataSource::MoveAttribute(const vl_CAttributeReference& attribute, const vl_CAttributeReference& before,
                                       vl_CAttributeReference& out)
{
    // The list decides whether the move is possible and fills in the new reference. A quiet source
    // skips the announcement but still answers true, so the result tells of the move, not of the
    // notification.
    vl_CAttributeList* list = GetAttributeList();
    if (list == nullptr || !list->MoveAttribute(attribute, before, &out))
        return false;
    if (!IsQuiet()) {
        vl_CThingNotification notification(kNotifyAttributeOrder);
        Broadcast(notification);
    }
    return true;
}

int32_t vl_CCaseDataSource::GetLayerSize() const
{
    return mName.GetStreamedSize();
}

void vl_CCaseDataSource::WriteLayer(qel_CWriteStream& stream) const
{
    mName.WriteToStream(stream);
}

void vl_CCaseDataSource::ReadLayer(qel_CReadStream& stream)
{
    // The old name is gone before the read starts, so a read that throws cannot leave it in place.
    mName.clear();
    mName.ReadFromStream(stream);
}

// --- vl_CCaseDataHolder

vl_CCaseDataHolder::vl_CCaseDataHolder() : mAttributes(this) {}

// The base class is default-constructed here, so nothing of the other node's base state comes
// along by itself: the name is carried over by hand. The copied list must then be given this
// holder as owner, because RemoveAttribute compares the list's owner with this.
vl_CCaseDataHolder::vl_CCaseDataHolder(const vl_CCaseDataHolder& other) : mAttributes(other.mAttributes)
{
    qel_CString name;
    other.GetName(name);
    vl_CCaseDataSource::SetName(name);
    mAttributes.SetOwner(this);
}

// A flag set in the body, not a scope object, because mAttributes is destroyed only after the body
// ends; a scope would have ended by then.
vl_CCaseDataHolder::~vl_CCaseDataHolder()
{
    // Destroying the attributes must announce nothing.
    SetQuiet(true);
}

std::unique_ptr<vl_CAttributeIterator> vl_CCaseDataHolder::NewAttributeIterator() const
{
    return std::make_unique<vl_CAttributeIterator>(&mAttributes);
}

std::unique_ptr<vl_CAttributeIterator> vl_CCaseDataHolder::NewCaseAttributeIterator(int32_t /*i*/) const
{
    return NewAttributeIterator();
}

void vl_CCaseDataHolder::GetValue(int32_t i, const vl_CAttributeReference& attribute, vl_CDataElement& value,
                                  int32_t unitMode) const
{
    const vl_CCaseAttribute* column = CaseAttributeOf(attribute);
    if (column == nullptr) {
        value.Clear();
        return;
    }
    // The column answers with the value as stored, including a unit the cell may carry; texts and
    // missing values skip the unit step.
    column->GetValue(i, value);
    if (unitMode != kUnitModeAsStored && value.IsNumeric())
        ConvertReadValue(attribute, value, unitMode);
}

void vl_CCaseDataHolder::ReadColumnValues(int32_t first, int32_t count, const vl_CAttributeReference& attribute,
                                          vl_CDataElement* values, int32_t unitMode) const
{
    const vl_CCaseAttribute* column = CaseAttributeOf(attribute);
    if (column == nullptr) {
        for (int32_t k = 0; k < count; ++k)
            values[k].Clear();
        return;
    }
    // One call fetches the whole range; the unit step then runs over the array with the same tests
    // as GetValue, so the two must be changed together.
    column->ReadValues(first, count, values);
    if (unitMode != kUnitModeAsStored)
        for (int32_t k = 0; k < count; ++k)
            if (values[k].IsNumeric())
                ConvertReadValue(attribute, values[k], unitMode);
}

bool vl_CCaseDataHolder::ReadPlainColumnNumbers(int32_t first, int32_t count, const vl_CAttributeReference& attribute,
                                                double* numbers) const
{
    // No unit step here: the numbers are as stored. On false the caller has to read the range
    // another way.
    const vl_CCaseAttribute* column = CaseAttributeOf(attribute);
    return column != nullptr && column->ReadPlainNumbers(first, count, numbers);
}

const double* vl_CCaseDataHolder::ViewPlainColumnNumbers(int32_t first, int32_t count,
                                                        const vl_CAttributeReference& attribute) const
{
    const vl_CCaseAttribute* column = CaseAttributeOf(attribute);
    // A view holds a NaN where a value is missing, which a plain read refuses.
    return column != nullptr ? column->ViewNumbersWithoutNaN(first, count) : nullptr;
}

void vl_CCaseDataHolder::ConvertReadValue(const vl_CAttributeReference& attribute, vl_CDataElement& value,
                                          int32_t unitMode) const
{
    // An attribute without a unit imposes none, so the value keeps whatever unit it was stored
    // with.
    const uint16_t target = GetUnit(attribute);
    if (target == 0)
        return;
    const uint16_t current = value.GetUnit();
    if (current == target)
        return;
    const vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    // Only a value with a unit of its own can be incompatible. A 5 without unit passes this test
    // and the conversion below unchanged, and so counts as 5 in the target unit.
    if (current != 0 && unitMode != kUnitModeAlways && !registry.AreUnitsCompatible(current, target))
        return;
    double x = value.GetReal();
    if (current != 0)
        x = registry.ConvertValue(current, target, x);
    if (!std::isnan(x))
        value.SetUnit(target);
    value.SetReal(x);
}

void vl_CCaseDataHolder::SetValue(int32_t i, const vl_CAttributeReference& attribute, const vl_CDataElement& value)
{
    if (vl_CCaseAttribute* column = CaseAttributeOf(attribute))
        column->SetValue(i, value);
}

double vl_CCaseDataHolder::GetNumber(int32_t i, const vl_CAttributeReference& attribute) const
{
    vl_CDataElement value;
    // Goes through the virtual GetValue, so a derived class that redefines it also determines the
    // numbers given here. The result is in the attribute's unit where it has one.
    GetValue(i, attribute, value, kUnitModeAlways);
    return value.GetReal();
}

void vl_CCaseDataHolder::SetNumber(int32_t i, const vl_CAttributeReference& attribute, double x)
{
    // Writes to the column directly, not through SetValue: a derived class that redefines SetValue
    // must redefine this as well to see such writes.
    if (vl_CCaseAttribute* column = CaseAttributeOf(attribute))
        column->SetReal(i, x);
}

void vl_CCaseDataHolder::SetNumbers(int32_t i, const vl_CAttributeReference& a, double x,
                                    const vl_CAttributeReference& b, double y)
{
    SetNumber(i, a, x);
    SetNumber(i, b, y);
}

bool vl_CCaseDataHolder::AttributeHasFormula(const vl_CAttributeReference& attribute) const
{
    const vl_CAttribute* target = attribute.GetAttribute();
    return target != nullptr && target->HasFormula();
}

uint16_t vl_CCaseDataHolder::GetUnit(const vl_CAttributeReference& attribute) const
{
    // Uses the attribute itself and not CaseAttributeOf, so a composite attribute can have a unit
    // too.
    const vl_CAttribute* target = attribute.GetAttribute();
    return target != nullptr ? vl_UAttributeProperties::GetUnit(target->GetProperties()) : 0;
}

void vl_CCaseDataHolder::SetUnit(const vl_CAttributeReference& attribute, uint16_t unit)
{
    // Changes the property only and rewrites no values. A number stored without unit, say 5, is
    // afterwards read as 5 in the new unit, not converted to it.
    if (vl_CAttribute* target = attribute.GetAttribute())
        vl_UAttributeProperties::SetUnit(target->GetProperties(), unit);
}

void vl_CCaseDataHolder::RemoveAttribute(const vl_CAttributeReference& attribute)
{
    // A reference into a list that another object owns is ignored, so a holder deletes only from
    // lists of its own.
    if (vl_CAttributeList* list = attribute.GetOwnerList(); list != nullptr && list->GetOwner() == this)
        list->RemoveAndDelete(attribute);
}

void vl_CCaseDataHolder::CopyValues(const vl_CCaseDataNode& from, const vl_CAttributeReference& fromAttribute,
                                    int32_t fromFirst, const vl_CAttributeReference& toAttribute, int32_t toFirst,
                                    int32_t count)
{
    qel_CChangeBatchScope batch(this);
    vl_CDataElement value;
    for (int32_t k = 0; k < count; ++k) {
        if (!HasValue(toFirst + k, toAttribute))
            continue;
        // Read as stored, so that a value's own unit travels with it. The same cell serves the
        // whole loop, so it must be cleared when the source has no value; otherwise the previous
        // case's value would be written again.
        if (from.HasValue(fromFirst + k, fromAttribute))
            from.GetValue(fromFirst + k, fromAttribute, value, kUnitModeAsStored);
        else
            value.Clear();
        SetValue(toFirst + k, toAttribute, value);
    }
}

void vl_CCaseDataHolder::CopyValuesBySets(const vl_CCaseDataNode& from, const vl_CAttributeReference& fromAttribute,
                                          const qel_CIndexSet& fromSet, const vl_CAttributeReference& toAttribute,
                                          const qel_CIndexSet& toSet)
{
    // The sets are walked in step: {1, 4} onto {0, 2, 3} copies 1 to 0 and 4 to 2, and leaves 3
    // alone.
    vl_UIndexSetWalk::ForEachPair(fromSet, toSet, [&](int32_t a, int32_t b) {
        CopyValues(from, fromAttribute, a, toAttribute, b, 1);
    });
}

void vl_CCaseDataHolder::Clear()
{
    vl_CQuietScope quiet(*this);
    mAttributes.DeleteAll();
}

void vl_CCaseDataHolder::CopyAttributeStructure(const vl_CAttributeList& source, bool withFormulas)
{
    // The old attributes are deleted before the source is read, so the source must not be this
    // holder's own list.
    Clear();
    vl_CQuietScope quiet(*this);
    CopyStructureInto(mAttributes, source, withFormulas);
}

void vl_CCaseDataHolder::CopyStructureInto(vl_CAttributeList& target, const vl_CAttributeList& source,
                                           bool withFormulas)
{
    // For a list of A and a composite C with parts B1 and B2, copied without formulas, A and C
    // lose their formulas while B1 and B2 keep theirs.
    for (auto position = source.Begin(); position != source.End(); ++position) {
        const vl_CAttribute& model = **position;
        std::unique_ptr<vl_CAttribute> copy;
        const auto* composite = dynamic_cast<const vl_CCompositeAttribute*>(&model);
        if (composite != nullptr) {
            std::unique_ptr<vl_CCompositeAttribute> made = composite->CreateEmpty(this, 2);
            // Parts the new composite was created with are dropped, so that it ends up with copies
            // of the model's parts and no others.
            made->GetSubAttributes()->DeleteAll();
            CopyStructureInto(*made->GetSubAttributes(), *composite->GetSubAttributes(), true);
            // Its parts are new: a composite that keeps references to them takes the copies.
            made->BindParts();
            copy = std::move(made);
        } else {
            copy = NewCaseAttribute();
        }
        copy->CopyFrom(model, withFormulas ? 0 : vl_CAttribute::kCopyNoFormula);
        target.Append(std::move(copy));
    }
}

int32_t vl_CCaseDataHolder::GetLayerSize() const
{
    // Size, writing and reading all cover the attribute list alone; anything added to the layer
    // must be added to all three.
    return mAttributes.GetStreamedSize();
}

void vl_CCaseDataHolder::WriteLayer(qel_CWriteStream& stream) const
{
    mAttributes.Write(stream);
}

void vl_CCaseDataHolder::ReadLayer(qel_CReadStream& stream)
{
    Clear();
    // Covers the read and also the Clear in the handler below. The exception is passed on, so the
    // caller still learns that the read failed.
    vl_CQuietScope quiet(*this);
    try {
        mAttributes.Read(stream);
    } catch (...) {
        // Columns read in part would disagree with the case count the holder keeps: a
        // holder that failed to read holds nothing.
        Clear();
        throw;
    }
}
