/*
 * Animates a ring of dots from an idle task that the view owns. Each step of the task calls
 * Advance, which moves the phase and invalidates; Draw then derives each dot's grey level from its
 * distance behind the phase. The phase is the only state that changes between frames.
 */
#include "qel_CAsyncProgressView.h"

#include "qel_CIdleTaskList.h"
#include "qel_CPen.h"
#include "qel_CTask.h"
#include "qel_CViewContext.h"
#include "qel_StandardColors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

class qel_CAsyncProgressView::CSpinTask : public qel_CTask {
public:
    explicit CSpinTask(qel_CAsyncProgressView& view) : qel_CTask(kStepMs, false), mView(view) {}
    void Step() override { mView.Advance(); }

private:
    qel_CAsyncProgressView& mView;
};

qel_CAsyncProgressView::qel_CAsyncProgressView(qel_CSuperView* superView, const qel_CRect& frame,
                                               const qel_CColor& background, qel_FourCC viewId)
    : qel_CView(superView, frame, viewId), mBackground(background), mTask(std::make_unique<CSpinTask>(*this))
{
    SetBinding(0x35);
    // The list is handed a raw pointer while mTask keeps ownership, so the destructor has to take
    // the task off the list before the member is destroyed.
    qel_CIdleTaskList::Instance().AddTask(mTask.get());
}

qel_CAsyncProgressView::~qel_CAsyncProgressView()
{
    qel_CIdleTaskList::Instance().RemoveTask(mTask.get());
}

void qel_CAsyncProgressView::Advance()
{
    // The phase stands still while the view is hidden, so the ring resumes where it stopped.
    if (!IsVisibleInHierarchy())
        return;
    mPhase = (mPhase + 1) % kDotCount;
    Invalidate();
}

qel_CPoint qel_CAsyncProgressView::GetDotCentre(int32_t index) const
{
    const qel_CPoint size = GetSize();
    // In a 40 by 40 view the radius is 20 - max(1.5, 5) = 15, so dot 0 is centred at (20, 5) and
    // dot 2 at (35, 20).
    const double radius = std::min(size.x, size.y) / 2 - std::max(1.5, std::min(size.x, size.y) / 8);
    // Clockwise from the top.
    const double angle = 2 * std::numbers::pi * index / kDotCount;
    return qel_CPoint(size.x / 2 + radius * std::sin(angle), size.y / 2 - radius * std::cos(angle));
}

void qel_CAsyncProgressView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    qel_CPenColors fill;
    InitPenColors(fill, mBackground, WhiteColor, kTransferCopy);
    context.DrawRect(GetLocalBounds(), 2, fill);
    const qel_CPoint size = GetSize();
    const double dot = std::max(2.0, std::floor(std::min(size.x, size.y) / 5));
    // Adding kDotCount keeps the remainder from going negative: with phase 0, dot 7 gives (0 - 7 +
    // 8) % 8 = 1, the first fading dot.
    for (int32_t i = 0; i < kDotCount; ++i) {
        // The dark dot, then two fading behind it, the rest light.
        const int32_t behind = (mPhase - i + kDotCount) % kDotCount;
        const int level = behind == 0 ? 40 : behind == 1 ? 110 : behind == 2 ? 160 : 210;
        qel_CPenColors pen;
        InitPenColors(pen, qel_CColor::From8Bit(level, level, level), WhiteColor, kTransferCopy);
        context.DrawCenteredOval(GetDotCentre(i), qel_CPoint(dot, dot), 2, pen);
    }
}
