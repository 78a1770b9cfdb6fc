#include "vl_CTTest.h"

#include "vl_COperand.h"
#include "vl_EngineConstants.h"
#include "vl_USpecialFunctions.h"

#include <algorithm>
#include <cmath>

vl_CTTest::vl_CTTest()
{
    mDF = &AddOperand(MakeNamedOperand(0, -1, 3, true), true);
    mTValue = &AddOperand(MakeNamedRealOperand(33, kMissingReal, 0, true), false);
}

void vl_CTTest::GetStatisticDensityFormula(qel_CString& formula) const
{
    formula.assign("tDensity(x,df)");
}

void vl_CTTest::GetStatisticAxis(double& low, double& high) const
{
    low = -4.0;
    high = 4.0;
}

void vl_CTTest::GetStatisticAxisLabel(int16_t& list, int32_t& item) const
{
    list = 855;
    item = 1;
}

void vl_CTTest::GetDensityAxis(double& low, double& high) const
{
    low = 0.0;
    high = 0.4;
}

void vl_CTTest::ComputeTPValue()
{
    const double df = mDF->GetNumericValue();
    const double t = mTValue->GetNumericValue();
    // An error value in t or df (an impossible typed summary) travels on into the P-value;
    // a missing t, a missing df and a df of 0 or less give the missing value.
    double p = kMissingReal;
    if (std::isnan(t))
        p = t;
    else if (std::isnan(df))
        p = df;
    else if (df > 0.0)
        p = std::clamp(vl_USpecialFunctions::stdtr(df, t), 0.0, 1.0);
    SetTailsAndPValue(t, p);
}
