#include "bdl_COverlapFrameContainer.h"

#include "BdlTestSupport.h"
#include "DropTestSupport.h"

#include "bdl_CContainerDropHandler.h"
#include "bdl_CContainerInterface.h"
#include "bdl_CNewComponentCommand.h"

#include "qel_CStatusBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class BdlOverlapFrameContainer : public ::testing::Test {
protected:
    STestDocument doc;
    CTestEventServices services;

    bdl_COverlapFrameContainer& Page() { return doc.Page(); }
    qel_CUndoHistory& History() { return doc.document->GetUndoHistory(); }
    bdl_CComponentFrame* Frame(const qel_CRect& rect) { return doc.AddFrame(doc.AddComponent(0), rect); }

    // The pixel at (x, y) after the window drew what is pending.
    char Pixel(int32_t x, int32_t y)
    {
        doc.window.UpdateNow();
        return Picture(doc.window.Port(), x, y, x + 1, y + 1)[0];
    }
    // A press at `from` that moves through `path` and is released at its last point.
    void Drag(const qel_CPoint& from, std::vector<qel_CPoint> path)
    {
        CScriptedMouse mouse(std::move(path));
        doc.window.DispatchEvent(kEventMouseDown,
                                 MouseRecord(static_cast<int16_t>(from.x), static_cast<int16_t>(from.y)));
    }
    void Key(uint8_t keyCode) { doc.window.DispatchEvent(kEventVirtualKeyDown, KeyRecord(keyCode, 0)); }
    static qel_CRect Rect(const bdl_CComponentFrame* frame) { return frame->GetFrameInCanvas(); }
};

TEST_F(BdlOverlapFrameContainer, NewFramesGoToTheFirstFreePlace)
{
    const qel_CRect first = Page().PlaceNewFrame(qel_CPoint(kNaN, kNaN), qel_CPoint(100, 50), false);
    EXPECT_TRUE(first.Equals(qel_CRect(6, 15, 106, 65)));
    Frame(first);
    // 6 + 5k until the candidate, grown by 10, clears the first frame.
    EXPECT_TRUE(Page().PlaceNewFrame(qel_CPoint(kNaN, kNaN), qel_CPoint(100, 50), false).Equals(qel_CRect(116, 15, 216, 65)));
    // A given location is taken as it is.
    EXPECT_TRUE(Page().PlaceNewFrame(qel_CPoint(30, 40), qel_CPoint(10, 10), false).Equals(qel_CRect(30, 40, 40, 50)));

    // On a window 216 wide x = 116 is not tried: a later row, clear of the first by 20.
    STestDocument narrow(216, 300);
    narrow.AddFrame(narrow.AddComponent(0), qel_CRect(6, 15, 106, 65));
    EXPECT_TRUE(narrow.Page().PlaceNewFrame(qel_CPoint(kNaN, kNaN), qel_CPoint(100, 50), false).Equals(qel_CRect(6, 85, 106, 135)));
}

TEST_F(BdlOverlapFrameContainer, FollowsTheWindowsSizeAndRevealsOnlyWhatIsOutside)
{
    // The window's resize reaches the page, so a frame placed in the grown part needs no
    // scrolling to be seen.
    doc.view->RequestSize(qel_CPoint(900, 700));
    EXPECT_TRUE(Page().GetBounds().Equals(qel_CRect(0, 0, 900, 700)));
    bdl_CComponentFrame* frame = Frame(qel_CRect(600, 500, 775, 550));
    ASSERT_NE(bdl_CContainerInterface::Get(), nullptr);
    bdl_CContainerInterface::Get()->ScrollViewIntoView(*frame);
    EXPECT_EQ(Page().GetScrollPosition().x, 0);
    EXPECT_EQ(Page().GetScrollPosition().y, 0);
    doc.view->RequestSize(qel_CPoint(700, 520));
    bdl_CContainerInterface::Get()->ScrollViewIntoView(*frame);
    EXPECT_EQ(Page().GetScrollPosition().x, 75);
    EXPECT_EQ(Page().GetScrollPosition().y, 30);
}

