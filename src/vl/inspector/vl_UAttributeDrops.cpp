/*
 * Judges a drop of attributes on a component by the first entry of the drag format. A drop of the
 * component's own attributes is first redirected to its upstream source, and only then come the
 * test for circular references and the question to the receiver's content. Alerts are shown here,
 * so a caller needs only the answer.
 */
#include "vl_UAttributeDrops.h"

#include "qel_CTextAlignment.h"
#include "qel_UAlerts.h"
#include "vl_CAttributeFormat.h"
#include "vl_CCaseDataNode.h"
#include "vl_CEngineComponent.h"
#include "vl_CEngineContent.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int32_t kCircularReferenceAlert = vl_UResourceIDs::kCircularReferenceText;

// Null for a reference that resolves to nothing as well as for a component of another class.
vl_CComponent* ComponentOf(const bdl_CComponentReference& reference)
{
    return dynamic_cast<vl_CComponent*>(reference.Resolve());
}

} // namespace

bool vl_CheckAttributeDropSource(vl_CAttributeFormat& format, vl_CComponent& component)
{
    if (format.GetCount() == 0)
        return false;
    bdl_CComponentReference dropped;
    vl_CAttributeReference attribute;
    format.GetEntry(0, dropped, attribute);
    vl_CComponent* source = ComponentOf(dropped);
    if (source == &component) {
        // The receiver's own attributes stand for those of its source, when the source's
        // cases have an attribute of that name.
        bdl_CComponentReference sourceReference;
        component.GetSourceReference(sourceReference);
        vl_CComponent* upstream = ComponentOf(sourceReference);
        vl_CContent* content = upstream != nullptr ? upstream->GetEngineContent() : nullptr;
        vl_CCaseDataNode* node = content != nullptr ? content->GetCaseDataNode() : nullptr;
        // Bound on a copy: the entry keeps its attribute when the source has none of that name.
        vl_CAttributeReference bound = attribute;
        if (node != nullptr && node->BindByName(bound, false)) {
            format.SetEntry(0, sourceReference, bound);
            // The reference and the pointer move upstream together, because the checks below use
            // one each.
            dropped = sourceReference;
            source = upstream;
        }
    }
    // Example: if B reads from A, dropping B's attributes on A would close a loop.
    if (source != nullptr && source->IsDerivedFrom(bdl_CComponentReference(&component))) {
        qel_UAlerts::ShowStopAlertFromResource(kCircularReferenceAlert);
        return false;
    }
    const vl_CContent* content = component.GetEngineContent();
    qel_CString reason;
    const bool usable = content != nullptr && content->CanUseSource(dropped, &reason);
    // A refusal without a reason, or a receiver without content, stays silent.
    if (!usable && !reason.empty())
        qel_UAlerts::ShowStopAlert(reason);
    return usable;
}

int32_t vl_GetHorizontalAlignmentKind(const qel_CTextAlignment& alignment)
{
    const int32_t mode = alignment.GetHorizontal();
    return mode == 1 || mode == 2 ? mode : 0;
}
