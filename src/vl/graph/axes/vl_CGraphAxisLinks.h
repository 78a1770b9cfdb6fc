// vl_CGraphAxisLinks: the document's axis coordination as its component coordinator owns
// it, and the maker that gives every new coordinator one.
#pragma once

#include "vl_CComponentCoordinator.h"

#include <cstdint>
#include <memory>

class bdl_MDocument;
class vl_CAxisCoordination;

// Owns one vl_CAxisCoordination for the coordinator that owns this; the coordinator
// streams it as its layer body and rebinds it after the document's components were read.
// Main thread only.
class vl_CGraphAxisLinks : public vl_MAxisLinks {
public:
    vl_CGraphAxisLinks();
    ~vl_CGraphAxisLinks() override;

    qel_MStreamable& GetLinksObject() override;
    // The groups find their axes in the document again (groups left with fewer than two
    // axes go), and every member axis is marked linked.
    void Rebind(uint32_t ownerId) override;
    vl_CAxisCoordination& GetCoordination() const { return *mCoordination; }

    // The coordination of the document's coordinator; null when the document has no
    // program coordinator or that coordinator was made without graph links.
    static vl_CAxisCoordination* FindCoordination(const bdl_MDocument& document);
    // Installed by the graph layer's start-up registration: every coordinator made from
    // then on owns graph links.
    static vl_MAxisLinksMaker& GetMaker();

private:
    std::unique_ptr<vl_CAxisCoordination> mCoordination;
};
