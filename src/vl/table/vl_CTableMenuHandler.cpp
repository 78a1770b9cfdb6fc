/*
 * Carries out the menu commands of a case table and builds the holder that owns their handlers.
 * The item handlers keep the frame and look up its view, content, model and shared layout at each
 * call, while the two header row toggles keep the model itself. A command is first checked against
 * the node, the selection and the locks, then cell editing is ended, and then DoCommand reads the
 * selected columns from the shared layout. Sorting, hiding, formatting and the row toggles change
 * the table through command objects run on the frame's command owner, which makes them undoable.
 * The import, export and inspect handlers are set up here too, but work on the component behind
 * the table.
 */
#include "vl_CTableMenuHandler.h"

#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CTableView.h"
#include "qel_CPropertyList.h"
#include "qel_CUndoHistory.h"
#include "qel_UFormatProperties.h"
#include "qel_UStringLists.h"
#include "vl_CAttributeCommands.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CCaseTableView.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CExportCollectionHandler.h"
#include "vl_CImportCollectionFileHandler.h"
#include "vl_CImportInternetFileHandler.h"
#include "vl_CEngineContent.h"
#include "vl_CHideShowAttributesCmd.h"
#include "vl_CInspectItemHandler.h"
#include "vl_CMoveAttributeCommand.h"
#include "vl_CSetUnitsForAttributeCmd.h"
#include "vl_CSortAttributeCommand.h"
#include "vl_CTableComponent.h"
#include "vl_CTableContent.h"
#include "vl_CTableFrame.h"
#include "vl_CUseAsCaptionHandler.h"
#include "vl_UCaseTableAttributes.h"
#include "vl_MNumberFormatDialog.h"
#include "vl_UResourceIDs.h"

namespace {

// Case table texts, string list 641; items from 0 here.
constexpr int16_t kTableTexts = vl_UResourceIDs::kTableTextsList;
// Positions in the kTableTexts list, counted from 0. In each One/Several pair the first is used
// only for an enabled item with exactly one column to act on; a disabled item or any other count
// gets the second.
constexpr int32_t kHideOne = 6;
constexpr int32_t kHideSeveral = 7;
constexpr int32_t kShowHiddenOne = 12;
constexpr int32_t kShowHiddenSeveral = 13;
constexpr int32_t kShowFormulas = 14;
constexpr int32_t kHideFormulas = 15;
constexpr int32_t kShowUnits = 16;
constexpr int32_t kHideUnits = 17;
constexpr int32_t kFormatOne = 8;
constexpr int32_t kFormatSeveral = 9;
// The number texts the summary table asks with too: the prompt for decimal places and the
// note for a text that is not one.

// The program's own attribute names (the attribute keeps its name on reading).
constexpr uint32_t kKeepsNameFlag = 0x02;

// Stands in while no service is installed, so that callers of Get need no null test. Both makers
// answer null, which the vl_CTableMenuHandler constructor skips.
class CNoEditHandlers : public vl_MTableEditHandlers {
public:
    std::unique_ptr<qel_MEventHandler> MakeEditCasesHandler(qel_MCommandOwner*, vl_CCaseTableSharedLayout&) override
    {
        return nullptr;
    }
    std::unique_ptr<qel_MEventHandler> MakeEditAttributesHandler(qel_MCommandOwner*,
                                                                 vl_CCaseTableSharedLayout&) override
    {
        return nullptr;
    }
};

// Borrowed: whoever installs a service keeps it alive until another one, or null, takes its place.
// A menu handler asks for it only while being constructed, so a later Install does not change menu
// handlers that already exist.
vl_MTableEditHandlers* gEditHandlers = nullptr;

// An empty text makes the GetItemText methods that use it answer false.
qel_CString TableText(int32_t item) { return qel_CStringListItem(kTableTexts, item).GetString(); }

} // namespace

