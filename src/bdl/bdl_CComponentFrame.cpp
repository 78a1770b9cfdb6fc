/*
 * Keeps only a reference to the component it shows and resolves it through the container interface
 * on demand, so GetComponent can answer null where an earlier call did not. SetSize and the
 * collapse methods resize through the same interface, or by RequestSize when there is none. A
 * stored frame comes back in two steps: ReadLayer restores the fields and re-binds the reference,
 * then FinishCreate builds the contents and handlers and applies a stored collapse. GetLayerSize,
 * WriteLayer and ReadLayer spell out one byte layout and have to change together.
 */
#include "bdl_CComponentFrame.h"
#include "qel_CHostWindow.h"
#include "qel_MEventHandler.h"
#include "qel_CMenuBar.h"
#include "qel_CMenu.h"

#include "bdl_CContainerInterface.h"
#include "bdl_CFrameContainer.h"

#include "qel_CCollapsedView.h"
#include "qel_CDropHandler.h"
#include "qel_CEventDispatcher.h"
#include "qel_LStreamableClass.h"

#include <cmath>
#include <limits>

bdl_CComponentFrame::bdl_CComponentFrame(qel_CHostWindow* window) : qel_CFrameView(window) {}

bdl_CComponentFrame::bdl_CComponentFrame(qel_CHostWindow* window, const qel_CRect& rect)
    : qel_CFrameView(window, rect)
{
}

bdl_CComponentFrame::bdl_CComponentFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& rect,
                                         int32_t inComponentWindow)
    : qel_CFrameView(window, rect), mReference(component), mInComponentWindow(inComponentWindow)
{
}

bdl_CComponentFrame::~bdl_CComponentFrame()
{
    mDropHandler.reset();
    mDispatcher.reset();
}

const qel_MStreamable::CClassNode& bdl_CComponentFrame::ClassNode()
{
    return qel_LStreamableClass<bdl_CComponentFrame, qel_MStreamable>::Instance();
}

int32_t bdl_CComponentFrame::GetLayerSize() const
{
    // 37 covers what precedes the mapping: four doubles (32), the view id (4) and the mapping flag
    // (1). 23 covers what follows: shown (1), binding (2), two refresh flags (2), page point (16),
    // collapsed (1) and component-window flag (1).
    return 37 + (HasContentMapping() ? 32 : 0) + 23 + mReference.GetStreamedSize();
}

void bdl_CComponentFrame::WriteLayer(qel_CWriteStream& stream) const
{
    // The frame's place as the unscrolled page shows it, so that the bytes do not depend
    // on how far the window is scrolled (the read subtracts the scroll again).
    const qel_CRect frame = GetFrameInCanvas();
    bdl_CContainerInterface* scrolling = bdl_CContainerInterface::Get();
    const qel_CPoint scroll =
        scrolling != nullptr ? scrolling->GetScrollPosition(GetPlatformWindow()) : qel_CPoint();
    // A frame at canvas x 20 with the scroll at 300 writes 320; scrolled back to 100 it stands at
    // 220 and still writes 320.
    stream.WriteDouble(frame.left + scroll.x);
    stream.WriteDouble(frame.top + scroll.y);
    stream.WriteDouble(frame.GetWidth());
    stream.WriteDouble(frame.GetHeight());
    stream.WriteUInt32(GetViewID());
    stream.WriteBool(HasContentMapping());
    if (HasContentMapping())
        const_cast<bdl_CComponentFrame*>(this)->GetContentMapping().Write(stream);
    stream.WriteBool(IsShown());
    stream.WriteInt16(static_cast<int16_t>(GetBinding()));
    stream.WriteBool(GetAutoRefresh());
    stream.WriteBool(mRefreshAll);
    // The frame's top-left on the page: its origin through ViewToPage.
    qel_CPoint page = frame.TopLeft();
    if (bdl_CContainerInterface* interface = bdl_CContainerInterface::Get()) {
        page = qel_CPoint(0, 0);
        interface->ViewToPage(*this, page);
    }
    stream.WriteDouble(page.x);
    stream.WriteDouble(page.y);
    stream.WriteBool(mCollapsed);
    // One byte is kept, so values from 0 to 255 survive; 256 would read back as 0.
    stream.WriteUInt8(static_cast<uint8_t>(mInComponentWindow));
    mReference.Write(stream);
}

