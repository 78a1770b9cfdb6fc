// Helpers for the tests of web requests: a transport whose exchanges the test feeds by
// hand, installed for its lifetime.
#pragma once

#include "qel_UHttpTransport.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// An exchange driven by the test: Deliver adds body bytes, Finish and FailWith end it.
// WaitForChange calls onWait, so that a test can play the network's part there.
class CFakeHttpExchange : public qel_MHttpExchange {
public:
    EState GetState() const override { return state; }
    size_t TakeData(char* buffer, size_t capacity) override
    {
        const size_t n = std::min(capacity, waiting.size());
        std::copy_n(waiting.begin(), n, buffer);
        waiting.erase(0, n);
        return n;
    }
    size_t CountWaiting() const override { return waiting.size(); }
    int64_t GetReceivedCount() const override { return received; }
    int64_t GetExpectedLength() const override { return expected; }
    int32_t GetStatus() const override { return status; }
    qel_CString GetRedirectTarget() const override { return qel_CString(); }
    std::exception_ptr GetError() const override { return error; }
    void WaitForChange(int32_t /*timeoutMs*/) override
    {
        ++waits;
        if (onWait)
            onWait();
    }
    void Abort() override
    {
        ++aborts;
        if (state == EState::kRunning) {
            state = EState::kAborted;
            waiting.clear();
        }
    }

    void Deliver(const std::string& bytes)
    {
        waiting += bytes;
        received += static_cast<int64_t>(bytes.size());
    }
    void Finish() { state = EState::kComplete; }
    void FailWith(std::exception_ptr e)
    {
        error = std::move(e);
        waiting.clear();
        state = EState::kFailed;
    }

    EState state = EState::kRunning;
    std::string waiting;
    int64_t received = 0;
    int64_t expected = -1;
    int32_t status = 200;
    std::exception_ptr error;
    std::function<void()> onWait;
    int waits = 0;
    int aborts = 0;
};

// Hands out exchanges that stay the test's to drive (the one started is also kept here,
// as long as its owner lives), and records the transfers it was given.
class CFakeHttpTransport : public qel_MHttpTransport {
public:
    CFakeHttpTransport() : mPrevious(qel_UHttpTransport::Install(this)) {}
    ~CFakeHttpTransport() override { qel_UHttpTransport::Install(mPrevious); }
    CFakeHttpTransport(const CFakeHttpTransport&) = delete;
    CFakeHttpTransport& operator=(const CFakeHttpTransport&) = delete;

    std::unique_ptr<qel_MHttpExchange> Start(const qel_SHttpTransfer& transfer) override
    {
        transfers.push_back(transfer);
        auto exchange = std::make_unique<CFakeHttpExchange>();
        if (onStart)
            onStart(*exchange);
        last = exchange.get();
        return exchange;
    }

    std::vector<qel_SHttpTransfer> transfers;
    std::function<void(CFakeHttpExchange&)> onStart;
    CFakeHttpExchange* last = nullptr;

private:
    qel_MHttpTransport* mPrevious;
};
