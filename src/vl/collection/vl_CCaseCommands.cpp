/*
 * Implements the undoable insertion, move, deletion and creation of cases in a collection. Each
 * command stores case indices of the whole collection and checks or clips them against the current
 * case count before it removes or moves cases in undo and redo, because the collection may have
 * changed size. What cannot be worked out again later, such as the attributes before an insertion
 * or the copies and places of deleted cases, is captured in the constructor, so a command has to
 * be built before the change it makes. Redo of inserted and new cases runs DoIt again with the
 * kind set to redone.
 */
#include "vl_CCaseCommands.h"

#include "qel_CMemorySink.h"
#include "vl_CAttribute.h"
#include "qel_CReadStream.h"
#include "qel_MNotifier.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CCollectionCases.h"
#include "vl_CSynchronizeAttributes.h"
#include "vl_UCaseGrid.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Undo texts: string list 581 for pasted, dropped, dragged and deleted cases, 644 for new
// cases.
constexpr int16_t kCaseUndoTexts = vl_UResourceIDs::kCaseUndoList;
constexpr int16_t kNewCaseUndoTexts = vl_UResourceIDs::kTableUndoList;

// Clipboard and drag items are written in the byte order of documents.
constexpr bool kDocumentByteOrder = true;

// Copies the collection's attributes, without formulas, into an empty holder. The insert command
// compares against it on undo to find the attributes that came with the inserted cases.
std::unique_ptr<vl_CCollectionCases> AttributeSnapshot(const vl_CCollection& collection)
{
    auto snapshot = std::make_unique<vl_CCollectionCases>();
    vl_USynchronizeAttributes::SynchronizeAttributes(collection.GetCases(), *snapshot,
                                                     vl_CAttribute::kCopyNoFormula);
    return snapshot;
}

} // namespace

// --- Insert

vl_CInsertCasesCommand::vl_CInsertCasesCommand(qel_MCommandOwner* target, vl_CCollection& collection,
                                               std::string casesData, int32_t kind)
    : qel_CCommand(target, kUndoSingleAction, true, true),
      mCollection(collection),
      mData(std::move(casesData)),
      mSnapshot(AttributeSnapshot(collection)),
      mDropPoint(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()),
      mStartPoint(mDropPoint),
      mKind(kind),
      mFirst(collection.GetCaseCount())
{
    // The texts are chosen once from the original kind; RedoIt changes mKind later without
    // affecting them.
    if (kind == vl_UCaseCommandKinds::kDrop)
        SetUndoRedoNames(kCaseUndoTexts, 12, 13);
    else
        SetUndoRedoNames(kCaseUndoTexts, 18, 19);
}

vl_CInsertCasesCommand::vl_CInsertCasesCommand(qel_MCommandOwner* target, vl_CCollection& collection,
                                               std::string casesData, const qel_CPoint& dropPoint,
                                               const qel_CPoint& startPoint, vl_MCaseOrigins* origins)
    : vl_CInsertCasesCommand(target, collection, std::move(casesData), vl_UCaseCommandKinds::kDrop)
{
    // Set after the delegated constructor, which leaves both points as NaN. That marks an
    // insertion without a drop position, and PlaceDroppedCases then does nothing.
    mOrigins = origins;
    mDropPoint = dropPoint;
    mStartPoint = startPoint;
}

vl_CInsertCasesCommand::~vl_CInsertCasesCommand() = default;

void vl_CInsertCasesCommand::PlaceDroppedCases()
{
    const bool finite = std::isfinite(mDropPoint.x) && std::isfinite(mDropPoint.y) && std::isfinite(mStartPoint.x) &&
                        std::isfinite(mStartPoint.y);
    if (!finite || mOrigins == nullptr || mCount <= 0)
        return;
    // A drag from (100, 50) to (110, 60) gives dx = 9 and dy = 9, so a case read with origin (30,
    // 40) ends at (39, 49). The cases shift by one common offset and keep their arrangement.
    const double dx = mDropPoint.x - mStartPoint.x - 1;
    const double dy = mDropPoint.y - mStartPoint.y - 1;
    for (int32_t i = mFirst; i < mFirst + mCount; ++i) {
        const qel_CPoint origin = mOrigins->GetOrigin(i);
        mOrigins->SetOrigin(i, qel_CPoint(origin.x + dx, origin.y + dy));
    }
}

