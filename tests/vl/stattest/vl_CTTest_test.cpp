/*
 * Checks what t tests share, through a small concrete test that takes its statistic and degrees of
 * freedom as plain inputs. A changed input leads to Compute, which fills the t and df operands and
 * lets ComputeTPValue derive the P-value, the bounds and the shading. That happens only with a
 * case data node attached, and inside a change batch it waits until the batch ends. The remaining
 * tests follow the notifications around a computation, the state after one that throws, and the
 * verbose switch.
 */
#include "vl_CTTest.h"

#include "qel_CTableControlText.h"
#include "vl_COperand.h"
#include "vl_EngineConstants.h"
#include "vl_NotificationRecorder.h"
#include "vl_StatTestFixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A t test whose statistic and degrees of freedom are given: Compute copies them from
// "statValue" and "whichStat" and finishes as every t test does. With failNext set it
// throws instead.
class CGivenT : public vl_CTTest {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("gvnT");
    CGivenT()
    {
        statistic = &AddOperand(MakeNamedRealOperand(39, 0.0, 0, true), true);
        // Starts at 10, and several tests rely on it: they change the statistic alone to 2.228 and
        // expect the two-sided P-value 0.05001 for 10 degrees of freedom.
        degrees = &AddOperand(MakeNamedRealOperand(38, 10.0, 0, true), true);
    }
    qel_FourCC GetClassID() const override { return kClassID; }
    int32_t GetMenuNameIndex() const override { return 99; }
    int32_t GetRoleCount() const override { return 1; }
    // Sends the code through the node's notifier, as a data change would arrive, so a node must
    // have been set first.
    void Post(uint32_t code) { GetCaseDataNode()->GetNodeNotifier().Notify(code); }

    vl_COperand* statistic;
    vl_COperand* degrees;
    bool failNext = false;

protected:
    void Compute() override
    {
        if (failNext) {
            // Cleared before the throw, so exactly one computation fails and the next one runs
            // normally.
            failNext = false;
            throw std::runtime_error("no statistic");
        }
        // Both results must be in place before ComputeTPValue, which takes no arguments and works
        // from what the test already holds.
        mDF->SetNumericValue(degrees->GetNumericValue());
        mTValue->SetNumericValue(statistic->GetNumericValue());
        ComputeTPValue();
    }
};

class VlTTest : public ::testing::Test {
protected:
    void SetUp() override { test.SetCaseDataNode(&node); }
    double Get(const char* name) { return test.FindOperand(name)->GetNumericValue(); }
    void Set(double t, double df, int32_t choice)
    {
        // The batch makes the three inputs count as one change; without it a computation would run
        // on the new t with the old df and alternative.
        test.BeginChangeBatch();
        test.statistic->SetNumericValue(t);
        test.degrees->SetNumericValue(df);
        test.GetChoice().SetIntegerValue(choice);
        test.EndChangeBatch();
    }

    // Declared before the test that points to it, so it is destroyed after it.
    vl_CFakeStatTestNode node;
    CGivenT test;
};

TEST_F(VlTTest, StartsWithoutDegreesOfFreedomOrStatistic)
{
    CGivenT fresh;
    EXPECT_EQ(fresh.GetDF().GetIntegerValue(), -1);
    vl_ExpectSameValue(kMissingReal, fresh.GetTValue().GetNumericValue());
    vl_ExpectSameValue(kMissingReal, fresh.GetPValue().GetNumericValue());
    EXPECT_EQ(fresh.GetChoice().GetIntegerValue(), 1);
    EXPECT_EQ(fresh.GetKind(), kStatHypothesisTest);
    qel_CString formula;
    fresh.GetStatisticDensityFormula(formula);
    EXPECT_EQ(std::string(formula), "tDensity(x,df)");
    EXPECT_EQ(fresh.GetStatGraphClassID(), qel_FourChar("SGst"));
}

