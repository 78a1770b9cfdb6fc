#include "vl_CHomoCaseData.h"

#include "vl_CFormulaCaseData.h"

#include "qel_CDequeSink.h"
#include "qel_CIndexSet.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "vl_CUnitRegistryIOHelper.h"
#include "vl_CaseDataTestSupport.h"
#include "vl_EngineConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

using VlHomoCaseData = vl_CCaseDataTest;

// The answers of the CanStore operations, per kind. Columns: generic, string, 32-bit,
// 16-bit, double, float.
TEST_F(VlHomoCaseData, CanStoreAnswersPerKind)
{
    const vl_CGenericCaseData generic;
    const vl_CStringCaseData strings;
    const vl_CIntCaseData ints;
    const vl_CShortCaseData shorts;
    const vl_CRealCaseData reals;
    const vl_CFloatCaseData floats;
    const vl_CHomoCaseData* columns[] = {&generic, &strings, &ints, &shorts, &reals, &floats};

    struct Row {
        const char* name;
        double x;
        bool expected[6];
    } reals_[] = {
        {"3.0", 3.0, {true, false, true, true, true, true}},
        {"2.5", 2.5, {true, false, false, false, true, true}},
        {"40000", 40000, {true, false, true, false, true, true}},
        {"-32768, the 16-bit marker", -32768, {true, false, true, false, true, true}},
        {"-2147483648, the 32-bit marker", -2147483648.0, {true, false, false, false, true, true}},
        {"2^31, out of 32-bit range", 2147483648.0, {true, false, false, false, true, true}},
        {"0.1", 0.1, {true, false, false, false, true, false}},
        {"NaN", kNaN, {true, false, false, false, false, false}},
        {"error value", kNaN9, {true, false, false, false, false, false}},
        {"infinity", kInf, {true, false, false, false, true, true}},
        {"1e300", 1e300, {true, false, false, false, true, false}},
    };
    for (const Row& row : reals_) {
        SCOPED_TRACE(row.name);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(columns[k]->CanStoreReal(row.x), row.expected[k]) << qel_FourCharText(columns[k]->GetClassID());
    }

    // Strings, units and cells. Each row: the answers for the six kinds.
    const vl_SColumnUnits u;
    struct CellRow {
        const char* name;
        vl_CDataElement cell;
        bool expected[6];
    } cells[] = {
        {"empty cell", vl_CDataElement(), {true, false, true, true, true, true}},
        {"string cell", vl_StringCell("abc"), {true, true, false, false, false, false}},
        {"integral number", vl_RealCell(3), {true, false, true, true, true, true}},
        {"fraction", vl_RealCell(2.5), {true, false, false, false, true, true}},
        // A column without unit takes the number's unit.
        {"number with a unit", vl_RealCell(2, u.km), {true, false, true, true, true, true}},
    };
    vl_CDataElement boolean;
    boolean.SetBoolean(true);
    for (const CellRow& row : cells) {
        SCOPED_TRACE(row.name);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(columns[k]->CanStoreValue(row.cell), row.expected[k]) << qel_FourCharText(columns[k]->GetClassID());
    }
    const bool stringAnswers[6] = {true, true, false, false, false, false};
    const bool unitAnswers[6] = {true, false, false, false, false, false};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(qel_FourCharText(columns[k]->GetClassID()));
        EXPECT_EQ(columns[k]->CanStoreString("abc"), stringAnswers[k]);
        EXPECT_EQ(columns[k]->CanStoreUnit(u.m), unitAnswers[k]);
        EXPECT_EQ(columns[k]->CanStoreValue(boolean), k == 0);
    }
    EXPECT_TRUE(ints.CanStoreUnit(0));
}

TEST_F(VlHomoCaseData, NumericColumnsStoreAndReadTheirElements)
{
    auto ints = vl_MakeColumn<vl_CIntCaseData>({3, 2.5, -2.5, kNaN, 1e10});
    // Direct stores round half away from zero; NaN and numbers out of range are missing.
    EXPECT_EQ(ints->GetValues(), (std::vector<int32_t>{3, 3, -3, INT32_MIN, INT32_MIN}));
    EXPECT_TRUE(ints->IsMissing(3));
    EXPECT_FALSE(ints->IsNumeric(3));
    // A missing integer reads as the missing number, never as -2147483648.
    EXPECT_EQ(std::bit_cast<uint64_t>(ints->GetReal(3)), kQuietNaNBits);
    EXPECT_EQ(ints->GetReal(0), 3);

    auto shorts = vl_MakeColumn<vl_CShortCaseData>({40000, -2.5, kNaN});
    EXPECT_EQ(shorts->GetValues(), (std::vector<int16_t>{-25536, -3, INT16_MIN}));
    EXPECT_TRUE(std::isnan(shorts->GetReal(2)));

    auto reals = vl_MakeColumn<vl_CRealCaseData>({0.1, kNaN9, kInf});
    // Any NaN stores the plain missing value.
    EXPECT_EQ(std::bit_cast<uint64_t>(reals->GetValues()[1]), kQuietNaNBits);
    EXPECT_TRUE(reals->IsMissing(1));
    EXPECT_FALSE(reals->IsMissing(2));
    EXPECT_EQ(reals->GetReal(2), kInf);

    auto floats = vl_MakeColumn<vl_CFloatCaseData>({0.1, kNaN});
    EXPECT_EQ(floats->GetReal(0), static_cast<double>(0.1f));
    EXPECT_TRUE(floats->IsMissing(1));

    EXPECT_EQ(ints->GetBytesPerCase(), 4);
    EXPECT_EQ(shorts->GetBytesPerCase(), 2);
    EXPECT_EQ(reals->GetBytesPerCase(), 8);
    EXPECT_EQ(floats->GetBytesPerCase(), 4);
    EXPECT_EQ(vl_CGenericCaseData().GetBytesPerCase(), 12);
    EXPECT_EQ(vl_CStringCaseData().GetBytesPerCase(), 4);
}

