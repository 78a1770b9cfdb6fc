// vl_CLegendView: the base of a graph's legends, which measure the room they need once and
// keep it; and vl_CLegendWrapperView, the place under the plots that holds the legend and
// takes the legend attribute when one is dropped there.
#pragma once

#include "qel_MNotifier.h"
#include "vl_CGraphDroppableView.h"

// The content size (the preferred size of the view) is computed on first request and kept
// until InvalidateContentSize, which also tells the super view. Main thread.
class vl_CLegendView : public qel_CSuperView, public qel_MReceiver {
public:
    vl_CLegendView(qel_CSuperView* superView, const qel_CRect& frame);

    // The width and height the legend needs, in pixels.
    virtual qel_CPoint ComputeContentSize() = 0;
    // A legend without content is hidden by the graph's layout view.
    virtual bool HasContent() { return true; }

    // The cached size, computed when not valid.
    qel_CPoint GetContentSize();
    // Drops the cache and tells the super view that the size may have changed.
    void InvalidateContentSize();
    bool IsContentSizeValid() const { return mContentSizeValid; }
    // The default text style may have changed.
    void PreferencesChanged() override;
    void InstallHandlers() override;
    void ReceiveNotification(qel_CNotification&) override {}

private:
    bool mContentSizeValid = false;
};

// Holds at most one legend view, sized to the wrapper; its own preferred size is the
// legend's content size (0 x 0 without a shown legend), which the graph's layout view
// gives it as height. A drop on it sets the legend attribute (placement 2).
class vl_CLegendWrapperView : public vl_CGraphDroppableView {
public:
    vl_CLegendWrapperView(qel_CSuperView* superView, const qel_CRect& frame);

    int32_t GetPlacement() const override { return 2; }
    void AddSubview(qel_CView* view) override;
    void DeleteAllSubviews() override;
    void OnSubviewPreferredSizeChanged(qel_CView* view) override;
    void OnSubviewShownChanged(qel_CView* view) override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    // The wrapper's preferred size becomes the shown legend's content size, else 0 x 0.
    virtual void FitToLegend();
    vl_CLegendView* GetLegend() const;
};
