/*
 * Ties an expression of the graph to one line of a plot by the line's id, and asks the owner for
 * that line at each use. The line pointer kept beside it serves to recognise the line's messages
 * and to stop listening to it. SetSource sets owner, id and subscriptions together. Changes then
 * arrive in ReceiveNotification, which takes over the selected state and passes the news on as
 * 'MLCh'.
 */
#include "vl_CMovableLineExpression.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CMovableLine.h"
#include "vl_CPlot.h"

#include <limits>

vl_CMovableLineExpression::vl_CMovableLineExpression() = default;

vl_CMovableLineExpression::vl_CMovableLineExpression(vl_MMovableLineOwner* owner, vl_CMovableLine* line)
{
    SetSource(owner, line);
}

vl_CMovableLineExpression::~vl_CMovableLineExpression() = default;

std::unique_ptr<vl_CExpression> vl_CMovableLineExpression::Create(const void* /*context*/)
{
    return std::make_unique<vl_CMovableLineExpression>();
}

void vl_CMovableLineExpression::SetSource(vl_MMovableLineOwner* owner, vl_CMovableLine* line)
{
    if (owner == mOwner)
        return;
    // Both old senders are dropped before the pointers to them are overwritten, as StopListening
    // needs those pointers.
    if (mOwnerNotifier != nullptr)
        StopListening(mOwnerNotifier);
    if (mLineNotifier != nullptr)
        StopListening(mLineNotifier);
    mOwner = owner;
    mOwnerNotifier = owner != nullptr ? owner->GetOwnerNotifier() : nullptr;
    mLineNotifier = line;
    mLineID = line != nullptr ? line->GetID() : -1;
    if (line != nullptr) {
        ListenTo(line, kNotifyMovableLineChanged);
        ListenTo(line, kNotifyNotifierDying);
    }
    if (mOwnerNotifier != nullptr) {
        for (qel_FourCC code : {kNotifyPlottedFormulasChanged, kNotifyPlottedValuesChanged, kNotifyNotifierDying})
            ListenTo(mOwnerNotifier, code);
    }
}

void vl_CMovableLineExpression::SetSelected(bool selected)
{
    // The line changes before the base state does, so the 'MLCh' it sends comes back through
    // ReceiveNotification while this call is still running.
    if (mOwner != nullptr) {
        if (vl_CMovableLine* line = mOwner->FindLine(mLineID))
            line->SetSelected(selected);
    }
    vl_CExpression::SetSelected(selected);
}

void vl_CMovableLineExpression::ReceiveNotification(qel_CNotification& notification)
{
    const qel_MNotifier* sender = notification.GetSender();
    if (sender == nullptr || (sender != mOwnerNotifier && sender != mLineNotifier))
        return;
    const qel_FourCC code = notification.GetCode();
    if (code == kNotifyNotifierDying) {
        if (sender == mOwnerNotifier) {
            mOwner = nullptr;
            mOwnerNotifier = nullptr;
        }
        // Cleared for either sender, since a dying owner takes its lines with it. When only the
        // line dies, the owner stays attached and GetLine answers NaN once the id is gone.
        mLineNotifier = nullptr;
        return;
    }
    if (code != kNotifyMovableLineChanged && code != kNotifyPlottedFormulasChanged &&
        code != kNotifyPlottedValuesChanged)
        return;
    const vl_CMovableLine* line = mOwner != nullptr ? mOwner->FindLine(mLineID) : nullptr;
    // This does not loop: SetSelected hands the line the state it already has, and the line sends
    // nothing for an unchanged state.
    if (line != nullptr)
        SetSelected(line->IsSelected());
    Notify(kNotifyMovableLineChanged);
}

uint16_t vl_CMovableLineExpression::GetUnitID(int32_t role) const
{
    return mOwner != nullptr ? mOwner->GetUnitID(role) : 0;
}

void vl_CMovableLineExpression::GetAxisNames(qel_CString& x, qel_CString& y) const
{
    // Without an owner both strings keep what the caller put in them.
    if (mOwner == nullptr)
        return;
    mOwner->GetAxisAttributeName(0, x);
    mOwner->GetAxisAttributeName(1, y);
}

void vl_CMovableLineExpression::GetLine(double& slope, double& intercept) const
{
    slope = intercept = std::numeric_limits<double>::quiet_NaN();
    if (mOwner != nullptr)
        mOwner->GetLineParams(mLineID, slope, intercept);
}

double vl_CMovableLineExpression::GetSumOfSquares() const
{
    if (mOwner == nullptr)
        return std::numeric_limits<double>::quiet_NaN();
    double slope = 0, intercept = 0;
    // When the id has no line, GetLine gives NaN for both and the owner is asked with those.
    GetLine(slope, intercept);
    return mOwner->GetSumOfSquares(slope, intercept);
}

bool vl_CMovableLineExpression::ShowsSquares() const
{
    return mOwner != nullptr && mOwner->ShowsSquares();
}

void vl_CMovableLineExpression::WriteLayer(qel_CWriteStream& stream) const
{
    // The id -1 of an unattached expression is stored as 4294967295 and becomes -1 again in
    // ReadLayer.
    stream.WriteUInt32(static_cast<uint32_t>(mLineID));
}

void vl_CMovableLineExpression::ReadLayer(qel_CReadStream& stream)
{
    mLineID = static_cast<int32_t>(stream.ReadUInt32());
}
