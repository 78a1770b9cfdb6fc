// vl_SBreakdownCellFormulas: the copies of a breakdown engine's formulas that its cells
// evaluate.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class qel_MReceiver;
class vl_CAttributeReference;
class vl_CFormula;
class vl_MNamespaceSource;
struct vl_SBreakdownCell;

// One copy of every formula, in list order, each with a namespace of its own from the
// source and its empty argument slots filled with the required attributes' names: with
// one required attribute every empty slot takes its name, with two or more attribute k
// fills the slots that are argument k of their function. Owns the copies. Main thread.
struct vl_SBreakdownCellFormulas {
    std::vector<std::unique_ptr<vl_CFormula>> mCopies;

    vl_SBreakdownCellFormulas();
    ~vl_SBreakdownCellFormulas();
    vl_SBreakdownCellFormulas(const vl_SBreakdownCellFormulas&) = delete;
    vl_SBreakdownCellFormulas& operator=(const vl_SBreakdownCellFormulas&) = delete;

    // Replaces the copies; the old ones are destroyed first (Clear).
    void Build(const std::vector<std::unique_ptr<vl_CFormula>>& formulas,
               const std::vector<vl_CAttributeReference>& required, vl_MNamespaceSource& source);
    // Each copy's namespace resolves its names again.
    void RebindIdentifiers();
    // Destroys the copies; a receiver listening to their namespaces stops first.
    void Clear(qel_MReceiver* listener = nullptr);
    int32_t GetCount() const { return static_cast<int32_t>(mCopies.size()); }
    // The cell's values become one per copy (fresh empty ones when the count differs),
    // each copy evaluated anew against what the namespace's node presents now.
    void Evaluate(vl_SBreakdownCell& cell);
};
