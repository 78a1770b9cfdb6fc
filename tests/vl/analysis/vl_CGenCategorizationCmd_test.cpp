// "Generate From Values": the set made from an attribute's values, its name, and undo and
// redo restoring the collection exactly.
#include "vl_CGenCategorizationCmd.h"

#include "qel_ObjectTestSupport.h"
#include "qel_PinnedLocale.h"
#include "vl_StringListsTestSupport.h"
#include "qel_COrderedStringSet.h"
#include "qel_HistoryOwner.h"
#include "vl_AnalysisTestSupport.h"
#include "vl_CCaseDataSorter.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"
#include "vl_UAttributeProperties.h"
#include "qel_ExpectThrow.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// A collection whose attribute Size holds M, s, 10, L, (empty), M, 2 and names the set
// Shirt (S, M, L); the set Size_Set exists already.
class VlGenCategorizationCmd : public vl_CAnalysisTest {
protected:
    void SetUp() override
    {
        vl_CAnalysisTest::SetUp();
        vl_UAttributeProperties::RegisterPropertyTypes();
        collection.AddAttribute(size, "Size", 0);
        const std::vector<std::string> values{"M", "s", "10", "L", "", "M", "2"};
        collection.InsertCases(0, static_cast<int32_t>(values.size()), 0);
        for (size_t i = 0; i < values.size(); ++i) {
            vl_CDataElement value;
            if (values[i] == "10" || values[i] == "2")
                value.SetReal(std::stod(values[i]));
            else if (!values[i].empty())
                value.SetString(values[i]);
            collection.SetValue(static_cast<int32_t>(i), size, value);
        }
        vl_CCategorizationList& list = collection.GetCategorizations();
        list.NewCategorization("Shirt")->SetCategoriesFromText("S, M, L", ',');
        list.NewCategorization("Size_Set");
        vl_CCategoryReference shirt(&list, 0);
        collection.AssignCategorization(size, shirt);
    }

    qel_Bytes Bytes() { return qel_WrittenBytes(collection); }

    vl_CCategoryReference SetOf(const vl_CAttributeReference& attribute) const
    {
        vl_CCategoryReference ref;
        collection.GetAttributeCategorization(attribute, ref);
        return ref;
    }

    std::vector<std::string> Categories(const vl_CCategoryReference& ref) const
    {
        std::vector<std::string> names;
        if (const vl_CCategorization* categorization = ref.GetCategorization())
            for (const qel_CString& name : categorization->GetCategories().GetStrings())
                names.push_back(name);
        return names;
    }

    qel_CPinnedLocale locale;
    vl_CStringListsScope lists{581, 1090};
    vl_CCollection collection;
    vl_CAttributeReference size;
    CHistoryOwner target;
};

using Strings = std::vector<std::string>;

} // namespace

// The set holds the values in the engine's order, not in the order of the set the
// attribute named before; undoing gives the attribute that set back and removes the new
// one, so the collection streams as before, and redoing makes the same set under the same id.
TEST_F(VlGenCategorizationCmd, GeneratesTheValuesAndUndoesExactly)
{
    const qel_Bytes before = Bytes();
    auto* command = new vl_CGenCategorizationCmd(&target, collection, size);
    ASSERT_TRUE(command->Do(true));
    const qel_Bytes after = Bytes();
    const vl_CCategoryReference generated = SetOf(size);
    ASSERT_TRUE(generated.IsValid());
    EXPECT_EQ(generated.GetID(), 2);
    EXPECT_EQ(generated.GetCategorization()->GetName(), "Size_Set1");
    EXPECT_EQ(Categories(generated), (Strings{"2", "10", "L", "M", "s"}));
    EXPECT_EQ(Categories(vl_CCategoryReference(&collection.GetCategorizations(), 0)), (Strings{"S", "M", "L"}));

    qel_CString undo, redo;
    target.history.GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(undo, "&Undo Generate From Values");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        target.history.Undo();
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(SetOf(size).GetID(), 0);
        EXPECT_EQ(collection.FindCategorization("Size_Set1"), nullptr);
        target.history.GetUndoRedoTexts(undo, redo);
        EXPECT_EQ(redo, "&Redo Generate From Values");
        target.history.Redo();
        EXPECT_EQ(Bytes(), after);
        EXPECT_EQ(SetOf(size).GetID(), 2);
    }
}

// An attribute that had no set property at all gets none back on undo; the cases are
// those the command's node shows, here through a sorter above the collection, and an
// attribute found again by name after a rename.
TEST_F(VlGenCategorizationCmd, WorksThroughANodeAndRestoresAnAbsentProperty)
{
    vl_CAttributeReference colour;
    collection.AddAttribute(colour, "Colour", 0);
    for (int32_t i = 0; i < collection.GetCaseCount(); ++i) {
        vl_CDataElement value;
        value.SetString(i % 2 == 0 ? "blue" : "Red");
        collection.SetValue(i, colour, value);
    }
    vl_CCaseDataSorter sorter;
    sorter.SetUpstream(&collection);
    collection.RenameAttribute(colour, "Tint");
    // The reference knows the new name only: it must be bound again by name.
    vl_CAttributeReference stale = colour;
    stale.RefreshName();
    stale.Unbind();

    const qel_Bytes before = Bytes();
    ASSERT_TRUE((new vl_CGenCategorizationCmd(&target, sorter, stale))->Do(true));
    EXPECT_EQ(Categories(SetOf(colour)), (Strings{"blue", "Red"}));
    EXPECT_EQ(SetOf(colour).GetCategorization()->GetName(), "Tint_Set");
    target.history.Undo();
    EXPECT_EQ(Bytes(), before);
}

// Over no cases the set is made empty; a node without a collection is refused.
TEST_F(VlGenCategorizationCmd, EmptyCollectionsAndNodesWithoutCollection)
{
    collection.RemoveCases(0, collection.GetCaseCount());
    const qel_Bytes before = Bytes();
    ASSERT_TRUE((new vl_CGenCategorizationCmd(&target, collection, size))->Do(true));
    ASSERT_TRUE(SetOf(size).IsValid());
    EXPECT_EQ(SetOf(size).GetCategorization()->GetCategoryCount(), 0);
    target.history.Undo();
    EXPECT_EQ(Bytes(), before);

    vl_CCaseDataSorter unattached;
    QEL_EXPECT_THROW_MSG(vl_CGenCategorizationCmd(&target, unattached, size), std::invalid_argument,
                         "vl_CGenCategorizationCmd: the node reads from no collection");
}
