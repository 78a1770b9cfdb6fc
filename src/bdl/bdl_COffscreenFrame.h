// bdl_COffscreenFrame: a component frame that draws through an offscreen buffer, for
// frames whose content is costly to draw.
#pragma once

#include "bdl_CComponentFrame.h"

#include <memory>

class qel_COffscreenBitmap;

// The content is drawn into a bitmap of the frame's size only when something inside the
// frame changed (a rectangle invalidated from inside, a size change, being shown); every
// other redraw on a window (the page repainting, a neighbour moving over it) copies the
// bitmap. Invalidate (the whole frame, from outside) leaves the buffer valid. An edit view
// inside the frame that holds its keyboard target (a plain or a styled text edit view) is
// drawn live over the copy at every paint. Drawing on
// anything but a window (printing, pictures, other offscreen canvases) goes directly, and
// so does a paint whose buffer cannot be made. Layer 'OffF' is empty. Owns its buffer.
class bdl_COffscreenFrame : public bdl_CComponentFrame {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("OffF");

    explicit bdl_COffscreenFrame(qel_CHostWindow* window);
    bdl_COffscreenFrame(qel_CHostWindow* window, const qel_CRect& rect);
    bdl_COffscreenFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& rect);
    ~bdl_COffscreenFrame() override;

    static const qel_MStreamable::CClassNode& ClassNode();
    const qel_MStreamable::CClassNode& GetFrameClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    void SetShown(bool shown) override;
    void InvalidateRect(const qel_CRect& rect) override;
    void Invalidate() override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    bool DrawTree(qel_CCanvas& canvas) override;

    bool IsBufferValid() const { return mValid; }
    // The frame's keyboard target when it is an edit view inside the frame; else null.
    qel_CView* GetLiveEditView() const;
    bool HasBuffer() const { return mBuffer != nullptr; }
    void SetBuffering(bool buffering) { mBuffering = buffering; }

private:
    // False when the buffer could not be used for this paint.
    bool DrawThroughBuffer(qel_CCanvas& canvas);

    bool mBuffering = true;
    bool mValid = false;
    std::unique_ptr<qel_COffscreenBitmap> mBuffer;
};
