#include "vl_CCorralView.h"

#include "qel_CCanvas.h"
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CDragReference.h"
#include "qel_CIcon.h"
#include "qel_CGraphicsContext.h"
#include "qel_CHostWindow.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CInterchangeClient.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_SDragSourceRecord.h"
#include "qel_CPen.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "qel_UDeferredCommands.h"
#include "qel_UEventServices.h"
#include "vl_CAppPreferences.h"
#include "vl_CCaseCommands.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCases.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CVisibleCaseAppearances.h"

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

// The corral's cases as its cache of shown cases answers for them. Queries first bring the
// cache to the part of the corral that shows, so that a click or a marquee finds cases
// the corral has not drawn yet (a box made and clicked before its first redraw).
class CShownCases : public vl_MCorralCases {
public:
    CShownCases(const vl_CCorralView& corral, vl_CVisibleCaseAppearances& visible,
                vl_CCollectionAppearances& appearances)
        : mCorral(corral), mVisible(visible), mAppearances(appearances)
    {
    }

    int32_t CaseAt(const qel_CPoint& point) const override
    {
        Reveal();
        // Shapes hit-test against the pixels of icons and the measured captions, so they
        // need a context: the window's where there is one.
        if (qel_CHostWindow* window = mCorral.GetPlatformWindow()) {
            qel_CWindowCanvas canvas(*window);
            qel_CViewContext context(canvas, mCorral);
            return mVisible.CaseAt(context, point);
        }
        qel_COffscreenBitmap bitmap(qel_CRect(0, 0, 1, 1), 32);
        qel_CDeviceBitmapCanvas canvas(bitmap);
        qel_CGraphicsContext context(canvas);
        return mVisible.CaseAt(context, point);
    }
    void CollectCasesIn(const qel_CRect& rect, qel_CIndexSet& cases) const override
    {
        Reveal();
        qel_CIndexSet found;
        mVisible.CollectCasesIn(rect, found);
        qel_CIndexSet::CIterator it(found);
        for (int32_t i = it.First(); it.IsValid(); i = it.Next())
            cases.Add(i);
    }
    qel_CRect GetContentBounds() const override
    {
        qel_CRect bounds;
        mVisible.GetContentBounds(bounds);
        return bounds;
    }
    qel_CRect GetCaseBounds(int32_t i) const override
    {
        qel_CRect bounds;
        if (i >= 0 && i < mAppearances.GetCaseCount())
            mAppearances.GetBounds(i, bounds);
        return bounds;
    }
    void Draw(qel_CGraphicsContext& context, const qel_CRect& visible) const override
    {
        mVisible.SetVisibleRect(visible);
        mVisible.Draw(context);
    }

private:
    void Reveal() const
    {
        const qel_CRect shown = mCorral.GetShownRect();
        if (!shown.IsEmpty())
            mVisible.SetVisibleRect(shown);
    }

    const vl_CCorralView& mCorral;
    vl_CVisibleCaseAppearances& mVisible;
    vl_CCollectionAppearances& mAppearances;
};

} // namespace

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
                               vl_CCaseDataFilter* filter, vl_CCollectionAppearances& appearances)
    : qel_CSuperView(superView, frame, kViewID),
      mCollection(collection),
      mFilter(filter),
      mAppearances(appearances),
      mVisible(std::make_unique<vl_CVisibleCaseAppearances>(collection, filter, appearances))
{
    SetRefreshAllOnResize(false);
    mCases = std::make_unique<CShownCases>(*this, *mVisible, appearances);
    for (const uint32_t code :
         {kNotifySourceAttached, kNotifySourceDetached, kNotifySourcesChanged,
          kNotifyCasesInserted, kNotifyCasesRemoved, kNotifyCasesMoved, kNotifyCaseValuesChanged,
          kNotifyAttributeAdded, kNotifyAttributeRemoved, kNotifyAllCleared, qel_FourChar("Tslc"),
          kNotifyChangeBatchEnds})
        ListenTo(&mCollection, code);
    if (mFilter != nullptr)
        ListenTo(mFilter, kNotifyFilterChanged);
    // The captions are drawn in the default text, whose size is a preference.
    ListenTo(&GetAppPreferences(), vl_CAppPreferences::kChangedMessage);
    RefreshScrollExtent();
}

vl_CCorralView::~vl_CCorralView() = default;

vl_MCaseOrigins& vl_CCorralView::GetCaseOrigins() const { return mAppearances; }

qel_CRect vl_CCorralView::GetShownRect() const
{
    if (GetPlatformWindow() == nullptr)
        return qel_CRect();
    const qel_CRect visible = GetVisibleFrame();
    if (visible.IsEmpty())
        return qel_CRect();
    return CanvasToLocal(visible);
}

void vl_CCorralView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    qel_CPenColors white;
    const qel_CColor kWhite = qel_CColor::From8Bit(255, 255, 255);
    InitPenColors(white, kWhite, kWhite, kTransferCopy);
    context.DrawRect(GetLocalBounds(), 3, white);
    // The cache keeps what the window shows (not only the area being redrawn), so that a
    // small redraw does not drop the records a click next to it needs.
    const qel_CRect shown = GetShownRect();
    mCases->Draw(context, shown.IsEmpty() ? context.GetClipRect() : shown);
}

