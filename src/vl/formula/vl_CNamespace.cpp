// vl_CNamespace: identifier table, names table, aggregate cache and dependencies.
#include "vl_CNamespace.h"

#include "vl_CNameDependencyRegistry.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"

#include "qel_UTextUtilities.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

namespace {

// Turns the names and literals of a formula into numbered identifiers and evaluates them by index.
// A name is matched against the existing entries, then resolved as constant, local or global, and
// otherwise gets an unbound entry, so an unknown name still has an index. Adding, replacing and
// resetting entries go through AddDependency and RemoveDependency, which record edges in the
// dependency graph once an owner key is set. Rebinding swaps entries in place, so indexes held by
// compiled formulas stay good. The names table and the aggregate cache have indexes of their own.
struct SCacheSlot {
    int32_t key = 0;
    int32_t sequence = 0;
    // Chooses the storage: true uses the single value, false uses perCase.
    bool perCollection = false;
    // Set by the first store. For a per-case slot it does not promise a result for a given case;
    // that still has to be found in perCase.
    bool valid = false;
    vl_SStackElement value;
    std::vector<std::pair<int32_t, vl_SStackElement>> perCase; // ascending case index
};

void SetNameNotRecognized(vl_SStackElement& result)
{
    InitResultNumber(result, kNaN1);
}

} // namespace

struct vl_CNamespace::SImpl {
    LocalSlots localSlots{};
    std::vector<SCacheSlot> cache;
    int32_t cacheSlotsMade = 0;
    std::vector<std::unique_ptr<CIdentifier>> identifiers;
    std::vector<qel_CString> names;
    // The name whose formula is compiled here: the dependent end of every edge this namespace
    // records.
    vl_SDependencyKey ownerKey;
    bool trackDependencies = true;
    // Empty until GetDependencyGraph first needs it. Shared ownership keeps the graph alive as
    // long as this namespace may have to remove edges from it.
    std::shared_ptr<vl_CNameDependencyRegistry> registry;
};

// --- Identifiers

vl_CNamespace::CIdentifier::CIdentifier(const void* owner, std::string_view name, bool caseSensitive)
    : mOwner(owner), mName(name), mCaseSensitive(caseSensitive)
{
}

vl_SDependencyKey vl_CNamespace::CIdentifier::GetDependencyKey() const { return vl_SDependencyKey(mOwner, mName); }

void vl_CNamespace::CIdentifier::EvaluateBlock(int32_t firstCase, int32_t count, vl_SStackElement* results)
{
    // Works for any identifier through its single-case Evaluate; a derived type can override it to
    // fill a block faster. The results array must have room for count elements, and a count of
    // zero writes nothing.
    for (int32_t k = 0; k < count; ++k)
        Evaluate(firstCase + k, results[k]);
}

bool vl_CNamespace::CIdentifier::EvaluatePlainBlock(int32_t /*firstCase*/, int32_t /*count*/, double* /*numbers*/)
{
    // False tells the caller that no plain numbers were written and that it has to evaluate in
    // another way. This is the answer of each type that does not override it.
    return false;
}

const double* vl_CNamespace::CIdentifier::ViewPlainBlock(int32_t /*firstCase*/, int32_t /*count*/)
{
    return nullptr;
}

// Comparing types is enough only for identifiers without a particular target. A type bound to an
// object must override this and compare the target too, or RebindIdentifiers would keep an entry
// that points to the old one.
bool vl_CNamespace::CIdentifier::IsSameBinding(const CIdentifier& other) const
{
    return typeid(*this) == typeid(other);
}

bool vl_CNamespace::CIdentifier::Matches(std::string_view name) const
{
    return mCaseSensitive ? std::string_view(mName) == name : qel_UTextUtilities::StringEqualNoCase(mName, name);
}

// Constants have a null owner, so ChangeDependency records no edge for them.
vl_CNamespace::CConstant::CConstant(std::string_view name, const vl_SStackElement& value, bool caseSensitive)
    : CIdentifier(nullptr, name, caseSensitive), mValue(value)
{
}

void vl_CNamespace::CConstant::Evaluate(int32_t, vl_SStackElement& result) { result = mValue; }

namespace {
vl_SStackElement UnitValue(double factor, uint16_t unit)
{
    // A unit name stands for its factor as a number that carries the unit code. A factor of 0.01,
    // for example, evaluates to 0.01 tagged with that unit.
    vl_SStackElement value;
    value.mValue.SetReal(factor);
    value.mValue.SetUnit(unit);
    return value;
}
} // namespace

