// pw_ULabProProtocol: the LabPro's command texts, the cutting of its text replies into
// tokens, and the decoding of the binary packets it streams during a run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A text reply of the device (the status reply, a channel reading, the sensor list), cut
// into tokens at the delimiters "{} ,\r". Only the first kMaxTokens tokens are kept, and a
// reply longer than kMaxReplyLength is cut there, so that a device sending without end
// cannot make the program allocate without end. Any thread; a value type.
class pw_CLabProReply {
public:
    static constexpr size_t kMaxTokens = 17;
    static constexpr size_t kMaxReplyLength = 1024;
    static constexpr const char* kDelimiters = "{} ,\r";

    pw_CLabProReply() = default;
    explicit pw_CLabProReply(std::string_view text) { SetText(text); }

    // Keeps (at most kMaxReplyLength bytes of) the text and tokenises it.
    void SetText(std::string_view text);
    const std::string& GetText() const { return mText; }
    size_t CountTokens() const { return mCount; }
    std::string_view GetToken(size_t index) const;

    // The token read as a decimal number (sign, digits, point, exponent, "inf" and "nan"
    // as the C library reads them, in any locale); NaN for a missing token or one that does
    // not start with a number.
    double GetNumber(size_t index) const;
    // The token's number truncated to an integer, only when it is finite and lies within
    // low..high: a garbled reply cannot overflow the conversion.
    std::optional<int64_t> GetInteger(size_t index, int64_t low, int64_t high) const;

    // Token 3 is the LabPro's signature 8888.
    bool HasSignature() const;
    // Token 13, the device's state word; none when missing or not a 32-bit integer.
    std::optional<int32_t> GetStateWord() const;
    // The state word with bits 0x30 cleared: 1 idle, 2 armed and waiting; none as above.
    std::optional<int32_t> GetState() const;

    bool operator==(const pw_CLabProReply& other) const { return mText == other.mText; }

private:
    std::string mText;
    std::array<size_t, kMaxTokens> mStart{};
    std::array<size_t, kMaxTokens> mLength{};
    size_t mCount = 0;
};

namespace pw_ULabProProtocol {

inline constexpr uint16_t kVendorId = 0x08F7;
inline constexpr uint16_t kProductId = 1;
inline constexpr int32_t kChannelCount = 6;
inline constexpr int32_t kStateIdle = 1;
inline constexpr int32_t kStateArmed = 2;
inline constexpr size_t kPacketSize = 64;
inline constexpr size_t kRealTimeRowSize = 16;
inline constexpr double kRealTimeTimeUnit = 0.0001;

inline constexpr const char* kResetPair = "s{6,0}\rs{0}\r";
inline constexpr const char* kStatusRequest = "s\rs{7}\r";
inline constexpr const char* kIdleSetup = "s{4,0,-1}\r";
inline constexpr const char* kGo = "g\r";
inline constexpr const char* kPowerOn = "s{102,-1}\r";
inline constexpr const char* kPowerOff = "s{102,0}\r";
inline constexpr const char* kFirstCommand = "s{401,0,0,0,5}\r";
inline constexpr const char* kChannelOneSetup = "s{1,1,1}\r";
inline constexpr const char* kRecoverySampling = "s{3,.1,1,0,0,0,0,0,1,0}\r";
inline constexpr const char* kSensorIdRequest = "s{80,0}\r";

// Index 0..5 of a channel number (1-4 analog, 11-12 digital); none for other numbers.
std::optional<int32_t> ChannelIndex(int32_t channel);
int32_t ChannelOfIndex(int32_t index);

// A double as the standard stream writes it by default: six significant digits, no
// trailing zeros, in any locale.
std::string FormatNumber(double value);

// "s{1,<channel>,<operation>}\r".
std::string ChannelSetupCommand(int32_t channel, std::string_view operation);
// "s{9,<channel>}\r": the current reading of the channel.
std::string ReadChannelCommand(int32_t channel);
// "s{4,0,-1,<samples per packet>}\r": start streaming real-time packets.
std::string RealTimeStartCommand(int32_t samplesPerPacket);

// What a run's sampling command (command 3) is made from.
struct SSetupRequest {
    double rate = 0;
    int32_t samples = 0;
    int32_t triggerChannel = 0;
    int32_t direction = 0;
    double threshold = 0;
    int32_t preTriggerPercent = 0;
    int32_t analogCount = 0;
    int32_t digitalCount = 0;
    int32_t photogateCount = 0;
};
std::string BuildSetupCommand(const SSetupRequest& request);

// The sensor numbers of the sensor-identification reply: token i is the sensor on
// channel i + 1 (i up to 3) or i + 7. Tokens that are not finite numbers in 0..65535 read
// as 0 (no sensor).
struct SSensorId {
    int32_t channel = 0;
    int32_t sensorNumber = 0;
    bool analog = true;
};
std::vector<SSensorId> ParseSensorIds(const pw_CLabProReply& reply);

// Rows per real-time packet for a sample period: 1 from 100 ms, 2 from 50, 3 from 20,
// else 4.
int32_t SamplesPerPacket(double periodMs);

// One row of a real-time packet: the A/D count of each active channel, then the time step
// in device units (0.0001 s).
struct SRealTimeRow {
    std::vector<uint16_t> counts;
    uint32_t timeStep = 0;
};
// The rows of one 64-byte packet. A packet of another size, a row count outside 1..4 or
// more channels than a row holds ((16 - 4) / 2 = 6) gives no rows.
std::vector<SRealTimeRow> DecodeRealTimePacket(const uint8_t* packet, size_t size, int32_t rows,
                                               int32_t channelCount);

// The sampling period a rate can have on the device (its clock counts 0.0001 s up to 250
// samples per second, 0.0000004 s above), as an achievable rate; NaN for a rate that is
// not positive and finite.
double QuantiseRate(double rate);
// The fastest rate for a number of channels: 50000, 5000, 2500 (3 or 4), 2000, 1000; 1000
// for more.
double RateLimitForChannels(int32_t channels);

// The device's clock for gate timings: 0.0000004 s.
inline constexpr double kGateTimeUnit = 0.0000004;
// A photogate run is stopped when the device's gate memory is nearly full: this many
// transitions stored on both gates together, or on the one gate in use.
inline constexpr int32_t kGateMemoryBothGates = 2879;
inline constexpr int32_t kGateMemoryOneGate = 3007;
// "s{12,<41 or 42>,0}\r" and the fetches of time (-1) and state (-3) records.
std::string GateCountCommand(int32_t deviceChannel);
std::string GateRecordsCommand(int32_t deviceChannel, int32_t list, int32_t first, int32_t last);
// The 32-bit big-endian records of packets (16 a packet).
std::vector<int32_t> DecodeGateRecords(const uint8_t* bytes, size_t size, size_t count);

} // namespace pw_ULabProProtocol

