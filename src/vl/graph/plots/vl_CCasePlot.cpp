/*
 * Connects a bivariate engine to formula evaluation through one analysis node, which is made on
 * demand and must be dropped before its engine goes, since it holds on to that engine.
 */
#include "vl_CCasePlot.h"

#include "vl_CBivariateAE.h"
#include "vl_CBivariateAnalysisNode.h"
#include "vl_COperandList.h"
#include "vl_CPlotFunctionNamespace.h"
#include "vl_MGraphDisplayOperands.h"

vl_CCasePlot::vl_CCasePlot(const void* context, vl_MGraphDisplayOperands* display, vl_CExpressionList* expressions)
    : vl_CMovableLinePlot(context, display, expressions)
{
}

vl_CCasePlot::~vl_CCasePlot()
{
    // The node reads the engine, which the base deletes after this destructor.
    mNode.reset();
}

vl_CBivariateAnalysisNode* vl_CCasePlot::GetAnalysisNode()
{
    if (mNode == nullptr && GetAnalysisEngine() != nullptr)
        mNode = std::make_unique<vl_CBivariateAnalysisNode>(GetAnalysisEngine());
    // Still null when there was no engine, so the next call tries again.
    return mNode.get();
}

void vl_CCasePlot::EngineChanging()
{
    mNode.reset();
}

std::unique_ptr<vl_CNamespace> vl_CCasePlot::MakeNamespace()
{
    vl_CBivariateAnalysisNode* node = GetAnalysisNode();
    if (node == nullptr)
        return vl_CPlot::MakeNamespace();
    // The namespace works on the plot's own node by plain pointer and does not own it. The operand
    // list is the one set at this moment.
    auto ns = std::make_unique<vl_CPlotFunctionNamespace>(const_cast<void*>(GetContext()), node, GetOperandList());
    ListenTo(ns.get(), kNotifyNamespaceChanged);
    return ns;
}

void vl_CCasePlot::SetOperandList(vl_COperandList* list)
{
    vl_CPlot::SetOperandList(list);
    if (list != nullptr && GetGraphSpec() != nullptr)
        list->AddOperandIfMissing(GetGraphSpec()->GetPointSizeOperand());
}

std::unique_ptr<vl_CAnalysisEngine> vl_CCasePlot::MakeAnalysisEngine()
{
    return std::make_unique<vl_CBivariateAE>(GetContext());
}
