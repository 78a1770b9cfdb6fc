#include "vl_CCaseTableColHeaderView.h"

#include "vl_CFormulaCellEditView.h"
#include "vl_CFormulaEditView.h"

#include "qel_CEditView.h"
#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_CInterchangeStream.h"
#include "qel_CReadStream.h"
#include "qel_CTableGeometry.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_CSystemEvent.h"
#include "qel_CTable.h"
#include "qel_UStringLists.h"
#include "qel_USystemCursors.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"
#include "vl_CFormulaCellEditView.h"
#include "vl_CFormulaEditView.h"
#include "vl_CCaseTableColHeaderLayout.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CCaseTableTrackers.h"
#include "vl_CCaseTableView.h"
#include "vl_CFormula.h"
#include "vl_CFormulaEditWindow.h"
#include "qel_UAlerts.h"
#include "bdl_CComponent.h"
#include "bdl_CComponentFrame.h"
#include "vl_CNamespace.h"
#include "vl_CHideShowAttributesCmd.h"
#include "vl_CMoveAttributeCommand.h"
#include "vl_CRelateCollectionsCmd.h"
#include "vl_CTableContent.h"
#include "vl_UCaseTableAttributes.h"
#include "vl_UResourceIDs.h"

#include <memory>
#include <string>

namespace {

constexpr qel_FourCC kViewID = qel_FourChar("CTch");
constexpr int16_t kTableTexts = vl_UResourceIDs::kTableTextsList;
constexpr int32_t kNewAttributePlaceholder = 18;
// Tab, Return and Enter, and the down and up arrows; left and right stay with the editor.
constexpr uint32_t kHeaderKeys = 1 | 2 | 16 | 32;
constexpr qel_FourCC kAttributesFormat = qel_FourChar("DCar");
constexpr qel_FourCC kTextFormat = qel_FourChar("Qtxt");
// Two empty layered references take at least this many bytes.
constexpr int32_t kSmallestDraggedAttribute = 8;

// The plain editor, while no formula editor is installed. It shows the formula as the user
// reads it; what the user types in its place ("a*2") is read as the formula editor's
// one-line field reads it, and handed on in the text form.
class CPlainFormulaCellEditor : public vl_MFormulaCellEditor {
public:
    qel_CEditView* MakeEditor(qel_CTableView&, qel_FourCC, const vl_CAttributeReference&) override { return nullptr; }
    bool ReadFormulaText(qel_CEditView& editor, qel_CString& text, qel_CString& message) override
    {
        return ReadTypedText(editor, text, message);
    }
};

vl_MFormulaCellEditor* gFormulaCellEditor = nullptr;

} // namespace

bool vl_MFormulaCellEditor::ReadTypedText(const qel_CEditView& editor, qel_CString& text, qel_CString& message)
{
    const qel_CString typed = editor.GetText();
    text.clear();
    if (typed.find_first_not_of(" \t\r\n") == qel_CString::npos)
        return true;
    vl_CFormula formula;
    if (!vl_CFormulaEditWindow::ReadOneLine(formula, typed.c_str(), message))
        return false;
    text = formula.GetText();
    return true;
}

vl_MFormulaCellEditor& vl_MFormulaCellEditor::Get()
{
    static CPlainFormulaCellEditor plain;
    return gFormulaCellEditor != nullptr ? *gFormulaCellEditor : plain;
}

vl_MFormulaCellEditor* vl_MFormulaCellEditor::Install(vl_MFormulaCellEditor* service)
{
    vl_MFormulaCellEditor* previous = gFormulaCellEditor;
    gFormulaCellEditor = service;
    return previous;
}

// ---- vl_CCaseTableColHeaderView

vl_CCaseTableColHeaderView::vl_CCaseTableColHeaderView(qel_CSuperView* superView, const qel_CRect& frame,
                                                       vl_CCaseTableModel& model)
    : qel_CTableView(superView, frame, kViewID), mModel(model)
{
}

