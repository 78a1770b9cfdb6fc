// vl_MDependencyGraph: dependency keys and the installed graph.
#include "vl_MDependencyGraph.h"

#include "qel_UTextUtilities.h"

#include <functional>
#include <string>
#include <utility>

namespace {
vl_MDependencyGraph* gGraph = nullptr;
} // namespace

vl_SDependencyKey::vl_SDependencyKey(const void* owner, std::string_view name) : mOwner(owner)
{
    // Lower-casing makes names that differ only in case, such as Rate and RATE, the same key.
    std::string lower(name);
    qel_UTextUtilities::LowercaseString(lower);
    mName.assign(lower);
}

bool vl_SDependencyKey::operator<(const vl_SDependencyKey& other) const
{
    // Owners may be unrelated objects, whose order under the built-in < is unspecified; std::less
    // guarantees a total order.
    if (mOwner != other.mOwner)
        return std::less<const void*>()(mOwner, other.mOwner);
    return std::string_view(mName) < std::string_view(other.mName);
}

vl_MDependencyGraph* vl_MDependencyGraph::Installed() { return gGraph; }

vl_MDependencyGraph* vl_MDependencyGraph::Install(vl_MDependencyGraph* graph)
{
    // Handing back the former graph lets a caller reinstall it afterwards.
    return std::exchange(gGraph, graph);
}
