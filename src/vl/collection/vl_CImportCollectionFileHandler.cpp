/*
 * Both the enabled state and the command go through one stored callable that names the target
 * component. It is called anew on each use, so no component pointer is kept between events. The
 * command fetches a path from the file chooser and passes it, with the component, to the frame's
 * import.
 */
#include "vl_CImportCollectionFileHandler.h"

#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_MImportFileChooser.h"

#include <utility>

// The frame is captured by reference and queried at each call, so a frame that has lost its
// collection yields null, which disables the item.
vl_CImportCollectionFileHandler::vl_CImportCollectionFileHandler(vl_CCollectionFrame& frame)
    : vl_CImportCollectionFileHandler(
          [&frame] { return frame.GetCollection() != nullptr ? frame.GetCollectionComponent() : nullptr; })
{
}

vl_CImportCollectionFileHandler::vl_CImportCollectionFileHandler(CollectionSource source)
    : qel_CMenuItemHandler(kCommand), mSource(std::move(source))
{
}

bool vl_CImportCollectionFileHandler::IsItemEnabled()
{
    vl_CCollectionComponent* component = mSource();
    const vl_CCollectionContent* content = component != nullptr ? component->GetCollectionContent() : nullptr;
    // The lock is tested before the chooser, and the null test must stay first because the content
    // is dereferenced right after it.
    return content != nullptr && !content->GetCollection().IsLocked(vl_CCollection::kLockValuesFlag) &&
           vl_MImportFileChooser::Get().CanChoose();
}

bool vl_CImportCollectionFileHandler::DoCommand(const qel_CMenuEvent& /*event*/)
{
    vl_CCollectionComponent* component = mSource();
    if (component == nullptr)
        return true;
    qel_CString path;
    // The component is asked for again after the dialog: the document may have changed
    // while it was up.
    if (vl_MImportFileChooser::Get().ChooseImportFile(path))
        if (vl_CCollectionComponent* still = mSource(); still != nullptr)
            vl_CCollectionFrame::ImportChosenFile(*still, path);
    return true;
}
