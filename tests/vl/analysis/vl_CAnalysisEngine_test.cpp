/*
 * Tests an analysis engine against a small in-memory source of cases. The fixture attaches the
 * engine to the source, and each test then changes the source or the engine's attribute slots and
 * checks three things: the statistics computed on request, the notifications the engine passes on,
 * and what its walks deliver. Statistics are cached per slot with a valid flag: a change of values
 * marks a slot stale, and the next request computes it again. Many tests therefore ask for
 * statistics once before the change they are about. The small functors in the anonymous namespace
 * record what a walk hands out, so that whole walks can be compared with literal lists.
 */
#include "vl_CAnalysisEngine.h"

#include "qel_ExpectThrow.h"
#include "vl_AnalysisTestSupport.h"
#include "vl_CAnalysisCursor.h"
#include "vl_CCaseDataFilter.h"

#include <limits>
#include <memory>
#include <vector>

namespace {

// The range of a slot without numbers is the inverted pair kLargest, -kLargest, so low > high
// tells that there is no range.
constexpr double kLargest = std::numeric_limits<double>::max();

// A source with x = {1, 2.5, 3} (plus what a test adds) and a plain engine on it.
class VlAnalysisEngine : public vl_CAnalysisTest {
protected:
    // Slot 0 of role 0 is bound to x, and the node is attached last. A fresh fixture has count 3
    // and sum 1 + 2.5 + 3 = 6.5, the number many tests start from.
    void SetUp() override
    {
        vl_CAnalysisTest::SetUp();
        source = std::make_unique<vl_CAnalysisSource>(std::vector<double>{1, 2.5, 3});
        engine = std::make_unique<vl_CAnalysisEngine>(this);
        engine->SetAttributes({{0, source->x, false}});
        engine->SetCaseDataNode(source.get());
    }

    // Goes through the engine's cache: a stale slot with a bound attribute is computed and becomes
    // valid, so calling this and dropping the result is a way to prepare a valid slot.
    vl_SUnivariateStats Stats(int32_t role = 0, int32_t index = 0)
    {
        vl_SUnivariateStats stats;
        engine->ComputeUnivariateStats(role, index, stats);
        return stats;
    }

    // Members are destroyed in reverse order, so the engine goes before the source it listens to.
    // LetsGoOfANodeThatIsDestroyed turns that order round on purpose.
    std::unique_ptr<vl_CAnalysisSource> source;
    std::unique_ptr<vl_CAnalysisEngine> engine;
};

// Collects what a pair walk delivers.
struct CPairs : vl_UAnalysis::CDoToEachPairedValueFunc {
    // Turns each call into one row of doubles {x, y, extra, cell, case, selected}, so that a whole
    // walk compares with a nested list; index 4 of a row is the case.
    void operator()(double x, double y, int32_t extra, int32_t cell, int32_t caseIndex, bool selected) override
    {
        seen.push_back({x, y, double(extra), double(cell), double(caseIndex), selected ? 1.0 : 0.0});
    }
    std::vector<std::vector<double>> seen;
};

struct CValues : vl_UAnalysis::CDoToEachValueFunc {
    void operator()(double x, int32_t, int32_t, int32_t caseIndex, bool selected) override
    {
        values.push_back(x);
        cases.push_back(caseIndex);
        flags.push_back(selected);
    }
    std::vector<double> values;
    std::vector<int32_t> cases;
    std::vector<bool> flags;
};

// Records, per case, the texts of the values and the units it was given.
struct CCases : vl_UAnalysis::CDoToEachCaseFunc {
    // Builds one line per case, such as "1: 2.5 _ _". An empty value is written as "_" so that its
    // position in the line stays visible.
    void operator()(const std::vector<vl_CDataElement>& values, int32_t caseIndex, bool) override
    {
        std::string line = std::to_string(caseIndex) + ":";
        for (const vl_CDataElement& value : values) {
            qel_CString text;
            value.GetText(text);
            line += " " + (value.IsEmpty() ? std::string("_") : std::string(text));
        }
        lines.push_back(line);
    }
    // mUnits is inherited from the functor's base and not filled here; this makes it readable for
    // the tests.
    std::vector<uint16_t> Units() const { return mUnits; }
    std::vector<std::string> lines;
};

// Accepts the odd cases.
struct COddCases : vl_UAnalysis::CCellComparator {
    bool Accepts(int32_t caseIndex) const override { return caseIndex % 2 == 1; }
};

} // namespace

