// vl_CFunctionTrace: the points through which a plotted function's curve is drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Traces y = f(x) across an axis of a given number of pixels, adaptively: f is sampled at
// every pixel edge and, where two neighbours lie more than one vertical pixel apart, at
// halves of the interval until they do (or the interval is 1/64 pixel wide). The curve is
// cut where f is not a finite number (the last finite point found by halving ends the
// piece, the first one starts the next) and where it jumps (1/x at 0: neighbours still
// far apart at the finest halving, moving away from each other). Pure: f is only called.
//
// The number of calls of f is bounded by 16 per pixel, so a trace across 800 pixels
// costs at most 12,800 evaluations.
class vl_CFunctionTrace {
public:
    struct SPoint {
        double x;
        double y;
    };
    using Piece = std::vector<SPoint>;
    using Function = std::function<double(double)>;

    // Pieces of the curve from xLow to xHigh (xLow < xHigh), `pixels` columns wide (at
    // least 1), with yPerPixel data units per vertical pixel (positive). No pieces for
    // bounds that are not finite or an empty range.
    static std::vector<Piece> Trace(const Function& f, double xLow, double xHigh, int32_t pixels, double yPerPixel);

    static constexpr int32_t kMaxDepth = 6;
    static constexpr int32_t kCallsPerPixel = 16;
};
