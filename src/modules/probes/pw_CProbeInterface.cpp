/*
 * Answers a meter's questions about one slot by finding the sensor behind the slot's channel in
 * the interface's list and reading that sensor's first calibration, with defaults when either is
 * absent. Folder search and database loading are shared by all interfaces through one process-wide
 * state, so the first StartUp does the work for the rest. StartUp also subscribes to the list,
 * whose notifications are then sent on to this interface's own listeners. Collecting sources and
 * reading a value first bring the list up to date; the other queries take it as it stands.
 */
#include "pw_CProbeInterface.h"

#include "pw_CAvailableSensors.h"
#include "pw_CSensorDatabase.h"
#include "qel_CPort.h"
#include "qel_UApplicationFolders.h"
#include "qel_UStringLists.h"
#include "vl_CDataElement.h"
#include "vl_CMeterSource.h"
#include "vl_UResourceIDs.h"

#include <cmath>
#include <limits>

namespace {

constexpr int16_t kFolderNameList = vl_UResourceIDs::kFolderNamesList;
constexpr int32_t kHelpersItem = 16;
constexpr int32_t kMetersItem = 22;

struct SSharedState {
    // Set once the search has run, whatever it found. An empty folder alone could not tell "not
    // looked for yet" from "looked for, none there".
    bool folderSearched = false;
    std::optional<std::filesystem::path> folder;
    bool databaseLoaded = false;
};

SSharedState& Shared()
{
    // Built on the first call and handed out by reference, so each caller reads and changes the
    // same object.
    static SSharedState state;
    return state;
}

} // namespace

// --- pw_CProbeInterface

pw_CProbeInterface::pw_CProbeInterface(qel_FourCC key) : vl_CMeterInterface(key) {}

pw_CProbeInterface::~pw_CProbeInterface() = default;

void pw_CProbeInterface::Reset()
{
    // Entries can be null: MakeChannel leaves gaps below the index it fills, and CreateChannel may
    // give nothing.
    for (const std::unique_ptr<pw_CProbeChannel>& channel : mChannels) {
        if (channel == nullptr)
            continue;
        // Cleared before the hook runs, so a hook that sets the flag again leaves it set.
        channel->resetPending = false;
        channel->OnReset();
    }
}

bool pw_CProbeInterface::IsConnected(bool flag) const
{
    return !flag && mPort != nullptr && mPort->IsOpen();
}

pw_CProbeChannel* pw_CProbeInterface::MakeChannel(int32_t index)
{
    if (index < 1)
        return nullptr;
    // Index 3 on an empty list gives position 2 and a list of three, the first two entries null.
    const size_t at = static_cast<size_t>(index - 1);
    if (mChannels.size() <= at)
        mChannels.resize(at + 1);
    // The assignment destroys the channel object that was at this index; pointers handed out for
    // it earlier must no longer be used.
    mChannels[at] = CreateChannel(index);
    return mChannels[at].get();
}

std::unique_ptr<pw_CProbeChannel> pw_CProbeInterface::CreateChannel(int32_t) { return nullptr; }

// --- pw_CSensorProbeInterface

pw_CSensorProbeInterface::pw_CSensorProbeInterface(qel_FourCC key) : pw_CProbeInterface(key) {}

pw_CSensorProbeInterface::~pw_CSensorProbeInterface() = default;

std::optional<std::filesystem::path> pw_CSensorProbeInterface::GetMeterFolder()
{
    SSharedState& shared = Shared();
    if (!shared.folderSearched) {
        // Marked before the search, so a search that finds nothing is not repeated by the next
        // caller.
        shared.folderSearched = true;
        const qel_CString helpers = qel_CStringListItem(kFolderNameList, kHelpersItem).GetString();
        const qel_CString meters = qel_CStringListItem(kFolderNameList, kMetersItem).GetString();
        qel_CDirectorySpec helpersFolder;
        qel_CDirectorySpec folder;
        // With an error code, is_directory answers false on a file system error instead of
        // throwing.
        std::error_code error;
        // A "Meters" folder that does not exist still gives its place: its files then
        // cannot be opened.
        if (!helpers.empty() && !meters.empty() && GetApplicationSubfolder(helpers, helpersFolder) &&
            std::filesystem::is_directory(helpersFolder.GetPath(), error)) {
            FindApplicationSubfolder(helpers, meters, folder);
            shared.folder = folder.GetPath();
        }
    }
    return shared.folder;
}

