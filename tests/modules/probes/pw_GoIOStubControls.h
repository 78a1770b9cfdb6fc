// The stand-in GoIO library's own controls, for the tests that load it.
#pragma once

#include <dlfcn.h>

#include <cstdint>

// The stand-in library's own controls, reached through a handle of the test's on the
// same loaded copy.
class CStubControls {
public:
    explicit CStubControls(const char* path) : mHandle(dlopen(path, RTLD_NOW | RTLD_LOCAL))
    {
        if (mHandle != nullptr) {
            set = reinterpret_cast<void (*)(int, int, int, int, int)>(dlsym(mHandle, "StubGoIO_Set"));
            setMeasurements = reinterpret_cast<void (*)(const int32_t*, int)>(dlsym(mHandle, "StubGoIO_SetMeasurements"));
            count = reinterpret_cast<int (*)(int)>(dlsym(mHandle, "StubGoIO_Count"));
        }
    }
    ~CStubControls()
    {
        if (mHandle != nullptr)
            dlclose(mHandle);
    }
    bool IsLoaded() const { return set != nullptr && setMeasurements != nullptr && count != nullptr; }

    void (*set)(int major, int minor, int initResult, int devices, int fillLimit) = nullptr;
    void (*setMeasurements)(const int32_t* raw, int count) = nullptr;
    int (*count)(int which) = nullptr;

private:
    void* mHandle;
};
