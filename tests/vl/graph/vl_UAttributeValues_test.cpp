/*
 * Checks how an attribute's values are classified as numeric or empty, and how a drag shifts them.
 * A test adds attributes to a node, hands its cases over as a collection order and reads the cells
 * back afterwards. The shift amounts go in by reference, so they are looked at after the call too:
 * an amount that was applied comes back unchanged, one that was refused comes back as 0.
 */
#include "vl_UAttributeValues.h"

#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CCollectionOrder.h"
#include "vl_CDataElement.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_NotificationRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class VlAttributeValues : public ::testing::Test {
protected:
    void SetUp() override { vl_CollectionTest::RegisterFunctions(); }

    // The cases 0 ... count - 1 of the node, as a drag hands them over.
    vl_CCollectionOrder Cases(int32_t count)
    {
        vl_CCollectionOrder order;
        order.AppendRun(&node, 0, count);
        return order;
    }
    // Replaces one cell with a string, which is how a test gets a text into an attribute that was
    // filled with numbers.
    void SetText(int32_t i, const vl_CAttributeReference& ref, const char* text)
    {
        vl_CDataElement value;
        value.SetString(text);
        node.SetValue(i, ref, value);
    }

    // Three cases, built anew for each test along with the fixture, so tests can reuse names such
    // as "x".
    vl_CollectionTest::CNode node{3};
};

TEST_F(VlAttributeValues, NumericAndEmptyTests)
{
    // Numbers with an empty cell; all empty; a text among numbers; no such attribute.
    const vl_CAttributeReference withGap = node.Add("withGap", {1, 2});
    const vl_CAttributeReference empty = node.Add("empty");
    const vl_CAttributeReference mixed = node.Add("mixed", {1, 2, 3});
    SetText(1, mixed, "two");
    // A reference made by another node, to ask about an attribute this node does not hold.
    vl_CollectionTest::CNode other(1);
    const vl_CAttributeReference elsewhere = other.Add("elsewhere", {1});

    struct SRow {
        const char* name;
        vl_CAttributeReference reference;
        bool numeric, isEmpty;
    };
    // The two answers are independent: an attribute without values is numeric and empty at once,
    // while a foreign reference is empty but not numeric.
    const SRow rows[] = {
        {"numbers and an empty cell", withGap, true, false},
        {"all empty", empty, true, true},
        {"a text among numbers", mixed, false, false},
        {"not in the node", elsewhere, false, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(vl_UAttributeValues::IsAttributeNumeric(node, row.reference), row.numeric);
        EXPECT_EQ(vl_UAttributeValues::IsAttributeEmpty(node, row.reference), row.isEmpty);
    }
}

TEST_F(VlAttributeValues, CategorizedNumbersAreNotNumeric)
{
    // A node whose attributes all group their values by a categorization of its own.
    class CCategorizedNode final : public vl_CHomoCaseArray {
    public:
        CCategorizedNode() { mID = mList.FindIDByName(mList.NewCategorization("Sizes")->GetName()); }
        void GetAttributeCategorization(const vl_CAttributeReference&, vl_CCategoryReference& out) const override
        {
            out = vl_CCategoryReference(&mList, mID);
        }

    private:
        // Mutable because the const override above hands out a non-const pointer to it.
        mutable vl_CCategorizationList mList;
        int32_t mID = -1;
    } categorized;
    vl_CAttributeReference size;
    categorized.AddAttribute(size, "size", 0);
    categorized.InsertCases(0, 2, 0);
    // Both cells hold plain numbers, so only the categorization can turn the numeric answer to
    // false.
    categorized.SetNumber(0, size, 1);
    categorized.SetNumber(1, size, 2);
    EXPECT_FALSE(vl_UAttributeValues::IsAttributeNumeric(categorized, size));
    EXPECT_FALSE(vl_UAttributeValues::IsAttributeEmpty(categorized, size));
}

TEST_F(VlAttributeValues, ShiftValuesMovesNumbersInOneBatch)
{
    const vl_CAttributeReference x = node.Add("x", {1, 2, 3});
    SetText(2, x, "three");
    // Set up after the cells are filled, so that the log holds only what the shift sends: one pair
    // for two moved numbers.
    vl_CNotificationRecorder recorder(&node, {"NSbg", "NSen"});
    double delta = 0.5;
    vl_UAttributeValues::ShiftValues(node, x, delta, Cases(3));
    EXPECT_DOUBLE_EQ(delta, 0.5);
    EXPECT_DOUBLE_EQ(node.Number(0, x), 1.5);
    EXPECT_DOUBLE_EQ(node.Number(1, x), 2.5);
    EXPECT_TRUE(node.Value(2, x).IsString()) << "texts stay as they are";
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"NSbg", "NSen"}));
}

