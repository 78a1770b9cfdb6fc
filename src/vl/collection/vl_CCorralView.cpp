#include "vl_CCorralView.h"

#include "qel_CIcon.h"
#include "qel_CInterchangeClient.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_SDragSourceRecord.h"
#include "qel_CPen.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "qel_UDeferredCommands.h"
#include "qel_UEventServices.h"
#include "vl_CCaseCommands.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCases.h"
#include "vl_CCollectionOrigin.h"
#include "vl_CIconRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr qel_FourCC kCasesFormat = qel_FourChar("DCol");
constexpr qel_FourCC kDragRecord = qel_FourChar("Qdrg");

// Set by the corral that takes cases from another box of the document, read by the corral
// the drag came from when its drag ends: the cases moved out, so they leave their box.
bool sCasesMovedOut = false;

bool Meets(const qel_CRect& a, const qel_CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

// ---- vl_CCaseIconOrigins

vl_CCaseIconOrigins::vl_CCaseIconOrigins(const vl_CCollection& collection) : mCollection(collection)
{
    Follow(0, 0, 0);
}

int32_t vl_CCaseIconOrigins::GetCaseCount() const { return static_cast<int32_t>(mOrigins.size()); }

qel_CPoint vl_CCaseIconOrigins::GetOrigin(int32_t i) const
{
    if (i < 0 || i >= GetCaseCount())
        return qel_CPoint(0, 0);
    return mOrigins[static_cast<size_t>(i)];
}

void vl_CCaseIconOrigins::SetOrigin(int32_t i, const qel_CPoint& origin)
{
    if (i >= 0 && i < GetCaseCount())
        mOrigins[static_cast<size_t>(i)] = origin;
}

void vl_CCaseIconOrigins::Follow(uint32_t code, int32_t first, int32_t count, int32_t tag)
{
    const int32_t have = GetCaseCount();
    if (code == kNotifyCasesInserted && first >= 0 && first <= have && count > 0) {
        if (tag == vl_UCaseCommandKinds::kRedone && !mRemoved.empty() && mRemoved.back().first == first &&
            mRemoved.back().origins.size() == static_cast<size_t>(count)) {
            mOrigins.insert(mOrigins.begin() + first, mRemoved.back().origins.begin(), mRemoved.back().origins.end());
            mRemoved.pop_back();
        } else {
            mOrigins.insert(mOrigins.begin() + first, static_cast<size_t>(count), qel_CPoint(0, 0));
            vl_UCaseGrid::PlaceNewCases(*this, first, count, qel_CPoint(NAN, NAN));
        }
    } else if (code == kNotifyCasesRemoved && first >= 0 && count > 0 && first + count <= have) {
        if (mRemoved.size() == kRemembered)
            mRemoved.erase(mRemoved.begin());
        mRemoved.push_back(
            {first, std::vector<qel_CPoint>(mOrigins.begin() + first, mOrigins.begin() + first + count)});
        mOrigins.erase(mOrigins.begin() + first, mOrigins.begin() + first + count);
    }
    // Whatever came before (a case set replaced, a store cleared), the places follow the
    // collection's count.
    const int32_t want = mCollection.GetCaseCount();
    if (want < GetCaseCount()) {
        mOrigins.resize(static_cast<size_t>(want));
    } else if (want > GetCaseCount()) {
        const int32_t from = GetCaseCount();
        mOrigins.resize(static_cast<size_t>(want), qel_CPoint(0, 0));
        vl_UCaseGrid::PlaceNewCases(*this, from, want - from, qel_CPoint(NAN, NAN));
    }
}

// ---- vl_CCaseIconLayout

vl_CCaseIconLayout::vl_CCaseIconLayout(const vl_CCollection& collection, const vl_MCaseOrigins& origins,
                                       const vl_CCaseDataFilter* filter)
    : mCollection(collection), mOrigins(origins), mFilter(filter)
{
}

qel_CRect vl_CCaseIconLayout::GetCaseBounds(int32_t i) const
{
    const qel_CPoint origin = mOrigins.GetOrigin(i);
    return qel_CRect(origin.x, origin.y, origin.x + kIconSize, origin.y + kIconSize);
}

int32_t vl_CCaseIconLayout::CaseAt(const qel_CPoint& point) const
{
    const int32_t n = std::min(mCollection.GetCaseCount(), mOrigins.GetCaseCount());
    for (int32_t i = n - 1; i >= 0; --i) {
        const qel_CRect r = GetCaseBounds(i);
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            return i;
    }
    return -1;
}

void vl_CCaseIconLayout::CollectCasesIn(const qel_CRect& rect, qel_CIndexSet& cases) const
{
    const int32_t n = std::min(mCollection.GetCaseCount(), mOrigins.GetCaseCount());
    for (int32_t i = 0; i < n; ++i)
        if (Meets(GetCaseBounds(i), rect))
            cases.Add(i);
}

qel_CRect vl_CCaseIconLayout::GetContentBounds() const
{
    const int32_t n = std::min(mCollection.GetCaseCount(), mOrigins.GetCaseCount());
    if (n == 0)
        return qel_CRect();
    qel_CRect all = GetCaseBounds(0);
    for (int32_t i = 1; i < n; ++i) {
        const qel_CRect r = GetCaseBounds(i);
        all = qel_CRect(std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                        std::max(all.bottom, r.bottom));
    }
    return all;
}

void vl_CCaseIconLayout::Draw(qel_CGraphicsContext& context, const qel_CRect& visible) const
{
    const int32_t n = std::min(mCollection.GetCaseCount(), mOrigins.GetCaseCount());
    if (n == 0)
        return;
    const qel_CIcon icon = vl_CIconRegistry::Instance().GetIcon(vl_CCollectionOrigin::kDefaultCaseIcon, 1);
    for (int32_t i = 0; i < n; ++i) {
        const qel_CRect r = GetCaseBounds(i);
        if (!Meets(r, visible))
            continue;
        int32_t mode = kIconDrawNormal;
        if (mCollection.IsSelected(i))
            mode = kIconDrawSelected;
        else if (mFilter != nullptr && mFilter->IsFilterOn() && !mFilter->ShowsUpstreamCase(i))
            mode = kIconDrawDisabled;
        PlotIconInRect(context, icon, r, mode);
    }
}

// ---- vl_CCaseSelectionMarquee

vl_CCaseSelectionMarquee::vl_CCaseSelectionMarquee(qel_CView& view, vl_CCollection& collection, bool toggle)
    : qel_CMarqueeTracker(view, true, true, true), mCollection(collection), mToggle(toggle)
{
    if (const qel_CIndexSet* selection = collection.GetSelection())
        mStartSelection = *selection;
}

bool vl_CCaseSelectionMarquee::NewState(bool selectedAtStart, bool /*insideBefore*/, bool insideNow) const
{
    return mToggle ? selectedAtStart != insideNow : insideNow;
}

void vl_CCaseSelectionMarquee::UpdateSelection(const qel_CRect& rect)
{
    qel_CIndexSet current;
    CollectCasesIn(rect, current);
    const int32_t last = std::max(mPrevious.IsEmpty() ? -1 : mPrevious.GetLast(),
                                  current.IsEmpty() ? -1 : current.GetLast());
    qel_CChangeBatchScope batch;
    for (int32_t i = 0; i <= last; ++i) {
        const bool before = mPrevious.Contains(i);
        const bool now = current.Contains(i);
        if (before == now)
            continue;
        if (!batch.BeganBatch())
            batch.EnterChangeBatch(&mCollection);
        mCollection.SelectCases(i, NewState(mStartSelection.Contains(i), before, now), 1);
    }
    mPrevious = current;
}

void vl_CCaseSelectionMarquee::ComputeMarquee(const qel_CPoint& start, const qel_CPoint& current)
{
    qel_CMarqueeTracker::ComputeMarquee(start, current);
    UpdateSelection(GetMarquee());
}

// ---- vl_CCorralSelectionMarquee

vl_CCorralSelectionMarquee::vl_CCorralSelectionMarquee(qel_CView& view, vl_CCollection& collection, bool toggle,
                                                       const vl_MCorralCases& cases)
    : vl_CCaseSelectionMarquee(view, collection, toggle), mCases(cases)
{
}

void vl_CCorralSelectionMarquee::CollectCasesIn(const qel_CRect& rect, qel_CIndexSet& cases) const
{
    mCases.CollectCasesIn(rect, cases);
}

// ---- vl_CCorralView

vl_CCorralView::vl_CCorralView(qel_CSuperView* superView, const qel_CRect& frame, vl_CCollection& collection,
                               vl_CCaseDataFilter* filter)
    : qel_CSuperView(superView, frame, kViewID),
      mCollection(collection),
      mFilter(filter),
      mOrigins(std::make_unique<vl_CCaseIconOrigins>(collection))
{
    SetRefreshAllOnResize(false);
    mCases = std::make_unique<vl_CCaseIconLayout>(collection, *mOrigins, filter);
    for (const uint32_t code :
         {qel_FourChar("NSen"), kNotifySourceAttached, kNotifySourceDetached, kNotifySourcesChanged,
          kNotifyCasesInserted, kNotifyCasesRemoved, kNotifyCaseValuesChanged, kNotifyAttributeAdded,
          kNotifyAttributeRemoved, kNotifyAllCleared, qel_FourChar("Tslc")})
        ListenTo(&mCollection, code);
    if (mFilter != nullptr)
        ListenTo(mFilter, kNotifyFilterChanged);
    UpdateImageSize();
}

vl_CCorralView::~vl_CCorralView() = default;

void vl_CCorralView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    qel_CPenColors white;
    const qel_CColor kWhite = qel_CColor::From8Bit(255, 255, 255);
    InitPenColors(white, kWhite, kWhite, kTransferCopy);
    context.DrawRect(GetLocalBounds(), 3, white);
    mCases->Draw(context, context.GetClipRect());
}

