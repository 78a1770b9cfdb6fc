// pw_CGoIOLibrary: the GoIO sensors' vendor library, loaded at run time from the meter
// folder and bound by its entry points' names, and the one shared copy of it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class qel_CDynamicLoadLibrary;

// The library's entry points as this program calls them. A device handle is opaque.
struct pw_SGoIOEntries {
    using Handle = void*;
    int32_t (*init)();
    int32_t (*uninit)();
    int32_t (*getVersion)(uint16_t* major, uint16_t* minor);
    int32_t (*updateDeviceList)(int32_t vendor, int32_t product);
    int32_t (*getNthDeviceName)(char* name, int32_t size, int32_t vendor, int32_t product, int32_t index);
    Handle (*open)(const char* name, int32_t vendor, int32_t product, int32_t strict);
    int32_t (*close)(Handle device);
    int32_t (*getOpenDeviceName)(Handle device, char* name, int32_t size, int32_t* vendor, int32_t* product);
    int32_t (*lock)(Handle device, int32_t timeoutMs);
    int32_t (*unlock)(Handle device);
    int32_t (*clearIO)(Handle device);
    int32_t (*sendCommand)(Handle device, uint8_t command, const void* parameters, int32_t parameterBytes,
                           void* response, int32_t* responseBytes, int32_t timeoutMs);
    double (*getTick)(Handle device);
    double (*getMinimumPeriod)(Handle device);
    double (*getMaximumPeriod)(Handle device);
    int32_t (*setPeriod)(Handle device, double seconds, int32_t timeoutMs);
    double (*getPeriod)(Handle device, int32_t timeoutMs);
    int32_t (*countMeasurements)(Handle device);
    int32_t (*readRawMeasurements)(Handle device, int32_t* values, int32_t capacity);
    int32_t (*getLatestRawMeasurement)(Handle device);
    double (*convertToVoltage)(Handle device, int32_t raw);
    double (*calibrateData)(Handle device, double volts);
    int32_t (*getProbeType)(Handle device);
    int32_t (*getSensorNumber)(Handle device, uint8_t* number, int32_t query, int32_t timeoutMs);
    // Optional: null when the library lacks them.
    int32_t (*getCalibrationEquation)(Handle device, char* equation);
    int32_t (*getHighestCalPage)(Handle device, uint8_t* page);
    int32_t (*setActiveCalPage)(Handle device, uint8_t page);
    int32_t (*getActiveCalPage)(Handle device, uint8_t* page);
    int32_t (*getCalPage)(Handle device, uint8_t page, float* k0, float* k1, float* k2, char* units, int32_t size);
};

// One loaded copy of the library with its entry points bound. Construction throws
// qel_XPlatformError when the file cannot be loaded and std::runtime_error with the
// entry's name ("GoIO_Sensor_Open") when a required entry is missing; the five entries
// whose names begin with "GoIO_Sensor_DDSMem_" but the sensor number's are optional.
// Calls of the entries may come from any thread; the library keeps its own locks.
class pw_CGoIOLibrary {
public:
    static constexpr int32_t kVendorId = 0x08F7;
    static constexpr int32_t kTimeoutMs = 2000;
    static constexpr int32_t kNameSize = 512;
    static constexpr uint8_t kStartMeasurements = 24;
    static constexpr uint8_t kStopMeasurements = 25;

    explicit pw_CGoIOLibrary(const std::filesystem::path& file);
    ~pw_CGoIOLibrary();
    pw_CGoIOLibrary(const pw_CGoIOLibrary&) = delete;
    pw_CGoIOLibrary& operator=(const pw_CGoIOLibrary&) = delete;

    const pw_SGoIOEntries& Entries() const { return mEntries; }
    int32_t GetInitResult() const { return mInitResult; }
    void SetInitResult(int32_t result) { mInitResult = result; }

    // The names of the attached devices of a product, in the library's order; an index
    // whose name the library cannot give is left out, and a count beyond 256 devices is
    // no count.
    std::vector<std::string> ListDevices(int32_t product) const;
    // The raw measurements waiting in the device, at most capacity: only as many as the
    // library says it filled (a negative or larger answer counts as none or capacity).
    std::vector<int32_t> ReadRawMeasurements(pw_SGoIOEntries::Handle device, int32_t capacity) const;

private:
    std::unique_ptr<qel_CDynamicLoadLibrary> mLibrary;
    pw_SGoIOEntries mEntries{};
    int32_t mInitResult = -1;
};

// The program's one copy of the library: loaded by the first call that gives its file,
// initialised and its version checked on every call, so that a failed initialisation is
// tried again and a version this program cannot use is given up for good. Any thread.
namespace pw_UGoIOLibrary {
// The file in the meter folder.
inline constexpr const char* kFileName = "libGoIO_DLL.so";

// The library, ready for use; null when it is missing, does not initialise, or its
// version is older than 2.16. Only the first call with a file loads it; a load that fails
// may be tried again with a file. The pointer stays valid until Release.
pw_CGoIOLibrary* Get(const std::filesystem::path* file = nullptr);
// The version the library reported (major 0 before it was ever asked: false) and
// whether this program can use it.
bool GetVersion(uint16_t& major, uint16_t& minor, bool& accepted);
// "version 2.34", with " (incompatible)" for a version that cannot be used, or
// "unavailable".
std::string GetVersionText();
// Whether a version can be used: 2.16 and later.
bool IsAcceptedVersion(uint16_t major, uint16_t minor);
// Uninitialises the library when it was initialised (the GoIO interface's end).
void Uninitialize();
// Unloads the library and forgets everything (the program's end; tests).
void Release();
} // namespace pw_UGoIOLibrary
