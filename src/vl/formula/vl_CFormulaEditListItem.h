// vl_CFormulaEditListItem: what an entry of the formula editor's name browser describes,
// and two helpers of the browser and the keypad.
#pragma once

#include "qel_CString.h"
#include "qel_CTask.h"
#include "qel_CTreeListView.h"

#include <cstdint>

class qel_CTreeView;
class qel_CView;
class vl_CFunctionRegistrationInfo;

// The object attached to an entry of the name browser: the function whose help text
// describes it, or else the number of the text resource that does (0 and no function: the
// entry has no description, as category entries). The function's entry is not owned and
// must outlive the item (the registry's entries live for the run). Main thread only.
class vl_CFormulaEditListItem : public qel_NTreeView::MUserObject {
public:
    vl_CFormulaEditListItem(int16_t resourceId, const vl_CFunctionRegistrationInfo* function);

    int16_t GetResourceID() const { return mResourceId; }
    const vl_CFunctionRegistrationInfo* GetFunction() const { return mFunction; }
    // The function's help text when there is a function; else the text resource's text
    // (empty when there is no such resource).
    virtual void GetItemText(qel_CString& text) const;

private:
    int16_t mResourceId;
    const vl_CFunctionRegistrationInfo* mFunction;
};

// Applied to each name of a document's global values in turn: puts the name under the
// parent item of the tree view, in sorted place. The tree view is not owned.
class vl_CExtractNameFunc {
public:
    vl_CExtractNameFunc(qel_CTreeView& tree, int32_t parentItem) : mTree(tree), mParent(parentItem) {}
    // Answers the new item's number.
    int32_t operator()(const qel_CString& name) const;

private:
    qel_CTreeView& mTree;
    int32_t mParent;
};

// An idle task run on every idle pass (interval 0) that redraws the keypad whenever the
// option key goes down or up, so that the keys with a second meaning show it: once per
// change, not on every pass. The pane is not owned; the editor view that owns the watcher
// deletes it (and takes it out of the idle list) before the pane goes.
class vl_CFormulaOptionKeyWatcher : public qel_CTask {
public:
    // Remembers the option key's state at this moment.
    explicit vl_CFormulaOptionKeyWatcher(qel_CView& pane);

    bool WasOptionKeyDown() const { return mOptionDown; }
    void Step() override;

private:
    qel_CView& mPane;
    bool mOptionDown;
};