// Unit names match by exact case, so two units that differ only in case get separate entries.
vl_CNamespace::CUnit::CUnit(std::string_view name, double factor, uint16_t unit)
    : CConstant(name, UnitValue(factor, unit), true)
{
}

void vl_CNamespace::CUnbound::Evaluate(int32_t, vl_SStackElement& result) { SetNameNotRecognized(result); }

// --- Construction

vl_CNamespace::vl_CNamespace(void* owner) : mOwner(owner), mImpl(std::make_unique<SImpl>()) {}

// Identifiers and cached aggregates are not copied: the copy has to be compiled again before any
// index means something in it. It shares the registry, so its edges go into the same graph under
// the same owner key.
vl_CNamespace::vl_CNamespace(const vl_CNamespace& other) : mOwner(other.mOwner), mImpl(std::make_unique<SImpl>())
{
    mImpl->names = other.mImpl->names;
    mImpl->ownerKey = other.mImpl->ownerKey;
    mImpl->registry = other.mImpl->registry;
}

vl_CNamespace::~vl_CNamespace()
{
    // Dependencies leave with the identifiers; derived parts are gone by now, so only the
    // base bookkeeping runs here (derived namespaces reset in their own destructors).
    vl_CNamespace::ResetCompilation();
}

vl_CNamespace* vl_CNamespace::Clone() const { return new vl_CNamespace(*this); }

void vl_CNamespace::ResetCompilation()
{
    auto& identifiers = mImpl->identifiers;
    while (!identifiers.empty()) {
        // Taken out of the table before its dependency is removed, because removal can start a
        // walk that calls owners, and they should not meet a half-removed entry. The local pointer
        // keeps the identifier alive until RemoveDependency is done with it.
        std::unique_ptr<CIdentifier> first = std::move(identifiers.front());
        identifiers.erase(identifiers.begin());
        RemoveDependency(*first);
    }
    // Slot indexes belong to the compiled formula, so they end together with its identifiers.
    ClearAggregateCache();
}

bool vl_CNamespace::IsValidIndex(int32_t index) const
{
    return index >= 0 && index < static_cast<int32_t>(mImpl->identifiers.size());
}

bool vl_CNamespace::NeedsCaseAt(int32_t index) const
{
    return IsValidIndex(index) && mImpl->identifiers[static_cast<size_t>(index)]->NeedsCase();
}

void vl_CNamespace::EvaluateAt(vl_SStackElement& result, int32_t index, int32_t caseIndex)
{
    // An index outside the table gives the same error value as a name that was not recognized, so
    // evaluation goes on without a special case.
    if (IsValidIndex(index))
        mImpl->identifiers[static_cast<size_t>(index)]->Evaluate(caseIndex, result);
    else
        SetNameNotRecognized(result);
}

void vl_CNamespace::EvaluateBlockAt(vl_SStackElement* results, int32_t index, int32_t firstCase, int32_t count)
{
    if (IsValidIndex(index)) {
        mImpl->identifiers[static_cast<size_t>(index)]->EvaluateBlock(firstCase, count, results);
        return;
    }
    for (int32_t k = 0; k < count; ++k)
        SetNameNotRecognized(results[k]);
}

bool vl_CNamespace::EvaluatePlainBlockAt(double* numbers, int32_t index, int32_t firstCase, int32_t count)
{
    // False covers both a bad index and an identifier that has no plain numbers; the caller
    // handles them alike.
    return IsValidIndex(index)
           && mImpl->identifiers[static_cast<size_t>(index)]->EvaluatePlainBlock(firstCase, count, numbers);
}

const double* vl_CNamespace::ViewPlainBlockAt(int32_t index, int32_t firstCase, int32_t count)
{
    return IsValidIndex(index) ? mImpl->identifiers[static_cast<size_t>(index)]->ViewPlainBlock(firstCase, count)
                               : nullptr;
}

