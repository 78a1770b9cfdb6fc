#include "vl_CCollectionOrder.h"

#include "qel_CIndexSet.h"
#include "qel_Exceptions.h"
#include "qel_MLocaleService.h"
#include "qel_ULargeBlocks.h"
#include "qel_UTextUtilities.h"
#include "vl_CDataElement.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Values written or read per sink call by the streamed forms.
constexpr size_t kStreamBlock = 1024;

// --- Compact unsigned integers of the run-length layer

int32_t CompactSize(uint32_t v)
{
    return v < 254 ? 1 : (v < 65536 ? 3 : 5);
}

uint32_t ReadCompact(qel_CReadStream& stream)
{
    const uint8_t head = stream.ReadUInt8();
    if (head < 254)
        return head;
    if (head == 254)
        return stream.ReadUInt16();
    return stream.ReadUInt32();
}

// The compact integers of a layer read into memory whole, taken as ReadCompact takes them
// from the stream (the same byte order, qel_XUnderflowError where the bytes end): a shuffled
// order has three of them per entry, and each read from the stream passes through a sink
// per nesting level of the layers around it.
class CCompactBytes {
public:
    explicit CCompactBytes(qel_CReadStream& stream) : mSwap(stream.SwapsBytes())
    {
        qel_ULargeBlocks::Reserve(mBytes, static_cast<size_t>(std::max(stream.GetBytesLeft(), 0)));
        mBytes.resize(static_cast<size_t>(std::max(stream.GetBytesLeft(), 0)));
        stream.ReadBytes(mBytes.data(), static_cast<int32_t>(mBytes.size()));
    }
    uint32_t Next()
    {
        const auto head = Take<uint8_t>();
        if (head < 254)
            return head;
        if (head == 254)
            return Take<uint16_t>();
        return Take<uint32_t>();
    }

private:
    template <class T>
    T Take()
    {
        if (mBytes.size() - mAt < sizeof(T))
            throw qel_XUnderflowError();
        T v;
        std::memcpy(&v, mBytes.data() + mAt, sizeof v);
        mAt += sizeof v;
        if constexpr (sizeof(T) == 2)
            return mSwap ? __builtin_bswap16(v) : v;
        else if constexpr (sizeof(T) == 4)
            return mSwap ? __builtin_bswap32(v) : v;
        else
            return v;
    }

    std::vector<unsigned char> mBytes;
    size_t mAt = 0;
    bool mSwap;
};

// The ids under which the nodes of an order are streamed, each asked of the helper once,
// when first needed: a shuffled order has a run per entry, nearly all of one node.
class CStreamIDs {
public:
    CStreamIDs(const vl_CCollectionOrder::CDataSourceHelper& helper, const std::vector<vl_CCaseDataNode*>& nodes)
        : mHelper(helper), mNodes(nodes), mIDs(nodes.size())
    {
    }
    // The id of the node with the number.
    unsigned int Of(uint32_t number)
    {
        std::optional<unsigned int>& id = mIDs[number];
        if (!id)
            id = mHelper.IdOf(mNodes[number]);
        return *id;
    }

private:
    const vl_CCollectionOrder::CDataSourceHelper& mHelper;
    const std::vector<vl_CCaseDataNode*>& mNodes;
    std::vector<std::optional<unsigned int>> mIDs;
};

[[noreturn]] void ThrowOrderError(const std::string& what)
{
    throw qel_XFormatError("vl_CCollectionOrder: " + what);
}

// The number of entries of the run that starts at position: same node, indices rising by one.
template <class TEntry>
size_t RunLength(const std::vector<TEntry>& entries, size_t position)
{
    size_t end = position + 1;
    while (end < entries.size() && entries[end].node == entries[position].node &&
           static_cast<int64_t>(entries[end].index) == static_cast<int64_t>(entries[end - 1].index) + 1)
        ++end;
    return end - position;
}

// --- The sort key of one value: its class in the sort's ranking and what orders it there.

enum ESortClass : uint8_t { kSortEmpty, kSortMissing, kSortText, kSortBoolean, kSortNumber, kSortOther };

uint8_t NaNCode(double x)
{
    return static_cast<uint8_t>(std::bit_cast<uint64_t>(x) & 0xFF);
}

ESortClass SortClassOf(const vl_CDataElement& value)
{
    if (value.IsEmpty())
        return kSortEmpty;
    if (value.IsNumeric())
        return std::isnan(value.GetReal()) ? kSortMissing : kSortNumber;
    if (value.IsString())
        return kSortText;
    if (value.IsBoolean())
        return kSortBoolean;
    return kSortOther;
}

struct SSortKey {
    double number = 0; // the number, the NaN code or 0/1 of a boolean
    int32_t text = -1; // index into the distinct texts of the sort
    ESortClass sortClass = kSortEmpty;
};

// The distinct texts of a sort, each kept once under its number: cases repeat a few texts
// as a rule (categories), and a copy of every case's text, hashed again to find the
// distinct ones, cost more than the rest of the sort. The numbers are found through a table
// of open addressing (a power of two of slots, at most half of them used, probed in turn),
// each text kept with its hash; the library's hash map divided and followed a chain for
// every case.
class CSortTexts {
public:
    size_t size() const { return mTexts.size(); }
    const qel_CString& operator[](size_t i) const { return mTexts[i]; }
    // The number of the value's text, kept when it is new.
    int32_t Add(const vl_CDataElement& value)
    {
        value.GetString(mScratch);
        const uint64_t hash = Hash(mScratch);
        if (2 * (mTexts.size() + 1) > mSlots.size())
            Grow();
        const size_t mask = mSlots.size() - 1;
        for (size_t slot = static_cast<size_t>(hash) & mask;; slot = (slot + 1) & mask) {
            const int32_t number = mSlots[slot];
            if (number < 0) {
                mSlots[slot] = static_cast<int32_t>(mTexts.size());
                mTexts.push_back(mScratch);
                mHashes.push_back(hash);
                return mSlots[slot];
            }
            if (mHashes[static_cast<size_t>(number)] == hash && mTexts[static_cast<size_t>(number)] == mScratch)
                return number;
        }
    }

private:
    // FNV-1a, inline: the texts of a sort are short.
    static uint64_t Hash(std::string_view text)
    {
        uint64_t h = 0xcbf29ce484222325ULL;
        for (const char c : text)
            h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3ULL;
        return h ^ (h >> 29);
    }
    void Grow()
    {
        std::vector<int32_t> slots(std::max<size_t>(64, 2 * mSlots.size()), -1);
        const size_t mask = slots.size() - 1;
        for (size_t number = 0; number < mTexts.size(); ++number) {
            size_t slot = static_cast<size_t>(mHashes[number]) & mask;
            while (slots[slot] >= 0)
                slot = (slot + 1) & mask;
            slots[slot] = static_cast<int32_t>(number);
        }
        mSlots.swap(slots);
    }