TEST_F(VlAnalysisEngine, AttachingListensForTheNodeCodesAndAnnouncesCsin)
{
    for (const char* code : {"Csin", "Csrm", "Csch", "Ccvl", "Ccin", "Ccrm", "Cacr", "Tslc", "Tain", "Tarm", "Tanc",
                             "Cfch", "CStC", "CtSw", "NSbg", "NSen"}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(source->HasReceiver(engine.get(), vl_CNotificationRecorder::CodeOf(code)));
    }
    vl_CEngineRecorder recorder(engine.get());
    // Attaching the node that is already attached announces nothing; detaching it below gives one
    // 'Csin' and ends the listening.
    engine->SetCaseDataNode(source.get());
    EXPECT_TRUE(recorder.log.empty());

    engine->SetCaseDataNode(nullptr);
    EXPECT_EQ(recorder.log, (vl_Log{"Csin"}));
    EXPECT_FALSE(source->HasReceiver(engine.get(), kNotifyCaseValuesChanged));
    EXPECT_EQ(engine->GetCaseCount(), 0);
    EXPECT_FALSE(engine->HasActiveNode());
    EXPECT_EQ(engine->GetAttributeUnit(0), 0);
}

TEST_F(VlAnalysisEngine, SlotStatisticsSkipMissingAndInfiniteValues)
{
    // Four values give the source a fourth case, which is why x gains a missing one.
    const auto ints = source->AddNumbers("ints", {1, 2, kNA, 3});
    const auto blanks = source->AddNumbers("blanks", {kNA, kNA, kNA, kNA});
    const auto inf = source->AddNumbers("inf", {std::numeric_limits<double>::infinity(), 4, 6, kNA});
    engine->SetAttributes({{0, source->x, false}, {0, ints, false}, {1, blanks, false}, {2, inf, false}});

    struct SRow {
        const char* name;
        int32_t role, index;
        int32_t count;
        double sum, ss, min, max;
        bool allIntegers;
    };
    // The sums of squares are taken about the mean of the counted values: for x the mean is 6.5 /
    // 3, giving 1.3611 + 0.1111 + 0.6944 = 2.1667; for "inf" the values 4 and 6 have mean 5,
    // giving 1 + 1 = 2.
    const SRow rows[] = {
        // x also has a fourth, missing case now.
        {"mixed", 0, 0, 3, 6.5, 2.1666666666666665, 1, 3, false},
        {"whole numbers", 0, 1, 3, 6, 2, 1, 3, true},
        {"infinity skipped", 2, 0, 2, 10, 2, 4, 6, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_SUnivariateStats stats;
        // The outputs start with values the rows do not expect, unit 9 and allIntegers false, so a
        // call that leaves them untouched shows up.
        uint16_t unit = 9;
        bool allIntegers = false;
        engine->GetSlotStats(row.role, row.index, stats, unit, allIntegers);
        EXPECT_EQ(stats.mCount, row.count);
        EXPECT_DOUBLE_EQ(stats.mSum, row.sum);
        EXPECT_DOUBLE_EQ(stats.mSumSquaredDeviations, row.ss);
        EXPECT_EQ(stats.mMinimum, row.min);
        EXPECT_EQ(stats.mMaximum, row.max);
        EXPECT_EQ(allIntegers, row.allIntegers);
        EXPECT_EQ(unit, 0);
        EXPECT_TRUE(engine->GetSlotTable().IsStatsValid(row.role, row.index));
    }

    // Only missing values: nothing counted, no range, yet valid.
    vl_SUnivariateStats stats = Stats(1, 0);
    EXPECT_EQ(stats.mCount, 0);
    EXPECT_FALSE(stats.HasRange());
    EXPECT_TRUE(engine->GetSlotTable().IsStatsValid(1, 0));
    double low, high;
    bool allIntegers = false;
    engine->GetSlotRange(1, 0, low, high, allIntegers);
    EXPECT_EQ(low, kLargest);
    EXPECT_EQ(high, -kLargest);
    // With no number to contradict it, "all integers" stays true for an empty slot.
    EXPECT_TRUE(allIntegers);

    // The role's range runs over its slots.
    engine->GetRange(0, low, high, allIntegers);
    // Both slots of role 0 run from 1 to 3, but the 2.5 in x is enough to make the whole role not
    // all integers. Role 5 has no slots and gives an inverted range.
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 3);
    EXPECT_FALSE(allIntegers);
    engine->GetRange(5, low, high, allIntegers);
    EXPECT_GT(low, high);
}

