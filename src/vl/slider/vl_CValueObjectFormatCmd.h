// vl_CValueObjectFormatCmd: the undoable change of how a slider's or meter's value is shown.
#pragma once

#include "qel_CCommand.h"

#include <cstdint>
#include <memory>

class qel_CSimplePropertyList;
class vl_CValueObjectModel;

// Do and Redo apply the new format list to the model (ApplyFormat); Undo gives the model
// back the format list and the digits it had when the command was made. The model is
// borrowed and must outlive the command. Undoable and changes its target; texts from
// string list 1408, items 17 and 18. Main thread.
class vl_CValueObjectFormatCmd : public qel_CCommand {
public:
    vl_CValueObjectFormatCmd(qel_MCommandOwner* target, vl_CValueObjectModel& model,
                             const qel_CSimplePropertyList& newFormat);
    ~vl_CValueObjectFormatCmd() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

private:
    vl_CValueObjectModel& mModel;
    std::unique_ptr<qel_CSimplePropertyList> mOldFormat;
    std::unique_ptr<qel_CSimplePropertyList> mNewFormat;
    int32_t mOldDigits;
};
