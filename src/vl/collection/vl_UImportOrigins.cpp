/*
 * Runs an import into a collection together with the change of its origin, so that one undo takes
 * back both. The lock is tested before the undo scope opens, the import runs inside it, the origin
 * is made and installed after the import succeeded, and the commit comes last.
 */
#include "vl_UImportOrigins.h"

#include "qel_CUndoHistory.h"
#include "vl_CChangeCollOriginCmd.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionOrigin.h"

namespace {
// The inspector shows the origin's own panel after an import.
constexpr qel_FourCC kOriginPanel = qel_FourChar("OrPn");
} // namespace

vl_CCollection* vl_UImportOrigins::CollectionToImportAgain(const vl_CCollectionOrigin& origin,
                                                           qel_MCommandOwner* owner)
{
    auto* collection = dynamic_cast<vl_CCollection*>(origin.GetCollection());
    // The cast gives null both for an origin without a collection and for a collection of another
    // class, so one test covers the two.
    if (collection == nullptr || collection->IsLocked(vl_CCollection::kLockValuesFlag))
        return nullptr;
    if (owner == nullptr) {
        collection->NotifyStructureChanged();
        return nullptr;
    }
    return collection;
}

bool vl_UImportOrigins::ImportAndRemember(vl_CCollectionComponent& component,
                                          const std::function<bool(vl_CCollection&, qel_MCommandOwner&)>& import,
                                          std::unique_ptr<vl_CCollectionOrigin> origin)
{
    // The maker gives the origin away by moving it, which works because the other overload calls
    // it at most once and before this call returns. When the import fails, the origin is destroyed
    // unused with the parameter.
    return ImportAndRemember(component, import,
                             [&](vl_CCollection&, qel_MCommandOwner&) { return std::move(origin); });
}

bool vl_UImportOrigins::ImportAndRemember(
    vl_CCollectionComponent& component, const std::function<bool(vl_CCollection&, qel_MCommandOwner&)>& import,
    const std::function<std::unique_ptr<vl_CCollectionOrigin>(vl_CCollection&, qel_MCommandOwner&)>& makeOrigin)
{
    vl_CCollectionContent* content = component.GetCollectionContent();
    if (content == nullptr || content->GetCollection().IsLocked(vl_CCollection::kLockValuesFlag))
        return false;
    // Leaving the scope uncommitted takes back whatever was done in it.
    qel_CCompoundCommandScope scope(component.GetUndoHistory(), &component);
    if (!import(content->GetCollection(), component))
        return false;
    if (std::unique_ptr<vl_CCollectionOrigin> origin = makeOrigin(content->GetCollection(), component)) {
        // The panel is read into a local before the origin is moved into the command, since the
        // order in which arguments are evaluated would not guarantee it there.
        const qel_FourCC panel = origin->HasPanels() ? origin->GetPanelViewID() : kOriginPanel;
        (new vl_CChangeCollOriginCmd(&component, bdl_CComponentReference(&component), std::move(origin), panel))
            ->Do(true);
    }
    scope.CommitUnnamed();
    return true;
}
