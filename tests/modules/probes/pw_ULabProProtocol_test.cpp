#include "pw_ULabProProtocol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace P = pw_ULabProProtocol;

// Tokenising: no tokens, delimiters only, every delimiter kind, runs of delimiters, more
// tokens than are kept, and a reply longer than the bound.
TEST(PwLabProReply, CutsRepliesIntoBoundedTokens)
{
    struct SRow {
        const char* name;
        std::string text;
        std::vector<std::string> tokens;
    };
    std::string seventeen;
    std::vector<std::string> kept;
    for (int i = 0; i < 20; ++i) {
        seventeen += std::to_string(i) + ",";
        if (i < 17)
            kept.push_back(std::to_string(i));
    }
    const std::vector<SRow> rows = {
        {"empty", "", {}},
        {"delimiters only", "{} ,\r", {}},
        {"status braces", "{ 1.5, 0,2 }\r", {"1.5", "0", "2"}},
        {"runs of delimiters", ",,,a  b\r\r{c}", {"a", "b", "c"}},
        {"line feed is part of a token", "1\n,2", {"1\n", "2"}},
        {"only seventeen kept", seventeen, kept},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const pw_CLabProReply reply(row.text);
        ASSERT_EQ(reply.CountTokens(), row.tokens.size());
        for (size_t i = 0; i < row.tokens.size(); ++i)
            EXPECT_EQ(reply.GetToken(i), row.tokens[i]);
        EXPECT_TRUE(reply.GetToken(row.tokens.size()).empty());
    }
    const pw_CLabProReply flood(std::string(100000, '7'));
    EXPECT_EQ(flood.GetText().size(), pw_CLabProReply::kMaxReplyLength);
    EXPECT_EQ(flood.CountTokens(), 1u);
}

// Numbers as the device's replies hold them, and what a garbled reply gives: a missing
// token, text, a bare sign, overflow, hexadecimal, and integers out of range or not finite.
TEST(PwLabProReply, ReadsNumbersAndChecksIntegersBeforeConverting)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct SRow {
        const char* name;
        const char* token;
        double number;
        std::optional<int64_t> integer; // in -100..100
    };
    const std::vector<SRow> rows = {
        {"integer", "42", 42, 42},
        {"decimal", "-2.75", -2.75, -2},
        {"leading plus and point", "+.5", 0.5, 0},
        {"exponent", "1e2", 100, 100},
        {"just over the range", "101", 101, std::nullopt},
        {"trailing text", "12abc", 12, 12},
        {"text", "abc", nan, std::nullopt},
        {"bare sign", "-", nan, std::nullopt},
        {"double sign", "+-3", nan, std::nullopt},
        {"hexadecimal", "0x10", 16, 16},
        {"overflow", "1e999", std::numeric_limits<double>::infinity(), std::nullopt},
        {"underflow", "1e-999", 0, 0},
        {"nan", "nan", nan, std::nullopt},
        {"huge integer", "99999999999999999999", 1e20, std::nullopt},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const pw_CLabProReply reply(std::string("{") + row.token + "}");
        const double number = reply.GetNumber(0);
        if (std::isnan(row.number))
            EXPECT_TRUE(std::isnan(number));
        else
            EXPECT_DOUBLE_EQ(number, row.number);
        EXPECT_EQ(reply.GetInteger(0, -100, 100), row.integer);
    }
    EXPECT_TRUE(std::isnan(pw_CLabProReply("{1}").GetNumber(1)));
    EXPECT_TRUE(std::isnan(pw_CLabProReply("").GetNumber(0)));
}

// The status reply: the signature in token 3 and the state word in token 13, with bits
// 0x30 ignored for the state.
TEST(PwLabProReply, ReadsSignatureAndStateOfStatusReply)
{
    const pw_CLabProReply idle("{1,0,0,8888,0,0,0,0,0,0,0,0,0,49,0}");
    EXPECT_TRUE(idle.HasSignature());
    EXPECT_EQ(idle.GetStateWord(), 49);
    EXPECT_EQ(idle.GetState(), P::kStateIdle);

    const pw_CLabProReply armed("{1,0,0,8888,0,0,0,0,0,0,0,0,0,2,0}");
    EXPECT_EQ(armed.GetState(), P::kStateArmed);

    const pw_CLabProReply other("{1,0,0,8887,0,0,0,0,0,0,0,0,0,1e30,0}");
    EXPECT_FALSE(other.HasSignature());
    EXPECT_EQ(other.GetStateWord(), std::nullopt);
    EXPECT_FALSE(pw_CLabProReply("{1,0,0}").HasSignature());
}

