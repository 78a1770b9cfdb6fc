/*
 * Connects the Edit menu's commands to the cases of a case-data node, once for a case table and
 * once for a collection box, and registers the services that create these handlers. The shared
 * handler reaches its node through the virtual GetCaseDataNode, so the derived forms mostly
 * replace where the node comes from and when text counts as cases. Copy collects format and data
 * pairs in one list and hands them to the clipboard together. Paste prefers copied cases and turns
 * to text only without them, while deletions and insertions are returned to the caller as command
 * objects. A node's case numbers can differ from its collection's, so each step has to use the
 * numbering its callee expects.
 */
#include "vl_CEditCasesHandler.h"

#include "bdl_CComponent.h"
#include "bdl_CComponentContainer.h"
#include "qel_CDequeSink.h"
#include "qel_CIndexSet.h"
#include "qel_CWriteStream.h"
#include "qel_UStringLists.h"
#include "vl_CCaseCommands.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CCaseTextWriter.h"
#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_CEditAttributesHandler.h"
#include "vl_CImportCasesCommand.h"
#include "vl_CImportResults.h"
#include "vl_MCollectionEditHandlers.h"
#include "vl_CRestoreObjectCommand.h"
#include "vl_CTableMenuHandler.h"
#include "vl_UCaseClipboard.h"

#include <string>

namespace {

// String list 512: the nouns of the case items.
constexpr int16_t kCaseNouns = 512;
constexpr int32_t kCaseNoun = 3;
constexpr int32_t kCasesNoun = 4;
// String list 576, item 1: what a collection box copies without a case selection.
constexpr int16_t kCollectionNouns = 576;
constexpr int32_t kCollectionNoun = 1;

using vl_UCaseClipboard::ClipboardHas;
using vl_UCaseClipboard::ReadClipboard;

} // namespace

// ---- vl_CEditCasesHandler

vl_CEditCasesHandler::vl_CEditCasesHandler(qel_MCommandOwner* commandOwner, vl_CCaseDataNode* node)
    : qel_CEditMenuHandler(commandOwner), mNode(node)
{
}

// Goes through the virtual GetCaseDataNode rather than mNode, because the derived handlers pass
// null to the constructor and would otherwise never find a collection.
vl_CCollection* vl_CEditCasesHandler::GetCollection() const
{
    vl_CCaseDataNode* node = GetCaseDataNode();
    return node == nullptr ? nullptr : vl_CCollection::CollectionOf(node);
}

// Static, so a node can be tested without a handler. The null test must come first because the
// later calls dereference the node. A connected node whose chain yields no collection also counts
// as locked.
bool vl_CEditCasesHandler::IsLockedForEditing(vl_CCaseDataNode* node)
{
    if (node == nullptr || !node->IsConnected())
        return true;
    const vl_CCollection* collection = vl_CCollection::CollectionOf(node);
    return collection == nullptr || collection->IsLocked(vl_CCollection::kLockValuesFlag);
}

bool vl_CEditCasesHandler::IsReadOnly()
{
    return IsLockedForEditing(GetCaseDataNode());
}

bool vl_CEditCasesHandler::CanCopy()
{
    // The lock is not consulted, so cases of a locked collection can still be copied.
    const vl_CCaseDataNode* node = GetCaseDataNode();
    return node != nullptr && node->CountSelected() > 0;
}

bool vl_CEditCasesHandler::CanClear()
{
    // The order matters: IsReadOnly is true for a null node, so the dereference on the right is
    // reached only when there is one.
    return !IsReadOnly() && GetCaseDataNode()->CountSelected() > 0;
}

bool vl_CEditCasesHandler::CanSelectAll()
{
    const vl_CCaseDataNode* node = GetCaseDataNode();
    return node != nullptr && node->GetCaseCount() > 0;
}

bool vl_CEditCasesHandler::HasPasteData()
{
    using vl_UCaseClipboard::kCasesFormat;
    using vl_UCaseClipboard::kTextFormat;
    // Copied cases are enough by themselves; CanPasteText is asked only when text is the sole
    // candidate. A derived handler that refuses text therefore still offers Paste for copied
    // cases.
    return ClipboardHas(kCasesFormat) || (ClipboardHas(kTextFormat) && CanPasteText());
}

void vl_CEditCasesHandler::GetItemName(int32_t command, qel_CString& name)
{
    const vl_CCaseDataNode* node = GetCaseDataNode();
    // With one case selected, Cut takes item 3 but Paste takes item 4, since the number of cases
    // to be pasted has nothing to do with the selection. A missing node or an empty selection also
    // gives item 4.
    const bool one = command != kCommandPaste && command != kCommandSelectAll && node != nullptr &&
                     node->CountSelected() == 1;
    name = qel_CStringListItem(kCaseNouns, one ? kCaseNoun : kCasesNoun).GetString();
}

