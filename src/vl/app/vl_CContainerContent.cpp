#include "vl_CContainerContent.h"

#include "bdl_CComponentFrame.h"
#include "bdl_CContainerInterface.h"
#include "bdl_CFrameContainerView.h"
#include "bdl_CNewComponentCommand.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_CPictureComponent.h"
#include "bdl_CTextComponent.h"
#include "bdl_MDocument.h"
#include "qel_CDequeSink.h"
#include "qel_CGraphicsPort.h"
#include "qel_CHostWindow.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CUndoHistory.h"
#include "qel_CWriteStream.h"
#include "qel_LStreamableClass.h"
#include "vl_CDocumentContent.h"
#include "vl_CGlobalValueScope.h"
#include "vl_CNewComponentCreator.h"
#include "vl_MInspectorWindows.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {
// The size of the content's own page and of its surface, which is never drawn: wide
// enough that new frames find free places as on a window.
constexpr int32_t kOwnPageWidth = 640;
constexpr int32_t kOwnPageHeight = 480;

// The document's components. Its commands and changes go to the command owner when one
// is set.
class CPageDocument : public bdl_MDocument {
public:
    // The document's scope of global values lives as long as the document.
    CPageDocument() : bdl_MDocument(bdl_CComponentContainer::AllocateOwnerID())
    {
        vl_CGlobalValueScope::CreateScope(GetOwnerID());
        ResetContentRoot();
    }
    // The document's icons and global values go with it.
    ~CPageDocument() override
    {
        vl_MDocumentIconStore::Get().RemoveIcons(GetOwnerID());
        vl_CGlobalValueScope::DestroyScope(GetOwnerID());
    }

    void SetCommandOwner(qel_MCommandOwner* owner) { mOwner = owner; }
    qel_CUndoHistory& GetUndoHistory() override
    {
        return mOwner != nullptr ? mOwner->GetUndoHistory() : bdl_MDocument::GetUndoHistory();
    }
    void SetChanged() override
    {
        bdl_MDocument::SetChanged();
        if (mOwner != nullptr)
            mOwner->MarkChanged();
    }
    bool HasFile() const override { return mFile.IsSpecified(); }
    qel_CFileSpec GetDocumentFile() const override { return mFile; }
    // An inspector must not go on showing a component that leaves the document, nor one
    // that derives from it: they close first, whichever command removes the component.
    std::unique_ptr<bdl_CComponent> RemoveComponent(bdl_CComponent* component) override
    {
        if (component != nullptr)
            vl_MInspectorWindows::Get().CloseDerivedInspectors(*component);
        return bdl_MDocument::RemoveComponent(component);
    }
    void SetDocumentFile(const qel_CFileSpec& file) { mFile = file; }

protected:
    std::unique_ptr<bdl_CDocumentContent> MakeContentRoot(uint32_t ownerId) override
    {
        return std::make_unique<vl_CProgramContentRoot>(ownerId);
    }

private:
    qel_MCommandOwner* mOwner = nullptr;
    qel_CFileSpec mFile;
};

// The window of the page while no real window shows it: a surface of the installed port
// factory, never drawn and never asking for updates.
class COwnPageWindow : public qel_CHostWindow {
public:
    COwnPageWindow() : mPort(qel_MPortFactory::Get().MakeOffscreenPort(kOwnPageWidth, kOwnPageHeight, 32)) {}
    ~COwnPageWindow() override { DeleteFrameView(); }

    qel_CGraphicsPort& GetWindowPort() override { return *mPort; }
    qel_CPoint GlobalToLocal(const qel_CPoint& global) const override { return global; }
    qel_CPoint LocalToGlobal(const qel_CPoint& local) const override { return local; }
    bool IsFront() const override { return false; }
    void Select() override {}

protected:
    void ScheduleUpdate() override {}

private:
    std::unique_ptr<qel_CGraphicsPort> mPort;
};

void Bind(const qel_CHostWindow* window, uint32_t ownerId)
{
    if (bdl_CDefContainerInterface* interface = bdl_CDefContainerInterface::GetInstalled())
        interface->BindWindow(window, ownerId);
}

// The frames of one page as the frames object writes them.
std::vector<uint8_t> StreamFrames(bdl_CFrameContainer& page)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    bdl_CStreamableFrames(page).Write(stream);
    return std::vector<uint8_t>(sink.GetBytes().begin(), sink.GetBytes().end());
}

