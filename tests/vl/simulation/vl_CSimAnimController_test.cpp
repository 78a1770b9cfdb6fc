// The animation of simulation runs: the sampler's stream of icons and its sound at the end
// of a run, the measures' one icon and sound per item, the pace of the steps on an injected
// clock, and nothing at all without both frames.
#include "vl_CSimAnimController.h"

#include "qel_CUndoHistory.h"
#include "../app/vl_MemoryPorts.h"
#include "../app/vl_PageTestSupport.h"
#include "qel_CPushButtonView.h"
#include "qel_IconTestSupport.h"
#include "qel_UClock.h"
#include "qel_USound.h"
#include "vl_CCollectionComponent.h"
#include "vl_CIconRegistry.h"
#include "vl_CNewComponentCommand.h"
#include "vl_CNewComponentCreator.h"
#include "vl_UCollectionRegistration.h"
#include "vl_USimulationRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Time stands still until the pacer moves it on by what it is asked to wait.
class CSteppedTime : public qel_MClock, public vl_MAnimationPacer {
public:
    double GetMilliseconds() const override { return now; }
    void Wait(double milliseconds) override
    {
        waited.push_back(milliseconds);
        now += milliseconds;
    }

    double now = 1000;
    std::vector<double> waited;

private:
    qel_StInstalled<qel_MClock> mClock{this};
    qel_StInstalled<vl_MAnimationPacer> mPacer{this};
};

// Every sound played, by id, on whichever channel.
class CSoundLog : public qel_MSoundService {
public:
    class CChannel : public qel_MSoundChannel {
    public:
        explicit CChannel(std::vector<int>& played) : mPlayed(played) {}
        bool Play(int16_t soundId) override
        {
            mPlayed.push_back(soundId);
            return true;
        }
        bool GetBusy(bool& busy) const override
        {
            busy = false;
            return true;
        }

    private:
        std::vector<int>& mPlayed;
    };

    bool HasSound(int16_t /*soundId*/) const override { return true; }
    std::unique_ptr<qel_MSoundChannel> NewChannel() override
    {
        if (!hasAudio)
            return nullptr;
        return std::make_unique<CChannel>(played);
    }
    bool PlaySynchronously(int16_t soundId) override
    {
        played.push_back(soundId);
        return true;
    }
    void Beep() override {}

    bool hasAudio = true;
    std::vector<int> played;

private:
    qel_StInstalled<qel_MSoundService> mInstalled{this};
};

// A simulation model as far as the animation sees it.
class CModel : public qel_MNotifier {
public:
    void Send(qel_FourCC code)
    {
        qel_CNotification notification(code);
        Broadcast(notification);
    }
};

class VlSimAnimController : public vl_CPageTest {
protected:
    VlSimAnimController()
    {
        vl_RegisterCollectionLayer();
        vl_RegisterSimulationLayer();
        icons.source.known[qel_CPushButtonView::kNormalFaceIcon] = 0xC0C0C0;
        icons.source.known[qel_CPushButtonView::kPressedFaceIcon] = 0x808080;
        icons.source.known[vl_CIconRegistry::kDefaultIconResource] = 0xFFD700;
        icons.source.known[vl_CSampleAnimController::kCaseIconID] = 0x3060C0;
        icons.source.known[vl_CMeasuresAnimController::kMeasureIconID] = 0xC03060;
        source = AddBox(qel_CRect(10, 20, 110, 90));
        destination = AddBox(qel_CRect(300, 200, 400, 270));
    }
    // The sounds played give back their channels while the sound service is installed.
    ~VlSimAnimController() override { qel_USound::ReapFinishedSounds(); }

    bdl_CComponentFrame* AddBox(const qel_CRect& bounds)
    {
        auto* command = new vl_CNewComponentCommand(&mDocument, &mDocument, &Page(), vl_CNewComponentCreator::kCollection,
                                                    "", bounds, 0);
        EXPECT_TRUE(command->Do(true));
        return Page().FindFrameOfComponent(command->GetComponent());
    }
    // The clock at each step of the run, and the gaps between them.
    std::vector<double> Gaps(const std::vector<double>& times) const
    {
        std::vector<double> gaps;
        for (size_t i = 1; i < times.size(); ++i)
            gaps.push_back(times[i] - times[i - 1]);
        return gaps;
    }

    vl_CMemoryPortFactory ports;
    CInstalledIconSource icons;
    CSteppedTime time;
    CSoundLog sounds;
    CModel model;
    bdl_CComponentFrame* source = nullptr;
    bdl_CComponentFrame* destination = nullptr;
};

} // namespace