    std::deque<qel_CString> mTexts;
    std::vector<uint64_t> mHashes;
    std::vector<int32_t> mSlots;
    qel_CString mScratch;
};

// The key of a value of any class but text.
SSortKey MakeNumberKey(const vl_CDataElement& value, ESortClass sortClass)
{
    SSortKey key;
    key.sortClass = sortClass;
    switch (sortClass) {
    case kSortMissing:
        key.number = NaNCode(value.GetReal());
        break;
    case kSortNumber:
        key.number = value.GetReal();
        break;
    case kSortBoolean:
        key.number = value.GetBoolean() ? 1 : 0;
        break;
    case kSortText:
    case kSortEmpty:
    case kSortOther:
        break;
    }
    return key;
}

SSortKey MakeSortKey(const vl_CDataElement& value, CSortTexts& texts)
{
    const ESortClass sortClass = SortClassOf(value);
    if (sortClass != kSortText)
        return MakeNumberKey(value, sortClass);
    SSortKey key;
    key.sortClass = kSortText;
    key.text = texts.Add(value);
    return key;
}

int32_t Sign(double a, double b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// --- The key sort: positions in sorted order, stable, as std::stable_sort under
// CompareCaseValues (less for ascending, greater for descending) would give them, without
// comparisons for anything but texts.

// A number's bits as an unsigned key whose order is the numbers' order; -0 and +0 (equal
// under the comparison) give one key.
uint64_t OrderedBits(double x)
{
    const uint64_t bits = std::bit_cast<uint64_t>(x == 0 ? 0.0 : x);
    return (bits & 0x8000000000000000ULL) != 0 ? ~bits : bits | 0x8000000000000000ULL;
}

// A key of the radix sort and the position it belongs to, moved together so that each pass
// writes one stream per bucket. Packed to twelve bytes: the passes move a quarter less than
// with the padding of an aligned pair.
struct __attribute__((packed, aligned(4))) SRadixItem {
    uint64_t key;
    int32_t position;
};
static_assert(sizeof(SRadixItem) == 12);

// Ranges this short are sorted by insertion: a digit pass costs more than the moves.
constexpr size_t kInsertionItems = 32;
// Ranges this long split on 11 bits at a time, and four times as long on 13 (which leaves
// parts of a few items for the insertion sort); shorter ones on 8, whose counts stay small
// next to the range.
constexpr size_t kWideDigitItems = 4096;
constexpr int kWidestDigitBits = 13;

// Stable insertion sort of a short range by key.
void InsertionSort(SRadixItem* items, size_t n)
{
    for (size_t i = 1; i < n; ++i) {
        const SRadixItem item = items[i];
        size_t j = i;
        for (; j > 0 && items[j - 1].key > item.key; --j)
            items[j] = items[j - 1];
        items[j] = item;
    }
}

// Stable most-significant-digit radix sort of the n items at from by key, whose top
// equalBits bits are the same for all of them, with other (as long) as the second store;
// the sorted items end in other when toOther is set, else in from. Each range splits on the
// digit just below the bits its keys are known to share (at the top, those that the least
// and the greatest key share): a fixed split on the top bits put half of a uniform sample
// in one part, as the numbers of one binade share sign and exponent, and that part then
// needed a pass for every byte below. A digit that is the same for the whole range is
// passed over without moving an item. Each part is sorted the same way until it is short or
// its keys are equal. The counting pass keeps equal digits in their order, so ties keep the
// order they came in.
void SortRange(SRadixItem* from, SRadixItem* other, size_t n, bool toOther, int equalBits)
{
    if (n <= kInsertionItems) {
        SRadixItem* result = from;
        if (toOther) {
            std::copy(from, from + n, other);
            result = other;
        }
        InsertionSort(result, n);
        return;
    }
    const int digitBits = n >= 4 * kWideDigitItems ? kWidestDigitBits : (n >= kWideDigitItems ? 11 : 8);
    // The counts of 11 bits on the stack; those of the widest digit, rare, on the heap.
    std::array<uint32_t, (1U << 11) + 1> narrowStart;
    std::array<uint32_t, 1U << 11> narrowNext;
    std::unique_ptr<uint32_t[]> wide;
    uint32_t* start = narrowStart.data();
    uint32_t* next = narrowNext.data();
    if (digitBits > 11) {
        wide.reset(new uint32_t[(2U << kWidestDigitBits) + 1]);
        start = wide.get();
        next = start + (1U << kWidestDigitBits) + 1;
    }
    int shift = 0;
    uint64_t mask = 0;
    size_t buckets = 0;
    for (;;) {
        if (equalBits >= 64) {
            if (toOther)
                std::copy(from, from + n, other);
            return;
        }
        shift = std::max(0, 64 - equalBits - digitBits);
        mask = (uint64_t{1} << (64 - equalBits - shift)) - 1;
        buckets = size_t{mask} + 1;
        std::fill_n(start, buckets + 1, 0U);
        for (size_t i = 0; i < n; ++i)
            ++start[((from[i].key >> shift) & mask) + 1];
        if (start[((from[0].key >> shift) & mask) + 1] != n)
            break;
        equalBits = 64 - shift;
    }
    for (size_t b = 1; b <= buckets; ++b)
        start[b] += start[b - 1];
    std::copy(start, start + buckets, next);
    for (size_t i = 0; i < n; ++i)
        other[next[(from[i].key >> shift) & mask]++] = from[i];
    for (size_t b = 0; b < buckets; ++b) {
        const size_t first = start[b];
        const size_t count = start[b + 1] - first;
        if (count > 0)
            SortRange(other + first, from + first, count, !toOther, 64 - shift);
    }
}

// Stable radix sort by the 64-bit keys. Many keys are first counted by their top 16 bits,
// and runs of consecutive top values are gathered into parts of about equal counts (a top
// value is never split): the first pass spreads the items over those parts, where a split
// on bits alone put half of a uniform sample in one part (the numbers of one binade share
// sign and exponent) and needed a pass more for it. Each part is then sorted on the bits
// below those its first and last top value share.
void RadixSort(SRadixItem* items, size_t n)
{
    if (n < 2)
        return;
    std::unique_ptr<SRadixItem[]> buffer(new SRadixItem[n]);
    constexpr size_t kCountedTopItems = 16 * kWideDigitItems;
    if (n < kCountedTopItems) {
        uint64_t low = items[0].key;
        uint64_t high = items[0].key;
        for (size_t i = 1; i < n; ++i) {
            // By value: std::min and std::max take references, which may not bind to a
            // field of the packed item.
            const uint64_t key = items[i].key;
            low = std::min(low, key);
            high = std::max(high, key);
        }
        SortRange(items, buffer.get(), n, false, low == high ? 64 : std::countl_zero(low ^ high));
        return;
    }
    constexpr size_t kTopValues = size_t{1} << 16;
    constexpr size_t kParts = 1024;
    std::vector<uint32_t> counts(kTopValues, 0);
    for (size_t i = 0; i < n; ++i)
        ++counts[items[i].key >> 48];
    // The part of each top value, and the first and last top value of each part.
    std::vector<uint16_t> partOf(kTopValues);
    std::vector<uint32_t> start(1, 0);
    std::vector<uint32_t> firstValue(1, 0);
    std::vector<uint32_t> lastValue;
    const size_t target = n / kParts;
    size_t inPart = 0;
    uint32_t lastNonEmpty = 0;
    for (size_t v = 0; v < kTopValues; ++v) {
        if (counts[v] == 0) {
            partOf[v] = static_cast<uint16_t>(start.size() - 1);
            continue;
        }
        lastNonEmpty = static_cast<uint32_t>(v);
        if (inPart == 0)
            firstValue.back() = static_cast<uint32_t>(v);
        partOf[v] = static_cast<uint16_t>(start.size() - 1);
        inPart += counts[v];
        if (inPart >= target) {
            lastValue.push_back(static_cast<uint32_t>(v));
            start.push_back(start.back() + static_cast<uint32_t>(inPart));
            firstValue.push_back(0);
            inPart = 0;
        }
    }
    if (inPart > 0) {
        lastValue.push_back(lastNonEmpty);
        start.push_back(start.back() + static_cast<uint32_t>(inPart));
    } else {
        firstValue.pop_back();
    }
    const size_t parts = start.size() - 1;
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    for (size_t i = 0; i < n; ++i)
        buffer[next[partOf[items[i].key >> 48]]++] = items[i];
    for (size_t p = 0; p < parts; ++p) {
        const size_t first = start[p];
        const size_t count = start[p + 1] - first;
        if (count == 0)
            continue;
        const uint64_t a = uint64_t{firstValue[p]} << 48;
        const uint64_t b = uint64_t{lastValue[p]} << 48;
        SortRange(buffer.get() + first, items + first, count, true, a == b ? 16 : std::countl_zero(a ^ b));
    }
}

// Whether the entries hold each index 0 .. n - 1 of one node once (in any order). A byte
// per index: the marks stay in the caches where a position per index would not.
template <class TEntry>
bool HoldsEachIndexOfOneNode(const std::vector<TEntry>& entries)
{
    if (entries.size() < 2)
        return false;
    const auto node = entries[0].node;
    std::vector<uint8_t> seen(entries.size(), 0);
    for (const TEntry& entry : entries) {
        if (entry.node != node || entry.index < 0 || static_cast<size_t>(entry.index) >= entries.size() ||
            seen[static_cast<size_t>(entry.index)] != 0)
            return false;
        seen[static_cast<size_t>(entry.index)] = 1;
    }
    return true;
}

std::vector<int32_t> SortKeys(const std::vector<SSortKey>& keys, const CSortTexts& texts,
                              bool ascending)
{
    // First the classes, by counting (their ranking is fixed), then each class in its own
    // range: numbers, NaN codes and booleans by their keys (inverted for a descending
    // sort, so that equal keys still keep their order), texts by comparison. Empty and
    // other values are all equal within their class.
    constexpr size_t kClasses = kSortOther + 1;
    std::array<size_t, kClasses + 1> start{};
    for (const SSortKey& key : keys)
        ++start[(ascending ? key.sortClass : kSortOther - key.sortClass) + 1];
    for (size_t c = 1; c <= kClasses; ++c)
        start[c] += start[c - 1];
    std::array<size_t, kClasses> next{};
    std::copy(start.begin(), start.end() - 1, next.begin());
    std::vector<int32_t> sorted(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        sorted[next[ascending ? keys[i].sortClass : kSortOther - keys[i].sortClass]++] = static_cast<int32_t>(i);

    for (size_t c = 0; c < kClasses; ++c) {
        const size_t first = start[c];
        const size_t last = start[c + 1];
        if (last - first < 2)
            continue;
        const auto sortClass = static_cast<ESortClass>(ascending ? c : kSortOther - c);
        switch (sortClass) {
        case kSortMissing:
        case kSortBoolean:
        case kSortNumber: {
            std::vector<SRadixItem> items(last - first);
            for (size_t i = 0; i < items.size(); ++i) {
                const int32_t position = sorted[first + i];
                const uint64_t bits = OrderedBits(keys[static_cast<size_t>(position)].number);
                items[i] = SRadixItem{ascending ? bits : ~bits, position};
            }
            RadixSort(items.data(), items.size());
            for (size_t i = 0; i < items.size(); ++i)
                sorted[first + i] = items[i].position;
            break;
        }
        case kSortText: {
            // Each distinct text is weighed once: the user's collator makes a key for it
            // and the keys are ranked, texts that collate equal sharing a rank, so that the
            // texts sort by their ranks as integers. A collation key per case, compared
            // n log n times, cost more than everything else of the sort. Equal bytes
            // collate equal, so the cases of one text (the keys number the distinct texts)
            // share its rank; the ranks order as CompareCaseValues orders the texts, and the
            // stable radix sort keeps the ties in their order.
            const size_t count = last - first;
            std::vector<std::string_view> distinct(texts.size());
            for (size_t t = 0; t < texts.size(); ++t)
                distinct[t] = texts[t];
            const std::unique_ptr<qel_MLocaleService::MCollationKeys> collation =
                qel_MLocaleService::Get().MakeCollationKeys(distinct, false);
            std::vector<uint32_t> byCollation(distinct.size());
            std::iota(byCollation.begin(), byCollation.end(), 0u);
            std::sort(byCollation.begin(), byCollation.end(),
                      [&](uint32_t a, uint32_t b) { return collation->Compare(a, b) < 0; });
            // Equivalent texts stand together in a strict weak order: a rank grows where
            // a text collates after the one before it.
            std::vector<uint64_t> rank(distinct.size(), 0);
            for (size_t k = 1; k < byCollation.size(); ++k)
                rank[byCollation[k]] =
                    rank[byCollation[k - 1]] + (collation->Compare(byCollation[k - 1], byCollation[k]) != 0 ? 1 : 0);
            // The ranks are few (no more than the distinct texts): a stable counting pass
            // over them, the last rank first for a descending sort.
            const size_t ranks = rank.empty() ? 0 : static_cast<size_t>(rank[byCollation.back()]) + 1;
            std::vector<uint32_t> rankOf(count);
            std::vector<size_t> next(ranks + 1, 0);
            for (size_t i = 0; i < count; ++i) {
                const auto r = static_cast<size_t>(rank[static_cast<size_t>(keys[static_cast<size_t>(sorted[first + i])].text)]);
                rankOf[i] = static_cast<uint32_t>(ascending ? r : ranks - 1 - r);
                ++next[rankOf[i] + 1];
            }
            for (size_t r = 1; r <= ranks; ++r)
                next[r] += next[r - 1];
            std::vector<int32_t> placed(count);
            for (size_t i = 0; i < count; ++i)
                placed[next[rankOf[i]]++] = sorted[first + i];
            std::copy(placed.begin(), placed.end(), sorted.begin() + static_cast<std::ptrdiff_t>(first));
            break;
        }
        case kSortEmpty:
        case kSortOther:
            break;
        }
    }
    return sorted;
}

// --- The reads and moves of a sort by values

// Reads this many positions ahead are started early where the positions visit the values
// or the entries at random.
constexpr size_t kAhead = 16;

// The radix items of the numbers a node holds, the entries being its cases 0 .. n - 1 in
// any order; none when any number is a NaN.
template <class TEntry>
std::unique_ptr<SRadixItem[]> RadixItemsOfHeldNumbers(const double* held, const std::vector<TEntry>& entries,
                                                      bool ascending)
{
    const size_t n = entries.size();
    std::unique_ptr<SRadixItem[]> items(new SRadixItem[n]);
    bool nan = false;
    for (size_t p = 0; p < n; ++p) {
        if (p + kAhead < n)
            __builtin_prefetch(&held[static_cast<size_t>(entries[p + kAhead].index)]);
        const double x = held[static_cast<size_t>(entries[p].index)];
        nan |= x != x;
        const uint64_t bits = OrderedBits(x);
        items[p] = SRadixItem{ascending ? bits : ~bits, static_cast<int32_t>(p)};
    }
    if (nan)
        items.reset();
    return items;
}

// The plain numbers of the cases 0 .. n - 1 (n > 0) of first's node, by index, when the
// node gives them as one block; else none.
std::vector<double> PlainNumbersByIndex(const vl_CCollectionOrder::PlainNumberReader& plain,
                                        const vl_CCollectionOrder::SEntry& first, size_t n)
{
    std::vector<double> numbers(n);
    if (!plain(first, static_cast<int32_t>(n), numbers.data()))
        return {};
    return numbers;
}

// The radix items of numbers read by index, the entries being the cases 0 .. n - 1 of one
// node. Every item is written before it is read, so the store starts uninitialized.
template <class TEntry>
std::unique_ptr<SRadixItem[]> RadixItemsOfNumbersByIndex(const std::vector<double>& numbers,
                                                         const std::vector<TEntry>& entries, bool ascending)
{
    const size_t n = entries.size();
    std::unique_ptr<SRadixItem[]> items(new SRadixItem[n]);
    for (size_t p = 0; p < n; ++p) {
        if (p + kAhead < n)
            __builtin_prefetch(&numbers[static_cast<size_t>(entries[p + kAhead].index)]);
        const uint64_t bits = OrderedBits(numbers[static_cast<size_t>(entries[p].index)]);
        items[p] = SRadixItem{ascending ? bits : ~bits, static_cast<int32_t>(p)};
    }
    return items;
}

// The radix items of the number keys at positions 0 .. n - 1.
template <class TKeyAt>
std::unique_ptr<SRadixItem[]> RadixItemsOfKeys(size_t n, const TKeyAt& keyAt, bool ascending)
{
    std::unique_ptr<SRadixItem[]> items(new SRadixItem[n]);
    for (size_t p = 0; p < n; ++p) {
        const uint64_t bits = OrderedBits(keyAt(p).number);
        items[p] = SRadixItem{ascending ? bits : ~bits, static_cast<int32_t>(p)};
    }
    return items;
}

// The sort keys of the entries at positions 0 .. n - 1, read in position order.
template <class TEntryAt>
std::vector<SSortKey> SortKeysByPosition(size_t n, const TEntryAt& entryAt,
                                         const vl_CCollectionOrder::ValueReader& reader, CSortTexts& texts)
{
    std::vector<SSortKey> keys(n);
    vl_CDataElement value;
    for (size_t i = 0; i < n; ++i) {
        value.Clear();
        reader(entryAt(i), value);
        keys[i] = MakeSortKey(value, texts);
    }
    return keys;
}

// The sort keys of the cases 0 .. n - 1 of first's node, by index. They are made in index
// order and gathered later in the order of the positions: reading the entry at each
// position and storing its key there went to a random place twice per case, each waiting
// for the reader.
std::vector<SSortKey> SortKeysByIndex(vl_CCollectionOrder::SEntry first, size_t n,
                                      const vl_CCollectionOrder::ValueReader& reader,
                                      const vl_CCollectionOrder::ValueBlockReader& block, CSortTexts& texts)
{
    std::vector<SSortKey> keys(n);
    if (!block) {
        vl_CDataElement value;
        for (size_t i = 0; i < n; ++i) {
            first.index = static_cast<int32_t>(i);
            value.Clear();
            reader(first, value);
            keys[i] = MakeSortKey(value, texts);
        }
        return keys;
    }
    // A block at a time: a read through the node's chain for each case cost more than the
    // rest of a sort by texts.
    constexpr size_t kBlock = 1024;
    std::vector<vl_CDataElement> values(std::min(n, kBlock));
    for (size_t i = 0; i < n; i += kBlock) {
        const size_t count = std::min(kBlock, n - i);
        first.index = static_cast<int32_t>(i);
        block(first, static_cast<int32_t>(count), values.data());
        for (size_t k = 0; k < count; ++k)
            keys[i + k] = MakeSortKey(values[k], texts);
    }
    return keys;
}

// Puts the entries in their new order, where oldAt(i) is the old position of the entry that
// goes to i, and says in moves (when given) where each one went. The reads and writes of
// both go to random places: those a few positions ahead are started early.
template <class TEntry, class TOldAt>
void PutInNewOrder(std::vector<TEntry>& entries, const TOldAt& oldAt, std::vector<int32_t>* moves)
{
    const size_t n = entries.size();
    std::vector<TEntry> reordered(n);
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n)
            __builtin_prefetch(&entries[oldAt(i + kAhead)]);
        reordered[i] = entries[oldAt(i)];
    }
    entries.swap(reordered);
    if (moves != nullptr) {
        moves->assign(n, 0);
        for (size_t i = 0; i < n; ++i) {
            if (i + kAhead < n)
                __builtin_prefetch(moves->data() + oldAt(i + kAhead), 1);
            (*moves)[oldAt(i)] = static_cast<int32_t>(i);
        }
    }
}

} // namespace

