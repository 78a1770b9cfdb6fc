// The formula column: lazy computation, structure and its 'FrCA' layer.
#include "vl_CFormulaCaseData.h"

#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_TestSinks.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCaseIterator.h"
#include "vl_CFormula.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

class VlFormulaCaseData : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static const bool registered = [] {
            vl_RegisterEngineClasses();
            return true;
        }();
        static_cast<void>(registered);
    }

    // A column of count cases computing "caseIndex*10" (10, 20, ... for cases 0, 1, ...).
    static std::unique_ptr<vl_CFormulaCaseData> MakeColumn(int32_t count, const char* typed = "caseIndex*10")
    {
        auto column = std::make_unique<vl_CFormulaCaseData>(count);
        auto formula = std::make_unique<vl_CFormula>(std::make_unique<vl_CCaseDataNamespace>(nullptr, nullptr));
        formula->TypeTextClassic(typed);
        column->SetFormula(std::move(formula));
        return column;
    }

    static Bytes Written(const vl_CFormulaCaseData& column, int16_t mode)
    {
        vl_CHomoCaseData::SetStorageMode(mode);
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        column.WriteLayer(stream);
        EXPECT_EQ(static_cast<int32_t>(sink.GetBytes().size()), column.GetLayerSize());
        vl_CHomoCaseData::ClearStorageMode();
        return Bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    }

    static void Read(vl_CFormulaCaseData& column, Bytes bytes)
    {
        qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
        qel_CReadStream stream(sink, true);
        column.ReadLayer(stream);
    }
};

TEST_F(VlFormulaCaseData, ComputesOnlyTheValuesAskedFor)
{
    auto column = MakeColumn(5);
    vl_CDataElement value;
    column->GetValue(2, value);
    EXPECT_TRUE(value.IsEmpty());
    column->UpdateValue(2, 2);
    EXPECT_DOUBLE_EQ(column->GetReal(2), 30);
    for (int32_t i : {0, 1, 3, 4}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(column->IsStale(i));
        EXPECT_TRUE(column->IsMissing(i));
    }

    // A current value is not computed again until it goes stale.
    vl_CDataElement other;
    other.SetReal(99);
    column->SetValue(2, other);
    column->UpdateValue(2, 2);
    EXPECT_DOUBLE_EQ(column->GetReal(2), 99);
    column->InvalidateValues(2, 1);
    column->UpdateValue(2, 2);
    EXPECT_DOUBLE_EQ(column->GetReal(2), 30);

    // The evaluation case and the position are separate.
    column->InvalidateAllValues();
    column->UpdateValue(6, 0);
    EXPECT_DOUBLE_EQ(column->GetReal(0), 70);
}

TEST_F(VlFormulaCaseData, TakesNoTypedValues)
{
    auto column = MakeColumn(2);
    column->UpdateValue(0, 0);
    column->SetReal(0, 5);
    column->SetString(0, "text");
    column->SetMissing(0);
    EXPECT_DOUBLE_EQ(column->GetReal(0), 10);
    EXPECT_TRUE(column->CanStoreValue(vl_CDataElement()));
    EXPECT_FALSE(column->CanStoreReal(1));
    EXPECT_FALSE(column->CanStoreString("a"));
    QEL_EXPECT_THROW_MSG(column->SetReal(2, 1), std::out_of_range,
                         "vl_CHomoCaseData 'FrCA': case index 2 outside the 2 cases");
}

TEST_F(VlFormulaCaseData, EmptyFormulaGivesMissingValues)
{
    vl_CFormulaCaseData column(2);
    EXPECT_TRUE(column.HasFormula());
    EXPECT_FALSE(column.HasEvaluableFormula());
    column.UpdateValue(0, 0);
    EXPECT_FALSE(column.IsStale(0));
    EXPECT_TRUE(column.IsMissing(0));
}

