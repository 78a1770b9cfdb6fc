#include "vl_CImportTokenizer.h"

#include "vl_UTextThreads.h"

#include "qel_CSink.h"
#include "qel_Exceptions.h"
#include "qel_UTextEncoding.h"
#include "vl_UTextBytes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

unsigned char Lower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

std::string Lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(Lower(static_cast<unsigned char>(c)));
    return out;
}

void AppendUTF8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// UTF-16 in the given byte order; unpaired surrogates and an odd last byte become U+FFFD.
std::string FromUTF16(std::string_view bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size() / 2 + bytes.size() / 8);
    const size_t n = bytes.size() / 2;
    auto unit = [&](size_t i) {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return bigEndian ? static_cast<uint32_t>(a << 8 | b) : static_cast<uint32_t>(b << 8 | a);
    };
    for (size_t i = 0; i < n; ++i) {
        const uint32_t u = unit(i);
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < n) {
            const uint32_t v = unit(i + 1);
            if (v >= 0xDC00 && v < 0xE000) {
                AppendUTF8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUTF8(out, (u >= 0xD800 && u < 0xE000) ? 0xFFFD : u);
    }
    if (bytes.size() % 2 != 0)
        AppendUTF8(out, 0xFFFD);
    return out;
}


#if defined(__SSE2__)

// Sixteen bytes at a time where the processor has the instructions (every x86-64 one):
// a byte's classes come out as lanes of 0xFF, which subtracted from byte counters add one,
// and the counters are summed across (psadbw) before 255 blocks could wrap them. A run's
// last bytes are read from a copy padded with 0x80, a continuation byte, which no counter
// here counts.
namespace sse {

// Sixteen bytes of text, the last block of a run copied and padded as above.
inline __m128i LoadBlock(const unsigned char* text, size_t left)
{
    if (left >= 16)
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    alignas(16) unsigned char padded[16];
    std::memset(padded, 0x80, sizeof padded);
    std::memcpy(padded, text, left);
    return _mm_load_si128(reinterpret_cast<const __m128i*>(padded));
}

inline __m128i Set(unsigned char c)
{
    return _mm_set1_epi8(static_cast<char>(c));
}

// Lanes of bytes from low to low + span (unsigned).
inline __m128i InRange(__m128i v, unsigned char low, unsigned char span)
{
    const __m128i t = _mm_sub_epi8(v, Set(low));
    return _mm_cmpeq_epi8(_mm_min_epu8(t, Set(span)), t);
}

inline uint64_t SumLanes(__m128i counters)
{
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    return static_cast<uint64_t>(_mm_cvtsi128_si64(sums)) +
           static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
}

// Byte counters, one a lane, summed across before 255 blocks could wrap them: a block's
// marks (lanes of 0xFF) subtracted from a counter add one to it.
constexpr size_t kClassCount = 9;

template <size_t N>
struct SByteLanes {
    __m128i lanes[N];
    std::array<uint64_t, N> sums{};
    size_t blocks = 0;

    SByteLanes()
    {
        for (__m128i& lane : lanes)
            lane = _mm_setzero_si128();
    }
    void Empty()
    {
        for (size_t k = 0; k < N; ++k) {
            sums[k] += SumLanes(lanes[k]);
            lanes[k] = _mm_setzero_si128();
        }
    }
    // After every block.
    void EndBlock()
    {
        if (++blocks == 255) {
            Empty();
            blocks = 0;
        }
    }
    // The sums of the classes (counters 0 to 8) added to counts, each stopping at the
    // largest a count holds.
    void AddClassesTo(std::array<uint32_t, vl_CTextToken::kCounterCount>& counts)
    {
        Empty();
        for (size_t k = 0; k < kClassCount; ++k)
            counts[k] = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{counts[k]} + sums[k], UINT32_MAX));
    }
};

// The byte classes of a block that counters 0 to 8 count, added to their lanes (a byte a
// lane); the blanks, digits and commas among them answered for the counters that read
// them again.
struct SClasses {
    __m128i blank;
    __m128i digit;
    __m128i comma;
};

inline SClasses AddClasses(__m128i v, __m128i* lanes)
{
    const __m128i continuation = _mm_cmpeq_epi8(_mm_and_si128(v, Set(0xC0)), Set(0x80));
    const __m128i ones = _mm_cmpeq_epi8(v, v);
    const __m128i counted = _mm_andnot_si128(continuation, ones);
    const __m128i atLeastBlank = _mm_cmpeq_epi8(_mm_max_epu8(v, Set(0x20)), v);
    const __m128i printable = _mm_andnot_si128(_mm_or_si128(continuation, _mm_cmpeq_epi8(v, Set(0x7F))), atLeastBlank);
    const __m128i letter =
        _mm_or_si128(InRange(_mm_or_si128(v, Set(0x20)), 'a', 'z' - 'a'), _mm_cmpeq_epi8(_mm_max_epu8(v, Set(0xC0)), v));
    const __m128i digit = InRange(v, '0', 9);
    const __m128i blank = _mm_cmpeq_epi8(v, Set(' '));
    const __m128i tab = _mm_cmpeq_epi8(v, Set('\t'));
    const __m128i white = _mm_or_si128(InRange(v, '\t', '\r' - '\t'), blank);
    const __m128i dash = _mm_or_si128(_mm_cmpeq_epi8(v, Set('-')), _mm_cmpeq_epi8(v, Set('_')));
    const __m128i comma = _mm_cmpeq_epi8(v, Set(','));
    lanes[0] = _mm_sub_epi8(lanes[0], counted);
    lanes[1] = _mm_sub_epi8(lanes[1], printable);
    lanes[2] = _mm_sub_epi8(lanes[2], letter);
    lanes[3] = _mm_sub_epi8(lanes[3], digit);
    lanes[4] = _mm_sub_epi8(lanes[4], white);
    lanes[5] = _mm_sub_epi8(lanes[5], blank);
    lanes[6] = _mm_sub_epi8(lanes[6], tab);
    lanes[7] = _mm_sub_epi8(lanes[7], dash);
    lanes[8] = _mm_sub_epi8(lanes[8], comma);
    return {blank, digit, comma};
}

// The double quotes of a block, bit i for byte i.
inline uint32_t QuoteBits(__m128i v)
{
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, Set('"'))));
}

// Bit i set when byte i of the block lies inside quotes, every double quote (bit i of
// quotes) toggling the state after it; inside (0 or 0xFFFF) is the state before the
// block, bit 15 the state after it: a prefix sum of the quote bits under exclusive or.
inline uint32_t QuotedLanes(uint32_t quotes, uint32_t inside)
{
    uint32_t parity = quotes;
    parity ^= parity << 1;
    parity ^= parity << 2;
    parity ^= parity << 4;
    parity ^= parity << 8;
    return (parity ^ inside) & 0xFFFF;
}

