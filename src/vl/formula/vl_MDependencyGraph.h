// vl_MDependencyGraph: the interface through which namespaces record that the owner of a
// formula depends on the objects its names denote.
#pragma once

#include "qel_CString.h"

#include <string_view>

// A named owner: the object that owns a value or formula and the name lower-cased. An empty
// key has no owner. Keys compare by owner and name.
struct vl_SDependencyKey {
    vl_SDependencyKey() = default;
    vl_SDependencyKey(const void* owner, std::string_view name);

    bool HasOwner() const { return mOwner != nullptr; }
    bool operator==(const vl_SDependencyKey& other) const = default;
    // By owner pointer, then by name (text order).
    bool operator<(const vl_SDependencyKey& other) const;

    const void* mOwner = nullptr;
    qel_CString mName;
};

// The graph of dependencies between named owners; a service (qel_UServices.h). A
// namespace records its links in its document's name dependency registry
// (vl_CNameDependencyRegistry) unless another graph was installed (tests record links that
// way). Main thread only.
class vl_MDependencyGraph {
public:
    virtual ~vl_MDependencyGraph() = default;
    // Records that dependent depends on dependedOn and tells everything that depends on
    // dependedOn to recompute. Nothing when either key has no owner or both are equal.
    virtual void AddDependencyLink(const vl_SDependencyKey& dependent, const vl_SDependencyKey& dependedOn) = 0;
    // Removes the link in both directions (when the keys differ), then propagates the change
    // from dependedOn.
    virtual void RemoveDependencyLink(const vl_SDependencyKey& dependent, const vl_SDependencyKey& dependedOn) = 0;
    // Sets the owner's dependency-propagation block flag (while set, the graph does not ask
    // the owner to recompute) and answers the previous value; false for an unknown owner.
    virtual bool SetPropagationBlocked(const void* owner, bool blocked) = 0;

    // The installed graph, or null. The program installs none: each document's registry is
    // its graph.
    static vl_MDependencyGraph* Installed();
    // Installs a graph (borrowed; null goes back to the registries) and answers the one it
    // replaces (null when none was installed).
    static vl_MDependencyGraph* Install(vl_MDependencyGraph* graph);
};
