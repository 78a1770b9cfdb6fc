#include "bdl_MDocument.h"

#include "bdl_CFontTableIO.h"
#include "bdl_CFrameArchiver.h"
#include "bdl_CFrameContainer.h"
#include "bdl_CComponentFrame.h"
#include "bdl_CUnrecognizedComponent.h"

#include "qel_CFontAndStyleInterface.h"
#include "qel_CFontFamilyRegistry.h"
#include "qel_CFontRegistryIOHelper.h"
#include "qel_CReadStream.h"
#include "qel_CSink.h"
#include "qel_CUndoHistory.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_LStreamableClass.h"

#include <algorithm>
#include <vector>

// ---- bdl_CComponentCoordinator

const qel_MStreamable::CClassNode& bdl_CComponentCoordinator::ClassNode()
{
    return qel_LStreamableClass<bdl_CComponentCoordinator, qel_MStreamable>::Instance();
}

// ---- bdl_CDocumentContent

bdl_CDocumentContent::~bdl_CDocumentContent() = default;

const qel_MStreamable::CClassNode& bdl_CDocumentContent::ClassNode()
{
    return qel_LStreamableClass<bdl_CDocumentContent, qel_MStreamable>::Instance();
}

void bdl_CDocumentContent::WriteLayer(qel_CWriteStream& stream) const
{
    if (mCoordinator)
        mCoordinator->Write(stream);
    else
        bdl_CComponentCoordinator().Write(stream);
    bdl_CFontTableIO(GetCurrentFontIOHelper()).Write(stream);
}

void bdl_CDocumentContent::ReadLayer(qel_CReadStream& stream)
{
    mPositions.clear();
    if (!mCoordinator)
        Init();
    mCoordinator->Read(stream);
    mPositions[qel_FourChar("Font")] = stream.GetSink().GetPosition();
    bdl_CFontTableIO table(GetCurrentFontIOHelper());
    table.Read(stream);
}

void bdl_CDocumentContent::Init()
{
    std::unique_ptr<bdl_CComponentCoordinator> coordinator = MakeCoordinator();
    if (coordinator.get() != mCoordinator.get())
        mCoordinator = std::move(coordinator);
}

std::unique_ptr<bdl_CComponentCoordinator> bdl_CDocumentContent::MakeCoordinator()
{
    return std::make_unique<bdl_CComponentCoordinator>();
}

// ---- bdl_MDocument

bdl_MDocument::bdl_MDocument(uint32_t ownerId)
    : bdl_CComponentContainer(ownerId), mHistory(std::make_unique<qel_CUndoHistory>())
{
}

bdl_MDocument::~bdl_MDocument()
{
    mContentRoot.reset();
    // The history's records may name components; they go before the components do.
    mHistory.reset();
    DeleteAllComponents();
}

qel_CUndoHistory& bdl_MDocument::GetUndoHistory() { return *mHistory; }

void bdl_MDocument::MarkChanged()
{
    qel_MCommandOwner::MarkChanged();
    SetChanged();
}

void bdl_MDocument::ResetContentRoot()
{
    std::unique_ptr<bdl_CDocumentContent> root = MakeContentRoot(GetOwnerID());
    if (root.get() != mContentRoot.get())
        mContentRoot = std::move(root);
    mContentRoot->Init();
    ContentRootReset();
}

bdl_CComponentCoordinator* bdl_MDocument::GetCoordinator() const
{
    return mContentRoot ? mContentRoot->GetCoordinator() : nullptr;
}

std::unique_ptr<bdl_CDocumentContent> bdl_MDocument::MakeContentRoot(uint32_t ownerId)
{
    return std::make_unique<bdl_CDocumentContent>(ownerId);
}

void bdl_MDocument::WriteDocumentContent(qel_CWriteStream& stream, const bdl_CStorageSpec& storageSpec)
{
    if (!mContentRoot)
        ResetContentRoot();
    // The table lists the fonts the components use, by their installed families; with a
    // placeholder it keeps the fonts that were read, which the kept bytes may name.
    qel_CFontRegistryIOHelper helper;
    for (bdl_CComponent* c = GetFirstComponent(); c != nullptr; c = GetNextComponent(c)) {
        if (dynamic_cast<const bdl_CUnrecognizedComponent*>(c) != nullptr) {
            // A stored font that matched no installed family has nothing to be written as.
            for (const int32_t font : mReadFonts)
                if (!GetFontFamilyRegistry().GetFontName(static_cast<qel_FontFamily>(font)).empty())
                    AddFont(helper, font);
            break;
        }
    }
    for (bdl_CComponent* c = GetFirstComponent(); c != nullptr; c = GetNextComponent(c))
        if (auto* fonts = static_cast<qel_CFontAndStyleInterface*>(c->QueryInterface(qel_CFontAndStyleInterface::kInterfaceID)))
            fonts->AddFonts(helper);
    const qel_StFontIOHelper scope(&helper);
    mContentRoot->Write(stream);
    WriteComponents(stream, storageSpec);
}

