/*
 * Lays out, draws and selects the view of one expression, leaving the three pieces to virtual
 * methods that derived views fill in. Each Draw method returns the x at which the next piece
 * starts, and the matching size methods feed the preferred size, so the two sets have to agree.
 * Selection is written to the expression and comes back to the view as a notification. The static
 * helpers measure and draw text, formulas and line swatches for this view and for others.
 */
#include "vl_CExpressionBaseView.h"

#include "qel_CFormatRegistry.h"
#include "qel_CGraphicsContext.h"
#include "qel_CPen.h"
#include "qel_CPropertyList.h"
#include "qel_CStdFonts.h"
#include "vl_CFormula.h"
#include "vl_UFormulaDrawing.h"
#include "qel_CSystemEvent.h"
#include "qel_CTextAlignment.h"
#include "qel_CViewContext.h"
#include "qel_UFormatProperties.h"
#include "qel_UNumberText.h"
#include "vl_CDataElement.h"
#include "vl_CExpression.h"
#include "vl_CExpressionList.h"
#include "vl_CExpressionViewCreator.h"
#include "vl_CGraph.h"
#include "vl_CLineExpressionView.h"
#include "vl_CPlot.h"
#include "vl_CPlottedFormulaExprView.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

qel_CPenColors OnWhite(const qel_CColor& colour)
{
    qel_CPenColors pen;
    InitPenColors(pen, colour, qel_CColor::From8Bit(255, 255, 255), 0);
    return pen;
}

} // namespace

// The 10 by 10 frame is only a start: the size methods are virtual and a derived view does not
// exist yet, so vl_MakeExpressionView sizes the view after construction. The selected state is
// copied once here because notifications tell only of later changes.
vl_CExpressionBaseView::vl_CExpressionBaseView(qel_CSuperView* superView, vl_CExpression& expression,
                                               vl_CGraph& graph, vl_CGraphView* graphView)
    : qel_CSelectableView(superView, qel_CRect(0, 0, 10, 10), qel_FourChar("ExVw")),
      mExpression(expression),
      mGraph(graph),
      mGraphView(graphView)
{
    ListenTo(&expression, kNotifyExpressionsNeedUpdate);
    ListenTo(&expression, kNotifyExpressionSelection);
    ListenTo(&expression, kNotifyNotifierDying);
    SetSelected(expression.IsSelected());
}

vl_CExpressionBaseView::~vl_CExpressionBaseView() = default;

void vl_CExpressionBaseView::RecalcContentSize()
{
    const qel_CPoint swatch = GetSwatchSize();
    const qel_CPoint label = GetLabelSize();
    const qel_CPoint value = GetValueSize();
    // The 6 is the 3 pixels Draw leaves on the left plus 3 on the right. A 17 x 2 swatch with a 60
    // x 12 label and no value gives 83 x 16.
    SetPreferredSize(qel_CPoint(swatch.x + label.x + value.x + 6, std::max({swatch.y, label.y, value.y}) + 4));
}

void vl_CExpressionBaseView::Draw(qel_CCanvas& canvas)
{
    // Runs before any piece is drawn, so an error colour left from the last drawing is cleared and
    // an override can set it anew.
    PrepareToDraw();
    {
        // The block ends the context's life before the base class draws on the same canvas. The
        // base comes last so that the white fill does not cover what it draws.
        qel_CViewContext context(canvas, *this);
        context.DrawRect(GetLocalBounds(), kDrawFill, OnWhite(qel_CColor::From8Bit(255, 255, 255)));
        double x = 3.0;
        x = DrawSwatch(context, x);
        x = DrawLabel(context, x);
        DrawValue(context, x);
    }
    qel_CSelectableView::Draw(canvas);
}

bool vl_CExpressionBaseView::HandleMouseDown(const qel_CMouseEvent& event)
{
    qel_CSelectableView::HandleMouseDown(event);
    if (event.IsShiftKeyDown() || event.IsCommandKeyDown()) {
        mExpression.SetSelected(!mExpression.IsSelected());
        return true;
    }
    // A plain click on an expression that is already selected changes nothing, so a selection of
    // several stays whole.
    if (!mExpression.IsSelected()) {
        if (vl_CExpressionList* list = mGraph.GetExpressionList())
            list->DeselectAll();
        // Has to follow DeselectAll, which would otherwise clear it again.
        mExpression.SetSelected(true);
    }
    return true;
}

void vl_CExpressionBaseView::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (code == kNotifyNotifierDying && notification.GetSender() == &mExpression) {
        // The order matters: stop listening and leave the super view while the object is still
        // whole, then delete. After that no member may be touched, hence the immediate return.
        StopListening(&mExpression);
        if (qel_CSuperView* super = GetSuperView())
            super->RemoveSubview(this);
        delete this;
        return;
    }
    if (code == kNotifyExpressionSelection) {
        SetSelected(mExpression.IsSelected());
        return;
    }
    if (code == kNotifyExpressionsNeedUpdate) {
        // New content can change both the size and whether the view is shown, so both are brought
        // up to date before the repaint.
        RecalcContentSize();
        UpdateShown();
        Invalidate();
    }
}

