/*
 * Holds a stack of component frames inside a rectangle of a window's canvas, and draws, hit-tests,
 * scrolls and sends events to them. mFrames owns its frames through plain pointers and runs from
 * back to front: drawing goes forward, hit tests go backward, so the frame drawn last is found
 * first. mBounds and the frames' places are in canvas coordinates, while points and rectangles
 * passed to FindFrameAt and the invalidating methods count from the container's top left corner.
 * The single-frame container fits one frame to the bounds, and the frame reference finds a frame
 * through its component, not a pointer.
 */
#include "bdl_CFrameContainer.h"

#include "bdl_CContainerInterface.h"
#include "bdl_CFrameArchiver.h"
#include "bdl_CComponentFrame.h"

#include "qel_CCanvas.h"
#include "qel_CEventDispatcher.h"
#include "qel_CGraphicsContext.h"
#include "qel_CHostWindow.h"
#include "qel_CPen.h"
#include "qel_CRegion.h"
#include "qel_CStdColors.h"
#include "qel_StandardColors.h"
#include "qel_CSystemEvent.h"

#include <algorithm>

bdl_CFrameContainer::bdl_CFrameContainer(qel_CHostWindow* window, const qel_CRect& bounds, int32_t mode)
    : mWindow(window), mBounds(bounds), mMode(mode)
{
}

bdl_CFrameContainer::~bdl_CFrameContainer()
{
    RemoveAllFrames();
    // Taken off the end one by one, so the attachment adopted last goes first; the vector's own
    // destructor promises no order.
    while (!mAttachments.empty())
        mAttachments.pop_back();
}

bdl_CComponentFrame* bdl_CFrameContainer::FindFrameAtWindowPoint(const qel_CPoint& point)
{
    return FindFrameAt(qel_CPoint(point.x - mBounds.left, point.y - mBounds.top));
}

void bdl_CFrameContainer::Activate()
{
    ActivateTarget();
    for (const auto& attachment : mAttachments)
        attachment->Activate();
}

void bdl_CFrameContainer::Deactivate()
{
    DeactivateTarget();
    for (const auto& attachment : mAttachments)
        attachment->Deactivate();
}

void bdl_CFrameContainer::ShowFrame(bdl_CComponentFrame* frame, bool show)
{
    if (frame != nullptr)
        frame->SetShown(show);
}

void bdl_CFrameContainer::ActivateTarget()
{
    if (mTarget != nullptr && !mTarget->IsFrameActive())
        mTarget->Activate();
}

void bdl_CFrameContainer::DeactivateTarget()
{
    if (mTarget != nullptr && mTarget->IsFrameActive())
        mTarget->Deactivate();
}

bdl_CComponentFrame* bdl_CFrameContainer::FindFrameAt(const qel_CPoint& point)
{
    const qel_CPoint canvas(point.x + mBounds.left, point.y + mBounds.top);
    for (auto it = mFrames.rbegin(); it != mFrames.rend(); ++it)
        if ((*it)->IsVisibleInHierarchy() && (*it)->GetFrameInCanvas().Contains(canvas))
            return *it;
    return nullptr;
}

// A positive delta moves the frames left and up, so the offset goes negative: 30 from 0 gives -30,
// and a frame at 100 is asked to go to 70. KeepOnPage is not applied here.
void bdl_CFrameContainer::ScrollBy(const qel_CPoint& delta, bool redraw)
{
    mScrollOffset.x -= delta.x;
    mScrollOffset.y -= delta.y;
    const std::vector<bdl_CComponentFrame*> frames = mFrames;
    for (bdl_CComponentFrame* frame : frames) {
        const qel_CPoint location = frame->GetLocationInCanvas();
        MoveFrame(frame, qel_CPoint(location.x - delta.x, location.y - delta.y), redraw);
    }
}

qel_CPoint bdl_CFrameContainer::GetExtent() const
{
    // Starts at 1 by 1, so neither measure falls below 1 even with no frames. The union includes
    // 0: for mBounds at the origin, a frame from x 100 to 300 gives a width of 300, not 200.
    qel_CRect extent(0, 0, 1, 1);
    qel_CRect frames = GetFramesBounds(false);
    if (!frames.IsEmpty()) {
        frames.Offset(-mBounds.left, -mBounds.top);
        extent.Union(frames);
    }
    return qel_CPoint(extent.GetWidth(), extent.GetHeight());
}

