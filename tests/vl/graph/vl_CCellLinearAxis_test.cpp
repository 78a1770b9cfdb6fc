/*
 * Checks the linear axis: how data become padded bounds on round ticks, how typed, dragged and
 * pinned bounds interact, and how the axis is stored. Natural bounds are kept beside the shown
 * ones; drags and scaling work on the natural pair, and the shown pair may then be held or snapped
 * at zero. The bounds, the lock and the reversal are operands, so tests change some of them
 * through operand calls and watch the announcements with recorders. A sound log stands in for the
 * sound service during each test. The storage tests compare exact bytes and read back layers that
 * are whole, short, cut off or out of range.
 */
#include "vl_CCellLinearAxis.h"

#include "qel_ObjectTestSupport.h"
#include "qel_PinnedLocale.h"
#include "qel_USound.h"
#include "vl_CDataElement.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"
#include "vl_CUnitRegistry.h"
#include "vl_NotificationRecorder.h"
#include "vl_UGraphClasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();

// Records the sounds played: no channels, so every sound plays synchronously.
class CSoundLog : public qel_MSoundService {
public:
    bool HasSound(int16_t /*soundId*/) const override { return true; }
    std::unique_ptr<qel_MSoundChannel> NewChannel() override { return nullptr; }
    // Answers true, as if the sound had been played, and keeps the order of the ids.
    bool PlaySynchronously(int16_t soundId) override
    {
        played.push_back(soundId);
        return true;
    }
    void Beep() override {}
    std::vector<int16_t> played;
};

class VlCellLinearAxis : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterGraphClasses();
        // Install returns the service it replaces, and TearDown puts that one back, so the global
        // service does not go on pointing at sounds once the fixture is destroyed.
        mPrevious = qel_MSoundService::Install(&sounds);
    }
    void TearDown() override { qel_MSoundService::Install(mPrevious); }

    CSoundLog sounds;
    vl_CCellLinearAxis axis{0};

private:
    qel_MSoundService* mPrevious = nullptr;
};

// The result is 1, 2 or 5 times a power of ten and does not exceed x: 7.5 gives 5, 0.03 gives
// 0.02. Two rows are special: 0 gives 1, and 1e-20 gives 2 to the power -52, a lower limit that is
// not a 1-2-5 number.
TEST(VlCellLinearAxisNiceNumber, RoundsDownToOneTwoOrFive)
{
    // Zero, each multiplier's range and its edges, a power of ten, small and tiny values.
    struct SRow {
        const char* name;
        double x;
        double expected;
    };
    const SRow rows[] = {
        {"zero", 0, 1},
        {"three", 3, 2},
        {"seven and a half", 7.5, 5},
        {"ten", 10, 10},
        {"hundredths", 0.03, 0.02},
        {"tiny", 1e-20, std::ldexp(1.0, -52)},
        {"just below two", 1.999, 1},
        {"two", 2, 2},
        {"just below five", 4.999, 2},
        {"five", 5, 5},
        {"large", 3.2e7, 2e7},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(vl_CCellLinearAxis::NiceNumber(row.x), row.expected);
    }
}

