/*
 * Serves the Edit menu for attributes: copies them to the clipboard, pastes them into a collection
 * and deletes them with undo. The base handler holds the shared steps and asks its subclasses for
 * the node, which one takes from a case table's layout and the other from a collection frame. Copy
 * offers a data form and a text form, and paste prefers the data. The delete command is filled
 * through AddAttribute before it runs. It keeps names and looks them up at each step, because undo
 * makes new attributes that the old references would not lead to.
 */
#include "vl_CEditAttributesHandler.h"

#include "bdl_CComponent.h"
#include "bdl_MDocument.h"
#include "qel_CDequeSink.h"
#include "qel_CIndexSet.h"
#include "qel_CPropertyList.h"
#include "qel_CWriteStream.h"
#include "qel_MNotifier.h"
#include "qel_UStringLists.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeCommands.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CCaseTextWriter.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCases.h"
#include "vl_CCollectionFrame.h"
#include "vl_CComponentCoordinator.h"
#include "vl_CContainerContent.h"
#include "vl_CDataElement.h"
#include "vl_CDocument.h"
#include "vl_CEditCasesHandler.h"
#include "vl_CFormula.h"
#include "vl_CImportResults.h"
#include "vl_CLocalAttributesNode.h"
#include "vl_UCaseClipboard.h"
#include "vl_UResourceIDs.h"

#include <string>

namespace {

// String list 514: "Attribute" (4) and "Attributes" (5).
constexpr int16_t kAttributeNouns = 514;
constexpr int32_t kAttributeNoun = 4;
constexpr int32_t kAttributesNoun = 5;
// String list 644: the texts of Cut (12-15) and Delete (20-23) of one or more attributes.
constexpr int16_t kAttributeUndoTexts = vl_UResourceIDs::kTableUndoList;

using vl_UCaseClipboard::ClipboardHas;
using vl_UCaseClipboard::ReadClipboard;

// The references are gathered in full first, so a caller can remove attributes while it walks the
// list without disturbing a running iterator. CopyAttributes depends on this.
std::vector<vl_CAttributeReference> AttributesOf(const vl_CCaseDataNode& node)
{
    std::vector<vl_CAttributeReference> refs;
    std::unique_ptr<vl_CAttributeIterator> it = node.NewAttributeIterator();
    vl_CAttributeReference ref;
    for (it->First(ref); !it->IsDone(); it->Next(ref))
        refs.push_back(ref);
    return refs;
}

bool HasAttributes(const vl_CCaseDataNode& node)
{
    return !AttributesOf(node).empty();
}

} // namespace

// ---- vl_CEditAttributesHandler

vl_CEditAttributesHandler::vl_CEditAttributesHandler(qel_MCommandOwner* commandOwner)
    : qel_CEditMenuHandler(commandOwner)
{
}

// Looked up from the node at each call, with nothing kept here, so the answer follows the node the
// subclass gives. When it is null, paste makes no command and the table's Copy does nothing.
vl_CCollection* vl_CEditAttributesHandler::GetCollection() const
{
    vl_CCaseDataNode* node = GetCaseDataNode();
    return node == nullptr ? nullptr : vl_CCollection::CollectionOf(node);
}

// The rule is the one of the cases handler, so a node's attributes and cases are locked by the
// same test.
bool vl_CEditAttributesHandler::IsReadOnly()
{
    return vl_CEditCasesHandler::IsLockedForEditing(GetCaseDataNode());
}

bool vl_CEditAttributesHandler::CanCopy()
{
    return GetSelectedAttributeCount() > 0;
}

// The order of the tests decides. Attribute data wins over everything else. Case data then refuses
// even when text lies beside it, so that copied cases do not come in as attributes by way of their
// text. Text counts when neither is there and CanPasteText allows it. Just the formats are looked
// at, so a yes here can still end without a command.
bool vl_CEditAttributesHandler::HasPasteData()
{
    if (ClipboardHas(vl_UCaseClipboard::kAttributesFormat))
        return true;
    if (ClipboardHas(vl_UCaseClipboard::kCasesFormat))
        return false;
    return CanPasteText() && ClipboardHas(vl_UCaseClipboard::kTextFormat);
}

