#include "bdl_CComponentFrame.h"

#include "BdlTestSupport.h"

#include "bdl_CFrameArchiver.h"
#include "bdl_CFrameContainer.h"
#include "bdl_MDocument.h"
#include "bdl_CUnrecognizedComponent.h"

#include "qel_CCollapsedView.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kCmpF = qel_FourChar("CmpF");

// The 'CmpF' layer of a frame at (x, y), w x h on a page at the window's origin, not
// scrolled, with no coordinate transform, for component (owner, id).
Bytes FrameLayer(double x, double y, double w, double h, uint32_t owner, uint32_t id, bool collapsed = false)
{
    return CBytes()
        .F64(x).F64(y).F64(w).F64(h)  // the frame
        .Code("fram")                 // view id
        .U8(0)                        // no transform: no doubles follow
        .U8(1)                        // shown
        .U16(0x0F)                    // binding: a root frame view is bound on all sides
        .U8(1).U8(1)                  // auto refresh, redraw all on resize
        .F64(x).F64(y)                // top-left on the page
        .U8(collapsed ? 1 : 0)        // collapsed
        .U8(0)                        // not in a component window
        .Header({{qel_FourChar("CmRf"), 8}}).U32(owner).U32(id)
        .Get();
}

class BdlComponentFrame : public ::testing::Test {
protected:
    STestDocument doc;
};

TEST_F(BdlComponentFrame, FrameWithoutTransformIsSixtyBytesAndItsReference)
{
    CTestComponent* component = doc.AddComponent(1);
    bdl_CComponentFrame* frame = doc.AddFrame(component, qel_CRect(10, 20, 110, 70));
    ASSERT_NE(frame, nullptr);
    const Bytes layer = FrameLayer(10, 20, 100, 50, doc.document->GetOwnerID(), component->GetID());
    ASSERT_EQ(layer.size(), 60u + 18u);
    const Bytes record = WriteBytes([&](qel_CWriteStream& s) { bdl_CFrameArchiver::Get().Write(s, *frame); });
    EXPECT_EQ(Hex(record),
              Hex(CBytes().Code("tfrm").Header({{kCmpF, 78}, {qel_FourChar("tfrm"), 0}}).Raw(layer).Get()));
    EXPECT_EQ(bdl_CFrameArchiver::Get().GetSize(*frame), static_cast<int32_t>(record.size()));
    // A transform adds its four doubles.
    frame->GetContentMapping();
    EXPECT_EQ(frame->GetLayerSize(), 60 + 32 + 18);
}

TEST_F(BdlComponentFrame, FramesStreamRoundTripsIntoAnotherDocument)
{
    CTestComponent* a = doc.AddComponent(1);
    CTestComponent* b = doc.AddComponent(2);
    doc.AddFrame(a, qel_CRect(10, 20, 110, 70));
    bdl_CComponentFrame* second = doc.AddFrame(b, qel_CRect(150, 30, 230, 70));
    second->CollapseSubviews();
    const bdl_CStorageSpec storageSpec(1, bdl_CStorageSpec::kDocumentKind);
    const Bytes saved = WriteBytes([&](qel_CWriteStream& s) {
        doc.document->WriteDocumentContent(s, storageSpec);
        bdl_CStreamableFrames(doc.Page()).Write(s);
    });

    STestDocument other;
    CByteReader reader(saved);
    other.document->ReadDocumentContent(reader.Stream(), bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind,
                                                                          other.document.get()));
    bdl_CStreamableFrames frames(other.Page());
    frames.Read(reader.Stream());
    EXPECT_EQ(reader.Left(), 0);
    ASSERT_EQ(other.Page().CountFrames(), 2);
    const bdl_CComponentFrame* first = other.Page().GetFirstFrame();
    const bdl_CComponentFrame* last = other.Page().GetFrameAfter(first);
    EXPECT_TRUE(first->GetFrameInCanvas().Equals(qel_CRect(10, 20, 110, 70)));
    EXPECT_EQ(first->GetComponent(), other.document->FindComponent(1));
    EXPECT_EQ(first->GetComponentReference().GetOwnerID(), other.document->GetOwnerID());
    // The collapsed frame comes back collapsed, at the collapsed size.
    EXPECT_TRUE(last->IsCollapsed());
    EXPECT_EQ(last->GetSize().x, 42.0);
    EXPECT_EQ(last->GetSize().y, 56.0);
    EXPECT_EQ(last->GetLocationInCanvas().x, 150.0);
}