// A missing number reads as the empty value wherever a column of numbers hands out value
// cells (one case, a run of cases, an iterator), for every element type and with a
// column unit too, as a cleared cell of a column of cells does; the numbers beside it stay
// reals in the column's unit.
TEST_F(VlHomoCaseData, MissingNumbersReadAsTheEmptyValue)
{
    const vl_SColumnUnits u;
    std::vector<std::unique_ptr<vl_CNumericCaseData>> columns;
    columns.push_back(vl_MakeColumn<vl_CIntCaseData>({4, kNaN, 6}));
    columns.push_back(vl_MakeColumn<vl_CShortCaseData>({4, kNaN, 6}));
    columns.push_back(vl_MakeColumn<vl_CRealCaseData>({4, kNaN, 6}));
    columns.push_back(vl_MakeColumn<vl_CFloatCaseData>({4, kNaN, 6}));
    auto metres = vl_MakeColumn<vl_CRealCaseData>({0, 0, 0});
    metres->SetValue(0, vl_RealCell(4, u.m));
    metres->SetValue(1, vl_CDataElement());
    metres->SetValue(2, vl_RealCell(6, u.m));
    columns.push_back(std::move(metres));
    for (const std::unique_ptr<vl_CNumericCaseData>& column : columns) {
        SCOPED_TRACE(qel_FourCharText(column->GetClassID()) + std::string(column->HasUnit(0) ? " in m" : ""));
        const uint16_t unit = column->GetColumnUnit();
        const auto expectCells = [&](const vl_CDataElement* cells, const char* read) {
            SCOPED_TRACE(read);
            EXPECT_EQ(cells[0].GetTypeCode(), vl_CDataElement::kReal);
            EXPECT_EQ(cells[0].GetReal(), 4);
            EXPECT_TRUE(cells[1].IsEmpty());
            EXPECT_EQ(cells[2].GetReal(), 6);
            EXPECT_EQ(cells[2].GetUnit(), read[0] == 'i' ? 0 : unit) << "an iterator's cells have no unit";
        };
        vl_CDataElement one[3];
        for (int32_t i = 0; i < 3; ++i) {
            // A cell that held something before is emptied, not left as it was.
            one[i].SetString("stale");
            column->GetValue(i, one[i]);
        }
        expectCells(one, "GetValue");
        vl_CDataElement run[3];
        run[1].SetString("stale");
        column->ReadValues(0, 3, run);
        expectCells(run, "ReadValues");
        vl_CDataElement iterated[3];
        std::unique_ptr<vl_CCaseIterator> it = column->NewCaseIterator();
        int32_t i = 0;
        for (it->First(); !it->IsDone() && i < 3; it->Next())
            it->GetValue(iterated[i++]);
        expectCells(iterated, "iterator");
        EXPECT_TRUE(std::isnan(column->GetReal(1))) << "the number itself stays the missing NaN";
    }
}

