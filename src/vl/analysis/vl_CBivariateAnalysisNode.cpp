#include "vl_CBivariateAnalysisNode.h"

#include "vl_CAnalysisCursor.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CCaseDataNode.h"
#include "vl_CDataElement.h"

#include <memory>
#include <vector>

namespace {

// Whether the value passes its role's rule: the categorical legend needs a value, the
// other roles a finite number.
bool IsUsableForRole(const vl_CDataElement& value, int32_t role)
{
    if (role == kRoleLegend)
        return !value.IsEmpty();
    return value.IsNumeric() && vl_UAnalysis::IsUsable(value.GetReal());
}

} // namespace

vl_CBivariateAnalysisNode::vl_CBivariateAnalysisNode(vl_CAnalysisEngine* engine) : vl_CCaseValueNode(engine) {}

vl_CBivariateAnalysisNode::~vl_CBivariateAnalysisNode()
{
    // Its receivers hear that it is going while it is whole, as a case filter's do: a
    // view redrawn then may ask it for its name or cases.
    Notify(kNotifyNotifierDying);
}

void vl_CBivariateAnalysisNode::RebuildCases() const
{
    vl_CAnalysisEngine* engine = GetEngine();
    if (!IsStale())
        return;
    std::vector<int32_t>& cases = CaseIndices();
    cases.clear();
    if (engine == nullptr)
        return;
    std::vector<vl_CAttributeReference> references;
    std::vector<int32_t> roles;
    GetBoundReferences(*engine, references, roles);
    // Nothing to list yet: stays stale, so that the first attribute given is seen.
    if (references.empty())
        return;
    // The engine's own case walk asks the bivariate engine whether its node is active,
    // which needs both x and y: the cases of an engine without y must still be listed.
    if (!engine->IsNodeActive())
        return;
    const vl_CCaseDataNode& upstream = *engine->GetCaseDataNode();
    std::vector<std::unique_ptr<vl_CAnalysisCursor>> cursors;
    for (const vl_CAttributeReference& reference : references)
        cursors.push_back(std::make_unique<vl_CAnalysisCursor>(upstream, reference));
    vl_CDataElement value;
    const int32_t n = upstream.GetCaseCount();
    for (int32_t i = 0; i < n; ++i) {
        bool usable = true;
        for (size_t k = 0; k < cursors.size() && usable; ++k) {
            usable = cursors[k]->StandsOn(i);
            if (usable) {
                cursors[k]->ValueAt(i, value);
                usable = IsUsableForRole(value, roles[k]);
            }
        }
        if (usable)
            cases.push_back(i);
    }
    SetFresh();
}
