/*
 * Checks vl_CGraphSpec from several sides: operands and their defaults, the byte format, the
 * notices sent while reading, and the cache of point symbols. A spec keeps following the
 * preferences it was built with, so the point diameter is the multiplier times the text size over
 * 11 at the moment of asking. The format tests share one golden byte string and patch single bytes
 * by position, so a change to the layout moves those positions too. The cache tests compare
 * symbols with ones that vl_CPlotSpec makes afresh at a known diameter.
 */
#include "vl_CGraphSpec.h"

#include "qel_ExpectThrow.h"
#include "qel_Exceptions.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CAppPreferences.h"
#include "vl_CDataElement.h"
#include "qel_CShape.h"
#include "vl_COperand.h"
#include "vl_CPlotSpec.h"
#include "vl_NotificationRecorder.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UGraphClasses.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Googletest builds the fixture anew for each test, so every test has its own preferences object.
// Members are built in declaration order, which puts the string list scope in place before the
// preferences and before any spec.
class VlGraphSpec : public ::testing::Test {
protected:
    void SetUp() override { vl_RegisterGraphClasses(); }

    vl_CStringListsScope strings{vl_CGraphSpec::kOperandNameList};
    vl_CAppPreferences preferences;
};

TEST_F(VlGraphSpec, NewSettingsHaveTheDefaults)
{
    vl_CGraphSpec spec(preferences);
    EXPECT_DOUBLE_EQ(spec.GetPointSizeOperand().GetNumericValue(), 5.0);
    EXPECT_FALSE(spec.ShowXGridlines());
    EXPECT_FALSE(spec.ShowYGridlines());
    EXPECT_DOUBLE_EQ(spec.GetPointDiameter(), 5.0);
    EXPECT_EQ(spec.GetPointSizeOperand().GetName(), "pointSizeMultiplier");
    EXPECT_EQ(spec.GetPointSizeOperand().GetInternalName(), "pointSize");
    EXPECT_EQ(spec.GetShowXGridlinesOperand().GetName(), "showXGridlines");
    EXPECT_EQ(spec.GetShowYGridlinesOperand().GetName(), "showYGridlines");
    EXPECT_EQ(spec.GetPointSizeOperand().GetSortPriority(), 2);
    EXPECT_EQ(spec.GetShowXGridlinesOperand().GetSortPriority(), 4);

    // A larger text size draws larger points from the start.
    preferences.SetTextSize(22);
    vl_CGraphSpec large(preferences);
    // The multiplier is still 5, and 5 * 22 / 11 = 10.
    EXPECT_DOUBLE_EQ(large.GetPointDiameter(), 10.0);
}

// One spec is followed through three changes: multiplier 3 at text size 11 gives 3, then 3 * 33 /
// 11 = 9, then the reset multiplier gives 5 * 33 / 11 = 15. The reset touches the multiplier alone
// and leaves the text size at 33.
TEST_F(VlGraphSpec, DiameterFollowsTheMultiplierAndThePreferences)
{
    vl_CGraphSpec spec(preferences);
    spec.GetPointSizeOperand().SetNumericValue(3.0);
    EXPECT_DOUBLE_EQ(spec.GetPointDiameter(), 3.0);
    preferences.SetTextSize(33);
    EXPECT_DOUBLE_EQ(spec.GetPointDiameter(), 9.0);
    spec.ResetPointSize();
    EXPECT_DOUBLE_EQ(spec.GetPointDiameter(), 15.0);
}

TEST_F(VlGraphSpec, MultiplierTakesOnlyNumbersAboveZero)
{
    // Zero, negative, NaN, text and boolean are refused; a tiny positive number is taken.
    struct SRow {
        const char* name;
        vl_CDataElement value;
        double expected;
    };
    vl_CDataElement zero, negative, nan, text, boolean, tiny;
    zero.SetReal(0);
    negative.SetReal(-2);
    nan.SetReal(std::numeric_limits<double>::quiet_NaN());
    text.SetString("big");
    boolean.SetBoolean(true);
    tiny.SetReal(1e-9);
    const SRow rows[] = {
        {"zero", zero, 5.0},     {"negative", negative, 5.0}, {"NaN", nan, 5.0},
        {"text", text, 5.0},     {"boolean", boolean, 5.0},   {"tiny", tiny, 1e-9},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs a new spec: a refused value is recognised by the default 5.0 still
        // standing, which a value accepted in an earlier row would hide.
        vl_CGraphSpec spec(preferences);
        spec.GetPointSizeOperand().SetValue(row.value);
        EXPECT_DOUBLE_EQ(spec.GetPointSizeOperand().GetNumericValue(), row.expected);
    }
}