bool bdl_CFrameContainer::DispatchToTarget(uint16_t kind, const qel_SEventRecord& record)
{
    return mTarget != nullptr && DispatchToFrame(kind, record, mTarget);
}

bool bdl_CFrameContainer::DispatchMouse(uint16_t kind, const qel_SEventRecord& record, const qel_CPoint& point)
{
    // The topmost visible frame under the point gets the event alone; when its dispatcher returns
    // false, the frames beneath are not tried. The point is in canvas coordinates, unlike
    // FindFrameAt's.
    for (auto it = mFrames.rbegin(); it != mFrames.rend(); ++it)
        if ((*it)->IsVisibleInHierarchy() && (*it)->GetFrameInCanvas().Contains(point))
            return DispatchToFrame(kind, record, *it);
    if (kind == kEventMouseDown)
        EndClickSeriesBesides(nullptr);
    return false;
}

bool bdl_CFrameContainer::DispatchToFrame(uint16_t kind, const qel_SEventRecord& record, bdl_CComponentFrame* frame)
{
    // Done before the dispatcher test, so a press on a frame without a dispatcher still ends the
    // series in the others, and clicks on different frames don't run on as one series.
    if (kind == kEventMouseDown)
        EndClickSeriesBesides(frame);
    if (frame == nullptr || frame->GetEventDispatcher() == nullptr)
        return false;
    return frame->GetEventDispatcher()->Dispatch(kind, record, mWindow, frame);
}

void bdl_CFrameContainer::EndClickSeriesBesides(const bdl_CComponentFrame* except)
{
    for (bdl_CComponentFrame* frame : mFrames)
        if (frame != except && frame->GetEventDispatcher() != nullptr)
            frame->GetEventDispatcher()->EndClickSeries();
}

void bdl_CFrameContainer::DispatchToAllFrames(uint16_t kind, const qel_SEventRecord& record)
{
    const std::vector<bdl_CComponentFrame*> frames = mFrames;
    // A handler may remove frames while the copy is walked, so ContainsFrame compares the pointer
    // with mFrames before it is followed.
    for (bdl_CComponentFrame* frame : frames)
        if (ContainsFrame(frame) && frame->IsVisibleInHierarchy() && frame->GetEventDispatcher() != nullptr)
            DispatchToFrame(kind, record, frame);
}

void bdl_CFrameContainer::InvalidateAll()
{
    InvalidateRect(qel_CRect(0, 0, mBounds.GetWidth(), mBounds.GetHeight()));
}

void bdl_CFrameContainer::InvalidateRect(const qel_CRect& rect)
{
    if (mWindow == nullptr)
        return;
    qel_CRect r = rect;
    // From container to canvas coordinates, then cut to the container: with the corner at (10,
    // 20), the rectangle (0, 0, 5, 5) becomes (10, 20, 15, 25).
    r.Offset(mBounds.left, mBounds.top);
    r.Intersect(mBounds);
    if (!r.IsEmpty())
        mWindow->InvalidateCanvasRect(r);
}

void bdl_CFrameContainer::InvalidateRegion(const qel_CRegion& region)
{
    if (mWindow == nullptr)
        return;
    qel_CRegion moved = region;
    moved.Offset(mBounds.TopLeft());
    moved.Intersect(qel_CRegion::FromRect(mBounds));
    for (const qel_CRegion::SBand& band : moved.GetBands()) {
        const auto spans = moved.GetSpans(band);
        // Spans are pairs of left and right edges: 0, 10, 40, 50 gives two rectangles, and the gap
        // from 10 to 40 is not invalidated.
        for (size_t i = 0; i + 1 < spans.size(); i += 2)
            mWindow->InvalidateCanvasRect(qel_CRect(spans[i], band.top, spans[i + 1], band.bottom));
    }
}

