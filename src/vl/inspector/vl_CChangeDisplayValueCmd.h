// vl_CChangeDisplayValueCmd: the undoable change of one display value of a case (where its
// icon sits, its size, its caption), typed into the inspector's display table.
#pragma once

#include "qel_CString.h"
#include "vl_CChangeValueCommand.h"

#include <vector>

// A change-value command whose attribute is a part of the hidden "Display" composite of the
// collection that stores the case (the display holder: the root of the node's chain). The
// part is kept as its path of internal names below the composite ("Origin", "x"), so the
// command finds it again after the composite was rebuilt, and never takes an ordinary
// attribute that happens to share a part's name ("x", "caption") for it. Once the holder has
// no such display part the command does nothing. Undo and redo as vl_CChangeValueCommand.
// Main thread.
class vl_CChangeDisplayValueCmd : public vl_CChangeValueCommand {
public:
    // Throws as vl_CChangeValueCommand does, and std::invalid_argument when the attribute
    // is not one of the display holder's display attributes.
    vl_CChangeDisplayValueCmd(qel_MCommandOwner* target, vl_CCaseDataNode& node, const vl_CAttributeReference& attribute,
                              int32_t caseIndex, std::string_view text);
    ~vl_CChangeDisplayValueCmd() override;

    // The internal names from the holder's "Display" composite down to the attribute
    // (empty when the attribute is not below it).
    static std::vector<qel_CString> FindDisplayPath(const vl_CCaseDataNode& holder,
                                                    const vl_CAttributeReference& attribute);
    // Binds the reference to the holder's display part at the path; false (reference
    // unchanged) when the holder has none there.
    static bool BindDisplayPath(const vl_CCaseDataNode& holder, const std::vector<qel_CString>& path,
                                vl_CAttributeReference& out);

protected:
    bool BindInOwner(const vl_CCaseDataNode& owner, vl_CAttributeReference& attribute) const override;

private:
    std::vector<qel_CString> mPath;
};
