// Copying attributes between nodes (unique names, values, into an array of its own), the
// paste of attributes, the number-format change and the removal of an attribute from a
// graph.
#include "vl_CAttributeCommands.h"

#include "qel_CProperty.h"
#include "qel_HistoryOwner.h"
#include "vl_CAttribute.h"
#include "vl_CCollection.h"
#include "vl_CCopyAttributes.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;
using Numbers = std::vector<double>;

// Returns the names in the order the iterator walks them, so a test that compares the whole list
// checks where an attribute stands as well as that it exists.
Names NamesOf(const vl_CCaseDataNode& node)
{
    Names names;
    std::unique_ptr<vl_CAttributeIterator> it = node.NewAttributeIterator();
    vl_CAttributeReference ref;
    for (it->First(ref); !it->IsDone(); it->Next(ref))
        names.emplace_back(ref.GetAttribute()->GetName().c_str());
    return names;
}

// Reads an attribute's values in case order. An unknown name gives an empty list instead of a
// failure, so comparing with a non-empty list also proves that the attribute is there.
Numbers Column(const vl_CCaseDataNode& node, const char* name)
{
    vl_CAttributeReference ref;
    Numbers values;
    if (node.FindAttribute(name, ref, false))
        for (int32_t i = 0; i < node.GetCaseCount(); ++i)
            values.push_back(node.GetNumber(i, ref));
    return values;
}

// A pasted node: attributes with values for three cases.
std::unique_ptr<vl_CHomoCaseArray> Pasted(const Names& names)
{
    auto array = std::make_unique<vl_CHomoCaseArray>();
    array->InsertCases(0, 3, 0);
    // The counter runs on from one attribute to the next, so no value occurs twice: for {"p",
    // "q"}, p holds 1, 2, 3 and q holds 4, 5, 6. A copy that mixed up columns or cases would show
    // in the numbers.
    double v = 1;
    for (const std::string& name : names) {
        vl_CAttributeReference ref;
        array->AddAttribute(ref, name, 0);
        for (int32_t i = 0; i < 3; ++i)
            array->SetNumber(i, ref, v++);
    }
    return array;
}

class VlAttributeCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        collection.AddAttribute(a, "a", 0);
        // Two cases, one fewer than Pasted() makes, so that pasting its node has to add a case to
        // this collection.
        collection.InsertCases(0, 2, 0);
    }
    std::string UndoText() const
    {
        qel_CString undo, redo;
        owner.history.GetUndoRedoTexts(undo, redo);
        return undo.c_str();
    }

    // Declared before the owner, and therefore destroyed after it: the texts stay installed for as
    // long as the history exists.
    vl_CStringListsScope texts{{644, 705, 1408}};
    CHistoryOwner owner;
    vl_CCollection collection;
    vl_CAttributeReference a;
};

TEST_F(VlAttributeCommands, UniqueNamesCountOnFromTheTakenName)
{
    // Rows: names the destination has, the pasted name, the name it gets. Covers no clash,
    // a clash in another letter case, a chain of taken suffixes and digits at the end.
    struct Row {
        Names taken;
        const char* pasted;
        const char* expected;
    };
    // A name without digits at its end gets "_2", and the count goes on while the result is taken,
    // as in Height_3. Digits already at the end are counted up themselves and keep their width, so
    // Trial09 becomes Trial10, while x99 grows by a digit to x100.
    const Row rows[] = {
        {{}, "Height", "Height"},
        {{"Height"}, "Height", "Height_2"},
        {{"height"}, "Height", "Height_2"},
        {{"Height", "Height_2"}, "Height", "Height_3"},
        {{"Trial09"}, "Trial09", "Trial10"},
        {{"Trial09", "Trial10"}, "Trial09", "Trial11"},
        {{"x99"}, "x99", "x100"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pasted + std::string(" over ") + std::to_string(row.taken.size()));
        // Made anew for each row and left without cases. The values 1, 2, 3 found at the end of
        // the row therefore also show that the copy added the three cases.
        vl_CHomoCaseArray destination;
        for (const std::string& name : row.taken) {
            vl_CAttributeReference ref;
            destination.AddAttribute(ref, name, 0);
        }
        std::unique_ptr<vl_CHomoCaseArray> source = Pasted({row.pasted});
        vl_CCopyAttributesToUniqueNames copy(*source, destination);
        copy.SetCopyFlags(vl_CAttribute::kCopyKeepNames);
        copy.Run();
        // Stops the test before the first pair is read if there is none. The second member of a
        // pair is the attribute in the destination, whose name may differ from the pasted one.
        ASSERT_EQ(copy.GetPairs().size(), 1u);
        EXPECT_EQ(std::string(copy.GetPairs()[0].second.GetAttribute()->GetName().c_str()), row.expected);
        EXPECT_EQ(Column(destination, row.expected), (Numbers{1, 2, 3}));
    }
}

