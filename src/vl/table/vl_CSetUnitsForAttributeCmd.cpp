/*
 * Reads typed unit text into a unit and applies a unit to an attribute together with its stored
 * values. vl_ParseUnitText yields the unit number, and may ask the user to create one; the command
 * takes such a number. Its constructor works out the replacement values in advance, and DoIt and
 * UndoIt exchange them with the collection's through the same SwapValues. They must therefore
 * alternate, starting with DoIt.
 */
#include "vl_CSetUnitsForAttributeCmd.h"

#include "qel_CPropertyList.h"
#include "qel_CTextResource.h"
#include "qel_UAlerts.h"
#include "qel_UParamTokens.h"
#include "qel_UUtf8.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"
#include "vl_CUnitRegistry.h"
#include "vl_UAttributeNames.h"
#include "vl_UAttributeProperties.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int32_t kNotAValidUnitText = 21536;
constexpr int32_t kCreateUnitText = 21537;
constexpr size_t kMaxUnitNameChars = 63;

// Items counted from 0.
constexpr int16_t kFormulaUndoTexts = vl_UResourceIDs::kComponentUndoList;
// The redo text is the item after the undo text, here 22.
constexpr int32_t kUndoUnitsChange = 21;
constexpr int32_t kUndoShowUnits = 48;
constexpr int32_t kUndoHideUnits = 50;

// The result is a view into the caller's text and is valid only as long as that text is.
std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Counts decoded characters, not UTF-8 bytes, so 63 accented letters still pass; the 64th
// character raises the count past the limit and fails. Empty text fails too.
bool CouldNameAUnit(std::string_view text)
{
    size_t pos = 0;
    size_t count = 0;
    while (pos < text.size()) {
        const char32_t c = qel_UUtf8::DecodeNext(text, pos);
        const bool ok = count == 0 ? vl_UAttributeNames::IsIdentifierStartChar(c)
                                   : vl_UAttributeNames::IsIdentifierChar(c);
        if (!ok || ++count > kMaxUnitNameChars)
            return false;
    }
    return count > 0;
}

qel_CString AlertText(int32_t id, std::string_view text)
{
    qel_CString message = qel_CTextResource(id).GetText();
    ReplaceParamToken(message, 1, qel_CString(text));
    return message;
}

vl_CCollection& CollectionOf(vl_CCaseDataNode& node)
{
    // A null root means that the node has no source further up, so the node itself is tried as the
    // collection.
    vl_CCaseDataNode* root = node.NextRootSource(nullptr);
    auto* collection = dynamic_cast<vl_CCollection*>(root != nullptr ? root : &node);
    if (collection == nullptr)
        throw std::invalid_argument("vl_CSetUnitsForAttributeCmd: the node's chain has no collection at its root");
    return *collection;
}

} // namespace

bool vl_ParseUnitText(std::string_view typed, vl_CDataElement& value)
{
    const std::string_view text = Trimmed(typed);
    // The value is reset before anything can fail, so after a false answer it holds 1 without a
    // unit and not its former content.
    value.SetReal(1);
    value.SetUnit(0);
    if (text.empty())
        return true;
    vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    double number = 1;
    uint16_t unit = 0;
    // A name that is found but gives unit 0 is treated as unknown and goes on to the checks below.
    // For a known unit the registry's number replaces the 1.
    if (registry.LookUpUnitName(text, number, unit) && unit != 0) {
        value.SetReal(number);
        value.SetUnit(unit);
        return true;
    }
    if (!CouldNameAUnit(text)) {
        qel_UAlerts::ShowStopAlert(AlertText(kNotAValidUnitText, text));
        return false;
    }
    if (!qel_UAlerts::CautionAlert(AlertText(kCreateUnitText, text), true))
        return false;
    vl_SUnitRecord record;
    record.identifier = "user:" + std::string(text);
    record.symbol = qel_CString(text);
    record.singular = qel_CString(text);
    value.SetUnit(registry.AddUnit(record));
    return true;
}

// Before DoIt, values holds the converted values; after it, the ones they replaced. It stays empty
// for an attribute with a formula.
struct vl_CSetUnitsForAttributeCmd::SImpl {
    vl_CCollection* collection = nullptr;
    vl_CAttributeReference attribute;
    qel_CSimplePropertyList oldProperties;
    uint16_t oldUnit = 0;
    uint16_t newUnit = 0;
    // Per case: the value to swap in; empty elements are skipped.
    std::vector<vl_CDataElement> values;
};