bool vl_CCorralView::SelectOnClick(const qel_CPoint& point, bool extend)
{
    const int32_t hit = mCases->CaseAt(point);
    if (hit < 0) {
        if (!extend)
            mCollection.ClearSelection();
        return false;
    }
    const bool selected = mCollection.IsSelected(hit);
    if (!selected && !extend)
        mCollection.ClearSelection();
    if (extend || !selected)
        mCollection.SelectCases(hit, !selected, 1);
    return mCollection.IsSelected(hit);
}

bool vl_CCorralView::HandleMouseDown(const qel_CMouseEvent& event)
{
    const uint32_t modifiers = event.GetModifiers();
    const bool shift = (modifiers & kShiftKey) != 0;
    const bool command = (modifiers & kCommandKey) != 0;
    if (!shift && !command && event.GetClickCount() >= 2) {
        if (const qel_CHostWindow* window = GetPlatformWindow())
            qel_UDeferredCommands::PostCommandForWindow(*window, kCmdInspect);
        return true;
    }
    const qel_CPoint point = CanvasToLocal(event.GetLocalWhere());
    if (SelectOnClick(point, shift || command)) {
        qel_MDraggableView::TrackDrag(*this, event);
    } else {
        vl_CCorralSelectionMarquee marquee(*this, mCollection, command, *mCases);
        marquee.Track(event);
    }
    return true;
}

