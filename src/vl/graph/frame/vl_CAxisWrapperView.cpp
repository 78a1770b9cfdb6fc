/*
 * Lays out the strip of one axis and handles its drags, drops and renames. SetAxis moves the
 * listening to the new axis, passes it to the link icon, builds an axis view for its class and
 * lays the strip out again. Relayout places the subviews from the strip's size, the axis view's
 * pixel range and its thickness, so it has to follow a change of any of these. CreateSubviews
 * makes the label, plus and link views; the code tests these pointers for null, as they are unset
 * before that call and cleared when a subview is removed. A dropped axis becomes a command that
 * links it to this one, while other formats go to the base class.
 */
#include "vl_CAxisWrapperView.h"

#include "bdl_CComponent.h"
#include "qel_CGraphicsContext.h"
#include "qel_CInterchangeClient.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_CTextAlignment.h"
#include "qel_CViewContext.h"
#include "qel_SDragSourceRecord.h"
#include "qel_UEventServices.h"
#include "qel_UInterchangeFormats.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeReference.h"
#include "vl_CAxis.h"
#include "vl_CAxisLinkView.h"
#include "bdl_MDocument.h"
#include "qel_CReadStream.h"
#include "vl_CAxisCoordinationCommand.h"
#include "vl_CAxisReference.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CGraphAxisLinks.h"
#include "vl_CAxisView.h"
#include "vl_CCoordinateSpace.h"
#include "vl_CGraph.h"
#include "vl_CGraphComponent.h"
#include "vl_CGraphContent.h"
#include "vl_CStackedAttributesNode.h"
#include "vl_MAttributeRenamePrompt.h"
#include "vl_UGraphViews.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kDraggableCursor = vl_UResourceIDs::kOpenHandCursor;
constexpr int32_t kDraggingCursor = vl_UResourceIDs::kClosedHandCursor;
// An attribute with this flag keeps its name on a double click.
constexpr uint32_t kKeepsNameFlag = 2;
// Least thickness GetThickness reports for a strip that has a graph and an axis view.
constexpr double kMinThickness = 20.0;
// Side of the square link icon; GetThickness keeps this much room for it and Relayout places it by
// this size.
constexpr double kLinkIconSize = 16.0;

} // namespace

// --- vl_CAxisLabelView

vl_CAxisLabelView::vl_CAxisLabelView(qel_CSuperView* superView, int32_t orientation)
    : qel_CView(superView, qel_CRect(), 0), mOrientation(orientation)
{
}

void vl_CAxisLabelView::SetText(const qel_CString& text)
{
    if (text == mText)
        return;
    mText = text;
    Invalidate();
}

qel_CPoint vl_CAxisLabelView::GetContentSize() const
{
    if (mText.empty())
        return qel_CPoint(0.0, 0.0);
    const qel_CPoint size = qel_CGraphicsContext::MeasureStringOffscreen(mText.c_str(), GetDefaultTextFont());
    // The text is measured unturned, so the sides are swapped for a vertical axis: 60 wide and 12
    // high becomes (12, 60).
    return mOrientation == vl_CAxisView::kVertical ? qel_CPoint(size.y, size.x) : size;
}

void vl_CAxisLabelView::Draw(qel_CCanvas& canvas)
{
    if (mText.empty())
        return;
    qel_CViewContext context(canvas, *this);
    const qel_CRect bounds = GetLocalBounds();
    const qel_CPoint centre = bounds.GetCenter();
    // Turned text hangs from the middle of the left edge, level text from the middle of the top
    // edge, so both are centred along the axis.
    if (mOrientation == vl_CAxisView::kVertical)
        context.DrawRotatedString(mText.c_str(), qel_CPoint(bounds.left, centre.y), GetDefaultTextFont(),
                                  qel_CTextAlignment(kAlignCenter, kAlignTop), 1, PlainPenColors, StandardPen, 2);
    else
        context.DrawString(mText.c_str(), qel_CPoint(centre.x, bounds.top), GetDefaultTextFont(),
                           qel_CTextAlignment(kAlignCenter, kAlignTop));
}

