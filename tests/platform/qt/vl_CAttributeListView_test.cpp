// An inspector attribute table in a real window: its grid, the cell backgrounds and the
// "<new>" row as drawn, and a column width dragged on its header.
#include "vl_CInspectAttributesView.h"

#include "qel_qt_ControlTestSupport.h"

#include "qel_CCommand.h"
#include "qel_CMenu.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableView.h"
#include "qel_CUndoHistory.h"
#include "quarlo_Resources.h"
#include "vl_CAttributeTableLayout.h"
#include "vl_CAttributeTableModel.h"
#include "vl_CCollection.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CInspectedCase.h"
#include "vl_UEngineRegistration.h"
#include "vl_UInspectorTableClasses.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CPageView : public qel_CSuperView, public qel_MCommandOwner {
public:
    CPageView(qel_CSuperView* superView, const qel_CRect& frame) : qel_CSuperView(superView, frame, qel_FourChar("page"))
    {
    }
    ~CPageView() override { DeleteAllSubviews(); }
    qel_CUndoHistory& GetUndoHistory() override { return history; }
    qel_MCommandOwner* GetCommandOwner() const override { return const_cast<CPageView*>(this); }
    qel_CUndoHistory history;
};

// The cases table of a collection with "height" (values) and "note" (no values) shown for
// its first case, filling the window.
class VlAttributeListViewDrawing : public CControlWindowTest {
protected:
    VlAttributeListViewDrawing()
    {
        quarlo_RegisterResources();
        vl_RegisterEngineClasses();
        vl_RegisterInspectorTableClasses();
        auto cases = std::make_unique<vl_CHomoCaseArray>();
        vl_CAttributeReference height;
        cases->AddAttribute(height, "height", 0);
        cases->InsertCases(0, 2, 0);
        cases->SetNumber(0, height, 1.5);
        cases->SetNumber(1, height, 2.5);
        std::unique_ptr<vl_CCaseDataNode> node = std::move(cases);
        collection.AdoptCases(node, 0);
        vl_CAttributeReference note;
        collection.AddAttribute(note, "note", 0);

        model = std::make_unique<vl_CAttributeTableModel>(1, bdl_CComponentReference(), &collection, 7, true);
        model->ResetLayout();
        page = new CPageView(Root(), qel_CRect(0, 0, 160, 100));
        model->GetAttributeLayout()->SetCommandOwner(page);
        model->SetInspectedCase(new vl_CInspectedCase(&collection, 0), true);
        view = new vl_CAttributeListView(page, qel_CRect(0, 0, 160, 100), model.get(), model->GetAttributeLayout(),
                                         model->GetTable(), 1, qel_FourChar("ATlv"));
        view->CreateSubviewsDeep();
        view->InstallHandlersDeep();
        Redraw();
    }
    ~VlAttributeListViewDrawing() override { Root()->DeleteAllSubviews(); }

    double NameWidth() const { return model->GetTable()->GetGeometry()->GetColumnWidth(0); }
    // Pixels of the rectangle (window coordinates) that differ from the colour.
    int Differing(int left, int top, int right, int bottom, const qel_CColor& colour) const
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (!(At(x, y) == colour))
                    ++count;
        return count;
    }

    vl_CCollection collection;
    std::unique_ptr<vl_CAttributeTableModel> model;
    CPageView* page = nullptr;
    vl_CAttributeListView* view = nullptr;
};

} // namespace

