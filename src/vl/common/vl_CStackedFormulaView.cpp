/*
 * Shows a list of formulas as a stack of rows, each row a view that finds its formula through the
 * owner, list index and row index. The stacked view creates the rows, listens to the owner and
 * either rebuilds them or measures them again. Selection runs in a circle: a click on a row sets
 * the index in the list, and the owner's notice then marks the row. The rows refer to the owner
 * directly, so they are deleted when it dies.
 */
#include "vl_CStackedFormulaView.h"

#include "qel_CGraphicsContext.h"
#include "qel_CStdFonts.h"
#include "qel_CTextAlignment.h"
#include "qel_CViewContext.h"
#include "qel_UStringLists.h"
#include "vl_CFormula.h"
#include "vl_MFormulaList.h"
#include "vl_MFormulaListOwner.h"
#include "vl_UFormulaDrawing.h"

#include <string>

namespace {

// Codes expected from the owner. A new one has to be added both to the constructor's subscription
// and to the switch in ReceiveNotification.
constexpr qel_FourCC kFormulaInserted = qel_FourChar("FLfi");
constexpr qel_FourCC kFormulaRemoved = qel_FourChar("FLfr");
constexpr qel_FourCC kFormulaChanged = qel_FourChar("FLfc");
constexpr qel_FourCC kFormulaSelected = qel_FourChar("FLsc");
constexpr qel_FourCC kCasesRemoved = qel_FourChar("Csrm");
constexpr qel_FourCC kCasesChanged = qel_FourChar("Csch");
// Room left of the text and around it.
constexpr double kTextInset = 3;
// Twice kTextInset, which leaves the same 3 units to the right of the text as to its left. The
// extra height of 4 gives 2 above and 2 below, since drawing is centred vertically.
constexpr double kExtraWidth = 6;
constexpr double kExtraHeight = 4;

} // namespace

// ---- vl_CFunctionView

vl_CFunctionView::vl_CFunctionView(qel_CSuperView* superView, const qel_CRect& frame, vl_MFormulaListOwner& owner,
                                   int32_t listIndex, int32_t index)
    : qel_CSelectableView(superView, frame, 0), mOwner(owner), mListIndex(listIndex), mIndex(index)
{
    // A first size; SetLabel measures again once the label is known.
    UpdateSize();
}

const vl_CFormula* vl_CFunctionView::GetFormula() const
{
    // Fetched on each call instead of being kept, so a formula replaced in the list cannot leave a
    // stale pointer here. The row index must still match the list, which is why insertions and
    // removals rebuild the rows.
    const vl_MFormulaList* list = mOwner.GetFormulaList(mListIndex);
    return list != nullptr ? list->GetFormulaAt(mIndex) : nullptr;
}

void vl_CFunctionView::SetLabel(int16_t labelList, int32_t labelItem)
{
    mLabelList = labelList;
    mLabelItem = labelItem;
    UpdateSize();
}

qel_CString vl_CFunctionView::GetLabelText() const
{
    // A negative list or item means no label at all, not even the equals sign.
    if (mLabelList < 0 || mLabelItem < 0)
        return qel_CString();
    const qel_CString prefix = qel_CStringListItem(mLabelList, mLabelItem).GetString();
    if (prefix.empty())
        return qel_CString();
    // The index counts from 0 but is shown from 1: prefix "f" at index 2 gives "f3 = ".
    return prefix + std::to_string(mIndex + 1) + " = ";
}

qel_CString vl_CFunctionView::GetFormulaText() const
{
    const vl_CFormula* formula = GetFormula();
    return formula == nullptr || formula->IsEmpty() ? qel_CString() : formula->GetShownText();
}

bool vl_CFunctionView::HasEmptyFormula() const
{
    const vl_CFormula* formula = GetFormula();
    return formula == nullptr || formula->IsEmpty();
}

std::optional<qel_CPoint> vl_CFunctionView::GetLaidOutSize() const
{
    const vl_CFormula* formula = GetFormula();
    if (formula == nullptr)
        return std::nullopt;
    // The font size loses its fraction here, 10.5 becoming 10. Draw converts it the same way, so
    // the measured and the drawn formula agree.
    return vl_UFormulaDrawing::MeasureFormula(*formula, static_cast<int32_t>(GetDefaultTextFont().GetSize()));
}