void vl_CEditAttributesHandler::GetItemName(int32_t command, qel_CString& name)
{
    // Paste and Select All are plural whatever is selected, since the selection does not tell how
    // many attributes they concern. For other commands 2 selected attributes give item 5, while 1
    // or 0 give item 4.
    const bool several = command == kCommandPaste || command == kCommandSelectAll || GetSelectedAttributeCount() > 1;
    name = qel_CStringListItem(kAttributeNouns, several ? kAttributesNoun : kAttributeNoun).GetString();
}

// Follows the order of HasPasteData but reads the contents too. Null means there is nothing to
// paste: no collection, no usable data, or data without a single attribute. The command takes over
// the pasted node.
std::unique_ptr<qel_CCommand> vl_CEditAttributesHandler::CreatePasteCommand(qel_MCommandOwner* editTarget, int32_t)
{
    vl_CCollection* collection = GetCollection();
    if (collection == nullptr)
        return nullptr;
    std::unique_ptr<vl_CCaseDataNode> pasted;
    if (const std::string data = ReadClipboard(vl_UCaseClipboard::kAttributesFormat); !data.empty()) {
        pasted = vl_UCaseClipboard::ReadCasesData(data);
    } else if (CanPasteText() && !ClipboardHas(vl_UCaseClipboard::kCasesFormat)) {
        const std::string text = ReadClipboard(vl_UCaseClipboard::kTextFormat);
        vl_CImportResults results;
        if (!text.empty())
            vl_UCaseClipboard::ParseCaseText(text, results);
        // The results end with this block, so the cases are taken out of them to live on in
        // pasted.
        if (results.GetCases() != nullptr)
            pasted = results.TakeCases();
    }
    if (!pasted || !HasAttributes(*pasted))
        return nullptr;
    return std::make_unique<vl_CPasteAttributesCommand>(editTarget, std::move(pasted), *collection, GetInsertPosition());
}

// ---- vl_CCTEditAttrsHandler

vl_CCTEditAttrsHandler::vl_CCTEditAttrsHandler(qel_MCommandOwner* commandOwner, vl_CCaseTableSharedLayout& layout)
    : vl_CEditAttributesHandler(commandOwner), mLayout(layout)
{
}

vl_CCaseDataNode* vl_CCTEditAttrsHandler::GetCaseDataNode() const
{
    return mLayout.GetCaseDataNode();
}

int32_t vl_CCTEditAttrsHandler::GetSelectedAttributeCount() const
{
    return mLayout.GetSelectedAttributeCount();
}

vl_CAttributeReference vl_CCTEditAttrsHandler::GetInsertPosition() const
{
    vl_CAttributeReference first;
    mLayout.GetFirstSelectedAttribute(first);
    return first;
}

// Goes through the visible positions from the first to the last, so the references come in column
// order, not in the order of selecting. The text columns of a copy and the entries of a delete
// command follow that order.
std::vector<vl_CAttributeReference> vl_CCTEditAttrsHandler::SelectedAttributes() const
{
    std::vector<vl_CAttributeReference> refs;
    for (int32_t i = 0; i < mLayout.GetVisibleCount(); ++i) {
        if (!mLayout.IsAttributeSelected(i))
            continue;
        vl_CAttributeReference ref;
        mLayout.GetAttributeReference(i, ref);
        refs.push_back(ref);
    }
    return refs;
}

bool vl_CCTEditAttrsHandler::CanClear()
{
    if (IsReadOnly() || GetSelectedAttributeCount() == 0)
        return false;
    // One standard attribute is enough to refuse: with two ordinary ones and one standard one
    // selected, nothing can be cleared. A reference without an attribute does not refuse.
    for (const vl_CAttributeReference& ref : SelectedAttributes())
        if (const vl_CAttribute* attribute = ref.GetAttribute();
            attribute != nullptr && (attribute->GetFlags() & vl_CAttribute::kStandard) != 0)
            return false;
    return true;
}

void vl_CCTEditAttrsHandler::Copy()
{
    vl_CCaseDataNode* node = GetCaseDataNode();
    const vl_CCollection* collection = GetCollection();
    if (node != nullptr && collection != nullptr)
        CopyAttributes(*node, *collection, SelectedAttributes());
}