TEST_F(VlAnalysisEngine, StatisticsFollowValueChangesLazily)
{
    EXPECT_EQ(Stats().mSum, 6.5);
    source->SetNumber(0, source->x, 11);
    // The change marks the slot stale without computing it; the request on the next line does the
    // work: 11 + 2.5 + 3 = 16.5.
    EXPECT_FALSE(engine->GetSlotTable().IsStatsValid(0, 0));
    EXPECT_EQ(Stats().mSum, 16.5);
    source->AppendCases(1, 0);
    source->SetNumber(3, source->x, 4);
    EXPECT_EQ(Stats().mCount, 4);
    // Removing the first two of 11, 2.5, 3, 4 leaves 3 + 4 = 7.
    source->RemoveCases(0, 2);
    EXPECT_EQ(Stats().mSum, 7);
}

TEST_F(VlAnalysisEngine, RenameRebindsWithoutInvalidating)
{
    // This makes the slot valid first; otherwise the later check could not tell a kept result from
    // one that was never computed.
    EXPECT_EQ(Stats().mCount, 3);
    // Outside a batch: a batch would invalidate by itself.
    source->RenameAttribute(source->x, "renamed");
    vl_CCaseDataNotification renamed(source.get(), kNotifyAttributeRenamed, source->x);
    source->Broadcast(renamed);
    EXPECT_TRUE(engine->GetSlotTable().IsStatsValid(0, 0));
    qel_CString name;
    engine->GetAttributeName(0, name);
    EXPECT_EQ(name, "renamed");
}

// A receiver of the engine that asks for the statistics at every notification, as a plot
// that redraws does, and counts the recomputations it causes.
class CEagerUser : public qel_MReceiver {
public:
    explicit CEagerUser(vl_CAnalysisEngine& engine) : mEngine(engine)
    {
        for (const char* code : {"NSbg", "NSen", "Ccvl", "Ccin", "Ccrm"})
            ListenTo(&engine, vl_CNotificationRecorder::CodeOf(code));
    }
    // The valid flag is read before the statistics are requested, because the request itself makes
    // the slot valid and would hide the recomputation.
    void ReceiveNotification(qel_CNotification& notification) override
    {
        log.push_back(qel_FourCharText(notification.GetCode()));
        if (!mEngine.GetSlotTable().IsStatsValid(0, 0))
            ++recomputations;
        vl_SUnivariateStats stats;
        mEngine.ComputeUnivariateStats(0, 0, stats);
        sums.push_back(stats.mSum);
    }
    vl_CAnalysisEngine& mEngine;
    int recomputations = 0;
    std::vector<std::string> log;
    std::vector<double> sums;
};

TEST_F(VlAnalysisEngine, ChangeBatchOfTheSourceGivesOneRecompute)
{
    // The slot must be valid before the user is attached, so that the first recomputation counted
    // is the one the start of the batch causes.
    Stats();
    CEagerUser user(*engine);
    source->BeginChangeBatch();
    // The start of a batch marks the statistics stale before any change is made.
    EXPECT_EQ(user.recomputations, 1);
    source->SetNumber(0, source->x, 10);
    source->SetNumber(1, source->x, 20);
    source->AppendCases(1, 0);
    source->SetNumber(3, source->x, 30);
    // Inside the batch the codes are passed on, but the statistics stay as they were.
    EXPECT_EQ(user.recomputations, 1);
    // A receiver that asks in the middle of a batch gets the numbers from its start, 6.5, although
    // the source already holds 10 and 20.
    EXPECT_EQ(user.sums.back(), 6.5);
    source->EndChangeBatch();
    // All the changes of the batch cost one recomputation, at its end.
    EXPECT_EQ(user.recomputations, 2);
    // 10 + 20 + 3 + 30 = 63. The second 'NSen' finds the slot valid and adds no recomputation.
    EXPECT_EQ(user.sums.back(), 63);
    // 'NSen' reaches the receivers twice: once ending the engine's batch, once passed on.
    EXPECT_EQ(user.log, (vl_Log{"NSbg", "Ccvl", "Ccvl", "Ccin", "Ccvl", "NSen", "NSen"}));
}

