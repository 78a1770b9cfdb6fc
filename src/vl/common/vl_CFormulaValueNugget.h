// vl_CFormulaValueNugget: the run of a result text that shows a formula value (a test's
// hypothesized mean, confidence level, typed count): typing a number into it drops the
// formula; a formula-defined value is drawn in the formula colour.
#pragma once

#include "vl_COperandNugget.h"

class vl_CFormula;
class vl_CFormulaValue;

// An operand nugget on a vl_CFormulaValue (not owned). Besides the operand nugget's notices
// it listens for 'OpFC', so a formula set elsewhere reformats the text and posts 'NUcO'.
// Its undo state keeps the formula as well as the value. Streamed with an empty 'FrmV'
// layer; the archiver's creator makes one without value. Main thread.
class vl_CFormulaValueNugget : public vl_COperandNugget {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("FrmV");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    // The colour of a value given by a formula.
    static constexpr qel_CColor kFormulaColor = qel_CColor::From8Bit(128, 0, 128);

    vl_CFormulaValueNugget() = default;
    vl_CFormulaValueNugget(vl_CFormulaValue* value, bool editable);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    vl_CFormulaValue* GetFormulaValue() const;
    // Hands the typed value to the value as the operand nugget does; when the user typed
    // (the modified flag), the formula is dropped, so the typed number stays.
    void ApplyText() override;
    // The value's current value and a copy of its formula; null without a value.
    std::unique_ptr<qel_CNuggetState> CreateState() const override;
    // The formula colour while a formula gives the value and the nugget is not read-only.
    qel_CColor GetTextColor() const override;
};

// Restores the saved value as the operand nugget state does, then gives the value the saved
// formula again and refreshes the nugget's text.
class vl_CFormulaValueNuggetState : public vl_COperandNuggetState {
public:
    explicit vl_CFormulaValueNuggetState(const vl_CFormulaValueNugget* nugget);
    ~vl_CFormulaValueNuggetState() override;
    void Restore() override;
    void SetNugget(qel_CTextNugget* nugget) override;

private:
    std::unique_ptr<vl_CFormula> mFormula;
    vl_CFormulaValueNugget* mNugget = nullptr;
};
