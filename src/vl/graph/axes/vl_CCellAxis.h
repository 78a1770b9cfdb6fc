// vl_CCellAxis: a categorical axis that divides its dimension into one cell per category.
#pragma once

#include "vl_CAxis.h"

#include <vector>

class vl_CBreakdownAnalysisEngine;
class vl_CNominalAnalysisEngine;
namespace vl_UNominal {
class CDoToEachCategoryFunc;
}

// The cells come from a nominal engine and the sub-cells inside each cell from category
// engine 3 of a breakdown engine; neither engine is owned, and the axis forgets an engine
// when it broadcasts -102, after which the cell queries answer as without one. Three
// drawing options are passed by cell-axis views to their per-cell drawing. Broadcasts
// 'AXch' for every notification it hears from its engines and operands. Main thread.
//
// Layer 'axcd': an int32 count, written 0; on reading, that many int32 values are skipped.
class vl_CCellAxis : public vl_CAxis {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("axcd");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CCellAxis, vl_CAxis>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    static std::unique_ptr<vl_CAxis> Create(const void* context);

    explicit vl_CCellAxis(int32_t axisIndex);
    ~vl_CCellAxis() override;

    qel_FourCC GetClassID() const override { return kClassID; }
    int32_t GetAxisKind() const override { return kAxisKindCell; }
    bool HasCells() const override { return true; }
    // The base's, then the tick and label options on and the group option off.
    void ResetDisplayState() override;
    // Stores the engine; the first time, listens to it for -102, 'NMcc' and 'CStC'.
    virtual void SetNominalEngine(vl_CNominalAnalysisEngine* engine);
    // Stops listening to the previous breakdown engine, stores the new one, and listens to
    // it for -102 and to its category engine 3 for 'NMcc' and 'CStC'.
    virtual void SetBreakdownEngine(vl_CBreakdownAnalysisEngine* engine);
    // Forgets an engine that is being destroyed; then broadcasts 'AXch'.
    void ReceiveNotification(qel_CNotification& notification) override;
    // Grows the axis in from scale 0 to 1 in eleven steps, each with 'AXch' and 'GRne';
    // a step that takes longer than 250 ms ends at full size. Nothing at full size.
    virtual void AnimateGrowth();

    vl_CNominalAnalysisEngine* GetNominalEngine() const;
    vl_CBreakdownAnalysisEngine* GetBreakdownEngine() const;
    // 1 without an engine, else the category count, at least 1.
    int32_t GetCellCount() const;
    int32_t GetLastCellIndex() const;
    bool HasCategories() const;
    int32_t GetSubCellCount() const;
    bool HasSubCells() const { return GetSubCellCount() > 1; }
    // In display order; without an engine once with position 0, an empty category, 0, 0.
    void DoToEachCell(vl_UNominal::CDoToEachCategoryFunc& func) const;
    void DoToEachSubCell(vl_UNominal::CDoToEachCategoryFunc& func) const;
    // The engine's attribute name; empty without an engine or categories.
    void GetCellAttributeName(qel_CString& name) const;
    void MoveCell(int32_t from, int32_t to);
    // Throws std::invalid_argument as the engine does for an order that is not a
    // permutation of the cells.
    void SetCellOrder(const std::vector<int32_t>& order);

    bool GetCellTickOption() const;
    bool GetCellLabelOption() const;
    bool GetCellGroupOption() const;
    // Each stores and broadcasts 'AXch'.
    void SetCellTickOption(bool on);
    void SetCellLabelOption(bool on);
    void SetCellGroupOption(bool on);

    int32_t GetLayerSize() const { return 4; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    vl_CNominalAnalysisEngine* SubCellEngine() const;

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
