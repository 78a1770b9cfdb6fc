// vl_CCaseAppearance: one drawn case of a collection box: its shape, and whether it is
// selected and passes the filter, which choose its colours.
#pragma once

#include "qel_CColor.h"
#include "qel_CRect.h"

#include <cstdint>
#include <memory>

class qel_CGraphicsContext;
class qel_CPoint;
class qel_CShape;

// A value record, copied freely; copies share the shape (the last copy to go deletes it).
// The bounds are the shape's grown by 2 on every side, the area a redraw covers. Main
// thread.
class vl_CCaseAppearance {
public:
    // The grey of a case that does not pass the filter.
    static constexpr qel_CColor kFilteredOutColor = qel_CColor::From8Bit(160, 160, 164);

    // Case index -1, no shape, not selected, enabled.
    vl_CCaseAppearance() = default;
    vl_CCaseAppearance(int32_t caseIndex, std::shared_ptr<qel_CShape> shape);
    virtual ~vl_CCaseAppearance() = default;
    vl_CCaseAppearance(const vl_CCaseAppearance&) = default;
    vl_CCaseAppearance& operator=(const vl_CCaseAppearance&) = default;

    int32_t GetCaseIndex() const { return mCaseIndex; }
    void SetCaseIndex(int32_t caseIndex) { mCaseIndex = caseIndex; }
    bool IsSelected() const { return mSelected; }
    bool IsEnabled() const { return mEnabled; }
    // Takes the shape and colours it.
    void SetShape(std::shared_ptr<qel_CShape> shape);
    const std::shared_ptr<qel_CShape>& GetShape() const { return mShape; }

    // The shape's bounds grown by 2; the cleared rectangle without a shape.
    qel_CRect GetBounds() const;
    bool IntersectsRect(const qel_CRect& rect) const;
    bool HitTest(qel_CGraphicsContext& context, const qel_CPoint& point) const;
    // The shape hit (a member of the case's shape list); null when none.
    virtual const qel_CShape* FindHitShape(qel_CGraphicsContext& context, const qel_CPoint& point) const;

    // Both recolour the shape, whether or not the flag changed: selected, the scheme's
    // contrast colour; else enabled, its black; else grey (160, 160, 164).
    void SetSelected(bool selected);
    void SetEnabled(bool enabled);
    // The colour the shape has now.
    qel_CColor GetColor() const;

    // The highlight (when selected and not printing), then the shape.
    void Draw(qel_CGraphicsContext& context) const;
    // Fills the grown bounds with the scheme's highlight colour.
    void DrawHighlight(qel_CGraphicsContext& context) const;

private:
    void Recolor();

    int32_t mCaseIndex = -1;
    std::shared_ptr<qel_CShape> mShape;
    bool mSelected = false;
    bool mEnabled = true;
};
