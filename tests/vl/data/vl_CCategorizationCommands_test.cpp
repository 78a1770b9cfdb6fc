#include "vl_CCategorizationCommands.h"

#include "qel_ObjectTestSupport.h"
#include "qel_PinnedLocale.h"
#include "qel_HistoryOwner.h"
#include "vl_AttributeTestSupport.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCaseDataSorter.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"
#include "vl_CHomoCaseArray.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UAttributeProperties.h"
#include "vl_UCategorizationNames.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class VlCategorizationCommands : public qel_CCoreClassesTest {
protected:
    void SetUp() override
    {
        qel_CCoreClassesTest::SetUp();
        vl_CTestAttribute::Register();
        vl_UAttributeProperties::RegisterPropertyTypes();
        vl_CCategorization* colour = list.NewCategorization("Colour");
        colour->SetCategoriesFromText("red, \"a,b\", blue", ',');
        colour->AddCategory(" padded ", false);
        list.NewCategorization("Size")->SetCategoriesFromText("S,M,L", ',');
        collection.AddAttribute(x, "x", 0);
        collection.AddAttribute(g, "g", 0);
        collection.InsertCases(0, 3, 0);
        const char* const texts[] = {"M", "S", "M"};
        for (int32_t i = 0; i < 3; ++i) {
            collection.SetNumber(i, x, i + 1);
            vl_CDataElement value;
            value.SetString(texts[i]);
            collection.SetValue(i, g, value);
        }
    }

    // The whole collection as it streams: cases, attributes with their properties, the
    // categorizations and their next id.
    qel_Bytes Bytes() { return qel_WrittenBytes(collection); }

    int32_t SetOf(const vl_CAttributeReference& attribute) const
    {
        vl_CCategoryReference ref;
        collection.GetAttributeCategorization(attribute, ref);
        return ref.GetID();
    }

    // Runs the command and checks each undo and redo against the bytes before and after.
    void CheckUndoRedo(qel_CCommand* command, const char* undoText, const char* redoText)
    {
        const qel_Bytes before = Bytes();
        ASSERT_TRUE(command->Do(true));
        const qel_Bytes after = Bytes();
        EXPECT_NE(after, before);
        qel_CString undo;
        qel_CString redo;
        target.history.GetUndoRedoTexts(undo, redo);
        EXPECT_EQ(undo, undoText);
        for (int round = 0; round < 2; ++round) {
            target.history.Undo();
            EXPECT_EQ(Bytes(), before);
            target.history.GetUndoRedoTexts(undo, redo);
            EXPECT_EQ(redo, redoText);
            target.history.Redo();
            EXPECT_EQ(Bytes(), after);
        }
    }

    qel_CPinnedLocale locale;
    vl_CStringListsScope lists{581, 1090};
    vl_CCollection collection;
    vl_CCategorizationList& list = collection.GetCategorizations();
    vl_CAttributeReference x, g;
    CHistoryOwner target;
};

} // namespace

TEST_F(VlCategorizationCommands, NewSetUndoesAndRedoesExactly)
{
    CheckUndoRedo(new vl_CNewCategorizationCmd(&target, collection, "Shape"), "&Undo New Set", "&Redo New Set");
    EXPECT_EQ(list.FindIDByName("Shape"), 2);
}

TEST_F(VlCategorizationCommands, RenameFlipsTheNameEachRun)
{
    CheckUndoRedo(new vl_CRenameCategorizationCmd(&target, collection, "size", "Fit"), "&Undo Rename Set",
                  "&Redo Rename Set");
    EXPECT_EQ(list.GetCategorization(1)->GetName(), "Fit");
    target.history.Undo();
    EXPECT_EQ(list.GetCategorization(1)->GetName(), "Size");
}

TEST_F(VlCategorizationCommands, EditCategoriesRestoresWhatTheTextCannotCarry)
{
    // The old categories hold a quoted separator and a padded name: their text form would
    // not read back the same.
    CheckUndoRedo(new vl_CSetCategorizationCmd(&target, collection, "Colour", "green, yellow"),
                  "&Undo Edit Categories", "&Redo Edit Categories");
    EXPECT_EQ(list.GetCategorization(0)->GetCategoryCount(), 2);
}

// Deleting through a node above the collection: the command finds the set through the
// node's collection. Undoing brings it back under its id, and the attribute that named it
// names it again.
TEST_F(VlCategorizationCommands, DeleteGivesTheSetBackUnderItsId)
{
    (new vl_CAssignCategorizationCmd(&target, collection, g, "Size"))->Do(true);
    vl_CCaseDataSorter sorter;
    sorter.SetUpstream(&collection);
    CheckUndoRedo(new vl_CDeleteCategorizationCmd(&target, sorter, "Size"), "&Undo Delete Set", "&Redo Delete Set");
    EXPECT_FALSE(list.HasCategorization(1));
    vl_CCategoryReference named;
    collection.GetAttributeCategorization(g, named);
    EXPECT_FALSE(named.IsValid());
    target.history.Undo();
    ASSERT_TRUE(named.IsValid());
    EXPECT_EQ(named.GetCategorization()->GetName(), "Size");
    list.NewCategorization("Next");
    EXPECT_EQ(list.FindIDByName("Next"), 2);
}