TEST_F(BdlComponentFrame, FramesReaderRefusesMissingComponentsAndShiftsNegativePlaces)
{
    CTestComponent* a = doc.AddComponent(1);
    const uint32_t owner = doc.document->GetOwnerID();
    auto frameRecord = [&](double x, double y, uint32_t id) {
        return CBytes()
            .Code("tfrm")
            .Header({{kCmpF, 78}, {qel_FourChar("tfrm"), 0}})
            .Raw(FrameLayer(x, y, 100, 50, owner, id))
            .Get();
    };
    // A frame whose component is not in the document is dropped, and the count check fails.
    {
        const Bytes layer = CBytes().U32(2).Raw(frameRecord(10, 20, a->GetID())).Raw(frameRecord(10, 90, 77)).U16(0).Get();
        CByteReader reader(CBytes().Header({{qel_FourChar("SFms"), static_cast<uint16_t>(layer.size())}}).Raw(layer).Get());
        bdl_CStreamableFrames frames(doc.Page());
        try {
            frames.Read(reader.Stream());
            FAIL() << "no error";
        } catch (const qel_XFormatError& error) {
            EXPECT_STREQ(error.what(), "bdl_CStreamableFrames::PrivReadFrom error!");
        }
        EXPECT_EQ(doc.Page().CountFrames(), 1);
    }
    doc.Page().RemoveAllFrames();
    // Frames above and left of the page come back 5 units inside it.
    const Bytes layer = CBytes().U32(1).Raw(frameRecord(-40, -30, a->GetID())).U16(1).Get();
    CByteReader reader(CBytes().Header({{qel_FourChar("SFms"), static_cast<uint16_t>(layer.size())}}).Raw(layer).Get());
    bdl_CStreamableFrames frames(doc.Page());
    frames.Read(reader.Stream());
    ASSERT_EQ(doc.Page().CountFrames(), 1);
    EXPECT_EQ(doc.Page().GetFirstFrame()->GetLocationInCanvas().x, 5.0);
    EXPECT_EQ(doc.Page().GetFirstFrame()->GetLocationInCanvas().y, 5.0);
    EXPECT_EQ(doc.Page().GetScrollOffset().x, 0.0);
    EXPECT_EQ(doc.Page().GetMode(), 1);
}

