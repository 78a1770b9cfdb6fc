#include "vl_CRandomGenerator.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr double kTwoToMinus31 = 1.0 / 2147483648.0;
constexpr double kTwoToMinus63 = kTwoToMinus31 / 4294967296.0;
constexpr double kTwoToMinus7 = 1.0 / 128.0;
constexpr int32_t kTableWords = 37;
constexpr int32_t kOutputBytes = kTableWords * 4;
// The largest double below 1.
constexpr double kBelowOne = 1.0 - 1.0 / 9007199254740992.0;
// The largest float below 1.
constexpr float kSingleBelowOne = 1.0f - 1.0f / 16777216.0f;

// 69069^(i + 1) modulo 2^32: the congruential state i + 1 steps on is the state times
// power i.
constexpr std::array<uint32_t, kTableWords> kCongruentialPowers = [] {
    std::array<uint32_t, kTableWords> powers{};
    uint32_t p = 1;
    for (uint32_t& power : powers) {
        p *= 69069u;
        power = p;
    }
    return powers;
}();

#if defined(__x86_64__) && defined(__GNUC__)
bool HasWideVectors()
{
    static const bool wide = __builtin_cpu_supports("avx2") != 0;
    return wide;
}

// The congruential words of a table eight at a time: out[i] = (c · power i) ^ table[i]
// for the first 32 words; answers how many it made.
[[gnu::target("avx2")]] int32_t MixCongruentialWide(uint32_t c, const uint32_t* table, uint32_t* out)
{
    const __m256i state = _mm256_set1_epi32(static_cast<int32_t>(c));
    int32_t i = 0;
    for (; i + 8 <= kTableWords; i += 8) {
        const __m256i powers = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kCongruentialPowers.data() + i));
        const __m256i words = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_xor_si256(_mm256_mullo_epi32(state, powers), words));
    }
    return i;
}

// IndicesFromWords four draws at a time, each step the scalar one (see there); answers how
// many it made, a multiple of four.
[[gnu::target("avx2")]] int32_t IndicesFromWordsWide(const uint32_t* words, int32_t count, int32_t n,
                                                     int32_t* indices)
{
    const __m256d highScale = _mm256_set1_pd(kTwoToMinus31);
    const __m256d lowScale = _mm256_set1_pd(kTwoToMinus63);
    const __m256d belowOne = _mm256_set1_pd(kBelowOne);
    const __m256d twoTo31 = _mm256_set1_pd(2147483648.0);
    const __m256d bound = _mm256_set1_pd(static_cast<double>(n));
    const __m128i highMask = _mm_set1_epi32(0x7FFFFFFF);
    const __m128i signBit = _mm_set1_epi32(static_cast<int32_t>(0x80000000u));
    const __m128i last = _mm_set1_epi32(n - 1);
    // The high words of the four draws to the low half, their low words to the high half.
    const __m256i split = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    int32_t k = 0;
    for (; k + 4 <= count; k += 4) {
        const __m256i pairs =
            _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + 2 * k)), split);
        const __m256d high = _mm256_cvtepi32_pd(_mm_and_si128(_mm256_castsi256_si128(pairs), highMask));
        const __m256d low = _mm256_add_pd(
            _mm256_cvtepi32_pd(_mm_xor_si128(_mm256_extracti128_si256(pairs, 1), signBit)), twoTo31);
        const __m256d u =
            _mm256_min_pd(_mm256_add_pd(_mm256_mul_pd(high, highScale), _mm256_mul_pd(low, lowScale)), belowOne);
        const __m128i i = _mm256_cvttpd_epi32(_mm256_mul_pd(u, bound));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(indices + k), _mm_min_epi32(i, last));
    }
    return k;
}
#endif

} // namespace

vl_CRandomGenerator& vl_CRandomGenerator::Get()
{
    static vl_CRandomGenerator generator;
    return generator;
}

vl_CRandomGenerator::vl_CRandomGenerator()
{
    Seed(0, 0);
}

