/*
 * Exercises the interface through which components, frames and windows are looked up, created,
 * moved and scrolled, addressing a document by its owner id. The fixture's document registers its
 * window and page, and the tests change it through the interface, then read the result back from
 * the page or the frame. The single-frame container, the placing of new frames and the size of the
 * scroll area are checked against the same kind of test document.
 */
#include "bdl_CContainerInterface.h"

#include "BdlTestSupport.h"

#include "bdl_CFrameContainer.h"
#include "bdl_CNewComponentCommand.h"
#include "bdl_CUnrecognizedComponent.h"

#include <gtest/gtest.h>

namespace {

class BdlContainerInterface : public ::testing::Test {
protected:
    STestDocument doc;
    // Dereferences the shared interface without a check, so it must exist by the time a test calls
    // this.
    bdl_CContainerInterface& Interface() { return *bdl_CContainerInterface::Get(); }
};

// Owner id 0 matches no document: lookups with it give null or false, and FindDocumentOfWindow
// answers 0 for a null window. The last two checks show the window and owner id leading to each
// other.
TEST_F(BdlContainerInterface, LookupsAnswerNothingForWhatIsMissing)
{
    EXPECT_EQ(Interface().FindReferencedComponent(bdl_CComponentReference()), nullptr);
    EXPECT_EQ(Interface().FindDocumentWindow(0), nullptr);
    EXPECT_EQ(Interface().GetComponentContainer(0), nullptr);
    EXPECT_EQ(Interface().CreateComponent(0, CTestComponent::kClassID), nullptr);
    EXPECT_FALSE(Interface().HasComponent(0, 1));
    EXPECT_EQ(Interface().GetFrameOwner(nullptr), nullptr);
    EXPECT_EQ(Interface().GetScrollPosition(nullptr).x, 0.0);
    EXPECT_EQ(Interface().FindDocumentOfWindow(nullptr), 0u);
    EXPECT_EQ(Interface().FindDocumentOfWindow(&doc.window), doc.document->GetOwnerID());
    EXPECT_EQ(Interface().FindDocumentWindow(doc.document->GetOwnerID()), &doc.window);
}

TEST_F(BdlContainerInterface, CreatesComponentsByClassWithFreshIds)
{
    const uint32_t owner = doc.document->GetOwnerID();
    bdl_CComponent* known = Interface().CreateComponent(owner, CTestComponent::kClassID);
    bdl_CComponent* unknown = Interface().CreateComponent(owner, qel_FourChar("zzzz"));
    ASSERT_NE(known, nullptr);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(known->GetID(), 1u);
    EXPECT_EQ(unknown->GetID(), 2u);
    EXPECT_NE(dynamic_cast<bdl_CUnrecognizedComponent*>(unknown), nullptr);
    EXPECT_EQ(Interface().CountComponentsOfClass(owner, CTestComponent::kClassID), 1);
    // The placeholder made for 'zzzz' is found under the fallback class id 0xFFFFFFFF.
    EXPECT_EQ(Interface().GetFirstComponentOfClass(owner, 0xFFFFFFFF), unknown);
    EXPECT_EQ(Interface().GetNextComponent(owner, known), unknown);
    Interface().DeleteComponent(owner, known);
    EXPECT_FALSE(Interface().HasComponent(owner, 1));
    EXPECT_EQ(Interface().GetFirstComponent(owner), unknown);
}

TEST_F(BdlContainerInterface, PageCoordinatesFollowTheScrollPosition)
{
    bdl_CComponentFrame* frame = doc.AddFrame(doc.AddComponent(0), qel_CRect(40, 30, 80, 60));
    qel_CPoint point(0, 0);
    Interface().ViewToPage(*frame, point);
    EXPECT_EQ(point.x, 40.0);
    doc.view->ScrollTo(qel_CPoint(0, 100));
    // Canvas places include the scrolling and page places do not: 30 - 100 = -70 on the canvas,
    // and taking off the scroll offset of -100 gives 30 on the page again.
    EXPECT_EQ(frame->GetFrameInCanvas().top, -70.0);
    EXPECT_EQ(doc.Page().GetScrollOffset().y, -100.0);
    point = qel_CPoint(0, 0);
    Interface().ViewToPage(*frame, point);
    EXPECT_EQ(point.y, 30.0);
    // Takes the page point just computed, so this also checks that the two conversions undo each
    // other.
    Interface().PageToView(*frame, point);
    EXPECT_EQ(point.y, 0.0);
    EXPECT_FALSE(Interface().IsViewVisible(*frame));
    // The view's page place becomes the scroll position, in the directions asked for.
    Interface().ScrollToView(*frame, 1);
    // The second argument works as bits: 1 scrolls across only, leaving y at 100, while 3 scrolls
    // both ways.
    EXPECT_EQ(doc.Page().GetScrollPosition().x, 40.0);
    EXPECT_EQ(doc.Page().GetScrollPosition().y, 100.0);
    Interface().ScrollToView(*frame, 3);
    EXPECT_EQ(doc.Page().GetScrollPosition().y, 30.0);
    // A view above and left of the page origin scrolls the page back to (0, 0).
    Interface().MoveFrame(frame, qel_CPoint(-100, -100));
    Interface().ScrollToView(*frame, 3);
    EXPECT_EQ(doc.Page().GetScrollPosition().x, 0.0);
    EXPECT_EQ(doc.Page().GetScrollPosition().y, 0.0);
}

TEST_F(BdlContainerInterface, ViewsFindTheirDocumentAndItsPage)
{
    bdl_CComponentFrame* frame = doc.AddFrame(doc.AddComponent(0), qel_CRect(6, 15, 106, 65));
    EXPECT_EQ(ContainerOfEnclosingDoc(*frame), doc.document.get());
    EXPECT_EQ(FrameOwnerOfEnclosingDoc(*frame), &doc.Page());
    // Shrunk to fit the 400 x 300 window (157 x 118), then at the first free place.
    EXPECT_TRUE(GetNewFrameBounds(*frame, qel_CPoint(400, 300)).Equals(qel_CRect(116, 15, 273, 133)));
    CTestWindow loose(100, 100);
    // A view in a window without a document has no container, so there is no page to place a frame
    // on and the bounds come back empty.
    auto root = std::make_unique<qel_CFrameView>(&loose, qel_CRect(0, 0, 100, 100));
    EXPECT_EQ(ContainerOfEnclosingDoc(*root), nullptr);
    EXPECT_TRUE(GetNewFrameBounds(*root, qel_CPoint(10, 10)).IsEmpty());
}

TEST_F(BdlContainerInterface, SingleFrameContainerKeepsItsFrameFillingIt)
{
    bdl_CSingleFrameContainer single(&doc.window, qel_CRect(0, 0, 200, 100));
    auto frame = std::make_unique<CTestFrame>(doc.AddComponent(0), &doc.window, qel_CRect(50, 50, 60, 60));
    frame->FinishCreate();
    // Kept before the move below, which hands ownership to the container and leaves the unique_ptr
    // null.
    CTestFrame* sole = frame.get();
    single.SetSoleFrame(std::move(frame));
    EXPECT_TRUE(sole->GetFrameInCanvas().Equals(qel_CRect(0, 0, 200, 100)));
    EXPECT_FALSE(single.IsFreeForm());
    // The sole frame follows the bounds, within its limits; it never moves.
    single.SetBounds(qel_CRect(0, 0, 300, 150));
    EXPECT_EQ(sole->GetSize().x, 300.0);
    // The size is passed in and out: 5 x 5 is below the frame's minimum, so it comes back as 20 x
    // 10.
    qel_CPoint size(5, 5);
    single.ResizeFrame(sole, size);
    EXPECT_EQ(size.x, 20.0);
    EXPECT_EQ(size.y, 10.0);
    single.MoveFrame(sole, qel_CPoint(30, 30), true);
    EXPECT_EQ(sole->GetLocationInCanvas().x, 0.0);
    EXPECT_EQ(single.GetFrameAfter(sole), nullptr);
    EXPECT_EQ(single.GetFrameAfter(nullptr), nullptr);
    // SetTarget activates the sole frame.
    single.SetTarget(sole);
    EXPECT_TRUE(sole->IsFrameActive());
    // The width is that of the resized frame, 20, and not the 300 of the container's bounds.
    EXPECT_EQ(single.GetFramesBounds(false).GetWidth(), 20.0);
}

TEST_F(BdlContainerInterface, ScrollAreaIsTheExtentWithHalfTheViewToSpare)
{
    STestDocument pane(600, 400);
    pane.AddFrame(pane.AddComponent(0), qel_CRect(900, 600, 1000, 700));
    // Half the 600 x 400 view is added to the frame's far corner: 1000 + 300 = 1300 and 700 + 200
    // = 900. Without slack the corner alone counts.
    EXPECT_EQ(pane.view->GetImageSize().x, 1300.0);
    EXPECT_EQ(pane.view->GetImageSize().y, 900.0);
    pane.view->SetNoSlack(true);
    EXPECT_EQ(pane.view->GetImageSize().x, 1000.0);
    EXPECT_EQ(pane.view->GetImageSize().y, 700.0);
}

TEST_F(BdlContainerInterface, HiddenFramesCountButAreNeitherFoundNorDrawn)
{
    auto* frame = static_cast<CTestFrame*>(doc.AddFrame(doc.AddComponent(0), qel_CRect(10, 10, 50, 50)));
    doc.window.UpdateNow();
    // Taken after a first update, so that only drawing done after hiding could change the count.
    const int draws = frame->draws;
    Interface().ShowFrame(frame, false);
    // Forces a repaint; without it an unchanged count would not show that the hidden frame was
    // skipped.
    doc.view->Invalidate();
    doc.window.UpdateNow();
    EXPECT_EQ(frame->draws, draws);
    EXPECT_EQ(doc.Page().FindFrameAt(qel_CPoint(20, 20)), nullptr);
    EXPECT_EQ(doc.Page().CountFrames(), 1);
    EXPECT_EQ(doc.Page().CountHiddenFrames(), 1);
    EXPECT_EQ(Picture(doc.window.Port(), 20, 20, 21, 21), ".\n");
}

}  // namespace
