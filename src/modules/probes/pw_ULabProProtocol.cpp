#include "pw_ULabProProtocol.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool IsDelimiter(char c) { return std::strchr(pw_CLabProReply::kDelimiters, c) != nullptr && c != '\0'; }

// The number at the start of text, as "%lf" reads it: an optional sign, then a decimal or
// hexadecimal number, "inf" or "nan". from_chars does the work without a locale; it takes
// no '+' and no "0x" prefix, which are handled here.
double ReadLeadingNumber(std::string_view text)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    size_t pos = 0;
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
    if (text.size() - pos > 2 && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        format = std::chars_format::hex;
        pos += 2;
    }
    if (text[pos] == '+' || text[pos] == '-')
        return nan;
    double value = nan;
    const char* first = text.data() + pos;
    const std::from_chars_result result = std::from_chars(first, text.data() + text.size(), value, format);
    if (result.ec == std::errc::result_out_of_range) {
        // As strtod: overflow gives infinity, underflow (a negative exponent) zero.
        const std::string_view number(first, static_cast<size_t>(result.ptr - first));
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

} // namespace pw_ULabProProtocol
