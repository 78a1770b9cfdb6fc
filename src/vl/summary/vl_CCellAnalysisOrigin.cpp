/*
 * Fills a collection with one case per cell of a measures table and keeps it up to date as the
 * table changes. BindAnalysis subscribes to the table's analysis and its case node;
 * ReceiveNotification then turns what it hears into RebuildCases or RenameCollection. A rebuild
 * walks the cells with a functor that overwrites existing cases in place, then trims surplus cases
 * and attributes. Only the reference to the table is stored, so after a read AttachToDocument has
 * to find the analysis again.
 */
#include "vl_CCellAnalysisOrigin.h"

#include "qel_CString.h"
#include "qel_UStringLists.h"
#include "vl_CAttributeList.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"
#include "vl_CDataElement.h"
#include "bdl_CContainerInterface.h"
#include "vl_CMTModel.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CMeasuresTableComponent.h"
#include "vl_CMeasuresTableContent.h"
#include "vl_CThing.h"
#include "vl_UResourceIDs.h"

#include <set>
#include <string>
#include <vector>

namespace {

constexpr int16_t kCellTextsList = vl_UResourceIDs::kCellTextsList;
constexpr int32_t kDefaultNameItem = 0;
constexpr int32_t kOriginNameItem = 1;
// Works both ways: heard from the analysis's node, and posted by this origin once the collection
// has been renamed.
constexpr qel_FourCC kNameChanged = qel_FourChar("Cnnc");

// What makes the collection rebuild.
constexpr qel_FourCC kChangeCodes[] = {
    qel_FourChar("NSbg"), qel_FourChar("NSen"), qel_FourChar("Tain"), qel_FourChar("Tarm"), qel_FourChar("Tanc"),
    qel_FourChar("Csin"), qel_FourChar("Csrm"), qel_FourChar("Csch"), qel_FourChar("Ccin"), qel_FourChar("Ccrm"),
    qel_FourChar("Ccvl"), qel_FourChar("Cacr"), qel_FourChar("CStC"), qel_FourChar("TBci"), qel_FourChar("TBcr"),
    qel_FourChar("TBri"), qel_FourChar("TBrr"), qel_FourChar("FLfi"), qel_FourChar("FLfr"), qel_FourChar("FLfc")};

// Copies each cell into case k of the collection, adding cases and attributes as needed.
class CCreateCaseFromCellFunc : public vl_CMeasuresAnalysis::CDoToEachAnalysisCellFunc {
public:
    CCreateCaseFromCellFunc(vl_CCaseDataNode& collection, int32_t& index, std::set<std::string>& names)
        : mCollection(collection), mIndex(index), mNames(names)
    {
    }

    void operator()(vl_CCase& cell) override
    {
        // Existing cases are reused and one is appended only when they run out. With 5 cases and 7
        // cells, the last two cells each add a case.
        if (mIndex >= mCollection.GetCaseCount())
            mCollection.InsertCases(mCollection.GetCaseCount(), 1, 0);
        const std::unique_ptr<vl_CAttributeIterator> attributes = cell.GetNode()->NewAttributeIterator();
        vl_CAttributeReference scratch;
        for (attributes->First(scratch); !attributes->IsDone(); attributes->Next(scratch)) {
            // The cell's own attributes are plain ones; standard attributes are not copied.
            if (scratch.IsEligibleAttribute())
                continue;
            vl_CDataElement value;
            cell.GetValue(scratch, value);
            vl_CAttributeReference target;
            // Attributes are matched by name, so a rebuild writes into the attribute an earlier
            // one made instead of adding another.
            if (!mCollection.FindAttribute(scratch.GetName(), target, false))
                mCollection.AddAttributeLike(scratch, target);
            // Recorded even when the attribute already existed: RebuildCases takes a plain
            // attribute missing from this set as no longer produced.
            mNames.insert(std::string(scratch.GetName()));
            mCollection.SetValue(mIndex, target, value);
        }
        ++mIndex;
    }

private:
    vl_CCaseDataNode& mCollection;
    // This and mNames refer to locals of RebuildCases, which reads them after the walk, when the
    // index equals the number of cells visited.
    int32_t& mIndex;
    std::set<std::string>& mNames;
};

} // namespace