void vl_CRandomGenerator::Seed(uint32_t a, uint32_t b)
{
    uint32_t c = a;
    uint32_t s = b;
    if (a == 0 || b == 0) {
        // The processor time at start-up is nearly the same in every run and may be 0, and
        // both states at 0 would make every word 0: take the wall clock's nanoseconds, and
        // keep each state non-zero.
        const uint64_t t = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
        c = static_cast<uint32_t>(t) ^ static_cast<uint32_t>(t >> 32);
        s = (c % 65536u) * (c / 65536u);
        if (c == 0)
            c = 0x2545F491u;
        if (s == 0)
            s = 0x9E3779B9u;
    }
    for (uint32_t& word : mTable) {
        uint32_t w = 0;
        for (int32_t bit = 0; bit < 32; ++bit) {
            c *= 69069u;
            s ^= s >> 15;
            s ^= s << 17;
            w = (w >> 1) | ((s ^ c) & 0x80000000u);
        }
        word = w;
    }
    mCongruential = c;
    mShiftRegister = s;
    mCarry = 0;
    mUnread = 0;
    mReadPosition = 0;
    mCachedDeviate = 0;
    mHasCachedDeviate = false;
}

void vl_CRandomGenerator::StepTable(std::array<uint32_t, 37>& table, uint32_t& carry)
{
    // Subtract with borrow, lags 24 and 37: word j becomes word j + 13 (j < 24) or the new
    // word j − 24 (j >= 24), less word j and the carry, where the carry out is whether the
    // word subtracted, plus the carry in, exceeds the other. That is the borrow of one long
    // subtraction, except for a subtracted word of all ones with a carry in: its sum wraps
    // to 0 and the carry out is 0, where the borrow is 1. The subtracted words are the 37
    // words of the table before the step; without such a word the step is that long
    // subtraction, done here 64 bits at a time on the processor's borrow chain, a third of
    // the serial steps of word by word.
    uint32_t* const t = table.data();
#if defined(__x86_64__)
    __m128i hits = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi32(-1);
    for (int32_t j = 0; j < 36; j += 4)
        hits = _mm_or_si128(hits, _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + j)), ones));
    if (_mm_movemask_epi8(hits) == 0 && t[36] != 0xFFFFFFFFu) {
        unsigned char borrow = carry != 0 ? 1 : 0;
        unsigned long long a;
        unsigned long long b;
        unsigned long long r;
        // Words 0-23 from words 13-36, which this loop never writes.
        for (int32_t j = 0; j < 24; j += 2) {
            std::memcpy(&a, t + j + 13, sizeof a);
            std::memcpy(&b, t + j, sizeof b);
            borrow = _subborrow_u64(borrow, a, b, &r);
            std::memcpy(t + j, &r, sizeof r);
        }
        // Words 24-35 from the new words 0-11, then word 36 from the new word 12.
        for (int32_t j = 24; j < 36; j += 2) {
            std::memcpy(&a, t + j - 24, sizeof a);
            std::memcpy(&b, t + j, sizeof b);
            borrow = _subborrow_u64(borrow, a, b, &r);
            std::memcpy(t + j, &r, sizeof r);
        }
        unsigned int last;
        borrow = _subborrow_u32(borrow, t[12], t[36], &last);
        t[36] = last;
        carry = borrow;
        return;
    }
#endif
    // Word by word, as the generator is defined; the carry in a local, since a store to
    // the table could otherwise alias it.
    uint32_t c = carry;
    for (int32_t j = 0; j < 24; ++j) {
        const uint32_t d = t[j] + c;
        c = t[j + 13] < d ? 1 : 0;
        t[j] = t[j + 13] - d;
    }
    for (int32_t j = 24; j < 37; ++j) {
        const uint32_t d = t[j] + c;
        c = t[j - 24] < d ? 1 : 0;
        t[j] = t[j - 24] - d;
    }
    carry = c;
}

void vl_CRandomGenerator::RefillInto(uint32_t* out)
{
    StepTable(mTable, mCarry);
    // Word i takes the congruential state after i + 1 steps: the state before times the
    // multiplier's (i + 1)th power, products modulo 2^32 giving the states of the steps
    // one by one. The 37 products are independent of each other, in place of a chain.
    const uint32_t c = mCongruential;
    int32_t i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasWideVectors())
        i = MixCongruentialWide(c, mTable.data(), out);
#endif
    for (; i < kTableWords; ++i)
        out[i] = (c * kCongruentialPowers[static_cast<size_t>(i)]) ^ mTable[static_cast<size_t>(i)];
    mCongruential = c * kCongruentialPowers[kTableWords - 1];
}

void vl_CRandomGenerator::Refill()
{
    RefillInto(mOutput.data());
    mReadPosition = 0;
    mUnread = kOutputBytes;
}

