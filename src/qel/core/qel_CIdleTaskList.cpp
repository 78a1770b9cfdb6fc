#include "qel_CIdleTaskList.h"

#include "qel_CRepeatingTask.h"
#include "qel_UClock.h"

namespace {

double sLastPassTime = 0;

} // namespace

qel_CIdleTaskList::qel_CIdleTaskList()
    : mRepeater(std::make_unique<qel_CRepeatingTask>(&qel_CIdleTaskList::OnIdleTick, nullptr, kWakeUpPeriodMs))
{
}

// The repeating task goes first, so that no wake-up reaches a list being torn down.
qel_CIdleTaskList::~qel_CIdleTaskList()
{
    mRepeater.reset();
}

qel_CIdleTaskList& qel_CIdleTaskList::Instance()
{
    static qel_CIdleTaskList list;
    return list;
}

void qel_CIdleTaskList::Start()
{
    mRepeater->Start(qel_CRepeatingTask::kRepeatForever);
}

void qel_CIdleTaskList::OnIdleTick(void*)
{
    // Written so that a NaN difference counts as a millisecond or more.
    if (qel_UClock::GetMilliseconds() - sLastPassTime < 1)
        return;
    Instance().RunTasks();
    sLastPassTime = qel_UClock::GetMilliseconds();
}

void qel_CIdleTaskList::ResetIdleClock()
{
    sLastPassTime = qel_UClock::GetMilliseconds();
}
