// vl_SEvaluationContext: contexts of function calls built from the machine's stack.
#include "vl_SEvaluationContext.h"

#include "vl_CEvaluationStack.h"
#include "vl_CNamespace.h"


int32_t vl_SEvaluationContext::GetCaseCount() const { return mNamespace ? mNamespace->GetCaseCount() : 0; }

vl_SSimpleEvalContext::vl_SSimpleEvalContext(vl_CNamespace* ns, int32_t caseIndex,
                                             const vl_SStackElement& functionNumber, vl_CEvaluationStack& stack)
    : vl_SEvaluationContext(ns, caseIndex, vl_GetIntegralOperand(functionNumber), 0)
{
    const int32_t count = vl_GetIntegralOperand(stack.Top());
    stack.Drop();
    if (count <= 0) {
        stack.Drop();
        return;
    }
    Reserve(count);
    vl_SStackElement* top = stack.TopElements(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        vl_TransferElement(mArguments[i], top[i]);
    stack.Drop(static_cast<size_t>(count));
    mArgCount = count;
}

vl_SSimpleEvalContext::vl_SSimpleEvalContext(vl_CNamespace* ns, int32_t caseIndex, int32_t functionNumber,
                                             std::span<const vl_SStackElement> arguments)
    : vl_SEvaluationContext(ns, caseIndex, functionNumber, static_cast<int32_t>(arguments.size()))
{
    Reserve(mArgCount);
    for (int32_t i = 0; i < mArgCount; ++i)
        mArguments[i] = arguments[static_cast<size_t>(i)];
}

void vl_SSimpleEvalContext::Reserve(int32_t count)
{
    if (count > static_cast<int32_t>(mInline.size())) {
        mOverflow.resize(static_cast<size_t>(count));
        mArguments = mOverflow.data();
    }
}
