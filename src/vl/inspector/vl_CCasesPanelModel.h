// vl_CCasesPanelModel: the Cases panel ('CsPn') of an inspector: one case of the inspected
// object at a time as a table of its attributes' values and formulas.
#pragma once

#include "qel_MNotifier.h"
#include "vl_CInspectorPanelModel.h"

#include <memory>

class vl_CAttributeTableModel;
class vl_CInspectedCase;

// Owns the cases table (an attribute table of kind 1 that obeys the collection's data lock,
// whose commands go to the inspected component) and the inspected case it shows (a case of
// the state's case-data source). The first case shown: none without cases; the first
// selected case when cases are selected; otherwise the case index the collection state
// kept (0 for other states). The shown index is kept in the collection state as it changes
// ('ICsC'), and when the source's selection changes ('SSCh' of the state) so that the shown
// case is no longer selected, the table shows the first selected case (nothing happens when
// nothing is selected). A collection state also keeps whether the details pane is shown and
// the divider's place; other states answer off, 1.0 and -1 and keep nothing. The table is
// what the panel saves ('InPm'). Main thread only.
class vl_CCasesPanelModel : public vl_CInspectorPanelModel, public qel_MReceiver {
public:
    static constexpr qel_FourCC kPanelID = qel_FourChar("CsPn");

    explicit vl_CCasesPanelModel(vl_CInspectorState& state);
    ~vl_CCasesPanelModel() override;

    qel_FourCC GetPanelID() const override { return kPanelID; }
    // Without a source, or while the source's data are locked.
    bool IsReadOnly() const override;
    qel_MStreamable* GetStreamedModel() const override;
    // "Cases".
    void GetTitle(qel_CString& title) const override;
    // The state is a collection's.
    bool IsForCollection() const override;
    void SetCurrentCaseIndex(int32_t index) override;

    vl_CAttributeTableModel& GetTableModel() const;
    vl_CInspectedCase& GetInspectedCase() const;

    bool AreDetailsShown() const;
    void SetDetailsShown(bool shown);
    double GetSplitFraction() const;
    void SetSplitFraction(double fraction);
    int32_t GetSavedCaseIndex() const;

    void ReceiveNotification(qel_CNotification& notification) override;

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