vl_CSetUnitsForAttributeCmd::vl_CSetUnitsForAttributeCmd(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                                                         const vl_CAttributeReference& attribute, uint16_t newUnit)
    : qel_CCommand(target, kUndoSingleAction, true, true), mImpl(std::make_unique<SImpl>())
{
    if (!attribute.IsBound())
        throw std::invalid_argument("vl_CSetUnitsForAttributeCmd: the attribute \"" + attribute.GetName() +
                                    "\" is not bound");
    SImpl& s = *mImpl;
    s.collection = &CollectionOf(node);
    s.attribute = attribute;
    s.oldProperties = s.collection->GetAttributeProperties(attribute);
    s.oldUnit = vl_UAttributeProperties::GetUnit(s.oldProperties);
    s.newUnit = newUnit;
    SetUndoRedoNames(kFormulaUndoTexts, kUndoUnitsChange, kUndoUnitsChange + 1);
    // With values left empty, SwapValues has nothing to do, and doing or undoing the command
    // changes only the unit and the properties.
    if (s.collection->AttributeHasFormula(attribute))
        return;
    const int32_t count = s.collection->GetCaseCount();
    s.values.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        vl_CDataElement value;
        // A case without a value keeps its empty element, which SwapValues skips; so does one
        // whose value is not numeric after the text has been read again.
        if (!s.collection->HasValue(i, attribute))
            continue;
        s.collection->GetValue(i, attribute, value, kUnitModeAsStored);
        if (value.IsString()) {
            qel_CString text;
            value.GetText(text);
            value.ParseText(text);
        }
        if (!value.IsNumeric())
            continue;
        // True when exactly one of the two units is 0. With new unit 5, a plain 12 takes unit 5,
        // while a 12 with unit 3 stays as it is; with new unit 0, the 12 with unit 3 becomes a
        // plain 12.
        if ((value.GetUnit() == 0) != (newUnit == 0))
            value.SetUnit(newUnit);
        s.values[static_cast<size_t>(i)] = value;
    }
}

vl_CSetUnitsForAttributeCmd::~vl_CSetUnitsForAttributeCmd() = default;

// Exchanges each kept element with the stored value, so a second call reverses the first. Elements
// are matched by case index, so the cases must stand in the same order as when the command was
// made.
void vl_CSetUnitsForAttributeCmd::SwapValues()
{
    SImpl& s = *mImpl;
    // The smaller count keeps the indexes valid on both sides when the number of cases has changed
    // since construction.
    const int32_t count = std::min(static_cast<int32_t>(s.values.size()), s.collection->GetCaseCount());
    for (int32_t i = 0; i < count; ++i) {
        vl_CDataElement& element = s.values[static_cast<size_t>(i)];
        if (element.IsEmpty())
            continue;
        vl_CDataElement current;
        s.collection->GetValue(i, s.attribute, current, kUnitModeAsStored);
        std::swap(current, element);
        s.collection->SetValue(i, s.attribute, current);
    }
}

void vl_CSetUnitsForAttributeCmd::DoIt()
{
    SImpl& s = *mImpl;
    qel_CChangeBatchScope batch(s.collection);
    // When the reference no longer validates, nothing is swapped, so values keeps its state and
    // the undo stays in step.
    if (!s.collection->ValidateReference(s.attribute))
        return;
    SwapValues();
    s.collection->SetUnit(s.attribute, s.newUnit);
}

void vl_CSetUnitsForAttributeCmd::UndoIt()
{
    SImpl& s = *mImpl;
    qel_CChangeBatchScope batch(s.collection);
    if (!s.collection->ValidateReference(s.attribute))
        return;
    SwapValues();
    s.collection->SetUnit(s.attribute, s.oldUnit);
    // The saved properties go back last, so they override whatever SetUnit has written into the
    // list.
    s.collection->GetAttributeProperties(s.attribute) = s.oldProperties;
}

// --- vl_CCTShowUnitsCommand

vl_CCTShowUnitsCommand::vl_CCTShowUnitsCommand(qel_MCommandOwner* target, vl_CCaseTableModel& model, bool show)
    : vl_CCTShowRowCommand(target, model, show, kUndoShowUnits, kUndoHideUnits)
{
}

void vl_CCTShowUnitsCommand::Apply(vl_CCaseTableModel& model, bool shown)
{
    model.ChooseUnitsRowShown(shown);
}