TEST(PwLabProProtocol, BuildsCommandTexts)
{
    EXPECT_EQ(P::ChannelSetupCommand(11, "1"), "s{1,11,1}\r");
    EXPECT_EQ(P::ReadChannelCommand(2), "s{9,2}\r");
    EXPECT_EQ(P::RealTimeStartCommand(3), "s{4,0,-1,3}\r");
    EXPECT_EQ(P::FormatNumber(0.1), "0.1");
    EXPECT_EQ(P::FormatNumber(1.0 / 3.0), "0.333333");
    EXPECT_EQ(P::FormatNumber(1e-7), "1e-07");
    EXPECT_EQ(P::FormatNumber(2001), "2001");

    // The sampling command: slow and fast runs, a trigger, a single fast channel, and a
    // photogate run.
    struct SRow {
        const char* name;
        P::SSetupRequest request;
        const char* command;
    };
    const std::vector<SRow> rows = {
        {"one channel at 10/s", {10, 101, 0, 0, 0, 0, 1, 0, 0}, "s{3,0.1,-1,0,0,0,0,0,0,0,0}\r"},
        {"two channels at 1000/s", {1000, 2001, 0, 0, 0, 0, 2, 0, 0}, "s{3,0.001,2001,0,0,0,0,0,0,0,0}\r"},
        {"triggered on channel 1", {1000, 501, 1, 2, 1.5, 10, 1, 0, 0}, "s{3,0.001,501,2,1,1.5,10,0,0,0,0}\r"},
        {"one fast channel", {20000, 4000, 0, 0, 0, 0, 1, 0, 0}, "s{3,5e-05,4000,0,0,0,0,0,0,0,1}\r"},
        {"fast with a digital channel", {20000, 4000, 0, 0, 0, 0, 1, 1, 0}, "s{3,5e-05,4000,0,0,0,0,0,0,0,0}\r"},
        {"photogate", {10, 0, 11, 1, 0.5, 0, 0, 0, 1}, "s{3,14400,-1,1,0,0.5,0,0,0,0,0}\r"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(P::BuildSetupCommand(row.request), row.command);
    }
}

// The sensor list: tokens 0-3 are channels 1-4 in the analog table, later ones 11, 12...
// in the other table; garbage reads as no sensor.
TEST(PwLabProProtocol, ParsesSensorIdentification)
{
    const std::vector<P::SSensorId> ids = P::ParseSensorIds(pw_CLabProReply("{10,0,2.9,-4,4,x,1e99}"));
    ASSERT_EQ(ids.size(), 7u);
    const int32_t channels[] = {1, 2, 3, 4, 11, 12, 13};
    const int32_t numbers[] = {10, 0, 2, 0, 4, 0, 0};
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ids[i].channel, channels[i]);
        EXPECT_EQ(ids[i].sensorNumber, numbers[i]);
        EXPECT_EQ(ids[i].analog, i <= 3);
    }
}

TEST(PwLabProProtocol, MapsChannelsToIndexes)
{
    for (int32_t channel : {1, 2, 3, 4, 11, 12}) {
        ASSERT_TRUE(P::ChannelIndex(channel).has_value());
        EXPECT_EQ(P::ChannelOfIndex(*P::ChannelIndex(channel)), channel);
    }
    EXPECT_EQ(P::ChannelIndex(11), 4);
    for (int32_t channel : {0, 5, 10, 13, 41, -1})
        EXPECT_FALSE(P::ChannelIndex(channel).has_value());
}

// Rates: the device's clock of 0.0001 s up to 250/s and 0.0000004 s above, and the limit
// by channel count.
TEST(PwLabProProtocol, QuantisesRatesToTheDeviceClock)
{
    EXPECT_NEAR(P::QuantiseRate(7), 1 / (1429 * 0.0001), 1e-9);
    EXPECT_NEAR(P::QuantiseRate(7), 6.998, 0.0005);
    EXPECT_DOUBLE_EQ(P::QuantiseRate(10), 10);
    EXPECT_DOUBLE_EQ(P::QuantiseRate(250), 250);
    EXPECT_NEAR(P::QuantiseRate(20000), 20000, 1e-6);
    EXPECT_NEAR(P::QuantiseRate(3000), 1 / (833 * 0.0000004), 1e-6);
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_TRUE(std::isnan(P::QuantiseRate(bad)));
    const double limits[] = {50000, 50000, 5000, 2500, 2500, 2000, 1000, 1000};
    for (int32_t n = 0; n < 8; ++n)
        EXPECT_EQ(P::RateLimitForChannels(n), limits[n]) << n;
    EXPECT_EQ(P::SamplesPerPacket(100), 1);
    EXPECT_EQ(P::SamplesPerPacket(99.9), 2);
    EXPECT_EQ(P::SamplesPerPacket(50), 2);
    EXPECT_EQ(P::SamplesPerPacket(20), 3);
    EXPECT_EQ(P::SamplesPerPacket(4), 4);
}

