#include "vl_UNumberBlocks.h"

#include "vl_CDataElement.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace vl_UNumberBlocks {

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// Eight values a step in two wide vectors where the processor has AVX (chosen once, at the
// first call), each vector with its own test so that the loads do not wait on one chain of
// ors.
[[gnu::target("avx")]] bool AnyNaNWide(const double* values, int32_t count)
{
    int32_t k = 0;
    __m256d unordered0 = _mm256_setzero_pd();
    __m256d unordered1 = _mm256_setzero_pd();
    for (; k + 8 <= count; k += 8) {
        const __m256d x0 = _mm256_loadu_pd(values + k);
        const __m256d x1 = _mm256_loadu_pd(values + k + 4);
        unordered0 = _mm256_or_pd(unordered0, _mm256_cmp_pd(x0, x0, _CMP_UNORD_Q));
        unordered1 = _mm256_or_pd(unordered1, _mm256_cmp_pd(x1, x1, _CMP_UNORD_Q));
    }
    bool any = _mm256_movemask_pd(_mm256_or_pd(unordered0, unordered1)) != 0;
    for (; k < count; ++k)
        any |= std::isnan(values[k]);
    return any;
}

// Whether the processor has AVX, asked once.
bool HasWideVectors()
{
    static const bool wide = __builtin_cpu_supports("avx") != 0;
    return wide;
}
#endif

} // namespace

bool AnyNaN(const double* values, int32_t count)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasWideVectors())
        return AnyNaNWide(values, count);
#endif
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

namespace {

// The tail past the vector steps, from k on.
bool SquareRootsOfNonNegativesFrom(const double* values, double* out, int32_t k, int32_t count)
{
    bool any = false;
    for (; k < count; ++k) {
        any |= values[k] < 0;
        out[k] = any ? 0 : std::sqrt(values[k]);
    }
    return !any;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Four roots a step where the processor has AVX (chosen once, at the first call): the
// square root unit takes a wide vector in about the time of a narrow one.
[[gnu::target("avx")]] bool SquareRootsOfNonNegativesWide(const double* values, double* out, int32_t count)
{
    int32_t k = 0;
    const __m256d zero = _mm256_setzero_pd();
    __m256d below = _mm256_setzero_pd();
    for (; k + 4 <= count; k += 4) {
        const __m256d x = _mm256_loadu_pd(values + k);
        below = _mm256_or_pd(below, _mm256_cmp_pd(x, zero, _CMP_LT_OQ));
        _mm256_storeu_pd(out + k, _mm256_sqrt_pd(x));
    }
    if (_mm256_movemask_pd(below) != 0)
        return false;
    return SquareRootsOfNonNegativesFrom(values, out, k, count);
}

#endif

} // namespace

bool SquareRootsOfNonNegatives(const double* values, double* out, int32_t count)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasWideVectors())
        return SquareRootsOfNonNegativesWide(values, out, count);
#endif
    int32_t k = 0;
#if defined(__SSE2__)
    const __m128d zero = _mm_setzero_pd();
    __m128d below = _mm_setzero_pd();
    for (; k + 2 <= count; k += 2) {
        const __m128d x = _mm_loadu_pd(values + k);
        below = _mm_or_pd(below, _mm_cmplt_pd(x, zero));
        _mm_storeu_pd(out + k, _mm_sqrt_pd(x));
    }
    if (_mm_movemask_pd(below) != 0)
        return false;
#endif
    return SquareRootsOfNonNegativesFrom(values, out, k, count);
}

bool CopyAndFindNaN(const double* values, double* out, int32_t count)
{
    int32_t k = 0;
#if defined(__SSE2__)
    // Two vectors a step, each with its own test, so that the loads do not wait on one
    // chain of ors.
    __m128d unordered0 = _mm_setzero_pd();
    __m128d unordered1 = _mm_setzero_pd();
    for (; k + 4 <= count; k += 4) {
        const __m128d x0 = _mm_loadu_pd(values + k);
        const __m128d x1 = _mm_loadu_pd(values + k + 2);
        _mm_storeu_pd(out + k, x0);
        _mm_storeu_pd(out + k + 2, x1);
        unordered0 = _mm_or_pd(unordered0, _mm_cmpunord_pd(x0, x0));
        unordered1 = _mm_or_pd(unordered1, _mm_cmpunord_pd(x1, x1));
    }
    if (_mm_movemask_pd(_mm_or_pd(unordered0, unordered1)) != 0) {
        for (; k < count; ++k)
            out[k] = values[k];
        return true;
    }
#endif
    bool any = false;
    for (; k < count; ++k) {
        out[k] = values[k];
        any |= std::isnan(values[k]);
    }
    return any;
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
