// vl_CAttributeForTestCmd: attributes dropped on a role of a test object, as one undo step.
#pragma once

#include "qel_CCommand.h"

#include <cstdint>
#include <memory>

class vl_CAttributeFormat;
class vl_CStatComponent;

// Assigns the dropped attributes to a role of the component's model (the component is not
// owned and outlives the command). The first attribute's component becomes the test
// object's source. The command itself stays out of the undo history: the undo step is the
// state it saves first ("&Undo Add Attribute", string list 842 items 2 and 3), which gives
// back the previous attributes, source and results. Main thread.
class vl_CAttributeForTestCmd : public qel_CCommand {
public:
    // modifier: 1 when shift was down at the drop, else 0 when option was, else -1;
    // position: the place in the role, -1 to append.
    vl_CAttributeForTestCmd(qel_MCommandOwner* target, vl_CStatComponent& component,
                            const vl_CAttributeFormat& format, int32_t role, int32_t modifier, int32_t position);
    ~vl_CAttributeForTestCmd() override;

    // The command for a drop, or null when the component may not take the attributes: none
    // are dropped, or they come from a component that reads from this one, or the content
    // refuses their component as its source (the refusal's text, when it has one, is
    // shown).
    static std::unique_ptr<vl_CAttributeForTestCmd> MakeForDrop(qel_MCommandOwner* target,
                                                               vl_CStatComponent& component,
                                                               const vl_CAttributeFormat& format, int32_t role,
                                                               int32_t modifier, int32_t position);

    void DoIt() override;

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
