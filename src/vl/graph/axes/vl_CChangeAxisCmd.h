// vl_CChangeAxisCmd: the undoable change of a numeric axis's format and bounds at once (a
// slider's axis switched between numbers and dates, or given new bounds).
#pragma once

#include "qel_CCommand.h"

#include <cstdint>

class vl_MAxisOwner;

// Made with the new format id and bounds; it reads the axis's current ones. Do sets the
// format (the axis broadcasts 'AXfc'; format 1 gives the bounds the date unit, 0 none),
// then the lower and upper bound (each changed bound broadcasts 'NVvc'), and keeps what
// it replaced, so undo and redo each toggle between the two. The axis is found through
// the owner each time; without a numeric axis there nothing changes. The owner is not
// owned and outlives the command. The framework's default undo texts.
class vl_CChangeAxisCmd : public qel_CCommand {
public:
    vl_CChangeAxisCmd(qel_MCommandOwner* target, vl_MAxisOwner& owner, int32_t axisIndex, int32_t format,
                      double lower, double upper);

    void DoIt() override;
    void UndoIt() override { DoIt(); }
    void RedoIt() override { DoIt(); }

private:
    vl_MAxisOwner& mOwner;
    int32_t mAxisIndex;
    int32_t mFormat;
    double mLower;
    double mUpper;
};
