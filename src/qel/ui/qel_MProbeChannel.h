// qel_MProbeChannel: what the framework asks of a probe interface's channel objects, and
// the reset that a probe interface runs over its channels.
#pragma once

#include <vector>

// A channel object of a probe interface: a reset flag and the channel's own reset work.
// The probe layer derives its channels from it; the interface owns them. Main thread.
class qel_MProbeChannel {
public:
    virtual ~qel_MProbeChannel() = default;

    bool GetResetFlag() const { return mResetFlag; }
    void SetResetFlag(bool flag) { mResetFlag = flag; }
    // The channel's reset work, run after its flag was cleared; answers whether it did it.
    virtual bool OnReset() = 0;

private:
    bool mResetFlag = false;
};

// Clears the channel's reset flag, then runs its reset work and answers what that answers.
bool ResetProbeChannel(qel_MProbeChannel& channel);
// Resets every channel of an interface's list, first to last; the empty places of channel
// numbers without an object are skipped. What a channel's work throws passes on, leaving
// the later channels as they were.
void ResetProbeChannels(const std::vector<qel_MProbeChannel*>& channels);
