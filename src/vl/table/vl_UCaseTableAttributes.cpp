/*
 * Makes and renames attributes for a case table, and makes a collection for a table that has none.
 * The Ask functions get a name from the user and pass it to CreateNamedAttribute or
 * RenameAttribute, which check it before they run any command. Changes to the document go through
 * commands of the target, so that they can be undone. CreateNamedAttribute can be given a callback
 * that supplies a collection when the node is not connected, and groups that work with the new
 * attribute in one compound step.
 */
#include "vl_UCaseTableAttributes.h"

#include "bdl_CComponent.h"
#include "bdl_CNewComponentCommand.h"
#include "qel_CCommand.h"
#include "qel_CUndoHistory.h"
#include "qel_USound.h"
#include "qel_UAlerts.h"
#include "qel_UDeferredCommands.h"
#include "qel_UStringLists.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"
#include "vl_CEngineContent.h"
#include "vl_CNewAttributeCommand.h"
#include "vl_CNewCollectionCommand.h"
#include "vl_CTableContent.h"
#include "vl_UAttributeNames.h"
#include "vl_UResourceIDs.h"

#include <string>

namespace {

constexpr int16_t kNameTitles = vl_UResourceIDs::kDialogButtonsList;
// The question cuts its answer in bytes; the name check cuts it to 63 characters and says so.
constexpr int32_t kMaxNameBytes = vl_UAttributeNames::kMaxNameLength * 4;
constexpr int32_t kNewAttributeTitle = 5;
constexpr int32_t kRenameAttributeTitle = 6;
constexpr int16_t kDropSound = vl_UResourceIDs::kDropSound;

// The name checks' alerts, shown as the program shows text resources.
class CResourceNameAlerts : public vl_MNameAlerts {
public:
    // The name check reports through this interface, so the rules for names stay free of how an
    // alert is shown.
    void ShowNoteAlert(int32_t textID) override { qel_UAlerts::ShowNoteAlertFromResource(textID); }
    void ShowStopAlert(int32_t textID) override { qel_UAlerts::ShowStopAlertFromResource(textID); }
};

} // namespace

vl_CCaseDataNode* vl_UCaseTableAttributes::CreateCollectionForTable(const qel_CView& view, qel_MCommandOwner* target,
                                                                   vl_CTableContent& content)
{
    bdl_CComponentContainer* container = ContainerOfEnclosingDoc(view);
    bdl_CFrameContainer* page = FrameOwnerOfEnclosingDoc(view);
    // All three are tested before the first command runs, so a view outside a document page leaves
    // the document unchanged.
    if (target == nullptr || container == nullptr || page == nullptr)
        return nullptr;
    // Collapsed to its icon beside the table, and not selected: the table the user types
    // into stays the target.
    auto* make = new vl_CNewCollectionCommand(target, container, page,
                                              bdl_CNewComponentCommand::kStartCollapsed |
                                                  bdl_CNewComponentCommand::kNotSelected);
    make->Do(true);
    // The component exists only once the command has been done, so it is asked for after Do.
    bdl_CComponent* collection = make->GetComponent();
    if (collection == nullptr)
        return nullptr;
    // The table is tied to the new collection by a reference, which the source command below
    // takes.
    bdl_CComponentReference reference;
    collection->GetReference(reference);
    (new vl_CSetSourceComponentCmd(target, content, reference))->Do(true);
    qel_USound::PlaySoundResource(kDropSound);
    // Fetched after the source change, since the table's node is to show the new collection by
    // now; a node that is still not connected is answered as null.
    vl_CCaseDataNode* node = content.GetOutputNode();
    return node != nullptr && node->IsConnected() ? node : nullptr;
}