// --- vl_CAxisWrapperView

vl_CAxisWrapperView::vl_CAxisWrapperView(qel_CSuperView* superView, const qel_CRect& frame, int32_t orientation,
                                         int32_t placement, int32_t graphIndex, vl_CGraph* graph,
                                         bool followsSuperView)
    : vl_CGraphDroppableView(superView, frame),
      mOrientation(orientation),
      mPlacement(placement),
      mGraphIndex(graphIndex),
      mGraph(graph),
      mFollowsSuperView(followsSuperView)
{
    SetBinding(0x35);
    if (mGraph != nullptr)
        ListenTo(mGraph, kNotifyNotifierDying);
}

vl_CAxisWrapperView::~vl_CAxisWrapperView() = default;

// The link view gets whatever axis is set by now; an axis set later reaches it through SetAxis.
// The placement serves as its axis index, which makes its reference equal to the one
// GetAxisReference gives for this strip.
void vl_CAxisWrapperView::CreateSubviews()
{
    mLabel = new vl_CAxisLabelView(this, mOrientation);
    mPlus = new vl_CAxisPlusView(this, qel_CRect(0, 0, 15, 15), mPlacement);
    mPlus->SetShown(false);
    mLink = new vl_CAxisLinkView(this, qel_CRect(0, 0, kLinkIconSize, kLinkIconSize), mGraphIndex, mPlacement, mAxis);
    mLink->SetBinding(0x35);
    // Hidden until Relayout finds that the axis can be linked and the graph shows its link icons.
    mLink->SetShown(false);
    UpdateLabel();
}

void vl_CAxisWrapperView::SetAxis(vl_CAxis* axis)
{
    if (axis == mAxis)
        return;
    if (mAxis != nullptr)
        StopListening(mAxis);
    mAxis = axis;
    if (mAxis != nullptr) {
        ListenTo(mAxis, kNotifyAxisScaleChanged);
        ListenTo(mAxis, kNotifyAxisChanged);
        ListenTo(mAxis, kNotifyNotifierDying);
    }
    if (mLink != nullptr)
        mLink->SetAxis(mAxis);
    // The label comes before the layout, since Relayout sizes the label view from its current
    // text.
    UpdateLabel();
    RebuildAxisView();
    Relayout();
}

// Carries the pixel range of the old axis view over to the new one, or 0 to 0 when there was none.
// The new view is not placed here; SetAxis calls Relayout afterwards for that.
void vl_CAxisWrapperView::RebuildAxisView()
{
    double from = 0.0;
    double to = 0.0;
    if (mAxisView != nullptr) {
        std::tie(from, to) = mAxisView->GetPixelRange();
        // OnSubviewRemoved clears mAxisView when it is told of this view, so the pointer needed
        // for the delete is kept aside.
        vl_CAxisView* old = mAxisView;
        RemoveSubview(old);
        delete old;
    }
    mAxisView = mAxis != nullptr ? vl_MakeAxisViewForClass(mAxis->GetClassID()) : nullptr;
    if (mAxisView != nullptr) {
        mAxisView->Install(this, mGraph, mPlacement, mAxis, mOrientation);
        mAxisView->SetPixelRange(from, to);
        // The new axis view joined the strip after the plus view and could cover it.
        if (mPlus != nullptr)
            BringSubviewToFront(mPlus);
    }
}

void vl_CAxisWrapperView::UpdateLabel()
{
    if (mLabel != nullptr)
        mLabel->SetText(mAxis != nullptr ? mAxis->GetLabelText() : qel_CString());
}

bool vl_CAxisWrapperView::HasAttributeHere() const
{
    return mGraph != nullptr && mGraph->GetAttributeCount(mPlacement) > 0;
}

