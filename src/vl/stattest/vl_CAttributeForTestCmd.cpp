/*
 * Carries a drop of attributes from the dragged format into the statistics model. MakeForDrop
 * screens the drop and builds the command, whose constructor copies all it needs. DoIt then saves
 * the present state for undo, switches the component's source and assigns the attributes one by
 * one in dropped order. The saving has to come first, since both later steps change what undo must
 * bring back.
 */
#include "vl_CAttributeForTestCmd.h"

#include "bdl_CComponent.h"
#include "qel_CUndoAction.h"
#include "qel_MNotifier.h"
#include "qel_UAlerts.h"
#include "vl_CAttributeFormat.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"
#include "vl_CPreserveStatStateCmd.h"
#include "vl_CStatComponent.h"
#include "vl_CStatContent.h"
#include "vl_CStatModel.h"
#include "vl_UResourceIDs.h"

#include <utility>
#include <vector>

namespace {

// The undo and redo texts of the test object's commands.
constexpr int16_t kStatCommandTexts = vl_UResourceIDs::kStatUndoList;

} // namespace

struct vl_CAttributeForTestCmd::SImpl {
    vl_CStatComponent* component = nullptr;
    std::vector<std::pair<bdl_CComponentReference, vl_CAttributeReference>> entries;
    int32_t role = 0;
    int32_t modifier = -1;
    int32_t position = -1;
};

vl_CAttributeForTestCmd::vl_CAttributeForTestCmd(qel_MCommandOwner* target, vl_CStatComponent& component,
                                                 const vl_CAttributeFormat& format, int32_t role,
                                                 int32_t modifier, int32_t position)
    : qel_CCommand(target, kUndoSingleAction, false, false), mImpl(std::make_unique<SImpl>())
{
    mImpl->component = &component;
    // The entries are copied because the format may be gone when DoIt runs: the panel's drop code
    // reads it into a local variable.
    for (int32_t i = 0; i < format.GetCount(); ++i) {
        bdl_CComponentReference source;
        vl_CAttributeReference attribute;
        format.GetEntry(i, source, attribute);
        mImpl->entries.emplace_back(source, attribute);
    }
    mImpl->role = role;
    mImpl->modifier = modifier;
    mImpl->position = position;
}

vl_CAttributeForTestCmd::~vl_CAttributeForTestCmd() = default;

std::unique_ptr<vl_CAttributeForTestCmd> vl_CAttributeForTestCmd::MakeForDrop(qel_MCommandOwner* target,
                                                                               vl_CStatComponent& component,
                                                                               const vl_CAttributeFormat& format,
                                                                               int32_t role, int32_t modifier,
                                                                               int32_t position)
{
    vl_CStatContent* content = component.GetStatContent();
    if (content == nullptr || format.GetCount() == 0)
        return nullptr;
    bdl_CComponentReference source;
    vl_CAttributeReference attribute;
    // Only the first entry's source is tested, as it is the only one DoIt makes the component's
    // source.
    format.GetEntry(0, source, attribute);
    qel_CString refusal;
    if (!content->CanUseSource(source, &refusal)) {
        // A refusal without text ends the drop silently.
        if (!refusal.empty())
            qel_UAlerts::ShowNoteAlert(refusal);
        return nullptr;
    }
    return std::make_unique<vl_CAttributeForTestCmd>(target, component, format, role, modifier, position);
}

void vl_CAttributeForTestCmd::DoIt()
{
    // The content is fetched again here, since the command keeps only the component between its
    // making and its running.
    vl_CStatContent* content = mImpl->component->GetStatContent();
    if (content == nullptr || mImpl->entries.empty())
        return;
    // The state before the drop is the undo step; the history takes the command over.
    (new vl_CPreserveStatStateCmd(GetTarget(), *content, kStatCommandTexts, 2, 3))->Do(true);

    vl_CStatModel& model = content->GetModel();
    qel_CChangeBatchScope batch(&model);
    int32_t position = mImpl->position;
    vl_CCaseDataNode* node = nullptr;
    for (size_t j = 0; j < mImpl->entries.size(); ++j) {
        if (j == 0) {
            // The source is set before the first assignment, and the node found here serves every
            // later entry too, whatever source that entry came with.
            mImpl->component->SetSourceDirect(mImpl->entries[0].first);
            node = vl_CContent::GetReferencedCaseDataNode(mImpl->entries[0].first);
        }
        vl_CAttributeReference reference = mImpl->entries[j].second;
        // Binding by name ties the reference to the new source's node. Without a node the
        // reference is assigned just as it was dropped.
        if (node != nullptr) {
            reference.Unbind();
            node->BindByName(reference, false);
        }
        model.AssignAttribute(mImpl->role, reference, mImpl->modifier, position, static_cast<int32_t>(j));
        // Several attributes dropped at one place keep their order.
        if (position != -1) {
            // With position 2 and two new attributes, the first is found at 2, so the second goes
            // to 3. An attribute that ends up before the position, say at 1, leaves it unchanged.
            // A position of -1 never moves, so each one is appended.
            if (model.FindInRole(mImpl->role, reference) >= position)
                ++position;
        }
    }
}
