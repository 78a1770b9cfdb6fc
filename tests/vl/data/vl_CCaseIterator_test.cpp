/*
 * Walks columns of several storage kinds through the iterators they hand out and checks that they
 * keep the same position rules. A new iterator is unpositioned until it is sent to an end; a
 * forward pass stops at the case count and a backward pass at -1. One helper turns a forward pass
 * into text and another turns a backward pass into indices, so a single table can cover the kinds.
 * Block reads are held against one-by-one reads of the same column, bit for bit.
 */
#include "vl_CCaseIterator.h"

#include "vl_CaseDataTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// In the number lists given to vl_MakeColumn this stands for a case without a value.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

using VlCaseIterator = vl_CCaseDataTest;

// What a forward pass of the iterator sees, in the notation of vl_ColumnText, with "?" for
// a missing value.
std::string ForwardPass(vl_CCaseIterator& iterator)
{
    std::string seen;
    for (iterator.First(); !iterator.IsDone(); iterator.Next()) {
        if (!seen.empty())
            seen += " ";
        // Missing is asked first, so a case without a value shows as "?" in text and number
        // columns alike and never reaches GetString or GetReal.
        if (iterator.IsMissing()) {
            seen += "?";
        } else if (iterator.IsString()) {
            qel_CString text;
            iterator.GetString(text);
            seen += "'" + text + "'";
        } else {
            char number[32];
            std::snprintf(number, sizeof number, "%g", iterator.GetReal());
            seen += number;
        }
    }
    return seen;
}

std::string BackwardIndices(vl_CCaseIterator& iterator)
{
    std::string seen;
    if (iterator.GetCount() == 0)
        return seen;
    // The loop tests the index because IsDone reports only the far end and stays false at -1.
    // Indices are joined without a separator, so three cases give "210"; from eleven cases on the
    // text would be ambiguous.
    for (iterator.Last(); iterator.GetIndex() >= 0; iterator.Previous())
        seen += std::to_string(iterator.GetIndex());
    return seen;
}