TEST_F(VlAnalysisEngine, RemovedAttributeUnbindsAndBindsAgainByName)
{
    const auto y = source->AddNumbersAnnounced("y", {4, 5, 6});
    engine->SetAttribute(1, y);
    EXPECT_EQ(Stats(1, 0).mSum, 15);
    // The slot survives the removal: its reference loses the binding but keeps the name "y", which
    // is what a later attribute of that name is matched by.
    source->RemoveAnnounced(y);
    vl_CAttributeReference ref;
    engine->GetAttribute(1, ref);
    EXPECT_FALSE(ref.IsBound());
    EXPECT_EQ(ref.GetName(), "y");
    EXPECT_EQ(Stats(1, 0).mSum, 0);
    // Asking for statistics of an unbound slot gives zeros and leaves it stale, so the zeros are
    // not kept as a valid result once "y" is back with 7 + 8 + 9 = 24.
    EXPECT_FALSE(engine->GetSlotTable().IsStatsValid(1, 0));

    source->AddNumbersAnnounced("y", {7, 8, 9});
    EXPECT_EQ(Stats(1, 0).mSum, 24);
    engine->GetAttribute(1, ref);
    EXPECT_TRUE(ref.IsBound());

    // Purging clears bound references whose attribute is gone, and only those.
    source->RemoveAttribute(source->x);
    engine->PurgeMissingAttributes();
    // The attribute y in role 1 is the one left. Role 0 keeps its slot, now without a reference,
    // so its slot count is still 1.
    EXPECT_EQ(engine->CountAssignedAttributes(), 1);
    EXPECT_EQ(engine->CountRolesWithAttributes(), 1);
    EXPECT_EQ(engine->GetAttributeCount(0), 1);
}

TEST_F(VlAnalysisEngine, AttributeTableOperations)
{
    const auto a = source->AddNumbers("a", {});
    const auto b = source->AddNumbers("b", {});
    vl_CEngineRecorder recorder(engine.get());
    // The null reference in the middle creates no usable role 1, and both references to role 0 are
    // kept in the order given: a at 0, b at 1. Setting the whole list this way announces nothing.
    engine->SetAttributes({{0, a, false}, {1, vl_CAttributeReference(), false}, {0, b, false}});
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_EQ(engine->GetAttributeCount(0), 2);
    EXPECT_EQ(engine->FindAttribute(0, b), 1);
    EXPECT_FALSE(engine->HasRole(1));
    EXPECT_TRUE(engine->HasRole(0));

    // The reference and the name below are filled beforehand to show that asking for a slot that
    // does not exist clears the output instead of leaving it as it was.
    vl_CAttributeReference ref = a;
    engine->GetAttribute(3, ref, 0);
    EXPECT_TRUE(ref.IsNull());
    qel_CString name = "left";
    engine->GetAttributeName(3, name);
    EXPECT_EQ(name, "");

    // Replaces a, so role 0 is {x, b}; this single call announces 'Aech' twice.
    engine->SetAttribute(0, source->x, 0);
    EXPECT_EQ(recorder.log, (vl_Log{"Aech", "Aech"}));
    // x is already in the role, so it is moved and not doubled: {x, b} with x inserted at 2
    // becomes {b, x}, and x is found at 1.
    engine->InsertAttribute(0, source->x, 2);
    EXPECT_EQ(engine->FindAttribute(0, source->x), 1);
    vl_CAttributeSlotTable table;
    // Role 4 is the numeric legend. The new table replaces the old one as a whole, so role 0 ends
    // up empty.
    table.PutReference(4, 0, a);
    engine->SetAttributeTable(table);
    EXPECT_EQ(recorder.log, (vl_Log{"Aech", "Aech", "Aech", "Aech"}));
    EXPECT_TRUE(engine->HasNumericLegend());
    EXPECT_EQ(engine->GetAttributeCount(0), 0);
}

TEST_F(VlAnalysisEngine, ValuePairsPassTheFilterAndTheNumericLegend)
{
    const auto y = source->AddNumbers("y", {10, kNA, 30});
    CPairs all;
    // Cell -1 takes the cases of every cell, and 7 is handed through unchanged as the extra
    // number. Case 1 is left out because its y is missing.
    engine->DoToEachValuePair(all, -1, 7, source->x, y);
    EXPECT_EQ(all.seen, (std::vector<std::vector<double>>{{1, 10, 7, 0, 0, 0}, {3, 30, 7, 0, 2, 0}}));
    // In the base every case is in cell 0.
    CPairs cellZero, cellTwo;
    engine->DoToEachValuePair(cellZero, 0, 0, source->x, y);
    engine->DoToEachValuePair(cellTwo, 2, 0, source->x, y);
    EXPECT_EQ(cellZero.seen.size(), 2u);
    EXPECT_TRUE(cellTwo.seen.empty());

    // A numeric legend drops the cases where it is not a finite number.
    const auto legend = source->AddNumbers("z", {kNA, 1, 2});
    engine->SetAttribute(4, legend);
    CPairs withLegend;
    engine->DoToEachValuePair(withLegend, -1, 0, source->x, y);
    // Case 0 falls to the missing legend value and case 1 to the missing y, so case 2 alone
    // remains.
    ASSERT_EQ(withLegend.seen.size(), 1u);
    EXPECT_EQ(withLegend.seen[0][4], 2);
    EXPECT_EQ(engine->GetNumericLegendValue(2), 2);
    EXPECT_TRUE(std::isnan(engine->GetNumericLegendValue(0)));
}