int32_t vl_CNamespace::FindIdentifier(std::string_view name)
{
    const auto& identifiers = mImpl->identifiers;
    // The first match wins, each entry using its own case rule. A name used twice in a formula
    // therefore shares one index and one dependency.
    for (size_t i = 0; i < identifiers.size(); ++i)
        if (identifiers[i]->Matches(name))
            return static_cast<int32_t>(i);
    if (std::unique_ptr<CIdentifier> resolved = Resolve(name))
        return AddIdentifier(std::move(resolved));
    // The unbound entry keeps the name, so a later rebinding has something to resolve again.
    return AddIdentifier(std::make_unique<CUnbound>(name));
}

int32_t vl_CNamespace::FindConstant(std::string_view literal)
{
    std::string text(literal);
    // Every double quote is removed, so "Yes" written with its quotes is stored as Yes.
    std::erase(text, '"');
    vl_SStackElement value;
    value.mValue.SetString(text);
    // Literals are not looked up first: the same text used twice gets two entries and two indexes.
    return AddIdentifier(std::make_unique<CConstant>(std::string_view(), value));
}

void vl_CNamespace::AddDependency(const CIdentifier& identifier) { ChangeDependency(identifier, true); }

void vl_CNamespace::RemoveDependency(const CIdentifier& identifier) { ChangeDependency(identifier, false); }

void vl_CNamespace::ChangeDependency(const CIdentifier& identifier, bool add)
{
    // Without an owner key there is no dependent to record, so SetOwnerReference has to run before
    // the first identifier is added.
    if (!mImpl->trackDependencies || !mImpl->ownerKey.HasOwner())
        return;
    const vl_SDependencyKey key = identifier.GetDependencyKey();
    if (!key.HasOwner())
        return;
    // Asked for only after the checks, so a namespace that records nothing never looks up a
    // registry.
    vl_MDependencyGraph& graph = GetDependencyGraph();
    if (add)
        graph.AddDependencyLink(mImpl->ownerKey, key);
    else
        graph.RemoveDependencyLink(mImpl->ownerKey, key);
}

// The first hit decides, so a constant hides a local name and a local name hides a global one.
// Derived namespaces change the single steps and keep this order.
std::unique_ptr<vl_CNamespace::CIdentifier> vl_CNamespace::Resolve(std::string_view name)
{
    if (std::unique_ptr<CIdentifier> constant = ResolveConstant(name))
        return constant;
    if (std::unique_ptr<CIdentifier> local = ResolveLocal(name))
        return local;
    return ResolveGlobal(name);
}

std::unique_ptr<vl_CNamespace::CIdentifier> vl_CNamespace::ResolveConstant(std::string_view) { return nullptr; }
std::unique_ptr<vl_CNamespace::CIdentifier> vl_CNamespace::ResolveLocal(std::string_view) { return nullptr; }
std::unique_ptr<vl_CNamespace::CIdentifier> vl_CNamespace::ResolveGlobal(std::string_view) { return nullptr; }

bool vl_CNamespace::RebindIdentifiers()
{
    bool changed = false;
    // Goes by index and reads the size anew on each round, because replacing an entry changes
    // dependencies and may call owners.
    for (size_t i = 0; i < mImpl->identifiers.size(); ++i) {
        CIdentifier& entry = *mImpl->identifiers[i];
        if (!entry.IsRebindable())
            continue;
        // A copy, because the entry that holds the name is destroyed when it is replaced below.
        const qel_CString name = entry.GetName();
        std::unique_ptr<CIdentifier> rebound = Resolve(name);
        if (!rebound)
            rebound = std::make_unique<CUnbound>(name);
        // Unchanged entries stay as they are, which keeps their edges and avoids a walk through
        // the graph for each. Entry must not be used after the replacement.
        if (!entry.IsSameBinding(*rebound)) {
            ReplaceIdentifier(static_cast<int32_t>(i), std::move(rebound));
            changed = true;
        }
    }
    return changed;
}

// --- Identifier table

int32_t vl_CNamespace::AddIdentifier(std::unique_ptr<CIdentifier> identifier)
{
    mImpl->identifiers.push_back(std::move(identifier));
    // The entry is already in the table at this point, so an owner called by the resulting walk
    // finds it there.
    AddDependency(*mImpl->identifiers.back());
    return static_cast<int32_t>(mImpl->identifiers.size()) - 1;
}

void vl_CNamespace::ReplaceIdentifier(int32_t index, std::unique_ptr<CIdentifier> identifier)
{
    if (!IsValidIndex(index) || !identifier)
        return;
    std::unique_ptr<CIdentifier>& slot = mImpl->identifiers[static_cast<size_t>(index)];
    // Must run while the old identifier still exists, since its key says which edge to remove. The
    // new one is recorded only once it is in the slot.
    RemoveDependency(*slot);
    slot = std::move(identifier);
    AddDependency(*slot);
}

