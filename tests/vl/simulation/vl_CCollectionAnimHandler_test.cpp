// A collection box and the animation of its origin: which origins get a controller, with
// which frames, and when the controller is made again or dropped.
#include "vl_CCollectionAnimHandler.h"

#include "qel_CUndoHistory.h"
#include "../app/vl_MemoryPorts.h"
#include "../app/vl_PageTestSupport.h"
#include "qel_CPushButtonView.h"
#include "qel_IconTestSupport.h"
#include "qel_UClock.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CCollectionOrigin.h"
#include "vl_CIconRegistry.h"
#include "vl_CNewComponentCommand.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CSamplerModel.h"
#include "vl_CSimAnimController.h"
#include "vl_CStackAttributesOrigin.h"
#include "vl_UCollectionRegistration.h"
#include "vl_USimulationRegistration.h"
#include "vl_NotificationRecorder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A derived origin whose runs are animated by a sample controller.
class CAnimatedOrigin : public vl_CDerivedCollectionOrigin, public vl_MAnimatedOrigin {
public:
    CAnimatedOrigin() : vl_CDerivedCollectionOrigin(nullptr) {}
    qel_FourCC GetClassID() const override { return qel_FourChar("TsAn"); }
    std::unique_ptr<vl_MSimulationAnimController> MakeAnimController() override
    {
        ++made;
        return std::make_unique<vl_CSampleAnimController>(*this);
    }
    void Send(qel_FourCC code)
    {
        qel_CNotification notification(code);
        Broadcast(notification);
    }
    int made = 0;
};

class VlCollectionAnimHandler : public vl_CPageTest {
protected:
    VlCollectionAnimHandler()
    {
        vl_RegisterCollectionLayer();
        vl_RegisterSimulationLayer();
        icons.source.known[qel_CPushButtonView::kNormalFaceIcon] = 0xC0C0C0;
        icons.source.known[qel_CPushButtonView::kPressedFaceIcon] = 0x808080;
        icons.source.known[vl_CIconRegistry::kDefaultIconResource] = 0xFFD700;
        icons.source.known[vl_CSampleAnimController::kCaseIconID] = 0x3060C0;
        source = AddBox(qel_CRect(10, 20, 110, 90));
        derived = AddBox(qel_CRect(300, 200, 400, 270));
    }

    vl_CCollectionComponent* AddBox(const qel_CRect& bounds)
    {
        auto* command = new vl_CNewComponentCommand(&mDocument, &mDocument, &Page(), vl_CNewComponentCreator::kCollection,
                                                    "", bounds, 0);
        EXPECT_TRUE(command->Do(true));
        return dynamic_cast<vl_CCollectionComponent*>(command->GetComponent());
    }
    vl_CCollectionFrame& FrameOf(bdl_CComponent* component)
    {
        return dynamic_cast<vl_CCollectionFrame&>(*Page().FindFrameOfComponent(component));
    }
    vl_CSimAnimController* Controller()
    {
        return dynamic_cast<vl_CSimAnimController*>(FrameOf(derived).GetAnimHandler()->GetController());
    }
    // Gives the derived box the origin, then (when asked) its source.
    CAnimatedOrigin& Animate(bool withSource)
    {
        auto origin = std::make_unique<CAnimatedOrigin>();
        CAnimatedOrigin& made = *origin;
        Content().SetOrigin(std::move(origin));
        if (withSource)
            Content().SetSourceComponent(bdl_CComponentReference(source));
        return made;
    }
    vl_CCollectionContent& Content() const { return *derived->GetCollectionContent(); }

    vl_CMemoryPortFactory ports;
    CInstalledIconSource icons;
    vl_CCollectionComponent* source = nullptr;
    vl_CCollectionComponent* derived = nullptr;
};

// Stepping time on instead of sleeping.
class CInstantPacer : public vl_MAnimationPacer {
public:
    void Wait(double milliseconds) override { now += milliseconds; }
    double now = 0;

private:
    qel_StInstalled<vl_MAnimationPacer> mInstalled{this};
};

class CPacedClock : public qel_MClock {
public:
    explicit CPacedClock(const CInstantPacer& pacer) : mPacer(pacer) {}
    double GetMilliseconds() const override { return mPacer.now; }

private:
    const CInstantPacer& mPacer;
    qel_StInstalled<qel_MClock> mInstalled{this};
};

// A clock the test sets.
class CSetClock : public qel_MClock {
public:
    double GetMilliseconds() const override { return now; }
    double now = 1000;

private:
    qel_StInstalled<qel_MClock> mInstalled{this};
};

} // namespace

