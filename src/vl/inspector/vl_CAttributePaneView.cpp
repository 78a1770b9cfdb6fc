/*
 * Shows the name, category set and unit of the first selected attribute of a table model, and lets
 * the unit be edited. The model holds the selection and the data source holds the values; the pane
 * keeps neither and reads both afresh on each update. Notifications drive it: ReceiveNotification
 * decides whether the popup must be rebuilt or a plain Refresh will do, and an edit of the units
 * field runs through CommitUnits into an undoable command. Subviews are created first, then
 * filled, then laid out.
 */
#include "vl_CAttributePaneView.h"

#include "qel_CEditFieldView.h"
#include "qel_CEditView.h"
#include "qel_CGraphicsContext.h"
#include "qel_CSpecialViews.h"
#include "qel_CStdFonts.h"
#include "qel_CTextAlignment.h"
#include "qel_CViewContext.h"
#include "qel_UStringLists.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeReference.h"
#include "vl_CAttributeTableLayout.h"
#include "vl_CAttributeTableModel.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseDataSource.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"
#include "vl_CSetUnitsForAttributeCmd.h"
#include "vl_CUnitRegistry.h"
#include "vl_UCategorizationMenu.h"
#include "vl_UResourceIDs.h"
#include "vl_UStdColors.h"

#include <algorithm>

namespace {

constexpr double kBandHeight = 20;
constexpr int16_t kCategoryMenuID = 100;
constexpr int16_t kPaneTexts = vl_UResourceIDs::kCategoryMenuList;
constexpr int32_t kNoneItem = 2;
constexpr int32_t kUnitsLabel = 6;
constexpr int16_t kTitles = vl_UResourceIDs::kInspectorTitlesList;
constexpr int32_t kSetLabel = 12;
constexpr int16_t kUnitsChars = 16;
// The field and the popup follow every side of the pane.
constexpr uint16_t kFollowAllSides = 53;

} // namespace

// Shows the name of the attribute's categorization, or the "none" text when it has no
// categorization or one without a name, so the popup is not left blank for such an attribute.
void vl_SetCategoryPopupText(const vl_CCaseDataNode& source, const vl_CAttributeReference& attribute,
                             qel_CPopupMenuView& popup)
{
    vl_CCategoryReference set;
    source.GetAttributeCategorization(attribute, set);
    const vl_CCategorization* categorization = set.GetCategorization();
    if (categorization != nullptr && !categorization->GetName().empty())
        popup.SetCurrentText(categorization->GetName());
    else
        popup.SetCurrentText(qel_CStringListItem(kPaneTexts, kNoneItem).GetString());
}

vl_CAttributePaneView::vl_CAttributePaneView(qel_CSuperView* superView, const qel_CRect& frame,
                                             vl_CAttributeTableModel& model)
    : qel_CSuperView(superView, frame, kViewID), mModel(model)
{
    // The layout and the data source are both optional, so a pane on a model without them still
    // works but hears less.
    if (model.GetLayout() != nullptr)
        ListenTo(model.GetLayout(), kNotifyInspectorSelection);
    ListenTo(&model, vl_CAbsAttributeTableModel::kNotifyTableChanged);
    if (vl_CCaseDataSource* source = model.GetCaseDataSource()) {
        ListenTo(source->AsNotifier(), kNotifyCategoriesChanged);
        ListenTo(source->AsNotifier(), kNotifySourcesChanged);
        ListenTo(source->AsNotifier(), kNotifyAttributeChanged);
        ListenTo(source->AsNotifier(), kNotifyCaseValuesChanged);
    }
}

vl_CAttributePaneView::~vl_CAttributePaneView() = default;

void vl_CAttributePaneView::CreateSubviews()
{
    // The popup starts with an empty frame and gets its real place from LayoutSubviews.
    mPopup = new qel_CPopupMenuView(this, qel_CRect(), kCategoryMenuID, qel_CString(), kPopupID);
    mPopup->SetBinding(kFollowAllSides);
    // The width given here is lasting: LayoutSubviews moves the field and may make it taller, but
    // carries its width over.
    mUnitsField = new qel_CEditFieldView(this, qel_CRect(0, 0, 120, 18), kUnitsID,
                                         qel_CStringListItem(kPaneTexts, kUnitsLabel).GetString(), kUnitsChars, false, 0);
    mUnitsField->SetBinding(kFollowAllSides);
    ListenTo(mUnitsField, kNotifyEditAccepted);
    ListenTo(mUnitsField, kNotifyEditCancelled);
}

// The popup and the field get their contents before the layout runs, because LayoutSubviews asks
// the popup for its preferred size.
void vl_CAttributePaneView::InstallHandlers()
{
    UpdateCategoryPopup();
    UpdateUnitsField();
    LayoutSubviews();
}

