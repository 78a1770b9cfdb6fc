/*
 * Checks the fixed colours and the header shades, each against its written 8-bit components and
 * for being one lasting object. Both tests run through a table of rows: ExpectColour widens a
 * row's components and compares them with the colour, then the addresses from two calls are
 * compared.
 */
#include "vl_UStdColors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct SRgb {
    uint8_t r;
    uint8_t g;
    uint8_t b;
};

// Each 16-bit component is the 8-bit one in both bytes, exactly: the colours are written
// into pictures and compared whole.
void ExpectColour(const qel_CColor& colour, SRgb rgb)
{
    // v * 257 is v * 256 + v, so 153 becomes 39321, or 0x9999. The product is computed as int and
    // does not overflow the 8-bit type.
    EXPECT_EQ(colour.red, rgb.r * 257);
    EXPECT_EQ(colour.green, rgb.g * 257);
    EXPECT_EQ(colour.blue, rgb.b * 257);
}

// Every accessor: its colour, and the same object on every call.
TEST(VlUStdColors, AnswersEachFixedColourAsOneObject)
{
    struct Row {
        const char* name;
        // The accessor returns a reference and the pointer type keeps it so; a returned copy would
        // have no lasting address to compare.
        const qel_CColor& (*get)();
        SRgb rgb;
    };
    const std::vector<Row> rows = {
        {"attribute", vl_UStdColors::GetAttributeColor, {153, 0, 102}},
        {"thing attribute", vl_UStdColors::GetThingAttributeColor, {163, 0, 209}},
        {"named icon", vl_UStdColors::GetNamedIconColor, {204, 102, 51}},
        {"global value", vl_UStdColors::GetGlobalValueColor, {153, 102, 102}},
        {"constant", vl_UStdColors::GetConstantColor, {204, 51, 51}},
        {"units", vl_UStdColors::GetUnitsColor, {0, 128, 0}},
        {"function name", vl_UStdColors::GetFunctionNameColor, {0, 0, 178}},
        {"formula accent", vl_UStdColors::GetFormulaAccentColor, {255, 102, 102}},
        {"formula prompt", vl_UStdColors::GetFormulaPromptColor, {205, 205, 205}},
        {"marked cell", vl_UStdColors::GetMarkedCellColor, {255, 255, 228}},
        {"panel background", vl_UStdColors::GetPanelBackgroundColor, {242, 230, 191}},
        {"red", vl_UStdColors::GetRedColor, {255, 0, 0}},
        {"text black", vl_UStdColors::GetTextBlackColor, {0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectColour(row.get(), row.rgb);
        // Two equal colours at different addresses would pass the check above, so this one is
        // needed to show that a call does not build a new object.
        EXPECT_EQ(&row.get(), &row.get());
    }
}

// All eight shades; the halves round each component down (205 / 2 is 102).
TEST(VlUStdColors, AnswersTheHeaderShadesAndTheirHalves)
{
    struct Row {
        bool green;
        bool dark;
        bool half;
        SRgb rgb;
    };
    const std::vector<Row> rows = {
        {false, false, false, {205, 221, 232}}, {false, true, false, {152, 176, 191}},
        {true, false, false, {221, 232, 205}},  {true, true, false, {198, 211, 178}},
        {false, false, true, {102, 110, 116}},  {false, true, true, {76, 88, 95}},
        {true, false, true, {110, 116, 102}},   {true, true, true, {99, 105, 89}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "green " << row.green << " dark " << row.dark << " half " << row.half);
        const qel_CColor& shade = vl_UStdColors::GetHeaderShadeColor(row.green, row.dark, row.half);
        ExpectColour(shade, row.rgb);
        // A half shade too must be a lasting object, not one worked out anew at each call.
        EXPECT_EQ(&shade, &vl_UStdColors::GetHeaderShadeColor(row.green, row.dark, row.half));
    }
}

} // namespace
