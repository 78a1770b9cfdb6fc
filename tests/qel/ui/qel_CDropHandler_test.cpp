#include "qel_CDropHandler.h"

#include "DropTestSupport.h"
#include "ViewTestSupport.h"

#include "qel_CDragReference.h"
#include "qel_CSystemEvent.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_MDraggable.h"
#include "qel_SDragSourceRecord.h"
#include "qel_UInterchangeFormats.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr qel_FourCC kTest = qel_FourChar("TEST");
constexpr qel_FourCC kOther = qel_FourChar("OTHR");

// A frame with two targets side by side: "left" (0..60) takes 'TEST', and holds a plain
// view; "right" (80..140) takes 'OTHR'.
class QelDropHandler : public ::testing::Test {
protected:
    QelDropHandler()
    {
        window.AdoptFrameView(std::make_unique<CDropFrame>(&window, qel_CRect(0, 0, 160, 100)));
        frame = static_cast<CDropFrame*>(window.GetFrameView());
        left = new CDropView(frame, qel_CRect(0, 0, 60, 60), "left", {kTest}, log);
        inner = new CPaintView(left, qel_CRect(10, 10, 30, 30), qel_FourChar("innr"), WhiteColor);
        right = new CDropView(frame, qel_CRect(80, 0, 140, 60), "right", {kOther}, log);
        window.UpdateNow();
    }

    qel_CDropHandler& Handler() { return *frame->GetDropHandler(); }

    CTestWindow window{160, 100};
    CDropFrame* frame = nullptr;
    CDropView* left = nullptr;
    CPaintView* inner = nullptr;
    CDropView* right = nullptr;
    std::vector<std::string> log;
};

} // namespace

// The innermost target that accepts every item, found from the view under the mouse up;
// the handler follows the mouse from target to target and drops on the last.
TEST_F(QelDropHandler, RoutesTheDragToTheTargetUnderTheMouse)
{
    CItemsDrag drag({{{kTest, "one"}}});
    EXPECT_TRUE(Handler().DragEnter(drag, qel_CPoint(20, 20))) << "over the plain inner view";
    EXPECT_EQ(Handler().GetTarget(), left);
    EXPECT_FALSE(Handler().DragWithin(drag, qel_CPoint(100, 20))) << "right refuses 'TEST'";
    EXPECT_EQ(Handler().GetTarget(), nullptr);
    EXPECT_TRUE(Handler().DragWithin(drag, qel_CPoint(50, 50)));
    EXPECT_TRUE(Handler().Drop(drag, qel_CPoint(50, 50)));
    EXPECT_EQ(Handler().GetTarget(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"left enter", "left show", "left leave", "left hide", "left enter",
                                             "left show", "left hide", "left read TEST one", "left end true"}));
    EXPECT_EQ(frame->model, (std::vector<std::string>{"one"}));

    // An item without an acceptable format makes the whole drag unacceptable there.
    log.clear();
    CItemsDrag mixed({{{kTest, "a"}}, {{kOther, "b"}}});
    EXPECT_FALSE(Handler().DragEnter(mixed, qel_CPoint(20, 20)));
    EXPECT_FALSE(Handler().Drop(mixed, qel_CPoint(20, 20)));
    EXPECT_TRUE(log.empty());
    CItemsDrag empty({});
    EXPECT_FALSE(left->CanAcceptAllItems(empty));
}

// Feedback is drawn inverted straight into the window: once at entry unless it follows
// the mouse, and erased again when the drag leaves.
TEST_F(QelDropHandler, ShowsFeedbackOnceAndErasesItOnLeaving)
{
    CItemsDrag drag({{{kTest, "one"}}});
    Handler().DragEnter(drag, qel_CPoint(50, 50));
    EXPECT_EQ(Picture(window.Port(), 0, 7, 8, 8), "#####...\n") << "a frame 5 wide";
    Handler().DragWithin(drag, qel_CPoint(52, 52));
    Handler().DragLeave(drag);
    EXPECT_EQ(Picture(window.Port(), 0, 7, 8, 8), "........\n");
    EXPECT_EQ(log, (std::vector<std::string>{"left enter", "left show", "left leave", "left hide"}));

    log.clear();
    left->followsMouse = true;
    Handler().DragEnter(drag, qel_CPoint(50, 50));
    Handler().DragWithin(drag, qel_CPoint(52, 52));
    EXPECT_EQ(left->GetFeedbackPoint()->x, 52);
    Handler().DragLeave(drag);
    EXPECT_EQ(log,
              (std::vector<std::string>{"left enter", "left show", "left hide", "left show", "left leave", "left hide"}));
    EXPECT_FALSE(left->GetFeedbackPoint().has_value());
}

