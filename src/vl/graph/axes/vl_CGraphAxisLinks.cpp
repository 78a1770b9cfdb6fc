/*
 * Ties one axis coordination to the lifetime of a component coordinator and finds it again from a
 * document, going from the document to its coordinator and from there to the links object.
 */
#include "vl_CGraphAxisLinks.h"

#include "bdl_MDocument.h"
#include "vl_CAxisCoordination.h"

namespace {
class CGraphAxisLinksMaker : public vl_MAxisLinksMaker {
public:
    std::unique_ptr<vl_MAxisLinks> MakeAxisLinks() override { return std::make_unique<vl_CGraphAxisLinks>(); }
};
}  // namespace

vl_CGraphAxisLinks::vl_CGraphAxisLinks() : mCoordination(std::make_unique<vl_CAxisCoordination>()) {}

vl_CGraphAxisLinks::~vl_CGraphAxisLinks() = default;

qel_MStreamable& vl_CGraphAxisLinks::GetLinksObject() { return *mCoordination; }

void vl_CGraphAxisLinks::Rebind(uint32_t ownerId)
{
    mCoordination->Rebind(ownerId);
    // Comes second, so that it works on the groups as Rebind leaves them.
    mCoordination->RelinkAll();
}

vl_CAxisCoordination* vl_CGraphAxisLinks::FindCoordination(const bdl_MDocument& document)
{
    auto* coordinator = dynamic_cast<vl_CComponentCoordinator*>(document.GetCoordinator());
    // The cast also gives null when the coordinator holds no links or links of another type.
    auto* links = coordinator != nullptr ? dynamic_cast<vl_CGraphAxisLinks*>(coordinator->GetAxisLinks()) : nullptr;
    return links != nullptr ? &links->GetCoordination() : nullptr;
}

vl_MAxisLinksMaker& vl_CGraphAxisLinks::GetMaker()
{
    // Made on the first call and kept until the program ends, so the reference stays valid for
    // whoever installs it.
    static CGraphAxisLinksMaker maker;
    return maker;
}
