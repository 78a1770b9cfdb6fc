// vl_CFormulaSet: a plot's formulas keyed by four-character code.
#pragma once

#include "qel_LStreamableClass.h"

#include <cstdint>
#include <map>
#include <memory>

class vl_CFormula;
class vl_CFormulaPair;
class vl_MNamespaceSource;

// Keys plots use: a plotted value, a plotted function, a bar chart's formula.
inline constexpr qel_FourCC kFormulaKeyPlottedValue = qel_FourChar("pval");
inline constexpr qel_FourCC kFormulaKeyPlottedFunction = qel_FourChar("pfun");
inline constexpr qel_FourCC kFormulaKeyBarChart = qel_FourChar("bcfn");

// The formulas of one plotted measure, each a formula pair under its key, in key order.
// The owner (a plot, or null) makes the namespaces of new formulas and working copies; it
// is borrowed and must outlive the set. The set owns its pairs. Main thread.
//
// Layer 'FmSt': the pair count (int32), then per pair the key (int32; 'bcfn' written as
// 'pval', so that older readers find a bar chart's formula) and the pair as a whole
// object; then the rename count (a compact unsigned: below 254 one byte, below 65536 byte
// 254 and a uint16, else byte 255 and a uint32) and per rename the old and the new key.
// Plots keep only one of 'pval' and 'bcfn' in a set: a set with both cannot be stored.
class vl_CFormulaSet : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("FmSt");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CFormulaSet, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    explicit vl_CFormulaSet(vl_MNamespaceSource* owner = nullptr);
    ~vl_CFormulaSet() override;
    vl_CFormulaSet(const vl_CFormulaSet&) = delete;
    vl_CFormulaSet& operator=(const vl_CFormulaSet&) = delete;

    int32_t GetCount() const;
    bool HasKey(qel_FourCC key) const;
    vl_CFormulaPair* FindPair(qel_FourCC key) const;
    // The pair's formula, or null.
    vl_CFormula* GetFormula(qel_FourCC key) const;
    // True without a pair for the key or when its formula is empty.
    bool IsFormulaEmpty(qel_FourCC key) const;
    // With create, an absent key gets a new empty formula in a namespace from the owner;
    // then the pair's formula (or its working copy, made through the owner). Null when the
    // key is absent and create is clear, and for a working copy without an owner.
    vl_CFormula* GetOrCreateFormula(qel_FourCC key, bool create);
    vl_CFormula* GetOrCreateWorkingCopy(qel_FourCC key, bool create);
    // Replaces the pair under the key by a new one holding the formula.
    void SetFormula(qel_FourCC key, std::unique_ptr<vl_CFormula> formula);
    void DropWorkingCopies();
    void RebindNamespaces(vl_MNamespaceSource& source);
    // RebindNamespaces with the owner; nothing without one.
    void RebindNamespacesFromOwner();
    void RebindIdentifiers();
    void DeleteAll();

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Deletes all pairs first. Throws qel_XFormatError for a count that is negative or
    // beyond the bytes left.
    void ReadLayer(qel_CReadStream& stream);

private:
    // Makes a namespace from the owner (one of a plotted function for that key), or a
    // function namespace without case data.
    std::unique_ptr<vl_CFormula> NewFormula(qel_FourCC key) const;

    vl_MNamespaceSource* mOwner;
    std::map<qel_FourCC, std::unique_ptr<vl_CFormulaPair>> mPairs;
};
