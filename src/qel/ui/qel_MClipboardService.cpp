#include "qel_MClipboardService.h"

#include "qel_Exceptions.h"

namespace {

std::unique_ptr<qel_MClipboardService>& Installed()
{
    static std::unique_ptr<qel_MClipboardService> service;
    return service;
}

} // namespace

qel_MClipboardService& qel_MClipboardService::Get()
{
    if (Installed() == nullptr)
        throw qel_XPlatformError(kNoClipboardError, "No clipboard is available.");
    return *Installed();
}

std::unique_ptr<qel_MClipboardService> qel_MClipboardService::Install(std::unique_ptr<qel_MClipboardService> service)
{
    std::unique_ptr<qel_MClipboardService> previous = std::move(Installed());
    Installed() = std::move(service);
    return previous;
}
