// Deleting measures from a collection's measures case: each measure comes back in its place
// with its formula, value and format on undo, neighbours keep their order, and the undo
// text counts the measures.
#include "vl_CDeleteMeasuresCommand.h"

#include "qel_CPropertyList.h"
#include "qel_HistoryOwner.h"
#include "qel_UFormatProperties.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CAttributeReference.h"
#include "vl_CCollection.h"
#include "vl_CComplexThing.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class VlDeleteMeasuresCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_RegisterCollectionLayer();
        vl_CollectionTest::RegisterFunctions();
        // a = 5 (fixed, two decimals), b = 2 + 3 by formula, c = 7, d = 10 * 2 by formula.
        AddValue("a", 5);
        qel_UFormatProperties::SetFormatDigits(Find("a").GetAttribute()->GetProperties(), 2);
        AddFormula("b", "2 + 3");
        AddValue("c", 7);
        AddFormula("d", "10 * 2");
        // After the registrations: the first one in a process installs the engine's texts.
        texts.emplace(std::initializer_list<int16_t>{1091});
    }

    vl_CComplexThing& Measures() { return *collection.GetThing(); }

    void AddValue(const std::string& name, double x)
    {
        vl_CAttributeReference ref;
        Measures().AddAttribute(ref, name, 0);
        vl_CDataElement value;
        value.SetReal(x);
        Measures().SetValue(ref, value);
    }
    void AddFormula(const std::string& name, const std::string& typed)
    {
        vl_CAttributeReference ref;
        Measures().AddAttribute(ref, name, 0);
        Measures().SetAttributeFormula(ref, vl_CollectionTest::TypedFormula(typed));
    }
    vl_CAttributeReference Find(const std::string& name)
    {
        vl_CAttributeReference ref;
        Measures().FindAttribute(name, ref, false);
        return ref;
    }

    // Each measure as "name=value" or "name:=formula".
    std::vector<std::string> Listing()
    {
        std::vector<std::string> out;
        for (auto it = Measures().GetAttributeList().Begin(); it != Measures().GetAttributeList().End(); ++it) {
            // The collection's own Comment is a built-in measure that the tests leave alone.
            if (((*it)->GetFlags() & vl_CAttribute::kStandard) != 0)
                continue;
            const vl_CAttributeReference ref(&Measures().GetAttributeList(), *it);
            std::string row = std::string((*it)->GetName());
            if (const vl_CFormula* formula = (*it)->GetFormulaConst())
                row += ":=" + std::string(formula->GetShownText());
            vl_CDataElement value;
            Measures().GetValue(ref, value);
            row += "=" + std::to_string(static_cast<int>(value.GetReal()));
            out.push_back(row);
        }
        return out;
    }

    std::unique_ptr<vl_CDeleteMeasuresCommand> Delete(std::initializer_list<const char*> names)
    {
        auto command = std::make_unique<vl_CDeleteMeasuresCommand>(&owner, Measures(), 7208);
        for (const char* name : names)
            command->AddMeasure(Find(name));
        return command;
    }

    std::optional<vl_CStringListsScope> texts;
    CHistoryOwner owner;
    vl_CCollection collection;
};

TEST_F(VlDeleteMeasuresCommand, UndoPutsMeasuresBackInTheirPlaces)
{
    const std::vector<std::string> before = Listing();
    ASSERT_EQ(before, (std::vector<std::string>{"a=5", "b:=2+3=5", "c=7", "d:=10*2=20"}));
    // Rows: which measures go (neighbours, the last, the first, all, apart), what stays.
    struct SRow {
        const char* name;
        std::initializer_list<const char*> deleted;
        std::vector<std::string> after;
    };
    const SRow rows[] = {
        {"two neighbours", {"b", "c"}, {"a=5", "d:=10*2=20"}},
        {"the last, with a formula", {"d"}, {"a=5", "b:=2+3=5", "c=7"}},
        {"the first, with a value", {"a"}, {"b:=2+3=5", "c=7", "d:=10*2=20"}},
        {"all of them", {"a", "b", "c", "d"}, {}},
        {"apart, out of order", {"d", "b"}, {"a=5", "c=7"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<vl_CDeleteMeasuresCommand> command = Delete(row.deleted);
        command->DoIt();
        EXPECT_EQ(Listing(), row.after);
        command->UndoIt();
        EXPECT_EQ(Listing(), before);
        command->RedoIt();
        EXPECT_EQ(Listing(), row.after);
        command->UndoIt();
        EXPECT_EQ(Listing(), before);
    }
    EXPECT_EQ(qel_UFormatProperties::GetFormatDigits(Find("a").GetAttribute()->GetProperties()), 2);
}

TEST_F(VlDeleteMeasuresCommand, UndoTextCountsTheMeasures)
{
    struct SRow {
        std::initializer_list<const char*> deleted;
        const char* undo;
        const char* redo;
    };
    const SRow rows[] = {
        {{"a"}, "&Undo Delete Measure", "&Redo Delete Measure"},
        {{"a", "b"}, "&Undo Delete Measures", "&Redo Delete Measures"},
        {{"a", "b", "c"}, "&Undo Delete Measures", "&Redo Delete Measures"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.undo);
        std::unique_ptr<vl_CDeleteMeasuresCommand> command = Delete(row.deleted);
        EXPECT_EQ(command->GetUndoText(), qel_CString(row.undo));
        EXPECT_EQ(command->GetRedoText(), qel_CString(row.redo));
        EXPECT_EQ(command->GetCommandNumber(), 7208);
    }
}

TEST_F(VlDeleteMeasuresCommand, RunsThroughTheUndoHistory)
{
    std::unique_ptr<vl_CDeleteMeasuresCommand> command = Delete({"c"});
    ASSERT_TRUE(command.release()->Do(true));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"a=5", "b:=2+3=5", "d:=10*2=20"}));
    owner.history.Undo();
    EXPECT_EQ(Listing(), (std::vector<std::string>{"a=5", "b:=2+3=5", "c=7", "d:=10*2=20"}));
    owner.history.Redo();
    EXPECT_EQ(Listing(), (std::vector<std::string>{"a=5", "b:=2+3=5", "d:=10*2=20"}));
}

TEST_F(VlDeleteMeasuresCommand, MeasuresGoneOrUnknownAreSkipped)
{
    // A reference without a name is not kept; a measure removed by another change before
    // the command runs is passed over (and undo does not bring it back), and the rest
    // come back before the measure that followed them when they went.
    std::unique_ptr<vl_CDeleteMeasuresCommand> command = Delete({"b", "c"});
    command->AddMeasure(vl_CAttributeReference());
    EXPECT_EQ(command->CountMeasures(), 2);
    Measures().RemoveAttribute(Find("c"));
    command->DoIt();
    EXPECT_EQ(Listing(), (std::vector<std::string>{"a=5", "d:=10*2=20"}));
    command->UndoIt();
    EXPECT_EQ(Listing(), (std::vector<std::string>{"a=5", "b:=2+3=5", "d:=10*2=20"}));
}

TEST_F(VlDeleteMeasuresCommand, SuccessorGoneAtUndoPutsTheMeasureLast)
{
    std::unique_ptr<vl_CDeleteMeasuresCommand> command = Delete({"b"});
    command->DoIt();
    Measures().RemoveAttribute(Find("c"));
    command->UndoIt();
    EXPECT_EQ(Listing(), (std::vector<std::string>{"a=5", "d:=10*2=20", "b:=2+3=5"}));
}

} // namespace