vl_MTableEditHandlers& vl_MTableEditHandlers::Get()
{
    static CNoEditHandlers none;
    return gEditHandlers != nullptr ? *gEditHandlers : none;
}

// The answer lets a caller put the earlier service back. With none installed, Install(a) answers
// null, a following Install(b) answers a, and Install(a) then restores it. Nothing is deleted
// here.
vl_MTableEditHandlers* vl_MTableEditHandlers::Install(vl_MTableEditHandlers* service)
{
    vl_MTableEditHandlers* previous = gEditHandlers;
    gEditHandlers = service;
    return previous;
}

// ---- vl_CTableMenuItemHandler

vl_CTableMenuItemHandler::vl_CTableMenuItemHandler(int32_t command, vl_CTableFrame& frame, bool endEditing)
    : qel_CMenuItemHandler(command, nullptr, 0), mFrame(frame), mEndEditing(endEditing)
{
}

// Goes through the view, not the component, so it is null as long as the frame has no case table
// view. GetModel, GetShared and GetNode all build on this: a node that is not null therefore means
// that content, model and shared layout are there too.
vl_CTableContent* vl_CTableMenuItemHandler::GetContent() const
{
    vl_CCaseTableView* view = mFrame.GetTableView();
    return view != nullptr ? &view->GetContent() : nullptr;
}

vl_CCaseTableModel* vl_CTableMenuItemHandler::GetModel() const
{
    vl_CTableContent* content = GetContent();
    return content != nullptr ? &content->GetModel() : nullptr;
}

vl_CCaseTableSharedLayout* vl_CTableMenuItemHandler::GetShared() const
{
    vl_CCaseTableModel* model = GetModel();
    return model != nullptr ? &model->GetSharedLayout() : nullptr;
}

vl_CCaseDataNode* vl_CTableMenuItemHandler::GetNode() const
{
    vl_CTableContent* content = GetContent();
    return content != nullptr ? content->GetOutputNode() : nullptr;
}

qel_MCommandOwner* vl_CTableMenuItemHandler::GetTarget() const { return mFrame.GetCommandOwner(); }

bool vl_CTableMenuItemHandler::ShowsCases() const
{
    const vl_CCaseDataNode* node = GetNode();
    return node != nullptr && node->IsConnected() && node->GetSelection() != nullptr;
}

// Answers 0 without a layout, so tests for one or for at least one selected attribute fail without
// a null check of their own.
int32_t vl_CTableMenuItemHandler::CountSelected() const
{
    const vl_CCaseTableSharedLayout* shared = GetShared();
    return shared != nullptr ? shared->GetSelectedAttributeCount() : 0;
}

// Must run before a command reads or changes the table, so that a value still being typed is
// already in place by then.
void vl_CTableMenuItemHandler::EndEditing()
{
    // Taking the keyboard from a cell editor commits what it holds.
    if (vl_CCaseTableView* view = mFrame.GetTableView())
        view->EndEditing();
    if (mFrame.CanBeTarget() && !mFrame.IsTarget())
        mFrame.BecomeTarget(true);
}

// Tests IsItemEnabled again instead of relying on the menu's last update, since DoCommand
// dereferences what that test has found. False means that the command was not taken here.
bool vl_CTableMenuItemHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    if (event.GetCommand() != GetCommand() || !IsItemEnabled())
        return false;
    if (mEndEditing)
        EndEditing();
    return DoCommand(event);
}

// ---- sort

vl_CCaseTableSortHandler::vl_CCaseTableSortHandler(vl_CTableFrame& frame) : vl_CTableMenuItemHandler(kAscending, frame)
{
}

bool vl_CCaseTableSortHandler::IsItemEnabled() { return GetNode() != nullptr && CountSelected() == 1; }

// Sets two commands because this one handler serves both directions. It answers false even after
// setting them, so it does not claim the update for itself.
bool vl_CCaseTableSortHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    if (!update || menuBar == nullptr)
        return false;
    const bool enabled = IsItemEnabled();
    menuBar->EnableCommand(kAscending, enabled);
    menuBar->EnableCommand(kDescending, enabled);
    return false;
}

