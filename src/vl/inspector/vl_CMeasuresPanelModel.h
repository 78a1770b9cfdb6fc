// vl_CMeasuresPanelModel and vl_CMeasuresPanelView: the Measures panel ('MsPn') of a
// collection's inspector: the values and formulas that belong to the collection as a whole.
#pragma once

#include "qel_CView.h"
#include "qel_MTabKeyHandler.h"
#include "vl_CInspectorPanelModel.h"

#include <memory>

class vl_CAttributeListView;
class vl_CAttributeTableModel;

// Owns the measures table (an attribute table of kind 2 titled "Measure" that ignores the
// collection's data lock, whose commands go to the inspected component); the inspected
// case is the collection's own thing, its measures (not owned). The panel is never
// read-only. The table is what the panel saves ('InPm'). Main thread only.
class vl_CMeasuresPanelModel : public vl_CInspectorPanelModel {
public:
    static constexpr qel_FourCC kPanelID = qel_FourChar("MsPn");

    explicit vl_CMeasuresPanelModel(vl_CInspectorState& state);
    ~vl_CMeasuresPanelModel() override;

    qel_FourCC GetPanelID() const override { return kPanelID; }
    // "Measures".
    void GetTitle(qel_CString& title) const override;
    qel_MStreamable* GetStreamedModel() const override;

    vl_CAttributeTableModel& GetTableModel() const { return *mTable; }

private:
    std::unique_ptr<vl_CAttributeTableModel> mTable;
};

// The measures table ('ATlv') over a 20-unit band in the light green of the measures'
// headers. Tab moves the keyboard into the table. The panel model is not owned and
// outlives the view. Main thread only.
class vl_CMeasuresPanelView : public qel_CSuperView, public qel_MTabKeyHandler {
public:
    static constexpr qel_FourCC kViewID = qel_FourChar("MsPn");
    static constexpr double kBandHeight = 20;

    vl_CMeasuresPanelView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CMeasuresPanelModel& model);

    void CreateSubviews() override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void Draw(qel_CCanvas& canvas) override;
    bool TakeTabFocus() override;

    vl_CAttributeListView* GetListView() const { return mList; }

private:
    qel_CRect ListFrame() const;

    vl_CMeasuresPanelModel& mModel;
    vl_CAttributeListView* mList = nullptr;
};
