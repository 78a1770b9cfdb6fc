// vl_CInspectorState: what survives of a component's inspector between openings and in the
// document: the panel shown, the window's place, the open flag and each panel's bytes.
#pragma once

#include "bdl_CComponent.h"
#include "qel_CRect.h"
#include "qel_FourCharCode.h"
#include "qel_MNotifier.h"
#include "qel_MStreamable.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CDequeSink;
class qel_CString;
class vl_CCaseDataNode;
class vl_CInspectorModel;

// The base of the inspector states that contents own (vl_CContent::SetInspectorState).
// Fields and defaults: current panel index 0, window bounds undefined (four NaN), the
// inspected component's reference (empty), open false, current panel id 0xFFFFFFFF, and
// per panel id a byte store (owned) with what that panel model saved of itself.
//
// Layer 'InSt': index (int32), bounds left, top, right, bottom (doubles), open (byte),
// panel id (uint32), then for each store holding bytes, in ascending id order, the id,
// the length n (int32) and the n bytes; the end mark 0xFFFFFFFF. A layer cut short leaves
// the later fields at their defaults; an entry longer than the layer is a format error.
//
// The state follows the case-data node of the inspected component (the component's
// output node, found through its reference): 'Csin' and 'Csrm' post 'ISCh' (the panels
// must be rebuilt), 'Tslc' posts 'SSCh'. It also posts 'ISCh' when the panel to show
// changes. The inspector model (not owned) registers itself while it exists.
// Main thread only.
class vl_CInspectorState : public qel_MStreamable, public qel_MNotifier, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("InSt");
    static constexpr qel_FourCC kNoPanel = 0xFFFFFFFF;
    static constexpr uint32_t kStateChanged = qel_FourChar("ISCh");
    static constexpr uint32_t kSelectionChanged = qel_FourChar("SSCh");

    vl_CInspectorState();
    ~vl_CInspectorState() override;
    vl_CInspectorState(const vl_CInspectorState&) = delete;
    vl_CInspectorState& operator=(const vl_CInspectorState&) = delete;

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);
    int32_t GetLayerSize() const;

    // The panel ids in the order of the inspector's tabs; the base adds none.
    virtual void GetPanelIDs(std::vector<qel_FourCC>& ids) const = 0;
    // The inspector window's title; the base leaves the text unchanged.
    virtual void GetTitle(qel_CString& title) const;
    // Follows the case-data node that the referenced component offers; nothing when it
    // is the node already followed.
    virtual void UpdateCaseDataSource();
    void ReceiveNotification(qel_CNotification& notification) override;

    int32_t GetCurrentPanelIndex() const;
    // Posts nothing.
    void SetCurrentPanelIndex(int32_t index);
    qel_FourCC GetCurrentPanel() const;
    // Stores the id and posts 'ISCh', also when the id is the stored one.
    void SetCurrentPanel(qel_FourCC id);
    // Stores the id and posts 'ISCh' only when it differs from the stored one.
    void ChangeCurrentPanel(qel_FourCC id);
    // Stores the id without a notification (the inspector model's selection).
    void StoreCurrentPanel(qel_FourCC id);
    // Posts 'ISCh'.
    void Refresh();

    const qel_CRect& GetWindowBounds() const;
    void SetWindowBounds(const qel_CRect& bounds);
    bool IsInspectorOpen() const;
    void SetInspectorOpen(bool open);

    const bdl_CComponentReference& GetComponentReference() const;
    // Copies both ids, then UpdateCaseDataSource.
    void SetComponentReference(const bdl_CComponentReference& reference);
    // The node followed, or null (not owned).
    vl_CCaseDataNode* GetCaseDataSource() const;

    // True when the store of the id holds at least one readable byte.
    bool HasPanelData(qel_FourCC id) const;
    // The store of the id; an empty one is made when there is none.
    qel_CDequeSink& GetPanelData(qel_FourCC id);
    // The bytes the store of the id holds (none when there is no store) are exchanged with
    // the given ones; no bytes leave no store. Posts nothing.
    void SwapPanelData(qel_FourCC id, std::vector<uint8_t>& bytes);

    // The model showing the state, or null; the model sets and clears it.
    void SetInspectorModel(vl_CInspectorModel* model);
    vl_CInspectorModel* GetInspectorModel() const;

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
