/*
 * Checks how a Tab key press is passed to a page. PassTabToPage first makes the page the target
 * and then calls its TakeTabFocus, whose answer becomes the result, so a page may move the target
 * on to one of its fields.
 */
#include "qel_MTabKeyHandler.h"

#include "ViewTestSupport.h"
#include "qel_CFrameView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An input field that can hold the focus.
class CField : public CPaintView {
public:
    using CPaintView::CPaintView;
    bool CanBeTarget() const override { return true; }
};

// A page that focuses its first field when tabbed into, or (base behaviour) nothing.
class CTabPage : public CPaintView, public qel_MTabKeyHandler {
public:
    // The field can take this page as its super view because base classes are constructed before
    // members.
    CTabPage(qel_CSuperView* superView, bool focusesField)
        : CPaintView(superView, qel_CRect(0, 20, 100, 80), qel_FourChar("page"), WhiteColor),
          field(new CField(this, qel_CRect(5, 5, 60, 20), qel_FourChar("fld1"), WhiteColor)),
          mFocusesField(focusesField)
    {
    }
    bool CanBeTarget() const override { return true; }
    bool TakeTabFocus() override
    {
        // Recorded before the target moves on, so a test can see who held it at the time of the
        // call.
        targetWhenAsked = GetTargetOwner() != nullptr ? GetTargetOwner()->GetTarget() : nullptr;
        if (!mFocusesField)
            return qel_MTabKeyHandler::TakeTabFocus();
        return field->BecomeTarget(false);
    }

    CField* field;
    qel_MTargetableHandler* targetWhenAsked = nullptr;

private:
    bool mFocusesField;
};

class QelTabKeyHandler : public ::testing::Test {
protected:
    QelTabKeyHandler()
    {
        auto frame = std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 100, 100));
        // Kept before the move below, which empties the unique_ptr.
        frameView = frame.get();
        window.AdoptFrameView(std::move(frame));
    }

    CTestWindow window{100, 100};
    qel_CFrameView* frameView = nullptr;
};

TEST_F(QelTabKeyHandler, TheShownPageTakesTheFocusForItsFirstField)
{
    auto* page = new CTabPage(frameView, true);
    EXPECT_TRUE(qel_MTabKeyHandler::PassTabToPage(page));
    EXPECT_EQ(page->targetWhenAsked, page) << "the page is the target before it is asked";
    EXPECT_EQ(frameView->GetTarget(), page->field);
}

// The base answer: the page holds the focus, but the key counts as not handled.
TEST_F(QelTabKeyHandler, APageWithNothingToFocusLeavesTheKeyUnhandled)
{
    auto* page = new CTabPage(frameView, false);
    // False does not undo the first step: the page keeps the target.
    EXPECT_FALSE(qel_MTabKeyHandler::PassTabToPage(page));
    EXPECT_EQ(frameView->GetTarget(), page);
}

// The plain view can be the target but is no qel_MTabKeyHandler, so it is refused before the
// target changes. A null page is refused as well.
TEST_F(QelTabKeyHandler, OtherPagesAreLeftAlone)
{
    auto* plain = new CField(frameView, qel_CRect(0, 20, 100, 80), qel_FourChar("plan"), WhiteColor);
    qel_MTargetableHandler* before = frameView->GetTarget();
    EXPECT_FALSE(qel_MTabKeyHandler::PassTabToPage(plain));
    EXPECT_EQ(frameView->GetTarget(), before);
    EXPECT_FALSE(qel_MTabKeyHandler::PassTabToPage(nullptr));
}

} // namespace
