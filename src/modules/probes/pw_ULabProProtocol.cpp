/*
 * Builds the LabPro's command strings and turns its answers back into numbers. SetText cuts a text
 * reply once into offsets and lengths, and the numeric getters then all go through GetNumber, so
 * one parser decides what a number is. Binary packets are put together byte by byte, high byte
 * first, whatever the host's byte order. For photogate runs, AddTransitions sums time records into
 * events and TakeRows pairs them into rows, carrying a half-finished pulse over to its next call.
 */
#include "pw_ULabProProtocol.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// strchr also finds the string's own terminating zero, so without the second test a NUL byte in a
// reply would split a token.
bool IsDelimiter(char c) { return std::strchr(pw_CLabProReply::kDelimiters, c) != nullptr && c != '\0'; }

// The number at the start of text, as "%lf" reads it: an optional sign, then a decimal or
// hexadecimal number, "inf" or "nan". from_chars does the work without a locale; it takes
// no '+' and no "0x" prefix, which are handled here.
double ReadLeadingNumber(std::string_view text)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    size_t pos = 0;
    // Space and carriage return are absent because they are delimiters and cannot occur inside a
    // token.
    while (pos < text.size() && (text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\v' || text[pos] == '\f'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos >= text.size())
        return nan;
    std::chars_format format = std::chars_format::general;
    // Something must follow the prefix, so that text[pos] is still readable after the skip; a bare
    // "0x" is read as decimal 0.
    if (text.size() - pos > 2 && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        format = std::chars_format::hex;
        pos += 2;
    }
    // from_chars takes a minus sign itself, so "+-5" or "0x-5" would pass as numbers without this
    // test.
    if (text[pos] == '+' || text[pos] == '-')
        return nan;
    double value = nan;
    const char* first = text.data() + pos;
    const std::from_chars_result result = std::from_chars(first, text.data() + text.size(), value, format);
    if (result.ec == std::errc::result_out_of_range) {
        // As strtod: overflow gives infinity, underflow (a negative exponent) zero.
        const std::string_view number(first, static_cast<size_t>(result.ptr - first));
        // from_chars reports both directions with the same error, so the exponent's sign tells
        // them apart: "1e400" becomes infinity, "1e-400" becomes 0. A hexadecimal number needs
        // "pP", since 'e' is one of its digits.
        const size_t exponent = number.find_first_of(format == std::chars_format::hex ? "pP" : "eE");
        const bool underflow = exponent != std::string_view::npos && exponent + 1 < number.size() &&
                               number[exponent + 1] == '-';
        value = underflow ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
        return nan;
    }
    return negative ? -value : value;
}

} // namespace

// Keeps offsets instead of views, so a copied reply refers to its own text. A run of delimiters
// counts as one: "{1.5, 2}\r" gives "1.5" and "2", and "1,,2" gives two tokens, not three.
void pw_CLabProReply::SetText(std::string_view text)
{
    mText.assign(text.substr(0, kMaxReplyLength));
    mCount = 0;
    size_t pos = 0;
    while (mCount < kMaxTokens) {
        while (pos < mText.size() && IsDelimiter(mText[pos]))
            ++pos;
        if (pos >= mText.size())
            break;
        const size_t start = pos;
        while (pos < mText.size() && !IsDelimiter(mText[pos]))
            ++pos;
        mStart[mCount] = start;
        mLength[mCount] = pos - start;
        ++mCount;
    }
}

std::string_view pw_CLabProReply::GetToken(size_t index) const
{
    if (index >= mCount)
        return {};
    return std::string_view(mText).substr(mStart[index], mLength[index]);
}

double pw_CLabProReply::GetNumber(size_t index) const
{
    if (index >= mCount)
        return std::numeric_limits<double>::quiet_NaN();
    // "%lf" reads past the token's end only into delimiters, which end a number anyway.
    return ReadLeadingNumber(GetToken(index));
}