void bdl_CComponentFrame::ReadLayer(qel_CReadStream& stream)
{
    // Left and top are read only to move the stream on; the location comes from the page point
    // further down.
    stream.ReadDouble();
    stream.ReadDouble();
    const double width = stream.ReadDouble();
    const double height = stream.ReadDouble();
    // A NaN, infinite or negative size leaves the present size alone, and reading goes on so that
    // the later fields stay aligned.
    if (std::isfinite(width) && std::isfinite(height) && width >= 0 && height >= 0)
        RequestSize(qel_CPoint(width, height));
    SetViewID(stream.ReadUInt32());
    if (stream.ReadBool())
        GetContentMapping().Read(stream);
    SetShown(stream.ReadBool());
    // The binding is stored signed and cast back: 0x8000 is written as -32768 and becomes 0x8000
    // again.
    SetBinding(static_cast<uint16_t>(stream.ReadInt16()));
    SetAutoRefresh(stream.ReadBool());
    SetRefreshAll(stream.ReadBool());
    qel_CPoint page;
    page.x = stream.ReadDouble();
    page.y = stream.ReadDouble();
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    const qel_CPoint scroll = interface != nullptr ? interface->GetScrollPosition(GetPlatformWindow()) : qel_CPoint();
    // The scroll at reading time counts, not the one at writing: page x 320 gives canvas x 20 at
    // scroll 300, and 320 at scroll 0.
    const qel_CPoint location(page.x - scroll.x, page.y - scroll.y);
    if (std::isfinite(location.x) && std::isfinite(location.y))
        SetCanvasLocation(location);
    mCollapsed = stream.ReadBool();
    mInComponentWindow = stream.ReadUInt8();
    // The stored reference is read in full even without an interface, to consume its bytes. Only
    // its component id is used; the document is the one of this frame's window. When no component
    // there has that id, mReference stays empty.
    bdl_CComponentReference stored;
    stored.Read(stream);
    mReference = bdl_CComponentReference();
    if (interface != nullptr) {
        const uint32_t ownerId = interface->FindDocumentOfWindow(GetPlatformWindow());
        if (bdl_CComponent* component = interface->FindComponentInDocument(ownerId, stored.GetComponentID()))
            SetComponent(component);
    }
}

void bdl_CComponentFrame::SetRefreshAll(bool refreshAll)
{
    // Two copies of the flag are kept equal here: mRefreshAll is what WriteLayer stores, the
    // inherited setting is what the super view gets. ReadLayer goes through this method for that
    // reason.
    mRefreshAll = refreshAll;
    SetRefreshAllOnResize(refreshAll);
}

qel_MCommandOwner* bdl_CComponentFrame::GetCommandOwner() const { return GetComponent(); }

void bdl_CComponentFrame::SetSize(const qel_CPoint& size)
{
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    if (interface == nullptr) {
        RequestSize(size);
        return;
    }
    qel_CPoint applied = size;
    interface->ResizeFrame(this, applied);
}

void bdl_CComponentFrame::InstallHandlers()
{
    // A hidden frame passes through the shown state once and ends hidden again; a frame already
    // shown is left as it is.
    if (!IsShown()) {
        SetShown(true);
        SetShown(false);
    }
}

void bdl_CComponentFrame::TakeTarget()
{
    // What holds the keys inside the frame (a cell being edited) resigns first, as it does
    // before any other new target: its edit ends, and the mark the edit put in the undo
    // history goes with it. Replaced without resigning, the edit stayed open out of sight,
    // and an undo that reached its mark discarded every step after it, the redo list too.
    qel_MTargetableHandler* current = GetTarget();
    if (current != nullptr && current != this && !current->ResignTarget())
        return;
    SetTarget(nullptr, true);
}

void bdl_CComponentFrame::Activate()
{
    qel_CFrameView::Activate();
    // Set after the super view's step, so IsFrameActive still answers the old state while that
    // step runs; Deactivate keeps the same order.
    mActive = true;
}

void bdl_CComponentFrame::Deactivate()
{
    qel_CFrameView::Deactivate();
    mActive = false;
}

void bdl_CComponentFrame::Select()
{
    // The flag changes before the hook runs, so an override of SelectHook already sees IsSelected
    // true; in Deselect it sees false.
    mSelected = true;
    SelectHook();
}

void bdl_CComponentFrame::Deselect()
{
    mSelected = false;
    DeselectHook();
}

