// The run record and its column buffers: sources in their order, the interfaces' states
// owned once, the trigger, the real-time rule, and the ring's append, overwrite, growth
// and consumption.
#include "vl_SExperParams.h"

#include "vl_CColumnBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A state that counts its destructions.
class CCountedState : public vl_CMeterInterface::CExperState {
public:
    explicit CCountedState(int& deaths) : mDeaths(deaths) {}
    ~CCountedState() override { ++mDeaths; }

private:
    // Refers to the test's counter, which must outlive every state; the tests declare it before
    // the run record.
    int& mDeaths;
};

// Sets the interface, channel number and channel name; the sensor fields keep their defaults.
vl_SMeterSlot Slot(vl_CMeterInterface* interface, int32_t channel, const char* name = "")
{
    vl_SMeterSlot slot;
    slot.interface = interface;
    slot.channel.number = channel;
    slot.channel.name = name;
    return slot;
}

TEST(VlExperParams, ListsTheSourcesOfEachInterfaceInChannelOrder)
{
    vl_CMeterInterface first(qel_FourChar("AAAA"));
    vl_CMeterInterface second(qel_FourChar("BBBB"));
    vl_SExperParams run;
    // The addresses serve as identities of the sources; the values are not used.
    int things[3] = {};
    run.AddRunSource(&things[0], Slot(&first, 2));
    run.AddRunSource(&things[1], Slot(&second, 7));
    run.AddRunSource(&things[2], Slot(&first, 1));
    // The same source on the same slot is added a second time and not listed twice, so first ends
    // with 2 sources. Sources without an interface are counted on each call, which makes
    // nonMeterSources 2 for the repeated pair below.
    run.AddRunSource(&things[2], Slot(&first, 1));
    run.AddRunSource(&things[0], Slot(nullptr, 3));
    run.AddRunSource(&things[0], Slot(nullptr, 3));
    EXPECT_EQ(run.nonMeterSources, 2);
    EXPECT_EQ(run.CountSourcesOfInterface(&first), 2);
    EXPECT_EQ(run.CountSourcesOfInterface(&second), 1);
    // One entry for each interface, made when its first source is added; its state is still null.
    EXPECT_EQ(run.states.size(), 2u);

    const void* thing = nullptr;
    vl_SMeterSlot slot;
    run.GetSourceOfInterface(&first, 0, thing, slot);
    // Channel 2 was added before channel 1, but index 0 answers channel 1: the order is by channel
    // number, not by time of adding.
    EXPECT_EQ(slot.channel.number, 1);
    EXPECT_EQ(thing, &things[2]);
    run.GetSourceOfInterface(&first, 1, thing, slot);
    EXPECT_EQ(slot.channel.number, 2);
    // Past the last: the outputs stay.
    run.GetSourceOfInterface(&first, 2, thing, slot);
    EXPECT_EQ(slot.channel.number, 2);
    EXPECT_EQ(thing, &things[0]);
    // With an interface but no state yet: none.
    EXPECT_EQ(run.GetInterfaceState(&first), nullptr);
}

TEST(VlExperParams, OwnsEachInterfaceStateOnce)
{
    vl_CMeterInterface interface(qel_FourChar("AAAA"));
    // Declared outside the block so that it is still there when run is destroyed and the last
    // state counts itself.
    int deaths = 0;
    {
        vl_SExperParams run;
        std::unique_ptr<vl_CMeterInterface::CExperState> state = std::make_unique<CCountedState>(deaths);
        vl_CMeterInterface::CExperState* first = state.get();
        run.SetInterfaceState(&interface, state);
        EXPECT_EQ(state, nullptr);
        EXPECT_EQ(run.GetInterfaceState(&interface), first);
        // SetInterfaceState empties the holder it is given, so it can be filled again. Setting a
        // second state for the same interface destroys the first, giving 1 death, and the end of
        // the run destroys the second, giving 2.
        state = std::make_unique<CCountedState>(deaths);
        run.SetInterfaceState(&interface, state);
        EXPECT_EQ(deaths, 1);
    }
    EXPECT_EQ(deaths, 2);
}

