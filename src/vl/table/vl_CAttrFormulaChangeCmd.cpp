/*
 * Sets or removes an attribute's formula on the collection at the root of a node's chain, and can
 * bring back the former formula, values, unit and number format. The constructor takes the
 * snapshot, so it has to run before the attribute is changed. Do, Undo and Redo first resolve the
 * reference and change nothing if that fails. Typed values are saved only when there was no
 * formula, and the same test on the old formula decides whether undo writes them back.
 */
#include "vl_CAttrFormulaChangeCmd.h"

#include "vl_CNamespace.h"
#include "qel_CPropertyList.h"
#include "qel_UFormatProperties.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseIterator.h"
#include "vl_CCollectionCaseAttribute.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// Copies of the ordinary columns that store the collection attribute's values, one per
// holder of its cases (null where a holder stores them otherwise).
std::vector<std::unique_ptr<vl_CHomoCaseData>> CopyStoringColumns(const vl_CAttributeReference& attribute)
{
    std::vector<std::unique_ptr<vl_CHomoCaseData>> copies;
    const auto* collected = dynamic_cast<const vl_MCollectionAttribute*>(attribute.GetAttribute());
    if (collected == nullptr)
        return copies;
    for (int32_t k = 0; k < collected->GetSourceCount(); ++k) {
        const auto* column = dynamic_cast<const vl_CHomoCaseAttribute*>(collected->GetSource(k).GetAttribute());
        // A null is pushed too, so that slot k always belongs to source k. With three sources of
        // which the second is stored otherwise, the list is copy, null, copy.
        copies.push_back(column != nullptr ? column->GetCaseData().Clone() : nullptr);
    }
    return copies;
}

// Puts the copies back into the columns they were made of, where those still hold as many
// cases.
void RestoreStoringColumns(const vl_CAttributeReference& attribute,
                           std::vector<std::unique_ptr<vl_CHomoCaseData>>& copies)
{
    const auto* collected = dynamic_cast<const vl_MCollectionAttribute*>(attribute.GetAttribute());
    // With a different number of sources the slots would no longer match their columns, so nothing
    // is put back.
    if (collected == nullptr || collected->GetSourceCount() != static_cast<int32_t>(copies.size()))
        return;
    for (int32_t k = 0; k < collected->GetSourceCount(); ++k)
        if (auto* column = dynamic_cast<vl_CHomoCaseAttribute*>(collected->GetSource(k).GetAttribute()))
            column->ExchangeCaseData(copies[static_cast<size_t>(k)]);
}

} // namespace

struct vl_CAttrFormulaChangeCmd::SImpl {
    vl_CCaseDataNode* node = nullptr;
    vl_CCollection* collection = nullptr;
    vl_CAttributeReference attribute;
    // Empty means the attribute had no formula; the constructor, undo and redo all go by this.
    vl_CFormula oldFormula;
    qel_CSimplePropertyList oldFormat;
    uint16_t oldUnit = 0;
    // The typed values, kept when the attribute had no formula, and the columns that store
    // them as they were, which undo puts back so that they are stored as before (removing
    // a formula leaves generic columns).
    std::vector<vl_CDataElement> savedValues;
    std::vector<std::unique_ptr<vl_CHomoCaseData>> columnsBefore;
};

