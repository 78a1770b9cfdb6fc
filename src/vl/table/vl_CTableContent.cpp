/*
 * Keeps one chain of nodes for the table: the filter reads from the source, the sorter reads from
 * the filter and the model reads from the sorter. The chain is joined once in the constructor and
 * taken apart in the destructor, and a change of source moves just the filter's upstream. The same
 * objects, followed by the source reference, make up the stored layer, so its size, write and read
 * methods must agree on their order. The status line and the context menu are worked out on demand
 * from the filter and the model's shared layout, so no copy of their state is kept here.
 */
#include "vl_CTableContent.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_LStreamableClass.h"
#include "qel_UAlerts.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCaseDataSorter.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_UResourceIDs.h"

namespace {
// The status line's text: list 643, first item (items counted from 0 here).
constexpr int16_t kStatusTexts = vl_UResourceIDs::kTableStatusList;
constexpr int32_t kStatusLineItem = 0;

// Text storage, as the clipboard's text flavour carries it.
constexpr qel_FourCC kTextKind = qel_FourChar("Qtxt");

constexpr int16_t kNothingSelectedMenu = 2817;
constexpr int16_t kAttributesSelectedMenu = 2818;
constexpr int16_t kCasesSelectedMenu = 2819;
}  // namespace

vl_CTableContent::vl_CTableContent(qel_MNotifier* globalValues)
    : mModel(std::make_unique<vl_CCaseTableModel>(globalValues)),
      mFilter(std::make_unique<vl_CCaseDataFilter>()),
      mSorter(std::make_unique<vl_CCaseDataSorter>())
{
    // A throw here unwinds the members in reverse order.
    mSorter->SetUpstream(mFilter.get());
    // The model is joined last, so the sorter it starts reading from already has the filter behind
    // it.
    mModel->SetCaseDataNode(mSorter.get());
}

vl_CTableContent::~vl_CTableContent()
{
    // The model and the sorter listen to the nodes above them: let go before the nodes
    // are deleted, so that no node notifies a half-destroyed listener.
    mModel->SetCaseDataNode(nullptr);
    mSorter->SetUpstream(nullptr);
    // The filter's upstream belongs to the source component, which can outlive this content, so
    // the link has to be cut here and not left to the deletion of the nodes.
    mFilter->SetUpstream(nullptr);
}

const qel_MStreamable::CClassNode& vl_CTableContent::ClassNode()
{
    return qel_LStreamableClass<vl_CTableContent, vl_CContent>::Instance();
}

int32_t vl_CTableContent::GetLayerSize() const
{
    // Counts the same four objects that WriteLayer writes. An object added to one method must be
    // added to the other and to ReadLayer, or the stated size no longer matches the bytes.
    return mModel->GetStreamedSize() + mFilter->GetStreamedSize() + mSorter->GetStreamedSize() +
           GetSourceComponent().GetStreamedSize();
}

void vl_CTableContent::WriteLayer(qel_CWriteStream& stream) const
{
    // The order is the stored format: nothing written here marks where one object ends and the
    // next begins, so ReadLayer has to take them in the same sequence.
    mModel->Write(stream);
    mFilter->Write(stream);
    mSorter->Write(stream);
    GetSourceComponent().Write(stream);
}

void vl_CTableContent::ReadLayer(qel_CReadStream& stream)
{
    mModel->Read(stream);
    mFilter->Read(stream);
    mSorter->Read(stream);
    // Some documents name the source only here; one already read from the 'VlCn' layer
    // stays.
    ReadSourceReference(stream);
}

int32_t vl_CTableContent::GetSizeForStorage(const bdl_CStorageSpec& storageSpec) const
{
    if (storageSpec.GetKind() == bdl_CStorageSpec::kDocumentKind)
        return GetStreamedSize();
    return vl_CContent::GetSizeForStorage(storageSpec);
}

