#include "vl_CFunctionTrace.h"

#include <algorithm>
#include <cmath>

namespace {

// One trace: the pieces made so far and the calls left.
class CTracer {
public:
    CTracer(const vl_CFunctionTrace::Function& f, double tolerance, int64_t calls)
        : mF(f), mTolerance(tolerance), mCallsLeft(calls)
    {
    }

    // The pixel edges are always evaluated; the halvings spend the budget.
    double CallAtEdge(double x) { return mF(x); }
    double Call(double x)
    {
        --mCallsLeft;
        return mF(x);
    }
    bool CanCall() const { return mCallsLeft > 0; }

    void Add(double x, double y)
    {
        if (!mOpen) {
            mPieces.emplace_back();
            mOpen = true;
        }
        mPieces.back().push_back({x, y});
    }
    void Cut() { mOpen = false; }

    // From a (drawn already) to b: the points between them and b itself, cutting the
    // curve where it is not finite or jumps.
    void Span(double a, double fa, double b, double fb, int32_t depth)
    {
        const bool finiteA = std::isfinite(fa);
        const bool finiteB = std::isfinite(fb);
        if (!finiteA && !finiteB)
            return;
        if (finiteA && finiteB && std::fabs(fb - fa) <= mTolerance) {
            Add(b, fb);
            return;
        }
        if (depth >= vl_CFunctionTrace::kMaxDepth || !CanCall()) {
            if (finiteA && finiteB) {
                if (IsJump(a, fa, b, fb))
                    Cut();
                Add(b, fb);
            } else if (finiteB) {
                Cut();
                Add(b, fb);
            } else {
                Cut();
            }
            return;
        }
        const double m = 0.5 * (a + b);
        const double fm = Call(m);
        Span(a, fa, m, fm, depth + 1);
        Span(m, fm, b, fb, depth + 1);
    }

    std::vector<vl_CFunctionTrace::Piece> TakePieces() { return std::move(mPieces); }

private:
    // Still far apart at the finest halving: a jump when nearly all of the change lies in
    // one half of the interval (a step, or a pole crossed), a steep but connected stretch
    // when both halves share it (1/x close to its pole: the halves change by 2 to 1).
    bool IsJump(double a, double fa, double b, double fb)
    {
        const double change = std::fabs(fb - fa);
        if (change <= 50.0 * mTolerance || !CanCall())
            return false;
        const double fm = Call(0.5 * (a + b));
        if (!std::isfinite(fm))
            return true;
        return std::max(std::fabs(fm - fa), std::fabs(fb - fm)) > 0.9 * change;
    }

    const vl_CFunctionTrace::Function& mF;
    double mTolerance;
    int64_t mCallsLeft;
    bool mOpen = false;
    std::vector<vl_CFunctionTrace::Piece> mPieces;
};

} // namespace

std::vector<vl_CFunctionTrace::Piece> vl_CFunctionTrace::Trace(const Function& f, double xLow, double xHigh,
                                                               int32_t pixels, double yPerPixel)
{
    if (!std::isfinite(xLow) || !std::isfinite(xHigh) || !(xLow < xHigh) || pixels < 1 ||
        !(yPerPixel > 0) || !std::isfinite(yPerPixel))
        return {};
    // The edges take one call per pixel (and one more); the halvings share the rest.
    CTracer tracer(f, yPerPixel, static_cast<int64_t>(kCallsPerPixel - 1) * pixels);
    const double step = (xHigh - xLow) / pixels;
    double a = xLow;
    double fa = tracer.CallAtEdge(a);
    if (std::isfinite(fa))
        tracer.Add(a, fa);
    for (int32_t pixel = 1; pixel <= pixels; ++pixel) {
        // The last edge exactly: rounding must not leave the end of the axis out.
        const double b = pixel == pixels ? xHigh : xLow + step * pixel;
        const double fb = tracer.CallAtEdge(b);
        tracer.Span(a, fa, b, fb, 0);
        a = b;
        fa = fb;
    }
    return tracer.TakePieces();
}
