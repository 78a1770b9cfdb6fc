/*
 * Applies a set of number formats to a plot and puts the earlier ones back on undo, using copies
 * of both taken at construction.
 */
#include "vl_CChangeGraphFormatCmd.h"

#include "qel_CUndoAction.h"
#include "vl_CPlot.h"

vl_CChangeGraphFormatCmd::vl_CChangeGraphFormatCmd(qel_MCommandOwner* target, vl_CPlot& plot,
                                                   const qel_CPropertyList& formats, int32_t item)
    : qel_CCommand(target, kUndoSingleAction, true, true), mPlot(plot), mItem(item)
{
    SetUndoRedoNames(kTextList, kUndoItem, kRedoItem);
    mNew.Assign(formats);
    // The old formats must be copied here, before DoIt overwrites them in the plot. The plot may
    // have none to give, hence the null test.
    const qel_CPropertyList* now =
        mItem == kWhole ? mPlot.GetExpressionListProperties() : mPlot.GetExpressionProperties(mItem);
    if (now != nullptr)
        mOld.Assign(*now);
}

void vl_CChangeGraphFormatCmd::Apply(const qel_CPropertyList& formats)
{
    if (mItem == kWhole)
        mPlot.SetExpressionListProperties(formats);
    else
        mPlot.SetExpressionProperties(mItem, formats);
}
