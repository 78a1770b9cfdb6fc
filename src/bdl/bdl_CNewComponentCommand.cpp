#include "bdl_CNewComponentCommand.h"

#include "bdl_CComponentArchiver.h"
#include "bdl_CComponentContainer.h"
#include "bdl_CContainerInterface.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_CComponentFrame.h"
#include "bdl_CFrameArchiver.h"

#include "qel_CGraphicsContext.h"
#include "qel_CEditView.h"
#include "qel_CHostWindow.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_CSystemEvent.h"
#include "qel_UDeferredCalls.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace {

// The frame a deferred begin-editing command goes to: its window by identity (the window
// may be gone by then) and its component by reference.
struct SBeginEditing {
    uint32_t window = 0;
    bdl_CComponentReference component;
};

void BeginEditingLater(void* data)
{
    const std::unique_ptr<SBeginEditing> request(static_cast<SBeginEditing*>(data));
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    if (interface == nullptr)
        return;
    for (qel_CHostWindow* window : qel_CHostWindow::GetAllWindows()) {
        if (window->GetIdentity() != request->window)
            continue;
        bdl_CComponent* component = interface->FindReferencedComponent(request->component);
        if (bdl_CComponentFrame* frame = interface->FindFrameOfComponent(window, component))
            frame->ObeyCommand(qel_CMenuEvent(kCommandBeginTextEditing, 0, 0, window));
        return;
    }
}

}  // namespace

bdl_CNewComponentCommand::bdl_CNewComponentCommand(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                                   bdl_CFrameContainer* frameOwner, qel_FourCC classId,
                                                   const qel_CRect& frameRect, uint32_t flags)
    : qel_CCommand(target, 1, true, true), mContainer(container), mFrameOwner(frameOwner), mClassID(classId),
      mFrameRect(frameRect), mFlags(flags)
{
}

bdl_CNewComponentCommand::~bdl_CNewComponentCommand() = default;

bdl_CStorageSpec bdl_CNewComponentCommand::MakeStorageSpec() const { return bdl_CStorageSpec(0, 0, mContainer); }

std::unique_ptr<bdl_CComponent> bdl_CNewComponentCommand::CreateComponent(qel_FourCC classId,
                                                                          const bdl_CStorageSpec& storageSpec)
{
    return bdl_CComponentArchiver::Get().Create(classId, storageSpec);
}

void bdl_CNewComponentCommand::NameCommand(bdl_CComponent* component)
{
    qel_CString name;
    if (component != nullptr)
        component->GetDisplayName(name, 2);
    qel_CString undo;
    qel_CString redo;
    qel_CStringListReader reader = OpenStringListReader(129);
    TryReadStringListItem(reader, 32, undo);
    TryReadStringListItem(reader, 33, redo);
    ReplaceParamToken(undo, 1, name);
    ReplaceParamToken(redo, 1, name);
    SetUndoRedoTexts(undo, redo);
}

void bdl_CNewComponentCommand::AddComponent(std::unique_ptr<bdl_CComponent> component)
{
    // A frame made without being selected leaves the target alone: a table that makes its
    // own collection as the user types keeps the keys.
    if (mFrameOwner != nullptr && (mFlags & kNotSelected) == 0)
        mFrameOwner->ClearTarget();
    if (!component || mContainer == nullptr)
        return;
    if (mUndone) {
        const uint32_t id = component->GetID();
        mContainer->AddComponent(std::move(component), id, 0);
    } else {
        mContainer->AddNewComponent(std::move(component));
    }
}

bdl_CComponentFrame* bdl_CNewComponentCommand::CreateFrame(bdl_CComponent* component, const qel_CRect& rect)
{
    if (mFrameOwner == nullptr || component == nullptr)
        return nullptr;
    bdl_CComponentFrame* frame = mFrameOwner->CreateFrame(component, mFrameOwner->GetWindow(), rect);
    if (frame == nullptr)
        return nullptr;
    if ((mFlags & kStartCollapsed) != 0)
        frame->CollapseSubviews();
    if ((mFlags & kNotSelected) == 0)
        mFrameOwner->SetTarget(frame);
    return frame;
}

