#include "vl_CChangeValueCommand.h"

#include "bdl_CContainerInterface.h"
#include "qel_CPropertyList.h"
#include "qel_Exceptions.h"
#include "qel_UFormatProperties.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseIterator.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CDataElement.h"
#include "vl_CHomoCaseData.h"
#include "vl_CListCellTextProperties.h"
#include "vl_CTableComponent.h"
#include "vl_CTableContent.h"
#include "vl_UAttributeProperties.h"
#include "vl_UResourceIDs.h"

#include <stdexcept>
#include <string>

namespace {

// The case table's undo texts (items counted from 0).
constexpr int16_t kTableUndoTexts = vl_UResourceIDs::kTableUndoList;
constexpr int32_t kUndoValueChange = 0;
constexpr int32_t kUndoNewCase = 4;

// The node that stores the chain's cases: the first root source, or the node itself.
vl_CCaseDataNode& RootOf(vl_CCaseDataNode& node)
{
    vl_CCaseDataNode* root = node.NextRootSource(nullptr);
    return root != nullptr ? *root : node;
}

void RequireBound(const vl_CAttributeReference& attribute)
{
    if (!attribute.IsBound())
        throw std::invalid_argument("vl_CChangeValueCommand: the attribute \"" + attribute.GetName() +
                                    "\" is not bound");
}

void Parse(const vl_CCaseDataNode& node, const vl_CAttributeReference& attribute, std::string_view text,
           vl_CDataElement& value, int32_t& decimals)
{
    const vl_CListCellTextProperties properties(node.GetAttributeProperties(attribute));
    decimals = 0;
    value.ParseTextWithProperties(properties, text, &decimals);
}

// The ordinary column that stores the attribute's value of the case (in the holder that
// stores the case); null for any other kind of attribute.
vl_CHomoCaseAttribute* StoringColumn(const vl_SCaseReference& where, const vl_CAttributeReference& attribute)
{
    const vl_SCaseReference storage = where.node->GetStorageCase(where.index);
    if (storage.node == nullptr)
        return nullptr;
    vl_CAttributeReference bound = attribute;
    if (!storage.node->BindByName(bound, false))
        return nullptr;
    return dynamic_cast<vl_CHomoCaseAttribute*>(bound.GetAttribute());
}

// The model of the case table of the reference, while the table is in its document.
vl_CCaseTableModel* UnitsRowModel(const bdl_CComponentReference& table)
{
    if (table.IsEmpty())
        return nullptr;
    auto* component = dynamic_cast<vl_CTableComponent*>(bdl_UContainerInterface::FindReferencedComponent(table));
    return component != nullptr ? &component->GetTableContent().GetModel() : nullptr;
}

} // namespace

struct vl_CChangeValueCommand::SImpl {
    vl_SCaseReference valueCase;
    vl_CAttributeReference attribute;
    qel_CSimplePropertyList formatCopy;
    vl_CDataElement oldValue;
    vl_CDataElement newValue;
    int32_t decimals = 0;
    bool formatChanged = false;
    // The table whose units row the command may show, and whether its DoIt showed it.
    bdl_CComponentReference unitsRowTable;
    bool showedUnitsRow = false;
    // The column as it was before the new value made it change its kind, put back by undo.
    std::unique_ptr<vl_CHomoCaseData> columnBefore;
};

void vl_CChangeValueCommand::CheckAcceptable(const vl_CCaseDataNode& node, const vl_CAttributeReference& attribute,
                                             std::string_view text)
{
    RequireBound(attribute);
    vl_CDataElement value;
    int32_t decimals = 0;
    Parse(node, attribute, text, value, decimals);
    if (!node.AcceptsValue(attribute, value))
        throw qel_XErrorReport("The value \"" + std::string(text) + "\" does not fit the attribute \"" +
                               attribute.GetName() + "\" and was not stored.");
}

