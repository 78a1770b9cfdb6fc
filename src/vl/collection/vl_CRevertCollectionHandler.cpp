/*
 * Offers the revert of one collection and supplies what the general revert needs. DoCommand passes
 * ConfirmAndRevert an opener for the document's file, a maker of empty content and a
 * CComponentTarget; once the file has been read into the content, the target calls back into
 * RestoreFromContent, which moves the saved state into the component.
 */
#include "vl_CRevertCollectionHandler.h"

#include "bdl_CComponentContainer.h"
#include "bdl_MDocument.h"
#include "qel_CFile.h"
#include "qel_CFileSink.h"
#include "qel_Exceptions.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CContainerContent.h"
#include "vl_CDocument.h"
#include "vl_CRevertComponentCommand.h"

#include <memory>
#include <string>

namespace {

// The document's file opened for reading, as a sink that owns its file.
struct SOpenedFile {
    // Opened for reading while denying writes to others, so that the file does not change during
    // the read.
    explicit SOpenedFile(const qel_CFileSpec& spec) : file(spec, qel_CFile::kReadPermission, qel_CFile::kDenyWrite) {}
    qel_CFile file;
};

// The file's holder is the first base on purpose: bases are built in order, so the file is open
// before the sink is given it, and it is closed only after the sink is gone.
class COpenedFileSink : private SOpenedFile, public qel_CFileSink {
public:
    explicit COpenedFileSink(const qel_CFileSpec& spec) : SOpenedFile(spec), qel_CFileSink(file) {}
};

class CComponentTarget : public vl_MRevertTarget {
public:
    explicit CComponentTarget(bdl_CComponent& component) : mComponent(component) {}
    void RestoreFrom(vl_MDocumentContent& fresh) override
    {
        vl_CRevertCollectionHandler::RestoreFromContent(mComponent, fresh);
    }

private:
    bdl_CComponent& mComponent;
};

bdl_CComponentContainer* ContainerOf(const bdl_CComponent* component)
{
    return component != nullptr ? dynamic_cast<bdl_CComponentContainer*>(component->GetOwner()) : nullptr;
}

} // namespace

vl_CRevertCollectionHandler::vl_CRevertCollectionHandler(vl_CCollectionFrame& frame)
    : qel_CMenuItemHandler(kCommand), mFrame(frame)
{
}

bool vl_CRevertCollectionHandler::IsItemEnabled()
{
    const auto* collection = dynamic_cast<const vl_CCollectionComponent*>(mFrame.GetComponent());
    const bdl_CComponentContainer* container = ContainerOf(collection);
    // The null tests must stay ahead of the calls. A frame showing something other than a
    // collection makes both pointers null.
    return collection != nullptr && container != nullptr && container->GetDocumentFile().IsSpecified() &&
           collection->CanEditData() && container->HasStreamPosition(collection);
}

bool vl_CRevertCollectionHandler::DoCommand(const qel_CMenuEvent& /*event*/)
{
    bdl_CComponent* component = GetRevertTarget(mFrame.GetComponent());
    // The container that owns the component must also be the document; otherwise the command ends
    // without asking anything.
    auto* document = dynamic_cast<bdl_MDocument*>(ContainerOf(component));
    if (component == nullptr || document == nullptr)
        return true;
    const qel_CFileSpec file = document->GetDocumentFile();
    // A local target is enough, because ConfirmAndRevert runs the command before it returns. The
    // opener holds its own copy of the file spec.
    CComponentTarget target(*component);
    vl_URevertComponent::ConfirmAndRevert(
        document, [file]() -> std::unique_ptr<qel_CSink> { return std::make_unique<COpenedFileSink>(file); },
        [] { return vl_CDocument::MakeContent(); }, target);
    return true;
}

void vl_CRevertCollectionHandler::RestoreFromContent(bdl_CComponent& component, vl_MDocumentContent& fresh)
{
    auto* saved = dynamic_cast<vl_CContainerContent*>(&fresh);
    bdl_CComponentContainer* container = ContainerOf(&component);
    // The exception reaches the user as an alert, through the handler in RevertComponentFromFile.
    if (saved == nullptr || container == nullptr)
        throw qel_XFormatError("The saved file was read without its components.");
    container->RevertComponentFrom(saved->GetComponents(), &component);
    // AfterRestore works on the restored state, so it follows the revert; other components and a
    // collection without content skip it.
    if (auto* collection = dynamic_cast<vl_CCollectionComponent*>(&component);
        collection != nullptr && collection->GetCollectionContent() != nullptr)
        collection->GetCollectionContent()->AfterRestore();
}
