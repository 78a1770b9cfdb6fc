#include "vl_CCategorizationCommands.h"

#include "qel_COrderedStringSet.h"
#include "qel_ObjectTestSupport.h"
#include "qel_PinnedLocale.h"
#include "qel_CUndoHistory.h"
#include "qel_Exceptions.h"
#include "vl_CChangeOperandFormulaCmd.h"
#include "vl_CFormula.h"
#include "vl_CFormulaValue.h"
#include "vl_UEngineRegistration.h"
#include "qel_HistoryOwner.h"
#include "vl_AttributeTestSupport.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCaseDataNamespace.h"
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
#include <random>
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
    vl_CStringListsScope lists{{581, 1090}, {vl_UCategorizationNames::kNotUniqueAlert}};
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

// Removing the categories no case uses. The cases hold x = 1, 2, 3 and g = M, S, M; each
// row assigns sets, then the command runs, undoes to the bytes before and redoes to the
// bytes after.
TEST_F(VlCategorizationCommands, RemoveUnusedCategoriesKeepsWhatACaseUses)
{
    struct SRow {
        const char* name;
        std::vector<std::pair<const char*, const char*>> sets;  // new sets: name, categories
        std::vector<std::pair<char, const char*>> assigned;     // attribute, set
        std::vector<std::pair<const char*, std::vector<qel_CString>>> expected;  // set, categories
        std::vector<const char*> removed;
    };
    const SRow rows[] = {
        {"a category no case has goes", {}, {{'g', "Size"}}, {{"Size", {"S", "M"}}, {"Colour", {"red", "a,b", "blue", " padded "}}}, {}},
        {"a set left empty goes; one no attribute uses stays", {}, {{'g', "Colour"}}, {{"Size", {"S", "M", "L"}}}, {"Colour"}},
        {"a shared set keeps what either attribute uses", {{"Shared", "Z, 3, S, 9"}}, {{'x', "Shared"}, {'g', "Shared"}}, {{"Shared", {"3", "S"}}}, {}},
        {"values fall into categories ignoring case", {{"Lower", "l, m, s"}}, {{'g', "Lower"}}, {{"Lower", {"m", "s"}}}, {}},
        {"two sets at once", {{"Numbers", "1, 2, 4"}}, {{'x', "Numbers"}, {'g', "Size"}}, {{"Numbers", {"1", "2"}}, {"Size", {"S", "M"}}}, {}},
    };
    const qel_Bytes fresh = Bytes();
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        for (const auto& [name, categories] : row.sets)
            list.NewCategorization(name)->SetCategoriesFromText(categories, ',');
        for (const auto& [attribute, set] : row.assigned)
            (new vl_CAssignCategorizationCmd(&target, collection, attribute == 'x' ? x : g, set))->Do(true);
        const int32_t idsBefore = list.GetNextID();
        CheckUndoRedo(new vl_CPruneCategoriesCmd(&target, collection), "&Undo Remove Unused Categories",
                      "&Redo Remove Unused Categories");
        for (const auto& [set, categories] : row.expected) {
            const vl_CCategorization* categorization = list.FindByName(set);
            ASSERT_NE(categorization, nullptr) << set;
            EXPECT_EQ(categorization->GetCategories().GetStrings(), categories) << set;
        }
        for (const char* set : row.removed)
            EXPECT_FALSE(list.HasCategorizationNamed(set)) << set;
        EXPECT_EQ(list.GetNextID(), idsBefore);
        // Back to the fixture's collection for the next row.
        while (target.history.CanUndo())
            target.history.Undo();
        target.history.Clear();
        for (const auto& [name, categories] : row.sets)
            list.RemoveByName(name);
        list.ResetNextID(2);
        ASSERT_EQ(Bytes(), fresh);
    }
}

// Nothing to remove: no attribute has a set, or every category is used.
TEST_F(VlCategorizationCommands, RemoveUnusedCategoriesWithNothingToRemoveChangesNothing)
{
    const qel_Bytes before = Bytes();
    auto* none = new vl_CPruneCategoriesCmd(&target, collection);
    none->Do(true);
    EXPECT_FALSE(none->HasChanged());
    EXPECT_EQ(Bytes(), before);
    list.NewCategorization("Used")->SetCategoriesFromText("M, S", ',');
    (new vl_CAssignCategorizationCmd(&target, collection, g, "Used"))->Do(true);
    const qel_Bytes assigned = Bytes();
    auto* all = new vl_CPruneCategoriesCmd(&target, collection);
    all->Do(true);
    EXPECT_FALSE(all->HasChanged());
    EXPECT_EQ(Bytes(), assigned);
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

// A name another set has, also in another case, is refused by New and Rename with the
// alert's text and changes nothing; nothing goes into the history. Accepted before, such a
// name made two sets that the commands told apart by name only: undoing "New Set" SIZE
// removed Size. Renaming a set to its own name in another case is no clash.
TEST_F(VlCategorizationCommands, NamesOfOtherSetsAreRefused)
{
    struct SRow {
        const char* name;
        std::function<qel_CCommand*()> make;
    };
    const SRow rows[] = {
        {"new, the same name", [&] { return new vl_CNewCategorizationCmd(&target, collection, "Size"); }},
        {"new, another case", [&] { return new vl_CNewCategorizationCmd(&target, collection, "SIZE"); }},
        {"rename to another set's name",
         [&] { return new vl_CRenameCategorizationCmd(&target, collection, "Colour", "size"); }},
    };
    const qel_Bytes before = Bytes();
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            row.make()->Do(true);
            ADD_FAILURE() << "no error";
        } catch (const qel_XErrorReport& error) {
            EXPECT_STREQ(error.what(), "Category names must be unique.\nTry a different name.");
        }
        EXPECT_EQ(Bytes(), before);
        EXPECT_FALSE(target.history.CanUndo());
    }
    CheckUndoRedo(new vl_CRenameCategorizationCmd(&target, collection, "Size", "SIZE"), "&Undo Rename Set",
                  "&Redo Rename Set");
    EXPECT_EQ(list.GetCategorization(1)->GetName(), "SIZE");
}