TEST_F(VlHomoCaseData, NumericColumnUnits)
{
    const vl_SColumnUnits u;
    vl_CRealCaseData column;
    column.InsertCases(0, 3);
    // A column without unit takes the unit of a number that has one.
    column.SetValue(0, vl_RealCell(2, u.km));
    EXPECT_EQ(column.GetColumnUnit(), u.km);
    // A number in another unit is converted into the column's; one without unit is taken
    // as it is.
    column.SetValue(1, vl_RealCell(500, u.m));
    column.SetValue(2, vl_RealCell(7));
    EXPECT_EQ(vl_ColumnText(column), "2km 0.5km 7km");
    EXPECT_DOUBLE_EQ(column.GetRealInUnit(0, u.m), 2000);
    vl_CDataElement cell;
    column.GetValue(1, cell);
    EXPECT_EQ(cell.GetUnit(), u.km);
    uint16_t unit = 0;
    EXPECT_EQ(column.GetUnit(0, unit), u.km);
    EXPECT_EQ(unit, u.km);
    // Seconds do not convert into kilometres: the column cannot hold them.
    EXPECT_FALSE(column.CanStoreValue(vl_RealCell(1, u.s)));
    // A non-number stores the missing value.
    column.SetValue(2, vl_StringCell("abc"));
    EXPECT_TRUE(column.IsMissing(2));

    // The column holds a use of its unit, and so does a clone.
    const uint32_t uses = vl_CUnitRegistry::Instance().GetUseCount(u.km);
    {
        const std::unique_ptr<vl_CHomoCaseData> clone = column.Clone();
        EXPECT_EQ(vl_CUnitRegistry::Instance().GetUseCount(u.km), uses + 1);
    }
    EXPECT_EQ(vl_CUnitRegistry::Instance().GetUseCount(u.km), uses);

    // Without a unit, GetRealInUnit does not convert.
    auto plain = vl_MakeColumn<vl_CRealCaseData>({4});
    EXPECT_EQ(plain->GetRealInUnit(0, u.m), 4);
}

// The numbers-only read against the cell read, for every element type and for the
// generic column and a formula column's results: over each range of a column with a
// missing value in the middle, or of mixed cells, the read answers true
// exactly when every cell ReadValues gives is a real without unit that is not a NaN, and
// then with the cells' bits. A column with a unit never answers true; a range past the end
// throws as ReadValues does.
TEST_F(VlHomoCaseData, PlainNumberReadsMatchTheCellReads)
{
    const vl_SColumnUnits u;
    const std::vector<double> numbers{1, -2.5, 7, kNaN, 0.1, 40, 3};
    std::vector<std::unique_ptr<vl_CHomoCaseData>> columns;
    columns.push_back(vl_MakeColumn<vl_CIntCaseData>(numbers));
    columns.push_back(vl_MakeColumn<vl_CShortCaseData>(numbers));
    columns.push_back(vl_MakeColumn<vl_CRealCaseData>(numbers));
    columns.push_back(vl_MakeColumn<vl_CFloatCaseData>(numbers));
    auto metres = vl_MakeColumn<vl_CRealCaseData>({});
    metres->InsertCases(0, 3);
    for (int32_t i = 0; i < 3; ++i)
        metres->SetValue(i, vl_RealCell(i + 0.5, u.m));
    columns.push_back(std::move(metres));
    auto numbered = std::make_unique<vl_CGenericCaseData>();
    numbered->InsertCases(0, 3);
    for (int32_t i = 0; i < 3; ++i)
        numbered->SetValue(i, vl_RealCell(i + 1.0));
    columns.push_back(std::move(numbered));
    // Generic columns read their cells as formula columns do: the cells of both below mix
    // plain numbers (also -0, infinity and a huge one) with an error value, a number in
    // metres, an empty value, a text and an integer cell, so that ranges both sides of
    // each read as doubles.
    auto results = std::make_unique<vl_CFormulaCaseData>(12);
    auto generic = std::make_unique<vl_CGenericCaseData>();
    generic->InsertCases(0, 12);
    vl_CDataElement text;
    text.SetString("x");
    vl_CDataElement whole;
    whole.SetInteger(4);
    const vl_CDataElement mixed[] = {vl_RealCell(0.1),    vl_RealCell(-0.0), vl_RealCell(kNaN7),
                                     vl_RealCell(kInf),   vl_RealCell(1e300), vl_RealCell(2, u.m),
                                     vl_RealCell(2.5),    vl_RealCell(-3),   vl_CDataElement(),
                                     text,                vl_RealCell(8),    whole};
    for (int32_t i = 0; i < 12; ++i) {
        results->SetValue(i, mixed[i]);
        generic->SetValue(i, mixed[i]);
    }
    columns.push_back(std::move(results));
    columns.push_back(std::move(generic));
    for (const std::unique_ptr<vl_CHomoCaseData>& column : columns) {
        SCOPED_TRACE(vl_ColumnText(*column));
        const int32_t n = column->GetCaseCount();
        for (int32_t first = 0; first < n; ++first) {
            for (int32_t count = 1; first + count <= n; ++count) {
                std::vector<vl_CDataElement> cells(static_cast<size_t>(count));
                column->ReadValues(first, count, cells.data());
                bool plain = true;
                for (const vl_CDataElement& cell : cells)
                    plain = plain && cell.GetTypeWord() == vl_CDataElement::kReal && cell.GetUnitField() == 0
                            && !std::isnan(cell.GetReal());
                std::vector<double> read(static_cast<size_t>(count), -1);
                ASSERT_EQ(column->ReadPlainNumbers(first, count, read.data()), plain) << first << "+" << count;
                if (!plain)
                    continue;
                for (int32_t k = 0; k < count; ++k)
                    EXPECT_EQ(std::bit_cast<uint64_t>(read[static_cast<size_t>(k)]),
                              std::bit_cast<uint64_t>(cells[static_cast<size_t>(k)].GetReal()));
            }
        }
        std::vector<vl_CDataElement> cells(2);
        std::string message;
        try {
            column->ReadValues(n - 1, 2, cells.data());
        } catch (const std::out_of_range& error) {
            message = error.what();
        }
        ASSERT_FALSE(message.empty());
        double out[2];
        QEL_EXPECT_THROW_MSG(column->ReadPlainNumbers(n - 1, 2, out), std::out_of_range, message);
    }
}

