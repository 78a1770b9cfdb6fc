/*
 * One process-wide pointer serves all callers: Install must run before Get, and hands the replaced
 * service back undeleted so that a caller can reinstall it.
 */
#include "qel_MClipboardService.h"

#include "qel_Exceptions.h"

#include <utility>

namespace {

qel_MClipboardService* sInstalled = nullptr;

} // namespace

qel_MClipboardService& qel_MClipboardService::Get()
{
    if (sInstalled == nullptr)
        throw qel_XPlatformError(kNoClipboardError, "No clipboard is available.");
    return *sInstalled;
}

qel_MClipboardService* qel_MClipboardService::Install(qel_MClipboardService* service)
{
    return std::exchange(sInstalled, service);
}