TEST_F(VlFormulaCaseData, StructureKeepsValuesAndStaleFlagsInStep)
{
    auto column = MakeColumn(3);
    for (int32_t i = 0; i < 3; ++i)
        column->UpdateValue(i, i);
    column->InsertCases(1, 2);
    EXPECT_EQ(column->GetCaseCount(), 5);
    EXPECT_FALSE(column->IsStale(0));
    EXPECT_TRUE(column->IsStale(1));
    EXPECT_TRUE(column->IsStale(2));
    EXPECT_FALSE(column->IsStale(3));
    EXPECT_DOUBLE_EQ(column->GetReal(3), 20);

    column->SwapCases(0, 1);
    EXPECT_TRUE(column->IsStale(0));
    EXPECT_DOUBLE_EQ(column->GetReal(1), 10);
    column->MoveCases(0, 3, 5); // 20, 30 come first
    EXPECT_DOUBLE_EQ(column->GetReal(0), 20);
    EXPECT_DOUBLE_EQ(column->GetReal(1), 30);
    EXPECT_TRUE(column->IsStale(2));
    column->RemoveCases(2, 3);
    EXPECT_EQ(column->GetCaseCount(), 2);

    auto clone = column->Clone();
    auto* copy = dynamic_cast<vl_CFormulaCaseData*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsStale(0));
    EXPECT_TRUE(copy->IsMissing(0));
    ASSERT_NE(copy->GetFormula(), column->GetFormula());
    EXPECT_EQ(copy->GetFormula()->GetText(), column->GetFormula()->GetText());
    copy->UpdateValue(1, 0);
    EXPECT_DOUBLE_EQ(copy->GetReal(0), 20);
}

// A column computed in runs keeps runs of plain numbers as doubles: every reader must see
// what a column computed case by case holds as cells, through each structural change and
// after values go stale. The formula gives plain numbers for the first run, then error
// values, a -0, 0/0 and an infinity among numbers (runs of cells), then plain numbers again.
TEST_F(VlFormulaCaseData, RunsOfNumbersReadAsTheCellsOfEachCase)
{
    constexpr int32_t kCount = 900;
    const char* typed = "sqrt(abs(caseIndex-300)-2)*0+(caseIndex-600)/(caseIndex-650)+0/(caseIndex-611)";
    const auto describe = [](const vl_CDataElement& value) {
        std::string text = std::to_string(value.GetTypeWord()) + ":" + std::to_string(value.GetUnitField());
        if (value.IsNumeric())
            text += ":" + std::to_string(std::bit_cast<uint64_t>(value.GetReal()));
        else if (value.IsString()) {
            qel_CString shown;
            value.GetString(shown);
            text += ":" + std::string(shown);
        }
        return text;
    };
    // Each case's cell, the numbers read back in blocks (with the answer) and the layer.
    const auto snapshot = [&](const vl_CFormulaCaseData& column) {
        std::vector<std::string> seen;
        vl_CDataElement value;
        for (int32_t i = 0; i < column.GetCaseCount(); ++i) {
            column.GetValue(i, value);
            seen.push_back(describe(value) + (column.IsStale(i) ? " stale" : "") + ":" +
                           std::to_string(std::bit_cast<uint64_t>(column.GetReal(i))));
        }
        for (const int32_t size : {1, 7, 256, 300}) {
            std::vector<double> numbers(static_cast<size_t>(size));
            for (int32_t first = 0; first + size <= column.GetCaseCount(); first += size) {
                const bool plain = column.ReadPlainNumbers(first, size, numbers.data());
                std::string block = std::to_string(plain);
                if (plain)
                    for (const double x : numbers)
                        block += ":" + std::to_string(std::bit_cast<uint64_t>(x));
                seen.push_back(block);
            }
        }
        std::vector<vl_CDataElement> range(10);
        column.ReadValues(250, 10, range.data());
        for (const vl_CDataElement& cell : range)
            seen.push_back(describe(cell));
        const Bytes bytes = Written(column, 0);
        seen.emplace_back(bytes.begin(), bytes.end());
        return seen;
    };
    // Table: what is done to both columns after they are computed, the runs one in runs.
    struct SRow {
        const char* name;
        void (*change)(vl_CFormulaCaseData&, bool inRuns);
    };
    const SRow rows[] = {
        {"as computed", [](vl_CFormulaCaseData&, bool) {}},
        {"a cell stored among numbers",
         [](vl_CFormulaCaseData& c, bool) {
             vl_CDataElement text;
             text.SetString("stored");
             c.SetValue(10, text);
         }},
        {"cases inserted", [](vl_CFormulaCaseData& c, bool) { c.InsertCases(100, 3); }},
        {"cases removed", [](vl_CFormulaCaseData& c, bool) { c.RemoveCases(250, 20); }},
        {"cases rotated across kinds", [](vl_CFormulaCaseData& c, bool) { c.MoveCases(5, 310, 800); }},
        {"cases swapped", [](vl_CFormulaCaseData& c, bool) { c.SwapCases(3, 305); }},
        {"values stale, read as they were", [](vl_CFormulaCaseData& c, bool) { c.InvalidateValues(0, 700); }},
        {"stale, then computed again case by case",
         [](vl_CFormulaCaseData& c, bool) {
             c.InvalidateAllValues();
             for (int32_t i = 0; i < c.GetCaseCount(); ++i)
                 c.UpdateValue(i, i);
         }},
        {"values stored among stale ones keep, the others computed",
         [](vl_CFormulaCaseData& c, bool inRuns) {
             c.InvalidateValues(0, 700);
             vl_CDataElement text;
             text.SetString("kept");
             for (const int32_t i : {13, 21, 300, 699})
                 c.SetValue(i, text);
             if (inRuns)
                 c.UpdateValues(0, 0, c.GetCaseCount());
             else
                 for (int32_t i = 0; i < c.GetCaseCount(); ++i)
                     c.UpdateValue(i, i);
         }},
        {"another formula, computed the same way again",
         [](vl_CFormulaCaseData& c, bool inRuns) {
             auto formula = std::make_unique<vl_CFormula>(std::make_unique<vl_CCaseDataNamespace>(nullptr, nullptr));
             formula->TypeTextClassic("3*caseIndex+0/(caseIndex-700)");
             c.SetFormula(std::move(formula));
             if (inRuns)
                 c.UpdateValues(0, 0, c.GetCaseCount());
             else
                 for (int32_t i = 0; i < c.GetCaseCount(); ++i)
                     c.UpdateValue(i, i);
         }},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto runs = MakeColumn(kCount, typed);
        auto single = MakeColumn(kCount, typed);
        ASSERT_TRUE(runs->GetFormula()->CanEvaluateBlocks());
        runs->UpdateValues(0, 0, kCount);
        for (int32_t i = 0; i < kCount; ++i)
            single->UpdateValue(i, i);
        row.change(*runs, true);
        row.change(*single, false);
        const std::vector<std::string> expected = snapshot(*single);
        const std::vector<std::string> got = snapshot(*runs);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t k = 0; k < got.size(); ++k)
            ASSERT_EQ(got[k], expected[k]) << "entry " << k;
    }
    // The values themselves: the formula's kinds, in the runs' column.
    auto column = MakeColumn(kCount, typed);
    column->UpdateValues(0, 0, kCount);
    EXPECT_DOUBLE_EQ(column->GetReal(0), 599.0 / 649);
    EXPECT_TRUE(std::isnan(column->GetReal(299)));
    EXPECT_TRUE(std::signbit(column->GetReal(599)) && column->GetReal(599) == 0);
    EXPECT_TRUE(std::isnan(column->GetReal(610)));
    EXPECT_TRUE(std::isinf(column->GetReal(649)));
    EXPECT_DOUBLE_EQ(column->GetReal(899), 300.0 / 250);
}

