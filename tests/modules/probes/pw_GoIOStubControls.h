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
            setDevices = reinterpret_cast<void (*)(int, int, double)>(dlsym(mHandle, "StubGoIO_SetDevices"));
            setMeasurements = reinterpret_cast<void (*)(const int32_t*, int)>(dlsym(mHandle, "StubGoIO_SetMeasurements"));
            count = reinterpret_cast<int (*)(int)>(dlsym(mHandle, "StubGoIO_Count"));
            push = reinterpret_cast<void (*)(int, const int32_t*, int)>(dlsym(mHandle, "StubGoIO_Push"));
            period = reinterpret_cast<double (*)(int)>(dlsym(mHandle, "StubGoIO_Period"));
            measuring = reinterpret_cast<int (*)(int)>(dlsym(mHandle, "StubGoIO_Measuring"));
            reset = reinterpret_cast<void (*)()>(dlsym(mHandle, "StubGoIO_Reset"));
        }
    }
    ~CStubControls()
    {
        if (mHandle != nullptr)
            dlclose(mHandle);
    }
    bool IsLoaded() const
    {
        return set != nullptr && setDevices != nullptr && setMeasurements != nullptr && count != nullptr && push != nullptr &&
               period != nullptr && measuring != nullptr && reset != nullptr;
    }

    void (*set)(int major, int minor, int initResult, int devices, int fillLimit) = nullptr;
    // The devices' product, the sensor number they give and their shortest period (reset:
    // product 2, sensor 60, 0.01 s).
    void (*setDevices)(int product, int sensorNumber, double minimumPeriod) = nullptr;
    void (*setMeasurements)(const int32_t* raw, int count) = nullptr;
    int (*count)(int which) = nullptr;
    // Measurements a device takes while it measures; its period; whether it measures; every
    // device emptied, stopped and back to a period of 0.5 s.
    void (*push)(int device, const int32_t* raw, int count) = nullptr;
    double (*period)(int device) = nullptr;
    int (*measuring)(int device) = nullptr;
    void (*reset)() = nullptr;

private:
    void* mHandle;
};
