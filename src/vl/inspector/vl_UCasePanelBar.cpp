/*
 * Supplies the parts of the case bar as free functions that keep no state: the panel owns the bar
 * rectangle, the buttons and the table model and passes them in. PlaceButtons has to run before
 * DrawBar, because the counter takes its position from the next button's frame. Clicks come back
 * through Step, which moves the model's inspected case.
 */
#include "vl_UCasePanelBar.h"

#include "qel_CIconButtonView.h"
#include "qel_CStdFonts.h"
#include "qel_CTextAlignment.h"
#include "qel_CViewContext.h"
#include "vl_CAttributeTableModel.h"
#include "vl_CCaseDataSource.h"
#include "vl_CInspectorState.h"
#include "vl_UStdColors.h"

#include <string>

namespace {

constexpr int32_t kSmallIcons = 1;

} // namespace

vl_CCaseDataSource* vl_UCasePanelBar::SourceOf(const vl_CInspectorState& state)
{
    vl_CCaseDataNode* node = state.GetCaseDataSource();
    if (node == nullptr)
        return nullptr;
    // A collection is its own answer; for other nodes the first root of the chain is taken, and a
    // root of another class gives null.
    if (auto* source = dynamic_cast<vl_CCaseDataSource*>(node))
        return source;
    return dynamic_cast<vl_CCaseDataSource*>(node->NextRootSource(nullptr));
}

qel_CIconButtonView* vl_UCasePanelBar::MakePreviousButton(qel_CSuperView& view)
{
    // Made at the origin with its final size; PlaceButtons moves it into the bar.
    return new qel_CIconButtonView(&view, qel_CRect(0, 0, kButtonSide, kButtonSide), kPreviousID, 302, 303, kSmallIcons,
                                   false, 304);
}

qel_CIconButtonView* vl_UCasePanelBar::MakeNextButton(qel_CSuperView& view)
{
    return new qel_CIconButtonView(&view, qel_CRect(0, 0, kButtonSide, kButtonSide), kNextID, 299, 300, kSmallIcons,
                                   false, 301);
}

void vl_UCasePanelBar::PlaceButtons(const qel_CRect& bar, qel_CIconButtonView& previous, qel_CIconButtonView& next)
{
    // For a bar with left 10, top 100 and height 20, top is 102 and left 12: the previous button
    // spans 12 to 28, the next one 30 to 46.
    const double top = bar.top + (bar.GetHeight() - kButtonSide) / 2;
    const double left = bar.left + 2;
    previous.SetFrame(qel_CRect(left, top, left + kButtonSide, top + kButtonSide));
    next.SetFrame(qel_CRect(left + kButtonSide + 2, top, left + 2 * kButtonSide + 2, top + kButtonSide));
}

qel_CString vl_UCasePanelBar::CounterText(const vl_CDataSrcAttrTableModel& model)
{
    // The index counts from 0, so index 0 of 5 cases reads "1/5".
    return std::to_string(model.GetInspectedCaseIndex() + 1) + "/" + std::to_string(model.GetCaseCount());
}

void vl_UCasePanelBar::DrawBar(qel_CCanvas& canvas, qel_CView& view, const qel_CRect& bar,
                               const qel_CIconButtonView* next, const qel_CString& counter)
{
    qel_CViewContext context(canvas, view);
    const qel_CColor& shade = vl_UStdColors::GetHeaderShadeColor(false, false, false);
    context.DrawRect(bar, kDrawFill, qel_CPenColors{shade, shade});
    // Without buttons there is nothing to place the counter by, so only the background is drawn.
    if (next == nullptr)
        return;
    const qel_CRect button = next->GetFrameInSuper();
    context.DrawString(counter, qel_CPoint(button.right + 2, (button.top + button.bottom) / 2), GetDefaultTextFont(),
                       qel_CTextAlignment(0, 48));
}

bool vl_UCasePanelBar::Step(vl_CDataSrcAttrTableModel& model, qel_FourCC buttonId, bool selectedOnly)
{
    if (buttonId == kNextID)
        model.ShowNextCase(selectedOnly);
    else if (buttonId == kPreviousID)
        model.ShowPreviousCase(selectedOnly);
    else
        return false;
    // True means that the id was one of the two buttons, not that another case is now shown.
    return true;
}
