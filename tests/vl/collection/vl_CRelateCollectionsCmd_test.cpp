// Relating collections by key: the lookup attributes the join adds, their formula text
// whatever the names hold, the values they compute through the document's collections,
// and undo and redo.
#include "vl_CRelateCollectionsCmd.h"

#include "qel_HistoryOwner.h"
#include "qel_UServices.h"
#include "vl_CAttribute.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCases.h"
#include "vl_CCompositeAttribute.h"
#include "vl_CCollectionLookup.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Gives the names in the iterator's order, which the tests compare exactly, so a changed attribute
// order fails them too. A node without attributes gives an empty list.
Names NamesOf(const vl_CCaseDataNode& node)
{
    Names names;
    std::unique_ptr<vl_CAttributeIterator> it = node.NewAttributeIterator();
    vl_CAttributeReference ref;
    for (it->First(ref); !it->IsDone(); it->Next(ref))
        names.emplace_back(ref.GetAttribute()->GetName().c_str());
    return names;
}

// The join runs from census, the source, to people, the target. Both are in the installed lookup,
// because the formulas made by the join name their source collection in text and have to find it
// again when they compute.
class VlRelateCollections : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_CollectionTest::RegisterFunctions();
        lookup.Add(census);
        lookup.Add(people);
    }
    // A collection of the document with numeric attributes holding the columns.
    static void Fill(vl_CCollection& c, const char* name, const Names& attributes,
                     const std::vector<std::vector<double>>& columns)
    {
        c.SetName(name);
        // The first column sets the number of cases, so there must be at least one column, one for
        // each attribute, and all of the same length.
        c.InsertCases(0, static_cast<int32_t>(columns[0].size()), 0);
        for (size_t k = 0; k < attributes.size(); ++k) {
            vl_CAttributeReference ref;
            c.AddAttribute(ref, attributes[k], 0);
            for (size_t i = 0; i < columns[k].size(); ++i)
                c.SetNumber(static_cast<int32_t>(i), ref, columns[k][i]);
        }
    }
    static vl_CAttributeReference Ref(const vl_CCollection& c, const char* name)
    {
        return vl_CollectionTest::FindAttribute(c, name);
    }
    // Reads through GetNumber, so an attribute with a formula gives its computed values, and a
    // missing value comes back as NaN.
    static std::vector<double> Values(const vl_CCollection& c, const char* name)
    {
        vl_CAttributeReference ref = Ref(c, name);
        std::vector<double> values;
        for (int32_t i = 0; i < c.GetCaseCount(); ++i)
            values.push_back(c.GetNumber(i, ref));
        return values;
    }
    // The command gets the source through a function and not as a pointer, so a test can make the
    // collection vanish between undo and redo by clearing sourcePresent.
    vl_CRelateCollectionsCmd* Relate(const char* targetKey, const char* sourceKey)
    {
        return new vl_CRelateCollectionsCmd(&owner, people, Ref(people, targetKey),
                                            [this] { return sourcePresent ? &census : nullptr; },
                                            Ref(census, sourceKey));
    }
    std::string FormulaText(const char* name) const
    {
        // The name must belong to an attribute of people, since the reference is followed
        // unchecked; "(none)" marks one that has no formula.
        const vl_CFormula* formula = Ref(people, name).GetAttribute()->GetFormulaConst();
        return formula != nullptr ? std::string(formula->GetText().c_str()) : "(none)";
    }
    std::string UndoText() const
    {
        qel_CString undo, redo;
        owner.history.GetUndoRedoTexts(undo, redo);
        return undo.c_str();
    }

    // Only the address of this int is used: it gives both collections the same document.
    int document = 0;
    vl_CCollectionLookup lookup;
    qel_StInstalled<vl_MLookupCollections> installed{&lookup};
    CHistoryOwner owner;
    vl_CCollection census{&document};
    vl_CCollection people{&document};
    bool sourcePresent = true;
};

TEST_F(VlRelateCollections, AddsLookupAttributesThatComputeByKey)
{
    // Loaded in this test alone, the one that checks the undo text.
    vl_CStringListsScope texts{{1408}};
    Fill(census, "Census", {"ID", "Income", "Age"}, {{1, 2, 3}, {100, 200, 300}, {30, 40, 50}});
    // The keys are out of order and 9 has no match in the census. Key 3 finds the third census
    // case, so the first person gets income 300 and age 50; keys 1 and 2 give 100 and 200.
    Fill(people, "People", {"PersonID"}, {{3, 1, 9, 2}});
    ASSERT_TRUE(Relate("PersonID", "ID")->Do(true));

    EXPECT_EQ(NamesOf(people), (Names{"PersonID", "Income", "Age"}));
    EXPECT_EQ(FormulaText("Income"), vl_URelateCollections::MakeLookupFormulaText("Census", "Income", "ID", "PersonID"));
    const std::vector<double> income = Values(people, "Income");
    ASSERT_EQ(income.size(), 4u);
    EXPECT_EQ(income[0], 300);
    EXPECT_EQ(income[1], 100);
    EXPECT_EQ(income[3], 200);
    EXPECT_EQ(Values(people, "Age")[0], 50);
    // The history keeps the mnemonic mark in its text.
    EXPECT_EQ(UndoText(), "&Undo Table Join");

    // Both attributes go in a single undo, and redo brings them back in the same order.
    owner.history.Undo();
    EXPECT_EQ(NamesOf(people), (Names{"PersonID"}));
    owner.history.Redo();
    EXPECT_EQ(NamesOf(people), (Names{"PersonID", "Income", "Age"}));
}

