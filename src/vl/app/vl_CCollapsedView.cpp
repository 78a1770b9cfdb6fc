/*
 * Shows a collapsed frame as an icon with the name of its data source below it. CreateSubviews
 * builds the two subviews and starts listening to the source view. From then on a change of its
 * text leads through ReceiveNotification to Refit, which adjusts the frame and lays the subviews
 * out again. LayoutSubviews is the common last step of creation, resizing and refitting.
 */
#include "vl_CCollapsedView.h"

#include "bdl_CComponentFrame.h"
#include "bdl_CContainerInterface.h"
#include "qel_CGraphicsContext.h"
#include "qel_CPen.h"
#include "qel_CViewContext.h"
#include "vl_CDataSourceView.h"
#include "vl_CThingAppearanceView.h"

#include <algorithm>

vl_CCollapsedView::vl_CCollapsedView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                     int32_t appearanceKind, vl_CComponent* holder)
    : qel_CCollapsedView(superView, frame, viewId), mAppearanceKind(appearanceKind), mHolder(holder)
{
}

vl_CCollapsedView::~vl_CCollapsedView() = default;

qel_CPoint vl_CCollapsedView::GetPreferredSize() const
{
    // Until the subviews exist the text counts as 0 by 0, which gives 34 by 34. A text of 50 by 12
    // gives 50 by 46.
    const qel_CPoint text = mDataSource != nullptr ? mDataSource->GetPreferredSize() : qel_CPoint(0, 0);
    return qel_CPoint(std::max(kIconArea, text.x), kIconArea + text.y);
}

void vl_CCollapsedView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CColor white = qel_CColor::From8Bit(255, 255, 255);
    qel_CPenColors fill;
    InitPenColors(fill, white, white, kTransferCopy);
    context.DrawRect(GetLocalBounds(), kDrawFill, fill);
}

void vl_CCollapsedView::CreateSubviews()
{
    qel_CCollapsedView::CreateSubviews();
    // A repeated call must not build a second pair of subviews or listen twice.
    if (mAppearance != nullptr)
        return;
    mAppearance = new vl_CThingAppearanceView(this, qel_CRect(0, 0, kIconArea, kIconArea), mAppearanceKind,
                                              qel_FourChar("thga"));
    mAppearance->SetBinding(kBindLeft | kBindRight | kBindTop | kBindBottom);
    const double width = GetSize().x;
    // The height of 12 is provisional; LayoutSubviews replaces it with the text's preferred
    // height.
    mDataSource = new vl_CDataSourceView(this, qel_CRect(0, kIconArea, width, kIconArea + 12), qel_FourChar("dsrc"),
                                         mHolder, true, 0, qel_CColor::From8Bit(255, 255, 255));
    mDataSource->SetBinding(kBindLeft | kBindRight | kBindBottom | kBindFixedHeight);
    mDataSource->SetAlignment(qel_CTextAlignment(kAlignCenter, kAlignMiddle));
    LayoutSubviews();
    ListenTo(mDataSource, vl_CDataSourceView::kChanged);
}

void vl_CCollapsedView::SetSize(const qel_CPoint& size)
{
    // The data-source view fits its width to its text when its super view changes size;
    // here it spans the full width again.
    qel_CCollapsedView::SetSize(size);
    LayoutSubviews();
}

void vl_CCollapsedView::LayoutSubviews()
{
    // SetSize can arrive before CreateSubviews has run, when there is nothing to place.
    if (mDataSource == nullptr || mAppearance == nullptr)
        return;
    const qel_CPoint size = GetSize();
    const double textHeight = mDataSource->GetPreferredSize().y;
    mDataSource->SetFrame(qel_CRect(0, size.y - textHeight, size.x, size.y));
    // In a view 46 high with text 12 high, the icon gets 0 to 34 and the text 34 to 46. The lower
    // limit of 0 keeps the icon's height from going negative when the view is shorter than the
    // text.
    mAppearance->SetFrame(qel_CRect(0, 0, size.x, std::max(0.0, size.y - textHeight)));
}

void vl_CCollapsedView::Refit()
{
    auto* frame = dynamic_cast<bdl_CComponentFrame*>(GetFrameView());
    if (IsVisibleInHierarchy() && frame != nullptr) {
        qel_CPoint preferred = GetPreferredSize();
        const qel_CPoint current = frame->GetSize();
        if (preferred.x != current.x || preferred.y != current.y) {
            // The container gets the first say in resizing its frame; without one the frame is
            // sized directly.
            if (bdl_CContainerInterface* interface = bdl_CContainerInterface::Get())
                interface->ResizeFrame(frame, preferred);
            else
                frame->SetSize(preferred);
            // Uses the size the frame ended up with, which may differ from the one asked for.
            SetSize(frame->GetSize());
        }
    }
    // Also needed when no resize took place, because the text height may have changed while the
    // view was hidden.
    LayoutSubviews();
}

void vl_CCollapsedView::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == vl_CDataSourceView::kChanged)
        Refit();
}
