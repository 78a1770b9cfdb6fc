// vl_CFormulaPair: one formula of a plot, as entered and as a working copy.
#pragma once

#include "qel_LStreamableClass.h"

#include <memory>

class vl_CFormula;
class vl_MNamespaceSource;

// Keeps the formula the user wrote and, made on demand, a working copy bound to a
// namespace the plot provides (the plot evaluates the copy). Owns both. Main thread.
//
// Layer 'FmPr': a byte, 1 when there is a formula, then its text form (vl_CFormula::WriteTo).
class vl_CFormulaPair : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("FmPr");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CFormulaPair, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CFormulaPair();
    explicit vl_CFormulaPair(std::unique_ptr<vl_CFormula> formula);
    ~vl_CFormulaPair() override;
    vl_CFormulaPair(const vl_CFormulaPair&) = delete;
    vl_CFormulaPair& operator=(const vl_CFormulaPair&) = delete;

    // The formula, prepared for evaluation first; null when there is none.
    vl_CFormula* GetFormula() const;
    // Drops the formula and the working copy, takes the new formula and prepares it.
    void SetFormula(std::unique_ptr<vl_CFormula> formula);
    // The working copy, made from the formula with a namespace from the source when there
    // is none yet; null without a formula.
    vl_CFormula* GetWorkingCopy(vl_MNamespaceSource& source);
    void DropWorkingCopy();
    // The formula (prepared again) and the working copy get new namespaces from the source.
    void RebindNamespaces(vl_MNamespaceSource& source);
    // The namespaces of both bind their unbound names again.
    void RebindIdentifiers();

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // A byte 0 keeps the formula there is; 1 reads the text into the formula, made over a
    // function namespace without case data or operands when there is none.
    void ReadLayer(qel_CReadStream& stream);

private:
    std::unique_ptr<vl_CFormula> mFormula;
    std::unique_ptr<vl_CFormula> mWorkingCopy;
};