// Size of the label within the strip: 2 is added to the width and both sides are cut to the
// strip's size. Content of (60, 12) in a strip 40 wide and 200 high gives (40, 12). An empty label
// stays 0 x 0, without the added 2.
qel_CPoint vl_CAxisWrapperView::GetLabelExtent() const
{
    if (mLabel == nullptr)
        return qel_CPoint(0.0, 0.0);
    const qel_CPoint content = mLabel->GetContentSize();
    if (content.x == 0.0 && content.y == 0.0)
        return content;
    const qel_CPoint size = GetSize();
    return qel_CPoint(std::min(content.x + 2.0, size.x), std::min(content.y, size.y));
}

// Adds the label band to the axis view's thickness and drops the fraction. On a vertical strip
// with enough room, a label 12 wide has an extent of 14 and a band of 16, so an axis thickness of
// 30.7 gives 46. On a horizontal strip a label 12 high gives a band of 12, raised to 16 while the
// graph shows link icons.
double vl_CAxisWrapperView::GetThickness() const
{
    if (mGraph == nullptr || mAxisView == nullptr)
        return 0.0;
    const qel_CPoint label = GetLabelExtent();
    double e = mOrientation == vl_CAxisView::kVertical ? label.x + 2.0 : label.y;
    if (mGraph->GetShowAxisLinks())
        e = std::max(e, kLinkIconSize);
    const double t = std::trunc(mAxisView->CalcThickness() + e);
    return std::max(t, kMinThickness);
}

// The range is stored in the axis view first, because Relayout reads it back from there.
void vl_CAxisWrapperView::SetAxisSpan(double from, double to)
{
    if (mAxisView != nullptr)
        mAxisView->SetPixelRange(from, to);
    Relayout();
}

// Does nothing until both the label and the axis view exist. For a vertical axis the range starts
// at the bottom pixel, for a horizontal one at the left pixel, so "from" is the end where the two
// axes of a plot meet.
void vl_CAxisWrapperView::Relayout()
{
    if (mLabel == nullptr || mAxisView == nullptr)
        return;
    const qel_CPoint size = GetSize();
    const auto [from, to] = mAxisView->GetPixelRange();
    const qel_CPoint label = GetLabelExtent();
    const double thickness = mAxisView->CalcThickness();
    if (mOrientation == vl_CAxisView::kVertical) {
        // The axis view sits flush with the right edge: a strip 50 wide and a thickness of 30 put
        // it at x = 20. A strip narrower than the thickness gives it the whole width.
        const double aw = std::min(size.x, thickness);
        mAxisView->SetLocation(qel_CPoint(size.x - aw, 0.0));
        mAxisView->SetSize(qel_CPoint(aw, std::max(0.0, size.y - 1.0)));
        mLabel->SetLocation(qel_CPoint(2.0, 1.0));
        // The label view reaches from near the top down to about the start of the axis; a negative
        // start gives height 0.
        mLabel->SetSize(qel_CPoint(label.x, std::max(0.0, from)));
        // The plus view is 15 x 15 in both cases; a strip of 20 or less has no room for the margin
        // of 5 at its side.
        if (mPlus != nullptr)
            mPlus->SetFrame(size.x > 20.0 ? qel_CRect(5, 5, 20, 20) : qel_CRect(0, 5, 15, 20));
        // The icon's lower edge meets the start of the axis: with from = 200 it covers 184 to 200.
        if (mLink != nullptr)
            mLink->SetLocation(qel_CPoint(0.0, from - kLinkIconSize));
    } else {
        // The axis view takes the top of the strip and the label starts right below it, at the
        // first pixel of the axis.
        const double ah = std::min(size.y, thickness);
        mAxisView->SetLocation(qel_CPoint(0.0, 0.0));
        mAxisView->SetSize(qel_CPoint(size.x, ah));
        mLabel->SetLocation(qel_CPoint(from, ah));
        mLabel->SetSize(qel_CPoint(std::max(0.0, size.x - from), label.y));
        const double b = size.y;
        // With from = 30 and a height of 40 the plus view covers (35, 20) to (50, 35); at a height
        // of 20 it drops the bottom margin and covers (35, 5) to (50, 20).
        if (mPlus != nullptr)
            mPlus->SetFrame(size.y > 20.0 ? qel_CRect(from + 5, b - 20, from + 20, b - 5)
                                          : qel_CRect(from + 5, b - 15, from + 20, b));
        if (mLink != nullptr)
            mLink->SetLocation(qel_CPoint(size.x - kLinkIconSize, size.y - kLinkIconSize));
    }
    if (mLink != nullptr) {
        const bool show = CanBeLinked() && mGraph != nullptr && mGraph->GetShowAxisLinks();
        // Set only on a change, because hiding the link view also clears the axis's link selection
        // and each call reloads its help text.
        if (mLink->IsShown() != show)
            mLink->SetShown(show);
        BringSubviewToFront(mLink);
    }
    // Raised after the link icon, so the plus view lies on top where the two overlap.
    if (mPlus != nullptr)
        BringSubviewToFront(mPlus);
}

