// vl_CAxisReference: names one axis of one graph so that links between axes survive saving
// and reading.
#pragma once

#include "bdl_CAxisReference.h"

#include <cstdint>

class vl_CCellLinearAxis;

// The graph component, the graph index (0 the main graph, any other value the residual
// graph) and the axis index. A default reference is empty: ((0, 0), 0, -1). Streamed as
// the base's 'AxEx' layer. A plain value: it keeps nothing alive. Main thread.
class vl_CAxisReference : public bdl_CAxisReference {
public:
    vl_CAxisReference() = default;
    vl_CAxisReference(const bdl_CComponentReference& component, int32_t graphIndex, int32_t axisIndex)
        : bdl_CAxisReference(component, graphIndex, axisIndex)
    {
    }

    int32_t GetGraphIndex() const { return GetFirstAxisValue(); }
    int32_t GetAxisIndex() const { return GetSecondAxisValue(); }
    // The same component and graph with another axis index.
    void SetAxisIndex(int32_t axisIndex);
    bool IsEmpty() const { return *this == vl_CAxisReference(); }

    // The numeric axis named, through the installed container interface: the component's
    // graph of the graph index, and its axis of the axis index (a legend axis is made on
    // demand by the graph). Null when the component is missing or shows no graph, when
    // the graph is missing, or when the axis is not a numeric (cell linear) axis.
    vl_CCellLinearAxis* ResolveAxis() const;
};
