// vl_CCollapsedView: what an engine frame shows while it is collapsed: the icon of its
// thing with the name of its data source under it, sized to fit both.
#pragma once

#include "qel_CCollapsedView.h"
#include "qel_MNotifier.h"

#include <cstdint>

class vl_CComponent;
class vl_CDataSourceView;
class vl_CThingAppearanceView;

// Fills its bounds with white. Its subviews (owned by the view tree): the appearance view
// of the icon id given ('thga') above the data-source view of the holder ('dsrc', centred
// text), which spans the full width at the bottom with its preferred height. The
// preferred size is the wider of the 34-pixel icon area and the source's text, and their
// heights added; whenever the source's text changes ('DVch') a visible collapsed view
// resizes its frame to it through the container interface. The holder is not owned.
// Main thread only.
class vl_CCollapsedView : public qel_CCollapsedView, public qel_MReceiver {
public:
    static constexpr double kIconArea = 34;

    vl_CCollapsedView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, int32_t appearanceKind,
                      vl_CComponent* holder);
    ~vl_CCollapsedView() override;

    qel_CPoint GetPreferredSize() const override;
    // The preferred size: the frame collapses to it.
    qel_CPoint GetCollapsedSize() const override { return GetPreferredSize(); }
    // Resizes the frame to the preferred size while visible, then lays the subviews out.
    void Refit();

    vl_CThingAppearanceView* GetAppearanceView() const { return mAppearance; }
    vl_CDataSourceView* GetDataSourceView() const { return mDataSource; }

    void Draw(qel_CCanvas& canvas) override;
    void CreateSubviews() override;
    void SetSize(const qel_CPoint& size) override;
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    void LayoutSubviews();

    vl_CThingAppearanceView* mAppearance = nullptr;
    vl_CDataSourceView* mDataSource = nullptr;
    int32_t mAppearanceKind;
    vl_CComponent* mHolder;
};
