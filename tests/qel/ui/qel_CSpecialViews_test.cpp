/*
 * Drives small views inside a 40 by 30 test window and compares the letters read back from its
 * port with expected pictures. The fixture's frame view is the super of each view under test, and
 * a test changes that view's state, calls Draw and checks the string. Notifications are checked
 * separately, by a counter that listens to one notifier. Popup choices also go into a
 * deferred-call queue outside the fixture, so that test needs it empty at the start and runs it at
 * the end.
 */
#include "qel_CSpecialViews.h"

#include "MenuTestSupport.h"
#include "ViewTestSupport.h"
#include "qel_CFrameView.h"
#include "qel_CNotifyingTask.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CResourceFile.h"
#include "qel_UDeferredCalls.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string_view>

namespace {

// Offscreen surfaces in memory, installed while it lives.
class CMemoryPortFactory : public qel_MPortFactory {
public:
    // The third argument is ignored: the port depends on width and height alone.
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t) override
    {
        return std::make_unique<CMemoryPort>(width, height);
    }

private:
    qel_StInstalled<qel_MPortFactory> mInstalled{this};
};

// Counts the notifications of one code from one notifier.
class CCounter : public qel_MReceiver {
public:
    // Counting starts here, so anything the notifier sent earlier is missed.
    CCounter(qel_MNotifier& notifier, uint32_t code) { ListenTo(&notifier, code); }
    // Doesn't look at the notification, relying on ListenTo to pass on just the one code.
    void ReceiveNotification(qel_CNotification&) override { ++count; }
    int count = 0;
};

// Picture writes these three as r, b and g in the expected strings.
const qel_CColor kRed = qel_CColor::From8Bit(255, 0, 0);
const qel_CColor kBlue = qel_CColor::From8Bit(0, 0, 255);
const qel_CColor kGreen = qel_CColor::From8Bit(0, 255, 0);

class QelSpecialViews : public ::testing::Test {
protected:
    QelSpecialViews()
    {
        // With the window at the origin, the popup's expected place (5, 22) is simply the left and
        // bottom of its view's frame.
        window.position = qel_CPoint(0, 0);
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 40, 30)));
        frame = window.GetFrameView();
    }
    // Draws the pending region and answers the pixels of the rectangle.
    std::string Draw(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        // Invalidating the whole window makes the picture independent of what the view invalidated
        // itself. Whether a change asks for a redraw must therefore be checked on the update
        // region before calling this.
        window.InvalidateCanvasRect(qel_CRect(0, 0, 40, 30));
        window.UpdateNow();
        return Picture(window.Port(), left, top, right, bottom);
    }

    // Declared before the window, so it is installed before the window is built and outlives it.
    CMemoryPortFactory factory;
    CTestWindow window{40, 30};
    qel_CFrameView* frame = nullptr;
};

} // namespace

TEST_F(QelSpecialViews, SelectableViewShowsAndTellsItsState)
{
    auto* view = new qel_CSelectableView(frame, qel_CRect(2, 2, 8, 7), qel_FourChar("selv"));
    // Empties the update region of the first drawing, so the next checks see only what SetSelected
    // adds.
    window.UpdateNow();
    view->SetSelected(false);
    EXPECT_TRUE(window.GetUpdateRegion().IsEmpty()) << "no change, no invalidation";
    view->SetSelected(true);
    EXPECT_FALSE(window.GetUpdateRegion().IsEmpty());
    EXPECT_EQ(Draw(2, 2, 8, 7), "......\n"
                                ".++++.\n"
                                ".+..+.\n"
                                ".++++.\n"
                                "......\n");
    view->SetSelected(false);
    EXPECT_EQ(Draw(2, 2, 8, 7), "......\n......\n......\n......\n......\n");

    CCounter clicks(*view, kNotifySelectableMouseDown);
    const qel_CMouseEvent click(kEventMouseDown, MouseRecord(4, 4), &window, 1);
    EXPECT_FALSE(DeliverMouseDown(view, click)) << "the click goes on";
    EXPECT_EQ(clicks.count, 1);
}

