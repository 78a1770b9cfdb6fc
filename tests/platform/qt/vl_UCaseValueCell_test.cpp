#include "vl_UCaseValueCell.h"

#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_CResourceFile.h"
#include "qel_CStdFonts.h"
#include "qel_qt_DrawingTestSupport.h"
#include "vl_CCellTextProperties.h"
#include "vl_CDataElement.h"
#include "vl_CUnitRegistry.h"
#include "vl_EngineConstants.h"
#include "vl_ProgramTexts.h"
#include "vl_TestUnitRecords.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace {

uint16_t Metres()
{
    static const uint16_t id = vl_TestSupport::AddStandardUnit("si:length:m", "m", 0, 1);
    return id;
}

vl_CDataElement Number(double x, uint16_t unit = 0)
{
    vl_CDataElement value;
    value.SetReal(x);
    value.SetUnit(unit);
    return value;
}

vl_CDataElement Text(std::string_view text)
{
    vl_CDataElement value;
    value.SetString(text);
    return value;
}

bool IsEmpty(const qel_SPixelRect& r)
{
    return r.left >= r.right;
}

// The value's own ink: dark pixels with no colour in them.
bool IsDarkGrey(const qel_CColor& c)
{
    return c.GetRed8() < 128 && c.GetRed8() == c.GetGreen8() && c.GetGreen8() == c.GetBlue8();
}

// The unit's ink: green well above red and blue.
bool IsGreenish(const qel_CColor& c)
{
    return c.GetGreen8() > c.GetRed8() + 40 && c.GetGreen8() > c.GetBlue8() + 40;
}

class VlCaseValueCell : public CDrawingTest {
protected:
    void SetUp() override { mPreviousResources = qel_CResourceFile::Install(&mResources); }
    void TearDown() override { qel_CResourceFile::Install(mPreviousResources); }

    // Draws the value into a white cell of the size given, at (0, 0).
    void Draw(const vl_CDataElement& value, double width, double height, bool computed = false,
              bool accepted = true, bool numbersRight = true)
    {
        mBitmap = std::make_unique<qel_COffscreenBitmap>(qel_CRect(0, 0, width, height), 32);
        qel_CDeviceBitmapCanvas canvas(*mBitmap);
        qel_CGraphicsContext context(canvas);
        vl_UCaseValueCell::DrawCellValueAndUnits(context, value, vl_CCellTextProperties::GetEmpty(),
                                                 qel_CRect(0, 0, width, height), computed, false, accepted,
                                                 numbersRight);
    }
    const qel_CGraphicsPort& Port() const { return mBitmap->GetPort(); }
    int Count(const std::function<bool(const qel_CColor&)>& test) const
    {
        int n = 0;
        const qel_SPixelRect b = Port().GetBounds();
        for (int v = b.top; v < b.bottom; ++v) {
            for (int h = b.left; h < b.right; ++h) {
                n += test(Port().GetPixel(h, v)) ? 1 : 0;
            }
        }
        return n;
    }
    static double LineHeight() { return qel_CGraphicsContext::MeasureStringOffscreen("Xg", GetDefaultTextFont()).y; }

    // The program's error texts.
    const std::array<qel_SStringListTable, 1> mLists = {
        {{kErrorTextList, vl_TestSupport::ProgramStringList(kErrorTextList)}}};
    const qel_CResourceFile mResources{mLists, {}};
    const qel_CResourceFile* mPreviousResources = nullptr;
    std::unique_ptr<qel_COffscreenBitmap> mBitmap;
};

} // namespace

// A right-aligned number ends with its unit at the right edge, 3 in, the number just left
// of it with one blank between; left-aligned, the unit follows the number.
TEST_F(VlCaseValueCell, UnitFollowsTheNumber)
{
    const double blank = qel_CGraphicsContext::MeasureStringOffscreen(" ", GetDefaultTextFont()).x;
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right ? "right-aligned" : "left-aligned");
        Draw(Number(12.5, Metres()), 150, 20, false, true, right);
        const qel_SPixelRect number = BoundsWhere(Port(), IsDarkGrey);
        const qel_SPixelRect unit = BoundsWhere(Port(), IsGreenish);
        ASSERT_FALSE(IsEmpty(number));
        ASSERT_FALSE(IsEmpty(unit));
        EXPECT_GE(unit.left - number.right, blank - 1);
        if (right) {
            EXPECT_LE(unit.right, 147);
            EXPECT_GE(unit.right, 145);
        } else {
            EXPECT_GE(number.left, 3);
            EXPECT_LE(number.left, 5);
        }
    }
}

