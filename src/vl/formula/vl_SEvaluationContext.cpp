// vl_SEvaluationContext: contexts of function calls built from the machine's stack.
#include "vl_SEvaluationContext.h"

#include "vl_CEvaluationStack.h"
#include "vl_CNamespace.h"

#include <memory>


int32_t vl_SEvaluationContext::GetCaseCount() const { return mNamespace ? mNamespace->GetCaseCount() : 0; }

vl_SSimpleEvalContext::vl_SSimpleEvalContext(vl_CNamespace* ns, int32_t caseIndex,
                                             const vl_SStackElement& functionNumber, vl_CEvaluationStack& stack)
    : vl_SEvaluationContext(ns, caseIndex, vl_GetIntegralOperand(functionNumber), 0)
{
    // The count lies above the arguments: for two arguments a and b the stack holds a, b, 2 from
    // the bottom up.
    const int32_t count = vl_GetIntegralOperand(stack.Top());
    stack.Drop();
    if (count <= 0) {
        // An empty argument box still left one placeholder, which must go to keep the stack
        // balanced; mArgCount stays 0.
        stack.Drop();
        return;
    }
    Reserve(count);
    vl_SStackElement* top = stack.TopElements(static_cast<size_t>(count));
    if (mOverflow.empty()) {
        for (int32_t i = 0; i < count; ++i) {
            // The inline bytes hold no object yet, so each slot is constructed before the transfer
            // and counted for the destructor.
            new (mArguments + i) vl_SStackElement();
            ++mInlineConstructed;
            vl_TransferElement(mArguments[i], top[i]);
        }
    } else {
        for (int32_t i = 0; i < count; ++i)
            vl_TransferElement(mArguments[i], top[i]);
    }
    // Dropped only after the transfers, since top refers to these stack elements.
    stack.Drop(static_cast<size_t>(count));
    mArgCount = count;
}

vl_SSimpleEvalContext::vl_SSimpleEvalContext(vl_CNamespace* ns, int32_t caseIndex, int32_t functionNumber,
                                             std::span<const vl_SStackElement> arguments)
    : vl_SEvaluationContext(ns, caseIndex, functionNumber, static_cast<int32_t>(arguments.size()))
{
    Reserve(mArgCount);
    if (mOverflow.empty()) {
        // The destructor does not run when this constructor throws, so elements built in the raw
        // storage have to be destroyed here.
        try {
            for (int32_t i = 0; i < mArgCount; ++i) {
                new (mArguments + i) vl_SStackElement(arguments[static_cast<size_t>(i)]);
                ++mInlineConstructed;
            }
        } catch (...) {
            // A copy that fails (a text too large) leaves no constructed argument behind.
            for (int32_t i = mInlineConstructed; i > 0; --i)
                std::destroy_at(mArguments + (i - 1));
            throw;
        }
    } else {
        for (int32_t i = 0; i < mArgCount; ++i)
            mArguments[i] = arguments[static_cast<size_t>(i)];
    }
}

vl_SSimpleEvalContext::~vl_SSimpleEvalContext()
{
    // With overflow arguments the counter is 0 and the vector destroys its own elements.
    for (int32_t i = mInlineConstructed; i > 0; --i)
        std::destroy_at(reinterpret_cast<vl_SStackElement*>(mInline) + (i - 1));
}

void vl_SSimpleEvalContext::Reserve(int32_t count)
{
    // Four arguments stay inline and unconstructed; five go to the vector, already
    // default-constructed. The constructors tell the cases apart by whether mOverflow is empty.
    if (count > kInlineCount) {
        mOverflow.resize(static_cast<size_t>(count));
        mArguments = mOverflow.data();
    }
}