std::unique_ptr<vl_CCollectionOrigin> vl_CCellAnalysisOrigin::Create(const void* /*context*/)
{
    return std::make_unique<vl_CCellAnalysisOrigin>();
}

// What Create makes: it has no collection or analysis yet. ReadLayer supplies the table reference
// and AttachToDocument the analysis.
vl_CCellAnalysisOrigin::vl_CCellAnalysisOrigin() : vl_CCollectionOrigin(nullptr) {}

vl_CCellAnalysisOrigin::vl_CCellAnalysisOrigin(vl_CCaseDataNode* collection, const bdl_CComponentReference& table,
                                               vl_CMeasuresAnalysis* analysis)
    : vl_CCollectionOrigin(collection), mSourceTable(table)
{
    BindAnalysis(analysis);
}

vl_CCellAnalysisOrigin::~vl_CCellAnalysisOrigin() = default;

// The arguments are ignored, because the cells are always rebuilt as a whole.
void vl_CCellAnalysisOrigin::MakeCases(int32_t /*a*/, int32_t /*b*/, bool /*resetCancel*/) { RebuildCases(); }

bool vl_CCellAnalysisOrigin::GetDefaultCollectionName(qel_CString& name) const
{
    qel_CString source;
    if (mAnalysis != nullptr && mAnalysis->GetCaseDataNode() != nullptr)
        mAnalysis->GetCaseDataNode()->GetName(source);
    std::string text = qel_CStringListItem(kCellTextsList, kDefaultNameItem).GetString();
    const size_t at = text.find("<1>");
    // The placeholder is 3 characters long and only its first occurrence is replaced. A text
    // without it is used as it stands.
    if (at != std::string::npos)
        text.replace(at, 3, source);
    name = text;
    return true;
}

void vl_CCellAnalysisOrigin::GetOriginName(qel_CString& name) const
{
    name = qel_CStringListItem(kCellTextsList, kOriginNameItem).GetString();
}

void vl_CCellAnalysisOrigin::BindAnalysis(vl_CMeasuresAnalysis* analysis)
{
    // The old senders are let go first, so a rebinding does not leave the origin hearing two
    // tables. The pointers can be used here because ReceiveNotification sets them to null when
    // their object dies.
    if (mAnalysis != nullptr)
        StopListening(mAnalysis);
    if (mAnalysisNode != nullptr)
        StopListening(mAnalysisNode);
    mAnalysis = analysis;
    mAnalysisNode = nullptr;
    // A null analysis simply unbinds. Binding does not rebuild the cases either; that waits for a
    // notification or a call of MakeCases.
    if (analysis == nullptr)
        return;
    ListenTo(analysis, kNotifyNotifierDying);
    for (const qel_FourCC code : kChangeCodes)
        ListenTo(analysis, code);
    mAnalysisNode = analysis->GetCaseDataNode();
    if (mAnalysisNode != nullptr) {
        ListenTo(mAnalysisNode, kNameChanged);
        ListenTo(mAnalysisNode, kNotifyNotifierDying);
    }
}

