// The tests a test object can hold: the registry by kind and menu position with its menu
// names, the archiver that streams tests by class id, and the compact integers of the
// model's stream.
#include "vl_CStatTestRegistry.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "qel_TestSinks.h"
#include "vl_CStatTest.h"
#include "vl_CStatTestArchiver.h"
#include "vl_CTestMean.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UStatStreams.h"
#include "vl_UStatTestClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Gives the names in menu order, with an empty string where the menu has a separator.
Names MenuNames(const vl_CStatTestRegistry& registry, int32_t kind)
{
    std::vector<qel_CString> names;
    registry.GetMenuNames(kind, names);
    return Names(names.begin(), names.end());
}

// A creator in the form the registry takes. It has no use for the scope, so the parameter is
// unnamed.
std::unique_ptr<vl_CStatTest> MakeEmptyTest(vl_MGlobalValueScope*)
{
    return std::make_unique<vl_CNullTest>();
}

// Makes a class other than that of MakeEmptyTest, so a test can tell from the class id which of
// the two creators the registry kept.
std::unique_ptr<vl_CStatTest> MakeTestMean(vl_MGlobalValueScope*)
{
    return std::make_unique<vl_CTestMean>();
}

class VlStatTestRegistry : public ::testing::Test {
protected:
    // Runs before each test although the registry and the archiver are shared instances, so
    // registering the same classes again must do no harm. In the registry a repeated key keeps its
    // first creator.
    void SetUp() override { vl_RegisterStatTestClasses(); }
    vl_CStringListsScope strings{{846}};
};

} // namespace

TEST_F(VlStatTestRegistry, ListsTheMenuOfEachKindWithSeparatorsAtTheGaps)
{
    // Every menu position of the hypothesis tests, as the full program registers them.
    vl_CStatTestRegistry registry;
    // Positions 1, 5 and 10 are left out, and each of these gaps shows up as one empty name in the
    // list below.
    for (const int32_t index : {-1, 0, 2, 3, 4, 6, 7, 8, 9, 11, 12})
        registry.Register(kStatHypothesisTest, index, &MakeEmptyTest);
    // All positions share one creator, so the names can't come from the tests made; they follow
    // from the kind and the position.
    EXPECT_EQ(MenuNames(registry, kStatHypothesisTest),
              (Names{"Empty Test", "", "Test Mean", "Compare Means", "Analysis of Variance", "", "Test Proportion",
                     "Compare Proportions", "Goodness of Fit", "Test for Independence", "", "Test Slope",
                     "Test Correlation"}));
    EXPECT_TRUE(MenuNames(registry, kStatEstimate).empty());

    // The program's own registry, with the tests built so far.
    const vl_CStatTestRegistry& program = vl_CStatTestRegistry::Instance();
    EXPECT_EQ(MenuNames(program, kStatHypothesisTest),
              (Names{"Empty Test", "", "Test Mean", "Compare Means", "Analysis of Variance", "", "Test Proportion",
                     "Compare Proportions", "Goodness of Fit", "Test for Independence", "", "Test Slope",
                     "Test Correlation"}));
    EXPECT_EQ(MenuNames(program, kStatEstimate),
              (Names{"Empty Estimate", "", "Estimate Mean", "Difference of Means", "", "Estimate Proportion",
                     "Difference of Proportions"}));
    // A gap gives one separator however wide it is: Simple Regression is at position 22, so the
    // positions between it and the empty model at -1 collapse into a single empty name.
    EXPECT_EQ(MenuNames(program, kStatLinearModel),
              (Names{"Empty Model", "", "Simple Regression", "Multiple Regression"}));
}

