// vl_CThingAppearanceView: one icon, centred in its view: the face of a collapsed frame.
#pragma once

#include "qel_CView.h"

#include <cstdint>
#include <memory>

class qel_CIcon;
class qel_CIconShape;

// Shows the icon registry's icon of an id in the standard (32-pixel) size, centred; the
// shape is owned. An id the registry cannot answer shows the default icon, and an id of
// the current document's own icons shows that icon. Standard size 34 by 34 (a 32-pixel icon and
// a margin of 1). Main thread only.
class vl_CThingAppearanceView : public qel_CView {
public:
    static constexpr double kStandardSide = 34;

    vl_CThingAppearanceView(qel_CSuperView* superView, const qel_CRect& frame, int32_t iconId, qel_FourCC viewId);
    ~vl_CThingAppearanceView() override;

    // Replaces the icon and redraws.
    void SetIcon(const qel_CIcon& icon);
    const qel_CIcon& GetIcon() const;

    void Draw(qel_CCanvas& canvas) override;
    void SizeChanged(const qel_CPoint& oldSize) override;

private:
    void PlaceShape();

    std::unique_ptr<qel_CIconShape> mShape;
};