TEST_F(VlCellLinearAxis, BoundsFromDataArePaddedOnTicks)
{
    // No data, one value, data far from zero, negative data near and far from zero, and
    // whole numbers over a short span.
    struct SRow {
        const char* name;
        double min, max;
        bool wholeNumbers;
        double interval, naturalLower, naturalUpper, lower, upper;
    };
    // The padding is half an interval below the data and one and a half above when both ends lie
    // on ticks. For 100 ... 105 with interval 1 that is 100 - 0.5 = 99.5 and 105 + 1 + 0.5 =
    // 106.5. A reversed span counts as no data and gives the same numbers as the first row.
    const SRow rows[] = {
        {"no data", kNaN, kNaN, false, 2, -1, 13, -1, 13},
        {"single value", 5, 5, false, 2, -1, 17, -1, 17},
        {"far from zero", 100, 105, false, 1, 99.5, 106.5, 99.5, 106.5},
        {"negative, zero left out", -10, -5, false, 1, -10.5, -3.5, -10.5, -3.5},
        // The natural bounds come from interval 1; the interval then follows the shown span.
        {"negative, zero taken in", -8, -3, false, 2, -8.5, 1.5, -8.5, 1.5},
        {"whole numbers", 0, 2, true, 1, -0.5, 3.5, -0.5, 3.5},
        {"reversed span", 7, 3, false, 2, -1, 13, -1, 13},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCellLinearAxis fresh(0);
        fresh.SetWholeNumbers(row.wholeNumbers);
        // SetBounds ignores NaN, so the row without data has to go through the two steps of
        // computing and applying the natural bounds.
        if (std::isnan(row.min)) {
            fresh.ComputeNaturalBounds(row.min, row.max);
            fresh.ApplyNaturalBounds();
        } else {
            fresh.SetBounds(row.min, row.max, true, false);
        }
        EXPECT_DOUBLE_EQ(fresh.GetTickInterval(), row.interval);
        EXPECT_DOUBLE_EQ(fresh.GetNaturalLowerBound(), row.naturalLower);
        EXPECT_DOUBLE_EQ(fresh.GetNaturalUpperBound(), row.naturalUpper);
        EXPECT_DOUBLE_EQ(fresh.GetLowerBound(), row.lower);
        EXPECT_DOUBLE_EQ(fresh.GetUpperBound(), row.upper);
    }
}

TEST_F(VlCellLinearAxis, SetBoundsRespectsLockReplaceAndNaN)
{
    axis.SetBounds(100, 105, true, false);
    // Made after the first SetBounds, so the log starts empty and shows only what the calls below
    // announce.
    vl_CNotificationRecorder recorder(&axis, {"AXch", "AXsc"});

    axis.SetBounds(101, 104, false, false);
    EXPECT_DOUBLE_EQ(axis.GetLowerBound(), 99.5) << "data inside the bounds change nothing";
    axis.SetBounds(kNaN, 200, true, false);
    EXPECT_DOUBLE_EQ(axis.GetUpperBound(), 106.5) << "NaN is ignored";
    EXPECT_TRUE(recorder.log.empty());

    // Turning automatic rescaling off is what locks the axis.
    axis.GetAutoRescaleOperand().SetBooleanValue(false);
    ASSERT_TRUE(axis.IsLocked());
    // Drops whatever the change of the operand announced, so the next check concerns SetBounds
    // alone.
    recorder.Clear();
    axis.SetBounds(0, 1000, true, false);
    EXPECT_DOUBLE_EQ(axis.GetUpperBound(), 106.5) << "a locked axis keeps its bounds";
    EXPECT_TRUE(recorder.log.empty());

    // The last argument overrides the lock. With an interval of 200, the data 0 ... 1000 give 0 -
    // 100 and 1000 + 200 + 100.
    axis.SetBounds(0, 1000, true, true);
    EXPECT_DOUBLE_EQ(axis.GetLowerBound(), -100);
    EXPECT_DOUBLE_EQ(axis.GetUpperBound(), 1300);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"AXch", "AXsc"}));
}

TEST_F(VlCellLinearAxis, TypedBoundsAreRepairedWithThePreviousSpan)
{
    // The natural span is 7 after the data 100 ... 105.
    struct SRow {
        const char* name;
        bool setLower;
        double typed;
        double lower, upper;
    };
    // The natural span is 106.5 - 99.5 = 7. An upper bound of 90 falls below the lower one, so the
    // lower bound moves to 90 - 7 = 83; a lower bound of 200 pushes the upper one to 207. 101
    // leaves the order intact, so the other bound stays.
    const SRow rows[] = {
        {"upper below lower moves the lower bound down", false, 90, 83, 90},
        {"lower above upper moves the upper bound up", true, 200, 200, 207},
        {"a bound inside the span is kept", true, 101, 101, 106.5},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Typed bounds overwrite the natural ones, so each row needs an axis of its own.
        vl_CCellLinearAxis fresh(0);
        fresh.SetBounds(100, 105, true, false);
        if (row.setLower)
            fresh.SetLowerBound(row.typed);
        else
            fresh.SetUpperBound(row.typed);
        EXPECT_DOUBLE_EQ(fresh.GetLowerBound(), row.lower);
        EXPECT_DOUBLE_EQ(fresh.GetUpperBound(), row.upper);
        EXPECT_DOUBLE_EQ(fresh.GetNaturalLowerBound(), row.lower) << "typed bounds become the natural ones";
        EXPECT_DOUBLE_EQ(fresh.GetNaturalUpperBound(), row.upper);
    }
}

