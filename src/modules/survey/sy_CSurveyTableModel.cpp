/*
 * Shows a collection's attributes as a table of name, format and question, and turns edits into
 * commands. The model follows the collection and supplies the layout; the layout draws the cells,
 * decides what may be edited and handles clicks; the list view puts both on screen and sends
 * cell-editing notices on to its own listeners. Names and questions are stored through
 * SetAttributeCellText, while a format is picked from a popup menu and ChooseFormat gives the
 * choice to a handler set from outside. Without a command owner, or for formats that handler, an
 * edit changes nothing.
 */
#include "sy_CSurveyTableModel.h"

#include "qel_CGraphicsContext.h"
#include "qel_CHostWindow.h"
#include "qel_CMenu.h"
#include "qel_CResourceFile.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableSelection.h"
#include "qel_CTableView.h"
#include "qel_UStringLists.h"
#include "qel_UTextLines.h"
#include "sy_CSetSurveyQuestionCmd.h"
#include "sy_CSurveyOrigin.h"
#include "sy_USurveyQuestions.h"
#include "vl_CAttribute.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseIterator.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CComplexThing.h"
#include "vl_CInspectedCase.h"
#include "vl_CInspectorColumnLayout.h"
#include "vl_CNewAttributeCommand.h"
#include "vl_UCategorizationMenu.h"
#include "vl_UCategorizationNames.h"
#include "vl_UResourceIDs.h"

#include <algorithm>

namespace {

constexpr qel_FourCC kCellsChanged = qel_FourChar("TBcc");
constexpr qel_FourCC kAttributeChanged = qel_FourChar("Tarc");
constexpr qel_FourCC kAttributeListChanged = qel_FourChar("Talc");
constexpr qel_FourCC kEditingChanged = qel_FourChar("EDch");
constexpr qel_FourCC kEditingCancelled = qel_FourChar("EDcn");
constexpr qel_CColor kWhite = qel_CColor::From8Bit(255, 255, 255);
constexpr qel_CColor kBlack = qel_CColor::From8Bit(0, 0, 0);
constexpr int16_t kNoneTexts = vl_UResourceIDs::kCategoryMenuList;
constexpr int32_t kNoneItem = 2;
// The collection's own record hides the "<new>" row with this flag.
constexpr uint8_t kNoNewRowFlag = 0x02;
// DrawCell draws the format cell's triangle this wide and also takes the width off the room for
// the text.
constexpr double kTriangleWidth = 10;
constexpr double kQuestionInset = 3;

// Measures offscreen, because column widths are set where no drawing context is at hand.
double TextWidth(const qel_CString& text)
{
    return qel_CGraphicsContext::MeasureStringOffscreen(text, GetDefaultTextFont()).x;
}

} // namespace

// ---- sy_CSurveyTableModel

sy_CSurveyTableModel::sy_CSurveyTableModel(qel_MCommandOwner* commandOwner, const bdl_CComponentReference& component,
                                           vl_CCollection* collection)
    : vl_CDataSrcAttrTableModel(component, vl_CInspectorColumnLayout::kAttributeTitle, collection),
      mCommandOwner(commandOwner), mCollection(collection)
{
    if (collection != nullptr)
        for (const qel_FourCC code : {kNotifyAttributeAdded, kNotifyAttributeRemoved, kNotifyAttributeRenamed,
                                      kAttributeChanged, kAttributeListChanged})
            ListenTo(collection->AsNotifier(), code);
    GetHeaderLayout()->SetHeaderTexts(kTitles, kAttributeTitle, kFormatTitle, kQuestionTitle);
    // The initialiser list has stored the command owner by now, so a layout made from here on
    // receives it in MakeLayout.
    ResetLayout();
    // No current case: the rows are the collection's attributes.
    SetInspectedCase(new vl_CInspectedCase(collection, -1), true);
}

sy_CSurveyTableModel::~sy_CSurveyTableModel() = default;