TEST_F(BdlOverlapFrameContainer, FittingKeepsTheAspectWithinHalfTheWindow)
{
    // Each row: a requested size, the container's bounds and the fitted size.
    const struct {
        const char* name;
        qel_CPoint size;
        qel_CRect bounds;
        qel_CPoint fitted;
    } rows[] = {
        {"wider, then higher than allowed", {400, 300}, {0, 0, 600, 400}, {224, 168}},
        {"small enough", {100, 50}, {0, 0, 600, 400}, {100, 50}},
        {"no usable room", {400, 300}, {0, 0, 10, 10}, {400, 300}},
        {"empty bounds", {400, 300}, {0, 0, 0, 0}, {400, 300}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CPoint fitted = bdl_COverlapFrameContainer::FitSize(row.size, row.bounds);
        EXPECT_EQ(fitted.x, row.fitted.x);
        EXPECT_EQ(fitted.y, row.fitted.y);
    }
}

TEST_F(BdlOverlapFrameContainer, ArrowKeysNudgeTheTargetByFiveAsOneCommand)
{
    bdl_CComponentFrame* a = Frame(qel_CRect(3, 20, 53, 50));
    bdl_CComponentFrame* b = Frame(qel_CRect(200, 7, 250, 37));
    Page().SetTarget(a);
    Key(kKeyLeftArrow);
    EXPECT_EQ(Rect(a).left, 0.0);  // clamped at the page's left, then snapped
    Page().SetTarget(b);
    Key(kKeyUpArrow);
    EXPECT_EQ(Rect(b).top, 5.0);
    EXPECT_EQ(History().CountRecords(), 2);

    // More nudges of the same frame continue its run: still one command, undone at once.
    Key(kKeyRightArrow);
    Key(kKeyRightArrow);
    Key(kKeyRightArrow);
    EXPECT_EQ(Rect(b).left, 215.0);
    EXPECT_EQ(History().CountRecords(), 2);
    History().Undo();
    EXPECT_TRUE(Rect(b).Equals(qel_CRect(200, 7, 250, 37)));
    History().Redo();
    EXPECT_TRUE(Rect(b).Equals(qel_CRect(215, 5, 265, 35)));
    // Nudging another frame in between starts a new run.
    Page().SetTarget(a);
    Key(kKeyDownArrow);
    Page().SetTarget(b);
    Key(kKeyRightArrow);
    EXPECT_EQ(History().CountRecords(), 4);
    // Without a target the keys do nothing.
    Page().ClearTarget();
    EXPECT_FALSE(Page().HandleArrowKey(KeyRecord(kKeyRightArrow, 0)));
}

TEST_F(BdlOverlapFrameContainer, HandlePartsLieInTheBandAroundTheFrame)
{
    bdl_CComponentFrame* frame = Frame(qel_CRect(100, 100, 200, 160));
    // Each row: a point and the part there.
    const struct {
        const char* name;
        qel_CPoint point;
        int32_t part;
    } rows[] = {
        {"3 above the top edge", {120, 97}, 1},
        {"3 above, near the top-left corner", {110, 97}, 2},
        {"3 above the top's middle", {150, 97}, 3},
        {"3 below the bottom edge", {120, 163}, 7},
        {"the bottom-right corner", {203, 163}, 8},
        {"inside the frame", {150, 130}, 0},
        {"outside the outline", {150, 80}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Page().HitTestPart(row.point, frame), row.part);
    }
    // Each part shows its cursor: move 139, vertical 131, diagonal 132; none inside.
    const struct {
        qel_CPoint point;
        int32_t cursor;
    } cursors[] = {{{150, 97}, 139}, {{120, 163}, 131}, {{203, 163}, 132}, {{110, 97}, 132}, {{203, 130}, 130}};
    for (const auto& row : cursors) {
        SCOPED_TRACE(row.cursor);
        services.cursors.clear();
        EXPECT_TRUE(Page().AdjustCursor(row.point));
        ASSERT_EQ(services.cursors.size(), 1u);
        EXPECT_EQ(services.cursors[0], row.cursor);
    }
    EXPECT_FALSE(Page().AdjustCursor(qel_CPoint(150, 130)));
    // Command and Option held: the move cursor anywhere.
    services.modifiers = 0x0900;
    services.cursors.clear();
    EXPECT_TRUE(Page().AdjustCursor(qel_CPoint(150, 130)));
    EXPECT_EQ(services.cursors, std::vector<int32_t>{139});
}

TEST_F(BdlOverlapFrameContainer, PlaceMoveResizeSelectAndDeleteUndoAndRedo)
{
    // The tool shelf's outline, snapped to 5: a mouse at (12.4, 2.0) outlines (10, 5)-(50, 35).
    bdl_CToolbarButtonTracker tool(*doc.view, qel_CPoint(40, 30));
    EXPECT_TRUE(tool.OutlineAt(qel_CPoint(12.4, 2.0)).Equals(qel_CRect(10, 5, 50, 35)));
    tool.SetOffset(qel_CPoint(100, 50));
    {
        CScriptedMouse mouse({qel_CPoint(61, 41), qel_CPoint(62.4, 42)});
        tool.Track(qel_CMouseEvent(kEventMouseDown, MouseRecord(60, 40), &doc.window, 1));
    }
    const qel_CRect placed = tool.GetMarquee();
    ASSERT_TRUE(placed.Equals(qel_CRect(60, 40, 160, 90)));

    auto* create = new bdl_CNewComponentCommand(doc.document.get(), doc.document.get(), &Page(),
                                                CTestComponent::kClassID, placed, 0);
    ASSERT_TRUE(create->Do(true));
    bdl_CComponentFrame* frame = create->GetFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Rect(frame).Equals(placed));
    EXPECT_EQ(Page().GetTarget(), frame);
    EXPECT_EQ(Pixel(100, 60), 'b');
    EXPECT_EQ(Pixel(57, 60), '+');  // the selection ring
    qel_CString undo;
    qel_CString redo;
    History().GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(undo, "&Undo New Object");
    History().Undo();
    EXPECT_EQ(Page().CountFrames(), 0);
    EXPECT_EQ(Pixel(100, 60), '.');
    EXPECT_EQ(Pixel(57, 60), '.');
    History().Redo();
    frame = create->GetFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(doc.document->FindComponent(1), create->GetComponent());
    EXPECT_EQ(Pixel(100, 60), 'b');

    // Move by the drag bar: the frame follows the mouse.
    Drag(qel_CPoint(100, 33), {qel_CPoint(115, 50), qel_CPoint(130, 63)});
    EXPECT_TRUE(Rect(frame).Equals(qel_CRect(90, 70, 190, 120)));
    EXPECT_EQ(Pixel(100, 80), 'b');
    EXPECT_EQ(Pixel(65, 45), '.');
    History().Undo();
    EXPECT_TRUE(Rect(frame).Equals(placed));
    EXPECT_EQ(Pixel(65, 45), 'b');
    EXPECT_EQ(Pixel(185, 115), '.');
    History().Redo();
    EXPECT_TRUE(Rect(frame).Equals(qel_CRect(90, 70, 190, 120)));

    // Resize by the bottom-right corner.
    Drag(qel_CPoint(193, 123), {qel_CPoint(210, 140), qel_CPoint(243, 153)});
    const qel_CRect resized = Rect(frame);
    EXPECT_GT(resized.GetWidth(), 100.0);
    EXPECT_GT(resized.GetHeight(), 50.0);
    EXPECT_EQ(resized.left, 90.0);
    EXPECT_EQ(Pixel(static_cast<int32_t>(resized.right) - 2, static_cast<int32_t>(resized.bottom) - 2), 'b');
    History().Undo();
    EXPECT_TRUE(Rect(frame).Equals(qel_CRect(90, 70, 190, 120)));
    EXPECT_EQ(Pixel(static_cast<int32_t>(resized.right) - 2, static_cast<int32_t>(resized.bottom) - 2), '.');
    History().Redo();
    EXPECT_TRUE(Rect(frame).Equals(resized));

    // A marquee on the empty page selects the frames it meets, and no target.
    auto* second = new bdl_CNewComponentCommand(doc.document.get(), doc.document.get(), &Page(),
                                                CTestComponent::kClassID, qel_CRect(300, 200, 360, 240), 0);
    second->Do(true);
    bdl_CComponentFrame* other = second->GetFrame();
    Drag(qel_CPoint(290, 190), {qel_CPoint(320, 215), qel_CPoint(380, 260)});
    EXPECT_EQ(Page().GetTarget(), nullptr);
    ASSERT_EQ(Page().GetSelection().size(), 1u);
    EXPECT_EQ(Page().GetSelection()[0], other);
    EXPECT_EQ(Pixel(297, 220), '+');
    EXPECT_EQ(Pixel(static_cast<int32_t>(resized.left) - 3, 100), '.');

    // Delete the selection: the frame leaves the selection and the page.
    (new bdl_CDeleteComponentsCommand(doc.document.get(), doc.document.get(), &Page(), Page().GetSelection()))->Do(true);
    EXPECT_TRUE(Page().GetSelection().empty());
    EXPECT_EQ(Page().CountFrames(), 1);
    EXPECT_EQ(doc.document->FindComponent(2), nullptr);
    EXPECT_EQ(Pixel(330, 220), '.');
    EXPECT_EQ(Pixel(297, 220), '.');
    History().Undo();
    EXPECT_EQ(Page().CountFrames(), 2);
    EXPECT_NE(doc.document->FindComponent(2), nullptr);
    EXPECT_EQ(Pixel(330, 220), 'b');
    History().Redo();
    EXPECT_EQ(Pixel(330, 220), '.');
    EXPECT_EQ(Page().CountFrames(), 1);
}