TEST_F(VlCellLinearAxis, RepairEndsForAZeroOrInfiniteSpan)
{
    // A span of 0 (as a file may hold) would never move the bound by doubling.
    axis.SetNaturalLowerBound(3);
    axis.SetNaturalUpperBound(3);
    axis.SetLowerBound(20);
    EXPECT_DOUBLE_EQ(axis.GetLowerBound(), 20);
    // Just the order of the bounds is required here, not the exact distance.
    EXPECT_GT(axis.GetUpperBound(), 20);

    // An infinite sum becomes the largest finite double.
    vl_CCellLinearAxis wide(0);
    // The span from -kMax to kMax overflows to infinity. A lower bound of 1e308 lies above the
    // default upper bound of 10, so the repair adds that span and has to cap the sum. The axis low
    // does the same in the other direction.
    wide.SetNaturalLowerBound(-kMax);
    wide.SetNaturalUpperBound(kMax);
    wide.SetLowerBound(1e308);
    EXPECT_DOUBLE_EQ(wide.GetUpperBound(), kMax);
    vl_CCellLinearAxis low(0);
    low.SetNaturalLowerBound(-kMax);
    low.SetNaturalUpperBound(kMax);
    low.SetUpperBound(-1e308);
    EXPECT_DOUBLE_EQ(low.GetLowerBound(), -kMax);
}

TEST_F(VlCellLinearAxis, TypedBoundSendsOneChange)
{
    vl_CNotificationRecorder recorder(&axis, {"AXch", "AXsc"});
    // -5 lies below the lower bound of 0, so both bounds move: the lower one becomes -5 - 10 =
    // -15. The recorder must still hear a single AXch.
    axis.SetUpperBound(-5);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"AXch"}));
    EXPECT_DOUBLE_EQ(axis.GetLowerBound(), -15) << "the previous natural span was 10";
}

TEST_F(VlCellLinearAxis, PinnedAtZeroHoldsTheLowerBound)
{
    axis.SetBounds(100, 105, true, false);
    axis.SetPinnedAtZero(true);
    EXPECT_DOUBLE_EQ(axis.GetLowerBound(), 0);
    // A typed lower bound has no effect while the axis is pinned.
    axis.SetLowerBound(5);
    EXPECT_DOUBLE_EQ(axis.GetLowerBound(), 0);
    const double upper = axis.GetUpperBound();
    axis.Shift(10);
    EXPECT_DOUBLE_EQ(axis.GetLowerBound(), 0);
    EXPECT_DOUBLE_EQ(axis.GetUpperBound(), upper) << "a pinned axis does not shift";

    // Releasing the pin rescales at once instead of restoring 99.5. The result fits ticks of 20: 0
    // - 10 at the lower end, 100 + 20 + 10 at the upper.
    axis.SetPinnedAtZero(false);
    EXPECT_FALSE(axis.IsPinnedAtZero());
    EXPECT_DOUBLE_EQ(axis.GetLowerBound(), -10) << "rescaled from the natural bounds 0 ... 106.5";
    EXPECT_DOUBLE_EQ(axis.GetUpperBound(), 130);
}