// Stored places and sizes far beyond any page (a damaged file: one double of a frame's
// place or size changed) are kept within the largest page, so that the page is never
// larger than a window can draw. Frames already on it stay where they are.
TEST_F(BdlComponentFrame, FramesReadBeyondTheLargestPageAreKeptOnIt)
{
    constexpr double kMax = bdl_CFrameContainer::kMaxPageExtent;
    struct SRow {
        const char* name;
        double x, y, w, h;
        qel_CRect expected;
    };
    const SRow rows[] = {
        {"a place of 1e8", 1e8, 20, 100, 50, qel_CRect(kMax - 100, 20, kMax, 70)},
        {"a place of 1e6 below", 30, 1e6, 100, 50, qel_CRect(30, kMax - 50, 130, kMax)},
        {"a width of 1e9", 10, 20, 1e9, 50, qel_CRect(0, 20, kMax, 70)},
        {"on the page", 300, 200, 100, 50, qel_CRect(300, 200, 400, 250)},
        // So far out that right minus left rounds the width away: placed by its own size,
        // so that writing it and reading it again leaves it where it is.
        {"a place of 6.6e16, 3.875 wide", 6.6e16, 20, 3.875, 50, qel_CRect(kMax - 3.875, 20, kMax, 70)},
        // Left of the page and so far below that the height rounds away: its rectangle is
        // empty, yet it takes part in the shift onto the page like any frame left of it.
        {"left of the page, 2.5e59 below", -40, 2.5e59, 100, 50, qel_CRect(5, 5, 105, 55)},
        {"a place of -1e300", -1e300, 20, 100, 50, qel_CRect(5, 5, 105, 55)},
        // Heights beyond the page at places where the rectangle's height rounds away: the
        // height is taken from the frame's size, so it comes within the page too.
        {"1.6e29 high at 5.3e182", 10, 5.3e182, 2, 1.6e29, qel_CRect(10, 0, 12, kMax)},
        {"2.9e83 high at -5.5e303", 5, -5.5e303, 1, 2.9e83, qel_CRect(5, 0, 6, kMax)},
    };
    const uint32_t owner = doc.document->GetOwnerID();
    CTestComponent* a = doc.AddComponent(1);
    auto readFrame = [&](double x, double y, double w, double h) {
        doc.Page().RemoveAllFrames();
        const Bytes record = CBytes()
                                 .Code("tfrm")
                                 .Header({{kCmpF, 78}, {qel_FourChar("tfrm"), 0}})
                                 .Raw(FrameLayer(x, y, w, h, owner, a->GetID()))
                                 .Get();
        const Bytes layer = CBytes().U32(1).Raw(record).U16(0).Get();
        CByteReader reader(
            CBytes().Header({{qel_FourChar("SFms"), static_cast<uint16_t>(layer.size())}}).Raw(layer).Get());
        bdl_CStreamableFrames frames(doc.Page());
        frames.Read(reader.Stream());
        EXPECT_EQ(doc.Page().CountFrames(), 1);
        return doc.Page().GetFirstFrame()->GetFrameInCanvas();
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CRect got = readFrame(row.x, row.y, row.w, row.h);
        EXPECT_TRUE(got.Equals(row.expected)) << got.left << " " << got.top << " " << got.right << " " << got.bottom;
        EXPECT_LE(doc.Page().GetExtent().x, kMax);
        EXPECT_LE(doc.Page().GetExtent().y, kMax);
        // Where it came to is where it stays when that place is read again.
        const qel_CPoint size = doc.Page().GetFirstFrame()->GetSize();
        const qel_CRect again = readFrame(got.left, got.top, size.x, size.y);
        EXPECT_TRUE(again.Equals(got)) << again.left << " " << again.top;
    }
}

// A frames layer that ends inside a frame record is refused like a frame that did not come
// back, and the frames read before it still finish: they come onto the page as a complete
// list would. Left half-read, a frame above the page was written where it was and moved
// only when that file was read again.
TEST_F(BdlComponentFrame, FramesReaderRefusesALayerEndingInsideAFrame)
{
    CTestComponent* a = doc.AddComponent(1);
    const Bytes whole = CBytes()
                            .Code("tfrm")
                            .Header({{kCmpF, 78}, {qel_FourChar("tfrm"), 0}})
                            .Raw(FrameLayer(10, -40, 100, 50, doc.document->GetOwnerID(), a->GetID()))
                            .Get();
    // Rows: bytes of the second record the layer still holds (none, part of its class id,
    // the class id without its object header).
    for (const size_t kept : {size_t(0), size_t(2), size_t(4)}) {
        SCOPED_TRACE(kept);
        doc.Page().RemoveAllFrames();
        const Bytes layer = CBytes().U32(2).Raw(whole).Raw(Bytes(whole.begin(), whole.begin() + kept)).Get();
        CByteReader reader(
            CBytes().Header({{qel_FourChar("SFms"), static_cast<uint16_t>(layer.size())}}).Raw(layer).Get());
        bdl_CStreamableFrames frames(doc.Page());
        QEL_EXPECT_THROW_MSG(frames.Read(reader.Stream()), qel_XFormatError,
                             "bdl_CStreamableFrames::PrivReadFrom error!");
        ASSERT_EQ(doc.Page().CountFrames(), 1);
        EXPECT_EQ(doc.Page().GetFirstFrame()->GetLocationInCanvas().x, 5.0);
        EXPECT_EQ(doc.Page().GetFirstFrame()->GetLocationInCanvas().y, 5.0);
        EXPECT_EQ(doc.Page().GetScrollOffset().y, 0.0);
    }
}

