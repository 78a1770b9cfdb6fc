// vl_COriginViewCreator: the registry that finds the panel of a collection origin by the
// origin's class id, so that the inspector shows panels without knowing the origin kinds.
#pragma once

#include "qel_CRect.h"
#include "qel_FourCharCode.h"

#include <map>
#include <memory>

class qel_CSuperView;
class vl_COriginPanelView;
class vl_CCollectionOrigin;

// Makes the panel of one kind of origin.
class vl_COriginViewCreator {
public:
    virtual ~vl_COriginViewCreator() = default;
    // A new panel in the super view (which owns it; the caller does when it is null)
    // showing the origin; null when the origin is not of the creator's kind.
    virtual vl_COriginPanelView* Create(qel_CSuperView* superView, const qel_CRect& bounds,
                                        vl_CCollectionOrigin& origin) const = 0;
};

// The creator of Panel for origins of class Origin: Panel(super view, bounds, origin).
template <class Origin, class Panel>
class vl_LStdOriginViewCreator : public vl_COriginViewCreator {
public:
    vl_COriginPanelView* Create(qel_CSuperView* superView, const qel_CRect& bounds,
                                vl_CCollectionOrigin& origin) const override
    {
        auto* typed = dynamic_cast<Origin*>(&origin);
        return typed != nullptr ? new Panel(superView, bounds, *typed) : nullptr;
    }
};

// The creators by origin class id. The program's one registry lives from its first use to
// the end of the program and keeps the creators it was given; each layer fills it from its
// registration routine at start-up. Main thread.
using vl_COriginViewCreatorRegistry = std::map<qel_FourCC, std::unique_ptr<vl_COriginViewCreator>>;

vl_COriginViewCreatorRegistry& GetOriginViewCreatorRegistry();
// Stores the creator under the id, replacing (and deleting) an earlier one of that id;
// takes it from the holder, which is left empty. A null creator removes the entry.
void RegisterOriginViewCreator(vl_COriginViewCreatorRegistry& registry, qel_FourCC id,
                               std::unique_ptr<vl_COriginViewCreator>& creator);

namespace vl_UOriginPanels {

// The panel of the origin's class id from the program's registry, made in the super view
// but not built: for a super view whose own building builds its subviews. Null when no
// creator is registered for the id or the creator refuses the origin.
vl_COriginPanelView* MakePanelView(vl_CCollectionOrigin& origin, qel_CSuperView* superView, const qel_CRect& bounds);

// The panel of the origin's class id from the program's registry, built (BuildContents)
// and laid out; null when no creator is registered for the id or the creator refuses the
// origin, and then no panel is shown.
vl_COriginPanelView* CreatePanelView(vl_CCollectionOrigin& origin, qel_CSuperView* superView,
                                     const qel_CRect& bounds);

} // namespace vl_UOriginPanels
