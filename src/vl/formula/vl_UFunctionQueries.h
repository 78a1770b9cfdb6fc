// vl_UFunctionQueries: what the compiler, the editor and the machine ask about functions by
// their registry number, and the two call paths.
#pragma once

#include "vl_CDataElement.h"
#include "vl_CFormulaFunction.h"

#include <cstdint>
#include <vector>

struct vl_SSimpleEvalContext;
struct vl_SAggregateEvalContext;
struct vl_SCompiledCode;
class vl_CNamespace;

// Function numbers are registry indices (vl_CFunctionRegistry). A number the registry does
// not hold, -1 included, and an entry without creator (an operator the machine computes)
// answer false and 0. Main thread only.
namespace vl_UFunctionQueries {

// The prototype's EvaluateChecked; the name-not-recognized error value for a number
// without a function.
vl_SStackElement EvaluateCall(vl_SSimpleEvalContext& context);
// An aggregate call: error 9 ("#Circular reference#") when 100 aggregate calls are already
// in progress; else the value in the namespace's cache for the call's slot and case, or,
// on a miss, the value of a new function object's EvaluateAggregateChecked, stored in the
// cache (error 5 when the function throws XBadArgumentCount).
vl_SStackElement EvaluateAggregateCall(vl_SAggregateEvalContext& context);
// The same call given by its parts; the context is made only when the call is made, so
// that a cached value costs no copy of the argument programs.
vl_SStackElement EvaluateAggregateCall(vl_CNamespace* ns, int32_t caseIndex, int32_t functionNumber,
                                       int32_t cacheSlot, const std::vector<const vl_SCompiledCode*>& argumentPrograms);

bool IsAggregate(int32_t functionNumber);
bool IsPerCollection(int32_t functionNumber);
int32_t GetMinArgCount(int32_t functionNumber);
int32_t GetMaxArgCount(int32_t functionNumber);

// The number of aggregate calls in progress.
int32_t GetAggregateNesting();
inline constexpr int32_t kMaxAggregateNesting = 100;

} // namespace vl_UFunctionQueries
