// vl_CCollectionAnimHandler: connects a collection box to the animation of its
// collection's origin.
#pragma once

#include "bdl_CComponent.h"
#include "qel_MNotifier.h"

#include <memory>

class vl_CCollectionContent;
class vl_CCollectionFrame;
class vl_CCollectionOrigin;
class vl_MSimulationAnimController;

// Owned by the collection frame. Whenever the collection's origin changes ('COch') it
// drops the controller it had and, when the new origin can be animated
// (vl_MAnimatedOrigin) and its source component has a box on the same page, asks the
// origin for a controller and gives it the source's box and this one; the same happens
// when the content reports its origin's state changed ('OSch') with another source, and
// when a run begins without a controller (a box read from a document before its source's).
// While an animated run goes on, every window is redrawn at once when it begins ('sbeg')
// and after its steps ('sfch'), at most once a frame (20 ms by qel_UClock), so that the
// cases are seen as they come. The frame and the content are not owned; the handler
// forgets the content when it dies. Main thread only.
class vl_CCollectionAnimHandler : public qel_MReceiver {
public:
    explicit vl_CCollectionAnimHandler(vl_CCollectionFrame& frame);
    ~vl_CCollectionAnimHandler() override;
    vl_CCollectionAnimHandler(const vl_CCollectionAnimHandler&) = delete;
    vl_CCollectionAnimHandler& operator=(const vl_CCollectionAnimHandler&) = delete;

    // Drops the controller and makes the one of the current origin, when there is one.
    void Attach();
    // Null when the origin has no animation or its source has no box on the page.
    vl_MSimulationAnimController* GetController() const { return mController.get(); }

    void ReceiveNotification(qel_CNotification& notification) override;

private:
    // The origin's controller, when it is animated and its source has a box on the page.
    void MakeController();

    vl_CCollectionFrame& mFrame;
    vl_CCollectionContent* mContent = nullptr;
    vl_CCollectionOrigin* mOrigin = nullptr;
    bdl_CComponentReference mAttachedSource;
    double mLastRedraw = 0.0;
    std::unique_ptr<vl_MSimulationAnimController> mController;
};
