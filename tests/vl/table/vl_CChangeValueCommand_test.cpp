// The change-value and new-input-case commands: parsing typed text, adapting the format and
// unit, refusing what the attribute cannot hold, and undo and redo.
#include "vl_CChangeValueCommand.h"

#include "qel_CPropertyList.h"
#include "qel_ObjectTestSupport.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_UFormatProperties.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseDataSorter.h"
#include "vl_CDataElement.h"
#include "vl_CaseTableTestSupport.h"
#include "vl_NotificationRecorder.h"
#include "vl_UAttributeProperties.h"
#include "vl_UnitTestSupport.h"

#include <string>
#include <vector>

namespace {

using namespace qel_UFormatProperties;

class VlChangeValueCommand : public CCaseTableFixture {
protected:
    void SetUp() override
    {
        CCaseTableFixture::SetUp();
        Fill({"x", "y"}, 4);
        x = Attribute("x");
    }

    void Type(int32_t i, const char* text) { (new vl_CChangeValueCommand(&owner, collection, x, i, text))->Do(true); }
    qel_CSimplePropertyList& Format() { return collection.GetAttributeProperties(x); }
    vl_CDataElement Value(int32_t i) const
    {
        vl_CDataElement value;
        collection.GetValue(i, x, value, kUnitModeAsStored);
        return value;
    }

