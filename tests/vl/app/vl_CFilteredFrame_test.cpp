#include "vl_CFilteredFrame.h"

#include "ViewTestSupport.h"
#include "qel_CFrameView.h"
#include "qel_CPen.h"
#include "qel_CViewContext.h"
#include "vl_CCaseDataFilter.h"
#include "vl_ChainTestSupport.h"
#include "vl_EngineTestComponents.h"
#include "vl_MemoryPorts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
const qel_CColor kRed = qel_CColor::From8Bit(255, 0, 0);
const qel_CColor kBlue = qel_CColor::From8Bit(0, 0, 255);

std::string Text(const qel_CRect& r)
{
    const auto n = [](double v) { return std::to_string(static_cast<int>(v)); };
    return n(r.left) + "," + n(r.top) + "," + n(r.right) + "," + n(r.bottom);
}

// Red bars; writes down what the frame asks of them.
class CFilterBars : public vl_MFilterBars {
public:
    qel_CView* MakeFilterBar(vl_CFilteredFrame& frame, const qel_CRect& rect, vl_CCaseDataFilter* filter) override
    {
        calls.push_back(std::string("make ") + (filter != nullptr ? "with filter" : "without filter"));
        return new CPaintView(&frame, rect, qel_FourChar("FBVw"), kRed);
    }
    void RefreshFilterBar(qel_CView&, vl_CCaseDataFilter*) override { calls.push_back("refresh"); }
    void InstallFilterHandlers(vl_CFilteredFrame&, qel_CView& bar, vl_CCaseDataFilter*, qel_MCommandOwner*) override
    {
        calls.push_back("handlers on " + qel_FourCharText(bar.GetViewID()));
    }
    std::vector<std::string> calls;

private:
    qel_StInstalled<vl_MFilterBars> mInstalled{this};
};

// A frame over a filter of its own, painted blue, that counts its relayouts.
class CTestFrame : public vl_CFilteredFrame {
public:
    CTestFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds, vl_CCaseDataFilter& filter)
        : vl_CFilteredFrame(component, window, bounds), mFilter(filter)
    {
    }
    qel_FourCC GetArchiveID() const override { return qel_FourChar("tFlt"); }
    vl_CCaseDataFilter* GetFilter() const override { return &mFilter; }
    vl_CCaseDataFilter* GetFilterState() const override { return &mFilter; }
    void RelayoutForFilter() override { ++relayouts; }
    void Draw(qel_CCanvas& canvas) override
    {
        qel_CViewContext context(canvas, *this);
        qel_CPenColors blue;
        InitPenColors(blue, kBlue, kBlue, kTransferCopy);
        context.DrawRect(GetLocalBounds(), 2, blue);
    }
    int relayouts = 0;

private:
    vl_CCaseDataFilter& mFilter;
};

class VlFilteredFrame : public vl_CEngineTestDocument {
protected:
    void SetUp() override
    {
        vl_CEngineTestDocument::SetUp();
        mFilter.SetUpstream(&mCases);
        mWindow = std::make_unique<CTestWindow>(120, 100);
        mWindow->position = qel_CPoint(0, 0);
    }
    void TearDown() override { mWindow.reset(); }
    // A frame of 100 by 80 at (0, 0), shown as the window's root.
    CTestFrame& MakeFrame()
    {
        auto frame = std::make_unique<CTestFrame>(&Add(), mWindow.get(), qel_CRect(0, 0, 100, 80), mFilter);
        CTestFrame& made = *frame;
        mWindow->AdoptFrameView(std::move(frame));
        made.FinishCreate();
        return made;
    }
    // The rows of column 50 from 55 to 85 ('b' frame, 'r' bar, '.' beyond).
    std::string Column()
    {
        mWindow->InvalidateCanvasRect(qel_CRect(0, 0, 120, 100));
        mWindow->UpdateNow();
        std::string marks;
        for (const char row : Picture(mWindow->Port(), 50, 55, 51, 85))
            if (row != '\n')
                marks += row;
        return marks;
    }

    vl_CMemoryPortFactory mPorts;
    CFilterBars mBars;
    vl_CTestSource mCases{{1, 2, 3}};
    vl_CCaseDataFilter mFilter;
    std::unique_ptr<CTestWindow> mWindow;
};
}  // namespace

