// qel_CTabView: a strip of labelled tabs with one selected tab, and the tracker that
// follows the mouse over it.
#pragma once

#include "qel_CFeedbackTracker.h"
#include "qel_CRect.h"
#include "qel_CString.h"
#include "qel_CView.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CGraphicsContext;
class qel_CTextStyle;
class qel_CTripleImageShape;

// Tabs are measured lazily in the 11-point standard interface font (the selected tab in
// bold) and laid out from the left; when they do not fit, tabs far from the selection are
// shortened to a few characters and an ellipsis, at most all but one of them (a label no
// wider than its shortened form keeps its width). A click on
// a tab selects it and announces 'VwCh' (sender the tab view), also when it was selected
// already. Owned by its super view. Main thread only.
class qel_CTabView : public qel_CSuperView, public qel_MNotifier {
public:
    enum EDisplayMode : int32_t { kTabNormal = 0, kTabSelected = 1, kTabShortened = 2 };

    struct STab {
        qel_CString label;
        double normalWidth = 0.0;
        double boldWidth = 0.0;
        // The first 3 characters and the ellipsis.
        double shortWidth = 0.0;
        int32_t shownChars = 3;
        double displayWidth = 0.0;
        qel_CRect rect;
        int32_t mode = kTabNormal;
    };

    // The labels are items first ... first + count - 1 of the string list (the first
    // index taken as 16 bits), which throws for a missing item. None selected.
    qel_CTabView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, int32_t count, int16_t listId,
                 int32_t firstIndex);
    ~qel_CTabView() override;

    void AddTab(const qel_CString& label);
    // Stores the index and lays out again, whether or not it changed; announces nothing.
    void SelectTab(int32_t index);
    int32_t GetSelectedIndex() const { return mSelected; }
    int32_t CountTabs() const { return static_cast<int32_t>(mTabs.size()); }
    // The first tab whose rectangle holds the local point; -1 for none.
    int32_t FindTabAt(const qel_CPoint& point);
    // The tab as laid out now (measuring and laying out first when needed).
    const STab& GetTab(int32_t index);
    // The text a tab shows.
    qel_CString GetShownLabel(int32_t index);

    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    void Draw(qel_CCanvas& canvas) override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void OnPreferencesChanged() override;

private:
    void Measure();
    void Layout();
    qel_CTextStyle LabelFont(bool bold) const;

    std::vector<STab> mTabs;
    int32_t mSelected = -1;
    bool mMeasured = false;
    bool mLaidOut = false;
    std::unique_ptr<qel_CTripleImageShape> mTabImage;
    std::unique_ptr<qel_CTripleImageShape> mSelectedImage;
};

// Follows the mouse over a tab strip; the click selects the tab under the mouse at the
// end, if any. No pressed look.
class qel_CTabTracker : public qel_CInWindowTracker {
public:
    explicit qel_CTabTracker(qel_CTabView& view);

    qel_CPoint OnBegin(const qel_CPoint& start) override;
    qel_CPoint OnMove(const qel_CPoint& start, const qel_CPoint& last, const qel_CPoint& current) override;
    bool OnEnd(const qel_CPoint& start, const qel_CPoint& end) override;

private:
    qel_CTabView& mView;
    int32_t mStartSelection = -1;
    int32_t mUnder = -1;
};