void bdl_CNewComponentCommand::FrameCreated(bool firstTime)
{
    bdl_CComponentFrame* frame = mFrame.GetFrame();
    if (frame == nullptr)
        return;
    if (mReveal)
        if (bdl_CContainerInterface* interface = bdl_CContainerInterface::Get())
            interface->ScrollViewIntoView(*frame);
    // After the current event, the new frame hears command 2539: text boxes start editing.
    if (firstTime && frame->GetPlatformWindow() != nullptr) {
        auto request = std::make_unique<SBeginEditing>();
        request->window = frame->GetPlatformWindow()->GetIdentity();
        request->component = frame->GetComponentReference();
        if (PostDeferredCallback(&BeginEditingLater, request.get()))
            request.release();
    }
}

void bdl_CNewComponentCommand::DoIt()
{
    const bdl_CStorageSpec storageSpec = MakeStorageSpec();
    std::unique_ptr<bdl_CComponent> component = CreateComponent(mClassID, storageSpec);
    mComponent = component.get();
    NameCommand(mComponent);
    ComponentCreated(mComponent);
    AddComponent(std::move(component));
    FrameWillBeCreated();
    if (mFrameOwner != nullptr)
        mFrameScroll = mFrameOwner->GetScrollPosition();
    mFrame.Set(CreateFrame(mComponent, mFrameRect));
    FrameCreated(true);
}

qel_CRect bdl_CNewComponentCommand::FrameRectNow() const
{
    // The rectangle is in the window; the frame's place on the page is that rectangle
    // with the scrolling of then added. Frames redone before this one may have scrolled
    // the page to reveal themselves: at the old rectangle, this frame would stand that
    // much further down the page.
    qel_CRect rect = mFrameRect;
    if (mFrameOwner != nullptr) {
        const qel_CPoint scroll = mFrameOwner->GetScrollPosition();
        rect.Offset(mFrameScroll.x - scroll.x, mFrameScroll.y - scroll.y);
    }
    return rect;
}

void bdl_CNewComponentCommand::UndoIt()
{
    UndoWillStart();
    if (bdl_CComponentFrame* frame = mFrame.GetFrame(); frame != nullptr && mFrameOwner != nullptr)
        mFrameOwner->RemoveFrame(frame);
    mFrame.Set(nullptr);
    if (mContainer != nullptr)
        mOwned = mContainer->RemoveComponent(mComponent);
    mUndone = true;
}

void bdl_CNewComponentCommand::RedoIt()
{
    AddComponent(std::move(mOwned));
    FrameWillBeCreated();
    mFrame.Set(CreateFrame(mComponent, FrameRectNow()));
    FrameCreated(false);
}

// ---- the enclosing document

bdl_CComponentContainer* ContainerOfEnclosingDoc(const qel_CView& view)
{
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    if (interface == nullptr)
        return nullptr;
    return interface->GetComponentContainer(interface->FindDocumentOfWindow(view.GetPlatformWindow()));
}

bdl_CFrameContainer* FrameOwnerOfEnclosingDoc(const qel_CView& view)
{
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    if (interface == nullptr)
        return nullptr;
    return interface->GetFrameOwner(interface->GetWindowOfEnclosingDocument(view.GetPlatformWindow()));
}

qel_CRect GetNewFrameBounds(const qel_CView& view, const qel_CPoint& size)
{
    auto* page = dynamic_cast<bdl_COverlapFrameContainer*>(FrameOwnerOfEnclosingDoc(view));
    if (page == nullptr)
        return qel_CRect();
    const double unset = std::numeric_limits<double>::quiet_NaN();
    return page->PlaceNewFrame(qel_CPoint(unset, unset), size, true);
}

// ---- bdl_CDeleteComponentsCommand

bdl_CDeleteComponentsCommand::bdl_CDeleteComponentsCommand(qel_MCommandOwner* target,
                                                           bdl_CComponentContainer* container,
                                                           bdl_CFrameContainer* frameOwner,
                                                           const std::vector<bdl_CComponentFrame*>& frames)
    : qel_CCommand(target, 1, true, true), mContainer(container), mFrameOwner(frameOwner)
{
    // Back to front, so that undo restacks them as they were.
    const bdl_CFrameArchiver& archiver = bdl_CFrameArchiver::Get();
    size_t position = 0;
    for (bdl_CComponentFrame* f = frameOwner->GetFirstFrame(); f != nullptr; f = frameOwner->GetFrameAfter(f), ++position) {
        if (std::find(frames.begin(), frames.end(), f) == frames.end())
            continue;
        const bdl_CComponent* component = f->GetComponent();
        if (component == nullptr)
            continue;
        SItem item{component->GetID(), {}, position, nullptr};
        item.frame.resize(static_cast<size_t>(archiver.GetSize(*f)));
        qel_CMemorySink sink(item.frame.data(), static_cast<int32_t>(item.frame.size()), 0);
        qel_CWriteStream stream(sink, false);
        archiver.Write(stream, *f);
        item.frame.resize(static_cast<size_t>(sink.GetLength()));
        mItems.push_back(std::move(item));
    }
}

