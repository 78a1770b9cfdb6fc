/*
 * Checks the window opened on a single component, from its computed size to its link with the
 * frame on the page, and how arrow keys act on that page. A factory installed for the length of
 * each test supplies the windows, so Open yields a CTestWindow whose pixels and events can be
 * reached. Mouse and key records are dispatched directly to that window or to the document's own.
 */
#include "bdl_CComponentWindow.h"

#include "BdlTestSupport.h"

#include "bdl_CContainerInterface.h"
#include "bdl_CFrameContainerView.h"

#include "qel_CSystemEvent.h"

#include <gtest/gtest.h>

namespace {

// Makes test windows and counts them; the screen is 1024 x 768.
class CWindowFactory : public bdl_MComponentWindowFactory {
public:
    // Install returns the factory it replaces, and the destructor puts that one back. Nested
    // factories must therefore end in the reverse order of their creation.
    CWindowFactory() : mPrevious(bdl_MComponentWindowFactory::Install(this)) {}
    ~CWindowFactory() override { bdl_MComponentWindowFactory::Install(mPrevious); }
    std::unique_ptr<qel_CHostWindow> MakeWindow(const qel_CString& title, const qel_CRect& rect,
                                                qel_CHostWindow*) override
    {
        ++made;
        titles.push_back(title);
        // The casts drop fractions: a height of 367.5 would give a window 367 high.
        auto window = std::make_unique<CTestWindow>(static_cast<int32_t>(rect.GetWidth()),
                                                    static_cast<int32_t>(rect.GetHeight()));
        window->position = qel_CPoint(0, 0);
        // Observes only: ownership leaves with the returned pointer, so this must not be used once
        // that window is destroyed.
        last = window.get();
        return window;
    }
    qel_CRect GetMainScreenBounds() const override { return qel_CRect(0, 0, 1024, 768); }

    int made = 0;
    std::vector<std::string> titles;
    CTestWindow* last = nullptr;

private:
    bdl_MComponentWindowFactory* mPrevious;
};

class BdlComponentWindow : public ::testing::Test {
protected:
    STestDocument doc;
    CWindowFactory factory;
};

// The collapsed row does not start from 200 x 100: 450 x 367.5 is one and a half times 300 x 245.
// In the last row 1500 x 1200 is cut to the screen less 64 each way: 1024 - 64 = 960 and 768 - 64
// = 704.
TEST_F(BdlComponentWindow, WindowIsHalfAgainTheFrameWithinTheScreen)
{
    // Each row: the frame's size (collapsed or not) and the window's rectangle.
    const struct {
        const char* name;
        qel_CPoint size;
        bool collapsed;
        qel_CRect window;
    } rows[] = {
        {"200 x 100", {200, 100}, false, {0, 0, 300, 150}},
        {"collapsed", {200, 100}, true, {0, 0, 450, 367.5}},
        {"larger than the screen", {1000, 800}, false, {0, 0, 960, 704}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bdl_CComponentFrame* frame =
            doc.AddFrame(doc.AddComponent(0), qel_CRect(10, 10, 10 + row.size.x, 10 + row.size.y));
        if (row.collapsed)
            frame->CollapseSubviews();
        EXPECT_TRUE(bdl_CComponentWindow::ComputeRect(*frame, qel_CRect(0, 0, 1024, 768)).Equals(row.window));
    }
}

TEST_F(BdlComponentWindow, OneWindowPerComponentFollowingItsLife)
{
    CTestComponent* component = doc.AddComponent(0);
    bdl_CComponentFrame* frame = doc.AddFrame(component, qel_CRect(10, 10, 210, 110));
    bdl_CComponentWindow* window = bdl_CComponentWindow::Open(&doc.window, frame);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(factory.made, 1);
    EXPECT_EQ(factory.titles, std::vector<std::string>{"Object"});
    EXPECT_EQ(window->GetTitle(), "Object");
    // The window's frame fills it, is not the page's frame, and never counts as collapsed.
    bdl_CComponentFrame* sole = window->GetFrame();
    ASSERT_NE(sole, nullptr);
    EXPECT_NE(sole, frame);
    EXPECT_EQ(sole->GetComponent(), component);
    EXPECT_EQ(sole->GetInComponentWindow(), 1);
    EXPECT_EQ(sole->GetSize().x, 300.0);
    factory.last->UpdateNow();
    // The middle of the 300 x 150 window, so the new frame must have drawn there.
    EXPECT_EQ(Picture(factory.last->Port(), 150, 75, 151, 76), "b\n");
    // Opening again brings the same window forward.
    EXPECT_EQ(bdl_CComponentWindow::Open(&doc.window, frame), window);
    EXPECT_EQ(factory.made, 1);
    // A click in it makes the page's frame the page's target.
    EXPECT_EQ(doc.Page().GetTarget(), nullptr);
    factory.last->DispatchEvent(kEventMouseDown, MouseRecord(50, 50));
    EXPECT_EQ(doc.Page().GetTarget(), frame);
    // The component going away closes it.
    bdl_CContainerInterface::Get()->DeleteFrameAndComponent(frame);
    EXPECT_EQ(bdl_CComponentWindow::Find(component), nullptr);
}

// The target decides what a key does. With one set, the frame moves 5 units, from 100 to 105; with
// none, the page scrolls by 16 and the frame's top on the canvas goes from 100 to 84.
TEST_F(BdlComponentWindow, ArrowKeysNudgeTheTargetOrScrollThePage)
{
    bdl_CComponentFrame* frame = doc.AddFrame(doc.AddComponent(0), qel_CRect(100, 100, 150, 140));
    doc.Page().SetTarget(frame);
    doc.window.DispatchEvent(kEventVirtualKeyDown, KeyRecord(kKeyRightArrow, 0));
    EXPECT_EQ(frame->GetFrameInCanvas().left, 105.0);
    doc.Page().ClearTarget();
    doc.window.DispatchEvent(kEventVirtualKeyDown, KeyRecord(kKeyDownArrow, 0));
    EXPECT_EQ(doc.Page().GetScrollPosition().y, 16.0);
    EXPECT_EQ(frame->GetFrameInCanvas().top, 84.0);
}

}  // namespace