// The node gives the names and the text, the collection gives the attribute data. A selected
// attribute whose name the collection lacks, such as a local one of a table, goes out as text
// alone. If that holds for the whole selection, the attributes format is left out.
void vl_CEditAttributesHandler::CopyAttributes(const vl_CCaseDataNode& node, const vl_CCollection& collection,
                                               const std::vector<vl_CAttributeReference>& selected)
{
    if (selected.empty())
        return;
    std::vector<std::pair<qel_FourCC, std::string>> formats;

    // The selected attributes of the collection with every case's value.
    qel_CIndexSet all;
    // The range names its last index: 3 cases give 0 to 2. Without cases the set stays empty,
    // where the sum would give a range from 0 to -1.
    if (collection.GetCaseCount() > 0)
        all.AddRange(0, collection.GetCaseCount() - 1);
    vl_CCollectionCases copy(collection.GetCases(), all);
    // The copy starts with the collection's attributes and loses those that were not selected.
    // Names are compared because the copy has attributes of its own, which the selected references
    // do not point to.
    for (const vl_CAttributeReference& ref : AttributesOf(copy)) {
        qel_CString name;
        copy.GetAttributeName(ref, name);
        bool keep = false;
        for (const vl_CAttributeReference& chosen : selected) {
            qel_CString chosenName;
            node.GetAttributeName(chosen, chosenName);
            keep = keep || chosenName == name;
        }
        if (!keep)
            copy.RemoveAttribute(ref);
    }
    if (HasAttributes(copy)) {
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        copy.Write(stream);
        formats.emplace_back(vl_UCaseClipboard::kAttributesFormat,
                             std::string(sink.GetBytes().begin(), sink.GetBytes().end()));
    }

    // The columns as text: their names, then every case of the table, in column order.
    vl_CCaseTextWriter writer(vl_CCaseTextWriter::kCopyKind);
    for (const vl_CAttributeReference& ref : selected)
        writer.AddAttribute(ref);
    qel_CDequeSink textSink;
    qel_CWriteStream textStream(textSink, false);
    writer.WriteHeader(textStream);
    writer.WriteAllCases(textStream, node);
    formats.emplace_back(vl_UCaseClipboard::kTextFormat, std::string(textSink.GetBytes().begin(), textSink.GetBytes().end()));
    vl_UCaseClipboard::PutOnClipboard(formats);
}

std::unique_ptr<qel_CCommand> vl_CCTEditAttrsHandler::CreateRemoveCommand(qel_MCommandOwner* editTarget,
                                                                          int32_t command)
{
    vl_CCaseDataNode* node = GetCaseDataNode();
    if (node == nullptr)
        return nullptr;
    auto remove = std::make_unique<vl_CDeleteAttributesCommand>(editTarget, *node, command);
    // Standard attributes are passed over one by one, so a caller that did not ask CanClear cannot
    // delete them this way either. If none is added, the command is returned all the same, and its
    // DoIt then makes no undo step.
    for (const vl_CAttributeReference& ref : SelectedAttributes())
        if (const vl_CAttribute* attribute = ref.GetAttribute();
            attribute == nullptr || (attribute->GetFlags() & vl_CAttribute::kStandard) == 0)
            remove->AddAttribute(ref);
    return remove;
}

// ---- vl_CCollectionEditAttrsHdlr

vl_CCollectionEditAttrsHdlr::vl_CCollectionEditAttrsHdlr(qel_MCommandOwner* commandOwner, vl_CCollectionFrame& frame)
    : vl_CEditAttributesHandler(commandOwner), mFrame(frame)
{
}

vl_CCaseDataNode* vl_CCollectionEditAttrsHdlr::GetCaseDataNode() const
{
    // The collection is itself the node here, with no table chain in front of it.
    return mFrame.GetCollection();
}

// ---- vl_CDeleteAttributesCommand

// A local attribute deleted with the collection's, as it was.
struct vl_CDeleteAttributesCommand::SLocal {
    vl_CLocalAttributesNode* node = nullptr;
    qel_CString name;
    qel_CString before;
    uint32_t flags = 0;
    qel_CSimplePropertyList properties;
    std::unique_ptr<vl_CFormula> formula;
    // One value for each case, by case index; undo does not write them when there is a formula.
    std::vector<vl_CDataElement> values;
};

