/*
 * Makes the filter bar of a filtered frame, keeps its formula up to date and puts the edit and
 * toggle handlers in place. Each handler carries a small host object through which it expands the
 * frame, shows a formula or starts editing. While the handler lives the host points straight at
 * the bar; a lasting copy holds only a reference and looks the bar up at each use.
 */
#include "vl_CCollectionFilterBars.h"

#include "bdl_CComponentFrame.h"
#include "qel_SEditViewRef.h"
#include "qel_UDeferredCommands.h"
#include "qel_UStringLists.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CEditFilterHandler.h"
#include "vl_CFilterCommands.h"
#include "vl_CFilterFormula.h"
#include "vl_CFormulaBarView.h"
#include "vl_CNamespace.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kPlaceholderTexts = vl_UResourceIDs::kFormulaTitlesList;
// The size a collapsed frame is expanded to by ExpandFrameIfCollapsed.
constexpr double kExpandedWidth = 300;
constexpr double kExpandedHeight = 250;

// A null formula, or one that is not a vl_CFilterFormula, gives the shared empty formula. The
// result is a reference into the filter's own formula otherwise, so it is valid only as long as
// that object.
const vl_CFormula& FormulaOf(const vl_MFilterFormula* formula)
{
    static const vl_CFormula empty;
    const auto* filterFormula = dynamic_cast<const vl_CFilterFormula*>(formula);
    return filterFormula != nullptr ? filterFormula->GetFormula() : empty;
}

// The filter bar and its frame for the filter commands. The handlers' host knows the bar
// itself (they live no longer than the bar); the copies the commands keep name it by
// its frame's reference and its view id, and find it again at each use, or nothing once
// the frame is gone.
class CFilterBarHost : public vl_MFilterBarHost {
public:
    explicit CFilterBarHost(vl_CFormulaBarView& bar) : mReference(bar), mBar(&bar) {}
    explicit CFilterBarHost(const qel_SEditViewRef& reference) : mReference(reference) {}

    void ExpandFrameIfCollapsed() override
    {
        vl_CFormulaBarView* bar = FindBar();
        // The frame is taken as the bar's direct parent. With a bar that is gone or sits elsewhere
        // the cast gives null and nothing is expanded.
        auto* frame = bar != nullptr ? dynamic_cast<bdl_CComponentFrame*>(bar->GetSuperView()) : nullptr;
        if (frame != nullptr && frame->IsCollapsed())
            frame->ExpandSubviews(qel_CPoint(kExpandedWidth, kExpandedHeight));
    }
    void ShowFormula(const vl_MFilterFormula* formula) override
    {
        if (vl_CFormulaBarView* bar = FindBar())
            bar->SetFormula(FormulaOf(formula));
    }
    // The edit runs once the toggle's command is over, from the bar as the target.
    void BeginEditingFilter() override
    {
        vl_CFormulaBarView* bar = FindBar();
        if (bar == nullptr)
            return;
        // The bar must be the target before the command is posted, since the command is sent to
        // the window and not to the bar. Without a platform window the bar is still made the
        // target, but no edit starts.
        bar->BecomeTarget(true);
        if (const qel_CHostWindow* window = bar->GetPlatformWindow())
            qel_UDeferredCommands::PostCommandForWindow(*window, vl_CFormulaBarView::kFilterCommand);
    }
    std::unique_ptr<vl_MFilterBarHost> MakeLastingCopy() const override
    {
        // Built from the reference alone, so mBar stays null in the copy and FindBar takes the
        // lookup road. Passing the bar pointer on would leave it dangling once the frame has gone.
        return std::make_unique<CFilterBarHost>(mReference);
    }

private:
    vl_CFormulaBarView* FindBar() const
    {
        // The cast also turns a view of another kind, found under the same reference, into null;
        // the callers all check for that.
        return mBar != nullptr ? mBar : dynamic_cast<vl_CFormulaBarView*>(mReference.GetEditView());
    }

    qel_SEditViewRef mReference;
    vl_CFormulaBarView* mBar = nullptr;
};

// Holds the host ahead of the handler that borrows it.
struct SHostHolder {
    explicit SHostHolder(vl_CFormulaBarView& bar) : host(bar) {}
    CFilterBarHost host;
};

// Base classes are constructed in the order they are listed and destroyed in reverse. SHostHolder
// must stay first, so that the host exists before its address reaches the handler and outlasts it.
class CToggleFilterHandler : private SHostHolder, public vl_CToggleFilterHandler {
public:
    CToggleFilterHandler(qel_MCommandOwner* owner, vl_CCaseDataFilter& filter, vl_CFormulaBarView& bar)
        : SHostHolder(bar), vl_CToggleFilterHandler(owner, filter, &host)
    {
    }
};

class CEditFilterHandler : private SHostHolder, public vl_CEditFilterHandler {
public:
    CEditFilterHandler(vl_CFormulaBarView& bar, vl_CCaseDataFilter& filter)
        : SHostHolder(bar), vl_CEditFilterHandler(bar, filter, &host)
    {
    }
};

} // namespace

qel_CView* vl_CCollectionFilterBars::MakeFilterBar(vl_CFilteredFrame& frame, const qel_CRect& rect,
                                                   vl_CCaseDataFilter* filter)
{
    auto* bar = new vl_CFormulaBarView(&frame, rect, vl_CFormulaBarView::kFilterBarID,
                                       FormulaOf(filter != nullptr ? filter->GetFormula() : nullptr),
                                       vl_CFormulaBarView::kFilterCommand, vl_CFormulaBarView::EMode::kInWindow);
    bar->SetPlaceholder(qel_CStringListItem(kPlaceholderTexts, 0).GetString());
    return bar;
}

void vl_CCollectionFilterBars::RefreshFilterBar(qel_CView& view, vl_CCaseDataFilter* filter)
{
    // A view that is not a formula bar is left alone.
    auto* bar = dynamic_cast<vl_CFormulaBarView*>(&view);
    if (bar == nullptr)
        return;
    bar->SetFormula(FormulaOf(filter != nullptr ? filter->GetFormula() : nullptr));
    // The height follows the formula just set, so this comes after SetFormula.
    bar->FitHeight();
}

void vl_CCollectionFilterBars::InstallFilterHandlers(vl_CFilteredFrame& frame, qel_CView& view,
                                                     vl_CCaseDataFilter* filter, qel_MCommandOwner* commandOwner)
{
    auto* bar = dynamic_cast<vl_CFormulaBarView*>(&view);
    if (bar == nullptr || filter == nullptr)
        return;
    bar->AdoptHandler(new CEditFilterHandler(*bar, *filter));
    frame.AdoptHandler(new CToggleFilterHandler(commandOwner, *filter, *bar));
}

void vl_CCollectionFilterBars::Install()
{
    // A static object, so the address handed to the base stays valid until the program ends.
    static vl_CCollectionFilterBars bars;
    vl_MFilterBars::Install(&bars);
}
