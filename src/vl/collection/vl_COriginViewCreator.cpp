/*
 * Maps an origin's class id to the creator of its inspector panel. Registration fills one shared
 * table, and the panel functions look an origin up there; CreatePanelView also builds the contents
 * and lays them out.
 */
#include "vl_COriginViewCreator.h"

#include "vl_CCollectionOrigin.h"
#include "vl_COriginPanelView.h"

#include <utility>

vl_COriginViewCreatorRegistry& GetOriginViewCreatorRegistry()
{
    // Constructed on first use, so registration works however early it is called.
    static vl_COriginViewCreatorRegistry registry;
    return registry;
}

void RegisterOriginViewCreator(vl_COriginViewCreatorRegistry& registry, qel_FourCC id,
                               std::unique_ptr<vl_COriginViewCreator>& creator)
{
    // An empty creator removes the entry; removing an id that is not there does nothing.
    if (!creator) {
        registry.erase(id);
        return;
    }
    // A later registration under the same id replaces and destroys the earlier creator, and the
    // caller's pointer is left empty.
    registry[id] = std::move(creator);
}

vl_COriginPanelView* vl_UOriginPanels::MakePanelView(vl_CCollectionOrigin& origin, qel_CSuperView* superView,
                                                     const qel_CRect& bounds)
{
    const vl_COriginViewCreatorRegistry& registry = GetOriginViewCreatorRegistry();
    const auto found = registry.find(origin.GetClassID());
    // An origin class with no registered panel is an ordinary case, answered with null.
    if (found == registry.end())
        return nullptr;
    return found->second->Create(superView, bounds, origin);
}

vl_COriginPanelView* vl_UOriginPanels::CreatePanelView(vl_CCollectionOrigin& origin, qel_CSuperView* superView,
                                                       const qel_CRect& bounds)
{
    vl_COriginPanelView* panel = MakePanelView(origin, superView, bounds);
    if (panel == nullptr)
        return nullptr;
    try {
        // Contents come before Layout, which needs controls to place.
        panel->BuildContents();
        panel->Layout();
    } catch (...) {
        // A panel half built is of no use: it leaves its super view again, and the
        // caller hears why.
        delete panel;
        throw;
    }
    return panel;
}
