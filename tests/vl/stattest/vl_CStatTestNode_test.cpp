// The test node: its name from its template and its source, the operand list it passes
// on, the operand thing it makes, the namespace over the operands, and its busy state
// while the test computes.
#include "vl_CStatTestNode.h"

#include "qel_UClassRegistry.h"
#include "vl_CCollection.h"
#include "vl_CFormula.h"
#include "vl_CFunctionNamespace.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"
#include "vl_COperandThing.h"
#include "vl_NotificationRecorder.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// GetName writes into a string passed to it; this turns the result into a std::string that the
// checks can compare and print.
std::string NameOf(const vl_CStatTestNode& node)
{
    qel_CString name;
    node.GetName(name);
    return name;
}

class VlStatTestNode : public ::testing::Test {
protected:
    // Declared first, so the string lists are in place before the other members are built and
    // until they are gone.
    vl_CStringListsScope strings{{843}};
    vl_CCollection heights;
    // The list refers to these very objects: a later change to pValue or df is seen through it.
    // They are declared before the list so that they outlive it.
    vl_COperand pValue{"pValue", "pValue", 0.25, 0, true};
    vl_COperand df{"df", "df", 19.0, 0, true};
    vl_COperandList operands{false};
    void SetUp() override
    {
        heights.SetName("Heights");
        operands.Add(pValue);
        operands.Add(df);
    }
};

} // namespace

TEST_F(VlStatTestNode, NamesItselfFromItsTemplateAndItsSource)
{
    // Rows: each template with and without a source, and no template at all.
    struct SRow {
        int32_t index;
        bool withSource;
        const char* name;
    };
    // The source's name fills the template, and "Summary Statistics" takes its place when there is
    // no source. Index -1 has no template, so the name is just that of the source.
    const SRow rows[] = {
        {20, true, "Test of Heights"},       {20, false, "Test of Summary Statistics"},
        {21, true, "Estimate of Heights"},   {22, false, "Model of Summary Statistics"},
        {-1, true, "Heights"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.index) + (row.withSource ? " source" : " none"));
        vl_CStatTestNode node(nullptr);
        node.SetNameIndex(row.index);
        node.SetUpstream(row.withSource ? &heights : nullptr);
        EXPECT_EQ(NameOf(node), row.name);
        EXPECT_EQ(node.IsActive(), row.withSource);
    }
}

TEST_F(VlStatTestNode, PassesOnTheValueChangesOfItsOperandList)
{
    vl_CStatTestNode node(nullptr);
    vl_CNotificationRecorder heard(&node, {"Talc", "NVvc"});
    node.SetOperandList(&operands);
    EXPECT_EQ(heard.log, Log{"Talc"});
    // Setting the list the node already has is no change, so no second message is sent.
    node.SetOperandList(&operands);
    EXPECT_EQ(heard.log, Log{"Talc"});
    // The change travels from the operand through the list to the node, which sends it on with
    // itself as the sender. A receiver attached to the node therefore need not know which list is
    // set.
    pValue.SetNumericValue(0.5);
    EXPECT_EQ(heard.log, (Log{"Talc", "NVvc"}));
    EXPECT_EQ(heard.senders.back(), static_cast<qel_MNotifier*>(&node));

    vl_COperandList other(false);
    node.SetOperandList(&other);
    heard.Clear();
    // pValue is only in the first list, which the node stopped listening to when the other one was
    // set.
    pValue.SetNumericValue(0.75);
    EXPECT_TRUE(heard.log.empty());
    // Null is a valid list and counts as a change, so it is announced like any other.
    node.SetOperandList(nullptr);
    EXPECT_EQ(heard.log, Log{"Talc"});
    EXPECT_EQ(node.GetOperandList(), nullptr);
}

TEST_F(VlStatTestNode, MakesOneOperandThingThatFollowsTheList)
{
    vl_CStatTestNode node(nullptr);
    EXPECT_EQ(node.GetOperandThing(), nullptr);
    node.SetOperandList(&operands);
    // The first call makes the thing and later calls return the same one; until then
    // GetOperandThing answers null and makes nothing.
    vl_COperandThing& thing = node.MakeOperandThing();
    EXPECT_EQ(&node.MakeOperandThing(), &thing);
    EXPECT_EQ(node.GetOperandThing(), &thing);
    EXPECT_EQ(thing.GetAttributeCount(), 2);
    EXPECT_EQ(thing.GetCaseDataNode(), static_cast<vl_CCaseDataNode*>(&node));

    vl_COperandList other(false);
    vl_COperand slope("", "slope", 2.0, 0, true);
    other.Add(slope);
    // The thing already made is pointed at the new list, not replaced, so references to it stay
    // good while its attributes change from pValue and df to slope.
    node.SetOperandList(&other);
    EXPECT_EQ(thing.GetOperandList(), &other);
    EXPECT_TRUE(thing.HasAttribute("slope"));
    EXPECT_FALSE(thing.HasAttribute("pValue"));
}

TEST_F(VlStatTestNode, LooksBusyWhileTheTestComputes)
{
    vl_CStatTestNode node(nullptr);
    EXPECT_FALSE(node.IsInChangeBatch());
    // Computing alone makes the node look as if a change batch were open, with no call to
    // BeginChangeBatch. The real batch is checked separately below, once the computing mark is
    // cleared.
    node.MarkComputing();
    EXPECT_TRUE(node.IsComputing());
    EXPECT_TRUE(node.IsInChangeBatch());
    node.ClearComputing();
    EXPECT_FALSE(node.IsInChangeBatch());
    node.BeginChangeBatch();
    EXPECT_TRUE(node.IsInChangeBatch());
    node.EndChangeBatch();
    EXPECT_FALSE(node.IsInChangeBatch());
    // The test sees the node itself.
    EXPECT_EQ(&node.GetNodeNotifier(), static_cast<qel_MNotifier*>(&node));
    EXPECT_EQ(node.GetCaseDataNode(), static_cast<vl_CCaseDataNode*>(&node));
}

TEST_F(VlStatTestNode, GivesFormulasTheTestsOperandsByName)
{
    // Both sets of classes are registered before the formula is made and its text typed, the core
    // classes first.
    qel_RegisterCoreClasses();
    vl_RegisterEngineClasses();
    vl_CStatTestNode node(nullptr);
    node.SetOperandList(&operands);
    vl_CFormula formula(node.MakeNamespace());
    formula.TypeTextClassic("df+pValue*4");
    // The product is taken first: 19 + 0.25 * 4 = 20.
    EXPECT_DOUBLE_EQ(formula.EvaluateReal(-1), 20);
    // The formula is not typed again. It reads the operand's value at each evaluation, so 9 + 0.25
    // * 4 now gives 10.
    df.SetNumericValue(9);
    EXPECT_DOUBLE_EQ(formula.EvaluateReal(-1), 10);
}