void vl_CCaseTableColHeaderView::InstallHandlers()
{
    qel_CTableView::InstallHandlers();
    AdoptHandler(new CColHeaderKeyHandler(this));
}

bool vl_CCaseTableColHeaderView::IsFormulaCellEditable(const qel_STableCell& cell) const
{
    const vl_CCaseTableSharedLayout& shared = mModel.GetSharedLayout();
    if (cell.row != vl_CCaseTableColHeaderLayout::kFormulaRow || !shared.IsFormulaRowShown() || shared.IsLocked() ||
        shared.IsNewAttributeColumn(cell.column) || !GetTable()->IsValidCell(cell))
        return false;
    vl_CAttributeReference reference;
    shared.GetAttributeReference(cell.column, reference);
    return reference.IsBound() && reference.GetAttribute()->CanEditFormula();
}

bool vl_CCaseTableColHeaderView::CanSelectCell(const qel_STableCell& cell) const
{
    if (GetTable() == nullptr)
        return false;
    return mModel.GetColumnHeaderLayout().IsCellEditable(cell) || IsFormulaCellEditable(cell);
}

bool vl_CCaseTableColHeaderView::CanBeginEditing(const qel_STableCell& cell) const
{
    return CanSelectCell(cell);
}

bool vl_CCaseTableColHeaderView::ShouldEditOnClick(const qel_STableCell& cell, uint16_t clickCount) const
{
    if (!CanBeginEditing(cell))
        return false;
    return cell.row == vl_CCaseTableColHeaderLayout::kUnitsRow || cell.row == vl_CCaseTableColHeaderLayout::kFormulaRow ||
           clickCount == 2 || mModel.GetSharedLayout().IsNewAttributeColumn(cell.column);
}

void vl_CCaseTableColHeaderView::BeginEditing(const qel_STableCell& cell)
{
    mModel.GetSharedLayout().ClearSelection();
    if (IsFormulaCellEditable(cell)) {
        // The formula editor's own view, when one is installed; the layout finds it by id.
        const qel_FourCC id = mModel.GetColumnHeaderLayout().GetEditorViewID(cell);
        if (FindSubviewByID(id) == nullptr) {
            vl_CAttributeReference reference;
            mModel.GetSharedLayout().GetAttributeReference(cell.column, reference);
            if (qel_CEditView* editor = vl_MFormulaCellEditor::Get().MakeEditor(*this, id, reference))
                editor->AdoptHandler(new qel_CTableKeyForwarder(this));
        }
    }
    qel_CTableView::BeginEditing(cell);
    // A formula typed in place is laid out as it grows: the row grows with it.
    if (cell.row == vl_CCaseTableColHeaderLayout::kFormulaRow && GetEditor() != nullptr)
        ListenTo(GetEditor(), kNotifyEditTextChanged);
    if (!mRefusedFormula.empty()) {
        const qel_CString refused = std::move(mRefusedFormula);
        mRefusedFormula.clear();
        if (cell == mRefusedCell && GetEditor() != nullptr)
            GetEditor()->SetText(refused);
    }
}

bool vl_CCaseTableColHeaderView::EndEditing()
{
    // An edit ended by anything but a key move (a click elsewhere, a change of the table).
    if (!mFinishing)
        mLastEditEnd = 0;
    return qel_CTableView::EndEditing();
}

void vl_CCaseTableColHeaderView::FinishEditing(int32_t kind)
{
    // The row grows under a formula being typed: that resize is no reason to stop.
    if (mGrowingForEdit)
        return;
    mLastEditEnd = kind;
    mFinishing = true;
    try {
        qel_CTableView::FinishEditing(kind);
    } catch (...) {
        mFinishing = false;
        throw;
    }
    mFinishing = false;
}

