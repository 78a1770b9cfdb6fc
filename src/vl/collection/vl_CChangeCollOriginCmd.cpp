#include "vl_CChangeCollOriginCmd.h"

#include "qel_CDequeSink.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionOrigin.h"
#include "vl_CInspectorModel.h"
#include "vl_CInspectorState.h"
#include "vl_UResourceIDs.h"

#include <span>

namespace {
constexpr int16_t kUndoTexts = vl_UResourceIDs::kCaseUndoList;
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

void vl_CChangeCollOriginCmd::SwapPanelData(vl_CCollectionContent& content)
{
    if (mOwnPanel == 0)
        return;
    if (vl_CInspectorState* state = content.GetInspectorState()) {
        // The shown panels first write what they hold now, so that a redo brings back the
        // panel as it was last seen (called while the new origin is installed on undo).
        if (vl_CInspectorModel* model = state->GetInspectorModel())
            model->SavePanels();
        state->SwapPanelData(mOwnPanel, mHeldPanelData);
    }
}

void vl_CChangeCollOriginCmd::DoIt()
{
    vl_CCollectionContent* content = GetTargetContent();
    if (content == nullptr || mHeldOrigin == nullptr)
        return;
    vl_CInspectorState* state = content->GetInspectorState();
    if (state != nullptr) {
        mOldPanel = state->GetCurrentPanel();
        mOldPanelIndex = state->GetCurrentPanelIndex();
    }
    // A new origin may name the collection; undo gives the name back.
    content->GetCollection().GetName(mOldName);
    if (!mDone) {
        // What the inspector saved for the new origin's panel before it came stays with the
        // state: undo puts it back.
        const vl_CCollectionOrigin& old = content->GetOrigin();
        const qel_FourCC own = mHeldOrigin->HasPanels() ? mHeldOrigin->GetPanelViewID() : 0;
        mOwnPanel = old.HasPanels() && old.GetPanelViewID() == own ? 0 : own;
        mDone = true;
        SwapOrigins(*content);
        if (mOwnPanel != 0 && state != nullptr && state->HasPanelData(mOwnPanel)) {
            const std::span<const unsigned char> bytes = state->GetPanelData(mOwnPanel).GetBytes();
            mHeldPanelData.assign(bytes.begin(), bytes.end());
        }
    } else {
        SwapPanelData(*content);
        SwapOrigins(*content);
    }
    if (state != nullptr && mPanel != 0)
        state->ChangeCurrentPanel(mPanel);
}

void vl_CChangeCollOriginCmd::UndoIt()
{
    vl_CCollectionContent* content = GetTargetContent();
    if (content == nullptr || mHeldOrigin == nullptr)
        return;
    // While the panel is still offered, so that it saves what it shows now.
    SwapPanelData(*content);
    SwapOrigins(*content);
    content->GetCollection().SetName(mOldName);
    if (vl_CInspectorState* state = content->GetInspectorState(); state != nullptr && mPanel != 0) {
        // The tab by its place too: the one shown before may have been chosen by place only.
        state->SetCurrentPanelIndex(mOldPanelIndex);
        state->ChangeCurrentPanel(mOldPanel);
    }
}

void vl_CChangeCollOriginCmd::RedoIt()
{
    DoIt();
}
