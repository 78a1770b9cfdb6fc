// The attribute formula change: what undo brings back (formula, typed values, unit, format),
// redo and the automatic format, the applied form and the undo texts by kind.
#include "vl_CAttrFormulaChangeCmd.h"

#include "qel_CPropertyList.h"
#include "qel_ObjectTestSupport.h"
#include "qel_ExpectThrow.h"
#include "qel_UFormatProperties.h"
#include "vl_CAttribute.h"
#include "vl_CCaseAttribute.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CaseTableTestSupport.h"
#include "vl_UnitTestSupport.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace qel_UFormatProperties;

// Works on a collection of three cases in which x holds 10, 11, 12 and y holds 20, 21, 22; the
// expected values below are worked out from these. Formulas go on x and read y.
class VlAttrFormulaChangeCmd : public CCaseTableFixture {
protected:
    void SetUp() override
    {
        CCaseTableFixture::SetUp();
        Fill({"x", "y"}, 3);
        // The attribute exists only after Fill, so the reference is looked up here.
        x = Attribute("x");
    }

    std::vector<double> Values() const
    {
        std::vector<double> out;
        for (int32_t i = 0; i < collection.GetCaseCount(); ++i)
            out.push_back(collection.GetNumber(i, x));
        return out;
    }
    // The engine's text form of a typed formula.
    static std::string TextOf(const char* typed)
    {
        vl_CFormula formula;
        EXPECT_EQ(formula.TypeTextClassic(typed), 0) << typed;
        return formula.GetText();
    }
    // Gives an empty string when x has no formula. Validation gets a copy of the reference, since
    // this method is const and the call takes a reference it may update.
    std::string FormulaText() const
    {
        vl_CAttributeReference ref = x;
        collection.ValidateReference(ref);
        const vl_CFormula* formula = ref.GetAttribute()->HasFormula() ? ref.GetAttribute()->GetFormulaConst() : nullptr;
        return formula != nullptr ? std::string(formula->GetText()) : std::string();
    }
    // Types the formula, which must parse with status 0, and carries it out as an undoable
    // command. The formula is a local that is gone on return, so later undo and redo rely on what
    // the command keeps itself.
    void Change(const char* text, int32_t kind = 7164)
    {
        vl_CFormula formula;
        EXPECT_EQ(formula.TypeTextClassic(text), 0) << text;
        (new vl_CAttrFormulaChangeCmd(&owner, collection, x, formula, kind))->Do(true);
    }

    vl_CAttributeReference x;
};

TEST_F(VlAttrFormulaChangeCmd, UndoBringsBackTypedValuesUnitAndFormat)
{
    const uint16_t kg = vl_ProgramRegistryWithStandardUnits().LookUpUnitID("si:mass:kg");
    // Unit, notation and digits are set before the change, so they belong to the state that undo
    // must restore.
    collection.SetUnit(x, kg);
    SetFormatBsFr(collection.GetAttributeProperties(x), kNotationFixed);
    SetFormatDigits(collection.GetAttributeProperties(x), 1);
    Change("y*2");
    EXPECT_EQ(FormulaText(), TextOf("y*2"));
    // y doubled: 20, 21, 22 become 40, 42, 44 and take the place of the typed 10, 11, 12.
    EXPECT_EQ(Values(), (std::vector<double>{40, 42, 44}));

    owner.history.Undo();
    EXPECT_EQ(FormulaText(), "");
    // These can't be calculated from anything, so they come back only because the command kept
    // them.
    EXPECT_EQ(Values(), (std::vector<double>{10, 11, 12}));
    EXPECT_EQ(collection.GetUnit(x), kg);
    EXPECT_EQ(GetFormatBsFr(collection.GetAttributeProperties(x)), kNotationFixed);
    EXPECT_EQ(GetFormatDigits(collection.GetAttributeProperties(x)), 1);

    owner.history.Redo();
    EXPECT_EQ(FormulaText(), TextOf("y*2"));
    EXPECT_EQ(Values(), (std::vector<double>{40, 42, 44}));
}

// A formula given to a typed column turns it into a formula column, and removing the
// formula leaves a generic one: undo gives back the column as it was stored, every time
// round, and redo the formula column as the change left it.
TEST_F(VlAttrFormulaChangeCmd, UndoGivesTheColumnBackStoredAsBefore)
{
    // A local collection, while the history belongs to the fixture and outlives it; that is why
    // the loop clears the history at its end.
    vl_CCollection typed;
    FillTyped(typed, {{"n", vl_CHomoCaseAttribute::EStorage::kNumeric}, {"t", vl_CHomoCaseAttribute::EStorage::kString}},
              3);
    for (const char* name : {"n", "t"}) {
        SCOPED_TRACE(name);
        vl_CAttributeReference ref;
        ASSERT_TRUE(typed.FindAttribute(name, ref, false));
        const std::string kind = ColumnKind(typed, name);
        // Comparing the written bytes of all the cases also covers how the column is stored and
        // the column beside it, which equal values alone would not show.
        const qel_Bytes before = qel_WrittenBytes(typed.GetCases());
        vl_CFormula formula;
        // This formula reads no other column, so it suits the numeric and the text column alike.
        ASSERT_EQ(formula.TypeTextClassic("caseindex*2"), 0);
        (new vl_CAttrFormulaChangeCmd(&owner, typed, ref, formula, 7164))->Do(true);
        EXPECT_NE(ColumnKind(typed, name), kind);
        const qel_Bytes after = qel_WrittenBytes(typed.GetCases());
        // The second round shows that an undo or redo does not spoil what the command keeps for
        // the next one.
        for (int round = 0; round < 2; ++round) {
            owner.history.Undo();
            EXPECT_EQ(ColumnKind(typed, name), kind);
            EXPECT_EQ(qel_WrittenBytes(typed.GetCases()), before);
            owner.history.Redo();
            EXPECT_EQ(qel_WrittenBytes(typed.GetCases()), after);
        }
        // Leaves the column typed again before the next name is tried.
        owner.history.Undo();
        owner.history.Clear();
    }
}

