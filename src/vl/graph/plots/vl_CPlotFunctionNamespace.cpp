/*
 * Resolves the names in a plot's formulas, switching the base's free variable off around every
 * name except x.
 */
#include "vl_CPlotFunctionNamespace.h"

namespace {

// Switches the free variable off for one resolution, and on again however it ends.
class CVariableOff {
public:
    explicit CVariableOff(vl_CFunctionNamespace& ns) : mNamespace(ns) { mNamespace.SetEnabled(false); }
    ~CVariableOff() { mNamespace.SetEnabled(true); }
    CVariableOff(const CVariableOff&) = delete;
    CVariableOff& operator=(const CVariableOff&) = delete;

private:
    vl_CFunctionNamespace& mNamespace;
};

} // namespace

std::unique_ptr<vl_CNamespace::CIdentifier> vl_CPlotFunctionNamespace::Resolve(std::string_view name)
{
    // When ResolveDummy gives nothing, x falls through to the base's ordinary resolution.
    if (name == kVariableName && mCompilesFunction && IsEnabled()) {
        if (std::unique_ptr<CIdentifier> variable = ResolveDummy(name))
            return variable;
    }
    // A variable that is already off must bypass CVariableOff, whose destructor would switch it
    // on.
    if (name == kVariableName || !IsEnabled())
        return vl_CFunctionNamespace::Resolve(name);
    CVariableOff off(*this);
    return vl_CFunctionNamespace::Resolve(name);
}