TEST_F(VlGraphSpec, GridlineOperandsTakeOnlyBooleans)
{
    vl_CGraphSpec spec(preferences);
    vl_CDataElement one;
    // An integer 1 is not converted to true; the operand refuses it and keeps false.
    one.SetInteger(1);
    spec.GetShowXGridlinesOperand().SetValue(one);
    EXPECT_FALSE(spec.ShowXGridlines());
    spec.GetShowYGridlinesOperand().SetBooleanValue(true);
    EXPECT_TRUE(spec.ShowYGridlines());
}

// New settings: the multiplier 5 named "pointSizeMultiplier", then no gridlines.
const char* const kNewSpecBytes =
    "0000 0001 'GrSp' 002F"
    "0000 0001 'Oper' 0023"                 // the multiplier, a nested operand
    "'NVnc'"                                // its name-changed code
    "13 'pointSizeMultiplier'"              // its name
    "0003 4014000000000000"                 // the value cell: real 5.0
    "00"                                    // boolean not required
    "00 00";                                // x and y gridlines

// Both lengths count what follows their own ten-byte header. The operand's 0x23 is 35: 4 for the
// code, 20 for the counted name, 10 for the value cell and 1 for the flag. The outer 0x2F is 47:
// the operand's 10 + 35, and the two gridline bytes.
TEST_F(VlGraphSpec, WritesGoldenBytes)
{
    vl_CGraphSpec spec(preferences);
    EXPECT_EQ(qel_WrittenBytes(spec), qel_HexBytes(kNewSpecBytes));
    spec.GetShowXGridlinesOperand().SetBooleanValue(true);
    spec.GetPointSizeOperand().SetNumericValue(2.5);
    qel_Bytes edited = qel_HexBytes(kNewSpecBytes);
    // From the end come y, x and the flag, then the eight bytes of the real at size - 11 to size -
    // 4. So size - 10 is the second byte of the real, and 5.0 and 2.5 differ in that byte alone
    // (14 against 04).
    edited[edited.size() - 10] = 0x04; // 2.5 is 4004000000000000
    edited[edited.size() - 2] = 0x01;
    EXPECT_EQ(qel_WrittenBytes(spec), edited);
    // The other byte order rearranges bytes within numbers but adds and drops none.
    EXPECT_EQ(qel_WrittenBytes(spec, false).size(), edited.size());
}

TEST_F(VlGraphSpec, ReadsBackWhatItWrote)
{
    vl_CGraphSpec written(preferences);
    // 7.0 and y on differ from the defaults, so a reader that left the new spec untouched would
    // fail below.
    written.GetPointSizeOperand().SetNumericValue(7.0);
    written.GetShowYGridlinesOperand().SetBooleanValue(true);
    for (const bool swap : {true, false}) {
        const qel_Bytes bytes = qel_WrittenBytes(written, swap);
        for (EReadVariant variant : kAllReadVariants) {
            SCOPED_TRACE(std::string(qel_ReadVariantName(variant)) + (swap ? ", big-endian" : ", little-endian"));
            vl_CGraphSpec read(preferences);
            // The returned count must equal the whole stream, so a variant that stops early or
            // runs on is caught even when the values come out right.
            EXPECT_EQ(qel_ReadObject(read, bytes, variant, swap), static_cast<int32_t>(bytes.size()));
            EXPECT_DOUBLE_EQ(read.GetPointDiameter(), 7.0);
            EXPECT_FALSE(read.ShowXGridlines());
            EXPECT_TRUE(read.ShowYGridlines());
            EXPECT_EQ(read.GetPointSizeOperand().GetName(), "pointSizeMultiplier");
        }
    }
}