// The range is tested before the cast because converting a double that does not fit is undefined.
// The truncated value is what counts: for 0..65535, "65535.7" gives 65535 and "-0.5" gives 0, but
// "65536" gives none.
std::optional<int64_t> pw_CLabProReply::GetInteger(size_t index, int64_t low, int64_t high) const
{
    const double value = GetNumber(index);
    if (!std::isfinite(value))
        return std::nullopt;
    const double truncated = std::trunc(value);
    if (truncated < static_cast<double>(low) || truncated > static_cast<double>(high))
        return std::nullopt;
    return static_cast<int64_t>(truncated);
}

bool pw_CLabProReply::HasSignature() const { return GetNumber(3) == 8888.0; }

std::optional<int32_t> pw_CLabProReply::GetStateWord() const
{
    const std::optional<int64_t> word = GetInteger(13, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max());
    if (!word)
        return std::nullopt;
    return static_cast<int32_t>(*word);
}

std::optional<int32_t> pw_CLabProReply::GetState() const
{
    const std::optional<int32_t> word = GetStateWord();
    if (!word)
        return std::nullopt;
    // With these bits gone the result compares directly with kStateIdle and kStateArmed: 0x32
    // becomes 2.
    return *word & ~0x30;
}

namespace pw_ULabProProtocol {

std::optional<int32_t> ChannelIndex(int32_t channel)
{
    if (channel >= 1 && channel <= 4)
        return channel - 1;
    if (channel == 11 || channel == 12)
        return channel - 7;
    return std::nullopt;
}

// Undoes ChannelIndex: 3 gives channel 4 and 4 gives channel 11. Callers must stay within 0..5, as
// nothing is checked here.
int32_t ChannelOfIndex(int32_t index) { return index <= 3 ? index + 1 : index + 7; }

std::string FormatNumber(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buffer[64];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

std::string ChannelSetupCommand(int32_t channel, std::string_view operation)
{
    return "s{1," + std::to_string(channel) + "," + std::string(operation) + "}\r";
}

std::string ReadChannelCommand(int32_t channel) { return "s{9," + std::to_string(channel) + "}\r"; }

std::string RealTimeStartCommand(int32_t samplesPerPacket)
{
    return "s{4,0,-1," + std::to_string(samplesPerPacket) + "}\r";
}

// A photogate run ignores rate and samples; any other run needs a non-zero rate, whose reciprocal
// is the first field. Rate 100 with two analog channels, no trigger and no pre-trigger gives
// "s{3,0.01,-1,0,0,0,0,0,0,0,0}\r".
std::string BuildSetupCommand(const SSetupRequest& request)
{
    std::string fields[9];
    if (request.photogateCount != 0) {
        fields[0] = "14400";
        fields[1] = "-1";
        fields[2] = std::to_string(request.direction);
        fields[3] = "0";
        fields[4] = FormatNumber(request.threshold);
        fields[5] = std::to_string(request.preTriggerPercent);
        fields[6] = "0";
        fields[8] = "0";
    } else {
        const bool trigger = request.triggerChannel != 0;
        // Fast sampling takes exactly one analog channel, no digital one and a rate strictly above
        // the limit, which a trigger halves: 8000 is fast with a trigger but not without.
        const bool fast = request.rate > (trigger ? 5000 : 10000) && request.analogCount == 1 &&
                          request.digitalCount == 0;
        fields[0] = FormatNumber(1.0 / request.rate);
        fields[1] = !fast && request.rate <= 250 ? "-1" : std::to_string(request.samples);
        fields[2] = trigger ? std::to_string(request.direction) : "0";
        fields[3] = trigger ? std::to_string(request.triggerChannel) : "0";
        fields[4] = trigger ? FormatNumber(request.threshold) : "0";
        fields[5] = std::to_string(request.preTriggerPercent);
        fields[6] = "0";
        fields[8] = fast ? "1" : "0";
    }
    return "s{3," + fields[0] + "," + fields[1] + "," + fields[2] + "," + fields[3] + "," + fields[4] + "," +
           fields[5] + ",0," + fields[6] + ",0," + fields[8] + "}\r";
}

std::vector<SSensorId> ParseSensorIds(const pw_CLabProReply& reply)
{
    std::vector<SSensorId> ids;
    // An unreadable token still makes an entry, with sensor number 0, so the channels behind it
    // keep their places.
    for (size_t i = 0; i < reply.CountTokens(); ++i) {
        SSensorId id;
        id.channel = i <= 3 ? static_cast<int32_t>(i) + 1 : static_cast<int32_t>(i) + 7;
        id.analog = i <= 3;
        id.sensorNumber = static_cast<int32_t>(reply.GetInteger(i, 0, 65535).value_or(0));
        ids.push_back(id);
    }
    return ids;
}

int32_t SamplesPerPacket(double periodMs)
{
    if (periodMs >= 100)
        return 1;
    if (periodMs >= 50)
        return 2;
    if (periodMs >= 20)
        return 3;
    return 4;
}

std::vector<SRealTimeRow> DecodeRealTimePacket(const uint8_t* packet, size_t size, int32_t rows,
                                               int32_t channelCount)
{
    std::vector<SRealTimeRow> decoded;
    // The sign is tested before the cast, which would turn a negative count into a huge one.
    // Within these limits the last row ends at 4 * 16 = 64 bytes, the packet's end.
    if (packet == nullptr || size != kPacketSize || rows < 1 || rows > 4 || channelCount < 0 ||
        static_cast<size_t>(channelCount) * 2 + 4 > kRealTimeRowSize)
        return decoded;
    for (int32_t r = 0; r < rows; ++r) {
        const uint8_t* row = packet + kRealTimeRowSize * static_cast<size_t>(r);
        SRealTimeRow values;
        for (int32_t c = 0; c < channelCount; ++c)
            values.counts.push_back(static_cast<uint16_t>((row[2 * c] << 8) | row[2 * c + 1]));
        const uint8_t* step = row + 2 * channelCount;
        values.timeStep = (static_cast<uint32_t>(step[0]) << 24) | (static_cast<uint32_t>(step[1]) << 16) |
                          (static_cast<uint32_t>(step[2]) << 8) | static_cast<uint32_t>(step[3]);
        decoded.push_back(std::move(values));
    }
    return decoded;
}

double QuantiseRate(double rate)
{
    if (!std::isfinite(rate) || rate <= 0)
        return std::numeric_limits<double>::quiet_NaN();
    const double unit = rate <= 250 ? 0.0001 : 0.0000004;
    // A rate of 150 needs 66.67 ticks of 0.0001 s, which round to 67 and come back as about
    // 149.25.
    double ticks = std::round(1.0 / rate / unit);
    if (ticks < 1)
        ticks = 1;
    return 1.0 / (ticks * unit);
}

double RateLimitForChannels(int32_t channels)
{
    if (channels <= 1)
        return 50000;
    if (channels == 2)
        return 5000;
    if (channels <= 4)
        return 2500;
    if (channels == 5)
        return 2000;
    return 1000;
}

std::string GateCountCommand(int32_t deviceChannel) { return "s{12," + std::to_string(deviceChannel) + ",0}\r"; }

std::string GateRecordsCommand(int32_t deviceChannel, int32_t list, int32_t first, int32_t last)
{
    return "s{12," + std::to_string(deviceChannel) + "," + std::to_string(list) + "," + std::to_string(first) + "," +
           std::to_string(last) + "}\r";
}

std::vector<int32_t> DecodeGateRecords(const uint8_t* bytes, size_t size, size_t count)
{
    std::vector<int32_t> records;
    count = std::min(count, size / 4);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* r = bytes + 4 * i;
        // Assembled unsigned so that the top byte can be shifted without touching a sign bit; the
        // cast then restores negatives: FF FF 80 00 gives -32768, which AddTransitions takes as an
        // overflow.
        const uint32_t v = (static_cast<uint32_t>(r[0]) << 24) | (static_cast<uint32_t>(r[1]) << 16) |
                           (static_cast<uint32_t>(r[2]) << 8) | static_cast<uint32_t>(r[3]);
        records.push_back(static_cast<int32_t>(v));
    }
    return records;
}

} // namespace pw_ULabProProtocol