TEST_F(VlAttributeValues, FormulaAndLockedAttributesDoNotMove)
{
    node.Add("x", {1, 2, 3});
    const vl_CAttributeReference twice = node.Add("twice");
    // Case 0 computes 1 * 2 = 2; a shift that went through would show 6 instead.
    node.SetFormula(twice, "x*2");
    double delta = 4;
    vl_UAttributeValues::ShiftValues(node, twice, delta, Cases(3));
    EXPECT_EQ(delta, 0) << "a formula attribute cannot be dragged";
    EXPECT_DOUBLE_EQ(node.Number(0, twice), 2);

    // A read-only collection: its values are locked.
    vl_CCollection collection;
    vl_CAttributeReference height;
    collection.AddAttribute(height, "height", 0);
    collection.AppendCases(2, 0);
    collection.SetNumber(0, height, 1.5);
    collection.SetLockFlags(vl_CCaseDataNode::kLockValues);
    vl_CCollectionOrder cases;
    cases.AppendRun(&collection, 0, 2);
    // The refused shift above left 0 here, so without a new amount the next check would pass even
    // if nothing were refused.
    delta = 4;
    vl_UAttributeValues::ShiftValues(collection, height, delta, cases);
    EXPECT_EQ(delta, 0);
    double dx = 1;
    double dy = 1;
    vl_UAttributeValues::ShiftPointValues(collection, height, height, dx, dy, cases);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    collection.SetLockFlags(0);
    EXPECT_DOUBLE_EQ(collection.GetNumber(0, height), 1.5);
}

TEST_F(VlAttributeValues, ShiftPointValuesMovesOnlyWhatCanMove)
{
    const vl_CAttributeReference x = node.Add("x", {1, 2, 3});
    const vl_CAttributeReference y = node.Add("y", {10, 20, kNaN});
    const vl_CAttributeReference fx = node.Add("fx");
    node.SetFormula(fx, "x+1");

    double dx = 1;
    double dy = -5;
    // Each direction is decided by itself: fx refuses and its amount becomes 0, while y still
    // moves from 10 and 20 to 5 and 15.
    vl_UAttributeValues::ShiftPointValues(node, fx, y, dx, dy, Cases(3));
    EXPECT_EQ(dx, 0) << "the horizontal attribute has a formula";
    EXPECT_EQ(dy, -5);
    EXPECT_DOUBLE_EQ(node.Number(0, y), 5);
    EXPECT_DOUBLE_EQ(node.Number(1, y), 15);
    EXPECT_DOUBLE_EQ(node.Number(0, fx), 2);

    // Cases past the node's end are passed over.
    vl_CCollectionOrder cases = Cases(3);
    // One case at index 7 of a node that has three.
    cases.AppendRun(&node, 7, 1);
    dx = 1;
    dy = 1;
    vl_UAttributeValues::ShiftPointValues(node, x, y, dx, dy, cases);
    // Case 2 has no number in y, yet its x moves from 3 to 4. In case 0, y goes from the 5 left by
    // the first shift to 6.
    EXPECT_DOUBLE_EQ(node.Number(2, x), 4);
    EXPECT_DOUBLE_EQ(node.Number(0, y), 6);
}

} // namespace
