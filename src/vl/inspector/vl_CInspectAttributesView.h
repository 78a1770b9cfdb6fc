// vl_CInspectTableView, vl_CInspectAttributesView and vl_CAttributeListView: the inspector
// page that stacks a column header over a scrolling attribute table.
#pragma once

#include "qel_CView.h"
#include "qel_MNotifier.h"
#include "qel_MTabKeyHandler.h"

class qel_CScrollerView;
class qel_CTable;
class qel_CTableView;
class vl_CAbsAttributeTableModel;
class vl_CInspectorTableLayout;
class vl_CInspectorColHeaderView;

// A page of the inspector that shows a table: it lays its subviews out when its size
// changes and keeps the last column stretched to its width. Main thread only.
class vl_CInspectTableView : public qel_CSuperView, public qel_MTabKeyHandler {
public:
    vl_CInspectTableView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId);

    void SizeChanged(const qel_CPoint& oldSize) override;
    virtual void LayoutSubviews() {}
    virtual qel_CTableView* GetTableView() const = 0;
    virtual qel_CTableView* GetHeaderView() const = 0;
    // The last column of the table and of its header takes what the other columns leave of
    // the page's width, unless that is less than the default column width (while
    // KeepsMinimumWidth).
    virtual void StretchLastColumn();
    virtual bool KeepsMinimumWidth() const { return true; }
};

// The page over an attribute table model: the header view ('colv') on top, one default row
// high, and under it a scroller ('ScVw') with the attribute table view ('tabl'). The model,
// the layout and the table are not owned (the panel model owns them). pageKind is 1 for the
// cases and display panels, 2 for the measures panel.
class vl_CInspectAttributesView : public vl_CInspectTableView {
public:
    vl_CInspectAttributesView(qel_CSuperView* superView, const qel_CRect& frame, vl_CAbsAttributeTableModel* model,
                              vl_CInspectorTableLayout* layout, qel_CTable* table, int32_t pageKind,
                              qel_FourCC viewId);

    void CreateSubviews() override;
    // Lays out, then the table's keys and the scroller's page keys.
    void InstallHandlers() override;
    void LayoutSubviews() override;
    qel_CTableView* GetTableView() const override;
    qel_CTableView* GetHeaderView() const override;
    bool TakeTabFocus() override;
    // Commits an edit in progress in the table.
    void EndCellEdit();
    int32_t GetPageKind() const { return mPageKind; }
    vl_CAbsAttributeTableModel* GetModel() const { return mModel; }
    // The band the page leaves under the scroller; none here.
    virtual double GetBottomBand() const { return 0; }

private:
    vl_CAbsAttributeTableModel* mModel;
    vl_CInspectorColHeaderView* mHeaderView = nullptr;
    qel_CScrollerView* mScroller = nullptr;
    qel_CTableView* mTableView = nullptr;
    qel_CTable* mTable;
    vl_CInspectorTableLayout* mLayout;
    int32_t mPageKind;
};

// The page of the cases, measures and display panels: it takes the keyboard (without
// forcing it) and redraws whenever its model's table changed ('TTtc').
class vl_CAttributeListView : public vl_CInspectAttributesView, public qel_MReceiver {
public:
    vl_CAttributeListView(qel_CSuperView* superView, const qel_CRect& frame, vl_CAbsAttributeTableModel* model,
                          vl_CInspectorTableLayout* layout, qel_CTable* table, int32_t pageKind,
                          qel_FourCC viewId);

    void ReceiveNotification(qel_CNotification& notification) override;
    // Starts typing a name in the "<new>" row (the panels' new-attribute buttons).
    void StartNewAttribute();
};
