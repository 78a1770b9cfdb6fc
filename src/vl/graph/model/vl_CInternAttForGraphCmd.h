// vl_CInternAttForGraphCmd: what dropping attributes on a graph does.
#pragma once

#include "bdl_CComponent.h"
#include "qel_CCommand.h"
#include "vl_CAttributeFormat.h"

#include <cstdint>

class vl_CGraphComponent;

// Places the dropped attributes at a placement of the component's main graph (0
// horizontal axis, 1 vertical axis, 2 legend) as one undo step, "&Undo Attribute
// Assignment": the axis links and the graph's whole state are saved first, the graph
// takes the first attribute's collection as its source (its state saved again under the
// new source, so that undo and redo each read a state back under its own source), then
// the attributes are placed
// (the first replacing what is there unless adding, the later ones added). The attribute
// of the other axis dropped on an axis moves there. Attributes the graph's cases cannot
// give are skipped. Shift held when the command is made forces a categorical axis,
// Option (Alt) a numeric one.
//
// The command itself is not kept: the undo step is the group it records. The component
// is found again through its reference; nothing happens when it has gone. Main thread.
class vl_CInternAttForGraphCmd : public qel_CCommand {
public:
    // Modes of the placing, as the graph takes them.
    enum : int32_t { kAutomatic = -1, kNumeric = 0, kCategorical = 1 };

    vl_CInternAttForGraphCmd(vl_CGraphComponent& component, const vl_CAttributeFormat& format, int32_t placement,
                             bool adds);
    // With the mode given instead of read from the keys held.
    vl_CInternAttForGraphCmd(vl_CGraphComponent& component, const vl_CAttributeFormat& format, int32_t placement,
                             bool adds, int32_t forceKind);

    void DoIt() override;
    int32_t GetForceKind() const { return mForceKind; }
    // -1 automatic, 1 categorical with Shift, 0 numeric with Option (and no Shift).
    static int32_t ForceKindOfModifiers(uint16_t modifiers);

private:
    bdl_CComponentReference mComponent;
    vl_CAttributeFormat mFormat;
    int32_t mPlacement;
    int32_t mForceKind;
    bool mAdds;
};
