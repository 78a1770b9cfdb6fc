// vl_CCollectionForTblCmd: a collection dropped on a summary table becomes its source.
#pragma once

#include "bdl_CComponent.h"
#include "qel_CCommand.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>

class qel_CReadStream;
class vl_CMeasuresTableComponent;

// Made by Make from the dropped data-source ('DCrf') bytes. Run once by the drop and then
// dropped itself (it keeps no undo step of its own and does not mark the target changed):
// doing it opens one step on the target's history, "&Undo Source Change" / "&Redo Source
// Change", in which the table's state is saved, the dropped collection becomes the table's
// only source (an undoable source change) and the analysis takes its default formulas for
// it; undo brings back the old source and the table's state with it. Dropping the
// table's own source again records nothing. The table is borrowed and must outlive Do.
// Main thread only.
class vl_CCollectionForTblCmd : public qel_CCommand {
public:
    static constexpr int16_t kTextsList = vl_UResourceIDs::kComponentUndoList;
    static constexpr int32_t kUndoItem = 7;
    static constexpr int32_t kRedoItem = 8;

    // Null when the reference names no component or the table's content cannot use it (its
    // refusal shown in an alert: a stop alert for a component that reads from this table,
    // else a note). Throws what reading the format throws (qel_XFormatError,
    // qel_XUnderflowError).
    static std::unique_ptr<vl_CCollectionForTblCmd> Make(qel_MCommandOwner* target, vl_CMeasuresTableComponent& table,
                                                         qel_CReadStream& data);

    vl_CCollectionForTblCmd(qel_MCommandOwner* target, vl_CMeasuresTableComponent& table,
                            const bdl_CComponentReference& collection);

    void DoIt() override;
    // Whether the last Do recorded a step.
    bool DidChange() const { return mChanged; }

private:
    vl_CMeasuresTableComponent& mTable;
    bdl_CComponentReference mCollection;
    bool mChanged = false;
};
