/*
 * Puts one collection in front of a case store (mCases), a separate attribute owner (mThing), a
 * selection and a list of categorizations. Reads are mostly passed straight to the store; edits
 * change the store first and then tell the receivers. A value edit has a fixed order: store,
 * ReportValuesChanged to mark the formulas that depend on the attribute, then
 * AnnounceWalkedValues. While notifications are suspended, Announce still informs the selection,
 * whose indices must follow inserted and removed cases. Streaming computes the formula values
 * before writing and gives the formulas their namespaces again after reading.
 */
#include "vl_CCollection.h"

#include "qel_CIndexSet.h"
#include "qel_CProperty.h"
#include "qel_CPropertyList.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UDateTime.h"
#include "qel_UFormatProperties.h"
#include "qel_UStringLists.h"
#include "vl_CAttrFormulaRegistry.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCaseIterator.h"
#include "vl_CCasesMovedNotification.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCellTextProperties.h"
#include "vl_CCollectionCaseAttribute.h"
#include "vl_CCollectionCases.h"
#include "vl_CCollectionSelection.h"
#include "vl_CComplexThing.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CNameDependencyRegistry.h"
#include "vl_CUnitRegistry.h"
#include "vl_UBuiltInAttributes.h"
#include "vl_UIndexSetWalk.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The flags of the collection's Comment attribute: built in, keeps its name, pinned last.
constexpr uint32_t kCommentFlags = 0x0B;

// The key of an attribute's name in the name dependency registry.
vl_SDependencyKey KeyOf(const vl_CAttribute& attribute, const qel_CString& name)
{
    // The name is passed apart from the attribute because RenameAttribute needs the key of the old
    // name when the attribute already has the new one.
    return vl_SDependencyKey(attribute.GetOwner(), name);
}

} // namespace

// The case store's part as a name owner: a name whose formula uses a changed name drops
// its computed values; the formula registry announces them when the batch ends.
// The formula registry marks the columns it records (and so knows that the walk reached
// them); an attribute with another column marks its own values.
class vl_CCollection::CNameOwner final : public vl_MBindableOwner {
public:
    CNameOwner(vl_CCollectionCases& cases, vl_CAttrFormulaRegistry& registry) : mCases(cases), mRegistry(registry) {}
    bool IsEmpty() const override { return mCases.GetAttributeCount() == 0; }
    void InvalidateName(const vl_SDependencyKey& key) override
    {
        vl_CAttributeReference ref;
        // A name the store does not know, or one without a formula, has no computed values to
        // drop.
        if (!mCases.FindAttribute(qel_CString(key.mName), ref, true) || !ref.GetAttribute()->HasFormula())
            return;
        // The collection's attribute stands for a column of each holder, and the columns
        // are what the registry records.
        if (const auto* columns = dynamic_cast<const vl_MCollectionAttribute*>(ref.GetAttribute())) {
            bool all = true;
            for (int32_t k = 0; k < columns->GetSourceCount(); ++k) {
                vl_CAttribute* column = columns->GetSource(k).GetAttribute();
                // MarkStaleByName stands before "&& all" so that it runs for each column that
                // exists, even after an earlier one failed; with the operands swapped, the first
                // failure would leave the later columns unmarked.
                all = column != nullptr && mRegistry.MarkStaleByName(*column) && all;
            }
            if (all)
                return;
        }
        // Reached when a column was not recorded by the registry or the attribute is not a
        // collection attribute. If one of two columns was marked and the other not, all values of
        // the attribute are dropped here, the marked column's included.
        if (vl_CCaseAttribute* attribute = ref.GetAttribute()->AsCaseAttribute())
            attribute->InvalidateAllValues();
    }

private:
    vl_CCollectionCases& mCases;
    vl_CAttrFormulaRegistry& mRegistry;
};

// The order of construction matters: the formula registry takes mThing, the name owner takes the
// store and the registry, and only then are both attribute owners registered for name changes. The
// selection and the categorization list come last, and the collection listens to both.
vl_CCollection::vl_CCollection(void* namespaceOwner)
    : mNamespaceOwner(namespaceOwner), mNameDependencies(vl_CNameDependencyRegistry::For(namespaceOwner)),
      mThing(std::make_unique<vl_CComplexThing>()), mCases(std::make_unique<vl_CCollectionCases>())
{
    mThing->SetNameDependencies(mNameDependencies);
    mThing->SetNamespaceForAll(MakeNamespace());
    // The display name is the translated one when the resources have it; the internal
    // name, under which the program finds the attribute, is fixed.
    const qel_CString& internal = vl_UBuiltInAttributes::GetBuiltInInternalName(vl_UBuiltInAttributes::kComment);
    qel_CString display = qel_CStringListItem(vl_UBuiltInAttributes::kDisplayNamesList,
                                                            vl_UBuiltInAttributes::GetBuiltInDisplayName(
                                                                vl_UBuiltInAttributes::kComment))
                              .GetString();
    if (display.empty())
        display = internal;
    vl_CAttributeReference comment;
    mThing->AddAttribute(comment, display, kCommentFlags);
    // Set after AddAttribute, which gets only the display name; that name may differ from the
    // internal one by translation.
    comment.GetAttribute()->SetInternalName(internal);
    mFormulaRegistry = std::make_unique<vl_CAttrFormulaRegistry>(mNamespaceOwner, *this, mThing.get());
    mNameOwner = std::make_unique<CNameOwner>(*mCases, *mFormulaRegistry);
    // The owners are registered by the address of their vl_MAttributeOwnerImp part. The destructor
    // must use the same cast, so that it unregisters the same address.
    mNameDependencies->RegisterOwner(static_cast<vl_MAttributeOwnerImp*>(mCases.get()), *mNameOwner);
    mNameDependencies->RegisterOwner(static_cast<vl_MAttributeOwnerImp*>(mThing.get()), *mThing);
    mSelection = std::make_unique<vl_CCollectionSelection>(*this);
    ListenTo(mSelection.get(), kNotifySelectionChanged);
    mCategorizations = std::make_unique<vl_CCategorizationList>();
    ListenTo(mCategorizations.get(), kNotifyCategoriesChanged);
    ListenTo(mCategorizations.get(), kNotifyCategoriesSwitched);
}