void vl_CInsertCasesCommand::DoIt()
{
    // Read the whole item before the collection changes, so that a malformed one leaves it
    // as it was.
    auto holder = std::make_unique<vl_CCollectionCases>();
    qel_CInterchangeDataSink sink(mData.data(), static_cast<int32_t>(mData.size()));
    qel_CReadStream stream(sink, kDocumentByteOrder);
    holder->Read(stream);

    // Taken anew on each run, since a redo may find a different number of cases than the first run
    // did. The count is read here because the holder is given away below.
    mFirst = mCollection.GetCaseCount();
    mCount = holder->GetCaseCount();
    mCollection.ClearSelection();
    std::unique_ptr<vl_CCaseDataNode> cases = std::move(holder);
    // Notifications stay off until the cases are adopted and placed; the insertion is then
    // announced by the explicit broadcast below. The catch block turns them on again before
    // passing the exception on, as otherwise the collection would stay silent.
    mCollection.SuspendNotifications();
    try {
        mCollection.AdoptCases(cases, mKind);
        PlaceDroppedCases();
    } catch (...) {
        mCollection.ResumeNotifications();
        throw;
    }
    mCollection.ResumeNotifications();

    // Groups the announcement and the selection change into one batch. The selection comes second,
    // when listeners have been told of the cases it refers to.
    qel_CChangeBatchScope batch(&mCollection);
    mCollection.BroadcastCaseDataChange(kNotifyCasesInserted, mFirst, mCount, mKind);
    mCollection.SelectCases(mFirst, true, mCount);
}

void vl_CInsertCasesCommand::UndoIt()
{
    // Clipped to what is still there: with mFirst 10 and mCount 5, a collection of 12 cases loses
    // 2, and one of 8 gives -2 and loses none.
    const int32_t n = std::min(mCollection.GetCaseCount() - mFirst, mCount);
    if (n > 0)
        mCollection.RemoveCases(mFirst, n);
    mCollection.ClearSelection();
    // Removes the attributes that the insertion added, judged by the snapshot from before the
    // first run.
    vl_USynchronizeAttributes::RemoveStaleAttributes(*mSnapshot, mCollection.GetCases(), mCollection, 0);
}

void vl_CInsertCasesCommand::RedoIt()
{
    // The drop points are kept, so dropped cases are shifted again on redo even though the kind is
    // no longer a drop.
    mKind = vl_UCaseCommandKinds::kRedone;
    DoIt();
}

// --- Move

vl_CMoveCasesCommand::vl_CMoveCasesCommand(qel_MCommandOwner* target, vl_CCollection& collection,
                                           vl_MCaseOrigins* origins, const qel_CIndexSet& cases,
                                           const qel_CPoint& offset)
    : qel_CCommand(target, kUndoSingleAction, true, true),
      mCollection(collection),
      mOrigins(origins),
      mCases(cases),
      mOffset(offset)
{
    SetUndoRedoNames(kCaseUndoTexts, 8, 9);
}

// Shifts origins relative to where they are now, so undo subtracts the offset and does not restore
// saved positions. Indices past the current cases are skipped, and without origins the move does
// nothing.
void vl_CMoveCasesCommand::MoveBy(double dx, double dy)
{
    if (mOrigins == nullptr)
        return;
    // One batch spans the loop, which broadcasts a change for each moved case.
    qel_CChangeBatchScope batch(&mCollection);
    qel_CIndexSet::CIterator it(mCases);
    for (int32_t i = it.First(); it.IsValid(); i = it.Next()) {
        if (!mCollection.IsValidCaseIndex(i))
            continue;
        const qel_CPoint origin = mOrigins->GetOrigin(i);
        mOrigins->SetOrigin(i, qel_CPoint(origin.x + dx, origin.y + dy));
        mCollection.BroadcastCaseDataChange(kNotifyCaseValuesChanged, i, 1);
    }
}

