/*
 * Keeps an attribute's case values in one column object and replaces that column when a value or
 * formula needs another kind. The setters ask the column first and go over to a generic one when
 * it refuses, while SetFormula puts a formula column in its place. After a change of formula or
 * namespace the attribute enters itself in the registry found through the formula's namespace.
 * SetFormula and ReadLayer leave the old registry before they touch the old formula.
 */
#include "vl_CCaseAttribute.h"

#include "vl_CAttrFormulaRegistry.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCaseDataNode.h"
#include "vl_CFormula.h"
#include "vl_CFormulaCaseData.h"
#include "vl_CDataElement.h"
#include "vl_CGenericCaseData.h"
#include "vl_CNumericCaseData.h"
#include "vl_EngineConstants.h"

#include <bit>
#include <stdexcept>
#include <utility>

namespace {
std::unique_ptr<vl_CHomoCaseData> NewColumn(vl_CHomoCaseAttribute::EStorage storage)
{
    switch (storage) {
    case vl_CHomoCaseAttribute::EStorage::kNumeric:
        return std::make_unique<vl_CRealCaseData>();
    case vl_CHomoCaseAttribute::EStorage::kString:
        return std::make_unique<vl_CStringCaseData>();
    case vl_CHomoCaseAttribute::EStorage::kGeneric:
        break;
    }
    return std::make_unique<vl_CGenericCaseData>();
}

// The plain quiet NaN, of either sign: what a numeric column gives for a missing value.
bool IsMissingNumber(double x)
{
    // The mask drops the sign bit. Comparing bits instead of testing for any NaN keeps NaNs with
    // another payload apart, which ConvertToGeneric must store as values.
    return (std::bit_cast<uint64_t>(x) & 0x7FFFFFFFFFFFFFFFULL) == kQuietNaNBits;
}
} // namespace

vl_CHomoCaseAttribute::vl_CHomoCaseAttribute(vl_MAttributeOwnerImp* owner, uint32_t flags, EStorage storage)
    : vl_CCaseAttribute(owner, flags), mData(NewColumn(storage))
{
}

// A null or formula column is replaced by a fresh generic one. Formulas come in through
// SetFormula, which also sets the namespace's owner and the registry.
vl_CHomoCaseAttribute::vl_CHomoCaseAttribute(vl_MAttributeOwnerImp* owner, uint32_t flags,
                                             std::unique_ptr<vl_CHomoCaseData> data)
    : vl_CCaseAttribute(owner, flags), mData(data != nullptr && !data->IsFormulaData() ? std::move(data)
                                                                                     : NewColumn(EStorage::kGeneric))
{
}

// The copy is entered in no registry until it gets a namespace.
vl_CHomoCaseAttribute::vl_CHomoCaseAttribute(const vl_CHomoCaseAttribute& other)
    : vl_CCaseAttribute(other), mData(other.mData->Clone())
{
}

vl_CHomoCaseAttribute::~vl_CHomoCaseAttribute()
{
    // Done in the destructor body, while the column and its formula still exist; members are
    // destroyed only afterwards.
    if (mRegistry != nullptr)
        mRegistry->RemoveAttribute(*this);
}

void vl_CHomoCaseAttribute::SetFormula(std::unique_ptr<vl_CFormula> formula)
{
    const bool hasNewFormula = formula != nullptr && !formula->IsEmpty();
    const bool holdsFormula = mData->IsFormulaData();
    if (!hasNewFormula && !holdsFormula)
        return;
    if (holdsFormula) {
        SetFormulaRegistry(nullptr);
        if (!hasNewFormula) {
            // The values the formula column gives at this moment become ordinary cells.
            ConvertToGeneric();
            return;
        }
    }
    // The formula is non-null and not empty from here on, as the returns above took the other
    // cases. This must precede the moves below, which leave the pointer null.
    formula->GetNamespace().SetOwnerReference(GetOwner(), GetName());
    if (holdsFormula) {
        mData->SetFormula(std::move(formula));
    } else {
        // The new column takes over the case count but not the old values. It replaces mData only
        // once the formula is set.
        auto data = std::make_unique<vl_CFormulaCaseData>(mData->GetCaseCount());
        data->SetFormula(std::move(formula));
        mData = std::move(data);
    }
    ChooseRegistry();
}

void vl_CHomoCaseAttribute::SetNamespace(std::unique_ptr<vl_CNamespace> ns)
{
    mData->SetNamespace(std::move(ns));
    ChooseRegistry();
}

void vl_CHomoCaseAttribute::ChooseRegistry()
{
    // Stays null without a formula, with another kind of namespace or with one that has no node;
    // the attribute then ends up in no registry.
    vl_CAttrFormulaRegistry* registry = nullptr;
    if (const vl_CFormula* formula = mData->GetFormula()) {
        const auto* ns = dynamic_cast<const vl_CCaseDataNamespace*>(&formula->GetNamespace());
        if (ns != nullptr && ns->GetCaseDataNode() != nullptr)
            registry = ns->GetCaseDataNode()->GetFormulaRegistry();
    }
    SetFormulaRegistry(registry);
}

