// vl_CRandomGenerator: the program's one source of random numbers.
#pragma once

#include <array>
#include <cstdint>

// Every random number of the program comes from this generator: the random draws of the
// probability distributions, the random functions of formulas, and the sampling and
// scrambling of collections. It combines a subtract-with-borrow generator on 37 words (lags
// 24 and 37) with a multiplicative congruential generator (multiplier 69069) by exclusive or,
// and hands out its output as a stream of 32-bit words and bytes. Get() builds it on first
// use, seeded from the clock, so runs differ; Seed with two non-zero numbers makes every run
// draw the same sequence (tests do that). Main thread only: the state is not locked.
class vl_CRandomGenerator {
public:
    // The one instance, built and seeded from the clock on first use.
    static vl_CRandomGenerator& Get();

    vl_CRandomGenerator();

    // Seeds with the congruential state a and the shift-register state b; when either is 0
    // both come from the clock instead (never both 0, which would give only zeros). Drops the
    // buffered output and the cached normal deviate.
    void Seed(uint32_t a, uint32_t b);

    // A uniform number in [0, 1): 31 bits of one word and 32 of the next, so 1 is never
    // reached, also where the sum of the two parts would round up to it.
    double NextUniform();
    // A uniform whole number from 0 to n − 1 (0 for n <= 1); never n.
    int32_t NextIndex(int32_t n);
    // The draws of a forward shuffle of count entries, each order equally likely: targets[i]
    // = i + NextIndex(count − i) for i from 0 to count − 2, the words those calls would take
    // in their order, so the generator ends as after them. Entry i then trades places with
    // entry targets[i], for rising i. Nothing is drawn (or written) for fewer than two.
    void NextShuffleTargets(int32_t count, int32_t* targets);
    // indices[k] = NextIndex(n) for k from 0 to count − 1, in that order: the same numbers
    // and the generator left as after those calls. Nothing for count <= 0.
    void NextIndices(int32_t count, int32_t n, int32_t* indices);
    // NextIndex for 16-bit counts, from one word (bytes extend the precision of small
    // values); 0 to n − 1, never n.
    int16_t NextSmallIndex(int16_t n);
    // mean + sd·z in double precision, z standard normal by the polar method. Deviates come
    // in pairs: the second of a pair is kept for the next call.
    double NextNormal(double mean, double sd);

    // The steps that turn generator words into draws, open for tests of their edges.
    // The uniform number of a high word (its low 31 bits) and a low word: below 1 always.
    static double UniformFromWords(uint32_t high, uint32_t low);
    // trunc(u·n) kept below n.
    static int32_t IndexFromUniform(double u, int32_t n);
    // The single-precision uniform of a word whose value is above 2^24 (no bytes needed):
    // below 1 always.
    static float SingleFromWord(uint32_t word);
    // One step of the subtract-with-borrow part: the table and the carry after it, from
    // those before. Open for tests of its edges (a word of all ones under a carry).
    static void StepTable(std::array<uint32_t, 37>& table, uint32_t& carry);
    // indices[k] = IndexFromUniform(UniformFromWords(words[2k], words[2k + 1]), n) for k
    // from 0 to count − 1, several at a time where the processor allows.
    static void IndicesFromWords(const uint32_t* words, int32_t count, int32_t n, int32_t* indices);

private:
    // The next table of output words into out (37 words), as Refill makes it, without
    // touching the output or its read position.
    void RefillInto(uint32_t* out);
    void Refill();
    // words[k] = NextWord() for k from 0 to count − 1: the same words and the generator
    // left as after those calls.
    void NextWords(int32_t count, uint32_t* words);
    // draw(first, n, words) over blocks of the count draws: words holds the 2n words of
    // draws first to first + n − 1 (two for each NextUniform), in order.
    template <typename FDraw>
    void DrawWords(int32_t count, FDraw draw);
    uint32_t NextWord();
    uint8_t NextByte();
    // A uniform number in [0, 1) in single precision, extended by bytes below 2^-7.
    float NextSingle();

    std::array<uint32_t, 37> mTable{};
    std::array<uint32_t, 37> mOutput{};
    uint32_t mCarry = 0;
    uint32_t mCongruential = 0;
    uint32_t mShiftRegister = 0;
    // Read position in the output bytes and the number of bytes not yet read (0 to 148).
    int32_t mReadPosition = 0;
    int32_t mUnread = 0;
    double mCachedDeviate = 0;
    bool mHasCachedDeviate = false;
};
