// vl_CStatInspectorState: the inspector state of a test or estimate object.
#pragma once

#include "vl_CObjInspectorState.h"

// The state a test content makes with itself and owns: its inspector always offers the
// Cases panel ('CsPn'), whether or not the test has a source of cases yet, and is titled
// as the cases state titles it ("Inspect <1>" or "Inspect <1> of <2>"). Layer 'StIn' is
// empty. Main thread only.
class vl_CStatInspectorState : public vl_CCasesInspectorState {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("StIn");

    static const CClassNode& ClassNode();
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    // Always true: the cases panel shows the test's own cases.
    bool HasCasesPanel() const override { return true; }
};
