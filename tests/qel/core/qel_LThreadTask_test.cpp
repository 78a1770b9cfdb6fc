#include "qel_LThreadTask.h"

#include "qel_CClockedTask.h"
#include "qel_CClockThread.h"
#include "qel_CWorkingThread.h"
#include "qel_ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

class CDevice {
public:
    void Open(CDevice* self) { log += self == this ? "open;" : "other;"; }
    void Send(CDevice*, std::string& text)
    {
        log += "send " + text + ";";
        text += "!";
    }

    std::string log;
};

} // namespace

// Both forms call the bound member function with the bound argument; the parameter form
// passes the value last set, by reference to the task's own copy.
TEST(QelThreadTask, CallsTheBoundMemberWithItsArgumentAndParameter)
{
    CDevice device;
    CDevice other;
    qel_LThreadTask<CDevice, CDevice> open(&device, &CDevice::Open, &device);
    qel_LThreadTask<CDevice, CDevice> openOther(&device, &CDevice::Open, &other);
    qel_LThreadTask<CDevice, CDevice, std::string> send(&device, &CDevice::Send, &device);
    qel_CWorkingThread worker;
    worker.PerformSync(&open);
    worker.PerformSync(&openOther);
    worker.PerformSync(&send);
    qel_LMutableThreadTask<std::string>& mutableSend = send;
    const std::string text = "abc";
    mutableSend.SetParameter(text);
    worker.PerformSync(&send);
    worker.PerformSync(&send);
    EXPECT_EQ(device.log, "open;other;send ;send abc;send abc!;");
    EXPECT_EQ(text, "abc");
}

// A clocked task runs its task on a working thread of its own, for the count given.
TEST(QelClockedTask, RunsItsTaskOnItsOwnWorkingThread)
{
    CEventCounter runs;
    std::thread::id seenOn;
    CFunctionTask task([&] {
        seenOn = std::this_thread::get_id();
        runs.Add();
    });
    {
        qel_CClockedTask clocked(task, 0);
        EXPECT_FALSE(clocked.GetWorker().HasThread());
        EXPECT_EQ(clocked.GetClock().GetPeriod(), 0u);
        clocked.Start(3);
        runs.WaitFor(3);
        clocked.GetWorker().PerformSync(nullptr);
        EXPECT_NE(seenOn, std::this_thread::get_id());
        clocked.Start();
        runs.WaitFor(5);
        // Destruction stops the endless runs and joins both threads.
    }
    EXPECT_GE(runs.Count(), 5);
}
