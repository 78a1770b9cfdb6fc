#include "vl_CFunctionTrace.h"

#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CFunctionEvaluator.h"
#include "vl_CFunctionPlot.h"
#include "vl_CNamespace.h"
#include "vl_GraphTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The axis of a new function plot, -10 to 10 both ways, 800 pixels wide and high.
constexpr double kLow = -10;
constexpr double kHigh = 10;
constexpr int32_t kPixels = 800;
constexpr double kYPerPixel = 20.0 / kPixels;

// Curves over [-10, 10]: how many pieces, where the first starts and the last ends, and
// whether neighbouring points lie within a pixel (apart from the cuts) – the kinds are a
// line, a curve cut by a pole, one that starts inside the axis, one with a removable gap
// and one with no value anywhere.
TEST(VlFunctionTrace, PiecesOfTheCurve)
{
    struct SRow {
        const char* name;
        vl_CFunctionTrace::Function f;
        size_t pieces;
        double firstX; // NaN: not checked
        double lastX;
    };
    const SRow rows[] = {
        {"line", [](double x) { return 0.5 * x; }, 1, kLow, kHigh},
        {"pole at 0", [](double x) { return 1 / x; }, 2, kLow, kHigh},
        {"root from 0", [](double x) { return std::sqrt(x); }, 1, 0, kHigh},
        // x = 0 is a pixel edge (-10 + 400 x 0.025): 0/0 there cuts the curve.
        {"sin(x)/x", [](double x) { return std::sin(x) / x; }, 2, kLow, kHigh},
        {"nowhere", [](double) { return kNaN; }, 0, kNaN, kNaN},
        {"jump at 1", [](double x) { return x < 1 ? 0.0 : 5.0; }, 2, kLow, kHigh},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto pieces = vl_CFunctionTrace::Trace(row.f, kLow, kHigh, kPixels, kYPerPixel);
        ASSERT_EQ(pieces.size(), row.pieces);
        if (pieces.empty())
            continue;
        EXPECT_NEAR(pieces.front().front().x, row.firstX, 20.0 / kPixels / 64);
        EXPECT_EQ(pieces.back().back().x, row.lastX);
        for (const auto& piece : pieces) {
            for (size_t k = 1; k < piece.size(); ++k) {
                EXPECT_LT(piece[k - 1].x, piece[k].x);
                const double apart = std::fabs(piece[k].y - piece[k - 1].y);
                const double width = piece[k].x - piece[k - 1].x;
                // Within a pixel, or steep at the finest halving.
                EXPECT_TRUE(apart <= kYPerPixel || width <= 20.0 / kPixels / 64 * 1.0000001)
                    << piece[k - 1].x << " to " << piece[k].x;
            }
        }
    }
}

TEST(VlFunctionTrace, LineNeedsNoHalvingAndCallsStayWithinTheBound)
{
    int64_t calls = 0;
    const auto line = vl_CFunctionTrace::Trace(
        [&calls](double x) {
            ++calls;
            return x;
        },
        kLow, kHigh, kPixels, kYPerPixel * 2);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line.front().size(), static_cast<size_t>(kPixels + 1)) << "one point per pixel edge";
    EXPECT_EQ(calls, kPixels + 1);

    calls = 0;
    vl_CFunctionTrace::Trace(
        [&calls](double x) {
            ++calls;
            return std::sin(1000 * x) * 10;
        },
        kLow, kHigh, kPixels, kYPerPixel);
    EXPECT_LE(calls, static_cast<int64_t>(vl_CFunctionTrace::kCallsPerPixel) * kPixels + 1);
}

TEST(VlFunctionTrace, RefusesAnEmptyOrEndlessRange)
{
    const auto f = [](double x) { return x; };
    EXPECT_TRUE(vl_CFunctionTrace::Trace(f, 1, 1, kPixels, 1).empty());
    EXPECT_TRUE(vl_CFunctionTrace::Trace(f, 2, 1, kPixels, 1).empty());
    EXPECT_TRUE(vl_CFunctionTrace::Trace(f, 0, std::numeric_limits<double>::infinity(), kPixels, 1).empty());
    EXPECT_TRUE(vl_CFunctionTrace::Trace(f, 0, 1, 0, 1).empty());
    EXPECT_TRUE(vl_CFunctionTrace::Trace(f, 0, 1, kPixels, 0).empty());
}

// The function plot's own formula traced through its evaluator.
class VlFunctionTracePlot : public vl_CPlotTest {};

TEST_F(VlFunctionTracePlot, TracesAPlottedFunction)
{
    vl_CFunctionPlot plot(nullptr, nullptr, nullptr);
    plot.AttachAnalysisEngine();
    const int16_t index = vl_AddPlottedFunction(plot, "1/x");
    vl_CFunctionEvaluator evaluator(plot.GetCompiledFormulaAt(index), 0, 0);
    const int32_t mode = evaluator.CheckAt(1);
    const auto pieces = vl_CFunctionTrace::Trace([&](double x) { return evaluator.Evaluate(x, mode); }, kLow,
                                                 kHigh, kPixels, kYPerPixel);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_LT(pieces.front().back().x, 0);
    EXPECT_GT(pieces.back().front().x, 0);
    EXPECT_DOUBLE_EQ(pieces.back().back().y, 0.1);
}

} // namespace
