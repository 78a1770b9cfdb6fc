// vl_CInspectorModel: the live model behind an open inspector window: the panel models of
// a component's inspector state, whose data it keeps in the state while the window is
// closed.
#pragma once

#include "qel_CPoint.h"
#include "qel_CRect.h"
#include "qel_FourCharCode.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>

class qel_CString;
class vl_CInspectorPanelModel;
class vl_CInspectorState;

// Made by the inspector window on a content's inspector state, which must outlive it or
// announce its end (-102: the model then drops its panels unsaved). Owns one panel model
// per panel id the state lists, in that order, made through the panel creator registry
// (ids without a creator are skipped) and read from the state's saved bytes for the id.
// While the model exists the state points back to it and says the inspector is open.
//
// Sends 'IMCh' after it rebuilt its panels (the state announced 'ISCh') and 'INCh' when
// the state's case-data source was renamed ('Cnnc'), which rebuilds nothing. Before
// panels are discarded (rebuild, destruction) their data are written back into the
// state. Main thread only.
class vl_CInspectorModel : public qel_MNotifier, public qel_MReceiver {
public:
    static constexpr uint32_t kModelChanged = qel_FourChar("IMCh");
    static constexpr uint32_t kNameChanged = qel_FourChar("INCh");

    explicit vl_CInspectorModel(vl_CInspectorState& state);
    // The state forgets the model and is no longer open; the panels are saved into it.
    ~vl_CInspectorModel() override;
    vl_CInspectorModel(const vl_CInspectorModel&) = delete;
    vl_CInspectorModel& operator=(const vl_CInspectorModel&) = delete;

    void ReceiveNotification(qel_CNotification& notification) override;

    // The state's title.
    void GetTitle(qel_CString& title) const;
    qel_CRect GetWindowBounds() const;
    void SetWindowBounds(const qel_CRect& bounds);

    int32_t GetPanelCount() const;
    // Null for an index outside the panels.
    vl_CInspectorPanelModel* GetPanel(int32_t index) const;
    // The index of the first panel of the id, or -1.
    int32_t FindPanel(qel_FourCC id) const;
    // The panel of the state's current id; without one, the state's current index; at
    // most the last index (0 without panels). Stored back as the state's index, silently.
    int32_t GetCurrentPanelIndex() const;
    // Stores the index and its panel's id as the state's current ones, silently. Nothing
    // for an index outside the panels.
    void SelectPanel(int32_t index);
    // The largest preferred width and height over the panels; (0, 0) without panels.
    qel_CPoint GetPreferredSize() const;

    // Writes every panel's data into the state's store for its id (before the document is
    // saved, and whenever panels are discarded).
    void SavePanels();
    // SavePanels, then the panels are made anew from the state.
    void BuildPanels();

private:
    void SaveAndClearPanels();

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
