#include "qel_CHttpDownloadTask.h"

#include "qel_CSink.h"
#include "qel_UHttpTransport.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

struct qel_CHttpDownloadTask::SImpl {
    SImpl(qel_SHttpTransfer t, qel_CSink& sink) : transfer(std::move(t)), destination(sink) {}

    qel_SHttpTransfer transfer;
    qel_CSink& destination;
    std::unique_ptr<qel_MHttpExchange> exchange;
    bool started = false;
    bool reserved = false;
    int64_t written = 0;
    std::exception_ptr error;
    std::vector<char> buffer;
};

qel_CHttpDownloadTask::qel_CHttpDownloadTask(const qel_CHttpRequest& request, qel_CSink& destination,
                                             std::string_view userAgent)
    : qel_CTask(0, false),
      mImpl(std::make_unique<SImpl>(qel_UHttpTransport::MakeTransfer(request, userAgent), destination))
{
}

qel_CHttpDownloadTask::~qel_CHttpDownloadTask() = default;

void qel_CHttpDownloadTask::SetSizeCap(int64_t bytes)
{
    mImpl->transfer.sizeCap = bytes;
}

int64_t qel_CHttpDownloadTask::GetSizeCap() const
{
    return mImpl->transfer.sizeCap;
}

void qel_CHttpDownloadTask::SetFollowRedirects(bool follow)
{
    mImpl->transfer.followRedirects = follow;
}

void qel_CHttpDownloadTask::SetDeadline(int32_t milliseconds)
{
    mImpl->transfer.deadlineMs = milliseconds;
}

bool qel_CHttpDownloadTask::CanCancel() const
{
    return true;
}

void qel_CHttpDownloadTask::Step()
{
    if (!IsRunning())
        return;
    try {
        StepGuarded();
    } catch (...) {
        // A task list drops what a step throws; the failure is kept for the caller instead.
        Fail(std::current_exception());
    }
}

void qel_CHttpDownloadTask::StepGuarded()
{
    SImpl& impl = *mImpl;
    if (!impl.started) {
        impl.started = true;
        impl.exchange = qel_UHttpTransport::Start(impl.transfer);
    }
    qel_MHttpExchange& exchange = *impl.exchange;
    using EState = qel_MHttpExchange::EState;
    if (exchange.GetState() == EState::kFailed) {
        Fail(exchange.GetError());
        return;
    }
    if (exchange.GetState() == EState::kAborted) {
        // Only this task aborts its exchange, and then it has stopped already; waiting on
        // a stopped exchange would never end.
        Fail(std::make_exception_ptr(std::runtime_error("The transfer was stopped.")));
        return;
    }
    const int64_t expected = exchange.GetExpectedLength();
    if (!impl.reserved && expected > impl.written && expected <= impl.transfer.sizeCap &&
        expected <= qel_CSink::kUnknownCount) {
        impl.reserved = true;
        impl.destination.Reserve(static_cast<int32_t>(expected - impl.written));
    }
    const size_t waiting = std::min(exchange.CountWaiting(), static_cast<size_t>(kMaxStepBytes));
    if (waiting > 0) {
        // Every transport keeps to the cap, but the task checks it too: a transport that
        // did not would otherwise fill the destination without bound.
        if (impl.written + static_cast<int64_t>(waiting) > impl.transfer.sizeCap) {
            exchange.Abort();
            Fail(std::make_exception_ptr(qel_UHttpTransport::MakeSizeCapError(impl.transfer.host, impl.transfer.sizeCap)));
            return;
        }
        impl.buffer.resize(waiting);
        const size_t taken = exchange.TakeData(impl.buffer.data(), impl.buffer.size());
        impl.destination.Write(impl.buffer.data(), static_cast<int32_t>(taken));
        impl.written += static_cast<int64_t>(taken);
        Notify(kNotifyProgress);
        if (!IsRunning())
            return;
    }
    if (exchange.GetState() == EState::kComplete && exchange.CountWaiting() == 0)
        Complete(kFinished);
}

int32_t qel_CHttpDownloadTask::WaitResult()
{
    while (IsRunning()) {
        Step();
        if (IsRunning() && mImpl->exchange != nullptr && mImpl->exchange->CountWaiting() == 0)
            mImpl->exchange->WaitForChange(kWaitSliceMs);
    }
    return GetStatus();
}

void qel_CHttpDownloadTask::OnFinished()
{
    if (GetStatus() == kCancelled && mImpl->exchange != nullptr)
        mImpl->exchange->Abort();
    Notify(kNotifyFinished);
}

void qel_CHttpDownloadTask::WaitForChange(int32_t timeoutMs)
{
    if (IsRunning() && mImpl->exchange != nullptr)
        mImpl->exchange->WaitForChange(timeoutMs);
}

int64_t qel_CHttpDownloadTask::GetReceivedCount() const
{
    return mImpl->written;
}

int64_t qel_CHttpDownloadTask::GetExpectedCount() const
{
    return mImpl->exchange != nullptr ? mImpl->exchange->GetExpectedLength() : -1;
}

int32_t qel_CHttpDownloadTask::GetHttpStatus() const
{
    return mImpl->exchange != nullptr ? mImpl->exchange->GetStatus() : 0;
}

std::exception_ptr qel_CHttpDownloadTask::GetError() const
{
    return mImpl->error;
}

qel_CString qel_CHttpDownloadTask::GetErrorText() const
{
    if (mImpl->error == nullptr)
        return qel_CString();
    try {
        std::rethrow_exception(mImpl->error);
    } catch (const std::exception& e) {
        return qel_CString(e.what());
    } catch (...) {
        return qel_CString("The download failed.");
    }
}

void qel_CHttpDownloadTask::Fail(std::exception_ptr error)
{
    if (!IsRunning())
        return;
    if (error == nullptr)
        error = std::make_exception_ptr(std::runtime_error("The download failed."));
    mImpl->error = std::move(error);
    if (mImpl->exchange != nullptr)
        mImpl->exchange->Abort();
    Complete(kFailed);
}