void bdl_CComponentFrame::GetSizeLimits(qel_CPoint& minimum, qel_CPoint& maximum) const
{
    // The minimum depends on whether a collapsed view exists, not on the frame being collapsed:
    // once collapsed, a frame keeps this minimum after it expands.
    minimum = mCollapsedView != nullptr ? mCollapsedView->GetCollapsedSize() : qel_CPoint(0, 0);
    maximum = qel_CPoint(std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

void bdl_CComponentFrame::CollapseSubviews()
{
    // From the second collapse on, the collapsed view is itself among the subviews hidden here,
    // which is why it is shown explicitly afterwards.
    for (size_t i = 0; i < CountSubviews(); ++i)
        GetSubview(i)->SetShown(false);
    if (mCollapsedView == nullptr) {
        mCollapsedView = MakeCollapsedView();
        mCollapsedView->BuildContents();
    }
    mCollapsedView->SetShown(true);
    mCollapsed = true;
    qel_CPoint size = mCollapsedView->GetCollapsedSize();
    if (bdl_CContainerInterface* interface = bdl_CContainerInterface::Get())
        interface->ResizeFrame(this, size);
    else
        RequestSize(size);
    // The collapsed view takes the size the frame really has now, which may differ from the one
    // asked for, as the container applies its limits.
    mCollapsedView->SetSize(GetSize());
}

void bdl_CComponentFrame::ExpandSubviews(const qel_CPoint& size)
{
    for (size_t i = 0; i < CountSubviews(); ++i)
        GetSubview(i)->SetShown(true);
    // The loop above has shown the collapsed view along with the contents, so it is hidden after
    // the loop and not before.
    if (mCollapsedView != nullptr)
        mCollapsedView->SetShown(false);
    mCollapsed = false;
    qel_CPoint applied = size;
    if (bdl_CContainerInterface* interface = bdl_CContainerInterface::Get())
        interface->ResizeFrame(this, applied);
    else
        RequestSize(applied);
}

qel_CCollapsedView* bdl_CComponentFrame::MakeCollapsedView()
{
    return new qel_CCollapsedView(this, GetLocalBounds(), qel_FourChar("clps"));
}

void bdl_CComponentFrame::SetComponent(bdl_CComponent* component) { mReference.SetFromComponent(component); }

void bdl_CComponentFrame::FinishCreate()
{
    // Decided before BuildContents, so that nothing done while building alters the choice. The
    // collapse itself comes last, because it hides the subviews that exist by then. This runs
    // after construction, when the overrides of MakeEventDispatcher and MakeDropHandler are in
    // effect.
    const bool collapse = mCollapsed && mInComponentWindow == 0;
    BuildContents();
    mDispatcher = MakeEventDispatcher();
    mDropHandler = MakeDropHandler();
    if (collapse)
        CollapseSubviews();
}

bdl_CComponent* bdl_CComponentFrame::GetComponent() const
{
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    return interface == nullptr ? nullptr : interface->FindReferencedComponent(mReference);
}

qel_CString bdl_CComponentFrame::GetDisplayName() const
{
    qel_CString name;
    if (const bdl_CComponent* component = GetComponent())
        component->GetDisplayName(name, 2);
    return name;
}

std::unique_ptr<qel_CEventDispatcher> bdl_CComponentFrame::MakeEventDispatcher()
{
    return std::make_unique<qel_CEventDispatcher>();
}

std::unique_ptr<qel_CDropHandler> bdl_CComponentFrame::MakeDropHandler()
{
    return std::make_unique<qel_CDropHandler>(*this);
}

void bdl_CComponentFrame::UpdateWindowCommands(qel_CMenuBar& menuBar, std::initializer_list<int32_t> commands)
{
    qel_CHostWindow* window = GetPlatformWindow();
    qel_CFrameView* root = window != nullptr ? window->GetFrameView() : nullptr;
    // Without a root view there is nobody to ask, and a frame that is its window's root would only
    // be asking itself.
    if (root == nullptr || root == this)
        return;
    // The window's handlers update a menu of just these commands, so that nothing else of
    // theirs (their own Edit items) reaches the frame's menu.
    qel_CMenu scratch(qel_CPopupMenu::GetTemporaryMenuID(), qel_CString());
    for (const int32_t command : commands)
        scratch.AppendItem(qel_CString(), command);
    {
        qel_CTempMenuBar bar(scratch);
        // Everything starts disabled, so a command that no handler enables ends up disabled in the
        // frame's menu too.
        bar.DisableAllItems();
        DeliverUpdateMenus(root, &bar, true);
    }
    // Read only after the temporary bar has gone out of scope; the state is carried over by
    // command number, not by position in the menu.
    for (int32_t i = 0; i < scratch.CountItems(); ++i)
        menuBar.EnableCommand(scratch.GetItemCommand(i), scratch.IsItemEnabled(i));
}
