// qel_CTreeListView: the hierarchical list the tree view shows: items with texts under
// parent items, expanded and collapsed, one selection, drawn row by row and scrolled.
#pragma once

#include "qel_CScroller.h"
#include "qel_CString.h"
#include "qel_CTextStyle.h"
#include "qel_CTreeViewApproxState.h"
#include "qel_CView.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <vector>

class qel_CGraphicsContext;

namespace qel_NTreeView {

// Objects attached to items. The tree view owns the objects it adopted and deletes them;
// clients downcast to their own classes.
class MUserObject {
public:
    virtual ~MUserObject() = default;
};

// What the list and the tree view broadcast.
inline constexpr qel_FourCC kNotifyClicked = qel_FourChar("CNcl");
inline constexpr qel_FourCC kNotifyDoubleClicked = qel_FourChar("CNdc");
inline constexpr qel_FourCC kNotifyGotFocus = qel_FourChar("CNgf");
inline constexpr qel_FourCC kNotifySelectionChanged = qel_FourChar("TVsd");
inline constexpr qel_FourCC kNotifyExpanded = qel_FourChar("TVid");
inline constexpr qel_FourCC kNotifyCollapsed = qel_FourChar("TVcl");

} // namespace qel_NTreeView

// Items are numbered from 1 in the order of the whole tree laid open (each item before its
// children, children in their order), whether or not their parents are expanded; 0 means
// none or the top level. A number stays with its item until an item is inserted before it.
// Rows are the items whose ancestors are all expanded, one row height each from the top of
// the local bounds; the view's preferred size is their total height, so a scroller view
// around it scrolls them.
//
// A click on an expandable item's triangle expands or collapses it ('TVid', 'TVcl'); a click
// elsewhere on a row selects the item ('TVsd' when the selection changed) and announces
// 'CNcl', or 'CNdc' for a second click. Taking the keyboard target announces 'CNgf'. Keys
// while it is the target: Up and Down move the selection a row, Left collapses the selected
// item or selects its parent, Right expands it or selects its first child, Home, End, Page
// Up and Page Down move to the first, the last or a page of rows; the selection is scrolled
// into view. Collapsing an item whose descendant is selected moves the selection to it.
//
// User object slots hold borrowed pointers (the tree view owns what it adopted). Owned by
// its super view. Main thread only.
class qel_CTreeListView : public qel_CView,
                          public qel_MNotifier,
                          public qel_MScrollable,
                          public qel_NTreeView::MApproxStateList {
public:
    // Width of one level of indentation and of the triangle's column.
    static constexpr double kIndent = 16.0;

    qel_CTreeListView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                      const qel_CTextStyle& style);
    ~qel_CTreeListView() override;

    // Inserts a text item under the parent (0: at the top level) and answers its number.
    // Sorted, it goes before the first sibling whose text orders after it in the user's
    // collation (case ignored); otherwise after the parent's last descendant. The parent
    // becomes expandable (it stays collapsed). A parent that is no item inserts nothing and
    // answers 0.
    int32_t InsertItem(const qel_CString& text, int32_t parent, bool sorted);
    // Removes every item; the selection is cleared without a notification.
    void RemoveAllItems();

    int32_t CountItems() const override;
    bool IsExpandable(int32_t item) const override;
    bool IsExpanded(int32_t item) const override;
    // Empty for an item that does not exist.
    qel_CString GetItemText(int32_t item) const override;
    // Expands an expandable item and announces 'TVid'; nothing for other items or when it is
    // expanded already. Collapsing announces 'TVcl'.
    void ExpandItem(int32_t item) override;
    void CollapseItem(int32_t item);
    // Collapses every expanded item, announcing nothing.
    void CollapseAll() override;
    // The scroll position as four big-endian bytes of whole units.
    std::vector<unsigned char> SavePlace() const override;
    // Scrolls back to a saved position (kept within the rows); a place of another length is
    // ignored.
    void RestorePlace(const std::vector<unsigned char>& place) override;

    // The parent's number, 0 for top-level items and items that do not exist.
    int32_t GetParentItem(int32_t item) const;
    // Whether the item has children; false for no item.
    bool HasChildren(int32_t item) const;
    // The first selected item, or 0.
    int32_t GetSelectedItem() const;
    bool IsSelected(int32_t item) const;
    // Selects only the item (0 clears the selection), announcing 'TVsd' when that changed.
    void SelectItem(int32_t item);
    // Selects exactly the items whose text equals the text ('TVsd' when that changed).
    void SelectItemsWithText(const qel_CString& text);

    // The borrowed object of an item, or none.
    qel_NTreeView::MUserObject* GetUserObject(int32_t item) const;
    // Nothing for an item that does not exist.
    void SetUserObject(int32_t item, qel_NTreeView::MUserObject* object);

    double GetRowHeight() const { return mRowHeight; }
    // The items shown as rows, top to bottom.
    const std::vector<int32_t>& GetRows() const;
    // The item's row rectangle in local coordinates; empty when it is not shown.
    qel_CRect GetRowRect(int32_t item) const;
    // The triangle's square of an item's row (whether or not it is expandable).
    qel_CRect GetTriangleRect(int32_t item) const;
    // The item of the row at a local point, or 0.
    int32_t FindItemAt(const qel_CPoint& point) const;
    // Scrolls so that the item's row shows; nothing without a scroller or for a hidden item.
    void ScrollToItem(int32_t item);

    bool CanBeTarget() const override;
    void OnBecameTarget(bool notify) override;
    void OnResignedTarget() override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    bool HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event) override;
    void Draw(qel_CCanvas& canvas) override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    struct SItem {
        qel_CString text;
        int32_t depth = 0;
        bool expandable = false;
        bool expanded = false;
        bool selected = false;
        qel_NTreeView::MUserObject* object = nullptr;
    };

    bool IsItem(int32_t item) const { return item >= 1 && item <= CountItems(); }
    SItem& At(int32_t item) { return mItems[static_cast<size_t>(item - 1)]; }
    const SItem& At(int32_t item) const { return mItems[static_cast<size_t>(item - 1)]; }
    // The number after the item's last descendant.
    int32_t SubtreeEnd(int32_t item) const;
    void RowsChanged();
    // Selects the item and brings it into view, as keys do.
    void MoveSelectionTo(int32_t item);
    void DrawRow(qel_CGraphicsContext& context, int32_t item, const qel_CRect& row);

    std::vector<SItem> mItems;
    qel_CTextStyle mStyle;
    double mRowHeight;
    mutable std::vector<int32_t> mRows;
    mutable bool mRowsValid = false;
};
