/*
 * Decides which plot kinds suit a placement of attributes and builds the plot of a chosen kind.
 * vl_RegisterPlotCreators turns the rows of the plot kinds' table into creators, each pairing a
 * rule with a maker, and the queries at the end search the one shared list. Where several kinds
 * apply, the smallest order number wins, so those numbers set the default plot. Registration has
 * to come first, since the queries find nothing in an empty list.
 */
#include "vl_CPlotCreator.h"

#include "qel_Exceptions.h"
#include "qel_UStringLists.h"
#include "vl_CAttributePlacement.h"
#include "vl_CDescPlot.h"
#include "vl_CDotPlot.h"
#include "vl_CBarChart.h"
#include "vl_CBoxPlot.h"
#include "vl_CBreakdownPlot.h"
#include "vl_CDistributionPlot.h"
#include "vl_CFunctionPlot.h"
#include "vl_CLineScatterPlot.h"
#include "vl_COrderedDotPlot.h"
#include "vl_CPercentilePlot.h"
#include "vl_CNullPlot.h"
#include "vl_CScatterPlot.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <string>

namespace {

constexpr int16_t kPlotNameList = vl_UResourceIDs::kPlotNamesList;

using P = vl_CAttributePlacement;

bool EmptyAxes(const P& p)
{
    return p.CountNamed(P::kHorizontal) == 0 && p.CountNamed(P::kVertical) == 0;
}

bool Scatter(const P& p)
{
    // Only the first attribute of each axis is tested for its type, so three attributes across and
    // one up still pass when both firsts are numeric.
    return p.CountNamed(P::kHorizontal) > 0 && p.CountNamed(P::kVertical) > 0 && p.IsFirstNumeric(P::kHorizontal) &&
           p.IsFirstNumeric(P::kVertical);
}

bool BarChart(const P& p)
{
    const int32_t h = p.CountNamed(P::kHorizontal);
    const int32_t v = p.CountNamed(P::kVertical);
    const int32_t area = p.CountNamed(P::kPlotArea);
    // An attribute in the plot area alone is refused because h + v is 0; one on each axis and one
    // in the area (1, 1, 1) passes this test.
    if (h > 1 || v > 1 || h + v < 1 || area > 1)
        return false;
    // An empty place is skipped, so only the places in use must be categorical.
    for (int32_t place : {P::kHorizontal, P::kVertical, P::kPlotArea}) {
        if (p.CountNamed(place) == 1 && !p.IsFirstCategorical(place))
            return false;
    }
    return true;
}

bool Ribbon(const P& p)
{
    const int32_t h = p.CountNamed(P::kHorizontal);
    const int32_t v = p.CountNamed(P::kVertical);
    // With h + v equal to 1 exactly one axis is in use, so h == 1 is enough to tell which one to
    // test.
    return h + v == 1 && p.IsFirstCategorical(h == 1 ? P::kHorizontal : P::kVertical);
}

bool Breakdown(const P& p)
{
    // This placement can satisfy BarChart too; the order numbers then decide which kind comes
    // first.
    return p.CountNamed(P::kHorizontal) == 1 && p.CountNamed(P::kVertical) == 1 &&
           p.IsFirstCategorical(P::kHorizontal) && p.IsFirstCategorical(P::kVertical);
}

// A kind with this rule is never listed for a placement, yet the searches by class id and by name
// still reach it.
bool Never(const P& /*placement*/)
{
    return false;
}

using Rule = bool (*)(const P&);
using Maker = std::unique_ptr<vl_CPlot> (*)(const void*, vl_MGraphDisplayOperands*, vl_CExpressionList*);

// Gives every plot class the same function type, so that the table can hold its maker; T needs a
// constructor taking these three arguments.
template <class T>
std::unique_ptr<vl_CPlot> Make(const void* context, vl_MGraphDisplayOperands* display, vl_CExpressionList* expressions)
{
    return std::make_unique<T>(context, display, expressions);
}

// A creator of the table: its kind, name item, order number, rule and, for kinds this
// program makes, how to make the plot.
class CPlotKindCreator : public vl_CPlotCreator {
public:
    CPlotKindCreator(qel_FourCC kind, int32_t nameItem, int32_t order, Rule rule, Maker maker)
        : vl_CPlotCreator(order), mKind(kind), mNameItem(nameItem), mRule(rule), mMaker(maker)
    {
    }

    void GetName(qel_CString& text) const override { LoadIndexedString(text, kPlotNameList, mNameItem); }

    std::unique_ptr<vl_CInquiry> MakeInquiry(const void* context, vl_MGraphDisplayOperands* display,
                                             vl_CExpressionList* expressions) const override
    {
        if (mMaker == nullptr) {
            qel_CString name;
            GetName(name);
            throw qel_XErrorReport("This version of Quarlo cannot make a " + std::string(name.c_str()) + " yet.");
        }
        std::unique_ptr<vl_CPlot> plot = mMaker(context, display, expressions);
        // Attached after construction because the call is virtual and must reach the finished
        // class's version. If it throws, the local pointer deletes the plot.
        plot->AttachAnalysisEngine();
        return plot;
    }

    qel_FourCC GetClassID() const override { return mKind; }
    bool AppliesTo(const P& placement) const override { return mRule(placement); }

private:
    qel_FourCC mKind;
    int32_t mNameItem;
    Rule mRule;
    Maker mMaker;
};

} // namespace

