/*
 * Keeps an entry for each known channel of one interface: its sensor, the owner and source bound
 * to it, and its zero and direction. SetSensor records what a channel holds and Update settles the
 * consequences: bound entries that lost their sensor wait in mLost until Update offers their
 * owners another channel through BindSource. BindSource tries the channel asked for, then a free
 * one with a fitting sensor, then a default sensor on a channel picked by the AssignChannel hook.
 * For a full rescan, MarkAllMissing comes first, SetSensor then clears the mark of unchanged
 * sensors, and Update(true) drops what is still marked.
 */
#include "pw_CAvailableSensors.h"

#include "pw_CSensorDatabase.h"
#include "vl_CMeterSource.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

bool IsNumberedInput(int32_t number) { return number >= 1 && number <= 98; }

} // namespace

// Numbers 1 to 98 identify a channel alone, so keys 3 "a" and 3 "b" are equivalent. With any other
// number the name decides too, so 99 "a" and 99 "b" are two channels.
bool pw_FChannelKeyOrder::operator()(const vl_SSensorChannel& a, const vl_SSensorChannel& b) const
{
    if (a.number != b.number)
        return a.number < b.number;
    if (IsNumberedInput(a.number))
        return false;
    return a.name < b.name;
}

pw_CAvailableSensors::pw_CAvailableSensors(const pw_CSensorDatabase& database, qel_FourCC interfaceKey)
    : mDatabase(database), mInterfaceKey(interfaceKey)
{
}

pw_CAvailableSensors::~pw_CAvailableSensors()
{
    // A family's hooks are gone by now: its own destructor releases the owners first.
    ReleaseOwner(nullptr);
}

// With this default, BindSource can bind only channels that already have an entry; a family that
// supports default sensors overrides it.
bool pw_CAvailableSensors::AssignChannel(const vl_CMeterSource&, const pw_SSensor*, vl_SSensorChannel&) { return false; }

void pw_CAvailableSensors::ChannelInUse(pw_SChannelEntry&) {}

void pw_CAvailableSensors::ChannelUnused(pw_SChannelEntry&) {}

void pw_CAvailableSensors::SensorReplaced(const pw_SChannelEntry&, pw_SChannelEntry&) {}

pw_SChannelEntry* pw_CAvailableSensors::FindEntry(const vl_SSensorChannel& key)
{
    const auto it = mEntries.find(key);
    return it != mEntries.end() ? &it->second : nullptr;
}

const pw_SChannelEntry* pw_CAvailableSensors::FindEntry(const vl_SSensorChannel& key) const
{
    const auto it = mEntries.find(key);
    return it != mEntries.end() ? &it->second : nullptr;
}

const pw_SSensor* pw_CAvailableSensors::GetSensor(const vl_SSensorChannel& key) const
{
    const pw_SChannelEntry* entry = FindEntry(key);
    return entry != nullptr ? entry->sensor : nullptr;
}

double pw_CAvailableSensors::GetZeroOffset(const vl_SSensorChannel& key) const
{
    const pw_SChannelEntry* entry = FindEntry(key);
    return entry != nullptr ? entry->zeroOffset : 0.0;
}

double pw_CAvailableSensors::GetDirection(const vl_SSensorChannel& key) const
{
    const pw_SChannelEntry* entry = FindEntry(key);
    return entry != nullptr ? entry->direction : 1.0;
}

double pw_CAvailableSensors::ApplyZeroAndDirection(const vl_SSensorChannel& key, double x) const
{
    const pw_SChannelEntry* entry = FindEntry(key);
    return entry != nullptr ? (x - entry->zeroOffset) * entry->direction : x;
}

void pw_CAvailableSensors::Zero(const vl_SSensorChannel& key, double x)
{
    pw_SChannelEntry* entry = FindEntry(key);
    // For an x that came from ApplyZeroAndDirection, this makes the same raw value read 0. With
    // offset 2 and direction -1, raw 7 reads (7 - 2) * -1 = -5, and the new offset is 2 + (-5 *
    // -1) = 7. A NaN or infinite x is refused because it would stay in the offset and spoil later
    // readings.
    if (entry != nullptr && std::isfinite(x))
        entry->zeroOffset += x * entry->direction;
}

void pw_CAvailableSensors::SetDirection(const vl_SSensorChannel& key, double x)
{
    // Stores just the sign, with 0 counting as positive. Zero relies on the value being 1 or -1,
    // since it multiplies by the direction to undo it.
    if (pw_SChannelEntry* entry = FindEntry(key))
        entry->direction = x < 0 ? -1.0 : 1.0;
}

pw_SChannelEntry* pw_CAvailableSensors::Assign(const vl_SSensorChannel& key, vl_MMeterSlotHolder* owner,
                                               vl_CMeterSource* source)
{
    pw_SChannelEntry* entry = FindEntry(key);
    if (entry != nullptr) {
        entry->owner = owner;
        entry->source = source;
    }
    return entry;
}