// P-values from R: pt(t, df) for "less", 1 - pt(t, df) for "greater" and
// 2 * pt(-|t|, df) for "not equal"; tolerance 1e-12. The shading follows the
// alternative; df 0 or less and a missing t give a missing P-value.
TEST_F(VlTTest, PValueAndShadingFollowTheAlternative)
{
    const double m = kMissingReal;
    struct SRow {
        const char* name;
        double t, df;
        int32_t choice;
        double p, lower, upper;
        bool shadeLower, shadeUpper;
    };
    // One-sided rows set the bound on their own side to t and leave the other missing; "not equal"
    // uses -|t| and |t|, so t = -2.228 and t = 2.228 give the same row. Bounds and shading do not
    // depend on df, which is why they are still set where P is missing.
    const SRow rows[] = {
        {"less: pt(2.228, 10)", 2.228, 10, 0, 0.974994114091444, 2.228, m, true, false},
        {"greater: 1 - pt(2.228, 10)", 2.228, 10, 2, 0.0250058859085557, m, 2.228, false, true},
        {"not equal: 2 * (1 - pt(2.228, 10))", 2.228, 10, 1, 0.0500117718171114, -2.228, 2.228, true, true},
        {"not equal at t = 0 is 1", 0.0, 10, 1, 1.0, 0.0, 0.0, true, true},
        {"negative t, not equal", -2.228, 10, 1, 0.0500117718171114, -2.228, 2.228, true, true},
        {"fractional df: 2 * pt(-2.48069469178417, 33.1)", -2.48069469178417, 33.1, 1, 0.0183681708314254,
         -2.48069469178417, 2.48069469178417, true, true},
        {"df -1: missing, shading still set", 1.5, -1, 0, m, 1.5, m, true, false},
        {"df 0: missing", 1.5, 0, 2, m, m, 1.5, false, true},
        {"missing t", m, 10, 1, m, m, m, true, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The same test object serves all rows, so a value left from the row before would show:
        // after "less" sets lower to 2.228, "greater" expects it missing again.
        Set(row.t, row.df, row.choice);
        vl_ExpectSameValue(row.p, Get("pValue"), 1e-12);
        vl_ExpectSameValue(row.lower, Get("lower"));
        vl_ExpectSameValue(row.upper, Get("upper"));
        EXPECT_EQ(test.FindOperand("shadeLower")->GetValue().GetBoolean(), row.shadeLower);
        EXPECT_EQ(test.FindOperand("shadeUpper")->GetValue().GetBoolean(), row.shadeUpper);
    }
}

TEST_F(VlTTest, ChoiceOutsideTheAlternativesLeavesShadingAndMissesThePValue)
{
    // A valid result comes first, so there is something to keep: with choice 3 the lower bound
    // stays 2, not the new t of 3, and only P goes missing.
    Set(2.0, 10, 0);
    Set(3.0, 10, 3);
    vl_ExpectSameValue(kMissingReal, Get("pValue"));
    EXPECT_EQ(Get("lower"), 2.0);
    EXPECT_TRUE(test.FindOperand("shadeLower")->GetValue().GetBoolean());
    EXPECT_FALSE(test.FindOperand("shadeUpper")->GetValue().GetBoolean());
}

// One change, one computation: the node announces it once, before and after its
// computing mark is cleared.
TEST_F(VlTTest, ChangingAnInputOutsideABatchRecomputes)
{
    vl_CNotificationRecorder nodeRecorder(&node.notifier, {"NVvc"});
    test.statistic->SetNumericValue(2.228);
    // Compared before the next change, so the log holds the announcements of a single computation.
    EXPECT_EQ(nodeRecorder.log, (std::vector<std::string>{"NVvc", "NVvc"}));
    vl_ExpectSameValue(0.0500117718171114, Get("pValue"), 1e-12);
    test.GetChoice().SetIntegerValue(2);
    vl_ExpectSameValue(0.0250058859085557, Get("pValue"), 1e-12);
    EXPECT_FALSE(node.computing);
    EXPECT_FALSE(test.IsComputing());
}

TEST_F(VlTTest, WithoutANodeNothingIsComputed)
{
    CGivenT loose;
    loose.statistic->SetNumericValue(2.228);
    vl_ExpectSameValue(kMissingReal, loose.GetPValue().GetNumericValue());
}

// Data changes inside a batch are posted once per code after the batch's own
// recomputation, smallest code first; the node sees 'NVvc' around its computing mark.
TEST_F(VlTTest, DataChangesInABatchArePostedOnceInOrderAfterRecomputing)
{
    // Computed before the recorders exist: it gives the batch an old P-value to hold on to and
    // keeps its own notifications out of the logs.
    test.statistic->SetNumericValue(1.0);
    vl_CNotificationRecorder recorder(&test, {"Csrm", "Cacr", "Csin", "NSen"});
    vl_CNotificationRecorder nodeRecorder(&node.notifier, {"NVvc"});
    // The batch is opened on the node's notifier, not on the test, and still holds back the test's
    // recomputation.
    node.notifier.BeginChangeBatch();
    test.statistic->SetNumericValue(2.228);
    test.Post(qel_FourChar("Csrm"));
    test.Post(qel_FourChar("Cacr"));
    test.Post(qel_FourChar("Csrm"));
    test.Post(qel_FourChar("Csin"));
    // Still the P-value of t = 1: 2 * pt(-1, 10).
    vl_ExpectSameValue(0.34089313230206, Get("pValue"), 1e-12);
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_TRUE(nodeRecorder.log.empty());
    node.notifier.EndChangeBatch();
    // 'Csrm' was posted twice and appears once. 'NSen' would sort after the codes starting with C,
    // so its first place shows that it belongs to the recomputation and not to the sorted data
    // changes.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"NSen", "Cacr", "Csin", "Csrm"}));
    EXPECT_EQ(nodeRecorder.log, (std::vector<std::string>{"NVvc", "NVvc"}));
    vl_ExpectSameValue(0.0500117718171114, Get("pValue"), 1e-12);
}

TEST_F(VlTTest, EndingABatchRecomputesWithoutADataChange)
{
    test.BeginChangeBatch();
    test.statistic->SetNumericValue(2.228);
    // Still missing, which also shows that attaching the node in SetUp computes nothing by itself.
    vl_ExpectSameValue(kMissingReal, Get("pValue"));
    test.EndChangeBatch();
    vl_ExpectSameValue(0.0500117718171114, Get("pValue"), 1e-12);
}

TEST_F(VlTTest, ADataChangeOutsideABatchIsPostedAfterRecomputing)
{
    test.BeginChangeBatch();
    test.statistic->SetNumericValue(2.228);
    // Leave the batch without its recomputation having happened yet.
    vl_CNotificationRecorder recorder(&test, {"Csch"});
    test.EndChangeBatch();
    // A silent change starts no computation, so the P-value of 1 for t = 0 below can only come
    // from the posted data change.
    test.statistic->SetNumericValueSilently(0.0);
    test.Post(qel_FourChar("Csch"));
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"Csch"}));
    vl_ExpectSameValue(1.0, Get("pValue"));
}

TEST_F(VlTTest, AFailedComputationClosesItsBatchAndCanRecomputeLater)
{
    test.failNext = true;
    EXPECT_THROW(test.statistic->SetNumericValue(2.228), std::runtime_error);
    // The exception passes through the setter to the caller, yet the batch and both computing
    // marks must be cleared, or later changes would be held back.
    EXPECT_FALSE(test.IsInChangeBatch());
    EXPECT_FALSE(test.IsComputing());
    EXPECT_FALSE(node.computing);
    // The statistic kept its new value of 2.228 although its computation failed, so recomputing is
    // enough.
    test.Recompute();
    vl_ExpectSameValue(0.0500117718171114, Get("pValue"), 1e-12);
}

TEST_F(VlTTest, SwitchingVerboseNotifiesEachChangeOnly)
{
    vl_CNotificationRecorder recorder(&test, {"STvc"});
    test.SetVerbose(false);
    test.SetVerbose(false);
    test.SetVerbose(true);
    // Three calls but two entries: the second call asks for the state the test is already in.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"STvc", "STvc"}));
    EXPECT_TRUE(test.IsVerbose());
    EXPECT_TRUE(test.GetVerboseText().IsEmpty());
}

} // namespace
