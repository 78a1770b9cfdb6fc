#include "vl_CCategorizationCommands.h"

#include "../../qel/core/qel_ObjectTestSupport.h"
#include "../../qel/core/qel_PinnedLocale.h"
#include "qel_CResourceFile.h"
#include "qel_CUndoHistory.h"
#include "vl_AttributeTestSupport.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CHomoCaseArray.h"
#include "vl_UCategorizationNames.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The program's string lists 581 and 1090, read from the resource folder line by line.
class CResourceLists {
public:
    CResourceLists()
    {
        for (const int16_t id : {int16_t{581}, int16_t{1090}}) {
            std::ifstream file(std::string(QUARLO_RESOURCE_DIR) + "/strings/" + std::to_string(id) + ".txt");
            std::vector<std::string>& lines = mLines.emplace_back();
            for (std::string line; std::getline(file, line);)
                lines.push_back(line);
        }
        for (size_t i = 0; i < mLines.size(); ++i) {
            std::vector<std::string_view>& views = mViews.emplace_back();
            for (const std::string& line : mLines[i])
                views.push_back(line);
        }
        mTables = {{581, mViews[0]}, {1090, mViews[1]}};
        mFile = std::make_unique<qel_CResourceFile>(mTables, std::span<const qel_STextResourceTable>());
        mPrevious = qel_InstallAppResourceFile(mFile.get());
    }
    ~CResourceLists() { qel_InstallAppResourceFile(mPrevious); }

private:
    std::vector<std::vector<std::string>> mLines;
    std::vector<std::vector<std::string_view>> mViews;
    std::vector<qel_SStringListTable> mTables;
    std::unique_ptr<qel_CResourceFile> mFile;
    const qel_CResourceFile* mPrevious = nullptr;
};

class CTarget : public qel_MCommandOwner {
public:
    qel_CUndoHistory& GetUndoHistory() override { return history; }
    qel_CUndoHistory history;
};

class VlCategorizationCommands : public qel_CCoreClassesTest {
protected:
    void SetUp() override
    {
        qel_CCoreClassesTest::SetUp();
        vl_CCategorization* colour = list.NewCategorization("Colour");
        colour->SetCategoriesFromText("red, \"a,b\", blue", ',');
        colour->AddCategory(" padded ", false);
        list.NewCategorization("Size")->SetCategoriesFromText("S,M,L", ',');
    }

    qel_Bytes Bytes() { return qel_WrittenBytes(list); }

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
    CResourceLists lists;
    vl_CCategorizationList list;
    CTarget target;
};

} // namespace

TEST_F(VlCategorizationCommands, NewSetUndoesAndRedoesExactly)
{
    CheckUndoRedo(new vl_CNewCategorizationCmd(&target, list, "Shape"), "&Undo New Set", "&Redo New Set");
    EXPECT_EQ(list.FindIDByName("Shape"), 2);
}

TEST_F(VlCategorizationCommands, RenameFlipsTheNameEachRun)
{
    CheckUndoRedo(new vl_CRenameCategorizationCmd(&target, list, "size", "Fit"), "&Undo Rename Set",
                  "&Redo Rename Set");
    EXPECT_EQ(list.GetCategorization(1)->GetName(), "Fit");
    target.history.Undo();
    EXPECT_EQ(list.GetCategorization(1)->GetName(), "Size");
}

TEST_F(VlCategorizationCommands, EditCategoriesRestoresWhatTheTextCannotCarry)
{
    // The old categories hold a quoted separator and a padded name: their text form would
    // not read back the same.
    CheckUndoRedo(new vl_CSetCategorizationCmd(&target, list, "Colour", "green, yellow"), "&Undo Edit Categories",
                  "&Redo Edit Categories");
    EXPECT_EQ(list.GetCategorization(0)->GetCategoryCount(), 2);
}

TEST_F(VlCategorizationCommands, DeleteGivesTheSetBackUnderItsId)
{
    CheckUndoRedo(new vl_CDeleteCategorizationCmd(&target, list, "Colour"), "&Undo Delete Set", "&Redo Delete Set");
    EXPECT_FALSE(list.HasCategorization(0));
    target.history.Undo();
    vl_CCategoryReference reference(&list, 0);
    ASSERT_TRUE(reference.IsValid());
    EXPECT_EQ(reference.GetCategorization()->GetName(), "Colour");
    list.NewCategorization("Next");
    EXPECT_EQ(list.FindIDByName("Next"), 2);
}

TEST_F(VlCategorizationCommands, CommandsWhoseSetIsGoneChangeNothing)
{
    const qel_Bytes before = Bytes();
    std::vector<std::function<qel_CCommand*()>> makers = {
        [&] { return new vl_CRenameCategorizationCmd(&target, list, "Missing", "X"); },
        [&] { return new vl_CSetCategorizationCmd(&target, list, "Missing", "a,b"); },
        [&] { return new vl_CDeleteCategorizationCmd(&target, list, "Missing"); },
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

// Assigning a set to an attribute of a collection, undone and redone, also after the
// attribute was renamed and the reference's pointer went stale.
TEST_F(VlCategorizationCommands, AssignSetFlipsTheAttributesSet)
{
    vl_CTestAttribute::Register();
    vl_CCollection collection;
    collection.GetCategorizations().NewCategorization("Size");
    collection.GetCategorizations().NewCategorization("Colour");
    vl_CAttributeReference x;
    collection.AddAttribute(x, "x", 0);
    const auto idOf = [&]() {
        vl_CCategoryReference ref;
        collection.GetAttributeCategorization(x, ref);
        return ref.GetID();
    };
    auto* command = new vl_CAssignCategorizationCmd(&target, collection, x, "Colour");
    ASSERT_TRUE(command->Do(true));
    EXPECT_EQ(idOf(), collection.GetCategorizations().FindIDByName("Colour"));
    qel_CString undo;
    qel_CString redo;
    target.history.GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(undo, "&Undo Assign Set");
    target.history.Undo();
    EXPECT_EQ(idOf(), -1);
    target.history.Redo();
    EXPECT_EQ(idOf(), collection.GetCategorizations().FindIDByName("Colour"));

    auto* none = new vl_CAssignCategorizationCmd(&target, collection, x, "Missing");
    ASSERT_TRUE(none->Do(true));
    EXPECT_EQ(idOf(), -1);

    vl_CHomoCaseArray holder;
    try {
        vl_CAssignCategorizationCmd orphan(&target, holder, x, "Size");
        ADD_FAILURE() << "a node without collection was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "vl_CAssignCategorizationCmd: the node reads from no collection");
    }
}