vl_CCollection::~vl_CCollection()
{
    // The cases go and the clearing is announced while the selection still exists, since Announce
    // hands the notice to mSelection when notifications are suspended.
    mCases->Clear();
    Announce(kNotifyAllCleared, 0, 1);
    StopListening(mSelection.get());
    StopListening(mCategorizations.get());
    // Both owners leave the dependency registry before they are destroyed, so that no later name
    // change reaches a deleted store or attribute owner.
    mNameDependencies->UnregisterOwner(static_cast<vl_MAttributeOwnerImp*>(mCases.get()));
    mNameDependencies->UnregisterOwner(static_cast<vl_MAttributeOwnerImp*>(mThing.get()));
    mSelection.reset();
    // The formula attributes leave the registry as they go, so it goes after them.
    mCases.reset();
    mThing.reset();
    mFormulaRegistry.reset();
    mCategorizations.reset();
    SetQuiet(true);
}

vl_CCollection* vl_CCollection::CollectionOf(const vl_CCaseDataNode* node)
{
    // Gives null for a null node and for a node whose first root source is something other than a
    // collection.
    return node != nullptr ? dynamic_cast<vl_CCollection*>(node->NextRootSource(nullptr)) : nullptr;
}

// --- Announcing

void vl_CCollection::Announce(uint32_t code, int32_t first, int32_t count, int32_t extra2)
{
    // Callers change the store before they come here, so a receiver that reads back on the notice
    // sees the cases as they now are.
    if (!IsSuspended()) {
        BroadcastCaseDataChange(code, first, count, extra2);
        return;
    }
    // Held back from the receivers, but the selection must keep its indices on its cases.
    vl_CCaseDataNotification notification(this, code, first, count, 0, extra2);
    mSelection->ReceiveNotification(notification);
}

void vl_CCollection::AnnounceAttribute(uint32_t code, const vl_CAttributeReference& ref)
{
    // A suspended attribute notice is dropped, not kept for later. The selection needs none,
    // because it holds case indices and not attributes.
    if (!IsSuspended())
        BroadcastAttributeChange(code, ref);
}

vl_CCollection& vl_CCollection::SuspendNotifications()
{
    // Suspensions are counted, so calls may nest: after two suspensions, notices flow again only
    // after the second resume.
    ++mSuspension;
    return *this;
}

vl_CCollection& vl_CCollection::ResumeNotifications()
{
    // A resume without a matching suspension is ignored, which keeps the count from going below
    // zero. Resuming sends nothing by itself; a caller that held notices back announces the
    // outcome afterwards, as SetNumbers does.
    if (mSuspension > 0)
        --mSuspension;
    return *this;
}

// --- Attribute owner

int32_t vl_CCollection::GetAttributeCount() const
{
    return mCases->GetAttributeCount();
}

bool vl_CCollection::OwnsAttribute(const vl_CAttributeReference& ref) const
{
    return mCases->GetConstAttributeList()->ContainsReference(ref);
}

void vl_CCollection::RenameAttribute(const vl_CAttributeReference& ref, const qel_CString& name)
{
    const vl_CAttribute* attribute = ref.GetAttribute();
    // Copied before the store renames the attribute, because the dependency registry must be told
    // the old key as well as the new one.
    const qel_CString oldName = attribute != nullptr ? attribute->GetName() : qel_CString();
    mCases->RenameAttribute(ref, name);
    if (attribute != nullptr)
        mNameDependencies->RenameKey(KeyOf(*attribute, oldName), KeyOf(*attribute, name));
    vl_CAttributeReference renamed = ref;
    // The caller's reference may still carry the old name, so receivers get a copy with the name
    // brought up to date.
    renamed.RefreshName();
    BroadcastAttributeChange(kNotifyAttributeRenamed, renamed);
}

bool vl_CCollection::FindAttribute(const qel_CString& name, vl_CAttributeReference& out, bool deep) const
{
    return mCases->FindAttribute(name, out, deep);
}

std::unique_ptr<vl_CAttributeIterator> vl_CCollection::NewAttributeIterator() const
{
    return mCases->NewAttributeIterator();
}

void vl_CCollection::AddAttributeProperties(const vl_CAttributeReference& ref, const qel_CPropertyList& properties)
{
    mCases->AddAttributeProperties(ref, properties);
    BroadcastAttributeChange(kNotifyAttributeChanged, ref);
}

bool vl_CCollection::AttributeHasFormula(const vl_CAttributeReference& ref) const
{
    return mCases->AttributeHasFormula(ref);
}

bool vl_CCollection::HasUnit(const vl_CAttributeReference& ref) const
{
    return mCases->HasUnit(ref);
}

uint16_t vl_CCollection::GetUnit(const vl_CAttributeReference& ref) const
{
    // A unit stored on the attribute comes first; the values are looked at only for a formula
    // attribute without one.
    const uint16_t unit = mCases->GetUnit(ref);
    if (unit != 0 || !AttributeHasFormula(ref))
        return unit;
    // A formula attribute has the unit its values come out in.
    vl_CDataElement value;
    // The first non-zero unit among the first three cases counts. Units 0, 0 and 7 give 7; if a
    // unit appears only from the fourth case on, the result is 0. The limit keeps the call cheap
    // on a large collection, as each value read may have to be computed.
    for (int32_t i = 0; i < std::min(GetCaseCount(), 3); ++i) {
        GetValue(i, ref, value, kUnitModeAsStored);
        if (value.GetUnit() != 0)
            return value.GetUnit();
    }
    return 0;
}

