// vl_CInternalizeAttForTblCmd: attributes dropped onto a summary table, placed on one of
// its axes as one undoable step.
#pragma once

#include "qel_CCommand.h"
#include "vl_CAttributeFormat.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class qel_CReadStream;
class vl_CMeasuresTableComponent;
class vl_CMeasuresTableFrame;

// Made from the dropped 'DCar' data by Make, which refuses what the table cannot use. Its
// kind choice is fixed when it is made: Shift categorical, else Option numeric, else the
// first attribute's data (numeric when it is a number column), else decided per attribute.
// Doing it opens one step on the target's history: the table's state is saved, the drop's
// component becomes the table's source (an undoable source change), each dropped attribute
// not yet placed goes on the axis (the first one at the drop position when there is one,
// replacing what is there; the others appended), and the frame grows to its content. The
// step's texts are "&Undo Add Attribute" / "&Redo Add Attribute"; undo and redo act on the
// whole step. A drop that would change nothing records nothing. The component and frame
// are borrowed and must outlive the command's Do. Main thread only.
class vl_CInternalizeAttForTblCmd : public qel_CCommand {
public:
    static constexpr int32_t kNoPosition = static_cast<int32_t>(0x80000000u);
    static constexpr int16_t kTextsList = vl_UResourceIDs::kSummaryUndoList;
    static constexpr int32_t kUndoItem = 6;
    static constexpr int32_t kRedoItem = 7;

    // Null when the format is empty, when the dropped attributes come from a component
    // that reads from this table (a stop alert says why), or when the table's content
    // cannot use their component (its refusal shown, when it has one). Attributes dragged
    // out of this very table stand for the same attributes of its source. Throws what
    // reading the format throws.
    static std::unique_ptr<vl_CInternalizeAttForTblCmd> Make(qel_MCommandOwner* target,
                                                             vl_CMeasuresTableComponent& table,
                                                             vl_CMeasuresTableFrame* frame, qel_CReadStream& data,
                                                             int32_t axis, int32_t position);

    // One dropped entry: the component the attribute comes from, and the attribute.
    using SEntry = std::pair<bdl_CComponentReference, vl_CAttributeReference>;

    vl_CInternalizeAttForTblCmd(qel_MCommandOwner* target, vl_CMeasuresTableComponent& table,
                                vl_CMeasuresTableFrame* frame, std::vector<SEntry> entries, int32_t axis,
                                int32_t position);
    ~vl_CInternalizeAttForTblCmd() override;

    int32_t GetKindChoice() const { return mKindChoice; }
    // Whether the last Do recorded a step.
    bool DidChange() const { return mChanged; }

    void DoIt() override;

private:
    bool ChangesNothing() const;

    vl_CMeasuresTableComponent& mTable;
    vl_CMeasuresTableFrame* mFrame;
    std::vector<SEntry> mEntries;
    int32_t mAxis;
    int32_t mPosition;
    int32_t mKindChoice = -1;
    bool mChanged = false;
};