void vl_CCorralView::UpdateImageSize()
{
    if (mImageValid)
        return;
    const qel_CRect r = mCases->GetContentBounds();
    mImageRect = qel_CRect(std::min(r.left - 16, 0.0), std::min(r.top - 16, 0.0), std::max(r.right, 0.0),
                           std::max(r.bottom + 16, 0.0));
    mImageValid = true;
}

void vl_CCorralView::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (code == qel_FourChar("NSen")) {
        UpdateImageSize();
        return;
    }
    const auto* cases = dynamic_cast<const vl_CCaseDataNotification*>(&notification);
    if (cases == nullptr)
        return;
    mOrigins->Follow(code, cases->GetFirst(), cases->GetCount(), cases->GetExtra2());
    // Selection and filter changes cannot move icons.
    if (code != qel_FourChar("Tslc") && code != kNotifyFilterChanged && code != kNotifyCasesMoved)
        mImageValid = false;
    Invalidate();
    if (!mCollection.IsInChangeBatch())
        UpdateImageSize();
}

void vl_CCorralView::GetOfferedFormats(std::vector<qel_FourCC>& codes) { codes.push_back(kCasesFormat); }

void vl_CCorralView::WriteFormat(qel_CWriteStream& stream, qel_FourCC code)
{
    if (code != kCasesFormat)
        return;
    qel_CIndexSet selected;
    if (const qel_CIndexSet* selection = mCollection.GetSelection())
        selected = *selection;
    const vl_CCollectionCases copy(mCollection.GetCases(), selected);
    copy.Write(stream);
}