// --- Helpers

vl_CCollectionOrder::CSetDataSourceHelper::CSetDataSourceHelper(vl_CCollectionOrder& order,
                                                                 const CDataSourceHelper& helper)
    : mOrder(order), mPrevious(order.mHelper)
{
    order.mHelper = &helper;
}

vl_CCollectionOrder::CSetDataSourceHelper::~CSetDataSourceHelper()
{
    mOrder.mHelper = mPrevious;
}

const vl_CCollectionOrder::CDataSourceHelper& vl_CCollectionOrder::Helper() const
{
    if (mHelper == nullptr)
        throw std::logic_error("vl_CCollectionOrder: streamed without a data-source helper");
    return *mHelper;
}

// --- Entries

vl_CCollectionOrder::vl_CCollectionOrder(const vl_CCollectionOrder& other)
    : qel_MStreamable(other), mEntries(other.mEntries), mNodes(other.mNodes), mIndexBound(other.mIndexBound)
{
}

vl_CCollectionOrder& vl_CCollectionOrder::operator=(const vl_CCollectionOrder& other)
{
    vl_CCollectionOrder copy(other);
    Swap(copy);
    return *this;
}

vl_CCollectionOrder::~vl_CCollectionOrder() = default;

bool vl_CCollectionOrder::CEntries::operator==(const CEntries& other) const
{
    return std::equal(begin(), end(), other.begin(), other.end());
}