void vl_CFunctionView::UpdateSize()
{
    // The label as text, then the formula laid out (or as text where it cannot be).
    qel_CPoint size =
        qel_CGraphicsContext::MeasureStringOffscreen((GetLabelText() + GetFormulaText()).c_str(), GetDefaultTextFont());
    // A label of 30 by 12 and a formula of 50 by 20 give 80 by 20, the widths added and the
    // greater height taken; with the extra room the preferred size is 86 by 24.
    if (const std::optional<qel_CPoint> formula = GetLaidOutSize()) {
        const qel_CPoint label = qel_CGraphicsContext::MeasureStringOffscreen(GetLabelText().c_str(), GetDefaultTextFont());
        size = qel_CPoint(label.x + formula->x, std::max(label.y, formula->y));
    }
    SetPreferredSize(qel_CPoint(size.x + kExtraWidth, size.y + kExtraHeight));
}

void vl_CFunctionView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CRect bounds = GetLocalBounds();
    const double middle = (bounds.top + bounds.bottom) / 2;
    const qel_CTextAlignment leftMiddle(kAlignLeft, kAlignMiddle);
    const std::optional<qel_CPoint> formula = GetLaidOutSize();
    bool drawn = false;
    // A laid out size implies a formula, so GetFormula can be dereferenced below.
    if (formula) {
        const qel_CString label = GetLabelText();
        context.DrawString(label.c_str(), qel_CPoint(bounds.left + kTextInset, middle), GetDefaultTextFont(), leftMiddle);
        const double x =
            bounds.left + kTextInset + qel_CGraphicsContext::MeasureStringOffscreen(label.c_str(), GetDefaultTextFont()).x;
        vl_UFormulaDrawing::SPlacement placement;
        placement.textSize = static_cast<int32_t>(GetDefaultTextFont().GetSize());
        // Centred on the same line as the label: with the middle at 12 and a height of 20, the
        // rectangle runs from 2 to 22.
        const qel_CRect rect(x, middle - formula->y / 2, x + formula->x, middle - formula->y / 2 + formula->y);
        drawn = vl_UFormulaDrawing::DrawFormulaInRect(context, *GetFormula(), rect, placement);
    }
    // Reached without a laid out size and also when the layout could not be drawn; label and
    // formula then appear as one plain string.
    if (!drawn)
        context.DrawString((GetLabelText() + GetFormulaText()).c_str(), qel_CPoint(bounds.left + kTextInset, middle),
                           GetDefaultTextFont(), leftMiddle);
    // Comes last, so whatever the base class draws lies on top of the formula.
    qel_CSelectableView::Draw(canvas);
}

bool vl_CFunctionView::HandleMouseDown(const qel_CMouseEvent& event)
{
    // The stacked view hears 'SVmd' and selects the formula; the click goes no further,
    // so the frame around does not clear the selection again.
    qel_CSelectableView::HandleMouseDown(event);
    return true;
}

// ---- vl_CStackedFormulaView

vl_CStackedFormulaView::vl_CStackedFormulaView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                               vl_MFormulaListOwner* owner, int32_t listIndex)
    : qel_CStackingSuperView(superView, frame, viewId, false), mOwner(owner), mListIndex(listIndex)
{
    // The owner interface need not be a notifier, hence the cross cast. With a null owner, or one
    // that does not notify, nothing is subscribed and the rows do not follow changes.
    if (auto* notifier = dynamic_cast<qel_MNotifier*>(mOwner)) {
        for (const qel_FourCC code : {kFormulaInserted, kFormulaRemoved, kFormulaChanged, kFormulaSelected,
                                      kCasesRemoved, kCasesChanged, kNotifyNotifierDying})
            ListenTo(notifier, code);
    }
}

vl_CStackedFormulaView::~vl_CStackedFormulaView() = default;

vl_MFormulaList* vl_CStackedFormulaView::GetList() const
{
    return mOwner != nullptr ? mOwner->GetFormulaList(mListIndex) : nullptr;
}