TEST_F(VlStatTestRegistry, MakesTestsByKeyAndByName)
{
    const vl_CStatTestRegistry& registry = vl_CStatTestRegistry::Instance();
    // Rows: the empty test of each kind, a menu position, a gap, a name of another kind, an
    // unknown name, the empty name.
    struct SRow {
        const char* name;
        int32_t kind;
        int32_t index;
        const char* menuName;
        const char* classID;
    };
    // "Test Mean" is at position 2 of the hypothesis tests. Asked for among the estimates, neither
    // the position nor the name finds it, so both lookups stay within the given kind.
    const SRow rows[] = {
        {"empty test", kStatHypothesisTest, -1, "Empty Test", "TsNl"},
        {"empty estimate", kStatEstimate, -1, "Empty Estimate", "EsNl"},
        {"empty model", kStatLinearModel, -1, "Empty Model", "SMNl"},
        {"compare means", kStatHypothesisTest, 3, "Compare Means", "Tcpm"},
        {"regression", kStatLinearModel, 22, "Simple Regression", "LnRg"},
        {"gap", kStatHypothesisTest, 1, "", nullptr},
        {"other kind", kStatEstimate, 2, "Test Mean", nullptr},
        {"unknown", kStatHypothesisTest, 99, "Nothing Like It", nullptr},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The two ways to make a test must agree: the position and the menu name lead to the same
        // class, or both to null.
        std::unique_ptr<vl_CStatTest> byKey = registry.MakeTest(row.kind, row.index, nullptr);
        std::unique_ptr<vl_CStatTest> byName = registry.MakeTestByName(row.menuName, row.kind, nullptr);
        // A null class id marks a row for which no test exists. The loop moves on here because the
        // checks below dereference the results.
        if (row.classID == nullptr) {
            EXPECT_EQ(byKey, nullptr);
            EXPECT_EQ(byName, nullptr);
            continue;
        }
        ASSERT_NE(byKey, nullptr);
        EXPECT_EQ(qel_FourCharText(byKey->GetClassID()), row.classID);
        EXPECT_EQ(byKey->GetKind(), row.kind);
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(qel_FourCharText(byName->GetClassID()), row.classID);
    }
}

TEST_F(VlStatTestRegistry, KeepsTheFirstCreatorOfAKey)
{
    vl_CStatTestRegistry registry;
    // The second creator for position 2 is ignored, so the test made is still a vl_CTestMean. A
    // null creator leaves position 3 without a test, and MakeTest answers null for it.
    registry.Register(kStatHypothesisTest, 2, &MakeTestMean);
    registry.Register(kStatHypothesisTest, 2, &MakeEmptyTest);
    registry.Register(kStatHypothesisTest, 3, nullptr);
    EXPECT_EQ(registry.MakeTest(kStatHypothesisTest, 2, nullptr)->GetClassID(), vl_CTestMean::kClassID);
    EXPECT_EQ(registry.MakeTest(kStatHypothesisTest, 3, nullptr), nullptr);
}

TEST_F(VlStatTestRegistry, ArchivesTestsByClassID)
{
    const vl_CStatTestArchiver& archiver = vl_CStatTestArchiver::Instance();
    const vl_CTestMean test;
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    archiver.Write(out, test);
    // A marker directly after the test. Reading it back in place shows that the archiver took
    // exactly the bytes of the test, no more and no fewer.
    out.WriteUInt8(0x5A);
    const qel_Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    // The extra 1 is the marker byte. This is an assertion because the lines below take the first
    // four bytes and would run past the end of a shorter result.
    ASSERT_EQ(static_cast<int32_t>(bytes.size()), archiver.GetArchivedSize(test) + 1);
    EXPECT_EQ(qel_Bytes(bytes.begin(), bytes.begin() + 4), qel_HexBytes("'TstM'"));

    // Read back whole, and with the class id changed to one nobody registered: that test
    // is skipped by its layer lengths and the byte after it is still in place.
    qel_Bytes unknown = bytes;
    const qel_Bytes zzzz = qel_HexBytes("'Zzzz'");
    // The class id is the first thing written, so overwriting four bytes changes only the id; the
    // lengths that the skip relies on stay as they were.
    std::copy(zzzz.begin(), zzzz.end(), unknown.begin());
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        for (const bool known : {true, false}) {
            // Every round needs its own sink and stream, since reading uses them up. The two flags
            // pick the variant: from memory, one byte at a time, or neither.
            qel_CTestReadSink in(known ? bytes : unknown, variant == EReadVariant::kMemory,
                                 variant == EReadVariant::kByteAtATime);
            qel_CReadStream stream(in, true);
            std::unique_ptr<vl_CStatTest> read = archiver.Read(stream, nullptr);
            if (known) {
                ASSERT_NE(read, nullptr);
                EXPECT_EQ(read->GetClassID(), vl_CTestMean::kClassID);
            } else {
                EXPECT_EQ(read, nullptr);
            }
            // Checked for the known and the unknown class alike: a null result still leaves the
            // stream just behind the test, so a caller can go on reading.
            EXPECT_EQ(stream.ReadUInt8(), 0x5A);
        }
    }
}

