// vl_CInspectorPanelModel: the model of one inspector panel, and the registry of panel
// creators by panel id through which inspector models make their panels.
#pragma once

#include "qel_CPoint.h"
#include "qel_FourCharCode.h"
#include "qel_MStreamable.h"

#include <cstdint>
#include <memory>

class bdl_CComponent;
class qel_CRect;
class qel_CString;
class qel_CView;
class vl_CCaseDataNode;
class vl_CInspectorState;

// The non-visual side of one inspector panel, made for an inspector state (not owned; it
// outlives the model) and saved into that state's store for the panel's id. Every panel
// model streams under the one class id 'InPm', whose layer is the sub-model that
// GetStreamedModel answers as one nested layered object (empty when there is none); a
// read goes into the existing sub-model. Main thread only.
class vl_CInspectorPanelModel : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("InPm");

    explicit vl_CInspectorPanelModel(vl_CInspectorState& state) : mState(state) {}
    ~vl_CInspectorPanelModel() override;

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);
    int32_t GetLayerSize() const;

    virtual qel_FourCC GetPanelID() const = 0;
    // Whether the attribute edits of the panel are refused; false here.
    virtual bool IsReadOnly() const { return false; }
    // What the panel saves of itself; null (nothing) here.
    virtual qel_MStreamable* GetStreamedModel() const { return nullptr; }
    virtual void GetTitle(qel_CString& title) const = 0;
    virtual bool IsForCollection() const { return false; }
    // Width and height; 275 by 245 here.
    virtual qel_CPoint GetPreferredSize() const { return qel_CPoint(275.0, 245.0); }
    virtual void SetCurrentCaseIndex(int32_t /*index*/) {}

    vl_CInspectorState& GetState() const { return mState; }
    // The case-data source of the state.
    vl_CCaseDataNode* GetCaseDataSource() const;

private:
    vl_CInspectorState& mState;
};

// Makes the model and the view of one kind of panel; the caller owns both results.
class vl_CInspectorPanelCreator {
public:
    virtual ~vl_CInspectorPanelCreator() = default;
    // A view of the model in the superview; owner is the inspected component's frame
    // (only origin panels use it).
    virtual std::unique_ptr<qel_CView> MakeView(qel_CView* superView, const qel_CRect& bounds,
                                                vl_CInspectorPanelModel& model, void* owner) = 0;
    virtual std::unique_ptr<vl_CInspectorPanelModel> MakeModel(vl_CInspectorState& state) = 0;
};

// The creators by panel id, owned for the life of the program; filled at start-up by the
// inspector layer's registration. Main thread only.
namespace vl_UInspectorPanels {
// Adopts the creator; a later one under the same id replaces the earlier (null removes).
void RegisterInspectorPanelCreator(qel_FourCC id, std::unique_ptr<vl_CInspectorPanelCreator> creator);
vl_CInspectorPanelCreator* FindInspectorPanelCreator(qel_FourCC id);
// Null when no creator is registered under the id.
std::unique_ptr<vl_CInspectorPanelModel> MakeInspectorPanelModel(qel_FourCC id, vl_CInspectorState& state);
std::unique_ptr<qel_CView> MakeInspectorPanelView(qel_FourCC id, qel_CView* superView, const qel_CRect& bounds,
                                                  vl_CInspectorPanelModel& model, void* owner);
// The component the state's reference names (through the container interface); null when
// it is gone.
bdl_CComponent* GetInspectedComponent(const vl_CInspectorState& state);
}  // namespace vl_UInspectorPanels