void bdl_CFrameContainer::Draw(qel_CCanvas& canvas)
{
    DrawBackground(canvas);
    DrawFrames(canvas);
    DrawOverlay(canvas);
}

void bdl_CFrameContainer::DrawBackground(qel_CCanvas& canvas)
{
    qel_CRegion saved;
    canvas.GetClipRegion(saved);
    qel_CRegion frames;
    GetFramesRegion(frames);
    // The background goes only where no visible frame stands. The old clip must come back before
    // DrawFrames, whose frames would otherwise be cut away.
    canvas.ExcludeClipRegion(frames);
    DrawPageBackground(canvas);
    canvas.SetClipRegion(saved);
}

void bdl_CFrameContainer::DrawPageBackground(qel_CCanvas& canvas)
{
    qel_CGraphicsContext context(canvas);
    if (!canvas.IsPrinting()) {
        qel_CPenColors paper;
        InitPenColors(paper, GetSchemeColor2(GetColorScheme()), WhiteColor, kTransferCopy);
        context.DrawRect(canvas.GetClipBounds(), 2, paper);
    }
    if (!mPageBreaks || canvas.IsPicture() || canvas.IsPrinting())
        return;
    // Lines stay at fixed page positions while the page scrolls.
    const double sx = mScrollOffset.x;
    const double sy = mScrollOffset.y;
    qel_CGraphicsContext page(canvas, qel_CPoint(-(mBounds.left + sx), -(mBounds.top + sy)));
    qel_CPen pen = StandardPen;
    pen.patternIndex = 2;
    const double width = mBounds.GetWidth();
    const double height = mBounds.GetHeight();
    // A step of 0 would never end the loop, hence the test. width - sx is the view's right edge in
    // page coordinates: with width 1000, sx -200 and pages 600 wide, the line at 600 is drawn, 400
    // into the view, and 1200 is already outside.
    if (mPageSize.x > 0)
        for (double x = mPageSize.x; x < width - sx; x += mPageSize.x)
            page.DrawLine(qel_CPoint(x, 0), qel_CPoint(x, mBounds.bottom - sy), 1, PlainPenColors, pen);
    if (mPageSize.y > 0)
        for (double y = mPageSize.y; y < height - sy; y += mPageSize.y)
            page.DrawLine(qel_CPoint(0, y), qel_CPoint(mBounds.right - sx, y), 1, PlainPenColors, pen);
}

void bdl_CFrameContainer::DrawFrames(qel_CCanvas& canvas)
{
    const bool printing = canvas.IsPrinting();
    for (bdl_CComponentFrame* frame : mFrames) {
        if (!frame->IsVisibleInHierarchy())
            continue;
        qel_CRegion saved;
        // Each frame is clipped on its own and the clip put back, so one frame's clip doesn't
        // narrow the next one's. Printing keeps the canvas's clip as it came.
        if (!printing) {
            canvas.GetClipRegion(saved);
            qel_CRegion clip;
            GetFrameClipRegion(frame, clip);
            canvas.IntersectClipRegion(clip);
        }
        frame->DrawTree(canvas);
        if (!printing)
            canvas.SetClipRegion(saved);
    }
}

void bdl_CFrameContainer::GetFramesRegion(qel_CRegion& region) const
{
    region.SetEmpty();
    for (const bdl_CComponentFrame* frame : mFrames) {
        if (!frame->IsVisibleInHierarchy())
            continue;
        qel_CRect r = frame->GetFrameInCanvas();
        r.Intersect(mBounds);
        region.Unite(qel_CRegion::FromRect(r));
    }
}

void bdl_CFrameContainer::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() != qel_FourChar("apcf"))
        return;
    for (bdl_CComponentFrame* frame : mFrames)
        frame->PreferencesChanged();
}

// Frames lying above are not subtracted, so overlaps come out right only because DrawFrames paints
// from back to front.
void bdl_CFrameContainer::GetFrameClipRegion(const bdl_CComponentFrame* frame, qel_CRegion& region) const
{
    qel_CRect r = frame->GetFrameInCanvas();
    r.Intersect(mBounds);
    region.SetRect(r);
}

