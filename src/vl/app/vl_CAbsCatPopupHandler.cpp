/*
 * Carries out the commands of a category set popup on the attributes of a table. A menu command
 * becomes an item index, and the index selects one of three paths: generate a set, define one
 * through the installed dialog, or assign a set by name. Generating and defining work on the
 * current attribute, while assigning works on the selected rows. Changes run as undoable commands,
 * and the paths that may need several commands group them in a scope that has to be committed to
 * stay. An empty set name stands for no set throughout.
 */
#include "vl_CAbsCatPopupHandler.h"

#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CTextResource.h"
#include "qel_CUndoHistory.h"
#include "qel_UAlerts.h"
#include "qel_UParamTokens.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeReference.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationCommands.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CGenCategorizationCmd.h"
#include "vl_UAttributeNames.h"
#include "vl_UCategorizationNames.h"

namespace {

using namespace vl_UCategorizationNames;

// Index of the fixed items, and of the first set (after the separator).
constexpr int32_t kNoneItem = 0;
constexpr int32_t kGenerateItem = 1;
constexpr int32_t kDefineItem = 2;
// Item 3 is the separator, so the set at list position n is item 4 + n.
constexpr int32_t kFirstSetItem = 4;

// Shared by all handlers and not owned here: whoever installs a dialog must keep it alive until
// another one, or null, is installed.
vl_MCategorySetDialog* gInstalledDialog = nullptr;

// The alerts of the name checks, shown as the program shows text resources.
class CResourceNameAlerts : public vl_MNameAlerts {
public:
    void ShowNoteAlert(int32_t textID) override { qel_UAlerts::ShowNoteAlertFromResource(textID); }
    void ShowStopAlert(int32_t textID) override { qel_UAlerts::ShowStopAlertFromResource(textID); }
};

// The name of the attribute's set; empty when it has none.
qel_CString SetNameOf(const vl_CCollection& collection, const vl_CAttributeReference& attribute)
{
    vl_CCategoryReference set;
    collection.GetAttributeCategorization(attribute, set);
    const vl_CCategorization* categorization = set.GetCategorization();
    return categorization != nullptr ? categorization->GetName() : qel_CString();
}

// Names compare as the categorization list compares them: without regard to case.
bool SameSetName(const vl_CCollection& collection, const qel_CString& a, const qel_CString& b)
{
    // Two empty names match, as both mean no set, and an empty name never matches a set. Other
    // names match when they lead to the same id in the list; a name the list doesn't know gives -1
    // and matches nothing.
    if (a.empty() || b.empty())
        return a.empty() && b.empty();
    const int32_t id = collection.GetCategorizations().FindIDByName(a);
    return id != -1 && id == collection.GetCategorizations().FindIDByName(b);
}

} // namespace

vl_MCategorySetDialog& vl_MCategorySetDialog::Get()
{
    class CCancelled : public vl_MCategorySetDialog {
    public:
        bool Run(qel_CHostWindow*, qel_CString&, qel_CString&) override { return false; }
    };
    // The fallback lets callers use the result without a null test; a Run that answers false takes
    // the same path as Cancel.
    static CCancelled cancelled;
    return gInstalledDialog != nullptr ? *gInstalledDialog : cancelled;
}

vl_MCategorySetDialog* vl_MCategorySetDialog::Install(vl_MCategorySetDialog* dialog)
{
    // Returning the previous dialog lets a caller put it back later.
    vl_MCategorySetDialog* previous = gInstalledDialog;
    gInstalledDialog = dialog;
    return previous;
}

vl_CAbsCatPopupHandler::vl_CAbsCatPopupHandler(qel_MCommandOwner& document, const vl_MAttributeTableModel& table)
    : mDocument(document), mTable(table)
{
}

bool vl_CAbsCatPopupHandler::GetAttributeReference(vl_CAttributeReference& attribute) const
{
    // True also promises a non-null GetAttribute(), which UpdateMenus and DefineNewSet rely on
    // when they dereference it.
    return mTable.GetCurrentAttribute(attribute) && attribute.GetAttribute() != nullptr;
}

bool vl_CAbsCatPopupHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    if (!update || menuBar == nullptr)
        return true;
    vl_CAttributeReference attribute;
    vl_CCollection* collection = vl_CCollection::CollectionOf(mTable.GetCollectionNode());
    // The order of the tests matters: the flags can be read only after GetAttributeReference has
    // filled in the attribute. On this exit neither command's state is touched, yet the update
    // still counts as handled.
    if (collection == nullptr || !GetAttributeReference(attribute) ||
        (attribute.GetAttribute()->GetFlags() & vl_CAttribute::kNotStandard) != 0)
        return true;
    menuBar->EnableCommand(kNoSetCommand, !SetNameOf(*collection, attribute).empty());
    menuBar->EnableCommand(kGenerateSetCommand, true);
    return true;
}

bool vl_CAbsCatPopupHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    const int32_t command = event.GetCommand();
    // The range follows the current number of items. Without sets there are 3 items, commands
    // 14058 to 14060; with two sets there are 6, up to 14063.
    if (command < kNoSetCommand || command >= kNoSetCommand + GetItemCount())
        return qel_MEventHandler::ObeyCommand(event);
    const int32_t index = CommandToIndex(command);
    if (index == kGenerateItem)
        GenerateFromValues();
    else if (index == kDefineItem)
        DefineNewSet();
    else
        AssignByName(index);
    return true;
}

