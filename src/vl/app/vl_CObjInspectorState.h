// vl_CObjInspectorState: the inspector states of components that show cases without
// owning them (vl_CCasesInspectorState) and of objects such as graphs, sliders and meters.
#pragma once

#include "vl_CInspectorState.h"

#include <vector>

// The base of the states whose inspector shows the cases of the component's case-data
// node beside panels of its own: the Cases panel ('CsPn') comes first while that node
// has a source upstream (HasCasesPanel). The title is "Inspect <1>" with the component's
// display name (form 1), or "Inspect <1> of <2>" with the name of the first source
// upstream. Layer 'CsIn' is empty. No content makes a plain one. Main thread only.
class vl_CCasesInspectorState : public vl_CInspectorState {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CsIn");
    static constexpr qel_FourCC kCasesPanel = qel_FourChar("CsPn");

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    // 'CsPn' while HasCasesPanel.
    void GetPanelIDs(std::vector<qel_FourCC>& ids) const override;
    // Leaves the title unchanged when the referenced component is not in a document.
    void GetTitle(qel_CString& title) const override;
    // True when the state follows a case-data node with a source at its root.
    virtual bool HasCasesPanel() const;
};

// The state of an inspected object (graph, slider, meter): the Cases panel as the base
// gives it, then the Object panel ('ObPn'). Layer 'ObIn' is empty. Owned by the
// object's content. Main thread only.
class vl_CObjInspectorState : public vl_CCasesInspectorState {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("ObIn");
    static constexpr qel_FourCC kObjectPanel = qel_FourChar("ObPn");

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    void GetPanelIDs(std::vector<qel_FourCC>& ids) const override;
};