bool vl_CCollectionOrder::CEntries::operator==(const std::vector<SEntry>& other) const
{
    return std::equal(begin(), end(), other.begin(), other.end());
}

uint32_t vl_CCollectionOrder::NodeNumber(vl_CCaseDataNode* node)
{
    uint32_t number = 0;
    if (FindNodeNumber(node, number))
        return number;
    // The table keeps nodes whose entries are gone (so that numbers stay put); only when it
    // is full are they dropped.
    if (mNodes.size() > kMaxNodes)
        CompactNodes();
    if (mNodes.size() > kMaxNodes)
        throw std::length_error("vl_CCollectionOrder: more than " + std::to_string(kMaxNodes) + " nodes in one order");
    mNodes.push_back(node);
    number = static_cast<uint32_t>(mNodes.size() - 1);
    if (mNodeNumbers.size() + 1 == mNodes.size())
        mNodeNumbers.emplace(node, number);
    return number;
}

void vl_CCollectionOrder::CompactNodes()
{
    ForgetRun();
    std::vector<uint16_t> renumbered(mNodes.size(), 0);
    std::vector<bool> named(mNodes.size(), false);
    for (const SPacked& entry : mEntries)
        named[entry.node] = true;
    std::vector<vl_CCaseDataNode*> nodes{nullptr};
    for (size_t k = 1; k < mNodes.size(); ++k) {
        if (named[k]) {
            renumbered[k] = static_cast<uint16_t>(nodes.size());
            nodes.push_back(mNodes[k]);
        }
    }
    for (SPacked& entry : mEntries)
        entry.node = renumbered[entry.node];
    mNodes.swap(nodes);
    mNodeNumbers.clear();
}