void vl_CCaseTableColHeaderView::FitEditedFormula()
{
    qel_STableCell cell;
    auto* editor = dynamic_cast<vl_CFormulaCellEditView*>(GetEditor());
    if (editor == nullptr || !GetEditedCell(cell) || cell.row != vl_CCaseTableColHeaderLayout::kFormulaRow)
        return;
    int32_t width = 0, height = 0;
    editor->GetFormulaView().GetFormulaSize(width, height);
    const double before = GetCellRect(cell).GetHeight();
    // Laid out as the cell draws it: 1 pixel in from the top and bottom, above the grid line.
    mGrowingForEdit = true;
    try {
        mModel.FitFormulaRowTo(height + 3);
    } catch (...) {
        mGrowingForEdit = false;
        throw;
    }
    mGrowingForEdit = false;
    if (GetCellRect(cell).GetHeight() == before)
        return;
    qel_CRect rect;
    mModel.GetColumnHeaderLayout().GetEditRect(cell, rect);
    rect.Intersect(GetLocalBounds());
    if (!rect.IsEmpty())
        editor->SetFrame(MapContentRect(rect));
}

void vl_CCaseTableColHeaderView::ReceiveNotification(qel_CNotification& notification)
{
    qel_CEditView* editor = GetEditor();
    const uint32_t code = notification.GetCode();
    const bool fromEditor = editor != nullptr && notification.GetSender() == static_cast<qel_MNotifier*>(editor);
    if (code == kNotifyEditTextChanged && fromEditor) {
        FitEditedFormula();
        return;
    }
    const bool endsFormulaEdit = fromEditor && (code == kNotifyEditAccepted || code == kNotifyEditCancelled) &&
                                 dynamic_cast<vl_CFormulaCellEditView*>(editor) != nullptr;
    HandleEditNotification(notification);
    // The edit is over: the row fits the formulas the columns have.
    if (endsFormulaEdit)
        mModel.FitFormulaRow();
}

void vl_CCaseTableColHeaderView::HandleEditNotification(qel_CNotification& notification)
{
    qel_CEditView* editor = GetEditor();
    if (notification.GetCode() != kNotifyEditAccepted || editor == nullptr ||
        notification.GetSender() != static_cast<qel_MNotifier*>(editor)) {
        qel_CTableView::ReceiveNotification(notification);
        return;
    }
    qel_STableCell cell;
    GetEditedCell(cell);
    if (cell.row != vl_CCaseTableColHeaderLayout::kFormulaRow) {
        const qel_CString text = editor->GetText();
        // The base takes the editor away (the layout keeps header texts for this view).
        qel_CTableView::ReceiveNotification(notification);
        CommitCellEdit(cell, text);
        return;
    }
    const qel_CString typed = editor->GetText();
    qel_CString text;
    qel_CString message;
    const bool read = vl_MFormulaCellEditor::Get().ReadFormulaText(*editor, text, message);
    qel_CTableView::ReceiveNotification(notification);
    // The formula as the cell showed it, untouched, stays exactly as it is: its shown form
    // need not read back into the same tree.
    if (typed == mModel.GetColumnHeaderLayout().GetShownFormulaText(cell.column))
        return;
    if (!read) {
        // The old formula stays; the next key gives the typed text back to be mended.
        mNameEditFailed = true;
        mRefusedFormula = typed;
        mRefusedCell = cell;
        qel_UAlerts::ShowNoteAlert(message);
        return;
    }
    CommitCellEdit(cell, text);
}