// A frame made without being selected leaves the target where it was, through undo and
// redo too: the frame being typed into keeps the keys.
TEST_F(BdlOverlapFrameContainer, NewFrameNotSelectedLeavesTheTarget)
{
    auto* first = new bdl_CNewComponentCommand(doc.document.get(), doc.document.get(), &Page(),
                                               CTestComponent::kClassID, qel_CRect(20, 20, 80, 60), 0);
    ASSERT_TRUE(first->Do(true));
    bdl_CComponentFrame* typing = first->GetFrame();
    ASSERT_EQ(Page().GetTarget(), typing);
    auto* quiet = new bdl_CNewComponentCommand(doc.document.get(), doc.document.get(), &Page(),
                                               CTestComponent::kClassID, qel_CRect(200, 20, 260, 60),
                                               bdl_CNewComponentCommand::kNotSelected);
    ASSERT_TRUE(quiet->Do(true));
    EXPECT_EQ(Page().CountFrames(), 2);
    EXPECT_EQ(Page().GetTarget(), typing);
    History().Undo();
    EXPECT_EQ(Page().CountFrames(), 1);
    EXPECT_EQ(Page().GetTarget(), typing);
    History().Redo();
    EXPECT_EQ(Page().CountFrames(), 2);
    EXPECT_EQ(Page().GetTarget(), typing);
}