void vl_CRandomGenerator::NextWords(int32_t count, uint32_t* words)
{
    // The whole words left in the output, read where NextWord reads them (off a word
    // boundary after bytes); the bytes after them are dropped, as NextWord drops them.
    int32_t k = std::min(count, mUnread / 4);
    if (k > 0) {
        std::memcpy(words, reinterpret_cast<const unsigned char*>(mOutput.data()) + mReadPosition,
                    static_cast<size_t>(k) * sizeof(uint32_t));
        mReadPosition += 4 * k;
        mUnread -= 4 * k;
    }
    // Whole tables straight into the words; the output then counts as read.
    for (; count - k >= kTableWords; k += kTableWords) {
        RefillInto(words + k);
        mReadPosition = kOutputBytes;
        mUnread = 0;
    }
    if (k < count) {
        Refill();
        const int32_t rest = count - k;
        std::memcpy(words + k, mOutput.data(), static_cast<size_t>(rest) * sizeof(uint32_t));
        mReadPosition = rest * 4;
        mUnread = kOutputBytes - rest * 4;
    }
}

uint32_t vl_CRandomGenerator::NextWord()
{
    // Fewer than 4 bytes left: they are dropped and the table refilled.
    if (mUnread < 4)
        Refill();
    uint32_t word;
    std::memcpy(&word, reinterpret_cast<const unsigned char*>(mOutput.data()) + mReadPosition, sizeof word);
    mReadPosition += 4;
    mUnread -= 4;
    return word;
}

uint8_t vl_CRandomGenerator::NextByte()
{
    if (mUnread < 1)
        Refill();
    const uint8_t byte = reinterpret_cast<const unsigned char*>(mOutput.data())[mReadPosition];
    mReadPosition += 1;
    mUnread -= 1;
    return byte;
}

double vl_CRandomGenerator::UniformFromWords(uint32_t high, uint32_t low)
{
    // The largest words make the sum round up to 1; the interval stays half-open.
    const double u = (high & 0x7FFFFFFFu) * kTwoToMinus31 + low * kTwoToMinus63;
    return u < 1 ? u : kBelowOne;
}

int32_t vl_CRandomGenerator::IndexFromUniform(double u, int32_t n)
{
    if (n <= 1)
        return 0;
    // u·n may round up to n for u just below 1 and a large n.
    const int32_t i = static_cast<int32_t>(u * n);
    return i < n ? i : n - 1;
}

float vl_CRandomGenerator::SingleFromWord(uint32_t word)
{
    // Rounding to single precision takes the largest words to exactly 1.
    const float f = static_cast<float>((word & 0x7FFFFFFFu) * kTwoToMinus31);
    return f < 1.0f ? f : kSingleBelowOne;
}

double vl_CRandomGenerator::NextUniform()
{
    const uint32_t high = NextWord();
    const uint32_t low = NextWord();
    return UniformFromWords(high, low);
}

int32_t vl_CRandomGenerator::NextIndex(int32_t n)
{
    return IndexFromUniform(NextUniform(), n);
}

template <typename FDraw>
void vl_CRandomGenerator::DrawWords(int32_t count, FDraw draw)
{
    // The words of a block of draws first, then the draws from them: the loop that makes
    // the draws has no refill in it and runs over plain arrays.
    constexpr int32_t kBlock = 256;
    uint32_t words[2 * kBlock];
    for (int32_t first = 0; first < count; first += kBlock) {
        const int32_t n = std::min(kBlock, count - first);
        NextWords(2 * n, words);
        draw(first, n, static_cast<const uint32_t*>(words));
    }
}

void vl_CRandomGenerator::NextShuffleTargets(int32_t count, int32_t* targets)
{
    DrawWords(count - 1, [&](int32_t first, int32_t n, const uint32_t* words) {
        for (int32_t k = 0; k < n; ++k) {
            const int32_t i = first + k;
            targets[i] = i + IndexFromUniform(UniformFromWords(words[2 * k], words[2 * k + 1]), count - i);
        }
    });
}

void vl_CRandomGenerator::IndicesFromWords(const uint32_t* words, int32_t count, int32_t n, int32_t* indices)
{
    if (n <= 1) {
        std::fill_n(indices, count, 0);
        return;
    }
    int32_t k = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasWideVectors())
        k = IndicesFromWordsWide(words, count, n, indices);