vl_CDeleteAttributesCommand::vl_CDeleteAttributesCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                                                         int32_t kind)
    : qel_CCommand(target, kUndoSingleAction, true, true), mCollection(vl_CCollection::CollectionOf(&node)),
      mKind(kind)
{
    // Climbs from the given node to its source and notes the nodes that can hold local attributes,
    // nearest first. A node that is no client of another, or has no upstream, ends the walk.
    for (vl_CCaseDataNode* n = &node; n != nullptr;) {
        if (auto* local = dynamic_cast<vl_CLocalAttributesNode*>(n))
            mLocalNodes.push_back(local);
        auto* client = dynamic_cast<vl_CCaseDataClient*>(n);
        n = client != nullptr ? client->GetUpstream() : nullptr;
    }
}

// A local attribute to delete and what undo needs to put it back: its node, its name, the
// local attribute it stood before (empty at the end), and its state.
vl_CDeleteAttributesCommand::~vl_CDeleteAttributesCommand() = default;

int32_t vl_CDeleteAttributesCommand::GetCount() const
{
    // Both kinds count together, so one collection attribute and one local attribute already make
    // the undo text plural.
    return static_cast<int32_t>(mNames.size() + mLocals.size());
}

namespace {

// The document whose components a command's target stands for: the document itself, the
// program's document around it, or one of its components; null for anything else.
bdl_MDocument* DocumentOfTarget(qel_MCommandOwner* target)
{
    if (auto* document = dynamic_cast<bdl_MDocument*>(target))
        return document;
    // A component settles the answer: if its owner is no document, the cast gives null and the
    // last test is not reached.
    if (auto* component = dynamic_cast<bdl_CComponent*>(target))
        return dynamic_cast<bdl_MDocument*>(component->GetOwner());
    if (auto* program = dynamic_cast<vl_CDocument*>(target))
        if (auto* content = dynamic_cast<vl_CContainerContent*>(&program->GetContent()))
            return &content->GetComponents();
    return nullptr;
}

// The local attribute of the node by name, or an unbound reference.
vl_CAttributeReference FindLocal(const vl_CLocalAttributesNode& node, const qel_CString& name)
{
    vl_CAttributeReference ref;
    // The name can also lead to an attribute that the node passes on from upstream, so a match
    // counts just when it is the node's own. Callers test GetAttribute() for null.
    if (node.FindAttribute(name, ref, false) && node.IsLocalAttribute(ref))
        return ref;
    return vl_CAttributeReference();
}

} // namespace

// Enters the attribute under the nearest node that holds it as its own, or else under the
// collection. An attribute without a name, or one the collection cannot find by name, is dropped
// without notice and does not count. Call this before DoIt, which works through the entries made
// here.
void vl_CDeleteAttributesCommand::AddAttribute(const vl_CAttributeReference& ref)
{
    for (vl_CLocalAttributesNode* local : mLocalNodes) {
        if (!local->IsLocalAttribute(ref))
            continue;
        qel_CString name;
        local->GetAttributeName(ref, name);
        if (name.empty())
            return;
        SLocal entry;
        entry.node = local;
        entry.name = name;
        mLocals.push_back(std::move(entry));
        // The texts are set anew at each addition, so the last one decides. The first attribute
        // cut gives items 12 and 13, and a second changes them to 14 and 15. Any other kind gives
        // 20 and 21, then 22 and 23.
        const bool one = GetCount() == 1;
        if (mKind == kCommandCut)
            SetUndoRedoNames(kAttributeUndoTexts, one ? 12 : 14, one ? 13 : 15);
        else
            SetUndoRedoNames(kAttributeUndoTexts, one ? 20 : 22, one ? 21 : 23);
        return;
    }
    if (mCollection == nullptr)
        return;
    qel_CString name;
    mCollection->GetAttributeName(ref, name);
    vl_CAttributeReference own;
    if (name.empty() || !mCollection->FindAttribute(name, own, false))
        return;
    mNames.push_back(name);
    const bool one = GetCount() == 1;
    if (mKind == kCommandCut)
        SetUndoRedoNames(kAttributeUndoTexts, one ? 12 : 14, one ? 13 : 15);
    else
        SetUndoRedoNames(kAttributeUndoTexts, one ? 20 : 22, one ? 21 : 23);
}