vl_CAttrFormulaChangeCmd::vl_CAttrFormulaChangeCmd(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                                                   const vl_CAttributeReference& attribute,
                                                   const vl_CFormula& formula, int32_t kind)
    : vl_CChangeFormulaCommand(target, true, true), mImpl(std::make_unique<SImpl>())
{
    SImpl& s = *mImpl;
    if (!attribute.IsBound())
        throw std::invalid_argument("vl_CAttrFormulaChangeCmd: the attribute \"" + attribute.GetName() +
                                    "\" is not bound");
    vl_CCaseDataNode* root = node.NextRootSource(nullptr);
    // A node without a root source is itself the root, so a collection can be passed in directly.
    s.collection = dynamic_cast<vl_CCollection*>(root != nullptr ? root : &node);
    if (s.collection == nullptr)
        throw std::invalid_argument("vl_CAttrFormulaChangeCmd: the node's chain has no collection at its root");
    s.node = &node;
    s.attribute = attribute;
    s.oldUnit = node.GetUnit(attribute);
    GetNewFormula() = formula;
    qel_UFormatProperties::CopyFormatProperties(node.GetAttributeProperties(attribute), s.oldFormat);
    // If either test fails, oldFormula stays empty and the attribute is treated below as holding
    // typed values.
    if (node.AttributeHasFormula(attribute) && attribute.GetAttribute()->GetFormulaConst() != nullptr)
        s.oldFormula = *attribute.GetAttribute()->GetFormulaConst();
    if (s.oldFormula.IsEmpty()) {
        const int32_t count = s.collection->GetCaseCount();
        s.savedValues.resize(static_cast<size_t>(count));
        if (count > 0)
            s.collection->ReadValues(0, count, attribute, s.savedValues.data(), kUnitModeAsStored);
        s.columnsBefore = CopyStoringColumns(attribute);
    }
    SetUndoRedoTextsByKind(kFormulaUndoTexts, kFirstFormulaItem, kFirstKind, TextKind(kind));
}

// Defaulted here, where SImpl is complete, because unique_ptr cannot delete an incomplete type.
vl_CAttrFormulaChangeCmd::~vl_CAttrFormulaChangeCmd() = default;

bool vl_CAttrFormulaChangeCmd::ResolveAttribute()
{
    return mImpl->collection->ValidateReference(mImpl->attribute);
}

void vl_CAttrFormulaChangeCmd::Install(const vl_CFormula& formula)
{
    // The collection gets a copy of its own; the command keeps both formulas for later.
    mImpl->collection->SetAttributeFormula(mImpl->attribute,
                                           formula.IsEmpty() ? nullptr : std::make_unique<vl_CFormula>(formula));
}

void vl_CAttrFormulaChangeCmd::DoIt()
{
    if (IsAlreadyApplied() || !ResolveAttribute())
        return;
    Install(GetNewFormula());
}

void vl_CAttrFormulaChangeCmd::UndoIt()
{
    SImpl& s = *mImpl;
    if (!ResolveAttribute())
        return;
    // The formula goes back before the values, because removing one changes the columns that the
    // steps below fill and replace.
    Install(s.oldFormula);
    if (s.oldFormula.IsEmpty()) {
        // Cases may have come or gone since the snapshot. With 10 saved values and 8 cases, 8 are
        // written; with 12 cases, the last two are left as they are.
        const int32_t count = std::min(static_cast<int32_t>(s.savedValues.size()), s.collection->GetCaseCount());
        for (int32_t i = 0; i < count; ++i)
            s.collection->SetValue(i, s.attribute, s.savedValues[static_cast<size_t>(i)]);
        // Follows the loop, so that columns which cannot be put back still have the values written
        // one by one.
        RestoreStoringColumns(s.attribute, s.columnsBefore);
    }
    s.collection->SetUnit(s.attribute, s.oldUnit);
    // The old format exactly: keys it lacked go, so that their defaults apply again.
    qel_CSimplePropertyList& properties = s.collection->GetAttributeProperties(s.attribute);
    using namespace qel_UFormatProperties;
    for (qel_FourCC key : {kAutomaticKey, kNotationKey, kDigitsKey, kNegativeInParenthesesKey})
        properties.RemoveProperty(key);
    CopyFormatProperties(s.oldFormat, properties);
}

void vl_CAttrFormulaChangeCmd::RedoIt()
{
    if (!ResolveAttribute())
        return;
    // Undo handed the earlier copies over to the columns, so new ones are made for the next undo.
    // This must come before Install, while the columns still hold the typed values.
    if (mImpl->oldFormula.IsEmpty())
        mImpl->columnsBefore = CopyStoringColumns(mImpl->attribute);
    Install(GetNewFormula());
    qel_CSimplePropertyList& properties = mImpl->collection->GetAttributeProperties(mImpl->attribute);
    // Undo may have brought back notation and digits from the old format. They are dropped again
    // when the format is automatic; otherwise both stay.
    if (qel_UFormatProperties::GetFormatAutomatic(properties)) {
        properties.RemoveProperty(qel_UFormatProperties::kNotationKey);
        properties.RemoveProperty(qel_UFormatProperties::kDigitsKey);
    }
}
