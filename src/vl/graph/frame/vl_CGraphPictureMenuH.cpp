/*
 * Decides when the Edit menu applies to a graph's background and carries the items out. The
 * methods that act fetch the layout anew through GetLayout, so a frame without graph content
 * offers nothing and changes nothing. Copy writes to the clipboard directly, while removing and
 * pasting go through command objects bound to the layout and the edit target.
 */
#include "vl_CGraphPictureMenuH.h"

#include "bdl_CPictureComponent.h"
#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CPicture.h"
#include "qel_MClipboardService.h"
#include "qel_UInterchangeFormats.h"
#include "qel_UStringLists.h"
#include "qel_Exceptions.h"
#include "vl_CGraph.h"
#include "vl_CGraphBackgroundCommand.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphFrame.h"
#include "vl_CGraphLayout.h"
#include "vl_CStackedAttributesNode.h"

vl_CGraphPictureMenuH::vl_CGraphPictureMenuH(vl_CGraphFrame& frame)
    : qel_CEditMenuHandler(frame.GetComponent()), mFrame(frame)
{
}

vl_CGraphLayout* vl_CGraphPictureMenuH::GetLayout() const
{
    vl_CGraphContent* content = mFrame.GetGraphContent();
    return content != nullptr ? &content->GetLayout() : nullptr;
}

bool vl_CGraphPictureMenuH::CanCopy()
{
    const vl_CGraphLayout* layout = GetLayout();
    if (layout == nullptr || !layout->HasBackground())
        return false;
    // A graph without a case data node counts as having no selection. With a node, three selected
    // cases make this false even though a background exists.
    const vl_CStackedAttributesNode* node = layout->GetGraph().GetCaseDataNode();
    return node == nullptr || node->CountSelected() == 0;
}

bool vl_CGraphPictureMenuH::HasPasteData()
{
    if (GetLayout() == nullptr)
        return false;
    try {
        const std::unique_ptr<qel_CInterchangeClient> clipboard = qel_MClipboardService::Get().MakeClipboardClient();
        // One of the two formats on item 0 is enough. Whether the bytes can be decoded is left to
        // CreatePasteCommand.
        return clipboard != nullptr && (clipboard->HasFormat(qel_UInterchangeFormats::kPictureFormat, 0) ||
                                        clipboard->HasFormat(qel_UInterchangeFormats::kBitmapFormat, 0));
    } catch (const qel_XPlatformError&) {
        // No clipboard in this session: nothing to paste.
        return false;
    }
}

void vl_CGraphPictureMenuH::GetItemName(int32_t, qel_CString& name)
{
    qel_CStringListReader reader = OpenStringListReader(kNameList);
    TryReadStringListItem(reader, kNameItem, name);
}

void vl_CGraphPictureMenuH::Copy()
{
    const vl_CGraphLayout* layout = GetLayout();
    if (layout == nullptr)
        return;
    std::unique_ptr<qel_CPicture> picture;
    // A picture wins over a bitmap. It is cloned because the format data takes ownership of what
    // it is given, while the layout keeps its own.
    if (const qel_CPicture* background = layout->GetBackgroundPicture();
        background != nullptr && background->HasPicture())
        picture = std::make_unique<qel_CPicture>(*background);
    else if (const qel_COffscreenBitmap* bitmap = layout->GetBackgroundImage(); bitmap != nullptr)
        picture = bdl_MakePictureOfBitmap(*bitmap);
    else
        return;
    const qel_CPictureFormatData data(std::move(picture));
    qel_MClipboardService::Get().PutFormats({&data});
}

void vl_CGraphPictureMenuH::Cut()
{
    // Without a layout or an edit target there is no command and nothing happens. release() ends
    // the unique_ptr's ownership before Do runs, so the command is not deleted at the end of this
    // block.
    if (std::unique_ptr<qel_CCommand> command = CreateRemoveCommand(GetEditTarget(), kCommandCut))
        command.release()->Do(true);
}

std::unique_ptr<qel_CCommand> vl_CGraphPictureMenuH::CreateRemoveCommand(qel_MCommandOwner* editTarget,
                                                                         int32_t command)
{
    vl_CGraphLayout* layout = GetLayout();
    if (layout == nullptr || editTarget == nullptr)
        return nullptr;
    return std::make_unique<vl_CGraphBackgroundCommand>(editTarget, command, *layout);
}

std::unique_ptr<qel_CCommand> vl_CGraphPictureMenuH::CreatePasteCommand(qel_MCommandOwner* editTarget, int32_t)
{
    vl_CGraphLayout* layout = GetLayout();
    if (layout == nullptr || editTarget == nullptr)
        return nullptr;
    const std::unique_ptr<qel_CInterchangeClient> clipboard = qel_MClipboardService::Get().MakeClipboardClient();
    if (clipboard == nullptr)
        return nullptr;
    auto command = std::make_unique<vl_CGraphBackgroundCommand>(editTarget, kCommandPaste, *layout, *clipboard);
    // Bytes that decode to nothing are not pasted over the background.
    return command->HoldsImage() ? std::move(command) : nullptr;
}
