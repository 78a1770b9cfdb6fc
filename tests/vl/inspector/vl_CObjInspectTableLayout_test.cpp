// The property table of an inspected object over the operands of a slider-like object: the
// rows following the operands, which cells can be edited, renaming with the name checks,
// typed values, the true/false menu of a boolean property, and undo.
#include "vl_CObjInspectTableLayout.h"

#include "vl_InspectorTableTestSupport.h"

#include "qel_CMenu.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableSelection.h"
#include "vl_CDataElement.h"
#include "vl_CGlobalValueScope.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"
#include "vl_COperandThing.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kDocumentOwner = 9017;

// Answers the item of the given text in the menu it is shown, and notes the items.
class CChoosingPopups : public qel_MPopupMenuService {
public:
    bool TrackMenu(const qel_CMenu& menu, qel_CHostWindow*, const qel_CPoint&, int32_t, int16_t& chosenMenuId,
                   int32_t& chosenItem) override
    {
        shown.clear();
        chosenItem = -1;
        for (int32_t i = 0; i < menu.CountItems(); ++i) {
            qel_CString text;
            menu.GetItemText(i, text);
            shown.push_back(text.c_str());
            if (shown.back() == choose)
                chosenItem = i;
        }
        chosenMenuId = menu.GetMenuID();
        return chosenItem >= 0;
    }

    std::string choose;
    std::vector<std::string> shown;

private:
    qel_StInstalled<qel_MPopupMenuService> mInstalled{this};
};

class VlObjInspectTableLayout : public CInspectorTableFixture {
protected:
    void SetUp() override
    {
        CInspectorTableFixture::SetUp();
        texts.reset();
        texts.emplace(std::initializer_list<int16_t>{128, 644, 1088}, std::initializer_list<int32_t>{21510, 21526});
        scope = vl_CGlobalValueScope::CreateScope(kDocumentOwner);
        speed.SetEditable(true);
        running.SetBooleanRequired(true);
        running.SetEditable(true);
        fixed.SetEditable(false);
        for (vl_COperand* operand : {&speed, &running, &fixed, &hidden})
            list.Add(*operand);
        scope->AddValue(speed);
        scope->AddValue(other);
        thing = std::make_unique<vl_COperandThing>(&list, nullptr, nullptr);
        table = std::make_unique<qel_CTable>(std::make_unique<qel_CTableHeteroGeometry>(60, 20),
                                             std::make_unique<qel_CTableRangeSelection>(), nullptr);
        layout = std::make_unique<vl_CObjInspectTableLayout>(table.get(), kDocumentOwner);
        layout->SetCommandOwner(&owner);
        layout->SetInspectedThing(thing.get());
        table->AppendColumns(layout->GetColumnCount());
        table->AppendRows(layout->GetRowCount());
        view = new vl_CInspectorTableView(page, qel_CRect(0, 0, 300, 200), qel_FourChar("tabl"));
        view->SetTable(table.get());
        view->SetLayout(layout.get(), false);
    }
    void TearDown() override
    {
        window.reset();
        layout.reset();
        table.reset();
        thing.reset();
        vl_CGlobalValueScope::DestroyScope(kDocumentOwner);
        CInspectorTableFixture::TearDown();
    }
    std::string Cell(int32_t column, int32_t row) const
    {
        return layout->GetCellText(qel_STableCell(column, row)).c_str();
    }
    int32_t RowOf(const std::string& name) const
    {
        for (int32_t row = 0; row < layout->GetRowCount(); ++row)
            if (Cell(0, row) == name)
                return row;
        ADD_FAILURE() << "no row " << name;
        return 0;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int32_t row = 0; row < layout->GetRowCount(); ++row)
            names.push_back(Cell(0, row));
        return names;
    }

    vl_COperand speed{"", "Speed", 3.0, 0, true};
    vl_COperand running{"", "Running", 0.0, 0, true};
    vl_COperand fixed{"", "Count", 12.0, 0, true};
    vl_COperand hidden{"", "Internal", 1.0, 0, false};
    vl_COperand other{"", "Gravity", 9.8, 0, true};
    vl_COperandList list{false};
    vl_CGlobalValueScope* scope = nullptr;
    std::unique_ptr<vl_COperandThing> thing;
    std::unique_ptr<qel_CTable> table;
    std::unique_ptr<vl_CObjInspectTableLayout> layout;
    vl_CInspectorTableView* view = nullptr;
};

} // namespace

