/*
 * Builds columns, formulas and global values for tests of formulas over case data. In CNode,
 * SetFormula parses a text and hands the formula to an attribute, and reads through Value, Number
 * and ErrorText all pass through GetValue, which brings the case up to date before the base array
 * answers. The CNode overrides that change data call the base array first and broadcast
 * afterwards, so receivers that ask back see the new state. CScope follows the same order with its
 * list of borrowed values.
 */
#include "vl_CollectionFormulaTestSupport.h"

#include "vl_CAttribute.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseIterator.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollection.h"
#include "vl_CFormula.h"
#include "vl_EngineConstants.h"
#include "vl_EngineTestSupport.h"
#include "vl_TallyFunction.h"
#include "vl_FormulaResults.h"

#include "qel_UTextUtilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace vl_CollectionTest {

std::unique_ptr<vl_CHomoCaseArray> MakeArray(const std::vector<SColumn>& columns, int32_t count,
                                             std::vector<vl_CAttributeReference>& refs)
{
    auto array = std::make_unique<vl_CHomoCaseArray>();
    // Sized in full before the loop, so that refs[k] exists when column k is appended; whatever
    // the caller had in refs is dropped.
    refs = std::vector<vl_CAttributeReference>(columns.size());
    for (size_t k = 0; k < columns.size(); ++k) {
        std::unique_ptr<vl_CAttribute> column =
            std::make_unique<vl_CHomoCaseAttribute>(array.get(), 0, columns[k].storage);
        column->SetName(columns[k].name);
        array->GetAttributeList()->AdoptAppend(column, refs[k]);
    }
    // The cases come after the columns, so one call gives every column its count cases.
    array->InsertCases(0, count, 0);
    return array;
}

void RegisterFunctions()
{
    vl_EngineTest::Functions();
    vl_TestSupport::RegisterTally();
}

vl_CAttributeReference FindAttribute(const vl_CCollection& collection, const std::string& name)
{
    vl_CAttributeReference ref;
    collection.FindAttribute(name, ref, false);
    return ref;
}

vl_CAttributeReference AdoptNumbers(vl_CCollection& collection, const std::string& name,
                                    const std::vector<double>& values)
{
    std::vector<vl_CAttributeReference> refs;
    auto array = MakeArray({{name}}, static_cast<int32_t>(values.size()), refs);
    for (size_t i = 0; i < values.size(); ++i)
        array->SetNumber(static_cast<int32_t>(i), refs[0], values[i]);
    // AdoptCases is handed an owning pointer of the node type, so ownership is moved into one
    // first; array is null from here on.
    std::unique_ptr<vl_CCaseDataNode> cases = std::move(array);
    collection.AdoptCases(cases, 0);
    // The answer is looked up in the collection, since refs[0] was made for the array before it
    // was adopted.
    return FindAttribute(collection, name);
}

std::unique_ptr<vl_CFormula> TypedFormula(const std::string& typed)
{
    auto formula = std::make_unique<vl_CFormula>();
    // A text that does not parse fails the test but does not stop it; the formula is returned all
    // the same.
    EXPECT_EQ(formula->TypeTextClassic(typed), 0) << typed;
    return formula;
}

vl_CAttributeReference SetAttributeFormula(vl_CCollection& collection, const std::string& name,
                                           const std::string& typed)
{
    // Looking first means a second call with the same name replaces the formula and adds no second
    // attribute.
    vl_CAttributeReference ref = FindAttribute(collection, name);
    if (!ref.IsBound())
        collection.AddAttribute(ref, name, 0);
    collection.SetAttributeFormula(ref, TypedFormula(typed));
    return ref;
}

// --- CNode

CNode::CNode(int32_t cases) : mRegistry(std::make_unique<vl_CAttrFormulaRegistry>(this, *this))
{
    // The functions must be known before a formula that calls them is typed, and making a node
    // sees to that. The first cases go in through the base, without a notice.
    RegisterFunctions();
    vl_CHomoCaseArray::InsertCases(0, cases, 0);
}

// The attributes leave the registry as they go, so they go first.
CNode::~CNode() { Clear(); }

void CNode::GetValue(int32_t i, const vl_CAttributeReference& attribute, vl_CDataElement& value,
                     int32_t unitMode) const
{
    // Updates just the case asked for: reading case 3 updates the range 3 to 3. An unbound
    // reference, or an attribute that is no case attribute, goes straight to the base.
    if (attribute.IsBound())
        if (vl_CCaseAttribute* caseAttribute = attribute.GetAttribute()->AsCaseAttribute())
            caseAttribute->UpdateValue(i, i);
    vl_CHomoCaseArray::GetValue(i, attribute, value, unitMode);
}

void CNode::SetValue(int32_t i, const vl_CAttributeReference& attribute, const vl_CDataElement& value)
{
    vl_CHomoCaseArray::SetValue(i, attribute, value);
    BroadcastCaseDataChange(kNotifyCaseValuesChanged, i, 1);
}

