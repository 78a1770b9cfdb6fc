#include "qel_qt_CImagePort.h"

#include "qel_CFontFamilyRegistry.h"
#include "qel_qt_DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class QelQtImagePort : public CDrawingTest {
protected:
    // The text drawn at (4, 20) on a fresh white port, and its measured width.
    static std::pair<QImage, int32_t> Draw(const std::string& text, const char* family, int16_t size, int32_t face)
    {
        qel_qt_CImagePort port(120, 30);
        port.GetState().text.font = GetFontFamilyRegistry().FindFontByName(family);
        port.GetState().text.size = size;
        port.GetState().text.face = face;
        const int32_t width = port.TextWidth(text);
        port.DrawText(text, qel_SPixelPoint{4, 20});
        return {port.GetImage().copy(), width};
    }
};

// Texts drawn again come from the shaped-text cache: the same pixels and widths as the
// first drawing, for each font, size and face, and still after thousands of other texts
// have emptied the cache; texts that differ only in font or face are not mixed up.
TEST_F(QelQtImagePort, TextsDrawnAgainMatchTheirFirstDrawing)
{
    struct SRow {
        const char* name;
        const char* family;
        int16_t size;
        int32_t face;
    };
    const SRow rows[] = {
        {"sans", "Liberation Sans", 12, 0},
        {"sans bold", "Liberation Sans", 12, kPortFaceBold},
        {"serif", "Liberation Serif", 12, 0},
        {"mono large", "Liberation Mono", 18, 0},
        {"dejavu italic", "DejaVu Sans", 11, kPortFaceItalic},
    };
    const std::string text = "Mean 3.25 \xC2\xB1 0.5";
    std::vector<std::pair<QImage, int32_t>> first;
    for (const SRow& row : rows)
        first.push_back(Draw(text, row.family, row.size, row.face));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        const auto again = Draw(text, rows[i].family, rows[i].size, rows[i].face);
        EXPECT_EQ(again.second, first[i].second);
        EXPECT_TRUE(again.first == first[i].first);
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(again.first == first[j].first) << "same pixels as " << rows[j].name;
    }
    // Far more texts than the cache keeps.
    for (int i = 0; i < 10000; ++i)
        Draw("case " + std::to_string(i), "Liberation Sans", 12, 0);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        const auto after = Draw(text, rows[i].family, rows[i].size, rows[i].face);
        EXPECT_EQ(after.second, first[i].second);
        EXPECT_TRUE(after.first == first[i].first);
    }
}

} // namespace
