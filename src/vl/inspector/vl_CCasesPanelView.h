// vl_CAbsCasesPanelView and vl_CCasesPanelView: the Cases panel's view: one case's
// attributes over a bar with the previous and next buttons and the case counter, and for a
// collection the details pane of the selected attribute under a draggable divider.
#pragma once

#include "qel_CView.h"
#include "qel_MNotifier.h"

#include <memory>

class qel_CIconButtonView;
class qel_CPushButtonView;
class vl_CAttributeListView;
class vl_CAttributePaneView;
class vl_CAttributeTableModel;
class vl_CCasesPanelModel;

// The table of the inspected case ('ATlv') over the button bar (GetButtonBarBounds). The
// buttons step one case back ('ATpv') or on ('ATnx') after the table's edit in progress is
// committed, through the selected cases only while the option key is down, and staying put
// at either end; each is enabled while there is a case in its direction. The panel model
// keeps the case shown. The counter reads "<case number>/<cases>". The panel model is not
// owned and outlives the view. Main thread only.
class vl_CAbsCasesPanelView : public qel_CSuperView, public qel_MReceiver {
public:
    vl_CAbsCasesPanelView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CCasesPanelModel& model);

    void CreateSubviews() override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void Draw(qel_CCanvas& canvas) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    virtual void LayoutButtons();
    virtual void ButtonClicked(qel_FourCC viewId, bool optionKey);
    virtual void UpdateControls();
    virtual qel_CRect GetButtonBarBounds() const = 0;

    vl_CCasesPanelModel& GetPanelModel() const { return mModel; }
    vl_CAttributeListView* GetListView() const { return mList; }
    qel_CIconButtonView* GetPreviousButton() const { return mPrevious; }
    qel_CIconButtonView* GetNextButton() const { return mNext; }
    qel_CString GetCounterText() const;

protected:
    vl_CCasesPanelModel& mModel;
    vl_CAttributeTableModel& mTableModel;
    vl_CAttributeListView* mList = nullptr;
    qel_CIconButtonView* mPrevious = nullptr;
    qel_CIconButtonView* mNext = nullptr;
};

// Adds, for a collection's inspector, the "Show Details" / "Hide Details" toggle ('more')
// and the attribute pane (vl_CAttributePaneView) under the table: with details shown the
// table ends at the split fraction of the height above the bar, the pane follows 3 units
// lower, and the band between them drags the divider (from 20 units down to the pane's
// height above the bar), the new fraction kept by the panel model. Its handlers: "Delete
// Inspected Case", "New Cases..." and the pane's category popup; its context menu is menu
// 4608. A category set change redraws it.
class vl_CCasesPanelView : public vl_CAbsCasesPanelView {
public:
    static constexpr qel_FourCC kViewID = qel_FourChar("CsPn");
    static constexpr qel_FourCC kDetailsID = qel_FourChar("more");
    static constexpr int16_t kContextMenuID = 4608;
    // The bar: a push button's height and 4.
    static constexpr double kBarHeight = 24;

    vl_CCasesPanelView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CCasesPanelModel& model);
    ~vl_CCasesPanelView() override;

    void CreateSubviews() override;
    void InstallHandlers() override;
    void Draw(qel_CCanvas& canvas) override;
    bool AdjustCursor(const qel_CPoint& point) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    void LayoutButtons() override;
    void ButtonClicked(qel_FourCC viewId, bool optionKey) override;
    void UpdateControls() override;
    qel_CRect GetButtonBarBounds() const override;
    std::unique_ptr<qel_CPopupMenu> MakeContextMenu();
    // A context click in the panel outside its table: MakeContextMenu.
    std::unique_ptr<qel_CPopupMenu> CreateContextMenu(const qel_CMouseEvent& event) override;

    bool AreDetailsAllowed() const { return mDetailsAllowed; }
    qel_CPushButtonView* GetDetailsButton() const { return mDetails; }
    vl_CAttributePaneView* GetPane() const { return mPane; }
    // The band between the table and the pane (empty without details).
    qel_CRect GetDividerBand() const;
    // Where the divider ends a drag at y (local): the new fraction, kept, and the layout.
    void MoveDivider(double y);

private:
    bool mDetailsAllowed;
    qel_CPushButtonView* mDetails = nullptr;
    vl_CAttributePaneView* mPane = nullptr;
};
