/*
 * Ties a slider's or meter's component to its view on the page. SetComponent looks up the content
 * that the frame menu, the handlers and the context menu depend on, and each of them is left out
 * while it is null. SetComponent therefore has to come before InstallHandlers. Tab and the edit
 * command lead to the value in the view's label, while a double click posts Inspect. Height runs
 * from the view outwards: a new preferred size reaches FitHeight, which resizes the frame, and
 * GetSizeLimits holds a drag to that same height.
 */
#include "vl_CValueObjectFrame.h"

#include "bdl_CContainerInterface.h"
#include "qel_CCanvas.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CPen.h"
#include "qel_CResourceFile.h"
#include "qel_CStdColors.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "qel_LStreamableClass.h"
#include "qel_UDeferredCommands.h"
#include "qel_UUtf8.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CComponentMenuHandlers.h"
#include "vl_CControlTextView.h"
#include "vl_CDocumentMenuHandler.h"
#include "vl_CInspectObjItemHandler.h"
#include "vl_CSliderControlText.h"
#include "vl_CValueObjectComponent.h"
#include "vl_CValueObjectMenuH.h"
#include "vl_CValueObjectModel.h"
#include "vl_CValueObjectView.h"

#include <algorithm>

namespace {
// The colour scheme's second entry: the face of sliders and meters.
constexpr size_t kFaceColourEntry = 1;
}  // namespace

vl_CValueObjectFrame::vl_CValueObjectFrame(qel_CHostWindow* window) : vl_CComponentFrame(window) {}

vl_CValueObjectFrame::vl_CValueObjectFrame(bdl_CComponent* component, qel_CHostWindow* window,
                                           const qel_CRect& bounds)
    : vl_CComponentFrame(component, window, bounds)
{
}

vl_CValueObjectFrame::~vl_CValueObjectFrame() = default;

const qel_MStreamable::CClassNode& vl_CValueObjectFrame::ClassNode()
{
    return qel_LStreamableClass<vl_CValueObjectFrame, vl_CComponentFrame>::Instance();
}

vl_CValueObjectComponent* vl_CValueObjectFrame::GetValueObjectComponent() const
{
    // Null when there is no component or it is of another class, so callers have to test the
    // result.
    return dynamic_cast<vl_CValueObjectComponent*>(GetComponent());
}

void vl_CValueObjectFrame::SetComponent(bdl_CComponent* component)
{
    vl_CComponentFrame::SetComponent(component);
    // The menu of the former component is taken down before SetMenu replaces it below.
    mFrameMenu.Hide();
    auto* valueObject = dynamic_cast<vl_CValueObjectComponent*>(component);
    mContent = valueObject != nullptr ? valueObject->GetValueObjectContent() : nullptr;
    // The program's resources hold the menu; resources without it (a test's own tables)
    // leave the frame without one.
    const qel_CResourceFile& resources = qel_CResourceFile::Get();
    if (mContent != nullptr && resources.FindMenu(kFrameMenuID) != nullptr) {
        auto menu = std::make_unique<qel_CMenu>(resources, kFrameMenuID);
        menu->SetTitle(GetFrameTitle());
        mFrameMenu.SetMenu(std::move(menu));
    } else {
        mFrameMenu.SetMenu(nullptr);
    }
}

void vl_CValueObjectFrame::InstallHandlers()
{
    // The flag is set only once there is a content, so a call made too early does not use up the
    // single installation, and repeated calls do not add the handlers twice.
    if (mContent != nullptr && !mHandlersInstalled) {
        mHandlersInstalled = true;
        if (bdl_CComponent* component = GetComponent())
            AdoptHandler(new vl_CInspectObjItemHandler(*component));
        AdoptHandler(new vl_CValueObjectMenuH(GetPlatformWindow(), GetCommandOwner(), mContent->GetModel()));
    }
    vl_CComponentFrame::InstallHandlers();
}

