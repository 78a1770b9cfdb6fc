/*
 * Builds the operands shared by interval estimates and linear models, and streams the two that are
 * typed in. A model that needs no interval calls DropIntervalOperands, after which the sample
 * count and confidence are still written and read as before.
 */
#include "vl_CStatEstimate.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CFormulaValue.h"
#include "vl_CFunctionNamespace.h"
#include "vl_COperandList.h"
#include "vl_EngineConstants.h"

vl_CStatEstimate::vl_CStatEstimate(int32_t kind) : vl_CStatTest(kind)
{
    mSampleCount = &AddOperandAndKeep(MakeNamedFormulaValue(8, MakeTestNamespace(), 20.0, 5), true);
    mConfidence = &AddOperandAndKeep(MakeNamedFormulaValue(35, MakeTestNamespace(), 95.0, 5), true);
    mUpperBound = &AddOperand(MakeNamedRealOperand(23, kMissingReal, 1, true), true);
    mLowerBound = &AddOperand(MakeNamedRealOperand(22, kMissingReal, 1, true), true);
    mWidth = &AddOperand(MakeNamedRealOperand(24, kMissingReal, 2, true), true);
}

void vl_CStatEstimate::DropIntervalOperands()
{
    vl_COperandList& list = GetOperandList();
    for (vl_COperand** operand : {&mLowerBound, &mUpperBound, &mWidth}) {
        // The estimate stops listening before the list gives the operand up. The returned owner is
        // discarded, which frees the operand, so the member is nulled at once. A second call would
        // dereference those nulls.
        StopListening(*operand);
        list.StopListeningAndRemove(**operand);
        *operand = nullptr;
    }
    StopListening(mConfidence);
    // mConfidence stays valid, since the object it points to now belongs to mDetachedConfidence.
    mDetachedConfidence = list.StopListeningAndRemove(*mConfidence);
}

void vl_CStatEstimate::WatchFormulaValues(qel_MReceiver& receiver)
{
    receiver.ListenTo(mConfidence, qel_FourChar("NSdc"));
}

int32_t vl_CStatEstimate::GetLayerSize() const
{
    return mSampleCount->GetStreamedSize() + mConfidence->GetStreamedSize();
}

void vl_CStatEstimate::WriteLayer(qel_CWriteStream& stream) const
{
    mSampleCount->Write(stream);
    mConfidence->Write(stream);
}

void vl_CStatEstimate::ReadLayer(qel_CReadStream& stream)
{
    qel_CChangeBatchScope batch(this);
    mSampleCount->Read(stream);
    mConfidence->Read(stream);
}
