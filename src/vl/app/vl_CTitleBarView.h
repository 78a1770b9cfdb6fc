// vl_CTitleBarView: the strip along the top of an engine component's frame, with the name
// of the component's data source at its left; vl_CTitleBarButtonView adds a push button
// at its right, vl_CTitleBarPopupView a popup menu.
#pragma once

#include "qel_CView.h"
#include "qel_MNotifier.h"

class qel_CPopupMenuView;
class qel_CPushButtonView;
class qel_CString;
class vl_CComponent;
class vl_CDataSourceView;

// Fills its bounds (one unit shorter at the bottom with the bottom inset) with the colour
// scheme's panel face colour. Its data-source view (a subview, owned by the view tree)
// shows the holder's source in the left third at first, auto-sized, white, its text at
// the bottom, and always has the bar's height (one unit less with the inset) while its
// width follows its text; the bar redraws when that view announces 'DVch'. Binding: left, right and top follow, height fixed.
// The holder is not owned. Main thread only.
class vl_CTitleBarView : public qel_CSuperView, public qel_MReceiver {
public:
    static constexpr qel_FourCC kDataSourceViewID = qel_FourChar("dsrc");

    vl_CTitleBarView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, vl_CComponent* holder);
    ~vl_CTitleBarView() override;

    // The line height of the standard text style plus 12.
    static double GetStdHeight();

    vl_CDataSourceView* GetDataSourceView() const { return mDataSourceView; }
    // Whether a data-source view is made; before CreateSubviews only.
    void SetHasDataSourceView(bool has) { mHasDataSourceView = has; }
    void SetInsetBottom(bool inset);
    bool GetInsetBottom() const { return mInsetBottom; }
    vl_CComponent* GetHolder() const { return mHolder; }

    void Draw(qel_CCanvas& canvas) override;
    void SetSize(const qel_CPoint& size) override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void CreateSubviews() override;
    void ReceiveNotification(qel_CNotification& notification) override;

protected:
    // The bar's height less the bottom inset.
    double GetInnerHeight() const;
    // The height the data-source view keeps: the inner height here.
    virtual double GetSourceViewHeight() const { return GetInnerHeight(); }
    // The data-source view fits its width to its text; its height is always the bar's.
    void KeepSourceViewHeight();

private:
    vl_CDataSourceView* mDataSourceView = nullptr;
    bool mHasDataSourceView = true;
    bool mInsetBottom = false;
    vl_CComponent* mHolder;
};

// A title bar with a push button at its right end (the collection frame's action), 1
// inside the right edge and 1 below the top, at its preferred size; hidden while its
// title is empty. Where the bar is too narrow for the source's name and the button side
// by side, the button sits in a second row of the button bar's height at the bottom of
// the bar (the holder makes the bar that tall; see HoldsButtonBesideName), the name in
// the row above, so that neither covers the other; it starts 1 inside the left edge when
// the bar is narrower than the button. The button's 'VwCh' goes to the receiver given
// (the frame; not owned).
class vl_CTitleBarButtonView : public vl_CTitleBarView {
public:
    static constexpr qel_FourCC kButtonID = qel_FourChar("tbbt");

    vl_CTitleBarButtonView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                           vl_CComponent* holder, qel_MReceiver* buttonReceiver);
    ~vl_CTitleBarButtonView() override;

    // The push button's standard height plus 2.
    static double GetButtonBarHeight();

    // Shows the button with the title, or hides it for an empty title; lays it out.
    void SetButtonTitle(const qel_CString& title);
    qel_CPushButtonView* GetButton() const { return mButton; }
    // Whether the name, at its preferred width, and the shown button fit side by side in
    // the bar's width (true while the button is hidden): the bar needs one row then, else
    // a second row for the button.
    bool HoldsButtonBesideName() const;

    void SizeChanged(const qel_CPoint& oldSize) override;
    void CreateSubviews() override;
    void ReceiveNotification(qel_CNotification& notification) override;

protected:
    // The bar's height, less the button's row while the button has a row of its own.
    double GetSourceViewHeight() const override;

private:
    void LayoutButton();

    qel_CPushButtonView* mButton = nullptr;
    qel_MReceiver* mButtonReceiver;
};

// A title bar with a popup menu at its right end (graph and test frames): at its
// preferred width and the popup height, right and bottom aligned inside the bar less 2
// (top aligned on an axis where the bar is not larger), laid out again whenever the
// popup's text changes ('PMtc').
class vl_CTitleBarPopupView : public vl_CTitleBarView {
public:
    static constexpr qel_FourCC kPopupID = qel_FourChar("tbpp");

    vl_CTitleBarPopupView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, vl_CComponent* holder,
                          int16_t menuId);
    ~vl_CTitleBarPopupView() override;

    qel_CPopupMenuView* GetPopup() const { return mPopup; }

    void SizeChanged(const qel_CPoint& oldSize) override;
    void CreateSubviews() override;
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    void LayoutPopup();

    qel_CPopupMenuView* mPopup = nullptr;
    int16_t mMenuID;
};