TEST_F(VlCellLinearAxis, DragsMoveTheNaturalBoundsAndClickAtZero)
{
    axis.SetBounds(20, 30, true, false); // interval 2: natural 19 ... 33
    ASSERT_DOUBLE_EQ(axis.GetLowerBound(), 19);
    axis.Shift(-10);
    EXPECT_DOUBLE_EQ(axis.GetLowerBound(), 9);
    EXPECT_DOUBLE_EQ(axis.GetUpperBound(), 23);
    EXPECT_TRUE(sounds.played.empty());

    // Natural lower 0.5 lies within 5 % of the span above zero: the bound snaps to 0.
    axis.Shift(-8.5);
    // The natural bounds are now 0.5 ... 14.5, a span of 14, and 5 % of that is 0.7. As 0.5 is
    // less, the shown bound becomes 0 and the sound is played once.
    EXPECT_DOUBLE_EQ(axis.GetLowerBound(), 0);
    EXPECT_EQ(sounds.played, (std::vector<int16_t>{vl_CCellLinearAxis::kSnapToZeroSound}));
    // The natural lower bound moves on to 0.6, still within 0.7, so the shown bound was at zero
    // before and after.
    axis.Shift(0.1);
    EXPECT_EQ(sounds.played.size(), 1u) << "staying at zero does not click again";

    // Scaling starts from the natural bounds 0.6 ... 14.6, not from the snapped 0, and doubles
    // their distance from 0. Had it used the shown lower bound, that end would have stayed at 0.
    axis.ScaleAbout(0, 2);
    EXPECT_DOUBLE_EQ(axis.GetNaturalLowerBound(), 1.2);
    EXPECT_DOUBLE_EQ(axis.GetNaturalUpperBound(), 29.2);
    EXPECT_DOUBLE_EQ(axis.GetTickInterval(), 5);
}

TEST_F(VlCellLinearAxis, ExponentFollowsTheTicks)
{
    // Thousands, millions, thousandths, plain small numbers, a negative span of thousands;
    // with a decimal point and a decimal comma.
    struct SRow {
        const char* name;
        double lower, upper;
        int32_t exponent;
    };
    // Exponents come in steps of three and depend on the ticks, not on the largest number: 0 ...
    // 1000 keeps 0, while 0 ... 25000 gets 3. The sign of the range makes no difference.
    const SRow rows[] = {
        {"thousands", 0, 25000, 3},
        {"millions", 0, 10e6, 6},
        {"thousandths", 0, 0.006, -3},
        {"units", 0, 20, 0},
        {"negative thousands", -25000, 0, 3},
        {"hundreds", 0, 1000, 0},
    };
    for (const char32_t point : {U'.', U','}) {
        // Pinned for one pass of the outer loop, with the other character as the second separator,
        // since the exponent must not depend on how the locale writes numbers.
        qel_CPinnedLocale locale(point, point == U'.' ? U',' : U'.');
        for (const SRow& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (point == U'.' ? ", decimal point" : ", decimal comma"));
            vl_CCellLinearAxis fresh(0);
            // The bound away from the default 0 ... 10 goes first, so that each stays valid.
            if (row.upper > 10) {
                fresh.SetUpperBound(row.upper);
                fresh.SetLowerBound(row.lower);
            } else {
                fresh.SetLowerBound(row.lower);
                fresh.SetUpperBound(row.upper);
            }
            EXPECT_EQ(fresh.GetExponent(), row.exponent);
        }
    }
}

TEST_F(VlCellLinearAxis, DateTimeFormatDropsTheExponentAndGivesBoundsTheUnit)
{
    // The range 0 ... 25000 gives the axis an exponent of 3, so there is one to lose when the
    // format changes.
    axis.SetUpperBound(25000);
    ASSERT_EQ(axis.GetExponent(), 3);
    vl_CNotificationRecorder recorder(&axis, {"avmc", "AXfc"});
    axis.SetFormat(1);
    EXPECT_EQ(axis.GetExponent(), 0);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"avmc", "AXfc"}));
    const uint16_t dateTime = vl_CUnitRegistry::Instance().GetDateTimeUnitID();
    EXPECT_EQ(axis.GetLowerOperand().GetUnit(), dateTime);
    EXPECT_EQ(axis.GetUpperOperand().GetUnit(), dateTime);
    // The bounds change their unit only; the number behind them stays.
    EXPECT_DOUBLE_EQ(axis.GetUpperBound(), 25000);

    axis.SetExponent(6);
    EXPECT_EQ(axis.GetExponent(), 0) << "a date axis has no exponent";
    axis.SetFormat(0);
    EXPECT_EQ(axis.GetUpperOperand().GetUnit(), 0);
}

