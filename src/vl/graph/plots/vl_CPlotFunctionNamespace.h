// vl_CPlotFunctionNamespace: the namespace in which a plot compiles its plotted formulas.
#pragma once

#include "vl_CFunctionNamespace.h"

// A function namespace whose free variable can only be "x". In a plain function namespace
// the first name nothing else resolves becomes the free variable, so a misspelt attribute
// name would silently turn into the variable and the curve would plot nonsense; here it
// stays unresolved and the formula reports the unknown name. Names the collection, the
// global values or the operands know resolve as in the base.
//
// In a plotted function x is the function's own variable, so there it comes before the
// names of the cases: an attribute named "x" would otherwise take the name and the curve
// (and the residuals from it) would read the attribute instead of the value the plot sets.
// A plotted value ("mean(x)") keeps x as the attribute: the flag is off unless the formula
// set asks for a function's namespace. Main thread only.
class vl_CPlotFunctionNamespace : public vl_CFunctionNamespace {
public:
    static constexpr const char* kVariableName = "x";

    vl_CPlotFunctionNamespace(void* owner, vl_CCaseDataNode* node, vl_COperandList* operands = nullptr)
        : vl_CFunctionNamespace(owner, node, operands)
    {
    }
    vl_CPlotFunctionNamespace(const vl_CPlotFunctionNamespace& other) = default;
    vl_CNamespace* Clone() const override { return new vl_CPlotFunctionNamespace(*this); }

    std::unique_ptr<CIdentifier> Resolve(std::string_view name) override;

    // Whether the namespace compiles a plotted function, in which x is the variable before
    // any attribute of that name. Off after construction; a clone keeps it.
    void SetCompilesFunction(bool function) { mCompilesFunction = function; }
    bool CompilesFunction() const { return mCompilesFunction; }

private:
    bool mCompilesFunction = false;
};