vl_CChangeValueCommand::vl_CChangeValueCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                                               const vl_CAttributeReference& attribute, int32_t caseIndex,
                                               std::string_view text)
    : qel_CCommand(target, kUndoSingleAction, true, true), mImpl(std::make_unique<SImpl>())
{
    CheckAcceptable(node, attribute, text);
    SImpl& s = *mImpl;
    s.attribute = attribute;
    s.formatCopy = node.GetAttributeProperties(attribute);
    Parse(node, attribute, text, s.newValue, s.decimals);
    SetUndoRedoNames(kTableUndoTexts, kUndoValueChange, kUndoValueChange + 1);
    if (node.HasValue(caseIndex, attribute))
        node.GetValue(caseIndex, attribute, s.oldValue, kUnitModeAsStored);
    s.valueCase = node.IsValidCaseIndex(caseIndex) ? node.GetRootCase(caseIndex)
                                                   : vl_SCaseReference{&RootOf(node), caseIndex};

    if (!node.HasUnit(attribute) && s.newValue.GetUnit() != 0) {
        vl_UAttributeProperties::SetUnit(s.formatCopy, s.newValue.GetUnit());
        s.formatChanged = true;
    }
    using namespace qel_UFormatProperties;
    if (s.decimals > 0) {
        const bool automatic = GetFormatAutomatic(s.formatCopy);
        const bool showsFewer = automatic && GetFormatDigits(s.formatCopy) < s.decimals;
        const bool unchosen = GetFormatBsFr(s.formatCopy) == kNotationDynamic && !s.formatCopy.HasProperty(kAutomaticKey);
        if (showsFewer || unchosen) {
            SetFormatBsFr(s.formatCopy, kNotationFixed);
            SetFormatDigits(s.formatCopy, s.decimals);
            SetFormatAutomatic(s.formatCopy, true);
            s.formatChanged = true;
        }
    }
}

vl_CChangeValueCommand::~vl_CChangeValueCommand() = default;

vl_SCaseReference vl_CChangeValueCommand::GetValueCase() const
{
    return mImpl->valueCase;
}

bool vl_CChangeValueCommand::IsStillValid() const
{
    const vl_SCaseReference where = GetValueCase();
    if (where.node == nullptr)
        return false;
    vl_CAttributeReference probe = mImpl->attribute;
    return BindInOwner(*where.node, probe);
}

bool vl_CChangeValueCommand::BindInOwner(const vl_CCaseDataNode& owner, vl_CAttributeReference& attribute) const
{
    return owner.BindByName(attribute, false);
}

bool vl_CChangeValueCommand::ChangesFormat() const
{
    return mImpl->formatChanged;
}

void vl_CChangeValueCommand::Apply(bool newValue)
{
    SImpl& s = *mImpl;
    if (!IsStillValid())
        return;
    const vl_SCaseReference where = GetValueCase();
    vl_CCaseDataNode& owner = *where.node;
    BindInOwner(owner, s.attribute);
    if (s.formatChanged) {
        qel_CSimplePropertyList& properties = owner.GetAttributeProperties(s.attribute);
        qel_CSimplePropertyList previous = properties;
        properties = s.formatCopy;
        s.formatCopy = previous;
        owner.BroadcastAttributeChange(kNotifyAttributeChanged, s.attribute);
    }
    if (!owner.IsValidCaseIndex(where.index))
        return;
    vl_CHomoCaseAttribute* column = StoringColumn(where, s.attribute);
    if (newValue) {
        // A value the column cannot hold makes it change its kind, and a number with a unit
        // gives a column without one that unit: the column as it was is kept, so that undo
        // gives back the stored form as well as the value.
        s.columnBefore.reset();
        const uint16_t unit = s.newValue.GetUnit();
        if (column != nullptr && (!column->GetCaseData().CanStoreValue(s.newValue) ||
                                  (unit != 0 && !column->GetCaseData().CanStoreUnit(unit))))
            s.columnBefore = column->GetCaseData().Clone();
        owner.SetValue(where.index, s.attribute, s.newValue);
        return;
    }
    // The column put back holds the old values as they were stored (also where the old
    // value was none: a case of the new-case row, about to go again).
    owner.SetValue(where.index, s.attribute, s.oldValue);
    if (s.columnBefore != nullptr && column != nullptr)
        column->ExchangeCaseData(s.columnBefore);
    s.columnBefore.reset();
}

