/*
 * Loads the vendor's library, binds its functions by name and keeps the one copy that the program
 * shares. Get is the gate: under one lock it loads, initialises and checks the version, in that
 * order, and hands out a pointer only when all three succeed. Uninitialize and then Release undo
 * this, and after Release a file can be loaded again. The class's own device methods put bounds on
 * the counts the library reports before using them.
 */
#include "pw_CGoIOLibrary.h"

#include "qel_CDynamicLoadLibrary.h"
#include "qel_CFileSpec.h"
#include "vl_UAboutBox.h"

#include <algorithm>
#include <stdexcept>

namespace {

// F is deduced from the field being filled, so the cast takes on whatever signature
// pw_SGoIOEntries declares. Nothing compares it with the library's function, and a wrong
// declaration shows up only when the entry is called.
template <class F>
void Bind(const qel_CDynamicLoadLibrary& library, F& entry, const char* name, bool required)
{
    entry = reinterpret_cast<F>(library.GetSymbol(name));
    if (entry == nullptr && required)
        throw std::runtime_error(name);
}

// State behind the functions of pw_UGoIOLibrary; they take lock before touching any other field.
struct SShared {
    std::mutex lock;
    std::unique_ptr<pw_CGoIOLibrary> library;
    // Set once a load has succeeded. It outlives the library object, so a copy dropped for its
    // version is not loaded again before Release.
    bool tried = false;
    // The version fields stay filled after a rejected library is dropped, which lets
    // GetVersionText still report it as incompatible.
    uint16_t major = 0;
    uint16_t minor = 0;
    bool accepted = false;
};

SShared& Shared()
{
    static SShared shared;
    return shared;
}

} // namespace

// A throw from a required Bind leaves the constructor, and mLibrary, being a finished member by
// then, is destroyed with it. No half-bound object can reach the shared state.
pw_CGoIOLibrary::pw_CGoIOLibrary(const std::filesystem::path& file)
    : mLibrary(qel_CDynamicLoadLibrary::Load(qel_CFileSpec(file)))
{
    const qel_CDynamicLoadLibrary& l = *mLibrary;
    pw_SGoIOEntries& e = mEntries;
    Bind(l, e.init, "GoIO_Init", true);
    Bind(l, e.uninit, "GoIO_Uninit", true);
    Bind(l, e.getVersion, "GoIO_GetDLLVersion", true);
    Bind(l, e.updateDeviceList, "GoIO_UpdateListOfAvailableDevices", true);
    Bind(l, e.getNthDeviceName, "GoIO_GetNthAvailableDeviceName", true);
    Bind(l, e.open, "GoIO_Sensor_Open", true);
    Bind(l, e.close, "GoIO_Sensor_Close", true);
    Bind(l, e.getOpenDeviceName, "GoIO_Sensor_GetOpenDeviceName", true);
    Bind(l, e.lock, "GoIO_Sensor_Lock", true);
    Bind(l, e.unlock, "GoIO_Sensor_Unlock", true);
    Bind(l, e.clearIO, "GoIO_Sensor_ClearIO", true);
    Bind(l, e.sendCommand, "GoIO_Sensor_SendCmdAndGetResponse", true);
    Bind(l, e.getTick, "GoIO_Sensor_GetMeasurementTickInSeconds", true);
    Bind(l, e.getMinimumPeriod, "GoIO_Sensor_GetMinimumMeasurementPeriod", true);
    Bind(l, e.getMaximumPeriod, "GoIO_Sensor_GetMaximumMeasurementPeriod", true);
    Bind(l, e.setPeriod, "GoIO_Sensor_SetMeasurementPeriod", true);
    Bind(l, e.getPeriod, "GoIO_Sensor_GetMeasurementPeriod", true);
    Bind(l, e.countMeasurements, "GoIO_Sensor_GetNumMeasurementsAvailable", true);
    Bind(l, e.readRawMeasurements, "GoIO_Sensor_ReadRawMeasurements", true);
    Bind(l, e.getLatestRawMeasurement, "GoIO_Sensor_GetLatestRawMeasurement", true);
    Bind(l, e.convertToVoltage, "GoIO_Sensor_ConvertToVoltage", true);
    Bind(l, e.calibrateData, "GoIO_Sensor_CalibrateData", true);
    Bind(l, e.getProbeType, "GoIO_Sensor_GetProbeType", true);
    Bind(l, e.getSensorNumber, "GoIO_Sensor_DDSMem_GetSensorNumber", true);
    Bind(l, e.getCalibrationEquation, "GoIO_Sensor_DDSMem_GetCalibrationEquation", false);
    Bind(l, e.getHighestCalPage, "GoIO_Sensor_DDSMem_GetHighestValidCalPageIndex", false);
    Bind(l, e.setActiveCalPage, "GoIO_Sensor_DDSMem_SetActiveCalPage", false);
    Bind(l, e.getActiveCalPage, "GoIO_Sensor_DDSMem_GetActiveCalPage", false);
    Bind(l, e.getCalPage, "GoIO_Sensor_DDSMem_GetCalPage", false);
}

