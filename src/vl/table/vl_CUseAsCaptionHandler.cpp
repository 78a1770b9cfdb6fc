/*
 * Turns the selected attributes into a formula text and runs it as a formula change on the
 * appearances of the collection shown. The base class holds the enabling test and the command, and
 * asks its subclass for the attributes, the node and the appearances. The case table subclass
 * finds these through the frame's table view, which it looks up anew at each call; a frame without
 * a view gives zero, null or an unchanged list.
 */
#include "vl_CUseAsCaptionHandler.h"

#include "bdl_CComponent.h"
#include "qel_CSystemEvent.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CCaseTableView.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CDispFormulaChangeCmd.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CTableContent.h"
#include "vl_CTableFrame.h"

namespace {

// Attributes the program keeps for itself and that cannot be captions.
constexpr uint32_t kNotCaptionFlag = 0x10;

} // namespace

vl_CUseAsCaptionHandler::vl_CUseAsCaptionHandler(qel_MCommandOwner* target, int32_t command)
    : qel_CMenuItemHandler(command), mTarget(target)
{
}

qel_CString vl_CUseAsCaptionHandler::BuildCaptionFormulaText(const std::vector<vl_CAttributeReference>& attributes)
{
    // A reference with no attribute object behind it falls back to the name it carries itself.
    const auto name = [](const vl_CAttributeReference& ref) {
        return ref.GetAttribute() != nullptr ? ref.GetAttribute()->GetLookupName() : qel_CString(ref.GetName());
    };
    if (attributes.empty())
        return qel_CString();
    if (attributes.size() == 1)
        return name(attributes.front());
    qel_CString text = "concat(";
    for (size_t i = 0; i < attributes.size(); ++i) {
        // The separator goes before each name but the first, so no comma is left hanging before
        // the closing bracket.
        if (i > 0)
            text += ",\" \",";
        text += name(attributes[i]);
    }
    text += ")";
    return text;
}

bool vl_CUseAsCaptionHandler::IsItemEnabled()
{
    // Asks for the list and not for the count: in the case table a selection made up only of
    // attributes barred from captions gives an empty list, and the item stays disabled.
    std::vector<vl_CAttributeReference> attributes;
    return GetAppearances() != nullptr && GetCaseDataNode() != nullptr && GetSelectedAttributes(attributes) > 0;
}

bool vl_CUseAsCaptionHandler::DoCommand(const qel_CMenuEvent&)
{
    vl_CCollectionAppearances* appearances = GetAppearances();
    vl_CCaseDataNode* node = GetCaseDataNode();
    std::vector<vl_CAttributeReference> attributes;
    // The conditions of IsItemEnabled are tested again, because the pointers fetched here are used
    // below.
    if (appearances == nullptr || node == nullptr || GetSelectedAttributes(attributes) == 0)
        return false;
    vl_CCaseDataNode* root = node->NextRootSource(nullptr);
    // When there is no root source, the node itself has to be the collection. The formula gets its
    // namespace from this collection, so without one no command is run.
    auto* collection = dynamic_cast<vl_CCollection*>(root != nullptr ? root : node);
    if (collection == nullptr)
        return false;
    vl_CFormula formula(std::unique_ptr<vl_CNamespace>(collection->MakeNamespace()));
    formula.TypeTextClassic(std::string(BuildCaptionFormulaText(attributes)));
    (new vl_CDispFormulaChangeCmd(mTarget, *appearances, formula, GetCommand()))->Do(true);
    return true;
}

// ---- CCTUseAsCaptionHandler

CCTUseAsCaptionHandler::CCTUseAsCaptionHandler(qel_MCommandOwner* target, int32_t command, vl_CTableFrame& frame)
    : vl_CUseAsCaptionHandler(target, command), mFrame(frame)
{
}

int32_t CCTUseAsCaptionHandler::GetSelectedAttributeCount() const
{
    vl_CCaseTableView* view = mFrame.GetTableView();
    // The layout's own count; the flag test of GetSelectedAttributes is not applied here.
    return view != nullptr ? view->GetContent().GetModel().GetSharedLayout().GetSelectedAttributeCount() : 0;
}

int32_t CCTUseAsCaptionHandler::GetSelectedAttributes(std::vector<vl_CAttributeReference>& list) const
{
    vl_CCaseTableView* view = mFrame.GetTableView();
    if (view == nullptr)
        return static_cast<int32_t>(list.size());
    const vl_CCaseTableSharedLayout& shared = view->GetContent().GetModel().GetSharedLayout();
    // The index runs over the visible attributes in layout order, which fixes the order of the
    // names in the caption.
    for (int32_t i = 0; i < shared.GetVisibleCount(); ++i) {
        if (!shared.IsAttributeSelected(i))
            continue;
        vl_CAttributeReference ref;
        shared.GetAttributeReference(i, ref);
        if (ref.GetAttribute() != nullptr && (ref.GetAttribute()->GetFlags() & kNotCaptionFlag) == 0)
            list.push_back(ref);
    }
    return static_cast<int32_t>(list.size());
}

vl_CCaseDataNode* CCTUseAsCaptionHandler::GetCaseDataNode() const
{
    vl_CCaseTableView* view = mFrame.GetTableView();
    return view != nullptr ? view->GetContent().GetCaseDataNode() : nullptr;
}

vl_CCollectionAppearances* CCTUseAsCaptionHandler::GetAppearances() const
{
    vl_CCaseTableView* view = mFrame.GetTableView();
    if (view == nullptr)
        return nullptr;
    // The cast also gives null for a source that is some other kind of component; the null answer
    // then disables the item.
    auto* component = dynamic_cast<vl_CCollectionComponent*>(view->GetContent().GetSourceComponent().Resolve());
    if (component == nullptr || component->GetCollectionContent() == nullptr)
        return nullptr;
    return &component->GetCollectionContent()->GetAppearances();
}
