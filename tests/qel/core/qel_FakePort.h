// A platform port for the tests of qel_CPort: it plays scripted chunks of input, or
// streams one byte without end, advances a fake clock by each read's wait, and records
// what is written to it.
#pragma once

#include "qel_CPlatformPort.h"
#include "qel_TaskTestSupport.h"

#include <cerrno>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// What the fake saw; shared with the test, since the port owns the fake.
struct SFakePortLog {
    std::deque<std::string> incoming;  // each read takes from the first chunk
    bool streaming = false;            // when set, every read fills the buffer with 'x'
    double msPerRead = 0;              // time each successful read takes
    std::vector<int32_t> readTimeouts;
    std::vector<size_t> readSizes;
    std::string written;
    int opens = 0;
    int closes = 0;
    int purges = 0;
    bool open = false;
};

class CFakePort : public qel_CPlatformPort {
public:
    CFakePort(std::shared_ptr<SFakePortLog> log, CFakeClock& clock) : mLog(std::move(log)), mClock(clock) {}

    bool Open() override
    {
        ++mLog->opens;
        mLog->open = true;
        return true;
    }
    void Close() override
    {
        ++mLog->closes;
        mLog->open = false;
    }
    bool IsOpen() const override { return mLog->open; }

    bool Read(uint8_t* buffer, size_t& size, int32_t timeoutMs) override
    {
        mLog->readTimeouts.push_back(timeoutMs);
        mLog->readSizes.push_back(size);
        if (!mLog->open) {
            size = 0;
            return false;
        }
        if (mLog->streaming) {
            std::fill(buffer, buffer + size, 'x');
        } else if (!mLog->incoming.empty()) {
            std::string& chunk = mLog->incoming.front();
            size = std::min(size, chunk.size());
            std::copy(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(size), buffer);
            chunk.erase(0, size);
            if (chunk.empty())
                mLog->incoming.pop_front();
        } else {
            // A silent device: the whole time-out passes.
            mClock.Advance(timeoutMs);
            throw qel_XCommTimeoutError(ETIMEDOUT);
        }
        mClock.Advance(mLog->msPerRead);
        return true;
    }

    int32_t Write(const uint8_t* bytes, size_t length) override
    {
        mLog->written.append(reinterpret_cast<const char*>(bytes), length);
        return 0;
    }

    void Purge() override { ++mLog->purges; }

private:
    std::shared_ptr<SFakePortLog> mLog;
    CFakeClock& mClock;
};