void bdl_MDocument::ReadDocumentContent(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec)
{
    if (!mContentRoot)
        ResetContentRoot();
    qel_CFontRegistryIOHelper helper;
    const qel_StFontIOHelper scope(&helper);
    mContentRoot->Read(stream);
    mReadFonts = helper.GetReadFonts();
    SetPositions(mContentRoot->GetPositions());
    try {
        ReadComponents(stream, storageSpec);
    } catch (...) {
        if (bdl_CComponentCoordinator* coordinator = GetCoordinator())
            coordinator->DidReadComponents(GetOwnerID());
        throw;
    }
    if (bdl_CComponentCoordinator* coordinator = GetCoordinator())
        coordinator->DidReadComponents(GetOwnerID());
}

// ---- bdl_CStreamableFrames

namespace {
constexpr double kMaxPageExtent = bdl_CFrameContainer::kMaxPageExtent;

// Frames whose right or bottom edge lies beyond the largest page move back onto it, and
// frames farther above or left of it than a page's extent move up to that (their size is
// within it already). The edges are taken from the frame's own size: far out, the canvas
// rectangle's right minus left loses a small width to rounding, and a frame placed by that
// width would move again when read a second time.
void KeepFramesOnPage(bdl_CFrameContainer& container)
{
    std::vector<bdl_CComponentFrame*> frames;
    for (bdl_CComponentFrame* f = container.GetFirstFrame(); f != nullptr; f = container.GetFrameAfter(f))
        frames.push_back(f);
    for (bdl_CComponentFrame* frame : frames) {
        const qel_CPoint at = frame->GetFrameInCanvas().TopLeft();
        const qel_CPoint kept = container.KeepOnPage(at, frame->GetSize());
        if (kept.x == at.x && kept.y == at.y)
            continue;
        container.MoveFrame(frame, kept, true);
    }
}
} // namespace

const qel_MStreamable::CClassNode& bdl_CStreamableFrames::ClassNode()
{
    return qel_LStreamableClass<bdl_CStreamableFrames, qel_MStreamable>::Instance();
}

int32_t bdl_CStreamableFrames::GetLayerSize() const
{
    int32_t size = 4 + 2;
    for (const bdl_CComponentFrame* f = mContainer.GetFirstFrame(); f != nullptr; f = mContainer.GetFrameAfter(f))
        size += bdl_CFrameArchiver::Get().GetSize(*f);
    return size;
}

void bdl_CStreamableFrames::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(mContainer.CountFrames());
    for (const bdl_CComponentFrame* f = mContainer.GetFirstFrame(); f != nullptr; f = mContainer.GetFrameAfter(f))
        bdl_CFrameArchiver::Get().Write(stream, *f);
    stream.WriteUInt16(static_cast<uint16_t>(mContainer.GetMode()));
}

void bdl_CStreamableFrames::ReadLayer(qel_CReadStream& stream)
{
    mContainer.SetMode(0);
    const int32_t count = stream.ReadInt32();
    // A frame record is at least its class id and an object header.
    stream.CheckCount(count, 8, "frames");
    const int32_t before = mContainer.CountFrames();
    const qel_CPoint topLeft = mContainer.GetBounds().TopLeft();
    // A layer that ends inside a frame, or a frame record that is cut or malformed, ends the
    // list there: the frames read so far still finish their reading and come onto the page,
    // and the count check below refuses the list, rather than the short layer passing as a
    // complete one with half-read frames.
    try {
        for (int32_t i = 0; i < count; ++i) {
            std::unique_ptr<bdl_CComponentFrame> frame = bdl_CFrameArchiver::Get().Read(stream, mContainer.GetWindow());
            if (!frame || frame->GetComponent() == nullptr)
                continue;
            frame->FinishCreate();
            // The frame's own size, not its rectangle's: far out, a rectangle's height
            // rounds away.
            const qel_CPoint stored = frame->GetSize();
            if (stored.x > kMaxPageExtent || stored.y > kMaxPageExtent)
                frame->RequestSize(
                    qel_CPoint(std::min(stored.x, kMaxPageExtent), std::min(stored.y, kMaxPageExtent)));
            const qel_CPoint location = frame->GetLocationInCanvas();
            bdl_CComponentFrame* added = frame.get();
            mContainer.AddFrame(std::move(frame));
            mContainer.MoveFrame(added, qel_CPoint(topLeft.x + location.x, topLeft.y + location.y), true);
        }
    } catch (const qel_XIOError&) {
    }
    for (bdl_CComponentFrame* f = mContainer.GetFirstFrame(); f != nullptr; f = mContainer.GetFrameAfter(f))
        f->DidReadFrames();
    // Far-out frames come within reach first: a frame so far out that its height rounds
    // away has an empty rectangle, and the frames' bounds would leave it out of the shift.
    KeepFramesOnPage(mContainer);
    const qel_CRect bounds = mContainer.GetFramesBounds(false);
    if (!bounds.IsEmpty()) {
        const double left = bounds.left - mContainer.GetBounds().left;
        const double top = bounds.top - mContainer.GetBounds().top;
        if (left < 0 || top < 0) {
            // Puts the outermost frames 5 units inside the page.
            mContainer.ScrollBy(qel_CPoint(left - 5, top - 5), true);
            mContainer.SetScrollOffset(qel_CPoint(0, 0));
        }
    }
    // The shift can carry the frames farthest right or down beyond the page again.
    KeepFramesOnPage(mContainer);
    if (mContainer.CountFrames() - before < count)
        throw qel_XFormatError("bdl_CStreamableFrames::PrivReadFrom error!");
    mContainer.SetMode(stream.ReadUInt16());
}