// Replaces the base's version, which compares with the single command given to the constructor,
// kAscending, and would turn kDescending away.
bool vl_CCaseTableSortHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    if ((event.GetCommand() != kAscending && event.GetCommand() != kDescending) || !IsItemEnabled())
        return false;
    EndEditing();
    return DoCommand(event);
}

bool vl_CCaseTableSortHandler::DoCommand(const qel_CMenuEvent& event)
{
    vl_CAttributeReference key;
    if (!GetShared()->GetFirstSelectedAttribute(key))
        return false;
    // The direction comes from the event: kAscending passes true, kDescending false.
    auto* command = new vl_CSortAttributeCommand(GetTarget(), *GetNode(), key, event.GetCommand() == kAscending);
    command->Do(true);
    return true;
}

// ---- hide and show

vl_CHideAttributesHandler::vl_CHideAttributesHandler(vl_CTableFrame& frame) : vl_CTableMenuItemHandler(kCommand, frame)
{
}

bool vl_CHideAttributesHandler::IsItemEnabled() { return ShowsCases() && CountSelected() >= 1; }

bool vl_CHideAttributesHandler::GetItemText(bool enabled, qel_CString& text)
{
    // One selected column gives item 6, three give item 7, and a disabled item gives 7 whatever
    // the count.
    text = TableText(enabled && CountSelected() == 1 ? kHideOne : kHideSeveral);
    return !text.empty();
}

bool vl_CHideAttributesHandler::DoCommand(const qel_CMenuEvent&)
{
    const vl_CCaseTableSharedLayout& shared = *GetShared();
    // One command gathers all the columns, so a single undo brings them all back. Nothing is
    // hidden before Do, which keeps the visible column numbers steady during the loop. The last
    // argument, true, means hide.
    auto* command = new vl_CHideShowAttributesCmd(GetTarget(), *GetModel(), true);
    for (int32_t column = 0; column < shared.GetVisibleCount(); ++column)
        if (shared.IsAttributeSelected(column))
            command->AddAttribute(column);
    command->Do(true);
    return true;
}

// ---- number format

vl_CFormatAttributesHandler::vl_CFormatAttributesHandler(vl_CTableFrame& frame)
    : vl_CTableMenuItemHandler(kCommand, frame)
{
}

bool vl_CFormatAttributesHandler::IsItemEnabled()
{
    // The node is tested before CollectionOf is asked, and the collection before its lock. A table
    // without a collection thus leaves the item disabled.
    const vl_CCaseDataNode* node = GetNode();
    const vl_CCollection* collection = node != nullptr ? vl_CCollection::CollectionOf(node) : nullptr;
    return collection != nullptr && !collection->IsLocked(vl_CCollection::kLockValuesFlag) && CountSelected() >= 1;
}

bool vl_CFormatAttributesHandler::GetItemText(bool enabled, qel_CString& text)
{
    text = TableText(enabled && CountSelected() == 1 ? kFormatOne : kFormatSeveral);
    return !text.empty();
}