TEST_F(VlCellLinearAxis, BoundOperandsRefuseWhatIsNotFinite)
{
    axis.SetLowerBound(kNaN);
    axis.SetUpperBound(std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(axis.GetLowerBound(), 0);
    EXPECT_DOUBLE_EQ(axis.GetUpperBound(), 10);
    vl_CDataElement text;
    // The integer 1 is refused although it could pass for true, so the operand goes by the type of
    // the value.
    text.SetInteger(1);
    axis.GetReverseScaleOperand().SetValue(text);
    EXPECT_FALSE(axis.IsReversed()) << "ReverseScale takes booleans only";
    axis.GetReverseScaleOperand().SetBooleanValue(true);
    EXPECT_TRUE(axis.IsReversed());
}

TEST_F(VlCellLinearAxis, SetBoundsSilentlyAnnouncesOnlyChangedOperands)
{
    vl_CNotificationRecorder lower(&axis.GetLowerOperand(), {"NVvc"});
    vl_CNotificationRecorder upper(&axis.GetUpperOperand(), {"NVvc"});
    // The lower bound is 0 already, so its operand stays quiet; the upper one goes from 10 to 20
    // and announces that once.
    axis.SetBoundsSilently(0, 20);
    EXPECT_TRUE(lower.log.empty());
    EXPECT_EQ(upper.log.size(), 1u);
    EXPECT_DOUBLE_EQ(axis.GetNaturalUpperBound(), 20) << "the axis heard the change";
}

TEST_F(VlCellLinearAxis, OperandsJoinAListOnce)
{
    // Names depend on the axis index: 0 gives the prefix "x", 1 gives "y". The axis takes
    // ownership of the helper and asks it again when its index changes, as the last check shows.
    class CNames : public vl_CAxisOperandNameHelper {
    public:
        void NameOperands(int32_t axisIndex, vl_COperand& lower, vl_COperand& upper, vl_COperand& autoRescale,
                          vl_COperand& reverseScale) override
        {
            const std::string prefix = axisIndex == 0 ? "x" : "y";
            lower.SetName(prefix + "Lower");
            upper.SetName(prefix + "Upper");
            autoRescale.SetName(prefix + "AutoRescale");
            reverseScale.SetName(prefix + "ReverseScale");
        }
    };
    axis.SetOperandNameHelper(std::make_unique<CNames>());
    EXPECT_EQ(axis.GetLowerOperand().GetName(), "xLower");
    vl_COperandList list(false);
    axis.AddOperandsTo(list);
    // The second call finds all four operands in the list and adds none.
    axis.AddOperandsTo(list);
    EXPECT_EQ(list.GetCount(), 4);
    axis.SetAxisIndex(1);
    EXPECT_EQ(axis.GetUpperOperand().GetName(), "yUpper");
}

// A new axis at index 0: AXIS, axcd and axcl layers.
const char* const kNewAxisBytes =
    "0000 0003"                    // header: reserved, three layers
    "'AXIS' 0014  'axcd' 0004  'axcl' 0030"
    // AXIS
    "00 00"                        // reserved string, label
    "0000000000000000"             // scale factor 0
    "00000000"                     // axis index 0
    "00 00"                        // locked, linked
    "00000000"                     // exponent
    // axcd
    "00000000"
    // axcl
    "0000000000000000 4024000000000000" // lower 0, upper 10
    "3FF0000000000000"             // tick interval 1
    "00 00"                        // pinned at zero, whole numbers
    "0000000000000000 4024000000000000" // natural bounds 0, 10
    "00000000 00"                  // reserved int32 and string
    "00";                          // ReverseScale

// A locked axis at index 1 titled "x", shown at full size, with exponent 3 over the data
// 100 ... 105, reversed.
const char* const kEditedAxisBytes =
    "0000 0003  'AXIS' 0015  'axcd' 0004  'axcl' 0030"
    "00 01 78"                     // reserved string, label "x"
    "3FF0000000000000"             // scale factor 1
    "00000001"                     // axis index 1
    "01 00"                        // locked, not linked
    "00000003"                     // exponent 3
    "00000000"
    "4058E00000000000 405AA00000000000" // lower 99.5, upper 106.5
    "3FF0000000000000"
    "00 01"                        // whole numbers
    "4058E00000000000 405AA00000000000"
    "00000000 00"
    "01";                          // reversed

TEST_F(VlCellLinearAxis, WritesGoldenBytes)
{
    EXPECT_EQ(qel_WrittenBytes(axis), qel_HexBytes(kNewAxisBytes));

    vl_CCellLinearAxis edited(1);
    edited.SetBounds(100, 105, true, false);
    edited.SetWholeNumbers(true);
    edited.SetLabel("x");
    edited.SetScaleFactor(1.0, false);
    edited.GetAutoRescaleOperand().SetBooleanValue(false);
    edited.GetReverseScaleOperand().SetBooleanValue(true);
    // Automatic exponents are switched off first so that the 3 is kept: it does not follow from
    // bounds of 99.5 ... 106.5, whose ticks are whole units.
    edited.SetAutoExponent(false);
    edited.SetExponent(3);
    EXPECT_EQ(qel_WrittenBytes(edited), qel_HexBytes(kEditedAxisBytes));
    EXPECT_EQ(qel_WrittenBytes(edited, false).size(), qel_HexBytes(kEditedAxisBytes).size());
}

TEST_F(VlCellLinearAxis, ReadsBackEveryWay)
{
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CCellLinearAxis read(-1);
        // With automatic exponents off, the 3 seen afterwards must be the stored one and not a
        // value worked out from the bounds.
        read.SetAutoExponent(false);
        vl_CNotificationRecorder recorder(&read, {"AXlc", "AXch", "AXsc", "avmc"});
        const qel_Bytes bytes = qel_HexBytes(kEditedAxisBytes);
        EXPECT_EQ(qel_ReadObject(read, bytes, variant), static_cast<int32_t>(bytes.size()));
        EXPECT_EQ(read.GetAxisIndex(), 1);
        EXPECT_TRUE(read.IsLocked());
        EXPECT_TRUE(read.IsReversed());
        EXPECT_TRUE(read.IsWholeNumbers());
        EXPECT_EQ(read.GetExponent(), 3);
        EXPECT_DOUBLE_EQ(read.GetScaleFactor(), 1.0);
        EXPECT_DOUBLE_EQ(read.GetLowerBound(), 99.5);
        EXPECT_DOUBLE_EQ(read.GetNaturalUpperBound(), 106.5);
        EXPECT_EQ(read.GetLabelText(), "") << "the stored title is not taken";
        // At least four entries are needed before front() and the last three are looked at. The
        // index change has to come first and the bounds, scale and exponent last; what lies
        // between is left open.
        ASSERT_GE(recorder.log.size(), 4u);
        EXPECT_EQ(recorder.log.front(), "AXlc");
        const std::vector<std::string> tail(recorder.log.end() - 3, recorder.log.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"AXch", "AXsc", "avmc"}));
        // Reading leaves the title empty, so it is set again before the bytes are compared.
        read.SetLabel("x");
        EXPECT_EQ(qel_WrittenBytes(read), bytes);
    }
}

