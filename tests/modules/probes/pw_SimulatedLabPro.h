// A LabPro simulated behind a pseudo-terminal: the program opens the terminal's slave side
// as its serial port, and a thread of the test answers the commands on the master side as
// the device does, or slowly, cut short, with garbage or not at all.
#pragma once

#include "pw_CLabProPortSource.h"
#include "qel_linux_CSerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class pw_CSimulatedLabPro {
public:
    enum class EReply { kNormal, kSilent, kCut, kGarbage };

    pw_CSimulatedLabPro()
    {
        mMaster = posix_openpt(O_RDWR | O_NOCTTY);
        if (mMaster >= 0 && grantpt(mMaster) == 0 && unlockpt(mMaster) == 0)
            mSlaveName = ptsname(mMaster);
        mThread = std::thread([this] { Serve(); });
    }
    ~pw_CSimulatedLabPro()
    {
        mStop = true;
        mThread.join();
        if (mMaster >= 0)
            close(mMaster);
    }

    const std::string& GetSlaveName() const { return mSlaveName; }

    // --- the device's state (any thread)
    void SetStatus(const std::string& reply) { Locked([&] { mStatus = reply; }); }
    void SetSensorIds(const std::string& reply) { Locked([&] { mSensorIds = reply; }); }
    // The reply to "s{9,<channel>}": the channel's reading as the device sends it.
    void SetReading(int32_t channel, const std::string& reply) { Locked([&] { mReadings[channel] = reply; }); }
    // How the next replies to commands whose text starts with prefix are sent.
    void SetReplyMode(const std::string& prefix, EReply mode) { Locked([&] { mModes[prefix] = mode; }); }
    void SetDelayMs(int32_t delay) { mDelayMs = delay; }
    // The rows each real-time packet holds: the channels' counts and the time step.
    void SetRealTimeRow(std::vector<uint16_t> counts, uint32_t timeStep)
    {
        Locked([&] {
            mRowCounts = std::move(counts);
            mRowStep = timeStep;
        });
    }
    // The samples the device stores for each channel of a batch run.
    void SetBatchCounts(std::vector<uint16_t> counts) { Locked([&] { mBatchCounts = std::move(counts); }); }
    // The transitions gate 0 (channel 41) has recorded: time increments and states.
    void SetGateRecords(std::vector<int32_t> times, std::vector<int32_t> states)
    {
        Locked([&] {
            mGateTimes = std::move(times);
            mGateStates = std::move(states);
        });
    }
    // Pulls the plug: the master side closes and the slave hangs up.
    void Unplug()
    {
        // Not while the serving thread reads the descriptor (the read lock first, as there).
        std::lock_guard reading(mReadLock);
        std::lock_guard guard(mLock);
        if (mMaster >= 0)
            close(mMaster);
        mMaster = -1;
    }

    std::vector<std::string> GetCommands() const
    {
        std::lock_guard guard(mLock);
        return mCommands;
    }
    void ClearCommands() { Locked([&] { mCommands.clear(); }); }
    int32_t CountPacketsSent() const { return mPackets.load(); }