void sy_CSurveyTableModel::ReceiveNotification(qel_CNotification& notification)
{
    const qel_FourCC code = notification.GetCode();
    const bool fromCollection =
        mCollection != nullptr && notification.GetSender() == static_cast<qel_MNotifier*>(mCollection->AsNotifier());
    if (code == kNotifyChangeBatchEnds)
        return;
    // A renamed or changed attribute is answered with a redraw of the columns alone, and the
    // inherited handling is skipped. Added and removed attributes do go on to the base class.
    if (fromCollection && (code == kNotifyAttributeRenamed || code == kAttributeChanged)) {
        RedrawColumns(0, GetColumnCount() - 1);
        return;
    }
    // Cleared before the base class runs, so that GetCollectionNode already answers null for a
    // collection that is going away.
    if (fromCollection && code == kNotifyNotifierDying)
        mCollection = nullptr;
    vl_CDataSrcAttrTableModel::ReceiveNotification(notification);
}

void sy_CSurveyTableModel::SetDefaultColumnWidths()
{
    ResizeTables();
    qel_CTableGeometry& header = *GetHeaderTable()->GetGeometry();
    const qel_CString newRow =
        qel_CStringListItem(vl_CInspectorColumnLayout::kTitleList, vl_CInspectorColumnLayout::kNewRowText).GetString();
    // The first two columns start wide enough for the new row's text plus 8: a text 60 wide gives
    // 68, unless kMinimumColumnWidth is larger. CopyHeaderWidths has to come last, since it passes
    // on the widths set in the header here.
    const double narrow = std::max(kMinimumColumnWidth, TextWidth(newRow) + 8);
    header.SetRawColumnWidth(0, narrow, true);
    header.SetRawColumnWidth(1, narrow, true);
    header.SetRawColumnWidth(2, kQuestionColumnWidth, true);
    CopyHeaderWidths();
}

std::unique_ptr<vl_CInspectorTableLayout> sy_CSurveyTableModel::MakeLayoutObject()
{
    // The panel looks for exactly this layout class when it hands over the popup handler.
    return std::make_unique<sy_CSurveyTableLayout>(GetTable());
}

std::unique_ptr<vl_CInspectorTableLayout> sy_CSurveyTableModel::MakeLayout()
{
    std::unique_ptr<vl_CInspectorTableLayout> layout = vl_CDataSrcAttrTableModel::MakeLayout();
    // The owner can be null here; the panel then supplies one in InstallHandlers.
    layout->SetCommandOwner(mCommandOwner);
    return layout;
}

vl_CCaseDataNode* sy_CSurveyTableModel::GetCollectionNode() const
{
    return mCollection;
}

bool sy_CSurveyTableModel::GetCurrentAttribute(vl_CAttributeReference& attribute) const
{
    const vl_CInspectorTableLayout* layout = GetLayout();
    if (layout == nullptr)
        return false;
    // The attribute of the current cell's row comes first; if that row gives no bound one, the
    // first selected attribute is used. False means that neither was found.
    const int32_t row = layout->GetCurrentCell().row;
    attribute = layout->GetAttributeAt(row);
    if (!attribute.IsBound())
        GetFirstSelectedAttribute(attribute);
    return attribute.IsBound();
}

bool sy_CSurveyTableModel::GetRowAttribute(int32_t row, vl_CAttributeReference& attribute) const
{
    GetAttributeAt(row, attribute);
    return attribute.IsBound();
}

// ---- sy_CSurveyTableLayout

sy_CSurveyTableLayout::sy_CSurveyTableLayout(qel_CTable* table)
    : vl_CAttributeTableLayout(table, kCasesKind, true)
{
}

vl_CCollection* sy_CSurveyTableLayout::GetCollection() const
{
    // Looked up from the data source at each call instead of being stored, so there is no second
    // pointer to keep in step. Callers test for null.
    return vl_CCollection::CollectionOf(GetDataSource());
}

void sy_CSurveyTableLayout::EraseRange(qel_CGraphicsContext& context, const qel_STableRange& range)
{
    // The inherited erase comes first, because the white of the question column is laid over it.
    vl_CAttributeTableLayout::EraseRange(context, range);
    const qel_CTableGeometry* geometry = GetTable() != nullptr ? GetTable()->GetGeometry() : nullptr;
    if (geometry == nullptr || range.IsEmpty() || !range.ContainsColumn(kQuestionColumn))
        return;
    // Rows past the end are not painted white: with 5 rows, a range of rows 3 to 9 is cut to 3 to
    // 4, and one that starts at row 5 ends the method here.
    const int32_t last = std::min(range.lastRow, GetRowCount() - 1);
    if (last < range.firstRow)
        return;
    qel_CRect rect = geometry->GetRangeRect(qel_STableRange(kQuestionColumn, range.firstRow, kQuestionColumn, last));
    rect.Intersect(context.GetClipRect());
    if (!rect.IsEmpty())
        Fill(context, rect, kWhite);
}