TEST_F(VlCellLinearAxis, ShortLayersKeepTheirDefaults)
{
    // The axcl layer ends after the tick interval; the AXIS layer after the axis index.
    const qel_Bytes bytes = qel_HexBytes(
        "0000 0003  'AXIS' 000E  'axcd' 0000  'axcl' 0018"
        "00 00 3FF0000000000000 00000002"
        "4000000000000000 4014000000000000 3FE0000000000000");
    // The 000E of the AXIS layer covers two strings, the scale factor and the index, so the lock
    // flag is absent. The 0018 of the axcl layer covers three doubles: the bounds 2 and 5 and the
    // interval 0.5.
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CCellLinearAxis read(-1);
        // Set away from the default, so that true after the read proves the field was left alone
        // and not reset.
        read.SetWholeNumbers(true);
        qel_ReadObject(read, bytes, variant);
        EXPECT_EQ(read.GetAxisIndex(), 2);
        EXPECT_FALSE(read.IsLocked());
        EXPECT_DOUBLE_EQ(read.GetLowerBound(), 2);
        EXPECT_DOUBLE_EQ(read.GetUpperBound(), 5);
        EXPECT_DOUBLE_EQ(read.GetTickInterval(), 0.5);
        EXPECT_TRUE(read.IsWholeNumbers()) << "a field the layer lacks keeps its value";
        EXPECT_FALSE(read.IsReversed());
    }
}