// Widths: below 1 the fill only; 1 a plain frame; 3 a fill-coloured outline 3 wide and
// bevel lines 2 wide one unit inside, red top and left, blue right and bottom.
TEST_F(QelSpecialViews, BorderedViewDrawsItsBorderByWidth)
{
    struct Row {
        double width;
        const char* pixels;
    };
    const Row rows[] = {
        {0.5, "gggggggggg\ngggggggggg\ngggggggggg\ngggggggggg\ngggggggggg\ngggggggggg\ngggggggggg\ngggggggggg\n"},
        {1.0, "rrrrrrrrrr\nrggggggggr\nrggggggggr\nrggggggggr\nrggggggggr\nrggggggggr\nrggggggggr\nrrrrrrrrrr\n"},
        // The outline is drawn in the fill colour, so only the bevel shows: from (2, 2) to
        // (6, 4) with a pen of 2 hanging below and right.
        {3.0, "gggggggggg\ngggggggggg\nggrrrrbbgg\nggrrrrbbgg\nggrrbbbbgg\nggrrbbbbgg\ngggggggggg\ngggggggggg\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        auto* view = new qel_CBorderedView(frame, qel_CRect(0, 0, 10, 8), qel_FourChar("bord"), row.width, kRed,
                                           kBlue, kGreen);
        EXPECT_EQ(Draw(0, 0, 10, 8), row.pixels);
        // The fixture lasts through the loop, so a view left behind would share the frame with the
        // next row's view.
        delete view;
    }
}

TEST_F(QelSpecialViews, PictureViewCentresAnImageOrStretchesIt)
{
    auto* view = new qel_CPictureView(frame, qel_CRect(0, 0, 6, 4), qel_FourChar("pict"));
    view->SetBackgroundColor(kGreen);
    EXPECT_EQ(Draw(0, 0, 6, 4), "gggggg\ngggggg\ngggggg\ngggggg\n") << "no content: background";

    // A 2 x 2 image, red on the left, blue on the right.
    qel_COffscreenBitmap small(qel_CRect(0, 0, 2, 2), 32);
    for (int16_t v = 0; v < 2; ++v) {
        small.GetPort().SetPixel(0, v, kRed);
        small.GetPort().SetPixel(1, v, kBlue);
    }
    // Centred in 6 x 4, the image starts at column (6 - 2) / 2 = 2 and row (4 - 2) / 2 = 1.
    view->SetImage(&small);
    EXPECT_EQ(Draw(0, 0, 6, 4), "gggggg\nggrbgg\nggrbgg\ngggggg\n");
    view->SetScaleToFit(true);
    EXPECT_EQ(Draw(0, 0, 6, 4), "rrrbbb\nrrrbbb\nrrrbbb\nrrrbbb\n");

    // Larger than the view, not scaled: no background, the image's centre shows.
    qel_COffscreenBitmap large(qel_CRect(0, 0, 10, 4), 32);
    for (int16_t v = 0; v < 4; ++v)
        for (int16_t h = 0; h < 10; ++h)
            large.GetPort().SetPixel(h, v, h < 5 ? kRed : kBlue);
    view->SetScaleToFit(false);
    view->SetImage(&large);
    // The image starts at (6 - 10) / 2 = -2, so its columns 2 to 7 show: three red, three blue.
    // Aligned left it would give five red and one blue.
    EXPECT_EQ(Draw(0, 0, 6, 4), "rrrbbb\nrrrbbb\nrrrbbb\nrrrbbb\n");
    EXPECT_EQ(view->GetPicture(), nullptr);
}

namespace {

// The blank ends expose a range that is off by one: strings 1 to 3, counted from zero, are exactly
// the three names.
constexpr std::array<std::string_view, 5> kChoices = {"", "Mean", "Median", "Mode", ""};
const std::array<qel_SStringListTable, 1> kLists = {{{620, kChoices}}};

} // namespace

