// Titled buttons: the titled button base, the check box and the radio button.
#pragma once

#include "qel_CButtonView.h"
#include "qel_CString.h"

class qel_CGraphicsContext;
class qel_CTextAlignment;
class qel_CTextStyle;

// A button with a title of one or more lines (carriage returns separate them), measured
// and drawn in the 11-point standard interface font. Its preferred size is its title's
// size. The concrete buttons draw. Main thread only.
class qel_CTextButtonView : public qel_CButtonView {
public:
    qel_CTextButtonView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                        const qel_CString& title, bool toggles);
    // The title is item index of the string list (LoadIndexedString,
    // which throws for a missing item).
    qel_CTextButtonView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, int16_t listId,
                        int32_t index, bool toggles);

    const qel_CString& GetTitle() const { return mTitle; }
    // Assigns and invalidates, also when the title is the same.
    void SetTitle(const qel_CString& title);
    // The item (index taken as 16 bits) of the string list, then as SetTitle.
    void SetTitleFromResource(int16_t listId, int32_t index);
    double GetTitleWidth() const { return GetTitleSize().x; }

    qel_CPoint GetPreferredSize() const override;
    // The title measured as text of several lines in the title font.
    virtual qel_CPoint GetTitleSize() const;
    virtual const qel_CTextStyle& GetTitleFont() const;
    // Black text while the button's event handler is enabled, grey (128, 128, 128) when it
    // is disabled.
    virtual void DrawTitle(qel_CGraphicsContext& context, const qel_CPoint& anchor, const qel_CTextAlignment& alignment);

private:
    qel_CString mTitle;
};

// A toggling titled button drawn as a box, crossed when on, with its title to the right.
class qel_CCheckBoxView : public qel_CTextButtonView {
public:
    qel_CCheckBoxView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, const qel_CString& title);
    qel_CCheckBoxView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, int16_t listId,
                      int32_t index);

    void Draw(qel_CCanvas& canvas) override;
    // The title's size with 19 more in width and at least 14 in height.
    qel_CPoint GetTitleSize() const override;
};

// A titled button drawn as a round mark, filled when on, with its title to the right. A
// click turns it on; clicking it when it is on leaves it on. In a radio cluster the click
// ends with the button showing the cluster's selection, which a listener of the cluster
// may have put back.
class qel_CRadioButtonView : public qel_CTextButtonView {
public:
    qel_CRadioButtonView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                         const qel_CString& title);

    void Draw(qel_CCanvas& canvas) override;
    void FinishClick() override;
    // A qel_CRadioButtonTracker.
    std::unique_ptr<qel_CTracker> CreateTracker() override;
    // The pressed look while the mouse is held inside the button: the mark is filled in the
    // face colour. Setting a different state redraws the button at once.
    void SetHighlighted(bool highlighted);
    bool IsHighlighted() const { return mHighlighted; }
    // As the check box's: room for the mark and its gap.
    qel_CPoint GetTitleSize() const override;
    // (0, 0, 14, 14) and (19, 0, right, bottom) of the local bounds, in the coordinates of
    // the super view's frame.
    qel_CRect GetMarkRect() const;
    qel_CRect GetTitleRect() const;

private:
    bool mHighlighted = false;
};

// Follows a press on a radio button: highlighted while the mouse is inside it; a release
// inside turns the button on (never off: the radio cluster turns the others off) and counts
// as a click, also when the button was on already, so that choosing the current item again
// is still heard. A release outside changes nothing. Lives for one click.
class qel_CRadioButtonTracker : public qel_CInWindowTracker {
public:
    explicit qel_CRadioButtonTracker(qel_CRadioButtonView& button);

    qel_CPoint OnBegin(const qel_CPoint& start) override;
    qel_CPoint OnMove(const qel_CPoint& start, const qel_CPoint& last, const qel_CPoint& current) override;
    bool OnEnd(const qel_CPoint& start, const qel_CPoint& end) override;

private:
    qel_CRadioButtonView& mButton;
};