bdl_CComponentFrame* bdl_CFrameContainer::GetFirstFrame() const { return mFrames.empty() ? nullptr : mFrames.front(); }

bdl_CComponentFrame* bdl_CFrameContainer::GetFrameAfter(const bdl_CComponentFrame* frame) const
{
    const auto it = std::find(mFrames.begin(), mFrames.end(), frame);
    if (it == mFrames.end() || it + 1 == mFrames.end())
        return nullptr;
    return *(it + 1);
}

bool bdl_CFrameContainer::ContainsFrame(const bdl_CComponentFrame* frame) const
{
    return frame != nullptr && std::find(mFrames.begin(), mFrames.end(), frame) != mFrames.end();
}

bdl_CComponentFrame* bdl_CFrameContainer::FindFrameOfComponent(const bdl_CComponent* component) const
{
    if (component == nullptr)
        return nullptr;
    bdl_CComponentReference reference;
    component->GetReference(reference);
    // Both must match: a frame whose reference is equal but which holds another component object,
    // or none, is passed over.
    for (bdl_CComponentFrame* frame : mFrames)
        if (frame->GetComponentReference() == reference && frame->GetComponent() == component)
            return frame;
    return nullptr;
}

int32_t bdl_CFrameContainer::CountHiddenFrames() const
{
    return static_cast<int32_t>(
        std::count_if(mFrames.begin(), mFrames.end(), [](const bdl_CComponentFrame* f) { return !f->IsVisibleInHierarchy(); }));
}

bdl_CComponentFrame* bdl_CFrameContainer::CreateFrame(bdl_CComponent* component, qel_CHostWindow* window,
                                                      const qel_CRect& rect)
{
    std::unique_ptr<bdl_CComponentFrame> frame = CreateFrameFor(component, window, rect);
    if (!frame)
        return nullptr;
    // Kept because the unique_ptr is empty after the move. ContainsFrame only compares it, so the
    // result is null, not a dangling pointer, if AddFrame didn't keep the frame.
    bdl_CComponentFrame* made = frame.get();
    AddFrame(std::move(frame));
    return ContainsFrame(made) ? made : nullptr;
}

void bdl_CFrameContainer::AdoptAttachment(std::unique_ptr<bdl_CContainerAttachment> attachment)
{
    if (attachment)
        mAttachments.push_back(std::move(attachment));
}

void bdl_CFrameContainer::SetBounds(const qel_CRect& rect)
{
    if (rect.Equals(mBounds))
        return;
    const qel_CRect old = mBounds;
    // Set before BoundsChanged runs, since an implementation may read the new bounds from
    // GetBounds and gets the old ones only as the argument.
    mBounds = rect;
    BoundsChanged(old);
}

void bdl_CFrameContainer::SetPageSize(const qel_CPoint& size)
{
    mPageSize = size;
    if (mPageBreaks)
        InvalidateAll();
}

void bdl_CFrameContainer::ShowPageBreaks(bool show)
{
    mPageBreaks = show;
    InvalidateAll();
}

void bdl_CFrameContainer::RemoveAllFrames()
{
    while (!mFrames.empty()) {
        bdl_CComponentFrame* frame = mFrames.back();
        // The target is cleared first, so nothing run by Deactivate or ForgetFrame finds the
        // leaving frame through mTarget. The frame leaves the list before its deletion, so mFrames
        // never holds a deleted one.
        if (frame == mTarget)
            mTarget = nullptr;
        if (frame->IsFrameActive())
            frame->Deactivate();
        ForgetFrame(frame);
        mFrames.pop_back();
        delete frame;
    }
    mTarget = nullptr;
}

qel_CPoint bdl_CFrameContainer::KeepOnPage(const qel_CPoint& canvasTopLeft, const qel_CPoint& size) const
{
    // A place already on the page is given back as it is (far out, origin plus offset
    // would round it).
    const auto keep = [](double at, double origin, double extent) {
        const double offset = at - origin;
        // The offset runs from -kMaxPageExtent up to kMaxPageExtent less the frame's extent, so
        // the far edge stays on the page. A negative extent counts as 0, and one larger than the
        // page makes 0 the highest offset.
        const double kept = std::max(-kMaxPageExtent, std::min(offset, kMaxPageExtent - std::clamp(extent, 0.0, kMaxPageExtent)));
        return kept == offset ? at : origin + kept;
    };
    return qel_CPoint(keep(canvasTopLeft.x, mBounds.left, size.x), keep(canvasTopLeft.y, mBounds.top, size.y));
}