void vl_CChangeValueCommand::ShowUnitsRowOf(const bdl_CComponentReference& table)
{
    mImpl->unitsRowTable = table;
}

void vl_CChangeValueCommand::DoIt()
{
    SImpl& s = *mImpl;
    Apply(true);
    s.showedUnitsRow = false;
    const vl_SCaseReference where = GetValueCase();
    vl_CCaseTableModel* model = UnitsRowModel(s.unitsRowTable);
    if (model != nullptr && where.node != nullptr && IsStillValid() && model->IsUnitsRowAutomatic() &&
        !model->IsUnitsRowShown() && where.node->HasUnit(s.attribute)) {
        model->SetUnitsRowShown(true);
        s.showedUnitsRow = true;
    }
}

void vl_CChangeValueCommand::UndoIt()
{
    Apply(false);
    if (mImpl->showedUnitsRow)
        if (vl_CCaseTableModel* model = UnitsRowModel(mImpl->unitsRowTable))
            model->SetUnitsRowShown(false);
    mImpl->showedUnitsRow = false;
}

void vl_CChangeValueCommand::RedoIt()
{
    DoIt();
}

// --- vl_CNewInputCaseCommand

struct vl_CNewInputCaseCommand::SImpl {
    vl_CCaseDataNode* root = nullptr;
    vl_CAttributeReference attribute;
    std::string text;
    int32_t caseIndex = -1;
    std::unique_ptr<vl_CChangeValueCommand> valueCommand;
    // The collection carried its cases' appearances before the first DoIt.
    bool hadAppearances = true;
    bdl_CComponentReference unitsRowTable;
};

vl_CNewInputCaseCommand::vl_CNewInputCaseCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                                                 const vl_CAttributeReference& attribute, std::string_view text)
    : qel_CCommand(target, kUndoSingleAction, true, true), mImpl(std::make_unique<SImpl>())
{
    vl_CChangeValueCommand::CheckAcceptable(node, attribute, text);
    mImpl->root = &RootOf(node);
    mImpl->attribute = attribute;
    mImpl->text = std::string(text);
    SetUndoRedoNames(kTableUndoTexts, kUndoNewCase, kUndoNewCase + 1);
}

vl_CNewInputCaseCommand::~vl_CNewInputCaseCommand() = default;

void vl_CNewInputCaseCommand::ShowUnitsRowOf(const bdl_CComponentReference& table)
{
    mImpl->unitsRowTable = table;
}

void vl_CNewInputCaseCommand::DoIt()
{
    SImpl& s = *mImpl;
    if (s.valueCommand == nullptr)
        if (vl_CCollection* collection = vl_CCollection::CollectionOf(s.root))
            s.hadAppearances = vl_CCollectionAppearances::CarriesAppearances(*collection);
    const int32_t n = s.root->GetCaseCount();
    // The value command is made (and can refuse) before the case is added.
    std::unique_ptr<vl_CChangeValueCommand> made;
    if (s.valueCommand == nullptr)
        made = std::make_unique<vl_CChangeValueCommand>(GetTarget(), *s.root, s.attribute, n, s.text);
    s.root->AppendCases(1, 0);
    s.caseIndex = n;
    if (made != nullptr) {
        made->ShowUnitsRowOf(s.unitsRowTable);
        s.valueCommand = std::move(made);
    }
    s.valueCommand->DoIt();
}

void vl_CNewInputCaseCommand::UndoIt()
{
    SImpl& s = *mImpl;
    if (s.valueCommand != nullptr)
        s.valueCommand->UndoIt();
    if (s.root->IsValidCaseIndex(s.caseIndex))
        s.root->RemoveCases(s.caseIndex, 1);
    // The first case of a new collection bound its cases' appearances: they go with it.
    if (!s.hadAppearances)
        if (vl_CCollection* collection = vl_CCollection::CollectionOf(s.root))
            vl_CCollectionAppearances::DropAppearances(*collection);
}

void vl_CNewInputCaseCommand::RedoIt()
{
    DoIt();
}
