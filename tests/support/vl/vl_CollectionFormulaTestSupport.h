// Fixtures of the tests of formulas over case data: a holder that announces its changes as a
// collection does and keeps a formula registry, a scope of global values, and a function
// that counts its calls.
#pragma once

#include "qel_UServices.h"
#include "vl_CAttrFormulaRegistry.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseIterator.h"
#include "vl_CDataElement.h"
#include "vl_CHomoCaseArray.h"
#include "vl_COperand.h"
#include "vl_MGlobalValueScope.h"
#include "vl_TallyFunction.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class vl_CCollection;
class vl_CFormula;

namespace vl_CollectionTest {

// A column of a case array: its name and how it stores its values.
struct SColumn {
    std::string name;
    vl_CHomoCaseAttribute::EStorage storage = vl_CHomoCaseAttribute::EStorage::kNumeric;
};
// A homogeneous case array of count cases with the columns in order; refs receives their
// references.
std::unique_ptr<vl_CHomoCaseArray> MakeArray(const std::vector<SColumn>& columns, int32_t count,
                                             std::vector<vl_CAttributeReference>& refs);

// Registers the engine's test functions and "tally" (plain, one argument): answers its
// argument and counts the call.
void RegisterFunctions();
using vl_TestSupport::TallyCalls;

// The collection's attribute of that name (unbound when it has none).
vl_CAttributeReference FindAttribute(const vl_CCollection& collection, const std::string& name);
// The collection adopts the cases of one numeric attribute of that name holding the values,
// and answers its reference.
vl_CAttributeReference AdoptNumbers(vl_CCollection& collection, const std::string& name,
                                    const std::vector<double>& values);
// A formula typed as text (over a plain namespace; the collection gives it its own).
std::unique_ptr<vl_CFormula> TypedFormula(const std::string& typed);
// The attribute of that name (made when missing) gets the typed formula.
vl_CAttributeReference SetAttributeFormula(vl_CCollection& collection, const std::string& name,
                                           const std::string& typed);

// A holder of numeric attributes that plays the collection: it owns the formula registry,
// brings a formula value up to date before it is read (GetValue), and announces value
// changes ('Ccvl'), inserted and removed cases, and added, removed and renamed attributes.
class CNode : public vl_CHomoCaseArray {
public:
    explicit CNode(int32_t cases = 0);
    ~CNode() override;

    vl_CAttrFormulaRegistry* GetFormulaRegistry() const override { return mRegistry.get(); }
    void GetValue(int32_t i, const vl_CAttributeReference& attribute, vl_CDataElement& value,
                  int32_t unitMode) const override;
    void SetValue(int32_t i, const vl_CAttributeReference& attribute, const vl_CDataElement& value) override;
    void SetNumber(int32_t i, const vl_CAttributeReference& attribute, double x) override;
    void InsertCases(int32_t at, int32_t count, int32_t tag) override;
    void RemoveCases(int32_t first, int32_t count) override;
    void RenameAttribute(const vl_CAttributeReference& ref, const qel_CString& name) override;
    void AddAttribute(vl_CAttributeReference& out, const qel_CString& name, uint32_t flags) override;
    void RemoveAttribute(const vl_CAttributeReference& ref) override;

    // A new attribute holding the numbers (missing values after them).
    vl_CAttributeReference Add(const std::string& name, const std::vector<double>& values = {});
    // Gives the attribute a formula typed as text over a case-data namespace of this node.
    void SetFormula(const vl_CAttributeReference& attribute, const std::string& typed);
    // The formula's text, or "" without formula.
    std::string FormulaText(const vl_CAttributeReference& attribute) const;
    vl_CDataElement Value(int32_t i, const vl_CAttributeReference& attribute) const;
    double Number(int32_t i, const vl_CAttributeReference& attribute) const;
    // The value's error text ("#Circular reference#"), or "" for a value that is none.
    std::string ErrorText(int32_t i, const vl_CAttributeReference& attribute) const;

private:
    std::unique_ptr<vl_CAttrFormulaRegistry> mRegistry;
};

// The global values of the default scope, installed for the tests' lifetime as the scope of
// every key.
class CScope : public vl_MGlobalValueScope, public vl_MGlobalValueScopeLookup {
public:
    vl_COperand* FindValueByName(std::string_view name) const override;
    vl_MGlobalValueScope* FindScope(const void*) override { return this; }

    // Adds (not owned) and announces 'GVva'.
    void Add(vl_COperand& value);
    // Removes and announces 'GVvr'.
    void Remove(vl_COperand& value);
    // Renames and announces 'GVnc'.
    void Rename(vl_COperand& value, std::string_view name);

private:
    std::vector<vl_COperand*> mValues;
    qel_StInstalled<vl_MGlobalValueScopeLookup> mInstalled{this};
};

} // namespace vl_CollectionTest