void vl_CAxisWrapperView::SizeChanged(const qel_CPoint& oldSize)
{
    vl_CGraphDroppableView::SizeChanged(oldSize);
    Relayout();
}

void vl_CAxisWrapperView::InstallHandlers()
{
    vl_CGraphDroppableView::InstallHandlers();
    Relayout();
}

void vl_CAxisWrapperView::PreferencesChanged()
{
    vl_CGraphDroppableView::PreferencesChanged();
    Relayout();
}

void vl_CAxisWrapperView::SuperViewSizeChanged(const qel_CPoint& oldSuperSize, const qel_CPoint& newSuperSize)
{
    // The graph view lays its wrappers out itself.
    if (mFollowsSuperView)
        vl_CGraphDroppableView::SuperViewSizeChanged(oldSuperSize, newSuperSize);
}

// Forgets a removed subview before the base class handles the removal, so that later calls do not
// use a pointer to a view that may be gone.
void vl_CAxisWrapperView::OnSubviewRemoved(qel_CView* view)
{
    if (view == mAxisView)
        mAxisView = nullptr;
    if (view == mLabel)
        mLabel = nullptr;
    if (view == mPlus)
        mPlus = nullptr;
    if (view == mLink)
        mLink = nullptr;
    vl_CGraphDroppableView::OnSubviewRemoved(view);
}

bool vl_CAxisWrapperView::AdjustCursor(const qel_CPoint& windowPoint)
{
    // Only the label gives the open hand, though a press on the cell-name strip can start a drag
    // too.
    if (mLabel == nullptr || !mDragOutEnabled || !HasAttributeHere() ||
        !mLabel->GetFrameInWindow().Contains(windowPoint))
        return false;
    qel_MEventServices::Get().SetCursor(kDraggableCursor);
    return true;
}