// Must run before the first transitions are added, as it gives mLast its starting values. NaN
// there carries through the arithmetic of TakeRows and marks what has not been seen.
void pw_CPhotogateTimer::Reset(bool gate0Used, bool gate1Used, int32_t triggerGate, int32_t edge)
{
    mUsed[0] = gate0Used;
    mUsed[1] = gate1Used;
    mTriggerGate = triggerGate & 1;
    mEdge = edge & 1;
    for (int g = 0; g < 2; ++g) {
        mRead[g] = 0;
        mTotal[g] = 0;
        mOverflow[g] = false;
        mLast[g][0] = mLast[g][1] = std::numeric_limits<double>::quiet_NaN();
    }
    mEvents.clear();
}

void pw_CPhotogateTimer::AddTransitions(int32_t gate, const std::vector<int32_t>& times,
                                        const std::vector<int32_t>& states)
{
    gate &= 1;
    const size_t n = std::min(times.size(), states.size());
    for (size_t i = 0; i < n; ++i) {
        const int32_t v = times[i];
        double increment = v;
        // A negative record and the one after it each add only their low 16 bits: -25536 adds
        // 40000, and a following 70000 adds 4464. mOverflow outlives the call, so such a pair may
        // be split between two batches.
        if (v < 0) {
            increment = static_cast<double>(static_cast<uint32_t>(v) & 0xFFFF);
            mOverflow[gate] = true;
        } else if (mOverflow[gate]) {
            increment = static_cast<double>(v & 0xFFFF);
            mOverflow[gate] = false;
        }
        mTotal[gate] += increment;
        mEvents.push_back({mTotal[gate], states[i] & 1, gate});
    }
}

