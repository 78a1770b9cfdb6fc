// vl_CFilterFormula: the formula a case-data filter evaluates, over the formula engine.
#pragma once

#include "vl_CCaseDataFilter.h"
#include "vl_CFormula.h"

#include <memory>

// A vl_CFormula seen through the filter's formula interface. Binding gives the formula a
// new case-data namespace over the collection the filter reads from (the collection's own
// namespace, so that it sees the same global values as the attribute formulas), or over the
// root source of another chain, or an empty one without a node; the namespace's owner
// reference is (filter, "filter"), so the formula's name dependencies are registered against
// the filter. The condition is evaluated for root case indices, which are the namespace's
// case numbers.
//
// Owned by the filter that holds it; the formula, and through it the namespace, are owned
// here. Main thread only.
class vl_CFilterFormula final : public vl_MFilterFormula {
public:
    // An empty formula over a namespace without node.
    vl_CFilterFormula();
    ~vl_CFilterFormula() override;

    // The factory the filters make their formulas with (through vl_MFilterFormulaFactory);
    // the engine's start-up registration installs it.
    static std::unique_ptr<vl_MFilterFormula> Create();

    // The formula itself, for editing and typing; a change takes effect when the filter is
    // given the formula again (vl_CCaseDataFilter::SetFormula).
    vl_CFormula& GetFormula() { return mFormula; }
    const vl_CFormula& GetFormula() const { return mFormula; }

    bool IsEmpty() const override;
    // The namespace the formula now owns; the previous one is deleted.
    qel_MNotifier* Bind(vl_CCaseDataNode* node, vl_CCaseDataFilter& owner) override;
    bool RebindNames() override;
    // The formula uses an aggregate (mean(x), count()), so a case's result depends on the
    // others.
    bool DependsOnOtherCases() override;
    // True for the empty formula; else whether the value is the boolean true. An error value,
    // a number or a text is not true.
    bool EvaluateCondition(int32_t rootIndex) override;
    void ClearCachedValues() override;
    int32_t GetStreamSize() const override;
    void WriteTo(qel_CWriteStream& stream) const override;
    // A text the formula editor cannot read is kept and written back unchanged; such a formula
    // lets no case pass.
    void ReadFrom(qel_CReadStream& stream) override;

private:
    vl_CFormula mFormula;
};