TEST_F(VlFormulaCaseData, LayerCarriesValuesExceptInDocumentMode)
{
    auto column = MakeColumn(3);
    for (int32_t i = 0; i < 3; ++i)
        column->UpdateValue(i, i);

    // Storage mode 0: the values come back current.
    vl_CFormulaCaseData copy;
    Read(copy, Written(*column, 0));
    ASSERT_EQ(copy.GetCaseCount(), 3);
    EXPECT_FALSE(copy.IsStale(2));
    EXPECT_DOUBLE_EQ(copy.GetReal(2), 30);

    // Storage mode 1 (documents): a value count 0, and every value stale.
    const Bytes document = Written(*column, 1);
    const size_t valueCount = document.size() - 4;
    EXPECT_EQ(Bytes(document.begin() + static_cast<long>(valueCount), document.end()), (Bytes{0, 0, 0, 0}));
    vl_CFormulaCaseData reread;
    Read(reread, document);
    ASSERT_EQ(reread.GetCaseCount(), 3);
    EXPECT_TRUE(reread.IsStale(0));
    // The attribute gives the formula read its namespace.
    reread.SetNamespace(std::make_unique<vl_CCaseDataNamespace>(nullptr, nullptr));
    reread.UpdateValue(0, 0);
    EXPECT_DOUBLE_EQ(reread.GetReal(0), 10);
}

