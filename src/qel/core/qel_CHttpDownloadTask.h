// qel_CHttpDownloadTask: a web download run as a task, with progress and cancel.
#pragma once

#include "qel_CString.h"
#include "qel_CTask.h"
#include "qel_FourCharCode.h"
#include "qel_MNotifier.h"
#include "qel_UHttpTransport.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>

class qel_CHttpRequest;
class qel_CSink;

// Sends one request through the installed transport (qel_UHttpTransport) and writes the
// body of the reply into a destination sink, a piece per step, from a task list or
// WaitResult. The transfer starts with the first step; the options can be set until then.
// Once the reply announces a length within the size cap, the destination is asked to
// reserve room for it (qel_CSink::Reserve).
//
// Its status follows qel_CTask: kFinished once the whole body is written, kFailed when the
// transfer or the destination fails (GetError says why; the destination then holds a part
// of the body, which must not be taken for the whole), kCancelled after Cancel, which stops
// the transfer at once and writes nothing more. The task owns its transfer; the destination
// is borrowed and must outlive the task's steps.
//
// Broadcasts kNotifyProgress after each step that wrote bytes, and kNotifyFinished once,
// when it leaves the running state. Main thread only.
class qel_CHttpDownloadTask : public qel_CTask, public qel_MNotifier {
public:
    static constexpr qel_FourCC kNotifyProgress = qel_FourChar("HDpr");
    static constexpr qel_FourCC kNotifyFinished = qel_FourChar("HDfn");
    // The most a step writes, so that a fast transfer does not hold up the main thread;
    // as much as the transport keeps waiting at a time, so that the body moves on to the
    // destination as fast as it comes.
    static constexpr int32_t kMaxStepBytes = 1024 * 1024;
    // How long WaitResult lets the transfer run between two looks at its status.
    static constexpr int32_t kWaitSliceMs = 100;

    // Builds the transfer at once (qel_UHttpTransport::MakeTransfer): a request that must
    // not be sent throws qel_XFormatError here, and nothing is sent.
    qel_CHttpDownloadTask(const qel_CHttpRequest& request, qel_CSink& destination,
                          std::string_view userAgent = qel_UHttpTransport::kDefaultUserAgent);
    // Stops a transfer that still runs.
    ~qel_CHttpDownloadTask() override;

    // The largest body accepted (256 MB unless set); a longer one fails the task with
    // "The reply from <host> is larger than the download limit of <limit>." Only before
    // the first step.
    void SetSizeCap(int64_t bytes);
    int64_t GetSizeCap() const;
    // Whether redirects are followed (they are unless set); only before the first step.
    void SetFollowRedirects(bool follow);
    // How long the whole transfer may take (qel_UHttpTransport::GetDefaultDeadline unless
    // set; 0 or less: no deadline); a longer one fails the task with "The transfer from
    // <host> did not finish within <time>." Only before the first step.
    void SetDeadline(int32_t milliseconds);

    // Always true: a download can be stopped at any time.
    bool CanCancel() const override;
    // Starts the transfer on the first call, then writes what has arrived (at most
    // kMaxStepBytes) and completes the task when the reply has ended. Never throws: a
    // failure completes the task with kFailed.
    void Step() override;
    // Steps until the task leaves the running state, letting the transfer run between
    // steps (a nested event loop on the platform's transport), and returns the status.
    int32_t WaitResult() override;
    // Stops the transfer when the task was cancelled, and broadcasts kNotifyFinished.
    void OnFinished() override;

    // Lets a running transfer go on until something arrives or timeoutMs passes.
    void WaitForChange(int32_t timeoutMs);

    // Body bytes written to the destination.
    int64_t GetReceivedCount() const;
    // The length the reply announced; -1 while it is not known or when it announced none.
    int64_t GetExpectedCount() const;
    // The status of the accepted reply; 0 until it is known.
    int32_t GetHttpStatus() const;
    // Why the task failed: a qel_XTransformedErrorReport for an error status, a
    // qel_XErrorReport for a refused reply (too large, a redirect not allowed), a
    // qel_XPlatformError when the server cannot be reached or the transfer breaks off, or
    // whatever the destination threw. Null unless the status is kFailed.
    std::exception_ptr GetError() const;
    // The message of GetError; empty when there is none.
    qel_CString GetErrorText() const;

private:
    void Fail(std::exception_ptr error);
    void StepGuarded();

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
