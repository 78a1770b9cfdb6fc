/*
 * Checks an attribute that keeps its case values in a typed column and swaps that column for a
 * generic one when a stored value does not fit. Most tests store through the attribute, then
 * compare the column's class ID and the text of its cases, which shows both the conversion and
 * that the other cases survived it. The rest cover handing over a finished column, bad indexes,
 * streaming and cloning.
 */
#include "vl_CCaseAttribute.h"

#include "qel_ExpectThrow.h"
#include "vl_CaseDataTestSupport.h"
#include "vl_CFormulaCaseData.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// In the column lists below, this NaN stands for a missing case, shown as "." in the expected
// text.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

using VlHomoCaseAttribute = vl_CCaseDataTest;

// Storing through the attribute keeps a column that can hold the value and converts it to
// generic otherwise; either way the stored value reads back unchanged. Each row: the
// column the attribute has, the value stored into case 1, the kind afterwards and the
// values of the three cases.
TEST_F(VlHomoCaseAttribute, ColumnKindFollowsTheValues)
{
    const vl_SColumnUnits u;
    struct Row {
        const char* name;
        // Left null in the last row, whose column is built after the table because it needs a unit
        // set on it first.
        std::unique_ptr<vl_CHomoCaseData> column;
        // The values sit at the limits of each column: 40000 is above the 16-bit maximum of 32767,
        // 0.1 has no exact float form while 0.5 has, and -2147483648 and -32768 are the numbers
        // the integer columns use to mark a missing case.
        vl_CDataElement value;
        const char* kind;
        const char* values;
    } rows[] = {
        {"3.0 stays in a 32-bit column", vl_MakeColumn<vl_CIntCaseData>({1, 0, kNaN}), vl_RealCell(3), "IntC",
         "1 3 ."},
        {"2.5 turns a 32-bit column generic", vl_MakeColumn<vl_CIntCaseData>({1, 0, kNaN}), vl_RealCell(2.5), "GnCA",
         "1 2.5 ."},
        {"40000 stays in a 32-bit column", vl_MakeColumn<vl_CIntCaseData>({1, 0, 2}), vl_RealCell(40000), "IntC",
         "1 40000 2"},
        {"40000 turns a 16-bit column generic", vl_MakeColumn<vl_CShortCaseData>({1, 0, kNaN}), vl_RealCell(40000),
         "GnCA", "1 40000 ."},
        {"the 32-bit marker is a value", vl_MakeColumn<vl_CIntCaseData>({1, 0, 2}), vl_RealCell(-2147483648.0),
         "GnCA", "1 -2.14748e+09 2"},
        {"the 16-bit marker is a value", vl_MakeColumn<vl_CShortCaseData>({1, 0, 2}), vl_RealCell(-32768), "GnCA",
         "1 -32768 2"},
        {"0.1 turns a float column generic", vl_MakeColumn<vl_CFloatCaseData>({0.5, 0, kNaN}), vl_RealCell(0.1),
         "GnCA", "0.5 0.1 ."},
        {"a string turns a double column generic", vl_MakeColumn<vl_CRealCaseData>({1.5, 0, kNaN}),
         vl_StringCell("abc"), "GnCA", "1.5 'abc' ."},
        {"a number turns a string column generic", vl_MakeColumn<vl_CStringCaseData>({}), vl_RealCell(3), "GnCA",
         ". 3 ."},
        {"the empty cell turns a string column generic", vl_MakeColumn<vl_CStringCaseData>({}), vl_CDataElement(),
         "GnCA", ". . ."},
        {"kilometres into a metre column", vl_MakeColumn<vl_CRealCaseData>({1, 0, 2}), vl_RealCell(2, u.km), "RelC",
         "1 2km 2"},
        {"seconds into a kilometre column", nullptr, vl_RealCell(4, u.s), "GnCA", "1km 4s 2km"},
    };
    // The last row's column: a double column in kilometres.
    rows[11].column = vl_MakeColumn<vl_CRealCaseData>({1, 0, 2});
    // Storing 1 km gives the whole column that unit, so case 2, stored as a plain 2, is expected
    // as "2km". The row numbers 10 and 11 are fixed, so a row added before them must shift them
    // too.
    rows[11].column->SetValue(0, vl_RealCell(1, u.km));
    rows[10].column->SetValue(0, vl_RealCell(1, u.m));
    // Replaces the text given in the table now that the column is in metres: the 2 km stored into
    // case 1 is converted and reads 2000m, and the column stays a double column.
    rows[10].values = "1m 2000m 2m";
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The string rows start with no cases. Three are inserted, and the empty strings in cases
        // 0 and 2 must show as missing once the column is generic.
        if (row.column->GetCaseCount() == 0) {
            row.column->InsertCases(0, 3);
            row.column->SetString(0, "");
            row.column->SetString(2, "");
        }
        const std::unique_ptr<vl_CHomoCaseAttribute> attribute = vl_AttributeWithColumn(*row.column);
        // If the attribute did not start with the row's kind of column, the kind after the store
        // would prove nothing.
        ASSERT_EQ(attribute->GetCaseData().GetClassID(), row.column->GetClassID());
        // Case 1 lies in the middle, so the cases on both sides show whether a conversion carried
        // the old values over.
        attribute->SetValue(1, row.value);
        EXPECT_EQ(qel_FourCharText(attribute->GetCaseData().GetClassID()), row.kind);
        EXPECT_EQ(vl_ColumnText(*attribute), row.values);
    }
}