qel_CPoint vl_CValueObjectFrame::DefaultSizeFor(double labelHeight)
{
    // The doubled kInset adds 10, the 5 above and the 5 below that GetContentBounds takes off
    // again.
    const double viewHeight =
        vl_CCellLinearAxisView::GetStandardThickness() + labelHeight + 6.0 + vl_CValueObjectView::kThumbRowHeight;
    return qel_CPoint(kDefaultWidth, viewHeight + 2.0 * kInset);
}

qel_CRect vl_CValueObjectFrame::GetContentBounds() const
{
    qel_CRect bounds = GetLocalBounds();
    bounds.left += kInset;
    bounds.top += kInset;
    bounds.right -= kInset;
    bounds.bottom -= kInset;
    return bounds;
}

void vl_CValueObjectFrame::EditValueText()
{
    if (mView == nullptr || mView->GetLabelView() == nullptr)
        return;
    vl_CControlTextView& label = *mView->GetLabelView();
    // A label that refuses the keyboard keeps its selection as it was.
    if (!label.BecomeTarget(true))
        return;
    qel_CControlText* text = label.GetControlText();
    if (text == nullptr || text->GetNuggetCount() == 0)
        return;
    // The value is the last nugget of the label's text, so the selection runs from that nugget's
    // start to the end of the text. The end is counted in characters, not bytes: "Débit 12" ends
    // at 8 although it takes 9 bytes in UTF-8.
    const int32_t start = text->GetNuggetOffset(text->GetNuggetAt(text->GetNuggetCount() - 1));
    label.SetSelection(start, static_cast<int32_t>(qel_UUtf8::CountChars(text->GetText())));
}

bool vl_CValueObjectFrame::ObeyCommand(const qel_CMenuEvent& event)
{
    if (event.GetCommand() == kEditValueCommand) {
        EditValueText();
        return true;
    }
    return vl_CComponentFrame::ObeyCommand(event);
}

bool vl_CValueObjectFrame::HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event)
{
    // Tab counts as handled even when EditValueText finds no label to edit; other keys are
    // answered with false and do not reach the base class from here.
    if (event.GetKeyCode() != kKeyTab)
        return false;
    EditValueText();
    return true;
}

bool vl_CValueObjectFrame::HandleMouseDown(const qel_CMouseEvent& event)
{
    // A count of 3 or more posts the command too; a single click goes on to the base.
    if (event.GetClickCount() >= 2) {
        qel_UDeferredCommands::PostCommand(kInspectCommand);
        return true;
    }
    return vl_CComponentFrame::HandleMouseDown(event);
}

qel_CRect vl_CValueObjectFrame::GetGrowBoxArea() const { return GetContentBounds(); }

void vl_CValueObjectFrame::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CColor& face = GetColorScheme().GetEntry(kFaceColourEntry);
    qel_CPenColors fill;
    // Both pen colours are the face colour, which makes the fill plain.
    InitPenColors(fill, face, face, kTransferCopy);
    context.DrawRect(GetLocalBounds(), kDrawFill, fill);
    const qel_CRect area = GetGrowBoxArea();
    // An area of no size, as in a frame no more than 10 wide or high, gets the background alone.
    if (IsCollapsed() || area.IsEmpty())
        return;
    // The grow box: three diagonal ridges in the bottom-right corner of the area.
    const qel_CColor& dark = GetColorScheme().GetEntry(kFaceColourEntry + 1);
    qel_CPenColors ridge;
    InitPenColors(ridge, dark, face, kTransferCopy);
    for (int32_t i = 1; i <= 3; ++i) {
        // With a size of 15, d is 3.75, 7.5 and 11.25. Each ridge runs from d left of the corner
        // on the bottom edge to d above it on the right edge, so the longest is drawn last.
        const double d = kGrowBoxSize * i / 4.0;
        context.DrawLine(qel_CPoint(area.right - d, area.bottom - 1.0), qel_CPoint(area.right - 1.0, area.bottom - d),
                         kDrawFrame, ridge);
    }
}