// Moves the frames from one page to another through their stored form, so that every
// frame is made anew on the other page's window with its own state.
void MoveFrames(bdl_CFrameContainer& from, bdl_CFrameContainer& to)
{
    std::vector<uint8_t> bytes = StreamFrames(from);
    from.RemoveAllFrames();
    to.RemoveAllFrames();
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(sink, true);
    bdl_CStreamableFrames(to).Read(stream);
}
} // namespace

struct vl_CContainerContent::SImpl {
    // Declared first, destroyed last: the frames on the windows go before the components.
    CPageDocument document;
    COwnPageWindow ownWindow;
    bdl_CFrameContainerView* ownView = nullptr;
    qel_CHostWindow* shownWindow = nullptr;
    bdl_CFrameContainerView* shownView = nullptr;

    bdl_COverlapFrameContainer& Page() const
    {
        bdl_CFrameContainerView* view = shownView != nullptr ? shownView : ownView;
        return static_cast<bdl_COverlapFrameContainer&>(view->GetContainer());
    }
    void PreparePage(bdl_CFrameContainer& page) { page.SetCommandOwner(&document); }
};

vl_CContainerContent::vl_CContainerContent() : mImpl(std::make_unique<SImpl>())
{
    auto view = std::make_unique<bdl_CFrameContainerView>(&mImpl->ownWindow, qel_CRect(0, 0, kOwnPageWidth, kOwnPageHeight),
                                                          bdl_CFrameContainerView::kOverlap);
    mImpl->ownView = view.get();
    mImpl->ownWindow.AdoptFrameView(std::move(view));
    mImpl->PreparePage(mImpl->ownView->GetContainer());
    // Frames read on this window find their components in this document.
    Bind(&mImpl->ownWindow, mImpl->document.GetOwnerID());
}

vl_CContainerContent::~vl_CContainerContent()
{
    mImpl->document.SetCommandOwner(nullptr);
    if (mImpl->shownView != nullptr) {
        mImpl->shownView->GetContainer().RemoveAllFrames();
        mImpl->shownView->GetContainer().SetCommandOwner(nullptr);
        Bind(mImpl->shownWindow, 0);
    }
    mImpl->ownView->GetContainer().RemoveAllFrames();
    Bind(&mImpl->ownWindow, 0);
}

void vl_CContainerContent::SetCommandOwner(qel_MCommandOwner* owner)
{
    mImpl->document.SetCommandOwner(owner);
}

void vl_CContainerContent::SetDocumentFile(const qel_CFileSpec& file)
{
    mImpl->document.SetDocumentFile(file);
}

void vl_CContainerContent::FinishEditing()
{
    bdl_COverlapFrameContainer& page = mImpl->Page();
    for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f)) {
        if (auto* text = dynamic_cast<bdl_CTextFrame*>(f); text != nullptr && text->IsEditing())
            text->EndEditing();
    }
    // The inspectors' panels keep what they show in the components' inspector states,
    // which the document writes with the components.
    vl_MInspectorWindows::Get().CommitInspectorEdits(GetOwnerID());
}

void vl_CContainerContent::WriteContent(qel_CWriteStream& stream) const
{
    mImpl->document.WriteDocumentContent(stream, bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind));
}

void vl_CContainerContent::ReadContent(qel_CReadStream& stream)
{
    mImpl->document.ReadDocumentContent(stream,
                                        bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind, &mImpl->document));
}

void vl_CContainerContent::WriteFrames(qel_CWriteStream& stream) const
{
    bdl_CStreamableFrames(mImpl->Page()).Write(stream);
}

void vl_CContainerContent::ReadFrames(qel_CReadStream& stream)
{
    bdl_CStreamableFrames(mImpl->Page()).Read(stream);
}

int32_t vl_CContainerContent::CountComponents() const
{
    return mImpl->document.CountComponents();
}

int32_t vl_CContainerContent::CountFrames() const
{
    return mImpl->Page().CountFrames();
}

void vl_CContainerContent::GetContentSize(double& width, double& height) const
{
    width = 0;
    height = 0;
    const bdl_COverlapFrameContainer& page = mImpl->Page();
    if (page.CountFrames() == 0)
        return;
    const qel_CPoint extent = page.GetExtent();
    width = extent.x;
    height = extent.y;
}