// A frame whose filter is off builds its bar hidden below its bottom edge; turning the
// filter on shows the bar in the bottom strip, turning it off hides it again, each time
// with a relayout and the bar refreshed.
TEST_F(VlFilteredFrame, ShowsItsBarWhileTheFilterIsOn)
{
    CTestFrame& frame = MakeFrame();
    qel_CView* bar = frame.GetFilterBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(mBars.calls, (std::vector<std::string>{"make with filter", "handlers on FBVw"}));
    EXPECT_FALSE(bar->IsShown());
    EXPECT_EQ(Text(bar->GetFrameInSuper()), "0,80,100,100");
    EXPECT_EQ(frame.GetFilterBarHeight(), 0);
    EXPECT_EQ(Column(), std::string(25, 'b') + std::string(5, '.'));

    mFilter.SetFilterOn(true);
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(Text(bar->GetFrameInSuper()), "0,60,100,80");
    EXPECT_EQ(frame.GetFilterBarHeight(), 20);
    // Switching the filter also announces the change of its formula in force ('Cfch').
    EXPECT_EQ(frame.relayouts, 2);
    EXPECT_EQ(Column(), std::string(5, 'b') + std::string(20, 'r') + std::string(5, '.'));

    mFilter.SetFilterOn(false);
    EXPECT_FALSE(bar->IsShown());
    EXPECT_EQ(frame.GetFilterBarHeight(), 0);
    EXPECT_EQ(frame.relayouts, 4);
    EXPECT_EQ(Column(), std::string(25, 'b') + std::string(5, '.'));
    EXPECT_EQ(mBars.calls, (std::vector<std::string>{"make with filter", "handlers on FBVw", "refresh", "refresh"}));
}

// A change of the filter's formula or result refreshes the bar and relays the frame out.
TEST_F(VlFilteredFrame, RefreshesItsBarWhenTheFilterChanges)
{
    CTestFrame& frame = MakeFrame();
    mBars.calls.clear();
    mFilter.Notify(kNotifyFilterChanged);
    EXPECT_EQ(mBars.calls, std::vector<std::string>{"refresh"});
    EXPECT_EQ(frame.relayouts, 1);
}

// A resize keeps the bar at the bottom at its height.
TEST_F(VlFilteredFrame, KeepsTheBarAtTheBottomWhenResized)
{
    CTestFrame& frame = MakeFrame();
    mFilter.SetFilterOn(true);
    frame.SetSize(qel_CPoint(90, 70));
    EXPECT_EQ(Text(frame.GetFilterBar()->GetFrameInSuper()), "0,50,90,70");
}

// Expanding a collapsed frame brings the bar back only while the filter is on; a filter
// turned on while collapsed leaves the collapsed frame as it is.
TEST_F(VlFilteredFrame, ExpandsWithTheBarOnlyWhileTheFilterIsOn)
{
    CTestFrame& frame = MakeFrame();
    qel_CView* bar = frame.GetFilterBar();
    frame.CollapseSubviews();
    frame.ExpandSubviews(qel_CPoint(100, 80));
    EXPECT_FALSE(bar->IsShown());

    frame.CollapseSubviews();
    mFilter.SetFilterOn(true);
    EXPECT_FALSE(bar->IsShown());
    frame.ExpandSubviews(qel_CPoint(100, 80));
    EXPECT_TRUE(bar->IsShown());
}

TEST_F(VlFilteredFrame, StreamsAnEmptyLayerAfterTheEngineFrames)
{
    EXPECT_EQ(vl_CFilteredFrame::ClassNode().GetClassID(), qel_FourChar("FltF"));
    ASSERT_NE(vl_CFilteredFrame::ClassNode().GetParent(), nullptr);
    EXPECT_EQ(vl_CFilteredFrame::ClassNode().GetParent()->GetClassID(), qel_FourChar("vlpF"));
}

// A frame that listens to its filter for something else before its handlers are
// installed (the collection frame hears of the filter's end) still hears it turn on and
// off.
TEST_F(VlFilteredFrame, HearsTheFilterAlsoWhenListeningToItAlready)
{
    class CWatchingFrame : public CTestFrame {
    public:
        CWatchingFrame(bdl_CComponent* component, qel_CHostWindow* window, vl_CCaseDataFilter& filter)
            : CTestFrame(component, window, qel_CRect(0, 0, 100, 80), filter)
        {
            ListenTo(&filter, kNotifyNotifierDying);
        }
    };
    auto made = std::make_unique<CWatchingFrame>(&Add(), mWindow.get(), mFilter);
    CWatchingFrame& frame = *made;
    mWindow->AdoptFrameView(std::move(made));
    frame.FinishCreate();
    ASSERT_NE(frame.GetFilterBar(), nullptr);

    mFilter.SetFilterOn(true);
    EXPECT_TRUE(frame.GetFilterBar()->IsShown());
    EXPECT_EQ(frame.GetFilterBarHeight(), 20);
    mFilter.SetFilterOn(false);
    EXPECT_FALSE(frame.GetFilterBar()->IsShown());
    EXPECT_EQ(frame.relayouts, 4);
}