TEST_F(BdlComponentFrame, UnknownFrameClassReadsAsPlaceholderShowingTheMessage)
{
    CTestComponent* a = doc.AddComponent(1);
    const Bytes object = CBytes()
                             .Header({{kCmpF, 78}, {qel_FourChar("zzzF"), 3}})
                             .Raw(FrameLayer(20, 30, 120, 60, 1234, a->GetID()))
                             .U8(1).U8(2).U8(3)
                             .Get();
    const Bytes layer = CBytes().U32(1).Code("zzzF").Raw(object).U16(0).Get();
    CByteReader reader(CBytes().Header({{qel_FourChar("SFms"), static_cast<uint16_t>(layer.size())}}).Raw(layer).Get());
    bdl_CStreamableFrames frames(doc.Page());
    frames.Read(reader.Stream());
    ASSERT_EQ(doc.Page().CountFrames(), 1);
    auto* placeholder = dynamic_cast<bdl_CUnrecognizedFrame*>(doc.Page().GetFirstFrame());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetComponent(), a);
    // Written back under the fallback id, with the owner id of this document.
    const Bytes again = WriteBytes([&](qel_CWriteStream& s) { bdl_CFrameArchiver::Get().Write(s, *placeholder); });
    EXPECT_EQ(Hex(again), Hex(CBytes()
                                  .U32(0xFFFFFFFF)
                                  .Header({{kCmpF, 78}, {qel_FourChar("zzzF"), 3}})
                                  .Raw(FrameLayer(20, 30, 120, 60, doc.document->GetOwnerID(), a->GetID()))
                                  .U8(1).U8(2).U8(3)
                                  .Get()));
    // It draws a white box outlined in grey, and never collapses.
    doc.window.UpdateNow();
    EXPECT_EQ(Picture(doc.window.Port(), 20, 30, 24, 33), "++++\n+...\n+...\n");
    placeholder->CollapseSubviews();
    EXPECT_FALSE(placeholder->IsCollapsed());
}

TEST_F(BdlComponentFrame, FrameCreatorsFollowTheirRegistrationRules)
{
    struct CSmallCreator : bdl_CStdFrameCreator<CTestComponent, CTestFrame> {
        qel_CPoint GetDefaultSize() const override { return qel_CPoint(10, 20); }
    };
    // The registry keeps the creator entered last; the archiver the function entered first.
    const qel_FourCC id = qel_FourChar("tcr1");
    RegisterFrameCreator(id, std::make_unique<bdl_CStdFrameCreator<CTestComponent, CTestFrame>>());
    RegisterFrameCreator(id, std::make_unique<CSmallCreator>());
    EXPECT_EQ(GetDefaultFrameSize(id).x, 10.0);
    EXPECT_EQ(GetDefaultFrameSize(qel_FourChar("none")).x, 300.0);
    EXPECT_EQ(GetDefaultFrameSize(qel_FourChar("none")).y, 245.0);
    bdl_CFrameArchiver::Get().Register(qel_FourChar("tfrm"), &bdl_CUnrecognizedFrame::Create);
    EXPECT_NE(dynamic_cast<CTestFrame*>(bdl_CFrameArchiver::Get().Create(qel_FourChar("tfrm"), &doc.window).get()),
              nullptr);
}