void bdl_CFrameContainer::MoveFrame(qel_CFrameView& frame, const qel_CPoint& canvasTopLeft)
{
    if (bdl_CComponentFrame* componentFrame = AsComponentFrame(frame))
        MoveFrame(componentFrame, KeepOnPage(canvasTopLeft, componentFrame->GetSize()), true);
}

// Gives back the size as the inner ResizeFrame leaves it, which takes it by reference and may
// change it. For a view not held here, the asked size comes back though nothing was resized.
qel_CPoint bdl_CFrameContainer::ResizeFrame(qel_CFrameView& frame, const qel_CPoint& size)
{
    qel_CPoint applied = size;
    if (bdl_CComponentFrame* componentFrame = AsComponentFrame(frame)) {
        // The right and bottom edges stop at the largest page's.
        const qel_CPoint at = componentFrame->GetLocationInCanvas();
        // A frame starting 100 right of the left edge can be at most kMaxPageExtent - 100 wide.
        // Only the upper end is limited here.
        applied.x = std::min(applied.x, mBounds.left + kMaxPageExtent - at.x);
        applied.y = std::min(applied.y, mBounds.top + kMaxPageExtent - at.y);
        ResizeFrame(componentFrame, applied);
    }
    return applied;
}

qel_CFrameView* bdl_CFrameContainer::FindFrame(int32_t frameId)
{
    for (bdl_CComponentFrame* frame : mFrames)
        if (frame->GetFrameID() == frameId)
            return frame;
    return nullptr;
}

qel_MCommandOwner* bdl_CFrameContainer::GetCommandOwner()
{
    if (mTarget != nullptr)
        if (qel_MCommandOwner* owner = mTarget->GetCommandOwner())
            return owner;
    return mCommandOwner;
}

void bdl_CFrameContainer::FrameChanged(qel_CFrameView& frame)
{
    frame.Invalidate();
    Notify(kNotifyFramesChanged);
}

qel_CFrameView* bdl_CFrameContainer::GetFirstSelectedFrame() { return mTarget; }

bool bdl_CFrameContainer::ContainsFrame(const qel_CFrameView& frame) const
{
    return std::find(mFrames.begin(), mFrames.end(), &frame) != mFrames.end();
}

void bdl_CFrameContainer::SetFrameShown(qel_CFrameView& frame, bool shown)
{
    if (bdl_CComponentFrame* componentFrame = AsComponentFrame(frame))
        ShowFrame(componentFrame, shown);
}

qel_CString bdl_CFrameContainer::GetComponentName(const qel_CFrameView& frame, int32_t form) const
{
    qel_CString name;
    if (const auto* componentFrame = dynamic_cast<const bdl_CComponentFrame*>(&frame))
        if (const bdl_CComponent* component = componentFrame->GetComponent())
            component->GetDisplayName(name, form);
    return name;
}

bdl_CComponentFrame* bdl_CFrameContainer::AsComponentFrame(qel_CFrameView& frame) const
{
    // Compares addresses, so the component frame pointer comes without a cast and a view not held
    // here gives null. MoveFrame, ResizeFrame and SetFrameShown rely on this to leave other
    // containers' frames alone.
    const auto it = std::find(mFrames.begin(), mFrames.end(), &frame);
    return it == mFrames.end() ? nullptr : *it;
}

std::unique_ptr<bdl_CComponentFrame> bdl_CFrameContainer::TakeFrame(bdl_CComponentFrame* frame)
{
    const auto it = std::find(mFrames.begin(), mFrames.end(), frame);
    if (it == mFrames.end())
        return nullptr;
    mFrames.erase(it);
    // Only the pointer is dropped: unlike RemoveAllFrames, neither Deactivate nor ForgetFrame is
    // called, so the frame reaches the caller in whatever active state it had.
    if (mTarget == frame)
        mTarget = nullptr;
    return std::unique_ptr<bdl_CComponentFrame>(frame);
}

