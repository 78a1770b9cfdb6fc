/*
 * One of up to three icons is chosen from the button's enabled flag and value, then placed in the
 * bounds and plotted. Placing and plotting both ask GetShownIcon, so the rectangle fits the icon
 * that appears. The preferred size covers all the icons instead, so it stays the same when the
 * button changes state.
 */
#include "qel_CIconButtonView.h"

#include "qel_CViewContext.h"

#include <algorithm>

qel_CIconButtonView::qel_CIconButtonView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                         int32_t offIconId, int32_t onIconId, int32_t sizeClass, bool toggles,
                                         int32_t disabledIconId)
    : qel_CButtonView(superView, frame, viewId, toggles),
      mSizeClass(sizeClass),
      mOffIconId(offIconId),
      mOnIconId(onIconId),
      mOffIcon(offIconId, sizeClass, false),
      mOnIcon(onIconId, sizeClass, false)
{
    if (disabledIconId != -1) {
        mDisabledIcon = qel_CIcon(disabledIconId, sizeClass, false);
    }
    // GetIconSize is virtual, but during construction this class's version runs. A derived class
    // that overrides it has to call UpdatePreferredSize again itself.
    UpdatePreferredSize();
}

void qel_CIconButtonView::SetIcons(int32_t offIconId, int32_t onIconId)
{
    if (offIconId == mOffIconId && onIconId == mOnIconId) {
        return;
    }
    // Both load before either is kept, so that a missing icon changes nothing.
    qel_CIcon offIcon(offIconId, mSizeClass, false);
    qel_CIcon onIcon(onIconId, mSizeClass, false);
    mOffIcon = offIcon;
    mOnIcon = onIcon;
    mOffIconId = offIconId;
    mOnIconId = onIconId;
    UpdatePreferredSize();
    Invalidate();
}

void qel_CIconButtonView::UpdatePreferredSize()
{
    SetPreferredSize(GetIconSize());
}

qel_CPoint qel_CIconButtonView::GetIconSize()
{
    qel_CPoint size = mOffIcon.GetSizePoint();
    const auto widen = [&size](const qel_CIcon& icon) {
        const qel_CPoint other = icon.GetSizePoint();
        // Each axis is widened alone: 16 by 32 and 32 by 16 give 32 by 32.
        size = qel_CPoint(std::max(size.x, other.x), std::max(size.y, other.y));
    };
    widen(mOnIcon);
    if (mDisabledIcon.HasIcon()) {
        widen(mDisabledIcon);
    }
    return size;
}

const qel_CIcon& qel_CIconButtonView::GetShownIcon() const
{
    // Disabled wins over the value; without a disabled icon the on or off icon is shown as usual.
    if (!IsButtonEnabled() && mDisabledIcon.HasIcon()) {
        return mDisabledIcon;
    }
    return GetValue() ? mOnIcon : mOffIcon;
}

qel_CRect qel_CIconButtonView::GetIconRect() const
{
    const qel_CIcon& icon = GetShownIcon();
    const double side = icon.GetPixelSize();
    const qel_CRect bounds = GetLocalBounds();
    qel_CPoint anchor = bounds.TopLeft();
    uint16_t code = 0x11;
    // With bounds from 0 to 40 and a side of 32, the anchor is 20 and the icon spans 4 to 36. A
    // side of 48 keeps the left edge, so only the right part sticks out.
    if (side <= bounds.GetWidth()) {
        anchor.x = (bounds.left + bounds.right) / 2.0;
        code = 0x14;
    }
    qel_CRect rect(0.0, 0.0, side, side);
    qel_CRect::Align(anchor, code, rect);
    return rect;
}

void qel_CIconButtonView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    PlotIconInRect(context, GetShownIcon(), GetIconRect(), kIconDrawNormal);
}