TEST_F(BdlComponentFrame, CollapseHidesTheContentAndExpandGivesTheSizeBack)
{
    CTestComponent* a = doc.AddComponent(1);
    bdl_CComponentFrame* frame = doc.AddFrame(a, qel_CRect(10, 20, 110, 70));
    frame->CollapseSubviews();
    ASSERT_NE(frame->GetCollapsedView(), nullptr);
    EXPECT_TRUE(frame->IsCollapsed());
    EXPECT_TRUE(frame->GetCollapsedView()->IsShown());
    // The collapsed size is the smallest the frame can be.
    qel_CPoint minimum;
    qel_CPoint maximum;
    frame->GetSizeLimits(minimum, maximum);
    EXPECT_EQ(minimum.x, 42.0);
    frame->ExpandSubviews(qel_CPoint(100, 50));
    EXPECT_FALSE(frame->IsCollapsed());
    EXPECT_FALSE(frame->GetCollapsedView()->IsShown());
    EXPECT_EQ(frame->GetSize().x, 100.0);
    // A frame of a component window never counts as collapsed.
    frame->CollapseSubviews();
    frame->SetInComponentWindow(1);
    EXPECT_FALSE(frame->IsCollapsed());
}

}  // namespace

namespace {

// 'dfrm': a test frame that declines a stored frame whose component holds a negative value,
// as a frame does that cannot show the placeholder that took its component's place.
class CDecliningFrame : public CTestFrame {
public:
    using CTestFrame::CTestFrame;
    static std::unique_ptr<bdl_CComponentFrame> Create(qel_CHostWindow* window)
    {
        return std::make_unique<CDecliningFrame>(window);
    }
    qel_FourCC GetArchiveID() const override { return qel_FourChar("dfrm"); }
    bool DeclinesStoredRecord() const override
    {
        auto* component = dynamic_cast<CTestComponent*>(GetComponent());
        return component != nullptr && component->Content()->value < 0;
    }
};

} // namespace

TEST_F(BdlComponentFrame, DeclinedFrameReadsAsPlaceholderWithItsBytes)
{
    bdl_CFrameArchiver::Get().RegisterMayDecline(qel_FourChar("dfrm"), &CDecliningFrame::Create,
                                                 &bdl_CUnrecognizedFrame::Create);
    CTestComponent* shown = doc.AddComponent(5);
    CTestComponent* refused = doc.AddComponent(-1);
    const auto object = [&](uint32_t owner, bdl_CComponent* component, double x) {
        return CBytes()
            .Header({{kCmpF, 78}, {qel_FourChar("tfrm"), 0}})
            .Raw(FrameLayer(x, 30, 100, 60, owner, component->GetID()))
            .Get();
    };
    const Bytes layer = CBytes()
                            .U32(2)
                            .Code("dfrm").Raw(object(1234, shown, 20))
                            .Code("dfrm").Raw(object(1234, refused, 200))
                            .U16(0)
                            .Get();
    CByteReader reader(CBytes().Header({{qel_FourChar("SFms"), static_cast<uint16_t>(layer.size())}}).Raw(layer).Get());
    bdl_CStreamableFrames frames(doc.Page());
    frames.Read(reader.Stream());
    ASSERT_EQ(doc.Page().CountFrames(), 2);
    bdl_CComponentFrame* first = doc.Page().GetFirstFrame();
    EXPECT_NE(dynamic_cast<CDecliningFrame*>(first), nullptr);
    EXPECT_EQ(first->GetComponent(), shown);
    auto* placeholder = dynamic_cast<bdl_CUnrecognizedFrame*>(doc.Page().GetFrameAfter(first));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetComponent(), refused);
    // Written back with the layers it read, under the fallback id, with this document's
    // owner id.
    const Bytes again = WriteBytes([&](qel_CWriteStream& s) { bdl_CFrameArchiver::Get().Write(s, *placeholder); });
    EXPECT_EQ(Hex(again), Hex(CBytes().U32(0xFFFFFFFF).Raw(object(doc.document->GetOwnerID(), refused, 200)).Get()));
}