// A marquee replaces the selection: the frames it leaves out hear that they are no longer
// selected (a selected frame keeps its menu in the menu bar until it does).
TEST_F(BdlOverlapFrameContainer, MarqueeDeselectsTheFramesItLeavesOut)
{
    bdl_CComponentFrame* a = Frame(qel_CRect(10, 20, 60, 60));
    bdl_CComponentFrame* b = Frame(qel_CRect(100, 20, 160, 60));
    doc.window.DispatchEvent(kEventMouseDown, MouseRecord(30, 30));
    ASSERT_EQ(Page().GetTarget(), a);
    ASSERT_TRUE(a->IsSelected());
    Page().SelectInRect(qel_CRect(90, 10, 170, 70));
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    ASSERT_EQ(Page().GetSelection().size(), 1u);
    EXPECT_EQ(Page().GetSelection()[0], b);
}

TEST_F(BdlOverlapFrameContainer, ClicksTargetOneFrameAndSelectAllTargetsNone)
{
    bdl_CComponentFrame* a = Frame(qel_CRect(10, 20, 60, 60));
    bdl_CComponentFrame* b = Frame(qel_CRect(100, 20, 160, 60));
    doc.window.DispatchEvent(kEventMouseDown, MouseRecord(30, 30));
    EXPECT_EQ(Page().GetTarget(), a);
    EXPECT_TRUE(a->IsFrameActive());
    doc.window.DispatchEvent(kEventMouseDown, MouseRecord(120, 30));
    EXPECT_EQ(Page().GetTarget(), b);
    EXPECT_FALSE(Page().IsSelected(a));
    EXPECT_FALSE(a->IsFrameActive());
    Page().SelectAll();
    EXPECT_EQ(Page().GetTarget(), nullptr);
    EXPECT_TRUE(Page().IsSelected(a));
    EXPECT_TRUE(Page().IsSelected(b));
    // A frame deleted while selected (not the target) leaves the selection.
    bdl_CContainerInterface::Get()->DeleteFrame(a);
    ASSERT_EQ(Page().GetSelection().size(), 1u);
    EXPECT_EQ(Page().GetSelection()[0], b);
    // Removing all frames leaves nothing selected.
    Page().RemoveAllFrames();
    EXPECT_TRUE(Page().GetSelection().empty());
    Frame(qel_CRect(100, 20, 160, 60));
    // A plain click on the empty page only clears the target.
    doc.window.DispatchEvent(kEventMouseDown, MouseRecord(120, 30));
    doc.window.DispatchEvent(kEventMouseDown, MouseRecord(300, 250));
    EXPECT_EQ(Page().GetTarget(), nullptr);
}