// An animated origin whose source has a box on the page gets a controller flying between
// the two boxes; its runs fly icons.
TEST_F(VlCollectionAnimHandler, AnimatesAnOriginWhoseSourceHasABox)
{
    EXPECT_EQ(Controller(), nullptr) << "a plain collection has no animation";
    CAnimatedOrigin& origin = Animate(true);
    vl_CSimAnimController* controller = Controller();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->HasFrames());

    CInstantPacer pacer;
    CPacedClock clock(pacer);
    origin.Send(kNotifySimulationBegins);
    origin.Send(kNotifySimulationStep);
    auto* sample = dynamic_cast<vl_CSampleAnimController*>(controller);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->CountFlights(), 1);
    origin.Send(kNotifySimulationComplete);
    EXPECT_EQ(sample->CountFlights(), 0);
}

// A sample of the source box, animated: the program's sampler gets its controller from the
// simulation model, and drawing 20 cases sends icons from the source box.
TEST_F(VlCollectionAnimHandler, AnimatesASampleOfTheSourceBox)
{
    source->GetCollectionContent()->GetCollection().InsertCases(0, 10, 0);
    auto sampler = std::make_unique<vl_CSamplerModel>();
    vl_CSamplerModel& model = *sampler;
    Content().SetOrigin(std::move(sampler));
    Content().SetSourceComponent(bdl_CComponentReference(source));
    auto* controller = dynamic_cast<vl_CSampleAnimController*>(Controller());
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->HasFrames());

    CInstantPacer pacer;
    CPacedClock clock(pacer);
    vl_CNotificationRecorder steps(&model, {"sbeg", "sfch", "scom"});
    model.SetWithReplacement(true);
    model.SetAnimate(true);
    model.SetCount(20);
    model.Regenerate(0, 0, true);
    EXPECT_EQ(Content().GetCollection().GetCaseCount(), 20);
    ASSERT_FALSE(steps.log.empty());
    EXPECT_EQ(steps.log.front(), "sbeg");
    EXPECT_EQ(steps.log.back(), "scom");
    EXPECT_EQ(controller->CountFlights(), 0) << "every icon has landed";
}

// The source set after the origin brings the controller; a second report of the same
// source keeps it.
TEST_F(VlCollectionAnimHandler, FollowsTheSourceGivenLater)
{
    CAnimatedOrigin& origin = Animate(false);
    EXPECT_EQ(Controller(), nullptr);
    Content().SetSourceComponent(bdl_CComponentReference(source));
    vl_CSimAnimController* controller = Controller();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(origin.made, 1);
    Content().SetSourceComponent(bdl_CComponentReference(source));
    EXPECT_EQ(Controller(), controller);
    EXPECT_EQ(origin.made, 1);
}

// Rows: origins without animation. A stack and the default origin have no controller; an
// animated origin loses it when the origin is replaced, or when its source has no box.
TEST_F(VlCollectionAnimHandler, DropsTheControllerOfOtherOrigins)
{
    Animate(true);
    ASSERT_NE(Controller(), nullptr);
    Content().SetOrigin(std::make_unique<vl_CStackAttributesOrigin>(nullptr, nullptr));
    EXPECT_EQ(Controller(), nullptr) << "stacks are not animated";

    Animate(true);
    ASSERT_NE(Controller(), nullptr);
    Content().SetOrigin(std::make_unique<vl_CDefaultCollectionOrigin>(nullptr));
    EXPECT_EQ(Controller(), nullptr);

    Animate(false);
    vl_CCollectionComponent* boxless = AddBox(qel_CRect(150, 20, 250, 90));
    std::unique_ptr<bdl_CComponentFrame> removed = Page().RemoveFrame(Page().FindFrameOfComponent(boxless));
    Content().SetSourceComponent(bdl_CComponentReference(boxless));
    EXPECT_EQ(Controller(), nullptr) << "a source without a box on the page";
}

// The windows are redrawn when a run begins and then at most once a frame, however fast
// the run's steps come: rows of (time of the step, whether the windows were redrawn).
TEST_F(VlCollectionAnimHandler, RedrawsTheWindowsAtMostOnceAFrame)
{
    CSetClock clock;
    CAnimatedOrigin& origin = Animate(false);
    const qel_CRect somewhere(0, 0, 50, 50);
    mWindow.InvalidateCanvasRect(somewhere);
    origin.Send(kNotifySimulationBegins);
    EXPECT_TRUE(mWindow.GetUpdateRegion().IsEmpty()) << "the run's start is drawn at once";
    struct Row {
        double time;
        bool redrawn;
    };
    const Row rows[] = {{1000, false}, {1005, false}, {1019.5, false}, {1020, true}, {1021, false}, {1045, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.time);
        clock.now = row.time;
        mWindow.InvalidateCanvasRect(somewhere);
        origin.Send(kNotifySimulationStep);
        EXPECT_EQ(mWindow.GetUpdateRegion().IsEmpty(), row.redrawn);
    }
}