void vl_CAttributePaneView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CSuperView::SizeChanged(oldSize);
    LayoutSubviews();
}

void vl_CAttributePaneView::LayoutSubviews()
{
    // The size can change before CreateSubviews has run, and there is nothing to place then.
    if (mPopup == nullptr || mUnitsField == nullptr)
        return;
    const qel_CRect bounds = GetLocalBounds();
    const double rowTop = bounds.top + kBandHeight + 2;
    // There is no canvas during layout, so the label is measured offscreen, in the same font that
    // Draw uses for it.
    const double label =
        qel_CGraphicsContext::MeasureStringOffscreen(qel_CStringListItem(kTitles, kSetLabel).GetString(), GetDefaultTextFont()).x;
    const qel_CPoint popupSize = mPopup->GetPreferredSize();
    const double popupHeight = qel_CPopupMenuView::GetPopupHeight();
    const double rowHeight = std::max(mUnitsField->GetSize().y, popupHeight);
    // Label, popup and field stand in one row. With the left edge at 0, a label 30 wide and a
    // popup 80 wide, the popup starts at 0 + 2 + 30 + 4 = 36 and the field at 36 + 80 + 5 = 121.
    const double popupLeft = bounds.left + 2 + label + 4;
    // Centres the popup in a taller row: a row of 24 and a popup of 20 move it down by 2.
    const double popupTop = rowTop + std::max(0.0, (rowHeight - popupHeight) / 2);
    mPopup->SetFrame(qel_CRect(popupLeft, popupTop, popupLeft + popupSize.x, popupTop + popupHeight));
    const double fieldLeft = popupLeft + popupSize.x + 5;
    mUnitsField->SetFrame(qel_CRect(fieldLeft, rowTop, fieldLeft + mUnitsField->GetSize().x, rowTop + rowHeight));
}

void vl_CAttributePaneView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CRect bounds = GetLocalBounds();
    const qel_CRect band(bounds.left, bounds.top, bounds.right, bounds.top + kBandHeight);
    const qel_CColor& shade = vl_UStdColors::GetHeaderShadeColor(false, false, false);
    context.DrawRect(band, kDrawFill, qel_CPenColors{shade, shade});
    vl_CAttributeReference attribute;
    mModel.GetFirstSelectedAttribute(attribute);
    // The band is painted even when no attribute is selected; it just stays without a name.
    if (attribute.IsBound())
        context.DrawString(attribute.GetAttribute()->GetName(), qel_CPoint(band.left + 2, (band.top + band.bottom) / 2),
                           GetDefaultTextFont(), qel_CTextAlignment(0, 48));
    const qel_CRect rest(bounds.left, band.bottom, bounds.right, bounds.bottom);
    const qel_CColor& face = qel_CColor::From8Bit(236, 236, 236);
    context.DrawRect(rest, kDrawFill, qel_CPenColors{face, face});
    // The label follows the popup's middle, so the two stay level whatever LayoutSubviews chose.
    // Before the popup exists, a fixed distance below the band stands in.
    const double rowMiddle =
        mPopup != nullptr ? (mPopup->GetFrameInSuper().top + mPopup->GetFrameInSuper().bottom) / 2 : rest.top + 11;
    context.DrawString(qel_CStringListItem(kTitles, kSetLabel).GetString(), qel_CPoint(bounds.left + 2, rowMiddle),
                       GetDefaultTextFont(), qel_CTextAlignment(0, 48));
}

// The text starts empty and is set in every case, so a unit shown for an earlier attribute
// disappears when the new one has none or when nothing is selected.
void vl_CAttributePaneView::UpdateUnitsField()
{
    if (mUnitsField == nullptr)
        return;
    qel_CString text;
    vl_CAttributeReference attribute;
    mModel.GetFirstSelectedAttribute(attribute);
    vl_CCaseDataSource* source = mModel.GetCaseDataSource();
    const bool selected = attribute.IsBound() && source != nullptr;
    if (selected) {
        const uint16_t unit = source->GetUnitId(attribute);
        const vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
        // Unit 0 means no unit, and an ID the registry does not know is shown as blank as well.
        if (unit != 0 && registry.IsValidUnitID(unit))
            text = registry.GetUnitRecord(unit).GetName(2);
    }
    mUnitsField->SetText(text);
}

