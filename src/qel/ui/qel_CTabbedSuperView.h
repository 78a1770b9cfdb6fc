// qel_CTabbedSuperView: a strip of tabs over an area in which the view of the chosen tab
// is shown, one panel view per tab.
#pragma once

#include "qel_CView.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <vector>

class qel_CTabView;

// The strip (a qel_CTabView, made by CreateTabControl) runs across the top, 20 pixels at
// the 11-point standard font and in proportion to it otherwise; below it lie the panel
// views, one per tab in tab order, of which only the current tab's is shown. A tab whose
// CreatePanelView answered null has no view (its title still shows). Choosing a tab in the
// strip ('VwCh') selects it. Both the strip and the panel views are subviews, owned by
// this view. Main thread only.
class qel_CTabbedSuperView : public qel_CSuperView, public qel_MReceiver {
public:
    qel_CTabbedSuperView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId);
    ~qel_CTabbedSuperView() override;

    // 0 before the contents are built.
    int32_t GetTabCount() const;
    // -1 before the contents are built or when no tab is current.
    int32_t GetCurrentTab() const;
    qel_CTabView* GetTabControl() const { return mTabControl; }
    // The panel view of the current tab; null when the index is negative or the tab has
    // no view.
    qel_CView* GetCurrentPanelView() const;
    // The panel view of the tab, null outside the tabs or for a tab without a view.
    qel_CView* GetPanelView(int32_t index) const;
    // Makes the tab current, shows its panel (the last one for an index past the end) and
    // hides the others, and makes the shown panel the keyboard target; nothing for -1.
    // With no tabs it only redraws.
    void SelectTab(int32_t index);
    // Deletes the strip and every panel view.
    void RemovePanels();
    // The strip's height: 20 times the standard font's scale.
    static double GetStripHeight();

    // Hides the view while it builds: the strip, then the panel views.
    void CreateSubviews() override;
    // Selects the strip's current tab and shows the view again.
    void InstallHandlers() override;
    // White, with the panel area's left, bottom and right edges in the scheme's light and
    // dark edge colours.
    void Draw(qel_CCanvas& canvas) override;
    // Lays the strip and the panels out again for the current font size.
    void OnPreferencesChanged() override;
    void ReceiveNotification(qel_CNotification& notification) override;

protected:
    // The strip at the rectangle, as a subview of this view.
    virtual qel_CTabView* CreateTabControl(const qel_CRect& rect) = 0;
    // The panel view of the tab at the rectangle, as a subview of this view; null here.
    virtual qel_CView* CreatePanelView(int32_t index, const qel_CRect& rect);
    // One CreatePanelView per tab, in order, below the strip.
    virtual void CreatePanelViews();
    // The rectangle below the strip (local coordinates).
    qel_CRect GetPanelRect() const;

private:
    qel_CTabView* mTabControl = nullptr;
    std::vector<qel_CView*> mPanels;
};
