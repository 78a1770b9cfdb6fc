/*
 * Keeps an outline as one flat list in which each parent is directly followed by its subtree, with
 * a depth per item instead of links. Items are numbered from 1; 0 stands for no item or the top
 * level. Drawing, hit tests and keys work on a cached list of the rows that show, which
 * RowsChanged rebuilds when items or expansion change. An insertion shifts the numbers of the
 * items after it, so a number is not a lasting handle.
 */
#include "qel_CTreeListView.h"

#include "qel_CCanvas.h"
#include "qel_CDrawingStateSaver.h"
#include "qel_CGraphicsContext.h"
#include "qel_CPen.h"
#include "qel_CStdColors.h"
#include "qel_CSystemEvent.h"
#include "qel_CTextAlignment.h"
#include "qel_CViewContext.h"
#include "qel_MLocaleService.h"
#include "qel_StandardColors.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

qel_CPenColors Pen(const qel_CColor& foreground)
{
    qel_CPenColors colours = PlainPenColors;
    colours.foreground = foreground;
    return colours;
}

// The grey of a selection in a list that is not active.
constexpr qel_CColor kInactiveSelection = qel_CColor::From8Bit(212, 212, 212);
// The triangles' grey.
constexpr qel_CColor kTriangleColour = qel_CColor::From8Bit(96, 96, 96);

} // namespace

qel_CTreeListView::qel_CTreeListView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                     const qel_CTextStyle& style)
    : qel_CView(superView, frame, viewId), mStyle(style)
{
    // A row holds the font's line with a little air; measured once, the style being fixed.
    const double textHeight = qel_CGraphicsContext::MeasureStringOffscreen("Mg", mStyle).y;
    // A measured height of 13.2 gives 18 units; one of 11 gives 15, raised to the minimum of 16.
    mRowHeight = std::max(16.0, std::ceil(textHeight) + 4.0);
    SetPreferredSize(qel_CPoint(0, 0));
}

qel_CTreeListView::~qel_CTreeListView() = default;

int32_t qel_CTreeListView::CountItems() const
{
    return static_cast<int32_t>(mItems.size());
}

// Finds the first item after the whole subtree by walking on while the depth is greater. With
// depths 0, 1, 2, 1, 0, the subtree of item 2 ends at 4 and that of item 1 at 5. At the end of the
// list the answer is one past the last item.
int32_t qel_CTreeListView::SubtreeEnd(int32_t item) const
{
    const int32_t depth = At(item).depth;
    int32_t next = item + 1;
    while (next <= CountItems() && At(next).depth > depth)
        ++next;
    return next;
}

int32_t qel_CTreeListView::InsertItem(const qel_CString& text, int32_t parent, bool sorted)
{
    if (parent != 0 && !IsItem(parent))
        return 0;
    const int32_t depth = parent == 0 ? 0 : At(parent).depth + 1;
    const int32_t first = parent + 1;
    const int32_t end = parent == 0 ? CountItems() + 1 : SubtreeEnd(parent);
    int32_t place = end;
    if (sorted) {
        const qel_MLocaleService& locale = qel_MLocaleService::Get();
        // Steps from sibling to sibling over their subtrees and stops at the first that sorts
        // after the text, so an equal text goes behind those already there. With Apple as 1, its
        // child as 2 and Pear as 3, Lime gets place 3.
        for (int32_t sibling = first; sibling < end; sibling = SubtreeEnd(sibling)) {
            if (locale.Compare(At(sibling).text.c_str(), text.c_str(), true) > 0) {
                place = sibling;
                break;
            }
        }
    }
    SItem item;
    item.text = text;
    item.depth = depth;
    mItems.insert(mItems.begin() + (place - 1), std::move(item));
    // The parent stands before the insertion place, so its number still holds. Its expanded flag
    // is left alone: under a collapsed parent the new item has no row yet.
    if (parent != 0)
        At(parent).expandable = true;
    RowsChanged();
    return place;
}

void qel_CTreeListView::RemoveAllItems()
{
    mItems.clear();
    RowsChanged();
}

bool qel_CTreeListView::IsExpandable(int32_t item) const
{
    return IsItem(item) && At(item).expandable;
}

bool qel_CTreeListView::IsExpanded(int32_t item) const
{
    return IsItem(item) && At(item).expanded;
}

qel_CString qel_CTreeListView::GetItemText(int32_t item) const
{
    return IsItem(item) ? At(item).text : qel_CString();
}

void qel_CTreeListView::ExpandItem(int32_t item)
{
    if (!IsExpandable(item) || At(item).expanded)
        return;
    At(item).expanded = true;
    RowsChanged();
    Notify(qel_NTreeView::kNotifyExpanded);
}

