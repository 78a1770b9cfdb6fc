/*
 * Checks the 40-byte record that tells a drop target where a drag began, and the numbers that
 * identify objects. The record is written to bytes, read back from raw bytes or from a format data
 * holder, and compared with a second record to decide how closely two places are related. Most
 * tests change one thing at a time in a known good record, so a failure points to one rule. The
 * last test covers object identities, which must be nonzero and belong to one object only.
 */
#include "qel_CInterchangeFormatData.h"
#include "qel_CObjectIdentity.h"
#include "qel_SDragSourceRecord.h"
#include "qel_UInterchangeFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// A record from this process with every identity set: component 5 in window 10, frame 20,
// view 30 inside super view 40.
qel_SDragSourceRecord MakeDragged()
{
    qel_SDragSourceRecord record;
    // Must come first: it supplies the process identity, without which the same-source comparisons
    // could not succeed.
    InitDragSourceRecord(record, 10);
    record.component = 5;
    record.frame = 20;
    record.view = 30;
    record.superView = 40;
    return record;
}

} // namespace

TEST(QelDragSourceRecord, BlankRecordHoldsOnlyProcessAndWindow)
{
    qel_SDragSourceRecord record;
    InitDragSourceRecord(record, 0x11223344);
    EXPECT_TRUE(record.IsFromThisProcess());
    EXPECT_NE(record.processHigh | record.processLow, 0u);
    const auto bytes = record.ToBytes();
    // Starts at 8 because bytes 0 to 7 hold the process identity, which has no fixed expected
    // value. The window follows the component, high byte first, so 0x11 is at offset 12 and 0x44
    // at 15.
    for (int i = 8; i < qel_SDragSourceRecord::kSize; ++i) {
        SCOPED_TRACE(i);
        const uint8_t expected = i == 12 ? 0x11 : i == 13 ? 0x22 : i == 14 ? 0x33 : i == 15 ? 0x44 : 0;
        EXPECT_EQ(bytes[static_cast<size_t>(i)], expected);
    }
}

TEST(QelDragSourceRecord, LaysOutEveryFieldAtItsOffset)
{
    qel_SDragSourceRecord record;
    // The values make each byte equal its offset plus one. The component 0x090A0B0C, for example,
    // must fill offsets 8 to 11, so a moved field or a swapped byte order shows up at once.
    record.processHigh = 0x01020304;
    record.processLow = 0x05060708;
    record.component = 0x090A0B0C;
    record.window = 0x0D0E0F10;
    record.frame = 0x11121314;
    record.view = 0x15161718;
    record.superView = 0x191A1B1C;
    record.modifiers = 0x1D1E;
    record.mouseV = 0x1F20;
    record.mouseH = 0x2122;
    record.reserved1 = 0x2324;
    record.reserved2 = 0x2526;
    record.padding = 0x2728;
    const auto bytes = record.ToBytes();
    for (int i = 0; i < qel_SDragSourceRecord::kSize; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bytes[static_cast<size_t>(i)], i + 1);
    }
    const auto back = qel_SDragSourceRecord::FromBytes(bytes.data(), qel_SDragSourceRecord::kSize);
    ASSERT_TRUE(back.has_value());
    // Comparing bytes also proves that the reserved and padding fields survive the round trip.
    EXPECT_EQ(back->ToBytes(), bytes);
}

TEST(QelDragSourceRecord, ReadsOnlyRecordsOfTheExactSize)
{
    const auto bytes = MakeDragged().ToBytes();
    EXPECT_FALSE(qel_SDragSourceRecord::FromBytes(bytes.data(), 39).has_value());
    EXPECT_FALSE(qel_SDragSourceRecord::FromBytes(bytes.data(), 0).has_value());
    EXPECT_FALSE(qel_SDragSourceRecord::FromBytes(nullptr, 40).has_value());

    std::vector<uint8_t> longer(bytes.begin(), bytes.end());
    // The extra byte makes 41 readable bytes, so the holder is refused for its size although its
    // format code is right.
    longer.push_back(0);
    auto tooLong = MakeFormatDataCopy(qel_UInterchangeFormats::kDragSourceFormat, longer.data(), 41);
    EXPECT_FALSE(qel_SDragSourceRecord::FromHolder(tooLong.get()).has_value());
    // Here the size is right and only the format code differs.
    auto otherCode = MakeFormatDataCopy(qel_FourChar("Qtxt"), bytes.data(), 40);
    EXPECT_FALSE(qel_SDragSourceRecord::FromHolder(otherCode.get()).has_value());
    EXPECT_FALSE(qel_SDragSourceRecord::FromHolder(nullptr).has_value());
    auto good = MakeFormatDataCopy(qel_UInterchangeFormats::kDragSourceFormat, bytes.data(), 40);
    const auto read = qel_SDragSourceRecord::FromHolder(good.get());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->view, 30u);
}

