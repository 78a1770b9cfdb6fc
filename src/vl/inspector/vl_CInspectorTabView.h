// vl_CInspectorTabView: the inspector's tabs, one per panel model of the inspector model,
// each showing the panel view its panel creator makes.
#pragma once

#include "qel_CTabbedSuperView.h"

#include <cstdint>

class qel_MStreamable;
class vl_CInspectorModel;
class vl_CInspectorPanelModel;

// Tab titles are the panel models' titles, in the model's order; the panel views come
// from the panel registry by the panel's id (vl_UInspectorPanels::MakeInspectorPanelView),
// given this view, the panel rectangle, the panel model and the owner (the inspected
// component's frame on the page as a qel_CFrameView*, or null). A panel id without a creator gets no view.
//
// The view opens on the panel the inspector state names (vl_CInspectorModel::
// GetCurrentPanelIndex); choosing a tab records its index and id in the state without a
// rebuild. When the model rebuilds its panels ('IMCh') the tabs and panels are made anew
// and the panel shown before stays shown while its id is still offered. The model is not
// owned: it belongs to the inspector frame, and its end (-102) leaves the view without
// one. Main thread only.
class vl_CInspectorTabView : public qel_CTabbedSuperView {
public:
    static constexpr qel_FourCC kViewID = qel_FourChar("itab");
    static constexpr qel_FourCC kTabControlID = qel_FourChar("tabv");

    vl_CInspectorTabView(qel_CSuperView* superView, const qel_CRect& bounds, void* owner, vl_CInspectorModel* model,
                         qel_FourCC viewId = kViewID);
    ~vl_CInspectorTabView() override;

    vl_CInspectorModel* GetInspectorModel() const { return mModel; }
    // The panel model at the current tab; null outside the panels.
    vl_CInspectorPanelModel* GetCurrentPanelModel() const;
    // The current panel model's streamed sub-model (a table panel's table model); null
    // without one.
    qel_MStreamable* GetCurrentTableModel() const;
    // The Tab key: passes the focus to the shown panel when it takes it (qel_MTabKeyHandler)
    // and answers whether the key was handled.
    bool HandleTabKey();

    // The base's, then the state's panel is selected.
    void InstallHandlers() override;
    void ReceiveNotification(qel_CNotification& notification) override;

protected:
    qel_CTabView* CreateTabControl(const qel_CRect& rect) override;
    qel_CView* CreatePanelView(int32_t index, const qel_CRect& rect) override;

private:
    void Rebuild();

    void* mOwner;
    vl_CInspectorModel* mModel;
};
