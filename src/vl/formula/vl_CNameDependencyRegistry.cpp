// vl_CNameDependencyRegistry: edges between named values and the propagation walk.
#include "vl_CNameDependencyRegistry.h"

#include "vl_MBindableOwner.h"
#include "vl_MGlobalValueScope.h"

// Keeps the used-by graph between named values and walks it from a changed name to the names that
// depend on it. Each edge is stored at both of its ends, so every edit touches two nodes and then
// drops those left empty. Owners sit in a separate map and are looked up by address just before
// each call, because a callback may edit edges or unregister owners in the middle of a walk.
// Namespaces whose owner has a scope take that scope's registry; others share the standalone one.
const std::shared_ptr<vl_CNameDependencyRegistry>& vl_CNameDependencyRegistry::Standalone()
{
    static const std::shared_ptr<vl_CNameDependencyRegistry> registry = std::make_shared<vl_CNameDependencyRegistry>();
    return registry;
}

std::shared_ptr<vl_CNameDependencyRegistry> vl_CNameDependencyRegistry::For(const void* namespaceOwner)
{
    const vl_MGlobalValueScope* scope = vl_MGlobalValueScopeLookup::Get().FindScope(namespaceOwner);
    return scope != nullptr ? scope->GetNameDependencies() : Standalone();
}

// The default for scopes that do not override it: they share the standalone registry.
std::shared_ptr<vl_CNameDependencyRegistry> vl_MGlobalValueScope::GetNameDependencies() const
{
    return vl_CNameDependencyRegistry::Standalone();
}

void vl_CNameDependencyRegistry::AddDependency(const vl_SDependencyKey& source, const vl_SDependencyKey& dependent)
{
    if (!source.HasOwner() || !dependent.HasOwner() || source == dependent)
        return;
    // The reference stays good while the dependent's node is inserted below, since inserting into
    // a std::map does not move its other elements.
    SNode& from = mNodes[source];
    // Remembers whether this call made the edge, so that the rollback leaves an edge that was
    // there before alone.
    const bool added = from.dependents.insert(dependent).second;
    try {
        mNodes[dependent].sources.insert(source);
    } catch (...) {
        // Keep both directions in step.
        if (added)
            from.dependents.erase(dependent);
        DropIfEmpty(source);
        throw;
    }
    // The walk starts at the dependent, not the source: its formula gained an input, while the
    // source's value is unchanged.
    NotifyChanged(dependent);
}

void vl_CNameDependencyRegistry::RemoveDependency(const vl_SDependencyKey& source, const vl_SDependencyKey& dependent)
{
    if (source == dependent)
        return;
    // Uses find rather than the index operator, so removing an unknown edge creates no empty
    // nodes.
    if (auto it = mNodes.find(source); it != mNodes.end())
        it->second.dependents.erase(dependent);
    if (auto it = mNodes.find(dependent); it != mNodes.end())
        it->second.sources.erase(source);
    DropIfEmpty(source);
    DropIfEmpty(dependent);
    NotifyChanged(dependent);
}

void vl_CNameDependencyRegistry::DropIfEmpty(const vl_SDependencyKey& key)
{
    if (auto it = mNodes.find(key); it != mNodes.end() && it->second.IsEmpty())
        mNodes.erase(it);
}

// Null also for an entry that SetPropagationBlocked made before the owner registered: once
// unblocked it would still have no hooks.
vl_MBindableOwner* vl_CNameDependencyRegistry::CallableOwner(const void* owner) const
{
    const auto it = mOwners.find(owner);
    return it != mOwners.end() && !it->second.suspended ? it->second.hooks : nullptr;
}

void vl_CNameDependencyRegistry::NotifyChanged(const vl_SDependencyKey& key)
{
    // A name without edges ends here, and not even its own owner is called.
    if (mNodes.count(key) == 0)
        return;
    std::set<vl_SDependencyKey> visited;
    std::set<const void*> owners;
    Visit(key, visited, owners);
    // An owner may have gone or been suspended by what the walk set off: ask again.
    for (const void* owner : owners)
        if (vl_MBindableOwner* hooks = CallableOwner(owner))
            hooks->FinishInvalidation();
}