TEST_F(VlAttributeCommands, CopyToArrayTakesDefinitionsAndValues)
{
    std::unique_ptr<vl_CHomoCaseArray> source = Pasted({"p", "q"});
    vl_CCopyAttributesToArray copy(*source);
    copy.Run();
    // The array passes to the caller here, so it is taken only after Run has filled it.
    std::unique_ptr<vl_CHomoCaseArray> array = copy.TakeArray();
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(NamesOf(*array), (Names{"p", "q"}));
    // The second column is the one checked, since its values start at 4 and cannot be mistaken for
    // those of the first.
    EXPECT_EQ(Column(*array, "q"), (Numbers{4, 5, 6}));
}

TEST_F(VlAttributeCommands, PasteGrowsTheDestinationAndUndoLeavesTheCases)
{
    std::unique_ptr<vl_CHomoCaseArray> pasted = Pasted({"a", "b"});
    // The pasted node moves into the command, and the history keeps the command once Do returns
    // true, so the test deletes neither. The last argument is the attribute before which the
    // pasted ones go.
    auto* command = new vl_CPasteAttributesCommand(&owner, std::move(pasted), collection, a);
    ASSERT_TRUE(command->Do(true));
    EXPECT_EQ(NamesOf(collection), (Names{"a_2", "b", "a"})) << "before the position attribute";
    EXPECT_EQ(Column(collection, "a_2"), (Numbers{1, 2, 3}));
    EXPECT_EQ(Column(collection, "b"), (Numbers{4, 5, 6}));
    EXPECT_EQ(UndoText(), "&Undo Paste Attributes");

    // Undo takes out the attributes only. The collection had two cases and the paste needed three,
    // so the count remains 3 afterwards, and redo finds the room already made.
    owner.history.Undo();
    EXPECT_EQ(NamesOf(collection), (Names{"a"}));
    EXPECT_EQ(collection.GetCaseCount(), 3) << "the case added for the paste stays";
    owner.history.Redo();
    EXPECT_EQ(NamesOf(collection), (Names{"a_2", "b", "a"}));
}

TEST_F(VlAttributeCommands, PastedAttributeComesWithoutFormulaOrProgramFlags)
{
    vl_CollectionTest::RegisterFunctions();
    // Registering the functions installs the formula texts; the undo texts come back.
    vl_CStringListsScope undoTexts{{644}};
    auto source = std::make_unique<vl_CCollection>();
    vl_CAttributeReference s;
    // As many cases as the destination has, so the values can be compared without any case being
    // added.
    source->InsertCases(0, 2, 0);
    source->AddAttribute(s, "s", vl_CAttribute::kBuiltInFlags);
    vl_CollectionTest::SetAttributeFormula(*source, "s", "7");
    // The unbound reference names no position for the paste. The source moves into the command, so
    // s must not be used from here on.
    auto* command = new vl_CPasteAttributesCommand(&owner, std::move(source), collection, vl_CAttributeReference());
    ASSERT_TRUE(command->Do(true));
    // One attribute gives the singular text; the paste of two attributes in the test above gives
    // the plural.
    EXPECT_EQ(UndoText(), "&Undo Paste Attribute");
    vl_CAttributeReference pastedRef;
    ASSERT_TRUE(collection.FindAttribute("s", pastedRef, false));
    EXPECT_FALSE(pastedRef.GetAttribute()->HasFormula());
    EXPECT_EQ(pastedRef.GetAttribute()->GetFlags() & 0x13u, 0u);
    // The formula stays behind but its results come along: both cases hold 7 as plain values.
    EXPECT_EQ(Column(collection, "s"), (Numbers{7, 7}));
}