TEST_F(BdlOverlapFrameContainer, GrowingStopsShortOfNeighbours)
{
    bdl_CComponentFrame* frame = Frame(qel_CRect(10, 20, 60, 60));
    Frame(qel_CRect(120, 20, 160, 60));
    Page().GrowFrame(frame, qel_CPoint(200, 40));
    EXPECT_EQ(Rect(frame).right, 115.0);  // 5 before the neighbour on the right
    bdl_CComponentFrame* overlapped = Frame(qel_CRect(200, 150, 260, 200));
    Frame(qel_CRect(240, 180, 300, 230));
    Page().GrowFrame(overlapped, qel_CPoint(150, 150));
    EXPECT_TRUE(Rect(overlapped).Equals(qel_CRect(200, 150, 260, 200)));
}

TEST_F(BdlOverlapFrameContainer, ScalingFollowsTheBoundsOnlyInModeOne)
{
    bdl_CComponentFrame* frame = Frame(qel_CRect(8, 12, 208, 112));
    Page().SetBounds(qel_CRect(0, 0, 300, 200));
    EXPECT_TRUE(Rect(frame).Equals(qel_CRect(8, 12, 208, 112)));
    Page().SetMode(1);
    // Shrinking while the frames still fit with 16 to spare scales nothing.
    Page().SetBounds(qel_CRect(0, 0, 280, 190));
    EXPECT_TRUE(Rect(frame).Equals(qel_CRect(8, 12, 208, 112)));
    EXPECT_FALSE(Page().IsScaledHorizontally());
    // Shrinking below the frames scales them.
    Page().SetBounds(qel_CRect(0, 0, 112, 190));
    EXPECT_TRUE(Page().IsScaledHorizontally());
    EXPECT_FALSE(Page().IsScaledVertically());
    EXPECT_EQ(Rect(frame).left, 8.0);
    EXPECT_EQ(Rect(frame).right, 104.0);  // nearest(208 x (112 - 8) / 208)
}

// A frame whose drops are logged.
class CDropLog : public qel_CDropHandler {
public:
    CDropLog(qel_CFrameView& frame, std::string name, std::vector<std::string>& log)
        : qel_CDropHandler(frame), mName(std::move(name)), mLog(log)
    {
    }
    bool DragEnter(qel_CDragClient&, const qel_CPoint&) override { return Note("enter"); }
    bool DragWithin(qel_CDragClient&, const qel_CPoint&) override { return Note("within"); }
    bool Drop(qel_CDragClient&, const qel_CPoint&) override { return Note("drop"); }
    void DragLeave(qel_CDragClient&) override { Note("leave"); }

private:
    bool Note(const char* what)
    {
        mLog.push_back(mName + " " + what);
        return true;
    }
    std::string mName;
    std::vector<std::string>& mLog;
};

