/*
 * Paints selectable, bordered, picture and pop-up views, and answers clicks on them. The setters
 * for selection and current text ask for a redraw only on a real change. Drawing runs in local
 * coordinates from the bottom layer up: fill, then border or content, then the selection frame. A
 * pop-up choice, made by mouse or by a caller, ends in SetCurrentText, which marks the item,
 * stores the text and tells the receivers.
 */
#include "qel_CSpecialViews.h"

#include "qel_CCanvas.h"
#include "qel_CDrawingStateSaver.h"
#include "qel_CGraphicsPort.h"
#include "qel_CHostWindow.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CPen.h"
#include "qel_CPicture.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_CTextAlignment.h"
#include "qel_CViewContext.h"
#include "qel_UStringLists.h"

#include <algorithm>
#include <cmath>

namespace {

const qel_CColor kWhite = qel_CColor::From8Bit(255, 255, 255);

qel_CPenColors Pen(const qel_CColor& foreground, const qel_CColor& background = kWhite, int32_t mode = kTransferCopy)
{
    qel_CPenColors pen;
    InitPenColors(pen, foreground, background, mode);
    return pen;
}

// The pop-up view's text style: the standard proportional font, plain, 11 points.
qel_CTextStyle PopupTextStyle()
{
    // GetPreferredSize and Draw both take the style from here, so the width measured is the width
    // drawn.
    qel_CTextStyle style = GetStandardFonts().GetProportionalStyle();
    style.SetFace(0);
    style.SetSize(11.0);
    return style;
}

} // namespace

// qel_CSelectableView

void qel_CSelectableView::SetSelected(bool selected)
{
    if (selected == mSelected)
        return;
    mSelected = selected;
    Invalidate();
}

bool qel_CSelectableView::HandleMouseDown(const qel_CMouseEvent&)
{
    Notify(kNotifySelectableMouseDown);
    return false;
}

void qel_CSelectableView::Draw(qel_CCanvas& canvas)
{
    DrawSelection(canvas);
}

// A Draw that fills the view must call this afterwards, or the fill would cover the frame. In a
// 100 by 20 view the frame rectangle is (1, 1, 99, 19).
void qel_CSelectableView::DrawSelection(qel_CCanvas& canvas)
{
    if (!mSelected || !IsVisibleInHierarchy())
        return;
    qel_CViewContext context(canvas, *this);
    qel_CRect r = GetLocalBounds();
    r.Inset(1, 1, 1, 1);
    context.DrawRect(r, kDrawFrame, Pen(qel_CColor::From8Bit(160, 160, 164)));
}

// qel_CBorderedView

void qel_CBorderedView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CPoint size = GetSize();
    const qel_CRect r(0, 0, size.x, size.y);
    const double w = mBorderWidth;
    context.DrawRect(r, kDrawFill, Pen(mFill));
    if (w == 1.0) {
        context.DrawRect(r, kDrawFrame, Pen(mTopLeft));
    } else if (w > 1.0) {
        qel_CPen outline;
        outline.width = std::trunc(w);
        // Left and top sit 1 unit in, right and bottom the whole width in. For a 100 by 50 view
        // and width 3, the outline joins (1, 1), (97, 1), (97, 47) and (1, 47) with a 3-unit pen,
        // the bevel (2, 2), (96, 2), (96, 46) and (2, 46) with a 2-unit pen.
        const qel_CPoint a(r.left + 1, r.top + 1);
        const qel_CPoint b(r.right - w, r.top + 1);
        const qel_CPoint c(r.right - w, r.bottom - w);
        const qel_CPoint d(r.left + 1, r.bottom - w);
        const qel_CPenColors fill = Pen(mFill);
        context.DrawLine(a, b, 1, fill, outline);
        context.DrawLine(b, c, 1, fill, outline);
        context.DrawLine(c, d, 1, fill, outline);
        context.DrawLine(d, a, 1, fill, outline);
        qel_CPen bevel;
        bevel.width = std::trunc(w - 1.0);
        const qel_CPoint ia(a.x + 1, a.y + 1);
        const qel_CPoint ib(b.x - 1, b.y + 1);
        const qel_CPoint ic(c.x - 1, c.y - 1);
        const qel_CPoint id(d.x + 1, d.y - 1);
        const qel_CPenColors topLeft = Pen(mTopLeft);
        const qel_CPenColors bottomRight = Pen(mBottomRight);
        context.DrawLine(ia, ib, 1, topLeft, bevel);
        context.DrawLine(id, ia, 1, topLeft, bevel);
        // Drawn after the top-left pair, so this colour lies on top where the lines meet at ib and
        // id.
        context.DrawLine(ib, ic, 1, bottomRight, bevel);
        context.DrawLine(ic, id, 1, bottomRight, bevel);
    }
    DrawSelection(canvas);
}

// qel_CPictureView

void qel_CPictureView::SetPicture(const qel_CPicture* picture)
{
    mPicture = picture;
    mImage = nullptr;
}

void qel_CPictureView::SetImage(const qel_COffscreenBitmap* image)
{
    mImage = image;
    mPicture = nullptr;
}

