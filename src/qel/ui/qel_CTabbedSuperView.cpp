#include "qel_CTabbedSuperView.h"

#include "qel_CGraphicsContext.h"
#include "qel_CPen.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CTabView.h"
#include "qel_StandardColors.h"

#include <algorithm>

namespace {

constexpr uint32_t kViewChanged = qel_FourChar("VwCh");
constexpr double kStripHeightAt11 = 20.0;

qel_CPenColors SchemePen(size_t entry)
{
    qel_CPenColors pen;
    InitPenColors(pen, GetColorScheme().GetEntry(entry), WhiteColor, kTransferCopy);
    return pen;
}

} // namespace

qel_CTabbedSuperView::qel_CTabbedSuperView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId)
    : qel_CSuperView(superView, frame, viewId)
{
}

qel_CTabbedSuperView::~qel_CTabbedSuperView() = default;

int32_t qel_CTabbedSuperView::GetTabCount() const { return mTabControl == nullptr ? 0 : mTabControl->CountTabs(); }

int32_t qel_CTabbedSuperView::GetCurrentTab() const
{
    return mTabControl == nullptr ? -1 : mTabControl->GetSelectedIndex();
}

qel_CView* qel_CTabbedSuperView::GetCurrentPanelView() const { return GetPanelView(GetCurrentTab()); }

qel_CView* qel_CTabbedSuperView::GetPanelView(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(mPanels.size()))
        return nullptr;
    return mPanels[static_cast<size_t>(index)];
}

double qel_CTabbedSuperView::GetStripHeight() { return kStripHeightAt11 * GetStandardFonts().GetScaleFactor(); }

qel_CRect qel_CTabbedSuperView::GetPanelRect() const
{
    const qel_CRect bounds = GetLocalBounds();
    const double top = mTabControl == nullptr ? bounds.top : mTabControl->GetFrameInSuper().bottom;
    return qel_CRect(bounds.left, top, bounds.right, bounds.bottom);
}

void qel_CTabbedSuperView::CreateSubviews()
{
    // Hidden while the panels are made, so that none of them draws before the current one
    // is chosen (InstallHandlers shows the view again).
    SetShown(false);
    const qel_CPoint size = GetSize();
    mTabControl = CreateTabControl(qel_CRect(0, 0, size.x, GetStripHeight()));
    if (mTabControl != nullptr)
        ListenTo(mTabControl, kViewChanged);
    CreatePanelViews();
}

void qel_CTabbedSuperView::CreatePanelViews()
{
    const qel_CRect panel = GetPanelRect();
    for (int32_t i = 0; i < GetTabCount(); ++i)
        mPanels.push_back(CreatePanelView(i, panel));
}

qel_CView* qel_CTabbedSuperView::CreatePanelView(int32_t, const qel_CRect&) { return nullptr; }

void qel_CTabbedSuperView::InstallHandlers()
{
    SelectTab(GetCurrentTab());
    SetShown(true);
}

void qel_CTabbedSuperView::SelectTab(int32_t index)
{
    if (index == -1)
        return;
    const int32_t count = GetTabCount();
    if (mTabControl != nullptr)
        mTabControl->SelectTab(index);
    const int32_t shown = std::min(index, count - 1);
    Invalidate();
    if (count == 0)
        return;
    for (int32_t i = 0; i < static_cast<int32_t>(mPanels.size()); ++i) {
        if (qel_CView* panel = mPanels[static_cast<size_t>(i)])
            panel->SetShown(i == shown);
    }
    if (qel_CView* panel = GetPanelView(shown))
        panel->BecomeTarget(false);
}

void qel_CTabbedSuperView::RemovePanels()
{
    if (mTabControl != nullptr) {
        StopListening(mTabControl);
        delete mTabControl;
        mTabControl = nullptr;
    }
    for (qel_CView* panel : mPanels)
        delete panel;
    mPanels.clear();
    Invalidate();
}

void qel_CTabbedSuperView::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kViewChanged && mTabControl != nullptr && notification.GetSender() == mTabControl)
        SelectTab(mTabControl->GetSelectedIndex());
}

void qel_CTabbedSuperView::OnPreferencesChanged()
{
    if (mTabControl != nullptr)
        mTabControl->SetSize(qel_CPoint(GetSize().x, GetStripHeight()));
    const qel_CRect panel = GetPanelRect();
    for (qel_CView* view : mPanels) {
        if (view == nullptr)
            continue;
        view->SetLocation(qel_CPoint(panel.left, panel.top));
        view->SetSize(qel_CPoint(panel.GetWidth(), panel.GetHeight()));
    }
    Invalidate();
}

void qel_CTabbedSuperView::Draw(qel_CCanvas& canvas)
{
    qel_CGraphicsContext context(canvas);
    const qel_CRect bounds = GetLocalBounds();
    context.DrawRect(bounds, 2, SchemePen(1));
    if (mTabControl == nullptr)
        return;
    const qel_CRect strip = mTabControl->GetFrameInSuper();
    const qel_CPenColors light = SchemePen(12);
    const qel_CPenColors dark = SchemePen(11);
    context.DrawLine(qel_CPoint(strip.left, strip.bottom), qel_CPoint(strip.left, bounds.bottom), 1, light);
    context.DrawLine(qel_CPoint(strip.left, bounds.bottom - 1), qel_CPoint(strip.right, bounds.bottom - 1), 1, dark);
    context.DrawLine(qel_CPoint(strip.right - 1, strip.bottom - 1), qel_CPoint(strip.right - 1, bounds.bottom - 1), 1,
                     dark);
}