void vl_CCellAnalysisOrigin::RebuildCases()
{
    vl_CCaseDataNode* collection = GetCollection();
    // Until the analysis has its current world shape the collection keeps its old cases rather
    // than being emptied.
    if (collection == nullptr || mAnalysis == nullptr || !mAnalysis->HasCurrentWorldShape())
        return;
    int32_t index = 0;
    std::set<std::string> names;
    CCreateCaseFromCellFunc create(*collection, index, names);
    mAnalysis->DoToEachCell(create);
    // The index is now the number of cells. With 7 cases and 5 cells, the two from index 5 on are
    // removed.
    if (index < collection->GetCaseCount())
        collection->RemoveCases(index, collection->GetCaseCount() - index);
    // The plain attributes the table no longer produces go; standard attributes and those
    // with formulas are the user's.
    std::vector<vl_CAttributeReference> gone;
    const std::unique_ptr<vl_CAttributeIterator> attributes = collection->NewAttributeIterator();
    vl_CAttributeReference reference;
    for (attributes->First(reference); !attributes->IsDone(); attributes->Next(reference)) {
        if (names.count(std::string(reference.GetName())) == 0 && !reference.IsEligibleAttribute() &&
            !collection->AttributeHasFormula(reference))
            gone.push_back(reference);
    }
    for (const vl_CAttributeReference& each : gone)
        collection->RemoveAttribute(each);
}

void vl_CCellAnalysisOrigin::RenameCollection()
{
    qel_CString name;
    if (GetCollection() != nullptr && GetDefaultCollectionName(name))
        GetCollection()->SetName(name);
    // Posted even when there was no collection to rename.
    Notify(kNameChanged);
}

void vl_CCellAnalysisOrigin::ReceiveNotification(qel_CNotification& notification)
{
    const qel_FourCC code = notification.GetCode();
    if (code == kNotifyNotifierDying) {
        qel_MNotifier* sender = notification.GetSender();
        if (sender == static_cast<qel_MNotifier*>(mAnalysis)) {
            // The node was reached through the analysis, so both pointers are dropped together and
            // RebuildCases does nothing until the next binding.
            mAnalysis = nullptr;
            mAnalysisNode = nullptr;
        } else if (sender == static_cast<qel_MNotifier*>(mAnalysisNode)) {
            mAnalysisNode = nullptr;
        }
        return;
    }
    switch (code) {
    case kNotifyChangeBatchBegins:
        // Nothing is rebuilt at the start of a batch, since its changes are still to come.
        return;
    case kNotifyChangeBatchEnds:
        RebuildCases();
        return;
    case kNameChanged:
        RenameCollection();
        return;
    default:
        break;
    }
    // Inside a batch of the node the batch's end rebuilds once.
    const vl_CCaseDataNode* node = mAnalysis != nullptr ? mAnalysis->GetCaseDataNode() : nullptr;
    if (node != nullptr && !node->IsInChangeBatch())
        RebuildCases();
}

void vl_CCellAnalysisOrigin::WriteLayer(qel_CWriteStream& stream) const { mSourceTable.Write(stream); }

void vl_CCellAnalysisOrigin::ReadLayer(qel_CReadStream& stream) { mSourceTable.Read(stream); }

void vl_CCellAnalysisOrigin::AttachToDocument(uint32_t ownerId, int16_t purpose)
{
    // For any other purpose the origin stays unbound and does not follow the table.
    if (purpose != 1)
        return;
    // Ties the stored reference to the document being attached, so that a later lookup through it,
    // as in ForwardToSource, names this document.
    mSourceTable.SetOwnerID(ownerId);
    bdl_CContainerInterface* container = bdl_CContainerInterface::Get();
    if (container == nullptr)
        return;
    // A missing component, or one of another type, gives null here and leaves the origin unbound.
    const auto* table = dynamic_cast<const vl_CMeasuresTableComponent*>(
        container->FindComponentInDocument(ownerId, mSourceTable.GetComponentID()));
    if (table == nullptr || table->GetMeasuresContent() == nullptr)
        return;
    BindAnalysis(table->GetMeasuresContent()->GetModel().GetAnalysis());
}

void vl_CCellAnalysisOrigin::ForwardToSource(void* request, void* argument)
{
    // The request goes on to the sources of the table, not to the table itself, and is dropped
    // when the reference finds no content.
    if (vl_CContent* table = vl_CContent::GetReferencedContent(mSourceTable); table != nullptr)
        table->TellSources(request, argument);
}
