// vl_MAnimatedOrigin: what a collection box asks of an origin whose runs it animates, and
// of one that follows the content's source component. The origins that answer live in the
// layers above (the simulations); the box and the content know them only by these.
#pragma once

#include "bdl_CComponent.h"
#include "qel_MNotifier.h"

#include <memory>

class bdl_CComponentFrame;

inline constexpr qel_FourCC kNotifySimulationBegins = qel_FourChar("sbeg");  // a run begins
inline constexpr qel_FourCC kNotifySimulationStep = qel_FourChar("sfch");    // one case or item
inline constexpr qel_FourCC kNotifySimulationComplete = qel_FourChar("scom"); // the run is complete

// What animates an origin's runs: it follows the origin's 'sbeg', 'sfch' and 'scom' (each
// 'sfch' step may wait for the next frame). The one who asked for a controller owns it, and
// the origin must outlive it.
class vl_MSimulationAnimController {
public:
    virtual ~vl_MSimulationAnimController() = default;
    // The frames of the source and of the derived collection (null for none), given by the
    // box that shows the derived collection; nothing here.
    virtual void SetFrames(const bdl_CComponentFrame* /*source*/, const bdl_CComponentFrame* /*destination*/) {}
};

// An origin whose runs can be animated (the sampler and the measures model): it makes the
// controller that follows its runs, or null when none can be made (headless, or before the
// drawing layer registered its makers).
class vl_MAnimatedOrigin {
public:
    virtual ~vl_MAnimatedOrigin() = default;
    virtual std::unique_ptr<vl_MSimulationAnimController> MakeAnimController() = 0;
};

// An origin that follows the content's source component itself (rather than the source's
// output node, as other derived origins do): the content gives it the component whenever
// its first source changes (the empty reference: none).
class vl_MSourcedOrigin {
public:
    virtual ~vl_MSourcedOrigin() = default;
    virtual void SetSourceComponent(const bdl_CComponentReference& reference) = 0;
};
