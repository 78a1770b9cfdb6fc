// vl_CCellAxisView: the view of a categorical axis, one cell per category of the attribute
// placed on it, with its tick marks and category labels.
#pragma once

#include "vl_CAxisView.h"

#include <cstdint>

class qel_CGraphicsContext;
class vl_CCellAxis;

// Shows a vl_CCellAxis. Cells are laid along the pixel range in display order; labels that
// do not fit side by side ("crowded") turn across the axis. With minor cells (a second
// attribute breaking the cells down) every minor cell gets its own tick and label.
// Label extents are measured lazily and kept until the size changes or CalcThickness
// runs. Main thread.
class vl_CCellAxisView : public vl_CAxisView {
public:
    using vl_CAxisView::vl_CAxisView;

    // The category labels' band + 7; measured at the natural scale (factor 1).
    double CalcThickness() override;
    // The axis's category count, at least 1.
    int32_t GetCellCount() const override;
    void SetOrientation(int32_t orientation) override;
    void Draw(qel_CCanvas& canvas) override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    // Over the scale of an axis of two cells or more: application cursor 128 (cells can be
    // dragged into another order); otherwise not handled.
    bool AdjustCursor(const qel_CPoint& point) override;
    // A category drag (vl_CCellAxisTracker) on an axis of two cells or more; else none.
    std::unique_ptr<qel_CTracker> CreateTracker(const qel_CPoint& point) override;

    // The cell index under the pixel, as a number.
    virtual double PixelToValue(double pixel);
    // The centre of the cell with that index, measured from the start of the range.
    virtual double ValueToPixel(double value);
    // Orientation 1: the pixel clamped to [1, L - 1], cell trunc(p k / L); orientation 0:
    // clamped to [top + 1, bottom - 1]; -1 for other orientations.
    virtual int32_t PixelToCell(double pixel);
    // The display position of the cell under the pixel (the engines address categories by
    // display position).
    virtual int32_t PixelToCategoryIndex(double pixel);
    // 0.9 L / max(1.5, n + 0.5) times the scale factor.
    virtual double GetCellContentWidth();
    // L / max(1, n) times the scale factor.
    virtual double GetCellLength();
    virtual void CalcLabelExtents();
    virtual void DrawAxisLine(qel_CGraphicsContext& context);
    virtual void DrawTicksAndLabels(qel_CGraphicsContext& context);
    virtual double GetLabelThickness();

    int32_t GetMinorCellCount() const;
    double GetMinorCellWidth();
    double GetMinorCellCentre(int32_t cell, int32_t minor);
    // The cell tracker shows a dragged cell at a position along the axis.
    void SetDraggedCell(int32_t cell, double position);
    void ClearDraggedCell();

    bool AreMajorLabelsCrowded() const { return mMajorLabelsCrowded; }
    bool AreMinorLabelsCrowded() const { return mMinorLabelsCrowded; }
    int32_t GetLowStretchCursor() const { return mLowStretchCursor; }
    int32_t GetHighStretchCursor() const { return mHighStretchCursor; }

    // Rotation (0 none, 2 a quarter turn) and alignment of labels on an axis of the
    // orientation, crowded or not, centred on their cells or not.
    struct SLabelLayout {
        int32_t rotation;
        int32_t horizontal;
        int32_t vertical;
    };
    static SLabelLayout GetLabelLayout(int32_t orientation, bool crowded, bool centred);

protected:
    vl_CCellAxis* GetCellAxis() const;
    double GetScaleFactor() const;
    void InvalidateExtents() { mExtentsValid = false; }
    bool IsDraggedCell(int32_t cell) const { return mDragActive && cell == mDragCell; }
    double GetDragPosition() const { return mDragPosition; }

private:
    void DrawLabel(qel_CGraphicsContext& context, qel_CString text, const qel_CPoint& anchor, bool crowded,
                   double room);

    bool mDragActive = false;
    int32_t mDragCell = -1;
    double mDragPosition = 0.0;
    int32_t mLowStretchCursor = 4096;
    int32_t mHighStretchCursor = 4098;
    bool mMajorLabelsCrowded = false;
    double mMajorLabelThickness = 0.0;
    bool mMinorLabelsCrowded = false;
    double mMinorLabelThickness = 0.0;
    bool mExtentsValid = false;
};