// The marks of a 16-bit mask counted, a table byte at a time.
inline uint32_t CountBits(uint32_t mask)
{
    static constexpr auto kBits = [] {
        std::array<uint8_t, 256> bits{};
        for (size_t b = 0; b < 256; ++b)
            for (size_t k = 0; k < 8; ++k)
                bits[b] = static_cast<uint8_t>(bits[b] + ((b >> k) & 1U));
        return bits;
    }();
    return static_cast<uint32_t>(kBits[mask & 0xFF]) + kBits[(mask >> 8) & 0xFF];
}

} // namespace sse

// Counters 0 to 8 of a run of characters, as vl_CTextToken::CountChar adds them, but for
// continuation bytes of UTF-8 characters, which count nowhere.
void CountRun(const unsigned char* text, size_t n, std::array<uint32_t, vl_CTextToken::kCounterCount>& counts)
{
    using namespace sse;
    SByteLanes<kClassCount> lanes;
    for (size_t i = 0; i < n; i += 16) {
        AddClasses(LoadBlock(text + i, n - i), lanes.lanes);
        lanes.EndBlock();
    }
    lanes.AddClassesTo(counts);
}

// Counter 9 of a line: its commas outside quotes, every quote toggling; odd says whether
// its quotes are odd in number. Each comma's state is the parity of the quotes up to it,
// a prefix sum of the quote bits under exclusive or, carried from block to block.
uint32_t CountCommasOutsideQuotes(const unsigned char* line, size_t n, bool& odd)
{
    using namespace sse;
    uint32_t commas = 0;
    uint32_t inside = 0;
    for (size_t i = 0; i < n; i += 16) {
        const __m128i v = LoadBlock(line + i, n - i);
        const uint32_t parity = QuotedLanes(QuoteBits(v), inside);
        const auto ends = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, Set(','))));
        commas += CountBits(ends & ~parity);
        inside = (parity & 0x8000) != 0 ? 0xFFFF : 0;
    }
    odd = inside != 0;
    return commas;
}

// Counters 10 and 11 of a line: its blanks under blanks and its digits under digits of the
// line above, over the columns both have.
void CountUnder(const unsigned char* line, const unsigned char* above, size_t n, uint32_t& blanks, uint32_t& digits)
{
    using namespace sse;
    __m128i blankLanes = _mm_setzero_si128();
    __m128i digitLanes = _mm_setzero_si128();
    uint64_t blankSum = 0;
    uint64_t digitSum = 0;
    size_t blocks = 0;
    for (size_t i = 0; i < n; i += 16) {
        const __m128i a = LoadBlock(line + i, n - i);
        const __m128i b = LoadBlock(above + i, n - i);
        blankLanes = _mm_sub_epi8(blankLanes, _mm_and_si128(_mm_cmpeq_epi8(a, Set(' ')), _mm_cmpeq_epi8(b, Set(' '))));
        digitLanes = _mm_sub_epi8(digitLanes, _mm_and_si128(InRange(a, '0', 9), InRange(b, '0', 9)));
        if (++blocks == 255) {
            blankSum += SumLanes(blankLanes);
            digitSum += SumLanes(digitLanes);
            blankLanes = _mm_setzero_si128();
            digitLanes = _mm_setzero_si128();
            blocks = 0;
        }
    }
    blanks += static_cast<uint32_t>(blankSum + SumLanes(blankLanes));
    digits += static_cast<uint32_t>(digitSum + SumLanes(digitLanes));
}

// Sixteen bytes at text, of which the first left are the run's (all when left is 16 or
// more) and the rest read as the padding 0x80: in place, the run's bytes kept by a mask,
// where the text holds sixteen bytes from there (end is its end), else from a padded copy.
inline __m128i LoadPart(const unsigned char* text, size_t left, const unsigned char* end)
{
    if (left >= 16)
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    if (end - text < 16)
        return sse::LoadBlock(text, left);
    alignas(16) static constexpr unsigned char kKeep[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeep + 16 - left));
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    return _mm_or_si128(_mm_and_si128(keep, v), _mm_andnot_si128(keep, sse::Set(0x80)));
}

// Every counter of a line at once, as CountRun (over counted bytes: the line's length
// characters and its line end), CountCommasOutsideQuotes (odd likewise) and CountUnder
// (over its first under columns, with the line above) give them one after the other, each
// block of the line read once and in place (end: the end of the text the lines lie in);
// doubled says whether two double quotes stand side by side in it.
void CountLine(const unsigned char* line, size_t counted, const unsigned char* above, size_t under,
               const unsigned char* end, std::array<uint32_t, vl_CTextToken::kCounterCount>& counts, bool& odd,
               bool& doubled)
{
    using namespace sse;
    // The classes' lanes, then those of the blanks and the digits under the line above.
    SByteLanes<kClassCount + 2> lanes;
    uint32_t commas = 0;
    uint32_t inside = 0;
    uint32_t pairs = 0;
    uint32_t quoteBefore = 0;
    for (size_t i = 0; i < counted; i += 16) {
        const __m128i v = LoadPart(line + i, counted - i, end);
        const SClasses classes = AddClasses(v, lanes.lanes);
        // The line end is neither a comma nor a quote, nor is the padding.
        const uint32_t quotes = QuoteBits(v);
        pairs |= quotes & ((quotes << 1) | quoteBefore);
        quoteBefore = quotes >> 15;
        const uint32_t parity = QuotedLanes(quotes, inside);
        commas += CountBits(static_cast<uint32_t>(_mm_movemask_epi8(classes.comma)) & ~parity);
        inside = (parity & 0x8000) != 0 ? 0xFFFF : 0;
        if (i < under) {
            // The padding of the line above past its columns is neither a blank nor a digit.
            const __m128i b = LoadPart(above + i, under - i, end);
            __m128i* under8 = lanes.lanes + kClassCount;
            under8[0] = _mm_sub_epi8(under8[0], _mm_and_si128(classes.blank, _mm_cmpeq_epi8(b, Set(' '))));
            under8[1] = _mm_sub_epi8(under8[1], _mm_and_si128(classes.digit, InRange(b, '0', 9)));
        }
        lanes.EndBlock();
    }
    lanes.AddClassesTo(counts);
    odd = inside != 0;
    doubled = pairs != 0;
    counts[9] = commas;
    counts[10] = static_cast<uint32_t>(lanes.sums[kClassCount]);
    counts[11] = static_cast<uint32_t>(lanes.sums[kClassCount + 1]);
}

// The line feeds of [from, to), sixteen bytes at a time.
size_t CountLineFeeds(const char* from, const char* to)
{
    size_t count = 0;
    const __m128i feed = sse::Set('\n');
    while (to - from >= 16) {
        const size_t blocks = std::min<size_t>(static_cast<size_t>(to - from) / 16, 255);
        __m128i counters = _mm_setzero_si128();
        for (size_t b = 0; b < blocks; ++b, from += 16)
            counters =
                _mm_sub_epi8(counters, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), feed));
        count += static_cast<size_t>(sse::SumLanes(counters));
    }
    return count + static_cast<size_t>(std::count(from, to, '\n'));
}