bool vl_CCaseTableColHeaderView::CommitCellEdit(const qel_STableCell& cell, const qel_CString& text)
{
    vl_CCaseTableSharedLayout& shared = mModel.GetSharedLayout();
    vl_CCaseTableColHeaderLayout& layout = mModel.GetColumnHeaderLayout();
    qel_MCommandOwner* target = GetCommandOwner();
    if (target == nullptr || GetTable() == nullptr || !GetTable()->IsValidCell(cell))
        return false;
    switch (cell.row) {
    case vl_CCaseTableColHeaderLayout::kNameRow: {
        if (shared.IsNewAttributeColumn(cell.column)) {
            if (text.empty() || text == qel_CStringListItem(kTableTexts, kNewAttributePlaceholder).GetString())
                return false;
            shared.SetCurrentCell(cell);
            // After Tab the user goes on naming attributes; otherwise typing goes on in
            // the new attribute's first value.
            const bool selectAfter = mLastEditEnd != 1;
            // A table that shows no collection makes one for its first attribute.
            const auto makeCollection = [this, target]() -> vl_CCaseDataNode* {
                auto* tableView = dynamic_cast<vl_CCaseTableView*>(GetSuperView());
                return tableView == nullptr ? nullptr
                                            : vl_UCaseTableAttributes::CreateCollectionForTable(*this, target,
                                                                                                tableView->GetContent());
            };
            if (!vl_UCaseTableAttributes::CreateNamedAttribute(target, shared.GetCaseDataNode(), text, selectAfter,
                                                               vl_CAttributeReference(), makeCollection)) {
                mNameEditFailed = true;
                return false;
            }
            // The first attribute changes every part of the table.
            if (shared.GetVisibleCount() == 1 && GetRootView() != nullptr)
                GetRootView()->Invalidate();
            return true;
        }
        vl_CAttributeReference reference;
        shared.GetAttributeReference(cell.column, reference);
        if (!vl_UCaseTableAttributes::RenameAttribute(target, shared.GetCaseDataNode(), reference, text)) {
            qel_CString current;
            if (reference.IsBound())
                shared.GetCaseDataNode()->GetAttributeName(reference, current);
            // Typing the name it has already is no failure.
            mNameEditFailed = current != text;
            return false;
        }
        return true;
    }
    case vl_CCaseTableColHeaderLayout::kUnitsRow:
        return layout.CommitHeaderText(target, cell, text.c_str());
    case vl_CCaseTableColHeaderLayout::kFormulaRow:
        return IsFormulaCellEditable(cell) && layout.CommitFormula(target, cell.column, text.c_str());
    default:
        return false;
    }
}

bool vl_CCaseTableColHeaderView::ClickCell(const qel_CMouseEvent& event, const qel_CPoint& point,
                                           const qel_STableCell& cell)
{
    // A click starts afresh: only the key that follows a refused formula gives it back.
    mRefusedFormula.clear();
    vl_CCaseTableSharedLayout& shared = mModel.GetSharedLayout();
    vl_CCaseTableColHeaderLayout& layout = mModel.GetColumnHeaderLayout();
    qel_CTable& table = mModel.GetColumnHeaderTable();
    if (cell.row == vl_CCaseTableColHeaderLayout::kNameRow) {
        const int32_t edge = layout.ColumnBoundaryAt(point);
        if (edge != kTableNone && edge >= 0 && edge < shared.GetVisibleCount()) {
            shared.ClearSelection();
            vl_CColumnWidthTracker tracker(*this, table, edge);
            double fitted = 0;
            if (!tracker.Track(event) && event.GetClickCount() == 2 && mModel.GetFittedColumnWidth(edge, fitted)) {
                auto* command =
                    new vl_CChangeCellSizesCmd(GetCommandOwner(), table, vl_CChangeCellSizesCmd::kColumnWidths);
                command->AddSize(edge, fitted);
                command->Do(true);
            }
            return true;
        }
    }
    if (cell.row == vl_CCaseTableColHeaderLayout::kFormulaRow &&
        layout.RowBoundaryAt(point) == vl_CCaseTableColHeaderLayout::kFormulaRow) {
        shared.ClearSelection();
        // The drag changes the row's own height: it starts from that height, not from one
        // fitted to a taller formula, so that undoing it gives the own height back.
        mModel.UnfitFormulaRow();
        vl_CRowHeightTracker tracker(*this, table, vl_CCaseTableColHeaderLayout::kFormulaRow);
        try {
            tracker.Track(event);
        } catch (...) {
            mModel.FitFormulaRow();
            throw;
        }
        mModel.FitFormulaRow();
        return true;
    }
    const uint16_t clicks = event.GetClickCount();
    // A double click that asked for the formula editor leaves the cell to it.
    if (layout.AttributeCellClicked(cell, event.IsShiftKeyDown() || event.IsCommandKeyDown(), clicks))
        return true;
    // The name of a selected attribute drags the selection when the mouse moves.
    if (cell.row == vl_CCaseTableColHeaderLayout::kNameRow && clicks == 1 && !shared.IsNewAttributeColumn(cell.column) &&
        shared.IsAttributeSelected(cell.column) && qel_MDraggableView::TrackDrag(*this, event))
        return true;
    if (ShouldEditOnClick(cell, clicks))
        BeginEditing(cell);
    return true;
}

