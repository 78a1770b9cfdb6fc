#include "vl_CInternAttForGraphCmd.h"

#include "bdl_CContainerInterface.h"
#include "bdl_MDocument.h"
#include "qel_CUndoHistory.h"
#include "qel_UEventServices.h"
#include "vl_CAxisCoordinationCommand.h"
#include "vl_CCaseDataNode.h"
#include "vl_CGraph.h"
#include "vl_CGraphAxisLinks.h"
#include "vl_CGraphComponent.h"
#include "vl_CGraphContent.h"
#include "vl_CStackedAttributesNode.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kUndoList = vl_UResourceIDs::kGraphUndoList;
constexpr int32_t kUndoAssignmentItem = 20;
constexpr int32_t kRedoAssignmentItem = 21;

} // namespace

int32_t vl_CInternAttForGraphCmd::ForceKindOfModifiers(uint16_t modifiers)
{
    if ((modifiers & kShiftKey) != 0)
        return kCategorical;
    if ((modifiers & kOptionKey) != 0)
        return kNumeric;
    return kAutomatic;
}

vl_CInternAttForGraphCmd::vl_CInternAttForGraphCmd(vl_CGraphComponent& component, const vl_CAttributeFormat& format,
                                                   int32_t placement, bool adds)
    : vl_CInternAttForGraphCmd(component, format, placement, adds,
                               ForceKindOfModifiers(qel_MEventServices::Get().GetCurrentModifiers()))
{
}

vl_CInternAttForGraphCmd::vl_CInternAttForGraphCmd(vl_CGraphComponent& component, const vl_CAttributeFormat& format,
                                                   int32_t placement, bool adds, int32_t forceKind)
    // Not kept itself and changing nothing of its own: the group it records is the step.
    : qel_CCommand(&component, kUndoSingleAction, false, false),
      mComponent(&component),
      mPlacement(placement),
      mForceKind(forceKind),
      mAdds(adds)
{
    for (int32_t i = 0; i < format.GetCount(); ++i) {
        bdl_CComponentReference source;
        vl_CAttributeReference attribute;
        format.GetEntry(i, source, attribute);
        mFormat.AddEntry(source, attribute);
    }
}

void vl_CInternAttForGraphCmd::DoIt()
{
    auto* component = dynamic_cast<vl_CGraphComponent*>(bdl_UContainerInterface::FindReferencedComponent(mComponent));
    if (component == nullptr || component->GetGraphContent() == nullptr || mFormat.GetCount() == 0)
        return;
    vl_CGraphContent& content = *component->GetGraphContent();
    vl_CGraph& graph = content.GetGraph();

    bdl_CComponentReference source;
    vl_CAttributeReference first;
    mFormat.GetEntry(0, source, first);

    qel_CCompoundCommandScope scope(component->GetUndoHistory(), component);
    auto* document = dynamic_cast<bdl_MDocument*>(component->GetOwner());
    if (document != nullptr)
        if (vl_CAxisCoordination* coordination = vl_CGraphAxisLinks::FindCoordination(*document))
            (new vl_CAxisCoordinationCommand(component, *coordination, document->GetOwnerID()))->Do(true);
    // A graph's state is read back while the cases it names are its source's, so that its
    // attributes bind to them. The snapshot that redo reads back comes after the source
    // change; one before it is what undo, once the old source is back, reads back last
    // (read under the new source, the old attributes would find nothing and go).
    if (!content.IsSource(source)) {
        (new vl_CPreserveGraphStateCmd(component, content))->Do(true);
        (new vl_CSetSourceComponentCmd(component, content, source))->Do(true);
    }
    (new vl_CPreserveGraphStateCmd(component, content, kUndoList, kUndoAssignmentItem, kRedoAssignmentItem))
        ->Do(true);

    vl_CStackedAttributesNode* node = graph.GetCaseDataNode();
    auto usable = [node](vl_CAttributeReference& attribute) {
        if (node == nullptr)
            return false;
        if (!attribute.IsBound())
            node->BindByName(attribute, true);
        return attribute.IsBound() && node->HasCaseAttribute(attribute);
    };

    // The attribute of the other axis dropped on this one moves over.
    int32_t moveFrom = -1;
    if ((mPlacement == 0 || mPlacement == 1) && usable(first)) {
        const int32_t other = 1 - mPlacement;
        vl_CAttributeReference there;
        graph.GetFirstPlacedAttribute(other, there);
        if (there.IsBound() && there == first)
            moveFrom = other;
    }
    if (moveFrom >= 0) {
        graph.RemoveAttribute(moveFrom, 0, false);
        graph.PlaceAttribute(first, mPlacement, mForceKind, mAdds, false);
    } else {
        for (int32_t i = 0; i < mFormat.GetCount(); ++i) {
            bdl_CComponentReference from;
            vl_CAttributeReference attribute;
            mFormat.GetEntry(i, from, attribute);
            if (usable(attribute))
                graph.PlaceAttribute(attribute, mPlacement, mForceKind, mAdds || i > 0, false);
        }
    }
    graph.OpenAxes(false);
    scope.Commit(kUndoList, kUndoAssignmentItem, kRedoAssignmentItem);
}
