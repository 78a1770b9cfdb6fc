/*
 * Exchanges the format and bounds held in the command with those of the numeric axis, so that
 * running the same code again puts the earlier state back.
 */
#include "vl_CChangeAxisCmd.h"

#include "qel_CUndoAction.h"
#include "vl_CCellLinearAxis.h"
#include "vl_MAxisOwner.h"

#include <utility>

vl_CChangeAxisCmd::vl_CChangeAxisCmd(qel_MCommandOwner* target, vl_MAxisOwner& owner, int32_t axisIndex,
                                     int32_t format, double lower, double upper)
    : qel_CCommand(target, kUndoSingleAction, true, true),
      mOwner(owner),
      mAxisIndex(axisIndex),
      mFormat(format),
      mLower(lower),
      mUpper(upper)
{
}

void vl_CChangeAxisCmd::DoIt()
{
    auto* axis = dynamic_cast<vl_CCellLinearAxis*>(mOwner.GetAxis(mAxisIndex));
    if (axis == nullptr)
        return;
    // Read before the first setter runs, since the setters overwrite them.
    const int32_t format = axis->GetFormat();
    const double lower = axis->GetLowerBound();
    const double upper = axis->GetUpperBound();
    axis->SetFormat(mFormat);
    // Bounds that would cross on the way are set in the order that keeps them apart.
    if (mLower >= upper) {
        // From 0..10 to 20..30 the new lower bound 20 lies past the old upper bound 10, so the
        // upper bound moves to 30 first.
        axis->SetUpperBound(mUpper);
        axis->SetLowerBound(mLower);
    } else {
        // From 20..30 to 0..10 the lower bound can drop to 0 first.
        axis->SetLowerBound(mLower);
        axis->SetUpperBound(mUpper);
    }
    mFormat = format;
    mLower = lower;
    mUpper = upper;
}
