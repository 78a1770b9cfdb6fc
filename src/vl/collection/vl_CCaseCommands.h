// vl_CCaseCommands: the undoable commands that insert pasted or dropped cases, delete cases
// and add new empty cases to a collection.
#pragma once

#include "qel_CCommand.h"
#include "qel_CIndexSet.h"
#include "qel_CPoint.h"
#include "vl_CCollectionCases.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class vl_CCaseDataHolder;
class vl_CCaseDataNode;
class vl_CCollection;
class vl_CCollectionCases;
class vl_MCaseOrigins;

// Kinds of the case commands; a kind travels as the tag of the 'Ccin' the insertion sends.
namespace vl_UCaseCommandKinds {
inline constexpr int32_t kClear = 1;
inline constexpr int32_t kCut = 2;
inline constexpr int32_t kNewCases = 2;
inline constexpr int32_t kDragOut = 3;
inline constexpr int32_t kPaste = 3;
inline constexpr int32_t kDrop = 4;
// What a redone insertion or new-cases command and a restored deletion insert with.
inline constexpr int32_t kRedone = 5;
} // namespace vl_UCaseCommandKinds

// Appends the cases of a 'DCol' item (a case store in the layered object format) to the end
// of the collection. The collection is not owned and must outlive the command; the item's
// bytes are kept. At construction the command keeps a copy of the collection's attribute
// structure, so that undo removes the attributes that only the inserted cases brought.
//
// Do: reads the item first (a malformed item throws the stream's error and changes
// nothing), clears the selection, appends the cases, sends 'Ccin' (first, count, kind) in a
// change batch and selects exactly the new cases. Undo removes the cases from the first new
// position (as many as still exist) and the attributes they added; Redo inserts again with
// kind kRedone. Main thread only.
//
// Dropped cases keep their arrangement: when the drag's start point and the drop point
// are both finite and the collection's case origins are given, each new case's icon moves
// by the drop point minus the start point, one unit less on each axis.
class vl_CInsertCasesCommand : public qel_CCommand {
public:
    // kind is kPaste or kDrop; it chooses the undo texts.
    vl_CInsertCasesCommand(qel_MCommandOwner* target, vl_CCollection& collection, std::string casesData,
                           int32_t kind = vl_UCaseCommandKinds::kPaste);
    // A drop (kDrop) at dropPoint of a drag that started at startPoint (the mouse-down
    // point of the drag's source record; not finite when the drag has none). origins may
    // be null (a collection without appearances); not owned.
    vl_CInsertCasesCommand(qel_MCommandOwner* target, vl_CCollection& collection, std::string casesData,
                           const qel_CPoint& dropPoint, const qel_CPoint& startPoint, vl_MCaseOrigins* origins);
    ~vl_CInsertCasesCommand() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

    // The position of the first inserted case and the number inserted by the last Do.
    int32_t GetFirst() const { return mFirst; }
    int32_t GetCount() const { return mCount; }

private:
    void PlaceDroppedCases();

    vl_CCollection& mCollection;
    std::string mData;
    std::unique_ptr<vl_CCollectionCases> mSnapshot;
    vl_MCaseOrigins* mOrigins = nullptr;
    qel_CPoint mDropPoint;
    qel_CPoint mStartPoint;
    int32_t mKind;
    int32_t mFirst;
    int32_t mCount = 0;
};

// Moves the icons of a set of cases (indices in the collection) in the collection box by an
// offset, announcing 'Ccvl' for each moved case in one change batch; undo moves them back
// by the negated offset. A collection without case origins (null) moves nothing. Neither
// collection nor origins is owned.
class vl_CMoveCasesCommand : public qel_CCommand {
public:
    vl_CMoveCasesCommand(qel_MCommandOwner* target, vl_CCollection& collection, vl_MCaseOrigins* origins,
                         const qel_CIndexSet& cases, const qel_CPoint& offset);

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

private:
    void MoveBy(double dx, double dy);

    vl_CCollection& mCollection;
    vl_MCaseOrigins* mOrigins;
    qel_CIndexSet mCases;
    qel_CPoint mOffset;
};

// Deletes cases given by their indices in a node (the collection itself, or a client such
// as a table's sorter or filter). The indices are turned into indices of the node's
// collection at construction, together with a copy of those cases with all attributes, so
// that undo and redo stay right whatever a client reorders later. Neither node nor
// collection is owned. A node without a collection upstream deletes nothing.
//
// Do deletes the cases and clears the selection; an array of the store that goes with its
// last case is kept by the command. Undo puts the kept arrays back and the copies of the
// other cases where they were, each into the array and place of the store it left, so that
// the collection is stored as before, and selects them (indices past the current end, when
// the store changed otherwise meanwhile, go one after another at the end, from the
// copies). Redo deletes the stored indices that still exist. Main thread only.
class vl_CDeleteCasesCommand : public qel_CCommand {
public:
    // kind: kClear, kCut, kDragOut, or any other for a plain delete; it chooses the texts.
    vl_CDeleteCasesCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node, const qel_CIndexSet& nodeIndices,
                           int32_t kind);
    ~vl_CDeleteCasesCommand() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

    // The deleted cases' indices in the collection.
    const qel_CIndexSet& GetIndices() const { return mIndices; }

private:
    vl_CCollection* mCollection;
    qel_CIndexSet mIndices;
    std::unique_ptr<vl_CCollectionCases> mDeleted;
    // Where the deleted cases stood in the collection's store.
    std::vector<vl_CCollectionCases::SPlace> mPlaces;
    // The arrays of the store that went whole with the deletion, kept as they were for undo.
    std::vector<std::unique_ptr<vl_CCaseDataHolder>> mTaken;
};

// Adds count empty cases to a node's collection before the case at a node index (turned
// into the collection's numbering at construction), or at the end when the index names no
// case. Undo removes them again (as many as still exist from the position); Redo adds them
// again with kind kRedone; the undo that leaves a collection without cases, which had no
// appearances before the cases came, takes out the appearances their coming bound.
// Neither node nor collection is owned; a node without a collection upstream adds nothing.
class vl_CNewCaseCommand : public qel_CCommand {
public:
    vl_CNewCaseCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node, int32_t count, int32_t nodeIndex,
                       int32_t kind = vl_UCaseCommandKinds::kNewCases);

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

    // The collection index before which the cases go (the case count when appending).
    int32_t GetIndex() const { return mIndex; }

private:
    vl_CCollection* mCollection;
    int32_t mCount;
    int32_t mIndex;
    int32_t mKind;
    // The collection carried its cases' appearances before the first DoIt: the first cases
    // of a new collection bind them, and their undo takes them out again.
    bool mHadAppearances = true;
    bool mDone = false;
};