#else

// Counters 0 to 8 of a run of characters, gathered in 16-bit lanes of three words (four
// lanes each) so that a character costs three additions; the lanes are emptied into the
// counters before they can overflow.
void CountRun(const unsigned char* text, size_t n, std::array<uint32_t, vl_CTextToken::kCounterCount>& counts)
{
    static constexpr auto lanes = [] {
        std::array<std::array<uint64_t, 3>, 256> table{};
        for (size_t c = 0; c < 256; ++c)
            for (size_t k = 0; k < 9; ++k)
                if ((kCounterMasks[c] >> k) & 1U)
                    table[c][k / 4] |= uint64_t{1} << (16 * (k % 4));
        return table;
    }();
    const auto add = [](uint32_t& count, uint64_t word, size_t lane) {
        const auto n16 = static_cast<uint32_t>((word >> (16 * lane)) & 0xFFFF);
        count = n16 > UINT32_MAX - count ? UINT32_MAX : count + n16;
    };
    while (n > 0) {
        const size_t chunk = std::min<size_t>(n, 0xFFFF);
        std::array<uint64_t, 3> words{};
        for (size_t i = 0; i < chunk; ++i) {
            const auto& entry = lanes[text[i]];
            words[0] += entry[0];
            words[1] += entry[1];
            words[2] += entry[2];
        }
        for (size_t k = 0; k < 9; ++k)
            add(counts[k], words[k / 4], k % 4);
        text += chunk;
        n -= chunk;
    }
}

// The marks of a word whose only set bits are the bytes' top bits: the byte sum of the
// marks moved to the bytes' low bits, which a multiplication gathers in the top byte (a
// population count without the processor's instruction is a library call per word).
uint32_t CountMarks(uint64_t marks)
{
    return static_cast<uint32_t>(((marks >> 7) * 0x0101010101010101ULL) >> 56);
}

// Counter 9 of a line: its commas outside quotes, every quote toggling; odd says whether
// its quotes are odd in number. Eight bytes at a time: each comma's state is the parity of
// the quotes up to it, a prefix sum of the quote bits under exclusive or, carried from
// word to word.
uint32_t CountCommasOutsideQuotes(const unsigned char* line, size_t n, bool& odd)
{
    static constexpr auto kBits = [] {
        std::array<uint8_t, 256> bits{};
        for (size_t b = 0; b < 256; ++b)
            for (size_t k = 0; k < 8; ++k)
                bits[b] = static_cast<uint8_t>(bits[b] + ((b >> k) & 1U));
        return bits;
    }();
    using namespace vl_UTextBytes;
    uint32_t commas = 0;
    uint32_t inside = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const uint64_t word = Load(line + i);
        const uint32_t quoted = QuotedBytes(word, inside);
        commas += kBits[GatherMarks(ByteMarks(word, ',')) & ~quoted & 0xFF];
        inside = (quoted & 0x80) != 0 ? 0xFF : 0;
    }
    bool inQuotes = inside != 0;
    for (; i < n; ++i) {
        inQuotes ^= line[i] == '"';
        commas += line[i] == ',' && !inQuotes;
    }
    odd = inQuotes;
    return commas;
}

// Counters 10 and 11 of a line: its blanks under blanks and its digits under digits of the
// line above, over the columns both have. Eight columns at a time: a byte's top bit marks
// a blank (the byte exactly ' ') or a digit ('0' to '9') in each word, and the marks that
// both lines share are counted.
void CountUnder(const unsigned char* line, const unsigned char* above, size_t n, uint32_t& blanks, uint32_t& digits)
{
    using namespace vl_UTextBytes;
    constexpr uint64_t kHigh = 0x8080808080808080ULL;
    const auto blankMarks = [](uint64_t w) { return ByteMarks(w, ' '); };
    const auto digitMarks = [](uint64_t w) {
        const uint64_t low = w & kLow7;
        const uint64_t atLeast0 = low + kOnes * (0x80 - '0');
        const uint64_t above9 = low + kOnes * (0x80 - '9' - 1);
        return atLeast0 & ~above9 & ~w & kHigh;
    };
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t a = 0;
        uint64_t b = 0;
        std::memcpy(&a, line + i, 8);
        std::memcpy(&b, above + i, 8);
        blanks += CountMarks(blankMarks(a) & blankMarks(b));
        digits += CountMarks(digitMarks(a) & digitMarks(b));
    }
    for (; i < n; ++i) {
        blanks += line[i] == ' ' && above[i] == ' ';
        digits += static_cast<unsigned char>(line[i] - '0') < 10 && static_cast<unsigned char>(above[i] - '0') < 10;
    }
}

// Every counter of a line at once: its counted bytes (the line's characters and its line
// end) as CountRun counts them, its commas outside quotes and odd as
// CountCommasOutsideQuotes gives them, and its first under columns under the line above;
// doubled says whether two double quotes stand side by side in it.
void CountLine(const unsigned char* line, size_t counted, const unsigned char* above, size_t under,
               const unsigned char* /*end*/, std::array<uint32_t, vl_CTextToken::kCounterCount>& counts, bool& odd,
               bool& doubled)
{
    CountRun(line, counted, counts);
    odd = false;
    counts[9] = CountCommasOutsideQuotes(line, counted, odd);
    doubled = false;
    for (size_t i = 1; i < counted && !doubled; ++i)
        doubled = line[i] == '"' && line[i - 1] == '"';
    counts[10] = 0;
    counts[11] = 0;
    CountUnder(line, above, under, counts[10], counts[11]);
}

// The line feeds of [from, to).
size_t CountLineFeeds(const char* from, const char* to)
{
    return static_cast<size_t>(std::count(from, to, '\n'));
}

#endif

// What the decoding asks of the bytes: whether any is zero, whether any is a carriage
// return or a double quote, and whether they are UTF-8 as they stand.
struct STextSurvey {
    bool zero = false;
    bool cr = false;
    bool quote = false;
    bool utf8 = true;
};

// The survey of a stretch, eight bytes at a time; the UTF-8 check proper only for text
// with bytes of 0x80 and above.
STextSurvey SurveyPart(std::string_view bytes)
{
    using namespace vl_UTextBytes;
    uint64_t any = 0;
    uint64_t zeros = 0;
    uint64_t crs = 0;
    uint64_t quotes = 0;
    size_t i = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (; i + 8 <= bytes.size(); i += 8) {
        const uint64_t word = Load(data + i);
        any |= word;
        zeros |= ByteMarks(word, 0);
        crs |= ByteMarks(word, '\r');
        quotes |= ByteMarks(word, '"');
    }
    STextSurvey survey;
    for (; i < bytes.size(); ++i) {
        any |= data[i];
        survey.zero = survey.zero || data[i] == 0;
        survey.cr = survey.cr || data[i] == '\r';
        survey.quote = survey.quote || data[i] == '"';
    }
    survey.zero = survey.zero || zeros != 0;
    survey.cr = survey.cr || crs != 0;
    survey.quote = survey.quote || quotes != 0;
    survey.utf8 = (any & 0x8080808080808080ULL) == 0 || qel_UTextEncoding::IsValidUTF8(bytes);
    return survey;
}

