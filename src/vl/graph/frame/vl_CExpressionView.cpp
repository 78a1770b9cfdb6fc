/*
 * Shows one formula of an owner's list and turns clicks into a selection in that list. The list
 * and formula are fetched through the owner at each use, so no pointer to them can go stale.
 * Measuring and drawing go through the same static helpers of vl_CExpressionBaseView with the same
 * formula and text, which keeps the preferred size and the drawing in agreement. Editing is only
 * requested here, by a posted command that follows the selection.
 */
#include "vl_CExpressionView.h"

#include "qel_CCursor.h"
#include "qel_CGraphicsContext.h"
#include "qel_CMenu.h"
#include "qel_CPen.h"
#include "qel_CResourceFile.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "qel_UDeferredCommands.h"
#include "qel_UStringLists.h"
#include "qel_USystemCursors.h"
#include "vl_CExpressionBaseView.h"
#include "vl_CFormula.h"
#include "vl_MFormulaList.h"
#include "vl_MFormulaListOwner.h"
#include "vl_UResourceIDs.h"

#include <algorithm>

namespace {

constexpr qel_FourCC kFormulaChanged = qel_FourChar("FLfc");
constexpr int16_t kNewFormulaList = vl_UResourceIDs::kMeasuresTableList;
constexpr int32_t kNewFormulaItem = 3;

} // namespace

vl_CExpressionView::vl_CExpressionView(qel_CSuperView* superView, const qel_CRect& frame,
                                       vl_MFormulaListOwner& owner, int32_t listIndex, int16_t formulaIndex,
                                       qel_FourCC viewId)
    : qel_CSelectableView(superView, frame, viewId), mOwner(owner), mListIndex(listIndex),
      mFormulaIndex(formulaIndex)
{
    // The owner need not be a notifier. When it is not, formula changes do not reach this view by
    // notification.
    if (auto* notifier = dynamic_cast<qel_MNotifier*>(&mOwner))
        ListenTo(notifier, kFormulaChanged);
    RecalcContentSize();
}

vl_CExpressionView::~vl_CExpressionView() = default;

vl_MFormulaList* vl_CExpressionView::GetFormulaList() const { return mOwner.GetFormulaList(mListIndex); }

vl_CFormula* vl_CExpressionView::GetFormula() const
{
    const vl_MFormulaList* list = GetFormulaList();
    // The index test keeps -1 and -2, which stand for no existing formula, away from the list's
    // lookup.
    return list != nullptr && mFormulaIndex >= 0 ? list->GetFormula(mFormulaIndex) : nullptr;
}

qel_CString vl_CExpressionView::GetFormulaText() const
{
    const vl_CFormula* formula = GetFormula();
    if (formula != nullptr && !formula->IsEmpty())
        return formula->GetShownText();
    qel_CString text;
    LoadIndexedString(text, kNewFormulaList, kNewFormulaItem);
    return text;
}

qel_CPoint vl_CExpressionView::GetLabelSize()
{
    const vl_CFormula* formula = GetFormula();
    // An empty formula is passed as null on purpose: that forces the text path, so the placeholder
    // is measured and not an empty layout. DrawLabel makes the same choice and has to stay in
    // step.
    return vl_CExpressionBaseView::MeasureFormula(formula != nullptr && !formula->IsEmpty() ? formula : nullptr, GetFormulaText());
}

qel_CPoint vl_CExpressionView::GetValueSize()
{
    // No value, but room for one line of text, so that the view never collapses.
    return qel_CPoint(0, vl_CExpressionBaseView::MeasureText("Xy").y);
}

double vl_CExpressionView::DrawLabel(qel_CGraphicsContext& context, double x)
{
    const vl_CFormula* formula = GetFormula();
    // Centred on the view's actual height, which may differ from the preferred one. A label 80
    // wide drawn from x = 3 returns 83.
    return vl_CExpressionBaseView::DrawFormulaAt(context, formula != nullptr && !formula->IsEmpty() ? formula : nullptr, GetFormulaText(), x,
                         GetSize().y / 2.0, GetPenColor());
}

void vl_CExpressionView::RecalcContentSize()
{
    const qel_CPoint swatch = GetSwatchSize();
    const qel_CPoint label = GetLabelSize();
    const qel_CPoint value = GetValueSize();
    SetPreferredSize(qel_CPoint(swatch.x + label.x + value.x + 6, std::max({swatch.y, label.y, value.y}) + 4));
}

void vl_CExpressionView::Draw(qel_CCanvas& canvas)
{
    // Clears the black flag first, so an override that sets it affects this drawing alone.
    PrepareToDraw();
    {
        // The context ends with this block, before the base class draws on the same canvas over
        // the white fill.
        qel_CViewContext context(canvas, *this);
        qel_CPenColors white;
        InitPenColors(white, qel_CColor::From8Bit(255, 255, 255), qel_CColor::From8Bit(255, 255, 255), 0);
        context.DrawRect(GetLocalBounds(), kDrawFill, white);
        double x = 3.0;
        x = DrawSwatch(context, x);
        x = DrawLabel(context, x);
        DrawValue(context, x);
    }
    qel_CSelectableView::Draw(canvas);
}

void vl_CExpressionView::SelectInList(bool forEditing)
{
    vl_MFormulaList* list = GetFormulaList();
    if (list == nullptr)
        return;
    // Only the pair of editing and -2 is translated, to kNoneSelected. A plain click on such a
    // view hands -2 to the list unchanged, and an index such as 4 passes through in both cases.
    const int32_t index = forEditing && mFormulaIndex == kNoFormula ? vl_MFormulaList::kNoneSelected : mFormulaIndex;
    list->SetIndex(index);
}

bool vl_CExpressionView::HandleMouseDown(const qel_CMouseEvent& event)
{
    qel_CSelectableView::HandleMouseDown(event);
    // Exactly two, so a third quick click selects again but does not post a second command.
    const bool edit = event.GetClickCount() == 2;
    // The selection is set before the command is posted, so it is in place when the command is
    // carried out. Without a platform window nothing is posted, but the selection stands.
    SelectInList(edit);
    if (edit)
        if (const qel_CHostWindow* window = GetPlatformWindow())
            qel_UDeferredCommands::PostCommandForWindow(*window, kEditFormulaCommand);
    return true;
}

std::unique_ptr<qel_CPopupMenu> vl_CExpressionView::CreateContextMenu(const qel_CMouseEvent&)
{
    // Selects before the menu is made, so that its commands find this formula as the list's
    // selected one.
    SelectInList(true);
    Notify(kNotifySelectableMouseDown);
    return std::make_unique<qel_CPopupMenu>(qel_CResourceFile::Get(), kContextMenuID);
}

bool vl_CExpressionView::AdjustCursor(const qel_CPoint&)
{
    qel_USystemCursors::GetFrameworkCursor1().Set();
    return true;
}

void vl_CExpressionView::PreferencesChanged()
{
    qel_CSelectableView::PreferencesChanged();
    // Text sizes depend on the default font, so the preferred size is measured again after the
    // base has taken in the change.
    RecalcContentSize();
}

void vl_CExpressionView::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kFormulaChanged) {
        Invalidate();
        // The new text may be wider or taller than the old, so a repaint alone would leave the
        // preferred size out of date.
        RecalcContentSize();
    }
}
