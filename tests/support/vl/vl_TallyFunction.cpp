/*
 * Counts evaluations of a formula function through one counter shared by all its instances: each
 * evaluation raises it, and tests read or reset it through the reference handed out at the end.
 */
#include "vl_TallyFunction.h"

#include "vl_CFormulaFunction.h"
#include "vl_CFunctionRegistry.h"

#include <memory>

namespace vl_TestSupport {

namespace {

int32_t gTallyCalls = 0;

class CTally : public vl_CFormulaFunction {
public:
    CTally() : vl_CFormulaFunction(false, false, 1, 1) {}
    vl_SStackElement EvaluateArgs(vl_SStackElement* arguments, int32_t) override
    {
        ++gTallyCalls;
        // Reads the first argument without looking at the count, so it relies on the function
        // being declared with one argument.
        return arguments[0];
    }
};

class CTallyInfo : public vl_CFunctionRegistrationInfo {
public:
    void GetName(qel_CString& name) const override { name = "tally"; }
    void GetDisplayName(qel_CString& name) const override { name = "tally"; }
    void GetCategoryName(qel_CString& name) const override { name.clear(); }
    void GetGroupName(qel_CString& name) const override { name.clear(); }
    void GetHelpText(qel_CString& text) const override { text.clear(); }
};

} // namespace

void RegisterTally()
{
    // The static's initializer runs on the first call only, so later calls add no second entry.
    static const bool registered = [] {
        vl_CFunctionRegistry::Instance().Add(std::make_unique<CTallyInfo>(),
                                             std::make_unique<vl_CStdFunctionCreator<CTally>>());
        return true;
    }();
    static_cast<void>(registered);
}

int32_t& TallyCalls() { return gTallyCalls; }

} // namespace vl_TestSupport
