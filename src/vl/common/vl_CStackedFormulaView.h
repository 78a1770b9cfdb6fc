// vl_CStackedFormulaView: the formulas of a formula list one below the other, each in a
// vl_CFunctionView labelled with its number ("S1 = count()"), the list's selected formula
// shown selected.
#pragma once

#include "qel_CSpecialViews.h"
#include "qel_CStackingSuperView.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <optional>

class vl_CFormula;
class vl_MFormulaList;
class vl_MFormulaListOwner;

// One formula of an owner's list as a line of text: the label, then the formula's text
// (nothing for an empty or missing formula). The label is the text of a string list item
// followed by the formula's number (its index + 1) and " = "; an empty item text or no
// item gives no label. Its preferred size is the text's width + 6 by the text's height +
// 4. A click tells the stacked view ('SVmd') and is taken. The owner is borrowed; the list
// is asked of it at each use. Main thread only.
class vl_CFunctionView : public qel_CSelectableView {
public:
    vl_CFunctionView(qel_CSuperView* superView, const qel_CRect& frame, vl_MFormulaListOwner& owner,
                     int32_t listIndex, int32_t index);

    // Stores the label (list -1 or item -1: none) and sizes the view again.
    void SetLabel(int16_t labelList, int32_t labelItem);
    qel_CString GetLabelText() const;
    // The formula as the user types it (GetShownText, "count()"); empty for an empty or
    // missing formula.
    qel_CString GetFormulaText() const;
    bool HasEmptyFormula() const;
    int32_t GetIndex() const { return mIndex; }
    // The preferred size for the texts as they are now.
    void UpdateSize();

    void Draw(qel_CCanvas& canvas) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;

private:
    const vl_CFormula* GetFormula() const;
    // The formula's laid-out size; nothing when it is missing or empty or cannot be laid
    // out (the view then shows its text).
    std::optional<qel_CPoint> GetLaidOutSize() const;

    vl_MFormulaListOwner& mOwner;
    int32_t mListIndex;
    int32_t mIndex;
    int16_t mLabelList = -1;
    int32_t mLabelItem = -1;
};

// Shows list listIndex of the owner (borrowed; it must outlive the view or, as a notifier,
// announce its end) top to bottom, one vl_CFunctionView per formula, the list asked of
// the owner at each use. When the owner is a notifier the view follows it: 'FLfi', 'FLfr',
// 'Csrm' and 'Csch' rebuild the rows, 'FLfc' sizes them again, 'FLsc' shows the list's
// selected formula as the one selected row (none for an index below 0; an index beyond
// the rows changes nothing). A clicked row selects its formula in the list. Without an
// owner or list the stack is empty. Main thread only.
class vl_CStackedFormulaView : public qel_CStackingSuperView, public qel_MReceiver {
public:
    vl_CStackedFormulaView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                           vl_MFormulaListOwner* owner, int32_t listIndex);
    ~vl_CStackedFormulaView() override;

    // The label for the rows made from now on (and the present ones).
    void SetLabel(int16_t labelList, int32_t labelItem);
    // Builds the rows and shows the selection.
    void CreateSubviews() override;
    void ReceiveNotification(qel_CNotification& notification) override;

    int32_t CountRows() const;
    vl_CFunctionView* GetRow(int32_t index) const;
    void DeselectAll();

private:
    vl_MFormulaList* GetList() const;
    void DeleteRows();
    void Rebuild();
    void MirrorSelection();

    vl_MFormulaListOwner* mOwner;
    int32_t mListIndex;
    int16_t mLabelList = -1;
    int32_t mLabelItem = -1;
};