void vl_CAbsCatPopupHandler::GenerateFromValues()
{
    vl_CAttributeReference attribute;
    vl_CCaseDataNode* node = mTable.GetCollectionNode();
    if (node == nullptr || !GetAttributeReference(attribute))
        return;
    (new vl_CGenCategorizationCmd(&mDocument, *node, attribute))->Do(true);
}

void vl_CAbsCatPopupHandler::DefineNewSet()
{
    vl_CAttributeReference attribute;
    vl_CCollection* collection = vl_CCollection::CollectionOf(mTable.GetCollectionNode());
    if (collection == nullptr || !GetAttributeReference(attribute))
        return;
    // Gives a subclass its turn before the name is proposed and the dialog opens.
    BeforeDefine();
    qel_CString name;
    MakeUniqueCategorizationName(attribute.GetAttribute()->GetName(), collection->GetCategorizations(), name);
    qel_CString definition;
    // Run edits both texts in place, so from here on they hold what the user entered.
    if (!vl_MCategorySetDialog::Get().Run(GetDialogOwner(), name, definition))
        return;
    // These checks come before the undo scope is opened, so a refused entry has no step to undo.
    if (name.empty() || definition.empty()) {
        qel_UAlerts::ShowNoteAlertFromResource(kBothNeededAlert);
        return;
    }
    CResourceNameAlerts alerts;
    // The check may clean the name in place; the lookup and the commands below must therefore use
    // this variable and not the text first entered.
    if (!ValidateCategorizationName(name, alerts))
        return;

    // Leaving the scope uncommitted (Cancel, or a command that throws) undoes what it holds.
    qel_CCompoundCommandScope scope(mDocument.GetUndoHistory(), &mDocument);
    // An existing set skips the creation command and just gets the new definition. For a new name
    // the set has to be created first, as the next two commands refer to it by name.
    if (collection->GetCategorizations().HasCategorizationNamed(name)) {
        qel_CString question = qel_CTextResource(kReplaceQuestion).GetText();
        ReplaceParamToken(question, 1, name);
        if (!qel_UAlerts::AskOkCancel(question))
            return;
    } else {
        (new vl_CNewCategorizationCmd(&mDocument, *collection, name))->Do(true);
    }
    (new vl_CSetCategorizationCmd(&mDocument, *collection, name, definition))->Do(true);
    (new vl_CAssignCategorizationCmd(&mDocument, *mTable.GetCollectionNode(), attribute, name))->Do(true);
    scope.CommitUnnamed();
}

void vl_CAbsCatPopupHandler::AssignByName(int32_t index)
{
    vl_CCaseDataNode* node = mTable.GetCollectionNode();
    vl_CCollection* collection = vl_CCollection::CollectionOf(node);
    if (collection == nullptr)
        return;
    qel_CString name;
    if (index != kNoneItem) {
        // An item that names no set (the separator) changes nothing.
        GetItemName(index, name);
        // GetItemName leaves the name empty for the separator. Without this return the separator
        // would act like None and take the sets away.
        if (name.empty())
            return;
    }
    qel_CCompoundCommandScope scope(mDocument.GetUndoHistory(), &mDocument);
    bool changed = false;
    // Works through the selected rows and ignores the current attribute; rows without an attribute
    // are passed over.
    for (int32_t row = 0; row < mTable.CountRows(); ++row) {
        vl_CAttributeReference attribute;
        if (!mTable.IsRowSelected(row) || !mTable.GetRowAttribute(row, attribute) || attribute.GetAttribute() == nullptr)
            continue;
        // Rows that already have the wanted set run no command. With selected rows holding no set,
        // A and B, choosing A runs two commands that form one undo step.
        if (SameSetName(*collection, SetNameOf(*collection, attribute), name))
            continue;
        (new vl_CAssignCategorizationCmd(&mDocument, *node, attribute, name))->Do(true);
        changed = true;
    }
    // With no command run the scope is abandoned: nothing enters the history.
    if (changed)
        scope.CommitUnnamed();
}

vl_CCategoryPopupHandler::vl_CCategoryPopupHandler(qel_MCommandOwner& document, const vl_MAttributeTableModel& table,
                                                   qel_CHostWindow* dialogOwner)
    : vl_CAbsCatPopupHandler(document, table), mDialogOwner(dialogOwner)
{
}

int32_t vl_CCategoryPopupHandler::GetItemCount() const
{
    const vl_CCollection* collection = vl_CCollection::CollectionOf(GetTable().GetCollectionNode());
    const int32_t sets = collection != nullptr ? GetCategorizationCount(collection->GetCategorizations()) : 0;
    // With two sets the count is 4 + 2 = 6. Without sets it is 3, since the separator is left out
    // along with them.
    return sets > 0 ? kFirstSetItem + sets : kDefineItem + 1;
}

int32_t vl_CCategoryPopupHandler::CommandToIndex(int32_t command) const
{
    // Command 14058 gives 0, and 14062 gives 4, the first set.
    return command - kNoSetCommand;
}

void vl_CCategoryPopupHandler::GetItemName(int32_t index, qel_CString& name) const
{
    // Cleared first so that a fixed item, the separator or a missing collection yields an empty
    // name and not the caller's old text.
    name.clear();
    const vl_CCollection* collection = vl_CCollection::CollectionOf(GetTable().GetCollectionNode());
    if (collection != nullptr && index >= kFirstSetItem)
        GetCategorizationNameAt(collection->GetCategorizations(), index - kFirstSetItem, name);
}
