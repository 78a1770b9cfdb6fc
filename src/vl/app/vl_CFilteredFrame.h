// vl_CFilteredFrame: the frame of a component whose cases pass a filter, with the filter
// bar along its bottom edge while the filter is on.
#pragma once

#include "qel_MNotifier.h"
#include "vl_CComponentFrame.h"

#include <memory>

class qel_CView;
class vl_CCaseDataFilter;
class vl_CFilteredFrame;

// The bars that show and edit a filter's formula, and their handlers: the formula
// editor's layer installs the service (qel_UServices.h); without one a frame has no bar.
class vl_MFilterBars {
public:
    virtual ~vl_MFilterBars() = default;

    // A one-line formula bar of the filter's formula in the frame at the rectangle (view
    // id 'FBVw', formula kind 7171, placeholder "<new filter>"), owned by the view tree; or
    // null.
    virtual qel_CView* MakeFilterBar(vl_CFilteredFrame& frame, const qel_CRect& rect, vl_CCaseDataFilter* filter) = 0;
    // The bar takes the filter's current formula and lays itself out again.
    virtual void RefreshFilterBar(qel_CView& bar, vl_CCaseDataFilter* filter) = 0;
    // The edit-filter handler on the bar, then the toggle-filter handler on the frame.
    virtual void InstallFilterHandlers(vl_CFilteredFrame& frame, qel_CView& bar, vl_CCaseDataFilter* filter,
                                       qel_MCommandOwner* commandOwner) = 0;

    // The installed service; without one, a service that makes no bar.
    static vl_MFilterBars& Get();
    // Installs the service (borrowed; null: none) and answers the one it replaces (null
    // when none was installed).
    static vl_MFilterBars* Install(vl_MFilterBars* service);
};

// The base of the collection, graph, case-table, summary-table and test frames. Layer
// 'FltF' is empty. The bar's visibility is the on flag of GetFilterState's filter: the
// bar is made in the bottom strip of the frame (its rectangle moved below the frame while
// the filter is off), full width, kBarHeight high, following the frame's left, right and
// bottom edges. The frame listens to GetFilter's filter: 'Cfad' shows the bar, 'Cfrm'
// hides it, 'Cfch' refreshes it, each followed by RelayoutForFilter, where the concrete
// frame lays its other subviews out around the bar. Expanding a collapsed frame shows
// the bar again only while the filter is on. Main thread only.
class vl_CFilteredFrame : public vl_CComponentFrame, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("FltF");
    static constexpr double kBarHeight = 20;

    explicit vl_CFilteredFrame(qel_CHostWindow* window);
    vl_CFilteredFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds);
    ~vl_CFilteredFrame() override;

    static const qel_MStreamable::CClassNode& ClassNode();
    const qel_MStreamable::CClassNode& GetFrameClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    void InstallHandlers() override;
    void CreateSubviews() override;
    void ExpandSubviews(const qel_CPoint& size) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // The component's case filter; null when it has none.
    virtual vl_CCaseDataFilter* GetFilter() const = 0;
    // The filter whose on flag says whether the bar is shown.
    virtual vl_CCaseDataFilter* GetFilterState() const = 0;
    // Lays the other subviews out around the bar.
    virtual void RelayoutForFilter() = 0;

    // Places the bar in the bottom strip at its height, shows or hides it (a collapsed
    // frame keeps it hidden), then RelayoutForFilter. Without a bar only the relayout.
    void ShowFilterBar(bool shown);
    // The bar's height while the filter is on, else 0.
    double GetFilterBarHeight() const;
    qel_CView* GetFilterBar() const { return mBar; }

private:
    bool IsFilterOn() const;

    qel_CView* mBar = nullptr;
    // The filter the frame hears 'Cfad', 'Cfrm' and 'Cfch' from; only compared.
    const vl_CCaseDataFilter* mFilterHeard = nullptr;
};
