#include "vl_CCaseTableView.h"

#include "ViewTestSupport.h"
#include "qel_PlainTextEngine.h"
#include "qel_CFrameView.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableView.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CTableContent.h"
#include "vl_TableComponentTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
std::string Frame(const qel_CView& view)
{
    const qel_CRect frame = view.GetFrameInSuper();
    return std::to_string(static_cast<int>(frame.left)) + "," + std::to_string(static_cast<int>(frame.top)) + " " +
           std::to_string(static_cast<int>(frame.right)) + "," + std::to_string(static_cast<int>(frame.bottom));
}

// A table of the fixture's collection in a view of 300 x 200 on a test window.
class VlCaseTableView : public CTableDocumentFixture {
protected:
    void Show(vl_CTableComponent& table)
    {
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 320, 220)));
        view = new vl_CCaseTableView(window.GetFrameView(), qel_CRect(0, 0, 300, 200), table.GetTableContent());
        view->CreateSubviews();
    }
    void TearDown() override
    {
        if (window.GetFrameView() != nullptr)
            window.GetFrameView()->DeleteAllSubviews();
        CTableDocumentFixture::TearDown();
    }
    std::string Parts() const
    {
        return "corner " + Frame(*view->GetCornerView()) + ", header " + Frame(*view->GetColumnHeaderView()) +
               ", rows " + Frame(*view->GetRowHeaderView()) + ", body " + Frame(*view->GetBodyView());
    }

    CPlainEngine engine;
    CTestWindow window{320, 220};
    vl_CCaseTableView* view = nullptr;
};
}  // namespace

// The corner is as wide as the row header and as high as the column header; the other
// parts stay around it when the header grows a row, and a new header row height reaches
// the corner, a new row header height the body.
TEST_F(VlCaseTableView, KeepsTheFourPartsInStep)
{
    Fill({"a", "b"}, 3);
    vl_CTableComponent& table = AddTable();
    table.SetSourceDirect(Ref(AddSource()));
    Show(table);
    vl_CCaseTableModel& model = table.GetTableContent().GetModel();
    const int width = static_cast<int>(model.GetRowHeaderWidth());
    const std::string w = std::to_string(width);
    EXPECT_EQ(Parts(), "corner 0,0 " + w + ",20, header " + w + ",0 300,20, rows 0,20 " + w + ",200, body " + w +
                           ",20 300,200");

    model.SetFormulaRowShown(true);
    model.GetColumnHeaderGeometry().SetRowHeight(2, 30);
    EXPECT_EQ(Parts(), "corner 0,0 " + w + ",50, header " + w + ",0 300,50, rows 0,50 " + w + ",200, body " + w +
                           ",50 300,200");
    EXPECT_EQ(model.GetCornerGeometry().GetRowHeight(2), 30);

    model.GetRowHeaderGeometry().SetRowHeight(1, 33);
    EXPECT_EQ(model.GetBodyGeometry().GetRowHeight(1), 33);

    // The image: both headers' extents; the row header holds three cases and the new-case row.
    const double columns = model.GetColumnHeaderGeometry().GetTotalWidth();
    EXPECT_EQ(view->GetPreferredSize().x, width + columns);
    EXPECT_EQ(view->GetPreferredSize().y, 50 + 20 + 33 + 20 + 20);
    collection.AppendCases(2, 0);
    EXPECT_EQ(view->GetPreferredSize().y, 50 + 20 + 33 + 20 + 20 + 2 * 20) << "new cases grow the image";
}

// Tab typing starts in the new-attribute name cell of a table without attributes or
// cases, else in the new-case row under the first attribute; a change of the case count
// or leaving cell selection ends the edit.
TEST_F(VlCaseTableView, BeginsTypingWhereTheTableCanTakeAValue)
{
    struct SRow {
        const char* name;
        std::vector<std::string> attributes;
        int32_t cases;
        const char* editedIn;
        qel_STableCell cell;
    };
    const SRow rows[] = {
        {"no attributes", {}, 0, "header", {0, 0}},
        {"attributes without cases", {"a", "b"}, 0, "header", {2, 0}},
        {"attributes and cases", {"a", "b"}, 4, "body", {0, 4}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCollection cases;
        if (!row.attributes.empty())
            Fill(cases, row.attributes, row.cases);
        vl_CTableComponent& table = AddTable();
        table.SetSourceDirect(Ref(AddSource(cases)));
        Show(table);
        ASSERT_TRUE(view->BeginTyping());
        qel_CTableView* edited = std::string(row.editedIn) == "body" ? view->GetBodyView() : view->GetColumnHeaderView();
        qel_STableCell cell;
        ASSERT_TRUE(edited->GetEditedCell(cell));
        EXPECT_EQ(cell.column, row.cell.column);
        EXPECT_EQ(cell.row, row.cell.row);
        table.GetTableContent().GetModel().GetSharedLayout().SetSelectionMode(vl_CCaseTableSharedLayout::kSelectCases);
        EXPECT_FALSE(edited->GetEditedCell(cell)) << "leaving cell mode ends the edit";
        window.GetFrameView()->DeleteAllSubviews();
        table.SetSourceDirect(bdl_CComponentReference());
    }
}
