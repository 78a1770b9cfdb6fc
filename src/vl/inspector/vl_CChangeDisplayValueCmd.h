// vl_CChangeDisplayValueCmd: the undoable change of one display value of a case (where its
// icon sits, its size, its caption), typed into the inspector's display table.
#pragma once

#include "qel_CString.h"
#include "vl_CAttributeReference.h"
#include "vl_CChangeValueCommand.h"

#include <vector>

// A change-value command whose attribute is a part of the hidden "Display" composite that
// the case's holder (the display holder: the storage array that keeps the case in the
// collection at the root of the node's chain) carries. The part is kept as its path of
// internal names below the composite ("Origin", "x"), and the holder and the case's row in
// it are found again from the collection's case index each time the command runs, so the
// command follows the case when the collection moves it into another array, never takes
// an ordinary attribute that shares a part's name ("x", "caption") for it, and does nothing
// once the holder has no such part. After each run the collection announces the case's
// values changed ('Ccvl'). The collection must outlive the command. Undo and redo as
// vl_CChangeValueCommand. Main thread.
class vl_CChangeDisplayValueCmd : public vl_CChangeValueCommand {
public:
    // Throws as vl_CChangeValueCommand does, and std::invalid_argument when the case index
    // names no case of the node or the attribute is not a part of a display composite of
    // the collection's holders.
    vl_CChangeDisplayValueCmd(qel_MCommandOwner* target, vl_CCaseDataNode& node, const vl_CAttributeReference& attribute,
                              int32_t caseIndex, std::string_view text);
    ~vl_CChangeDisplayValueCmd() override;

    void DoIt() override;
    void UndoIt() override;

    // The internal names from the holder's top-level "Display" composite down to the
    // attribute (empty when the attribute is not below it).
    static std::vector<qel_CString> FindDisplayPath(const vl_CCaseDataNode& holder,
                                                    const vl_CAttributeReference& attribute);
    // Binds the reference to the holder's display part at the path; false (reference
    // unchanged) when the holder has none there.
    static bool BindDisplayPath(const vl_CCaseDataNode& holder, const std::vector<qel_CString>& path,
                                vl_CAttributeReference& out);

protected:
    bool BindInOwner(const vl_CCaseDataNode& owner, vl_CAttributeReference& attribute) const override;
    vl_SCaseReference GetValueCase() const override;

private:
    struct STarget {
        vl_CCaseDataNode* collection = nullptr;
        int32_t index = -1;
        vl_SCaseReference holder;
        vl_CAttributeReference part;
        std::vector<qel_CString> path;
    };
    static STarget Resolve(vl_CCaseDataNode& node, const vl_CAttributeReference& attribute, int32_t caseIndex);
    vl_CChangeDisplayValueCmd(qel_MCommandOwner* target, STarget&& where, std::string_view text);
    void AnnounceChange() const;

    vl_CCaseDataNode* mCollection;
    int32_t mIndex;
    std::vector<qel_CString> mPath;
};
