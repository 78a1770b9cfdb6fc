// Offscreen surfaces in memory for the view tests of the application layer.
#pragma once

#include "ViewTestSupport.h"
#include "qel_CGraphicsPort.h"
#include "qel_UServices.h"

#include <cstdint>
#include <memory>

// Makes memory ports (white, text measured as 6 pixels a byte) and installs itself as the
// port factory while it lives.
class vl_CMemoryPortFactory : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t) override
    {
        return std::make_unique<CMemoryPort>(width, height);
    }

private:
    qel_StInstalled<qel_MPortFactory> mInstalled{this};
};