TEST_F(VlCaseIterator, EachKindWalksItsValues)
{
    auto generic = vl_MakeColumn<vl_CGenericCaseData>({1, kNaN, 3});
    generic->SetString(1, "b");
    auto strings = std::make_unique<vl_CStringCaseData>();
    // Case 1 gets no string below and stays empty, which the iterator must report as missing.
    strings->InsertCases(0, 3);
    strings->SetString(0, "a");
    strings->SetString(2, "c");
    auto attribute = vl_AttributeWithColumn(*vl_MakeColumn<vl_CShortCaseData>({7, kNaN, 9}));
    const auto ints = vl_MakeColumn<vl_CIntCaseData>({1, kNaN, -4});
    const auto shorts = vl_MakeColumn<vl_CShortCaseData>({1, kNaN, -4});
    const auto reals = vl_MakeColumn<vl_CRealCaseData>({0.5, kNaN, 2});
    const auto floats = vl_MakeColumn<vl_CFloatCaseData>({0.5, kNaN, 2});
    // Each row: a value interface and what a forward pass sees.
    struct Row {
        const char* name;
        const vl_MCaseAttributeAPI& values;
        const char* expected;
    } rows[] = {
        {"generic", *generic, "1 'b' 3"},
        {"string: an empty string is missing", *strings, "'a' ? 'c'"},
        {"32-bit: the marker is missing", *ints, "1 ? -4"},
        {"16-bit", *shorts, "1 ? -4"},
        {"double", *reals, "0.5 ? 2"},
        {"float", *floats, "0.5 ? 2"},
        {"attribute: the standard iterator", *attribute, "7 ? 9"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<vl_CCaseIterator> iterator = row.values.NewCaseIterator();
        // The position checks depend on this order: nothing is positioned before the first pass,
        // and after it the iterator still counts as positioned although it stands past the last
        // case, at index 3 of 3.
        EXPECT_FALSE(iterator->IsPositioned());
        EXPECT_EQ(ForwardPass(*iterator), row.expected);
        EXPECT_TRUE(iterator->IsPositioned());
        EXPECT_EQ(iterator->GetCount(), 3);
        EXPECT_EQ(iterator->GetIndex(), 3);
        EXPECT_EQ(BackwardIndices(*iterator), "210");
    }
    // The standard iterator reads through the interface.
    vl_CStdCaseIterator standard(*generic);
    // Moving to case 1, the text cell, shows that the type is answered for each case and not for
    // the column. ForwardPass then starts again from First, so this position does not affect it.
    standard.First();
    standard.Next();
    EXPECT_TRUE(standard.IsString());
    EXPECT_EQ(ForwardPass(standard), "1 'b' 3");
}

TEST_F(VlCaseIterator, EmptyColumns)
{
    std::vector<std::unique_ptr<vl_CHomoCaseData>> columns;
    columns.push_back(std::make_unique<vl_CGenericCaseData>());
    columns.push_back(std::make_unique<vl_CStringCaseData>());
    columns.push_back(std::make_unique<vl_CIntCaseData>());
    columns.push_back(std::make_unique<vl_CRealCaseData>());
    for (const auto& column : columns) {
        SCOPED_TRACE(qel_FourCharText(column->GetClassID()));
        const std::unique_ptr<vl_CCaseIterator> iterator = column->NewCaseIterator();
        // With no cases, First lands on index 0, which already equals the count, so IsDone is true
        // at once. Last lands on -1, which is before the start and not done.
        iterator->First();
        EXPECT_TRUE(iterator->IsDone());
        iterator->Last();
        EXPECT_EQ(iterator->GetIndex(), -1);
        EXPECT_FALSE(iterator->IsDone());
    }
}

TEST_F(VlCaseIterator, NumericIteratorUnitsAndValues)
{
    const vl_SColumnUnits u;
    vl_CIntCaseData column;
    column.InsertCases(0, 2);
    // Storing 3 km gives the column its unit; case 1 stays missing for the checks after Next.
    column.SetValue(0, vl_RealCell(3, u.km));
    const std::unique_ptr<vl_CCaseIterator> iterator = column.NewCaseIterator();
    iterator->First();
    EXPECT_TRUE(iterator->HasUnit());
    uint16_t unit = 0;
    iterator->GetUnit(unit);
    EXPECT_EQ(unit, u.km);
    // The stored 3 is in km, so reading it in metres gives 3 * 1000 = 3000, while GetReal gives
    // the plain 3.
    EXPECT_DOUBLE_EQ(iterator->GetRealInUnit(u.m), 3000);
    EXPECT_FALSE(iterator->IsString());
    EXPECT_FALSE(iterator->IsExternalPointer());
    // The iterator's cell carries no unit, unlike the column's.
    vl_CDataElement cell = vl_RealCell(1, u.s);
    // The cell starts as 1 s, so reading 3 with unit 0 afterwards proves that both the number and
    // the unit were overwritten.
    iterator->GetValue(cell);
    EXPECT_TRUE(cell.IsReal());
    EXPECT_EQ(cell.GetReal(), 3);
    EXPECT_EQ(cell.GetUnit(), 0);
    iterator->Next();
    EXPECT_TRUE(iterator->IsMissing());
    // NaN compares unequal to itself, so the bit pattern is compared instead of the value.
    EXPECT_EQ(std::bit_cast<uint64_t>(iterator->GetReal()), kQuietNaNBits);
    qel_CString text = "kept";
    // On a missing case GetString leaves the caller's text as it was, so callers must not expect
    // it to be cleared.
    iterator->GetString(text);
    EXPECT_EQ(text, "kept");

    // The typed iterator of a double column gives the same values.
    const auto reals = vl_MakeColumn<vl_CRealCaseData>({1, 2, 3});
    double sum = 0;
    const auto typed = reals->NewNumericIterator();
    for (typed->First(); !typed->IsDone(); typed->Next())
        sum += typed->GetReal();
    EXPECT_EQ(sum, 6);
}

TEST_F(VlCaseIterator, BlockReadsGiveWhatOneByOneReadsGive)
{
    const vl_SColumnUnits u;
    auto generic = vl_MakeColumn<vl_CGenericCaseData>({1, kNaN, 3, 4, 5});
    generic->SetString(1, "b");
    // Only this cell carries a unit: it reads as 2 without a unit and as 2000 in metres, so a
    // block that spans it has to convert cell by cell.
    generic->SetValue(3, vl_RealCell(2, u.km));
    auto strings = std::make_unique<vl_CStringCaseData>();
    strings->InsertCases(0, 5);
    strings->SetString(0, "a");
    auto ints = vl_MakeColumn<vl_CIntCaseData>({1, kNaN, -4, 7, 8});
    ints->SetValue(0, vl_RealCell(3, u.km));
    const auto shorts = vl_MakeColumn<vl_CShortCaseData>({1, kNaN, -4, 0, 2});
    // 1e300 exceeds the range of a float, so a block read that went through single precision would
    // show here.
    const auto reals = vl_MakeColumn<vl_CRealCaseData>({0.5, kNaN, 2, -1, 1e300});
    const auto floats = vl_MakeColumn<vl_CFloatCaseData>({0.5, kNaN, 2, -1, 3});
    auto attribute = vl_AttributeWithColumn(*vl_MakeColumn<vl_CShortCaseData>({7, kNaN, 9, 1, 2}));
    // Each kind of iterator, with a column unit (ints: km), a cell unit (generic: km), text
    // and missing values; read without unit and in metres, from the second position on,
    // in blocks of two (the last one short) and then past the end.
    struct Row {
        const char* name;
        const vl_MCaseAttributeAPI& values;
    } rows[] = {
        {"generic", *generic}, {"string", *strings}, {"32-bit with unit", *ints}, {"16-bit", *shorts},
        {"double", *reals},    {"float", *floats},   {"attribute", *attribute},
    };
    for (const Row& row : rows) {
        for (const uint16_t unit : {uint16_t{0}, u.m}) {
            SCOPED_TRACE(std::string(row.name) + (unit == 0 ? ", no unit" : ", in m"));
            // Values are kept as bits so that missing cases, which read as NaN, can be compared
            // for equality.
            std::vector<uint64_t> expected;
            const std::unique_ptr<vl_CCaseIterator> single = row.values.NewCaseIterator();
            // The extra Next in the loop's start skips case 0, matching the block reader's start,
            // and leaves four of the five values.
            for (single->First(), single->Next(); !single->IsDone(); single->Next())
                expected.push_back(std::bit_cast<uint64_t>(unit == 0 ? single->GetReal() : single->GetRealInUnit(unit)));
            std::vector<uint64_t> read;
            const std::unique_ptr<vl_CCaseIterator> blocks = row.values.NewCaseIterator();
            blocks->First();
            blocks->Next();
            double block[2];
            std::vector<int32_t> sizes;
            // ReadReals returns how many values it wrote and moves the iterator on by that many; 0
            // means the end. Only the first n entries of the block belong to the current read.
            for (int32_t n; (n = blocks->ReadReals(block, 2, unit)) > 0;) {
                sizes.push_back(n);
                for (int32_t k = 0; k < n; ++k)
                    read.push_back(std::bit_cast<uint64_t>(block[k]));
            }
            EXPECT_EQ(read, expected);
            // Cases 1 to 4 fill two blocks of two; the third call returns 0 and adds no size.
            EXPECT_EQ(sizes, (std::vector<int32_t>{2, 2}));
            EXPECT_TRUE(blocks->IsDone());
            // Reading past the end leaves the index at the count, as a pass with Next does.
            EXPECT_EQ(blocks->GetIndex(), 5);
        }
    }
}

} // namespace
