/*
 * Connects a line drawn over a plot to the source that computes it. The expression stores a line
 * index and asks the source for slope, intercept, units and names whenever they are wanted, so
 * nothing computed is kept here. Selection runs both ways: SetSelected tells the source, and
 * EchoSelection brings the source's state back after its formulas change. Without a source the
 * queries answer with NaN, 0 or false, or leave the names alone.
 */
#include "vl_CFittedLineExpression.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CBivariateAE.h"
#include "vl_CPlot.h"
#include "vl_MFittedLineSource.h"

#include <limits>

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

vl_CFittedLineExpression::vl_CFittedLineExpression(vl_MFittedLineSource* source, int32_t line) : mLine(line)
{
    SetSource(source);
}

vl_CFittedLineExpression::~vl_CFittedLineExpression() = default;

void vl_CFittedLineExpression::SetSource(vl_MFittedLineSource* source)
{
    if (source == mSource)
        return;
    // The old notifier is released before the new one is stored, because the stored pointer is
    // what identifies it.
    if (mSourceNotifier != nullptr)
        StopListening(mSourceNotifier);
    mSource = source;
    // The notifier is remembered beside the source, so that senders can be compared with it and it
    // can be released later without asking the source again. It may be null, in which case the
    // source is used but not listened to.
    mSourceNotifier = source != nullptr ? source->GetLineNotifier() : nullptr;
    if (mSourceNotifier != nullptr) {
        for (qel_FourCC code : {kNotifyPlottedFormulasChanged, kNotifyPlottedValuesChanged, kNotifyNotifierDying})
            ListenTo(mSourceNotifier, code);
    }
}

void vl_CFittedLineExpression::ReceiveNotification(qel_CNotification& notification)
{
    // The null test matters when there is no notifier: a notification with a null sender would
    // otherwise count as a match.
    if (notification.GetSender() != mSourceNotifier || mSourceNotifier == nullptr)
        return;
    switch (notification.GetCode()) {
    case kNotifyNotifierDying:
        // Both pointers are dropped together, since neither is owned; later queries take the path
        // for no source. The other codes ask for an update, this one does not.
        mSource = nullptr;
        mSourceNotifier = nullptr;
        break;
    case kNotifyPlottedFormulasChanged:
        // The selection is fetched first, so a receiver of the update request already sees the
        // source's current state.
        EchoSelection();
        Notify(kNotifyExpressionsNeedUpdate);
        break;
    case kNotifyPlottedValuesChanged:
        Notify(kNotifyExpressionsNeedUpdate);
        break;
    default:
        break;
    }
}

uint16_t vl_CFittedLineExpression::GetUnitID(int32_t role) const
{
    return mSource != nullptr ? mSource->GetAxisUnit(role) : 0;
}

void vl_CFittedLineExpression::GetAxisNames(qel_CString& x, qel_CString& y) const
{
    if (mSource != nullptr)
        mSource->GetLineAttributeNames(mLine, x, y);
}

double vl_CFittedLineExpression::GetSumOfSquares() const
{
    if (mSource == nullptr)
        return kNaN;
    double slope = kNaN;
    double intercept = kNaN;
    // GetLine fills in the line that the subclass stands for, so the sum is taken for that fit.
    // The NaN starting values remain if it sets nothing.
    GetLine(slope, intercept);
    return mSource->GetSumOfSquaredResiduals(mLine, slope, intercept);
}

bool vl_CFittedLineExpression::ShowsSquares() const
{
    return mSource != nullptr && mSource->AreSquaresShown();
}

int32_t vl_CFittedLineExpression::GetLineCount() const
{
    return mSource != nullptr ? mSource->GetLineCount() : 0;
}

void vl_CFittedLineExpression::WriteLayer(qel_CWriteStream& stream) const
{
    // The index is the whole of this layer. The source is not stored and has to be given through
    // SetSource after reading.
    stream.WriteUInt32(static_cast<uint32_t>(mLine));
}

void vl_CFittedLineExpression::ReadLayer(qel_CReadStream& stream)
{
    mLine = static_cast<int32_t>(stream.ReadUInt32());
}

// ---- least squares

std::unique_ptr<vl_CExpression> vl_CLeastSquaresExpression::Create(const void* /*context*/)
{
    return std::make_unique<vl_CLeastSquaresExpression>();
}

void vl_CLeastSquaresExpression::SetSelected(bool selected)
{
    // The source is told first, so it has the new state by the time the base sends the selection
    // code. This also covers deselection by the expression list, which calls this override.
    if (GetSource() != nullptr)
        GetSource()->SetLeastSquaresLineSelected(GetLineIndex(), selected);
    vl_CFittedLineExpression::SetSelected(selected);
}

void vl_CLeastSquaresExpression::EchoSelection()
{
    // The qualified call skips this class's own SetSelected, which would write the state straight
    // back to the source. An unchanged state sends nothing.
    if (GetSource() != nullptr)
        vl_CFittedLineExpression::SetSelected(GetSource()->IsLeastSquaresLineSelected(GetLineIndex()));
}

bool vl_CLeastSquaresExpression::IsShown() const
{
    return GetSource() != nullptr && GetSource()->IsLeastSquaresShown();
}

void vl_CLeastSquaresExpression::GetLine(double& slope, double& intercept) const
{
    // NaN is stored first, so the caller gets defined values even without a source.
    slope = kNaN;
    intercept = kNaN;
    if (GetSource() != nullptr)
        GetSource()->GetLeastSquaresLine(GetLineIndex(), slope, intercept);
}

bool vl_CLeastSquaresExpression::IsInterceptLocked() const
{
    return GetSource() != nullptr && GetSource()->IsLeastSquaresThroughOrigin();
}

double vl_CLeastSquaresExpression::GetRSquared() const
{
    return GetSource() != nullptr ? GetSource()->GetRSquared(GetLineIndex()) : kNaN;
}

// ---- median-median

std::unique_ptr<vl_CExpression> vl_CMedianMedianExpression::Create(const void* /*context*/)
{
    return std::make_unique<vl_CMedianMedianExpression>();
}

void vl_CMedianMedianExpression::SetSelected(bool selected)
{
    // Same order as for the least-squares line, but through the source's separate median-median
    // selection, so the two fits of one line index are selected independently.
    if (GetSource() != nullptr)
        GetSource()->SetMedianMedianLineSelected(GetLineIndex(), selected);
    vl_CFittedLineExpression::SetSelected(selected);
}

void vl_CMedianMedianExpression::EchoSelection()
{
    // Calls the base version to read from the source without writing back to it.
    if (GetSource() != nullptr)
        vl_CFittedLineExpression::SetSelected(GetSource()->IsMedianMedianLineSelected(GetLineIndex()));
}

bool vl_CMedianMedianExpression::IsShown() const
{
    return GetSource() != nullptr && GetSource()->IsMedianMedianShown();
}

void vl_CMedianMedianExpression::GetLine(double& slope, double& intercept) const
{
    slope = kNaN;
    intercept = kNaN;
    if (GetSource() != nullptr)
        GetSource()->GetMedianMedianLine(GetLineIndex(), slope, intercept);
}