// A real-time packet: rows of 16 bytes, the counts big-endian, then a 32-bit time step.
TEST(PwLabProProtocol, DecodesRealTimePackets)
{
    uint8_t packet[64] = {};
    // row 0: channel counts 0x1234 and 0xFFFF, time step 0x00000064 (100 units)
    const uint8_t row0[] = {0x12, 0x34, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x64};
    // row 1: counts 1 and 2, time step 0x01020304
    const uint8_t row1[] = {0x00, 0x01, 0x00, 0x02, 0x01, 0x02, 0x03, 0x04};
    std::copy(std::begin(row0), std::end(row0), packet);
    std::copy(std::begin(row1), std::end(row1), packet + 16);
    const std::vector<P::SRealTimeRow> rows = P::DecodeRealTimePacket(packet, 64, 2, 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].counts, (std::vector<uint16_t>{0x1234, 0xFFFF}));
    EXPECT_EQ(rows[0].timeStep, 100u);
    EXPECT_EQ(rows[1].counts, (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(rows[1].timeStep, 0x01020304u);

    EXPECT_TRUE(P::DecodeRealTimePacket(packet, 63, 1, 1).empty());
    EXPECT_TRUE(P::DecodeRealTimePacket(packet, 64, 5, 1).empty());
    EXPECT_TRUE(P::DecodeRealTimePacket(packet, 64, 0, 1).empty());
    EXPECT_TRUE(P::DecodeRealTimePacket(packet, 64, 1, 7).empty());
    EXPECT_EQ(P::DecodeRealTimePacket(packet, 64, 4, 6).size(), 4u);
}

// Gate timings: the increments of the time records (a negative record and the one after
// it stand for their low 16 bits), rows at each transition of the trigger gate into the
// edge state, and with both gates the other gate's times first.
TEST(PwPhotogateTimer, TimesTransitions)
{
    constexpr double u = P::kGateTimeUnit;
    pw_CPhotogateTimer one;
    one.Reset(true, false, 0, 0);
    // 0x10000 + 5 overflowed: -65531 is 0xFFFF0005, whose low 16 bits are 5; the record
    // after it (0x00020003) counts its low 16 bits, 3.
    one.AddTransitions(0, {100, static_cast<int32_t>(0xFFFF0005u), 0x00020003}, {1, 0, 1});
    std::vector<double> rows = one.TakeRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NEAR(rows[0], (100 + 105) * u / 2, 1e-15);
    EXPECT_NEAR(rows[1], 5 * u, 1e-15);
    EXPECT_NEAR(rows[2], 105 * u, 1e-15);
    // The transition into state 1 at 108 waits for its pair; an unpaired edge gives NaN.
    one.AddTransitions(0, {10}, {0});
    rows = one.TakeRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NEAR(rows[2], 118 * u, 1e-15);
    EXPECT_NEAR(rows[1], 10 * u, 1e-15);
    one.AddTransitions(0, {10}, {0});
    rows = one.TakeRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(std::isnan(rows[0]));
    EXPECT_TRUE(std::isnan(rows[1]));
    EXPECT_NEAR(rows[2], 128 * u, 1e-15);

    // Both gates, trigger on gate 1, edge 0: gate 0's mid-time and blocked time lead.
    pw_CPhotogateTimer two;
    two.Reset(true, true, 1, 0);
    two.AddTransitions(0, {10, 20}, {1, 0});
    two.AddTransitions(1, {40, 20}, {1, 0});
    rows = two.TakeRows();
    ASSERT_EQ(two.RowLength(), 5u);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_NEAR(rows[0], (10 + 30) * u / 2, 1e-15);
    EXPECT_NEAR(rows[1], 20 * u, 1e-15);
    EXPECT_NEAR(rows[2], (40 + 60) * u / 2, 1e-15);
    EXPECT_NEAR(rows[3], 20 * u, 1e-15);
    EXPECT_NEAR(rows[4], 60 * u, 1e-15);
    EXPECT_TRUE(two.TakeRows().empty());
}

TEST(PwLabProProtocol, DecodesGateRecords)
{
    const uint8_t bytes[] = {0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFE, 0x12};
    EXPECT_EQ(P::DecodeGateRecords(bytes, sizeof bytes, 5), (std::vector<int32_t>{256, -2}));
    EXPECT_EQ(P::DecodeGateRecords(bytes, sizeof bytes, 1), (std::vector<int32_t>{256}));
    EXPECT_EQ(P::GateCountCommand(41), "s{12,41,0}\r");
    EXPECT_EQ(P::GateRecordsCommand(42, -3, 5, 9), "s{12,42,-3,5,9}\r");
}
