// Small views that other parts specialise: a view with a selected state, a bordered view,
// a view that shows a picture or an offscreen image, and a pop-up menu view.
#pragma once

#include "qel_CColor.h"
#include "qel_CMenu.h"
#include "qel_CString.h"
#include "qel_CView.h"
#include "qel_MNotifier.h"

#include <cstdint>

class qel_COffscreenBitmap;
class qel_CPicture;

// 'SVmd': a selectable view was clicked; 'PMtc': a pop-up menu view's current text
// changed. The view is the sender. (The notifier view is qel_CNotifierView.)
inline constexpr qel_FourCC kNotifySelectableMouseDown = qel_FourChar("SVmd");
inline constexpr qel_FourCC kNotifyPopupTextChanged = qel_FourChar("PMtc");

// A view with a selected state, shown as a grey frame just inside its bounds. A click
// tells its receivers ('SVmd') and goes on to the other handlers. Main thread only.
class qel_CSelectableView : public qel_CView, public qel_MNotifier {
public:
    qel_CSelectableView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId)
        : qel_CView(superView, frame, viewId)
    {
    }

    bool IsSelected() const { return mSelected; }
    // Invalidates the view when the state changes; nothing otherwise.
    void SetSelected(bool selected);
    // Sends 'SVmd' and answers false.
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    // DrawSelection.
    void Draw(qel_CCanvas& canvas) override;
    // While selected and visible: the local bounds inset by 1 framed in grey (160, 160,
    // 164).
    virtual void DrawSelection(qel_CCanvas& canvas);

private:
    bool mSelected = false;
};

// A selectable view filled with a colour inside a border: a plain frame in the top-left
// colour for a width of 1; for wider borders a fill-coloured outline the width's whole
// units wide and, one unit inside it, bevel lines one unit narrower, top and left in the
// top-left colour, right and bottom in the bottom-right colour. A width below 1 draws the
// fill only.
class qel_CBorderedView : public qel_CSelectableView {
public:
    qel_CBorderedView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, double borderWidth,
                      const qel_CColor& topLeft, const qel_CColor& bottomRight, const qel_CColor& fill)
        : qel_CSelectableView(superView, frame, viewId),
          mBorderWidth(borderWidth),
          mTopLeft(topLeft),
          mBottomRight(bottomRight),
          mFill(fill)
    {
    }

    double GetBorderWidth() const { return mBorderWidth; }
    void SetBorderWidth(double width) { mBorderWidth = width; }
    // What the view is filled with inside its border (the view's own ground).
    const qel_CColor& GetFillColor() const { return mFill; }
    void SetFillColor(const qel_CColor& fill) { mFill = fill; }
    void Draw(qel_CCanvas& canvas) override;

private:
    double mBorderWidth;
    qel_CColor mTopLeft;
    qel_CColor mBottomRight;
    qel_CColor mFill;
};

// Shows a picture or an offscreen image (neither owned; they must outlive their
// showing), centred at its own size or, with scale to fit, stretched over the view; the
// background colour (white at first) fills what the content leaves uncovered. Setting a
// picture clears the image and the other way round.
class qel_CPictureView : public qel_CView {
public:
    qel_CPictureView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId)
        : qel_CView(superView, frame, viewId)
    {
    }

    void SetPicture(const qel_CPicture* picture);
    void SetImage(const qel_COffscreenBitmap* image);
    void SetScaleToFit(bool scaleToFit) { mScaleToFit = scaleToFit; }
    void SetBackgroundColor(const qel_CColor& colour) { mBackground = colour; }
    const qel_CPicture* GetPicture() const { return mPicture; }
    const qel_COffscreenBitmap* GetImage() const { return mImage; }
    void Draw(qel_CCanvas& canvas) override;

private:
    const qel_CPicture* mPicture = nullptr;
    const qel_COffscreenBitmap* mImage = nullptr;
    qel_CColor mBackground = qel_CColor::From8Bit(255, 255, 255);
    bool mScaleToFit = false;
};

// A button that pops up a menu of choices under itself and shows the current choice. The
// menu (owned) checks the chosen item and keeps one check. Choosing an item posts its
// command to the window (TrackPopupMenuAndPost) and makes its text the current text,
// which tells the receivers ('PMtc') when it changes. The text is drawn in the standard
// proportional font at 11 points between a 5-unit left end and a 19-unit right end that
// holds the arrow. Main thread only.
class qel_CPopupMenuView : public qel_CView, public qel_MNotifier {
public:
    qel_CPopupMenuView(qel_CSuperView* superView, const qel_CRect& frame, int16_t menuId, const qel_CString& text,
                       qel_FourCC viewId);

    qel_CPopupMenu& GetMenu() { return mMenu; }
    int32_t CountItems() const { return mMenu.CountItems(); }
    int32_t AppendItem(const qel_CString& text, int32_t command) { return mMenu.AppendItem(text, command); }
    int32_t AppendSeparator() { return mMenu.AppendSeparator(); }
    void RemoveAllItems() { mMenu.RemoveAllItems(); }
    // Items first ... last (0-based) of the string list, with the commands firstCommand,
    // firstCommand + 1, ...; nothing when last is below first.
    void AppendItemsFromStringList(int16_t listId, int32_t first, int32_t last, int32_t firstCommand);
    void SetMeasureAllItems(bool measureAll) { mMeasureAll = measureAll; }
    static double GetPopupHeight() { return 18.0; }

    // Checks the item with exactly the text, if any; then, when the text differs from the
    // current one, stores it, invalidates the view and sends 'PMtc'.
    virtual void SetCurrentText(const qel_CString& text);
    virtual const qel_CString& GetCurrentText() const { return mCurrentText; }
    // The current text's width (or the widest item's, with measure all items) plus 28,
    // by 18.
    qel_CPoint GetPreferredSize() const override;
    // Pops the menu up at the view's bottom-left; true.
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    void Draw(qel_CCanvas& canvas) override;

private:
    qel_CPopupMenu mMenu;
    qel_CString mCurrentText;
    bool mMeasureAll = false;
};
