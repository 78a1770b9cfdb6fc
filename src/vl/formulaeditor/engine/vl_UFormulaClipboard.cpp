/*
 * Joins the engine's own copy to the system clipboard: in both directions the engine's copy is
 * filled first, and its tree then decides whether anything goes further.
 */
#include "vl_UFormulaClipboard.h"

#include "vl_MEEditing.h"
#include "vl_MEEntryPoints.h"

#include "qel_UMFSClipboard.h"

#include <string>

void vl_UFormulaClipboard::CopyFormulaToClipboard()
{
    if (!MEHasCopyableSelection())
        return;
    MEDispatchCommand(kMECmdCopy);
    if (MEGetClipboardTree() == nullptr)
        return;
    qel_UMFSClipboard::CopyFormulaToClipboard(MEGetClipboardText());
}

bool vl_UFormulaClipboard::PasteFormulaFromClipboard()
{
    std::string text;
    if (!qel_UMFSClipboard::ReadFormulaClipboard(text))
        return false;
    MESetClipboardText(text);
    if (MEGetClipboardTree() != nullptr)
        MEDispatchCommand(kMECmdPaste);
    // Also the answer when the text gave no tree, so the caller does not go on to plain text.
    return true;
}
