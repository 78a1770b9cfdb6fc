#include "qel_CReadStream.h"

#include "qel_Exceptions.h"

#include <algorithm>
#include <string>

void qel_CReadStream::SkipBytes(int32_t n)
{
    unsigned char scratch[4096];
    while (n > 0) {
        const int32_t k = std::min(n, static_cast<int32_t>(sizeof scratch));
        mSink->Read(scratch, k);
        n -= k;
    }
}

void qel_CReadStream::CheckCount(int64_t count, int64_t bytesPerItem, std::string_view what) const
{
    const int32_t left = GetBytesLeft();
    if (count < 0) {
        throw qel_XFormatError(std::string(what) + ": negative count " + std::to_string(count) + " at byte " +
                               std::to_string(mSink->GetPosition()));
    }
    if (left == qel_CSink::kUnknownCount)
        return;
    // Neither factor exceeds 2^32 in practice, but a product beyond what any stream holds
    // is refused without computing it.
    const int64_t per = std::max<int64_t>(bytesPerItem, 0);
    if (per != 0 && count > int64_t{left} / per) {
        throw qel_XFormatError(std::string(what) + ": " + std::to_string(count) +
                               (per == 1 ? std::string(" bytes") : " items of " + std::to_string(per) + " bytes") +
                               " claimed at byte " + std::to_string(mSink->GetPosition()) + ", but only " +
                               std::to_string(left) + " bytes remain");
    }
}
