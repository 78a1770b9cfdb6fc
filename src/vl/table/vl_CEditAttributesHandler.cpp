#include "vl_CEditAttributesHandler.h"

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
#include "vl_CDataElement.h"
#include "vl_CEditCasesHandler.h"
#include "vl_CFormula.h"
#include "vl_CImportResults.h"
#include "vl_UCaseClipboard.h"

#include <string>

namespace {

// String list 514: "Attribute" (4) and "Attributes" (5).
constexpr int16_t kAttributeNouns = 514;
constexpr int32_t kAttributeNoun = 4;
constexpr int32_t kAttributesNoun = 5;
// String list 644: the texts of Cut (12-15) and Delete (20-23) of one or more attributes.
constexpr int16_t kAttributeUndoTexts = 644;

using vl_UCaseClipboard::ClipboardHas;
using vl_UCaseClipboard::ReadClipboard;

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

vl_CCollection* vl_CEditAttributesHandler::GetCollection() const
{
    vl_CCaseDataNode* node = GetCaseDataNode();
    return node == nullptr ? nullptr : vl_CCollection::CollectionOf(node);
}

bool vl_CEditAttributesHandler::IsReadOnly()
{
    return vl_CEditCasesHandler::IsLockedForEditing(GetCaseDataNode());
}

bool vl_CEditAttributesHandler::CanCopy()
{
    return GetSelectedAttributeCount() > 0;
}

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
    const bool several = command == kCommandPaste || command == kCommandSelectAll || GetSelectedAttributeCount() > 1;
    name = qel_CStringListItem(kAttributeNouns, several ? kAttributesNoun : kAttributeNoun).GetString();
}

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
    const std::vector<vl_CAttributeReference> selected = SelectedAttributes();
    if (node == nullptr || collection == nullptr || selected.empty())
        return;
    std::vector<std::pair<qel_FourCC, std::string>> formats;

    // The selected attributes of the collection with every case's value.
    qel_CIndexSet all;
    if (collection->GetCaseCount() > 0)
        all.AddRange(0, collection->GetCaseCount() - 1);
    vl_CCollectionCases copy(collection->GetCases(), all);
    for (const vl_CAttributeReference& ref : AttributesOf(copy)) {
        qel_CString name;
        copy.GetAttributeName(ref, name);
        bool keep = false;
        for (const vl_CAttributeReference& chosen : selected) {
            qel_CString chosenName;
            node->GetAttributeName(chosen, chosenName);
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
    writer.WriteAllCases(textStream, *node);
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
    return mFrame.GetCollection();
}

// ---- vl_CDeleteAttributesCommand

vl_CDeleteAttributesCommand::vl_CDeleteAttributesCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                                                         int32_t kind)
    : qel_CCommand(target, kUndoSingleAction, true, true), mCollection(vl_CCollection::CollectionOf(&node)),
      mKind(kind)
{
}

vl_CDeleteAttributesCommand::~vl_CDeleteAttributesCommand() = default;

void vl_CDeleteAttributesCommand::AddAttribute(const vl_CAttributeReference& ref)
{
    if (mCollection == nullptr)
        return;
    qel_CString name;
    mCollection->GetAttributeName(ref, name);
    vl_CAttributeReference own;
    if (name.empty() || !mCollection->FindAttribute(name, own, false))
        return;
    mNames.push_back(name);
    const bool one = mNames.size() == 1;
    if (mKind == kCommandCut)
        SetUndoRedoNames(kAttributeUndoTexts, one ? 12 : 14, one ? 13 : 15);
    else
        SetUndoRedoNames(kAttributeUndoTexts, one ? 20 : 22, one ? 21 : 23);
}

void vl_CDeleteAttributesCommand::DoIt()
{
    if (mCollection == nullptr || mNames.empty()) {
        // Nothing to delete: no undo step, and the document stays as it was.
        SetUndoable(false);
        SetChangesTarget(false);
        return;
    }
    if (!mSaved) {
        qel_CIndexSet all;
        if (mCollection->GetCaseCount() > 0)
            all.AddRange(0, mCollection->GetCaseCount() - 1);
        mSaved = std::make_unique<vl_CCollectionCases>(mCollection->GetCases(), all);
    }
    qel_CChangeBatchScope batch(mCollection);
    for (auto it = mNames.rbegin(); it != mNames.rend(); ++it) {
        vl_CAttributeReference ref;
        if (mCollection->FindAttribute(*it, ref, false))
            mCollection->RemoveAttribute(ref);
    }
}

void vl_CDeleteAttributesCommand::UndoIt()
{
    if (mCollection == nullptr || !mSaved)
        return;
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
        for (size_t j = k + 1; j < saved.size(); ++j) {
            qel_CString next;
            mSaved->GetAttributeName(saved[j], next);
            if (mCollection->FindAttribute(next, before, false))
                break;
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
            mCollection->SetAttributeFormula(restored, std::make_unique<vl_CFormula>(*attribute->GetFormulaConst()));
            continue;
        }
        vl_CDataElement value;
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
    DoIt();
}