void vl_CCollection::SetUnit(const vl_CAttributeReference& ref, uint16_t unit)
{
    // Compared with the store's unit and not with GetUnit above, so a formula attribute whose unit
    // is only derived from its values can still be given that same unit as its own.
    if (unit == mCases->GetUnit(ref) || ref.GetAttribute() == nullptr)
        return;
    mCases->SetUnit(ref, unit);
    // An automatic format was chosen for the old unit, so it is dropped when the unit changes.
    qel_UFormatProperties::ResetAutomaticFormat(ref.GetAttribute()->GetProperties());
    AnnounceAttribute(kNotifyAttributeChanged, ref);
}

void vl_CCollection::AddAttribute(vl_CAttributeReference& out, const qel_CString& name, uint32_t flags)
{
    mCases->AddAttribute(out, name, flags);
    AnnounceAttribute(kNotifyAttributeAdded, out);
}

void vl_CCollection::InsertAttribute(const vl_CAttributeReference& before, vl_CAttributeReference& out,
                                     const qel_CString& name, uint32_t flags)
{
    mCases->InsertAttribute(before, out, name, flags);
    AnnounceAttribute(kNotifyAttributeAdded, out);
}

void vl_CCollection::RemoveAttribute(const vl_CAttributeReference& ref)
{
    // A reference to another owner's attribute is ignored, without a notice.
    if (!OwnsAttribute(ref))
        return;
    vl_CAttributeReference gone = ref;
    // The name must be read while the attribute still exists; after the removal the copy is
    // unbound and the name is all that identifies it.
    gone.RefreshName();
    mCases->RemoveAttribute(ref);
    // The attribute is deleted: receivers get its name, never a pointer to it.
    gone.Unbind();
    if (!IsSuspended()) {
        qel_CChangeBatchScope batch(this);
        BroadcastAttributeChange(kNotifyAttributeRemoved, gone);
    }
}

void vl_CCollection::SetAttributeFormula(const vl_CAttributeReference& ref, std::unique_ptr<vl_CFormula> formula)
{
    // An attribute of another kind, or one that this collection does not own, is left alone, and
    // the formula passed in is then simply destroyed.
    auto* attribute = dynamic_cast<vl_CCollectionCaseAttribute*>(ref.GetAttribute());
    if (attribute == nullptr || !OwnsAttribute(ref))
        return;
    // Both facts are read before the formula is moved into the attribute, because the pointer is
    // null from then on. A null formula is a valid argument and skips the unit and format steps.
    const bool given = formula != nullptr;
    const bool empty = given && formula->IsEmpty();
    if (given)
        formula->SetNamespace(MakeNamespace());
    attribute->SetFormula(std::move(formula));
    if (given) {
        // With an empty formula the attribute takes the first non-zero unit found in its first
        // three cases, provided it has no unit yet. For a formula that computes values, GetUnit
        // derives the unit whenever it is asked.
        if (empty && !HasUnit(ref)) {
            uint16_t unit = 0;
            vl_CDataElement value;
            for (int32_t i = 0; i < std::min(GetCaseCount(), 3) && unit == 0; ++i) {
                GetValue(i, ref, value, kUnitModeAsStored);
                unit = value.GetUnit();
            }
            if (unit != 0)
                SetUnit(ref, unit);
        }
        qel_UFormatProperties::ResetAutomaticFormat(attribute->GetProperties());
    }
    if (IsSuspended())
        return;
    // The batch joins the two notices, the changed formula and the values of all cases that change
    // with it.
    qel_CChangeBatchScope batch(this);
    BroadcastAttributeChange(kNotifyAttributeFormula, ref);
    BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, GetCaseCount());
}

std::unique_ptr<vl_CCaseDataNamespace> vl_CCollection::MakeNamespace()
{
    return std::make_unique<vl_CCaseDataNamespace>(mNamespaceOwner, this);
}

void vl_CCollection::ReportValuesChanged(const vl_CAttributeReference& ref) const
{
    // The walk is opened before NotifyChanged, since that call leads to
    // CNameOwner::InvalidateName, which marks columns in the same registry. A reference without an
    // attribute opens a walk that marks nothing.
    mFormulaRegistry->BeginNameWalk();
    if (const vl_CAttribute* attribute = ref.GetAttribute())
        mNameDependencies->NotifyChanged(KeyOf(*attribute, attribute->GetName()));
}

void vl_CCollection::AnnounceWalkedValues(const vl_CAttributeReference& ref, int32_t first, int32_t count)
{
    // The expectation holds only while this notice is sent, and ReportValuesChanged must have run
    // just before. It is taken back on an exception too, or the next unrelated notice would count
    // as one whose dependents are already marked.
    mFormulaRegistry->ExpectWalkedNotice(true);
    try {
        // What was stored is told only of an attribute of this collection's own.
        if (IsSuspended() || !ref.IsBound() || !OwnsAttribute(ref))
            Announce(kNotifyCaseValuesChanged, first, count);
        else
            BroadcastValuesSet(ref, first, count);
    } catch (...) {
        mFormulaRegistry->ExpectWalkedNotice(false);
        throw;
    }
    mFormulaRegistry->ExpectWalkedNotice(false);
}

