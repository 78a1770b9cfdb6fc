#include "qel_CObjectIdentity.h"

#include <atomic>

namespace {

uint32_t NextIdentity()
{
    static std::atomic<uint32_t> counter{0};
    uint32_t id = ++counter;
    // 0 means "no object" in a drag record.
    while (id == 0)
        id = ++counter;
    return id;
}

} // namespace

qel_CObjectIdentity::qel_CObjectIdentity() : mID(NextIdentity()) {}

qel_CObjectIdentity::qel_CObjectIdentity(const qel_CObjectIdentity&) : mID(NextIdentity()) {}