bool vl_CCollectionOrder::FindNodeNumber(const vl_CCaseDataNode* node, uint32_t& number) const
{
    // An order names a handful of nodes (the arrays of a case store, a sorter's upstream),
    // searched in place; a long table, of a store many pastes added arrays to, through its
    // index, where a search per new node made filling the table cost its square.
    constexpr size_t kSearchedNodes = 16;
    if (mNodes.size() <= kSearchedNodes) {
        const auto found = std::find(mNodes.begin(), mNodes.end(), node);
        if (found == mNodes.end())
            return false;
        number = static_cast<uint32_t>(found - mNodes.begin());
        return true;
    }
    if (mNodeNumbers.size() != mNodes.size()) {
        mNodeNumbers.clear();
        for (size_t k = 0; k < mNodes.size(); ++k)
            mNodeNumbers.emplace(mNodes[k], static_cast<uint32_t>(k));
    }
    const auto found = mNodeNumbers.find(node);
    if (found == mNodeNumbers.end())
        return false;
    number = found->second;
    return true;
}

vl_CCollectionOrder::SEntry vl_CCollectionOrder::GetEntry(int32_t position) const
{
    if (position < 0 || position >= GetCount())
        return SEntry{};
    return Unpack(mEntries[static_cast<size_t>(position)]);
}

void vl_CCollectionOrder::SetEntry(int32_t position, const SEntry& entry)
{
    SPacked& stored = mEntries.at(static_cast<size_t>(position));
    stored = Pack(entry);
    ForgetRun();
    RaiseBound(entry.index);
}

int32_t vl_CCollectionOrder::IndexOf(const SEntry& entry) const
{
    uint32_t node = 0;
    if (!FindNodeNumber(entry.node, node))
        return -1;
    const auto found = std::find_if(mEntries.begin(), mEntries.end(), [&](const SPacked& stored) {
        return stored.node == node && stored.index == entry.index;
    });
    return found == mEntries.end() ? -1 : static_cast<int32_t>(found - mEntries.begin());
}

void vl_CCollectionOrder::InsertRun(vl_CCaseDataNode* node, int32_t first, int32_t count, int32_t position)
{
    if (count <= 0)
        return;
    if (position < 0 || position > GetCount())
        throw std::out_of_range("vl_CCollectionOrder::InsertRun: position outside the order");
    const bool empty = node == nullptr || first == -1;
    const auto number = static_cast<uint16_t>(NodeNumber(node));
    ForgetRun();
    // The new entries are made as defaults and then written field by field: filling them
    // with a copy of one packed entry went through a store and a wider load of the stack
    // for every entry, which the processor cannot forward, and cost more than the rest of
    // a large append.
    const auto size = static_cast<size_t>(count);
    if (position == GetCount()) {
        qel_ULargeBlocks::Reserve(mEntries, mEntries.size() + size);
        mEntries.resize(mEntries.size() + size);
    } else {
        mEntries.insert(mEntries.begin() + position, size, SPacked{});
    }
    SPacked* const at = mEntries.data() + position;
    for (int32_t i = 0; i < count; ++i) {
        at[i].node = number;
        at[i].index = empty ? -1 : first + i;
    }
    if (!empty)
        RaiseBound(first + count - 1);
}