// Stored values of every kind among runs of plain numbers (as a caption column that shows
// a numeric attribute stores them), in both byte orders, through a sink that knows its count
// and one that cannot tell: each case reads as its cell read alone and is current, a run of
// plain numbers reads as doubles, and the column writes the bytes it was read from.
TEST_F(VlFormulaCaseData, StoredValuesReadAsEachCellAndWriteTheSameBytes)
{
    // The cells between the runs of numbers, one kind after the other.
    const auto cell = [](const std::function<void(vl_CDataElement&)>& set) {
        vl_CDataElement value;
        set(value);
        return value;
    };
    const std::vector<vl_CDataElement> others = {
        cell([](vl_CDataElement&) {}),
        cell([](vl_CDataElement& v) { v.SetInteger(42); }),
        cell([](vl_CDataElement& v) { v.SetBoolean(true); }),
        cell([](vl_CDataElement& v) { v.SetString("ab"); }),
        cell([](vl_CDataElement& v) { v.SetString("a longer caption"); }),
        // An error value: a NaN whose payload carries its code.
        cell([](vl_CDataElement& v) { v.SetReal(std::bit_cast<double>(uint64_t{0x7FF8000000000123})); }),
        cell([](vl_CDataElement& v) { v.SetReal(-0.0); }),
        cell([](vl_CDataElement& v) { v.SetReal(HUGE_VAL); }),
        cell([](vl_CDataElement& v) { v.SetReal(std::bit_cast<double>(uint64_t{1})); }),
    };
    // A real whose type word carries a bit of no meaning here: kept as stored.
    const auto oddReal = [](qel_CWriteStream& stream) {
        stream.WriteUInt16(0x8000 | vl_CDataElement::kReal);
        stream.WriteDouble(2.5);
    };
    constexpr int32_t kCases = 30000;
    constexpr int32_t kRun = 1000;
    for (const bool swap : {true, false}) {
        qel_CDequeSink layer;
        qel_CWriteStream out(layer, swap);
        out.WriteInt32(0);       // format
        out.WriteInt32(kCases);  // cases
        out.WriteInt32(0);       // formula tag
        out.WriteUInt8(0);       // empty text
        out.WriteInt32(kCases);  // stored values
        const size_t valuesAt = layer.GetBytes().size();
        for (int32_t i = 0; i < kCases; ++i) {
            const int32_t other = i / kRun;
            if (i % kRun != kRun - 1) {
                vl_CDataElement number;
                number.SetReal(0.5 * i - 7);
                number.Write(out);
            } else if (other % 10 == 9) {
                oddReal(out);
            } else {
                others[static_cast<size_t>(other % 10) % others.size()].Write(out);
            }
        }
        const Bytes bytes(layer.GetBytes().begin(), layer.GetBytes().end());
        // Each stored cell read alone, and its bytes as written again.
        std::vector<Bytes> cells;
        {
            Bytes values(bytes.begin() + static_cast<long>(valuesAt), bytes.end());
            qel_CMemorySink sink(values.data(), static_cast<int32_t>(values.size()), static_cast<int32_t>(values.size()));
            qel_CReadStream in(sink, swap);
            for (int32_t i = 0; i < kCases; ++i) {
                vl_CDataElement value;
                value.Read(in);
                qel_CDequeSink one;
                qel_CWriteStream write(one, swap);
                value.Write(write);
                cells.emplace_back(one.GetBytes().begin(), one.GetBytes().end());
            }
        }
        for (const bool knowsCount : {true, false}) {
            SCOPED_TRACE(std::string(swap ? "big-endian" : "little-endian") +
                         (knowsCount ? ", a sink that knows its count" : ", a sink that cannot tell"));
            qel_CTestReadSink sink(bytes, knowsCount);
            qel_CReadStream in(sink, swap);
            vl_CFormulaCaseData column;
            column.ReadLayer(in);
            ASSERT_EQ(column.GetCaseCount(), kCases);
            EXPECT_EQ(sink.GetPosition(), static_cast<int32_t>(bytes.size()));
            for (int32_t i = 0; i < kCases; ++i) {
                ASSERT_FALSE(column.IsStale(i)) << i;
                vl_CDataElement value;
                column.GetValue(i, value);
                qel_CDequeSink one;
                qel_CWriteStream write(one, swap);
                value.Write(write);
                ASSERT_EQ(Bytes(one.GetBytes().begin(), one.GetBytes().end()), cells[static_cast<size_t>(i)]) << i;
            }
            const double* run = column.ViewPlainNumbers(kRun, kRun - 1);
            ASSERT_NE(run, nullptr);
            EXPECT_EQ(run[0], 0.5 * kRun - 7);
            qel_CDequeSink again;
            qel_CWriteStream write(again, swap);
            column.WriteLayer(write);
            EXPECT_TRUE(Bytes(again.GetBytes().begin(), again.GetBytes().end()) == bytes);
        }
    }
}