// The survey of the bytes. A large text is surveyed in stretches on several threads, each
// beginning at a byte that is not a continuation byte: a character's bytes alone decide
// whether it is valid, and in valid text such a byte begins a character, so that the
// stretches are all valid exactly when the whole is.
STextSurvey Survey(std::string_view bytes, size_t threadedBytes)
{
    const size_t count = vl_UTextThreads::PieceCount();
    if (bytes.size() < threadedBytes || count == 1)
        return SurveyPart(bytes);
    std::vector<size_t> borders(count + 1, bytes.size());
    borders[0] = 0;
    for (size_t k = 1; k < count; ++k) {
        size_t at = std::max(borders[k - 1], bytes.size() / count * k);
        while (at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80)
            ++at;
        borders[k] = at;
    }
    std::vector<STextSurvey> parts(count);
    vl_UTextThreads::ForEach(count, [&](size_t k) {
        parts[k] = SurveyPart(bytes.substr(borders[k], borders[k + 1] - borders[k]));
    });
    STextSurvey whole;
    for (const STextSurvey& part : parts) {
        whole.zero = whole.zero || part.zero;
        whole.cr = whole.cr || part.cr;
        whole.quote = whole.quote || part.quote;
        whole.utf8 = whole.utf8 && part.utf8;
    }
    return whole;
}

// The character set a web page declares in a meta tag among its first 1024 bytes
// (<meta charset="..."> or the content type's "charset=..."); empty when none does.
std::string DeclaredCharset(std::string_view bytes)
{
    const std::string_view head = bytes.substr(0, std::min<size_t>(bytes.size(), 1024));
    const std::string lowered = Lowered(head);
    size_t at = 0;
    while ((at = lowered.find("<meta", at)) != std::string::npos) {
        const size_t end = std::min(lowered.find('>', at), lowered.size());
        const std::string_view tag = std::string_view(lowered).substr(at, end - at);
        at = end;
        size_t k = tag.find("charset");
        if (k == std::string_view::npos)
            continue;
        k += 7;
        while (k < tag.size() && tag[k] == ' ')
            ++k;
        if (k >= tag.size() || tag[k] != '=')
            continue;
        ++k;
        while (k < tag.size() && (tag[k] == ' ' || tag[k] == '"' || tag[k] == '\''))
            ++k;
        size_t stop = k;
        while (stop < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[stop])) != 0 ||
                                     tag[stop] == '-' || tag[stop] == '_' || tag[stop] == '.' || tag[stop] == ':'))
            ++stop;
        if (stop > k)
            return std::string(tag.substr(k, stop - k));
    }
    return {};
}

const char* const kZeroBytesMessage =
    "The text holds zero bytes and is neither UTF-8 nor UTF-16 text; it cannot be imported.";

} // namespace

vl_CImportTokenizer::vl_CImportTokenizer(qel_CSink& source, bool foldCRLF) : mFoldCRLF(foldCRLF)
{
    std::string bytes;
    const int32_t known = source.ReadableCount();
    if (known != qel_CSink::kUnknownCount && source.HasExactReadableCount() && known > 0)
        bytes.reserve(static_cast<size_t>(known));
    char chunk[16384];
    for (;;) {
        int32_t n = static_cast<int32_t>(sizeof chunk);
        const bool more = source.ReadSome(chunk, n);
        if (n > 0)
            bytes.append(chunk, static_cast<size_t>(n));
        if (!more || n <= 0)
            break;
    }
    mRead = std::move(bytes);
    Decode(mRead);
}

vl_CImportTokenizer::vl_CImportTokenizer(std::string_view bytes, bool foldCRLF) : mRead(bytes), mFoldCRLF(foldCRLF)
{
    Decode(mRead);
}

vl_CImportTokenizer::vl_CImportTokenizer(std::string_view bytes, bool foldCRLF, SInPlace) : mFoldCRLF(foldCRLF)
{
    Decode(bytes);
    mCallersBytes = mText.data() != mStorage.data();
}

vl_CImportTokenizer::~vl_CImportTokenizer() = default;

void vl_CImportTokenizer::Decode(std::string_view bytes)
{
    if (bytes.size() > static_cast<size_t>(INT32_MAX) / 2)
        throw qel_XFormatError("The text is too long to import.");
    const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    bool decoded = false;
    const bool utf16Mark =
        bytes.size() >= 2 && ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF));
    const bool utf8Mark = bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF;
    if (utf8Mark)
        bytes.remove_prefix(3);
    // One pass over the bytes (on several threads when they are many) for what the rest
    // asks of them.
    const STextSurvey survey = utf16Mark ? STextSurvey() : Survey(bytes, kThreadedScanBytes);
    if (utf16Mark) {
        const bool big = at(0) == 0xFE;
        mStorage = FromUTF16(bytes.substr(2), big);
        decoded = true;
    } else if (!utf8Mark && survey.zero) {
        // Without a byte-order mark, UTF-16 shows as zero bytes on one side of most pairs:
        // ASCII text has the high byte of every unit zero.
        size_t evenZeros = 0;
        size_t oddZeros = 0;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            evenZeros += at(i) == 0;
            oddZeros += at(i + 1) == 0;
        }
        const size_t pairs = bytes.size() / 2;
        if (oddZeros * 2 >= pairs && evenZeros == 0)
            mStorage = FromUTF16(bytes, false);
        else if (evenZeros * 2 >= pairs && oddZeros == 0)
            mStorage = FromUTF16(bytes, true);
        else
            throw qel_XFormatError(kZeroBytesMessage);
        decoded = true;
    }
    if (!decoded) {
        // Zero bytes after a UTF-8 byte-order mark are no UTF-16 either: the text is refused
        // as any other with zero bytes.
        if (survey.zero)
            throw qel_XFormatError(kZeroBytesMessage);
        if (survey.utf8) {
            // Read in place: the bytes are the text.
            mText = bytes;
            mHasCR = survey.cr;
            mHasQuote = survey.quote;
            return;
        }
        // Not UTF-8: in the character set a web page declares, or else Windows-1252.
        const std::string charset = DeclaredCharset(bytes);
        if (charset.empty() || !qel_UTextEncoding::CharsetToUTF8(bytes, charset, mStorage)) {
            qel_CString text(bytes);
            qel_UTextEncoding::EncodingToUTF8(text, qel_UTextEncoding::ETextEncoding::kWindowsLatin1);
            mStorage = std::move(text);
        }
    }
    mText = mStorage;
    mHasCR = std::memchr(mText.data(), '\r', mText.size()) != nullptr;
    mHasQuote = std::memchr(mText.data(), '"', mText.size()) != nullptr;
    if (std::memchr(mText.data(), 0, mText.size()) != nullptr)
        throw qel_XFormatError(kZeroBytesMessage);
    if (mText.size() > static_cast<size_t>(INT32_MAX))
        throw qel_XFormatError("The text is too long to import.");
}

