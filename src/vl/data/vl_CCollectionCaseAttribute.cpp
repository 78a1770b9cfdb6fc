/*
 * Maps a collection's case numbers onto the attributes of the holders that store the cases, and
 * passes reads, writes, names and formulas on to them. Access to one case goes through
 * ResolveCase, which takes the order's entry for the case, looks up the source of the holder it
 * names and refreshes a stale value before the column is used. Block reads ask the order for runs
 * instead, so that one column call covers many cases. The case attribute keeps the master formula
 * and hands copies to its sources, which do the computing. The order is borrowed from the
 * collector and has to outlive the attributes pointing to it.
 */
#include "vl_CCollectionCaseAttribute.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCollectionCaseIterator.h"
#include "vl_CCollectionOrder.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_MCaseCollector.h"
#include "vl_MAttributeOwner.h"

#include <algorithm>
#include <limits>
#include <typeinfo>

namespace {

// The collector's order when the list being read belongs to a case collector.
vl_CCollectionOrder* CollectorOrderOf(vl_CAttributeList* list)
{
    // A null list, a null owner and an owner that collects no cases all end as null, because
    // dynamic_cast turns a null pointer into null.
    vl_MAttributeOwnerImp* owner = list != nullptr ? list->GetOwner() : nullptr;
    auto* collector = dynamic_cast<vl_MCaseCollector*>(owner);
    return collector != nullptr ? &collector->GetOrder() : nullptr;
}

// What the real-valued getters answer for a case that does not resolve. NaN is unequal even to
// itself, so a caller has to test for it with isnan, not with ==.
constexpr double kQuietNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// --- vl_MCollectionAttribute

const vl_MCollectionAttribute::SSource* vl_MCollectionAttribute::FindSource(const vl_MAttributeOwnerImp* holder) const
{
    // Holders are matched by address alone and the first match wins.
    for (const SSource& source : mSources) {
        if (source.holder == holder)
            return &source;
    }
    return nullptr;
}

bool vl_MCollectionAttribute::HasSourceFor(const vl_CAttributeReference& ref) const
{
    const vl_CAttribute* attribute = ref.GetAttribute();
    return attribute != nullptr && HasSource(attribute->GetOwner());
}

void vl_MCollectionAttribute::AddSource(const vl_CAttributeReference& ref)
{
    // An unbound reference has no owner to look up, so the answer is false.
    const vl_CAttribute* attribute = ref.GetAttribute();
    if (attribute == nullptr)
        return;
    // The holder is stored beside the reference so that lookups need not go through the attribute.
    // The holder must not have a source yet: FindSource would go on finding the first one, while
    // GetCaseCount would add up both.
    mSources.push_back({ref, attribute->GetOwner()});
}

bool vl_MCollectionAttribute::RemoveSource(const vl_MAttributeOwnerImp* holder)
{
    for (auto source = mSources.begin(); source != mSources.end(); ++source) {
        if (source->holder == holder) {
            // The erase invalidates the iterator, so the loop has to end here. Later sources move
            // down one place, which changes their numbers for GetSource.
            mSources.erase(source);
            return true;
        }
    }
    return false;
}

bool vl_MCollectionAttribute::FindSourceAttribute(const vl_MAttributeOwnerImp* holder,
                                                  vl_CAttributeReference& out) const
{
    if (const SSource* source = FindSource(holder)) {
        out = source->ref;
        return true;
    }
    out.Clear();
    return false;
}

// Example: if entry 10 is holder H with index 4, case 10 binds H's column at index 4. If that
// value is stale, the update gets collection number 10, holder position 4 and the number of
// entries from 10 on that carry on with 5, 6, ... in H, capped at kBlockCases. The method is const
// for the collection attribute but may change values in the source.
bool vl_MCollectionAttribute::ResolveCase(int32_t i, SCaseBinding& out) const
{
    // Reset first, so that a binding reused from an earlier call does not keep that call's column
    // when one of the returns below is taken.
    out = SCaseBinding{};
    // The test for a negative i has to precede the cast to size_t, which would turn -1 into a huge
    // index.
    if (mOrder == nullptr || i < 0 || i >= mOrder->GetCount())
        return false;
    const vl_CCollectionOrder::SEntry& entry = mOrder->GetEntries()[static_cast<size_t>(i)];
    if (entry.node == nullptr)
        return false;
    out.column = SourceColumnOf(entry.node);
    if (out.column == nullptr)
        return false;
    out.index = entry.index;
    // A formula source computes a stale value now, for the collection's numbering of the
    // case (which its namespace evaluates in) at its own position; the cases that follow
    // in the same holder may be computed with it.
    if (out.column->IsStale(entry.index))
        out.column->UpdateValuesAhead(i, entry.index, HolderRunLength(i, vl_CFormula::kBlockCases));
    return true;
}

vl_CCaseAttribute* vl_MCollectionAttribute::SourceColumnOf(const vl_MAttributeOwnerImp* holder) const
{
    // Nearly every store has a single holder: its source is the first one.
    const SSource* source = !mSources.empty() && mSources.front().holder == holder ? &mSources.front()
                                                                                   : FindSource(holder);
    if (source == nullptr)
        return nullptr;
    vl_CAttribute* attribute = source->ref.GetAttribute();
    // AsCaseAttribute may answer null, and so may a reference that is no longer bound. Callers
    // treat both like a holder without a source.
    return attribute != nullptr ? attribute->AsCaseAttribute() : nullptr;
}

int32_t vl_MCollectionAttribute::HolderRunLength(int32_t i, int32_t limit) const
{
    // Needs a non-null order and an i inside it; ResolveCase checks both before it calls this.
    return mOrder->GetRunLength(i, limit);
}

void vl_MCollectionAttribute::RenameSources(const qel_CString& name, bool internal)
{
    for (SSource& source : mSources) {
        if (vl_CAttribute* attribute = source.ref.GetAttribute()) {
            if (internal) {
                attribute->SetInternalName(name);
            } else {
                attribute->SetName(name);
                // Only a change of the ordinary name refreshes the reference; the internal name
                // leaves it as it is.
                source.ref.RefreshName();
            }
        }
    }
}

vl_MCollectionAttribute* vl_AsCollectionAttribute(vl_CAttribute* attribute)
{
    // The static_cast to const picks the other overload; without it this function would call
    // itself. The const_cast takes off only the const added here.
    return const_cast<vl_MCollectionAttribute*>(vl_AsCollectionAttribute(static_cast<const vl_CAttribute*>(attribute)));
}

// The null test must come before typeid, which throws std::bad_typeid for a dereferenced null
// pointer. Comparing exact types misses no subclass, since vl_CCollectionCaseAttribute is final.
const vl_MCollectionAttribute* vl_AsCollectionAttribute(const vl_CAttribute* attribute)
{
    // Nearly every attribute asked about is a plain case-store one, asked once per case by
    // the value setters: its exact type answers without the cross cast's walk over every
    // base of the object, which compares the bases' type names.
    if (attribute != nullptr && typeid(*attribute) == typeid(vl_CCollectionCaseAttribute))
        return static_cast<const vl_CCollectionCaseAttribute*>(attribute);
    // Collection composites are recognised here, and a null attribute comes out as null.
    return dynamic_cast<const vl_MCollectionAttribute*>(attribute);
}

// --- vl_CCollectionCaseAttribute

vl_CCollectionCaseAttribute::vl_CCollectionCaseAttribute(vl_MAttributeOwnerImp* collector, vl_CCollectionOrder* order)
    : vl_CCaseAttribute(collector, 0), vl_MCollectionAttribute(order)
{
}

std::unique_ptr<vl_CAttribute> vl_CCollectionCaseAttribute::Create(vl_CAttributeList* list)
{
    // A non-null order also proves that the list and its owner exist, so both can be used below
    // without another test.
    vl_CCollectionOrder* order = CollectorOrderOf(list);
    if (order == nullptr)
        return nullptr;
    return std::make_unique<vl_CCollectionCaseAttribute>(list->GetOwner(), order);
}

// Defined here and not in the header, which only forward-declares vl_CFormula: unique_ptr needs
// the complete type to delete the formula.
vl_CCollectionCaseAttribute::~vl_CCollectionCaseAttribute() = default;

void vl_CCollectionCaseAttribute::SetName(const qel_CString& name)
{
    vl_CCaseAttribute::SetName(name);
    RenameSources(name, false);
    // Tests the pointer, not HasFormula: an empty formula that is still held has a namespace too,
    // and its key must follow the name.
    if (mFormula)
        mFormula->GetNamespace().SetOwnerReference(GetOwner(), name);
}

// A formula that is held but empty counts as none, so GetFormula can be non-null while this
// answers false.
bool vl_CCollectionCaseAttribute::HasFormula() const
{
    return mFormula != nullptr && !mFormula->IsEmpty();
}

std::unique_ptr<vl_CFormula> vl_CCollectionCaseAttribute::CopyForSource() const
{
    // Null is a useful answer here: handed to a source's SetFormula, it takes that source's
    // formula away.
    if (!HasFormula())
        return nullptr;
    auto copy = std::make_unique<vl_CFormula>(*mFormula);
    copy->SetTrackDependencies(false);
    return copy;
}

void vl_CCollectionCaseAttribute::SetFormula(std::unique_ptr<vl_CFormula> formula)
{
    // Without a new formula the sources turn into plain columns holding what they computed
    // last: compute it now.
    if (formula == nullptr || formula->IsEmpty())
        UpdateAllValues();
    // The update above has to run before this point, while the sources still hold the copies that
    // compute their values.
    mFormula = std::move(formula);
    if (mFormula) {
        // The owner key and the preparation come before the loop below, so that the copies are
        // made from a finished formula.
        mFormula->GetNamespace().SetOwnerReference(GetOwner(), GetName());
        mFormula->PrepareForEvaluation();
    }
    // Each source needs a formula object of its own, since SetFormula takes ownership. With no
    // formula or an empty one, CopyForSource gives null and the sources become plain.
    for (SSource& source : mSources)
        if (vl_CAttribute* attribute = source.ref.GetAttribute())
            attribute->SetFormula(CopyForSource());
}

void vl_CCollectionCaseAttribute::SetNamespace(std::unique_ptr<vl_CNamespace> ns)
{
    // On this return the namespace passed in is destroyed with the parameter.
    if (!ns || !mFormula)
        return;
    ns->SetOwnerReference(GetOwner(), GetName());
    // After the move ns is null, which is why the loop below clones the formula's namespace and
    // not ns.
    mFormula->SetNamespace(std::move(ns));
    mFormula->PrepareForEvaluation();
    for (SSource& source : mSources) {
        vl_CAttribute* attribute = source.ref.GetAttribute();
        if (attribute == nullptr)
            continue;
        std::unique_ptr<vl_CNamespace> copy(mFormula->GetNamespace().Clone());
        copy->SetTrackDependencies(false);
        // A source that already has a formula keeps it and only changes its namespace. If the
        // formula held here is empty, CopyForSource gives null and a source without a formula
        // stays without one.
        if (attribute->HasFormula()) {
            attribute->SetNamespace(std::move(copy));
        } else {
            // The source lost its copy (or never had one): give it a new one.
            attribute->SetFormula(CopyForSource());
        }
    }
}

void vl_CCollectionCaseAttribute::AddSource(const vl_CAttributeReference& ref)
{
    vl_CAttribute* attribute = ref.GetAttribute();
    if (attribute == nullptr)
        return;
    // When neither side has a formula, SetFormula is not called and the plain column is left
    // alone.
    if (HasFormula() || attribute->HasFormula())
        attribute->SetFormula(CopyForSource());
    // Appended last, so that by the time ResolveCase can find the source its formula is already
    // settled.
    vl_MCollectionAttribute::AddSource(ref);
}

void vl_CCollectionCaseAttribute::UpdateValueAt(int32_t i) const
{
    // The binding itself is thrown away; what counts is that ResolveCase computes the value if it
    // is stale.
    SCaseBinding at;
    ResolveCase(i, at);
}

void vl_CCollectionCaseAttribute::UpdateAllValues() const
{
    // Counts the order's entries, not the sources' cases, because UpdateValueAt takes positions in
    // the order. Without an order nothing is done.
    const int32_t n = GetOrder() != nullptr ? GetOrder()->GetCount() : 0;
    for (int32_t i = 0; i < n; ++i)
        UpdateValueAt(i);
}

void vl_CCollectionCaseAttribute::InvalidateAllValues()
{
    for (SSource& source : mSources) {
        vl_CAttribute* attribute = source.ref.GetAttribute();
        vl_CCaseAttribute* column = attribute != nullptr ? attribute->AsCaseAttribute() : nullptr;
        if (column == nullptr)
            continue;
        // This is the source's own copy of the formula, with a cache separate from that of
        // mFormula. Nothing is recomputed here: a stale value is computed when a later read or
        // update reaches it.
        if (vl_CFormula* formula = column->GetFormula())
            formula->ClearCachedValues();
        column->InvalidateAllValues();
    }
}

void vl_CCollectionCaseAttribute::SetInternalName(const qel_CString& name)
{
    // The formula's owner key is built from the ordinary name, so unlike SetName this leaves the
    // namespace alone.
    vl_CCaseAttribute::SetInternalName(name);
    RenameSources(name, true);
}

bool vl_MCollectionAttribute::IsInHolderOrder() const
{
    // With several sources, or none, no single column can stand for the collection.
    if (mSources.size() != 1 || mOrder == nullptr)
        return false;
    const int32_t count = mOrder->GetCount();
    if (count == 0)
        return true;
    // The holder's cases 0, 1, 2, ... in turn: one run from the first entry over all.
    const vl_CCollectionOrder::SEntry first = mOrder->GetEntry(0);
    const vl_MAttributeOwnerImp* node = first.node;
    // Example: the entries (H,0), (H,1), (H,2) form one run of 3 equal to the count, so the answer
    // is true. Sorted into (H,2), (H,0), (H,1), the first index is 2 and the answer is false.
    return node == mSources.front().holder && first.index == 0 && mOrder->GetRunLength(0, count) == count;
}

std::unique_ptr<vl_CCaseIterator> vl_CCollectionCaseAttribute::NewCaseIterator() const
{
    // The column's own iterator walks the holder's order, which is the collection's only
    // while no sort has rearranged it.
    if (IsInHolderOrder()) {
        // The single source may still be unbound or no case attribute; the general iterator below
        // then takes over.
        if (vl_CCaseAttribute* column = SourceColumnOf(mSources.front().holder)) {
            // That iterator reads the column's values as they are: a formula column
            // computes its stale ones first (case k of the collection is case k there).
            column->UpdateValues(0, 0, column->GetCaseCount());
            return column->NewCaseIterator();
        }
    }
    return std::make_unique<vl_CCollectionCaseIterator>(*this);
}

int32_t vl_CCollectionCaseAttribute::GetCaseCount() const
{
    // Holders with 3 and 5 cases give 8. Sources that are unbound or are no case attributes add
    // nothing.
    int32_t count = 0;
    for (const SSource& source : mSources) {
        if (const vl_CAttribute* attribute = source.ref.GetAttribute()) {
            if (const vl_CCaseAttribute* column = attribute->AsCaseAttribute())
                count += column->GetCaseCount();
        }
    }
    return count;
}

bool vl_CCollectionCaseAttribute::IsMissing(int32_t i) const
{
    SCaseBinding at;
    // An unresolved case counts as missing, while the other tests below answer false for it, so it
    // looks like an empty value of no type. The short circuit keeps the null column from being
    // used.
    return !ResolveCase(i, at) || at.column->IsMissing(at.index);
}

bool vl_CCollectionCaseAttribute::IsNumeric(int32_t i) const
{
    SCaseBinding at;
    return ResolveCase(i, at) && at.column->IsNumeric(at.index);
}

bool vl_CCollectionCaseAttribute::IsString(int32_t i) const
{
    SCaseBinding at;
    return ResolveCase(i, at) && at.column->IsString(at.index);
}

bool vl_CCollectionCaseAttribute::IsTypeSix(int32_t i) const
{
    SCaseBinding at;
    return ResolveCase(i, at) && at.column->IsTypeSix(at.index);
}

bool vl_CCollectionCaseAttribute::IsExternalPointer(int32_t i) const
{
    SCaseBinding at;
    return ResolveCase(i, at) && at.column->IsExternalPointer(at.index);
}

bool vl_CCollectionCaseAttribute::IsExternalPointerOfType(int32_t i, qel_FourCC handler) const
{
    SCaseBinding at;
    return ResolveCase(i, at) && at.column->IsExternalPointerOfType(at.index, handler);
}

bool vl_CCollectionCaseAttribute::HasUnit(int32_t i) const
{
    SCaseBinding at;
    return ResolveCase(i, at) && at.column->HasUnit(at.index);
}

double vl_CCollectionCaseAttribute::GetReal(int32_t i) const
{
    SCaseBinding at;
    return ResolveCase(i, at) ? at.column->GetReal(at.index) : kQuietNaN;
}

uint16_t vl_CCollectionCaseAttribute::GetUnit(int32_t i, uint16_t& unit) const
{
    SCaseBinding at;
    // Both the result and the out parameter are set to 0, so a caller gets no leftover unit
    // whichever of the two it reads.
    if (!ResolveCase(i, at)) {
        unit = 0;
        return 0;
    }
    return at.column->GetUnit(at.index, unit);
}

double vl_CCollectionCaseAttribute::GetRealInUnit(int32_t i, uint16_t unit) const
{
    SCaseBinding at;
    return ResolveCase(i, at) ? at.column->GetRealInUnit(at.index, unit) : kQuietNaN;
}

void vl_CCollectionCaseAttribute::GetString(int32_t i, qel_CString& text) const
{
    SCaseBinding at;
    if (ResolveCase(i, at))
        at.column->GetString(at.index, text);
    else
        text.clear();
}

void vl_CCollectionCaseAttribute::GetValue(int32_t i, vl_CDataElement& value) const
{
    // The value is cleared when the case does not resolve, so an element reused in a loop does not
    // carry over the previous case.
    SCaseBinding at;
    if (ResolveCase(i, at))
        at.column->GetValue(at.index, value);
    else
        value.Clear();
}

// Example: first 2 and count 5, where entries 2 and 3 are A's cases 4 and 5, and entries 4 to 6
// are B's cases 0 to 2. The first pass reads a run of 2 into values[0] and values[1]; then k is 2,
// i is 4, and a run of 3 fills values[2] to values[4].
void vl_CCollectionCaseAttribute::ReadValues(int32_t first, int32_t count, vl_CDataElement* values) const
{
    const vl_CCollectionOrder* order = GetOrder();
    const int32_t cases = order != nullptr ? order->GetCount() : 0;
    for (int32_t k = 0; k < count;) {
        const int32_t i = first + k;
        vl_CCaseAttribute* column = nullptr;
        if (i >= 0 && i < cases) {
            vl_CCollectionOrder::SEntry entry;
            // The limit count - k keeps a run from writing past the caller's array. The run must
            // be at least 1, or the loop would not advance.
            const int32_t run = order->GetRun(i, count - k, entry);
            if (entry.node != nullptr)
                column = SourceColumnOf(entry.node);
            if (column != nullptr) {
                // The update comes before the read and gets both numberings of the run's first
                // case: i in the collection and entry.index in the holder.
                column->UpdateValues(i, entry.index, run);
                column->ReadValues(entry.index, run, values + k);
                k += run;
                continue;
            }
        }
        // Reached for an index outside the order or a holder without a column. It moves on by one
        // case only, so a whole run without a column is cleared case by case.
        values[k].Clear();
        ++k;
    }
}

// Runs before the failing one have already been written, so after false the caller must not use
// the array's contents. A count of 0 or less answers true and writes nothing.
bool vl_CCollectionCaseAttribute::ReadPlainNumbers(int32_t first, int32_t count, double* numbers) const
{
    const vl_CCollectionOrder* order = GetOrder();
    const int32_t cases = order != nullptr ? order->GetCount() : 0;
    for (int32_t k = 0; k < count;) {
        const int32_t i = first + k;
        if (i < 0 || i >= cases)
            return false;
        // The entry comes with its run: a block read does not go to the entries themselves.
        vl_CCollectionOrder::SEntry entry;
        const int32_t run = order->GetRun(i, count - k, entry);
        vl_CCaseAttribute* column = entry.node != nullptr ? SourceColumnOf(entry.node) : nullptr;
        if (column == nullptr)
            return false;
        column->UpdateValues(i, entry.index, run);
        if (!column->ReadPlainNumbers(entry.index, run, numbers + k))
            return false;
        k += run;
    }
    return true;
}

const double* vl_CCollectionCaseAttribute::ViewPlainNumbers(int32_t first, int32_t count) const
{
    // A single pointer can only describe neighbouring values of one column. A range that spans two
    // holders or has been rearranged gives null, and the caller then has to read the values in
    // another way.
    vl_CCaseAttribute* column = nullptr;
    const int32_t index = RunColumnOf(first, count, column);
    return column != nullptr ? column->ViewPlainNumbers(index, count) : nullptr;
}

const double* vl_CCollectionCaseAttribute::ViewNumbersWithoutNaN(int32_t first, int32_t count) const
{
    vl_CCaseAttribute* column = nullptr;
    const int32_t index = RunColumnOf(first, count, column);
    return column != nullptr ? column->ViewNumbersWithoutNaN(index, count) : nullptr;
}

int32_t vl_CCollectionCaseAttribute::RunColumnOf(int32_t first, int32_t count, vl_CCaseAttribute*& column) const
{
    column = nullptr;
    const vl_CCollectionOrder* order = GetOrder();
    // Subtracting first from the count avoids the overflow that first + count could run into. With
    // 5 entries, first 2 and count 3 pass, since 3 is not above 5 - 2; with 4 entries they are
    // turned away. An empty range is refused as well.
    if (order == nullptr || count <= 0 || first < 0 || count > order->GetCount() - first)
        return 0;
    vl_CCollectionOrder::SEntry entry;
    // The run is asked for with count as its limit, so a shorter answer means that the holder
    // changes or its positions jump inside the range.
    if (order->GetRun(first, count, entry) < count)
        return 0;
    column = entry.node != nullptr ? SourceColumnOf(entry.node) : nullptr;
    if (column != nullptr)
        column->UpdateValues(first, entry.index, count);
    // The index means something only together with a non-null column, which is what callers must
    // test.
    return entry.index;
}

void vl_CCollectionCaseAttribute::SetMissing(int32_t i)
{
    SCaseBinding at;
    // A write to a case that does not resolve is dropped without notice, here and in the setters
    // below. Otherwise it goes straight into the holder's column; the collection keeps no second
    // copy that would have to follow.
    if (ResolveCase(i, at))
        at.column->SetMissing(at.index);
}

void vl_CCollectionCaseAttribute::SetReal(int32_t i, double x)
{
    SCaseBinding at;
    if (ResolveCase(i, at))
        at.column->SetReal(at.index, x);
}

void vl_CCollectionCaseAttribute::SetUnit(int32_t i, uint16_t unit)
{
    SCaseBinding at;
    if (ResolveCase(i, at))
        at.column->SetUnit(at.index, unit);
}

void vl_CCollectionCaseAttribute::SetString(int32_t i, const qel_CString& text)
{
    SCaseBinding at;
    if (ResolveCase(i, at))
        at.column->SetString(at.index, text);
}

void vl_CCollectionCaseAttribute::SetValue(int32_t i, const vl_CDataElement& value)
{
    SCaseBinding at;
    if (ResolveCase(i, at))
        at.column->SetValue(at.index, value);
}

int32_t vl_CCollectionCaseAttribute::GetLayerSize() const
{
    // Has to match what WriteLayer puts out: one flag byte, then the formula. A formula of 40
    // bytes makes a layer of 41.
    return 1 + (HasFormula() ? mFormula->GetStreamSize() : 0);
}

void vl_CCollectionCaseAttribute::WriteLayer(qel_CWriteStream& stream) const
{
    // An empty formula is written as 0, so after reading it comes back as no formula at all.
    stream.WriteUInt8(HasFormula() ? 1 : 0);
    if (HasFormula())
        mFormula->WriteTo(stream);
}

void vl_CCollectionCaseAttribute::ReadLayer(qel_CReadStream& stream)
{
    // The formula comes with a plain namespace; the collection gives it its own after
    // reading. The sources are bound (and given copies) by the store.
    mFormula.reset();
    if (stream.ReadUInt8() != 0) {
        auto formula = std::make_unique<vl_CFormula>(nullptr);
        // The formula is read into a local and kept only if it is not empty. It does not go
        // through SetFormula, so no values are computed, and it still lacks its owner key and
        // preparation; SetNamespace supplies both.
        formula->ReadFrom(stream);
        if (!formula->IsEmpty())
            mFormula = std::move(formula);
    }
}

// --- vl_CCollectionCompositeAttr

vl_CCollectionCompositeAttr::vl_CCollectionCompositeAttr(vl_MAttributeOwnerImp* owner, vl_CCollectionOrder* order)
    : vl_CCompositeAttribute(owner, 0, 2), vl_MCollectionAttribute(order)
{
}

// Copying the second base shares the order pointer and duplicates the references, so the copy
// looks at the same attributes in the same holders.
vl_CCollectionCompositeAttr::vl_CCollectionCompositeAttr(const vl_CCollectionCompositeAttr& other)
    : vl_CCompositeAttribute(other), vl_MCollectionAttribute(other)
{
}

std::unique_ptr<vl_CAttribute> vl_CCollectionCompositeAttr::Create(vl_CAttributeList* list)
{
    vl_CCollectionOrder* order = CollectorOrderOf(list);
    if (order == nullptr)
        return nullptr;
    return std::make_unique<vl_CCollectionCompositeAttr>(list->GetOwner(), order);
}

std::unique_ptr<vl_CAttribute> vl_CCollectionCompositeAttr::Clone() const
{
    return std::make_unique<vl_CCollectionCompositeAttr>(*this);
}

// The new composite shares this one's order but starts without sources. The number is ignored
// because the constructor passes a fixed 2 to its base. The const_cast is needed because GetOrder
// hands out the order as const, while the constructor takes it as non-const.
std::unique_ptr<vl_CCompositeAttribute> vl_CCollectionCompositeAttr::CreateEmpty(vl_MAttributeOwnerImp* owner,
                                                                                 int16_t /*number*/) const
{
    return std::make_unique<vl_CCollectionCompositeAttr>(owner, const_cast<vl_CCollectionOrder*>(GetOrder()));
}

void vl_CCollectionCompositeAttr::SetName(const qel_CString& name)
{
    vl_CCompositeAttribute::SetName(name);
    // Renames the composite's own sources only; the sub-attributes keep their names.
    RenameSources(name, false);
}

void vl_CCollectionCompositeAttr::SetInternalName(const qel_CString& name)
{
    vl_CCompositeAttribute::SetInternalName(name);
    RenameSources(name, true);
}

bool vl_CCollectionCompositeAttr::RemoveSource(const vl_MAttributeOwnerImp* holder)
{
    // The composite's own entry decides: without one for this holder, the sub-attributes are not
    // visited.
    if (!HasSource(holder))
        return false;
    vl_CAttributeList& parts = *GetSubAttributes();
    for (auto position = parts.Begin(); position != parts.End(); ++position) {
        // The call is virtual, so a nested collection composite clears its own parts in turn.
        // Sub-attributes of other kinds are skipped, and the result is ignored because a part may
        // have no source in this holder.
        if (vl_MCollectionAttribute* part = vl_AsCollectionAttribute(*position))
            part->RemoveSource(holder);
    }
    return vl_MCollectionAttribute::RemoveSource(holder);
}
