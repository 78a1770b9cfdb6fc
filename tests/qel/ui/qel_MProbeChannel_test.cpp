#include "qel_MProbeChannel.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Logs its name and the flag it saw when its reset work runs.
class CLoggingChannel : public qel_MProbeChannel {
public:
    CLoggingChannel(std::string name, std::vector<std::string>& log, bool answer = true)
        : mName(std::move(name)), mLog(log), mAnswer(answer)
    {
        SetResetFlag(true);
    }
    bool OnReset() override
    {
        mLog.push_back(mName + (GetResetFlag() ? " flag set" : " flag clear"));
        if (fail)
            throw qel_XPlatformError(-3, "the channel did not answer");
        return mAnswer;
    }
    bool fail = false;

private:
    std::string mName;
    std::vector<std::string>& mLog;
    bool mAnswer;
};

using Strings = std::vector<std::string>;

} // namespace

// The flag is clear when the channel's work runs, and the work's answer comes back.
TEST(QelProbeChannel, ClearsTheFlagBeforeTheResetWork)
{
    std::vector<std::string> log;
    CLoggingChannel yes("a", log, true), no("b", log, false);
    EXPECT_TRUE(ResetProbeChannel(yes));
    EXPECT_FALSE(ResetProbeChannel(no));
    EXPECT_FALSE(yes.GetResetFlag());
    EXPECT_EQ(log, (Strings{"a flag clear", "b flag clear"}));
}

// A list with empty places: each channel in order, the places skipped; a failing channel
// stops the walk with its error and leaves the later ones untouched.
TEST(QelProbeChannel, ResetsAListFirstToLastSkippingEmptyPlaces)
{
    std::vector<std::string> log;
    CLoggingChannel first("1", log), third("3", log), fourth("4", log);
    ResetProbeChannels({nullptr, &first, nullptr, &third, &fourth});
    EXPECT_EQ(log, (Strings{"1 flag clear", "3 flag clear", "4 flag clear"}));
    ResetProbeChannels({});
    ResetProbeChannels({nullptr, nullptr});
    EXPECT_EQ(log.size(), 3u);

    log.clear();
    first.SetResetFlag(true);
    third.SetResetFlag(true);
    fourth.SetResetFlag(true);
    third.fail = true;
    QEL_EXPECT_THROW_MSG(ResetProbeChannels({&first, &third, &fourth}), qel_XPlatformError,
                         "the channel did not answer");
    EXPECT_EQ(log, (Strings{"1 flag clear", "3 flag clear"}));
    EXPECT_TRUE(fourth.GetResetFlag());
}
