#include "vl_CCompareMeans.h"

#include "vl_CAnalysisEngine.h"
#include "vl_CFormulaValue.h"
#include "vl_CFunctionNamespace.h"
#include "vl_EngineConstants.h"

#include <cmath>

vl_CCompareMeans::vl_CCompareMeans()
{
    mSamples.attribute1 = &AddOperand(MakeNamedStringOperand(4, "FirstAttribute", 5, true), true);
    mSamples.attribute2 = &AddOperand(MakeNamedStringOperand(5, "SecondAttribute", 5, true), true);
    mGroupName1 = &AddOperand(MakeNamedStringOperand(68, "", 5, true), true);
    mGroupName2 = &AddOperand(MakeNamedStringOperand(69, "", 5, true), true);
    mSamples.first.count = &AddOperand(MakeNamedFormulaValue(9, MakeTestNamespace(), 20.0, 3), true);
    mSamples.second.count = &AddOperand(MakeNamedFormulaValue(10, MakeTestNamespace(), 20.0, 3), true);
    mSamples.first.mean = &AddOperand(MakeNamedFormulaValue(12, MakeTestNamespace(), 100.0, 1), true);
    mSamples.second.mean = &AddOperand(MakeNamedFormulaValue(13, MakeTestNamespace(), 110.0, 1), true);
    mSamples.first.stdDev = &AddOperand(MakeNamedFormulaValue(16, MakeTestNamespace(), 10.0, 2), true);
    mSamples.second.stdDev = &AddOperand(MakeNamedFormulaValue(17, MakeTestNamespace(), 15.0, 2), true);
    mSamples.stdError1 = &AddOperand(MakeNamedStringOperand(19, "", 2, true), true);
    mSamples.stdError2 = &AddOperand(MakeNamedStringOperand(20, "", 2, true), true);
    mPooling = &AddOperand(MakeNamedOperand(77, vl_UMeanSamples::kUnpooled, 5, true), true);
    mSamples.pooledStdDev = &AddOperand(MakeNamedStringOperand(21, "", 2, true), true);
}

void vl_CCompareMeans::Compute()
{
    uint16_t unit = mSamples.first.mean->GetUnit();
    if (HasData()) {
        SetOperandToAttributeName(0, *mSamples.attribute1);
        SetOperandToAttributeName(1, *mSamples.attribute2);
        if (GetAnalysisEngine() != nullptr)
            unit = mGroups.StoreSamples(*GetAnalysisEngine(), mSamples, *mGroupName1, *mGroupName2);
    }
    const vl_UMeanSamples::STwoSamples samples = vl_UMeanSamples::ReadTwoSamples(mSamples, unit);
    const int32_t pooling = mPooling->GetIntegerValue();
    const vl_UMeanSamples::SDifference difference =
        vl_UMeanSamples::DifferenceOf(samples.first, samples.second, pooling);
    const bool known = pooling == vl_UMeanSamples::kPooled || pooling == vl_UMeanSamples::kUnpooled;
    const double t =
        known ? (samples.first.mean - samples.second.mean) / std::sqrt(difference.variance) : kMissingReal;
    mDF->SetNumericValueWithUnit(difference.df, 0);
    vl_UMeanSamples::StorePooledStdDev(*mSamples.pooledStdDev, difference.pooledStdDev, unit);
    mTValue->SetNumericValue(t);
    ComputeTPValue();
}

int32_t vl_CCompareMeans::GetLayerSize() const
{
    return vl_UMeanSamples::GetTwoSampleLayerSize(mSamples, *mPooling);
}

void vl_CCompareMeans::WriteLayer(qel_CWriteStream& stream) const
{
    vl_UMeanSamples::WriteTwoSampleLayer(stream, mSamples, *mPooling);
}

void vl_CCompareMeans::ReadLayer(qel_CReadStream& stream)
{
    qel_CChangeBatchScope batch(this);
    mPooling->SetIntegerValue(vl_UMeanSamples::kPooled);
    vl_UMeanSamples::ReadTwoSampleLayer(stream, mSamples, *mPooling);
}