std::vector<double> pw_CPhotogateTimer::TakeRows()
{
    constexpr double u = pw_ULabProProtocol::kGateTimeUnit;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The gates' events arrive in separate blocks and must be merged by time before pairing. The
    // stable sort keeps one gate's transitions at equal times in recorded order.
    if (BothUsed())
        std::stable_sort(mEvents.begin(), mEvents.end(), [](const SEvent& a, const SEvent& b) {
            return a.time < b.time || (a.time == b.time && a.gate < b.gate);
        });
    std::vector<double> rows;
    const int32_t c = mTriggerGate;
    const int32_t o = 1 - c;
    const int32_t e = mEdge;
    for (const SEvent& event : mEvents) {
        mLast[event.gate][event.state] = event.time;
        if (event.gate != c || event.state != e)
            continue;
        if (BothUsed()) {
            rows.push_back((mLast[o][1 - e] + mLast[o][e]) * u / 2);
            rows.push_back((mLast[o][e] - mLast[o][1 - e]) * u);
        }
        // With state 1 - e entered at 1000 units and e at 3500, the three values are 0.0009 s,
        // 0.001 s and 0.0014 s.
        rows.push_back((mLast[c][1 - e] + mLast[c][e]) * u / 2);
        rows.push_back((mLast[c][e] - mLast[c][1 - e]) * u);
        rows.push_back(mLast[c][e] * u);
        // Both gates are cleared so that the next row cannot reuse these transitions. Times not
        // yet used in a row stay in mLast for the next call.
        mLast[0][0] = mLast[0][1] = mLast[1][0] = mLast[1][1] = nan;
    }
    mEvents.clear();
    return rows;
}