// The view without NaNs against a model of the numbers, over ranges across the column's
// chunks, after each kind of edit: a column of doubles that remembers the chunks it found
// without a missing value must forget them when one is stored or the cases move. A copy
// answers as the column it was made from.
TEST_F(VlHomoCaseData, ViewWithoutNaNFollowsEveryEdit)
{
    constexpr int32_t n = 2 * 4096 + 300;
    std::vector<double> model(n);
    for (int32_t i = 0; i < n; ++i)
        model[static_cast<size_t>(i)] = 0.5 * (i % 700);
    auto column = vl_MakeColumn<vl_CRealCaseData>(model);
    const auto check = [&](const char* after) {
        SCOPED_TRACE(after);
        const auto size = static_cast<int32_t>(model.size());
        ASSERT_EQ(column->GetCaseCount(), size);
        const std::unique_ptr<const vl_CHomoCaseData> copy = column->Clone();
        for (const vl_CHomoCaseData* c : {static_cast<const vl_CHomoCaseData*>(column.get()), copy.get()}) {
            for (int32_t first = 0; first < size; first += 97) {
                for (const int32_t length : {1, 40, 300}) {
                    const int32_t count = std::min(length, size - first);
                    const bool clean = std::none_of(model.begin() + first, model.begin() + first + count,
                                                    [](double x) { return std::isnan(x); });
                    const double* view = c->ViewNumbersWithoutNaN(first, count);
                    ASSERT_EQ(view != nullptr, clean) << first << "+" << count;
                    if (clean) {
                        EXPECT_EQ(view, c->ViewPlainNumbers(first, count));
                    }
                }
            }
        }
    };
    check("filling");
    column->SetMissing(5000);
    model[5000] = kNaN;
    check("a missing value");
    column->SetReal(5000, 1);
    model[5000] = 1;
    check("a number over it");
    column->SetReal(10, kNaN);
    model[10] = kNaN;
    check("a NaN stored");
    column->SwapCases(10, 8200);
    std::swap(model[10], model[8200]);
    check("a swap");
    column->MoveCases(0, 4000, 8300);
    std::rotate(model.begin(), model.begin() + 4000, model.begin() + 8300);
    check("a move");
    column->RemoveCases(4200, 200);
    model.erase(model.begin() + 4200, model.begin() + 4400);
    check("a removal");
    column->InsertCases(50, 3);
    model.insert(model.begin() + 50, 3, kNaN);
    check("new cases");
    for (int32_t i = 50; i < 53; ++i)
        column->SetReal(i, model[static_cast<size_t>(i)] = i);
    check("the new cases filled");
    std::vector<double> taken = model;
    taken[7000] = kNaN;
    model = taken;
    column->TakeValues(taken);
    check("values taken");
    qel_CIndexSet gone;
    gone.Add(7000);
    column->RemoveCasesInSet(gone);
    model.erase(model.begin() + 7000);
    check("a set removed");
}

TEST_F(VlHomoCaseData, GenericAndStringColumns)
{
    const vl_SColumnUnits u;
    vl_CGenericCaseData generic;
    generic.InsertCases(0, 4);
    generic.SetString(0, "");
    generic.SetString(1, "text");
    generic.SetValue(2, vl_RealCell(2, u.km));
    generic.SetReal(2, 3); // keeps the unit
    EXPECT_TRUE(generic.IsMissing(0));
    EXPECT_EQ(vl_ColumnText(generic), ". 'text' 3km .");
    // A string's number is the incompatible-types error, not the missing value.
    EXPECT_EQ(std::bit_cast<uint64_t>(generic.GetReal(1)), 0x7FF8000000000004ULL);
    EXPECT_DOUBLE_EQ(generic.GetRealInUnit(2, u.m), 3000);
    generic.SetUnit(2, u.m);
    EXPECT_EQ(vl_ColumnText(generic), ". 'text' 3m .");
    generic.CheckValues();

    vl_CStringCaseData strings;
    strings.InsertCases(0, 3);
    strings.SetString(0, "abc");
    strings.SetValue(1, vl_RealCell(3)); // not a string: empties it
    strings.SetValue(2, vl_StringCell("a longer text"));
    EXPECT_FALSE(strings.IsMissing(1));
    EXPECT_TRUE(strings.IsString(1));
    vl_CDataElement cell = vl_RealCell(1);
    strings.GetValue(1, cell);
    EXPECT_TRUE(cell.IsEmpty());
    EXPECT_EQ(vl_ColumnText(strings), "'abc' . 'a longer text'");
    strings.SetReal(0, 5); // no effect
    EXPECT_EQ(std::bit_cast<uint64_t>(strings.GetReal(0)), kQuietNaNBits);
}

