#include "vl_CSimAnimController.h"

#include "vl_CMeasuresModel.h"
#include "vl_CSamplerModel.h"

#include "bdl_CComponentFrame.h"
#include "qel_CHostWindow.h"
#include "qel_Exceptions.h"
#include "qel_UClock.h"
#include "qel_USound.h"
#include "vl_CIconRegistry.h"

#include <chrono>
#include <utility>
#include <thread>

namespace {

class CSleepingPacer : public vl_MAnimationPacer {
public:
    void Wait(double milliseconds) override
    {
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(milliseconds));
    }
};

CSleepingPacer gSleepingPacer;
vl_MAnimationPacer* gPacer = nullptr;

// The icon of the registry's id in its standard size; false when its art cannot be had,
// and then nothing flies.
bool LoadIcon(qel_CIconStreamController& stream, int32_t id)
{
    try {
        stream.SetIcon(vl_CIconRegistry::Instance().GetIcon(id, 1));
        return true;
    } catch (const qel_XPlatformError&) {
        // Missing art must not stop a run: it goes on without animation.
        return false;
    }
}

} // namespace

vl_MAnimationPacer& vl_MAnimationPacer::Get()
{
    return gPacer != nullptr ? *gPacer : gSleepingPacer;
}

vl_MAnimationPacer* vl_MAnimationPacer::Install(vl_MAnimationPacer* pacer)
{
    return std::exchange(gPacer, pacer);
}

// --- vl_CPacedIconStream

void vl_CPacedIconStream::Start()
{
    mFinishing = false;
    Restart();
}

void vl_CPacedIconStream::Step()
{
    // The pace of the run itself: a step never comes sooner than a frame after the last.
    // The wait is asked again while the frame is not due, as a pacer may return early;
    // a clock that stands still cannot hold the run for long.
    for (int guard = 0; !IsFrameDue() && guard < kMaxWaits; ++guard) {
        const double left = GetFrameInterval() - (qel_UClock::GetMilliseconds() - mLastFrame);
        vl_MAnimationPacer::Get().Wait(left > 0 ? left : 1.0);
    }
    RunTasks();
}

void vl_CPacedIconStream::Finish()
{
    mFinishing = true;
    for (int32_t k = 0; k < kFlightFrames && CountTasks() > 0; ++k)
        Step();
}

void vl_CPacedIconStream::RunFrame()
{
    mLastFrame = qel_UClock::GetMilliseconds();
    if (mFinishing) {
        // The icons in the air fly on; no new one leaves.
        qel_CAnimationController::RunFrame();
        return;
    }
    qel_CIconStreamController::RunFrame();
}

// --- vl_CSimAnimController

vl_CSimAnimController::vl_CSimAnimController(qel_MNotifier& model)
{
    ListenTo(&model, kNotifySimulationBegins);
    ListenTo(&model, kNotifySimulationStep);
    ListenTo(&model, kNotifySimulationComplete);
}

vl_CSimAnimController::~vl_CSimAnimController() = default;

void vl_CSimAnimController::SetFrames(const bdl_CComponentFrame* source, const bdl_CComponentFrame* destination)
{
    mSourceFrame.Set(source);
    mDestinationFrame.Set(destination);
}

bool vl_CSimAnimController::HasFrames() const
{
    return GetSourceFrame() != nullptr && GetDestinationFrame() != nullptr;
}

qel_CPoint vl_CSimAnimController::GetCenterInWindow(const bdl_CComponentFrame& frame)
{
    const qel_CRect rect = frame.GetFrameInWindow();
    return qel_CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

void vl_CSimAnimController::AimStream(qel_CIconStreamController& stream) const
{
    const bdl_CComponentFrame* source = GetSourceFrame();
    const bdl_CComponentFrame* destination = GetDestinationFrame();
    if (source == nullptr || destination == nullptr)
        return;
    const qel_CPoint start = GetCenterInWindow(*source);
    const qel_CPoint end = GetCenterInWindow(*destination);
    stream.SetStart(start.x, start.y);
    stream.SetEnd(end.x, end.y);
}

// --- vl_CSampleAnimController

vl_CSampleAnimController::vl_CSampleAnimController(qel_MNotifier& model) : vl_CSimAnimController(model)
{
    if (!LoadIcon(*this, kCaseIconID))
        SetWindow(nullptr);
    try {
        mChannel = qel_USound::NewSoundChannel();
    } catch (const qel_XPlatformError&) {
        // No audio output: the run plays no sound; the end of the run tries once more.
    }
}

vl_CSampleAnimController::~vl_CSampleAnimController()
{
    if (mChannel)
        qel_USound::DisposeSoundChannel(std::move(mChannel));
}

void vl_CSampleAnimController::ReceiveNotification(qel_CNotification& notification)
{
    if (!HasFrames())
        return;
    switch (notification.GetCode()) {
    case kNotifySimulationBegins:
        AimStream(*this);
        SetWindow(GetSourceFrame()->GetPlatformWindow());
        Start();
        return;
    case kNotifySimulationStep:
        Step();
        return;
    case kNotifySimulationComplete:
        Finish();
        if (!mChannel) {
            try {
                mChannel = qel_USound::NewSoundChannel();
            } catch (const qel_XPlatformError&) {
                // Still no audio output: the run ends silently.
            }
        }
        if (mChannel)
            qel_USound::PlaySoundResource(kRunCompleteSound, false, false, mChannel.get());
        return;
    default:
        return;
    }
}

// --- vl_CMeasuresAnimController

vl_CMeasuresAnimController::vl_CMeasuresAnimController(qel_MNotifier& model)
    : vl_CSimAnimController(model), mStream(std::make_unique<vl_CPacedIconStream>())
{
    LoadIcon(*mStream, kMeasureIconID);
}

vl_CMeasuresAnimController::~vl_CMeasuresAnimController() = default;

void vl_CMeasuresAnimController::ReceiveNotification(qel_CNotification& notification)
{
    if (!HasFrames())
        return;
    switch (notification.GetCode()) {
    case kNotifySimulationBegins:
        AimStream(*mStream);
        mStream->SetWindow(GetSourceFrame()->GetPlatformWindow());
        return;
    case kNotifySimulationStep:
        mStream->Start();
        mStream->Step();
        mStream->Finish();
        qel_USound::PlaySoundResource(kItemSound);
        return;
    default:
        return;
    }
}

void vl_RegisterSimulationAnimations()
{
    vl_CSimulationModel::SetAnimControllerMaker(
        vl_CSamplerModel::kClassID, [](vl_CSimulationModel& model) -> std::unique_ptr<vl_MSimulationAnimController> {
            return std::make_unique<vl_CSampleAnimController>(model);
        });
    vl_CSimulationModel::SetAnimControllerMaker(
        vl_CMeasuresModel::kClassID, [](vl_CSimulationModel& model) -> std::unique_ptr<vl_MSimulationAnimController> {
            return std::make_unique<vl_CMeasuresAnimController>(model);
        });
}