void vl_CNameDependencyRegistry::Visit(const vl_SDependencyKey& key, std::set<vl_SDependencyKey>& visited,
                                       std::set<const void*>& owners)
{
    // Marked before the callback and the descent, which is what ends a cycle: with A used by B and
    // B used by A, the walk goes A, B and then finds A already visited. The recursion goes as deep
    // as the longest path it follows.
    visited.insert(key);
    if (vl_MBindableOwner* hooks = CallableOwner(key.mOwner)) {
        hooks->InvalidateName(key);
        owners.insert(key.mOwner);
    }
    // Looked up only after InvalidateName has returned, because that call may add or erase nodes
    // and would leave an earlier iterator dangling.
    const auto it = mNodes.find(key);
    if (it == mNodes.end())
        return;
    // A copy: an owner's invalidation may recompile a formula, which edits the edges.
    const std::set<vl_SDependencyKey> dependents = it->second.dependents;
    for (const vl_SDependencyKey& dependent : dependents)
        if (visited.count(dependent) == 0)
            Visit(dependent, visited, owners);
}

void vl_CNameDependencyRegistry::RenameKey(const vl_SDependencyKey& oldKey, const vl_SDependencyKey& newKey)
{
    const auto it = mNodes.find(oldKey);
    if (it == mNodes.end() || oldKey == newKey)
        return;
    // Copied before the erase, since the loops below still need both edge sets. Example: A is used
    // by X and X by B, and X becomes Y. The first loop makes Y a source of B, the second makes Y a
    // dependent of A. If Y already has a node, the edges are merged into it.
    const SNode moved = it->second;
    mNodes.erase(it);
    for (const vl_SDependencyKey& dependent : moved.dependents) {
        SNode& node = mNodes[dependent];
        node.sources.erase(oldKey);
        // An edge between the old and the new key would turn into an edge from the name to itself,
        // so it is dropped.
        if (dependent != newKey) {
            node.sources.insert(newKey);
            mNodes[newKey].dependents.insert(dependent);
        }
        DropIfEmpty(dependent);
    }
    for (const vl_SDependencyKey& source : moved.sources) {
        SNode& node = mNodes[source];
        node.dependents.erase(oldKey);
        if (source != newKey) {
            node.dependents.insert(newKey);
            mNodes[newKey].sources.insert(source);
        }
        DropIfEmpty(source);
    }
    DropIfEmpty(newKey);
}

void vl_CNameDependencyRegistry::RegisterOwner(const void* owner, vl_MBindableOwner& hooks)
{
    if (owner != nullptr)
        mOwners[owner].hooks = &hooks;
}

void vl_CNameDependencyRegistry::UnregisterOwner(const void* owner)
{
    // The suspended flag goes with the entry, so an owner that registers again starts unsuspended.
    mOwners.erase(owner);
}

bool vl_CNameDependencyRegistry::IsSuspended(const void* owner) const
{
    const auto it = mOwners.find(owner);
    return it != mOwners.end() && it->second.suspended;
}

void vl_CNameDependencyRegistry::AddDependencyLink(const vl_SDependencyKey& dependent,
                                                   const vl_SDependencyKey& dependedOn)
{
    // The interface names the dependent first, while AddDependency takes the source first, so the
    // arguments change places.
    AddDependency(dependedOn, dependent);
}

void vl_CNameDependencyRegistry::RemoveDependencyLink(const vl_SDependencyKey& dependent,
                                                      const vl_SDependencyKey& dependedOn)
{
    RemoveDependency(dependedOn, dependent);
}

bool vl_CNameDependencyRegistry::SetPropagationBlocked(const void* owner, bool blocked)
{
    if (owner == nullptr)
        return false;
    SOwner& entry = mOwners[owner];
    // Read before the entry may be erased. The caller can pass the answer back later to restore
    // the earlier state, which lets blocks nest.
    const bool previous = entry.suspended;
    entry.suspended = blocked;
    // Without hooks and without the flag the entry says nothing more than a missing one.
    if (entry.hooks == nullptr && !blocked)
        mOwners.erase(owner);
    return previous;
}

std::vector<vl_SDependencyKey> vl_CNameDependencyRegistry::GetDependents(const vl_SDependencyKey& key) const
{
    const auto it = mNodes.find(key);
    // A copy in a vector, so the caller may edit edges while going through it.
    return it != mNodes.end() ? std::vector<vl_SDependencyKey>(it->second.dependents.begin(), it->second.dependents.end())
                              : std::vector<vl_SDependencyKey>();
}

std::vector<vl_SDependencyKey> vl_CNameDependencyRegistry::GetSources(const vl_SDependencyKey& key) const
{
    const auto it = mNodes.find(key);
    return it != mNodes.end() ? std::vector<vl_SDependencyKey>(it->second.sources.begin(), it->second.sources.end())
                              : std::vector<vl_SDependencyKey>();
}
