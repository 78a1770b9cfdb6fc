// vl_CDisplayPanelModel and vl_CDisplayPanelView: the Display panel ('DsPn') of a
// collection's inspector: how one case is drawn in the collection box (its place, icon,
// size and caption), case by case.
#pragma once

#include "qel_CView.h"
#include "qel_MNotifier.h"
#include "vl_CInspectorPanelModel.h"

#include <memory>

class qel_CIconButtonView;
class vl_CAttributeListView;
class vl_CDispAttrTableModel;

// Owns the display table of the state's case-data source, whose commands go to the
// inspected component; it shows the first case (index 0) each time the panel is made: the
// shown case is not kept in the state. The table is what the panel saves ('InPm'). Main
// thread only.
class vl_CDisplayPanelModel : public vl_CInspectorPanelModel {
public:
    static constexpr qel_FourCC kPanelID = qel_FourChar("DsPn");

    explicit vl_CDisplayPanelModel(vl_CInspectorState& state);
    ~vl_CDisplayPanelModel() override;

    qel_FourCC GetPanelID() const override { return kPanelID; }
    // "Display".
    void GetTitle(qel_CString& title) const override;
    qel_MStreamable* GetStreamedModel() const override;

    vl_CDispAttrTableModel& GetTableModel() const { return *mTable; }

private:
    std::unique_ptr<vl_CDispAttrTableModel> mTable;
};

// The display table ('ATlv') over a 20-unit bar in the light blue of the inspector's
// headers with the previous ('ATpv') and next ('ATnx') buttons and the counter "<case>/<cases>".
// A button steps one case back or on, through the selected cases only while the option key
// is down, after the table's edit in progress is committed; each button is enabled while
// there is a case in its direction. The panel model is not owned and outlives the view.
// Main thread only.
class vl_CDisplayPanelView : public qel_CSuperView, public qel_MReceiver {
public:
    static constexpr qel_FourCC kViewID = qel_FourChar("DsPn");

    vl_CDisplayPanelView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CDisplayPanelModel& model);

    void CreateSubviews() override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void Draw(qel_CCanvas& canvas) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    vl_CAttributeListView* GetListView() const { return mList; }
    qel_CIconButtonView* GetPreviousButton() const { return mPrevious; }
    qel_CIconButtonView* GetNextButton() const { return mNext; }
    // The counter's text: the shown case's number (index + 1), "/", the case count.
    qel_CString GetCounterText() const;

private:
    void Layout();
    void UpdateControls();

    vl_CDisplayPanelModel& mModel;
    vl_CDispAttrTableModel& mTableModel;
    vl_CAttributeListView* mList = nullptr;
    qel_CIconButtonView* mPrevious = nullptr;
    qel_CIconButtonView* mNext = nullptr;
};