void vl_CCorralView::GetDragSourceRecord(const qel_CMouseEvent& event, qel_SDragSourceRecord& record)
{
    qel_MDraggableView::GetDragSourceRecord(event, record);
    record.component = mOwnerID;
    // The mouse-down point in the corral's own coordinates: a drop in the same corral moves
    // the icons by the distance from it.
    const qel_CPoint local = CanvasToLocal(event.GetLocalWhere());
    record.SetMouseState(record.modifiers, local.y, local.x);
}

bool vl_CCorralView::CanDrag(const qel_CMouseEvent& /*event*/) { return mCollection.CountSelected() > 0; }

void vl_CCorralView::DragWillStart(qel_CDragReference& drag)
{
    sCasesMovedOut = false;
    qel_MDraggableView::DragWillStart(drag);
}

void vl_CCorralView::DragEnded(qel_CDragReference& drag, bool result)
{
    const bool movedOut = std::exchange(sCasesMovedOut, false);
    if (result && movedOut && mCollection.CountSelected() > 0 &&
        !mCollection.IsLocked(vl_CCollection::kLockValuesFlag)) {
        if (qel_MCommandOwner* owner = GetCommandOwner())
            (new vl_CDeleteCasesCommand(owner, mCollection, *mCollection.GetSelection(),
                                        vl_UCaseCommandKinds::kDragOut))
                ->Do(true);
    }
    qel_MDraggableView::DragEnded(drag, result);
}

qel_MCommandOwner* vl_CCorralView::GetCommandOwner() const { return qel_CSuperView::GetCommandOwner(); }

void vl_CCorralView::GetAcceptableFormats(std::vector<qel_FourCC>& codes)
{
    if (!mCollection.IsLocked(vl_CCollection::kLockValuesFlag))
        codes.push_back(kCasesFormat);
}

bool vl_CCorralView::CanAcceptDrag(qel_CDragClient& drag)
{
    return mOwnerID != 0 && !mCollection.IsLocked(vl_CCollection::kLockValuesFlag) && IsDragFromSameOwner(drag) &&
           qel_MDroppableView::CanAcceptDrag(drag);
}

void vl_CCorralView::GetTargetRecord(qel_SDragSourceRecord& record) const
{
    qel_MDroppableView::GetTargetRecord(record);
    record.component = mOwnerID;
}

bool vl_CCorralView::ReceiveDrag(qel_CDragClient& drag, const qel_CPoint& point)
{
    mDrop = &drag;
    mDropPoint = point;
    try {
        const bool result = qel_MDroppableView::ReceiveDrag(drag, point);
        mDrop = nullptr;
        return result;
    } catch (...) {
        // Only forgets the drop being received; the error goes on to the drop handler.
        mDrop = nullptr;
        throw;
    }
}

qel_CCommand* vl_CCorralView::MakeDropCommand(qel_CReadStream& stream, qel_FourCC code)
{
    if (code != kCasesFormat || mDrop == nullptr)
        return nullptr;
    const std::optional<qel_SDragSourceRecord> record =
        qel_SDragSourceRecord::FromHolder(mDrop->GetFormatData(kDragRecord, 0));
    const qel_CPoint drop = CanvasToLocal(mDropPoint);
    qel_CPoint start(NAN, NAN);
    if (record)
        start = qel_CPoint(record->mouseH, record->mouseV);
    if (IsDragFromSameSource(*mDrop)) {
        // Within its own corral the selection moves; nothing is read.
        if (!record || mCollection.CountSelected() == 0)
            return nullptr;
        return new vl_CMoveCasesCommand(GetCommandOwner(), mCollection, mOrigins.get(), *mCollection.GetSelection(),
                                        qel_CPoint(drop.x - start.x, drop.y - start.y));
    }
    std::string bytes;
    while (stream.GetBytesLeft() > 0) {
        char chunk[4096];
        const int32_t n = std::min<int32_t>(stream.GetBytesLeft(), sizeof chunk);
        stream.ReadBytes(chunk, n);
        bytes.append(chunk, static_cast<size_t>(n));
    }
    sCasesMovedOut = true;
    return new vl_CInsertCasesCommand(GetCommandOwner(), mCollection, std::move(bytes), drop, start, mOrigins.get());
}