// A reader that gathers whole columns hands them over without a copy: the attribute takes
// the column with its cases as they are; a formula column is not a column of values to
// take, and the attribute starts empty and generic instead.
TEST_F(VlHomoCaseAttribute, TakesAColumnGatheredWhole)
{
    std::vector<double> numbers = {1.5, vl_LNumericTraits<double>::kMissing, -2};
    auto real = std::make_unique<vl_CRealCaseData>();
    real->TakeValues(numbers);
    // The column takes over the contents of the vector and leaves the caller's vector empty.
    EXPECT_TRUE(numbers.empty());
    vl_CHomoCaseAttribute taken(nullptr, 0, std::move(real));
    EXPECT_EQ(qel_FourCharText(taken.GetCaseData().GetClassID()), "RelC");
    ASSERT_EQ(taken.GetCaseCount(), 3);
    EXPECT_EQ(taken.GetReal(0), 1.5);
    EXPECT_TRUE(taken.IsMissing(1));
    EXPECT_EQ(taken.GetReal(2), -2);

    std::vector<qel_CString> texts = {"a", "longer than any inline text"};
    auto strings = std::make_unique<vl_CStringCaseData>();
    // These five cases do not survive: taking two texts leaves a column of exactly two cases.
    strings->InsertCases(0, 5);
    strings->TakeValues(texts);
    vl_CHomoCaseAttribute words(nullptr, 0, std::move(strings));
    EXPECT_EQ(vl_ColumnText(words), "'a' 'longer than any inline text'");

    vl_CHomoCaseAttribute refused(nullptr, 0, std::make_unique<vl_CFormulaCaseData>(4));
    EXPECT_EQ(qel_FourCharText(refused.GetCaseData().GetClassID()), "GnCA");
    // The formula column had 4 cases, and none of them is carried over.
    EXPECT_EQ(refused.GetCaseCount(), 0);
}

TEST_F(VlHomoCaseAttribute, SetRealAndSetStringConvertToo)
{
    vl_CHomoCaseAttribute numbers(nullptr, 0, vl_CHomoCaseAttribute::EStorage::kNumeric);
    // Inserted cases start as missing. Case 3 is never written and is still missing after the
    // conversion below.
    numbers.InsertCases(0, 4);
    // Infinity is an ordinary value to a double column, so this store causes no conversion.
    numbers.SetReal(0, kInf);
    numbers.SetReal(1, 2);
    EXPECT_EQ(qel_FourCharText(numbers.GetCaseData().GetClassID()), "RelC");
    // An error value does not fit a double column (which keeps only the missing NaN): the
    // column turns generic and keeps the error, the infinity, and the missing case.
    numbers.SetReal(2, kNaN9);
    EXPECT_EQ(qel_FourCharText(numbers.GetCaseData().GetClassID()), "GnCA");
    EXPECT_EQ(numbers.GetReal(0), kInf);
    // Compared as bits because a NaN is unequal even to itself, and to show that this exact NaN
    // was kept.
    EXPECT_EQ(std::bit_cast<uint64_t>(numbers.GetReal(2)), std::bit_cast<uint64_t>(kNaN9));
    EXPECT_TRUE(numbers.IsMissing(3));
    EXPECT_FALSE(numbers.IsMissing(0));

    vl_CHomoCaseAttribute strings(nullptr, 0, vl_CHomoCaseAttribute::EStorage::kString);
    strings.InsertCases(0, 2);
    strings.SetString(0, "a");
    EXPECT_EQ(qel_FourCharText(strings.GetCaseData().GetClassID()), "StrC");
    // The number does not fit the string column, so the column turns generic and "a" moves along
    // with it.
    strings.SetReal(1, 3);
    EXPECT_EQ(qel_FourCharText(strings.GetCaseData().GetClassID()), "GnCA");
    EXPECT_EQ(vl_ColumnText(strings), "'a' 3");

    // Without a storage argument the column is generic from the start.
    vl_CHomoCaseAttribute generic(nullptr, 0);
    EXPECT_EQ(qel_FourCharText(generic.GetCaseData().GetClassID()), "GnCA");
    EXPECT_FALSE(generic.HasFormula());
}