TEST(QelDragSourceRecord, ClampsTheMousePosition)
{
    // Fractions round to the nearest integer instead of being truncated: -7.6 gives -8. Values
    // outside the 16-bit range, infinities included, stop at its limits, and NaN becomes 0.
    struct SRow {
        double v;
        double h;
        int16_t outV;
        int16_t outH;
    } rows[] = {
        {12.4, -7.6, 12, -8},
        {32767.0, -32768.0, 32767, -32768},
        {40000.0, -40000.0, 32767, -32768},
        {NAN, INFINITY, 0, 32767},
        {-INFINITY, 0.0, -32768, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.v);
        qel_SDragSourceRecord record;
        record.SetMouseState(0x0102, row.v, row.h);
        EXPECT_EQ(record.modifiers, 0x0102);
        EXPECT_EQ(record.mouseV, row.outV);
        EXPECT_EQ(record.mouseH, row.outH);
    }
}

TEST(QelDragSourceRecord, SameSourceTestsCompareIdentities)
{
    // Each row changes the target (which starts equal to the dragged record) or the dragged
    // record, then gives owner, source, view, view-or-subview.
    using FChange = std::function<void(qel_SDragSourceRecord& dragged, qel_SDragSourceRecord& target)>;
    // Owner needs the same process and component; source needs the same process, window and frame;
    // view also needs the same view. The last test additionally accepts the dragged record's super
    // view, so target view 40 passes it but fails the view test. Zero never matches zero: with
    // superView and target view both 0, both view tests fail.
    struct SRow {
        const char* name;
        FChange change;
        bool owner, source, view, viewOrSubview;
    } rows[] = {
        {"same view", [](auto&, auto&) {}, true, true, true, true},
        {"super view as target", [](auto&, auto& t) { t.view = 40; }, true, true, false, true},
        {"sibling view", [](auto&, auto& t) { t.view = 31; }, true, true, false, false},
        {"target view 0", [](auto& d, auto& t) { d.superView = 0; t.view = 0; }, true, true, false, false},
        {"other frame", [](auto&, auto& t) { t.frame = 21; }, true, false, false, false},
        {"no frame", [](auto& d, auto& t) { d.frame = 0; t.frame = 0; }, true, false, false, false},
        {"other window, same document", [](auto&, auto& t) { t.window = 11; }, true, false, false, false},
        {"no component", [](auto& d, auto& t) { d.component = 0; t.component = 0; }, false, true, true, true},
        {"other component", [](auto&, auto& t) { t.component = 6; }, false, true, true, true},
        {"other process", [](auto& d, auto&) { d.processLow ^= 1; }, false, false, false, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_SDragSourceRecord dragged = MakeDragged();
        // Copied before the change and rebuilt for each row, so the two differ only by that row's
        // change.
        qel_SDragSourceRecord target = dragged;
        row.change(dragged, target);
        EXPECT_EQ(dragged.IsSameOwner(target), row.owner);
        EXPECT_EQ(dragged.IsSameSource(target), row.source);
        EXPECT_EQ(dragged.IsSameView(target), row.view);
        EXPECT_EQ(dragged.IsSameViewOrSubview(target), row.viewOrSubview);
    }
}

TEST(QelObjectIdentity, GivesEveryObjectItsOwnNumber)
{
    qel_CObjectIdentity a;
    qel_CObjectIdentity b;
    EXPECT_NE(a.Get(), 0u);
    EXPECT_NE(b.Get(), 0u);
    EXPECT_NE(a.Get(), b.Get());
    // Saved so that the later checks can tell a kept number from a new one: a copy gets its own
    // number, and assignment leaves the target's number as it was.
    const uint32_t aID = a.Get();
    qel_CObjectIdentity copy(a);
    EXPECT_NE(copy.Get(), aID);
    a = b;
    EXPECT_EQ(a.Get(), aID);
}