// The timing of a photogate run from the transitions the device records on its two gates
// (gate 0 is channel 11, gate 1 channel 12). Each transition's time record is an
// increment of the gate's running time, in device units; an increment that overflowed
// 16 bits comes as a negative record and the record after it, each standing for its low
// 16 bits. At each transition of the trigger gate into the edge state, one row is made:
// the mid-time and the blocked time of the other gate (when both are used), then those of
// the trigger gate, then the time of the transition, all in seconds. A value that the
// transitions so far do not give is NaN. One thread at a time.
class pw_CPhotogateTimer {
public:
    struct SEvent {
        double time = 0;
        int32_t state = 0;
        int32_t gate = 0;
    };

    // Forgets everything: no transitions read, running times 0, no pending events.
    void Reset(bool gate0Used, bool gate1Used, int32_t triggerGate, int32_t edge);
    bool IsUsed(int32_t gate) const { return gate >= 0 && gate < 2 && mUsed[gate]; }
    bool BothUsed() const { return mUsed[0] && mUsed[1]; }
    int32_t GetTransitionsRead(int32_t gate) const { return mRead[gate & 1]; }
    void SetTransitionsRead(int32_t gate, int32_t count) { mRead[gate & 1] = count; }

    // The new records of a gate's time and state lists: each transition becomes an event.
    // The two lists are taken to the shorter one's length.
    void AddTransitions(int32_t gate, const std::vector<int32_t>& times, const std::vector<int32_t>& states);
    // The rows of the events added since the last call, in time order (gate 0 first at
    // equal times), one after another; the events are then forgotten.
    std::vector<double> TakeRows();
    // Values in a row: 5 with both gates, else 3.
    size_t RowLength() const { return BothUsed() ? 5 : 3; }

private:
    bool mUsed[2] = {false, false};
    int32_t mRead[2] = {0, 0};
    double mTotal[2] = {0, 0};
    bool mOverflow[2] = {false, false};
    // The last transition of each gate into each state.
    double mLast[2][2];
    int32_t mTriggerGate = 0;
    int32_t mEdge = 0;
    std::vector<SEvent> mEvents;
};
