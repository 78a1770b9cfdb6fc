// A scope that reads stored text as written on one platform, for tests of text readers.
#pragma once

#include "qel_FourCharCode.h"
#include "qel_UTextEncoding.h"

// Sets the source platform of stored text for its scope and restores the one before when
// the scope ends, whatever the test did.
class qel_SourcePlatformGuard {
public:
    explicit qel_SourcePlatformGuard(qel_FourCC code) { qel_UTextEncoding::SetSourcePlatform(mPrevious, code); }
    ~qel_SourcePlatformGuard() { qel_UTextEncoding::RestoreSourcePlatform(mPrevious); }
    qel_SourcePlatformGuard(const qel_SourcePlatformGuard&) = delete;
    qel_SourcePlatformGuard& operator=(const qel_SourcePlatformGuard&) = delete;

private:
    qel_FourCC mPrevious = 0;
};
