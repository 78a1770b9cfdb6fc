// bdl_COverlapFrameContainer: the free-form page of a document window, on which frames lie
// anywhere and may overlap, with a selection, a keyboard target and the gestures that move
// and resize frames.
#pragma once

#include "bdl_CFrameContainer.h"

#include "qel_CRegion.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CMouseEvent;

// Adds to the frame container: the selection (frames not owned, in the order selected;
// every member is in the frame list, and a frame leaves it before it leaves the list),
// the placement of new frames, the selection outline with its drag bar, moves and resizes
// by the outline's handles (through the framework's frame trackers, recorded as undoable
// move-frame commands), nudging the target with the arrow keys (a run of nudges of one
// frame with no other command between is one undoable move), growing a frame up to its
// neighbours, and, in mode 1, scaling all frames when the bounds change. A click on the
// empty page clears the target; a drag there draws a marquee and selects the frames it
// meets.
//
// Selection outline of a frame (l, t, r, b): (l - 5, t - 12, r + 5, b + 5); the ring is the
// outline minus the frame; the drag bar (l, t - 11, r, t - 3); handles are found on the
// frame grown by 14 (qel_CRect::FindHandle with thickness 14 and length 25): parts 1 top
// edge, 2 top-left, 3 top middle, 4 top-right, 5 right edge, 6 right middle, 7 bottom
// edge, 8 bottom-right, 9 bottom middle, 10 bottom-left, 11 left edge, 12 left middle.
// Parts 1 and 3 move the frame, the others resize it. Main thread only.
class bdl_COverlapFrameContainer : public bdl_CFrameContainer {
public:
    bdl_COverlapFrameContainer(qel_CHostWindow* window, const qel_CRect& bounds, int32_t mode);
    // Clears the target first.
    ~bdl_COverlapFrameContainer() override;

    using bdl_CFrameContainer::MoveFrame;
    using bdl_CFrameContainer::ResizeFrame;

    bool IsFreeForm() const override { return true; }
    // Appends (frontmost), invalidates, notifies 'frms'.
    void AddFrame(std::unique_ptr<bdl_CComponentFrame> frame) override;
    // Clears the target when it is the frame, takes the frame out of the selection and the
    // list, invalidates, notifies 'frms'; the caller gets the frame.
    std::unique_ptr<bdl_CComponentFrame> RemoveFrame(bdl_CComponentFrame* frame) override;
    void ShowFrame(bdl_CComponentFrame* frame, bool show) override;
    void BringFrameToFront(bdl_CComponentFrame* frame) override;
    void SendFrameToBack(bdl_CComponentFrame* frame) override;
    void GrowFrame(bdl_CComponentFrame* frame, const qel_CPoint& size) override;
    void SetTarget(bdl_CComponentFrame* frame) override;
    void ActivateTarget() override;
    void DeactivateTarget() override;
    void MoveFrame(bdl_CComponentFrame* frame, const qel_CPoint& location, bool redraw) override;
    void ResizeFrame(bdl_CComponentFrame* frame, qel_CPoint& size) override;
    qel_CRect GetFramesBounds(bool visibleOnly) const override;
    bool HandleArrowKey(const qel_SEventRecord& record) override;
    bool DispatchMouse(uint16_t kind, const qel_SEventRecord& record, const qel_CPoint& point) override;
    bool DispatchToFrame(uint16_t kind, const qel_SEventRecord& record, bdl_CComponentFrame* frame) override;
    bool AdjustCursor(const qel_CPoint& point) override;
    // The frontmost visible frame whose outline ring holds the point; none when a frame in
    // front covers the point or the point is inside a frame.
    bdl_CComponentFrame* FindFrameOutlineAt(const qel_CPoint& point) override;
    void DrawFrames(qel_CCanvas& canvas) override;
    void GetFramesRegion(qel_CRegion& region) const override;
    // The frame less the frames above it and their selection rings. Only frames whose
    // outline meets the frame are looked at, found through a grid kept over the page, so
    // a redraw of n frames does not cost n^2 region operations.
    void GetFrameClipRegion(const bdl_CComponentFrame* frame, qel_CRegion& region) const override;
    void BoundsChanged(const qel_CRect& old) override;

