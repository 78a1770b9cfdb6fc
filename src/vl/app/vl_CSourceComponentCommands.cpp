/*
 * Both commands edit a content's source list through the content itself. Adding is reversed by
 * removing the same reference; removing is reversed by restoring a saved copy of the whole list,
 * because the reference alone does not tell where it stood.
 */
#include "vl_CSourceComponentCommands.h"

#include "vl_CEngineContent.h"
#include "vl_UCommandTexts.h"

#include "qel_USound.h"
#include "qel_UStringLists.h"

namespace {

// Items of list 1408.
constexpr int32_t kUndoAddItem = 2;
constexpr int32_t kRedoAddItem = 3;
constexpr int32_t kSourceWordItem = 4;
constexpr int32_t kUndoRemoveItem = 5;
constexpr int32_t kRedoRemoveItem = 6;

} // namespace

vl_CAddSourceComponentCmd::vl_CAddSourceComponentCmd(qel_MCommandOwner* target, vl_CContent& content,
                                                     const bdl_CComponentReference& reference,
                                                     const qel_CString& sourceName)
    : qel_CCommand(target, kUndoSingleAction, true, true), mContent(content), mReference(reference)
{
    // The list's own word stands in for an empty name, which would otherwise leave a gap in the
    // menu text.
    const qel_CString name =
        sourceName.empty() ? qel_CStringListItem(kSourceCommandTexts, kSourceWordItem).GetString() : sourceName;
    vl_UCommandTexts::SetNamedTexts(*this, kSourceCommandTexts, kUndoAddItem, kRedoAddItem, name);
}

void vl_CAddSourceComponentCmd::DoIt()
{
    mContent.AddSourceComponent(mReference);
    qel_USound::PlaySoundResource(kSourceAddedSound);
}

void vl_CAddSourceComponentCmd::UndoIt() { mContent.RemoveSourceComponent(mReference); }

vl_CRemoveSrcComponentCmd::vl_CRemoveSrcComponentCmd(qel_MCommandOwner* target, vl_CContent& content,
                                                     const bdl_CComponentReference& reference)
    : qel_CCommand(target, kUndoSingleAction, true, true), mContent(content), mReference(reference)
{
    SetUndoRedoNames(kSourceCommandTexts, kUndoRemoveItem, kRedoRemoveItem);
}

void vl_CRemoveSrcComponentCmd::DoIt()
{
    // Must come before the removal. RedoIt runs this again, so the copy is renewed for each
    // removal that undo may have to reverse.
    mSourcesBefore = mContent.GetSources();
    mContent.RemoveSourceComponent(mReference);
}

void vl_CRemoveSrcComponentCmd::UndoIt()
{
    // With sources A, B, C and B removed, this gives A, B, C again, not A, C, B.
    mContent.SetSourceComponents(mSourcesBefore);
    qel_USound::PlaySoundResource(kSourceAddedSound);
}