void vl_CCollection::GiveFormulasNamespaces()
{
    vl_CAttributeList& list = *mCases->GetAttributeList();
    for (auto position = list.Begin(); position != list.End(); ++position) {
        if ((*position)->HasFormula()) {
            // SetNamespace takes the object over, so each formula attribute needs a namespace of
            // its own. Its owner reference points at the store, where the attribute's sibling
            // names are found.
            std::unique_ptr<vl_CCaseDataNamespace> ns = MakeNamespace();
            ns->SetOwnerReference(static_cast<vl_MAttributeOwnerImp*>(mCases.get()), "");
            (*position)->SetNamespace(std::move(ns));
        }
    }
    std::unique_ptr<vl_CCaseDataNamespace> ns = MakeNamespace();
    ns->SetOwnerReference(static_cast<vl_MAttributeOwnerImp*>(mThing.get()), "");
    mThing->SetNamespaceForAll(std::move(ns));
}

void vl_CCollection::GetAttributeCategorization(const vl_CAttributeReference& ref, vl_CCategoryReference& out) const
{
    // The id is returned unchecked. If its categorization has been deleted, the reference still
    // names the id but is not valid, and it becomes valid again once an undo puts the
    // categorization back.
    const vl_CAttribute* attribute = ref.GetAttribute();
    const int32_t id = attribute != nullptr
                           ? attribute->GetProperties().GetPropertyValue<qel_CNeg1Property>(kCategorizationKey)
                           : qel_CNeg1Property::GetDefault();
    out = vl_CCategoryReference(mCategorizations.get(), id);
}

void vl_CCollection::AssignCategorization(const vl_CAttributeReference& ref, const vl_CCategoryReference& category)
{
    vl_CAttribute* attribute = ref.GetAttribute();
    if (attribute == nullptr)
        return;
    qel_CChangeBatchScope batch(this);
    // Only the id is stored and the reference's list is not looked at, so the id must belong to
    // this collection's own list. An id of -1 is stored as well and names no categorization.
    attribute->GetProperties().SetPropertyValue<qel_CNeg1Property>(kCategorizationKey, category.GetID());
    Notify(kNotifyCategoriesChanged);
}

void vl_CCollection::RemoveCategorization(const vl_CCategoryReference& category)
{
    // The attributes that use the categorization are not touched; they keep the id, which then
    // names nothing. The list's notification comes back through ReceiveNotification, which tells
    // the receivers.
    mCategorizations->RemoveCategorization(category.GetID());
}

vl_CCategorization* vl_CCollection::FindCategorization(const qel_CString& name)
{
    return mCategorizations->FindByName(name);
}

const vl_CCategorization* vl_CCollection::FindCategorizationConst(const qel_CString& name) const
{
    return mCategorizations->FindByName(name);
}

// --- Source

vl_CAttributeList* vl_CCollection::GetAttributeList()
{
    return mCases->GetAttributeList();
}

const vl_CAttributeList* vl_CCollection::GetConstAttributeList() const
{
    return mCases->GetConstAttributeList();
}

void vl_CCollection::SetName(const qel_CString& name)
{
    vl_CCaseDataSource::SetName(name);
    BroadcastCaseDataChange(kNotifySourceRenamed, 0, 1);
}

vl_CAttributeList& vl_CCollection::GetThingAttributeList()
{
    return mThing->GetAttributeList();
}

void vl_CCollection::SetLockFlags(uint32_t flags)
{
    // Only the low eight bits are kept, the width WriteLayer stores: 0x101 becomes 0x01. The
    // comparison uses the reduced value, so a difference in the higher bits alone changes nothing.
    const auto value = static_cast<uint8_t>(flags);
    if (value == mLockFlags)
        return;
    mLockFlags = value;
    mThing->SetLockFlags(value);
    BroadcastCaseDataChange(kNotifyLockChanged, 0, 1);
}

// --- Cases

int32_t vl_CCollection::GetCaseCount() const
{
    return mCases->GetCaseCount();
}

bool vl_CCollection::IsComplete() const
{
    return mCases->IsComplete();
}

vl_SCaseReference vl_CCollection::GetStorageCase(int32_t i) const
{
    return mCases->GetStorageCase(i);
}

bool vl_CCollection::IsAttributeComplete(const vl_CAttributeReference& ref) const
{
    return mCases->IsAttributeComplete(ref);
}

bool vl_CCollection::AcceptsValue(const vl_CAttributeReference& ref, const vl_CDataElement& value) const
{
    // The tests run from the store's own rule to the collection's, and the first refusal ends
    // them: units, then dates, then categories.
    if (!mCases->AcceptsValue(ref, value))
        return false;
    const uint16_t valueUnit = value.GetUnit();
    const uint16_t unit = GetUnit(ref);
    const vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    // Units are compared only when both sides have one; a plain number fits an attribute with a
    // unit, and a value with a unit fits an attribute without one.
    if (valueUnit != 0 && unit != 0 && !registry.AreUnitsCompatible(valueUnit, unit))
        return false;
    if (valueUnit != 0 && registry.IsDateTimeUnit(valueUnit) && value.IsNumeric() &&
        qel_UDateTime::ClassifyDateValue(value.GetReal()) != 1)
        return false;
    vl_CCategoryReference category;
    GetAttributeCategorization(ref, category);
    // An attribute without a valid categorization, including one whose categorization has been
    // deleted, puts no limit on the text. Otherwise the value's text must be one of the
    // categories.
    if (const vl_CCategorization* categorization = category.GetCategorization()) {
        qel_CString text;
        value.GetTextWithProperties(vl_CCellTextProperties::GetEmpty(), text);
        if (categorization->FindCategory(text) == -1)
            return false;
    }
    return true;
}

std::unique_ptr<vl_CAttributeIterator> vl_CCollection::NewCaseAttributeIterator(int32_t i) const
{
    return mCases->NewCaseAttributeIterator(i);
}

std::unique_ptr<vl_CCaseIterator> vl_CCollection::NewCaseIterator(const vl_CAttributeReference& ref) const
{
    return mCases->NewCaseIterator(ref);
}

