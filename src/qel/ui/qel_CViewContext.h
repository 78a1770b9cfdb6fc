// qel_CViewContext: the graphics context through which a view draws in its local
// coordinates.
#pragma once

#include "qel_CGraphicsContext.h"

class qel_CView;

// Maps the view's local coordinates to the canvas: the view's window mapping, moved by
// the root frame view's place on the canvas, then the canvas's own mapping. So scrolling
// (content mappings) and the root's placement all come out of the one mapping. The view
// and the canvas are not owned and outlive the context. A stack object for one drawing
// pass. Main thread only.
class qel_CViewContext : public qel_CGraphicsContext {
public:
    qel_CViewContext(qel_CCanvas& canvas, const qel_CView& view);

    // The canvas clip in the view's local coordinates, never beyond its local bounds.
    qel_CRect GetClipRect() const override;
    const qel_CView& GetView() const { return mView; }

private:
    const qel_CView& mView;
};