void qel_CPictureView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CRect r = GetLocalBounds();
    const bool picture = mPicture != nullptr && mPicture->HasPicture();
    qel_CPoint imageSize;
    if (mImage != nullptr) {
        const qel_CRect rect = mImage->GetRect();
        imageSize = qel_CPoint(rect.GetWidth(), rect.GetHeight());
    }
    const bool image = !picture && mImage != nullptr && imageSize.x > 0 && imageSize.y > 0;
    // Only an image can spare the background fill: 200 by 100 covers a 150 by 80 view, while 200
    // by 50 leaves 30 units of height bare. A picture gets the fill even when stretched, as it
    // need not paint its whole frame.
    const bool covered = image && (mScaleToFit || (imageSize.x >= r.GetWidth() && imageSize.y >= r.GetHeight()));
    if (!covered)
        context.DrawRect(r, kDrawFill, Pen(mBackground));
    if (picture) {
        qel_CRect target = r;
        if (!mScaleToFit) {
            target = mPicture->GetFrame();
            target.CenterOn(r);
        }
        context.DrawPicture(*mPicture, target);
    } else if (image) {
        qel_CRect target = r;
        if (!mScaleToFit) {
            target = qel_CRect(0, 0, imageSize.x, imageSize.y);
            target.CenterOn(r);
        }
        const qel_CGraphicsPort& source = mImage->GetPort();
        // CopyBits works on the port itself, so the target is first mapped out of local
        // coordinates, which DrawPicture takes as they are. A target that differs in size from the
        // source scales the image.
        context.GetPort()->CopyBits(source, source.GetBounds(), context.MapRect(target).ToMacRect(), kTransferCopy);
    }
}

// qel_CPopupMenuView

qel_CPopupMenuView::qel_CPopupMenuView(qel_CSuperView* superView, const qel_CRect& frame, int16_t menuId,
                                       const qel_CString& text, qel_FourCC viewId)
    : qel_CView(superView, frame, viewId), mMenu(menuId, qel_CString())
{
    mMenu.SetMarkChosen(true);
    mMenu.SetSingleMark(true);
    SetCurrentText(text);
}

void qel_CPopupMenuView::AppendItemsFromStringList(int16_t listId, int32_t first, int32_t last, int32_t firstCommand)
{
    // With first 2, last 4 and firstCommand 100, strings 2, 3 and 4 get commands 100, 101 and 102.
    for (int32_t i = first; i <= last && i >= first; ++i)
        mMenu.AppendItem(qel_CStringListItem(listId, i).GetString(), firstCommand + (i - first));
}

void qel_CPopupMenuView::SetCurrentText(const qel_CString& text)
{
    // Marking comes before the comparison, so passing the current text again still checks an item
    // appended since. A text that matches no item leaves the marks alone but is stored and shown.
    int32_t index = -1;
    if (mMenu.FindItemByText(text, index))
        mMenu.SetItemMark(index, true);
    if (text == mCurrentText)
        return;
    mCurrentText = text;
    Invalidate();
    Notify(kNotifyPopupTextChanged);
}

qel_CPoint qel_CPopupMenuView::GetPreferredSize() const
{
    qel_CGraphicsContext context(qel_CTemporaryCanvas::GetShared(), qel_CPoint(0, 0));
    const qel_CTextStyle style = PopupTextStyle();
    // The current text counts even when all items are measured, as it need not be one of them. A
    // widest text of 60 gives 88 by 18; the insets of 5 and 19 in Draw then leave it 64.
    double width = context.MeasureString(mCurrentText, style).x;
    if (mMeasureAll) {
        for (int32_t i = 0; i < mMenu.CountItems(); ++i) {
            qel_CString text;
            mMenu.GetItemText(i, text);
            width = std::max(width, context.MeasureString(text, style).x);
        }
    }
    return qel_CPoint(width + 28.0, GetPopupHeight());
}

bool qel_CPopupMenuView::HandleMouseDown(const qel_CMouseEvent& event)
{
    qel_CHostWindow* window = GetPlatformWindow();
    qel_CPoint anchor = GetLocationInCanvas();
    anchor.y += GetSize().y;
    const qel_CPoint global = window != nullptr ? window->LocalToGlobal(anchor) : event.GetGlobalWhere();
    const int32_t command = TrackPopupMenuAndPost(mMenu, window, global);
    int32_t index = -1;
    // Command 0 counts as no choice and keeps the text. The item is found again by its command, so
    // items need distinct commands for the right text to appear.
    if (command != 0 && mMenu.FindCommand(command, index)) {
        qel_CString text;
        mMenu.GetItemText(index, text);
        SetCurrentText(text);
    }
    return true;
}

void qel_CPopupMenuView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CRect r = GetLocalBounds();
    const qel_CColor face = GetColorScheme().GetFaceColor();
    // The button: a face-coloured box with a frame, and the arrow in the right end.
    context.DrawRect(r, kDrawFill, Pen(face));
    context.DrawRect(r, kDrawFrame, Pen(qel_CColor::From8Bit(4, 4, 4)));
    // The 19 must match the right inset of the text below, which is centred in the room left of
    // this divider. At 88 by 18 the divider is at x 69 and the triangle is placed at (74, 7).
    const double arrowLeft = r.right - 19.0;
    context.DrawLine(qel_CPoint(arrowLeft, r.top + 1), qel_CPoint(arrowLeft, r.bottom - 1), 1,
                     Pen(qel_CColor::From8Bit(128, 128, 128)));
    context.DrawDownTriangle(arrowLeft + 5.0, r.top + (r.GetHeight() - 4.0) / 2.0, 9.0);
    qel_CRect text = r;
    text.Inset(5, 0, 19, 0);
    context.DrawString(mCurrentText, text.GetCenter(), PopupTextStyle(), qel_CTextAlignment(2, 48), 1,
                       Pen(qel_CColor::From8Bit(4, 4, 4), face, kTransferOr));
}