void vl_CCollectionOrder::AppendRun(vl_CCaseDataNode* node, int32_t first, int32_t count)
{
    InsertRun(node, first, count, GetCount());
}

void vl_CCollectionOrder::RemoveRange(int32_t position, int32_t count)
{
    if (count <= 0)
        return;
    ForgetRun();
    mEntries.erase(mEntries.begin() + position, mEntries.begin() + position + count);
}

void vl_CCollectionOrder::RemoveEntries(int32_t position, int32_t count)
{
    if (count <= 0)
        return;
    if (position == 0 && count >= GetCount()) {
        Clear();
        return;
    }
    qel_CIndexSet positions;
    positions.AddRange(position, position + count - 1);
    RemoveEntriesInSet(positions);
}

void vl_CCollectionOrder::RemoveEntriesInSet(const qel_CIndexSet& positions)
{
    // Removing the entries one at a time, as the nodes remove their cases, lowers each later
    // index of the same node once per removed index below it; this does the same in one
    // pass: the removed indices per node, sorted, then one count per remaining entry.
    ForgetRun();
    std::unordered_map<uint32_t, std::vector<int32_t>> removed;
    std::vector<SPacked> kept;
    kept.reserve(mEntries.size());
    qel_CIndexSet::CIterator next(positions);
    int32_t gone = next.First();
    for (size_t i = 0; i < mEntries.size(); ++i) {
        while (next.IsValid() && gone < static_cast<int32_t>(i))
            gone = next.Next();
        if (next.IsValid() && gone == static_cast<int32_t>(i)) {
            // By value: a reference may not bind to a field of the packed entry.
            const int32_t index = mEntries[i].index;
            removed[mEntries[i].node].push_back(index);
        }
        else
            kept.push_back(mEntries[i]);
    }
    if (removed.empty())
        return;
    for (auto& [node, indices] : removed)
        std::sort(indices.begin(), indices.end());
    // Entries of one node usually come in long runs: look the node up once per change.
    uint32_t lastNode = 0;
    const std::vector<int32_t>* lastIndices = nullptr;
    bool looked = false;
    for (SPacked& entry : kept) {
        if (!looked || entry.node != lastNode) {
            const auto found = removed.find(entry.node);
            lastNode = entry.node;
            lastIndices = found == removed.end() ? nullptr : &found->second;
            looked = true;
        }
        if (lastIndices == nullptr)
            continue;
        const int32_t index = entry.index;
        const auto below = std::lower_bound(lastIndices->begin(), lastIndices->end(), index);
        entry.index = index - static_cast<int32_t>(below - lastIndices->begin());
    }
    mEntries.swap(kept);
}

void vl_CCollectionOrder::ShiftIndices(const vl_CCaseDataNode* node, int32_t from, int32_t delta)
{
    if (mIndexBound < from)
        return;
    uint32_t number = 0;
    if (!FindNodeNumber(node, number))
        return;
    ForgetRun();
    bool grow = false;
    for (SPacked& entry : mEntries) {
        if (entry.node == number && entry.index >= from) {
            if (entry.index >= mIndexBound)
                grow = true;
            entry.index += delta;
        }
    }
    if (grow)
        mIndexBound += delta;
}

void vl_CCollectionOrder::SetAllNodes(vl_CCaseDataNode* node)
{
    const auto number = static_cast<uint16_t>(NodeNumber(node));
    ForgetRun();
    for (SPacked& entry : mEntries)
        entry.node = number;
}

void vl_CCollectionOrder::Rotate(int32_t first, int32_t middle, int32_t last)
{
    ForgetRun();
    std::rotate(mEntries.begin() + first, mEntries.begin() + middle, mEntries.begin() + last);
}

void vl_CCollectionOrder::Permute(const std::vector<int32_t>& sources)
{
    const size_t n = mEntries.size();
    if (sources.size() != n)
        throw std::invalid_argument("vl_CCollectionOrder::Permute: " + std::to_string(sources.size()) +
                                    " sources for " + std::to_string(n) + " entries");
    std::vector<SPacked> permuted(n);
    for (size_t p = 0; p < n; ++p) {
        const int32_t source = sources[p];
        if (source < 0 || static_cast<size_t>(source) >= n)
            throw std::invalid_argument("vl_CCollectionOrder::Permute: source " + std::to_string(source) +
                                        " outside " + std::to_string(n) + " entries");
        permuted[p] = mEntries[static_cast<size_t>(source)];
    }
    ForgetRun();
    mEntries.swap(permuted);
}

void vl_CCollectionOrder::Swap(vl_CCollectionOrder& other) noexcept
{
    ForgetRun();
    other.ForgetRun();
    mEntries.swap(other.mEntries);
    mNodes.swap(other.mNodes);
    mNodeNumbers.swap(other.mNodeNumbers);
    std::swap(mIndexBound, other.mIndexBound);
}

void vl_CCollectionOrder::Clear()
{
    ForgetRun();
    mEntries.clear();
}

// --- Sorting

void vl_CCollectionOrder::StableSort(const std::function<bool(const SEntry&, const SEntry&)>& less)
{
    ForgetRun();
    std::stable_sort(mEntries.begin(), mEntries.end(),
                     [&](const SPacked& a, const SPacked& b) { return less(Unpack(a), Unpack(b)); });
}