bool vl_CFormatAttributesHandler::DoCommand(const qel_CMenuEvent&)
{
    vl_CCollection& collection = *vl_CCollection::CollectionOf(GetNode());
    const vl_CCaseTableSharedLayout& shared = *GetShared();
    vl_CAttributeReference first;
    // The first selected attribute supplies the format the dialog starts from, so without a valid
    // one the command is refused before any dialog opens.
    if (!shared.GetFirstSelectedAttribute(first) || !collection.ValidateReference(first))
        return false;
    const qel_CSimplePropertyList old(collection.GetAttributeProperties(first));
    qel_CSimplePropertyList edited;
    qel_CString title;
    GetItemText(true, title);
    // A cancelled dialog still counts as a handled command. The undo scope is opened only further
    // down, so cancelling leaves no step in the history.
    if (!vl_UNumberFormat::AskForFormat(GetFrame().GetPlatformWindow(), title, old, edited))
        return true;
    // The user chose it: typing a value no longer adapts it.
    qel_UFormatProperties::SetFormatAutomatic(edited, false);
    qel_MCommandOwner* target = GetTarget();
    // Groups the commands of the loop: with three selected columns, three format commands run and
    // are undone together. The commit has to follow the last of them.
    qel_CCompoundCommandScope scope(target->GetUndoHistory(), target);
    for (int32_t column = 0; column < shared.GetVisibleCount(); ++column) {
        if (!shared.IsAttributeSelected(column))
            continue;
        vl_CAttributeReference attribute;
        shared.GetAttributeReference(column, attribute);
        // The history takes each command over.
        (new vl_CChangeNumberFormatCmd(target, collection, attribute, edited))->Do(true);
    }
    scope.CommitUnnamed();
    return true;
}

vl_CShowHiddenAttrsHandler::vl_CShowHiddenAttrsHandler(vl_CTableFrame& frame)
    : vl_CTableMenuItemHandler(kCommand, frame)
{
}

// ShowsCases comes first because it proves that there is a content, and with it the layout that is
// dereferenced next.
bool vl_CShowHiddenAttrsHandler::IsItemEnabled() { return ShowsCases() && GetShared()->GetHiddenCount() >= 1; }

bool vl_CShowHiddenAttrsHandler::GetItemText(bool enabled, qel_CString& text)
{
    // Testing enabled first also keeps GetShared from being dereferenced when the item is
    // disabled, as it may be null then.
    text = TableText(enabled && GetShared()->GetHiddenCount() == 1 ? kShowHiddenOne : kShowHiddenSeveral);
    return !text.empty();
}

bool vl_CShowHiddenAttrsHandler::DoCommand(const qel_CMenuEvent&)
{
    const vl_CCaseTableSharedLayout& shared = *GetShared();
    auto* command = new vl_CHideShowAttributesCmd(GetTarget(), *GetModel(), false);
    const int32_t entries = static_cast<int32_t>(shared.GetEntries().size());
    // Walks all entries, not the visible columns as hiding does, because a hidden column has no
    // visible number. With entries A, hidden B and C, B is entry 1, while visible column 1 is C.
    for (int32_t entry = 0; entry < entries; ++entry)
        if (shared.IsEntryHidden(entry))
            command->AddAttribute(entry);
    command->Do(true);
    return true;
}

// ---- new and rename

vl_CNewAttributeItemHandler::vl_CNewAttributeItemHandler(vl_CTableFrame& frame)
    : vl_CTableMenuItemHandler(kCommand, frame)
{
}

bool vl_CNewAttributeItemHandler::IsItemEnabled()
{
    // A locked collection takes no new attributes.
    const vl_CCaseDataNode* node = GetNode();
    // A table without a node is enabled as well: DoCommand passes along a way to make the
    // collection.
    return node == nullptr || !node->IsLocked(vl_CCaseDataNode::kLockValues);
}