TEST_F(VlGraphSpec, ReadingAnnouncesOnlyGridlinesThatChange)
{
    // The stored bytes say x on, y off.
    qel_Bytes bytes = qel_HexBytes(kNewSpecBytes);
    // The x gridline is the last byte but one.
    bytes[bytes.size() - 2] = 0x01;
    struct SRow {
        const char* name;
        bool xBefore;
        bool yBefore;
        std::vector<std::string> xLog;
        std::vector<std::string> yLog;
    };
    // A notice is due only where the stored value differs from the one held. With both on before,
    // x stays on silently and y goes off with one notice.
    const SRow rows[] = {
        {"both off before", false, false, {"NVvc"}, {}},
        {"x on before", true, false, {}, {}},
        {"both on before", true, true, {}, {"NVvc"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CGraphSpec spec(preferences);
        spec.GetShowXGridlinesOperand().SetBooleanValue(row.xBefore);
        spec.GetShowYGridlinesOperand().SetBooleanValue(row.yBefore);
        // The recorders are attached after the starting values are set, so those changes stay out
        // of the logs.
        vl_CNotificationRecorder x(&spec.GetShowXGridlinesOperand(), {"NVvc"});
        vl_CNotificationRecorder y(&spec.GetShowYGridlinesOperand(), {"NVvc"});
        qel_ReadObject(spec, bytes);
        EXPECT_TRUE(spec.ShowXGridlines());
        EXPECT_FALSE(spec.ShowYGridlines());
        EXPECT_EQ(x.log, row.xLog);
        EXPECT_EQ(y.log, row.yLog);
    }
}

TEST_F(VlGraphSpec, ShortLayerKeepsWhatItDoesNotReach)
{
    // The layer ends after the x gridline byte.
    qel_Bytes bytes = qel_HexBytes(kNewSpecBytes);
    bytes.pop_back();
    // The length drops from 0x2F to 0x2E along with the removed byte, so the layer is complete but
    // shorter. Without this step the stream would count as cut off and reading would throw.
    bytes[9] = 0x2E; // the layer length
    bytes[bytes.size() - 1] = 0x01;
    vl_CGraphSpec spec(preferences);
    // On is not the default for y, so finding it on afterwards shows that reading left it alone
    // rather than reset it.
    spec.GetShowYGridlinesOperand().SetBooleanValue(true);
    qel_ReadObject(spec, bytes);
    EXPECT_TRUE(spec.ShowXGridlines());
    EXPECT_TRUE(spec.ShowYGridlines());
}

// The declared lengths stay as they were while the bytes run out, unlike in the shorter layer
// above. Even the longest cut, 56 of 57 bytes, which lacks only the y gridline, must throw.
TEST_F(VlGraphSpec, StreamCutAtAnyLengthThrowsTheFormatError)
{
    const qel_Bytes bytes = qel_HexBytes(kNewSpecBytes);
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        const qel_Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        vl_CGraphSpec spec(preferences);
        // With no bytes or one, the underflow error comes through as it is, with an empty message.
        // From two bytes on, the failure is reported as a format error.
        if (length < 2)
            QEL_EXPECT_THROW_MSG(qel_ReadObject(spec, cut), qel_XUnderflowError, "");
        else
            QEL_EXPECT_THROW_MSG_CONTAINS(qel_ReadObject(spec, cut), qel_XFormatError, "qel_MStreamable: ");
    }
}

} // namespace

