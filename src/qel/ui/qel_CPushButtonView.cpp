/*
 * Draws a push button as a stretched face image with a centred title. The constructors build a
 * normal and a pressed face from icons and put them in one static holder that all the buttons draw
 * from. Draw picks the face by the button's value, fits it to this button's bounds and lays the
 * title over it.
 */
#include "qel_CPushButtonView.h"

#include "qel_CGraphicsContext.h"
#include "qel_CIcon.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CTextAlignment.h"
#include "qel_CTextStyle.h"
#include "qel_CTripleImageShape.h"
#include "qel_CViewContext.h"
#include "qel_MImageSource.h"
#include "qel_StandardColors.h"
#include "qel_UTextLines.h"

#include <memory>

namespace {

struct SFaces {
    qel_CTripleImageShape normal;
    qel_CTripleImageShape pressed;
};

// The holder is made on first use and stays empty until MakeFaces has succeeded once.
std::unique_ptr<SFaces>& Faces()
{
    static std::unique_ptr<SFaces> faces;
    return faces;
}

// A face icon on black: the black around its rounded corners is what the caps' masks
// leave out, so the button's corners show what lies behind it.
class CFaceOnBlack : public qel_MImageSource {
public:
    explicit CFaceOnBlack(const qel_CIcon& icon) : mIcon(icon) {}
    qel_CPoint GetImageSize() const override { return mIcon.GetSizePoint(); }
    void DrawImage(qel_CGraphicsContext& context, const qel_CRect& rect) const override
    {
        // The black goes down first; drawn after the icon it would cover it.
        context.DrawRect(rect, 2, PlainPenColors);
        PlotIconInRect(context, mIcon, rect, kIconDrawNormal);
    }

private:
    // A copy, so the image source does not depend on the lifetime of the icon it was given.
    qel_CIcon mIcon;
};

void MakeFace(qel_CTripleImageShape& face, int32_t iconId)
{
    // The image rectangle starts at 0, 0 and has the icon's own size; Draw sets the stretched size
    // later.
    const qel_CIcon icon(iconId, kIconSizeStandard, false);
    const qel_CPoint size = icon.GetSizePoint();
    face.SetImage(qel_CRect(0.0, 0.0, size.x, size.y), CFaceOnBlack(icon), 4, 4, BlackColor);
}

} // namespace

void qel_CPushButtonView::MakeFaces()
{
    // Made aside and swapped in, so that a missing icon leaves the faces as they were.
    auto faces = std::make_unique<SFaces>();
    // Either call may throw, and the shared faces are replaced only after both have succeeded.
    MakeFace(faces->normal, kNormalFaceIcon);
    MakeFace(faces->pressed, kPressedFaceIcon);
    Faces() = std::move(faces);
}

qel_CPushButtonView::qel_CPushButtonView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                         const qel_CString& title)
    : qel_CTextButtonView(superView, frame, viewId, title, false)
{
    MakeFaces();
}

qel_CPushButtonView::qel_CPushButtonView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                         int16_t listId, int32_t index)
    : qel_CTextButtonView(superView, frame, viewId, listId, index, false)
{
    MakeFaces();
}

qel_CPoint qel_CPushButtonView::GetPreferredSize() const
{
    // A title 52 units wide gives a button of 60 by 20, which leaves 4 units on each side of the
    // centred title.
    return qel_CPoint(GetTitleSize().x + 8.0, GetStandardHeight());
}

const qel_CTextStyle& qel_CPushButtonView::GetTitleFont() const
{
    // Built on the first call and then shared by all push buttons; the reference handed out stays
    // valid because the style is static.
    static const qel_CTextStyle font = [] {
        qel_CTextStyle style = GetStandardFonts().GetProportionalStyle();
        style.SetFace(0);
        style.SetSize(11);
        return style;
    }();
    return font;
}

void qel_CPushButtonView::DrawTitle(qel_CGraphicsContext& context, const qel_CPoint& anchor,
                                    const qel_CTextAlignment& alignment)
{
    // Grey when either the handler or the button itself is disabled.
    const qel_CColor text = IsEnabled() && IsButtonEnabled() ? qel_CColor::From8Bit(4, 4, 4) : qel_CColor::From8Bit(96, 96, 96);
    qel_CPenColors pen;
    InitPenColors(pen, text, GetColorScheme().GetFaceColor(), kTransferOr);
    qel_UTextUtilities::DrawMultilineText(context, GetTitle(), anchor, GetTitleFont(), alignment, pen);
}

void qel_CPushButtonView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CRect bounds = GetLocalBounds();
    if (const std::unique_ptr<SFaces>& faces = Faces()) {
        qel_CTripleImageShape& face = GetValue() ? faces->pressed : faces->normal;
        // The shape is shared and may still have the bounds of another button drawn before, so
        // they are set on every draw.
        face.SetBounds(bounds);
        face.Draw(context);
    }
    // The title comes after the face, which would otherwise hide it. Bounds of 80 by 20 from the
    // origin put the anchor at 40, 10.
    DrawTitle(context, qel_CPoint((bounds.left + bounds.right) / 2.0, (bounds.top + bounds.bottom) / 2.0),
              qel_CTextAlignment(kAlignCenter, kAlignMiddle));
}