void pw_CAvailableSensors::MarkAllMissing()
{
    for (auto& [key, entry] : mEntries)
        entry.missing = true;
}

void pw_CAvailableSensors::Announce(qel_FourCC code, std::string_view sourceName, const vl_SSensorChannel& channel)
{
    // Arrivals before the list is known stay silent here; SetSensorListKnown announces those still
    // unbound later.
    if (!mSensorListKnown)
        return;
    vl_CMeterNotification notification(code, mInterfaceKey, sourceName, channel);
    Broadcast(notification);
}

void pw_CAvailableSensors::SetSensorListKnown(bool known)
{
    // Only the change from unknown to known announces. The flag is set before the loop below
    // because Announce checks it.
    const bool announce = known && !mSensorListKnown;
    mSensorListKnown = known;
    if (!announce)
        return;
    // A copy: a receiver may bind a meter to a channel, and so change the entries.
    std::vector<std::pair<vl_SSensorChannel, const pw_SSensor*>> arrived;
    for (const auto& [key, entry] : mEntries)
        if (entry.detected && !entry.IsBound() && entry.sensor != nullptr)
            arrived.emplace_back(entry.channel, entry.sensor);
    for (const auto& [channel, sensor] : arrived)
        Announce(kNotifySensorIn, mDatabase.GetSourceNameForSensor(sensor), channel);
}

bool pw_CAvailableSensors::SetSensor(const vl_SSensorChannel& channel, const pw_SSensor* sensor, bool detected)
{
    const auto found = mEntries.find(channel);
    if (sensor == nullptr) {
        // An entry made for a default sensor survives a device that reports nothing.
        if (found == mEntries.end() || !found->second.detected)
            return false;
        // The copy in mLost keeps the owner and source, which the next Update needs to find the
        // owner another channel.
        if (found->second.IsBound())
            mLost.insert_or_assign(found->first, found->second);
        mEntries.erase(found);
        Announce(kNotifySensorRemoved, "", channel);
        return true;
    }
    if (found != mEntries.end() && found->second.sensor == sensor) {
        found->second.missing = false;
        return false;
    }
    pw_SChannelEntry entry;
    entry.channel = channel;
    if (IsNumberedInput(channel.number))
        entry.channel.name = std::to_string(channel.number);
    entry.channel.sensorName = sensor->name;
    // A negative number marks a default sensor that was not detected: sensor 12 is stored as -12.
    // BindSource tests this sign.
    entry.channel.sensorNumber = detected ? sensor->number : -sensor->number;
    entry.sensor = sensor;
    entry.latestReading = std::numeric_limits<double>::quiet_NaN();
    entry.detected = detected;

    bool carried = false;
    if (found != mEntries.end() && found->second.IsBound()) {
        const pw_SChannelEntry old = found->second;
        // A new sensor that serves the same source takes over the binding, zero and direction, and
        // the owner is told its new channel description. Otherwise the old binding goes to mLost
        // for Update to place.
        if (mDatabase.GetSourceNameForSensor(sensor) == old.source->GetName()) {
            old.owner->SetChannel(entry.channel);
            entry.owner = old.owner;
            entry.source = old.source;
            entry.deviceData = old.deviceData;
            entry.zeroOffset = old.zeroOffset;
            entry.direction = old.direction;
            entry.latestReading = old.latestReading;
            SensorReplaced(old, entry);
            carried = true;
        } else {
            mLost.insert_or_assign(found->first, old);
        }
    }
    // An equivalent key already in the map is kept as it was, so the current name and sensor are
    // in entry.channel, not necessarily in the key.
    mEntries.insert_or_assign(entry.channel, entry);
    if (detected && !carried)
        Announce(kNotifySensorIn, mDatabase.GetSourceNameForSensor(sensor), entry.channel);
    return true;
}

