// The trackers that resize and move frames on their page, with an outline or live.
#pragma once

#include "qel_CFeedbackTracker.h"

class qel_CFrameView;
class qel_MFrameContainer;

// What the two frame trackers share: the container and the frame (neither owned), live or
// outline feedback with an inverting striped pen, and the frame's place before the drag,
// from which the move-frame command is made.
class qel_CFrameOutlineTracker : public qel_CFeedbackTracker {
public:
    qel_CFrameOutlineTracker(qel_MFrameContainer& container, qel_CFrameView& frame, bool live, bool needsMovement);

protected:
    // Remembers the frame's rectangle and the page's scroll position; the outline starts as
    // the frame's bounds.
    void NoteFrameBefore();
    // Erasing: the outline drawn again (nothing in live mode). Answers whether that was
    // the whole step.
    bool EraseOutline(qel_CGraphicsContext& context, bool erasing);
    void DrawOutline(qel_CGraphicsContext& context);
    // Records the change for undo, when the frame's rectangle changed.
    void RecordChange(bool resize);

    qel_MFrameContainer& mContainer;
    qel_CFrameView& mFrame;
    bool mLive;
    qel_CRect mOutline;

private:
    qel_CPenColors mPenColors;
    qel_CPen mPen;
    qel_CRect mFrameBefore;
    bool mCollapsedBefore = false;
    qel_CPoint mScrollBefore;
};

// Resizes the root frame view of the view it is made for by one part of its border (the
// handle codes of qel_CRect::FindHandle, 1 to 12): the edge or corner follows the mouse,
// kept 4 units inside the page and within the frame's size limits, snapped to a grid of 5.
// Without live resizing an inverted outline shows the new frame until the release. At the
// end the frame takes the new rectangle and, when it changed, a move-frame command is
// recorded for undo. The container is not owned.
class qel_CFrameResizeTracker : public qel_CFrameOutlineTracker {
public:
    qel_CFrameResizeTracker(qel_MFrameContainer& container, qel_CView& view, int32_t handle, bool live,
                            bool needsMovement);

    qel_CPoint OnBegin(const qel_CPoint& start) override;
    // Always true.
    bool OnEnd(const qel_CPoint& start, const qel_CPoint& end) override;
    void DrawFeedback(qel_CGraphicsContext& context, const qel_CPoint& start, const qel_CPoint& current,
                      bool erasing) override;
    // The new frame in canvas coordinates for a point in the frame's local coordinates;
    // leftOrTopMoved tells whether the top-left corner moves.
    qel_CRect ComputeNewFrame(const qel_CPoint& point, bool& leftOrTopMoved) const;
    void ApplyNewFrame(const qel_CRect& frame, bool leftOrTopMoved);

private:
    int32_t mHandle;
};

// Moves a frame with the mouse: its top-left snapped to a grid of 5 on the page, kept at
// or right of the page's left edge and at least 5 units below its top. An inverted
// outline shows the new place unless the move is live. At the end the frame moves there
// and, when it moved, a move-frame command is recorded for undo.
class qel_CFrameLocationTracker : public qel_CFrameOutlineTracker {
public:
    qel_CFrameLocationTracker(qel_MFrameContainer& container, qel_CFrameView& frame, bool live, bool needsMovement);

    qel_CPoint OnBegin(const qel_CPoint& start) override;
    // Always true.
    bool OnEnd(const qel_CPoint& start, const qel_CPoint& end) override;
    void DrawFeedback(qel_CGraphicsContext& context, const qel_CPoint& start, const qel_CPoint& current,
                      bool erasing) override;
    // The frame's new top-left in canvas coordinates for a point in its local coordinates.
    qel_CPoint ComputeNewLocation(const qel_CPoint& point) const;
    void MoveFrame(const qel_CPoint& canvasTopLeft);

private:
    qel_CPoint mGrabOffset;
};
