// The case table's layouts: what the header, body, row header and corner cells show, which
// cells can be typed into, the fills of missing values and formula columns, clicks, and the
// edit road from typed text to commands.
#include "vl_CCaseTableLayout.h"

#include "qel_CDeviceBitmapCanvas.h"
#include "qel_BoxTextPort.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CGraphicsContext.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableSelection.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_UDeferredCalls.h"
#include "qel_UDeferredCommands.h"
#include "qel_UServices.h"
#include "vl_CAttribute.h"
#include "vl_CCaseTableColHeaderLayout.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CCollection.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CaseTableTestSupport.h"
#include "vl_UnitTestSupport.h"

#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Binds a case table model to a collection of two attributes and four cases, then asks its layouts
// for texts, colours, clicks and drawing. The expected values rest on the fill: case i holds 10 +
// i in a and 20 + i in b. Cells are given as column, then row, both from 0; header row 0 holds
// names, row 1 units and row 2 formulas. Unless the collection is locked, an extra column and row
// stand ready for a new attribute and a new case. Text committed to a layout runs a command on
// owner, whose history can undo it.
class VlCaseTableLayout : public CCaseTableFixture {
protected:
    // The base class sets up first, since filling and binding work on its collection. The
    // collection is full before the model is bound, so a test starts with three header columns and
    // five body rows.
    void SetUp() override
    {
        CCaseTableFixture::SetUp();
        Fill({"a", "b"}, 4);
        model.SetCaseDataNode(&collection);
    }
    // A result of 0 means that the text was accepted. The formula then moves into the collection,
    // which owns it from there on.
    void GiveFormula(const char* name, const char* typed)
    {
        auto formula = std::make_unique<vl_CFormula>();
        EXPECT_EQ(formula->TypeTextClassic(typed), 0);
        collection.SetAttributeFormula(Attribute(name), std::move(formula));
    }
    // The caller's column count is not checked against the table, so a larger count also reads
    // what the layout says of cells outside it.
    std::vector<std::string> Row(const qel_CTableLayoutHelper& layout, int32_t row, int32_t columns) const
    {
        std::vector<std::string> out;
        for (int32_t c = 0; c < columns; ++c)
            out.push_back(layout.GetCellText(qel_STableCell(c, row)));
        return out;
    }

    // Declared before the two references, because members are initialised in the order of
    // declaration and both are bound from the model.
    vl_CCaseTableModel model;
    vl_CCaseTableColHeaderLayout& header = model.GetColumnHeaderLayout();
    vl_CCaseTableLayout& body = model.GetBodyLayout();
};

TEST_F(VlCaseTableLayout, HeaderShowsNamesUnitsAndFormulas)
{
    // Columns 0 and 1 are the attributes, column 2 is the new-attribute column, and column 3 lies
    // outside the table and reads as empty.
    EXPECT_EQ(Row(header, 0, 4), (std::vector<std::string>{"a", "b", "<new>", ""}));
    EXPECT_EQ(Row(header, 1, 3), (std::vector<std::string>{"", "", ""})) << "units row hidden";
    collection.SetUnit(Attribute("a"), vl_ProgramRegistryWithStandardUnits().LookUpUnitID("si:mass:kg"));
    GiveFormula("b", "a*2");
    model.SetUnitsRowShown(true);
    model.SetFormulaRowShown(true);
    EXPECT_EQ(Row(header, 1, 3), (std::vector<std::string>{"kilograms", "", ""}));
    EXPECT_EQ(header.GetCellText(qel_STableCell(0, 2)), "");
    EXPECT_EQ(header.GetCellText(qel_STableCell(1, 2)), "a*2") << "as typed, not in the stored form";
    EXPECT_FALSE(header.GetFormulaText(1).empty());
    EXPECT_EQ(Row(model.GetCornerLayout(), 0, 1), (std::vector<std::string>{""}));
    EXPECT_EQ(model.GetCornerLayout().GetCellText(qel_STableCell(0, 1)), "units");
    EXPECT_EQ(model.GetCornerLayout().GetCellText(qel_STableCell(0, 2)), "=");
}