// The header (20 high) over the rows (20 each): names on the table's blue shade with black
// lines, a value on white, an empty value light yellow, grey lines in the value column, and
// the white "<new>" row last, with its grey text and no line below it.
TEST_F(VlAttributeListViewDrawing, DrawsTheGridTheCellsAndTheNewRow)
{
    const qel_CColor shade = qel_CColor::From8Bit(205, 221, 232);
    const qel_CColor white = qel_CColor::From8Bit(255, 255, 255);
    const qel_CColor black = qel_CColor::From8Bit(0, 0, 0);
    const qel_CColor grey = qel_CColor::From8Bit(160, 160, 164);
    const int name = static_cast<int>(NameWidth());
    ASSERT_GE(name, 60);
    EXPECT_EQ(At(4, 24), shade) << "height's name cell";
    EXPECT_EQ(At(name + 50, 30), white) << "height's value cell, right of its number";
    EXPECT_EQ(At(name + 30, 50), qel_CColor::From8Bit(255, 255, 228)) << "note has no value";
    EXPECT_EQ(At(4, 39), black) << "the line under height's name";
    EXPECT_EQ(At(name + 30, 39), grey) << "the line under its value";
    EXPECT_EQ(At(name - 1, 30), black) << "the name column's right edge";
    EXPECT_EQ(At(4, 64), white) << "the new row";
    EXPECT_GT(Differing(3, 63, name - 3, 77, white), 0) << "\"<new>\" is written";
    EXPECT_EQ(Differing(name + 1, 79, name + 50, 80, white), 0) << "no line below the new row";
    EXPECT_GT(Differing(name + 1, 23, name + 58, 37, white), 0) << "1.5 is written";
    EXPECT_GT(Differing(3, 3, name - 3, 17, At(4, 4)), 0) << "the header's title";
}

// Dragging the header's first boundary 20 to the right widens the name column of both
// tables, and the drawn grid follows.
TEST_F(VlAttributeListViewDrawing, DragsAColumnWidthOnTheHeader)
{
    const double name = NameWidth();
    CScriptedWindowMouse mouse(window, {qel_CPoint(name + 8, 10), qel_CPoint(name + 18, 10)});
    EXPECT_TRUE(Press(qel_CPoint(name - 2, 10)));
    QApplication::processEvents();
    EXPECT_EQ(model->GetHeaderTable()->GetGeometry()->GetColumnWidth(0), name + 20);
    EXPECT_EQ(NameWidth(), name + 20);
    Redraw();
    const int edge = static_cast<int>(name) + 20 - 1;
    EXPECT_EQ(At(edge, 30), qel_CColor::From8Bit(0, 0, 0)) << "the name column's new edge";
    EXPECT_EQ(At(edge - 10, 24), qel_CColor::From8Bit(205, 221, 232)) << "the widened name cell";
    page->history.Undo();
    EXPECT_EQ(NameWidth(), name);
}

// The context menu of a row selects the row and offers the attribute items; on the "<new>"
// row, with nothing selected, only the case items.
TEST_F(VlAttributeListViewDrawing, OffersTheAttributeItemsForAClickedRow)
{
    vl_CAttributeTableLayout& layout = static_cast<vl_CAttributeTableLayout&>(*model->GetAttributeLayout());
    const qel_CMouseEvent event(kEventMouseDown, Record(qel_CPoint(10, 30)), &window, 1);
    std::unique_ptr<qel_CPopupMenu> onRow = layout.MakeCellContextMenu(event, qel_STableCell(0, 0));
    ASSERT_NE(onRow, nullptr);
    EXPECT_TRUE(layout.IsRowSelected(0));
    EXPECT_EQ(layout.GetCurrentCell(), qel_STableCell(0, 0));
    EXPECT_EQ(onRow->GetItemCommand(3), 7164) << "Edit Formula after the case items";
    EXPECT_EQ(onRow->GetItemCommand(onRow->CountItems() - 1), 15) << "Delete Attribute last";

    layout.ClearSelection();
    std::unique_ptr<qel_CPopupMenu> onNew = layout.MakeCellContextMenu(event, qel_STableCell(0, 2));
    ASSERT_NE(onNew, nullptr);
    EXPECT_FALSE(layout.IsRowSelected(2));
    EXPECT_EQ(onNew->CountItems(), 2);
    EXPECT_EQ(onNew->GetItemCommand(1), 14056) << "Delete Inspected Case";
}