TEST_F(VlAttrFormulaChangeCmd, OneFormulaIntoAnotherAndBack)
{
    Change("y*2");
    Change("y+1");
    // The second formula replaces the first: y + 1 gives 21, 22, 23.
    EXPECT_EQ(Values(), (std::vector<double>{21, 22, 23}));
    // One undo goes back one step, to the first formula and its results, and not to the typed
    // values.
    owner.history.Undo();
    EXPECT_EQ(FormulaText(), TextOf("y*2"));
    EXPECT_EQ(Values(), (std::vector<double>{40, 42, 44}));
}

TEST_F(VlAttrFormulaChangeCmd, RedoLetsAnAutomaticFormatBeWorkedOutAgain)
{
    qel_CSimplePropertyList& format = collection.GetAttributeProperties(x);
    // Marked automatic although notation and digits are filled in, as if they had been worked out
    // for the old values.
    SetFormatAutomatic(format, true);
    SetFormatBsFr(format, kNotationFixed);
    SetFormatDigits(format, 4);
    Change("y/3");
    // With the automatic mark, Do drops the stored digits, so the missing key is the sign that
    // they are to be worked out for the new values.
    EXPECT_FALSE(collection.GetAttributeProperties(x).HasProperty(kDigitsKey)) << "worked out again after Do";
    owner.history.Undo();
    EXPECT_EQ(GetFormatDigits(collection.GetAttributeProperties(x)), 4) << "undo restores the automatic format";
    owner.history.Redo();
    EXPECT_FALSE(collection.GetAttributeProperties(x).HasProperty(kNotationKey));
    EXPECT_FALSE(collection.GetAttributeProperties(x).HasProperty(kDigitsKey)) << "and after Redo alike";
}

TEST_F(VlAttrFormulaChangeCmd, AnAppliedFormulaIsLeftAloneByDo)
{
    vl_CFormula formula;
    formula.TypeTextClassic("y*10");
    auto* command = new vl_CAttrFormulaChangeCmd(&owner, collection, x, formula, 7166);
    // Tells the command that the formula is already in place, so the first Do leaves the column
    // alone. Nothing was really installed here, so the empty text after Do proves that.
    command->SetNewFormula(formula);
    command->Do(true);
    EXPECT_EQ(FormulaText(), "") << "the caller installed it already";
    owner.history.Undo();
    EXPECT_EQ(FormulaText(), "");
    // Redo does install the formula, unlike the first Do, because by then undo has taken it away.
    owner.history.Redo();
    EXPECT_EQ(FormulaText(), TextOf("y*10"));
    EXPECT_EQ(UndoText(), "&Undo Paste Formula");
}

TEST_F(VlAttrFormulaChangeCmd, UndoTextsFollowTheKind)
{
    // Kinds 7164 to 7167 choose their pair; anything else counts as 7164.
    const std::vector<std::pair<int32_t, const char*>> rows = {
        {7164, "&Undo Formula Change"}, {7165, "&Undo Cut Formula"}, {7166, "&Undo Paste Formula"},
        {7167, "&Undo Clear Formula"},  {9000, "&Undo Formula Change"}, {7163, "&Undo Formula Change"},
    };
    // The changes pile up in the history, and the undo text is that of the latest one. 7163 and
    // 9000 lie on either side of the known kinds.
    for (const auto& [kind, text] : rows) {
        SCOPED_TRACE(kind);
        Change("y", kind);
        EXPECT_EQ(UndoText(), text);
    }
}

TEST_F(VlAttrFormulaChangeCmd, DoesNothingOnceTheAttributeIsGone)
{
    Change("y*2");
    // Removed behind the command's back, so undo and redo meet a reference whose attribute is no
    // longer in the collection.
    collection.RemoveAttribute(x);
    EXPECT_NO_THROW(owner.history.Undo());
    EXPECT_NO_THROW(owner.history.Redo());
    // Only y is left: neither undo nor redo may bring x back.
    EXPECT_EQ(collection.GetAttributeCount(), 1);
    vl_CFormula formula;
    // A default reference is bound to no attribute, and the constructor already refuses it, before
    // any Do.
    QEL_EXPECT_THROW_MSG(vl_CAttrFormulaChangeCmd(&owner, collection, vl_CAttributeReference(), formula, 7164),
                         std::invalid_argument, "vl_CAttrFormulaChangeCmd: the attribute \"\" is not bound");
}

} // namespace
