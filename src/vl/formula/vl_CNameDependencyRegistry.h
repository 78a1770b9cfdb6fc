// vl_CNameDependencyRegistry: a document's graph of which named values the formulas of
// other named values use, and the walk that tells their owners when a value changed.
#pragma once

#include "vl_MDependencyGraph.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class vl_MBindableOwner;

// A node per named value (owner and lower-cased name, so "Height" and "height" of one owner
// are one node); an edge runs from a used name (the source) to the name whose formula uses
// it (the dependent). Invariant: b is among a's dependents exactly when a is among b's
// sources; a node left with neither is removed.
//
// Namespaces add and remove edges while they compile (through vl_MDependencyGraph);
// collections, things and global values report changed values (NotifyChanged) and changed
// names (RenameKey). The walk calls the owners that registered themselves (RegisterOwner):
// keys are never dereferenced, so an owner that goes away only has to unregister. An
// unregistered or suspended owner's names are walked through without calling it.
//
// Each document has one, held by its scope of global values (vl_MGlobalValueScope::
// GetNameDependencies) and shared with the objects of the document that record or report
// names in it: a collection and its thing, the operands of the scope, each namespace from
// its first link on. It goes when the document and the last of them are gone, with every
// entry. Objects outside any document (no scope) share the standalone registry.
// Main thread only, not locked.
class vl_CNameDependencyRegistry : public vl_MDependencyGraph {
public:
    // The registry of objects outside any document, made on first use.
    static const std::shared_ptr<vl_CNameDependencyRegistry>& Standalone();
    // The registry an object holds, or the standalone one while it holds none (an object
    // not yet given its document's).
    static vl_CNameDependencyRegistry& HeldOrStandalone(const std::shared_ptr<vl_CNameDependencyRegistry>& held)
    {
        return held ? *held : *Standalone();
    }
    // The registry of the document whose scope the namespace owner finds
    // (vl_MGlobalValueScopeLookup), else the standalone one.
    static std::shared_ptr<vl_CNameDependencyRegistry> For(const void* namespaceOwner);

    vl_CNameDependencyRegistry() = default;
    ~vl_CNameDependencyRegistry() override = default;
    vl_CNameDependencyRegistry(const vl_CNameDependencyRegistry&) = delete;
    vl_CNameDependencyRegistry& operator=(const vl_CNameDependencyRegistry&) = delete;

    // Records that the formula of dependent uses source, then NotifyChanged (dependent).
    // Nothing when either key has no owner or both are equal.
    void AddDependency(const vl_SDependencyKey& source, const vl_SDependencyKey& dependent);
    // Removes the edge (both nodes drop what became empty), then NotifyChanged (dependent).
    // Nothing for equal keys.
    void RemoveDependency(const vl_SDependencyKey& source, const vl_SDependencyKey& dependent);
    // The value of key changed. When key has a node: visits key and, depth first in key
    // order, every name that depends on it directly or through others, each once (a cycle
    // stops at a visited name), calling InvalidateName (name) of each visited name's owner
    // that is registered and not suspended; then FinishInvalidation once per such owner, in
    // owner order.
    void NotifyChanged(const vl_SDependencyKey& key);
    // Moves the node of oldKey with all its edges to newKey; no walk. Nothing when oldKey
    // has no node or the keys are equal.
    void RenameKey(const vl_SDependencyKey& oldKey, const vl_SDependencyKey& newKey);

    // The owner is called for the names whose key owner is `owner` (not owned). A second
    // registration replaces the first; the suspended flag stays.
    void RegisterOwner(const void* owner, vl_MBindableOwner& hooks);
    // Nothing for an owner that is not registered.
    void UnregisterOwner(const void* owner);
    bool IsSuspended(const void* owner) const;

    // --- vl_MDependencyGraph
    void AddDependencyLink(const vl_SDependencyKey& dependent, const vl_SDependencyKey& dependedOn) override;
    void RemoveDependencyLink(const vl_SDependencyKey& dependent, const vl_SDependencyKey& dependedOn) override;
    // The owner's suspended flag, also for an owner that is not registered yet.
    bool SetPropagationBlocked(const void* owner, bool blocked) override;

    // Inspection: whether the key has a node; its dependents and its sources in key order.
    bool HasNode(const vl_SDependencyKey& key) const { return mNodes.count(key) != 0; }
    std::vector<vl_SDependencyKey> GetDependents(const vl_SDependencyKey& key) const;
    std::vector<vl_SDependencyKey> GetSources(const vl_SDependencyKey& key) const;

private:
    struct SNode {
        std::set<vl_SDependencyKey> dependents;
        std::set<vl_SDependencyKey> sources;
        bool IsEmpty() const { return dependents.empty() && sources.empty(); }
    };
    struct SOwner {
        vl_MBindableOwner* hooks = nullptr;
        bool suspended = false;
    };

    void Visit(const vl_SDependencyKey& key, std::set<vl_SDependencyKey>& visited, std::set<const void*>& owners);
    void DropIfEmpty(const vl_SDependencyKey& key);
    vl_MBindableOwner* CallableOwner(const void* owner) const;

    std::map<vl_SDependencyKey, SNode> mNodes;
    std::map<const void*, SOwner> mOwners;
};