TEST_F(VlRelateCollections, NamesCannotChangeTheFormula)
{
    // Rows: collection, attribute and key names holding separators, operators,
    // parentheses and quotes; the join must read back as the same four-argument call.
    // Formula text literals carry no double quote, so a name with one finds no collection
    // or attribute (a missing value), never another one's values.
    struct Row {
        const char* collection;
        const char* attribute;
        const char* key;
        const char* targetKey;
        // False for the rows with a double quote in a name: the join is still made, but its
        // formula finds no value.
        bool computes;
    };
    const Row rows[] = {
        {"Census", "a+b", "I)D", "Person,ID", true},
        {"Census],x[", "v*2", "k-1", "t/2", true},
        {"Cen\"sus", "Income", "ID", "PersonID", false},
        {"Census\",\"Income\",\"ID\",ID)+(\"", "Income", "ID", "PersonID", false},
        {"Census", "In\"come\",\"x", "ID", "PersonID", false},
        {"Census\")", "x", "ID\"]", "P\"\"id", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.collection) + " " + row.attribute + " " + row.key + " " + row.targetKey);
        vl_CCollection source{&document};
        vl_CCollection target{&document};
        // The target has the keys in reverse, 2 then 1, so a right lookup gives 20 then 10;
        // copying case by case would give 10 then 20 and fail.
        Fill(source, row.collection, {row.key, row.attribute}, {{1, 2}, {10, 20}});
        Fill(target, "T", {row.targetKey}, {{2, 1}});
        lookup.Add(source);
        lookup.Add(target);
        auto* command = new vl_CRelateCollectionsCmd(&owner, target, Ref(target, row.targetKey),
                                                     [&source] { return &source; }, Ref(source, row.key));
        ASSERT_TRUE(command->Do(true));
        const vl_CAttributeReference made = Ref(target, row.attribute);
        ASSERT_TRUE(made.IsBound());
        // The text is checked in every row, including those that compute nothing, so the attribute
        // always carries the formula built from the four names.
        EXPECT_EQ(std::string(made.GetAttribute()->GetFormulaConst()->GetText().c_str()),
                  vl_URelateCollections::MakeLookupFormulaText(row.collection, row.attribute, row.key, row.targetKey));
        if (row.computes) {
            EXPECT_EQ(target.GetNumber(0, made), 20);
            EXPECT_EQ(target.GetNumber(1, made), 10);
        } else {
            EXPECT_TRUE(std::isnan(target.GetNumber(0, made)));
        }
        // Undo runs while both collections still exist. They then leave the lookup, because they
        // die at the end of this pass and the name "Census" comes again in a later row, where a
        // leftover entry could be found in its place.
        owner.history.Undo();
        lookup.Remove(source);
        lookup.Remove(target);
    }
}

// The source key is not copied, and "Name" counts as present because the target has "name": names
// are compared without regard to case. With nothing left to add, Do answers false and the history
// stays empty.
TEST_F(VlRelateCollections, NothingToAddLeavesNoUndoStep)
{
    Fill(census, "Census", {"ID", "Name"}, {{1}, {5}});
    Fill(people, "People", {"PersonID", "name"}, {{1}, {7}});
    EXPECT_FALSE(Relate("PersonID", "ID")->Do(true));
    EXPECT_EQ(NamesOf(people), (Names{"PersonID", "name"}));
    EXPECT_FALSE(owner.history.CanUndo());
}

TEST_F(VlRelateCollections, SourceKeyAndCompositesAreNeverCopied)
{
    Fill(census, "Census", {"ID", "v"}, {{1}, {5}});
    auto composite = census.GetCases().NewCompositeAttribute();
    composite->SetName("group");
    // Appended straight to the attribute list, beside ID and v. The name is set before this line,
    // since the move leaves the pointer empty.
    census.GetCases().GetAttributeList()->Append(std::move(composite));
    Fill(people, "People", {"PersonID"}, {{1}});
    ASSERT_TRUE(Relate("PersonID", "ID")->Do(true));
    EXPECT_EQ(NamesOf(people), (Names{"PersonID", "v"}));
}

// Redo looks again for what the join needs instead of trusting the first run. Without the target
// key, or without the source, it adds nothing.
TEST_F(VlRelateCollections, RedoNeedsBothKeysAndTheSource)
{
    Fill(census, "Census", {"ID", "v"}, {{1}, {5}});
    Fill(people, "People", {"PersonID"}, {{1}});
    ASSERT_TRUE(Relate("PersonID", "ID")->Do(true));
    owner.history.Undo();
    people.RemoveAttribute(Ref(people, "PersonID"));
    owner.history.Redo();
    EXPECT_TRUE(NamesOf(people).empty());

    vl_CAttributeReference key;
    people.AddAttribute(key, "PersonID", 0);
    // Steps back over a redo that added nothing, so it must leave the new PersonID alone; the last
    // check would show its loss.
    owner.history.Undo();
    sourcePresent = false;
    owner.history.Redo();
    EXPECT_EQ(NamesOf(people), (Names{"PersonID"}));
}

// Undo removes what the join added and is still there: w goes, v is already gone and is passed
// over, and the attribute added by hand afterwards stays.
TEST_F(VlRelateCollections, UndoSkipsAttributesRemovedMeanwhile)
{
    Fill(census, "Census", {"ID", "v", "w"}, {{1}, {5}, {6}});
    Fill(people, "People", {"PersonID"}, {{1}});
    ASSERT_TRUE(Relate("PersonID", "ID")->Do(true));
    people.RemoveAttribute(Ref(people, "v"));
    vl_CAttributeReference mine;
    people.AddAttribute(mine, "other", 0);
    owner.history.Undo();
    EXPECT_EQ(NamesOf(people), (Names{"PersonID", "other"}));
}

} // namespace
