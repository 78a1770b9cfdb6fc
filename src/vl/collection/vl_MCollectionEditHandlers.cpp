/*
 * Keeps one borrowed pointer to the edit handler service; while it is null, Get answers a service
 * that installs nothing, so callers need no null check.
 */
#include "vl_MCollectionEditHandlers.h"

namespace {

class CNoEditHandlers : public vl_MCollectionEditHandlers {
public:
    void InstallEditHandlers(vl_CCollectionFrame&, vl_CCollection&, qel_MCommandOwner*) override {}
};

vl_MCollectionEditHandlers* gInstalled = nullptr;

} // namespace

vl_MCollectionEditHandlers& vl_MCollectionEditHandlers::Get()
{
    static CNoEditHandlers none;
    return gInstalled != nullptr ? *gInstalled : none;
}

// Handing the answer to a later Install puts the earlier service back.
vl_MCollectionEditHandlers* vl_MCollectionEditHandlers::Install(vl_MCollectionEditHandlers* service)
{
    vl_MCollectionEditHandlers* previous = gInstalled;
    gInstalled = service;
    return previous;
}