bool vl_CNewAttributeItemHandler::DoCommand(const qel_CMenuEvent&)
{
    vl_CCaseTableSharedLayout& shared = *GetShared();
    vl_CAttributeReference position;
    // With nothing selected the reference stays unbound, which stands for the end of the table. It
    // has to be read before ClearSelection. With five visible columns, selecting the third gives
    // column 2, and selecting none gives column 5.
    shared.GetFirstSelectedAttribute(position);
    // The column the new attribute will take, which command 7170 then starts typing in.
    const int32_t column = position.IsBound() ? shared.VisibleIndexOf(position) : shared.GetVisibleCount();
    shared.ClearSelection();
    // Set before the attribute is made, because command 7170 takes the column to type in from the
    // current cell.
    shared.SetCurrentCell(qel_STableCell(column, 0));
    const auto makeCollection = [this]() {
        return vl_UCaseTableAttributes::CreateCollectionForTable(GetFrame(), GetTarget(), *GetContent());
    };
    if (!vl_UCaseTableAttributes::AskNameAndCreateAttribute(GetTarget(), GetNode(), true, position, makeCollection)) {
        // No attribute was made, so the cell prepared for typing is taken back. The command still
        // counts as handled.
        shared.SetCurrentCell(qel_STableCell());
        return true;
    }
    // Scrolling waits until the attribute exists, since a column added at the end has no place in
    // the body before that.
    if (vl_CCaseTableView* view = GetFrame().GetTableView())
        if (qel_CTableView* body = view->GetBodyView())
            body->ScrollToCell(qel_STableCell(column, 0));
    return true;
}

vl_CRenameAttributeHandler::vl_CRenameAttributeHandler(vl_CTableFrame& frame)
    : vl_CTableMenuItemHandler(kCommand, frame)
{
}

bool vl_CRenameAttributeHandler::IsItemEnabled()
{
    const vl_CCaseDataNode* node = GetNode();
    if (node == nullptr || node->IsLocked(vl_CCaseDataNode::kLockValues) || CountSelected() != 1)
        return false;
    vl_CAttributeReference attribute;
    // The order matters: the reference must be found and bound before its attribute's flags can be
    // read.
    return GetShared()->GetFirstSelectedAttribute(attribute) && attribute.IsBound() &&
           (attribute.GetAttribute()->GetFlags() & kKeepsNameFlag) == 0;
}

bool vl_CRenameAttributeHandler::DoCommand(const qel_CMenuEvent&)
{
    vl_CAttributeReference attribute;
    GetShared()->GetFirstSelectedAttribute(attribute);
    vl_UCaseTableAttributes::AskNameAndRenameAttribute(GetTarget(), GetNode(), attribute);
    return true;
}

// ---- auto-fit

vl_CAutoFitColumnWidthHdlr::vl_CAutoFitColumnWidthHdlr(vl_CTableFrame& frame)
    : vl_CTableMenuItemHandler(kCommand, frame)
{
}

// A model guarantees a shared layout, so testing the model first is enough for the second call.
bool vl_CAutoFitColumnWidthHdlr::IsItemEnabled() { return GetModel() != nullptr && GetShared()->GetVisibleCount() > 0; }

bool vl_CAutoFitColumnWidthHdlr::GetItemText(bool, qel_CString& text)
{
    text = vl_GetAutoFitItemText(*GetModel());
    return !text.empty();
}

bool vl_CAutoFitColumnWidthHdlr::DoCommand(const qel_CMenuEvent&)
{
    vl_AutoFitColumnWidths(GetTarget(), *GetModel());
    return true;
}

// ---- the header rows

vl_CCTShowFormulasHandler::vl_CCTShowFormulasHandler(qel_MCommandOwner* target, vl_CCaseTableModel& model)
    : qel_CToggleItemHandler(kCommand), mTarget(target), mModel(model)
{
    SetItemTexts(kTableTexts, kShowFormulas, kHideFormulas);
}

// Read from the model at each call, so the item also follows a change made by undo or from
// elsewhere.
bool vl_CCTShowFormulasHandler::GetState() { return mModel.IsFormulaRowShown(); }

// Goes through a command instead of setting the model directly, so that the switch can be undone.
// The toggles do not derive from vl_CTableMenuItemHandler and so do not pass through its
// EndEditing.
void vl_CCTShowFormulasHandler::SetState(bool state)
{
    auto* command = new vl_CCTShowFormulasCommand(mTarget, mModel, state);
    command->Do(true);
}

vl_CCTShowUnitsHandler::vl_CCTShowUnitsHandler(qel_MCommandOwner* target, vl_CCaseTableModel& model)
    : qel_CToggleItemHandler(kCommand), mTarget(target), mModel(model)
{
    SetItemTexts(kTableTexts, kShowUnits, kHideUnits);
}

