// vl_CSortCategoriesCommand: the summary table's Sort Categories By Formula Value command.
#pragma once

#include "qel_CCommand.h"

#include <cstdint>
#include <vector>

class vl_CMTModel;
class vl_CNominalAnalysisEngine;

// Puts the categories of one axis of a summary table in ascending order of a formula's
// values: the margin values when the other axis has more than one category, else the
// values of the first cell across. The sort is stable; categories whose value is missing
// or not a number go last, in their old order.
//
// Which axis, and by which formula, is settled once, at construction (FindSortTarget and
// FindSortFormula). The command keeps the category order of that axis's category engine
// before and after the sort; Undo and Redo put those orders back. The engine is looked up
// again at each step, since the analysis rebuilds its engines when its attributes or
// cases change; when it is gone the step changes nothing. The model is borrowed and must
// outlive the command. Undoable and changes its target. Texts: list 772 items 14 and 15.
// Main thread.
class vl_CSortCategoriesCommand : public qel_CCommand {
public:
    struct STarget {
        // -1 when nothing is to be sorted.
        int32_t axis = -1;
        // The attribute (world) of the axis whose categories are sorted.
        int32_t index = -1;
        // The attribute of the other axis whose cells give the values; -1 for none.
        int32_t second = -1;
    };

    // Both of the model's analysis (which must be attached) as it is now.
    vl_CSortCategoriesCommand(qel_MCommandOwner* target, vl_CMTModel& model);

    // The axis to sort. Only a table whose header shows one categorical attribute along
    // an axis is sorted; a selected attribute picks the axis (its own when categorical,
    // else the other one), provided the other axis holds at most one attribute. Without
    // a selection, the one categorical axis is sorted when the other holds at most one
    // attribute.
    static STarget FindSortTarget(const vl_CMTModel& model);
    // -1 without formulas; 0 with exactly one; else the selected formula (-1 when none is).
    static int16_t FindSortFormula(const vl_CMTModel& model);
    // The menu's test: a target axis and a formula to sort by.
    static bool CanSort(const vl_CMTModel& model);

    const STarget& GetTarget() const { return mTarget; }
    int16_t GetFormula() const { return mFormula; }

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

private:
    vl_CNominalAnalysisEngine* FindEngine() const;
    void Restore(const std::vector<uint8_t>& state);

    vl_CMTModel& mModel;
    STarget mTarget;
    int16_t mFormula;
    // The engine's stored category order before and after the sort.
    std::vector<uint8_t> mBefore;
    std::vector<uint8_t> mAfter;
};