void vl_CHomoCaseAttribute::SetFormulaRegistry(vl_CAttrFormulaRegistry* registry)
{
    // Runs even when the registry stays the same: the attribute is then taken out and entered
    // again.
    if (mRegistry != nullptr)
        mRegistry->RemoveAttribute(*this);
    mRegistry = registry;
    if (mRegistry != nullptr)
        mRegistry->AddAttribute(*this);
}

void vl_CHomoCaseAttribute::SetOwner(vl_MAttributeOwnerImp* owner)
{
    if (owner == GetOwner() || mRegistry == nullptr) {
        vl_CCaseAttribute::SetOwner(owner);
        return;
    }
    // The entry is removed under the old owner and made again under the new one, so no entry spans
    // the change.
    mRegistry->RemoveAttribute(*this);
    vl_CCaseAttribute::SetOwner(owner);
    mRegistry->AddAttribute(*this);
}

void vl_CHomoCaseAttribute::FormulaRegistryGone(const vl_CAttrFormulaRegistry& registry)
{
    // Only the pointer is dropped, so the destructor will not call a registry that is gone. Notice
    // from a registry the attribute is not in changes nothing.
    if (mRegistry == &registry)
        mRegistry = nullptr;
}

std::unique_ptr<vl_CAttribute> vl_CHomoCaseAttribute::Create(vl_CAttributeList* list)
{
    return std::make_unique<vl_CHomoCaseAttribute>(list != nullptr ? list->GetOwner() : nullptr, 0);
}

std::unique_ptr<vl_CAttribute> vl_CHomoCaseAttribute::Clone() const
{
    return std::make_unique<vl_CHomoCaseAttribute>(*this);
}

void vl_CHomoCaseAttribute::CheckConsistency()
{
    vl_CCaseAttribute::CheckConsistency();
    mData->CheckValues();
}

void vl_CHomoCaseAttribute::ConvertToGeneric()
{
    // Built beside the old column, which is read until the last case and stays in place if a step
    // throws. Numeric cells 1.5, missing, infinity become 1.5, empty, infinity.
    auto generic = std::make_unique<vl_CGenericCaseData>();
    const int32_t count = mData->GetCaseCount();
    generic->InsertCases(0, count);
    vl_CDataElement value;
    for (int32_t i = 0; i < count; ++i) {
        mData->GetValue(i, value);
        // Only a missing number becomes the empty cell: an infinity or an error value is a
        // value of the case.
        if (value.IsNumeric() && IsMissingNumber(value.GetReal()))
            value.Clear();
        generic->SetValue(i, value);
    }
    mData = std::move(generic);
}

bool vl_CHomoCaseAttribute::ExchangeCaseData(std::unique_ptr<vl_CHomoCaseData>& other)
{
    // Formula columns are refused because the swap does not update the registry. On success other
    // holds the former column; on false both are unchanged.
    if (other == nullptr || other->IsFormulaData() || mData->IsFormulaData() ||
        other->GetCaseCount() != mData->GetCaseCount())
        return false;
    std::swap(mData, other);
    return true;
}

void vl_CHomoCaseAttribute::PrepareToStore(int32_t i, bool fits)
{
    if (fits)
        return;
    // Checked before converting, so a refused store at index 7 of 5 cases throws and leaves the
    // column's kind as it was.
    if (!mData->IsValidCaseIndex(i))
        throw std::out_of_range("vl_CHomoCaseAttribute '" + GetName() + "': case index " + std::to_string(i) +
                                " outside the " + std::to_string(GetCaseCount()) + " cases");
    ConvertToGeneric();
}

void vl_CHomoCaseAttribute::SetReal(int32_t i, double x)
{
    // PrepareToStore may replace mData, so the column is fetched anew for the store itself. One
    // refused value converts all cases.
    PrepareToStore(i, mData->CanStoreReal(x));
    mData->SetReal(i, x);
}

void vl_CHomoCaseAttribute::SetString(int32_t i, const qel_CString& text)
{
    PrepareToStore(i, mData->CanStoreString(text));
    mData->SetString(i, text);
}

void vl_CHomoCaseAttribute::SetValue(int32_t i, const vl_CDataElement& value)
{
    PrepareToStore(i, mData->CanStoreValue(value));
    mData->SetValue(i, value);
}

int32_t vl_CHomoCaseAttribute::GetLayerSize() const
{
    return vl_CHomoCaseDataArchiver::Instance().GetObjectSize(*mData);
}

void vl_CHomoCaseAttribute::WriteLayer(qel_CWriteStream& stream) const
{
    vl_CHomoCaseDataArchiver::Instance().WriteObject(stream, *mData);
}

void vl_CHomoCaseAttribute::ReadLayer(qel_CReadStream& stream)
{
    // Leaves the registry while the old formula still exists. Reading enters no new one; a formula
    // read here is registered once SetNamespace runs.
    SetFormulaRegistry(nullptr);
    // The attribute always has a column, also when the layer holds none.
    mData = std::make_unique<vl_CGenericCaseData>();
    // If reading throws, the generic column set above remains, so the other methods can use mData
    // without a null check.
    if (std::unique_ptr<vl_CHomoCaseData> read = vl_CHomoCaseDataArchiver::Instance().ReadObject(stream))
        mData = std::move(read);
}