// Resets the two marks and the folder but leaves the database's entries alone: the next StartUp
// loads on top of them unless the database is cleared as well.
void pw_CSensorProbeInterface::ForgetSharedState() { Shared() = SSharedState(); }

void pw_CSensorProbeInterface::RefreshSensorList()
{
    // Taking the mark also clears it, so the answer has to reach Update in this same call or the
    // change is lost.
    const bool changed = TakeSensorsChanged();
    GetAvailableSensors().Update(FilterSensorsChanged(changed));
}

const pw_SSensor* pw_CSensorProbeInterface::SlotSensor(const vl_SMeterSlot& slot) const
{
    return GetAvailableSensors().GetSensor(slot.channel);
}

// Null in two cases: no sensor on the channel, or a sensor without calibrations. Callers need a
// single check for both.
const pw_SSensorCalibration* pw_CSensorProbeInterface::SlotCalibration(const vl_SMeterSlot& slot) const
{
    const pw_SSensor* sensor = SlotSensor(slot);
    return sensor != nullptr ? sensor->FirstCalibration() : nullptr;
}

bool pw_CSensorProbeInterface::FindChannel(vl_MMeterSlotHolder& owner, const vl_CMeterSource& source,
                                           vl_SSensorChannel& channel)
{
    // A refusal here comes before ReleaseChannel, so the owner's earlier binding in the list is
    // left as it was.
    if (!IsConnected(false) || !IsReady()) {
        channel.Clear();
        return false;
    }
    // Past this point the earlier binding is given up even if the new one fails; the caller then
    // gets a cleared channel.
    ReleaseChannel(owner);
    // The list keeps the source to tell its owners which source they show.
    if (GetAvailableSensors().BindSource(&owner, const_cast<vl_CMeterSource*>(&source), channel))
        return true;
    channel.Clear();
    return false;
}

void pw_CSensorProbeInterface::ReleaseChannel(vl_MMeterSlotHolder& owner) { GetAvailableSensors().ReleaseOwner(&owner); }

void pw_CSensorProbeInterface::CollectAvailableSources(vl_TMeterLabelMap& labels)
{
    RefreshSensorList();
    GetAvailableSensors().MarkAvailableSources(labels);
}

bool pw_CSensorProbeInterface::GetUnit(const vl_SMeterSlot& slot, uint16_t& unit) const
{
    // The source's own unit wins; the calibration is asked only when the source is null or has
    // unit 0. The output is written in either case, 0 going with the answer false.
    unit = slot.source != nullptr ? slot.source->GetUnitID() : 0;
    if (unit == 0)
        if (const pw_SSensorCalibration* calibration = SlotCalibration(slot))
            unit = calibration->unit;
    return unit != 0;
}

int32_t pw_CSensorProbeInterface::GetDecimalPlaces(const vl_SMeterSlot& slot) const
{
    const pw_SSensorCalibration* calibration = SlotCalibration(slot);
    // -1 stands for "not known", since 0 is a real number of decimal places.
    return calibration != nullptr ? calibration->decimalPlaces : -1;
}

bool pw_CSensorProbeInterface::GetRange(const vl_SMeterSlot& slot, double& low, double& high) const
{
    const pw_SSensorCalibration* calibration = SlotCalibration(slot);
    low = calibration != nullptr ? calibration->displayMinimum : 0;
    high = calibration != nullptr ? calibration->displayMaximum : 0;
    // Without a calibration both ends are 0 and the answer is false. Equal, swapped or NaN limits
    // also give false, though low and high then still hold the calibration's values.
    return high > low;
}

bool pw_CSensorProbeInterface::CanReverse(const vl_SMeterSlot& slot) const
{
    const pw_SSensor* sensor = SlotSensor(slot);
    return sensor != nullptr && sensor->reverseSupported != 0;
}

double pw_CSensorProbeInterface::GetDirection(const vl_SMeterSlot& slot) const
{
    return GetAvailableSensors().GetDirection(slot.channel);
}

void pw_CSensorProbeInterface::SetDirection(const vl_SMeterSlot& slot, double direction)
{
    // The finite check keeps NaN and infinity out of the channel's stored direction.
    if (IsReady() && std::isfinite(direction))
        GetAvailableSensors().SetDirection(slot.channel, direction);
}