bool vl_CCollection::HasValue(int32_t i, const vl_CAttributeReference& ref) const
{
    return mCases->HasValue(i, ref);
}

void vl_CCollection::GetValue(int32_t i, const vl_CAttributeReference& ref, vl_CDataElement& value,
                              int32_t unitMode) const
{
    mCases->GetValue(i, ref, value, unitMode);
}

void vl_CCollection::ReadValues(int32_t first, int32_t count, const vl_CAttributeReference& ref,
                                vl_CDataElement* values, int32_t unitMode) const
{
    // The store's GetValue is the holder's own, which its column read matches.
    mCases->ReadColumnValues(first, count, ref, values, unitMode);
}

bool vl_CCollection::ReadPlainNumbers(int32_t first, int32_t count, const vl_CAttributeReference& ref,
                                      double* numbers) const
{
    return mCases->ReadPlainColumnNumbers(first, count, ref, numbers);
}

const double* vl_CCollection::ViewPlainNumbers(int32_t first, int32_t count, const vl_CAttributeReference& ref) const
{
    return mCases->ViewPlainColumnNumbers(first, count, ref);
}

void vl_CCollection::SetValue(int32_t i, const vl_CAttributeReference& ref, const vl_CDataElement& value)
{
    // A locked collection ignores the value without an error or a notice. SetNumber and SetNumbers
    // store through here, so the lock holds for them too.
    if (IsLocked(kLockValuesFlag))
        return;
    // A copy, because AddAttributeForCase writes the reference of the attribute it adds into it,
    // while the caller's reference must stay as it is.
    vl_CAttributeReference target = ref;
    if (!HasValue(i, target)) {
        if (!IsValidCaseIndex(i))
            return;
        // The case has no place for this attribute yet, so one is added under the attribute's
        // current name, or under the name held by the reference when it is not bound.
        AddAttributeForCase(i, target, ref.GetAttribute() != nullptr ? ref.GetAttribute()->GetName() : ref.GetName(),
                            0);
    }
    // Read before the value is stored, so that it tells whether the attribute had a unit
    // beforehand. The first value with a unit gives the attribute that unit; later values with
    // other units leave it alone.
    const bool hadUnit = HasUnit(target);
    mCases->SetValue(i, target, value);
    // Dependents are marked before the notice goes out, so a receiver that reads a dependent
    // formula during the notice gets a freshly computed value.
    ReportValuesChanged(target);
    if (value.GetUnit() != 0 && !hadUnit)
        SetUnit(target, value.GetUnit());
    AnnounceWalkedValues(target, i, 1);
}

void vl_CCollection::SetValues(int32_t first, int32_t count, const vl_CAttributeReference& ref,
                               const vl_CDataElement* values)
{
    if (IsLocked(kLockValuesFlag) || count <= 0)
        return;
    // Each value stored as SetValue stores it; the walk of the names that depend on the
    // attribute and the notice, which mark the same dependents whatever the number of
    // values, once for the range.
    vl_CAttributeReference stored;
    int32_t low = -1;
    int32_t high = -1;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = first + k;
        vl_CAttributeReference target = ref;
        if (!HasValue(i, target)) {
            // An index outside the collection skips just that value; the rest of the range is
            // still stored.
            if (!IsValidCaseIndex(i))
                continue;
            AddAttributeForCase(i, target,
                                ref.GetAttribute() != nullptr ? ref.GetAttribute()->GetName() : ref.GetName(), 0);
        }
        const vl_CDataElement& value = values[k];
        const bool hadUnit = HasUnit(target);
        mCases->SetValue(i, target, value);
        if (value.GetUnit() != 0 && !hadUnit)
            SetUnit(target, value.GetUnit());
        // The lowest and highest stored index bound the notice. With first 8 and count 4 in a
        // collection of ten cases, 8 and 9 are stored while 10 and 11 are skipped, so low is 8,
        // high is 9 and two cases are announced.
        stored = target;
        low = low < 0 ? i : low;
        high = i;
    }
    // No value was stored, so nothing is marked and nobody is told.
    if (low < 0)
        return;
    ReportValuesChanged(stored);
    AnnounceWalkedValues(stored, low, high - low + 1);
}

double vl_CCollection::GetNumber(int32_t i, const vl_CAttributeReference& ref) const
{
    return mCases->GetNumber(i, ref);
}

void vl_CCollection::SetNumber(int32_t i, const vl_CAttributeReference& ref, double x)
{
    vl_CDataElement value;
    // The current value is read for its unit: x counts as a number in the unit the case already
    // has. A case holding 5 in some unit and set to 7 holds 7 in that same unit afterwards.
    GetValue(i, ref, value, kUnitModeAsStored);
    const uint16_t unit = value.GetUnit();
    value.SetReal(x);
    value.SetUnit(unit);
    SetValue(i, ref, value);
}

void vl_CCollection::SetNumbers(int32_t i, const vl_CAttributeReference& a, double x, const vl_CAttributeReference& b,
                                double y)
{
    // Suspending makes one notice out of two for receivers that follow both attributes, such as
    // the two coordinates of a point. Dependent formulas are still marked for each attribute,
    // since ReportValuesChanged does not look at the suspension.
    SuspendNotifications();
    try {
        SetNumber(i, a, x);
        SetNumber(i, b, y);
    } catch (...) {
        // Without this resume an exception would leave the collection silent for good.
        ResumeNotifications();
        throw;
    }
    ResumeNotifications();
    // If the caller had suspended notifications as well, the count is still above zero here and
    // the notice reaches the selection only.
    Announce(kNotifyCaseValuesChanged, i, 1);
}

// --- Selection

int32_t vl_CCollection::CountSelected() const
{
    return mSelection->GetCount();
}

bool vl_CCollection::IsSelected(int32_t i) const
{
    return mSelection->Contains(i);
}

