/*
 * Each step leaves a running poll alone, or discards the last one and sends a new GET whose end
 * comes back through ReceiveNotification to PollFinished. That method turns the reply into a
 * status and either completes the task or just returns, which leaves the next step to ask again.
 * An ended poll and its sink stay in mPoll and mReply until a later step or the destructor,
 * because PollFinished runs while the poll is still inside its own step.
 */
#include "md_CIPUMSPollingTask.h"

#include "md_UServiceAddresses.h"
#include "qel_CDequeSink.h"
#include "qel_CHttpDownloadTask.h"
#include "qel_CHttpRequest.h"
#include "qel_CIdleTaskList.h"

#include <exception>
#include <string>

md_CIPUMSPollingTask::md_CIPUMSPollingTask(const qel_CString& requestFileName, const qel_CString& pollingAddress,
                                           double intervalMs, int32_t maxPolls)
    : qel_CNotifyingTask(intervalMs, false), mRequestFileName(requestFileName), mPollingAddress(pollingAddress),
      mMaxPolls(maxPolls)
{
}

md_CIPUMSPollingTask::~md_CIPUMSPollingTask()
{
    StopPoll();
}

qel_CHttpDownloadTask* md_CIPUMSPollingTask::GetRunningPoll() const
{
    return mPoll != nullptr && mPoll->IsRunning() ? mPoll.get() : nullptr;
}

int32_t md_CIPUMSPollingTask::StatusOfReply(std::string_view reply)
{
    // Scanning from the end makes the last digit decide: "job 12: 3" gives 3, while "status 10"
    // ends in 0 and gives kFailedStatus.
    for (size_t i = reply.size(); i-- > 0;) {
        const char c = reply[i];
        if (c >= '0' && c <= '9')
            return c >= '1' && c <= '5' ? c - '0' : kFailedStatus;
    }
    return kFailedStatus;
}

void md_CIPUMSPollingTask::Step()
{
    if (GetRunningPoll() != nullptr)
        return;
    // The previous poll ended inside its own step; it goes here, outside it.
    StopPoll();
    try {
        const qel_SHttpURL url = md_UServiceAddresses::CheckedAddress(
            std::string(mPollingAddress) + std::string(mRequestFileName), "asking how a request stands");
        // The download writes into this sink, so the sink is made before the poll and dropped
        // after it.
        mReply = std::make_unique<qel_CDequeSink>();
        mPoll = std::make_unique<qel_CHttpDownloadTask>(qel_CHttpRequest(url, qel_CHttpRequest::kGetMethod), *mReply);
        mPoll->SetSizeCap(kMaxReplyBytes);
    } catch (const std::exception& error) {
        mPoll.reset();
        mReply.reset();
        mStatus = kFailedStatus;
        mErrorText = qel_CString(error.what());
        Complete(kFailed);
        return;
    }
    ListenTo(mPoll.get(), qel_CHttpDownloadTask::kNotifyFinished);
    qel_CIdleTaskList::Instance().AddTask(mPoll.get());
}

void md_CIPUMSPollingTask::ReceiveNotification(qel_CNotification& notification)
{
    if (mPoll != nullptr && notification.GetSender() == static_cast<qel_MNotifier*>(mPoll.get()) &&
        notification.GetCode() == qel_CHttpDownloadTask::kNotifyFinished)
        PollFinished();
}

void md_CIPUMSPollingTask::PollFinished()
{
    StopListening(mPoll.get());
    qel_CIdleTaskList::Instance().RemoveTask(mPoll.get());
    if (!IsRunning())
        return;
    switch (mPoll->GetStatus()) {
    case qel_CTask::kFinished:
        break;
    // A cancelled poll is neither counted nor judged; if this task still runs, its next step sends
    // another.
    case qel_CTask::kCancelled:
        return;
    default:
        // A failed exchange ends polling at once, first polls or not.
        mStatus = kFailedStatus;
        mErrorText = mPoll->GetErrorText();
        Complete(kFailed);
        return;
    }
    const auto bytes = mReply->GetBytes();
    mStatus = StatusOfReply(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // Replies of 4, 4 and 4 give 1, 1 and then 4, so the third completes the task; a 5 is final
    // even in the first poll.
    ++mPollCount;
    // The service may not know a request it has only just accepted.
    if (mPollCount <= 2 && mStatus == kFailedStatus)
        mStatus = 1;
    // Statuses 4 and 5 also complete with kFinished, so a listener has to read the status to know
    // whether the extract is ready.
    if (mStatus >= kReady) {
        Complete(kFinished);
        return;
    }
    if (mPollCount >= mMaxPolls) {
        mStatus = kFailedStatus;
        mReachedLimit = true;
        mErrorText = qel_CString("The microdata service had still not prepared the extract after " +
                                 std::to_string(mPollCount) + (mPollCount == 1 ? " poll." : " polls."));
        Complete(kFailed);
    }
}

void md_CIPUMSPollingTask::OnFinished()
{
    if (mPoll != nullptr && mPoll->IsRunning()) {
        // Listening stops first, so that the cancel does not come back into PollFinished.
        StopListening(mPoll.get());
        mPoll->Cancel();
        qel_CIdleTaskList::Instance().RemoveTask(mPoll.get());
    }
    qel_CNotifyingTask::OnFinished();
}

void md_CIPUMSPollingTask::StopPoll()
{
    if (mPoll == nullptr)
        return;
    StopListening(mPoll.get());
    if (mPoll->IsRunning())
        mPoll->Cancel();
    qel_CIdleTaskList::Instance().RemoveTask(mPoll.get());
    mPoll.reset();
    mReply.reset();
}