void vl_CValueObjectFrame::SelectHook()
{
    if (mContent != nullptr)
        mFrameMenu.Show(GetPlatformWindow());
    Invalidate();
}

void vl_CValueObjectFrame::DeselectHook()
{
    mFrameMenu.Hide();
    Invalidate();
}

// Answers the present height, which makes FitHeight do nothing until a concrete frame overrides
// this.
double vl_CValueObjectFrame::GetPreferredFrameHeight() const { return GetSize().y; }

void vl_CValueObjectFrame::FitHeight()
{
    const double height = GetPreferredFrameHeight();
    // Resizing can make the view report its preferred size again and lead back here through
    // OnSubviewPreferredSizeChanged; mFitting ends that loop.
    if (mFitting || height == GetSize().y)
        return;
    mFitting = true;
    qel_CPoint size(GetSize().x, height);
    // A frame that has an owner in its window is resized through the container; one without takes
    // the size directly.
    if (bdl_UContainerInterface::GetFrameOwner(GetPlatformWindow()) != nullptr)
        bdl_UContainerInterface::ResizeFrame(this, size);
    else
        SetSize(size);
    mFitting = false;
}

void vl_CValueObjectFrame::OnSubviewPreferredSizeChanged(qel_CView* view)
{
    vl_CComponentFrame::OnSubviewPreferredSizeChanged(view);
    // Other subviews do not affect the height, and a frame in a component window keeps the size it
    // has there.
    if (view == mView && GetInComponentWindow() == 0)
        FitHeight();
}

qel_CPoint vl_CValueObjectFrame::GetMinimumSize() const
{
    // Room for the start of the label and the plug beside it. The label is as wide as the
    // frame lets it be: its width would hold the frame at about its own width, so that
    // no drag nor undo could make it narrower again (each resize even widened it a little).
    const double labelInset = mView != nullptr ? mView->GetLabelLeftInset() : 0.0;
    return qel_CPoint(labelInset + vl_CValueObjectView::kPlugWidth + 2.0 * kInset, GetPreferredFrameHeight());
}

void vl_CValueObjectFrame::GetSizeLimits(qel_CPoint& minimum, qel_CPoint& maximum) const
{
    vl_CComponentFrame::GetSizeLimits(minimum, maximum);
    const qel_CPoint own = GetMinimumSize();
    // The base's minimum is only ever raised: 40 from the base and 60 from here give 60. Its
    // maximum width stays as it is.
    minimum.x = std::max(minimum.x, own.x);
    minimum.y = std::max(minimum.y, own.y);
    // The height is the rows' own: the frame fits it again at its next layout (an undo's
    // or a redo's among them), so a drag that made it taller would not stay.
    maximum.y = minimum.y;
}

std::unique_ptr<qel_CPopupMenu> vl_CValueObjectFrame::CreateContextMenu(const qel_CMouseEvent& /*event*/)
{
    const qel_CResourceFile& resources = qel_CResourceFile::Get();
    // Without this test the menu would be built from a resource that may not exist; null tells the
    // caller there is no menu.
    if (mContent == nullptr || resources.FindMenu(GetContextMenuID()) == nullptr)
        return nullptr;
    auto menu = std::make_unique<qel_CPopupMenu>(resources, GetContextMenuID());
    if (mView != nullptr && mView->GetLabelView() != nullptr) {
        menu->AppendSeparator();
        mView->GetLabelView()->AddContextMenuItems(*menu);
    }
    return menu;
}

void vl_CValueObjectFrame::UpdateContextMenu(const qel_CMouseEvent& event, qel_CMenuBar& menuBar, qel_CPopupMenu& menu)
{
    vl_CComponentFrame::UpdateContextMenu(event, menuBar, menu);
    // Runs after the base's update, so the state set here for these three commands is the later
    // one.
    UpdateWindowCommands(menuBar,
                         {kCmdViewInWindow, vl_CDuplicateComponentHandler::kCommandDuplicate, kCmdDeleteComponent});
}