bool vl_CAxisWrapperView::HandleMouseDown(const qel_CMouseEvent& event)
{
    if (!GetFrameInCanvas().Contains(event.GetLocalWhere()))
        return false;
    const bool doubleClick = event.GetClickCount() == 2;
    // Sent before the label is tested, so a double click elsewhere on the strip also reaches the
    // axis's listeners, although the press is then reported as not handled.
    if (doubleClick && mAxis != nullptr)
        mAxis->Notify(kNotifyGraphObjectSelected);
    const qel_CPoint point = event.GetLocalWhere();
    const bool onLabel = mLabel != nullptr && mLabel->GetFrameInCanvas().Contains(point);
    const qel_CRect cellName = mAxisView != nullptr ? mAxisView->GetCellNameRect() : qel_CRect();
    // The name rectangle is in the axis view's own coordinates and has to be converted to compare
    // it with the press. It is empty without an axis view, so the test before it also guards the
    // pointer.
    const bool onCellName = !cellName.IsEmpty() && mAxisView->LocalToCanvas(cellName).Contains(point);
    if (!mDragOutEnabled || (!onLabel && !onCellName))
        return false;
    vl_CStackedAttributesNode* node = mGraph != nullptr ? mGraph->GetCaseDataNode() : nullptr;
    // A collection whose values are locked lets a double click drag, not rename.
    const bool namesLocked = node != nullptr && (node->GetLockFlags() & vl_CCaseDataNode::kLockValues) != 0;
    if (HasAttributeHere() && (!doubleClick || namesLocked)) {
        qel_MEventServices::Get().SetCursor(kDraggingCursor);
        qel_MDraggableView::TrackDrag(*this, event);
        qel_MEventServices::Get().SetCursor(kDraggableCursor);
        return true;
    }
    // With an attribute present, only a double click on unlocked names gets this far; the drag
    // above took the other presses. HasAttributeHere also proves that mGraph is not null for the
    // call below.
    if (!doubleClick || !HasAttributeHere())
        return false;
    vl_CAttributeReference attribute;
    mGraph->GetFirstPlacedAttribute(mPlacement, attribute);
    if (!attribute.IsBound() || (attribute.GetAttribute()->GetFlags() & kKeepsNameFlag) != 0)
        return false;
    vl_MAttributeRenamePrompt::Get().AskAndRenameAttribute(GetCommandOwner(), node, attribute);
    return true;
}

void vl_CAxisWrapperView::ShowPlusView(qel_CDragClient& drag)
{
    if (mPlus == nullptr || mGraph == nullptr)
        return;
    // One item with the attribute format is enough, wherever it stands in the drag.
    bool offers = false;
    for (int32_t item = 0; item < drag.GetItemCount(); ++item)
        offers = offers || drag.HasFormat(kAttributeDragFormat, item);
    // Asks for an attribute already on this axis, since the plus view stands for adding a further
    // one. When a condition fails, the call below hides a plus view that was shown before.
    const bool show = mDropsEnabled && HasAttributeHere() && mGraph->CanAddAttributeOnAxis(mPlacement) &&
                      !IsDragFromSameSource(drag) && offers;
    mPlus->SetShown(show);
}

void vl_CAxisWrapperView::HidePlusView()
{
    if (mPlus != nullptr)
        mPlus->SetShown(false);
}

bool vl_CAxisWrapperView::CanAcceptDrag(qel_CDragClient& drag)
{
    return !IsDragFromSameView(drag) && vl_CGraphDroppableView::CanAcceptDrag(drag);
}

// The cast of a null axis gives null, so a strip without an axis cannot be linked.
bool vl_CAxisWrapperView::CanBeLinked() const { return dynamic_cast<vl_CCellLinearAxis*>(mAxis) != nullptr; }

vl_CAxisReference vl_CAxisWrapperView::GetAxisReference() const
{
    vl_CGraphComponent* component = GetGraphComponent();
    return component != nullptr ? vl_CAxisReference(bdl_CComponentReference(component), mGraphIndex, mPlacement)
                                : vl_CAxisReference();
}

void vl_CAxisWrapperView::GetAcceptableFormats(std::vector<qel_FourCC>& codes)
{
    vl_CGraphDroppableView::GetAcceptableFormats(codes);
    if (CanBeLinked())
        codes.push_back(kAxisLinkDragFormat);
}

bool vl_CAxisWrapperView::FindAcceptableFormat(qel_CDragClient& drag, int32_t item, qel_FourCC& code)
{
    // The link format is looked for first, so it wins when an item also carries a format the base
    // class would take.
    if (CanBeLinked() && drag.HasFormat(kAxisLinkDragFormat, item)) {
        code = kAxisLinkDragFormat;
        return true;
    }
    return vl_CGraphDroppableView::FindAcceptableFormat(drag, item, code);
}