bool vl_CCTShowUnitsHandler::GetState() { return mModel.IsUnitsRowShown(); }

void vl_CCTShowUnitsHandler::SetState(bool state)
{
    auto* command = new vl_CCTShowUnitsCommand(mTarget, mModel, state);
    command->Do(true);
}

// ---- vl_CTableMenuHandler

vl_CTableMenuHandler::vl_CTableMenuHandler(vl_CTableFrame& frame) : qel_CMenuHandler(nullptr, 0)
{
    vl_CCaseTableView* view = frame.GetTableView();
    // Without a view the holder stays empty, so the frame's subviews must exist before this is
    // constructed.
    if (view == nullptr)
        return;
    qel_MCommandOwner* owner = frame.GetCommandOwner();
    // The units and formulas toggles keep this reference, so the model must outlive the handlers.
    vl_CCaseTableModel& model = view->GetContent().GetModel();
    vl_MTableEditHandlers& edits = vl_MTableEditHandlers::Get();
    if (std::unique_ptr<qel_MEventHandler> cases = edits.MakeEditCasesHandler(owner, model.GetSharedLayout()))
        AdoptHandler(cases);
    if (std::unique_ptr<qel_MEventHandler> attributes =
            edits.MakeEditAttributesHandler(owner, model.GetSharedLayout()))
        AdoptHandler(attributes);
    AdoptHandler(new vl_CNewAttributeItemHandler(frame));
    AdoptHandler(new vl_CRenameAttributeHandler(frame));
    AdoptHandler(new vl_CHideAttributesHandler(frame));
    AdoptHandler(new vl_CShowHiddenAttrsHandler(frame));
    AdoptHandler(new vl_CFormatAttributesHandler(frame));
    AdoptHandler(new vl_CAutoFitColumnWidthHdlr(frame));
    AdoptHandler(new vl_CCTShowUnitsHandler(owner, model));
    AdoptHandler(new vl_CCTShowFormulasHandler(owner, model));
    AdoptHandler(new CCTUseAsCaptionHandler(owner, vl_CUseAsCaptionHandler::kCommand, frame));
    AdoptHandler(new vl_CCaseTableSortHandler(frame));
    // File > Import and Export act on the collection the table shows, as they do on the
    // collection's own box.
    const auto shown = [&frame]() -> vl_CCollectionComponent* {
        // Looked up at each call, not once at construction, so the handlers follow the table when
        // its source changes. Null comes back for a table without a source, for a source that is
        // not a collection component and for one without collection content. The frame is captured
        // by reference and must outlive the handlers that hold this function.
        const vl_CTableComponent* table = frame.GetTableComponent();
        if (table == nullptr || !table->GetTableContent().HasSource())
            return nullptr;
        auto* component = dynamic_cast<vl_CCollectionComponent*>(table->GetTableContent().GetSourceComponent().Resolve());
        return component != nullptr && component->GetCollectionContent() != nullptr ? component : nullptr;
    };
    AdoptHandler(new vl_CImportCollectionFileHandler(shown));
    AdoptHandler(new vl_CImportInternetFileHandler(shown));
    // Export wants the collection itself, so this wraps the same lookup and passes its null on.
    AdoptHandler(new vl_CExportCollectionHandler([shown]() -> vl_CCollection* {
        vl_CCollectionComponent* component = shown();
        return component != nullptr ? &component->GetCollectionContent()->GetCollection() : nullptr;
    }));
    // Unlike the lookup above, the component and its case data node are fixed here, at
    // construction.
    if (bdl_CComponent* component = frame.GetComponent())
        AdoptHandler(new vl_CInspectClientHandler(
            nullptr, owner, vl_CContent::GetReferencedCaseDataNode(bdl_CComponentReference(component)), component));
}
