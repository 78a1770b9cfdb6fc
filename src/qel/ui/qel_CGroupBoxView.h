// qel_CGroupBoxView: an etched frame around a set of controls, under a centred title.
#pragma once

#include "qel_CColor.h"
#include "qel_CString.h"
#include "qel_CView.h"

// The frame's top line runs through the middle of the title, which sits in a small tab
// that hides the line behind it. Fill and frame may each be switched off. Its controls are
// its subviews. Owned by its super view. Main thread only.
class qel_CGroupBoxView : public qel_CSuperView {
public:
    qel_CGroupBoxView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId);

    // Each stores the value and redraws.
    void SetTitle(const qel_CString& title);
    void SetFrameShown(bool shown);
    void SetFillShown(bool shown);
    void SetFillColor(const qel_CColor& colour);
    const qel_CString& GetTitle() const { return mTitle; }

    // The rectangle the etched frame runs around: the local bounds, its top moved down by
    // half the title's height when there is a title.
    qel_CRect GetFrameRect() const;
    // The title's tab (empty without a title).
    qel_CRect GetTitleRect() const;

    void Draw(qel_CCanvas& canvas) override;

private:
    qel_CString mTitle;
    bool mFrameShown = true;
    bool mFillShown = true;
    qel_CColor mFillColor;
};