// A string column's layer that ends inside its strings (a layer cut short in the file)
// keeps all its cases: the strings that came whole as stored, the rest empty, as when the
// strings were read one by one. Rows: every length from the least whose bytes after the
// layer's head can hold the four strings' length bytes (the head refuses fewer).
TEST_F(VlHomoCaseData, StringColumnCutInsideItsStringsKeepsItsCases)
{
    const std::vector<std::string> texts = {"alpha", "", std::string(130, 'w'), "z"};
    vl_CStringCaseData strings;
    strings.InsertCases(0, static_cast<int32_t>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i)
        strings.SetString(static_cast<int32_t>(i), texts[i]);
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    strings.WriteLayer(out);
    const qel_Bytes layer(sink.GetBytes().begin(), sink.GetBytes().end());
    // Where each string's stored bytes end: a length byte and 5 bytes, one byte, the long
    // form (127, a 32-bit length, 130 bytes), a length byte and a byte.
    const size_t ends[] = {8 + 6, 8 + 6 + 1, 8 + 6 + 1 + 135, 8 + 6 + 1 + 135 + 2};
    ASSERT_EQ(layer.size(), ends[3]);
    for (size_t length = 8 + 4; length < layer.size(); ++length) {
        SCOPED_TRACE(length);
        qel_Bytes cut(layer.begin(), layer.begin() + static_cast<std::ptrdiff_t>(length));
        qel_CMemorySink bytes(cut.data(), static_cast<int32_t>(cut.size()), static_cast<int32_t>(cut.size()));
        qel_CReadStream in(bytes, true);
        vl_CStringCaseData read;
        EXPECT_ANY_THROW(read.ReadLayer(in));
        ASSERT_EQ(read.GetCaseCount(), 4);
        for (size_t i = 0; i < texts.size(); ++i) {
            qel_CString text;
            read.GetString(static_cast<int32_t>(i), text);
            EXPECT_EQ(text, length >= ends[i] ? texts[i] : "") << i;
        }
    }
}

// The structural operations of every kind, checked against a plain vector of the same
// numbers (NaN standing for missing).
TEST_F(VlHomoCaseData, StructuralOperationsMatchAPlainModel)
{
    std::vector<std::unique_ptr<vl_CHomoCaseData>> columns;
    columns.push_back(std::make_unique<vl_CGenericCaseData>());
    columns.push_back(std::make_unique<vl_CIntCaseData>());
    columns.push_back(std::make_unique<vl_CShortCaseData>());
    columns.push_back(std::make_unique<vl_CRealCaseData>());
    columns.push_back(std::make_unique<vl_CFloatCaseData>());
    for (auto& column : columns) {
        SCOPED_TRACE(qel_FourCharText(column->GetClassID()));
        std::vector<double> model;
        const auto check = [&] {
            ASSERT_EQ(column->GetCaseCount(), static_cast<int32_t>(model.size()));
            for (size_t i = 0; i < model.size(); ++i) {
                if (std::isnan(model[i]))
                    EXPECT_TRUE(column->IsMissing(static_cast<int32_t>(i))) << i;
                else
                    EXPECT_EQ(column->GetReal(static_cast<int32_t>(i)), model[i]) << i;
            }
        };
        // Insertion past the end appends; before the start inserts at 0.
        column->InsertCases(99, 3);
        model.assign(3, kNaN);
        for (int32_t i = 0; i < 3; ++i)
            column->SetReal(i, model[static_cast<size_t>(i)] = i + 1);
        column->InsertCases(-5, 1);
        model.insert(model.begin(), kNaN);
        column->InsertCases(2, 2);
        model.insert(model.begin() + 2, 2, kNaN);
        check(); // . 1 . . 2 3
        column->SetReal(5, 30);
        model[5] = 30;
        column->MoveCases(1, 4, 6);
        std::rotate(model.begin() + 1, model.begin() + 4, model.begin() + 6);
        check();
        column->SwapCases(0, 5);
        std::swap(model[0], model[5]);
        column->RemoveCases(1, 2);
        model.erase(model.begin() + 1, model.begin() + 3);
        check();
        column->RemoveCases(0, 0);
        check();
    }
}