void sy_CSurveyTableLayout::DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell)
{
    // Handed on before the test for the new row, because that row shows nothing in the other
    // columns.
    if (cell.column == kNameColumn) {
        DrawNameCell(context, cell);
        return;
    }
    const qel_CTableGeometry* geometry = GetTable() != nullptr ? GetTable()->GetGeometry() : nullptr;
    if (geometry == nullptr || IsNewRow(cell.row) || cell.row < 0 || cell.row >= GetAttributeCount())
        return;
    const qel_CTextStyle style = GetDefaultTextFont();
    qel_CPenColors paint;
    InitPenColors(paint, kBlack, kWhite, kTransferCopy);
    qel_CColor first, second;
    // On a highlighted cell the text takes the second highlight colour; otherwise it stays black.
    if (GetHighlightColors(context, cell, first, second))
        paint.foreground = second;
    const qel_CRect c = geometry->GetCellRect(cell);
    qel_CString text = GetCellText(cell);
    const double inset = kQuestionInset;
    if (cell.column == kFormatColumn) {
        // Leaves room for the triangle and an inset on both sides: a cell 100 wide has 100 - 10 -
        // 6 = 84 for the text. The cut is made in a local copy of the name.
        qel_UTextUtilities::TruncateTextToWidth(context, c.GetWidth() - kTriangleWidth - 2 * inset, style, text);
        context.DrawString(text, qel_CPoint(c.left + inset, (c.top + c.bottom) / 2), style, qel_CTextAlignment(0, 48),
                           1, paint);
        const double lineHeight = context.MeasureString("Xg", style).y;
        context.DrawDownTriangle(c.right - kTriangleWidth - inset, c.top + lineHeight / 2 + inset, kTriangleWidth);
        return;
    }
    if (cell.column != kQuestionColumn)
        return;
    qel_CRect inner = c;
    inner.Inset(3, 3, 3, 3);
    const double lineHeight = context.MeasureString("Xg", style).y;
    if (inner.GetHeight() - 2 * inset > 2 * lineHeight) {
        qel_CRect box = inner;
        box.Inset(inset, inset, inset, inset);
        context.DrawStringInBox(text, box, style, qel_CTextAlignment(0, 0), 1, paint);
        return;
    }
    qel_UTextUtilities::TruncateTextToWidth(context, inner.GetWidth(), style, text);
    context.DrawString(text, qel_CPoint(inner.left + inset, (c.top + c.bottom) / 2), style, qel_CTextAlignment(0, 48),
                       1, paint);
}

bool sy_CSurveyTableLayout::CanEditRow(const vl_CAttributeReference& ref) const
{
    // Refuses unbound references, attributes that are not case attributes, eligible attributes and
    // the time-taken attribute. A null attribute fails the dynamic cast, so a true result also
    // means that GetAttribute is not null, which CanEditCell relies on.
    const vl_CAttribute* attribute = ref.GetAttribute();
    return ref.IsBound() && dynamic_cast<const vl_CCaseAttribute*>(attribute) != nullptr &&
           !ref.IsEligibleAttribute() && !sy_CSurveyOrigin::IsTimeTakenAttribute(ref);
}

bool sy_CSurveyTableLayout::CanEditCell(const qel_STableCell& cell) const
{
    // Formats are picked from a menu, so their column does not open a text editor.
    if (cell.column == kFormatColumn || GetDataSource() == nullptr || IsLocked())
        return false;
    // The new row has no attribute yet to hold a question, so a name is all that can be typed
    // there.
    if (IsNewRow(cell.row))
        return cell.column == kNameColumn;
    if (cell.row < 0 || cell.row >= GetAttributeCount())
        return false;
    const vl_CAttributeReference ref = GetAttributeAt(cell.row);
    if (!CanEditRow(ref))
        return false;
    // This attribute flag holds back the name alone; the question stays editable.
    if (cell.column == kNameColumn && (ref.GetAttribute()->GetFlags() & 0x02) != 0)
        return false;
    return cell.column == kNameColumn || cell.column == kQuestionColumn;
}