namespace {

// The cast is to a reference, so a shape without a diameter throws std::bad_cast and fails the
// test instead of yielding a made-up number.
double Diameter(const qel_CShape& shape) { return dynamic_cast<const qel_MShapeWithDiameter&>(shape).GetDiameter(); }

TEST_F(VlGraphSpec, SymbolsAreCachedAtTheDiameter)
{
    vl_CGraphSpec spec(preferences);
    qel_CShape& plain = spec.GetPointSymbol(1, false);
    EXPECT_EQ(&spec.GetPointSymbol(1, false), &plain) << "the second request gets the same symbol";
    EXPECT_NE(&spec.GetPointSymbol(1, true), &plain) << "the selected form is cached apart";
    EXPECT_DOUBLE_EQ(Diameter(plain), 5.0);

    // Index 30 grows the cache to 31 entries and draws symbol 9.
    qel_CShape& far = spec.GetPointSymbol(30, false);
    // The plain and selected caches grow separately, each to the highest index asked for plus one.
    // The selected one was asked for index 1 only and stays at 2.
    EXPECT_EQ(spec.GetSymbolCacheSize(false), 31);
    EXPECT_EQ(spec.GetSymbolCacheSize(true), 2);
    const std::unique_ptr<qel_CShape> nine = vl_CPlotSpec::GetShared().MakePointSymbol(9, 5.0, false);
    // Applied to a reference to a polymorphic object, typeid gives the type of the object itself,
    // so this compares the actual shape classes.
    EXPECT_EQ(typeid(far), typeid(*nine));
    const qel_CRect a = far.GetBounds();
    const qel_CRect b = nine->GetBounds();
    EXPECT_EQ(std::vector<double>({a.left, a.top, a.right, a.bottom}), std::vector<double>({b.left, b.top, b.right, b.bottom}));
}

TEST_F(VlGraphSpec, NewDiameterMakesNewSymbols)
{
    // The multiplier and the text size both change the diameter; the cache keeps its length.
    struct SRow {
        const char* name;
        std::function<void(vl_CGraphSpec&)> change;
        double diameter;
    };
    const SRow rows[] = {
        {"multiplier", [](vl_CGraphSpec& spec) { spec.GetPointSizeOperand().SetNumericValue(8.0); }, 8.0},
        {"text size", [this](vl_CGraphSpec&) { preferences.SetTextSize(22); }, 10.0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share the fixture's preferences, so the text size goes back to 11 before each
        // spec is made.
        preferences.SetTextSize(11);
        vl_CGraphSpec spec(preferences);
        spec.GetPointSymbol(3, false);
        row.change(spec);
        // Index 3 made four entries, and the change of diameter must not shorten the cache.
        EXPECT_EQ(spec.GetSymbolCacheSize(false), 4);
        // The expected diameter is read from a fresh symbol, so the test need not assume that
        // symbol 3 reports exactly the diameter it was asked for.
        const std::unique_ptr<qel_CShape> fresh = vl_CPlotSpec::GetShared().MakePointSymbol(3, row.diameter, false);
        EXPECT_DOUBLE_EQ(Diameter(spec.GetPointSymbol(3, false)), Diameter(*fresh));
        // This rules out a stale symbol: the one from before the change was made at 5.0.
        EXPECT_NE(Diameter(spec.GetPointSymbol(3, false)), Diameter(*vl_CPlotSpec::GetShared().MakePointSymbol(3, 5.0, false)));
    }
}

TEST_F(VlGraphSpec, RestoreDiametersUndoesResizing)
{
    vl_CGraphSpec spec(preferences);
    // Saving comes before any symbol has been requested, so the restore must also cover symbols
    // that enter the cache later.
    spec.SaveDiameters();
    std::map<std::pair<int32_t, bool>, double> saved;
    for (const bool selected : {false, true}) {
        for (const int32_t index : {0, 7, 20})
            saved[{index, selected}] = Diameter(spec.GetPointSymbol(index, selected));
    }
    EXPECT_EQ(spec.GetSymbolCacheSize(false), 21);
    EXPECT_EQ(spec.GetSymbolCacheSize(true), 21);
    // Resizing works on the cached shapes themselves through the returned references, which is why
    // the next request would show 12.0 without the restore.
    for (const bool selected : {false, true}) {
        for (const int32_t index : {0, 7, 20})
            dynamic_cast<qel_MShapeWithDiameter&>(spec.GetPointSymbol(index, selected)).SetDiameter(12.0);
    }
    spec.RestoreDiameters();
    for (const bool selected : {false, true}) {
        for (const int32_t index : {0, 7, 20}) {
            SCOPED_TRACE(std::to_string(index) + (selected ? " selected" : " plain"));
            EXPECT_DOUBLE_EQ(Diameter(spec.GetPointSymbol(index, selected)), (saved[{index, selected}]));
        }
    }
}

} // namespace
