// vl_CCategoryPanelModel: the Categories panel ('CtPn') of a collection's inspector: the
// table of the collection's category sets.
#pragma once

#include "vl_CInspectorPanelModel.h"

#include <memory>

class vl_CCategoryTableModel;

// Owns the category table model of the collection that the state's case-data source
// belongs to (none when it belongs to no collection), whose commands go to the inspected
// component's undo history. The table is what the panel saves ('InPm'). Main thread only.
class vl_CCategoryPanelModel : public vl_CInspectorPanelModel {
public:
    static constexpr qel_FourCC kPanelID = qel_FourChar("CtPn");

    explicit vl_CCategoryPanelModel(vl_CInspectorState& state);
    ~vl_CCategoryPanelModel() override;

    qel_FourCC GetPanelID() const override { return kPanelID; }
    // "Categories".
    void GetTitle(qel_CString& title) const override;
    qel_MStreamable* GetStreamedModel() const override;

    // Null when the state's source belongs to no collection.
    vl_CCategoryTableModel* GetTableModel() const { return mTable.get(); }

private:
    std::unique_ptr<vl_CCategoryTableModel> mTable;
};
