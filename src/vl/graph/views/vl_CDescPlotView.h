// vl_CDescPlotView: the view of the descriptive plot laid over a graph's main plot, with
// its plotted values, the movable value and the squares of the deviations from it; and
// the commands that show the movable value or the squares and that undo a drag of it.
#pragma once

#include "qel_CColor.h"
#include "qel_CCommand.h"
#include "vl_CPlotView.h"
#include "vl_UCommands.h"

#include <cstdint>

class qel_CSystemEvent;
class vl_CDescPlot;
class vl_CDescPlotMenuH;
class vl_CGraphLayout;

// Draws over the main plot: per cell a line at each plotted value (coloured by the
// expression's place in the list), the movable value as a brown line across the view and,
// when asked, each case's square of its deviation from the movable value. It draws no
// background or grid of its own, and takes the mouse only on the movable value's line:
// everywhere else the point belongs to the views beneath. Listens to its plot for the
// movable value and squares being shown ('Dmot', 'Dsqt') and for plotted formulas and
// global values coming and going, and passes on 'PWch'. Its menu handler serves the
// descriptive plot's graph menu commands. Main thread.
class vl_CDescPlotView : public vl_CPlotView {
public:
    // The movable value's paint.
    static qel_CColor GetMovableValueColour();

    // The point lies on the line at the value, one pixel either side included.
    virtual bool IsOnMovableValue(const qel_CPoint& point, double value);
    // The line at the value across the whole view, grown by one pixel on every side.
    virtual qel_CRect GetMovableValueRect(double value);

    void SetPlot(vl_CPlot* plot) override;
    // The base's, then a new menu handler for the layout replaces the previous one.
    void SetGraphLayout(vl_CGraphLayout* layout, int32_t index) override;
    vl_CDescPlotMenuH* GetMenuHandler() const { return mMenuHandler; }
    void ListenToMessage(qel_CNotification& notification) override;
    void DrawBackground(qel_CCanvas&) override {}
    void Draw(qel_CCanvas& canvas) override;
    // Nothing to invalidate while no plotted value is shown (a formula could read the
    // selection); the movable value and the squares do not show it.
    bool InvalidateSelectionChange(int32_t first, int32_t count) override;
    // True while it shows neither plotted values nor squares: nothing else it draws follows
    // the values.
    bool FollowsValueChanges() const override;
    // Only on the shown movable value's line (window coordinates), so that clicks and
    // hovering elsewhere reach the main plot's view.
    bool ContainsPoint(const qel_CPoint& windowPoint) const override;
    // The value of coordinate 0 under the point with its unit.
    void ShowPointInStatusBar(const qel_CPoint& point) override;
    bool MouseMovedOver(const qel_CPoint& windowPoint);
    void MouseWithin(const qel_CPoint& windowPoint, const qel_CSystemEvent& event) override;
    // The readout MouseWithin wrote stands; the frame does not put its own text over it.
    bool UpdateStatusText(const qel_CPoint&) override { return true; }
    // The resize cursor across the movable value's line.
    bool AdjustCursor(const qel_CPoint& windowPoint) override;
    // A press on the movable value's line drags the value (vl_CMoveableLineTracker) and
    // leaves one undo step; false elsewhere and for a double click.
    bool HandleMouseDown(const qel_CMouseEvent& event) override;

    vl_CDescPlot* GetDescPlot() const;

private:
    bool IsMovableValueShown() const;
    void DrawPlottedValues(qel_CGraphicsContext& context);
    void DrawSquares(qel_CGraphicsContext& context);

    // Owned through the view's handler list.
    vl_CDescPlotMenuH* mMenuHandler = nullptr;
};

// Shows or hides the movable value (command 9452) or the squares (9449) of the graph's
// descriptive plot (its plot 1); undo and redo switch again. Hiding the movable value hides
// the squares too, and showing it again brings back the squares as they were when the
// command was made. The layout is not owned and outlives the command.
class vl_CDescMenuCommand : public qel_CIDCommand {
public:
    static constexpr int32_t kToggleSquares = vl_UCommands::kShowSquares;
    static constexpr int32_t kToggleMovableValue = vl_UCommands::kAddMovableLine;

    vl_CDescMenuCommand(qel_MCommandOwner* target, int32_t command, vl_CGraphLayout& layout);
    void DoIt() override;
    void UndoIt() override { DoIt(); }
    void RedoIt() override { DoIt(); }

private:
    vl_CGraphLayout& mLayout;
    bool mSquaresShown = false;
};

// The record of a drag of the movable value: the value moved while the mouse moved, so
// doing changes nothing; undo and redo exchange the value for the stored one. Nothing
// happens when the graph's plot at the index is no longer a descriptive plot.
class vl_CDragMoveableLineCommand : public qel_CCommand {
public:
    vl_CDragMoveableLineCommand(qel_MCommandOwner* target, vl_CGraphLayout& layout, int32_t plotIndex,
                                double valueBefore);
    void DoIt() override {}
    void UndoIt() override { SwapValue(); }
    void RedoIt() override { SwapValue(); }
    void SwapValue();

private:
    vl_CGraphLayout& mLayout;
    int32_t mPlotIndex;
    double mValue;
};
