#include "vl_CCollectionAnimHandler.h"

#include "bdl_CComponentFrame.h"
#include "bdl_CFrameContainer.h"
#include "bdl_CNewComponentCommand.h"
#include "qel_CAnimationController.h"
#include "qel_CHostWindow.h"
#include "qel_UClock.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CCollectionOrigin.h"
#include "vl_MAnimatedOrigin.h"

vl_CCollectionAnimHandler::vl_CCollectionAnimHandler(vl_CCollectionFrame& frame)
    : mFrame(frame), mContent(frame.GetCollectionContent())
{
    if (mContent != nullptr) {
        ListenTo(mContent, vl_CCollectionContent::kOriginChanged);
        ListenTo(mContent, vl_CCollectionContent::kOriginStateChanged);
        ListenTo(mContent, kNotifyNotifierDying);
    }
    Attach();
}

// The controller goes first: it listens to the origin.
vl_CCollectionAnimHandler::~vl_CCollectionAnimHandler() { mController.reset(); }

void vl_CCollectionAnimHandler::Attach()
{
    mController.reset();
    if (mOrigin != nullptr)
        StopListening(mOrigin);
    mOrigin = mContent != nullptr ? &mContent->GetOrigin() : nullptr;
    mAttachedSource = mContent != nullptr ? mContent->GetSourceComponent() : bdl_CComponentReference();
    if (mOrigin == nullptr)
        return;
    ListenTo(mOrigin, kNotifySimulationBegins);
    ListenTo(mOrigin, kNotifySimulationStep);
    ListenTo(mOrigin, kNotifyNotifierDying);
    MakeController();
}

void vl_CCollectionAnimHandler::MakeController()
{
    auto* animated = dynamic_cast<vl_MAnimatedOrigin*>(mOrigin);
    const bdl_CComponentReference& source = mContent->GetSourceComponent();
    if (animated == nullptr || !mOrigin->IsDerived() || source.GetOwnerID() == 0 || source.GetComponentID() == 0)
        return;
    bdl_CFrameContainer* page = FrameOwnerOfEnclosingDoc(mFrame);
    const bdl_CComponent* component = source.Resolve();
    const bdl_CComponentFrame* sourceFrame =
        page != nullptr && component != nullptr ? page->FindFrameOfComponent(component) : nullptr;
    if (sourceFrame == nullptr || sourceFrame->GetPlatformWindow() != mFrame.GetPlatformWindow())
        return;
    mController = animated->MakeAnimController();
    if (mController)
        mController->SetFrames(sourceFrame, &mFrame);
}

void vl_CCollectionAnimHandler::ReceiveNotification(qel_CNotification& notification)
{
    qel_MNotifier* sender = notification.GetSender();
    switch (notification.GetCode()) {
    case kNotifyNotifierDying:
        if (sender == static_cast<qel_MNotifier*>(mOrigin)) {
            mController.reset();
            mOrigin = nullptr;
        }
        if (sender == static_cast<qel_MNotifier*>(mContent)) {
            mController.reset();
            mOrigin = nullptr;
            mContent = nullptr;
        }
        return;
    case vl_CCollectionContent::kOriginChanged:
        Attach();
        return;
    case vl_CCollectionContent::kOriginStateChanged:
        // The same origin with another source (its state changes often, also during a
        // run, when the controller must stay).
        if (mContent != nullptr && &mContent->GetOrigin() == mOrigin &&
            !(mContent->GetSourceComponent() == mAttachedSource))
            Attach();
        return;
    case kNotifySimulationBegins:
        // A box read from a document is made before its source's box, or before its
        // content knows the source: the controller is made when a run first needs it,
        // and hears the beginning it missed.
        if (mController == nullptr && mOrigin != nullptr && sender == static_cast<qel_MNotifier*>(mOrigin)) {
            MakeController();
            if (auto* receiver = dynamic_cast<qel_MReceiver*>(mController.get()))
                receiver->ReceiveNotification(notification);
        }
        mLastRedraw = qel_UClock::GetMilliseconds();
        qel_CHostWindow::UpdateAllWindowsNow();
        return;
    case kNotifySimulationStep: {
        // Runs without a controller of their own are not paced: redrawing after every
        // case would cost more than the run, so the windows are redrawn once a frame.
        const double now = qel_UClock::GetMilliseconds();
        if (now - mLastRedraw < qel_CAnimationController::kDefaultFrameInterval)
            return;
        mLastRedraw = now;
        qel_CHostWindow::UpdateAllWindowsNow();
        return;
    }
    default:
        return;
    }
}