// The state is read anew at each run, redo included, so it is that of the moment before the
// deletion. It is read for all entries before the first removal, because an attribute already
// removed could no longer be found as a neighbour.
void vl_CDeleteAttributesCommand::DeleteLocal()
{
    // Each attribute's state first, then the removals, last first.
    for (SLocal& entry : mLocals) {
        const vl_CAttributeReference ref = FindLocal(*entry.node, entry.name);
        const vl_CAttribute* attribute = ref.GetAttribute();
        if (attribute == nullptr)
            continue;
        entry.flags = attribute->GetFlags();
        entry.properties = entry.node->GetAttributeProperties(ref);
        entry.formula = attribute->GetFormulaConst() != nullptr
                            ? std::make_unique<vl_CFormula>(*attribute->GetFormulaConst())
                            : nullptr;
        entry.values.assign(static_cast<size_t>(entry.node->GetCaseCount()), vl_CDataElement());
        for (int32_t i = 0; i < entry.node->GetCaseCount(); ++i)
            entry.node->GetValue(i, ref, entry.values[static_cast<size_t>(i)], kUnitModeAsStored);
        // The local attribute it stands before, to find its place again.
        entry.before.clear();
        // Turns true at the attribute itself, so the next local one supplies the name. With locals
        // A, B and C and an entry for B, A leaves it false, B sets it, and C is stored. For an
        // entry for C the walk runs out and before stays empty. Attributes from upstream are
        // skipped, as they are not this node's to place.
        bool passed = false;
        std::unique_ptr<vl_CAttributeIterator> it = entry.node->NewAttributeIterator();
        vl_CAttributeReference walk;
        for (it->First(walk); !it->IsDone(); it->Next(walk)) {
            if (!entry.node->IsLocalAttribute(walk))
                continue;
            if (passed) {
                entry.node->GetAttributeName(walk, entry.before);
                break;
            }
            passed = walk.GetAttribute() == attribute;
        }
    }
    for (auto it = mLocals.rbegin(); it != mLocals.rend(); ++it) {
        const vl_CAttributeReference ref = FindLocal(*it->node, it->name);
        if (ref.GetAttribute() != nullptr)
            it->node->RemoveAttribute(ref);
    }
}

void vl_CDeleteAttributesCommand::RestoreLocal()
{
    for (SLocal& entry : mLocals) {
        // A local attribute of that name that is already there is left as it is, so an entry made
        // twice does not bring a second attribute.
        if (FindLocal(*entry.node, entry.name).GetAttribute() != nullptr)
            continue;
        const vl_CAttributeReference before =
            entry.before.empty() ? vl_CAttributeReference() : FindLocal(*entry.node, entry.before);
        vl_CAttributeReference restored;
        if (before.GetAttribute() != nullptr)
            entry.node->InsertAttribute(before, restored, entry.name, entry.flags);
        else
            entry.node->AddAttribute(restored, entry.name, entry.flags);
        entry.node->AddAttributeProperties(restored, entry.properties);
        // A formula works out the values itself, so the saved ones are not written. The attribute
        // gets a copy, and the entry keeps its own.
        if (entry.formula) {
            restored.GetAttribute()->SetFormula(std::make_unique<vl_CFormula>(*entry.formula));
            continue;
        }
        // Neither count may be exceeded: 10 saved values and 8 cases write indexes 0 to 7, while 8
        // values and 10 cases leave the last two cases alone. Empty values are skipped, as the
        // attribute has just been made.
        const auto n = std::min<size_t>(entry.values.size(), static_cast<size_t>(entry.node->GetCaseCount()));
        for (size_t i = 0; i < n; ++i)
            if (!entry.values[i].IsEmpty())
                entry.node->SetValue(static_cast<int32_t>(i), restored, entry.values[i]);
    }
}

