/*
 * The mapping is worked out once, in the constructor, so scrolling or moving the view afterwards
 * does not reach a context that already exists.
 */
#include "qel_CViewContext.h"

#include "qel_CCanvas.h"
#include "qel_CView.h"

qel_CViewContext::qel_CViewContext(qel_CCanvas& canvas, const qel_CView& view)
    : qel_CGraphicsContext(canvas), mView(view)
{
    qel_CCoordMapping& mapping = GetMapping();
    view.GetWindowMapping(mapping);
    if (const qel_CView* root = view.GetRootView()) {
        const qel_CPoint place = root->GetLocationInCanvas();
        mapping.Translate(place.x, place.y);
    }
    // Comes last because the canvas's mapping applies to canvas coordinates, which the steps above
    // have just reached.
    mapping.Concatenate(canvas.GetMapping());
}

qel_CRect qel_CViewContext::GetClipRect() const
{
    qel_CRect clip = UnmapRect(GetCanvas()->GetClipBounds());
    clip.Intersect(mView.GetLocalBounds());
    return clip;
}
