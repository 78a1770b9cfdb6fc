#include "vl_DistributionTestSupport.h"

#include "vl_EngineConstants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vl_DistributionTest {

vl_SStackElement Number(double x)
{
    vl_SStackElement e;
    e.mValue.SetRealNoUnit(x);
    return e;
}

vl_SStackElement Text(const std::string& text)
{
    vl_SStackElement e;
    e.mValue.SetString(text);
    return e;
}

vl_SStackElement Boolean(bool b)
{
    vl_SStackElement e;
    e.mValue.SetBoolean(b);
    return e;
}

vl_SStackElement Empty()
{
    return vl_SStackElement{};
}

const vl_UDistributionFunctions::SFunctionInfo* FindFunction(const std::string& name)
{
    for (int32_t i = 0; i < vl_UDistributionFunctions::kFunctionCount; ++i) {
        const auto& info = vl_UDistributionFunctions::GetFunctionInfo(i);
        if (name == info.mName)
            return &info;
    }
    ADD_FAILURE() << "no distribution function named " << name;
    return nullptr;
}

vl_SStackElement Call(const std::string& name, const std::vector<vl_SStackElement>& args)
{
    vl_SStackElement result;
    const auto* info = FindFunction(name);
    if (info != nullptr)
        vl_UDistributionFunctions::Evaluate(info->mFamily, info->mOperation, args.data(),
                                            static_cast<int32_t>(args.size()), result);
    return result;
}

double CallNumbers(const std::string& name, const std::vector<double>& args)
{
    std::vector<vl_SStackElement> cells;
    for (const double x : args)
        cells.push_back(Number(x));
    const vl_SStackElement result = Call(name, cells);
    EXPECT_TRUE(result.mValue.IsReal()) << name;
    return result.mValue.GetReal();
}

void ExpectValues(const std::vector<SValueRow>& rows, double tolerance)
{
    for (const SValueRow& row : rows) {
        SCOPED_TRACE(row.name);
        const double value = row.compute();
        if (std::isnan(row.expected))
            EXPECT_TRUE(std::isnan(value)) << value;
        else if (std::isinf(row.expected) || tolerance == 0)
            EXPECT_EQ(value, row.expected);
        else
            EXPECT_LE(std::fabs(value - row.expected), tolerance * std::fabs(row.expected)) << value;
    }
}

int32_t ErrorCode(const vl_SStackElement& result)
{
    if (!result.mValue.IsReal() || !std::isnan(result.mValue.GetReal()))
        return -1;
    return GetNaNCode(result.mValue.GetReal());
}

} // namespace vl_DistributionTest
