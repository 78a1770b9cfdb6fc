// The about box's note drawn into an offscreen bitmap: where its ink lies, how it wraps,
// and nothing at all without a text.
#include "qel_UAboutBoxText.h"

#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_CMFSExpression.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CResourceFile.h"
#include "qel_PixelTestSupport.h"
#include "qel_StandardColors.h"
#include "qel_qt_DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The note's stored form of a plain text: the styled math text's encoding.
std::string Encoded(std::string_view plain)
{
    qel_CMFSExpression expression;
    expression.ConstructFromText(plain);
    std::string encoded;
    expression.WriteEncoded(&encoded, nullptr);
    return encoded;
}

bool IsEmptyPixelRect(const qel_SPixelRect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

class QelAboutBoxText : public CDrawingTest {
protected:
    // Draws with the note's resource holding the text (none for a missing resource) on a
    // white 560 x 200 bitmap and answers where the ink went.
    qel_SPixelRect Draw(const std::string* text)
    {
        std::array<qel_STextResourceTable, 1> texts = {{{kAboutBoxTextID, text != nullptr ? std::string_view(*text) : std::string_view()}}};
        const qel_CResourceFile file({}, text != nullptr ? std::span<const qel_STextResourceTable>(texts)
                                                         : std::span<const qel_STextResourceTable>());
        const qel_CResourceFile* previous = qel_CResourceFile::Install(&file);
        qel_COffscreenBitmap bitmap(qel_CRect(0, 0, 560, 200), 32);
        bitmap.GetPort().EraseAll(StdWhiteColor);
        {
            qel_CDeviceBitmapCanvas canvas(bitmap);
            qel_CGraphicsContext context(canvas);
            DrawAboutBoxText(context);
        }
        qel_CResourceFile::Install(previous);
        return InkBounds(bitmap.GetPort());
    }
};

} // namespace

// A missing or empty resource draws nothing and does not fail.
TEST_F(QelAboutBoxText, DrawsNothingWithoutAText)
{
    EXPECT_TRUE(IsEmptyPixelRect(Draw(nullptr)));
    const std::string empty;
    EXPECT_TRUE(IsEmptyPixelRect(Draw(&empty)));
}

// One short line starts at (310, 15) in one line's height; a text wider than 180 units
// breaks into lines that keep that top-left corner and stay within the width.
TEST_F(QelAboutBoxText, DrawsFromItsCornerAndWrapsAt180)
{
    const std::string shortText = Encoded("Thanks");
    const qel_SPixelRect one = Draw(&shortText);
    ASSERT_FALSE(IsEmptyPixelRect(one));
    EXPECT_NEAR(one.left, 311, 2);
    EXPECT_GE(one.top, 15);
    EXPECT_LE(one.top, 19);
    EXPECT_LT(one.bottom, 15 + 16);

    const std::string longText = Encoded(
        "With thanks to the teachers and students who tried every version of this program "
        "and told us what they found.");
    // Text that is not in the encoding reads as nothing.
    const std::string damaged = "<T1x";
    EXPECT_TRUE(IsEmptyPixelRect(Draw(&damaged)));
    const qel_SPixelRect many = Draw(&longText);
    ASSERT_FALSE(IsEmptyPixelRect(many));
    EXPECT_NEAR(many.left, 311, 2);
    EXPECT_GE(many.top, 15);
    EXPECT_LE(many.top, 19);
    EXPECT_LE(many.right, 310 + 180);
    EXPECT_GT(many.bottom - many.top, 3 * (one.bottom - one.top));
}