using CIntProperty = qel_CInt0Property;
constexpr qel_FourCC kDigits = qel_FourChar("ndig");
constexpr qel_FourCC kStyle = qel_FourChar("nsty");

TEST_F(VlAttributeCommands, UndoingAFormatChangeRestoresTheOldPropertiesExactly)
{
    // The old format has only the digits, while the new one changes them and adds a style. Undo
    // that merely wrote the old properties over the new ones would bring back 2 digits but leave
    // the style, which is why the style is looked up after undo.
    qel_CSimplePropertyList old;
    old.SetPropertyValue<CIntProperty>(kDigits, 2);
    collection.AddAttributeProperties(a, old);
    qel_CSimplePropertyList changed;
    changed.SetPropertyValue<CIntProperty>(kDigits, 5);
    changed.SetPropertyValue<CIntProperty>(kStyle, 1);

    auto* command = new vl_CChangeNumberFormatCmd(&owner, collection, a, changed);
    ASSERT_TRUE(command->Do(true));
    EXPECT_EQ(UndoText(), "&Undo Format Change");
    const qel_CSimplePropertyList& format = collection.GetAttributeProperties(a);
    EXPECT_EQ(format.GetPropertyValue<CIntProperty>(kDigits), 5);
    EXPECT_EQ(format.GetPropertyValue<CIntProperty>(kStyle), 1);

    owner.history.Undo();
    const qel_CSimplePropertyList& restored = collection.GetAttributeProperties(a);
    EXPECT_EQ(restored.GetPropertyValue<CIntProperty>(kDigits), 2);
    EXPECT_EQ(restored.FindProperty(kStyle), nullptr) << "the property only the new format had goes";
    owner.history.Redo();
    EXPECT_EQ(collection.GetAttributeProperties(a).GetPropertyValue<CIntProperty>(kDigits), 5);
}

// A graph whose recorded state is one number: its attribute count, restored on undo.
class CFakeGraph : public vl_MGraphAttributeRemoval {
public:
    // Copies the whole list of names when it is constructed and puts that copy back on undo. DoIt
    // is empty because the removal itself is made by the caller after this command has been
    // recorded.
    class CRestore : public qel_CCommand {
    public:
        CRestore(qel_MCommandOwner* owner, CFakeGraph& graph)
            : qel_CCommand(owner, kUndoSingleAction, true, true), mGraph(graph), mSaved(graph.attributes)
        {
        }
        void DoIt() override {}
        void UndoIt() override { mGraph.attributes = mSaved; }

    private:
        CFakeGraph& mGraph;
        std::vector<std::string> mSaved;
    };

    // Must run before RemoveAttributeAt, or the saved list would already lack the attribute. Do
    // hands the new command to the owner's history.
    void RecordStateForUndo(qel_MCommandOwner* owner) override { (new CRestore(owner, *this))->Do(true); }
    void RemoveAttributeAt(int32_t place, int32_t index) override
    {
        // Packs both arguments into one number so that swapped ones are noticed: place 0 and index
        // 1 give 1, the other way round they would give 100.
        removed.push_back(place * 100 + index);
        attributes.erase(attributes.begin() + index);
    }

    std::vector<std::string> attributes{"x", "y"};
    std::vector<int32_t> removed;
};

TEST_F(VlAttributeCommands, RemovingFromAGraphIsOneUndoStep)
{
    CFakeGraph graph;
    auto* command = new vl_CRemoveAttributeCommand(&owner, graph, 0, 1);
    // False means that the history does not hold this command. The one step it holds is the
    // graph's own CRestore, so a single undo brings "y" back and leaves nothing more to undo.
    EXPECT_FALSE(command->Do(true)) << "the command itself is not kept";
    EXPECT_EQ(graph.removed, (std::vector<int32_t>{1}));
    EXPECT_EQ(graph.attributes, (std::vector<std::string>{"x"}));
    EXPECT_EQ(UndoText(), "&Undo Remove Attribute");
    owner.history.Undo();
    EXPECT_EQ(graph.attributes, (std::vector<std::string>{"x", "y"}));
    EXPECT_FALSE(owner.history.CanUndo());
}

} // namespace