void vl_CCollection::SelectCases(int32_t first, bool select, int32_t count)
{
    // The selection takes first and last index, both included: first 4 and count 3 give 4 to 6. A
    // count of 0 would put the last index before the first.
    if (count <= 0)
        return;
    if (select)
        mSelection->SelectRange(first, first + count - 1);
    else
        mSelection->DeselectRange(first, first + count - 1);
}

void vl_CCollection::ClearSelection()
{
    mSelection->Clear();
}

const qel_CIndexSet* vl_CCollection::GetSelection() const
{
    // Points into mSelection, so the caller must not delete it, and its contents follow later
    // selection changes.
    return &mSelection->GetSet();
}

void vl_CCollection::SetSelection(const qel_CIndexSet& selection)
{
    mSelection->Assign(selection);
}

// --- Structure

void vl_CCollection::AddAttributeForCase(int32_t i, vl_CAttributeReference& out, const qel_CString& name,
                                         int32_t kind)
{
    mCases->AddAttributeForCase(i, out, name, kind);
}

void vl_CCollection::InsertAttributeForCase(int32_t i, const vl_CAttributeReference& before,
                                            vl_CAttributeReference& out, const qel_CString& name, int32_t kind)
{
    mCases->InsertAttributeForCase(i, before, out, name, kind);
}

void vl_CCollection::CopyValues(const vl_CCaseDataNode& from, const vl_CAttributeReference& fromAttribute,
                                int32_t fromFirst, const vl_CAttributeReference& toAttribute, int32_t toFirst,
                                int32_t count)
{
    mCases->CopyValues(from, fromAttribute, fromFirst, toAttribute, toFirst, count);
    ReportValuesChanged(toAttribute);
    AnnounceWalkedValues(toAttribute, toFirst, count);
}

void vl_CCollection::CopyValuesBySets(const vl_CCaseDataNode& from, const vl_CAttributeReference& fromAttribute,
                                      const qel_CIndexSet& fromSet, const vl_CAttributeReference& toAttribute,
                                      const qel_CIndexSet& toSet)
{
    mCases->CopyValuesBySets(from, fromAttribute, fromSet, toAttribute, toSet);
    ReportValuesChanged(toAttribute);
    // One range from the first to the last target is announced, cases between them included: for
    // the set 2, 5, 9 that is eight cases from 2. An empty set has no first or last index to
    // announce.
    if (!toSet.IsEmpty())
        AnnounceWalkedValues(toAttribute, toSet.GetFirst(), toSet.GetLast() - toSet.GetFirst() + 1);
}

void vl_CCollection::InsertCases(int32_t at, int32_t count, int32_t tag)
{
    if (count <= 0)
        return;
    // Clamped before the store and the notice use it, so both name the same place: in a collection
    // of ten cases, 12 becomes 10 and appends, and -3 becomes 0.
    at = std::clamp(at, 0, GetCaseCount());
    mCases->InsertCases(at, count, tag);
    Announce(kNotifyCasesInserted, at, count, tag);
}

void vl_CCollection::InsertCasesFrom(const vl_CCaseDataNode& other, int32_t otherFirst, int32_t at, int32_t count,
                                     int32_t tag)
{
    if (count <= 0)
        return;
    at = std::clamp(at, 0, GetCaseCount());
    mCases->InsertCasesFrom(other, otherFirst, at, count, tag);
    // Opened for no one while suspended, as no receiver is to be told anything then.
    qel_CChangeBatchScope batch(IsSuspended() ? nullptr : this);
    Announce(kNotifyCasesInserted, at, count, tag);
}

void vl_CCollection::AdoptCases(std::unique_ptr<vl_CCaseDataNode>& other, int32_t tag)
{
    AddSourceNode(other, true, tag);
}

void vl_CCollection::AddSourceNode(std::unique_ptr<vl_CCaseDataNode>& node, bool assignUnits, int32_t tag)
{
    if (!node)
        return;
    const int32_t before = GetCaseCount();
    mCases->AdoptCases(node, tag);
    // Counted from the store's growth, because AdoptCases takes the node over and it may no longer
    // be there to ask.
    const int32_t added = GetCaseCount() - before;
    // Units are settled before the insertion is announced, so receivers that react to the new
    // cases already find them on the attributes.
    if (assignUnits)
        AssignUnitsFromValues();
    if (added > 0)
        Announce(kNotifyCasesInserted, before, added, tag);
    if (assignUnits && !IsSuspended())
        BroadcastCaseDataChange(kNotifySourcesChanged, 0, 1);
}

void vl_CCollection::CopyCases(const vl_CCaseDataNode& other, int32_t otherFirst, int32_t first, int32_t count)
{
    mCases->CopyCases(other, otherFirst, first, count);
    if (count > 0)
        Announce(kNotifyCaseValuesChanged, first, count);
}

void vl_CCollection::RemoveCases(int32_t first, int32_t count)
{
    if (count <= 0)
        return;
    mCases->RemoveCases(first, count);
    Announce(kNotifyCasesRemoved, first, count);
}

std::unique_ptr<vl_CCollectionCases> vl_CCollection::TakeCases(int32_t first, int32_t count)
{
    std::unique_ptr<vl_CCollectionCases> taken = mCases->TakeCases(first, count);
    if (count > 0)
        Announce(kNotifyCasesRemoved, first, count);
    return taken;
}

void vl_CCollection::PutBackTakenCases(vl_CCollectionCases& taken, int32_t at, int32_t tag)
{
    at = std::clamp(at, 0, GetCaseCount());
    // Read before the cases go back, since the store takes them out of the holder passed in.
    const int32_t count = taken.GetCaseCount();
    mCases->PutBackTakenCases(taken, at);
    if (count > 0)
        Announce(kNotifyCasesInserted, at, count, tag);
}

