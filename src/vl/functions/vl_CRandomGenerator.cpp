#include "vl_CRandomGenerator.h"

#include <chrono>
#include <cmath>
#include <cstring>

namespace {

constexpr double kTwoToMinus31 = 1.0 / 2147483648.0;
constexpr double kTwoToMinus63 = kTwoToMinus31 / 4294967296.0;
constexpr double kTwoToMinus7 = 1.0 / 128.0;
constexpr int32_t kOutputBytes = 37 * 4;
// The largest double below 1.
constexpr double kBelowOne = 1.0 - 1.0 / 9007199254740992.0;
// The largest float below 1.
constexpr float kSingleBelowOne = 1.0f - 1.0f / 16777216.0f;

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

void vl_CRandomGenerator::Refill()
{
    // The carry and the congruential state live in locals: the table and the output are
    // words too, and each store to them would otherwise make the compiler store and load
    // the state again, a round trip at every step of a chain that is already serial.
    // Subtract with borrow, lags 24 and 37; the second loop reads the words the first has
    // just written.
    uint32_t carry = mCarry;
    for (int32_t j = 0; j < 24; ++j) {
        const uint32_t d = mTable[j] + carry;
        carry = mTable[j + 13] < d ? 1 : 0;
        mTable[j] = mTable[j + 13] - d;
    }
    for (int32_t j = 24; j < 37; ++j) {
        const uint32_t d = mTable[j] + carry;
        carry = mTable[j - 24] < d ? 1 : 0;
        mTable[j] = mTable[j - 24] - d;
    }
    mCarry = carry;
    // Word i takes the congruential state after i + 1 steps. Four states at a time come
    // from the last one by the multiplier's first four powers (products modulo 2^32, so
    // the states are those of the steps one by one), four independent products in place
    // of a chain of four.
    constexpr uint32_t kStep1 = 69069u;
    constexpr uint32_t kStep2 = kStep1 * kStep1;
    constexpr uint32_t kStep3 = kStep2 * kStep1;
    constexpr uint32_t kStep4 = kStep3 * kStep1;
    uint32_t c = mCongruential;
    int32_t i = 0;
    for (; i + 4 <= 37; i += 4) {
        mOutput[i] = (c * kStep1) ^ mTable[i];
        mOutput[i + 1] = (c * kStep2) ^ mTable[i + 1];
        mOutput[i + 2] = (c * kStep3) ^ mTable[i + 2];
        mOutput[i + 3] = (c * kStep4) ^ mTable[i + 3];
        c *= kStep4;
    }
    for (; i < 37; ++i) {
        c *= kStep1;
        mOutput[i] = c ^ mTable[i];
    }
    mCongruential = c;
    mReadPosition = 0;
    mUnread = kOutputBytes;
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
    // NextWord with the read position and the bytes left in locals: the results are 32-bit
    // words too, and each store to one would otherwise make the compiler read the position
    // and the count back from the object for every word.
    const auto* bytes = reinterpret_cast<const unsigned char*>(mOutput.data());
    int32_t position = mReadPosition;
    int32_t unread = mUnread;
    const auto next = [&]() {
        if (unread < 4) {
            Refill();
            position = 0;
            unread = kOutputBytes;
        }
        uint32_t word;
        std::memcpy(&word, bytes + position, sizeof word);
        position += 4;
        unread -= 4;
        return word;
    };
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t high = next();
        const uint32_t low = next();
        draw(i, UniformFromWords(high, low));
    }
    mReadPosition = position;
    mUnread = unread;
}

void vl_CRandomGenerator::NextShuffleTargets(int32_t count, int32_t* targets)
{
    DrawWords(count - 1, [&](int32_t i, double u) { targets[i] = i + IndexFromUniform(u, count - i); });
}

void vl_CRandomGenerator::NextIndices(int32_t count, int32_t n, int32_t* indices)
{
    DrawWords(count, [&](int32_t i, double u) { indices[i] = IndexFromUniform(u, n); });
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
