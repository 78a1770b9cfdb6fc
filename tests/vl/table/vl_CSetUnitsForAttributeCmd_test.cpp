// Units typed into a case table: reading the unit text (known units, new user units, text
// that cannot be a unit), the set-units command with its value conversions and undo, and the
// units-row command.
#include "vl_CSetUnitsForAttributeCmd.h"

#include "ViewTestSupport.h"
#include "qel_CPropertyList.h"
#include "vl_CCaseTableModel.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CUnitRegistry.h"
#include "vl_CaseTableTestSupport.h"
#include "vl_UAttributeProperties.h"
#include "vl_UnitTestSupport.h"

#include <string>
#include <vector>

namespace {

// Answers every question with the chosen button and records the alerts.
class CAnsweringAlerts : public qel_MAlertPresenter {
public:
    // Stores the alert as one string whose prefix gives its kind, so a single comparison checks
    // kind, wording and order. A kStop alert about 3zz, for example, is kept with "stop: " in
    // front of its text.
    void ShowAlert(qel_EAlertKind kind, const qel_CString& text) override
    {
        const char* prefix = kind == qel_EAlertKind::kStop      ? "stop: "
                             : kind == qel_EAlertKind::kCaution ? "ask: "
                                                                : "note: ";
        alerts.push_back(prefix + text);
    }
    // Goes through ShowAlert so that questions are recorded too. The chosen answer counts for
    // caution alerts alone; other kinds return true whatever yes holds.
    bool ShowStandardAlert(const qel_SAlertRequest& request) override
    {
        ShowAlert(request.kind, request.text);
        return request.kind == qel_EAlertKind::kCaution ? yes : true;
    }

    bool yes = true;
    std::vector<std::string> alerts;

private:
    // Declared last so that yes and alerts are built before this object is installed as the
    // presenter, and destroyed after this member.
    qel_StInstalled<qel_MAlertPresenter> mInstalled{this};
};

class VlSetUnitsForAttributeCmd : public CCaseTableFixture {
protected:
    // Formats each case's value in case order, as stored, with no conversion to another unit. A
    // value without a unit gives the bare text, "10" and not "10 " with a trailing space.
    std::vector<std::string> Texts(const vl_CAttributeReference& ref) const
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < collection.GetCaseCount(); ++i) {
            vl_CDataElement value;
            collection.GetValue(i, ref, value, kUnitModeAsStored);
            qel_CString text, unit;
            value.FormatValueAndUnitDefault(text, unit);
            out.push_back(unit.empty() ? std::string(text) : text + " " + unit);
        }
        return out;
    }
    uint16_t Unit(const char* identifier) const { return units.LookUpUnitID(identifier); }

    // vl_ParseUnitText is given no registry, yet the units it creates are looked up here:
    // user:furlongz must be found after the third row.
    vl_CUnitRegistry units = vl_ProgramRegistryWithStandardUnits();
    CAnsweringAlerts answers;
};

TEST_F(VlSetUnitsForAttributeCmd, ReadsUnitText)
{
    // Rows: the text, whether it reads, the unit's identifier ("" for none), the alerts.
    struct SRow {
        const char* text;
        bool yes;
        bool reads;
        const char* identifier;
        std::vector<std::string> alerts;
    };
    // Surrounding spaces are dropped and empty text reads as no unit. An unknown but well-formed
    // name leads to a question whose answer decides the result, while text that cannot be a unit
    // is refused without asking, even with yes set.
    const std::vector<SRow> rows = {
        {"", true, true, "", {}},
        {"  cm ", true, true, "si:length:cm", {}},
        {"furlongz", true, true, "user:furlongz",
         {"ask: \"furlongz\" is not a recognized unit. Do you want to create a new unit named \"furlongz\"?"}},
        {"gloobz", false, false, "",
         {"ask: \"gloobz\" is not a recognized unit. Do you want to create a new unit named \"gloobz\"?"}},
        {"3zz", true, false, "", {"stop: \"3zz\" is not a valid unit."}},
        {"a b!", true, false, "", {"stop: \"a b!\" is not a valid unit."}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.text);
        answers.alerts.clear();
        answers.yes = row.yes;
        vl_CDataElement value;
        EXPECT_EQ(vl_ParseUnitText(row.text, value), row.reads);
        EXPECT_EQ(answers.alerts, row.alerts);
        if (row.reads) {
            EXPECT_EQ(value.GetUnit(), *row.identifier != 0 ? Unit(row.identifier) : 0);
            // Guards the check above, which would also pass with 0 on both sides if the expected
            // identifier were not registered. A named unit must therefore be nonzero, and an empty
            // identifier must give 0.
            EXPECT_NE(*row.identifier == 0, value.GetUnit() != 0);
        }
    }
    EXPECT_EQ(units.LookUpUnitID("user:gloobz"), 0) << "No creates nothing";
}