void vl_CStackedFormulaView::SetLabel(int16_t labelList, int32_t labelItem)
{
    // Kept as well as passed on, because Rebuild makes new rows that need the same label.
    mLabelList = labelList;
    mLabelItem = labelItem;
    for (int32_t i = 0; i < CountRows(); ++i)
        GetRow(i)->SetLabel(labelList, labelItem);
    // Needed after the loop, as a new label changes the rows' preferred sizes.
    UpdateExtent();
    StackSubviews();
}

void vl_CStackedFormulaView::CreateSubviews()
{
    qel_CStackingSuperView::CreateSubviews();
    // Rebuild makes the rows without marking one, so the selection is mirrored afterwards.
    Rebuild();
    MirrorSelection();
}

// Counts all subviews, and the loops use GetRow without a null check, so nothing but function
// views may be added to this view.
int32_t vl_CStackedFormulaView::CountRows() const { return static_cast<int32_t>(CountSubviews()); }

vl_CFunctionView* vl_CStackedFormulaView::GetRow(int32_t index) const
{
    if (index < 0 || index >= CountRows())
        return nullptr;
    return dynamic_cast<vl_CFunctionView*>(GetSubview(static_cast<size_t>(index)));
}

void vl_CStackedFormulaView::DeselectAll()
{
    for (int32_t i = 0; i < CountRows(); ++i)
        GetRow(i)->SetSelected(false);
}

void vl_CStackedFormulaView::DeleteRows()
{
    // The loop ends because a deleted subview takes itself out of its superview. Going from the
    // back leaves the indexes of the remaining rows unchanged.
    while (CountSubviews() > 0)
        delete GetSubview(CountSubviews() - 1);
}

void vl_CStackedFormulaView::Rebuild()
{
    DeleteRows();
    const vl_MFormulaList* list = GetList();
    const int32_t count = list != nullptr ? list->GetFormulaCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        // The superview passed in holds the row, and DeleteRows deletes it. The owner can be
        // dereferenced here because without one the list is null and the count 0.
        auto* row = new vl_CFunctionView(this, qel_CRect(), *mOwner, mListIndex, i);
        row->SetLabel(mLabelList, mLabelItem);
        ListenTo(row, kNotifySelectableMouseDown);
    }
    UpdateExtent();
    StackSubviews();
    Invalidate();
}

void vl_CStackedFormulaView::MirrorSelection()
{
    const vl_MFormulaList* list = GetList();
    if (list == nullptr)
        return;
    const int32_t selected = list->GetSelectedIndex();
    // An index beyond the rows leaves the present marks alone. With 3 rows, 3 returns here, -1
    // only clears the marks, and 1 marks the second row.
    if (selected >= CountRows())
        return;
    DeselectAll();
    if (selected >= 0)
        GetRow(selected)->SetSelected(true);
}

void vl_CStackedFormulaView::ReceiveNotification(qel_CNotification& notification)
{
    const qel_FourCC code = notification.GetCode();
    // Handled before the sender check below, since this code comes from a row and not from the
    // owner. The row is not marked here; that happens when the owner reports the selection.
    if (code == kNotifySelectableMouseDown) {
        const auto* row = dynamic_cast<const vl_CFunctionView*>(notification.GetSender());
        if (vl_MFormulaList* list = GetList(); row != nullptr && list != nullptr)
            list->SetIndex(row->GetIndex());
        return;
    }
    if (mOwner == nullptr || notification.GetSender() != dynamic_cast<qel_MNotifier*>(mOwner))
        return;
    switch (code) {
    case kNotifyNotifierDying:
        // Cleared before the rows go, so GetList already answers null if it is asked during their
        // deletion.
        mOwner = nullptr;
        DeleteRows();
        UpdateExtent();
        break;
    case kFormulaInserted:
    case kFormulaRemoved:
    case kCasesRemoved:
    case kCasesChanged:
        // Deletes every row, so a pointer from GetRow must not be kept across these notices.
        Rebuild();
        break;
    case kFormulaChanged:
        // The number of rows is unchanged, so they are only measured again and keep their
        // selection.
        for (int32_t i = 0; i < CountRows(); ++i)
            GetRow(i)->UpdateSize();
        UpdateExtent();
        StackSubviews();
        Invalidate();
        break;
    case kFormulaSelected:
        MirrorSelection();
        break;
    default:
        break;
    }
}