bdl_CDeleteComponentsCommand::~bdl_CDeleteComponentsCommand() = default;

void bdl_CDeleteComponentsCommand::DoIt()
{
    for (SItem& item : mItems) {
        bdl_CComponent* component = mContainer->FindComponent(item.id);
        if (component == nullptr)
            continue;
        if (bdl_CComponentFrame* frame = mFrameOwner->FindFrameOfComponent(component))
            mFrameOwner->RemoveFrame(frame);
        item.owned = mContainer->RemoveComponent(component);
    }
}

void bdl_CDeleteComponentsCommand::UndoIt()
{
    // The frames of the page back to front as they will stand: the others in their order,
    // each restored one at its old place.
    std::vector<bdl_CComponentFrame*> order;
    for (bdl_CComponentFrame* f = mFrameOwner->GetFirstFrame(); f != nullptr; f = mFrameOwner->GetFrameAfter(f))
        order.push_back(f);
    std::exception_ptr failure;
    // Every component is back before any frame is read, and they come back in the reverse
    // of the order they left in: each one's content then joins a document as it stood
    // when it left. A graph or a table whose collection left after it (stood in front of
    // it) finds that collection back when it takes up its source again; a frame resolves
    // its component, and what the component draws from, once all of them are back.
    std::vector<bdl_CComponent*> components(mItems.size(), nullptr);
    for (size_t k = mItems.size(); k-- > 0;) {
        if (!mItems[k].owned)
            continue;
        components[k] = mItems[k].owned.get();
        mContainer->AddComponent(std::move(mItems[k].owned), mItems[k].id, 0);
    }
    for (size_t k = 0; k < mItems.size(); ++k) {
        SItem& item = mItems[k];
        bdl_CComponent* component = components[k];
        if (component == nullptr)
            continue;
        // The frame finds its component by id.
        std::unique_ptr<bdl_CComponentFrame> frame;
        try {
            qel_CMemorySink sink(item.frame.data(), static_cast<int32_t>(item.frame.size()),
                                 static_cast<int32_t>(item.frame.size()));
            qel_CReadStream stream(sink, false);
            frame = bdl_CFrameArchiver::Get().Read(stream, mFrameOwner->GetWindow());
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        if (!frame) {
            item.owned = mContainer->RemoveComponent(component);
            continue;
        }
        frame->FinishCreate();
        const qel_CPoint location = frame->GetLocationInCanvas();
        const qel_CPoint topLeft = mFrameOwner->GetBounds().TopLeft();
        bdl_CComponentFrame* added = frame.get();
        mFrameOwner->AddFrame(std::move(frame));
        mFrameOwner->MoveFrame(added, qel_CPoint(topLeft.x + location.x, topLeft.y + location.y), true);
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(std::min(item.position, order.size())), added);
    }
    for (bdl_CComponentFrame* f : order)
        mFrameOwner->BringFrameToFront(f);
    if (failure)
        std::rethrow_exception(failure);
}

// ---- bdl_CToolbarButtonTracker

bdl_CToolbarButtonTracker::bdl_CToolbarButtonTracker(qel_CView& view, const qel_CPoint& offset)
    : qel_CMarqueeTracker(view, false, false, true), mOffset(offset)
{
}

void bdl_CToolbarButtonTracker::SetOffset(const qel_CPoint& offset) { mOffset = offset; }

qel_CRect bdl_CToolbarButtonTracker::OutlineAt(const qel_CPoint& point) const
{
    const double x = std::nearbyint(point.x / 5.0) * 5.0;
    const double y = std::max(std::nearbyint(point.y / 5.0) * 5.0, 5.0);
    return qel_CRect(x, y, x + mOffset.x, y + mOffset.y);
}

void bdl_CToolbarButtonTracker::ComputeMarquee(const qel_CPoint&, const qel_CPoint& current)
{
    SetMarquee(OutlineAt(current));
}