void vl_CEditCasesHandler::Copy()
{
    // The extra formats are gathered before the selection is tested, so a derived handler can put
    // something on the clipboard even when no case is selected and the block below is skipped.
    std::vector<std::pair<qel_FourCC, std::string>> formats;
    AddCopyFormats(formats);
    vl_CCaseDataNode* node = GetCaseDataNode();
    const vl_CCollection* collection = GetCollection();
    if (node != nullptr && collection != nullptr && node->CountSelected() > 0) {
        // The node numbers its cases its own way (a sorted table); the cases themselves are
        // copied from the collection, in the collection's order.
        const qel_CIndexSet& selection = *node->GetSelection();
        // Translates node indexes to collection indexes. If a sorted table shows collection cases
        // 2, 0, 1 and its rows 0 and 2 are selected, the set receives 2 and 1. Indexes the node no
        // longer considers valid are dropped before GetRootIndex is asked about them.
        qel_CIndexSet inCollection;
        qel_CIndexSet::CIterator it(selection);
        for (int32_t i = it.First(); it.IsValid(); i = it.Next())
            if (node->IsValidCaseIndex(i))
                inCollection.Add(node->GetRootIndex(i));
        formats.emplace_back(vl_UCaseClipboard::kCasesFormat, vl_UCaseClipboard::MakeCasesData(*collection, inCollection));

        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, false);
        // The writer gets the node with its own untranslated selection, because the text is made
        // from the cases as the node numbers them. Passing the collection indexes here would pick
        // the wrong rows in a sorted table.
        vl_CCaseTextWriter writer(vl_CCaseTextWriter::kCopyKind);
        writer.WriteSelection(*node, selection, stream);
        formats.emplace_back(vl_UCaseClipboard::kTextFormat, std::string(sink.GetBytes().begin(), sink.GetBytes().end()));
    }
    vl_UCaseClipboard::PutOnClipboard(formats);
}

void vl_CEditCasesHandler::Paste()
{
    // The cases themselves win over their text whenever both are offered.
    if (ClipboardHas(vl_UCaseClipboard::kCasesFormat)) {
        qel_CEditMenuHandler::Paste();
        return;
    }
    if (!CanPasteText())
        return;
    const std::string text = ReadClipboard(vl_UCaseClipboard::kTextFormat);
    if (text.empty())
        return;
    // The unique_ptr owns the parse results until they are moved into the import command, so each
    // early return below frees them. The node and collection are looked up only after parsing, and
    // nothing is changed unless the parse gave data and the node is connected.
    auto results = std::make_unique<vl_CImportResults>();
    vl_UCaseClipboard::ParseCaseText(text, *results);
    vl_CCaseDataNode* node = GetCaseDataNode();
    vl_CCollection* collection = GetCollection();
    if (!results->HasData() || node == nullptr || !node->IsConnected() || collection == nullptr)
        return;
    (new vl_CImportCasesCommand(GetEditTarget(), *collection, std::move(results), true))->Do(true);
}

void vl_CEditCasesHandler::SelectAll()
{
    vl_CCollection* collection = GetCollection();
    if (collection == nullptr)
        return;
    // Both the count and the selection belong to the collection, not to the node, so no index
    // translation is needed.
    qel_CIndexSet all;
    all.SetToRange(collection->GetCaseCount());
    collection->SetSelection(all);
}

std::unique_ptr<qel_CCommand> vl_CEditCasesHandler::CreateRemoveCommand(qel_MCommandOwner* editTarget,
                                                                        int32_t command)
{
    vl_CCaseDataNode* node = GetCaseDataNode();
    // A zero count ends here, before GetSelection is dereferenced below. The command receives the
    // node together with the node's own selection, so the two share one numbering.
    if (node == nullptr || node->CountSelected() == 0)
        return nullptr;
    // A Delete is the plain deletion, whose texts say how many cases went.
    const int32_t kind = command == kCommandCut ? vl_UCaseCommandKinds::kCut : 0;
    return std::make_unique<vl_CDeleteCasesCommand>(editTarget, *node, *node->GetSelection(), kind);
}

std::unique_ptr<qel_CCommand> vl_CEditCasesHandler::CreatePasteCommand(qel_MCommandOwner* editTarget, int32_t)
{
    vl_CCollection* collection = GetCollection();
    // An absent format and empty data are treated alike: no command is made. The data is moved
    // into the command, so it must not be used after that.
    std::string data = ReadClipboard(vl_UCaseClipboard::kCasesFormat);
    if (collection == nullptr || data.empty())
        return nullptr;
    return std::make_unique<vl_CInsertCasesCommand>(editTarget, *collection, std::move(data),
                                                    vl_UCaseCommandKinds::kPaste);
}

bool vl_CEditCasesHandler::CanPasteText()
{
    return true;
}

void vl_CEditCasesHandler::AddCopyFormats(std::vector<std::pair<qel_FourCC, std::string>>&) {}

// ---- vl_CCTEditCasesHandler

vl_CCTEditCasesHandler::vl_CCTEditCasesHandler(qel_MCommandOwner* commandOwner, vl_CCaseTableSharedLayout& layout)
    : vl_CEditCasesHandler(commandOwner, nullptr), mLayout(layout)
{
}