namespace {

// The formula command of a value that formulas over the collection give.
class CValueFormulaCmd : public vl_CChangeOperandFormulaCmd {
public:
    CValueFormulaCmd(qel_MCommandOwner* target, vl_CFormulaValue& value, const vl_CFormula& newFormula)
        : vl_CChangeOperandFormulaCmd(target, *value.GetFormula(), newFormula), mValue(value)
    {
        SetCellA(value.GetValue());
        SetTextsFor(kFirstFormulaCommand);
    }
    vl_COperand* GetOperand() override { return &mValue; }

private:
    vl_CFormulaValue& mValue;
};

} // namespace

// Random runs of the category set commands and a formula command over the collection's
// values, names drawn from a few that clash with each other ignoring case. A command is
// refused exactly when its name clashes, and then changes nothing. Undoing every command
// gives back the collection, its sets and the value byte for byte; redoing all of them
// gives the bytes after the run.
TEST_F(VlCategorizationCommands, RandomRunsUndoAndRedoExactly)
{
    vl_RegisterEngineClasses();
    target.history.SetLimit(0);
    const std::vector<std::string> names = {"Colour", "colour", "Size", "SIZE", "Shape", "shape", "Fit"};
    const std::vector<std::string> texts = {"red,blue", "S, M, L", "\"a,b\", c", ""};
    const std::vector<std::string> formulas = {"", "count(g)", "mean(x)+1", "7"};
    const auto formulaOf = [&](const std::string& typed) {
        vl_CFormula formula(collection.MakeNamespace());
        if (!typed.empty())
            formula.TypeTextClassic(typed);
        return formula;
    };
    vl_CFormulaValue value("level", "level", formulaOf(""));
    value.SetNumericValue(5);
    const auto state = [&] {
        qel_Bytes bytes = Bytes();
        for (const qel_Bytes& part : {qel_WrittenBytes(list), qel_WrittenBytes(value)})
            bytes.insert(bytes.end(), part.begin(), part.end());
        return bytes;
    };
    const qel_Bytes start = state();
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
        std::string steps;
        for (int step = 0; step < 12; ++step) {
            const std::string name = pick(names);
            const std::string other = pick(names);
            qel_CCommand* command = nullptr;
            bool clashes = false;
            switch (random() % 6) {
            case 0:
                command = new vl_CNewCategorizationCmd(&target, collection, name);
                clashes = list.FindByName(name) != nullptr;
                steps += " new " + name;
                break;
            case 1: {
                command = new vl_CRenameCategorizationCmd(&target, collection, name, other);
                const int32_t id = list.FindIDByName(name);
                clashes = id != -1 && list.FindIDByName(other) != -1 && list.FindIDByName(other) != id;
                steps += " rename " + name + " " + other;
                break;
            }
            case 2:
                command = new vl_CSetCategorizationCmd(&target, collection, name, pick(texts));
                steps += " edit " + name;
                break;
            case 3:
                command = new vl_CDeleteCategorizationCmd(&target, collection, name);
                steps += " delete " + name;
                break;
            case 4:
                command = new vl_CAssignCategorizationCmd(&target, collection, random() % 2 ? x : g, name);
                steps += " assign " + name;
                break;
            default: {
                const std::string typed = pick(formulas);
                command = new CValueFormulaCmd(&target, value, formulaOf(typed));
                steps += " formula " + typed;
                break;
            }
            }
            SCOPED_TRACE(steps);
            const qel_Bytes before = clashes ? state() : qel_Bytes();
            bool refused = false;
            try {
                command->Do(true);
            } catch (const qel_XErrorReport&) {
                refused = true;
            }
            ASSERT_EQ(refused, clashes);
            if (refused) {
                ASSERT_EQ(state(), before);
            }
        }
        SCOPED_TRACE(steps);
        const qel_Bytes after = state();
        while (target.history.CanUndo())
            target.history.Undo();
        ASSERT_EQ(state(), start);
        while (target.history.CanRedo())
            target.history.Redo();
        ASSERT_EQ(state(), after);
        while (target.history.CanUndo())
            target.history.Undo();
        target.history.Clear();
    }
}

