// vl_CMovableLineAdornment: a movable line drawn over a plot view, with the cursors, the
// status-bar readout and the drag that turns or slides it; the tracker of that drag and
// the command that undoes it.
#pragma once

#include <cmath>

#include "qel_CCommand.h"
#include "qel_CFeedbackTracker.h"
#include "qel_CPoint.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CGraphicsContext;
class qel_CMouseEvent;
class vl_CCellLinearAxisView;
class vl_CGraphLayout;
class vl_CMovableLine;
class vl_CPlotView;
class vl_MMovableLineOwner;

// One movable line of the plot shown by a plot view (view and line owner borrowed; the
// line is found again by its id at every use, so a line that went leaves the adornment
// idle). The two handles are the places on the line the user works with, in axis values:
// by default the line's visible ends; after a turn the dragged end stays where the mouse
// was released. Grabbing the first or last third of the line between its handles turns
// it about the handle farther from the mouse, the middle third slides it parallel to
// itself through the mouse; a line locked through the origin only turns about the origin.
// Main thread.
class vl_CMovableLineAdornment {
public:
    vl_CMovableLineAdornment(vl_CPlotView& view, int32_t lineID);

    // A handle is unset when both its coordinates are NaN.
    static qel_CPoint UnsetHandle();
    static bool IsSet(const qel_CPoint& handle);

    int32_t GetLineID() const { return mLineID; }
    // Null when the plot no longer has the line.
    vl_CMovableLine* GetLine() const;
    // The numeric axis views at positions 0 and 1; false when either is missing.
    bool GetAxes(vl_CCellLinearAxisView*& horizontal, vl_CCellLinearAxisView*& vertical) const;
    // The line with its axes and its slope and intercept as they are now.
    struct SPlacedLine {
        vl_CMovableLine* line = nullptr;
        vl_CCellLinearAxisView* horizontal = nullptr;
        vl_CCellLinearAxisView* vertical = nullptr;
        double slope = NAN;
        double intercept = NAN;
    };
    // False (and the rest unset) when the plot no longer has the line or an axis is missing.
    bool GetPlacedLine(SPlacedLine& placed) const;

    // Forgets a handle that left the line or the axes' value rectangle, then fills each
    // unset handle with a visible end of the line (the end farther from the other handle
    // when only one is unset).
    void UpdateHandles();
    // The line in brown, with its halo when selected; a scatter plot that shows squares
    // gets each case's square of its residual about the line.
    void Draw(qel_CGraphicsContext& context);
    // 0 off the line, else 1, 2 or 3 for the third of the line under the point (local).
    int32_t HitTest(const qel_CPoint& point);
    // Over the line: sets the turn or slide cursor and writes the point of the line under
    // the mouse into the status bar, and answers true; false off the line.
    bool MouseMovedOver(const qel_CPoint& point);
    // A press on the line selects it and drags it; a drag that moved the line leaves one
    // undo step. False (nothing done) for a double click or a press off the line.
    bool HandleMouseDown(const qel_CMouseEvent& event);

    const qel_CPoint& GetHandle1() const { return mHandle1; }
    const qel_CPoint& GetHandle2() const { return mHandle2; }

private:
    vl_CPlotView& mView;
    int32_t mLineID;
    qel_CPoint mHandle1 = UnsetHandle();
    qel_CPoint mHandle2 = UnsetHandle();
};

// The adornments of every movable line of a plot view's plot, kept in the plot's order of
// lines and matched to them by id before each use (a line that stays keeps its handles).
// The view is made to listen to each line for 'MLCh', so it redraws while a line moves.
class vl_CMovableLineAdornments {
public:
    explicit vl_CMovableLineAdornments(vl_CPlotView& view) : mView(view) {}

    // Matches the list to the lines of the view's plot; empty when the plot has none.
    void Sync();
    void Draw(qel_CGraphicsContext& context);
    // The first line under the point, in the order the lines are drawn from the top.
    bool MouseMovedOver(const qel_CPoint& point);
    bool HandleMouseDown(const qel_CMouseEvent& event);
    int32_t GetCount() const { return static_cast<int32_t>(mItems.size()); }
    vl_CMovableLineAdornment* GetAt(int32_t index) const { return mItems[static_cast<size_t>(index)].get(); }

private:
    vl_CPlotView& mView;
    std::vector<std::unique_ptr<vl_CMovableLineAdornment>> mItems;
};

// Turns or slides a movable line while the mouse moves (the zone is HitTest's at the
// press): the line takes its new slope and intercept at each move. A turn snaps to a
// slope of exactly 1 or -1 when no corner of the 4-pixel square around the mouse gives a
// slope nearer to 1 in magnitude. The handles are the adornment's (borrowed); at the end
// a turn leaves the dragged handle at the release point, a slide or a turn about the
// origin resets both. Answers whether the mouse moved. Main thread.
class vl_CDragLineTracker : public qel_CInWindowTracker {
public:
    vl_CDragLineTracker(vl_CPlotView& view, vl_CCellLinearAxisView& horizontal, vl_CCellLinearAxisView& vertical,
                        vl_CMovableLine& line, int32_t zone, qel_CPoint& handle1, qel_CPoint& handle2);

    qel_CPoint OnBegin(const qel_CPoint& start) override;
    qel_CPoint OnMove(const qel_CPoint& start, const qel_CPoint& last, const qel_CPoint& current) override;
    bool OnEnd(const qel_CPoint& start, const qel_CPoint& end) override;

private:
    // The slope through the local point: from the origin when locked, else from handle 1.
    double SlopeThrough(const qel_CPoint& point) const;

    vl_CPlotView& mView;
    vl_CCellLinearAxisView& mHorizontal;
    vl_CCellLinearAxisView& mVertical;
    vl_CMovableLine& mLine;
    int32_t mZone;
    qel_CPoint& mHandle1;
    qel_CPoint& mHandle2;
};

// The record of a movable line drag: the line moved with the mouse, so doing changes
// nothing; undo and redo exchange the line's slope and intercept with the stored ones.
// The line is found again by id on the first plot of the layout's graph, so the step
// survives views being rebuilt; nothing happens when the plot or the line is gone. The
// layout is not owned and outlives the command.
class vl_CDragMoveableCommand : public qel_CCommand {
public:
    vl_CDragMoveableCommand(qel_MCommandOwner* target, vl_CGraphLayout& layout, int32_t lineID, double slope,
                            double intercept);
    void DoIt() override {}
    void UndoIt() override { Swap(); }
    void RedoIt() override { Swap(); }

private:
    void Swap();

    vl_CGraphLayout& mLayout;
    int32_t mLineID;
    double mSlope;
    double mIntercept;
};