    vl_CUnitRegistry units = vl_ProgramRegistryWithStandardUnits();
    vl_CAttributeReference x;
};

TEST_F(VlChangeValueCommand, DecimalsBeyondAnAutomaticFormatMakeItFixed)
{
    // An automatic two-digit format; rows: the text typed, the format's digits afterwards
    // and whether 'Tarc' went out.
    struct SRow {
        const char* text;
        int32_t digits;
        bool announced;
    };
    const std::vector<SRow> rows = {
        {"3.25", 2, false},
        {"3.125", 3, true},
        {"7", 2, false},
        {"0.5", 2, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.text);
        SetFormatBsFr(Format(), kNotationFixed);
        SetFormatDigits(Format(), 2);
        SetFormatAutomatic(Format(), true);
        vl_CNotificationRecorder log(&collection, {"Tarc"});
        Type(1, row.text);
        EXPECT_EQ(GetFormatDigits(Format()), row.digits);
        EXPECT_EQ(GetFormatBsFr(Format()), kNotationFixed);
        EXPECT_EQ(log.log.size(), row.announced ? 1u : 0u);
        owner.history.Undo();
        EXPECT_EQ(GetFormatDigits(Format()), 2) << "undo restores the format";
        EXPECT_EQ(Value(1).GetReal(), 11) << "and the old value";
        owner.history.Redo();
        EXPECT_EQ(GetFormatDigits(Format()), row.digits) << "redo gives the same result";
        EXPECT_EQ(Value(1).GetReal(), std::stod(row.text));
        owner.history.Undo();
    }
}

TEST_F(VlChangeValueCommand, AChosenFormatIsKept)
{
    // A format the user chose ('aufm' false, fixed 1) is never adapted.
    SetFormatBsFr(Format(), kNotationFixed);
    SetFormatDigits(Format(), 1);
    SetFormatAutomatic(Format(), false);
    Type(0, "2.125");
    EXPECT_EQ(GetFormatDigits(Format()), 1);
    // With no format at all the typed decimals become an automatic fixed format.
    vl_CAttributeReference y = Attribute("y");
    (new vl_CChangeValueCommand(&owner, collection, y, 0, "1.75"))->Do(true);
    EXPECT_EQ(GetFormatBsFr(collection.GetAttributeProperties(y)), kNotationFixed);
    EXPECT_EQ(GetFormatDigits(collection.GetAttributeProperties(y)), 2);
    EXPECT_TRUE(GetFormatAutomatic(collection.GetAttributeProperties(y)));
}

TEST_F(VlChangeValueCommand, ParsesEveryKindOfText)
{
    Type(0, "true");
    EXPECT_TRUE(Value(0).IsBoolean());
    Type(1, "");
    EXPECT_TRUE(Value(1).IsEmpty()) << "an empty text clears the cell";
    Type(2, "north");
    EXPECT_TRUE(Value(2).IsString());
    EXPECT_EQ(UndoText(), "&Undo Value Change");
}

TEST_F(VlChangeValueCommand, UnitsAreAdoptedOnceAndIncompatibleOnesRefused)
{
    const uint16_t kg = units.LookUpUnitID("si:mass:kg");
    ASSERT_NE(kg, 0);
    Type(0, "5 kg");
    EXPECT_EQ(collection.GetUnit(x), kg);
    EXPECT_EQ(vl_UAttributeProperties::GetUnit(Format()), kg);
    // Typing into an attribute with a unit never changes it, and a value that cannot be
    // converted is refused before anything changes.
    QEL_EXPECT_THROW_MSG(vl_CChangeValueCommand(&owner, collection, x, 1, "3 s"), qel_XErrorReport,
                         "The value \"3 s\" does not fit the attribute \"x\" and was not stored.");
    EXPECT_EQ(Value(1).GetReal(), 11);
    EXPECT_EQ(collection.GetUnit(x), kg);
    owner.history.Undo();
    EXPECT_EQ(vl_UAttributeProperties::GetUnit(Format()), 0) << "undo takes the adopted unit back";
}

TEST_F(VlChangeValueCommand, GoesThroughTheChainToTheCollection)
{
    vl_CCaseDataSorter sorter;
    sorter.SetUpstream(&collection);
    (new vl_CChangeValueCommand(&owner, sorter, x, 3, "42"))->Do(true);
    EXPECT_EQ(Value(3).GetReal(), 42);
    owner.history.Undo();
    EXPECT_EQ(Value(3).GetReal(), 13);
    sorter.SetUpstream(nullptr);
}

TEST_F(VlChangeValueCommand, DoesNothingOnceTheAttributeIsGone)
{
    Type(0, "99");
    collection.RemoveAttribute(x);
    EXPECT_NO_THROW(owner.history.Undo());
    EXPECT_NO_THROW(owner.history.Redo());
    EXPECT_EQ(collection.GetAttributeCount(), 1);
}

TEST_F(VlChangeValueCommand, NewInputCaseAppendsAndUndoRemoves)
{
    vl_CCaseDataSorter sorter;
    sorter.SetUpstream(&collection);
    (new vl_CNewInputCaseCommand(&owner, sorter, x, "2.5"))->Do(true);
    EXPECT_EQ(UndoText(), "&Undo New Case");
    ASSERT_EQ(collection.GetCaseCount(), 5);
    EXPECT_EQ(Value(4).GetReal(), 2.5);
    owner.history.Undo();
    EXPECT_EQ(collection.GetCaseCount(), 4);
    owner.history.Redo();
    ASSERT_EQ(collection.GetCaseCount(), 5);
    EXPECT_EQ(Value(4).GetReal(), 2.5) << "the same value again";
    collection.SetUnit(x, units.LookUpUnitID("si:mass:kg"));
    QEL_EXPECT_THROW_MSG(vl_CNewInputCaseCommand(&owner, sorter, x, "1 s"), qel_XErrorReport,
                         "The value \"1 s\" does not fit the attribute \"x\" and was not stored.");
    EXPECT_EQ(collection.GetCaseCount(), 5) << "a refused value adds no case";
    sorter.SetUpstream(nullptr);
}

// A value that its column cannot hold turns the column into a generic one; undo gives the
// column back in the kind it had, so that the collection is stored as before, and redo
// stores it as the first change did. Rows: the column's kind, the text typed and the case
// it goes into (the new-case row's typing too, whose undo removes the case again).
TEST_F(VlChangeValueCommand, UndoGivesTheColumnBackInItsOwnKind)
{
    vl_CCollection typed;
    FillTyped(typed, {{"n", vl_CHomoCaseAttribute::EStorage::kNumeric}, {"t", vl_CHomoCaseAttribute::EStorage::kString}},
              3);
    const auto kindOf = [&typed](const char* name) { return ColumnKind(typed, name); };
    struct SRow {
        const char* attribute;
        const char* text;
        int32_t caseIndex; // -1: typed into the new-case row
        const char* kind;
    } rows[] = {
        {"n", "abc", 1, "RelC"},
        {"t", "12", 0, "StrC"},
        {"t", "3 kg", -1, "StrC"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::string(row.attribute) + " " + row.text);
        vl_CAttributeReference ref;
        ASSERT_TRUE(typed.FindAttribute(row.attribute, ref, false));
        ASSERT_EQ(kindOf(row.attribute), row.kind);
        const qel_Bytes before = qel_WrittenBytes(typed.GetCases());
        if (row.caseIndex < 0)
            (new vl_CNewInputCaseCommand(&owner, typed, ref, row.text))->Do(true);
        else
            (new vl_CChangeValueCommand(&owner, typed, ref, row.caseIndex, row.text))->Do(true);
        EXPECT_EQ(kindOf(row.attribute), "GnCA");
        const qel_Bytes after = qel_WrittenBytes(typed.GetCases());
        for (int round = 0; round < 2; ++round) {
            owner.history.Undo();
            EXPECT_EQ(kindOf(row.attribute), row.kind);
            EXPECT_EQ(qel_WrittenBytes(typed.GetCases()), before);
            owner.history.Redo();
            EXPECT_EQ(qel_WrittenBytes(typed.GetCases()), after);
        }
        owner.history.Undo();
        owner.history.Clear();
    }
}

} // namespace
