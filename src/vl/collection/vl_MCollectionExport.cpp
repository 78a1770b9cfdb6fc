/*
 * Routes collection exports to the one installed service, held as a borrowed pointer; while it is
 * null, Get answers a service that refuses every export.
 */
#include "vl_MCollectionExport.h"

namespace {

vl_MCollectionExport* gInstalled = nullptr;

class CNoCollectionExport : public vl_MCollectionExport {
public:
    bool CanExport() const override { return false; }
    // The same answer as a cancelled dialog, so callers need no separate case.
    bool ExportCollection(vl_CCollection& /*collection*/, const qel_CString& /*name*/) override { return false; }
};

} // namespace

vl_MCollectionExport& vl_MCollectionExport::Get()
{
    static CNoCollectionExport none;
    return gInstalled != nullptr ? *gInstalled : none;
}

vl_MCollectionExport* vl_MCollectionExport::Install(vl_MCollectionExport* service)
{
    vl_MCollectionExport* previous = gInstalled;
    gInstalled = service;
    return previous;
}