bool pw_CAvailableSensors::Update(bool refresh)
{
    if (refresh) {
        for (auto it = mEntries.begin(); it != mEntries.end();) {
            // Unbound entries are moved to mLost as well, so that the loop below announces their
            // removal.
            if (it->second.missing) {
                mLost.insert_or_assign(it->first, it->second);
                it = mEntries.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Re-binding may lose entries again; those wait for the next update.
    TEntries lost;
    lost.swap(mLost);
    vl_SSensorChannel rebound;
    for (auto& [key, entry] : lost) {
        if (pw_SChannelEntry* current = FindEntry(key)) {
            current->zeroOffset = 0;
            current->direction = 1;
        }
        // The hook runs while the entry still has its owner and source; both are saved before
        // being cleared, as re-binding needs them.
        ChannelUnused(entry);
        vl_MMeterSlotHolder* owner = entry.owner;
        vl_CMeterSource* source = entry.source;
        entry.owner = nullptr;
        entry.source = nullptr;
        Announce(kNotifySensorRemoved, "", entry.channel);
        if (owner != nullptr) {
            // The owner gets a SetChannel call either way, with an empty channel when nothing fits
            // its source.
            if (!BindSource(owner, source, rebound))
                rebound.Clear();
            owner->SetChannel(rebound);
        }
    }
    return !lost.empty();
}

bool pw_CAvailableSensors::BindEntry(vl_SSensorChannel& channel, vl_MMeterSlotHolder* owner, vl_CMeterSource* source,
                                     bool reset)
{
    pw_SChannelEntry* entry = Assign(channel, owner, source);
    if (entry == nullptr) {
        channel.Clear();
        return false;
    }
    ChannelInUse(*entry);
    // BindSource passes false when the caller asked for this channel, which keeps its zero and
    // direction, and true for a channel it found itself.
    if (reset) {
        entry->zeroOffset = 0;
        entry->direction = 1;
    }
    // Hands back the entry's full description, since the caller's key may have matched by number
    // alone.
    channel = entry->channel;
    return true;
}

bool pw_CAvailableSensors::BindSource(vl_MMeterSlotHolder* owner, vl_CMeterSource* source, vl_SSensorChannel& channel)
{
    if (owner == nullptr || source == nullptr)
        return false;
    const pw_SSensor* defaultSensor = mDatabase.FindDefaultSensor(source->GetName());
    if (!channel.IsEmpty()) {
        const pw_SChannelEntry* asked = FindEntry(channel);
        if (asked != nullptr && !asked->IsBound()) {
            if (mDatabase.GetSourceNameForSensor(asked->sensor) == source->GetName())
                return BindEntry(channel, owner, source, false);
            // A channel saved with a default sensor, such as number -12, may now hold a sensor for
            // another source. The hook then gets the asked channel as a starting point and may
            // change it.
            if (channel.sensorNumber < 0 && AssignChannel(*source, defaultSensor, channel)) {
                // The channel it picked holds no entry yet: the default sensor's goes there.
                if (FindEntry(channel) == nullptr && defaultSensor != nullptr)
                    SetSensor(channel, defaultSensor, false);
                return BindEntry(channel, owner, source, false);
            }
        }
    }
    // Reached with no channel asked for, or one that is unknown, taken or unsuitable. A failed
    // search clears the channel, so the hook below starts from an empty one.
    if (!FindFreeChannelForSource(*source, channel)) {
        if (defaultSensor == nullptr || !AssignChannel(*source, defaultSensor, channel)) {
            channel.Clear();
            return false;
        }
        SetSensor(channel, defaultSensor, false);
    }
    return BindEntry(channel, owner, source, true);
}

void pw_CAvailableSensors::ReleaseOwner(vl_MMeterSlotHolder* owner)
{
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        pw_SChannelEntry& entry = it->second;
        // A null owner matches every entry, which is how the destructor releases them all.
        if (owner != nullptr && entry.owner != owner) {
            ++it;
            continue;
        }
        entry.zeroOffset = 0;
        entry.direction = 1;
        ChannelUnused(entry);
        entry.owner = nullptr;
        entry.source = nullptr;
        // An entry for an undetected default sensor goes with its binding; a detected one stays
        // and can be bound again.
        it = entry.detected ? std::next(it) : mEntries.erase(it);
    }
}

bool pw_CAvailableSensors::FindFreeChannelForSource(const vl_CMeterSource& source, vl_SSensorChannel& channel) const
{
    for (const auto& [key, entry] : mEntries) {
        // The first match in key order wins, so a lower channel number is preferred.
        if (!entry.IsBound() && mDatabase.GetSourceNameForSensor(entry.sensor) == source.GetName()) {
            channel = entry.channel;
            return true;
        }
    }
    channel.Clear();
    return false;
}

void pw_CAvailableSensors::MarkAvailableSources(vl_TMeterLabelMap& labels) const
{
    vl_CMeterSourceRegistry& registry = vl_CMeterSourceRegistry::GetSourceRegistry();
    for (const auto& [key, entry] : mEntries) {
        if (entry.IsBound())
            continue;
        vl_CMeterSource* source = registry.FindSource(mDatabase.GetSourceNameForSensor(entry.sensor), mInterfaceKey);
        if (source == nullptr)
            continue;
        const auto label = labels.find(source->GetLabel());
        // Several free channels may lead to the same label; the first one sets its source and
        // later ones leave it. Labels absent from the map are not added, and none is reset to
        // unavailable here.
        if (label != labels.end() && !label->second.available) {
            label->second.source = source;
            label->second.available = true;
        }
    }
}
