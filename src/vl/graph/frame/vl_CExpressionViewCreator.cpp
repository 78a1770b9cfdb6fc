/*
 * Maps four-character view ids to objects that build the matching view, so code that shows an
 * expression need not know the concrete view classes. The table is filled once with the built-in
 * pairs and lives as long as the process; Register changes that same table. CreateView searches
 * whichever table it is handed, by the expression's own view id, and forwards its arguments to the
 * entry it finds.
 */
#include "vl_CExpressionViewCreator.h"

#include "vl_CBarChartExpressionView.h"
#include "vl_CExpression.h"
#include "vl_CFittedLineExpression.h"
#include "vl_CLineExpressionView.h"
#include "vl_CMovableLineExpression.h"
#include "vl_CMovableValueExpression.h"
#include "vl_CPlottedFormulaExprView.h"
#include "vl_CPlottedFormulaExpression.h"
#include "vl_CQuantileLineExpression.h"

namespace {

template <class Expression, class View>
void Enter(vl_CExpressionViewCreator::CRegistry& registry, qel_FourCC viewID)
{
    // View needs a constructor that takes the four arguments of Create, or this instantiation does
    // not compile.
    registry[viewID] = std::make_unique<vl_LStdExpressionViewCreator<Expression, View>>();
}

vl_CExpressionViewCreator::CRegistry MakeProgramRegistry()
{
    vl_CExpressionViewCreator::CRegistry registry;
    Enter<vl_CBarChartExpression, vl_CBarChartExpressionView>(registry, qel_FourChar("BchE"));
    Enter<vl_CQuantileLineExpression, vl_CQuantileLineExprView>(registry, qel_FourChar("QuLE"));
    Enter<vl_CPlottedValueExpression, vl_CPlottedValueExprView>(registry, qel_FourChar("PlVE"));
    Enter<vl_CPlottedFunctionExpression, vl_CPlottedFunctionExprView>(registry, qel_FourChar("PlFE"));
    Enter<vl_CMovableValueExpression, vl_CMovableValueExprView>(registry, qel_FourChar("MvVE"));
    Enter<vl_CMovableLineExpression, vl_CMovableLineExprView>(registry, qel_FourChar("MvLE"));
    Enter<vl_CMedianMedianExpression, vl_CMedianMedianExprView>(registry, qel_FourChar("MdME"));
    Enter<vl_CLeastSquaresExpression, vl_CLSRLineExprView>(registry, qel_FourChar("LSRE"));
    return registry;
}

} // namespace

vl_CExpressionViewCreator::CRegistry& vl_CExpressionViewCreator::GetRegistry()
{
    // Built on the first call from anywhere. Register also comes through here, so the built-in
    // entries are in place before a custom one, which then replaces its built-in counterpart.
    static CRegistry registry = MakeProgramRegistry();
    return registry;
}

void vl_CExpressionViewCreator::Register(qel_FourCC viewID, std::unique_ptr<vl_CExpressionViewCreator> creator)
{
    CRegistry& registry = GetRegistry();
    // Null is never stored, so an entry found in this registry can be called without a further
    // test.
    if (creator == nullptr)
        registry.erase(viewID);
    else
        registry[viewID] = std::move(creator);
}

vl_CExpressionBaseView* vl_CExpressionViewCreator::CreateView(const CRegistry& registry, qel_CSuperView* listView,
                                                              vl_CExpression& expression, vl_CGraph& graph,
                                                              vl_CGraphView* graphView)
{
    const auto found = registry.find(expression.GetViewID());
    if (found == registry.end())
        return nullptr;
    return found->second->Create(listView, expression, graph, graphView);
}
