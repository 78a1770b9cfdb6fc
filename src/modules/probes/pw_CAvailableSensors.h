// pw_CAvailableSensors: the channels a LabPro or GoIO device offers right now, the sensor on
// each, what is bound to it and the zero offset and direction of its readings.
#pragma once

#include "qel_MNotifier.h"
#include "vl_CMeterInterface.h"

#include <map>

class pw_CSensorDatabase;
struct pw_SSensor;

// Orders channels as the list keys them: by number; numbers outside 1 to 98 (device
// channels) then by name. Sensor number and name take no part.
struct pw_FChannelKeyOrder {
    bool operator()(const vl_SSensorChannel& a, const vl_SSensorChannel& b) const;
};

// One channel of the list: the channel as described (a numbered input's name is its
// number in decimal; the sensor number is negated for a sensor that was not detected), the
// owner and source bound to it (both null while free), the device's opaque data, the
// sensor (in the database), the zero offset and direction of its readings, the latest
// reading, whether the device reported the sensor and whether the next refresh drops it.
struct pw_SChannelEntry {
    vl_SSensorChannel channel;
    vl_MMeterSlotHolder* owner = nullptr;
    vl_CMeterSource* source = nullptr;
    void* deviceData = nullptr;
    const pw_SSensor* sensor = nullptr;
    double zeroOffset = 0;
    double direction = 1;
    double latestReading = 0;
    bool detected = false;
    bool missing = false;

    bool IsBound() const { return owner != nullptr && source != nullptr; }
};

// The device side reports sensors (SetSensor) and meters bind sources to channels
// (BindSource, ReleaseOwner). Announces arrivals and removals as vl_CMeterNotification
// 'SnIn' and 'SnRm' (the owning interface broadcasts them again as its own), but only
// once the device's sensors have been read for the first time (SetSensorListKnown); the
// sensors found until then (a device plugged in before the program started) arrive
// together at that moment. A
// bound channel that leaves (unplugged, another sensor, a refresh finding it missing) goes
// to the lost entries, whose owners the next Update releases and binds again elsewhere;
// a sensor swapped for one of the same source keeps its binding. A device family fills
// the four hooks. Main thread only; the list takes no lock.
class pw_CAvailableSensors : public qel_MNotifier {
public:
    using TEntries = std::map<vl_SSensorChannel, pw_SChannelEntry, pw_FChannelKeyOrder>;

    pw_CAvailableSensors(const pw_CSensorDatabase& database, qel_FourCC interfaceKey);
    // Releases every owner (ReleaseOwner of none).
    ~pw_CAvailableSensors() override;
    pw_CAvailableSensors(const pw_CAvailableSensors&) = delete;
    pw_CAvailableSensors& operator=(const pw_CAvailableSensors&) = delete;

    // --- hooks
    // Places a source's default sensor that no device reported on a channel (given one
    // to try in channel); false here.
    virtual bool AssignChannel(const vl_CMeterSource& source, const pw_SSensor* defaultSensor,
                               vl_SSensorChannel& channel);
    // A binding was made on the entry, or ended; nothing here.
    virtual void ChannelInUse(pw_SChannelEntry& entry);
    virtual void ChannelUnused(pw_SChannelEntry& entry);
    // A bound channel changed sensor and keeps its binding; nothing here.
    virtual void SensorReplaced(const pw_SChannelEntry& oldEntry, pw_SChannelEntry& newEntry);

    // --- lookups by channel key
    pw_SChannelEntry* FindEntry(const vl_SSensorChannel& key);
    const pw_SChannelEntry* FindEntry(const vl_SSensorChannel& key) const;
    const pw_SSensor* GetSensor(const vl_SSensorChannel& key) const;
    // 0 and 1 without an entry.
    double GetZeroOffset(const vl_SSensorChannel& key) const;
    double GetDirection(const vl_SSensorChannel& key) const;
    // (x − zero offset) × direction; x without an entry.
    double ApplyZeroAndDirection(const vl_SSensorChannel& key, double x) const;

    // --- changes
    // The offset grows by x × direction; nothing without an entry or for a NaN or
    // infinite x.
    void Zero(const vl_SSensorChannel& key, double x);
    // -1 for x below 0, else +1 (-0.0 too); nothing without an entry.
    void SetDirection(const vl_SSensorChannel& key, double x);
    pw_SChannelEntry* Assign(const vl_SSensorChannel& key, vl_MMeterSlotHolder* owner, vl_CMeterSource* source);
    void MarkAllMissing();
    // The device found sensor (null: the channel went empty) on the channel; detected is
    // false for a source's default sensor. True when the list changed.
    bool SetSensor(const vl_SSensorChannel& channel, const pw_SSensor* sensor, bool detected);
    // Drops the entries marked missing when refresh is set, then releases and binds again
    // the owners of the lost entries. True when an entry was released.
    bool Update(bool refresh);
    // Binds the source for owner: on the channel asked for (not empty) when it is free and
    // serves the source, else on a free channel whose sensor serves it, else on a channel
    // given to the source's default sensor (AssignChannel). channel becomes the bound
    // channel, or empty with false.
    bool BindSource(vl_MMeterSlotHolder* owner, vl_CMeterSource* source, vl_SSensorChannel& channel);
    // Releases every entry of owner (all entries for null); entries of sensors the device
    // did not report go.
    void ReleaseOwner(vl_MMeterSlotHolder* owner);
    // The first free entry in key order whose sensor's source is named like source.
    bool FindFreeChannelForSource(const vl_CMeterSource& source, vl_SSensorChannel& channel) const;
    // Marks the label entries that a free channel can serve now, pointing each at this
    // interface's variant of the source.
    void MarkAvailableSources(vl_TMeterLabelMap& labels) const;

    bool IsSensorListKnown() const { return mSensorListKnown; }
    // Once known, the detected sensors that no owner has taken are announced as arrivals,
    // in key order; they were there before the list was known and told no one.
    void SetSensorListKnown(bool known);
    const TEntries& GetEntries() const { return mEntries; }
    TEntries& GetEntries() { return mEntries; }
    const pw_CSensorDatabase& GetDatabase() const { return mDatabase; }
    qel_FourCC GetInterfaceKey() const { return mInterfaceKey; }

private:
    void Announce(qel_FourCC code, std::string_view sourceName, const vl_SSensorChannel& channel);
    // Binds the entry under channel and tells the hook; channel becomes the entry's.
    bool BindEntry(vl_SSensorChannel& channel, vl_MMeterSlotHolder* owner, vl_CMeterSource* source, bool reset);

    const pw_CSensorDatabase& mDatabase;
    qel_FourCC mInterfaceKey;
    TEntries mEntries;
    TEntries mLost;
    bool mSensorListKnown = false;
};