void vl_CCollectionOrder::SortByValues(const ValueReader& reader, bool ascending, std::vector<int32_t>* moves,
                                       const PlainNumberReader& plain, const PlainNumberView& view,
                                       const ValueBlockReader& block)
{
    // Each value is read once, up front: a comparison through the node chain for every
    // step of the sort would read each value about 2 log n times.
    // When the entries are the cases 0 .. n - 1 of one node, the values are read in the
    // node's order: after an earlier sort the positions visit them at random, and a read
    // that misses the caches for every case cost more than the sort itself.
    ForgetRun();
    const size_t n = mEntries.size();
    const bool byIndex = HoldsEachIndexOfOneNode(mEntries);
    const SEntry firstCase = byIndex ? SEntry{Unpack(mEntries.front()).node, 0} : SEntry{};
    // The radix items straight from the node's stored doubles, when the node keeps them so
    // and none is a NaN: without a copy of the numbers, whose fresh pages cost more to fault
    // in than the copy itself.
    std::unique_ptr<SRadixItem[]> items;
    if (byIndex && view) {
        if (const double* held = view(firstCase, static_cast<int32_t>(n)))
            items = RadixItemsOfHeldNumbers(held, mEntries, ascending);
    }
    // The plain numbers by index, when the node gives them as one block; otherwise the
    // keys, by index or by position.
    std::vector<double> numbers;
    if (byIndex && plain && !items)
        numbers = PlainNumbersByIndex(plain, firstCase, n);
    const bool plainRead = !numbers.empty();
    CSortTexts texts;
    std::vector<SSortKey> keys;
    if (!plainRead && !items) {
        if (byIndex)
            keys = SortKeysByIndex(firstCase, n, reader, block, texts);
        else
            keys = SortKeysByPosition(n, [&](size_t i) { return Unpack(mEntries[i]); }, reader, texts);
    }
    const auto keyAt = [&](size_t position) -> const SSortKey& {
        return keys[byIndex ? static_cast<size_t>(mEntries[position].index) : position];
    };
    if (items || plainRead ||
        std::all_of(keys.begin(), keys.end(), [](const SSortKey& key) { return key.sortClass == kSortNumber; })) {
        // Numbers alone, the usual sort: their radix items straight from the numbers or the
        // keys, as SortKeys would make them for its one class, without the keys in position
        // order.
        if (!items && plainRead)
            items = RadixItemsOfNumbersByIndex(numbers, mEntries, ascending);
        else if (!items)
            items = RadixItemsOfKeys(n, keyAt, ascending);
        std::vector<double>().swap(numbers);
        std::vector<SSortKey>().swap(keys);
        RadixSort(items.get(), n);
        PutInNewOrder(mEntries, [&](size_t i) { return static_cast<size_t>(items[i].position); }, moves);
        return;
    }
    if (byIndex) {
        std::vector<SSortKey> byPosition(n);
        for (size_t p = 0; p < n; ++p)
            byPosition[p] = keyAt(p);
        keys.swap(byPosition);
    }
    const std::vector<int32_t> sorted = SortKeys(keys, texts, ascending);
    PutInNewOrder(mEntries, [&](size_t i) { return static_cast<size_t>(sorted[i]); }, moves);
}