void vl_CTableContent::WriteForStorage(qel_CWriteStream& stream, const bdl_CStorageSpec& storageSpec) const
{
    if (storageSpec.GetKind() == bdl_CStorageSpec::kDocumentKind) {
        Write(stream);
    } else if (storageSpec.GetKind() == kTextKind) {
        // The selected columns' names, in column order, joined by commas; nothing unless
        // attributes are selected.
        const vl_CCaseTableSharedLayout& layout = mModel->GetSharedLayout();
        qel_CString text;
        // Stays true until a name has been written, so the comma goes before each later name and
        // none trails. With columns Name, Age and Height and the first and third selected, the
        // text is "Name,Height".
        bool first = true;
        if (layout.GetSelectionMode() == vl_CCaseTableSharedLayout::kSelectAttributes) {
            for (int32_t column = 0; column < layout.GetVisibleCount(); ++column) {
                if (!layout.IsAttributeSelected(column))
                    continue;
                vl_CAttributeReference reference;
                layout.GetAttributeReference(column, reference);
                // The reference is refreshed before its name is read, so the text doesn't rest on
                // whatever name the reference was filled with.
                reference.RefreshName();
                if (!first)
                    text += ",";
                text += reference.GetName();
                first = false;
            }
        }
        text.WriteRawText(stream);
    }
}

void vl_CTableContent::ReadForStorage(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec)
{
    if (storageSpec.GetKind() == bdl_CStorageSpec::kDocumentKind)
        Read(stream);
}

void vl_CTableContent::AttachToDocument(const bdl_CStorageSpec& storageSpec)
{
    // For any other purpose neither the base nor the model is attached.
    if (storageSpec.GetPurpose() != 1)
        return;
    vl_CContent::AttachToDocument(storageSpec);
    mModel->AttachToDocument();
}

vl_CCaseDataNode* vl_CTableContent::GetCaseDataNode() const { return mSorter.get(); }

vl_CCaseDataNode* vl_CTableContent::GetOutputNode() const { return mSorter.get(); }

vl_CCaseDataNode* vl_CTableContent::GetInputNode() const { return mFilter.get(); }

vl_CCaseDataNode* vl_CTableContent::GetSourceNode() const { return mFilter->GetUpstream(); }

void vl_CTableContent::SourceChanged(const bdl_CComponentReference&, const bdl_CComponentReference& newSource)
{
    // The sorter and the model keep their own upstreams. They get the new cases through the
    // filter, so its criteria and the sort stay in place across a change of source.
    mFilter->SetUpstream(GetReferencedCaseDataNode(newSource));
}

bool vl_CTableContent::DropDataSource(qel_MCommandOwner* target, const bdl_CComponentReference& source)
{
    qel_CString refusal;
    // A refused source returns before a command is made, so a refusal leaves no step in the undo
    // history.
    if (!CanUseSource(source, &refusal)) {
        if (!refusal.empty())
            qel_UAlerts::ShowNoteAlert(refusal);
        return false;
    }
    // Held by value because the command may replace the content's source, and the old one is
    // needed for the comparison below.
    const bdl_CComponentReference before = GetSourceComponent();
    // The history takes the command over.
    (new vl_CSetSourceComponentCmd(target, *this, source))->Do(true);
    // The answer comes from comparing the references, not from the command. Dropping the component
    // that is already the source therefore answers false.
    return !(GetSourceComponent() == before);
}

qel_CString vl_CTableContent::GetStatusLineText() const
{
    const vl_CCaseTableSharedLayout& layout = mModel->GetSharedLayout();
    const bool hasCases = layout.HasSelectableSource();
    qel_CString text = qel_CStringListItem(kStatusTexts, kStatusLineItem).GetString();
    // The numbers replace the tokens 1 to 5 of the list's text. With 120 cases of which 3 are
    // selected, 6 visible attributes, none of them selected, and 2 hidden, they are 120, 3, 6, 0
    // and 2.
    ReplaceParamToken(text, 1, hasCases ? mFilter->GetCaseCount() : 0);
    ReplaceParamToken(text, 2, hasCases ? mFilter->CountSelected() : 0);
    ReplaceParamToken(text, 3, layout.GetVisibleCount());
    ReplaceParamToken(text, 4, layout.GetSelectedAttributeCount());
    ReplaceParamToken(text, 5, layout.GetHiddenCount());
    return text;
}

int16_t vl_CTableContent::GetContextMenuID() const
{
    switch (mModel->GetSharedLayout().GetSelectionMode()) {
    case vl_CCaseTableSharedLayout::kSelectNone:
    case vl_CCaseTableSharedLayout::kSelectCells:
        return kNothingSelectedMenu;
    case vl_CCaseTableSharedLayout::kSelectCases:
        return kCasesSelectedMenu;
    case vl_CCaseTableSharedLayout::kSelectAttributes:
        return kAttributesSelectedMenu;
    default:
        return 0;
    }
}