class CDropFrame : public CTestFrame {
public:
    CDropFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& rect, std::string name,
               std::vector<std::string>& log)
        : CTestFrame(component, window, rect), mName(std::move(name)), mLog(log)
    {
    }

protected:
    std::unique_ptr<qel_CDropHandler> MakeDropHandler() override
    {
        return std::make_unique<CDropLog>(*this, mName, mLog);
    }

private:
    std::string mName;
    std::vector<std::string>& mLog;
};

TEST_F(BdlOverlapFrameContainer, DragsGoToTheFrameUnderTheMouse)
{
    std::vector<std::string> log;
    for (const auto& [name, rect] : {std::pair<std::string, qel_CRect>{"A", {10, 20, 60, 60}},
                                     std::pair<std::string, qel_CRect>{"B", {100, 20, 160, 60}}}) {
        auto frame = std::make_unique<CDropFrame>(doc.AddComponent(0), &doc.window, rect, name, log);
        frame->FinishCreate();
        Page().AddFrame(std::move(frame));
    }
    CItemsDrag drag({{{qel_FourChar("TEXT"), "x"}}});
    qel_CDropHandler* handler = doc.view->GetDropHandler();
    ASSERT_NE(handler, nullptr);
    // Over the empty page nothing takes the drag; then A, then straight onto B.
    EXPECT_FALSE(handler->DragEnter(drag, qel_CPoint(300, 200)));
    handler->DragWithin(drag, qel_CPoint(30, 30));
    handler->DragWithin(drag, qel_CPoint(35, 30));
    handler->DragWithin(drag, qel_CPoint(120, 30));
    EXPECT_TRUE(handler->Drop(drag, qel_CPoint(120, 30)));
    EXPECT_EQ(log, (std::vector<std::string>{"A enter", "A within", "A leave", "B enter", "B drop"}));
    // Option swaps the two drop actions; other actions stay.
    EXPECT_EQ(bdl_CContainerDropHandler::AdjustDropAction(1, 0x0800), 2);
    EXPECT_EQ(bdl_CContainerDropHandler::AdjustDropAction(2, 0x0800), 1);
    EXPECT_EQ(bdl_CContainerDropHandler::AdjustDropAction(4, 0x0800), 4);
    EXPECT_EQ(bdl_CContainerDropHandler::AdjustDropAction(1, 0), 1);
}

// A status bar that keeps the last text it was given; the default text is "default".
class CRecordingStatusBar : public qel_CStatusBar {
public:
    CRecordingStatusBar() : mPrevious(qel_CStatusBar::Install(this)) {}
    ~CRecordingStatusBar() override { qel_CStatusBar::Install(mPrevious); }
    void SetText(qel_CHostWindow*, const char* text) override { shown = text; }
    void ShowDefaultText(qel_CHostWindow*) override { shown = "default"; }

    std::string shown;

private:
    qel_CStatusBar* mPrevious;
};

// A frame that shows its name in the status line wherever the mouse is over it.
class CStatusFrame : public CTestFrame {
public:
    CStatusFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& rect, std::string name)
        : CTestFrame(component, window, rect), mName(std::move(name))
    {
    }
    bool UpdateStatusText(const qel_CPoint&) override
    {
        qel_CStatusBar::Get().SetText(GetPlatformWindow(), mName.c_str());
        return true;
    }

private:
    std::string mName;
};

