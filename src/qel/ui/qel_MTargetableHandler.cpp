/*
 * Moves the keyboard target between handlers: a handler asks through BecomeTarget, the current
 * target must first agree in ResignTarget, and the owner's SetTarget then records the new one.
 * Handler and owner hold plain pointers, so the recorded target is cleared when either of them is
 * destroyed. Mouse and context clicks may claim the target on the same path before the base class
 * handles them.
 */
#include "qel_MTargetableHandler.h"

qel_MTargetableHandler::qel_MTargetableHandler(qel_MEventHandler* nextHandler, int32_t priority,
                                               qel_MTargetOwner* owner)
    : qel_MEventHandler(nextHandler, priority), mOwner(owner)
{
}

qel_MTargetableHandler::~qel_MTargetableHandler()
{
    // The base rules: resigning at destruction is always allowed.
    if (mOwner != nullptr && mOwner->GetTarget() == this) {
        // Virtual calls in a destructor stop at this class, so a derived OnResignedTarget does not
        // run from here.
        mOwner->SetTarget(nullptr, false);
        OnResignedTarget();
    }
}

bool qel_MTargetableHandler::IsTarget() const
{
    return mOwner != nullptr && mOwner->GetTarget() == this;
}

bool qel_MTargetableHandler::DispatchMouseDown(const qel_CMouseEvent& event)
{
    if (!PrepareForClick()) {
        return true;
    }
    return qel_MEventHandler::DispatchMouseDown(event);
}

bool qel_MTargetableHandler::HandleContextClick(const qel_CMouseEvent& event)
{
    // Testing the chain leaves the target alone when it sits on a handler that leads to this one;
    // PrepareForClick tests IsTarget and would take it over.
    if (!IsInTargetChain() && CanBeTarget()) {
        BecomeTarget(false);
    }
    return qel_MEventHandler::HandleContextClick(event);
}

bool qel_MTargetableHandler::IsInTargetChain() const
{
    if (mOwner == nullptr) {
        return false;
    }
    for (const qel_MEventHandler* h = mOwner->GetTarget(); h != nullptr; h = h->GetNextHandler()) {
        if (h == this) {
            return true;
        }
    }
    return false;
}

bool qel_MTargetableHandler::BecomeTarget(bool notify)
{
    if (mOwner == nullptr) {
        return false;
    }
    qel_MTargetableHandler* current = mOwner->GetTarget();
    if (current == this) {
        return true;
    }
    // The old target resigns and hears OnResignedTarget before the new one is recorded, so the two
    // hooks run in that order.
    if (current != nullptr && !current->ResignTarget()) {
        return false;
    }
    if (!mOwner->AllowsTargetChange()) {
        return false;
    }
    mOwner->SetTarget(this, notify);
    return true;
}

bool qel_MTargetableHandler::ResignTarget()
{
    if (!IsTarget()) {
        return true;
    }
    if (!CanResignTarget()) {
        return false;
    }
    // The owner is cleared first, so IsTarget is already false inside OnResignedTarget.
    mOwner->SetTarget(nullptr, false);
    OnResignedTarget();
    return true;
}

bool qel_MTargetableHandler::PrepareForClick()
{
    if (!IsTarget() && CanBeTarget()) {
        BecomeTarget(false);
    }
    return true;
}

void qel_MTargetableHandler::OnBecameTarget(bool)
{
}

void qel_MTargetableHandler::OnResignedTarget()
{
}

qel_MTargetOwner::~qel_MTargetOwner()
{
    if (mTarget != nullptr) {
        qel_MTargetableHandler* target = mTarget;
        target->ResignTarget();
        // Clears the pointer even when the target refused to resign.
        mTarget = nullptr;
    }
}

// The previous target is neither asked nor told here; BecomeTarget does that beforehand.
void qel_MTargetOwner::SetTarget(qel_MTargetableHandler* handler, bool notify)
{
    if (handler == mTarget) {
        return;
    }
    mTarget = handler;
    if (AllowsTargetChange() && handler != nullptr) {
        handler->OnBecameTarget(notify);
    }
}

void qel_MEventFrame::WindowToFrame(qel_CPoint& point) const
{
    // With the origin at (10, 20), the window point (15, 50) becomes (5, 30).
    const qel_CPoint origin = GetOrigin();
    point.x -= origin.x;
    point.y -= origin.y;
}

void qel_MEventFrame::FrameToWindow(qel_CPoint& point) const
{
    const qel_CPoint origin = GetOrigin();
    point.x += origin.x;
    point.y += origin.y;
}

bool qel_MEventFrame::HandleFrameEvent(uint16_t, const qel_SEventRecord&, qel_CHostWindow*)
{
    return false;
}

bool qel_MEventFrame::Activate(const qel_CActivateEvent&, const qel_SEventRecord&, qel_CHostWindow*)
{
    return false;
}

bool qel_MEventFrame::Deactivate(const qel_CActivateEvent&, const qel_SEventRecord&, qel_CHostWindow*)
{
    return false;
}

qel_MEventHandler* qel_MEventFrame::FindHandlerAt(const qel_CPoint&)
{
    return GetTarget();
}
