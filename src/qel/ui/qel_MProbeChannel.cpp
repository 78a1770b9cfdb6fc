/*
 * Clears a channel's flag before its reset work runs; the list reset ignores what that work
 * answers.
 */
#include "qel_MProbeChannel.h"

bool ResetProbeChannel(qel_MProbeChannel& channel)
{
    channel.SetResetFlag(false);
    return channel.OnReset();
}

void ResetProbeChannels(const std::vector<qel_MProbeChannel*>& channels)
{
    for (qel_MProbeChannel* channel : channels)
        if (channel != nullptr)
            ResetProbeChannel(*channel);
}
