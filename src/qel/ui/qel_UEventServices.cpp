/*
 * Keeps one replaceable services pointer and falls back to a static built-in object while it is
 * null, so callers of Get need no null check, even after Install(nullptr).
 */
#include "qel_UEventServices.h"

#include <utility>

namespace {

class CBuiltInServices : public qel_MEventServices {
public:
    uint32_t GetDoubleClickTicks() const override { return 30; }
    uint16_t GetCurrentModifiers() const override { return 0; }
    void SetCursor(int32_t) override {}
};

CBuiltInServices sBuiltIn;
qel_MEventServices* sInstalled = nullptr;

} // namespace

qel_MEventServices& qel_MEventServices::Get()
{
    return sInstalled ? *sInstalled : sBuiltIn;
}

qel_MEventServices* qel_MEventServices::Install(qel_MEventServices* services)
{
    return std::exchange(sInstalled, services);
}
