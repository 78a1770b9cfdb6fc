// Inspector panels of test kinds, registered by id in place of the program's panels: a
// model with an id, a title and a preferred size, and a view that notes its model.
#pragma once

#include "qel_CPoint.h"
#include "qel_CRect.h"
#include "qel_CString.h"
#include "qel_CView.h"
#include "vl_CInspectorPanelModel.h"

#include <memory>
#include <string>

// A panel model of a test kind: its id, a title and a preferred size.
class CTestPanelModel : public vl_CInspectorPanelModel {
public:
    CTestPanelModel(vl_CInspectorState& state, qel_FourCC id, std::string title, qel_CPoint size)
        : vl_CInspectorPanelModel(state), mID(id), mTitle(std::move(title)), mSize(size)
    {
    }
    qel_FourCC GetPanelID() const override { return mID; }
    void GetTitle(qel_CString& title) const override { title = mTitle; }
    qel_CPoint GetPreferredSize() const override { return mSize; }

private:
    qel_FourCC mID;
    std::string mTitle;
    qel_CPoint mSize;
};

// The view of a test panel: it notes the model it shows.
class CTestPanelView : public qel_CView {
public:
    CTestPanelView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CInspectorPanelModel& model)
        : qel_CView(superView, bounds, qel_FourChar("tpnl")), model(&model)
    {
    }
    vl_CInspectorPanelModel* model;
};

// Makes test panels of one id; the views are made only when `withView`.
class CTestPanelCreator : public vl_CInspectorPanelCreator {
public:
    CTestPanelCreator(qel_FourCC id, std::string title, qel_CPoint size, bool withView)
        : mID(id), mTitle(std::move(title)), mSize(size), mWithView(withView)
    {
    }
    std::unique_ptr<qel_CView> MakeView(qel_CView* superView, const qel_CRect& bounds, vl_CInspectorPanelModel& model,
                                        void*) override
    {
        if (!mWithView)
            return nullptr;
        return std::make_unique<CTestPanelView>(dynamic_cast<qel_CSuperView*>(superView), bounds, model);
    }
    std::unique_ptr<vl_CInspectorPanelModel> MakeModel(vl_CInspectorState& state) override
    {
        return std::make_unique<CTestPanelModel>(state, mID, mTitle, mSize);
    }

private:
    qel_FourCC mID;
    std::string mTitle;
    qel_CPoint mSize;
    bool mWithView;
};