int32_t sy_CSurveyTableLayout::GetRowCount() const
{
    return GetAttributeCount() + (GetNewRow() == kTableNone ? 0 : 1);
}

// The new row, if there is one, follows the last attribute: with 4 attributes it is row 4 and
// GetRowCount gives 5. When the table is locked or the flag is set there is none, and the count is
// 4.
int32_t sy_CSurveyTableLayout::GetNewRow() const
{
    const vl_CCollection* collection = GetCollection();
    if (collection == nullptr || IsLocked())
        return kTableNone;
    // The cast is there to call GetThing; the result is held as const and just its flags are read.
    const auto* thing = dynamic_cast<const vl_CComplexThing*>(const_cast<vl_CCollection*>(collection)->GetThing());
    if (thing != nullptr && (thing->GetLockFlags() & kNoNewRowFlag) != 0)
        return kTableNone;
    return GetAttributeCount();
}

void sy_CSurveyTableLayout::HandleMouseDown(qel_CTableView& view, const qel_CMouseEvent& event,
                                            const qel_CPoint& point, const qel_STableCell& cell)
{
    if (cell.column == kFormatColumn) {
        if (IsNewRow(cell.row) || cell.row < 0 || cell.row >= GetAttributeCount() || !CanEditRow(GetAttributeAt(cell.row)))
            return;
        // An open editor is closed before the menu takes over, but after the tests, so that a
        // click on a refused row leaves the edit running.
        view.EndEditing();
        SetCurrentCell(cell);
        qel_CPopupMenu menu(kFormatMenuID, qel_CString());
        BuildFormatMenu(cell.row, menu);
        // The cell's corner goes from the view's coordinates to the canvas and then through the
        // window to global ones for the menu. Without a window the canvas position is used as it
        // is.
        qel_CRect rect = view.LocalToCanvas(GetTable()->GetGeometry()->GetCellRect(cell));
        qel_CHostWindow* window = view.GetPlatformWindow();
        const qel_CPoint at = window != nullptr ? window->LocalToGlobal(qel_CPoint(rect.left, rect.top))
                                                : qel_CPoint(rect.left, rect.top);
        const int32_t chosen = TrackPopupMenu(menu, window, at);
        // 0 is taken as a menu closed without a choice.
        if (chosen != 0)
            ChooseFormat(cell.row, chosen);
        return;
    }
    // A question cell opens its editor on mouse down, with the row selection cleared first; name
    // cells keep the inherited behaviour.
    if (cell.column == kQuestionColumn) {
        if (!CanEditCell(cell))
            return;
        view.EndEditing();
        ClearSelection();
        view.BeginEditing(cell);
        return;
    }
    vl_CAttributeTableLayout::HandleMouseDown(view, event, point, cell);
}

void sy_CSurveyTableLayout::BuildFormatMenu(int32_t row, qel_CPopupMenu& menu) const
{
    const vl_CCollection* collection = GetCollection();
    if (collection == nullptr)
        return;
    vl_UCategorizationMenu::BuildCategorizationMenu(*collection, menu);
    vl_CCategoryReference set;
    collection->GetAttributeCategorization(GetAttributeAt(row), set);
    const vl_CCategorization* current = set.GetCategorization();
    // The attribute's present set is found in the menu by its name. The test on the command number
    // keeps a fixed item with the same text from being marked. With a set called "Colour" the item
    // of that name gets the mark; without a set, the kNoSetCommand item does.
    for (int32_t i = 0; i < menu.CountItems(); ++i) {
        const bool none = menu.GetItemCommand(i) == vl_UCategorizationNames::kNoSetCommand && current == nullptr;
        qel_CString text;
        menu.GetItemText(i, text);
        const bool named = current != nullptr &&
                           menu.GetItemCommand(i) >= vl_UCategorizationNames::kFirstSetCommand &&
                           text == current->GetName();
        menu.SetItemMark(i, none || named);
    }
}

void sy_CSurveyTableLayout::ChooseFormat(int32_t row, int32_t command)
{
    if (mPopupHandler == nullptr || row < 0 || row >= GetAttributeCount())
        return;
    // A row that is already selected leaves the selection alone, so several selected rows stay
    // selected; an unselected row becomes the sole selection.
    if (!IsRowSelected(row)) {
        ClearSelection();
        SelectRow(row);
    }
    // Makes this row the one that the model's GetCurrentAttribute answers with, so it has to come
    // before ObeyCommand.
    SetCurrentCell(qel_STableCell(kFormatColumn, row));
    // The choice is packed as a menu event, the form in which the handler takes its commands.
    const qel_CMenuEvent event(command, kFormatMenuID, 0, nullptr);
    mPopupHandler->ObeyCommand(event);
}