TEST_F(VlCaseTableLayout, WhichHeaderCellsCanBeEdited)
{
    model.SetUnitsRowShown(true);
    model.SetFormulaRowShown(true);
    // Rows: cell, editable unlocked, editable locked.
    struct SRow {
        const char* name;
        qel_STableCell cell;
        bool unlocked;
        bool locked;
    };
    // The new-attribute column takes only a name: there is no attribute yet whose unit could be
    // set.
    const std::vector<SRow> rows = {
        {"name", {0, 0}, true, false},
        {"unit", {1, 1}, true, false},
        {"formula (never in place)", {0, 2}, false, false},
        {"new attribute", {2, 0}, true, false},
        {"new attribute's units cell", {2, 1}, false, false},
        {"outside", {5, 0}, false, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The previous pass left the collection locked, so the lock is cleared first. Locking also
        // takes the new-attribute column away, which puts {2, 0} outside the table for the second
        // check.
        collection.SetLockFlags(0);
        EXPECT_EQ(header.IsCellEditable(row.cell), row.unlocked);
        collection.SetLockFlags(vl_CCollection::kLockValuesFlag);
        EXPECT_EQ(header.IsCellEditable(row.cell), row.locked);
    }
}

TEST_F(VlCaseTableLayout, BodyShowsValuesAndNumbersCases)
{
    EXPECT_EQ(Row(body, 2, 2), (std::vector<std::string>{"12", "22"}));
    EXPECT_EQ(Row(body, 4, 2), (std::vector<std::string>{"", ""})) << "the new-case row";
    EXPECT_EQ(Row(model.GetRowHeaderLayout(), 0, 1), (std::vector<std::string>{"1"}));
    // Case numbers count from 1 and rows from 0, so row 3 shows 4.
    EXPECT_EQ(model.GetRowHeaderLayout().GetCellText(qel_STableCell(0, 3)), "4");
    EXPECT_EQ(model.GetRowHeaderLayout().GetCellText(qel_STableCell(0, 4)), "");
    EXPECT_TRUE(model.GetRowHeaderLayout().GetCellTextStyle(qel_STableCell(0, 1)).IsBold()) << "numbers in bold";
    EXPECT_FALSE(body.GetCellTextStyle(qel_STableCell(0, 1)).IsBold());
}

TEST_F(VlCaseTableLayout, EditableBodyCells)
{
    // The cells of b's cases are now computed and refuse typing, while column 0 still takes it
    // down to the new-case row 4. The body has no new-attribute column, so column 2 is already
    // outside.
    GiveFormula("b", "a+1");
    // Rows: cell, editable.
    const std::vector<std::pair<qel_STableCell, bool>> rows = {
        {{0, 0}, true}, {{0, 3}, true}, {{0, 4}, true} /* new-case row */, {{1, 0}, false} /* formula */,
        {{2, 0}, false} /* outside */,
    };
    for (const auto& [cell, editable] : rows) {
        SCOPED_TRACE(cell.GetDefaultText());
        EXPECT_EQ(body.IsCellEditable(cell), editable);
    }
    EXPECT_TRUE(body.IsFormulaCell(qel_STableCell(1, 2)));
    EXPECT_FALSE(body.IsFormulaCell(qel_STableCell(1, 4))) << "not on the new-case row";
    collection.SetLockFlags(vl_CCollection::kLockValuesFlag);
    EXPECT_FALSE(body.IsCellEditable(qel_STableCell(0, 0)));
}

TEST_F(VlCaseTableLayout, MissingValuesAndFormulaColumnsAreFilled)
{
    // The appended case becomes row 4 with no value in a, and the new-case row moves down to row
    // 5.
    collection.AppendCases(1, 0);
    GiveFormula("b", "a+1");
    qel_CColor background, text;
    // The result says whether the cell has colours of its own. ASSERT stops the test if it has
    // none, because background would then be compared without having been set.
    ASSERT_TRUE(body.GetCellColors(qel_STableCell(0, 4), background, text));
    EXPECT_EQ(background, vl_CCaseTableLayout::kMissingValueColor);
    ASSERT_TRUE(body.GetCellColors(qel_STableCell(1, 0), background, text));
    EXPECT_EQ(background, vl_CCaseTableLayout::kFormulaColumnColor);
    EXPECT_FALSE(body.GetCellColors(qel_STableCell(0, 0), background, text));
    EXPECT_FALSE(body.GetCellColors(qel_STableCell(0, 5), background, text)) << "the new-case row stays plain";
}

TEST_F(VlCaseTableLayout, ClickingAFormulaColumnSelectsIt)
{
    GiveFormula("b", "a+1");
    // The single click selects column 1 and still returns false; true comes with the double click
    // that posts a command.
    EXPECT_FALSE(body.CellClicked(qel_STableCell(1, 2), false, 1));
    EXPECT_TRUE(model.GetSharedLayout().IsAttributeSelected(1));
    // A click in a plain column has to end the attribute selection. CellClicked changes the shared
    // layout's mode but selects no cell itself, so the body's selection stays empty.
    EXPECT_FALSE(body.CellClicked(qel_STableCell(0, 2), false, 1));
    EXPECT_EQ(model.GetSharedLayout().GetSelectionMode(), vl_CCaseTableSharedLayout::kSelectCells);
    EXPECT_TRUE(model.GetBodyTable().GetSelection()->IsEmpty());
}

// Records the commands posted for later, and runs them when the deferred calls run.
class CPostedCommands : public qel_MPostedCommandTarget {
public:
    bool ObeyPostedCommand(int32_t command) override
    {
        commands.push_back(command);
        return true;
    }
    // Posted commands arrive only when the deferred callbacks run, so the list is read after them.
    // It is not cleared, and a second call would return the earlier commands too.
    std::vector<int32_t> Run()
    {
        RunDeferredCallbacks();
        return commands;
    }
    std::vector<int32_t> commands;

private:
    // Declared after commands and so destroyed before it: the object stops being the target while
    // its list still exists.
    qel_StInstalled<qel_MPostedCommandTarget> mInstalled{this};
};

TEST_F(VlCaseTableLayout, DoubleClicksOnFormulasPostEditFormula)
{
    GiveFormula("b", "a+1");
    model.SetFormulaRowShown(true);
    CPostedCommands posted;
    // The header: a double click in the formula row of a selected column, unless locked.
    EXPECT_FALSE(header.AttributeCellClicked(qel_STableCell(1, 2), false, 1));
    // The single click before has selected column 1, which the double click needs.
    EXPECT_TRUE(header.AttributeCellClicked(qel_STableCell(1, 2), false, 2));
    EXPECT_EQ(model.GetSharedLayout().GetCurrentCell(), qel_STableCell(1, 2)) << "the cell the handler edits";
    EXPECT_FALSE(header.AttributeCellClicked(qel_STableCell(1, 0), false, 2)) << "not on the name";
    EXPECT_FALSE(header.AttributeCellClicked(qel_STableCell(2, 2), false, 2)) << "not on the new column";
    collection.SetLockFlags(vl_CCollection::kLockValuesFlag);
    EXPECT_FALSE(header.AttributeCellClicked(qel_STableCell(1, 2), false, 2)) << "the header checks the lock";
    // The body: a double click on a formula cell, locked or not.
    EXPECT_TRUE(body.CellClicked(qel_STableCell(1, 1), false, 2));
    EXPECT_FALSE(body.CellClicked(qel_STableCell(1, 1), false, 0)) << "a selection without a click";
    // Of the seven calls two returned true, the header's first double click and the body's, and
    // each posted one command. The collection was still locked for the body's.
    EXPECT_EQ(posted.Run(), (std::vector<int32_t>{7164, 7164}));
}

TEST_F(VlCaseTableLayout, HeaderAndRowHeaderFills)
{
    model.SetUnitsRowShown(true);
    model.SetFormulaRowShown(true);
    GiveFormula("b", "a+1");
    qel_COffscreenBitmap bitmap(qel_CRect(0, 0, 300, 120), 32);
    qel_CDeviceBitmapCanvas port(bitmap);
    qel_CGraphicsContext context(port);
    const qel_CColor shade = vl_CCaseTableColHeaderLayout::kHeaderShade;
    const qel_CColor dark = vl_CCaseTableColHeaderLayout::kDarkHeaderShade;
    const qel_CColor plain = vl_CCaseTableColHeaderLayout::kPlainCellPaint;

    // The header: columns a, b (60 wide) and the new-attribute column; rows of 20.
    header.EraseRange(context, model.GetColumnHeaderTable().GetWholeRange());
    // Column a covers x 0 to 59, b 60 to 119, and the new-attribute column starts at 120. Names
    // cover y 0 to 19, units 20 to 39 and formulas 40 to 59.
    EXPECT_EQ(port.GetPixel(10, 10), shade) << "a's name";
    EXPECT_EQ(port.GetPixel(130, 10), plain) << "the new-attribute column's name";
    EXPECT_EQ(port.GetPixel(10, 30), plain) << "the units row";
    EXPECT_EQ(port.GetPixel(70, 50), plain) << "the formula row";
    // DrawCell fills a's formula cell over the erased ground but leaves x 59 and y 59, the cell's
    // last pixel column and row, as they were.
    header.DrawCell(context, qel_STableCell(0, 2));
    EXPECT_EQ(port.GetPixel(10, 50), dark) << "a has no formula";
    EXPECT_EQ(port.GetPixel(59, 50), plain) << "the right edge is left for the grid";
    EXPECT_EQ(port.GetPixel(10, 59), plain) << "and the bottom edge";
    header.DrawCell(context, qel_STableCell(1, 2));
    EXPECT_NE(port.GetPixel(70, 50), dark) << "b's formula is not a dark cell";

    // The row header: four cases of 20, then the new-case row.
    qel_COffscreenBitmap rowsBitmap(qel_CRect(0, 0, 100, 120), 32);
    qel_CDeviceBitmapCanvas rowsPort(rowsBitmap);
    qel_CGraphicsContext rowsContext(rowsPort);
    vl_CCaseTableRowHeaderLayout& rows = model.GetRowHeaderLayout();
    rows.EraseRange(rowsContext, model.GetRowHeaderTable().GetWholeRange());
    // Case 4 is row 3 and covers y 60 to 79; the new-case row covers 80 to 99.
    EXPECT_EQ(rowsPort.GetPixel(10, 70), shade) << "case 4";
    EXPECT_EQ(rowsPort.GetPixel(10, 90), plain) << "the new-case row";
    rows.DrawCell(rowsContext, qel_STableCell(0, 4));
    // The line's place counts back from the right edge, so the width is asked from the geometry.
    // The line runs at right - 2, and right - 3 stays plain.
    const int32_t right = static_cast<int32_t>(model.GetRowHeaderGeometry().GetColumnWidth(0));
    EXPECT_EQ(rowsPort.GetPixel(right - 2, 85), qel_CColor()) << "the line inside its right edge";
    EXPECT_EQ(rowsPort.GetPixel(right - 2, 99), plain) << "ending a pixel above its bottom";
    EXPECT_EQ(rowsPort.GetPixel(right - 3, 85), plain);
}

// The box-text surfaces, installed while the object lives.
class CBoxTextPorts : public qel_CBoxTextPortFactory {
private:
    // A member is destroyed before its base class, so the factory is no longer installed when the
    // base goes.
    qel_StInstalled<qel_MPortFactory> mInstalled{this};
};

// The colours found inside a cell's rectangle.
std::set<std::tuple<int, int, int>> ColoursIn(const qel_CDeviceBitmapCanvas& canvas, const qel_CRect& rect)
{
    // Each colour is kept once, so a size of 1 means an even fill with nothing drawn on it. The
    // right and bottom edges are excluded, as a cell from 0 to 60 has pixels 0 to 59.
    std::set<std::tuple<int, int, int>> colours;
    for (double y = rect.top; y < rect.bottom; ++y) {
        for (double x = rect.left; x < rect.right; ++x) {
            const qel_CColor c = canvas.GetPixel(x, y);
            colours.insert({c.GetRed8(), c.GetGreen8(), c.GetBlue8()});
        }
    }
    return colours;
}

TEST_F(VlCaseTableLayout, BodyCellsDrawTheirValues)
{
    CBoxTextPorts ports;
    GiveFormula("b", "a+1");
    // NaN counts as a missing number, so case 1 of a loses its 11.
    collection.SetNumber(1, Attribute("a"), std::numeric_limits<double>::quiet_NaN());
    qel_COffscreenBitmap bitmap(qel_CRect(0, 0, 200, 120), 32);
    qel_CDeviceBitmapCanvas canvas(bitmap);
    qel_CGraphicsContext context(canvas);
    // The cells share one canvas, but only the rectangle of the cell just drawn is looked at, so
    // earlier cells do not count.
    const auto drawn = [&](const qel_STableCell& cell) {
        body.DrawCell(context, cell);
        return ColoursIn(canvas, model.GetBodyGeometry().GetCellRect(cell));
    };
    using SColours = std::set<std::tuple<int, int, int>>;
    // The exact set also rules out in-between shades: text pixels are fully black and the rest
    // stays white.
    EXPECT_EQ(drawn(qel_STableCell(0, 0)), (SColours{{0, 0, 0}, {255, 255, 255}})) << "a number in black";
    EXPECT_TRUE(drawn(qel_STableCell(0, 1)).count({255, 0, 0})) << "a missing number in red";
    EXPECT_GT(drawn(qel_STableCell(1, 2)).size(), 1u) << "a formula's value is drawn";
    EXPECT_EQ(drawn(qel_STableCell(0, 4)), (SColours{{255, 255, 255}})) << "the new-case row stays empty";
}

TEST_F(VlCaseTableLayout, UnitsDrawInTheUnitsColourCutToTheCell)
{
    CBoxTextPorts ports;
    model.SetUnitsRowShown(true);
    collection.SetUnit(Attribute("a"), vl_ProgramRegistryWithStandardUnits().LookUpUnitID("si:length:cm"));
    model.GetColumnHeaderGeometry().SetColumnWidth(0, 40); // narrower than "centimeters"
    qel_COffscreenBitmap bitmap(qel_CRect(0, 0, 200, 60), 32);
    qel_CDeviceBitmapCanvas canvas(bitmap);
    qel_CGraphicsContext context(canvas);
    header.DrawCell(context, qel_STableCell(0, 1));
    const qel_CRect rect = model.GetColumnHeaderGeometry().GetCellRect(qel_STableCell(0, 1));
    const std::set<std::tuple<int, int, int>> colours = ColoursIn(canvas, rect);
    EXPECT_TRUE(colours.count({0, 128, 0})) << "the units colour";
    EXPECT_FALSE(colours.count({0, 0, 0}));
    // The first and last pixel columns must stay plain from top to bottom, which shows that the
    // long text is cut inside the cell.
    for (double y = rect.top; y < rect.bottom; ++y) {
        EXPECT_EQ(canvas.GetPixel(rect.left, y), vl_CCaseTableColHeaderLayout::kPlainCellPaint) << y;
        EXPECT_EQ(canvas.GetPixel(rect.right - 1, y), vl_CCaseTableColHeaderLayout::kPlainCellPaint) << y;
    }
    header.DrawCell(context, qel_STableCell(1, 1));
    EXPECT_EQ(ColoursIn(canvas, model.GetColumnHeaderGeometry().GetCellRect(qel_STableCell(1, 1))).size(), 1u)
        << "no unit, nothing drawn";
}

TEST_F(VlCaseTableLayout, TypedTextBecomesCommands)
{
    EXPECT_TRUE(body.CommitText(&owner, qel_STableCell(0, 1), "7.5"));
    EXPECT_EQ(collection.GetNumber(1, Attribute("a")), 7.5);
    EXPECT_EQ(UndoText(), "&Undo Value Change");

    // On the new-case row of a table with 4 cases: a fifth case, and a new empty row.
    EXPECT_TRUE(body.CommitText(&owner, qel_STableCell(1, 4), "3"));
    // The typed 3 goes to case 4, the index row 4 had as the new-case row. Five cases and a fresh
    // new-case row make 6 rows.
    EXPECT_EQ(collection.GetCaseCount(), 5);
    EXPECT_EQ(collection.GetNumber(4, Attribute("b")), 3);
    EXPECT_EQ(model.GetBodyTable().GetRowCount(), 6);
    EXPECT_EQ(body.GetCellText(qel_STableCell(1, 5)), "");
    EXPECT_EQ(UndoText(), "&Undo New Case");
    // One undo takes back the case together with its value, which leaves 4 + 1 rows.
    owner.history.Undo();
    EXPECT_EQ(model.GetBodyTable().GetRowCount(), 5);

    // A cell that names nothing makes no command.
    EXPECT_FALSE(body.CommitText(&owner, qel_STableCell(3, 1), "1"));
    const uint16_t kg = vl_ProgramRegistryWithStandardUnits().LookUpUnitID("si:mass:kg");
    collection.SetUnit(Attribute("a"), kg);
    // Seconds do not convert to kilograms. The text is refused with an exception that carries the
    // message, while a cell outside the table just returns false.
    QEL_EXPECT_THROW_MSG(body.CommitText(&owner, qel_STableCell(0, 0), "4 s"), qel_XErrorReport,
                         "The value \"4 s\" does not fit the attribute \"a\" and was not stored.");
}

TEST_F(VlCaseTableLayout, HeaderTextBecomesRenameNewAttributeAndUnitCommands)
{
    model.SetUnitsRowShown(true);
    // Rows: the cell, the text, whether a command ran, its undo text, the header's names
    // and the unit shown in column 0 afterwards.
    struct SRow {
        const char* name;
        qel_STableCell cell;
        const char* text;
        bool ran;
        const char* undo;
        std::vector<std::string> names;
        const char* unit;
    };
    // Text that changes nothing, such as the same name or an empty one, runs no command. A taken
    // name does run the rename, yet the header still shows a and b afterwards. The typed cm is
    // looked up as a unit and shown by its name.
    const std::vector<SRow> rows = {
        {"rename", {0, 0}, "height", true, "&Undo Rename Attribute", {"height", "b", "<new>"}, ""},
        {"the same name", {0, 0}, "a", false, "", {"a", "b", "<new>"}, ""},
        {"a taken name", {0, 0}, "b", true, "&Undo Rename Attribute", {"a", "b", "<new>"}, ""},
        {"an empty name", {0, 0}, "", false, "", {"a", "b", "<new>"}, ""},
        {"a new attribute", {2, 0}, "c", true, "&Undo New Attribute", {"a", "b", "c", "<new>"}, ""},
        {"nothing in the new cell", {2, 0}, "", false, "", {"a", "b", "<new>"}, ""},
        {"a unit", {0, 1}, "cm", true, "&Undo Units Change", {"a", "b", "<new>"}, "centimeters"},
        {"no unit where there is none", {0, 1}, "", false, "", {"a", "b", "<new>"}, ""},
        {"the formula row takes no text", {0, 2}, "x", false, "", {"a", "b", "<new>"}, ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(header.CommitHeaderText(&owner, row.cell, row.text), row.ran);
        // Read after the commit, because a new attribute widens the header from 3 to 4 columns.
        const int32_t columns = model.GetColumnHeaderTable().GetColumnCount();
        EXPECT_EQ(Row(header, 0, columns), row.names);
        EXPECT_EQ(header.GetCellText(qel_STableCell(0, 1)), row.unit);
        // A row that ran nothing has no step to undo. Undoing the others restores a, b and <new>,
        // on which the next row relies.
        if (row.ran) {
            EXPECT_EQ(UndoText(), row.undo);
            owner.history.Undo();
        }
        EXPECT_EQ(Row(header, 0, model.GetColumnHeaderTable().GetColumnCount()),
                  (std::vector<std::string>{"a", "b", "<new>"}));
    }
}

TEST_F(VlCaseTableLayout, FormulaRowCommitsThroughTheFormulaCommand)
{
    model.SetFormulaRowShown(true);
    // The text form the formula row shows (and its editor hands back) for a = b / 2; the
    // typed formula also carries the editor's caret mark.
    GiveFormula("a", "b/2");
    const std::string text = header.GetFormulaText(0);
    ASSERT_FALSE(text.empty());
    // Without the formula, a can take the typed values 100 to 103, which tell both the commit's
    // effect and its undo apart.
    collection.SetAttributeFormula(Attribute("a"), nullptr);
    for (int32_t i = 0; i < 4; ++i)
        collection.SetNumber(i, Attribute("a"), 100 + i);

    EXPECT_TRUE(header.CommitFormula(&owner, 0, text));
    const std::string installed = header.GetFormulaText(0);
    EXPECT_FALSE(installed.empty());
    // Case 3 has 23 in b, and 23 / 2 is 11.5.
    EXPECT_EQ(collection.GetNumber(3, Attribute("a")), 11.5) << "its names bound to the collection's attributes";
    EXPECT_EQ(UndoText(), "&Undo Formula Change");
    EXPECT_FALSE(header.CommitFormula(&owner, 0, installed)) << "the same formula again changes nothing";
    EXPECT_FALSE(header.CommitFormula(&owner, 2, text)) << "the new-attribute column has no attribute";
    // The two refused commits added no step, so a single undo reaches the formula change. It
    // removes the formula and restores 100 + 3 in case 3.
    owner.history.Undo();
    EXPECT_EQ(header.GetFormulaText(0), "");
    EXPECT_EQ(collection.GetNumber(3, Attribute("a")), 103) << "the typed values come back";
}

} // namespace
