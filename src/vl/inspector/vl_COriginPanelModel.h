// vl_COriginPanelModel: the inspector panel of a collection's origin (a sample, a scramble,
// collected measures, a stack, an import), and the wrapper view that asks the origin's kind
// for its own panel view.
#pragma once

#include "qel_CView.h"
#include "qel_MNotifier.h"
#include "vl_CInspectorPanelModel.h"

class qel_CFrameView;
class vl_CCollectionOrigin;

// The panel model of the origin of the collection that the state's component refers to,
// found when the model is made; the origin is not owned and is forgotten when it goes (the
// inspector rebuilds its panels when the collection's origin changes). Its panel id is
// 'OrPn' unless the origin's kind names its own (the id it is registered and saved under),
// its title and preferred size are the origin's panel title and size; without an
// origin the title is empty and the size the base's. The streamed panel data (not owned,
// null unless set) is what the panel saves with the inspector state. Main thread only.
class vl_COriginPanelModel : public vl_CInspectorPanelModel, public qel_MReceiver {
public:
    static constexpr qel_FourCC kPanelID = qel_FourChar("OrPn");

    explicit vl_COriginPanelModel(vl_CInspectorState& state, qel_FourCC panelID = kPanelID);
    ~vl_COriginPanelModel() override;

    qel_FourCC GetPanelID() const override { return mPanelID; }
    void GetTitle(qel_CString& title) const override;
    qel_MStreamable* GetStreamedModel() const override { return mPanelData; }
    qel_CPoint GetPreferredSize() const override;

    // Null when the state's component is no collection or the origin has gone.
    vl_CCollectionOrigin* GetOrigin() const { return mOrigin; }
    // The object that the panel saves of itself (borrowed; it must outlive the model or be
    // cleared first); null for none.
    void SetStreamedModel(qel_MStreamable* data) { mPanelData = data; }

    void ReceiveNotification(qel_CNotification& notification) override;

private:
    vl_CCollectionOrigin* mOrigin = nullptr;
    qel_MStreamable* mPanelData = nullptr;
    qel_FourCC mPanelID;
};

// The origin panel's view in the inspector: a super view that holds the panel view which
// the origin's kind makes (through the origin-view creators by origin class id), at its
// own bounds and following its size, and hands it the owner (the inspected component's
// frame view, not owned). An origin without a registered panel gives an empty wrapper.
// The inner panel is made in CreateSubviews and built with the wrapper. Owned by its
// super view; main thread only.
class vl_COriginPanelWrapper : public qel_CSuperView {
public:
    vl_COriginPanelWrapper(qel_CSuperView* superView, const qel_CRect& bounds, vl_COriginPanelModel& model,
                           qel_CFrameView* owner);

    void CreateSubviews() override;

    vl_COriginPanelModel& GetModel() const { return mModel; }
    // The origin's panel view, or null.
    qel_CView* GetPanelView() const { return mPanel; }

private:
    vl_COriginPanelModel& mModel;
    qel_CFrameView* mOwner;
    qel_CView* mPanel = nullptr;
};

// Registers the origin panel's creator under 'OrPn' with the inspector's panel creators;
// part of the inspector layer's start-up registration.
void vl_RegisterOriginPanels();