vl_CNamespace::CIdentifier* vl_CNamespace::GetIdentifierAt(int32_t index) const
{
    return IsValidIndex(index) ? mImpl->identifiers[static_cast<size_t>(index)].get() : nullptr;
}

int32_t vl_CNamespace::GetIdentifierCount() const { return static_cast<int32_t>(mImpl->identifiers.size()); }

bool vl_CNamespace::HasUnboundIdentifiers() const
{
    return std::any_of(mImpl->identifiers.begin(), mImpl->identifiers.end(),
                       [](const auto& identifier) { return !identifier->IsBound(); });
}

// --- Names table

int32_t vl_CNamespace::AddName(std::string_view name)
{
    auto& names = mImpl->names;
    // Each name is kept once: adding a, b and a again answers 0, 1 and 0.
    const auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end())
        return static_cast<int32_t>(found - names.begin());
    names.emplace_back(name);
    return static_cast<int32_t>(names.size()) - 1;
}

int32_t vl_CNamespace::FindName(std::string_view name) const
{
    const auto& names = mImpl->names;
    return std::find(names.begin(), names.end(), name) != names.end() ? 0 : -1;
}

int32_t vl_CNamespace::GetNameCount() const { return static_cast<int32_t>(mImpl->names.size()); }

void vl_CNamespace::CopyNames(const vl_CNamespace& other)
{
    if (&other != this)
        mImpl->names = other.mImpl->names;
}

bool vl_CNamespace::GetRename(int32_t index, qel_CString& storedName, qel_CString& currentName)
{
    if (index < 0 || index >= GetNameCount())
        return false;
    storedName = mImpl->names[static_cast<size_t>(index)];
    // The stored name is resolved afresh and the display name of the result is taken, which for a
    // global value is the name the value has now. An unresolved name comes back unchanged in both
    // strings, still with true; false means only a bad index. The table itself is not updated.
    const std::unique_ptr<CIdentifier> resolved = Resolve(storedName);
    currentName = resolved ? resolved->GetDisplayName() : storedName;
    return true;
}

// --- Formula-editor support

qel_CString vl_CNamespace::GetIdentifierText(std::string_view text, bool display)
{
    // Compiled entries come first, since they keep their binding even where the name alone would
    // resolve differently. Otherwise the name is resolved for this call without adding an entry,
    // and text that resolves to nothing is answered as it came.
    for (const auto& identifier : mImpl->identifiers)
        if (identifier->Matches(text))
            return display ? identifier->GetDisplayName() : identifier->GetInternalName();
    if (const std::unique_ptr<CIdentifier> resolved = Resolve(text))
        return display ? resolved->GetDisplayName() : resolved->GetInternalName();
    return qel_CString(text);
}

qel_CColor vl_CNamespace::GetIdentifierColor(std::string_view name)
{
    // Resolves again rather than reading the table, so it also works for names that were never
    // compiled. An unresolved name gets the default colour.
    const std::unique_ptr<CIdentifier> resolved = Resolve(name);
    return resolved ? resolved->GetColor() : qel_CColor();
}

// --- Aggregate cache

int32_t vl_CNamespace::AddAggregateCache(int32_t key, bool perCollection)
{
    SCacheSlot slot;
    slot.key = key;
    // Counted apart from the vector's size; only ClearAggregateCache sets it back to zero.
    slot.sequence = mImpl->cacheSlotsMade++;
    slot.perCollection = perCollection;
    mImpl->cache.push_back(std::move(slot));
    return static_cast<int32_t>(mImpl->cache.size()) - 1;
}

bool vl_CNamespace::GetAggregateCache(int32_t slotIndex, int32_t caseIndex, vl_SStackElement& result) const
{
    if (slotIndex < 0 || slotIndex >= static_cast<int32_t>(mImpl->cache.size()))
        return false;
    const SCacheSlot& slot = mImpl->cache[static_cast<size_t>(slotIndex)];
    if (!slot.valid)
        return false;
    if (slot.perCollection) {
        result = slot.value;
        return true;
    }
    // Binary search, which relies on ascending case indexes. With cases 2, 5 and 9 stored, asking
    // for 5 hits, while asking for 6 stops at 9 and is a miss. A miss leaves result untouched.
    const auto found = std::lower_bound(slot.perCase.begin(), slot.perCase.end(), caseIndex,
                                        [](const auto& entry, int32_t c) { return entry.first < c; });
    if (found == slot.perCase.end() || found->first != caseIndex)
        return false;
    result = found->second;
    return true;
}

