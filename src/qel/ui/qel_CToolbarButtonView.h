// qel_CToolbarButtonView: the icon button of the document's tool shelf, with an optional
// label under its icon and a creator object that may take its clicks over.
#pragma once

#include "qel_CIconButtonView.h"
#include "qel_CString.h"
#include "qel_CTextStyle.h"

#include <cstdint>
#include <memory>

class qel_CCursor;
class qel_CGraphicsContext;

// Takes over a toolbar button's clicks, label drawing and cursor (the meter creator does).
// Owned by its button.
class qel_CToolCreatorHelper {
public:
    virtual ~qel_CToolCreatorHelper() = default;
    // Whether it took the click.
    virtual bool HandleMouseDown(const qel_CMouseEvent& event) = 0;
    // Whether it drew the label itself.
    virtual bool DrawLabel(qel_CGraphicsContext& context, const qel_CTextStyle& font, const qel_CString& label) = 0;
    // The cursor over the button; null for none.
    virtual const qel_CCursor* GetCursor() = 0;
};

// Acts on the mouse-down without tracking: an enabled button that is off turns on and
// announces a plain 'VwCh'; it stays on until its owner turns it off. A click on a button
// that is on or disabled is swallowed. The label (hidden and empty at first, in the 11-point
// standard interface font) hangs centred under the icon. No disabled icon. Owned by its
// super view. Main thread only.
class qel_CToolbarButtonView : public qel_CIconButtonView {
public:
    // tag: a byte kept for the owner (the tool shelf passes 1).
    qel_CToolbarButtonView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, int32_t offIconId,
                           int32_t onIconId, int32_t sizeClass, bool toggles, uint8_t tag);
    ~qel_CToolbarButtonView() override;

    // Each stores, sets the preferred size again and invalidates.
    void SetShowLabel(bool showLabel);
    void SetLabel(const qel_CString& label);
    void SetLabelFont(const qel_CTextStyle& font);
    // Takes the helper over (the previous one is deleted unless it is the same object).
    void SetDelegate(std::unique_ptr<qel_CToolCreatorHelper> delegate) noexcept;

    bool GetShowLabel() const { return mShowLabel; }
    const qel_CString& GetLabel() const { return mLabel; }
    const qel_CTextStyle& GetLabelFont() const { return mLabelFont; }
    uint8_t GetTag() const { return mTag; }
    qel_CToolCreatorHelper* GetDelegate() const { return mDelegate.get(); }
    // Centred under the icon rectangle, the label's size; all 0 when the label is hidden
    // or empty.
    qel_CRect GetLabelRect() const;

    // Always handled: the delegate first, then the turn-on described above.
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    // The icon, then the label unless the delegate drew it or it is hidden.
    void Draw(qel_CCanvas& canvas) override;
    // The delegate's cursor; none without a delegate.
    const qel_CCursor* GetCursor(const qel_CPoint& point) override;
    // The icon's size; with a shown, non-empty label at least its width + 1 wide and its
    // height taller.
    qel_CPoint GetIconSize() override;

private:
    bool HasVisibleLabel() const { return mShowLabel && !mLabel.empty(); }
    qel_CPoint MeasureLabel() const;

    qel_CString mLabel;
    qel_CTextStyle mLabelFont;
    uint8_t mTag;
    bool mShowLabel = false;
    std::unique_ptr<qel_CToolCreatorHelper> mDelegate;
};