// ---- dragging attributes

qel_MCommandOwner* vl_CCaseTableColHeaderView::GetCommandOwner() const { return qel_CTableView::GetCommandOwner(); }

std::vector<vl_CAttributeReference> vl_CCaseTableColHeaderView::GetSelectedAttributes() const
{
    const vl_CCaseTableSharedLayout& shared = mModel.GetSharedLayout();
    std::vector<vl_CAttributeReference> selected;
    for (int32_t column = 0; column < shared.GetVisibleCount(); ++column) {
        if (!shared.IsAttributeSelected(column))
            continue;
        vl_CAttributeReference reference;
        shared.GetAttributeReference(column, reference);
        if (reference.IsBound())
            selected.push_back(reference);
    }
    return selected;
}

void vl_CCaseTableColHeaderView::GetOfferedFormats(std::vector<qel_FourCC>& codes)
{
    codes.push_back(kAttributesFormat);
    codes.push_back(kTextFormat);
}

bool vl_CCaseTableColHeaderView::CanDrag(const qel_CMouseEvent&) { return !GetSelectedAttributes().empty(); }

void vl_CCaseTableColHeaderView::GetDragSourceRecord(const qel_CMouseEvent& event, qel_SDragSourceRecord& record)
{
    qel_MDraggableView::GetDragSourceRecord(event, record);
    for (qel_CView* view = GetSuperView(); view != nullptr; view = view->GetSuperView()) {
        auto* frame = dynamic_cast<bdl_CComponentFrame*>(view);
        if (frame == nullptr)
            continue;
        if (const bdl_CComponent* component = frame->GetComponent(); component != nullptr && component->GetOwner() != nullptr)
            record.component = component->GetOwner()->GetOwnerID();
        break;
    }
}

void vl_CCaseTableColHeaderView::DragWillStart(qel_CDragReference& drag)
{
    mDragIsInternal = true;
    qel_MDraggableView::DragWillStart(drag);
    // The attribute-drag cursor while the drag runs, the table's cell cursor after it.
    SetCursorIfThere(qel_USystemCursors::GetAppCursor129);
}

void vl_CCaseTableColHeaderView::DragEnded(qel_CDragReference& drag, bool result)
{
    mDragIsInternal = false;
    qel_MDraggableView::DragEnded(drag, result);
    SetCursorIfThere(qel_USystemCursors::GetAppCursor128);
}

void vl_CCaseTableColHeaderView::WriteFormat(qel_CWriteStream& stream, qel_FourCC code)
{
    const std::vector<vl_CAttributeReference> attributes = GetSelectedAttributes();
    if (code == kTextFormat) {
        qel_CString text;
        for (const vl_CAttributeReference& attribute : attributes) {
            qel_CString name;
            mModel.GetCaseDataNode()->GetAttributeName(attribute, name);
            text += (text.empty() ? "" : ",") + name;
        }
        text.WriteRawText(stream);
        return;
    }
    if (code != kAttributesFormat)
        return;
    // The table's source names where the attributes come from, as a graph's axis asks.
    auto* tableView = dynamic_cast<vl_CCaseTableView*>(GetSuperView());
    const bdl_CComponentReference source =
        tableView != nullptr ? tableView->GetContent().GetSourceComponent() : bdl_CComponentReference();
    stream.WriteInt32(static_cast<int32_t>(attributes.size()));
    for (const vl_CAttributeReference& attribute : attributes) {
        source.Write(stream);
        attribute.Write(stream);
    }
}