double vl_CExpressionBaseView::DrawLineSwatch(qel_CGraphicsContext& context, double x, double y,
                                              const qel_CColor& colour)
{
    // 13 pixels of line and a gap of 4 make the advance of 17: from x = 3 the line runs to 16 and
    // the next piece starts at 20.
    context.DrawLine(qel_CPoint(x, y), qel_CPoint(x + 13, y), kDrawFrame, OnWhite(colour));
    return x + 17;
}

double vl_CExpressionBaseView::DrawValueLineSwatch(qel_CGraphicsContext& context, double x, double height,
                                                   const qel_CColor& colour)
{
    // With x = 3 and a height of 16 the line stands at x = 10 from y = 3 to y = 13, and the next
    // piece starts at 20.
    context.DrawLine(qel_CPoint(x + 7, 3), qel_CPoint(x + 7, height - 3), kDrawFrame, OnWhite(colour));
    return x + 17;
}

void vl_CExpressionBaseView::DrawTextAt(qel_CGraphicsContext& context, const qel_CString& text, double x, double y,
                                        const qel_CColor& colour)
{
    context.DrawString(text.c_str(), qel_CPoint(x, y), GetDefaultTextFont(), qel_CTextAlignment(kAlignLeft, kAlignMiddle),
                       1, OnWhite(colour));
}

qel_CPoint vl_CExpressionBaseView::MeasureText(const qel_CString& text)
{
    return qel_CGraphicsContext::MeasureStringOffscreen(text.c_str(), GetDefaultTextFont());
}

qel_CPoint vl_CExpressionBaseView::MeasureFormula(const vl_CFormula* formula, const qel_CString& text)
{
    // Falls through to the plain text both for a null formula and when the layout yields no size.
    if (formula != nullptr)
        if (const std::optional<qel_CPoint> size =
                vl_UFormulaDrawing::MeasureFormula(*formula, static_cast<int32_t>(GetDefaultTextFont().GetSize())))
            return *size;
    return MeasureText(text);
}

double vl_CExpressionBaseView::DrawFormulaAt(qel_CGraphicsContext& context, const vl_CFormula* formula,
                                             const qel_CString& text, double x, double y, const qel_CColor& colour)
{
    // Uses the same measurement as the label size, so the space reserved and the space drawn in
    // match. With x = 20, y = 8 and a size of 40 x 12 the rectangle runs from (20, 2) to (60, 14),
    // and 60 is returned.
    const qel_CPoint size = MeasureFormula(formula, text);
    vl_UFormulaDrawing::SPlacement placement;
    placement.textSize = static_cast<int32_t>(GetDefaultTextFont().GetSize());
    const qel_CRect rect(x, y - size.y / 2, x + size.x, y - size.y / 2 + size.y);
    // The colour reaches only the text fallback; a formula drawn as mathematics is not given it.
    if (formula == nullptr || !vl_UFormulaDrawing::DrawFormulaInRect(context, *formula, rect, placement))
        DrawTextAt(context, text, x, y, colour);
    return x + size.x;
}

// The result points into the expression or the list and is not the caller's to delete. A format
// without a formatter id counts as none, so the expression's own format hides the list's only when
// it names one.
const qel_CPropertyList* vl_CExpressionBaseView::GetNumberFormat() const
{
    if (mExpression.GetFormat().HasProperty(qel_UFormatProperties::kFormatterIDKey))
        return &mExpression.GetFormat();
    const vl_CExpressionList* list = mGraph.GetExpressionList();
    if (list != nullptr && list->GetFormat().HasProperty(qel_UFormatProperties::kFormatterIDKey))
        return &list->GetFormat();
    return nullptr;
}

qel_CString vl_CExpressionBaseView::NumberText(double value, int32_t digits, const qel_CPropertyList* format)
{
    qel_CString text;
    // Tested before the format is looked at, so a NaN shows its error text whatever the format.
    // Below, digits counts only when there is no format.
    if (std::isnan(value)) {
        vl_CDataElement::GetErrorText(value, text);
        return text;
    }
    std::string formatted;
    if (format != nullptr)
        GetFormatRegistry().FormatNumberWithProperties(*format, value, formatted);
    else
        qel_UNumberText::FormatNumber(value, digits, formatted);
    return formatted;
}

vl_CExpressionBaseView* vl_MakeExpressionView(qel_CSuperView* superView, vl_CExpression& expression, vl_CGraph& graph,
                                              vl_CGraphView* graphView)
{
    vl_CExpressionBaseView* view = vl_CExpressionViewCreator::CreateView(vl_CExpressionViewCreator::GetRegistry(),
                                                                        superView, expression, graph, graphView);
    if (view == nullptr)
        return nullptr;
    // Done here and not in the constructor, because only a finished object reaches the derived
    // class's overrides.
    view->UpdateShown();
    view->RecalcContentSize();
    return view;
}