void vl_CCollection::RemoveCasesInSet(const qel_CIndexSet& set)
{
    if (set.IsEmpty())
        return;
    mCases->RemoveCasesInSet(set);
    AnnounceRemovedSet(set);
}

void vl_CCollection::RemoveCasesInSet(const qel_CIndexSet& set, std::vector<std::unique_ptr<vl_CCaseDataHolder>>& taken)
{
    if (set.IsEmpty())
        return;
    mCases->RemoveCasesInSet(set, taken);
    AnnounceRemovedSet(set);
}

void vl_CCollection::AnnounceRemovedSet(const qel_CIndexSet& set)
{
    // A set with gaps is announced as one removal per run of neighbouring indices, 2, 3, 7 as a
    // run of two and a run of one, and the batch keeps these together for the receivers.
    qel_CChangeBatchScope batch(IsSuspended() ? nullptr : this);
    vl_UIndexSetWalk::ForEachRun(set, true, [&](int32_t first, int32_t count) {
        Announce(kNotifyCasesRemoved, first, count);
    });
}

bool vl_CCollection::PutBackCases(const vl_CCollectionCases& copy,
                                  const std::vector<vl_CCollectionCases::SPlace>& places, int32_t tag,
                                  std::vector<std::unique_ptr<vl_CCaseDataHolder>>& taken)
{
    // When the store cannot put the cases back there is no notice, and the caller learns of it
    // from the result.
    if (!mCases->PutBackCases(copy, places, tag, taken))
        return false;
    qel_CChangeBatchScope batch(IsSuspended() ? nullptr : this);
    size_t k = 0;
    while (k < places.size()) {
        size_t end = k + 1;
        // Extends the run while each position follows directly on the one before. Positions 2, 3,
        // 4, 9 give two notices, three cases at 2 and one case at 9.
        while (end < places.size() && places[end].position == places[end - 1].position + 1)
            ++end;
        Announce(kNotifyCasesInserted, places[k].position, static_cast<int32_t>(end - k), tag);
        k = end;
    }
    return true;
}

void vl_CCollection::Clear()
{
    mCases->Clear();
    Announce(kNotifyAllCleared, 0, 1);
}

void vl_CCollection::NotifyStructureChanged()
{
    qel_CChangeBatchScope batch(this);
    BroadcastCaseDataChange(kNotifySourcesChanged, 0, 1);
}

void vl_CCollection::AssignUnitsFromValues()
{
    const vl_CAttributeList& list = *GetConstAttributeList();
    // The same limit of three cases as in GetUnit, so adopting many cases does not read whole
    // columns.
    const int32_t n = std::min(GetCaseCount(), 3);
    for (auto position = list.Begin(); position != list.End(); ++position) {
        const vl_CAttributeReference ref(const_cast<vl_CAttributeList*>(&list), *position);
        // Attributes that have a unit keep it, and formula attributes are left out because GetUnit
        // derives theirs from the computed values.
        if ((*position)->AsCaseAttribute() == nullptr || HasUnit(ref) || AttributeHasFormula(ref))
            continue;
        uint16_t unit = 0;
        vl_CDataElement value;
        for (int32_t i = 0; i < n && unit == 0; ++i) {
            GetValue(i, ref, value, kUnitModeAsStored);
            unit = value.GetUnit();
        }
        if (unit != 0)
            SetUnit(ref, unit);
    }
}

void vl_CCollection::SortCases(const vl_CAttributeReference& ref, bool ascending)
{
    const int32_t n = GetCaseCount();
    // Fewer than two cases have no order to change, and an attribute of another owner has no
    // column here to sort by.
    if (n < 2 || !OwnsAttribute(ref))
        return;
    // The sort attribute's column in each array, looked up once per array.
    const vl_MCollectionAttribute* attribute = vl_AsCollectionAttribute(ref.GetAttribute());
    const vl_CCaseDataNode* lastNode = nullptr;
    vl_CAttributeReference column;
    const uint16_t unit = GetUnit(ref);
    const vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    const vl_CCollectionOrder::ValueReader reader = [&](const vl_CCollectionOrder::SEntry& entry,
                                                        vl_CDataElement& value) {
        // The column is looked up again only when the entry lies in another node than the one
        // before, so a long run of entries from one node costs one lookup.
        if (entry.node != lastNode) {
            lastNode = entry.node;
            if (attribute == nullptr || !attribute->FindSourceAttribute(entry.node, column))
                column.Clear();
        }
        const vl_CCaseAttribute* source = column.GetAttribute() != nullptr ? column.GetAttribute()->AsCaseAttribute()
                                                                           : nullptr;
        if (source == nullptr) {
            // A case whose node lacks the attribute takes part in the sort with an empty value;
            // clearing also removes what the reader left from the entry before.
            value.Clear();
            return;
        }
        source->GetValue(entry.index, value);
        // Numbers compare in the attribute's unit.
        const uint16_t from = value.GetUnit();
        // Without the conversion, values stored in different units would be ordered by their bare
        // numbers. Values without a unit, and those already in the attribute's unit, are compared
        // as stored.
        if (unit != 0 && from != 0 && from != unit && value.IsNumeric())
            value.SetReal(registry.ConvertValue(from, unit, value.GetReal()));
    };
    // A column of plain numbers (no unit to convert) goes to the sort as one block.
    const vl_CCollectionOrder::PlainNumberReader plain = [&](const vl_CCollectionOrder::SEntry& first, int32_t count,
                                                             double* numbers) {
        vl_CAttributeReference found;
        if (attribute == nullptr || !attribute->FindSourceAttribute(first.node, found) ||
            found.GetAttribute() == nullptr)
            return false;
        const vl_CCaseAttribute* source = found.GetAttribute()->AsCaseAttribute();
        return source != nullptr && source->ReadPlainNumbers(first.index, count, numbers);
    };
    // Better still, the column's stored doubles where they are.
    const vl_CCollectionOrder::PlainNumberView view = [&](const vl_CCollectionOrder::SEntry& first,
                                                          int32_t count) -> const double* {
        vl_CAttributeReference found;
        if (attribute == nullptr || !attribute->FindSourceAttribute(first.node, found) ||
            found.GetAttribute() == nullptr)
            return nullptr;
        const vl_CCaseAttribute* source = found.GetAttribute()->AsCaseAttribute();
        // The pointer leads into the column's own storage and is not owned by the sort.
        return source != nullptr ? source->ViewPlainNumbers(first.index, count) : nullptr;
    };
    // Filled by the sort and handed to the notification, from which the selection learns where its
    // cases went.
    std::vector<int32_t> moves;
    mCases->GetOrder().SortByValues(reader, ascending, &moves, plain, view);
    qel_CChangeBatchScope batch(IsSuspended() || IsQuiet() ? nullptr : this);
    vl_CCasesMovedNotification moved(this, moves);
    if (IsQuiet())
        return;
    if (IsSuspended()) {
        // The receivers hear nothing while suspended, but the selection must still move its
        // indices along with the cases it holds.
        mSelection->ReceiveNotification(moved);
        return;
    }
    Broadcast(moved);
    // Sent after the move itself, for receivers that follow values by index: any case index may
    // now show another value.
    BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, n);
}