void vl_CCorralView::OnVisibilityChanged(bool visible)
{
    qel_CSuperView::OnVisibilityChanged(visible);
    mVisible->Reset(visible);
    mVisible->ClearDirty();
    if (visible) {
        ForgetImage();
        RefreshScrollExtent();
    }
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

void vl_CCorralView::UpdateImageSize() const
{
    if (mImageValid)
        return;
    mImageRect = vl_CVisibleCaseAppearances::ImageRectFor(mCases->GetContentBounds());
    mImageValid = true;
}

void vl_CCorralView::ForgetImage()
{
    // The appearances may hear of the change after this box: their kept extent goes too.
    mAppearances.ForgetContentBounds();
    mImageValid = false;
}

void vl_CCorralView::RefreshScrollExtent()
{
    UpdateImageSize();
    SetPreferredSize(qel_CPoint(mImageRect.GetWidth(), mImageRect.GetHeight()));
}

void vl_CCorralView::InvalidateDirty()
{
    qel_CRect dirty;
    mVisible->GetDirtyBounds(dirty);
    if (!dirty.IsEmpty())
        InvalidateRect(dirty);
    mVisible->ClearDirty();
}

void vl_CCorralView::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (code == vl_CAppPreferences::kChangedMessage) {
        // The text size may have changed: every shown case is made again with its caption
        // in the default text as it is now, where the old one is erased, larger or not.
        if (notification.GetSender() == &GetAppPreferences()) {
            mVisible->UpdateCases(0, mCollection.GetCaseCount());
            ForgetImage();
            InvalidateDirty();
        }
        return;
    }
    const auto* cases = dynamic_cast<const vl_CCaseDataNotification*>(&notification);
    const int32_t first = cases != nullptr ? cases->GetFirst() : 0;
    const int32_t count = cases != nullptr ? cases->GetCount() : 0;
    const int32_t total = mCollection.GetCaseCount();
    // Selection, filter and order changes cannot move icons; the rest can.
    bool moves = true;
    switch (code) {
    case kNotifyChangeBatchEnds:
        // The extent waits for the end of a batch: it takes a pass over every case.
        RefreshScrollExtent();
        return;
    case kNotifyAllCleared:
    case kNotifySourceDetached:
        mVisible->InvalidateAll();
        break;
    case kNotifyCasesRemoved:
        mVisible->RemoveCases(first, count);
        break;
    case kNotifyCaseValuesChanged:
        mVisible->UpdateCases(std::max(first, 0), std::min(first + count, total) - std::max(first, 0));
        break;
    case kNotifyFilterChanged:
        mVisible->UpdateFilter();
        moves = false;
        break;
    case kNotifyCasesMoved:
        // The cases changed places in the order, so each index may name another case now.
        mVisible->InvalidateAll();
        break;
    case kNotifyAttributeAdded:
    case kNotifyAttributeRemoved:
        // The cases' places are their own attributes' values; an attribute can only change
        // the image rectangle.
        break;
    case kNotifySourcesChanged:
    case kNotifySourceAttached:
        mAppearances.PlaceUnplacedCases(0, total);
        mVisible->InvalidateAll();
        if (total > 0)
            mVisible->InsertCases(0, total);
        break;
    case kNotifyCasesInserted:
        // New and imported cases come without a place; the box gives them theirs before
        // it shows them.
        mAppearances.PlaceUnplacedCases(first, count);
        mVisible->InsertCases(first, count);
        break;
    case kNotifySelectionChanged:
        mVisible->UpdateSelection(std::max(first, 0), std::min(first + count, total) - std::max(first, 0));
        moves = false;
        break;
    default:
        return;
    }
    if (moves)
        ForgetImage();
    InvalidateDirty();
    if (moves && !mCollection.IsInChangeBatch())
        RefreshScrollExtent();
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
    mDragPoint = local;
}

bool vl_CCorralView::CanDrag(const qel_CMouseEvent& /*event*/) { return mCollection.CountSelected() > 0; }

void vl_CCorralView::DragWillStart(qel_CDragReference& drag)
{
    sCasesMovedOut = false;
    qel_MDraggableView::DragWillStart(drag);
    const int32_t i = mCases->CaseAt(mDragPoint);
    if (i < 0)
        return;
    const qel_CIcon icon = mAppearances.GetIcon(i);
    const int32_t side = icon.GetPixelSize();
    const std::vector<uint32_t>& art = icon.GetRep().RenderAt(side, side);
    if (art.empty())
        return;
    // The icon is centred on its position, which is relative to the case's origin.
    const qel_CPoint origin = mAppearances.GetOrigin(i);
    const qel_CPoint position = mAppearances.GetIconPosition(i);
    qel_CDragReference::SImage image;
    image.width = side;
    image.height = side;
    image.pixels = art;
    image.hotSpot = qel_CPoint(mDragPoint.x - (origin.x + position.x - side / 2.0),
                               mDragPoint.y - (origin.y + position.y - side / 2.0));
    drag.SetImage(std::move(image));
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
        return new vl_CMoveCasesCommand(GetCommandOwner(), mCollection, &mAppearances, *mCollection.GetSelection(),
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
    return new vl_CInsertCasesCommand(GetCommandOwner(), mCollection, std::move(bytes), drop, start, &mAppearances);
}