TEST_F(VlHomoCaseData, CaseIndicesAreChecked)
{
    std::vector<std::unique_ptr<vl_CHomoCaseData>> columns;
    columns.push_back(vl_MakeColumn<vl_CGenericCaseData>({1, 2}));
    columns.push_back(vl_MakeColumn<vl_CStringCaseData>({1, 2}));
    columns.push_back(vl_MakeColumn<vl_CIntCaseData>({1, 2}));
    columns.push_back(vl_MakeColumn<vl_CRealCaseData>({1, 2}));
    for (auto& column : columns) {
        const std::string id = qel_FourCharText(column->GetClassID());
        SCOPED_TRACE(id);
        vl_CDataElement cell;
        qel_CString text;
        const auto expectOutOfRange = [&](auto operation, const std::string& message) {
            try {
                operation();
                ADD_FAILURE() << "no error for " << message;
            } catch (const std::out_of_range& error) {
                EXPECT_EQ(error.what(), "vl_CHomoCaseData '" + id + "': " + message);
            }
        };
        expectOutOfRange([&] { column->GetReal(2); }, "case index 2 outside the 2 cases");
        expectOutOfRange([&] { column->IsMissing(-1); }, "case index -1 outside the 2 cases");
        expectOutOfRange([&] { column->GetValue(5, cell); }, "case index 5 outside the 2 cases");
        expectOutOfRange([&] { column->SetReal(2, 1); }, "case index 2 outside the 2 cases");
        expectOutOfRange([&] { column->SetString(2, "x"); }, "case index 2 outside the 2 cases");
        expectOutOfRange([&] { column->GetString(-3, text); }, "case index -3 outside the 2 cases");
        expectOutOfRange([&] { column->SwapCases(0, 2); }, "case index 2 outside the 2 cases");
        expectOutOfRange([&] { column->RemoveCases(1, 2); }, "cases 1..2 outside the 2 cases");
        expectOutOfRange([&] { column->RemoveCases(-1, 1); }, "cases -1..-1 outside the 2 cases");
        expectOutOfRange([&] { column->MoveCases(0, 3, 1); }, "rotation of cases 0..1 outside the 2 cases");
        expectOutOfRange([&] { column->InsertCases(0, -1); }, "negative case count -1");
        EXPECT_EQ(column->GetCaseCount(), 2);
        EXPECT_FALSE(column->IsValidCaseIndex(-1));
        EXPECT_FALSE(column->IsValidCaseIndex(2));
        EXPECT_TRUE(column->IsValidCaseIndex(1));
    }
}

// The stored form of each kind of column. Each row: a column and its object's bytes.
TEST_F(VlHomoCaseData, GoldenBytesOfEachLayer)
{
    auto generic = std::make_unique<vl_CGenericCaseData>();
    generic->InsertCases(0, 3);
    generic->SetReal(0, 2.5);
    generic->SetString(1, "ab");
    auto strings = std::make_unique<vl_CStringCaseData>();
    strings->InsertCases(0, 2);
    strings->SetString(0, "ab");
    struct Row {
        const char* name;
        std::unique_ptr<vl_CHomoCaseData> column;
        const char* bytes;
    } rows[] = {
        {"32-bit", vl_MakeColumn<vl_CIntCaseData>({3, kNaN}),
         "0000 0003 'HmCD' 0000 'NCsD' 0002 'IntC' 0010"
         "0000"                                    // unit
         "00000000 00000002 00000003 80000000"},   // format, count, 3, missing
        {"16-bit", vl_MakeColumn<vl_CShortCaseData>({3, kNaN}),
         "0000 0003 'HmCD' 0000 'NCsD' 0002 'ShtC' 000C 0000 00000000 00000002 0003 8000"},
        {"double", vl_MakeColumn<vl_CRealCaseData>({2.5, kNaN}),
         "0000 0003 'HmCD' 0000 'NCsD' 0002 'RelC' 0018 0000 00000000 00000002"
         "4004000000000000 7FF8000000000000"},
        {"float", vl_MakeColumn<vl_CFloatCaseData>({2.5, kNaN}),
         "0000 0003 'HmCD' 0000 'NCsD' 0002 'FltC' 0010 0000 00000000 00000002 40200000 7FC00000"},
        {"generic", std::move(generic),
         "0000 0002 'HmCD' 0000 'GnCA' 0018 00000000 00000003"
         "0003 4004000000000000"  // real 2.5
         "0009 'ab'"              // inline text of two bytes
         "0000"},                 // empty cell
        {"string", std::move(strings), "0000 0002 'HmCD' 0000 'StrC' 000C 00000000 00000002 02 'ab' 00"},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_Bytes expected = qel_HexBytes(row.bytes);
        EXPECT_EQ(qel_WrittenBytes(*row.column), expected);
        for (EReadVariant variant : kAllReadVariants) {
            SCOPED_TRACE(qel_ReadVariantName(variant));
            const std::unique_ptr<vl_CHomoCaseData> read = vl_CHomoCaseDataArchiver::Instance().CreateObject(
                row.column->GetClassID());
            ASSERT_NE(read, nullptr);
            read->InsertCases(0, 7); // a read replaces what was there
            EXPECT_EQ(qel_ReadObject(*read, expected, variant), static_cast<int32_t>(expected.size()));
            EXPECT_EQ(vl_ColumnText(*read), vl_ColumnText(*row.column));
            EXPECT_EQ(qel_WrittenBytes(*read), expected);
        }
    }
}

