// vl_CAnalysisCursor: reads one attribute of a case-data node case by case for the
// analysis engines' walks.
#pragma once

#include "vl_CAttributeReference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

class vl_CCaseDataNode;
class vl_CCaseIterator;
class vl_CDataElement;

// Reads the attribute's values at increasing case indices of the node. It goes through the
// node's case iterator when the node has one that walks exactly the node's cases, and asks
// the node case by case otherwise (nodes that answer no iterator, clients whose iterator
// walks other cases). Numbers are in the attribute's unit, as the node's GetNumber gives
// them; values as stored. The cursor borrows node and reference: both must outlive it, and
// the node's cases must not change while it is used. Main thread.
class vl_CAnalysisCursor {
public:
    vl_CAnalysisCursor(const vl_CCaseDataNode& node, const vl_CAttributeReference& reference);
    ~vl_CAnalysisCursor();
    vl_CAnalysisCursor(const vl_CAnalysisCursor&) = delete;
    vl_CAnalysisCursor& operator=(const vl_CAnalysisCursor&) = delete;

    // The attribute's unit in the node (0: none).
    uint16_t GetUnit() const { return mUnit; }
    // Whether case i holds a value slot for the attribute (always, for a complete node and
    // attribute).
    bool StandsOn(int32_t i) const { return mComplete || NodeHasValue(i); }
    // The number at case i, NaN when missing. Indices must not decrease between calls.
    double NumberAt(int32_t i);
    // The value at case i as stored. Indices must not decrease between calls.
    void ValueAt(int32_t i, vl_CDataElement& value);
    // The number at case i as the node's GetNumber gives it (NaN where the case holds no
    // value slot): NumberAt's number, though a missing one may carry another NaN code.
    // Asked of the node in any order, without moving the iterator: for a few cases apart,
    // where the iterator would step through every case before them.
    double NumberOfCase(int32_t i) const;
    // The numbers of cases first ... first + count - 1 into out, NaN where a case holds no
    // value slot: NumberAt for each, read in one call (in blocks from the iterator while
    // its positions follow the cases). first must not be below the cases read before.
    void ReadNumbers(int32_t first, int32_t count, double* out);
    // Calls f(first, numbers, count) for consecutive blocks of cases, in order, first the
    // index of the block's first case and numbers as ReadNumbers gives them. Blocks hold at
    // most kBlockSize cases. Once per cursor.
    static constexpr int32_t kBlockSize = 512;
    template <class F>
    void ForEachBlockOfNumbers(F f)
    {
        const int32_t n = CaseCount();
        double block[kBlockSize];
        for (int32_t i = 0; i < n;) {
            const int32_t count = std::min(kBlockSize, n - i);
            const double* numbers = ViewNumbers(i, count);
            if (numbers == nullptr) {
                ReadNumbers(i, count, block);
                numbers = block;
            }
            f(i, numbers, count);
            i += count;
        }
    }
    // Calls f(case index, x) for each case, in order, that has a value slot holding a
    // finite number (the numbers the engines use). Once per cursor.
    template <class F>
    void ForEachUsableNumber(F f)
    {
        ForEachBlockOfNumbers([&f](int32_t first, const double* numbers, int32_t count) {
            for (int32_t k = 0; k < count; ++k) {
                if (std::isfinite(numbers[k]))
                    f(first + k, numbers[k]);
            }
        });
    }

private:
    // The numbers ReadNumbers would give, in place where the iterator keeps them so
    // (vl_CCaseIterator::ViewReals), for a complete node and attribute; null otherwise.
    const double* ViewNumbers(int32_t first, int32_t count);
    int32_t CaseCount() const;
    bool NodeHasValue(int32_t i) const;
    // Moves the iterator to i; false when there is no usable iterator.
    bool Seek(int32_t i);

    const vl_CCaseDataNode& mNode;
    const vl_CAttributeReference& mReference;
    std::unique_ptr<vl_CCaseIterator> mIterator;
    uint16_t mUnit = 0;
    bool mComplete = true;
};