// One row per operand shown as an attribute, in the thing's order, rebuilt when an operand
// is renamed or the list changes; without properties that take formulas, two columns.
TEST_F(VlObjInspectTableLayout, RowsFollowTheShownOperands)
{
    const std::vector<std::string> names = Names();
    EXPECT_EQ(names.size(), 3u);
    for (const char* name : {"Speed", "Running", "Count"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    EXPECT_EQ(std::find(names.begin(), names.end(), "Internal"), names.end());
    EXPECT_EQ(layout->GetColumnCount(), 2);
    EXPECT_EQ(layout->GetFormulaColumn(), -1);
    EXPECT_EQ(layout->GetMaxNameLength(), 63);

    speed.SetName("Velocity");
    EXPECT_NE(std::find(Names().begin(), Names().end(), "Velocity"), Names().end());
    vl_COperand extra{"", "Extra", 1.0, 0, true};
    list.Add(extra);
    EXPECT_EQ(layout->GetRowCount(), 4);
    list.Remove(extra).release();
    EXPECT_EQ(layout->GetRowCount(), 3);
}

// Names can be edited where the operand is editable, values where they can be typed; the
// value cell shows the value.
TEST_F(VlObjInspectTableLayout, EditableCellsFollowTheOperands)
{
    for (int32_t row = 0; row < layout->GetRowCount(); ++row) {
        const std::string name = Cell(0, row);
        SCOPED_TRACE(name);
        const bool editable = name != "Count";
        EXPECT_EQ(layout->CanEditCell(qel_STableCell(0, row)), editable);
        EXPECT_EQ(layout->IsBooleanRow(row), name == "Running");
        if (name == "Speed") {
            EXPECT_EQ(Cell(1, row), "3");
        }
        if (name == "Count") {
            EXPECT_EQ(Cell(1, row), "12");
        }
    }
    EXPECT_FALSE(layout->CanEditCell(qel_STableCell(0, 3)));
}

// A typed name: illegal characters are removed after a note, a name another global value
// bears is refused with a note and the old name stays, an empty one is refused silently;
// an accepted rename is undone by Undo.
TEST_F(VlObjInspectTableLayout, RenamesCheckTheNameAndUndo)
{
    struct SRow {
        const char* typed;
        const char* name;
        std::vector<std::string> alerts;
    };
    const SRow rows[] = {
        {"Top speed!", "Top_speed",
         {"note: Attribute names begin with a letter or underscore (_) and contain only letters, digits, or "
          "underscores (_).\nInvalid characters have been removed."}},
        {"Gravity", "Top_speed", {"note: Slider and meter names must be unique.\nTry a different name."}},
        {"gravity", "Top_speed", {"note: Slider and meter names must be unique.\nTry a different name."}},
        {"", "Top_speed", {}},
        {"!?", "Top_speed", {}},
        {"Pace", "Pace", {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.typed);
        CAlertRecorder alerts;
        layout->SetCellText(qel_STableCell(0, RowOf(speed.GetName().c_str())), row.typed);
        EXPECT_EQ(std::string(speed.GetName().c_str()), row.name);
        EXPECT_EQ(alerts.alerts, row.alerts);
    }
    EXPECT_EQ(UndoText(), "&Undo Rename Attribute");
    owner.history.Undo();
    EXPECT_EQ(std::string(speed.GetName().c_str()), "Top_speed");
}

// A typed value goes to the operand through an undoable command; the value cell of a
// boolean property opens the true/false menu instead of an editor, and the choice is stored.
TEST_F(VlObjInspectTableLayout, ValuesAreTypedOrChosenAndUndone)
{
    layout->SetCellText(qel_STableCell(1, RowOf("Speed")), "7.5");
    EXPECT_EQ(speed.GetNumericValue(), 7.5);
    EXPECT_EQ(UndoText(), "&Undo Value Change");
    owner.history.Undo();
    EXPECT_EQ(speed.GetNumericValue(), 3.0);

    CChoosingPopups popups;
    popups.choose = "true";
    const qel_STableCell cell(1, RowOf("Running"));
    layout->HandleValueClick(*view, Press(*view, Middle(*view, cell)), Middle(*view, cell), cell);
    EXPECT_EQ(popups.shown, (std::vector<std::string>{"true", "false"}));
    EXPECT_EQ(view->GetEditor(), nullptr) << "no editor for a boolean";
    EXPECT_TRUE(running.GetValue().IsBoolean());
    EXPECT_TRUE(running.GetValue().GetBoolean());

    // An ordinary value cell starts the editor.
    const qel_STableCell typed(1, RowOf("Speed"));
    layout->HandleValueClick(*view, Press(*view, Middle(*view, typed)), Middle(*view, typed), typed);
    EXPECT_NE(view->GetEditor(), nullptr);
}