bool vl_UCaseTableAttributes::CreateNamedAttribute(qel_MCommandOwner* target, vl_CCaseDataNode* node,
                                                   const qel_CString& name, bool selectAfter,
                                                   const vl_CAttributeReference& position,
                                                   const FMakeCollection& makeCollection)
{
    if (target == nullptr || node == nullptr)
        return false;
    // A copy that the check may alter. From here on the cleaned text is used and not name.
    std::string checked(name.c_str());
    CResourceNameAlerts alerts;
    // The unbound reference says that no existing attribute is being renamed, so no name is exempt
    // from the check. It comes before the compound scope opens: a refused name leaves no step in
    // the history.
    if (!vl_UAttributeNames::ValidateNewAttributeName(node, vl_CAttributeReference(), checked, alerts))
        return false;
    // The collection, the source change and the attribute undo as one step; a failure
    // part way rolls back what was made.
    qel_CCompoundCommandScope scope(target->GetUndoHistory(), target);
    // The callback's node replaces the one passed in, and the attribute is made in that one. With
    // no callback, or a null answer, the function leaves before the commit.
    if (!node->IsConnected()) {
        node = makeCollection ? makeCollection() : nullptr;
        if (node == nullptr)
            return false;
    }
    // The program's own attributes keep their place: a new one goes at the end instead.
    vl_CAttributeReference before = position;
    if (before.IsBound() && before.IsEligibleAttribute())
        before = vl_CAttributeReference();
    auto* command = new vl_CNewAttributeCommand(target, *node, qel_CString(checked), before, false);
    command->Do(true);
    // The commit follows the last command of the step; leaving the scope before this line counts
    // as failure and undoes the parts already done.
    scope.CommitUnnamed();
    // Posted and not run here, and only after the commit, so that the typing it starts is not part
    // of the compound step.
    if (selectAfter)
        qel_UDeferredCommands::PostCommand(kBeginNewAttributeValueCommand);
    return true;
}

bool vl_UCaseTableAttributes::RenameAttribute(qel_MCommandOwner* target, vl_CCaseDataNode* node,
                                              const vl_CAttributeReference& attribute, const qel_CString& newName)
{
    if (target == nullptr || node == nullptr || !attribute.IsBound())
        return false;
    std::string checked(newName.c_str());
    CResourceNameAlerts alerts;
    // Passing the attribute itself lets its own present name through the check, for example when
    // nothing was changed.
    if (!vl_UAttributeNames::ValidateNewAttributeName(node, attribute, checked, alerts))
        return false;
    qel_CString current;
    node->GetAttributeName(attribute, current);
    // Compared after the cleaning: text that cleans back to the present name adds no undo step,
    // and the answer is false although no alert was needed.
    if (current == checked)
        return false;
    auto* command = new vl_CRenameAttributeCommand(target, *node, attribute, qel_CString(checked));
    command->Do(true);
    return true;
}

bool vl_UCaseTableAttributes::AskNameAndCreateAttribute(qel_MCommandOwner* target, vl_CCaseDataNode* node,
                                                        bool selectAfter, const vl_CAttributeReference& position,
                                                        const FMakeCollection& makeCollection)
{
    qel_CString name;
    // The limit is in bytes, four for each character allowed, the longest UTF-8 form; 63
    // characters in any script thus fit into 252 bytes. Plain ASCII text can pass this limit with
    // more than 63 characters, which is left to the name check.
    if (!qel_UAlerts::AskForTextFromList(kNameTitles, kNewAttributeTitle, name, kMaxNameBytes))
        return false;
    return CreateNamedAttribute(target, node, name, selectAfter, position, makeCollection);
}

bool vl_UCaseTableAttributes::AskNameAndRenameAttribute(qel_MCommandOwner* target, vl_CCaseDataNode* node,
                                                        const vl_CAttributeReference& attribute)
{
    // Tested before the question, so the user is not asked for a name when there is no attribute
    // to give it to.
    if (node == nullptr || !attribute.IsBound())
        return false;
    qel_CString name;
    // The same string goes in as the text first shown and comes back as the answer, so it has to
    // be filled before the question.
    node->GetAttributeName(attribute, name);
    if (!qel_UAlerts::AskForTextFromList(kNameTitles, kRenameAttributeTitle, name, kMaxNameBytes))
        return false;
    return RenameAttribute(target, node, attribute, name);
}
