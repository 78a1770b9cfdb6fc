#include "vl_UNumberBlocks.h"

#include "vl_CDataElement.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vl_UNumberBlocks {

bool AnyNaN(const double* values, int32_t count)
{
    int32_t k = 0;
#if defined(__SSE2__)
    __m128d unordered = _mm_setzero_pd();
    for (; k + 2 <= count; k += 2) {
        const __m128d x = _mm_loadu_pd(values + k);
        unordered = _mm_or_pd(unordered, _mm_cmpunord_pd(x, x));
    }
    if (_mm_movemask_pd(unordered) != 0)
        return true;
#endif
    bool any = false;
    for (; k < count; ++k)
        any |= std::isnan(values[k]);
    return any;
}

bool AnyNegative(const double* values, int32_t count)
{
    int32_t k = 0;
#if defined(__SSE2__)
    const __m128d zero = _mm_setzero_pd();
    __m128d below = _mm_setzero_pd();
    for (; k + 2 <= count; k += 2)
        below = _mm_or_pd(below, _mm_cmplt_pd(_mm_loadu_pd(values + k), zero));
    if (_mm_movemask_pd(below) != 0)
        return true;
#endif
    bool any = false;
    for (; k < count; ++k)
        any |= values[k] < 0;
    return any;
}

void SquareRoots(const double* values, double* out, int32_t count)
{
    int32_t k = 0;
#if defined(__SSE2__)
    // sqrtpd rounds as sqrtsd does: the IEEE square root, which std::sqrt is.
    for (; k + 2 <= count; k += 2)
        _mm_storeu_pd(out + k, _mm_sqrt_pd(_mm_loadu_pd(values + k)));
#endif
    for (; k < count; ++k)
        out[k] = std::sqrt(values[k]);
}

bool ReadPlainCells(const vl_CDataElement* cells, int32_t count, double* numbers)
{
    // One test per cell and no early exit, so that the loop stays a straight pass.
    bool plain = true;
    for (int32_t k = 0; k < count; ++k) {
        const vl_CDataElement& cell = cells[k];
        const bool real = cell.GetTypeWord() == vl_CDataElement::kReal && cell.GetUnitField() == 0;
        const double x = real ? cell.GetReal() : 0;
        numbers[k] = x;
        plain &= real && x == x;
    }
    return plain;
}

} // namespace vl_UNumberBlocks
