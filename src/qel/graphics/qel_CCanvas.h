// qel_CCanvas: a drawing surface with its logical size, coordinate mapping and clip; the
// window canvas and the shared temporary canvas.
#pragma once

#include "qel_CCoordMapping.h"
#include "qel_CPoint.h"
#include "qel_CRect.h"

#include <memory>

class qel_CGraphicsPort;
class qel_CRegion;

// A canvas is a port (the surface, see qel_CGraphicsPort; not owned unless a subclass
// says so) with a logical size and the canvas's own mapping, which graphics contexts
// start from. Clip operations read and write the port's clip region, in port (local)
// coordinates; on a canvas without a port they do nothing and the clip reads empty.
// Main thread only.
class qel_CCanvas {
public:
    // Size from the port's bounds; 0 x 0 without a port. Identity mapping.
    explicit qel_CCanvas(qel_CGraphicsPort* port);
    qel_CCanvas(qel_CGraphicsPort* port, const qel_CPoint& size);
    qel_CCanvas(const qel_CCanvas&) = delete;
    qel_CCanvas& operator=(const qel_CCanvas&) = delete;
    virtual ~qel_CCanvas();

    virtual bool IsValid() const;
    virtual bool IsWindow() const = 0;
    virtual bool IsOffscreen() const = 0;
    // Abstract, with a body answering false for canvases that delegate.
    virtual bool IsPicture() const = 0;
    virtual bool IsPrinting() const;
    virtual qel_CPoint GetSize() const;

    qel_CGraphicsPort* GetPort() { return mPort; }
    const qel_CGraphicsPort* GetPort() const { return mPort; }
    const qel_CCoordMapping& GetMapping() const { return mMapping; }
    void SetMapping(const qel_CCoordMapping& mapping) { mMapping = mapping; }
    void ResetMapping();

    // The top-left of the port's bounds.
    qel_CPoint GetPortOrigin() const;
    // (-32768, -32768, 32767, 32767): all that the 16-bit plane addresses.
    static qel_CRect GetMaxBounds();
    // 72 x 72 dots per inch on every canvas.
    qel_CPoint GetResolution() const;

    void SetClipRegion(const qel_CRegion& region);
    void GetClipRegion(qel_CRegion& region) const;
    // The clip's bounding box in port coordinates, and mapped back through the canvas mapping.
    qel_CRect GetClipBounds() const;
    qel_CRect GetClipBoundsUnmapped() const;
    // The clip becomes GetMaxBounds: nothing clipped.
    void ClearClip();
    void IntersectClipRegion(const qel_CRegion& region);
    void ExcludeClipRegion(const qel_CRegion& region);
    // The rectangle is cut to GetMaxBounds, converted by the 16-bit rule and intersected
    // with the clip; a rectangle wholly outside the plane leaves an empty clip.
    void IntersectClipRect(const qel_CRect& rect);
    // Maps the rectangle through the canvas mapping first.
    void IntersectClipRectMapped(const qel_CRect& rect);
    // The clip minus the rectangle (16-bit rule, not mapped).
    void ExcludeClipRect(const qel_CRect& rect);
    // Shows what was drawn on a window's port; nothing on other ports.
    void FlushPortBuffer();

protected:
    void SetSize(const qel_CPoint& size) { mSize = size; }

private:
    qel_CGraphicsPort* mPort;
    qel_CPoint mSize;
    qel_CCoordMapping mMapping;
};

// What the window canvas needs of a platform window: the port of its backing store and
// where that port lies on the window's canvas. The platform layer's window implements it.
class qel_MPlatformWindow {
public:
    virtual ~qel_MPlatformWindow() = default;
    virtual qel_CGraphicsPort& GetWindowPort() = 0;
    // The port origin at which the port's local coordinates are the window's canvas
    // coordinates: the canvas point of the surface's top-left pixel. (0, 0) for a backing
    // store that covers the canvas from its corner; one that holds only the part of a larger
    // window that can be seen (a page in a scroll area) lies at that part's place.
    virtual qel_SPixelPoint GetCanvasOrigin() const { return qel_SPixelPoint{}; }
};

// A canvas on a window's port, made for one drawing pass; it keeps the window (not owned).
class qel_CWindowCanvas : public qel_CCanvas {
public:
    explicit qel_CWindowCanvas(qel_MPlatformWindow& window);

    bool IsWindow() const override { return true; }
    bool IsOffscreen() const override { return false; }
    bool IsPicture() const override { return false; }
    qel_MPlatformWindow& GetWindow() const { return mWindow; }

private:
    qel_MPlatformWindow& mWindow;
};

// A canvas for measuring text and fonts without a window: it owns a 4 x 4 offscreen port
// and reports a size of 1024 x 1024. Making one throws qel_XPlatformError when the port
// cannot be made (and std::logic_error when no port factory is installed).
class qel_CTemporaryCanvas : public qel_CCanvas {
public:
    qel_CTemporaryCanvas();
    ~qel_CTemporaryCanvas() override;

    bool IsWindow() const override { return false; }
    bool IsOffscreen() const override { return false; }
    bool IsPicture() const override { return false; }

    // The process-wide temporary canvas, made on first use and kept for the run.
    static qel_CTemporaryCanvas& GetShared();

private:
    explicit qel_CTemporaryCanvas(std::unique_ptr<qel_CGraphicsPort> port);

    std::unique_ptr<qel_CGraphicsPort> mOwnedPort;
};