// ---- dropping them back

void vl_CCaseTableColHeaderView::GetAcceptableFormats(std::vector<qel_FourCC>& codes)
{
    codes.push_back(kAttributesFormat);
}

namespace {

struct SDraggedAttribute {
    bdl_CComponentReference source;
    vl_CAttributeReference attribute;
};

// The 'DCar' entries: a count, then each attribute's component and reference.
std::vector<SDraggedAttribute> ReadDraggedAttributes(qel_CReadStream& stream)
{
    const int32_t count = stream.ReadInt32();
    if (count < 0 || (stream.KnowsBytesLeft() && count > stream.GetBytesLeft() / kSmallestDraggedAttribute))
        throw qel_XFormatError("dragged attributes: count " + std::to_string(count) +
                               " is negative or exceeds the bytes left");
    std::vector<SDraggedAttribute> dragged(static_cast<size_t>(count));
    for (SDraggedAttribute& entry : dragged) {
        entry.source.Read(stream);
        entry.attribute.Read(stream);
    }
    return dragged;
}

} // namespace

void vl_CCaseTableColHeaderView::SetCursorIfThere(const qel_CCursor& (*cursor)())
{
    try {
        cursor().Set();
    } catch (const qel_XPlatformError&) {
        // A program without the cursor resource (or without cursor services) keeps the
        // cursor it shows; the drag itself does not depend on it.
    }
}

bool vl_CCaseTableColHeaderView::CanAcceptDrag(qel_CDragClient& drag)
{
    mRelating = false;
    if (mModel.GetSharedLayout().IsLocked())
        return false;
    if (mDragIsInternal || IsDragFromSameView(drag))
        return true;
    const qel_CInterchangeFormatData* holder = drag.GetFormatData(kAttributesFormat, 0);
    if (holder == nullptr)
        return false;
    std::vector<SDraggedAttribute> dragged;
    try {
        qel_CInterchangeReadStream stream(*holder);
        dragged = ReadDraggedAttributes(stream);
    } catch (const qel_XFormatError&) {
        // Bytes that do not read as attributes are simply not something to drop here.
        return false;
    } catch (const qel_XUnderflowError&) {
        return false;
    }
    mRelating = !dragged.empty() && vl_URelateCollections::CanRelateDrop(*this, static_cast<int32_t>(dragged.size()),
                                                                         dragged.front().source);
    return mRelating;
}

bool vl_CCaseTableColHeaderView::FeedbackFollowsMouse(const qel_CPoint& point)
{
    // Only a change of boundary (of column, when relating) moves the feedback.
    const int32_t boundary =
        mRelating ? RelateColumnAt(CanvasToLocal(point).x) : NearestBoundary(CanvasToLocal(point).x);
    const bool moved = boundary != mFeedbackBoundary;
    mFeedbackBoundary = boundary;
    return moved;
}

int32_t vl_CCaseTableColHeaderView::NearestBoundary(double x) const
{
    const qel_CTableGeometry* geometry = GetTable() != nullptr ? GetTable()->GetGeometry() : nullptr;
    const int32_t visible = mModel.GetSharedLayout().GetVisibleCount();
    if (geometry == nullptr || x < 0 || visible == 0)
        return 0;
    double left = 0, right = 0;
    geometry->GetColumnExtent(visible - 1, left, right);
    if (x >= right)
        return visible;
    const int32_t column = geometry->ColumnAt(x);
    geometry->GetColumnExtent(column, left, right);
    return x - left <= right - x ? column : column + 1;
}

int32_t vl_CCaseTableColHeaderView::RelateColumnAt(double x) const
{
    const qel_CTableGeometry* geometry = GetTable() != nullptr ? GetTable()->GetGeometry() : nullptr;
    if (geometry == nullptr || x < 0)
        return -1;
    const int32_t column = geometry->ColumnAt(x);
    return column >= 0 && column < mModel.GetSharedLayout().GetVisibleCount() ? column : -1;
}

