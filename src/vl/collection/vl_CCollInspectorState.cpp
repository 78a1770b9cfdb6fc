/*
 * Keeps the Cases panel settings of a collection's inspector in a stream layer and works out its
 * tabs and title on request. Tabs and title take different routes: the tabs follow the component
 * reference to the content and its origin, the title follows the case-data node to its root
 * source. Neither result is stored here, so each call reflects the present origin and name.
 */
#include "vl_CCollInspectorState.h"

#include "bdl_CContainerInterface.h"
#include "qel_CReadStream.h"
#include "qel_CString.h"
#include "qel_CWriteStream.h"
#include "qel_LStreamableClass.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionOrigin.h"
#include "vl_UResourceIDs.h"

namespace {

// "Inspect <1>".
constexpr int16_t kInspectorTitles = vl_UResourceIDs::kInspectorTitlesList;
constexpr int32_t kTitleItem = 0;

} // namespace

vl_CCollInspectorState::vl_CCollInspectorState() = default;

vl_CCollInspectorState::~vl_CCollInspectorState() = default;

const qel_MStreamable::CClassNode& vl_CCollInspectorState::ClassNode()
{
    return qel_LStreamableClass<vl_CCollInspectorState, vl_CInspectorState>::Instance();
}

// The fields take 1 + 8 + 4 = 13 bytes, the size GetLayerSize reports; ReadLayer must read them in
// this same order.
void vl_CCollInspectorState::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteUInt8(mCasesFlag);
    stream.WriteDouble(mCasesFraction);
    stream.WriteInt32(mCurrentCase);
}

void vl_CCollInspectorState::ReadLayer(qel_CReadStream& stream)
{
    mCasesFlag = 0;
    mCasesFraction = kDefaultFraction;
    mCurrentCase = -1;
    mCasesFlag = stream.ReadUInt8();
    mCasesFraction = stream.ReadDouble();
    mCurrentCase = stream.ReadInt32();
}

// Appends without clearing the vector. When the reference finds no component, or one with other
// content, just the five fixed tabs are added.
void vl_CCollInspectorState::GetPanelIDs(std::vector<qel_FourCC>& ids) const
{
    ids.push_back(kCasesPanel);
    ids.push_back(kMeasuresPanel);
    ids.push_back(kCommentsPanel);
    ids.push_back(kDisplayPanel);
    ids.push_back(kCategoriesPanel);
    // The origin's panel goes last, so its coming or going leaves the places of the fixed tabs
    // unchanged.
    const bdl_CComponent* component = bdl_UContainerInterface::FindReferencedComponent(GetComponentReference());
    const auto* content = component == nullptr ? nullptr : dynamic_cast<const vl_CCollectionContent*>(component->GetContent());
    if (content != nullptr && content->GetOrigin().HasPanels())
        ids.push_back(content->GetOrigin().GetPanelViewID());
}

void vl_CCollInspectorState::GetTitle(qel_CString& title) const
{
    const vl_CCaseDataNode* node = GetCaseDataSource();
    // A node without a root source leaves the title untouched too.
    const vl_CCaseDataNode* collection = node == nullptr ? nullptr : node->NextRootSource(nullptr);
    if (collection == nullptr)
        return;
    qel_CString name;
    collection->GetName(name);
    title = qel_CStringListItem(kInspectorTitles, kTitleItem).GetString();
    ReplaceParamToken(title, 1, name);
}
