/*
 * Makes the plot from a context and reads from its engine the two counts behind its series.
 */
#include "vl_CLineScatterPlot.h"

#include "vl_CBivariateAE.h"

std::unique_ptr<vl_CPlot> vl_CLineScatterPlot::Create(const void* context)
{
    return std::make_unique<vl_CLineScatterPlot>(context, nullptr, nullptr);
}

int32_t vl_CLineScatterPlot::GetPairCount() const
{
    const vl_CAnalysisEngine* engine = GetAnalysisEngine();
    return engine != nullptr ? engine->GetAttributeCount(0) * engine->GetAttributeCount(1) : 0;
}

int32_t vl_CLineScatterPlot::GetGroupCount() const
{
    // Without an engine this gives 1 while GetPairCount gives 0, so the product is 0.
    vl_CBivariateAE* engine = GetBivariateEngine();
    return engine != nullptr ? engine->GetSplitCountOrOne() : 1;
}