std::unique_ptr<vl_CPlot> vl_CPlotCreator::MakePlot(const void* context, vl_MGraphDisplayOperands* display,
                                                    vl_CExpressionList* expressions) const
{
    // The cast below is unchecked: a subclass whose MakeInquiry gives an inquiry that is no plot
    // would make it undefined behaviour.
    std::unique_ptr<vl_CInquiry> inquiry = MakeInquiry(context, display, expressions);
    // Every creator of this class makes plots.
    return std::unique_ptr<vl_CPlot>(static_cast<vl_CPlot*>(inquiry.release()));
}

bool HasUnivariatePlacement(const vl_CAttributePlacement& p)
{
    const bool h = p.CountNamed(P::kHorizontal) > 0;
    const bool v = p.CountNamed(P::kVertical) > 0;
    // Exactly one axis is in use here, and its first attribute has to be numeric.
    if (h != v)
        return p.IsFirstNumeric(h ? P::kHorizontal : P::kVertical);
    // With both axes in use, != asks for exactly one numeric first attribute; two numeric ones
    // give false.
    if (h && v)
        return p.IsFirstNumeric(P::kHorizontal) != p.IsFirstNumeric(P::kVertical);
    return false;
}

void vl_SPlotCreatorList::Add(std::unique_ptr<vl_CInquiryCreator> creator)
{
    mCreators.push_back(std::move(creator));
    mSorted = false;
}

const std::vector<std::unique_ptr<vl_CInquiryCreator>>& vl_SPlotCreatorList::GetSorted()
{
    if (!mSorted) {
        // Stable, so orders 20, 10, 20 become 10, first 20, second 20. Only the owning pointers
        // move, so creator pointers handed out earlier stay valid.
        std::stable_sort(mCreators.begin(), mCreators.end(),
                         [](const auto& a, const auto& b) { return a->GetOrder() < b->GetOrder(); });
        mSorted = true;
    }
    return mCreators;
}

vl_CInquiryCreator* vl_SPlotCreatorList::FindByClassID(qel_FourCC id) const
{
    for (const auto& creator : mCreators) {
        if (creator->GetClassID() == id)
            return creator.get();
    }
    return nullptr;
}

vl_SPlotCreatorList& GetPlotCreatorList()
{
    // Built on the first call, so it does not depend on the order in which static objects are
    // initialised.
    static vl_SPlotCreatorList list;
    return list;
}

void vl_RegisterPlotCreators()
{
    vl_SPlotCreatorList& list = GetPlotCreatorList();
    // Any creator already in the list counts as registration done, so nothing may be added before
    // this call.
    if (list.GetCount() != 0)
        return;
    struct SKind {
        qel_FourCC kind;
        int32_t nameItem;
        int32_t order;
        Rule rule;
        Maker maker;
    };
    // The order of adding (the table's rows) decides among equal order numbers.
#define VL_PLOT_KIND_CREATOR(Name, code, Plot, View, nameItem, order, rule)                                     \
    {kPlotKind##Name, nameItem, order, &rule, &Make<Plot>},
    // The rule column of each row must name a function with the Rule signature that is visible
    // here.
    const SKind kinds[] = {VL_PLOT_KINDS(VL_PLOT_KIND_CREATOR)};
#undef VL_PLOT_KIND_CREATOR
    for (const SKind& kind : kinds)
        list.Add(std::make_unique<CPlotKindCreator>(kind.kind, kind.nameItem, kind.order, kind.rule, kind.maker));
}

bool IsPlotStillApplicable(const vl_CPlot* plot, const vl_CAttributePlacement& placement)
{
    if (plot == nullptr)
        return false;
    const vl_CInquiryCreator* creator = GetPlotCreatorList().FindByClassID(plot->GetClassID());
    return creator != nullptr && creator->AppliesTo(placement);
}

vl_CInquiryCreator* FindPlotCreatorByClassID(qel_FourCC id)
{
    vl_SPlotCreatorList& list = GetPlotCreatorList();
    // Called only for its sorting, so that among equal ids the smallest order number is found.
    list.GetSorted();
    return list.FindByClassID(id);
}

vl_CInquiryCreator* FindFirstApplicablePlotCreator(const vl_CAttributePlacement& placement)
{
    for (const auto& creator : GetPlotCreatorList().GetSorted()) {
        if (creator->AppliesTo(placement))
            return creator.get();
    }
    return nullptr;
}

vl_CInquiryCreator* FindPlotCreatorByName(const qel_CString& name)
{
    for (const auto& creator : GetPlotCreatorList().GetSorted()) {
        qel_CString text;
        // An exception from a missing name text ends the search, even when a later creator would
        // match.
        creator->GetName(text);
        if (text == name)
            return creator.get();
    }
    return nullptr;
}

void ListApplicablePlotCreators(const vl_CAttributePlacement& placement, std::vector<vl_CInquiryCreator*>& creators)
{
    // The first creator appended is the one FindFirstApplicablePlotCreator gives for the same
    // placement.
    for (const auto& creator : GetPlotCreatorList().GetSorted()) {
        if (creator->AppliesTo(placement))
            creators.push_back(creator.get());
    }
}