TEST_F(VlAnalysisEngine, ValuesOfRoleAndCaseWalks)
{
    // The four pad values add a case 3 where x is missing. The walk over the role's values skips
    // it, while the walk over cases below still delivers it, with "_" for x.
    source->AddNumbers("pad", {0, 0, 0, 0});
    source->SelectCases(2, true, 1);
    CValues values;
    engine->DoToEachValueOfRole(0, values);
    EXPECT_EQ(values.values, (std::vector<double>{1, 2.5, 3}));
    EXPECT_EQ(values.flags, (std::vector<bool>{false, false, true}));

    const auto t = source->AddTexts("t", {"a", "", "c", "d"});
    CCases cases;
    // A null reference is allowed in the list: it gives an empty value for each case and the unit
    // 0, so the positions of the other values do not shift.
    engine->DoToEachCase({source->x, t, vl_CAttributeReference()}, cases);
    EXPECT_EQ(cases.lines, (std::vector<std::string>{"0: 1 a _", "1: 2.5 _ _", "2: 3 c _", "3: _ d _"}));
    EXPECT_EQ(cases.Units(), (std::vector<uint16_t>{0, 0, 0}));
    CCases odd;
    engine->DoToEachCaseInCell({t}, odd, COddCases());
    EXPECT_EQ(odd.lines, (std::vector<std::string>{"1: _", "3: d"}));
}

TEST_F(VlAnalysisEngine, ThroughAFilterClient)
{
    // The client is a local and is destroyed before the fixture's engine, which is then still
    // attached to it; the engine has to let go by itself.
    vl_CCaseDataClient client;
    client.SetUpstream(source.get());
    engine->SetCaseDataNode(&client);
    EXPECT_TRUE(engine->HasActiveNode());
    EXPECT_EQ(Stats().mSum, 6.5);
    source->SetNumber(2, source->x, 5);
    // The change is made on the source behind the client and still makes the slot stale: 1 + 2.5 +
    // 5 = 8.5.
    EXPECT_EQ(Stats().mSum, 8.5);
}

TEST_F(VlAnalysisEngine, LetsGoOfANodeThatIsDestroyed)
{
    vl_CEngineRecorder recorder(engine.get());
    Stats();
    // The source goes while the engine is attached. The engine announces 'Csrm' and drops its
    // pointer, and later requests see no cases.
    source.reset();
    EXPECT_EQ(engine->GetCaseDataNode(), nullptr);
    EXPECT_EQ(recorder.log, (vl_Log{"Csrm"}));
    EXPECT_EQ(Stats().mCount, 0);
    EXPECT_EQ(engine->GetCaseCount(), 0);
    CValues values;
    engine->DoToEachValueOfRole(0, values);
    EXPECT_TRUE(values.values.empty());
}

TEST_F(VlAnalysisEngine, StreamsItsLayerAndTheArchiverRefusesUnarchivedClasses)
{
    // Header: reserved 0, one layer 'anen' of 2 bytes; the body: empty string, flag 0.
    EXPECT_EQ(qel_WrittenBytes(*engine), qel_HexBytes("0000 0001 'anen' 0002  00 00"));

    // A plain engine has no creator: leaving it out would lose it from the document and
    // let a reader take the next object for it, so writing it fails and writes nothing.
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    QEL_EXPECT_THROW_MSG(vl_CAnalysisEngineArchiver::Write(stream, *engine), qel_XFormatError,
                         "qel_LArchiver: class 'anen' is not registered");
    EXPECT_TRUE(sink.GetBytes().empty());
    QEL_EXPECT_THROW_MSG(vl_CAnalysisEngineArchiver::GetSize(*engine), qel_XFormatError,
                         "qel_LArchiver: class 'anen' is not registered");

    // The flag survives a round trip; a stored string is dropped.
    vl_CAnalysisEngine read(nullptr);
    // The body has 4 bytes: a length of 2, the two characters and the flag 1. Written again it has
    // 2 bytes, an empty string and the same flag.
    qel_ReadObject(read, qel_HexBytes("0000 0001 'anen' 0004  02 'ab' 01"));
    EXPECT_EQ(qel_WrittenBytes(read), qel_HexBytes("0000 0001 'anen' 0002  00 01"));
}