TEST_F(VlSetUnitsForAttributeCmd, PlainNumbersTakeTheUnitAndUndoRestoresThem)
{
    Fill({"x"}, 2);
    vl_CAttributeReference x = Attribute("x");
    vl_CDataElement text;
    text.SetString("7");
    // Fill gave cases 0 and 1 the numbers 10 and 11; the appended case 2 holds the string "7", so
    // the command meets a text among numbers.
    collection.AppendCases(1, 0);
    collection.SetValue(2, x, text);
    const uint16_t cm = Unit("si:length:cm");
    (new vl_CSetUnitsForAttributeCmd(&owner, collection, x, cm))->Do(true);
    EXPECT_EQ(collection.GetUnit(x), cm);
    EXPECT_EQ(Texts(x), (std::vector<std::string>{"10 cm", "11 cm", "7 cm"})) << "a text is read as typed";
    EXPECT_EQ(UndoText(), "&Undo Units Change");
    owner.history.Undo();
    EXPECT_EQ(collection.GetUnit(x), 0);
    // Undo has to take the unit property away again, not just bring the unit back to 0.
    EXPECT_FALSE(vl_UAttributeProperties::HasUnit(collection.GetAttributeProperties(x)));
    EXPECT_EQ(Texts(x), (std::vector<std::string>{"10", "11", "7"}));
    owner.history.Redo();
    EXPECT_EQ(Texts(x), (std::vector<std::string>{"10 cm", "11 cm", "7 cm"}));

    // No unit: numbers lose theirs.
    (new vl_CSetUnitsForAttributeCmd(&owner, collection, x, 0))->Do(true);
    EXPECT_EQ(collection.GetUnit(x), 0);
    EXPECT_EQ(Texts(x), (std::vector<std::string>{"10", "11", "7"}));
}

TEST_F(VlSetUnitsForAttributeCmd, AFormulaAttributeKeepsItsValues)
{
    Fill({"x", "y"}, 2);
    auto formula = std::make_unique<vl_CFormula>();
    ASSERT_EQ(formula->TypeTextClassic("x*2"), 0);
    collection.SetAttributeFormula(Attribute("y"), std::move(formula));
    const uint16_t m = Unit("si:length:m");
    (new vl_CSetUnitsForAttributeCmd(&owner, collection, Attribute("y"), m))->Do(true);
    EXPECT_EQ(collection.GetUnit(Attribute("y")), m);
    // Case 1 has x = 11, so the formula x*2 gives 22. Giving y the unit m changes neither that
    // number nor the stored values of x.
    EXPECT_EQ(collection.GetNumber(1, Attribute("y")), 22);
    EXPECT_EQ(Texts(Attribute("x")), (std::vector<std::string>{"10", "11"})) << "other attributes untouched";
}

TEST_F(VlSetUnitsForAttributeCmd, ShowUnitsIsTheUsersChoice)
{
    vl_CCaseTableModel model;
    EXPECT_TRUE(model.IsUnitsRowAutomatic());
    (new vl_CCTShowUnitsCommand(&owner, model, true))->Do(true);
    (new vl_CCTShowUnitsCommand(&owner, model, false))->Do(true);
    EXPECT_EQ(UndoText(), "&Undo Hide Units");
    EXPECT_FALSE(model.IsUnitsRowShown());
    owner.history.Undo();
    EXPECT_TRUE(model.IsUnitsRowShown());
    // With the hide step undone, the show step is the next to undo, and its text is offered.
    EXPECT_EQ(UndoText(), "&Undo Show Units");
    owner.history.Undo();
    EXPECT_FALSE(model.IsUnitsRowShown()) << "back to the first state";
    // Undo brings back the hidden row but not the automatic state the model started in, so the
    // call below has no effect.
    EXPECT_FALSE(model.IsUnitsRowAutomatic());
    model.ShowUnitsRowIfAutomatic();
    EXPECT_FALSE(model.IsUnitsRowShown()) << "an explicit choice is never overridden";
}

} // namespace
