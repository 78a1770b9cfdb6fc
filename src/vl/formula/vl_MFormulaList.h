// vl_MFormulaList: the numbered list of formulas an object offers to the formula views.
#pragma once

#include "qel_CString.h"

#include <cstdint>

class vl_CFormula;

// A mix-in through which an object (a summary table's engine, a plot, a slider) shows its
// formulas by 16-bit index, and which keeps the index of the formula selected for
// editing: -2 at construction (no formula can be edited yet), -1 when none is selected.
// Every operation but the indexed getter and the setter has an answer of its own, which
// an owner overrides when it has more to say. The list owns nothing; the formulas belong
// to the object. Main thread only.
class vl_MFormulaList {
public:
    static constexpr int32_t kNoneSelected = -1;
    static constexpr int32_t kNotEditable = -2;

    vl_MFormulaList() = default;
    vl_MFormulaList(const vl_MFormulaList&) = default;
    vl_MFormulaList& operator=(const vl_MFormulaList&) = default;
    virtual ~vl_MFormulaList();

    // The selected index is -1.
    virtual bool IsNoneSelected() const { return mSelectedIndex == kNoneSelected; }
    // 0 here.
    virtual int16_t GetFormulaCount() const { return 0; }
    // The formula at the index, or null.
    virtual vl_CFormula* GetFormulaAt(int32_t index) const = 0;
    // The formula at a 16-bit index: GetFormulaAt.
    virtual vl_CFormula* GetFormula(int16_t index) const { return GetFormulaAt(index); }
    // Appends an empty formula and answers it with its index; null here (the list takes
    // no new formulas).
    virtual vl_CFormula* AddNewFormula(int16_t& index);
    // The formula at the index (-1: the last) takes the source's expression; with purge
    // set, empty formulas are removed afterwards.
    virtual void SetFormula(int16_t index, const vl_CFormula& source, bool purge) = 0;
    // Inserts a formula with the source's expression before the index; nothing here.
    virtual void InsertFormula(int16_t /*index*/, const vl_CFormula& /*source*/) {}
    // Stores the selected index (-1: none).
    virtual void SetIndex(int32_t index) { mSelectedIndex = index; }
    // Marks the formula at the index as selected or not; nothing here.
    virtual void SetFormulaSelected(int16_t /*index*/, bool /*selected*/) {}
    // False here.
    virtual bool IsFormulaSelected(int16_t /*index*/) const { return false; }
    // The title of the formula at the index: "Expression for value" (string list 1169,
    // item 1) for every index here; empty when the text is not installed.
    virtual void GetFormulaName(int16_t index, qel_CString& text) const;
    // The prompt and the value label shown with the formula; both leave the text here.
    virtual void GetFormulaPrompt(int16_t /*index*/, qel_CString& /*text*/) const {}
    virtual void GetFormulaValueLabel(int16_t /*index*/, qel_CString& /*text*/) const {}
    // True here: the list holds formulas.
    virtual bool HasFormula() const { return true; }

    int32_t GetSelectedIndex() const { return mSelectedIndex; }

private:
    int32_t mSelectedIndex = kNotEditable;
};
