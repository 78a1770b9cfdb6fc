// vl_CPlotFunctionNamespace: the namespace in which a plot compiles its plotted formulas.
#pragma once

#include "vl_CFunctionNamespace.h"

// A function namespace whose free variable can only be "x". In a plain function namespace
// the first name nothing else resolves becomes the free variable, so a misspelt attribute
// name would silently turn into the variable and the curve would plot nonsense; here it
// stays unresolved and the formula reports the unknown name. Names the collection, the
// global values or the operands know resolve as in the base. Main thread only.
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
};
