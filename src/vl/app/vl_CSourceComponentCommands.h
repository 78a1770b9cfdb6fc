// vl_CSourceComponentCommands: the undoable addition and removal of one source component
// of a content that gathers from several sources.
#pragma once

#include "bdl_CComponent.h"

#include "qel_CCommand.h"
#include "qel_CString.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <vector>

class vl_CContent;

// The sound played when a source joins (and when undo brings a removed one back).
inline constexpr int16_t kSourceAddedSound = vl_UResourceIDs::kDropSound;
// The string list of the commands' texts.
inline constexpr int16_t kSourceCommandTexts = vl_UResourceIDs::kComponentUndoList;

// Adds the reference to the content's sources (vl_CContent::AddSourceComponent) and plays
// sound 257; undo removes it again, silently. Texts "&Undo Add <1>" / "&Redo Add <1>" with
// the source's name, or "Source" when the name is empty. The content is not owned and
// must outlive the command. Main thread only.
class vl_CAddSourceComponentCmd : public qel_CCommand {
public:
    vl_CAddSourceComponentCmd(qel_MCommandOwner* target, vl_CContent& content,
                              const bdl_CComponentReference& reference, const qel_CString& sourceName);

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

private:
    vl_CContent& mContent;
    bdl_CComponentReference mReference;
};

// Removes the reference from the content's sources; undo puts the sources back as they
// were before the removal, the removed one in its old place (the first source drives the
// content, so appending it would change what the content shows), and plays sound 257.
// Texts "&Undo Remove Source" / "&Redo Remove Source". The content is not owned and
// must outlive the command.
class vl_CRemoveSrcComponentCmd : public qel_CCommand {
public:
    vl_CRemoveSrcComponentCmd(qel_MCommandOwner* target, vl_CContent& content,
                              const bdl_CComponentReference& reference);

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

private:
    vl_CContent& mContent;
    bdl_CComponentReference mReference;
    std::vector<bdl_CComponentReference> mSourcesBefore;
};
