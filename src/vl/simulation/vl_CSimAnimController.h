// vl_CSimAnimController: the animation of simulation runs, in which case icons fly from the
// source collection's box to the derived collection's box, and the paced icon stream the
// controllers fly them with.
#pragma once

#include "bdl_CFrameContainer.h"
#include "qel_CAnimationController.h"
#include "qel_CPoint.h"
#include "qel_MNotifier.h"
#include "vl_CSimulationModel.h"
#include "vl_MAnimatedOrigin.h"

#include <cstdint>
#include <memory>

class bdl_CComponentFrame;
class qel_MSoundChannel;

// What a simulation model announces while it runs with animation on; with animation off
// it announces none of them and nothing flies.

// Blocks the main thread until the animation's next frame is due; a service
// (qel_UServices.h). Without one installed, a wait that sleeps. Tests install one that
// moves an injected clock on. Main thread only.
class vl_MAnimationPacer {
public:
    virtual ~vl_MAnimationPacer() = default;
    // Returns once about the milliseconds have passed (by qel_UClock).
    virtual void Wait(double milliseconds) = 0;

    static vl_MAnimationPacer& Get();
    static vl_MAnimationPacer* Install(vl_MAnimationPacer* pacer);
};

// The framework's icon stream driven in blocking steps, as a simulation run needs: each
// Step first waits (vl_MAnimationPacer) until the frame interval (20 ms) has passed since
// the previous frame, then advances every flying icon by one frame and, on the first Step
// after Start and every 16th after it, launches an icon from the start to the end point.
// Finish launches no more and steps until every icon has landed (at most the 20 frames of
// a flight). Without a window nothing flies. Main thread only.
class vl_CPacedIconStream : public qel_CIconStreamController {
public:
    // The next Step launches an icon.
    virtual void Start();
    virtual void Step();
    virtual void Finish();

    // Icons in the air.
    int32_t CountFlights() const { return CountTasks(); }

protected:
    void RunFrame() override;

private:
    static constexpr int kMaxWaits = 100;

    bool mFinishing = false;
    double mLastFrame = 0.0;
};

// Follows a simulation model's animation notifications ('sbeg', 'sfch', 'scom') and flies
// icons between two collection frames, which it refers to without owning them (a frame
// that is gone stops the animation, never the run). The model is not owned; the
// controller forgets it when it dies. Main thread only.
class vl_CSimAnimController : public qel_MReceiver, public vl_MSimulationAnimController {
public:
    explicit vl_CSimAnimController(qel_MNotifier& model);
    ~vl_CSimAnimController() override;
    vl_CSimAnimController(const vl_CSimAnimController&) = delete;
    vl_CSimAnimController& operator=(const vl_CSimAnimController&) = delete;

    // The frames of the source and of the derived collection (null for none).
    void SetFrames(const bdl_CComponentFrame* source, const bdl_CComponentFrame* destination) override;
    // Both frames still exist. Every reaction is skipped while they do not.
    bool HasFrames() const;

protected:
    bdl_CComponentFrame* GetSourceFrame() const { return mSourceFrame.GetFrame(); }
    bdl_CComponentFrame* GetDestinationFrame() const { return mDestinationFrame.GetFrame(); }
    // The centre of the frame's rectangle in its window.
    static qel_CPoint GetCenterInWindow(const bdl_CComponentFrame& frame);
    // Start and end at the two frames' centres, drawn over the source frame's window.
    void AimStream(qel_CIconStreamController& stream) const;

private:
    bdl_CFrameReference mSourceFrame;
    bdl_CFrameReference mDestinationFrame;
};

// The sampler's animation: a run's drawn cases leave the source as a stream of icons (one
// every 16 cases, each draw at least 20 ms), and when the run is complete the last icons
// land and sound 260 plays on the controller's own channel (none when no channel can be
// opened).
class vl_CSampleAnimController : public vl_CPacedIconStream, public vl_CSimAnimController {
public:
    static constexpr int32_t kCaseIconID = 307;
    static constexpr int16_t kRunCompleteSound = 260;

    explicit vl_CSampleAnimController(qel_MNotifier& model);
    ~vl_CSampleAnimController() override;

    // 'sbeg': aim and Start; 'sfch': Step; 'scom': Finish, then the sound.
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    std::unique_ptr<qel_MSoundChannel> mChannel;
};

// The measures model's animation: each collected item sends one icon from the source to
// the measures collection, which lands before the run goes on, and sound 260 plays.
class vl_CMeasuresAnimController : public vl_CSimAnimController {
public:
    static constexpr int32_t kMeasureIconID = 310;
    static constexpr int16_t kItemSound = vl_CSampleAnimController::kRunCompleteSound;

    explicit vl_CMeasuresAnimController(qel_MNotifier& model);
    ~vl_CMeasuresAnimController() override;

    // 'sbeg': aim; 'sfch': Start, Step and Finish, then the sound; 'scom': nothing.
    void ReceiveNotification(qel_CNotification& notification) override;

    const vl_CPacedIconStream& GetStream() const { return *mStream; }

private:
    std::unique_ptr<vl_CPacedIconStream> mStream;
};

// Gives the sampler and the measures model their controllers (vl_CSampleAnimController,
// vl_CMeasuresAnimController) through the simulation model's makers; the scrambler has none.
void vl_RegisterSimulationAnimations();