void vl_CMoveCasesCommand::DoIt()
{
    MoveBy(mOffset.x, mOffset.y);
}

void vl_CMoveCasesCommand::UndoIt()
{
    MoveBy(-mOffset.x, -mOffset.y);
}

void vl_CMoveCasesCommand::RedoIt()
{
    DoIt();
}

// --- Delete

vl_CDeleteCasesCommand::vl_CDeleteCasesCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                                               const qel_CIndexSet& nodeIndices, int32_t kind)
    : qel_CCommand(target, kUndoSingleAction, true, true), mCollection(vl_CCollection::CollectionOf(&node))
{
    switch (kind) {
    case vl_UCaseCommandKinds::kCut:
        SetUndoRedoNames(kCaseUndoTexts, 14, 15);
        break;
    case vl_UCaseCommandKinds::kDragOut:
        SetUndoRedoNames(kCaseUndoTexts, 10, 11);
        break;
    case vl_UCaseCommandKinds::kClear:
        SetUndoRedoNames(kCaseUndoTexts, 16, 17);
        break;
    default:
        if (nodeIndices.GetCount() == 1)
            SetUndoRedoNames(kCaseUndoTexts, 20, 21);
        else
            SetUndoRedoNames(kCaseUndoTexts, 22, 23);
        break;
    }
    mIndices.SetEndValue(-1);
    if (mCollection == nullptr)
        return;
    qel_CIndexSet::CIterator it(nodeIndices);
    for (int32_t i = it.First(); it.IsValid(); i = it.Next()) {
        // The node may number its cases differently from the collection, so its valid indices are
        // translated to root indices; the others are dropped.
        if (node.IsValidCaseIndex(i))
            mIndices.Add(node.GetRootIndex(i));
    }
    // Copies and places are taken while the cases are still in the collection. With no collection
    // these stay unset, which is why DoIt, UndoIt and RedoIt return early in that case.
    mDeleted = std::make_unique<vl_CCollectionCases>(mCollection->GetCases(), mIndices);
    mPlaces = mCollection->GetCases().GetPlaces(mIndices);
}

vl_CDeleteCasesCommand::~vl_CDeleteCasesCommand() = default;

void vl_CDeleteCasesCommand::DoIt()
{
    if (mCollection == nullptr)
        return;
    // RemoveCasesInSet fills this list and PutBackCases uses it on undo, so leftovers of an
    // earlier run must not remain.
    mTaken.clear();
    mCollection->RemoveCasesInSet(mIndices, mTaken);
    mCollection->ClearSelection();
}

