// vl_UImportOrigins: what the origins that import (a text file, a web address) share: the
// collection an import again goes into, and an import that installs its origin.
#pragma once

#include <functional>
#include <memory>

class qel_MCommandOwner;
class vl_CCollection;
class vl_CCollectionComponent;
class vl_CCollectionOrigin;

namespace vl_UImportOrigins {

// The origin's collection when an import again may go into it: null for a read-only
// collection (lock flag 0x02) or none, and null, after the collection has been told that
// its cases changed, without a command owner (such an import could not be undone).
vl_CCollection* CollectionToImportAgain(const vl_CCollectionOrigin& origin, qel_MCommandOwner* owner);

// The import into the component's collection (import answers whether cases came) and,
// when it brought cases, the origin installed with the inspector showing its panel, as one
// undo step on the component. False, with the collection, its origin and the undo history
// as they were, for a read-only collection or when import answers false; what import
// throws goes on, with everything taken back. Main thread.
bool ImportAndRemember(vl_CCollectionComponent& component,
                       const std::function<bool(vl_CCollection&, qel_MCommandOwner&)>& import,
                       std::unique_ptr<vl_CCollectionOrigin> origin);
// The same with the origin made once the import has succeeded, from the collection as the
// import left it; a maker that answers null leaves the origin as it was (the import stays).
bool ImportAndRemember(
    vl_CCollectionComponent& component, const std::function<bool(vl_CCollection&, qel_MCommandOwner&)>& import,
    const std::function<std::unique_ptr<vl_CCollectionOrigin>(vl_CCollection&, qel_MCommandOwner&)>& makeOrigin);

} // namespace vl_UImportOrigins