TEST_F(VlAnalysisEngine, WalksOverManyBlocksSkipCasesWithoutAValueSlot)
{
    // More cases than a few blocks of the walks; y has no value slot at every fifth case
    // (numbers stored there must not be used), missing values elsewhere, a numeric legend
    // with its own gaps, and a selection of scattered runs.
    class CGappySource : public vl_CAnalysisSource {
    public:
        using vl_CAnalysisSource::vl_CAnalysisSource;
        // Reporting y as incomplete tells the walks that HasValue must be asked for each case.
        bool IsAttributeComplete(const vl_CAttributeReference& ref) const override { return !(ref == gappy); }
        bool HasValue(int32_t i, const vl_CAttributeReference& ref) const override
        {
            // Case 5 shows the difference from a missing value: the number 10 is stored there, yet
            // it must not be delivered or counted.
            return vl_CAnalysisSource::HasValue(i, ref) && !(ref == gappy && i % 5 == 0);
        }
        vl_CAttributeReference gappy;
    };
    const int32_t n = 2 * vl_CAnalysisCursor::kBlockSize + 100;
    std::vector<double> xs, ys, zs;
    for (int32_t i = 0; i < n; ++i) {
        xs.push_back(i);
        // Cases divisible by 7 hold a missing value instead, so y drops out for two separate
        // reasons, and z adds a third at multiples of 11.
        ys.push_back(i % 7 == 0 ? kNA : 2.0 * i);
        zs.push_back(i % 11 == 0 ? kNA : 1.0);
    }
    CGappySource gappy(xs);
    gappy.gappy = gappy.AddNumbers("y", ys);
    const auto z = gappy.AddNumbers("z", zs);
    // The runs start 50 cases apart and have 1 to 9 cases, so they never overlap: case 3 starts a
    // run of 4 (3 to 6), case 53 one of 9.
    for (int32_t i = 3; i < n; i += 50)
        gappy.SelectCases(i, true, 1 + i % 9);
    vl_CAnalysisEngine walker(nullptr);
    walker.SetAttributes({{0, gappy.gappy}, {4, z}});
    walker.SetCaseDataNode(&gappy);

    std::vector<std::vector<double>> pairs;
    std::vector<double> values;
    std::vector<bool> flags;
    double sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (i % 5 == 0 || i % 7 == 0)
            continue;
        values.push_back(2.0 * i);
        flags.push_back(gappy.IsSelected(i));
        sum += 2.0 * i;
        // The legend z limits the pair walk but not the values of a role: case 11 puts 22 into
        // values and no row into pairs. Case 6 is in both, with the row {6, 12, 3, 0, 6, 1}.
        if (i % 11 != 0)
            pairs.push_back({double(i), 2.0 * i, 3, 0, double(i), gappy.IsSelected(i) ? 1.0 : 0.0});
    }
    CPairs walked;
    walker.DoToEachValuePair(walked, -1, 3, gappy.x, gappy.gappy);
    EXPECT_EQ(walked.seen, pairs);
    CValues ofRole;
    walker.DoToEachValueOfRole(0, ofRole);
    EXPECT_EQ(ofRole.values, values);
    EXPECT_EQ(ofRole.flags, flags);
    vl_SUnivariateStats stats;
    walker.ComputeUnivariateStats(0, 0, stats);
    EXPECT_EQ(stats.mCount, static_cast<int32_t>(values.size()));
    // The sum is compared exactly, which works because sums of whole numbers of this size have no
    // rounding in a double.
    EXPECT_EQ(stats.mSum, sum);
    EXPECT_EQ(stats.mSumSquaredDeviations, SumSquaredDeviations(values, sum / static_cast<double>(values.size())));
    // Case 0 is skipped, so the smallest value comes from case 1.
    EXPECT_EQ(stats.mMinimum, 2.0);
    // This holds as long as n - 1 is divisible by neither 5 nor 7; a change of the block size or
    // of the 100 extra cases has to keep that.
    EXPECT_EQ(stats.mMaximum, 2.0 * (n - 1));
}
