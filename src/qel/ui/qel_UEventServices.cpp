#include "qel_UEventServices.h"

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

qel_MEventServices& qel_UEventServices::Get()
{
    return sInstalled ? *sInstalled : sBuiltIn;
}

qel_MEventServices* qel_UEventServices::Install(qel_MEventServices* services)
{
    qel_MEventServices* previous = sInstalled;
    sInstalled = services;
    return previous;
}