private:
    template <class F>
    void Locked(F&& f)
    {
        std::lock_guard guard(mLock);
        f();
    }

    void Send(const std::string& bytes)
    {
        std::lock_guard guard(mLock);
        if (mMaster >= 0 && !bytes.empty()) {
            const ssize_t written = write(mMaster, bytes.data(), bytes.size());
            (void)written;
        }
    }

    void Answer(const std::string& command)
    {
        std::string reply;
        EReply mode = EReply::kNormal;
        {
            std::lock_guard guard(mLock);
            mCommands.push_back(command);
            for (const auto& [prefix, m] : mModes)
                if (command.rfind(prefix, 0) == 0)
                    mode = m;
            if (command == "s{7}")
                reply = mStatus;
            else if (command == "s{80,0}")
                reply = mSensorIds;
            else if (command.rfind("s{9,", 0) == 0) {
                const int32_t channel = std::atoi(command.c_str() + 4);
                reply = mReadings.count(channel) != 0 ? mReadings[channel] : "{ -999.9 }";
            } else if (command.rfind("s{4,0,-1,", 0) == 0) {
                mRowsPerPacket = std::atoi(command.c_str() + 9);
                mStreaming = mRowsPerPacket >= 1 && mRowsPerPacket <= 4;
                return;
            } else if (command.rfind("s{3,", 0) == 0) {
                // The sampling command: its second field is the number of samples.
                const size_t comma = command.find(',', 4);
                mBatchSamples = comma == std::string::npos ? 0 : std::atoi(command.c_str() + comma + 1);
                // A photogate run's set-up (the longest duration) is answered with a line.
                if (command.rfind("s{3,14400,", 0) != 0)
                    return;
                reply = "{ 0 }";
            } else if (command == "g") {
                if (mBatchSamples > 0)
                    mPendingBinary.push_back(BatchData());
                return;
            } else if (command.rfind("s{8,", 0) == 0) {
                reply = "{ " + command.substr(4, command.find(',', 4) - 4) + ", 1.5, " + std::to_string(mBatchSamples) + " }";
            } else if (command == "s{12,41,0}") {
                reply = "{ " + std::to_string(mGateTimes.size()) + " }";
            } else if (command.rfind("s{12,41,-", 0) == 0) {
                int list = 0, first = 0, last = 0;
                std::sscanf(command.c_str(), "s{12,41,%d,%d,%d}", &list, &first, &last);
                mPendingBinary.push_back(GateData(list == -1 ? mGateTimes : mGateStates, first, last));
                return;
            } else if (command == "s{6,0}" || command == "s{0}") {
                mStreaming = false;
                return;
            } else {
                return;
            }
        }
        if (mDelayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(mDelayMs.load()));
        switch (mode) {
        case EReply::kNormal: Send(reply + "\r\n"); break;
        case EReply::kSilent: break;
        case EReply::kCut: Send(reply.substr(0, reply.size() / 2)); break;
        case EReply::kGarbage: Send(std::string("\x01\xff\x7f{}}{,,\x80zz", 12) + "\n"); break;
        }
    }

    std::string BatchData() const
    {
        std::string data;
        for (int32_t i = 0; i < mBatchSamples; ++i) {
            const uint16_t count = mBatchCounts.empty() ? 0 : mBatchCounts[static_cast<size_t>(i) % mBatchCounts.size()];
            data.push_back(static_cast<char>(count >> 8));
            data.push_back(static_cast<char>(count & 0xFF));
        }
        data.resize((data.size() + 63) / 64 * 64, '\0');
        return data;
    }
    static std::string GateData(const std::vector<int32_t>& records, int first, int last)
    {
        std::string data;
        for (int i = first; i <= last && i >= 1 && static_cast<size_t>(i) <= records.size(); ++i)
            for (int shift = 24; shift >= 0; shift -= 8)
                data.push_back(static_cast<char>((static_cast<uint32_t>(records[static_cast<size_t>(i) - 1]) >> shift) & 0xFF));
        data.resize((data.size() + 63) / 64 * 64, '\0');
        return data;
    }

    void SendPacket()
    {
        std::string packet(64, '\0');
        {
            std::lock_guard guard(mLock);
            for (int32_t r = 0; r < mRowsPerPacket; ++r) {
                size_t pos = 16 * static_cast<size_t>(r);
                for (uint16_t count : mRowCounts) {
                    packet[pos++] = static_cast<char>(count >> 8);
                    packet[pos++] = static_cast<char>(count & 0xFF);
                }
                for (int shift = 24; shift >= 0; shift -= 8)
                    packet[pos++] = static_cast<char>((mRowStep >> shift) & 0xFF);
            }
        }
        Send(packet);
        ++mPackets;
    }

    void Serve()
    {
        std::string pending;
        auto lastPacket = std::chrono::steady_clock::now();
        while (!mStop) {
            int fd = -1;
            {
                std::lock_guard guard(mLock);
                fd = mMaster;
            }
            if (fd < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 5) > 0 && (p.revents & POLLIN) != 0) {
                char buffer[256];
                std::lock_guard guard(mReadLock);
                // Unplugged since the poll: the descriptor is closed (its number may be
                // another file's by now).
                bool plugged = false;
                {
                    std::lock_guard state(mLock);
                    plugged = mMaster == fd;
                }
                const ssize_t n = plugged ? read(fd, buffer, sizeof buffer) : 0;
                if (n > 0)
                    pending.append(buffer, static_cast<size_t>(n));
            }
            size_t end;
            while ((end = pending.find('\r')) != std::string::npos) {
                const std::string command = pending.substr(0, end);
                pending.erase(0, end + 1);
                Answer(command);
            }
            std::vector<std::string> binary;
            {
                std::lock_guard guard(mLock);
                binary.swap(mPendingBinary);
            }
            for (const std::string& bytes : binary)
                Send(bytes);
            bool streaming = false;
            int32_t rows = 1;
            uint32_t step = 0;
            {
                std::lock_guard guard(mLock);
                streaming = mStreaming;
                rows = mRowsPerPacket;
                step = mRowStep;
            }
            // Packets come at the pace the device's clock gives them (the row's time step
            // is at least one sample period).
            const auto period = std::chrono::microseconds(static_cast<int64_t>(step) * 100 * rows);
            if (streaming && std::chrono::steady_clock::now() - lastPacket >= period) {
                lastPacket = std::chrono::steady_clock::now();
                SendPacket();
            }
        }
    }

    mutable std::mutex mLock;
    std::mutex mReadLock;
    int mMaster = -1;
    std::string mSlaveName;
    std::thread mThread;
    std::atomic<bool> mStop{false};
    std::atomic<int32_t> mDelayMs{0};
    std::atomic<int32_t> mPackets{0};
    std::string mStatus = "{ 1.0, 0, 0, 8888, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0 }";
    std::string mSensorIds = "{ 0, 0, 0, 0, 0, 0 }";
    std::map<int32_t, std::string> mReadings;
    std::map<std::string, EReply> mModes;
    std::vector<std::string> mCommands;
    bool mStreaming = false;
    int32_t mRowsPerPacket = 1;
    std::vector<uint16_t> mRowCounts;
    uint32_t mRowStep = 1000;
    int32_t mBatchSamples = 0;
    std::vector<uint16_t> mBatchCounts;
    std::vector<int32_t> mGateTimes;
    std::vector<int32_t> mGateStates;
    std::vector<std::string> mPendingBinary;
};

// The port source of a test: the simulated device's terminal while it is plugged in.
class pw_CSimulatedPortSource : public pw_MLabProPortSource {
public:
    explicit pw_CSimulatedPortSource(pw_CSimulatedLabPro& device) : mDevice(device) {}
    std::unique_ptr<qel_CPlatformPort> OpenPort() override
    {
        ++mLooks;
        if (!mPlugged)
            return nullptr;
        auto port = std::make_unique<qel_linux_CSerialPort>(mDevice.GetSlaveName(), 38400);
        if (!port->Open())
            return nullptr;
        return port;
    }
    std::atomic<bool> mPlugged{true};
    std::atomic<int32_t> mLooks{0};

private:
    pw_CSimulatedLabPro& mDevice;
};
