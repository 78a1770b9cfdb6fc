/*
 * Decides which Edit menu actions apply to the inspector's current attribute table and builds the
 * command that deletes its selected rows. The handler keeps only the tab view and asks it for the
 * current panel or table whenever one is needed, so a change of panel takes effect at once. The
 * tests build on each other: cutting needs both copying and clearing to be possible.
 * SelectedAttributes turns the selected rows into attribute references, which go to the copy
 * routine or into a delete command.
 */
#include "vl_CInspectAttrHandler.h"

#include "qel_UStringLists.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataSource.h"
#include "vl_CCollection.h"
#include "vl_CComplexThing.h"
#include "vl_CDeleteMeasuresCommand.h"
#include "vl_CEditAttributesHandler.h"
#include "vl_CInspectorPanelModel.h"
#include "vl_CInspectorTabView.h"
#include "vl_CInspectorTableLayout.h"
#include "vl_CInspectorTableModel.h"

namespace {

// The nouns of the item texts, singular then plural.
constexpr int16_t kAttributeNouns = 641;
constexpr int16_t kMeasureNouns = 1090;

} // namespace

vl_CInspectAttrHandler::vl_CInspectAttrHandler(qel_MCommandOwner* commandOwner, vl_CInspectorTabView* tabView)
    : qel_CEditMenuHandler(commandOwner), mTabView(tabView)
{
}

vl_CInspectorPanelModel* vl_CInspectAttrHandler::GetCurrentPanelModel() const
{
    return mTabView != nullptr ? mTabView->GetCurrentPanelModel() : nullptr;
}

vl_CInspectorTableModel* vl_CInspectAttrHandler::GetCurrentTableModel() const
{
    return mTabView != nullptr ? dynamic_cast<vl_CInspectorTableModel*>(mTabView->GetCurrentTableModel()) : nullptr;
}

std::vector<vl_CAttributeReference> vl_CInspectAttrHandler::SelectedAttributes(const vl_CInspectorTableModel& model)
{
    std::vector<vl_CAttributeReference> selected;
    const vl_CInspectorTableLayout* layout = model.GetLayout();
    if (layout == nullptr)
        return selected;
    // Walking the rows instead of the selection gives row order: with row 4 selected first and row
    // 1 after it, the result is still row 1, then row 4.
    for (int32_t row = 0; row < layout->GetAttributeCount(); ++row) {
        if (layout->IsRowSelected(row))
            selected.push_back(layout->GetAttributeAt(row));
    }
    return selected;
}

bool vl_CInspectAttrHandler::IsReadOnly()
{
    const vl_CInspectorPanelModel* panel = GetCurrentPanelModel();
    // Without a panel the answer is false, so it is the table tests in the other methods that
    // refuse the action then.
    return panel != nullptr && panel->IsReadOnly();
}

// Read-only is not tested here: attributes of a locked collection can still be copied.
bool vl_CInspectAttrHandler::CanCopy()
{
    const vl_CInspectorTableModel* model = GetCurrentTableModel();
    return model != nullptr && model->IsCasesTable() && model->CountSelectedRows() > 0;
}

bool vl_CInspectAttrHandler::CanCut()
{
    // CanCopy limits cutting to the cases table; a selection in another table can be cleared but
    // not cut.
    return !IsReadOnly() && CanCopy() && CanClear();
}

bool vl_CInspectAttrHandler::CanClear()
{
    if (IsReadOnly())
        return false;
    const vl_CInspectorTableModel* model = GetCurrentTableModel();
    if (model == nullptr)
        return false;
    const std::vector<vl_CAttributeReference> selected = SelectedAttributes(*model);
    if (selected.empty())
        return false;
    // Measures skip the test for standard attributes below.
    if (model->IsMeasuresTable())
        return true;
    // One standard attribute blocks the whole selection: with three rows selected and one of them
    // standard, none can be deleted. A reference without an attribute does not block.
    for (const vl_CAttributeReference& ref : selected) {
        if (ref.GetAttribute() != nullptr && (ref.GetAttribute()->GetFlags() & vl_CAttribute::kStandard) != 0)
            return false;
    }
    return true;
}

void vl_CInspectAttrHandler::GetItemName(int32_t command, qel_CString& name)
{
    const vl_CInspectorTableModel* model = GetCurrentTableModel();
    const int16_t list = model != nullptr && model->IsMeasuresTable() ? kMeasureNouns : kAttributeNouns;
    // Paste and Select All take the plural whatever is selected. Other commands go by the row
    // count: 0 or 1 row gives item 0, the singular, and 2 rows give item 1.
    const bool plural = command == kCommandPaste || command == kCommandSelectAll ||
                        (model != nullptr && model->CountSelectedRows() > 1);
    name = qel_CStringListItem(list, plural ? 1 : 0).GetString();
}

void vl_CInspectAttrHandler::Copy()
{
    if (!CanCopy())
        return;
    // CanCopy has just found a table model, so it is dereferenced without another test.
    const vl_CInspectorTableModel& model = *GetCurrentTableModel();
    vl_CCaseDataNode* source = model.GetCaseDataSource();
    const vl_CCollection* collection = vl_CCollection::CollectionOf(source);
    if (source == nullptr || collection == nullptr)
        return;
    vl_CEditAttributesHandler::CopyAttributes(*source, *collection, SelectedAttributes(model));
}

void vl_CInspectAttrHandler::Clear()
{
    if (GetCurrentTableModel() != nullptr)
        qel_CEditMenuHandler::Clear();
}

// Returns null when there is no table, layout, command owner or data to delete from, so a caller
// has to test the result.
std::unique_ptr<qel_CCommand> vl_CInspectAttrHandler::CreateRemoveCommand(qel_MCommandOwner* editTarget,
                                                                          int32_t command)
{
    const vl_CInspectorTableModel* model = GetCurrentTableModel();
    if (model == nullptr || model->GetLayout() == nullptr)
        return nullptr;
    const std::vector<vl_CAttributeReference> selected = SelectedAttributes(*model);
    // The table's commands go to the inspected component when the handler has no target.
    if (editTarget == nullptr)
        editTarget = model->GetLayout()->GetCommandOwner();
    if (editTarget == nullptr)
        return nullptr;
    // Measures are attributes of the inspected thing, so their command works on that thing; other
    // attributes are deleted through the case data source.
    if (model->IsMeasuresTable()) {
        auto* measures = dynamic_cast<vl_CComplexThing*>(model->GetLayout()->GetInspectedThing());
        if (measures == nullptr)
            return nullptr;
        auto remove = std::make_unique<vl_CDeleteMeasuresCommand>(editTarget, *measures, command);
        // Measures are added in row order, which is the order in which undo puts them back.
        for (const vl_CAttributeReference& ref : selected)
            remove->AddMeasure(ref);
        return remove;
    }
    vl_CCaseDataNode* source = model->GetCaseDataSource();
    if (source == nullptr)
        return nullptr;
    auto remove = std::make_unique<vl_CDeleteAttributesCommand>(editTarget, *source, command);
    for (const vl_CAttributeReference& ref : selected)
        remove->AddAttribute(ref);
    return remove;
}