pw_CGoIOLibrary::~pw_CGoIOLibrary() = default;

std::vector<std::string> pw_CGoIOLibrary::ListDevices(int32_t product) const
{
    std::vector<std::string> names;
    // The refresh comes first because the index passed to getNthDeviceName refers to the list it
    // builds.
    const int32_t count = mEntries.updateDeviceList(kVendorId, product);
    if (count < 0 || count > 256)
        return names;
    for (int32_t i = 0; i < count; ++i) {
        char name[kNameSize] = {};
        // A skipped index closes the gap, so a position in the result need not equal the library's
        // index: with index 1 of 3 failing, the library's index 2 lands at position 1.
        if (mEntries.getNthDeviceName(name, kNameSize, kVendorId, product, i) != 0)
            continue;
        // A name the library did not end is cut at the buffer's end.
        names.emplace_back(name, std::find(name, name + kNameSize, '\0'));
    }
    return names;
}

std::vector<int32_t> pw_CGoIOLibrary::ReadRawMeasurements(pw_SGoIOEntries::Handle device, int32_t capacity) const
{
    // A zero or negative capacity gives an empty vector and returns before the library is called.
    // This also keeps the clamp below valid, since its upper bound must not be less than 0.
    std::vector<int32_t> values(static_cast<size_t>(std::max(capacity, 0)));
    if (values.empty())
        return values;
    const int32_t filled = mEntries.readRawMeasurements(device, values.data(), capacity);
    values.resize(static_cast<size_t>(std::clamp(filled, 0, capacity)));
    return values;
}

namespace pw_UGoIOLibrary {

// The minor number counts only for major 2: 2.15 is refused, while 3.0 passes although its minor
// is below 16.
bool IsAcceptedVersion(uint16_t major, uint16_t minor) { return major > 2 || (major == 2 && minor >= 16); }

pw_CGoIOLibrary* Get(const std::filesystem::path* file)
{
    SShared& shared = Shared();
    std::lock_guard guard(shared.lock);
    // A call without a file never loads; it only returns a copy that an earlier call loaded. A
    // failed load leaves tried false, so the next call with a file attempts it again.
    if (shared.library == nullptr && !shared.tried && file != nullptr) {
        try {
            shared.library = std::make_unique<pw_CGoIOLibrary>(*file);
            shared.tried = true;
        } catch (const std::exception&) {
            // Missing or incomplete: the program runs without GoIO devices.
        }
    }
    pw_CGoIOLibrary* library = shared.library.get();
    if (library == nullptr)
        return nullptr;
    // Runs on the first call, after a failed init, and after Uninitialize, which sets the result
    // back to -1. The loaded library is kept when init fails, so a later call needs only to
    // initialise it.
    if (library->GetInitResult() != 0)
        library->SetInitResult(library->Entries().init());
    if (library->GetInitResult() != 0)
        return nullptr;
    // Here tried is already true, so dropping the library means that later calls return null until
    // Release.
    if (library->Entries().getVersion(&shared.major, &shared.minor) != 0) {
        shared.library.reset();
        return nullptr;
    }
    shared.accepted = IsAcceptedVersion(shared.major, shared.minor);
    if (!shared.accepted) {
        shared.library.reset();
        return nullptr;
    }
    return library;
}

bool GetVersion(uint16_t& major, uint16_t& minor, bool& accepted)
{
    // Get may initialise the library and fill in the version. It must be called before the guard
    // below, because it takes the same lock and std::mutex cannot be locked twice by one thread.
    Get();
    SShared& shared = Shared();
    std::lock_guard guard(shared.lock);
    if (shared.major == 0)
        return false;
    major = shared.major;
    minor = shared.minor;
    accepted = shared.accepted;
    return true;
}

std::string GetVersionText()
{
    uint16_t major = 0;
    uint16_t minor = 0;
    bool accepted = false;
    const bool found = GetVersion(major, minor, accepted);
    return vl_UAboutBox::FormatLibraryVersion(major, minor, -1, found, accepted);
}

// The library stays loaded. Resetting the result to -1 makes a second call do nothing and makes
// the next Get initialise again.
void Uninitialize()
{
    SShared& shared = Shared();
    std::lock_guard guard(shared.lock);
    if (shared.library != nullptr && shared.library->GetInitResult() == 0) {
        shared.library->Entries().uninit();
        shared.library->SetInitResult(-1);
    }
}

// This does not call uninit, so Uninitialize has to come first: afterwards there is no library
// left to call. Pointers obtained from Get dangle from here on.
void Release()
{
    SShared& shared = Shared();
    std::lock_guard guard(shared.lock);
    shared.library.reset();
    shared.tried = false;
    shared.major = shared.minor = 0;
    shared.accepted = false;
}

} // namespace pw_UGoIOLibrary
