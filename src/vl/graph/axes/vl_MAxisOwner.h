// vl_MAxisOwner: what hands out axes by axis index (a graph), and what hands out graphs by
// graph index (a graph component), for the axis references.
#pragma once

#include <cstdint>

class vl_CAxis;

// An object that owns the axes of one graph. Main thread.
class vl_MAxisOwner {
public:
    virtual ~vl_MAxisOwner() = default;
    // The axis at the index (0 horizontal, 1 vertical, 2 legend), or null.
    virtual vl_CAxis* GetAxis(int32_t axisIndex) = 0;
};

// The part of a graph component that axis references reach: its graphs by graph index
// (0 the main graph, any other value the residual graph). Components that show graphs
// derive from it. Main thread.
class vl_MGraphAxisSource {
public:
    virtual ~vl_MGraphAxisSource() = default;
    // The graph, or null (a residual graph that is not shown).
    virtual vl_MAxisOwner* GetGraphOfIndex(int32_t graphIndex) = 0;
};
