/*
 * Adds a text label and an optional helper object to the icon button. The label's size counts in
 * GetIconSize, so the setters that touch the label work out the preferred size again before they
 * repaint. Clicks and label drawing go to the helper first and fall back to the button's own
 * behaviour when it is absent or declines.
 */
#include "qel_CToolbarButtonView.h"

#include "qel_CGraphicsContext.h"
#include "qel_CStdFonts.h"
#include "qel_CTextAlignment.h"
#include "qel_CViewContext.h"

#include <algorithm>

qel_CToolbarButtonView::qel_CToolbarButtonView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                               int32_t offIconId, int32_t onIconId, int32_t sizeClass, bool toggles,
                                               uint8_t tag)
    : qel_CIconButtonView(superView, frame, viewId, offIconId, onIconId, sizeClass, toggles, -1),
      mLabelFont(GetStandardFonts().GetProportionalStyle()),
      mTag(tag)
{
}

qel_CToolbarButtonView::~qel_CToolbarButtonView() = default;

void qel_CToolbarButtonView::SetShowLabel(bool showLabel)
{
    mShowLabel = showLabel;
    UpdatePreferredSize();
    Invalidate();
}

void qel_CToolbarButtonView::SetLabel(const qel_CString& label)
{
    mLabel = label;
    UpdatePreferredSize();
    Invalidate();
}

void qel_CToolbarButtonView::SetLabelFont(const qel_CTextStyle& font)
{
    mLabelFont = font;
    UpdatePreferredSize();
    Invalidate();
}

void qel_CToolbarButtonView::SetDelegate(std::unique_ptr<qel_CToolCreatorHelper> delegate) noexcept
{
    if (delegate.get() == mDelegate.get()) {
        // Handed back what it holds already: keep it, and do not let the caller's
        // pointer delete it.
        (void)delegate.release();
        return;
    }
    mDelegate = std::move(delegate);
}

qel_CPoint qel_CToolbarButtonView::MeasureLabel() const
{
    return qel_CGraphicsContext::MeasureStringOffscreen(mLabel, mLabelFont);
}

// Makes room for the label below the icon: a 32 by 32 icon with a 40 by 13 label gives 41 by 45. A
// label narrower than the icon adds only height.
qel_CPoint qel_CToolbarButtonView::GetIconSize()
{
    qel_CPoint size = qel_CIconButtonView::GetIconSize();
    if (HasVisibleLabel()) {
        const qel_CPoint label = MeasureLabel();
        size.x = std::max(size.x, label.x + 1.0);
        size.y += label.y;
    }
    return size;
}

qel_CRect qel_CToolbarButtonView::GetLabelRect() const
{
    if (!HasVisibleLabel()) {
        return qel_CRect();
    }
    // Draw uses the same anchor, the middle of the icon's bottom edge, so the two must change
    // together.
    const qel_CRect icon = GetIconRect();
    const qel_CPoint label = MeasureLabel();
    const double centre = (icon.left + icon.right) / 2.0;
    return qel_CRect(centre - label.x / 2.0, icon.bottom, centre + label.x / 2.0, icon.bottom + label.y);
}

bool qel_CToolbarButtonView::HandleMouseDown(const qel_CMouseEvent& event)
{
    if (mDelegate && mDelegate->HandleMouseDown(event)) {
        return true;
    }
    // The helper has been asked by now, so it also gets clicks on a button that is disabled or
    // already on.
    if (!IsButtonEnabled() || GetValue()) {
        return true;
    }
    // Set before the notification, so a listener that reads the value finds the button on.
    SetValue(true);
    NotifyViewChanged();
    return true;
}

void qel_CToolbarButtonView::Draw(qel_CCanvas& canvas)
{
    qel_CIconButtonView::Draw(canvas);
    qel_CViewContext context(canvas, *this);
    // The helper is asked even when the label is hidden or empty.
    if (mDelegate && mDelegate->DrawLabel(context, mLabelFont, mLabel)) {
        return;
    }
    if (!HasVisibleLabel()) {
        return;
    }
    const qel_CRect icon = GetIconRect();
    context.DrawString(mLabel, qel_CPoint((icon.left + icon.right) / 2.0, icon.bottom), mLabelFont,
                       qel_CTextAlignment(kAlignCenter, kAlignTop));
}

const qel_CCursor* qel_CToolbarButtonView::GetCursor(const qel_CPoint&)
{
    return mDelegate ? mDelegate->GetCursor() : nullptr;
}