// A sample of 10: one icon leaves at the first drawn case and none after it (the next
// would leave at the 17th), every draw takes the frame interval, and when the run is
// complete the icon lands and the sound plays once.
TEST_F(VlSimAnimController, SampleOfTenLaunchesOneIconAndPlaysOnce)
{
    vl_CSampleAnimController controller(model);
    controller.SetFrames(source, destination);
    ASSERT_TRUE(controller.HasFrames());
    model.Send(kNotifySimulationBegins);
    std::vector<double> times;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        model.Send(kNotifySimulationStep);
        times.push_back(time.now);
        EXPECT_EQ(controller.CountFlights(), 1);
    }
    EXPECT_EQ(Gaps(times), std::vector<double>(9, qel_CAnimationController::kDefaultFrameInterval));
    EXPECT_TRUE(sounds.played.empty());
    model.Send(kNotifySimulationComplete);
    EXPECT_EQ(controller.CountFlights(), 0) << "the icon has landed";
    EXPECT_EQ(sounds.played, (std::vector<int>{vl_CSampleAnimController::kRunCompleteSound}));
}

// The 17th drawn case sends the second icon, while the first is still in the air.
TEST_F(VlSimAnimController, SampleSendsAnIconEverySixteenCases)
{
    vl_CSampleAnimController controller(model);
    controller.SetFrames(source, destination);
    model.Send(kNotifySimulationBegins);
    std::vector<int> flights;
    for (int i = 0; i < 17; ++i) {
        model.Send(kNotifySimulationStep);
        flights.push_back(controller.CountFlights());
    }
    std::vector<int> expected(16, 1);
    expected.push_back(2);
    EXPECT_EQ(flights, expected);
    model.Send(kNotifySimulationComplete);
    EXPECT_EQ(controller.CountFlights(), 0);
}

// Without audio output the run is silent; the end of the run tries to open a channel
// again, so audio that came back is heard.
TEST_F(VlSimAnimController, SampleWithoutAudioIsSilentUntilAChannelOpens)
{
    sounds.hasAudio = false;
    vl_CSampleAnimController controller(model);
    controller.SetFrames(source, destination);
    for (const bool audio : {false, true}) {
        SCOPED_TRACE(audio);
        sounds.hasAudio = audio;
        model.Send(kNotifySimulationBegins);
        model.Send(kNotifySimulationStep);
        model.Send(kNotifySimulationComplete);
    }
    EXPECT_EQ(sounds.played, (std::vector<int>{vl_CSampleAnimController::kRunCompleteSound}));
}

// Five measures: each item flies one icon that lands (20 frames at the frame interval)
// before the run goes on, and plays the sound.
TEST_F(VlSimAnimController, MeasuresFlyOneIconPerItem)
{
    vl_CMeasuresAnimController controller(model);
    controller.SetFrames(source, destination);
    model.Send(kNotifySimulationBegins);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const double before = time.now;
        model.Send(kNotifySimulationStep);
        EXPECT_EQ(controller.GetStream().CountFlights(), 0) << "the icon landed before the run goes on";
        EXPECT_GE(time.now - before,
                  qel_CIconStreamController::kFlightFrames * qel_CAnimationController::kDefaultFrameInterval);
    }
    model.Send(kNotifySimulationComplete);
    EXPECT_EQ(sounds.played, std::vector<int>(5, vl_CMeasuresAnimController::kItemSound));
}

// Rows: what is missing. Without both frames nothing flies, nothing waits and nothing
// plays, for either controller; the model's run is not touched.
TEST_F(VlSimAnimController, DoesNothingWithoutBothFrames)
{
    struct Row {
        const char* name;
        bool setFrames;
        bool removeDestination;
    };
    const Row rows[] = {
        {"no frames given", false, false},
        {"the destination's box closed", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CSampleAnimController sample(model);
        vl_CMeasuresAnimController measures(model);
        std::unique_ptr<bdl_CComponentFrame> removed;
        if (row.setFrames) {
            sample.SetFrames(source, destination);
            measures.SetFrames(source, destination);
        }
        if (row.removeDestination)
            removed = Page().RemoveFrame(destination);
        EXPECT_FALSE(sample.HasFrames());
        EXPECT_FALSE(measures.HasFrames());
        const double before = time.now;
        model.Send(kNotifySimulationBegins);
        for (int i = 0; i < 3; ++i)
            model.Send(kNotifySimulationStep);
        model.Send(kNotifySimulationComplete);
        EXPECT_EQ(time.now, before);
        EXPECT_EQ(sample.CountFlights(), 0);
        EXPECT_TRUE(sounds.played.empty());
    }
}
