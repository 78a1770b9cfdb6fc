// vl_MDependencyGraph: dependency keys and the installed graph.
#include "vl_MDependencyGraph.h"

#include "qel_UTextUtilities.h"

#include <string>

namespace {
vl_MDependencyGraph* gGraph = nullptr;
} // namespace

vl_SDependencyKey::vl_SDependencyKey(const void* owner, std::string_view name) : mOwner(owner)
{
    std::string lower(name);
    qel_UTextUtilities::LowercaseString(lower);
    mName.assign(lower);
}

vl_MDependencyGraph* vl_GetDependencyGraph() { return gGraph; }

vl_MDependencyGraph* vl_SetDependencyGraph(vl_MDependencyGraph* graph)
{
    vl_MDependencyGraph* previous = gGraph;
    gGraph = graph;
    return previous;
}