void vl_CDeleteCasesCommand::UndoIt()
{
    if (mCollection == nullptr)
        return;
    mCollection->ClearSelection();
    // Back into their arrays and places, so that the collection is stored as it was.
    if (mCollection->PutBackCases(*mDeleted, mPlaces, vl_UCaseCommandKinds::kRedone, mTaken)) {
        mCollection->SetSelection(mIndices);
        return;
    }
    mTaken.clear();
    // The collection changed since in a way the places do not fit (not by the undo
    // history's order): indices that still fit go back where they were, the others follow
    // one after another at the end, each with its own values (the copy holds them grouped
    // by array).
    qel_CIndexSet targets;
    targets.SetEndValue(-1);
    int32_t next = mCollection->GetCaseCount();
    std::vector<int32_t> positions;
    qel_CIndexSet::CIterator it(mIndices);
    for (int32_t index = it.First(); it.IsValid(); index = it.Next()) {
        // The running count includes the cases put back so far. With indices {2, 9} and 5 cases
        // left, 2 stays and the count becomes 6, so 9 turns into 6, the end after the first
        // insertion.
        positions.push_back(index < next ? index : next);
        ++next;
    }
    // Turns the order of mPlaces into the order of the copy. For (array, index) places (1,0),
    // (2,5), (0,3), sorting gives copyOf = {2, 0, 1} and its inverse rank = {1, 2, 0}: the first
    // deleted case is number 1 in the copy.
    std::vector<size_t> copyOf(mPlaces.size());
    for (size_t k = 0; k < copyOf.size(); ++k)
        copyOf[k] = k;
    std::stable_sort(copyOf.begin(), copyOf.end(), [this](size_t a, size_t b) {
        return mPlaces[a].array != mPlaces[b].array ? mPlaces[a].array < mPlaces[b].array
                                                    : mPlaces[a].index < mPlaces[b].index;
    });
    std::vector<int32_t> rank(copyOf.size());
    for (size_t r = 0; r < copyOf.size(); ++r)
        rank[copyOf[r]] = static_cast<int32_t>(r);
    // Positions rise from one step to the next, so an insertion does not shift the cases put back
    // before it.
    for (size_t k = 0; k < positions.size() && k < rank.size(); ++k) {
        mCollection->InsertCasesFrom(*mDeleted, rank[k], positions[k], 1, vl_UCaseCommandKinds::kRedone);
        targets.Add(positions[k]);
    }
    mCollection->SetSelection(targets);
}

void vl_CDeleteCasesCommand::RedoIt()
{
    if (mCollection == nullptr)
        return;
    // Works on a copy without the indices at or past the current count: {2, 9} with 5 cases
    // becomes {2}. mIndices itself stays complete for undo.
    qel_CIndexSet existing = mIndices;
    existing.RemoveRange(mCollection->GetCaseCount(), qel_CIndexSet::kLargestIndex);
    mTaken.clear();
    mCollection->RemoveCasesInSet(existing, mTaken);
    mCollection->ClearSelection();
}

// --- New cases

vl_CNewCaseCommand::vl_CNewCaseCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node, int32_t count,
                                       int32_t nodeIndex, int32_t kind)
    : qel_CCommand(target, kUndoSingleAction, true, true),
      mCollection(vl_CCollection::CollectionOf(&node)),
      mCount(count),
      mIndex(0),
      mKind(kind)
{
    SetUndoRedoNames(kNewCaseUndoTexts, 2, 3);
    if (mCollection == nullptr)
        return;
    // A node index that is not valid means append at the end of the collection.
    mIndex = node.IsValidCaseIndex(nodeIndex) ? node.GetRootIndex(nodeIndex) : mCollection->GetCaseCount();
}

void vl_CNewCaseCommand::DoIt()
{
    if (mCollection == nullptr || mCount <= 0)
        return;
    // Asked on the first run only, before cases are inserted, so a redo keeps the answer that
    // describes the collection before the command.
    if (!mDone)
        mHadAppearances = vl_CCollectionAppearances::CarriesAppearances(*mCollection);
    mDone = true;
    qel_CChangeBatchScope batch(mCollection);
    // An append index equals the case count and is therefore not valid, so it is set to the
    // present end here. Storing the result lets UndoIt remove from the place where the cases
    // really went.
    if (!mCollection->IsValidCaseIndex(mIndex))
        mIndex = mCollection->GetCaseCount();
    mCollection->InsertCases(mIndex, mCount, mKind);
}

void vl_CNewCaseCommand::UndoIt()
{
    if (mCollection == nullptr || !mCollection->IsValidCaseIndex(mIndex))
        return;
    // With mIndex 10 and mCount 3, a collection of 13 loses 3 cases and one of 11 only 1.
    mCollection->RemoveCases(mIndex, std::min(mCollection->GetCaseCount() - mIndex, mCount));
    // Appearances are dropped only if the collection carried none before the first run.
    if (!mHadAppearances)
        vl_CCollectionAppearances::DropAppearances(*mCollection);
}

void vl_CNewCaseCommand::RedoIt()
{
    mKind = vl_UCaseCommandKinds::kRedone;
    DoIt();
}