TEST_F(VlFormulaCaseData, RejectsCountsTheBytesCannotBack)
{
    // Table: the case count and value count fields of a layer whose formula is empty.
    struct SRow {
        const char* name;
        int32_t cases;
        int32_t values;
        const char* message;
    };
    const SRow rows[] = {
        {"negative case count", -1, 0, "vl_CFormulaCaseData 'FrCA': negative case count -1"},
        {"negative value count", 2, -3, "vl_CFormulaCaseData 'FrCA': negative value count -3"},
        {"unbacked huge case count", vl_CFormulaCaseData::kMaxUnstoredCases + 1, 0,
         "vl_CFormulaCaseData 'FrCA': case count 16777217 with only 0 stored values"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        stream.WriteInt32(0);
        stream.WriteInt32(row.cases);
        stream.WriteInt32(0);    // formula tag
        stream.WriteUInt8(0);    // empty text
        stream.WriteInt32(row.values);
        vl_CFormulaCaseData column;
        QEL_EXPECT_THROW_MSG(Read(column, Bytes(sink.GetBytes().begin(), sink.GetBytes().end())), qel_XFormatError,
                             row.message);
        EXPECT_EQ(column.GetCaseCount(), 0);
    }

    // Values the bytes do not hold.
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    for (int32_t field : {0, 1000, 0})
        stream.WriteInt32(field);
    stream.WriteUInt8(0);
    stream.WriteInt32(1000);
    vl_CFormulaCaseData column;
    QEL_EXPECT_THROW_MSG(
        Read(column, Bytes(sink.GetBytes().begin(), sink.GetBytes().end())), qel_XFormatError,
        "vl_CFormulaCaseData 'FrCA': value count: 1000 items of 2 bytes claimed at byte 17, but only 0 bytes remain");
}

// Documents store formula columns without values, so their cases count against the bound
// on cases a stream creates without data: here in a read (a document) that already holds
// all but three such cases. Stored values back their cases.
TEST_F(VlFormulaCaseData, CasesWithoutValuesCountAgainstTheStream)
{
    constexpr int64_t kMost = vl_CHomoCaseData::kMaxCasesWithoutData;
    const auto withoutValues = [](int32_t cases) {
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        stream.WriteInt32(0);     // format
        stream.WriteInt32(cases); // case count: under test
        stream.WriteInt32(0);     // formula tag
        stream.WriteUInt8(0);     // empty text
        stream.WriteInt32(0);     // no values
        return Bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    };
    {
        // A document of a million cases with four formula attributes stays readable.
        constexpr int32_t kMillion = 1000000;
        const qel_MStreamable::CReadScope document;
        vl_CHomoCaseData::AddCasesWithoutData(int64_t{3} * kMillion, "three formula columns");
        vl_CFormulaCaseData fourth;
        Read(fourth, withoutValues(kMillion));
        EXPECT_EQ(fourth.GetCaseCount(), kMillion);
    }
    const qel_MStreamable::CReadScope document;
    vl_CHomoCaseData::AddCasesWithoutData(kMost - 3, "earlier columns");

    vl_CFormulaCaseData full;
    Read(full, withoutValues(3));
    EXPECT_EQ(full.GetCaseCount(), 3);
    vl_CFormulaCaseData stored;
    Read(stored, Written(*MakeColumn(2), 0));
    EXPECT_EQ(stored.GetCaseCount(), 2);

    vl_CFormulaCaseData past;
    try {
        Read(past, withoutValues(1));
        ADD_FAILURE() << "no exception";
    } catch (const qel_XFormatError& error) {
        EXPECT_STREQ(error.what(), "vl_CFormulaCaseData 'FrCA': 4194305 cases without stored values in the stream "
                                   "(1 here), more than the 4194304 allowed");
    }
    EXPECT_EQ(past.GetCaseCount(), 0);
}

// The cases of a column as a plain list: each stale or current, with its cached value (a
// number, or none for the empty cell).
struct SPlainCases {
    std::vector<bool> stale;
    std::vector<std::optional<double>> values;

    // The layer of these cases with an empty formula, storing the first stored values.
    Bytes Layer(size_t stored) const
    {
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        stream.WriteInt32(0);
        stream.WriteInt32(static_cast<int32_t>(values.size()));
        stream.WriteInt32(0); // formula tag
        stream.WriteUInt8(0); // empty text
        stream.WriteInt32(static_cast<int32_t>(stored));
        for (size_t i = 0; i < stored; ++i) {
            vl_CDataElement cell;
            if (values[i])
                cell.SetReal(*values[i]);
            cell.Write(stream);
        }
        return Bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    }
};

void ExpectCases(const vl_CFormulaCaseData& column, const SPlainCases& plain)
{
    ASSERT_EQ(column.GetCaseCount(), static_cast<int32_t>(plain.values.size()));
    for (int32_t i = 0; i < column.GetCaseCount(); ++i) {
        const auto k = static_cast<size_t>(i);
        ASSERT_EQ(column.IsStale(i), plain.stale[k]) << "case " << i;
        ASSERT_EQ(column.IsMissing(i), !plain.values[k]) << "case " << i;
        if (plain.values[k]) {
            ASSERT_EQ(column.GetReal(i), *plain.values[k]) << "case " << i;
        }
    }
}

// A column read from stored values that are all the empty cell holds nothing per case; it
// must answer, change and write as the cases it stands for would, whatever is done next.
TEST_F(VlFormulaCaseData, CasesReadAsEmptyAnswerAsTheCasesTheyStandFor)
{
    // Rows: the stored values (0 for the empty cell, else a number) and the case count.
    struct SRow {
        const char* name;
        std::vector<double> stored;
        int32_t cases;
    };
    const std::vector<SRow> rows = {
        {"all stored, all empty", {0, 0, 0, 0, 0, 0}, 6},
        {"fewer stored than cases, all empty", {0, 0, 0}, 6},
        {"no values stored", {}, 6},
        {"a number after empty cells", {0, 0, 0, 7, 0, 0}, 6},
        {"a number first, fewer stored", {5, 0}, 6},
        {"no cases", {}, 0},
    };
    std::mt19937 random(5302);
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SPlainCases plain;
        for (int32_t i = 0; i < row.cases; ++i) {
            const bool stored = static_cast<size_t>(i) < row.stored.size();
            plain.stale.push_back(!stored);
            plain.values.push_back(stored && row.stored[static_cast<size_t>(i)] != 0
                                       ? std::optional<double>(row.stored[static_cast<size_t>(i)])
                                       : std::nullopt);
        }
        const Bytes layer = plain.Layer(row.stored.size());
        for (int sequence = 0; sequence < 12; ++sequence) {
            SCOPED_TRACE(sequence);
            vl_CFormulaCaseData column;
            Read(column, layer);
            SPlainCases cases = plain;
            ExpectCases(column, cases);
            if (row.stored.size() == static_cast<size_t>(row.cases)) {
                EXPECT_EQ(Written(column, 0), layer);
            }
            for (int step = 0; step < 10; ++step) {
                SCOPED_TRACE(step);
                const int32_t n = column.GetCaseCount();
                const int32_t i = n == 0 ? 0 : static_cast<int32_t>(random() % static_cast<unsigned>(n));
                const int32_t j = n == 0 ? 0 : static_cast<int32_t>(random() % static_cast<unsigned>(n));
                const auto k = static_cast<size_t>(i);
                switch (random() % 8) {
                case 0: {
                    const int32_t added = 1 + static_cast<int32_t>(random() % 3);
                    column.InsertCases(i, added);
                    cases.stale.insert(cases.stale.begin() + i, static_cast<size_t>(added), true);
                    cases.values.insert(cases.values.begin() + i, static_cast<size_t>(added), std::nullopt);
                    break;
                }
                case 1:
                    if (n > 0) {
                        column.RemoveCases(i, 1);
                        cases.stale.erase(cases.stale.begin() + i);
                        cases.values.erase(cases.values.begin() + i);
                    }
                    break;
                case 2:
                    if (n > 0) {
                        column.SwapCases(i, j);
                        std::swap(cases.values[k], cases.values[static_cast<size_t>(j)]);
                        const bool stale = cases.stale[k];
                        cases.stale[k] = cases.stale[static_cast<size_t>(j)];
                        cases.stale[static_cast<size_t>(j)] = stale;
                    }
                    break;
                case 3:
                    if (n > 0) {
                        const int32_t count = 1 + static_cast<int32_t>(random() % static_cast<unsigned>(n - i));
                        column.InvalidateValues(i, count);
                        std::fill_n(cases.stale.begin() + i, count, true);
                    }
                    break;
                case 4:
                    column.InvalidateValues(0, n);
                    std::fill(cases.stale.begin(), cases.stale.end(), true);
                    break;
                case 5:
                    if (n > 0) {
                        // The empty formula computes the empty cell.
                        column.UpdateValue(i, i);
                        if (cases.stale[k])
                            cases.values[k] = std::nullopt;
                        cases.stale[k] = false;
                    }
                    break;
                case 6:
                    if (n > 0) {
                        vl_CDataElement cell;
                        cell.SetReal(i + 0.5);
                        column.SetValue(i, cell);
                        cases.values[k] = i + 0.5;
                        cases.stale[k] = false;
                    }
                    break;
                default:
                    column.UpdateValues(0, 0, n);
                    for (size_t c = 0; c < cases.stale.size(); ++c) {
                        if (cases.stale[c])
                            cases.values[c] = std::nullopt;
                        cases.stale[c] = false;
                    }
                    break;
                }
                ExpectCases(column, cases);
                if (HasFatalFailure())
                    return;
                EXPECT_EQ(Written(column, 0), cases.Layer(cases.values.size()));
            }
        }
    }
}

