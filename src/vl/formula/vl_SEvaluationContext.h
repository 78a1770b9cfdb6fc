// vl_SEvaluationContext: what a function call gets from the evaluation machine.
#pragma once

#include "vl_CDataElement.h"

#include <array>
#include <new>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

class vl_CEvaluationStack;
class vl_CNamespace;

// The call's function number and argument count, the formula's namespace (not owned) and
// the case the formula is evaluated for. Lives for one call, on the caller's stack.
struct vl_SEvaluationContext {
    vl_SEvaluationContext(vl_CNamespace* ns, int32_t caseIndex, int32_t functionNumber, int32_t argCount)
        : mFunctionNumber(functionNumber), mArgCount(argCount), mNamespace(ns), mCaseIndex(caseIndex)
    {
    }
    vl_SEvaluationContext(const vl_SEvaluationContext&) = default;
    vl_SEvaluationContext& operator=(const vl_SEvaluationContext&) = default;
    virtual ~vl_SEvaluationContext() = default;

    // The namespace's number of cases (0 without a namespace).
    virtual int32_t GetCaseCount() const;

    int32_t mFunctionNumber;
    int32_t mArgCount;
    vl_CNamespace* mNamespace;
    int32_t mCaseIndex;
};

// The context of a plain call: the arguments, first argument at position 0, owned.
struct vl_SSimpleEvalContext : vl_SEvaluationContext {
    // Takes the call from the machine's stack: the function number is the number of
    // functionNumber (truncated); the stack's top is the argument count, below it the
    // arguments, the last on top. A count of 0 or less pops one more element (the empty
    // placeholder compiled for an empty argument box) and leaves no argument. A function
    // number or count that is not a number throws vl_CDataElement::XIncompatibleTypes.
    vl_SSimpleEvalContext(vl_CNamespace* ns, int32_t caseIndex, const vl_SStackElement& functionNumber,
                          vl_CEvaluationStack& stack);
    // A call with the given arguments (copied).
    vl_SSimpleEvalContext(vl_CNamespace* ns, int32_t caseIndex, int32_t functionNumber,
                          std::span<const vl_SStackElement> arguments);
    ~vl_SSimpleEvalContext() override;
    vl_SSimpleEvalContext(const vl_SSimpleEvalContext&) = delete;
    vl_SSimpleEvalContext& operator=(const vl_SSimpleEvalContext&) = delete;

    vl_SStackElement* GetArguments() { return mArguments; }

private:
    static constexpr int32_t kInlineCount = 4;

    // Room for count arguments, not yet constructed in the inline storage.
    void Reserve(int32_t count);

    // Calls of up to four arguments (nearly all) keep them here, without allocating and
    // without constructing the slots they do not use: this context is made for every call
    // of every case. Holds mInlineConstructed live elements.
    alignas(vl_SStackElement) unsigned char mInline[kInlineCount * sizeof(vl_SStackElement)];
    int32_t mInlineConstructed = 0;
    std::vector<vl_SStackElement> mOverflow;
    vl_SStackElement* mArguments = reinterpret_cast<vl_SStackElement*>(mInline);
};

// The number of an integral stack value, truncated; throws XIncompatibleTypes for any value
// that is not an integer or real (a NaN too) or lies outside the 32-bit range.
inline int32_t vl_GetIntegralOperand(const vl_SStackElement& element)
{
    const vl_CDataElement& cell = element.mValue;
    if (!cell.IsNumeric())
        throw vl_CDataElement::XIncompatibleTypes();
    // The conversion truncates; the bounds are those whose truncation lies in the 32-bit
    // range (a NaN fails both).
    const double x = cell.GetReal();
    if (!(x > -2147483649.0 && x < 2147483648.0))
        throw vl_CDataElement::XIncompatibleTypes();
    return static_cast<int32_t>(x);
}
