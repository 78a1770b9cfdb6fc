// qel_CShapeStamps: draws many copies of a plot's point symbols by painting, for each copy,
// the pixels one drawing of the symbol painted (a stamp), instead of rasterising it again.
#pragma once

#include "qel_CColor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class qel_CGraphicsContext;
class qel_CGraphicsPort;
class qel_CShape;

// The pixels one drawing painted on a small surface: runs of pixels along rows, with their
// colours, relative to the surface's top-left. A value; main thread only.
class qel_CPixelStamp {
public:
    struct SRun {
        int32_t y;
        int32_t x0;
        int32_t x1;
        // Index of the run's first colour in GetColours.
        size_t first;
    };

    // Runs draw on two offscreen surfaces of width x height (local (0, 0) at the top-left),
    // one white and one black, and keeps every pixel it painted. Answers false, keeping
    // nothing, when a painted pixel came out differently on the two (its colour depends
    // on what lay under it: an exclusive-or or see-through paint) or the size is empty.
    // Throws what the offscreen port factory throws.
    bool Capture(int32_t width, int32_t height, const std::function<void(qel_CGraphicsContext&)>& draw);
    bool IsEmpty() const { return mRuns.empty(); }
    const std::vector<SRun>& GetRuns() const { return mRuns; }
    const std::vector<qel_CColor>& GetColours() const { return mColours; }

private:
    friend class qel_CGraphicsPort;

    std::vector<SRun> mRuns;
    std::vector<qel_CColor> mColours;
    // The colours as pixel values of the surface depth that painted it last.
    mutable std::vector<uint32_t> mPixels;
    mutable int32_t mPixelsDepth = 0;
};

// Draws centred oval and rectangle shapes from stamps made on first use, one per shape
// and pixel size; every other shape, and every shape on a picture, a printer or a context
// that scales, is drawn as itself. What it paints is what qel_CShape::Draw paints, pixel
// for pixel. The shapes are borrowed and must not change while the object is used: keep
// it for one drawing pass. Main thread only.
class qel_CShapeStamps {
public:
    qel_CShapeStamps();
    ~qel_CShapeStamps();
    qel_CShapeStamps(const qel_CShapeStamps&) = delete;
    qel_CShapeStamps& operator=(const qel_CShapeStamps&) = delete;

    // The shape at its present place, as shape.Draw(context) draws it.
    void Draw(qel_CGraphicsContext& context, qel_CShape& shape);
    // Stamps made so far (those that could not be made count too).
    size_t CountStamps() const;

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
