// vl_CFormulaValue: an operand whose value is typed or given by a formula.
#pragma once

#include "vl_COperand.h"

#include "qel_MNotifier.h"

#include <memory>
#include <string_view>

class vl_CFormula;

// A named operand (a test's input, a slider's or meter's value) whose value is either typed
// (the formula is empty) or the result of its formula, re-evaluated after SetFormula, on
// UpdateValue, when the owner's bindings changed and when its namespace reports 'NSdc' (a
// name the formula uses changed). The result goes through the operand's SetValue, so a
// value that must be a finite number refuses an error value and keeps the previous one.
// Owns its formula and through it the formula's namespace. Notifies 'OpFC' when its
// formula changes. Main thread.
//
// Streamed after the 'Oper' layer with a 'GlVl' layer: the name, the value cell, the
// number-required byte and the formula (tag 0 and its text).
class vl_CFormulaValue : public vl_COperand, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("GlVl");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CFormulaValue, vl_COperand>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The value 0, shown as attribute; a copy of the formula (which takes a clone of its
    // namespace), prepared and evaluated.
    vl_CFormulaValue(std::string_view internalName, std::string_view name, const vl_CFormula& formula,
                     int32_t sortPriority = 0);
    ~vl_CFormulaValue() override;

    void ReceiveNotification(qel_CNotification& notification) override;

    void OwnerBindingsChanged() override;
    // True only without a formula, while the editable flag is set.
    bool IsEditable() const override;
    // Evaluates the formula (its cached aggregates dropped first) and sets the result;
    // nothing without a formula or while an evaluation is in progress.
    void UpdateValue() override;
    bool AllowsFormula() const override { return mAcceptsFormula; }
    void SetAcceptsFormula(bool accepts) { mAcceptsFormula = accepts; }
    bool HasFormula() const override;
    vl_CFormula* GetFormula() const override { return mFormula.get(); }
    vl_CFormula* GetFormulaForEditing() const override { return mFormula.get(); }
    // Copies the formula's expression (null: empty), prepares it, notifies 'OpFC' and
    // evaluates. An empty formula leaves the value as it is: typed from then on.
    void SetFormula(const vl_CFormula* formula) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // The name through SetName, the value through SetValue, the number-required flag (the
    // boolean-required flag cleared), the formula; then prepared.
    void ReadLayer(qel_CReadStream& stream);

private:
    // The namespace learns its owner (this value and its name) and is listened to for
    // 'NSdc'; the formula is compiled.
    void PrepareFormula();

    std::unique_ptr<vl_CFormula> mFormula;
    bool mAcceptsFormula = true;
    bool mEvaluating = false;
};
