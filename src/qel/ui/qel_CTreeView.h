// qel_CTreeView: the framework's hierarchical list as one view: a framed tree list in a
// scroller, owned user objects for its items, and the approximate state a rebuilt panel
// restores.
#pragma once

#include "qel_CTreeListView.h"
#include "qel_MNotifier.h"
#include "qel_CView.h"

#include <memory>
#include <vector>

class qel_CScrollerView;
class qel_CTreeViewApproxState;

// Hosts a tree list (qel_CTreeListView) in a scroller view with a vertical bar, one unit
// inside its own frame, which it fills white and frames. Every notification of the list
// ('CNcl', 'CNdc', 'CNgf', 'TVsd', 'TVid', 'TVcl') is broadcast again from the tree view
// with the same code. Item numbers are the list's.
//
// Owns the scroller and the list (subviews) and the user objects it adopted, which it
// deletes when they are replaced and with itself; objects set with SetUserObject stay the
// caller's. Owned by its super view. Main thread only.
class qel_CTreeView : public qel_CSuperView, public qel_MNotifier, public qel_MReceiver {
public:
    qel_CTreeView(qel_CSuperView* superView, const qel_CRect& frame, const qel_CTextStyle& style, qel_FourCC viewId);
    ~qel_CTreeView() override;

    qel_CTreeListView& GetList() const { return *mList; }
    qel_CScrollerView& GetScrollerView() const { return *mScroller; }

    // As the list's InsertItem.
    int32_t InsertItem(const qel_CString& text, int32_t parent, bool sorted);
    // Takes the object (the caller's pointer is cleared) and attaches it to the item; an
    // object the item had from an earlier adoption is deleted. For an item that does not
    // exist the object is deleted at once.
    void AdoptUserObject(int32_t item, std::unique_ptr<qel_NTreeView::MUserObject>& object);
    // Attaches without taking ownership (an adopted object the item had is deleted).
    void SetUserObject(int32_t item, qel_NTreeView::MUserObject* object);
    qel_NTreeView::MUserObject* GetUserObject(int32_t item) const;

    int32_t GetSelectedItem() const;
    // False, and the text untouched, when nothing is selected.
    bool GetSelectedItemText(qel_CString& text) const;
    bool SelectedItemHasChildren() const;
    int32_t GetParentItem(int32_t item) const;
    void CollapseAll();
    void SelectItemsWithText(const qel_CString& text);

    void SaveApproxState(qel_CTreeViewApproxState& state) const;
    void RestoreApproxState(qel_CTreeViewApproxState& state);

    // When nothing is selected and the list has items, the first item is selected.
    void InstallHandlers() override;
    void Draw(qel_CCanvas& canvas) override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    void PlaceList();
    // Deletes the item's adopted object, if it has one, and forgets it.
    void DropOwnedObject(int32_t item);

    qel_CScrollerView* mScroller = nullptr;
    qel_CTreeListView* mList = nullptr;
    std::vector<std::unique_ptr<qel_NTreeView::MUserObject>> mOwnedObjects;
};