// The border and drag bar the page draws around a frame count as the frame for the status
// line: crossing a box's own edge showed the program's default text before.
TEST_F(BdlOverlapFrameContainer, StatusLineOverAFramesOutlineIsTheFrames)
{
    CRecordingStatusBar bar;
    for (const auto& [name, rect] : {std::pair<std::string, qel_CRect>{"A", {100, 100, 200, 160}},
                                     std::pair<std::string, qel_CRect>{"B", {190, 150, 260, 200}}}) {
        auto frame = std::make_unique<CStatusFrame>(doc.AddComponent(0), &doc.window, rect, name);
        frame->FinishCreate();
        Page().AddFrame(std::move(frame));
    }
    // Rows: the outline's band is 12 above (the drag bar), 5 at the sides and below.
    const struct {
        const char* name;
        qel_CPoint point;
        const char* shown;
    } rows[] = {
        {"inside A", {150, 130}, "A"},
        {"A's drag bar", {150, 92}, "A"},
        {"the top of A's outline", {150, 88}, "A"},
        {"A's left border", {97, 130}, "A"},
        {"A's bottom border", {120, 163}, "A"},
        {"just past A's outline", {94, 130}, "default"},
        {"above A's outline", {150, 87}, "default"},
        {"B, in front, over A's corner", {195, 155}, "B"},
        {"B's drag bar", {220, 140}, "B"},
        {"B's right border", {263, 180}, "B"},
        {"the empty page", {320, 250}, "default"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bar.shown.clear();
        doc.view->UpdateStatusTextAt(row.point);
        EXPECT_EQ(bar.shown, row.shown);
    }
}

TEST_F(BdlOverlapFrameContainer, EmptyPageAnswersNothingAndDrawsItsBackground)
{
    EXPECT_EQ(Page().GetExtent().x, 1.0);
    EXPECT_EQ(Page().GetExtent().y, 1.0);
    EXPECT_EQ(Page().FindFrameAt(qel_CPoint(10, 10)), nullptr);
    EXPECT_FALSE(Page().DispatchToTarget(kEventVirtualKeyDown, KeyRecord(0, 'a')));
    // Page breaks: one vertical line at 540 on a page 1000 x 800; none across a page 700 high.
    STestDocument wide(1000, 800);
    wide.Page().ShowPageBreaks(true);
    wide.window.UpdateNow();
    EXPECT_EQ(Picture(wide.window.Port(), 539, 100, 542, 101)[1], '#');
    STestDocument low(1000, 700);
    low.Page().ShowPageBreaks(true);
    low.window.UpdateNow();
    EXPECT_EQ(Picture(low.window.Port(), 100, 0, 101, 700).find('#'), std::string::npos);
}

// A frame that notes the click count of each press it handles.
class CClickFrame : public CTestFrame {
public:
    using CTestFrame::CTestFrame;
    bool HandleMouseDown(const qel_CMouseEvent& event) override
    {
        counts.push_back(event.GetClickCount());
        return true;
    }
    std::vector<uint16_t> counts;
};

// Two presses at one spot of a frame, soon enough, make a double click there (which opens
// an inspector or picks an inspector's panel) only when no press elsewhere came between:
// a click on another frame, on another frame's drag bar or on the empty page ends the
// series, as it does for the window.
TEST_F(BdlOverlapFrameContainer, APressElsewhereEndsAFramesClickSeries)
{
    std::vector<CClickFrame*> frames;
    for (const qel_CRect& rect : {qel_CRect(10, 20, 60, 60), qel_CRect(100, 20, 160, 60)}) {
        auto frame = std::make_unique<CClickFrame>(doc.AddComponent(0), &doc.window, rect);
        frame->FinishCreate();
        frames.push_back(frame.get());
        Page().AddFrame(std::move(frame));
    }
    CClickFrame& a = *frames[0];
    const struct {
        const char* name;
        // Where the press between the two on A goes; none: no press between.
        std::optional<qel_CPoint> between;
        std::vector<uint16_t> counts;
    } rows[] = {
        {"nothing between", std::nullopt, {1, 2}},
        {"the other frame", qel_CPoint(120, 30), {1, 1}},
        {"the other frame's drag bar", qel_CPoint(120, 12), {1, 1}},
        {"the empty page", qel_CPoint(300, 250), {1, 1}},
    };
    uint32_t when = 1000;
    const auto click = [this, &when](const qel_CPoint& at) {
        const auto h = static_cast<int16_t>(at.x);
        const auto v = static_cast<int16_t>(at.y);
        doc.window.DispatchEvent(kEventMouseDown, MouseRecord(h, v, when));
        doc.window.DispatchEvent(kEventMouseUp, MouseRecord(h, v, when));
        ++when;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        a.counts.clear();
        click(qel_CPoint(30, 30));
        if (row.between)
            click(*row.between);
        click(qel_CPoint(30, 30));
        EXPECT_EQ(a.counts, row.counts);
        // The next row's first press starts a series of its own.
        when += 10 * services.doubleClickTicks;
    }
}

}  // namespace
