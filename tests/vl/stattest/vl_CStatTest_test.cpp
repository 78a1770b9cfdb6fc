// The nuggets a test registers to follow its data state: editable while the user types
// the summary values, read-only once data fill them, and forgotten with the texts.
#include "vl_CStatTest.h"

#include "qel_CTableControlText.h"
#include "qel_PinnedLocale.h"
#include "vl_COperand.h"
#include "vl_COperandNugget.h"
#include "vl_CPValueNugget.h"
#include "vl_CTextTemplate.h"
#include "vl_StatTestFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A test with a typed mean (registered), a computed P-value and a read-only count; its
// verbose text is "Mean <1>, P <2>, n <3>".
class CTypedTest : public vl_CStatTest {
public:
    CTypedTest() : vl_CStatTest(kStatHypothesisTest)
    {
        mean = &AddOperandAndKeep(std::make_unique<vl_COperand>("sampleMean", "sampleMean", 1.5), true);
        pValue = &AddOperandAndKeep(std::make_unique<vl_COperand>("pValue", "pValue", 0.00002), false);
        count = &AddOperandAndKeep(std::make_unique<vl_COperand>("sampleCount", "sampleCount", 12.0), false);
    }
    qel_FourCC GetClassID() const override { return qel_FourChar("Tfak"); }
    int32_t GetRoleCount() const override { return 1; }
    int32_t GetMenuNameIndex() const override { return -1; }

    vl_COperand* mean;
    vl_COperand* pValue;
    vl_COperand* count;
    vl_COperandNugget* meanNugget = nullptr;
    vl_COperandNugget* pNugget = nullptr;
    vl_COperandNugget* countNugget = nullptr;

protected:
    void Compute() override {}
    void BuildVerboseText() override
    {
        vl_CTextTemplate text("Mean <1>, P <2>, n <3>", GetVerboseTextAsIs());
        meanNugget = &MakeOperandNugget(1, *mean, text, true, false);
        pNugget = &MakePValueNugget(2, *pValue, text, false, true);
        countNugget = &MakeOperandNugget(3, *count, text, false, true, 0);
    }
};

} // namespace

TEST(VlStatTest, RegisteredNuggetsFollowTheDataState)
{
    const qel_CPinnedLocale locale;
    CTypedTest test;
    vl_CFakeStatTestNode node;
    test.SetCaseDataNode(&node);
    test.GetVerboseText();
    ASSERT_NE(test.meanNugget, nullptr);
    EXPECT_EQ(test.GetRegisteredNuggetCount(), 1);
    // Without data the user types the mean; the computed values stay read-only.
    EXPECT_TRUE(test.meanNugget->IsEditableValue());
    EXPECT_TRUE(test.pNugget->IsReadOnly());
    EXPECT_TRUE(test.countNugget->IsReadOnly());
    EXPECT_NE(dynamic_cast<vl_CPValueNugget*>(test.pNugget), nullptr);
    EXPECT_EQ(test.pNugget->GetText(), "< 0.0001");
    EXPECT_EQ(test.pNugget->GetDigits(), 2);
    EXPECT_EQ(test.countNugget->GetText(), "12");

    // Data arrive: the typed place becomes read-only, and editable again when they go.
    node.active = true;
    qel_CNotification arrived(qel_FourChar("Csch"));
    node.notifier.Broadcast(arrived);
    EXPECT_TRUE(test.meanNugget->IsReadOnly());
    node.active = false;
    node.notifier.Broadcast(arrived);
    EXPECT_TRUE(test.meanNugget->IsEditableValue());
    EXPECT_TRUE(test.pNugget->IsReadOnly());

    // The texts go and take the registered nuggets with them; locking then touches none.
    test.ClearTexts();
    EXPECT_EQ(test.GetRegisteredNuggetCount(), 0);
    test.LockNuggets();
    test.UnlockNuggets();
}

TEST(VlStatTest, TextsBuiltWithDataStartLocked)
{
    CTypedTest test;
    vl_CFakeStatTestNode node;
    node.active = true;
    test.SetCaseDataNode(&node);
    test.GetVerboseText();
    ASSERT_NE(test.meanNugget, nullptr);
    EXPECT_TRUE(test.meanNugget->IsReadOnly());
}
