// vl_CObjectPanelModel and vl_CObjectPanelView: the Properties panel ('ObPn') of an
// inspected object: the named values of its thing, with their formulas where they can
// have one.
#pragma once

#include "qel_MNotifier.h"
#include "vl_CInspectAttributesView.h"
#include "vl_CInspectorPanelModel.h"

#include <memory>

class bdl_CComponentReference;
class vl_CObjAttributeTableModel;

// Owns the property table (titled "Property") of the inspected component's thing, whose
// commands go to the inspected component. The table is what the panel saves ('InPm').
// Main thread only.
class vl_CObjectPanelModel : public vl_CInspectorPanelModel {
public:
    static constexpr qel_FourCC kPanelID = qel_FourChar("ObPn");

    explicit vl_CObjectPanelModel(vl_CInspectorState& state);
    ~vl_CObjectPanelModel() override;

    qel_FourCC GetPanelID() const override { return kPanelID; }
    // "Properties".
    void GetTitle(qel_CString& title) const override;
    qel_MStreamable* GetStreamedModel() const override;

    vl_CObjAttributeTableModel& GetTableModel() const { return *mTable; }
    const bdl_CComponentReference& GetComponentReference() const;

private:
    std::unique_ptr<vl_CObjAttributeTableModel> mTable;
};

// The column header ('colv') over the scrolling property table ('ScVw' with 'tabl'), a
// 12-unit band left under it; the last column fills the page's width, however narrow. A
// property's value, name or formula reported changed by the table model ('NVvc', 'NVnc',
// 'OpFC') redraws the page. The panel model is not owned and outlives the view.
class vl_CObjectPanelView : public vl_CInspectAttributesView, public qel_MReceiver {
public:
    static constexpr qel_FourCC kViewID = qel_FourChar("ObPn");
    static constexpr double kBottomBand = 12;

    vl_CObjectPanelView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CObjectPanelModel& model);
    ~vl_CObjectPanelView() override;

    bool KeepsMinimumWidth() const override { return false; }
    double GetBottomBand() const override { return kBottomBand; }
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    vl_CObjectPanelModel& mModel;
};
