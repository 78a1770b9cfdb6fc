/*
 * Shows the table of an analysis-of-variance test inside a drawn frame. The constructor keeps the
 * test only when the cast succeeds, and the other methods treat a null test as an empty view.
 * CreateSubviews must run before there is a table view to resize, and from then on SizeChanged
 * alone places it.
 */
#include "vl_CAnovaTableView.h"

#include "qel_CCanvas.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableView.h"
#include "qel_CViewContext.h"
#include "vl_CAnova.h"

namespace {
constexpr double kFrameWidth = 2;
}  // namespace

vl_CAnovaTableView::vl_CAnovaTableView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                       vl_CStatTest* test)
    : qel_CSuperView(superView, frame, viewId), mTest(dynamic_cast<vl_CAnova*>(test))
{
}

void vl_CAnovaTableView::CreateSubviews()
{
    // A second call leaves the existing table view in place instead of adding another.
    if (mTest == nullptr || mTableView != nullptr)
        return;
    const qel_CPoint size = GetSize();
    mTableView = new qel_CTableView(
        this, qel_CRect(kFrameWidth, kFrameWidth, size.x - kFrameWidth, size.y - kFrameWidth), kTableViewID);
    mTableView->SetTable(&mTest->GetTable());
    mTableView->SetLayout(mTest->GetTable().GetLayout(), false);
    // Placed by SizeChanged: a binding that followed the size as well would move it twice.
    mTableView->SetBinding(kBindLeft | kBindTop | kBindFixedWidth | kBindFixedHeight);
}

qel_CPoint vl_CAnovaTableView::GetPreferredSize() const
{
    if (mTest == nullptr)
        return qel_CPoint(0, 0);
    const qel_CTableGeometry& geometry = *mTest->GetTable().GetGeometry();
    // The frame counts on both sides: six columns of 60 give 360 + 4 = 364.
    return qel_CPoint(geometry.GetTotalWidth() + 2 * kFrameWidth, geometry.GetTotalHeight() + 2 * kFrameWidth);
}

void vl_CAnovaTableView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CSuperView::SizeChanged(oldSize);
    if (mTableView != nullptr) {
        const qel_CPoint size = GetSize();
        // A view of 300 by 104 gives the table view 2, 2 to 298, 102.
        mTableView->SetFrame(qel_CRect(kFrameWidth, kFrameWidth, size.x - kFrameWidth, size.y - kFrameWidth));
    }
}

void vl_CAnovaTableView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    qel_CPen pen = StandardPen;
    pen.width = kFrameWidth;
    context.DrawRect(GetLocalBounds(), kDrawFrame, PlainPenColors, pen);
}