// The list takes over ownership and the frame goes on top. It must not be null, as the loops over
// mFrames follow each pointer untested.
void bdl_CFrameContainer::AppendFrame(std::unique_ptr<bdl_CComponentFrame> frame)
{
    mFrames.push_back(frame.release());
}

// ---- bdl_CSingleFrameContainer

void bdl_CSingleFrameContainer::SetTarget(bdl_CComponentFrame* frame)
{
    if (frame == GetTarget())
        return;
    // Stored before Activate, so code run by the activation already finds the new target.
    StoreTarget(frame);
    if (frame != nullptr && !frame->IsFrameActive())
        frame->Activate();
}

// A sole frame stays where SetSoleFrame put it: ScrollBy changes the scroll offset but moves
// nothing here.
void bdl_CSingleFrameContainer::MoveFrame(bdl_CComponentFrame*, const qel_CPoint&, bool) {}

void bdl_CSingleFrameContainer::ResizeFrame(bdl_CComponentFrame* frame, qel_CPoint& size)
{
    if (frame == nullptr)
        return;
    qel_CPoint minimum;
    qel_CPoint maximum;
    frame->GetSizeLimits(minimum, maximum);
    // The maximum is applied last and wins if the limits cross. With limits 50 and 400, 600
    // becomes 400 and 20 becomes 50; the caller sees the result in size.
    size.x = std::min(std::max(size.x, minimum.x), maximum.x);
    size.y = std::min(std::max(size.y, minimum.y), maximum.y);
    frame->RequestSize(size);
}

qel_CRect bdl_CSingleFrameContainer::GetFramesBounds(bool visibleOnly) const
{
    const bdl_CComponentFrame* target = GetTarget();
    // Goes by the target, not the frame list, so a frame added by SetSoleFrame counts only once
    // SetTarget has been given it.
    if (target == nullptr || (visibleOnly && !target->IsVisibleInHierarchy()))
        return qel_CRect();
    const qel_CPoint size = target->GetSize();
    return qel_CRect(0, 0, size.x, size.y);
}

void bdl_CSingleFrameContainer::BoundsChanged(const qel_CRect&)
{
    // Before SetSoleFrame there is no frame to fit. The frame's own limits still hold, so the size
    // asked for may differ from the bounds.
    if (CountFrames() != 1)
        return;
    qel_CPoint size(GetBounds().GetWidth(), GetBounds().GetHeight());
    ResizeFrame(GetFirstFrame(), size);
}

void bdl_CSingleFrameContainer::SetSoleFrame(std::unique_ptr<bdl_CComponentFrame> frame)
{
    if (!frame)
        return;
    bdl_CComponentFrame* sole = frame.get();
    AppendFrame(std::move(frame));
    sole->SetCanvasLocation(GetBounds().TopLeft());
    sole->RequestSize(qel_CPoint(GetBounds().GetWidth(), GetBounds().GetHeight()));
    sole->Invalidate();
}

// ---- bdl_CFrameReference

void bdl_CFrameReference::Set(const bdl_CComponentFrame* frame)
{
    if (frame == nullptr) {
        mWindow = nullptr;
        mReference = bdl_CComponentReference();
        return;
    }
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    // The window and the component reference stand for the frame; no pointer to the frame itself
    // is kept. Without an interface, the frame names its window itself.
    mWindow = interface != nullptr ? interface->GetWindowOfFrame(frame) : frame->GetPlatformWindow();
    mReference = frame->GetComponentReference();
}

// Searches anew on each call, so the result may be another frame object than the one given to Set,
// if the component's frame in that window was made again.
bdl_CComponentFrame* bdl_CFrameReference::GetFrame() const
{
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    if (interface == nullptr)
        return nullptr;
    bdl_CComponent* component = interface->FindReferencedComponent(mReference);
    return component == nullptr ? nullptr : interface->FindFrameOfComponent(mWindow, component);
}
