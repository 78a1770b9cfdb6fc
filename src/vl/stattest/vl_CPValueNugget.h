// vl_CPValueNugget: the nugget of a result text that shows a P-value.
#pragma once

#include "vl_COperandNugget.h"

class vl_CDataElement;

// An operand nugget that shows a P-value below 0.0001 as "< 0.0001" (the bound formatted
// to one significant digit, so it follows the user's decimal separator) and any other value
// (a missing one too) as the operand nugget does. A P-value is computed, never typed:
// typed text is dropped. Streamed with an empty 'pVal' layer. Main thread.
class vl_CPValueNugget : public vl_COperandNugget {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("pVal");
    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    vl_CPValueNugget() = default;
    vl_CPValueNugget(vl_COperand* operand, bool editable) : vl_COperandNugget(operand, editable) { UpdateText(); }

    qel_FourCC GetArchiveID() const override { return kClassID; }
    void UpdateText() override;
    void ApplyText() override {}

    // Whether a P-value of this value shows as GetBelowShownText rather than in its
    // format: a number below 0.0001 (not a missing value, an error or a text).
    static bool ShowsBelowShown(const vl_CDataElement& value);
    // "< 0.0001", the bound in the user's number format. Every display of a P-value (this
    // nugget, the P column of an ANOVA table) shows small values so.
    static qel_CString GetBelowShownText();
};

// Enters the result texts' nuggets (operand, P-value, formula-value and the choice
// nuggets) with the nugget archiver (creators without operand) and their class nodes.
void vl_RegisterStatTestNuggets();
