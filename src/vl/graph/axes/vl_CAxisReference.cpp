/*
 * Resolves a stored reference step by step, from component to graph to axis, looking each up
 * afresh on every call, and gives null as soon as one step fails.
 */
#include "vl_CAxisReference.h"

#include "vl_CCellLinearAxis.h"
#include "vl_MAxisOwner.h"

void vl_CAxisReference::SetAxisIndex(int32_t axisIndex)
{
    *this = vl_CAxisReference(GetComponentReference(), GetGraphIndex(), axisIndex);
}

vl_CCellLinearAxis* vl_CAxisReference::ResolveAxis() const
{
    auto* source = dynamic_cast<vl_MGraphAxisSource*>(GetComponentReference().Resolve());
    if (source == nullptr)
        return nullptr;
    vl_MAxisOwner* graph = source->GetGraphOfIndex(GetGraphIndex());
    if (graph == nullptr)
        return nullptr;
    return dynamic_cast<vl_CCellLinearAxis*>(graph->GetAxis(GetAxisIndex()));
}