void qel_CTreeListView::CollapseItem(int32_t item)
{
    if (!IsExpandable(item) || !At(item).expanded)
        return;
    At(item).expanded = false;
    // A selection that would vanish with the rows moves up to the collapsed item, so the
    // keys go on from a row that shows.
    bool hidSelection = false;
    for (int32_t inner = item + 1; inner < SubtreeEnd(item); ++inner) {
        if (At(inner).selected) {
            At(inner).selected = false;
            hidSelection = true;
        }
    }
    if (hidSelection)
        At(item).selected = true;
    RowsChanged();
    Notify(qel_NTreeView::kNotifyCollapsed);
    if (hidSelection)
        Notify(qel_NTreeView::kNotifySelectionChanged);
}

// Unlike CollapseItem, this sends no notifications and leaves the selection where it is, so a
// selected item may have no row afterwards.
void qel_CTreeListView::CollapseAll()
{
    for (SItem& item : mItems)
        item.expanded = false;
    RowsChanged();
}

// Packs the rounded vertical scroll position into four bytes, highest first: 300 becomes 0, 0, 1,
// 44. Without a scroller the position is 0.
std::vector<unsigned char> qel_CTreeListView::SavePlace() const
{
    const qel_CScroller* scroller = GetScroller();
    const double position = scroller != nullptr ? scroller->GetPosition(kScrollVertical) : 0.0;
    const auto value = static_cast<uint32_t>(static_cast<int32_t>(std::lround(position)));
    return {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
            static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
}

void qel_CTreeListView::RestorePlace(const std::vector<unsigned char>& place)
{
    qel_CScroller* scroller = GetScroller();
    if (place.size() != 4 || scroller == nullptr)
        return;
    const uint32_t value = (uint32_t(place[0]) << 24) | (uint32_t(place[1]) << 16) | (uint32_t(place[2]) << 8) |
                           uint32_t(place[3]);
    // The cast back to a signed number brings back a negative position; the horizontal position
    // stays as it is.
    scroller->ScrollTo(qel_CPoint(scroller->GetPosition(kScrollHorizontal), static_cast<int32_t>(value)));
}

// The nearest earlier item of smaller depth is the parent, because a parent precedes its subtree.
// With depths 0, 1, 2, 1, the search from item 4 passes 3 and 2 and stops at 1. A top-level item
// gives 0.
int32_t qel_CTreeListView::GetParentItem(int32_t item) const
{
    if (!IsItem(item))
        return 0;
    const int32_t depth = At(item).depth;
    for (int32_t before = item - 1; before >= 1; --before)
        if (At(before).depth < depth)
            return before;
    return 0;
}

bool qel_CTreeListView::HasChildren(int32_t item) const
{
    return IsItem(item) && item < CountItems() && At(item + 1).depth > At(item).depth;
}

int32_t qel_CTreeListView::GetSelectedItem() const
{
    for (int32_t item = 1; item <= CountItems(); ++item)
        if (At(item).selected)
            return item;
    return 0;
}

bool qel_CTreeListView::IsSelected(int32_t item) const
{
    return IsItem(item) && At(item).selected;
}

// A number that is no item, such as 0, matches nothing and so clears the selection. When no flag
// changes there is neither a repaint nor a notification.
void qel_CTreeListView::SelectItem(int32_t item)
{
    bool changed = false;
    for (int32_t i = 1; i <= CountItems(); ++i) {
        const bool selected = i == item;
        if (At(i).selected != selected) {
            At(i).selected = selected;
            changed = true;
        }
    }
    if (!changed)
        return;
    Invalidate();
    Notify(qel_NTreeView::kNotifySelectionChanged);
}

// Can select several items, also inside collapsed parents; GetSelectedItem then gives the first of
// them.
void qel_CTreeListView::SelectItemsWithText(const qel_CString& text)
{
    bool changed = false;
    for (SItem& item : mItems) {
        const bool selected = item.text == text;
        if (item.selected != selected) {
            item.selected = selected;
            changed = true;
        }
    }
    if (!changed)
        return;
    Invalidate();
    Notify(qel_NTreeView::kNotifySelectionChanged);
}

qel_NTreeView::MUserObject* qel_CTreeListView::GetUserObject(int32_t item) const
{
    return IsItem(item) ? At(item).object : nullptr;
}

void qel_CTreeListView::SetUserObject(int32_t item, qel_NTreeView::MUserObject* object)
{
    if (IsItem(item))
        At(item).object = object;
}

// Lists the showing items in rising order, which the binary searches in GetRowRect and the key
// handler rely on. If item 1 is collapsed over 2 and 3, and 4 follows, the rows are 1 and 4. The
// reference is to the cache itself, so its contents change when the rows are next rebuilt.
const std::vector<int32_t>& qel_CTreeListView::GetRows() const
{
    if (!mRowsValid) {
        mRows.clear();
        for (int32_t item = 1; item <= CountItems();) {
            mRows.push_back(item);
            item = At(item).expandable && !At(item).expanded ? SubtreeEnd(item) : item + 1;
        }
        mRowsValid = true;
    }
    return mRows;
}

// Must follow every change to the items or to an expanded flag. The cache is marked stale first,
// because the height is computed from GetRows right after.
void qel_CTreeListView::RowsChanged()
{
    mRowsValid = false;
    SetPreferredSize(qel_CPoint(0, static_cast<double>(GetRows().size()) * mRowHeight));
    Invalidate();
}

// Empty for an item that does not exist or is hidden under a collapsed parent. At a row height of
// 18 the fourth row starts at 54.
qel_CRect qel_CTreeListView::GetRowRect(int32_t item) const
{
    const std::vector<int32_t>& rows = GetRows();
    const auto it = std::lower_bound(rows.begin(), rows.end(), item);
    if (it == rows.end() || *it != item)
        return qel_CRect();
    const double top = static_cast<double>(it - rows.begin()) * mRowHeight;
    const qel_CRect bounds = GetLocalBounds();
    return qel_CRect(bounds.left, top, bounds.right, top + mRowHeight);
}

qel_CRect qel_CTreeListView::GetTriangleRect(int32_t item) const
{
    const qel_CRect row = GetRowRect(item);
    if (row.IsEmpty())
        return row;
    // DrawRow computes the same left edge; the two must agree, or clicks miss the drawn triangle.
    const double left = row.left + 2.0 + At(item).depth * kIndent;
    return qel_CRect(left, row.top, left + kIndent, row.bottom);
}

int32_t qel_CTreeListView::FindItemAt(const qel_CPoint& point) const
{
    const qel_CRect bounds = GetLocalBounds();
    // A negative y has to be turned away before the cast: at 18 per row, -5 would be cut to row 0.
    if (point.y < 0 || point.x < bounds.left || point.x >= bounds.right)
        return 0;
    const auto row = static_cast<size_t>(point.y / mRowHeight);
    const std::vector<int32_t>& rows = GetRows();
    return row < rows.size() ? rows[row] : 0;
}

void qel_CTreeListView::ScrollToItem(int32_t item)
{
    const qel_CRect row = GetRowRect(item);
    if (GetScroller() != nullptr && !row.IsEmpty())
        GetScroller()->ScrollToShow(row, this);
}

bool qel_CTreeListView::CanBeTarget() const
{
    return IsVisibleInHierarchy();
}

void qel_CTreeListView::OnBecameTarget(bool notify)
{
    qel_CView::OnBecameTarget(notify);
    Invalidate();
    Notify(qel_NTreeView::kNotifyGotFocus);
}

void qel_CTreeListView::OnResignedTarget()
{
    qel_CView::OnResignedTarget();
    Invalidate();
}

bool qel_CTreeListView::HandleMouseDown(const qel_CMouseEvent& event)
{
    const qel_CPoint point = CanvasToLocal(event.GetLocalWhere());
    const int32_t item = FindItemAt(point);
    if (item == 0)
        return true;
    if (IsExpandable(item) && GetTriangleRect(item).Contains(point)) {
        if (IsExpanded(item))
            CollapseItem(item);
        else
            ExpandItem(item);
        return true;
    }
    // Selected before the click is announced, so a listener finds this item through
    // GetSelectedItem.
    SelectItem(item);
    Notify(event.GetClickCount() > 1 ? qel_NTreeView::kNotifyDoubleClicked : qel_NTreeView::kNotifyClicked);
    return true;
}

void qel_CTreeListView::MoveSelectionTo(int32_t item)
{
    // SelectItem would clear the selection for 0. Here it stays, as when Left is pressed on a
    // top-level item.
    if (item == 0)
        return;
    SelectItem(item);
    ScrollToItem(item);
}

bool qel_CTreeListView::HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event)
{
    if (!IsTarget())
        return false;
    const std::vector<int32_t>& rows = GetRows();
    const int32_t count = static_cast<int32_t>(rows.size());
    const int32_t selected = GetSelectedItem();
    // Stays -1 when nothing is selected or the selected item has no row; a search for 0 finds
    // nothing, since item numbers begin at 1.
    int32_t row = -1;
    if (const auto it = std::lower_bound(rows.begin(), rows.end(), selected); it != rows.end() && *it == selected)
        row = static_cast<int32_t>(it - rows.begin());
    // Stops at either end, so Up on the first row stays there. The empty list is handled apart,
    // because clamp needs an upper bound not below the lower one; MoveSelectionTo then ignores the
    // 0.
    const auto rowItem = [&](int32_t r) { return count == 0 ? 0 : rows[static_cast<size_t>(std::clamp(r, 0, count - 1))]; };
    // One row less than the view's height holds: 180 units at 18 per row give 9. The minimum of 1
    // keeps the page keys moving in a very low view.
    const int32_t page = std::max(1, static_cast<int32_t>(GetSize().y / mRowHeight) - 1);
    switch (event.GetKeyCode()) {
    case kKeyUpArrow:
        MoveSelectionTo(row < 0 ? rowItem(count - 1) : rowItem(row - 1));
        return true;
    case kKeyDownArrow:
        MoveSelectionTo(row < 0 ? rowItem(0) : rowItem(row + 1));
        return true;
    case kKeyHome:
        MoveSelectionTo(rowItem(0));
        return true;
    case kKeyEnd:
        MoveSelectionTo(rowItem(count - 1));
        return true;
    case kKeyPageUp:
        MoveSelectionTo(rowItem(row < 0 ? 0 : row - page));
        return true;
    case kKeyPageDown:
        MoveSelectionTo(rowItem(row < 0 ? count - 1 : row + page));
        return true;
    case kKeyLeftArrow:
        if (row < 0)
            return true;
        if (IsExpanded(selected))
            CollapseItem(selected);
        else
            MoveSelectionTo(GetParentItem(selected));
        return true;
    case kKeyRightArrow:
        if (row < 0)
            return true;
        // The first press expands; the next goes to the first child, which directly follows its
        // parent in the list.
        if (IsExpandable(selected) && !IsExpanded(selected))
            ExpandItem(selected);
        else if (HasChildren(selected))
            MoveSelectionTo(selected + 1);
        return true;
    default:
        return false;
    }
}

