// qel_CChangeTextNuggetCmd: the undoable record of one committed nugget edit.
#pragma once

#include "qel_CCommand.h"
#include "qel_CTextNugget.h"

#include <memory>

// Holds the nugget's position in its control text (-1 when not found) and two snapshots,
// before and after the edit; undo and redo find the nugget again by position and restore
// the matching snapshot, so a control text rebuilt with the same nugget order still
// works. The target must also be a qel_MControlTextOwner. Texts: items 30 and 31 of list
// 129 ("&Undo Value Change", "&Redo Value Change").
class qel_CChangeTextNuggetCmd : public qel_CCommand {
public:
    // Owns both snapshots from here on; without an after snapshot it takes one from the
    // nugget.
    qel_CChangeTextNuggetCmd(qel_MCommandOwner* target, qel_CTextNugget* nugget,
                             std::unique_ptr<qel_CNuggetState> before, std::unique_ptr<qel_CNuggetState> after = nullptr);

    int32_t GetPosition() const { return mPosition; }

    // The edit is in place when the command is made.
    void DoIt() override {}
    void UndoIt() override;
    void RedoIt() override;

private:
    void RestoreAt(qel_CNuggetState* state);

    int32_t mPosition = -1;
    std::unique_ptr<qel_CNuggetState> mBefore;
    std::unique_ptr<qel_CNuggetState> mAfter;
};