// Values stream in blocks of 1024 and are read in pieces of up to 65536: counts around
// both sizes, for an eight-, a four- and a two-byte kind, give the bytes of one write per
// value and read back whole in every read variant.
TEST_F(VlHomoCaseData, ValuesAcrossBlockBoundariesStreamAsSingleWrites)
{
    for (const int32_t n : {0, 1, 1023, 1024, 1025, 2049, 65535, 65536, 65537, 70000}) {
        SCOPED_TRACE(n);
        std::vector<double> values;
        for (int32_t i = 0; i < n; ++i)
            values.push_back(i % 7 == 3 ? kNaN : (i % 2000) * 1.25 - 300);
        const auto reals = vl_MakeColumn<vl_CRealCaseData>(values);
        const auto floats = vl_MakeColumn<vl_CFloatCaseData>(values);
        const auto shorts = vl_MakeColumn<vl_CShortCaseData>(values);
        for (const vl_CHomoCaseData* column : {static_cast<const vl_CHomoCaseData*>(reals.get()),
                                               static_cast<const vl_CHomoCaseData*>(floats.get()),
                                               static_cast<const vl_CHomoCaseData*>(shorts.get())}) {
            SCOPED_TRACE(column->GetBytesPerCase());
            // The model: the head of the layer as written, then each value by itself.
            const qel_Bytes written = qel_WrittenBytes(*column);
            qel_CDequeSink model;
            qel_CWriteStream stream(model, true);
            for (int32_t i = 0; i < n; ++i) {
                if (column->GetBytesPerCase() == 8)
                    stream.WriteDouble(static_cast<const vl_CRealCaseData*>(column)->GetValues()[static_cast<size_t>(i)]);
                else if (column->GetBytesPerCase() == 4)
                    stream.WriteFloat(static_cast<const vl_CFloatCaseData*>(column)->GetValues()[static_cast<size_t>(i)]);
                else
                    stream.WriteInt16(static_cast<const vl_CShortCaseData*>(column)->GetValues()[static_cast<size_t>(i)]);
            }
            const qel_Bytes tail(model.GetBytes().begin(), model.GetBytes().end());
            ASSERT_GE(written.size(), tail.size());
            EXPECT_TRUE(std::equal(tail.begin(), tail.end(), written.end() - static_cast<std::ptrdiff_t>(tail.size())));
            for (EReadVariant variant : kAllReadVariants) {
                SCOPED_TRACE(qel_ReadVariantName(variant));
                const std::unique_ptr<vl_CHomoCaseData> read =
                    vl_CHomoCaseDataArchiver::Instance().CreateObject(column->GetClassID());
                qel_ReadObject(*read, written, variant);
                EXPECT_EQ(vl_ColumnText(*read), vl_ColumnText(*column));
            }
        }
    }
}

// A double column of 1500 values (its values written in two blocks) cut at every length:
// each cut past the header's first field is the format error of the header or of its
// layers' length, never a read past the bytes, and the column read into stays empty.
TEST_F(VlHomoCaseData, DoubleColumnCutAtEveryLengthIsAFormatError)
{
    std::vector<double> values;
    for (int32_t i = 0; i < 1500; ++i)
        values.push_back(i % 11 == 4 ? kNaN : i * 0.75 - 100);
    const qel_Bytes written = qel_WrittenBytes(*vl_MakeColumn<vl_CRealCaseData>(values));
    for (size_t length = 0; length < written.size(); ++length) {
        SCOPED_TRACE(length);
        vl_CRealCaseData read;
        const qel_Bytes cut(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(length));
        if (length < 2) {
            // Not even the header's first field: the layer around the object ends here.
            QEL_EXPECT_THROW_MSG(qel_ReadObject(read, cut), qel_XUnderflowError, "");
            continue;
        }
        try {
            qel_ReadObject(read, cut);
            ADD_FAILURE() << "no error";
        } catch (const qel_XFormatError& error) {
            // The header: reserved word and count, then three layer entries of six bytes
            // ('HmCD' of 0 bytes, 'NCsD' of 2, 'RelC' of the rest), each length checked
            // against the bytes after its entry as soon as it is read.
            const auto remain = [&](size_t at) {
                return " claimed at byte " + std::to_string(at) + ", but only " + std::to_string(length - at) +
                       " bytes remain";
            };
            std::string expected = "qel_MStreamable: the object header that starts at byte 0 is cut short";
            if (length >= written.size() - 2) // each layer fits by itself, not all of them
                expected = "qel_MStreamable: layers: " + std::to_string(written.size() - 22) + " bytes" + remain(22);
            else if (length >= 22)
                expected = "qel_MStreamable: layer 'RelC': " + std::to_string(written.size() - 24) + " bytes" +
                           remain(22);
            else if (length >= 16 && length < 18)
                expected = "qel_MStreamable: layer 'NCsD': 2 bytes" + remain(16);
            EXPECT_EQ(error.what(), expected);
        }
        EXPECT_EQ(read.GetCaseCount(), 0);
    }
}