void vl_CNamespace::SetAggregateCache(int32_t slotIndex, int32_t caseIndex, const vl_SStackElement& value)
{
    if (slotIndex < 0 || slotIndex >= static_cast<int32_t>(mImpl->cache.size()))
        return;
    SCacheSlot& slot = mImpl->cache[static_cast<size_t>(slotIndex)];
    if (slot.perCollection) {
        slot.value = value;
    } else {
        // The position found is also the place to insert: case 6 goes between 5 and 9, which keeps
        // the order that GetAggregateCache searches by. A case already stored is overwritten, so
        // each has one entry.
        const auto found = std::lower_bound(slot.perCase.begin(), slot.perCase.end(), caseIndex,
                                            [](const auto& entry, int32_t c) { return entry.first < c; });
        if (found != slot.perCase.end() && found->first == caseIndex)
            found->second = value;
        else
            slot.perCase.emplace(found, caseIndex, value);
    }
    slot.valid = true;
}

// Drops the results but keeps the slots, because compiled formulas refer to them by index. The old
// collection value stays in the slot, yet cannot be read until a new store sets valid again.
void vl_CNamespace::InvalidateAggregateCache()
{
    for (SCacheSlot& slot : mImpl->cache) {
        slot.valid = false;
        slot.perCase.clear();
    }
}

// Removes the slots themselves, so every index handed out before is void. Use
// InvalidateAggregateCache when only the data changed.
void vl_CNamespace::ClearAggregateCache()
{
    mImpl->cache.clear();
    mImpl->cacheSlotsMade = 0;
}

int32_t vl_CNamespace::GetAggregateCacheCount(int32_t slotIndex) const
{
    if (slotIndex < 0 || slotIndex >= static_cast<int32_t>(mImpl->cache.size()))
        return 0;
    const SCacheSlot& slot = mImpl->cache[static_cast<size_t>(slotIndex)];
    // Counts the cases stored so far. A per-collection slot answers 0 even when it holds a value;
    // HasCollectionAggregate tells about that one.
    return slot.valid && !slot.perCollection ? static_cast<int32_t>(slot.perCase.size()) : 0;
}

bool vl_CNamespace::HasCollectionAggregate(int32_t slotIndex) const
{
    if (slotIndex < 0 || slotIndex >= static_cast<int32_t>(mImpl->cache.size()))
        return false;
    const SCacheSlot& slot = mImpl->cache[static_cast<size_t>(slotIndex)];
    return slot.valid && slot.perCollection;
}

int32_t vl_CNamespace::GetAggregateSlotCount() const { return static_cast<int32_t>(mImpl->cache.size()); }

// --- Owner

const vl_SDependencyKey& vl_CNamespace::GetOwnerKey() const { return mImpl->ownerKey; }

// Edges already recorded are not moved to the new key. Set it while the table is empty, or later
// removals look under the new key and leave the old edges in the graph.
void vl_CNamespace::SetOwnerReference(const void* owner, std::string_view name)
{
    mImpl->ownerKey = vl_SDependencyKey(owner, name);
}

// Affects adding and removing alike: an edge recorded while tracking was on is not taken out while
// it is off.
void vl_CNamespace::SetTrackDependencies(bool track) { mImpl->trackDependencies = track; }
bool vl_CNamespace::GetTrackDependencies() const { return mImpl->trackDependencies; }

vl_MDependencyGraph& vl_CNamespace::GetDependencyGraph()
{
    // An installed graph takes precedence and is asked for on each call, so it is not kept in the
    // registry field.
    if (vl_MDependencyGraph* installed = vl_MDependencyGraph::Installed())
        return *installed;
    // Looked up once and then held, so edges are removed from the same registry that they were
    // added to.
    if (!mImpl->registry)
        mImpl->registry = vl_CNameDependencyRegistry::For(mOwner);
    return *mImpl->registry;
}

vl_CNamespace::LocalSlots& vl_CNamespace::GetLocalSlots() { return mImpl->localSlots; }
