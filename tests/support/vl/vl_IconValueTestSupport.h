// The handler of icon values ('IcnP' external objects) for the tests of formulas that give
// icons.
#pragma once

#include "vl_CExtPtrHandlerRegistry.h"
#include "vl_UCardIconFunctions.h"

#include "qel_CIcon.h"

#include <memory>

namespace vl_TestSupport {

// Owns the heap icons of icon values; clones copy them. Writing stores nothing, and reading
// gives an icon without art.
class CIconValueHandler : public vl_CExtPtrHandler {
public:
    CIconValueHandler() : vl_CExtPtrHandler(vl_UCardIconFunctions::kIconHandlerCode) {}
    void Release(void* object) const override { delete static_cast<qel_CIcon*>(object); }
    void* Clone(const void* object) const override { return new qel_CIcon(*static_cast<const qel_CIcon*>(object)); }
    void Write(qel_CWriteStream&, const void*) const override {}
    void* Read(qel_CReadStream&) const override { return new qel_CIcon(); }
};

// Registers a CIconValueHandler unless a handler of icon values is registered already.
inline void RegisterIconValueHandler()
{
    if (!vl_CExtPtrHandlerRegistry::Get().IsRegistered(vl_UCardIconFunctions::kIconHandlerCode))
        vl_CExtPtrHandlerRegistry::Get().Add(std::make_unique<CIconValueHandler>());
}

} // namespace vl_TestSupport