vl_CCollectionOrder& vl_CCollection::GetOrder()
{
    return mCases->GetOrder();
}

const vl_CCollectionOrder& vl_CCollection::GetConstOrder() const
{
    return mCases->GetConstOrder();
}

void vl_CCollection::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (code == kNotifyCategoriesChanged || code == kNotifyCategoriesSwitched) {
        // The codes alone do not tell where a notice comes from; one from another sender is
        // dropped, so that only a change in this collection's own list is passed on.
        if (notification.GetSender() != mCategorizations.get())
            return;
        if (!IsQuiet())
            Notify(code);
        if (!IsSuspended())
            BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, GetCaseCount());
        return;
    }
    if (code == kNotifySelectionChanged && notification.GetSender() == mSelection.get()) {
        // The range is passed on only when the notification carries one; the collection sends it
        // under its own name, so receivers need not know the selection object.
        if (const auto* change = dynamic_cast<const vl_CCaseDataNotification*>(&notification))
            BroadcastCaseDataChange(kNotifySelectionChanged, change->GetFirst(), change->GetCount());
    }
}

// --- Streaming

void vl_CCollection::ComputeStaleFormulaValues() const
{
    // In blocks, so that a large collection needs no second copy of a whole column.
    constexpr int32_t kBlock = 4096;
    const int32_t n = GetCaseCount();
    if (n == 0)
        return;
    // The values read are thrown away; reading is what makes a formula attribute compute them. One
    // buffer serves all attributes and is never larger than the collection.
    std::vector<vl_CDataElement> values(static_cast<size_t>(std::min(n, kBlock)));
    std::unique_ptr<vl_CAttributeIterator> it = NewAttributeIterator();
    vl_CAttributeReference ref;
    for (it->First(ref); !it->IsDone(); it->Next(ref)) {
        if (!AttributeHasFormula(ref))
            continue;
        for (int32_t first = 0; first < n; first += kBlock) {
            // The last block is cut to what is left: 10000 cases are read as 4096, 4096 and 1808.
            const int32_t count = std::min(kBlock, n - first);
            ReadValues(first, count, ref, values.data(), kUnitModeAsStored);
        }
    }
}

int32_t vl_CCollection::GetLayerSize() const
{
    // The values a formula computes are stored as computed, whichever of them were read
    // before: the bytes do not depend on what a table happened to show.
    ComputeStaleFormulaValues();
    // The 2 is one byte for the graph lock written as a bool and one for the full lock flags.
    return mCases->GetStreamedSize() + mThing->GetStreamedSize() + mCategorizations->GetStreamedSize() + 2;
}

void vl_CCollection::WriteLayer(qel_CWriteStream& stream) const
{
    // Repeated here and not left to GetLayerSize, so that the bytes are right even if the size was
    // not asked for first or a value went stale since.
    ComputeStaleFormulaValues();
    mCases->Write(stream);
    mThing->Write(stream);
    // Repeats one bit of the flags byte at the end. ReadLayer needs it for layers that stop before
    // that byte, so the order of these five writes must match the reads there.
    stream.WriteBool((mLockFlags & kLockGraphs) != 0);
    mCategorizations->Write(stream);
    stream.WriteUInt8(mLockFlags);
}

void vl_CCollection::ReadLayer(qel_CReadStream& stream)
{
    // The state is cleared before reading, so whatever a shorter layer does not hold ends up empty
    // or unlocked and does not keep its earlier value.
    SetLockFlags(0);
    mCategorizations->Clear();
    // The selection is not stored, and the cases it named are about to be replaced.
    mSelection->Clear();
    try {
        mCases->Read(stream);
        mThing->Read(stream);
        // A first value from the bool alone, which stays if the stream ends before the full flags;
        // otherwise the byte read last replaces it.
        SetLockFlags(stream.ReadBool() ? kLockGraphs : 0);
        mCategorizations->Read(stream);
        SetLockFlags(stream.ReadUInt8());
    } catch (const qel_XUnderflowError&) {
        // Older files end the layer after the locked flag or after the categorizations:
        // what was read stays, the rest keeps its cleared state.
    }
    // Also runs after a layer that ended early, since the attributes read until then need
    // namespaces for their formulas. Other exceptions leave the method before this point.
    GiveFormulasNamespaces();
}