size_t vl_CImportTokenizer::FindLineBreak(std::string_view text)
{
    // Two scans that the library runs many bytes at a time; find_first_of("\r\n") looks up
    // each byte in the set one call at a time.
    const void* lf = std::memchr(text.data(), '\n', text.size());
    const size_t end = lf == nullptr ? text.size() : static_cast<size_t>(static_cast<const char*>(lf) - text.data());
    const void* cr = std::memchr(text.data(), '\r', end);
    return cr == nullptr ? end : static_cast<size_t>(static_cast<const char*>(cr) - text.data());
}

size_t vl_CImportTokenizer::NextLineBreak(std::string_view text) const
{
    if (mHasCR)
        return FindLineBreak(text);
    const void* lf = std::memchr(text.data(), '\n', text.size());
    return lf == nullptr ? text.size() : static_cast<size_t>(static_cast<const char*>(lf) - text.data());
}

void vl_CImportTokenizer::ThrowPastEnd()
{
    throw qel_XUnderflowError("The text ended before the character that was to be read.");
}

void vl_CImportTokenizer::Rewind()
{
    mPos = mRange.start;
    mRange.currentLine = mRange.firstLine;
    mQuote = false;
    mFirstKeptChunk = 0;
}

void vl_CImportTokenizer::SetRange(const vl_STextRange& range)
{
    const int32_t size = static_cast<int32_t>(mText.size());
    mRange = range;
    mRange.start = std::clamp(range.start, 0, size);
    mRange.endCut = std::clamp(range.endCut, 0, size - mRange.start);
    mRange.firstLine = std::max(range.firstLine, 0);
    mRange.endLinesCut = std::max(range.endLinesCut, 0);
    mRange.currentLine = std::max(range.currentLine, 0);
}

void vl_CImportTokenizer::GetPosition(vl_STextRange& range) const
{
    range.start = mPos;
    range.firstLine = mRange.currentLine;
}

void vl_CImportTokenizer::GetRemaining(vl_STextRange& range) const
{
    range.endCut = std::max(0, static_cast<int32_t>(mText.size()) - mPos);
    range.endLinesCut = std::max(0, static_cast<int32_t>(mLineCount) - mRange.currentLine);
}

unsigned char vl_CImportTokenizer::Peek(int32_t n) const
{
    if (n < 0 || n >= End() - mPos)
        ThrowPastEnd();
    return static_cast<unsigned char>(mText[static_cast<size_t>(mPos + n)]);
}

void vl_CImportTokenizer::EndLine()
{
    mQuote = false;
    ++mRange.currentLine;
    if (!mRecording) {
        if (static_cast<size_t>(mRange.currentLine) % kChunkLines == 0)
            ForgetPassedLines();
        return;
    }
    mLongestLine = std::max(mLongestLine, mRecord.mCounts[0]);
    SCompactCounts compact{};
    if (mRecord.mCounts[0] >= kLongLine) {
        compact[0] = kLongLine;
        mLongLines.emplace_back(static_cast<int32_t>(mLineCount), mRecord.mCounts);
    } else {
        for (size_t k = 0; k < compact.size(); ++k)
            compact[k] = static_cast<uint8_t>(mRecord.mCounts[k]);
    }
    if (mLineCount % kChunkLines == 0) {
        mChunks.emplace_back();
        mChunks.back().reserve(kChunkLines);
    }
    mChunks.back().push_back(compact);
    ++mLineCount;
    mLineStarts.push_back(mLineStart);
    mPrevStart = mLineStart;
    mRecord.Reset();
}

unsigned char vl_CImportTokenizer::GetChar()
{
    // The pre-scan counts lines on its own (PrescanLines): reading counts nothing.
    if (mPos >= End())
        ThrowPastEnd();
    const auto c = static_cast<unsigned char>(mText[static_cast<size_t>(mPos)]);
    ++mPos;
    if (c == '"')
        mQuote = !mQuote;
    if (c == '\r' || c == '\n') {
        if (c == '\r' && mFoldCRLF && mPos < End() && mText[static_cast<size_t>(mPos)] == '\n')
            ++mPos;
        EndLine();
        mLineStart = mPos;
        return '\n';
    }
    return c;
}

