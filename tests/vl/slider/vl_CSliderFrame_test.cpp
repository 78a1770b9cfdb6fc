// Sliders on a document's page: made as the tool shelf makes them, played on the idle list
// under a clock of the test by clicks on the play button, their axis growing for a value
// beyond it, and their creation undone.
#include "vl_CSliderFrame.h"

#include "bdl_COverlapFrameContainer.h"
#include "qel_CIconButtonView.h"
#include "qel_CIdleTaskList.h"
#include "qel_CUndoHistory.h"
#include "qel_UClock.h"
#include "qel_UServices.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CFormulaValue.h"
#include "vl_CSliderComponent.h"
#include "vl_CSliderModel.h"
#include "vl_CSliderView.h"
#include "vl_PageDocumentTestSupport.h"
#include "vl_PageFrameTestSupport.h"
#include "vl_USliderClasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Installed for its lifetime in place of the system clock.
class CTestClock : public qel_MClock {
public:
    double GetMilliseconds() const override { return mNow; }
    void Advance(double ms) { mNow += ms; }

private:
    double mNow = 1000.0;
    qel_StInstalled<qel_MClock> mInstalled{this};
};

class VlSliderOnPage : public vl_CPageDocumentTest {
protected:
    VlSliderOnPage() : vl_CPageDocumentTest({vl_RegisterSliderClasses}) {}
    qel_CUndoHistory& History() const { return Document().GetUndoHistory(); }
    template <class Frame>
    std::vector<Frame*> Frames() const
    {
        return vl_TestSupport::FramesOf<Frame>(Content().GetPage());
    }
    // A new slider with its frame's corner at the page point.
    vl_CSliderFrame& PlaceSlider(double h, double v)
    {
        const size_t before = Frames<vl_CSliderFrame>().size();
        Place(vl_CSliderComponent::kClassID, h, v);
        std::vector<vl_CSliderFrame*> frames = Frames<vl_CSliderFrame>();
        EXPECT_EQ(frames.size(), before + 1);
        return *frames.back();
    }
    static vl_CSliderModel& ModelOf(const vl_CSliderFrame& frame) { return frame.GetSliderContent()->GetSliderModel(); }
    // Clicks the play button, the given pixels right of its centre; each click a second
    // after the one before.
    void PressPlay(const vl_CSliderFrame& frame, double right = 0)
    {
        const qel_CRect button = frame.GetSliderView()->GetPlayButton()->GetFrameInCanvas();
        mClickTime += 60;
        Click(qel_CPoint((button.left + button.right) / 2 + right, (button.top + button.bottom) / 2), mClickTime);
    }

private:
    uint32_t mClickTime = 0;
};

} // namespace

// Play moves the value by one pixel's worth of the axis each 50 ms tick of the idle list,
// and the button shows the playing icons until it is pressed again.
TEST_F(VlSliderOnPage, PlayButtonAnimatesOnTheIdleListUntilPressedAgain)
{
    CTestClock clock;
    vl_CSliderFrame& frame = PlaceSlider(40, 40);
    vl_CSliderModel& model = ModelOf(frame);
    vl_CSliderView& view = *frame.GetSliderView();
    qel_CIconButtonView& play = *view.GetPlayButton();
    PressPlay(frame);
    ASSERT_TRUE(model.IsRunning());
    EXPECT_EQ(play.GetOffIcon().GetResourceID(), vl_CSliderView::kPlayingIcon);

    const double tick = dynamic_cast<vl_CCellLinearAxis*>(model.GetAxis(0))->GetTickInterval();
    const double pixels = std::trunc(std::fabs(view.GetAxisView()->ValueToPixel(tick) - view.GetAxisView()->ValueToPixel(0)));
    const double step = tick / pixels;
    std::vector<double> seen;
    for (int i = 0; i < 4; ++i) {
        clock.Advance(50.0);
        qel_CIdleTaskList::Instance().RunTasks();
        seen.push_back(model.GetValue());
    }
    // Every tick moves on by the step: up, as nothing set a direction yet... or down: the
    // direction of the last change, and a new slider has none, so it goes down.
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_NEAR(std::fabs(seen[i] - seen[i - 1]), step, 1e-9);
    EXPECT_NE(seen.back(), 5.0);

    // A few pixels beside the first click, so that the two make no double click.
    PressPlay(frame, 6);
    EXPECT_FALSE(model.IsRunning());
    EXPECT_EQ(play.GetOffIcon().GetResourceID(), vl_CSliderView::kStoppedIcon);
    const double stopped = model.GetValue();
    clock.Advance(200.0);
    qel_CIdleTaskList::Instance().RunTasks();
    EXPECT_EQ(model.GetValue(), stopped);
}

// A value typed outside the axis grows the axis by a tenth beyond it.
TEST_F(VlSliderOnPage, AValueOutsideTheAxisGrowsIt)
{
    // Rows: the value set, and the bounds the axis shows then (from 0 to 10).
    struct SRow {
        const char* name;
        double value;
        double lower;
        double upper;
    };
    const SRow rows[] = {
        {"above", 12.0, 0.0, 13.2},
        {"below", -5.0, -6.5, 10.0},
        {"inside", 7.0, 0.0, 10.0},
    };
    vl_CSliderFrame& frame = PlaceSlider(40, 40);
    vl_CSliderModel& model = ModelOf(frame);
    auto& axis = *dynamic_cast<vl_CCellLinearAxis*>(model.GetAxis(0));
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        axis.SetLowerBound(0.0);
        axis.SetUpperBound(10.0);
        model.SetValueChecked(5.0);
        model.SetValueChecked(row.value);
        EXPECT_DOUBLE_EQ(axis.GetLowerBound(), row.lower);
        EXPECT_DOUBLE_EQ(axis.GetUpperBound(), row.upper);
        EXPECT_EQ(model.GetValue(), row.value);
    }
}

// Undoing the creation takes the slider, its frame and its global name away; redo brings
// them back.
TEST_F(VlSliderOnPage, UndoOfCreationTakesTheSliderAway)
{
    PlaceSlider(40, 40);
    ASSERT_EQ(Content().CountComponents(), 1);
    History().Undo();
    EXPECT_EQ(Content().CountComponents(), 0);
    EXPECT_EQ(Content().CountFrames(), 0);
    // V1 is free again: a new slider takes it.
    vl_CSliderFrame& again = PlaceSlider(40, 40);
    EXPECT_EQ(ModelOf(again).GetFormulaValue().GetName(), "V1");
    History().Undo();
    History().Redo();
    ASSERT_EQ(Frames<vl_CSliderFrame>().size(), 1u);
    EXPECT_EQ(ModelOf(*Frames<vl_CSliderFrame>()[0]).GetFormulaValue().GetName(), "V1");
}
