/*
 * Keeps a filter bar along the bottom of a frame in step with a case filter. CreateSubviews asks
 * the installed vl_MFilterBars service for the bar, and InstallHandlers, which has to come after
 * it to find the bar, connects the bar's handlers and subscribes to the filter. From then on the
 * filter's notifications show, hide or refresh the bar and end in RelayoutForFilter. The service
 * pointer is shared by all frames, while the bar belongs to one.
 */
#include "vl_CFilteredFrame.h"

#include "qel_LStreamableClass.h"
#include "qel_CView.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CEngineComponent.h"

namespace {
// Stands in when no service is installed. Its null bar leaves mBar null, and the frame code tests
// mBar before it uses the bar.
class CNoFilterBars : public vl_MFilterBars {
public:
    qel_CView* MakeFilterBar(vl_CFilteredFrame&, const qel_CRect&, vl_CCaseDataFilter*) override { return nullptr; }
    void RefreshFilterBar(qel_CView&, vl_CCaseDataFilter*) override {}
    void InstallFilterHandlers(vl_CFilteredFrame&, qel_CView&, vl_CCaseDataFilter*, qel_MCommandOwner*) override {}
};

vl_MFilterBars* gFilterBars = nullptr;
}  // namespace

vl_MFilterBars& vl_MFilterBars::Get()
{
    static CNoFilterBars none;
    return gFilterBars != nullptr ? *gFilterBars : none;
}

vl_MFilterBars* vl_MFilterBars::Install(vl_MFilterBars* service)
{
    vl_MFilterBars* previous = gFilterBars;
    gFilterBars = service;
    // Handing back the replaced service lets a caller put it back later with a second Install.
    return previous;
}

vl_CFilteredFrame::vl_CFilteredFrame(qel_CHostWindow* window) : vl_CComponentFrame(window) {}

vl_CFilteredFrame::vl_CFilteredFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds)
    : vl_CComponentFrame(component, window, bounds)
{
}

vl_CFilteredFrame::~vl_CFilteredFrame() = default;

const qel_MStreamable::CClassNode& vl_CFilteredFrame::ClassNode()
{
    return qel_LStreamableClass<vl_CFilteredFrame, vl_CComponentFrame>::Instance();
}

bool vl_CFilteredFrame::IsFilterOn() const
{
    // The on flag comes from GetFilterState, while the formula and the notifications come from
    // GetFilter; a null state counts as off.
    const vl_CCaseDataFilter* filter = GetFilterState();
    return filter != nullptr && filter->IsFilterOn();
}

double vl_CFilteredFrame::GetFilterBarHeight() const
{
    // This follows the filter's flag, not the bar's visibility, so a collapsed frame with its
    // filter on still answers the bar's height.
    return mBar != nullptr && IsFilterOn() ? mBar->GetSize().y : 0;
}

void vl_CFilteredFrame::CreateSubviews()
{
    vl_CComponentFrame::CreateSubviews();
    // A repeated call keeps the bar already made instead of adding a second one.
    if (mBar != nullptr)
        return;
    const qel_CPoint size = GetSize();
    // In a frame 200 high the strip runs from 180 to 200; with the filter off it is moved to 200
    // to 220.
    qel_CRect rect(0, size.y - kBarHeight, size.x, size.y);
    const bool on = IsFilterOn();
    // A bar that is not shown waits below the frame, out of the way of hit tests.
    if (!on)
        rect.Offset(0, kBarHeight);
    mBar = vl_MFilterBars::Get().MakeFilterBar(*this, rect, GetFilter());
    if (mBar == nullptr)
        return;
    mBar->SetShown(on);
    mBar->SetBinding(kBindLeft | kBindRight | kBindBottom | kBindFixedHeight);
}

void vl_CFilteredFrame::InstallHandlers()
{
    vl_CComponentFrame::InstallHandlers();
    vl_CCaseDataFilter* filter = GetFilter();
    if (mBar != nullptr)
        vl_MFilterBars::Get().InstallFilterHandlers(*this, *mBar, filter, GetEngineComponent());
    // A frame may listen to its filter for other codes already (the collection frame
    // does for its end), so the filter codes are asked for once per filter, by name.
    if (filter != nullptr && filter != mFilterHeard) {
        mFilterHeard = filter;
        ListenTo(filter, kNotifyFilterAdded);
        ListenTo(filter, kNotifyFilterRemoved);
        ListenTo(filter, kNotifyFilterChanged);
    }
}

void vl_CFilteredFrame::ShowFilterBar(bool shown)
{
    if (mBar != nullptr) {
        const qel_CPoint size = GetSize();
        const double height = mBar->GetSize().y;
        // The bar is placed even when it is being hidden, which also brings up one that was
        // created below the frame.
        mBar->SetFrame(qel_CRect(0, size.y - height, size.x, size.y));
        // A collapsed frame shows its collapsed view alone; expanding brings the bar back.
        mBar->SetShown(shown && !IsCollapsedFlagSet());
    }
    RelayoutForFilter();
}

void vl_CFilteredFrame::ExpandSubviews(const qel_CPoint& size)
{
    // The base goes first so that hiding the bar has the last word over whatever the base shows.
    vl_CComponentFrame::ExpandSubviews(size);
    if (mBar != nullptr && !IsFilterOn())
        mBar->SetShown(false);
}

void vl_CFilteredFrame::ReceiveNotification(qel_CNotification& notification)
{
    switch (notification.GetCode()) {
    case kNotifyFilterAdded:
        ShowFilterBar(true);
        break;
    case kNotifyFilterRemoved:
        ShowFilterBar(false);
        break;
    case kNotifyFilterChanged:
        if (mBar != nullptr)
            vl_MFilterBars::Get().RefreshFilterBar(*mBar, GetFilter());
        RelayoutForFilter();
        break;
    default:
        break;
    }
}
