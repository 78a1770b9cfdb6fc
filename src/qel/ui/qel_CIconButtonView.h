// qel_CIconButtonView: a button that shows one of its icons.
#pragma once

#include "qel_CButtonView.h"
#include "qel_CIcon.h"

#include <cstdint>

// Shows its off icon, its on icon while the value is on, and its disabled icon (when it
// has one) while its own enabled flag is clear. The icons are loaded by resource id from
// the application's icons (qel_CIcon, which throws qel_XPlatformError -192 for a missing
// icon). Its preferred size is GetIconSize. Main thread only.
class qel_CIconButtonView : public qel_CButtonView {
public:
    // disabledIconId -1: no disabled icon.
    qel_CIconButtonView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, int32_t offIconId,
                        int32_t onIconId, int32_t sizeClass, bool toggles, int32_t disabledIconId);

    // Nothing when both ids are the current ones; otherwise both icons are loaded again in
    // the size class, the preferred size is set again and the view invalidated. The
    // disabled icon stays.
    void SetIcons(int32_t offIconId, int32_t onIconId);
    void UpdatePreferredSize();
    // Where Draw puts the icon: its top-left at the bounds' top-left, or centred across
    // the bounds when the icon is not wider than them.
    qel_CRect GetIconRect() const;
    int32_t GetSizeClass() const { return mSizeClass; }
    const qel_CIcon& GetOffIcon() const { return mOffIcon; }
    const qel_CIcon& GetOnIcon() const { return mOnIcon; }

    void Draw(qel_CCanvas& canvas) override;
    // The larger width and the larger height of the icons.
    virtual qel_CPoint GetIconSize();

protected:
    // The icon Draw shows now.
    const qel_CIcon& GetShownIcon() const;

private:
    int32_t mSizeClass;
    int32_t mOffIconId;
    int32_t mOnIconId;
    qel_CIcon mOffIcon;
    qel_CIcon mOnIcon;
    qel_CIcon mDisabledIcon;
};