// Assigning a set to an attribute, undone and redone exactly (the attribute had no set
// property before), also after the attribute was renamed and the reference's pointer went
// stale.
TEST_F(VlCategorizationCommands, AssignSetFlipsTheAttributesSet)
{
    CheckUndoRedo(new vl_CAssignCategorizationCmd(&target, collection, x, "Colour"), "&Undo Assign Set",
                  "&Redo Assign Set");
    EXPECT_EQ(SetOf(x), list.FindIDByName("Colour"));

    // A second assignment over the first, after the attribute got a new name.
    collection.RenameAttribute(x, "renamed");
    // The reference knows the new name only: it must be bound again by name.
    vl_CAttributeReference stale = x;
    stale.RefreshName();
    stale.Unbind();
    CheckUndoRedo(new vl_CAssignCategorizationCmd(&target, collection, stale, "Size"), "&Undo Assign Set",
                  "&Redo Assign Set");
    EXPECT_EQ(SetOf(x), list.FindIDByName("Size"));
    target.history.Undo();
    EXPECT_EQ(SetOf(x), list.FindIDByName("Colour"));

    // A name no set has assigns none.
    ASSERT_TRUE((new vl_CAssignCategorizationCmd(&target, collection, x, "Missing"))->Do(true));
    EXPECT_EQ(SetOf(x), -1);
}

TEST_F(VlCategorizationCommands, CommandsWhoseSetIsGoneChangeNothing)
{
    const qel_Bytes before = Bytes();
    std::vector<std::function<qel_CCommand*()>> makers = {
        [&] { return new vl_CRenameCategorizationCmd(&target, collection, "Missing", "X"); },
        [&] { return new vl_CSetCategorizationCmd(&target, collection, "Missing", "a,b"); },
        [&] { return new vl_CDeleteCategorizationCmd(&target, collection, "Missing"); },
    };
    for (const auto& make : makers) {
        make()->Do(true);
        EXPECT_EQ(Bytes(), before);
        target.history.Undo();
        EXPECT_EQ(Bytes(), before);
        target.history.Redo();
        EXPECT_EQ(Bytes(), before);
    }
}

// Commands over a node that reads from no collection are refused when they are made.
TEST_F(VlCategorizationCommands, NodesWithoutCollectionAreRefused)
{
    vl_CHomoCaseArray holder;
    vl_CCaseDataSorter unattached;
    for (vl_CCaseDataNode* node : std::initializer_list<vl_CCaseDataNode*>{&holder, &unattached}) {
        QEL_EXPECT_THROW_MSG(vl_CDeleteCategorizationCmd orphan(&target, *node, "Size"), std::invalid_argument,
                             "vl_CDeleteCategorizationCmd: the node reads from no collection");
        QEL_EXPECT_THROW_MSG(vl_CAssignCategorizationCmd(&target, *node, x, "Size"), std::invalid_argument,
                             "vl_CAssignCategorizationCmd: the node reads from no collection");
    }
}

TEST_F(VlCategorizationCommands, NameRulesTable)
{
    using namespace vl_UCategorizationNames;
    // Digits and blanks before the first letter, a name too long, nothing usable, a taken name.
    struct SRow {
        const char* name;
        std::string typed;
        bool accepted;
        std::string result;
        std::vector<int32_t> alerts;
    };
    const SRow rows[] = {
        {"plain", "Shape_2", true, "Shape_2", {}},
        {"digit and blank dropped", "2nd size", true, "ndsize", {kCharsRemovedAlert}},
        {"seventy letters", std::string(70, 'a'), true, std::string(63, 'a'), {kNameTooLongAlert}},
        {"only digits and blanks", "12 3", false, "", {kIllegalNameAlert}},
        {"taken ignoring case", "SIZE", false, "SIZE", {kNotUniqueAlert}},
        {"accented letters kept", "Größe", true, "Größe", {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CAlertRecorder alerts;
        qel_CString name = row.typed;
        EXPECT_EQ(AcceptCategorizationName(list, name, alerts), row.accepted);
        EXPECT_EQ(name, row.result);
        EXPECT_EQ(alerts.notes, row.alerts);
    }
}

TEST_F(VlCategorizationCommands, UniqueNamesAndListAccess)
{
    using namespace vl_UCategorizationNames;
    list.NewCategorization("Size_Set");
    qel_CString name;
    MakeUniqueCategorizationName("Weight", list, name);
    EXPECT_EQ(name, "Weight_Set");
    MakeUniqueCategorizationName("Size", list, name);
    EXPECT_EQ(name, "Size_Set1");
    list.NewCategorization("Size_Set1");
    MakeUniqueCategorizationName("Size", list, name);
    EXPECT_EQ(name, "Size_Set2");

    EXPECT_EQ(GetCategorizationCount(list), 4);
    GetCategorizationNameAt(list, 1, name);
    EXPECT_EQ(name, "Size");
    GetCategorizationNameAt(list, 4, name);
    EXPECT_EQ(name, "Size");
}
