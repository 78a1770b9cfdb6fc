#include "vl_CAnalysisCursor.h"

#include "vl_AnalysisTestSupport.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseIterator.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaTestSupport.h"
#include "vl_UBuiltinFunctions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t kCases = 1300; // two blocks of the cursor and part of a third

class VlAnalysisCursor : public vl_CAnalysisTest {};

// The numbers of a walk in blocks against those of one case at a time, bit for bit: the
// blocks come from the columns in place where they keep plain doubles and are copied
// otherwise, which must not change a single number. x: random numbers with a missing value
// every 97 cases; y: whole numbers; t: numbers, metres, error values, empty values and texts
// past the first block, plain numbers before. Formulas over them make runs of plain
// results, runs with NaN results (missing x, roots of negatives) and runs of cells; each is
// walked in the holder's order, after its values went stale, and after a sort; and each
// case's number asked out of order equals the walk's too.

TEST_F(VlAnalysisCursor, BlocksOfNumbersEqualTheNumbersOfEachCase)
{
    // The library's functions (the engine's tests register stand-ins of some).
    vl_RegisterFormulaFunctions();
    const vl_FormulaTest::SUnits& u = vl_FormulaTest::Units();
    vl_CCollection collection;
    {
        std::vector<vl_CAttributeReference> refs;
        auto array = vl_CollectionTest::MakeArray(
            {{"x"}, {"y"}, {"t", vl_CHomoCaseAttribute::EStorage::kGeneric}}, kCases, refs);
        std::mt19937 generator(28);
        std::uniform_real_distribution<double> spread(-100, 1000);
        vl_CDataElement value;
        for (int32_t i = 0; i < kCases; ++i) {
            if (i % 97 != 5)
                array->SetNumber(i, refs[0], spread(generator));
            array->SetNumber(i, refs[1], 1 + i % 13);
            value.Clear();
            value.SetReal(std::round(spread(generator)) / 10);
            if (i >= vl_CAnalysisCursor::kBlockSize) {
                switch (i % 9) {
                case 0: value.SetUnit(u.m); break;
                case 1: value.SetReal(kNaN7); break;
                case 2: value.Clear(); break;
                case 3: value.SetString("case " + std::to_string(i)); break;
                default: break;
                }
            }
            array->SetValue(i, refs[2], value);
        }
        std::unique_ptr<vl_CCaseDataNode> node = std::move(array);
        collection.AdoptCases(node, 0);
    }
    const char* const rows[] = {
        "2*y+sqrt(y)", // plain numbers throughout
        "2*x+sqrt(y)", // a NaN result where x is missing
        "sqrt(x)",     // roots of negatives: error values
        "t*2+1",       // plain in the first block, cells after it
        "-x/y",        // a quotient, then a negation
    };
    const auto walk = [&](const vl_CAttributeReference& ref) {
        std::vector<double> numbers;
        vl_CAnalysisCursor cursor(collection, ref);
        cursor.ForEachBlockOfNumbers([&](int32_t first, const double* block, int32_t count) {
            EXPECT_EQ(first, static_cast<int32_t>(numbers.size()));
            EXPECT_LE(count, vl_CAnalysisCursor::kBlockSize);
            numbers.insert(numbers.end(), block, block + count);
        });
        return numbers;
    };
    const auto expectEachCase = [&](const vl_CAttributeReference& ref, const std::vector<double>& numbers) {
        ASSERT_EQ(numbers.size(), static_cast<size_t>(kCases));
        vl_CAnalysisCursor cursor(collection, ref);
        for (int32_t i = 0; i < kCases; ++i)
            ASSERT_EQ(std::bit_cast<uint64_t>(numbers[static_cast<size_t>(i)]), std::bit_cast<uint64_t>(cursor.NumberAt(i)))
                << "case " << i;
        // Asked of the node in any order, as the engines ask for a few changed cases: the
        // same numbers (a missing one may carry another NaN code).
        for (int32_t i = kCases - 1; i >= 0; i -= 7) {
            const double walked = numbers[static_cast<size_t>(i)];
            const double asked = cursor.NumberOfCase(i);
            if (std::isnan(walked))
                ASSERT_TRUE(std::isnan(asked)) << "case " << i << " out of order";
            else
                ASSERT_EQ(std::bit_cast<uint64_t>(walked), std::bit_cast<uint64_t>(asked)) << "case " << i << " out of order";
        }
    };
    for (const bool sorted : {false, true}) {
        if (sorted)
            collection.SortCases(vl_CollectionTest::FindAttribute(collection, "y"), false);
        for (const char* name : {"x", "y", "t"}) {
            SCOPED_TRACE(std::string(name) + (sorted ? ", sorted" : ""));
            const vl_CAttributeReference ref = vl_CollectionTest::FindAttribute(collection, name);
            expectEachCase(ref, walk(ref));
        }
        for (const char* typed : rows) {
            SCOPED_TRACE(std::string(typed) + (sorted ? ", sorted" : ""));
            const vl_CAttributeReference g = vl_CollectionTest::SetAttributeFormula(collection, "g", typed);
            const std::vector<double> first = walk(g);
            // Each formula has numbers somewhere, and NaN where a case gives none.
            EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](double x) { return std::isfinite(x); }));
            expectEachCase(g, first);
            // Stale values are computed by the walk that reads them.
            collection.BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, kCases);
            const std::vector<double> again = walk(g);
            expectEachCase(g, again);
        }
    }
}

} // namespace