qel_CRect vl_CCaseTableColHeaderView::GetFeedbackRect() const
{
    const std::optional<qel_CPoint>& point = GetFeedbackPoint();
    const qel_CTableGeometry* geometry = GetTable() != nullptr ? GetTable()->GetGeometry() : nullptr;
    if (!point || geometry == nullptr)
        return qel_CRect();
    if (mRelating) {
        // The name cell of the column the attribute would join, pulled in by a point.
        const int32_t column = RelateColumnAt(CanvasToLocal(*point).x);
        if (column < 0)
            return qel_CRect();
        qel_CRect cell = geometry->GetCellRect(qel_STableCell(column, vl_CCaseTableColHeaderLayout::kNameRow));
        cell.right -= 1;
        cell.bottom -= 1;
        return cell;
    }
    const int32_t boundary = NearestBoundary(CanvasToLocal(*point).x);
    double start = 0, end = 0;
    // The boundary is the left edge of its column, or the right edge of the last one.
    const bool atEnd = boundary >= mModel.GetSharedLayout().GetVisibleCount() && boundary > 0;
    geometry->GetColumnExtent(atEnd ? boundary - 1 : boundary, start, end);
    // A bar 5 wide, one point left of the boundary, over the header's height.
    const double x = (atEnd ? end : start) - 1;
    return qel_CRect(x - 2, 0, x + 3, geometry->GetTotalHeight());
}

qel_CCommand* vl_CCaseTableColHeaderView::MakeDropCommand(qel_CReadStream& stream, qel_FourCC code)
{
    vl_CCaseDataNode* node = mModel.GetCaseDataNode();
    if (code != kAttributesFormat || node == nullptr)
        return nullptr;
    const std::vector<SDraggedAttribute> entries = ReadDraggedAttributes(stream);
    const std::optional<qel_CPoint>& point = GetDropPoint();
    if (mRelating) {
        const int32_t column = point ? RelateColumnAt(CanvasToLocal(*point).x) : -1;
        if (column < 0 || entries.empty())
            return nullptr;
        vl_CAttributeReference targetKey;
        mModel.GetSharedLayout().GetAttributeReference(column, targetKey);
        return vl_URelateCollections::MakeRelateCommand(*this, targetKey, static_cast<int32_t>(entries.size()),
                                                        entries.front().source, entries.front().attribute);
    }
    std::vector<vl_CAttributeReference> dragged;
    for (const SDraggedAttribute& entry : entries)
        dragged.push_back(entry.attribute);
    const int32_t boundary = NearestBoundary(point ? CanvasToLocal(*point).x : 0);
    vl_CAttributeReference before;
    mModel.GetSharedLayout().GetAttributeReference(boundary, before);
    auto command = std::make_unique<vl_CMoveAttributeCommand>(GetCommandOwner(), *node);
    for (vl_CAttributeReference& attribute : dragged)
        if (node->BindByName(attribute, false) && !attribute.IsEligibleAttribute())
            command->AddMove(attribute, before);
    return command.release();
}

// ---- CColHeaderKeyHandler

CColHeaderKeyHandler::CColHeaderKeyHandler(vl_CCaseTableColHeaderView* view)
    : qel_CTableKeyHandler(view, kHeaderKeys), mView(view)
{
}

void CColHeaderKeyHandler::BeforeMove()
{
    mView->ClearNameEditFailed();
}

qel_STableRange CColHeaderKeyHandler::GetNavigationRange(const qel_CVirtualKeyEvent& event,
                                                         const qel_STableCell& cell) const
{
    if (mView->DidNameEditFail())
        return qel_STableRange(cell, cell);
    if (event.GetKeyCode() == kKeyReturn || event.GetKeyCode() == kKeyEnter)
        return qel_STableRange();
    const qel_CTable* table = mView->GetTable();
    if (table == nullptr || !table->IsValidRow(cell.row))
        return qel_STableRange();
    return qel_STableRange(0, cell.row, table->GetColumnCount() - 1, cell.row);
}