TEST_F(QelSpecialViews, PopupMenuViewShowsAndPostsTheChoice)
{
    // The later counts are absolute, so a callback left by another test would spoil them.
    ASSERT_EQ(CountDeferredCallbacks(), 0u);
    qel_CResourceFile file(kLists, {});
    const qel_CResourceFile* previous = qel_CResourceFile::Install(&file);
    auto* view = new qel_CPopupMenuView(frame, qel_CRect(5, 4, 35, 22), 240, qel_CString("Mean"), qel_FourChar("popv"));
    view->AppendItemsFromStringList(620, 1, 3, 700);
    view->AppendItemsFromStringList(620, 3, 2, 800);   // last below first: nothing
    // The file is local to this test, so the previous one goes back once the strings are read.
    qel_CResourceFile::Install(previous);
    EXPECT_EQ(DescribeItems(view->GetMenu()), "Mean, Median, Mode");
    EXPECT_EQ(view->GetMenu().GetItemCommand(2), 702);

    CCounter changes(*view, kNotifyPopupTextChanged);
    // The text is already "Mean", so nothing is notified, yet the matching item gains its mark.
    view->SetCurrentText(qel_CString("Mean"));
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(DescribeItems(view->GetMenu()), "Mean*, Median, Mode");
    view->SetCurrentText(qel_CString("Trimmed"));
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(view->GetCurrentText(), "Trimmed");
    EXPECT_EQ(DescribeItems(view->GetMenu()), "Mean*, Median, Mode") << "no item is marked afresh";

    // Text 6 units a byte in the test port: "Trimmed" 42, "Median" 36.
    EXPECT_EQ(view->GetPreferredSize().x, 70.0);
    EXPECT_EQ(view->GetPreferredSize().y, 18.0);
    view->SetCurrentText(qel_CString("Mode"));
    view->SetMeasureAllItems(true);
    // Both widths are the text plus 28: 42 + 28 = 70 for the current text, then 36 + 28 = 64 for
    // the widest item. "Mode", at 24, would by the same sum give only 52.
    EXPECT_EQ(view->GetPreferredSize().x, 64.0);

    // A click pops the menu up under the view and posts the choice.
    CTestPopupMenus popups;
    popups.chosenMenuId = 240;
    // Items count from zero here, so 1 picks "Median".
    popups.chosenItem = 1;
    changes.count = 0;
    const qel_CMouseEvent click(kEventMouseDown, MouseRecord(10, 10), &window, 1);
    EXPECT_TRUE(view->HandleMouseDown(click));
    EXPECT_EQ(popups.tracked, (std::vector<std::string>{"240 at (5, 22) on 2"}));
    EXPECT_EQ(view->GetCurrentText(), "Median");
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(CountDeferredCallbacks(), 1u);
    // Choosing the current item again posts the command but changes no text.
    EXPECT_TRUE(view->HandleMouseDown(click));
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(CountDeferredCallbacks(), 2u);
    // Leaves the queue empty for the next test that counts it.
    RunDeferredCallbacks();
}

TEST(QelNotifyingTask, TellsItsReceiversOnceWhenItFinishes)
{
    struct CCountdown : qel_CNotifyingTask {
        CCountdown() : qel_CNotifyingTask(0, false) {}
        void Step() override
        {
            // Finishes on the second step: left goes from 2 to 1, then to 0.
            if (--left == 0)
                Complete(kFinished);
        }
        int left = 2;
    };
    CCountdown task;
    CCounter done(task, kNotifyTaskComplete);
    task.RunIfDue();
    EXPECT_EQ(done.count, 0);
    // One step is still due after RunIfDue, and waiting for the result carries it out.
    EXPECT_EQ(task.WaitResult(), qel_CTask::kFinished);
    EXPECT_EQ(done.count, 1);
    // A second completion, even with another result, must not notify again.
    task.Complete(qel_CTask::kFailed);
    EXPECT_EQ(done.count, 1);
}