bool vl_CImportTokenizer::MatchesAhead(std::string_view text) const
{
    if (static_cast<int64_t>(text.size()) > End() - mPos)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (Lower(static_cast<unsigned char>(mText[static_cast<size_t>(mPos) + i])) !=
            Lower(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

void vl_CImportTokenizer::SkipThrough(unsigned char c)
{
    while (!AtEndOfInput())
        if (GetChar() == c)
            return;
}

int32_t vl_CImportTokenizer::ReadLine(std::string& out, int32_t max)
{
    int32_t n = 0;
    if (mPos < End()) {
        // Nothing is counted while reading: the characters up to the line end go in one
        // piece, and only the line end itself is read one character at a time below.
        const std::string_view rest = mText.substr(static_cast<size_t>(mPos), static_cast<size_t>(End() - mPos));
        const size_t take = std::min(NextLineBreak(rest), static_cast<size_t>(std::max(max, 0)));
        const std::string_view piece = rest.substr(0, take);
        if (std::count(piece.begin(), piece.end(), '"') % 2 != 0)
            mQuote = !mQuote;
        out.append(piece);
        mPos += static_cast<int32_t>(take);
        n += static_cast<int32_t>(take);
    }
    while (n < max && !AtEndOfInput()) {
        const unsigned char c = GetChar();
        out.push_back(static_cast<char>(c));
        ++n;
        if (c == '\n')
            break;
    }
    return n;
}

bool vl_CImportTokenizer::ReadUntil(std::string_view delimiter, std::string* out, int32_t max, int32_t& taken)
{
    taken = 0;
    while (!MatchesAhead(delimiter)) {
        if (taken >= max || AtEndOfInput())
            return false;
        const unsigned char c = GetChar();
        if (out != nullptr)
            out->push_back(static_cast<char>(c));
        ++taken;
    }
    mPos += static_cast<int32_t>(delimiter.size());
    return true;
}

bool vl_CImportTokenizer::ReadUntilText(std::string_view delimiter, std::string& text)
{
    int32_t taken = 0;
    return ReadUntil(delimiter, &text, INT32_MAX, taken);
}

bool vl_CImportTokenizer::ReadUpTo(unsigned char c, std::string* out)
{
    const int32_t end = End();
    if (mPos >= end)
        return false;
    const char* from = mText.data() + mPos;
    const auto* found = static_cast<const char*>(std::memchr(from, c, static_cast<size_t>(end - mPos)));
    const int32_t stop = found == nullptr ? end : mPos + static_cast<int32_t>(found - from);
    const std::string_view piece(from, static_cast<size_t>(stop - mPos));
    if (std::memchr(piece.data(), '\n', piece.size()) == nullptr &&
        (!mHasCR || std::memchr(piece.data(), '\r', piece.size()) == nullptr)) {
        if (std::count(piece.begin(), piece.end(), '"') % 2 != 0)
            mQuote = !mQuote;
        if (out != nullptr)
            out->append(piece);
        mPos = stop;
    } else {
        // Line ends count lines as they pass.
        while (mPos < stop) {
            const unsigned char k = GetChar();
            if (out != nullptr)
                out->push_back(static_cast<char>(k));
        }
    }
    return found != nullptr;
}

void vl_CImportTokenizer::SetPassedTextRelease(std::function<void(const char* upTo)> release)
{
    mRelease = std::move(release);
}

void vl_CImportTokenizer::ReleaseTextBefore(size_t offset) const
{
    // Only the caller's bytes are given back: a decoded copy lives as long as this tokenizer.
    if (mRelease && mCallersBytes)
        mRelease(mText.data() + std::min(offset, mText.size()));
}

void vl_CImportTokenizer::ForgetLines()
{
    mChunks = std::vector<CLineCounts>();
    mLineStarts = LUnfilledVector<int32_t>();
    mQuoteMarks = LUnfilledVector<uint8_t>();
    mLongLines = std::vector<std::pair<int32_t, SCounts>>();
    mLineCount = 0;
    mFirstKeptChunk = 0;
}

void vl_CImportTokenizer::RegisterKeyword(std::string_view text)
{
    if (!text.empty())
        mKeywords[Lowered(text)] = 0;
}

uint32_t vl_CImportTokenizer::GetKeywordCount(std::string_view text) const
{
    const auto it = mKeywords.find(Lowered(text));
    return it == mKeywords.end() ? 0 : it->second;
}

void vl_CImportTokenizer::CountKeywords(int32_t from, int32_t to, int32_t end, std::vector<uint32_t>& counts) const
{
    if (mKeywords.empty() || from >= to)
        return;
    // Every position of the window is a possible start, overlapping occurrences included;
    // only where the byte can begin a keyword are the keywords of that first byte tried, so
    // that a text is looked at once, a byte at a time, however many keywords there are.
    std::array<std::vector<std::pair<std::string_view, uint32_t*>>, 256> byFirst;
    std::array<bool, 256> starts{};
    counts.resize(mKeywords.size(), 0);
    size_t index = 0;
    for (const auto& entry : mKeywords) {
        const std::string& keyword = entry.first;
        const auto c = static_cast<unsigned char>(keyword[0]);
        byFirst[c].emplace_back(keyword, &counts[index++]);
        starts[c] = true;
        if (c >= 'a' && c <= 'z')
            starts[static_cast<unsigned char>(c - ('a' - 'A'))] = true;
    }
    const auto* text = reinterpret_cast<const unsigned char*>(mText.data());
    const auto countAt = [&](int32_t i) {
        for (const auto& [keyword, count] : byFirst[Lower(text[i])]) {
            if (static_cast<int64_t>(keyword.size()) > end - i)
                continue;
            size_t k = 1;
            while (k < keyword.size() && Lower(text[i + static_cast<int32_t>(k)]) == static_cast<unsigned char>(keyword[k]))
                ++k;
            if (k == keyword.size() && *count != UINT32_MAX)
                ++*count;
        }
    };
    int32_t i = from;
#if defined(__SSE2__)
    // With few bytes that begin a keyword (the registered ones begin with a handful), the
    // places where one may stand are found sixteen bytes at a time, each byte with the bit
    // that tells an ASCII letter's case set, so that one comparison takes both cases of a
    // letter. The other bytes that this marks too begin no keyword: countAt passes them.
    std::vector<unsigned char> firsts;
    for (size_t c = 0; c < starts.size(); ++c)
        if (starts[c] && std::find(firsts.begin(), firsts.end(), static_cast<unsigned char>(c | 0x20)) == firsts.end())
            firsts.push_back(static_cast<unsigned char>(c | 0x20));
    if (firsts.size() <= 8) {
        const __m128i caseBit = _mm_set1_epi8(0x20);
        for (; i + 16 <= to; i += 16) {
            const __m128i v = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)), caseBit);
            __m128i any = _mm_setzero_si128();
            for (const unsigned char c : firsts)
                any = _mm_or_si128(any, _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(c))));
            for (auto marks = static_cast<uint32_t>(_mm_movemask_epi8(any)); marks != 0; marks &= marks - 1)
                countAt(i + std::countr_zero(marks));
        }
    }
#endif
    for (; i < to; ++i)
        if (starts[text[i]])
            countAt(i);
}

void vl_CImportTokenizer::Prescan()
{
    mRecording = true;
    mRecord.Reset();
    mChunks.clear();
    mLineCount = 0;
    mFirstKeptChunk = 0;
    mLineStarts.clear();
    mQuoteMarks.clear();
    mMemos.clear();
    mLongLines.clear();
    mLongestLine = 0;
    mRange.currentLine = 0;
    mLineStart = mPos;
    mPrevStart = mPos;
    mPrevLength = 0;
    mQuote = false;
    const int32_t end = End();
    const std::vector<int32_t> borders = StretchBorders(end);
    std::vector<SScanned> stretches(borders.size() - 1);
    // Without carriage returns every line feed ends a line: a count of them a stretch, a
    // pass the library makes many bytes at a time, tells each stretch where its lines go,
    // so that the stretches write the counters and starts in place (one stretch too, of a
    // small text as well: its lists grown line by line and copied after cost more than the
    // count).
    std::vector<size_t> firstLines(stretches.size() + 1, 0);
    const bool direct = !mHasCR;
    if (direct)
        PlaceStretchLines(borders, stretches, firstLines);
    ScanStretches(borders, stretches);
    GatherStretchLines(stretches, firstLines, direct);
    EndPrescan(stretches.back(), end);
}

std::vector<int32_t> vl_CImportTokenizer::StretchBorders(int32_t end) const
{
    // A large text is counted in stretches of whole lines on several threads (and its
    // keywords on one more); each stretch starts after a line feed, which ends a line
    // however line ends fold, and knows the line before it from the text.
    std::vector<int32_t> borders{mPos};
    if (end - mPos >= kThreadedScanBytes) {
        const auto pieces = static_cast<int32_t>(vl_UTextThreads::PieceCount());
        for (int32_t k = 1; k < pieces; ++k) {
            const int32_t from = std::max(borders.back(), mPos + static_cast<int32_t>(static_cast<int64_t>(end - mPos) * k / pieces));
            const void* lf = std::memchr(mText.data() + from, '\n', static_cast<size_t>(end - from));
            if (lf == nullptr)
                break;
            const auto next = static_cast<int32_t>(static_cast<const char*>(lf) - mText.data()) + 1;
            if (next < end && next > borders.back())
                borders.push_back(next);
        }
    }
    borders.push_back(end);
    return borders;
}