vl_CCaseDataNode* vl_CCTEditCasesHandler::GetCaseDataNode() const
{
    // Asked of the layout on every call, so the handler follows the node the layout currently
    // gives and keeps no pointer of its own.
    return mLayout.GetCaseDataNode();
}

bool vl_CCTEditCasesHandler::CanPasteText()
{
    // This complements vl_CCTEditAttrsHandler, which takes text only while columns are selected:
    // the same clipboard text becomes cases without a column selection and attributes with one.
    // Copied attributes also carry a text form, which must not be read as cases.
    return mLayout.NoAttributeSelected() && !ClipboardHas(vl_UCaseClipboard::kAttributesFormat);
}

// ---- vl_CCollectionEditCasesHdlr

vl_CCollectionEditCasesHdlr::vl_CCollectionEditCasesHdlr(qel_MCommandOwner* commandOwner, vl_CCollectionFrame& frame)
    : vl_CEditCasesHandler(commandOwner, nullptr), mFrame(frame)
{
}

vl_CCaseDataNode* vl_CCollectionEditCasesHdlr::GetCaseDataNode() const
{
    return mFrame.GetCollection();
}

// With nothing selected, the inherited Copy adds neither cases nor text, and what AddCopyFormats
// supplies is all that is copied.
bool vl_CCollectionEditCasesHdlr::CanCopy()
{
    // The collection itself can always be copied.
    return GetCaseDataNode() != nullptr;
}

void vl_CCollectionEditCasesHdlr::GetItemName(int32_t command, qel_CString& name)
{
    const vl_CCaseDataNode* node = GetCaseDataNode();
    // Only Copy is renamed. With three cases selected in an expanded frame, Copy falls through to
    // the plural case noun; collapse the frame and the same selection gives the collection's noun.
    // The null test guards CountSelected.
    if (command == kCommandCopy && (node == nullptr || node->CountSelected() == 0 || mFrame.IsCollapsed())) {
        name = qel_CStringListItem(kCollectionNouns, kCollectionNoun).GetString();
        return;
    }
    vl_CEditCasesHandler::GetItemName(command, name);
}

bool vl_CCollectionEditCasesHdlr::CanPasteText()
{
    return !ClipboardHas(vl_UCaseClipboard::kAttributesFormat);
}

void vl_CCollectionEditCasesHdlr::AddCopyFormats(std::vector<std::pair<qel_FourCC, std::string>>& formats)
{
    const bdl_CComponent* component = mFrame.GetComponent();
    if (component == nullptr)
        return;
    // The cast gives null when the component's owner is not a container, and that null is passed
    // on as it is. The bytes are then copied into a string because the format list holds strings.
    const std::vector<uint8_t> bytes = vl_CPasteObjectCommand::WriteObjectData(
        *component, dynamic_cast<bdl_CComponentContainer*>(component->GetOwner()));
    formats.emplace_back(vl_UCaseClipboard::kCollectionFormat, std::string(bytes.begin(), bytes.end()));
}

// ---- the collection box's handlers

namespace {

class CCollectionEditHandlers : public vl_MCollectionEditHandlers {
public:
    void InstallEditHandlers(vl_CCollectionFrame& frame, vl_CCollection&, qel_MCommandOwner* commandOwner) override
    {
        // The frame takes ownership of both handlers, which hold a reference back to it. The
        // collection argument is ignored because the handlers ask the frame for its collection
        // each time.
        frame.AdoptHandler(new vl_CCollectionEditCasesHdlr(commandOwner, frame));
        frame.AdoptHandler(new vl_CCollectionEditAttrsHdlr(commandOwner, frame));
    }
};

// The case table's: its menu handler asks for them when the table's frame sets up.
class CTableEditHandlers : public vl_MTableEditHandlers {
public:
    std::unique_ptr<qel_MEventHandler> MakeEditCasesHandler(qel_MCommandOwner* owner,
                                                            vl_CCaseTableSharedLayout& shared) override
    {
        // The caller owns the returned handler, but the handler only refers to the shared layout,
        // which must therefore live longer.
        return std::make_unique<vl_CCTEditCasesHandler>(owner, shared);
    }
    std::unique_ptr<qel_MEventHandler> MakeEditAttributesHandler(qel_MCommandOwner* owner,
                                                                 vl_CCaseTableSharedLayout& shared) override
    {
        return std::make_unique<vl_CCTEditAttrsHandler>(owner, shared);
    }
};

} // namespace

void vl_InstallCollectionEditHandlers()
{
    // Install receives plain pointers, so the service objects are static: they persist after this
    // function returns, and a repeated call passes the same two objects again. Automatic variables
    // would leave dangling pointers.
    static CCollectionEditHandlers handlers;
    vl_MCollectionEditHandlers::Install(&handlers);
    static CTableEditHandlers tableHandlers;
    vl_MTableEditHandlers::Install(&tableHandlers);
}