void vl_CContainerContent::AddMissingFrames()
{
    bdl_COverlapFrameContainer& page = mImpl->Page();
    const double nowhere = std::numeric_limits<double>::quiet_NaN();
    for (bdl_CComponent* c = mImpl->document.GetFirstComponent(); c != nullptr;
         c = mImpl->document.GetNextComponent(c)) {
        if (page.FindFrameOfComponent(c) != nullptr)
            continue;
        const qel_CRect rect = page.PlaceNewFrame(qel_CPoint(nowhere, nowhere),
                                                  qel_CPoint(kMissingFrameWidth, kMissingFrameHeight), false);
        page.CreateFrame(c, page.GetWindow(), rect);
    }
}

void vl_CContainerContent::Clear()
{
    mImpl->Page().RemoveAllFrames();
    mImpl->document.DeleteAllComponents();
    vl_MDocumentIconStore::Get().RemoveIcons(mImpl->document.GetOwnerID());
}

bool vl_CContainerContent::CreateComponent(qel_FourCC classID, double h, double v)
{
    qel_CPoint size;
    bdl_COverlapFrameContainer& page = mImpl->Page();
    const qel_CPoint scroll = page.GetScrollPosition();
    if (classID == bdl_CTextComponent::kClassID) {
        size = bdl_CTextPublic::DefaultSize();
    } else if (classID == bdl_CPictureComponent::kClassID) {
        size = qel_CPoint(kMissingFrameWidth, kMissingFrameHeight);
    } else {
        // The engine's kinds (graphs and those to come) are made by the commands their
        // layers register with the creator; a kind without one makes nothing.
        vl_CNewComponentCreator creator(&mImpl->document, &mImpl->document, &page, nullptr);
        return creator.CreateComponent(classID, qel_CPoint(h - scroll.x, v - scroll.y)) != nullptr;
    }
    const qel_CRect rect = page.PlaceNewFrame(qel_CPoint(h - scroll.x, v - scroll.y), size, false);
    auto command =
        std::make_unique<bdl_CNewComponentCommand>(&mImpl->document, &mImpl->document, &page, classID, rect, 0);
    command.release()->Do(true);
    return true;
}

bdl_CFrameContainerView& vl_CContainerContent::ShowOn(qel_CHostWindow& window, const qel_CRect& rect)
{
    Unshow();
    bdl_CFrameContainerView* existing = bdl_CFrameContainerView::Of(&window);
    if (existing == nullptr || !existing->GetContainer().IsFreeForm()) {
        auto view = std::make_unique<bdl_CFrameContainerView>(&window, rect, bdl_CFrameContainerView::kOverlap);
        existing = view.get();
        window.AdoptFrameView(std::move(view));
    }
    bdl_CFrameContainerView& shown = *existing;
    mImpl->PreparePage(shown.GetContainer());
    Bind(&window, mImpl->document.GetOwnerID());
    MoveFrames(mImpl->ownView->GetContainer(), shown.GetContainer());
    // One window per document: the one the user sees.
    Bind(&mImpl->ownWindow, 0);
    mImpl->shownWindow = &window;
    mImpl->shownView = &shown;
    return shown;
}

void vl_CContainerContent::Unshow()
{
    if (mImpl->shownView == nullptr)
        return;
    // Frames read on the content's own window find their components through its binding.
    Bind(&mImpl->ownWindow, mImpl->document.GetOwnerID());
    MoveFrames(mImpl->shownView->GetContainer(), mImpl->ownView->GetContainer());
    mImpl->shownView->GetContainer().SetCommandOwner(nullptr);
    Bind(mImpl->shownWindow, 0);
    mImpl->shownWindow = nullptr;
    mImpl->shownView = nullptr;
}

qel_CHostWindow* vl_CContainerContent::GetShownWindow() const
{
    return mImpl->shownWindow;
}

bdl_MDocument& vl_CContainerContent::GetComponents() const
{
    return mImpl->document;
}

bdl_COverlapFrameContainer& vl_CContainerContent::GetPage() const
{
    return mImpl->Page();
}

uint32_t vl_CContainerContent::GetOwnerID() const
{
    return mImpl->document.GetOwnerID();
}