void qel_CTreeListView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CRect clip = context.GetClipRect();
    context.DrawRect(clip, kDrawFill, Pen(WhiteColor));
    const std::vector<int32_t>& rows = GetRows();
    if (rows.empty())
        return;
    // Starts at the row under the clip's top edge: a clip from 40 to 100 at 18 per row draws rows
    // 2 to 5, counted from 0.
    const auto first = static_cast<size_t>(std::max(0.0, std::floor(clip.top / mRowHeight)));
    const qel_CRect bounds = GetLocalBounds();
    for (size_t r = first; r < rows.size(); ++r) {
        const double top = static_cast<double>(r) * mRowHeight;
        if (top >= clip.bottom)
            break;
        DrawRow(context, rows[r], qel_CRect(bounds.left, top, bounds.right, top + mRowHeight));
    }
}

void qel_CTreeListView::DrawRow(qel_CGraphicsContext& context, int32_t item, const qel_CRect& row)
{
    const SItem& entry = At(item);
    if (entry.selected && !context.IsPrinting()) {
        const qel_CColor fill = IsActive() ? GetColorScheme().GetHiliteColor() : kInactiveSelection;
        context.DrawRect(row, kDrawFill, Pen(fill));
    }
    const double left = row.left + 2.0 + entry.depth * kIndent;
    if (entry.expandable) {
        // A right-pointing triangle when collapsed, a downward one when expanded, 8 units
        // across, centred in its square.
        const double cx = left + kIndent / 2.0;
        const double cy = std::floor((row.top + row.bottom) / 2.0);
        std::array<qel_CPoint, 3> points;
        if (entry.expanded)
            points = {qel_CPoint(cx - 4, cy - 2), qel_CPoint(cx + 4, cy - 2), qel_CPoint(cx, cy + 2)};
        else
            points = {qel_CPoint(cx - 2, cy - 4), qel_CPoint(cx + 2, cy), qel_CPoint(cx - 2, cy + 4)};
        context.DrawPolygon(points, kDrawFill, Pen(kTriangleColour));
    }
    // The triangle's width is left free even without a triangle, so texts of equal depth line up.
    const qel_CPoint anchor(left + kIndent + 2.0, (row.top + row.bottom) / 2.0);
    context.DrawString(entry.text.c_str(), anchor, mStyle, qel_CTextAlignment(kAlignLeft, kAlignMiddle), 1,
                       Pen(BlackColor));
}

// The selection's fill depends on IsActive, so both gaining and losing activation need a repaint.
void qel_CTreeListView::OnActivate()
{
    qel_CView::OnActivate();
    Invalidate();
}

void qel_CTreeListView::OnDeactivate()
{
    qel_CView::OnDeactivate();
    Invalidate();
}