void CNode::SetNumber(int32_t i, const vl_CAttributeReference& attribute, double x)
{
    vl_CHomoCaseArray::SetNumber(i, attribute, x);
    BroadcastCaseDataChange(kNotifyCaseValuesChanged, i, 1);
}

void CNode::InsertCases(int32_t at, int32_t count, int32_t tag)
{
    vl_CHomoCaseArray::InsertCases(at, count, tag);
    vl_CCaseDataNotification n = vl_CCaseDataNotification::Inserted(this, at, count, tag);
    Broadcast(n);
}

void CNode::RemoveCases(int32_t first, int32_t count)
{
    vl_CHomoCaseArray::RemoveCases(first, count);
    BroadcastCaseDataChange(kNotifyCasesRemoved, first, count);
}

void CNode::RenameAttribute(const vl_CAttributeReference& ref, const qel_CString& name)
{
    vl_CHomoCaseArray::RenameAttribute(ref, name);
    BroadcastAttributeChange(kNotifyAttributeRenamed, ref);
}

void CNode::AddAttribute(vl_CAttributeReference& out, const qel_CString& name, uint32_t flags)
{
    vl_CHomoCaseArray::AddAttribute(out, name, flags);
    BroadcastAttributeChange(kNotifyAttributeAdded, out);
}

void CNode::RemoveAttribute(const vl_CAttributeReference& ref)
{
    // The notice goes out after the removal but still has to name the attribute, so the reference
    // is copied beforehand.
    const vl_CAttributeReference removed(ref);
    vl_CHomoCaseArray::RemoveAttribute(ref);
    BroadcastAttributeChange(kNotifyAttributeRemoved, removed);
}

vl_CAttributeReference CNode::Add(const std::string& name, const std::vector<double>& values)
{
    vl_CAttributeReference ref;
    AddAttribute(ref, name, 0);
    // The new attribute is announced, but its numbers are stored silently through the base. The
    // loop inserts no cases, so values should not outnumber them: with 3 cases and {1, 2}, case 2
    // stays missing.
    for (size_t i = 0; i < values.size(); ++i)
        vl_CHomoCaseArray::SetNumber(static_cast<int32_t>(i), ref, values[i]);
    return ref;
}

void CNode::SetFormula(const vl_CAttributeReference& attribute, const std::string& typed)
{
    // An empty text still sets a formula, one with nothing typed. Unlike in TypedFormula, the
    // result of typing is not checked, so a test can also set a text that fails.
    auto formula = std::make_unique<vl_CFormula>(std::make_unique<vl_CCaseDataNamespace>(this, this));
    if (!typed.empty())
        formula->TypeTextClassic(typed);
    attribute.GetAttribute()->SetFormula(std::move(formula));
}

std::string CNode::FormulaText(const vl_CAttributeReference& attribute) const
{
    const vl_CFormula* formula = attribute.GetAttribute()->GetFormulaConst();
    return formula ? std::string(formula->GetText()) : std::string();
}

vl_CDataElement CNode::Value(int32_t i, const vl_CAttributeReference& attribute) const
{
    vl_CDataElement value;
    GetValue(i, attribute, value, kUnitModeAsStored);
    return value;
}

double CNode::Number(int32_t i, const vl_CAttributeReference& attribute) const { return Value(i, attribute).GetReal(); }

std::string CNode::ErrorText(int32_t i, const vl_CAttributeReference& attribute) const
{
    const double x = Number(i, attribute);
    // Errors are NaNs told apart by their bits, and the plain quiet NaN means missing. The bits
    // are compared because a NaN never equals itself.
    if (!std::isnan(x) || std::bit_cast<uint64_t>(x) == kQuietNaNBits)
        return "";
    qel_CString text;
    vl_CDataElement::GetErrorText(x, text);
    return text;
}

// --- CScope

vl_COperand* CScope::FindValueByName(std::string_view name) const
{
    // Ignores case, and the value added first wins when names differ only in case.
    for (vl_COperand* value : mValues)
        if (qel_UTextUtilities::StringEqualNoCase(value->GetName(), name))
            return value;
    return nullptr;
}

void CScope::Add(vl_COperand& value)
{
    // Only the pointer is kept, so a value must be removed before it is destroyed.
    mValues.push_back(&value);
    Notify(kNotifyGlobalValueAdded);
}

void CScope::Remove(vl_COperand& value)
{
    // Drops every entry of this value; the notice is sent even when there was none.
    mValues.erase(std::remove(mValues.begin(), mValues.end(), &value), mValues.end());
    Notify(kNotifyGlobalValueRemoved);
}

void CScope::Rename(vl_COperand& value, std::string_view name)
{
    // The name changes before the notice, so a receiver that looks the value up again finds it
    // under the new name.
    value.SetName(name);
    Notify(kNotifyGlobalValueRenamed);
}

} // namespace vl_CollectionTest