TEST_F(VlCellLinearAxis, AnAxisCutShortTakesTheExponentOfWhatWasRead)
{
    // The AXIS layer stores exponent 7; the axcl layer's bounds are 0 ... 25000 (ticks of
    // thousands, exponent 3) and its reserved text claims more bytes than the layer has.
    const qel_Bytes bytes = qel_HexBytes(
        "0000 0003  'AXIS' 0014  'axcd' 0004  'axcl' 0030"
        "00 00 3FF0000000000000 00000000 00 00 00000007"
        "00000000"
        "0000000000000000 40D86A0000000000 40B3880000000000 00 00"
        "0000000000000000 40D86A0000000000 00000000 05 00");
    vl_CCellLinearAxis read(-1);
    // The reserved text claims five bytes where one is left, so the read throws after the bounds
    // were taken. The exponent must then fit those bounds, 3 for ticks of 5000, rather than stay
    // at the stored 7.
    EXPECT_ANY_THROW(qel_ReadObject(read, bytes));
    EXPECT_DOUBLE_EQ(read.GetUpperBound(), 25000);
    EXPECT_EQ(read.GetExponent(), 3) << "the exponent follows the bounds read, as after a whole read";

    // An axis left by a broken read must still save as a whole one: its bytes read back in full
    // and come out the same when written again.
    const qel_Bytes saved = qel_WrittenBytes(read);
    vl_CCellLinearAxis again(-1);
    EXPECT_EQ(qel_ReadObject(again, saved), static_cast<int32_t>(saved.size()));
    EXPECT_EQ(again.GetExponent(), 3);
    EXPECT_EQ(qel_WrittenBytes(again), saved);
}

TEST_F(VlCellLinearAxis, StoredAxisIndexIsBoundsChecked)
{
    // Indices -1, the largest an axis list allows, one past it, and a large negative one.
    struct SRow {
        const char* name;
        const char* index;
        int32_t expected;
    };
    const SRow rows[] = {
        {"not placed", "FFFFFFFF", -1},
        {"largest", "000000FF", 255},
        {"one past the largest", "00000100", -1},
        {"far below", "80000000", -1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts at index 1, so an expected -1 cannot be a leftover from before the read.
        vl_CCellLinearAxis read(1);
        // The row's four index bytes are spliced in after the scale factor. The first piece is a
        // std::string because two character literals cannot be joined with +.
        qel_ReadObject(read, qel_HexBytes(std::string("0000 0001 'AXIS' 0014 00 00 0000000000000000") + row.index +
                                          "00 00 00000000"));
        EXPECT_EQ(read.GetAxisIndex(), row.expected);
    }
}

TEST_F(VlCellLinearAxis, StoredBoundsThatAreNotFiniteAreRefused)
{
    // The axcl layer is 0010 long, just the two shown bounds. Each is refused by its operand, so
    // the defaults 0 and 10 stand and the read goes through without an error.
    const qel_Bytes bytes = qel_HexBytes(
        "0000 0002  'axcd' 0004  'axcl' 0010"
        "00000000"
        "7FF8000000000000 7FF0000000000000"); // NaN, infinity
    vl_CCellLinearAxis read(-1);
    qel_ReadObject(read, bytes);
    EXPECT_DOUBLE_EQ(read.GetLowerBound(), 0);
    EXPECT_DOUBLE_EQ(read.GetUpperBound(), 10);
}

} // namespace
