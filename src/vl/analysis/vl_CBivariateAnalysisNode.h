// vl_CBivariateAnalysisNode: the cases with usable values for a bivariate engine.
#pragma once

#include "vl_CAnalysisCellNode.h"

// Lists, in the upstream order, the cases at which every bound attribute at index 0 of
// roles 0 to 4 of the engine has a usable value: a finite number for roles 0, 1, 3 and 4,
// a value that is not empty for role 2 (the categorical legend). With no bound attribute
// the list is empty. Rebuilt lazily as vl_CCaseValueNode says. Owns neither the engine
// nor its node; owned by its maker. Main thread only.
class vl_CBivariateAnalysisNode : public vl_CCaseValueNode {
public:
    explicit vl_CBivariateAnalysisNode(vl_CAnalysisEngine* engine);
    ~vl_CBivariateAnalysisNode() override;

protected:
    void RebuildCases() const override;
};