void vl_CImportTokenizer::PlaceStretchLines(const std::vector<int32_t>& borders, std::vector<SScanned>& stretches,
                                            std::vector<size_t>& firstLines)
{
    vl_UTextThreads::ForEach(stretches.size(), [&](size_t k) {
        const char* from = mText.data() + borders[k];
        firstLines[k + 1] = CountLineFeeds(from, mText.data() + borders[k + 1]);
    });
    for (size_t k = 0; k < stretches.size(); ++k) {
        firstLines[k + 1] += firstLines[k];
        stretches[k].direct = firstLines[k];
    }
    const size_t lines = firstLines.back();
    mLineStarts.reserve(lines + 2);
    mLineStarts.resize(lines);
    mQuoteMarks.reserve(lines + 1);
    mQuoteMarks.resize(lines);
    mChunks.resize((lines + kChunkLines - 1) / kChunkLines);
    vl_UTextThreads::ForEach(mChunks.size(), [&](size_t c) {
        mChunks[c].reserve(kChunkLines);
        mChunks[c].resize(std::min(kChunkLines, lines - c * kChunkLines));
    });
}

void vl_CImportTokenizer::ScanStretches(const std::vector<int32_t>& borders, std::vector<SScanned>& stretches)
{
    // The keywords that start in each stretch, counted by its thread (an occurrence may run
    // on into the next stretch).
    const int32_t end = borders.back();
    std::vector<std::vector<uint32_t>> keywordCounts(stretches.size());
    if (stretches.size() == 1) {
        CountKeywords(mPos, end, end, keywordCounts[0]);
        ScanLines(mPos, end, mPos, 0, stretches[0]);
    } else {
        vl_UTextThreads::ForEach(stretches.size(), [this, end, &borders, &stretches, &keywordCounts](size_t k) {
            CountKeywords(borders[k], borders[k + 1], end, keywordCounts[k]);
            int32_t previousStart = borders[k];
            int32_t previousLength = 0;
            if (k > 0)
                LineBefore(borders[0], borders[k], previousStart, previousLength);
            ScanLines(borders[k], borders[k + 1], previousStart, previousLength, stretches[k]);
        });
    }
    // Each count stops at the largest a count holds, as one count of the whole text would.
    size_t index = 0;
    for (auto& entry : mKeywords) {
        uint64_t total = entry.second;
        for (const std::vector<uint32_t>& counts : keywordCounts)
            total += counts.empty() ? 0 : counts[index];
        entry.second = static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
        ++index;
    }
}

void vl_CImportTokenizer::GatherStretchLines(std::vector<SScanned>& stretches, std::vector<size_t>& firstLines,
                                             bool direct)
{
    // The stretches' lines in order, the counters in chunks of kChunkLines lines. The chunks
    // are filled on threads, each from the stretches that hold its lines, with the lines'
    // starts: copied on one thread, a large text's counters took a quarter of the pre-scan.
    for (size_t k = 0; k < stretches.size() && !direct; ++k)
        firstLines[k + 1] = firstLines[k] + stretches[k].count;
    const size_t lines = firstLines.back();
    mLineStarts.reserve(lines + 2);
    mLineStarts.resize(lines);
    mQuoteMarks.reserve(lines + 1);
    mQuoteMarks.resize(lines);
    mChunks.reserve((lines + 1) / kChunkLines + 1);
    mChunks.resize((lines + kChunkLines - 1) / kChunkLines);
    const auto fill = [&](size_t c) {
        const size_t first = c * kChunkLines;
        const size_t last = std::min(first + kChunkLines, lines);
        CLineCounts& chunk = mChunks[c];
        chunk.reserve(kChunkLines);
        auto k = static_cast<size_t>(std::upper_bound(firstLines.begin(), firstLines.end(), first) - firstLines.begin()) - 1;
        for (size_t at = first; at < last; ++k) {
            const SScanned& stretch = stretches[k];
            const auto from = static_cast<ptrdiff_t>(at - firstLines[k]);
            const auto to = static_cast<ptrdiff_t>(std::min(last, firstLines[k + 1]) - firstLines[k]);
            chunk.insert(chunk.end(), stretch.lines.begin() + from, stretch.lines.begin() + to);
            std::copy(stretch.starts.begin() + from, stretch.starts.begin() + to,
                      mLineStarts.begin() + static_cast<ptrdiff_t>(at));
            std::copy(stretch.quoteMarks.begin() + from, stretch.quoteMarks.begin() + to,
                      mQuoteMarks.begin() + static_cast<ptrdiff_t>(at));
            at = firstLines[k] + static_cast<size_t>(to);
        }
    };
    if (!direct)
        vl_UTextThreads::ForEach(mChunks.size(), fill);
    for (size_t k = 0; k < stretches.size(); ++k) {
        SScanned& stretch = stretches[k];
        for (auto& [line, counts] : stretch.longLines)
            mLongLines.emplace_back(line + static_cast<int32_t>(firstLines[k]), counts);
        mLongestLine = std::max(mLongestLine, stretch.longest);
        stretch.lines = CLineCounts();
        stretch.starts = LUnfilledVector<int32_t>();
        stretch.quoteMarks = LUnfilledVector<uint8_t>();
    }
    mLineCount = lines;
}

void vl_CImportTokenizer::EndPrescan(const SScanned& last, int32_t end)
{
    mRange.currentLine = static_cast<int32_t>(mLineCount);
    mPos = end;
    mPrevStart = last.previousStart;
    mPrevLength = last.previousLength;
    mLineStart = last.openStart;
    mRecord.mCounts = last.open;
    if (mRecord.mCounts[0] > 0) {
        // A last line without a line end.
        mPrevLength = mPos - mLineStart;
        EndLine();
        mQuoteMarks.push_back(last.openQuoteMarks);
        mLineStart = mPos;
    }
    mLineStarts.push_back(mLineStart);
    mRecord.Reset();
    mRecording = false;
}

void vl_CImportTokenizer::LineBefore(int32_t first, int32_t start, int32_t& lineStart, int32_t& length) const
{
    // start follows a line feed. Folded, a CR LF ends the line before; unfolded, the CR
    // ends a line of its own and the feed an empty one.
    int32_t end = start - 1;
    if (mFoldCRLF && end > first && mText[static_cast<size_t>(end - 1)] == '\r')
        --end;
    int32_t from = end;
    while (from > first && mText[static_cast<size_t>(from - 1)] != '\n' && mText[static_cast<size_t>(from - 1)] != '\r')
        --from;
    lineStart = from;
    length = end - from;
}

