/*
 * Presents one line of a quantile plot as an expression that holds only a source pointer and a
 * line index. Names and numbers are fetched from the source on each request, so nothing here goes
 * stale when the data changes. SetSource moves the subscriptions, and ReceiveNotification passes
 * changes on under the same code.
 */
#include "vl_CQuantileLineExpression.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CPlot.h"
#include "vl_MQuantileLineSource.h"

#include <limits>

vl_CQuantileLineExpression::vl_CQuantileLineExpression(vl_MQuantileLineSource* source, int32_t line) : mLine(line)
{
    SetSource(source);
}

vl_CQuantileLineExpression::~vl_CQuantileLineExpression() = default;

std::unique_ptr<vl_CExpression> vl_CQuantileLineExpression::Create(const void* /*context*/)
{
    return std::make_unique<vl_CQuantileLineExpression>();
}

void vl_CQuantileLineExpression::SetSource(vl_MQuantileLineSource* source)
{
    if (source == mSource)
        return;
    if (mSourceNotifier != nullptr)
        StopListening(mSourceNotifier);
    mSource = source;
    // The source names its own notifier, which may be a different object; it is kept because later
    // messages are recognised by it.
    mSourceNotifier = source != nullptr ? source->GetLineNotifier() : nullptr;
    if (mSourceNotifier != nullptr) {
        for (qel_FourCC code : {kNotifyPlottedFormulasChanged, kNotifyPlottedValuesChanged, kNotifyNotifierDying})
            ListenTo(mSourceNotifier, code);
    }
}

void vl_CQuantileLineExpression::ReceiveNotification(qel_CNotification& notification)
{
    if (mSourceNotifier == nullptr || notification.GetSender() != mSourceNotifier)
        return;
    const qel_FourCC code = notification.GetCode();
    if (code == kNotifyNotifierDying) {
        // Both pointers go, so a later SetSource does not call StopListening on a destroyed
        // notifier.
        mSource = nullptr;
        mSourceNotifier = nullptr;
    } else if (code == kNotifyPlottedFormulasChanged || code == kNotifyPlottedValuesChanged) {
        Notify(code);
    }
}

void vl_CQuantileLineExpression::GetAxisNames(qel_CString& x, qel_CString& y) const
{
    if (mSource == nullptr)
        return;
    mSource->GetQuantileLineLabel(0, mLine, x);
    mSource->GetQuantileLineLabel(1, mLine, y);
}

void vl_CQuantileLineExpression::GetLine(double& mean, double& standardDeviation) const
{
    mean = standardDeviation = std::numeric_limits<double>::quiet_NaN();
    if (mSource != nullptr)
        mSource->GetQuantileLineParameters(mLine, mean, standardDeviation);
}

void vl_CQuantileLineExpression::WriteLayer(qel_CWriteStream& stream) const
{
    // The index -1 is written as 4294967295 and turns back into -1 when ReadLayer casts it.
    stream.WriteUInt32(static_cast<uint32_t>(mLine));
}

void vl_CQuantileLineExpression::ReadLayer(qel_CReadStream& stream)
{
    mLine = static_cast<int32_t>(stream.ReadUInt32());
}