qel_CCommand* vl_CAxisWrapperView::MakeDropCommand(qel_CReadStream& stream, qel_FourCC code)
{
    if (code != kAxisLinkDragFormat)
        return vl_CGraphDroppableView::MakeDropCommand(stream, code);
    // The reference is read from the stream before anything is checked. The tests then run in an
    // order that matters: the document must be known before its owner ID is compared, and an axis
    // of another document is turned down before it is resolved.
    vl_CAxisReference dropped;
    dropped.PrivReadFrom(stream);
    vl_CGraphComponent* component = GetGraphComponent();
    auto* document = component != nullptr ? dynamic_cast<bdl_MDocument*>(component->GetOwner()) : nullptr;
    const vl_CAxisReference here = GetAxisReference();
    // The link icon of this strip drags an equal reference, so dropping it back on its own strip
    // ends here without a command.
    if (document == nullptr || !CanBeLinked() || dropped == here ||
        dropped.GetComponentReference().GetOwnerID() != document->GetOwnerID() || dropped.ResolveAxis() == nullptr)
        return nullptr;
    vl_CAxisCoordination* coordination = vl_CGraphAxisLinks::FindCoordination(*document);
    if (coordination == nullptr)
        return nullptr;
    return new vl_CSynchronizeAxesCommand(component, *coordination, document->GetOwnerID(), dropped, here);
}

qel_CRect vl_CAxisWrapperView::GetFeedbackRect() const
{
    qel_CRect rect = GetLocalBounds();
    if (mAxisView == nullptr)
        return rect;
    // Cuts the rectangle to the axis's span but never beyond the strip. For a vertical axis the
    // range runs from bottom to top: in a strip 300 high, a range of 280 to 20 gives top 20 and
    // bottom 280. For a horizontal one, 40 to 390 in a width of 400 gives left 40 and right 390.
    const auto [from, to] = mAxisView->GetPixelRange();
    if (mOrientation == vl_CAxisView::kVertical) {
        rect.top = std::max(rect.top, to);
        rect.bottom = std::min(rect.bottom, from);
    } else {
        rect.left = std::max(rect.left, from);
        rect.right = std::min(rect.right, to);
    }
    return rect;
}

void vl_CAxisWrapperView::GetDragSourceRecord(const qel_CMouseEvent& event, qel_SDragSourceRecord& record)
{
    qel_MDraggableView::GetDragSourceRecord(event, record);
    if (vl_CGraphComponent* component = GetGraphComponent(); component != nullptr && component->GetOwner() != nullptr)
        record.component = component->GetOwner()->GetOwnerID();
}

void vl_CAxisWrapperView::GetOfferedFormats(std::vector<qel_FourCC>& codes)
{
    // Both formats depend on the same test as the drag in HandleMouseDown: dragging out is enabled
    // and the axis has an attribute.
    if (mDragOutEnabled && HasAttributeHere()) {
        codes.push_back(kAttributeDragFormat);
        codes.push_back(qel_UInterchangeFormats::kTextFormat);
    }
}

void vl_CAxisWrapperView::WriteFormat(qel_CWriteStream& stream, qel_FourCC code)
{
    // The format code goes on unchanged, so the graph content decides how to write each format;
    // the placement tells it which axis's attributes to write. Nothing is written without a
    // component or content.
    if (vl_CGraphComponent* component = GetGraphComponent(); component != nullptr && component->GetGraphContent())
        component->GetGraphContent()->WriteAxisAttributes(code, stream, mPlacement);
}

void vl_CAxisWrapperView::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (code == kNotifyNotifierDying) {
        // The sender is compared with each pointer, as the same code announces the end of the axis
        // and of the graph.
        if (notification.GetSender() == mAxis)
            mAxis = nullptr;
        if (notification.GetSender() == mGraph)
            mGraph = nullptr;
        return;
    }
    // The label is updated before the layout, which measures the new text; a change of scale alone
    // leaves the text as it is and needs only the layout.
    if (code == kNotifyAxisChanged)
        UpdateLabel();
    if (code == kNotifyAxisScaleChanged || code == kNotifyAxisChanged)
        Relayout();
}
