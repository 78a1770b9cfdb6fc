/*
 * Connects the Comments panel to the thing behind the state's case-data source. The constructor
 * looks that thing up once and listens for its end; GetComment and SetComment then work on it
 * directly, and ReceiveNotification clears mThing, after which reads give empty text and writes do
 * nothing.
 */
#include "vl_CCommentsPanelModel.h"

#include "qel_CString.h"
#include "qel_UStringLists.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCommentsPanelView.h"
#include "vl_CComplexThing.h"
#include "vl_LStdInspectorPanelCreator.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kInspectorTexts = vl_UResourceIDs::kInspectorTitlesList;
constexpr int32_t kCommentsTitleItem = 4;

vl_CThing* FindCommentOwner(const vl_CInspectorPanelModel& model)
{
    vl_CCaseDataNode* source = model.GetCaseDataSource();
    return source == nullptr ? nullptr : source->GetThing();
}

} // namespace

// The base is initialised before mThing, which lets FindCommentOwner already ask this half-built
// model for its data source.
vl_CCommentsPanelModel::vl_CCommentsPanelModel(vl_CInspectorState& state)
    : vl_CInspectorPanelModel(state), mThing(FindCommentOwner(*this))
{
    if (mThing != nullptr)
        ListenTo(mThing, kNotifyNotifierDying);
}

vl_CCommentsPanelModel::~vl_CCommentsPanelModel() = default;

void vl_CCommentsPanelModel::GetTitle(qel_CString& title) const
{
    title = qel_CString(qel_CStringListItem(kInspectorTexts, kCommentsTitleItem).GetString());
}

void vl_CCommentsPanelModel::GetComment(qel_CString& text) const
{
    // Cleared first so that the caller's old text does not survive when there is no comment owner.
    text.clear();
    if (mThing != nullptr)
        mThing->GetComment(text);
}

void vl_CCommentsPanelModel::SetComment(const qel_CString& text)
{
    if (mThing != nullptr)
        mThing->SetComment(text);
}

void vl_CCommentsPanelModel::ReceiveNotification(qel_CNotification& notification)
{
    // mThing is not owned, so it must be dropped here or later calls would use a dead object.
    if (notification.GetCode() == kNotifyNotifierDying && notification.GetSender() == mThing)
        mThing = nullptr;
}

void vl_RegisterCommentsPanel()
{
    vl_UInspectorPanels::RegisterInspectorPanelCreator(
        vl_CCommentsPanelModel::kPanelID,
        std::make_unique<vl_LStdInspectorPanelCreator<vl_CCommentsPanelModel, vl_CCommentsPanelView>>());
}