TEST_F(VlHomoCaseAttribute, BadIndexLeavesTheColumnAsItWas)
{
    vl_CHomoCaseAttribute numbers(nullptr, 0, vl_CHomoCaseAttribute::EStorage::kNumeric);
    numbers.SetName("height");
    numbers.InsertCases(0, 2);
    // "abc" would turn the numeric column generic, so the index has to be checked before the
    // conversion. The class ID below is still "RelC".
    QEL_EXPECT_THROW_MSG(numbers.SetString(2, "abc"), std::out_of_range,
                         "vl_CHomoCaseAttribute 'height': case index 2 outside the 2 cases");
    EXPECT_EQ(qel_FourCharText(numbers.GetCaseData().GetClassID()), "RelC");
    // The value 2 fits the column, so no conversion is involved, and here the error names the
    // column class instead of the attribute.
    QEL_EXPECT_THROW_MSG(numbers.SetReal(-1, 2), std::out_of_range,
                         "vl_CHomoCaseData 'RelC': case index -1 outside the 2 cases");
    EXPECT_FALSE(numbers.IsValidCaseIndex(-1));
    EXPECT_FALSE(numbers.IsValidCaseIndex(2));
}

TEST_F(VlHomoCaseAttribute, StreamsItsColumnAndClones)
{
    vl_CTestOwner owner;
    auto attribute = std::make_unique<vl_CHomoCaseAttribute>(nullptr, 0, vl_CHomoCaseAttribute::EStorage::kNumeric);
    attribute->SetName("x");
    attribute->InsertCases(0, 2);
    attribute->SetReal(0, 1.5);
    // The list takes ownership and the local pointer is null from here on, so the attribute is
    // found again by its name.
    owner.list.Append(std::move(attribute));
    vl_CAttributeReference ref = owner.Ref("x");
    ASSERT_NE(ref.GetAttribute()->AsCaseAttribute(), nullptr);

    const qel_Bytes bytes = qel_WrittenBytes(owner.list);
    vl_CTestOwner reader;
    qel_ReadObject(reader.list, bytes);
    // The cast succeeds only if the read rebuilt the attribute with its concrete class.
    auto* read = dynamic_cast<vl_CHomoCaseAttribute*>(reader.Ref("x").GetAttribute());
    ASSERT_NE(read, nullptr);
    // The read attribute belongs to the owner of the list it was read into, not to the one it was
    // written from.
    EXPECT_EQ(read->GetOwner(), &reader);
    EXPECT_EQ(qel_FourCharText(read->GetCaseData().GetClassID()), "RelC");
    EXPECT_EQ(vl_ColumnText(*read), "1.5 .");

    const std::unique_ptr<vl_CAttribute> clone = read->Clone();
    auto& copy = dynamic_cast<vl_CHomoCaseAttribute&>(*clone);
    // Writing to the clone must leave the attribute it came from at 1.5, so the two cannot share a
    // column.
    copy.SetReal(0, 9);
    EXPECT_EQ(vl_ColumnText(*read), "1.5 .");
    EXPECT_EQ(vl_ColumnText(copy), "9 .");
    EXPECT_EQ(copy.GetName(), "x");
    read->CheckConsistency();
}

TEST_F(VlHomoCaseAttribute, LayerWithoutKnownColumnGivesAnEmptyGenericColumn)
{
    // Starts as a string column with three cases, so both the kind and the count have to change in
    // the read.
    vl_CHomoCaseAttribute attribute(nullptr, 0, vl_CHomoCaseAttribute::EStorage::kString);
    attribute.InsertCases(0, 3);
    // The 'HCAt' layer names a column class nobody registered; the object after it is skipped.
    qel_ReadObject(attribute, qel_HexBytes("0000 0003 'Attr' 001A 'CsAt' 0000 'HCAt' 000E"
                                           "01 'n' 00000000 0000 0002 'PrLs' 0000 'SPrL' 0004 00000000"
                                           "'Nope' 0000 0001 'Nope' 0000"));
    // The length 000E of the 'HCAt' layer spans all 14 bytes of the 'Nope' object, so the read can
    // step over it without knowing the class.
    EXPECT_EQ(qel_FourCharText(attribute.GetCaseData().GetClassID()), "GnCA");
    EXPECT_EQ(attribute.GetCaseCount(), 0);
    // And a file without the layer at all.
    vl_CHomoCaseAttribute bare(nullptr, 0, vl_CHomoCaseAttribute::EStorage::kNumeric);
    // The numeric column the attribute had before the read is replaced as well, not kept for want
    // of a new one.
    qel_ReadObject(bare, qel_HexBytes("0000 0001 'Attr' 0002 01 'n'"));
    EXPECT_EQ(qel_FourCharText(bare.GetCaseData().GetClassID()), "GnCA");
}

} // namespace