void vl_CImportTokenizer::ScanLines(int32_t from, int32_t end, int32_t previousStart, int32_t previousLength,
                                    SScanned& out)
{
    // A line at a time, with the counts GetChar would make, as the lines' records store
    // them (EndLine).
    const auto* text = reinterpret_cast<const unsigned char*>(mText.data());
    const unsigned char* textEnd = text + mText.size();
    int32_t pos = from;
    vl_CTextToken record;
    const auto endLine = [&](int32_t lineStart, uint8_t quoteMarks) {
        out.longest = std::max(out.longest, record.mCounts[0]);
        SCompactCounts compact{};
        if (record.mCounts[0] >= kLongLine) {
            compact[0] = kLongLine;
            out.longLines.emplace_back(static_cast<int32_t>(out.count), record.mCounts);
        } else {
            for (size_t k = 0; k < compact.size(); ++k)
                compact[k] = static_cast<uint8_t>(record.mCounts[k]);
        }
        if (out.direct != SIZE_MAX) {
            const size_t j = out.direct + out.count;
            mChunks[j / kChunkLines][j % kChunkLines] = compact;
            mLineStarts[j] = lineStart;
            mQuoteMarks[j] = quoteMarks;
        } else {
            out.lines.push_back(compact);
            out.starts.push_back(lineStart);
            out.quoteMarks.push_back(quoteMarks);
        }
        ++out.count;
        record.Reset();
    };
    while (pos < end) {
        const auto rest = static_cast<size_t>(end - pos);
        const size_t length = NextLineBreak(mText.substr(static_cast<size_t>(pos), rest));
        // The line's characters and its line end, then the counters that GetChar works out
        // from the quotes and from the previous line.
        const size_t counted = std::min(length + 1, rest);
        std::array<uint32_t, vl_CTextToken::kCounterCount>& counts = record.mCounts;
        const unsigned char* line = text + pos;
        const size_t under = std::min(length, static_cast<size_t>(std::max(previousLength, 0)));
        bool odd = false;
        bool doubled = false;
        CountLine(line, counted, text + previousStart, under, textEnd, counts, odd, doubled);
        const auto quoteMarks = static_cast<uint8_t>((odd ? kOddQuotes : 0) | (doubled ? kDoubledQuote : 0));
        const int32_t lineStart = pos;
        pos += static_cast<int32_t>(counted);
        if (counted == length) {
            // A last line without a line end: Prescan ends it.
            out.open = counts;
            out.openQuoteMarks = quoteMarks;
            out.openStart = lineStart;
            out.previousStart = previousStart;
            out.previousLength = previousLength;
            return;
        }
        if (line[length] == '\r' && mFoldCRLF && pos < end && text[pos] == '\n') {
            ++pos;
            record.CountChar('\n', 0, false);
        }
        previousLength = static_cast<int32_t>(length);
        previousStart = lineStart;
        endLine(lineStart, quoteMarks);
    }
    out.openStart = pos;
    out.previousStart = previousStart;
    out.previousLength = previousLength;
}

vl_CImportTokenizer::SCompactCounts vl_CImportTokenizer::CountStoredLine(size_t j) const
{
    // As PrescanLines counts: the line with its line end, the commas outside quotes of the
    // line, and the blanks and digits under those of the line before.
    const auto* text = reinterpret_cast<const unsigned char*>(mText.data());
    const auto start = static_cast<size_t>(mLineStarts[j]);
    const auto next = static_cast<size_t>(mLineStarts[j + 1]);
    SCounts counts{};
    CountRun(text + start, next - start, counts);
    const std::string_view line = StoredText(j);
    bool odd = false;
    counts[9] = CountCommasOutsideQuotes(reinterpret_cast<const unsigned char*>(line.data()), line.size(), odd);
    if (j > 0) {
        const std::string_view above = StoredText(j - 1);
        CountUnder(reinterpret_cast<const unsigned char*>(line.data()), reinterpret_cast<const unsigned char*>(above.data()),
                   std::min(line.size(), above.size()), counts[10], counts[11]);
    }
    SCompactCounts compact{};
    if (counts[0] >= kLongLine) {
        compact[0] = kLongLine; // the full counters stay among the long lines
    } else {
        for (size_t k = 0; k < compact.size(); ++k)
            compact[k] = static_cast<uint8_t>(counts[k]);
    }
    return compact;
}

void vl_CImportTokenizer::Recount(size_t chunk) const
{
    const size_t first = chunk * kChunkLines;
    const size_t last = std::min(first + kChunkLines, mLineCount);
    CLineCounts& lines = mChunks[chunk];
    lines.reserve(last - first);
    for (size_t j = first; j < last; ++j)
        lines.push_back(CountStoredLine(j));
}

void vl_CImportTokenizer::RecallCounters() const
{
    for (size_t chunk = 0; chunk < mChunks.size(); ++chunk)
        if (mChunks[chunk].empty())
            Recount(chunk);
}

void vl_CImportTokenizer::ForgetPassedLines()
{
    const auto current = static_cast<size_t>(mRange.currentLine);
    while (mFirstKeptChunk < mChunks.size() && (mFirstKeptChunk + 2) * kChunkLines <= current) {
        mChunks[mFirstKeptChunk] = CLineCounts();
        ++mFirstKeptChunk;
    }
}

uint32_t vl_CImportTokenizer::LongLineCount(size_t j, size_t k) const
{
    const auto line = static_cast<int32_t>(j);
    const auto it = std::lower_bound(mLongLines.begin(), mLongLines.end(), line,
                                     [](const auto& entry, int32_t at) { return entry.first < at; });
    return it->second[k];
}

void vl_CImportTokenizer::GetLine(int32_t i, vl_CTextToken& record) const
{
    record.Reset();
    if (i < 0 || i >= GetUsableLineCount())
        return;
    const auto j = static_cast<size_t>(mRange.firstLine + i);
    for (size_t k = 0; k < record.mCounts.size(); ++k)
        record.mCounts[k] = StoredCount(j, k);
    record.mText.assign(StoredText(j));
}

void vl_CImportTokenizer::GetLineCounters(int32_t i, std::array<uint32_t, vl_CTextToken::kCounterCount>& counts) const
{
    counts.fill(0);
    if (i < 0 || i >= GetUsableLineCount())
        return;
    const auto j = static_cast<size_t>(mRange.firstLine + i);
    const CLineCounts& chunk = mChunks[j / kChunkLines];
    if (chunk.empty()) [[unlikely]]
        Recount(j / kChunkLines);
    const SCompactCounts& compact = chunk[j % kChunkLines];
    if (compact[0] == kLongLine) {
        for (size_t k = 0; k < counts.size(); ++k)
            counts[k] = LongLineCount(j, k);
        return;
    }
    for (size_t k = 0; k < counts.size(); ++k)
        counts[k] = compact[k];
}

vl_CImportTokenizer::CScanMemo::~CScanMemo() = default;

