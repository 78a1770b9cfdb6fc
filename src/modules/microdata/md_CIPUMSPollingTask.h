// md_CIPUMSPollingTask: asks the microdata service, at intervals, how a request stands.
#pragma once

#include "qel_CNotifyingTask.h"
#include "qel_CString.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>
#include <string_view>

class qel_CDequeSink;
class qel_CHttpDownloadTask;

// What a poll left: the service's last status and the request it is about.
struct SPollingStatus {
    int32_t status = 0;
    qel_CString requestFileName;
};

// A task on the idle task list that polls the service: each step, one interval after the
// previous one started, sends a GET to the polling address followed by the request file
// name, as a download task of its own on the idle task list, so the window never waits for
// the service; a poll still running when the next step comes is waited for. The reply's
// last decimal digit is the status: 1 or 2 the request is being prepared (polling goes on),
// 3 the extract is ready, 4 or 5 the request failed; any other last digit, or none, counts
// as 4, except in the first two polls, which count it as 1.
//
// The task finishes with kFinished after status 3, 4 or 5, with kFailed (status 4) when a
// poll cannot be sent or its exchange fails (GetErrorText says why) or when the service
// has reported no final status after the most polls allowed (HasReachedPollLimit), and
// with kCancelled after Cancel, which stops a running poll at once. Finishing announces
// 'TsCm' once.
// Whoever made the task owns it and must not delete it inside its 'TsCm' (the task is then
// inside its own finish); deleting it stops a running poll. Main thread.
class md_CIPUMSPollingTask final : public qel_CNotifyingTask, public qel_MReceiver {
public:
    static constexpr double kPollIntervalMs = 5000;
    // The most of a poll's reply that is read; a longer reply fails the poll.
    static constexpr int64_t kMaxReplyBytes = 64 * 1024;
    static constexpr int32_t kInitialStatus = 5;
    static constexpr int32_t kReady = 3;
    static constexpr int32_t kFailedStatus = 4;
    // The most polls of one request, an hour at the usual interval: a service that keeps
    // answering "in progress" does not keep the program asking for ever.
    static constexpr int32_t kMaxPolls = 720;

    md_CIPUMSPollingTask(const qel_CString& requestFileName, const qel_CString& pollingAddress,
                         double intervalMs = kPollIntervalMs, int32_t maxPolls = kMaxPolls);
    ~md_CIPUMSPollingTask() override;

    bool CanCancel() const override { return true; }
    void Step() override;
    void OnFinished() override;
    void ReceiveNotification(qel_CNotification& notification) override;

    SPollingStatus GetPollingStatus() const { return {mStatus, mRequestFileName}; }
    int32_t GetPollCount() const { return mPollCount; }
    // Whether polling ended because the most polls were made; GetErrorText then says so:
    // "The microdata service had still not prepared the extract after <n> polls."
    bool HasReachedPollLimit() const { return mReachedLimit; }
    // Why the last poll failed; empty when none did.
    const qel_CString& GetErrorText() const { return mErrorText; }
    // The poll being sent, or null.
    qel_CHttpDownloadTask* GetRunningPoll() const;

    // The status a reply reports, grace of the first polls aside: its last decimal digit
    // when it is 1 to 5, else 4.
    static int32_t StatusOfReply(std::string_view reply);

private:
    void PollFinished();
    void StopPoll();

    qel_CString mRequestFileName;
    qel_CString mPollingAddress;
    int32_t mStatus = kInitialStatus;
    int32_t mPollCount = 0;
    int32_t mMaxPolls;
    bool mReachedLimit = false;
    qel_CString mErrorText;
    std::unique_ptr<qel_CDequeSink> mReply;
    std::unique_ptr<qel_CHttpDownloadTask> mPoll;
};