    void AddToSelection(bdl_CComponentFrame* frame);
    void RemoveFromSelection(bdl_CComponentFrame* frame);
    // Every visible frame joins the selection; the target is deactivated and cleared.
    void SelectAll();
    void DeselectAll();
    // The visible frames that meet the canvas rectangle become the selection; no target.
    void SelectInRect(const qel_CRect& rect);
    void OffsetFrames(const qel_CPoint& delta);
    void DrawSelectionOutline(qel_CCanvas& canvas, const bdl_CComponentFrame* frame);
    bool TrackFrame(const qel_CMouseEvent& event, bdl_CComponentFrame* frame, int32_t part);
    bool IsSelected(const bdl_CComponentFrame* frame) const;
    const std::vector<bdl_CComponentFrame*>& GetSelection() const { return mSelection; }
    // The canvas rectangle for a new frame of the size: at the location (container-
    // relative) when both coordinates are finite. Else somewhere the user sees it, inside
    // the visible part: beside the last selected frame, or else the frame made last (right
    // of it, then below it, 10 clear sideways and 20 up and down of every frame); failing
    // that, at the first free place of the visible part from its top left (6, 15) in; and
    // on a visible part with no room, over the others, 20 down and right of that frame,
    // pushed back inside. With fit the size is first shrunk (keeping the aspect) to half
    // the visible part. A frame ignored (one already made, placed again) is neither in the
    // way nor beside whom the new one goes.
    qel_CRect PlaceNewFrame(const qel_CPoint& location, const qel_CPoint& size, bool fit,
                            const bdl_CComponentFrame* ignoring = nullptr) const;
    // Whether the canvas rectangle lies wholly in the visible part, 10 clear left and right
    // and 20 above and below of every visible frame but the one ignored: the room
    // PlaceNewFrame looks for.
    bool HasRoomFor(const qel_CRect& rect, const bdl_CComponentFrame* ignoring = nullptr) const;
    // The part of the container the user sees: its bounds within the window's visible
    // part (the whole bounds without a window, or when the two do not meet).
    qel_CRect GetVisiblePart() const;
    // The size shrunk as PlaceNewFrame's fit step does, for a container of these bounds.
    static qel_CPoint FitSize(const qel_CPoint& size, const qel_CRect& bounds);
    // 0 for none; a point in canvas coordinates.
    int32_t HitTestPart(const qel_CPoint& point, const bdl_CComponentFrame* frame) const;
    // The nudge rule: page position clamped to x >= 0, y >= 5 and snapped to 5.
    qel_CPoint ConstrainLocation(const qel_CPoint& location) const;
    void InvalidateSelectionRing(const bdl_CComponentFrame* frame);
    void InvalidateOutline(const bdl_CComponentFrame* frame);

    static qel_CRect GetOutlineRect(const qel_CRect& frame);
    static qel_CRect GetDragBarRect(const qel_CRect& frame);
    static qel_CRegion GetSelectionRing(const qel_CRect& frame);

protected:
    void ForgetFrame(bdl_CComponentFrame* frame) override;

private:
    // A drag on the empty page selects the frames its marquee meets.
    bool TrackMarquee(const qel_CMouseEvent& event);
    bool MoveGesture(const qel_CMouseEvent& event, bdl_CComponentFrame* frame);
    void EraseFromSelection(bdl_CComponentFrame* frame);
    void BuildGrid() const;
    // The frames above the frame (their outlines when selected) that meet the area.
    qel_CRegion GetAboveRegion(const bdl_CComponentFrame* frame, const qel_CRect& area) const;

    std::vector<bdl_CComponentFrame*> mSelection;
    int32_t mNudgeStamp = -1;
    bdl_CComponentFrame* mNudgedFrame = nullptr;
    // The frames' outlines by grid cell for GetFrameClipRegion, rebuilt by DrawFrames.
    struct SClipGrid;
    mutable std::unique_ptr<SClipGrid> mGrid;
};
