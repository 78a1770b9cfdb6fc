// vl_CFormulaFunction: the base of every formula function, and the creators through which
// the function registry makes them.
#pragma once

#include "vl_CDataElement.h"

#include <cstdint>
#include <exception>
#include <memory>

struct vl_SSimpleEvalContext;
struct vl_SAggregateEvalContext;

// A function a formula can call. Its settings are fixed by the derived class's
// constructor: whether it is an aggregate (evaluates over the cases of the collection,
// vl_CAggregateFunction.h), whether an aggregate has one value per collection, and its
// bounds on the argument count.
//
// Plain functions are evaluated on the registry's shared prototype and must keep no state
// between calls; they override EvaluateArgs, or Evaluate when they need the namespace or
// the case index. Functions return error values rather than throw (a wrong argument count
// gives error 5 without calling them). Main thread only.
class vl_CFormulaFunction {
public:
    // The base's exception for a wrong argument count; the machine and the aggregate path
    // turn it into the argument-count error value.
    class XBadArgumentCount : public std::exception {
    public:
        const char* what() const noexcept override { return "bad argument count"; }
    };

    vl_CFormulaFunction(bool aggregate, bool perCollection, int32_t minArgs, int32_t maxArgs)
        : mAggregate(aggregate), mPerCollection(perCollection), mMinArgs(minArgs), mMaxArgs(maxArgs)
    {
    }
    virtual ~vl_CFormulaFunction() = default;
    vl_CFormulaFunction(const vl_CFormulaFunction&) = delete;
    vl_CFormulaFunction& operator=(const vl_CFormulaFunction&) = delete;

    // Error 5 (no unit) when the context's argument count is outside the bounds, else
    // Evaluate.
    virtual vl_SStackElement EvaluateChecked(vl_SSimpleEvalContext& context);
    // EvaluateArgs of the context's arguments.
    virtual vl_SStackElement Evaluate(vl_SSimpleEvalContext& context);
    // The base answers the empty value.
    virtual vl_SStackElement EvaluateArgs(vl_SStackElement* arguments, int32_t count);
    // The same count check, else EvaluateAggregate.
    virtual vl_SStackElement EvaluateAggregateChecked(vl_SAggregateEvalContext& context);
    // The base answers the empty value.
    virtual vl_SStackElement EvaluateAggregate(vl_SAggregateEvalContext& context);
    // Whether a plain call needs its context (case, namespace) or overrides Evaluate or
    // EvaluateChecked. True here; functions that compute from their arguments alone answer
    // false, and the machine then calls EvaluateArguments on its stack without building a
    // context for every call of every case.
    virtual bool NeedsCallContext() const { return true; }
    // The count check of EvaluateChecked, then EvaluateArgs. Only for functions that need
    // no context; the arguments may be changed.
    vl_SStackElement EvaluateArguments(vl_SStackElement* arguments, int32_t count);
    // The values of count calls whose arguments are all plain numbers (reals without unit
    // that are not NaN), arguments[j][k] the j-th argument of call k, written into results
    // as EvaluateArguments would give them; for loops over blocks of cases. False when the
    // function has no such form, the argument count is outside its bounds or some call
    // falls outside the form, as does every call whose value is not a plain number (a NaN,
    // an error value): results are then unspecified and the caller takes the calls through
    // EvaluateArguments. results never overlaps an argument. The base answers false.
    virtual bool EvaluatePlainNumbers(const double* const* arguments, int32_t argumentCount, double* results,
                                      int32_t count) const;

    bool IsAggregate() const { return mAggregate; }
    bool IsPerCollection() const { return mPerCollection; }
    int32_t GetMinArgCount() const { return mMinArgs; }
    int32_t GetMaxArgCount() const { return mMaxArgs; }
    bool AcceptsArgCount(int32_t count) const { return count >= mMinArgs && count <= mMaxArgs; }

private:
    bool mAggregate;
    bool mPerCollection;
    int32_t mMinArgs;
    int32_t mMaxArgs;
};

// Makes the function objects of one class. The registry owns one creator per entry.
class vl_CFunctionCreator {
public:
    virtual ~vl_CFunctionCreator() = default;
    // A new function object, owned by the caller.
    virtual std::unique_ptr<vl_CFormulaFunction> Create() const = 0;
    // The class's shared function object; lives until program exit, never deleted by callers.
    virtual vl_CFormulaFunction& GetPrototype() const = 0;
};

// The creator of function class T (default-constructible).
template <class T>
class vl_CStdFunctionCreator : public vl_CFunctionCreator {
public:
    std::unique_ptr<vl_CFormulaFunction> Create() const override { return std::make_unique<T>(); }
    vl_CFormulaFunction& GetPrototype() const override
    {
        static T prototype;
        return prototype;
    }
};