#endif
#if defined(__x86_64__)
    // Two draws at a time in the two lanes of the vector unit, each step the scalar one:
    // the low 31 bits of the high word and the low word, both converted exactly (the low
    // word through the signed range and back by 2^31), the same two exact products and
    // one rounded sum; the minimum with the largest double below 1 is the scalar's
    // choice, u being at most 1; the product with n truncated, and n − 1 in place of n.
    const __m128d highScale = _mm_set1_pd(kTwoToMinus31);
    const __m128d lowScale = _mm_set1_pd(kTwoToMinus63);
    const __m128d belowOne = _mm_set1_pd(kBelowOne);
    const __m128d twoTo31 = _mm_set1_pd(2147483648.0);
    const __m128d bound = _mm_set1_pd(static_cast<double>(n));
    const __m128i highMask = _mm_set1_epi32(0x7FFFFFFF);
    const __m128i signBit = _mm_set1_epi32(static_cast<int32_t>(0x80000000u));
    const __m128i limit = _mm_set1_epi32(n);
    const __m128i last = _mm_set1_epi32(n - 1);
    for (; k + 2 <= count; k += 2) {
        // (high 0, low 0, high 1, low 1) to (high 0, high 1, low 0, low 1).
        const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 2 * k));
        const __m128i split = _mm_shuffle_epi32(pair, _MM_SHUFFLE(3, 1, 2, 0));
        const __m128d high = _mm_cvtepi32_pd(_mm_and_si128(split, highMask));
        const __m128i lowSigned = _mm_xor_si128(_mm_unpackhi_epi64(split, split), signBit);
        const __m128d low = _mm_add_pd(_mm_cvtepi32_pd(lowSigned), twoTo31);
        const __m128d u =
            _mm_min_pd(_mm_add_pd(_mm_mul_pd(high, highScale), _mm_mul_pd(low, lowScale)), belowOne);
        const __m128i i = _mm_cvttpd_epi32(_mm_mul_pd(u, bound));
        const __m128i below = _mm_cmpgt_epi32(limit, i);
        const __m128i index = _mm_or_si128(_mm_and_si128(below, i), _mm_andnot_si128(below, last));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(indices + k), index);
    }
#endif
    for (; k < count; ++k)
        indices[k] = IndexFromUniform(UniformFromWords(words[2 * k], words[2 * k + 1]), n);
}

void vl_CRandomGenerator::NextIndices(int32_t count, int32_t n, int32_t* indices)
{
    DrawWords(count, [&](int32_t first, int32_t m, const uint32_t* words) {
        IndicesFromWords(words, m, n, indices + first);
    });
}

float vl_CRandomGenerator::NextSingle()
{
    const uint32_t w = NextWord() & 0x7FFFFFFFu;
    if (w > 0xFFFFFFu)
        return SingleFromWord(w);
    // A small word leaves the float's low bits empty: bytes fill them, 7 bits each.
    double scale = kTwoToMinus31;
    uint32_t bits = 0;
    do {
        scale *= kTwoToMinus7;
        bits = NextByte() & 0x7Fu;
    } while (bits == 0);
    return static_cast<float>((w | (bits << 24)) * scale);
}

int16_t vl_CRandomGenerator::NextSmallIndex(int16_t n)
{
    const float u = NextSingle();
    if (n <= 1)
        return 0;
    // The product is formed in single precision, as the draw always was; it can round up to
    // n for u just below 1.
    const int32_t i = static_cast<int32_t>(u * static_cast<float>(n));
    return static_cast<int16_t>(i < n ? i : n - 1);
}

double vl_CRandomGenerator::NextNormal(double mean, double sd)
{
    if (mHasCachedDeviate) {
        mHasCachedDeviate = false;
        return mean + mCachedDeviate * sd;
    }
    // The polar method on two uniforms in [−1, 1) of full double precision. q = 0 would
    // give 0/0, so it is drawn again like q >= 1.
    double e1;
    double e2;
    double q;
    do {
        e1 = 2 * NextUniform() - 1;
        e2 = 2 * NextUniform() - 1;
        q = e1 * e1 + e2 * e2;
    } while (q >= 1 || q == 0);
    const double f = std::sqrt(-2 * std::log(q) / q);
    mCachedDeviate = e2 * f;
    mHasCachedDeviate = true;
    return mean + e1 * f * sd;
}