qel_CString sy_CSurveyTableLayout::GetAttributeCellText(const vl_CAttributeReference& ref, int32_t column) const
{
    const vl_CCollection* collection = GetCollection();
    // Without a collection or a bound attribute, the reference's own name is all there is to show.
    if (collection == nullptr || !ref.IsBound())
        return column == kNameColumn ? qel_CString(ref.GetName()) : qel_CString();
    if (column == kNameColumn) {
        qel_CString name;
        collection->GetAttributeName(ref, name);
        return name;
    }
    if (column == kFormatColumn) {
        vl_CCategoryReference set;
        collection->GetAttributeCategorization(ref, set);
        const vl_CCategorization* categorization = set.GetCategorization();
        // An attribute without a set shows the list's text for none, not an empty cell.
        return categorization != nullptr ? categorization->GetName()
                                         : qel_CStringListItem(kNoneTexts, kNoneItem).GetString();
    }
    if (column == kQuestionColumn)
        return sy_USurveyQuestions::GetAttributeQuestion(*collection, ref);
    return {};
}

void sy_CSurveyTableLayout::SetAttributeCellText(const vl_CAttributeReference& ref, int32_t column,
                                                 const qel_CString& text)
{
    qel_MCommandOwner* owner = GetCommandOwner();
    vl_CCollection* collection = GetCollection();
    // Tests the row itself and does not count on CanEditCell having been asked first.
    if (owner == nullptr || collection == nullptr || !CanEditRow(ref))
        return;
    if (column == kNameColumn) {
        qel_CString name = text;
        // Compared before validation, so an unchanged name is neither refused nor turned into a
        // command.
        if (name == ref.GetName())
            return;
        // A refused name leaves the attribute as it was; the layout just records the refusal.
        if (!ValidateName(name, ref)) {
            SetNameRefused(true);
            return;
        }
        Execute(new vl_CRenameAttributeCommand(owner, *collection, ref, name));
        return;
    }
    // As with names, text equal to the stored question runs no command.
    if (column == kQuestionColumn && text != sy_USurveyQuestions::GetAttributeQuestion(*collection, ref))
        Execute(new sy_CSetSurveyQuestionCmd(owner, *collection, ref, text));
}

void sy_CSurveyTableLayout::MakeNewAttribute(const qel_CString& name)
{
    // Without an owner or a data source the typed name is dropped and no attribute is made.
    qel_MCommandOwner* owner = GetCommandOwner();
    if (owner != nullptr && GetDataSource() != nullptr)
        Execute(new vl_CNewAttributeCommand(owner, *GetDataSource(), name, vl_CAttributeReference(), false));
}

// ---- sy_CSurveyListView

sy_CSurveyListView::sy_CSurveyListView(qel_CSuperView* superView, const qel_CRect& frame, sy_CSurveyTableModel& model)
    : vl_CInspectAttributesView(superView, frame, &model, model.GetLayout(), model.GetTable(), 1, kViewID)
{
    ListenTo(&model, vl_CAbsAttributeTableModel::kNotifyTableChanged);
}

void sy_CSurveyListView::InstallHandlers()
{
    vl_CInspectAttributesView::InstallHandlers();
    // The dynamic cast reaches the table view's notifier side and gives null for a missing table
    // view, in which case there is nothing to listen to.
    if (auto* table = dynamic_cast<qel_MNotifier*>(GetTableView())) {
        ListenTo(table, kEditingChanged);
        ListenTo(table, kEditingCancelled);
    }
}

void sy_CSurveyListView::ReceiveNotification(qel_CNotification& notification)
{
    const qel_FourCC code = notification.GetCode();
    // Sent on under the same code with the list as sender, because the panel listens to the list
    // and not to the table inside it. The panel's upload button depends on this.
    if (code == kEditingChanged || code == kEditingCancelled) {
        Notify(code);
        return;
    }
    if (code == vl_CAbsAttributeTableModel::kNotifyTableChanged) {
        if (qel_CTableView* table = GetTableView())
            table->Invalidate();
    }
}