TEST_F(VlHomoCaseData, ColumnUnitGoesThroughTheDocumentUnitTable)
{
    const vl_SColumnUnits u;
    vl_CRealCaseData column;
    column.InsertCases(0, 1);
    column.SetValue(0, vl_RealCell(1.5, u.km));
    vl_CUnitRegistryIOHelper table(vl_CUnitRegistry::Instance());
    table.AddMapping(u.km, 1);
    qel_Bytes bytes;
    {
        vl_CUnitRegistry::StIOHelper installed(vl_CUnitRegistry::Instance(), &table);
        bytes = qel_WrittenBytes(column);
    }
    EXPECT_EQ(bytes, qel_HexBytes("0000 0003 'HmCD' 0000 'NCsD' 0002 'RelC' 0010 0001 00000000 00000001"
                                  "3FF8000000000000"));
    vl_CUnitRegistryIOHelper readTable(vl_CUnitRegistry::Instance());
    readTable.AddMapping(u.m, 1);
    vl_CUnitRegistry::StIOHelper installed(vl_CUnitRegistry::Instance(), &readTable);
    vl_CRealCaseData read;
    qel_ReadObject(read, bytes);
    EXPECT_EQ(read.GetColumnUnit(), u.m);
}

// Layers whose count promises more values than their bytes hold: a format error before
// anything is allocated, and the column is left empty.
TEST_F(VlHomoCaseData, CountBeyondTheLayerIsAFormatError)
{
    struct Row {
        const char* name;
        qel_FourCC kind;
        const char* bytes;
    } rows[] = {
        {"32-bit, count 3 with 2 values", qel_FourChar("IntC"),
         "0000 0003 'HmCD' 0000 'NCsD' 0002 'IntC' 0010 0000 00000000 00000003 00000001 00000002"},
        {"double, huge count", qel_FourChar("RelC"),
         "0000 0003 'HmCD' 0000 'NCsD' 0002 'RelC' 0008 0000 00000000 7FFFFFFF"},
        {"negative count", qel_FourChar("ShtC"),
         "0000 0003 'HmCD' 0000 'NCsD' 0002 'ShtC' 0008 0000 00000000 FFFFFFFF"},
        {"generic, count 2 with one cell", qel_FourChar("GnCA"),
         "0000 0002 'HmCD' 0000 'GnCA' 000A 00000000 00000002 0000"},
        {"string, huge count", qel_FourChar("StrC"), "0000 0002 'HmCD' 0000 'StrC' 0008 00000000 40000000"},
        {"later format, count beyond the bytes", qel_FourChar("FltC"),
         "0000 0003 'HmCD' 0000 'NCsD' 0002 'FltC' 000A 0000 00000001 00000005 0000"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<vl_CHomoCaseData> read = vl_CHomoCaseDataArchiver::Instance().CreateObject(row.kind);
        ASSERT_NE(read, nullptr);
        try {
            qel_ReadObject(*read, qel_HexBytes(row.bytes));
            ADD_FAILURE() << "no error";
        } catch (const qel_XFormatError& error) {
            EXPECT_NE(std::string(error.what()).find("vl_CHomoCaseData '" + qel_FourCharText(row.kind) + "': case count"),
                      std::string::npos)
                << error.what();
        }
        EXPECT_EQ(read->GetCaseCount(), 0);
    }
}

TEST_F(VlHomoCaseData, LaterFormatGivesDefaults)
{
    // A format this version does not know: count default values, the rest of the layer
    // skipped.
    vl_CIntCaseData ints;
    qel_ReadObject(ints, qel_HexBytes("0000 0003 'HmCD' 0000 'NCsD' 0002 'IntC' 000D 0000 00000001 00000005"
                                      "0102030405"));
    EXPECT_EQ(ints.GetValues(), (std::vector<int32_t>(5, 0)));
    vl_CGenericCaseData generic;
    qel_ReadObject(generic, qel_HexBytes("0000 0002 'HmCD' 0000 'GnCA' 000B 00000001 00000003 010203"));
    EXPECT_EQ(vl_ColumnText(generic), ". . .");
}

} // namespace