TEST_F(VlStatTestRegistry, RefusesToWriteATestItCouldNotReadBack)
{
    // A test class that never registered with the archiver.
    class CUnregistered : public vl_CStatTest {
    public:
        CUnregistered() : vl_CStatTest(kStatHypothesisTest) {}
        qel_FourCC GetClassID() const override { return qel_FourChar("Unrg"); }
        int32_t GetRoleCount() const override { return 0; }
        int32_t GetMenuNameIndex() const override { return -1; }

    protected:
        void Compute() override {}
    };
    const CUnregistered test;
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    // The refusal has to come before the first byte goes out. The sink is still empty afterwards,
    // so the stream is not left with part of a test in it.
    QEL_EXPECT_THROW_MSG(vl_CStatTestArchiver::Instance().Write(out, test), qel_XFormatError,
                         "vl_CStatTestArchiver: test class 'Unrg' is not registered");
    EXPECT_TRUE(sink.GetBytes().empty());
    // Asking for the size fails in the same way, so a caller that measures before it writes learns
    // of the problem at that point.
    QEL_EXPECT_THROW_MSG(vl_CStatTestArchiver::Instance().GetArchivedSize(test), qel_XFormatError,
                         "vl_CStatTestArchiver: test class 'Unrg' is not registered");
}

TEST(VlStatStreams, WritesCompactIntegersInTheirShortestForm)
{
    // Each boundary of the one-byte, 16-bit and 32-bit forms, on both sides; the bytes are
    // big-endian.
    struct SRow {
        int32_t value;
        const char* bytes;
    };
    // A first byte of 80 says that a 16-bit value follows, and 81 a 32-bit one. Those two bytes
    // would otherwise be -128 and -127, so the one-byte form ends at -126 (82), and -127 takes
    // three bytes, 80 FF81. The lowest value is written as a difference because 2147483648 does
    // not fit a 32-bit int.
    const SRow rows[] = {
        {0, "00"},
        {127, "7F"},
        {-126, "82"},
        {-127, "80 FF81"},
        {-128, "80 FF80"},
        {128, "80 0080"},
        {32767, "80 7FFF"},
        {-32768, "80 8000"},
        {32768, "81 00008000"},
        {-32769, "81 FFFF7FFF"},
        {40000, "81 00009C40"},
        {-2147483647 - 1, "81 80000000"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.value);
        for (const bool bigEndian : {true, false}) {
            qel_CDequeSink sink;
            qel_CWriteStream out(sink, bigEndian);
            vl_UStatStreams::WriteCompactInteger(out, row.value);
            const qel_Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
            // The rows hold big-endian bytes, so the exact bytes are compared in that order only.
            // Little-endian output is checked by its length, which is the same in both orders, and
            // by reading it back.
            if (bigEndian) {
                EXPECT_EQ(bytes, qel_HexBytes(row.bytes));
            }
            EXPECT_EQ(static_cast<int32_t>(bytes.size()), vl_UStatStreams::GetCompactIntegerSize(row.value));
            for (const EReadVariant variant : kAllReadVariants) {
                SCOPED_TRACE(qel_ReadVariantName(variant));
                qel_CTestReadSink in(bytes, variant == EReadVariant::kMemory, variant == EReadVariant::kByteAtATime);
                qel_CReadStream stream(in, bigEndian);
                // The reader gets no length; it learns from the first byte how many more to take.
                EXPECT_EQ(vl_UStatStreams::ReadCompactInteger(stream), row.value);
            }
            // Cut at every length, the read fails as a short stream does.
            for (size_t cut = 0; cut < bytes.size(); ++cut) {
                // The full length is left out because it would succeed. For 128, written as 80
                // 0080, the cuts leave nothing, the marker alone, and the marker with half of its
                // value; each must throw and not return a number.
                SCOPED_TRACE(cut);
                qel_CTestReadSink in(qel_Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)), false,
                                     false);
                qel_CReadStream stream(in, bigEndian);
                QEL_EXPECT_THROW_MSG(vl_UStatStreams::ReadCompactInteger(stream), qel_XUnderflowError, "");
            }
        }
    }
}
