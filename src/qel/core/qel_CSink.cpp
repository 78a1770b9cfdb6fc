#include "qel_CSink.h"

#include "qel_Exceptions.h"

#include <algorithm>
#include <cstring>

qel_CSink::~qel_CSink() = default;

void qel_CSink::Read(void* dst, int32_t n)
{
    if (n <= 0)
        return;
    auto* bytes = static_cast<unsigned char*>(dst);
    int32_t total = 0;
    bool more = true;
    while (total < n && more) {
        int32_t k = n - total;
        more = ReadSome(bytes + total, k);
        // A sink that delivers nothing has nothing more to give, whatever it answers.
        if (k <= 0)
            break;
        total += k;
    }
    if (total < n)
        throw qel_XUnderflowError();
}

int32_t qel_CSink::CopyAvailable(const unsigned char* bytes, int32_t available, void* dst, int32_t n)
{
    const int32_t k = std::clamp(n, int32_t{0}, std::max(available, int32_t{0}));
    if (k > 0)
        std::memcpy(dst, bytes, static_cast<size_t>(k));
    return k;
}