bool pw_CSensorProbeInterface::CanZero(const vl_SMeterSlot& slot) const
{
    const pw_SSensor* sensor = SlotSensor(slot);
    // Both flags are needed: a sensor that supports zeroing but does not show the button answers
    // false.
    return sensor != nullptr && sensor->zeroSupported != 0 && sensor->showZeroButton != 0;
}

double pw_CSensorProbeInterface::GetZeroOffset(const vl_SMeterSlot& slot) const
{
    return GetAvailableSensors().GetZeroOffset(slot.channel);
}

void pw_CSensorProbeInterface::Zero(const vl_SMeterSlot& slot, double reading)
{
    if (IsReady() && std::isfinite(reading))
        GetAvailableSensors().Zero(slot.channel, reading);
}

bool pw_CSensorProbeInterface::GetDefaultRate(const vl_SMeterSlot& slot, double& samplesPerSecond,
                                              int32_t& sampleCount) const
{
    const pw_SSensor* sensor = SlotSensor(slot);
    if (sensor == nullptr || sensor->calibrations.empty()) {
        samplesPerSecond = 0;
        sampleCount = 0;
        return false;
    }
    // The stored delta is the time between samples: 0.05 gives 20 samples per second. A stored
    // sampleCount of 100 gives 101 below.
    samplesPerSecond = 1.0 / sensor->delta;
    // A damaged count must not reach the integer conversion: it stays in range.
    const double count = 1.0 + sensor->sampleCount;
    // Converting a NaN or out-of-range double to an integer is undefined in C++, so such counts
    // become 0 first. A fraction is cut off.
    sampleCount = std::isfinite(count) && count > 0 && count < 2147483647.0 ? static_cast<int32_t>(count) : 0;
    return true;
}

bool pw_CSensorProbeInterface::ReadValue(const vl_SMeterSlot& slot, vl_CDataElement& value)
{
    RefreshSensorList();
    if (IsConnected(false) && !slot.channel.IsEmpty()) {
        // Starts as NaN, so a ReadChannel that answers true without setting a reading yields an
        // empty value, not a false 0.
        double reading = std::numeric_limits<double>::quiet_NaN();
        if (ReadChannel(slot.channel, reading)) {
            uint16_t unit = 0;
            GetUnit(slot, unit);
            // Must come before the valueStrings lookup: NaN is neither less nor greater than a
            // key, so a map that is not empty would count it as found and give an unrelated text.
            if (std::isnan(reading)) {
                value.Clear();
                return true;
            }
            const pw_SSensor* sensor = SlotSensor(slot);
            // The keys are compared exactly: with a text for 1.0, a reading of 1.0 shows the text
            // and 0.999 shows as a number with its unit.
            if (sensor != nullptr && sensor->valueStrings.count(reading) != 0) {
                value.SetString(sensor->valueStrings.at(reading));
            } else {
                value.SetReal(reading);
                value.SetUnit(unit);
            }
            return true;
        }
        // Reached only when a connected device could not read a named channel; a closed port or an
        // empty channel does not mark anything missing.
        MarkChannelMissing(slot.channel);
    }
    ClearValue(slot.source, value);
    return false;
}

void pw_CSensorProbeInterface::StartUp()
{
    SSharedState& shared = Shared();
    if (!shared.databaseLoaded) {
        if (const std::optional<std::filesystem::path> folder = GetMeterFolder())
            pw_CSensorDatabase::GetSensorDatabase().Load(*folder);
        // Set even when there was no folder, so later interfaces do not try again.
        shared.databaseLoaded = true;
    }
    ListenTo(&GetAvailableSensors(), kNotifySensorIn);
    ListenTo(&GetAvailableSensors(), kNotifySensorRemoved);
}

bool pw_CSensorProbeInterface::FilterSensorsChanged(bool changed) { return changed; }

void pw_CSensorProbeInterface::MarkChannelMissing(const vl_SSensorChannel&) {}

void pw_CSensorProbeInterface::ClearValue(const vl_CMeterSource*, vl_CDataElement& value) { value.Clear(); }

void pw_CSensorProbeInterface::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetSender() != &GetAvailableSensors())
        return;
    // Notifications of another type from the same list are dropped here, not passed on.
    const auto* sensor = dynamic_cast<const vl_CMeterNotification*>(&notification);
    if (sensor == nullptr)
        return;
    // A copy: the list's own notification keeps its sender.
    vl_CMeterNotification forwarded(*sensor);
    Broadcast(forwarded);
}
