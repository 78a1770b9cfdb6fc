// vl_CBreakdownWorlds: the grid of breakdown engines behind a summary table.
#pragma once

#include "qel_MNotifier.h"
#include "vl_CAnalysisEngine.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CBreakdownAnalysisEngine;
class vl_CCaseDataNode;
class vl_CFormula;

// One breakdown engine for every pair of a row attribute and a column attribute of a
// summary table (a pair of worlds), all over the same cases and formulas. The grid makes
// and owns its engines and never changes shape: the analysis replaces the whole grid when
// it must. It listens to the engine at (0, 0) for the changes of cases, attributes,
// selection and batches, to every engine for category and namespace changes, and posts
// each code it hears again, unchanged, on its own notifier. Main thread only.
class vl_CBreakdownWorlds : public qel_MNotifier, public qel_MReceiver {
public:
    using Owner = vl_CAnalysisEngine::Owner;

    // The most engines a grid holds.
    static constexpr int64_t kMaxEngines = int64_t{1} << 30;

    // Throws qel_XMemoryError for a negative size or kMaxEngines engines or more.
    vl_CBreakdownWorlds(int32_t rows, int32_t columns, Owner owner);
    ~vl_CBreakdownWorlds() override;
    vl_CBreakdownWorlds(const vl_CBreakdownWorlds&) = delete;
    vl_CBreakdownWorlds& operator=(const vl_CBreakdownWorlds&) = delete;

    int32_t GetRowCount() const { return mRows; }
    int32_t GetColumnCount() const { return mColumns; }
    // Null outside the grid.
    vl_CBreakdownAnalysisEngine* GetEngine(int32_t row, int32_t column) const;

    // Every engine, row by row, sets its formula at the index from the given one.
    void SetFormulaInAll(int16_t index, const vl_CFormula& formula, bool removeEmpty);
    // Every engine appends a prepared copy.
    void AppendFormulaToAll(const vl_CFormula& formula);
    void InsertFormulaInAll(int16_t index, const vl_CFormula& formula);
    void SetCaseDataNodeForAll(vl_CCaseDataNode* node);
    // The node of the engine at (0, 0).
    vl_CCaseDataNode* GetCaseDataNode() const;

    void ReceiveNotification(qel_CNotification& notification) override;

private:
    int32_t mRows;
    int32_t mColumns;
    std::vector<std::unique_ptr<vl_CBreakdownAnalysisEngine>> mEngines;
};
