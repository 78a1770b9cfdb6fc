// vl_CCollectionFilterBars: the filter bars of the engine's filtered frames and the filter
// items on them: the formula bar, its edit-filter handler and the toggle item.
#pragma once

#include "vl_CFilteredFrame.h"

// The collection layer's vl_MFilterBars. The bar is a vl_CFormulaBarView of the filter's
// formula that opens the formula editor on a double click (command 7171), with the
// placeholder "<new filter>". The edit-filter handler (vl_CEditFilterHandler) goes on the
// bar, the toggle handler (vl_CToggleFilterHandler, "Add Filter" / "Remove Filter") on the
// frame; the commands they make find the frame and its bar again by reference, so that
// undoing them after the frame has gone (or was made anew) is safe. Install() puts the
// program-wide instance in place at start-up. Main thread.
class vl_CCollectionFilterBars : public vl_MFilterBars {
public:
    qel_CView* MakeFilterBar(vl_CFilteredFrame& frame, const qel_CRect& rect, vl_CCaseDataFilter* filter) override;
    // Shows the filter's formula (none: an empty one) and fits the bar's height to it.
    void RefreshFilterBar(qel_CView& bar, vl_CCaseDataFilter* filter) override;
    // Nothing without a filter or for a bar of another kind.
    void InstallFilterHandlers(vl_CFilteredFrame& frame, qel_CView& bar, vl_CCaseDataFilter* filter,
                               qel_MCommandOwner* commandOwner) override;

    static void Install();
};
