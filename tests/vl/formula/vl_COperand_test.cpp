// Operands: validation and notification of values and names, the typed setters, the
// positive-only operand and the 'Oper' layer.
#include "vl_COperand.h"

#include "qel_ObjectTestSupport.h"
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_FormulaTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using vl_FormulaTest::Boolean;
using vl_FormulaTest::Real;
using vl_FormulaTest::Text;

// Writes down the codes an operand notifies.
class CCodes : public qel_MReceiver {
public:
    explicit CCodes(qel_MNotifier* notifier)
    {
        for (const qel_FourCC code : {qel_FourChar("NVvc"), qel_FourChar("NVnc"), qel_FourChar("XXvc")})
            ListenTo(notifier, code);
    }
    void ReceiveNotification(qel_CNotification& notification) override
    {
        codes.push_back(qel_FourCharText(notification.GetCode()));
    }
    std::vector<std::string> codes;
};

TEST(VlOperand, NotifiesOnlyRealChanges)
{
    vl_COperand operand("df", "df", 3.0);
    CCodes log(&operand);
    operand.SetValue(Real(3));
    EXPECT_TRUE(log.codes.empty());
    operand.SetValue(Real(std::numeric_limits<double>::quiet_NaN()));
    operand.SetValue(Real(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(log.codes, (std::vector<std::string>{"NVvc", "NVvc"}));

    log.codes.clear();
    operand.SetName("df");
    EXPECT_TRUE(log.codes.empty());
    operand.SetName("degrees");
    EXPECT_EQ(log.codes, std::vector<std::string>{"NVnc"});
    EXPECT_EQ(operand.GetName(), "degrees");
    EXPECT_EQ(operand.GetInternalNameOrName(), "df");
}

TEST(VlOperand, RefusesValuesItsFlagsForbid)
{
    // Table: which requirement, the value given, whether it is stored.
    struct SRow {
        const char* name;
        bool numberRequired;
        bool booleanRequired;
        vl_CDataElement value;
        bool stored;
    };
    const SRow rows[] = {
        {"text for a number", true, false, Text("abc"), false},
        {"NaN for a number", true, false, Real(std::numeric_limits<double>::quiet_NaN()), false},
        {"infinity for a number", true, false, Real(INFINITY), false},
        {"a number", true, false, Real(2.5), true},
        {"a number for a boolean", false, true, Real(1), false},
        {"a boolean", false, true, Boolean(true), true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_COperand operand("v", "v", 9.0);
        operand.SetNumberRequired(row.numberRequired);
        operand.SetBooleanRequired(row.booleanRequired);
        // The refusal is 'NVvc' even when the operand announces changes with another code.
        operand.SetValueChangedCode(qel_FourChar("XXvc"));
        CCodes log(&operand);
        operand.SetValue(row.value);
        EXPECT_EQ(operand.GetValue().IsEqual(row.value, false), row.stored);
        EXPECT_EQ(log.codes, std::vector<std::string>{row.stored ? "XXvc" : "NVvc"});
    }
}

TEST(VlOperand, TypedSettersKeepOrDropTheUnit)
{
    const uint16_t m = vl_FormulaTest::Units().m;
    vl_COperand operand("v", "v", 1.0);
    operand.SetNumericValueWithUnit(2, m);
    operand.SetNumericValue(5);
    EXPECT_EQ(operand.GetUnit(), m);
    EXPECT_DOUBLE_EQ(operand.GetNumericValue(), 5);
    operand.SetNumericValueWithUnit(std::numeric_limits<double>::quiet_NaN(), m);
    EXPECT_EQ(operand.GetUnit(), 0);
    operand.SetIntegerValue(7);
    EXPECT_TRUE(operand.GetValue().IsInteger());
    EXPECT_EQ(operand.GetIntegerValue(), 7);

    CCodes log(&operand);
    operand.SetStringValueSilently("quiet");
    EXPECT_TRUE(log.codes.empty());
    EXPECT_TRUE(operand.GetValue().IsString());
}

// The integer value truncates; a missing value or one beyond the 32-bit range never
// reaches the conversion (a stored count read as NaN or 1e12 was undefined behaviour).
TEST(VlOperand, IntegerValueTruncatesAndStaysInRange)
{
    const struct {
        double value;
        int32_t integer;
    } rows[] = {{3.7, 3}, {-3.7, -3}, {std::nan(""), 0}, {1e12, INT32_MAX}, {-1e12, INT32_MIN},
                {HUGE_VAL, INT32_MAX}, {-HUGE_VAL, INT32_MIN}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        vl_COperand operand("n", "n", 0.0);
        operand.SetNumericValue(row.value);
        EXPECT_EQ(operand.GetIntegerValue(), row.integer);
    }
}

TEST(VlOperand, PositiveOnlyOperandRefusesOrClears)
{
    // Table: clear on invalid, zero allowed, value given, the value afterwards (NaN: empty).
    struct SRow {
        const char* name;
        bool clearOnInvalid;
        bool zeroAllowed;
        double given;
        bool empty;
        int32_t notifications;
    };
    const SRow rows[] = {
        {"zero, cleared", true, false, 0, true, 1},
        {"zero, ignored", false, false, 0, false, 0},
        {"zero allowed", false, true, 0, false, 1},
        {"negative, cleared", true, true, -1, true, 1},
        {"a half", false, false, 0.5, false, 1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CGTZeroOperand operand("n", "n", row.clearOnInvalid, 0, row.zeroAllowed);
        operand.SetNumericValue(2);
        CCodes log(&operand);
        operand.SetValue(Real(row.given));
        EXPECT_EQ(operand.GetValue().IsEmpty(), row.empty);
        if (!row.empty) {
            EXPECT_DOUBLE_EQ(operand.GetNumericValue(), row.notifications == 0 ? 2 : row.given);
        }
        EXPECT_EQ(static_cast<int32_t>(log.codes.size()), row.notifications);
    }
}

qel_Bytes LayerBytes(const vl_COperand& operand, bool withFlag)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    if (withFlag)
        operand.WriteLayer(stream);
    else
        operand.WriteOperand(stream);
    EXPECT_EQ(static_cast<int32_t>(sink.GetBytes().size()),
              withFlag ? operand.GetLayerSize() : operand.GetOperandStreamSize());
    return qel_Bytes(sink.GetBytes().begin(), sink.GetBytes().end());
}

void ReadLayer(vl_COperand& operand, qel_Bytes bytes)
{
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(sink, true);
    operand.ReadLayer(stream);
}

TEST(VlOperand, ReadingKeepsTheKindOfAnEqualNumber)
{
    // An operand made with the integer 0 that reads a stored 0.0 holds the real: it writes
    // back what it read. Set by hand, an equal number changes nothing.
    vl_COperand real("r", "r", 0.0);
    real.SetValue(Real(0));
    ASSERT_TRUE(real.GetValue().IsReal());
    const qel_Bytes stored = LayerBytes(real, true);

    vl_COperand read("r", "r", int32_t{0});
    ASSERT_TRUE(read.GetValue().IsInteger());
    CCodes log(&read);
    ReadLayer(read, stored);
    EXPECT_TRUE(read.GetValue().IsReal());
    EXPECT_EQ(LayerBytes(read, true), stored);
    EXPECT_TRUE(log.codes.empty());

    // The same number with a stored bit this build does not use: kept as well.
    qel_Bytes flagged = stored;
    flagged[6] |= 0x80; // the high byte of the value's type word, after 'NVnc' and "r"
    vl_COperand equal("r", "r", 0.0);
    ReadLayer(equal, flagged);
    EXPECT_EQ(LayerBytes(equal, true), flagged);

    vl_COperand set("r", "r", int32_t{0});
    set.SetValue(Real(0));
    EXPECT_TRUE(set.GetValue().IsInteger());
}

TEST(VlOperand, LayerKeepsTheOwnersNameAndTheBooleanFlag)
{
    vl_COperand written("p", "pValue", 0.25);
    written.SetBooleanRequired(true);
    written.SetBooleanValue(true);
    const qel_Bytes bytes = LayerBytes(written, true);
    // 'NVnc', the name "pValue" (length byte 6), then the value and the flag byte.
    EXPECT_EQ(qel_HexBytes("4E 56 6E 63 06 70 56 61 6C 75 65"), qel_Bytes(bytes.begin(), bytes.begin() + 11));
    EXPECT_EQ(bytes.back(), 1);

    vl_COperand unnamed;
    ReadLayer(unnamed, bytes);
    EXPECT_EQ(unnamed.GetName(), "pValue");
    EXPECT_TRUE(unnamed.IsBooleanRequired());
    EXPECT_TRUE(unnamed.GetValue().GetBoolean());

    // An operand its owner has named keeps its name; the value still goes through SetValue.
    vl_COperand named("", "mine", 1.0);
    named.SetNumberRequired(true);
    CCodes log(&named);
    ReadLayer(named, bytes);
    EXPECT_EQ(named.GetName(), "mine");
    EXPECT_DOUBLE_EQ(named.GetNumericValue(), 1);
    EXPECT_EQ(log.codes, std::vector<std::string>{"NVvc"});

    // A layer without the last byte reads the flag as false.
    vl_COperand shorter;
    shorter.SetBooleanRequired(true);
    ReadLayer(shorter, LayerBytes(written, false));
    EXPECT_FALSE(shorter.IsBooleanRequired());
    EXPECT_EQ(shorter.GetName(), "pValue");
}

} // namespace