void vl_CAttributePaneView::UpdateCategoryPopup()
{
    vl_CCaseDataSource* source = mModel.GetCaseDataSource();
    // Without a popup, a source or a collection the method leaves the popup untouched.
    if (mPopup == nullptr || source == nullptr || vl_CCollection::CollectionOf(source) == nullptr)
        return;
    vl_CAttributeReference attribute;
    mModel.GetFirstSelectedAttribute(attribute);
    // With no attribute, or one flagged as not standard, the popup is blanked and its menu is not
    // rebuilt.
    if (!attribute.IsBound() || (attribute.GetAttribute()->GetFlags() & vl_CAttribute::kNotStandard) != 0) {
        mPopup->SetCurrentText(qel_CString());
        return;
    }
    vl_SetCategoryPopupText(*source, attribute, *mPopup);
    vl_UCategorizationMenu::BuildCategorizationMenu(*source, mPopup->GetMenu());
}

// Turns the field's text into a unit and issues the command that sets it on the first selected
// attribute. It returns nothing: when a step fails, the attribute keeps its unit.
void vl_CAttributePaneView::CommitUnits()
{
    vl_CAttributeReference attribute;
    mModel.GetFirstSelectedAttribute(attribute);
    vl_CCaseDataSource* source = mModel.GetCaseDataSource();
    if (!attribute.IsBound() || source == nullptr || mUnitsField == nullptr)
        return;
    vl_CDataElement value;
    // Text that does not parse as a unit issues no command; the Refresh that follows in
    // ReceiveNotification then puts the stored unit back in the field.
    if (!vl_ParseUnitText(std::string(mUnitsField->GetText()), value))
        return;
    // The field's own command owner comes first and the layout's is the substitute. With neither,
    // the edit is dropped, since a command needs an owner.
    qel_MCommandOwner* owner = mUnitsField->GetCommandOwner();
    if (owner == nullptr && mModel.GetLayout() != nullptr)
        owner = mModel.GetLayout()->GetCommandOwner();
    if (owner != nullptr)
        (new vl_CSetUnitsForAttributeCmd(owner, *source, attribute, value.GetUnit()))->Do(true);
}

// Leaves the popup's text and menu alone; a caller whose change affects the categories calls
// UpdateCategoryPopup first, so that the layout sees the new popup.
void vl_CAttributePaneView::Refresh()
{
    UpdateUnitsField();
    LayoutSubviews();
    Invalidate();
}

void vl_CAttributePaneView::ReceiveNotification(qel_CNotification& notification)
{
    const qel_FourCC code = notification.GetCode();
    // A changed attribute or value can alter the name and unit shown, but the popup is not rebuilt
    // for it.
    if (code == kNotifyAttributeChanged || code == kNotifyCaseValuesChanged) {
        Refresh();
    } else if (code == kNotifyCategoriesChanged || code == kNotifySourcesChanged ||
               code == vl_CAbsAttributeTableModel::kNotifyTableChanged || code == kNotifyInspectorSelection) {
        UpdateCategoryPopup();
        Refresh();
    } else if (code == kNotifyEditAccepted || code == kNotifyEditCancelled) {
        // The order matters: CommitUnits reads what was typed, and Refresh then overwrites the
        // field with the unit the source holds. Swapped, the typed text would be lost before it
        // was read.
        CommitUnits();
        Refresh();
        if (mUnitsField != nullptr)
            mUnitsField->EndEditing();
    }
}

// Looks for a command owner in the same manner as CommitUnits, the view's own before the layout's,
// and returns null when there is none. The caller owns the handler, which keeps a reference to
// this pane and must not outlive it.
std::unique_ptr<vl_CCategoryPopupHandler> vl_CAttributePaneView::MakeCategoryPopupHandler()
{
    qel_MCommandOwner* owner = GetCommandOwner();
    if (owner == nullptr && mModel.GetLayout() != nullptr)
        owner = mModel.GetLayout()->GetCommandOwner();
    if (owner == nullptr)
        return nullptr;
    return std::make_unique<vl_CCategoryPopupHandler>(*owner, *this, GetPlatformWindow());
}

vl_CCaseDataNode* vl_CAttributePaneView::GetCollectionNode() const
{
    return vl_CCollection::CollectionOf(mModel.GetCaseDataSource());
}

// With several attributes selected this gives the first. False means that nothing is selected, and
// the reference is then not bound.
bool vl_CAttributePaneView::GetCurrentAttribute(vl_CAttributeReference& attribute) const
{
    mModel.GetFirstSelectedAttribute(attribute);
    return attribute.IsBound();
}

int32_t vl_CAttributePaneView::CountRows() const
{
    return mModel.GetRowCount();
}

bool vl_CAttributePaneView::IsRowSelected(int32_t row) const
{
    return mModel.IsRowSelected(row);
}

// The row is handed to the model as it comes; the result tells whether the model bound an
// attribute for it.
bool vl_CAttributePaneView::GetRowAttribute(int32_t row, vl_CAttributeReference& attribute) const
{
    mModel.GetAttributeAt(row, attribute);
    return attribute.IsBound();
}