// Cut to a narrow cell, a number ends with an ellipsis and its unit is left out.
TEST_F(VlCaseValueCell, NarrowCellCutsTheNumberAndDropsTheUnit)
{
    Draw(Number(123456.789, Metres()), 40, 20);
    EXPECT_EQ(Count(IsGreenish), 0);
    const qel_SPixelRect number = BoundsWhere(Port(), IsDarkGrey);
    ASSERT_FALSE(IsEmpty(number));
    EXPECT_GE(number.left, 3);
    EXPECT_LE(number.right, 37);
}

// The pens by state: a missing or failed number is red even in a computed column, a value
// that is not accepted magenta, and a computed value keeps black text with a green unit.
TEST_F(VlCaseValueCell, ColoursByState)
{
    const auto isRed = [](const qel_CColor& c) { return c.GetRed8() > 200 && c.GetGreen8() < 60 && c.GetBlue8() < 60; };
    const auto isMagenta = [](const qel_CColor& c) { return c.GetRed8() > 200 && c.GetBlue8() > 200 && c.GetGreen8() < 100; };

    Draw(Number(MakeErrorValue(vl_EFormulaError::kMissingValue)), 150, 20, true);
    EXPECT_GT(Count(isRed), 0);
    EXPECT_EQ(Count(IsDarkGrey), 0);

    Draw(Text("Sunday"), 150, 20, true, false);
    EXPECT_GT(Count(isMagenta), 0);
    EXPECT_EQ(Count(isRed), 0);
    EXPECT_EQ(Count(IsDarkGrey), 0);

    Draw(Number(3, Metres()), 150, 20, true);
    EXPECT_GT(Count(IsDarkGrey), 0);
    EXPECT_GT(Count(IsGreenish), 0);
    EXPECT_EQ(Count(isRed) + Count(isMagenta), 0);
}

// In a cell taller than one and a half lines a long text wraps inside the cell, whole; in a
// cell of one line it is cut with an ellipsis to a single line.
TEST_F(VlCaseValueCell, LongTextWrapsInATallCellAndIsCutInAShortOne)
{
    const vl_CDataElement text = Text("a long remark about this case that cannot fit on one line");
    const double line = LineHeight();

    Draw(text, 90, 20);
    const qel_SPixelRect cut = BoundsWhere(Port(), IsDarkGrey);
    ASSERT_FALSE(IsEmpty(cut));
    EXPECT_LE(cut.bottom - cut.top, line);
    EXPECT_LE(cut.right, 87);

    Draw(text, 90, 80);
    const qel_SPixelRect wrapped = BoundsWhere(Port(), IsDarkGrey);
    ASSERT_FALSE(IsEmpty(wrapped));
    EXPECT_GT(wrapped.bottom - wrapped.top, 2 * line);
    EXPECT_GE(wrapped.left, 3);
    EXPECT_LE(wrapped.right, 87);
}

// A number sits at the top of a tall cell and in the middle of an ordinary one.
TEST_F(VlCaseValueCell, NumberSitsAtTheTopOfATallCell)
{
    Draw(Number(42), 60, 80);
    const qel_SPixelRect tall = BoundsWhere(Port(), IsDarkGrey);
    ASSERT_FALSE(IsEmpty(tall));
    EXPECT_LE(tall.top, 1 + LineHeight() / 2);

    Draw(Number(42), 60, 20);
    const qel_SPixelRect ordinary = BoundsWhere(Port(), IsDarkGrey);
    ASSERT_FALSE(IsEmpty(ordinary));
    EXPECT_NEAR((ordinary.top + ordinary.bottom) / 2.0, 10.0, 2.0);
}