// Three items make three commands and one undo step; one item makes a plain command.
TEST_F(QelDropHandler, DropsOfSeveralItemsUndoAsOneStep)
{
    CItemsDrag three({{{kTest, "a"}}, {{kTest, "b"}}, {{kTest, "c"}}});
    EXPECT_TRUE(Handler().Drop(three, qel_CPoint(50, 50)));
    EXPECT_EQ(frame->model, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(frame->history.GetGroupDepth(), 0);
    frame->history.Undo();
    EXPECT_TRUE(frame->model.empty());

    CItemsDrag one({{{kTest, "d"}}});
    Handler().Drop(one, qel_CPoint(50, 50));
    EXPECT_EQ(frame->history.CountRecords(), 1);
    EXPECT_EQ(frame->history.GetRecord(0).GetKind(), kUndoSingleAction);

    // A drop whose result is refusal reports it and leaves nothing behind.
    CItemsDrag refused({{{kTest, "e"}}, {{kTest, "f"}}});
    refused.SetDropResult(false);
    EXPECT_FALSE(Handler().Drop(refused, qel_CPoint(50, 50)));
    EXPECT_EQ(frame->model, (std::vector<std::string>{"d"}));
    EXPECT_EQ(frame->history.CountRecords(), 1);
    EXPECT_EQ(frame->history.GetGroupDepth(), 0);
}

// A failure while reading ends the receipt with a false result and never escapes the
// handler; the group opened for the drop is rolled back.
TEST_F(QelDropHandler, ADropThatFailsIsRefusedAndUndone)
{
    int reads = 0;
    left->onRead = [&reads](qel_CReadStream&) {
        if (++reads == 2) {
            throw qel_XFormatError("bad drop");
        }
    };
    CItemsDrag drag({{{kTest, "a"}}, {{kTest, "b"}}});
    EXPECT_FALSE(Handler().Drop(drag, qel_CPoint(50, 50)));
    EXPECT_EQ(log.back(), "left end false");
    EXPECT_TRUE(frame->model.empty()) << "the first item's command was rolled back";
    EXPECT_EQ(frame->history.GetGroupDepth(), 0);
    EXPECT_EQ(Handler().GetTarget(), nullptr);
    EXPECT_FALSE(left->GetDropPoint().has_value());
}


TEST_F(QelDropHandler, DragsCarryTheOfferedFormatsAndTheSourceRecord)
{
    auto* source = new CDragView(left, qel_CRect(0, 40, 20, 60));
    CCapturingTracker tracker;
    tracker.history = &frame->history;
    const qel_CMouseEvent event(kEventMouseDown, MouseRecord(105, 95, 0, kShiftKey), &window, 1);

    {
        CScriptedMouse mouse({{6, 46}});
        EXPECT_TRUE(qel_MDraggableView::TrackDrag(*source, event));
    }
    EXPECT_EQ(tracker.codes, (std::vector<std::string>{"TEST", "Qdrg"})) << "formats of size 0 are not offered";
    ASSERT_TRUE(tracker.record.has_value());
    EXPECT_TRUE(tracker.record->IsFromThisProcess());
    EXPECT_EQ(tracker.record->window, window.GetIdentity());
    EXPECT_EQ(tracker.record->frame, frame->GetIdentity());
    EXPECT_EQ(tracker.record->view, source->GetIdentity());
    EXPECT_EQ(tracker.record->superView, left->GetIdentity());
    EXPECT_EQ(tracker.record->component, 0u);
    EXPECT_EQ(tracker.record->modifiers, kShiftKey);
    EXPECT_EQ(tracker.record->mouseH, 5);
    EXPECT_EQ(tracker.record->mouseV, 45);
    EXPECT_EQ(tracker.depthDuring, 1) << "an undo group spans the drag";
    EXPECT_EQ(frame->history.GetGroupDepth(), 0);

    // The same record answers the target's same-source tests.
    CItemsDrag dropped({{{kTest, "x"}, {qel_UInterchangeFormats::kDragSourceFormat,
                                         std::string(reinterpret_cast<const char*>(tracker.record->ToBytes().data()),
                                                     qel_SDragSourceRecord::kSize)}}});
    EXPECT_TRUE(left->IsDragFromSameSource(dropped));
    EXPECT_FALSE(left->IsDragFromSameView(dropped));
    EXPECT_TRUE(left->IsDragFromSameViewOrSubview(dropped)) << "left is the dragged view's super view";
    EXPECT_FALSE(right->IsDragFromSameViewOrSubview(dropped));
    EXPECT_FALSE(left->IsDragFromSameOwner(dropped)) << "no component";
    CItemsDrag unsigned_({{{kTest, "x"}}});
    EXPECT_FALSE(left->IsDragFromSameSource(unsigned_));

    tracker.codes.clear();
    {
        CScriptedMouse still({{6, 46}});
        still.moves = false;
        EXPECT_FALSE(qel_MDraggableView::TrackDrag(*source, event));
    }
    EXPECT_TRUE(tracker.codes.empty()) << "no drag without movement";

    tracker.fail = true;
    {
        CScriptedMouse mouse({{6, 46}});
        EXPECT_FALSE(qel_MDraggableView::TrackDrag(*source, event));
    }
    EXPECT_EQ(frame->history.GetGroupDepth(), 0);

    tracker.fail = false;
    {
        const qel_StInstalled<qel_MDragTracker> none(nullptr);
        CScriptedMouse mouse({{6, 46}});
        EXPECT_FALSE(qel_MDraggableView::TrackDrag(*source, event)) << "no drag without a drag tracker";
    }
    EXPECT_EQ(frame->history.GetGroupDepth(), 0);
}
