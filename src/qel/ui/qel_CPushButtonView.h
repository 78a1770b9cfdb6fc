// qel_CPushButtonView: the framework's push button, drawn from a stretched face image with
// its title centred on it.
#pragma once

#include "qel_CTextButtonView.h"

// A titled button that springs back after a click: it shows the pressed face while the
// mouse holds it down inside, and a completed click broadcasts 'VwCh' (a
// qel_CButtonNotification) while it is still on. The faces are the application's icons
// 1793 (normal) and 1794 (pressed), stretched across the button with caps of 4 units; they
// are shared by all push buttons and made again by each constructor (which throws
// qel_XPlatformError -192 when an icon is missing). The title is in the 11-point
// application font, dark (4, 4, 4) when enabled and grey (96, 96, 96) when the button or
// its event handler is disabled. Owned by its super view. Main thread only.
class qel_CPushButtonView : public qel_CTextButtonView {
public:
    static constexpr int32_t kNormalFaceIcon = 1793;
    static constexpr int32_t kPressedFaceIcon = 1794;

    qel_CPushButtonView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                        const qel_CString& title);
    // The title is item index of the string list, which throws for a missing item.
    qel_CPushButtonView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, int16_t listId,
                        int32_t index);

    static double GetStandardHeight() { return 20.0; }

    // The title's width plus 8, and the standard height.
    qel_CPoint GetPreferredSize() const override;
    const qel_CTextStyle& GetTitleFont() const override;
    void DrawTitle(qel_CGraphicsContext& context, const qel_CPoint& anchor,
                   const qel_CTextAlignment& alignment) override;
    // The face of the value (pressed when on) over the local bounds, then the title centred.
    void Draw(qel_CCanvas& canvas) override;

private:
    static void MakeFaces();
};