void vl_CDeleteAttributesCommand::DoIt()
{
    if ((mCollection == nullptr || mNames.empty()) && mLocals.empty()) {
        // Nothing to delete: no undo step, and the document stays as it was.
        SetUndoable(false);
        SetChangesTarget(false);
        return;
    }
    // The links of graph axes first: graphs that let go of a deleted attribute rebuild
    // their axes, and the undo of this snapshot, run after theirs, links them again.
    if (bdl_MDocument* document = DocumentOfTarget(GetTarget()))
        if (auto* coordinator = dynamic_cast<vl_CComponentCoordinator*>(document->GetCoordinator()))
            coordinator->RunAxisCoordinationCommand(GetTarget(), document->GetOwnerID(), true);
    // Local attributes go first, the reverse of UndoIt: their values are read while the
    // collection's attributes, which their formulas may use, are still there.
    DeleteLocal();
    // With local attributes alone no snapshot is made, and UndoIt then leaves the collection out.
    if (mCollection == nullptr || mNames.empty())
        return;
    // Taken at the first run that comes this far and kept for redo. It holds the collection's
    // attributes in full, not just the deleted ones, because RestoreCollection reads their old
    // order from it.
    if (!mSaved) {
        qel_CIndexSet all;
        if (mCollection->GetCaseCount() > 0)
            all.AddRange(0, mCollection->GetCaseCount() - 1);
        mSaved = std::make_unique<vl_CCollectionCases>(mCollection->GetCases(), all);
    }
    qel_CChangeBatchScope batch(mCollection);
    for (auto it = mNames.rbegin(); it != mNames.rend(); ++it) {
        vl_CAttributeReference ref;
        // A name that is no longer found is passed over.
        if (mCollection->FindAttribute(*it, ref, false))
            mCollection->RemoveAttribute(ref);
    }
}

void vl_CDeleteAttributesCommand::UndoIt()
{
    // The collection's attributes first: local attributes follow the upstream ones.
    if (mCollection != nullptr && mSaved)
        RestoreCollection();
    RestoreLocal();
}

// Walks the snapshot in its old order and puts back what the collection lacks by name. An
// attribute that is still there is not touched, so its present values and formula stay.
void vl_CDeleteAttributesCommand::RestoreCollection()
{
    qel_CChangeBatchScope batch(mCollection);
    const std::vector<vl_CAttributeReference> saved = AttributesOf(*mSaved);
    for (size_t k = 0; k < saved.size(); ++k) {
        qel_CString name;
        mSaved->GetAttributeName(saved[k], name);
        vl_CAttributeReference existing;
        if (mCollection->FindAttribute(name, existing, false))
            continue;
        // Back before the first attribute after it that is still there.
        vl_CAttributeReference before;
        // With A, B, C and D saved and B and C deleted, B looks for C in vain, finds D and goes
        // before it. C then goes before D too, which gives A, B, C, D again. If nothing after it
        // is left, the attribute is added at the end.
        for (size_t j = k + 1; j < saved.size(); ++j) {
            qel_CString next;
            mSaved->GetAttributeName(saved[j], next);
            if (mCollection->FindAttribute(next, before, false))
                break;
            // A failed search must not leave a position behind, since the test below takes any
            // bound reference as the place to insert.
            before = vl_CAttributeReference();
        }
        const vl_CAttribute* attribute = saved[k].GetAttribute();
        const uint32_t flags = attribute != nullptr ? attribute->GetFlags() : 0;
        vl_CAttributeReference restored;
        if (before.GetAttribute() != nullptr)
            mCollection->InsertAttribute(before, restored, name, flags);
        else
            mCollection->AddAttribute(restored, name, flags);
        mCollection->AddAttributeProperties(restored, mSaved->GetAttributeProperties(saved[k]));
        if (attribute != nullptr && attribute->GetFormulaConst() != nullptr) {
            // The collection gets a copy, because the snapshot is read again by the next undo
            // after a redo. As the formula makes the values, none are written.
            mCollection->SetAttributeFormula(restored, std::make_unique<vl_CFormula>(*attribute->GetFormulaConst()));
            continue;
        }
        vl_CDataElement value;
        // Values go back by case index, up to the smaller of the two counts.
        const int32_t n = std::min(mSaved->GetCaseCount(), mCollection->GetCaseCount());
        for (int32_t i = 0; i < n; ++i) {
            mSaved->GetValue(i, saved[k], value, kUnitModeAsStored);
            if (!value.IsEmpty())
                mCollection->SetValue(i, restored, value);
        }
    }
}

void vl_CDeleteAttributesCommand::RedoIt()
{
    // The whole of DoIt runs again, the graph axes included. The local attributes' state is read
    // afresh, while the collection's snapshot stays that of the first run.
    DoIt();
}
