// vl_CBreakdownCellNode: the case-data node through which a breakdown engine's formulas see
// one cell, one row or column margin, or the whole table, with the six cell quantities.
#pragma once

#include "vl_CAnalysisCellNode.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class vl_CAttribute;
class vl_CBreakdownAnalysisEngine;
class vl_CNamespace;
class vl_COperand;
class vl_COperandList;
struct vl_SBreakdownCell;

// Presents the cases of the part of the grid it is set to (SetCell): a cell (r, c, l), a
// row margin (r, -1), a column margin (-1, c) or the whole table (-1, -1), numbered in the
// engine's counting order; values, selection tests and attribute lookups go to the
// engine's node through that numbering. It makes no case iterator, so aggregates read it
// position by position.
//
// It owns an operand list of six operands, "rowProportion", "columnProportion",
// "rowTotal", "columnTotal", "grandTotal" and "expected", which SetCell recomputes
// silently. The namespaces it makes are function namespaces over the node and that list
// with the free variable switched off: they resolve the operands by name after everything
// a case-data namespace knows, and any other unknown name stays unknown.
//
// The node reads counts and case lists from the engine without bringing the grid up to
// date: the engine updates before it moves the node. Changes of the engine's data are not
// passed on case by case (the engine recomputes its cells itself); other codes are. Owned
// by the engine, which it belongs to; starts at the whole table with all operands 0.
// Main thread only.
class vl_CBreakdownCellNode : public vl_CAnalysisCellNode {
public:
    static constexpr int32_t kOperandCount = 6;
    // The operands' ids, kept as their help ids: 0x3000 + position.
    static constexpr int32_t kFirstOperandID = 0x3000;
    enum EOperand : int32_t {
        kRowProportion = 0,
        kColumnProportion = 1,
        kRowTotal = 2,
        kColumnTotal = 3,
        kGrandTotal = 4,
        kExpected = 5,
    };

    explicit vl_CBreakdownCellNode(vl_CBreakdownAnalysisEngine* engine);
    ~vl_CBreakdownCellNode() override;

    // Moves the node and recomputes the operands (counts as doubles; a zero denominator
    // gives what the division gives).
    void SetCell(int32_t row, int32_t column, int32_t layer);
    int32_t GetRow() const { return mRow; }
    int32_t GetColumn() const { return mColumn; }
    int32_t GetLayer() const { return mLayer; }

    // A new function namespace over the engine's owner, this node and the operand list,
    // disabled; the caller owns it. The node must outlive it (the engine deletes its
    // formulas first); should the node end first, the namespace forgets it and its
    // operands.
    std::unique_ptr<vl_CNamespace> MakeNamespace();
    // The operand at a position (EOperand); it must exist.
    const vl_COperand& GetOperand(int32_t position) const;
    // The six operands, sorted by name as operand lists are.
    const vl_COperandList& GetOperandList() const { return *mOperandList; }

    // The cases of the presented part.
    int32_t GetCaseCount() const override;
    bool IsIndexMapped() const override { return true; }
    // The engine's case at the position of the presented part; -1 past its end. A cell
    // lists its cases in counting order, a margin those of its cells along the other
    // dimension, each cell with all its layers, and the whole table the engine's counted
    // cases.
    int32_t ToUpstreamIndex(int32_t position) const override;
    // -1: the cases are not tracked back (the engine recomputes instead).
    int32_t FromUpstreamIndex(int32_t upstreamIndex) const override;
    std::unique_ptr<vl_CCaseIterator> NewCaseIterator(const vl_CAttributeReference& attribute) const override;
    // While the engine evaluates its cells (between BeginColumnReads and EndColumnReads),
    // the values of the part's cases as doubles, when each is a plain number: the first
    // read of an attribute in the pass reads the engine's node for it once, in blocks, and
    // every part then takes its cases' numbers from those blocks. False outside a pass, for
    // an unbound attribute, for a node without such reads, and for a range with a case
    // whose value is not a plain number (the caller reads those values one by one).
    bool ReadPlainNumbers(int32_t first, int32_t count, const vl_CAttributeReference& attribute,
                          double* numbers) const override;
    // The engine brackets the evaluation of its cells with these; EndColumnReads drops the
    // numbers read. The node's values must not change in between.
    void BeginColumnReads();
    void EndColumnReads();
    // The selected cases of the part; for the whole table those of the engine's node, in
    // the grid or not.
    int32_t CountSelected() const override;
    void HandleCaseDataNotification(vl_CCaseDataNotification& notification) override;

private:
    // The count and the cell of the presented part, read once per set of cells: formulas
    // ask for them at every case.
    bool IsCacheCurrent() const;
    void FillCache() const;

    vl_CBreakdownAnalysisEngine* mBreakdown;
    int32_t mRow = -1;
    int32_t mColumn = -1;
    int32_t mLayer = -1;
    // Owns the operands; mOperands keeps them by position.
    std::unique_ptr<vl_COperandList> mOperandList;
    std::array<vl_COperand*, kOperandCount> mOperands{};
    mutable bool mCacheFilled = false;
    mutable uint32_t mCacheGeneration = 0;
    mutable int32_t mCachedCount = 0;
    mutable const vl_SBreakdownCell* mCachedCell = nullptr;
    mutable std::vector<const vl_SBreakdownCell*> mMarginCells;

    // The numbers of one attribute of the engine's node, read for a pass of cell
    // evaluations, with a flag per block of kColumnBlock cases: the block read gave plain
    // numbers.
    static constexpr int32_t kColumnBlock = 1024;
    struct SPlainColumn {
        const vl_CAttribute* attribute = nullptr;
        std::vector<double> numbers;
        std::vector<uint8_t> plainBlocks;
    };
    const SPlainColumn& PlainColumnOf(const vl_CAttributeReference& attribute) const;
    bool mColumnReads = false;
    mutable std::vector<SPlainColumn> mPlainColumns;
    // One attribute's numbers gathered in the order of the cell's cases, when every one
    // is plain: each formula of the cell then copies its reads from here instead of
    // gathering them from the column again. Kept for one cell of one grid generation.
    struct SGathered {
        const vl_SBreakdownCell* cell = nullptr;
        uint32_t generation = 0;
        const vl_CAttribute* attribute = nullptr;
        bool plain = false;
        std::vector<double> numbers;
    };
    mutable SGathered mGathered;
};
