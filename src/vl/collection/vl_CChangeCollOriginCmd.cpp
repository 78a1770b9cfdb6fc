#include "vl_CChangeCollOriginCmd.h"

#include "vl_CCollection.h"

#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionOrigin.h"
#include "vl_CInspectorState.h"

namespace {
constexpr int16_t kUndoTexts = 581;
constexpr int32_t kUndoOriginChangeItem = 2;
constexpr int32_t kRedoOriginChangeItem = 3;
} // namespace

vl_CChangeCollOriginCmd::vl_CChangeCollOriginCmd(qel_MCommandOwner* owner, const bdl_CComponentReference& target,
                                                 std::unique_ptr<vl_CCollectionOrigin> origin, qel_FourCC panel)
    : qel_CCommand(owner, kUndoSingleAction, true, true), mTarget(target), mHeldOrigin(std::move(origin)),
      mPanel(panel)
{
    SetUndoRedoNames(kUndoTexts, kUndoOriginChangeItem, kRedoOriginChangeItem);
}

vl_CChangeCollOriginCmd::~vl_CChangeCollOriginCmd() = default;

vl_CCollectionContent* vl_CChangeCollOriginCmd::GetTargetContent() const
{
    auto* component = dynamic_cast<vl_CCollectionComponent*>(mTarget.Resolve());
    return component == nullptr ? nullptr : component->GetCollectionContent();
}

void vl_CChangeCollOriginCmd::SwapOrigins(vl_CCollectionContent& content)
{
    mHeldOrigin = content.SetOrigin(std::move(mHeldOrigin));
}

void vl_CChangeCollOriginCmd::DoIt()
{
    vl_CCollectionContent* content = GetTargetContent();
    if (content == nullptr || mHeldOrigin == nullptr)
        return;
    vl_CInspectorState* state = content->GetInspectorState();
    if (state != nullptr)
        mOldPanel = state->GetCurrentPanel();
    // A new origin may name the collection; undo gives the name back.
    content->GetCollection().GetName(mOldName);
    SwapOrigins(*content);
    if (state != nullptr && mPanel != 0)
        state->ChangeCurrentPanel(mPanel);
}

void vl_CChangeCollOriginCmd::UndoIt()
{
    vl_CCollectionContent* content = GetTargetContent();
    if (content == nullptr || mHeldOrigin == nullptr)
        return;
    SwapOrigins(*content);
    content->GetCollection().SetName(mOldName);
    if (vl_CInspectorState* state = content->GetInspectorState(); state != nullptr && mPanel != 0)
        state->ChangeCurrentPanel(mOldPanel);
}

void vl_CChangeCollOriginCmd::RedoIt()
{
    DoIt();
}