TEST(VlExperParams, AnswersTheTriggerAndWhetherTheRunIsRealTime)
{
    vl_CMeterInterface interface(qel_FourChar("AAAA"));
    vl_SExperParams run;
    bdl_CComponentReference source;
    vl_SMeterSlot slot;
    int32_t direction = 0;
    double threshold = 0;
    int32_t pre = 0;
    EXPECT_FALSE(run.GetTrigger(source, slot, direction, threshold, pre));
    // Without a trigger the answer is false, yet direction is still written: it goes from 0 to -1.
    EXPECT_EQ(direction, -1);
    run.SetTrigger(bdl_CComponentReference(3, 9), Slot(&interface, 4), 2, 1.5, 10);
    EXPECT_TRUE(run.GetTrigger(source, slot, direction, threshold, pre));
    EXPECT_EQ(source.GetComponentID(), 9u);
    EXPECT_EQ(slot.channel.number, 4);
    EXPECT_EQ(direction, 2);
    EXPECT_EQ(threshold, 1.5);
    EXPECT_EQ(pre, 10);

    // Real time: no sources, key presses, or a source without an interface; never by event.
    EXPECT_TRUE(run.IsRealTimeRun(false));
    // A null source still counts; what decides here is whether its slot has an interface.
    run.AddRunSource(nullptr, Slot(&interface, 1));
    EXPECT_FALSE(run.IsRealTimeRun(false));
    EXPECT_TRUE(run.IsRealTimeRun(true));
    run.AddRunSource(nullptr, Slot(nullptr, 0));
    EXPECT_TRUE(run.IsRealTimeRun(false));
    // event outweighs both the key presses and the source without an interface that made the run
    // real time above.
    run.event = true;
    EXPECT_FALSE(run.IsRealTimeRun(true));
}

TEST(VlColumnBuffer, KeepsTheNewestSamplesWhenFull)
{
    vl_CColumnBuffer ring(2048);
    EXPECT_TRUE(ring.IsEmpty());
    ring.Append(-1);
    EXPECT_EQ(ring.Count(), 1u);
    EXPECT_EQ(ring.Get(0), -1);
    // With the -1 before them these make 2049 samples for 2048 places, so the oldest, -1, is
    // overwritten once and index 0 moves on to the sample 0.
    for (int i = 0; i < 2048; ++i)
        ring.Append(i);
    EXPECT_EQ(ring.Count(), 2048u);
    EXPECT_EQ(ring.GetOverwriteCount(), 1u);
    EXPECT_EQ(ring.Get(0), 0);
    EXPECT_EQ(ring.Get(2047), 2047);

    // Emptied by the reader, it takes its next sample at the write position.
    ring.Consume(5000);
    EXPECT_TRUE(ring.IsEmpty());
    // Consume was asked for more than the ring held and just emptied it. New samples then come out
    // in order from index 0, wherever the write position stands.
    ring.Append(7);
    ring.Append(8);
    EXPECT_EQ(ring.ToVector(), (std::vector<double>{7, 8}));
    ring.Consume(1);
    EXPECT_EQ(ring.ToVector(), (std::vector<double>{8}));
}

TEST(VlColumnBuffer, GrowsInsteadOfOverwritingWhenAskedTo)
{
    // The second argument makes a full ring grow. Five samples in a ring of 2 force growth, which
    // must keep their order and leave the overwrite count at 0.
    vl_CColumnBuffer ring(2, true);
    for (int i = 0; i < 5; ++i)
        ring.Append(i);
    EXPECT_EQ(ring.ToVector(), (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_EQ(ring.GetOverwriteCount(), 0u);
    EXPECT_GE(ring.GetCapacity(), 5u);
}

} // namespace