int32_t vl_CCollectionOrder::CompareCaseValues(const vl_CDataElement& a, const vl_CDataElement& b)
{
    // As the sort's keys compare, without a table of texts.
    const ESortClass classA = SortClassOf(a);
    const ESortClass classB = SortClassOf(b);
    if (classA != classB)
        return classA < classB ? -1 : 1;
    if (classA == kSortText) {
        const int32_t c = qel_UTextUtilities::CompareLocalized(a.GetString(), b.GetString());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (classA == kSortEmpty || classA == kSortOther)
        return 0;
    return Sign(MakeNumberKey(a, classA).number, MakeNumberKey(b, classB).number);
}

bool vl_CCollectionOrder::IsMissingValue(const vl_CDataElement& value)
{
    if (value.IsEmpty())
        return true;
    return value.IsNumeric() && std::isnan(value.GetReal());
}

int32_t vl_CCollectionOrder::CompareMissingValues(const vl_CDataElement& a, const vl_CDataElement& b)
{
    const bool missingA = IsMissingValue(a);
    const bool missingB = IsMissingValue(b);
    if (missingA != missingB)
        return missingA ? -1 : 1;
    if (!missingA)
        return 0;
    const uint8_t codeA = a.IsEmpty() ? 4 : NaNCode(a.GetReal());
    const uint8_t codeB = b.IsEmpty() ? 4 : NaNCode(b.GetReal());
    return codeA < codeB ? -1 : (codeB < codeA ? 1 : 0);
}

// --- Index-list form

void vl_CCollectionOrder::WriteIndexList(qel_CWriteStream& stream) const
{
    stream.WriteInt32(0);
    stream.WriteInt32(GetCount());
    // In blocks: one sink call, and one check of the layer's limit, per block of indices.
    std::array<uint32_t, kStreamBlock> block;
    const bool swap = stream.SwapsBytes();
    for (size_t first = 0; first < mEntries.size(); first += kStreamBlock) {
        const size_t count = std::min(kStreamBlock, mEntries.size() - first);
        for (size_t k = 0; k < count; ++k) {
            const auto index = static_cast<uint32_t>(mEntries[first + k].index);
            block[k] = swap ? __builtin_bswap32(index) : index;
        }
        stream.WriteBytes(block.data(), static_cast<int32_t>(count * sizeof(uint32_t)));
    }
}

void vl_CCollectionOrder::ReadIndexList(qel_CReadStream& stream, int32_t maxCount)
{
    ForgetRun();
    mEntries.clear();
    mIndexBound = 0;
    const int32_t flag = stream.ReadInt32();
    const int32_t count = stream.ReadInt32();
    if (count > maxCount)
        ThrowOrderError("index list of " + std::to_string(count) + " entries for " + std::to_string(maxCount) +
                        " cases");
    stream.CheckCount(count, flag > 0 ? 0 : 4, "vl_CCollectionOrder: index count");
    mEntries.reserve(static_cast<size_t>(count));
    if (flag > 0) {
        for (int32_t i = 0; i < count; ++i)
            mEntries.push_back(SPacked{0, i});
        RaiseBound(count - 1);
        return;
    }
    // Whole blocks while the stream knows they are there; the rest index by index, so that
    // a stream cut inside the list fails where single reads fail.
    std::array<uint32_t, kStreamBlock> block;
    const bool swap = stream.SwapsBytes();
    while (mEntries.size() < static_cast<size_t>(count)) {
        const size_t n = std::min(kStreamBlock, static_cast<size_t>(count) - mEntries.size());
        const int32_t bytes = static_cast<int32_t>(n * sizeof(uint32_t));
        if (!stream.KnowsBytesLeft() || stream.GetBytesLeft() < bytes)
            break;
        stream.ReadBytes(block.data(), bytes);
        for (size_t k = 0; k < n; ++k) {
            const auto index = static_cast<int32_t>(swap ? __builtin_bswap32(block[k]) : block[k]);
            mEntries.push_back(SPacked{0, index});
            RaiseBound(index);
        }
    }
    while (mEntries.size() < static_cast<size_t>(count)) {
        const int32_t index = stream.ReadInt32();
        mEntries.push_back(SPacked{0, index});
        RaiseBound(index);
    }
}

// --- Run-length layer

int32_t vl_CCollectionOrder::GetLayerSize() const
{
    CStreamIDs ids(Helper(), mNodes);
    int64_t size = CompactSize(static_cast<uint32_t>(mEntries.size()));
    for (size_t i = 0; i < mEntries.size();) {
        const size_t length = RunLength(mEntries, i);
        size += CompactSize(ids.Of(mEntries[i].node)) + CompactSize(static_cast<uint32_t>(mEntries[i].index)) +
                CompactSize(static_cast<uint32_t>(length));
        i += length;
    }
    if (size > std::numeric_limits<int32_t>::max())
        throw qel_XOverflowError("vl_CCollectionOrder: layer too large");
    return static_cast<int32_t>(size);
}

void vl_CCollectionOrder::WriteLayer(qel_CWriteStream& stream) const
{
    // The runs are encoded into a buffer that goes to the stream whenever it fills: a
    // shuffled order has a run per entry, and three sink calls per entry cost more than
    // encoding them.
    CStreamIDs ids(Helper(), mNodes);
    constexpr size_t kRunBytes = 15; // three compact integers of five bytes at most
    std::vector<unsigned char> buffer(kStreamBlock * kRunBytes + kRunBytes);
    unsigned char* const begin = buffer.data();
    unsigned char* at = begin;
    const bool swap = stream.SwapsBytes();
    const auto put = [&](uint32_t v) {
        if (v < 254) {
            *at++ = static_cast<unsigned char>(v);
        } else if (v < 65536) {
            *at++ = 254;
            const uint16_t half = swap ? __builtin_bswap16(static_cast<uint16_t>(v)) : static_cast<uint16_t>(v);
            std::memcpy(at, &half, sizeof half);
            at += sizeof half;
        } else {
            *at++ = 255;
            const uint32_t word = swap ? __builtin_bswap32(v) : v;
            std::memcpy(at, &word, sizeof word);
            at += sizeof word;
        }
    };
    const auto flush = [&] {
        stream.WriteBytes(begin, static_cast<int32_t>(at - begin));
        at = begin;
    };
    put(static_cast<uint32_t>(mEntries.size()));
    for (size_t i = 0; i < mEntries.size();) {
        const size_t length = RunLength(mEntries, i);
        put(ids.Of(mEntries[i].node));
        put(static_cast<uint32_t>(mEntries[i].index));
        put(static_cast<uint32_t>(length));
        i += length;
        if (static_cast<size_t>(at - begin) >= kStreamBlock * kRunBytes)
            flush();
    }
    flush();
}

void vl_CCollectionOrder::ReadLayer(qel_CReadStream& stream)
{
    ForgetRun();
    const CDataSourceHelper& helper = Helper();
    mEntries.clear();
    mIndexBound = 0;
    // Inside its layer the order knows the bytes left and takes them all at once (the
    // layer skips what its reader leaves anyway).
    std::optional<CCompactBytes> bytes;
    if (stream.KnowsBytesLeft())
        bytes.emplace(stream);
    const auto next = [&] { return bytes ? bytes->Next() : ReadCompact(stream); };
    const uint32_t count = next();
    if (count > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        ThrowOrderError("entry count " + std::to_string(count) + " too large");
    // Which indices of each node earlier runs named: every run is checked against its node's
    // cases first, so these never grow past the cases that exist.
    std::unordered_map<unsigned int, std::vector<bool>> named;
    // A shuffled order has a run per entry, nearly all of the node before: its node, case
    // count and marks are looked up again only when the node changes.
    unsigned int lastId = 0;
    vl_CCaseDataNode* node = nullptr;
    uint32_t number = 0;
    int64_t cases = 0;
    std::vector<bool>* seen = nullptr;
    while (mEntries.size() < count) {
        const unsigned int id = next();
        if (seen == nullptr || id != lastId) {
            node = helper.NodeOf(id);
            number = NodeNumber(node);
            cases = helper.CaseCountOf(id);
            seen = &named[id];
            seen->resize(static_cast<size_t>(std::max<int64_t>(cases, 0)));
            lastId = id;
            // Room for the whole count at once, as far as the first node's cases back it (a
            // count alone backs nothing): an order of one node's cases grows no more.
            if (mEntries.empty())
                mEntries.reserve(static_cast<size_t>(std::min<int64_t>(count, std::max<int64_t>(cases, 0))));
        }
        const uint32_t first = next();
        const uint32_t length = next();
        const auto where = [&] { return " at entry " + std::to_string(mEntries.size()); };
        if (length == 0)
            ThrowOrderError("run of length 0" + where());
        if (length > count - mEntries.size())
            ThrowOrderError("run of " + std::to_string(length) + " entries past the count " + std::to_string(count) +
                            where());
        if (static_cast<int64_t>(first) + length > cases)
            ThrowOrderError("run " + std::to_string(first) + " + " + std::to_string(length) + " past the " +
                            std::to_string(cases) + " cases of node " + std::to_string(id) + where());
        for (uint32_t k = first; k < first + length; ++k) {
            if ((*seen)[k])
                ThrowOrderError("case " + std::to_string(k) + " of node " + std::to_string(id) + " named twice" +
                                where());
            (*seen)[k] = true;
        }
        // Appended in place: a shuffled order has a run per entry, and inserting each run
        // looked its node up and checked its position again.
        if (node == nullptr) {
            mEntries.insert(mEntries.end(), length, SPacked{static_cast<uint16_t>(number), -1});
            continue;
        }
        for (uint32_t k = first; k < first + length; ++k)
            mEntries.push_back(SPacked{static_cast<uint16_t>(number), static_cast<int32_t>(k)});
        RaiseBound(static_cast<int32_t>(first + length - 1));
    }
}

int32_t vl_CCollectionOrder::GetRunLength(int32_t position, int32_t limit) const
{
    const int32_t count = GetCount();
    const int32_t most = std::min(limit, count - position);
    const int32_t wanted = position + most;
    // On the packed entries: the node numbers compare without the table of nodes.
    const SPacked* entries = mEntries.data();
    const auto extend = [&] {
        const SPacked start = mRun.start;
        int32_t end = mRun.end;
        while (end < wanted && entries[end].node == start.node && entries[end].index == start.index + (end - mRun.first))
            ++end;
        mRun.closed = end < wanted || end == count;
        mRun.end = end;
    };
    if (!mRun.closed && position >= mRun.first && position <= mRun.end && mRun.end < wanted)
        extend();
    if (position < mRun.first || position >= mRun.end) {
        mRun = SRun{position, position + 1, position + 1 == count, entries[position]};
        if (!mRun.closed)
            extend();
    }
    return std::min(most, mRun.end - position);
}

int32_t vl_CCollectionOrder::GetRun(int32_t position, int32_t limit, SEntry& entry) const
{
    const int32_t length = GetRunLength(position, limit);
    entry = Unpack(SPacked{mRun.start.node, mRun.start.index + (position - mRun.first)});
    return length;
}