// A column of numbers computed in runs lets its cases share one state once every value goes
// stale, and runs that compute them again from the first case on grow a prefix of current
// numbers: whatever is done next, each case must answer as a plain model of stale flags and
// cached numbers says (a stale value reads as it was). Fixed and random sequences of the
// changes a column takes: all values or a range made stale, runs from the first case to each side of
// a block border or to the end, runs and single values from inside, stored cells, and every
// structural change, with the numbers read back in blocks.
TEST_F(VlFormulaCaseData, SharedStateAnswersAsEachCase)
{
    constexpr int32_t kCases = 2500;
    // The formula's value at a position (caseIndex counts from 1).
    const auto computed = [](int32_t position) { return (position + 1) * 0.25 - 100; };
    std::mt19937 random(2024);
    // Fixed sequences first, of the changes that keep the state shared (each step: the change,
    // and where it starts, or the end of a run from the first case), then random ones.
    struct SStep {
        int change;
        int32_t at;
    };
    const std::vector<std::vector<SStep>> fixed = {
        {{3, 1023}, {3, 2049}, {3, kCases}},
        {{3, 1024}, {4, 500}},
        {{3, 1025}, {0, 0}, {3, 1}, {3, kCases}, {1, 0}, {3, 1024}},
        {{3, kCases}, {0, 0}, {6, 0}, {6, 1024}, {3, kCases}},
        {{3, 2049}, {2, 1000}, {3, kCases}},
        {{4, 1500}, {3, kCases}},
        {{5, 0}, {3, kCases}, {0, 0}, {5, 2000}, {3, kCases}},
    };
    for (int sequence = 0; sequence < 8 + static_cast<int>(fixed.size()); ++sequence) {
        SCOPED_TRACE(sequence);
        const std::vector<SStep>* steps = static_cast<size_t>(sequence) < fixed.size() ? &fixed[sequence] : nullptr;
        auto column = MakeColumn(kCases, "caseIndex*0.25-100");
        column->UpdateValues(0, 0, kCases);
        column->InvalidateAllValues();
        // All stale, the numbers still there in place: the state the sequences start from.
        ASSERT_NE(column->ViewPlainNumbers(0, kCases), nullptr);
        SPlainCases cases;
        for (int32_t i = 0; i < kCases; ++i) {
            cases.stale.push_back(true);
            cases.values.emplace_back(computed(i));
        }
        ExpectCases(*column, cases);
        const auto update = [&](int32_t first, int32_t count) {
            column->UpdateValues(first, first, count);
            for (int32_t i = first; i < first + count; ++i) {
                const auto k = static_cast<size_t>(i);
                if (cases.stale[k])
                    cases.values[k] = computed(i);
                cases.stale[k] = false;
            }
        };
        const int stepCount = steps != nullptr ? static_cast<int>(steps->size()) : 30;
        for (int step = 0; step < stepCount; ++step) {
            SCOPED_TRACE(step);
            const int32_t n = column->GetCaseCount();
            const auto pick = [&] { return n == 0 ? 0 : static_cast<int32_t>(random() % static_cast<unsigned>(n)); };
            const int change = steps != nullptr ? (*steps)[static_cast<size_t>(step)].change : static_cast<int>(random() % 11);
            const int32_t at = steps != nullptr ? (*steps)[static_cast<size_t>(step)].at : -1;
            const int32_t i = at >= 0 && change != 3 ? at : pick();
            const int32_t j = pick();
            const auto k = static_cast<size_t>(i);
            switch (change) {
            case 0:
                column->InvalidateAllValues();
                std::fill(cases.stale.begin(), cases.stale.end(), true);
                break;
            case 1:
                column->InvalidateValues(0, n);
                std::fill(cases.stale.begin(), cases.stale.end(), true);
                break;
            case 2:
                if (n > 0) {
                    const int32_t count = at >= 0 ? n - i : 1 + static_cast<int32_t>(random() % static_cast<unsigned>(n - i));
                    column->InvalidateValues(i, count);
                    std::fill_n(cases.stale.begin() + i, count, true);
                }
                break;
            case 3: {
                // From the first case to each side of a block border, or to the end.
                const int32_t ends[] = {1, 1023, 1024, 1025, 2049, n};
                update(0, std::min(n, at >= 0 ? at : ends[random() % 6]));
                break;
            }
            case 4:
                if (n > 0)
                    update(i, at >= 0 ? n - i : 1 + static_cast<int32_t>(random() % static_cast<unsigned>(n - i)));
                break;
            case 5:
                if (n > 0) {
                    column->UpdateValue(i, i);
                    if (cases.stale[k])
                        cases.values[k] = computed(i);
                    cases.stale[k] = false;
                }
                break;
            case 6:
                if (n > 0) {
                    // The value and the cases after it, up to the end of their block.
                    const bool stale = cases.stale[k];
                    column->UpdateValuesAhead(i, i, n - i);
                    if (stale) {
                        for (int32_t c = i; c < std::min(n, i + vl_CFormula::kBlockCases); ++c) {
                            if (!column->IsStale(c) && cases.stale[static_cast<size_t>(c)]) {
                                cases.values[static_cast<size_t>(c)] = computed(c);
                                cases.stale[static_cast<size_t>(c)] = false;
                            }
                        }
                        ASSERT_FALSE(column->IsStale(i));
                    }
                }
                break;
            case 7:
                if (n > 0) {
                    vl_CDataElement cell;
                    cell.SetReal(i + 0.5);
                    column->SetValue(i, cell);
                    cases.values[k] = i + 0.5;
                    cases.stale[k] = false;
                }
                break;
            case 8: {
                const int32_t added = 1 + static_cast<int32_t>(random() % 3);
                column->InsertCases(i, added);
                cases.stale.insert(cases.stale.begin() + i, static_cast<size_t>(added), true);
                cases.values.insert(cases.values.begin() + i, static_cast<size_t>(added), std::nullopt);
                break;
            }
            case 9:
                if (n > 0) {
                    const int32_t count = 1 + static_cast<int32_t>(random() % static_cast<unsigned>(std::min(n - i, 40)));
                    column->RemoveCases(i, count);
                    cases.stale.erase(cases.stale.begin() + i, cases.stale.begin() + i + count);
                    cases.values.erase(cases.values.begin() + i, cases.values.begin() + i + count);
                }
                break;
            default:
                if (n > 1) {
                    if (random() % 2 == 0) {
                        column->SwapCases(i, j);
                        std::swap(cases.values[k], cases.values[static_cast<size_t>(j)]);
                        const bool stale = cases.stale[k];
                        cases.stale[k] = cases.stale[static_cast<size_t>(j)];
                        cases.stale[static_cast<size_t>(j)] = stale;
                    } else {
                        const int32_t first = std::min(i, j);
                        const int32_t last = std::max(i, j) + 1;
                        const int32_t middle = first + (last - first) / 2;
                        column->MoveCases(first, middle, last);
                        std::rotate(cases.values.begin() + first, cases.values.begin() + middle,
                                    cases.values.begin() + last);
                        std::rotate(cases.stale.begin() + first, cases.stale.begin() + middle,
                                    cases.stale.begin() + last);
                    }
                }
                break;
            }
            ExpectCases(*column, cases);
            if (HasFatalFailure())
                return;
            // The numbers in blocks: read or viewed, the cached values where each is a number.
            const int32_t count = column->GetCaseCount();
            for (const int32_t size : {1, 300, 1024}) {
                std::vector<double> numbers(static_cast<size_t>(size));
                for (int32_t first = 0; first + size <= count; first += size + 97) {
                    bool plain = true;
                    for (int32_t c = first; c < first + size; ++c)
                        plain &= cases.values[static_cast<size_t>(c)].has_value();
                    ASSERT_EQ(column->ReadPlainNumbers(first, size, numbers.data()), plain) << first;
                    const double* view = column->ViewPlainNumbers(first, size);
                    for (int32_t c = 0; c < size; ++c) {
                        const auto expected = cases.values[static_cast<size_t>(first + c)];
                        if (plain) {
                            ASSERT_EQ(numbers[static_cast<size_t>(c)], *expected) << first + c;
                        }
                        if (view != nullptr) {
                            ASSERT_EQ(view[c], *expected) << first + c;
                        }
                    }
                }
            }
        }
    }
}

} // namespace
