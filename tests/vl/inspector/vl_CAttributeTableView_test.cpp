// The attribute page of the inspector: keys that move the edit (and stay on a refused name),
// attribute rows dragged and dropped within their table, the drop boundary, and the last
// column stretched to the page.
#include "vl_CAttributeTableView.h"

#include "DropTestSupport.h"
#include "qel_CDequeSink.h"
#include "qel_CEditView.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CWriteStream.h"
#include "qel_SDragSourceRecord.h"
#include "qel_UInterchangeFormats.h"
#include "vl_CAttributeTableLayout.h"
#include "vl_CAttributeTableModel.h"
#include "vl_CInspectAttributesView.h"
#include "vl_CInspectedCase.h"
#include "vl_CInspectorColumnLayout.h"
#include "vl_InspectorTableTestSupport.h"

#include <string>
#include <vector>

namespace {

class VlAttributeTableView : public CInspectorTableFixture {
protected:
    void SetUp() override
    {
        CInspectorTableFixture::SetUp();
        Fill({"a", "b", "c"}, 3);
    }
    void TearDown() override
    {
        window.reset();
        models.clear();
        CInspectorTableFixture::TearDown();
    }
    // A page of the given kind over the fixture's collection, at the page's top-left.
    vl_CAttributeListView& ShowPage(int32_t kind = 1, double width = 300)
    {
        auto made = std::make_unique<vl_CAttributeTableModel>(kind, bdl_CComponentReference(document.GetOwnerID(), 7),
                                                              &collection, kind == 2 ? 8 : 7, kind == 1);
        made->ResetLayout();
        made->GetAttributeLayout()->SetCommandOwner(&owner);
        made->SetInspectedCase(new vl_CInspectedCase(&collection, 0), true);
        auto* view = new vl_CAttributeListView(page, qel_CRect(0, 0, width, 200), made.get(), made->GetAttributeLayout(),
                                               made->GetTable(), kind == 2 ? 2 : 1, qel_FourChar("ATlv"));
        view->CreateSubviewsDeep();
        view->InstallHandlersDeep();
        models.push_back(std::move(made));
        return *view;
    }
    vl_CAttributeTableModel& Model() const { return *models.back(); }
    vl_CAbsAttributeTableView& Table(vl_CAttributeListView& view) const
    {
        return dynamic_cast<vl_CAbsAttributeTableView&>(*view.GetTableView());
    }
    std::string Names() const
    {
        std::string names;
        for (int32_t row = 0; row < Model().GetRowCount(); ++row)
            names += (row == 0 ? "" : " ") + std::string(Model().GetAttributeLayout()->GetCellText({0, row}).c_str());
        return names;
    }
    // The bytes the view writes for the format.
    static std::string Written(vl_CAbsAttributeTableView& view, qel_FourCC code)
    {
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        view.WriteFormat(stream, code);
        return std::string(sink.GetBytes().begin(), sink.GetBytes().end());
    }
    static std::string SourceRecord(const vl_CAbsAttributeTableView& view)
    {
        qel_SDragSourceRecord record;
        view.GetTargetRecord(record);
        const auto bytes = record.ToBytes();
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    std::vector<std::unique_ptr<vl_CAttributeTableModel>> models;
};

} // namespace

// Tab and Return commit the typed name and move on; a refused name keeps the edit on its
// cell until the next key; Left and Right are not the table's.
TEST_F(VlAttributeTableView, KeysMoveTheEditAndStayOnARefusedName)
{
    CAlertRecorder alerts;
    vl_CAttributeListView& view = ShowPage();
    vl_CAbsAttributeTableView& table = Table(view);
    view.StartNewAttribute();
    EXPECT_EQ(Edited(table), "0,3");
    Type(table, "a");
    EXPECT_TRUE(Key(table, kKeyTab));
    EXPECT_EQ(Edited(table), "0,3") << "the name a is taken";
    EXPECT_EQ(Names(), "a b c");
    Type(table, "d");
    EXPECT_TRUE(Key(table, kKeyReturn));
    EXPECT_EQ(Names(), "a b c d");
    EXPECT_EQ(Edited(table), "0,4") << "on to the new \"<new>\" row";

    table.FinishEditing(0);
    table.BeginEditing(qel_STableCell(1, 0));
    Type(table, "99");
    EXPECT_TRUE(Key(table, kKeyDownArrow));
    EXPECT_EQ(Model().GetAttributeLayout()->GetCellText({1, 0}), "99");
    EXPECT_EQ(Edited(table), "1,1") << "down the value column";
    EXPECT_TRUE(Key(table, kKeyUpArrow));
    EXPECT_EQ(Edited(table), "1,0");
    table.FinishEditing(0);
    EXPECT_FALSE(Key(table, kKeyLeftArrow)) << "the arrows across are the editor's";
    EXPECT_FALSE(Key(table, kKeyRightArrow));
}

// The boundary a drop at each height falls on: the nearer edge of the row under it, 0 above
// the table, after the last attribute below it (the "<new>" row is never a target).
TEST_F(VlAttributeTableView, FindsTheRowBoundaryOfADrop)
{
    vl_CAbsAttributeTableView& table = Table(ShowPage());
    const std::vector<std::pair<double, int32_t>> rows = {
        {-5, 0}, {4, 0}, {10, 0}, {11, 1}, {35, 2}, {59, 3}, {65, 3}, {190, 3},
    };
    for (const auto& [y, boundary] : rows) {
        SCOPED_TRACE(y);
        EXPECT_EQ(table.InsertionRowAt(y), boundary);
    }
}

// Selected rows drag as their attributes; dropped on their own table they move before the
// boundary of the drop in one undoable step. Rows from elsewhere, and any rows on the
// measures table, are refused.
TEST_F(VlAttributeTableView, MovesDraggedRowsWithinTheirTable)
{
    vl_CAttributeListView& view = ShowPage();
    vl_CAbsAttributeTableView& table = Table(view);
    Model().GetAttributeLayout()->SelectRow(0);
    Model().GetAttributeLayout()->SelectRow(1);
    EXPECT_EQ(Written(table, qel_UInterchangeFormats::kTextFormat), "a,b");
    std::vector<qel_FourCC> offered;
    table.GetOfferedFormats(offered);
    EXPECT_EQ(offered, (std::vector<qel_FourCC>{kAttributeRowsFormat, qel_UInterchangeFormats::kTextFormat}));
    const std::string rows = Written(table, kAttributeRowsFormat);
    CItemsDrag own({{{kAttributeRowsFormat, rows}, {qel_UInterchangeFormats::kDragSourceFormat, SourceRecord(table)}}});
    const qel_CPoint below = table.LocalToCanvas(qel_CPoint(30, 150));
    ASSERT_TRUE(table.DragEnter(own, below));
    EXPECT_TRUE(table.ReceiveDrag(own, below));
    EXPECT_EQ(Names(), "c a b") << "to the end";
    owner.history.Undo();
    EXPECT_EQ(Names(), "a b c");

    CItemsDrag foreign({{{kAttributeRowsFormat, rows}}});
    EXPECT_FALSE(table.CanAcceptDrag(foreign));

    vl_CAttributeListView& measures = ShowPage(2);
    vl_CAbsAttributeTableView& measuresTable = Table(measures);
    offered.clear();
    measuresTable.GetOfferedFormats(offered);
    EXPECT_EQ(offered.front(), kAttributeListFormat);
    CItemsDrag ownMeasures({{{kAttributeRowsFormat, rows},
                             {qel_UInterchangeFormats::kDragSourceFormat, SourceRecord(measuresTable)}}});
    EXPECT_FALSE(measuresTable.CanAcceptDrag(ownMeasures)) << "a measures table takes no drop";
}

// The last column takes what the page leaves, unless that is less than the default width.
TEST_F(VlAttributeTableView, StretchesTheLastColumnToThePage)
{
    vl_CAttributeListView& wide = ShowPage(1, 400);
    const qel_CTableGeometry& geometry = *Model().GetTable()->GetGeometry();
    EXPECT_EQ(geometry.GetColumnWidth(0) + geometry.GetColumnWidth(1) + geometry.GetColumnWidth(2), 400);
    EXPECT_EQ(Model().GetHeaderTable()->GetGeometry()->GetColumnWidth(2), geometry.GetColumnWidth(2));
    wide.SetFrame(qel_CRect(0, 0, 120, 200));
    EXPECT_EQ(geometry.GetColumnWidth(2), 400 - geometry.GetColumnWidth(0) - geometry.GetColumnWidth(1))
        << "a narrow page keeps the column's width";
    EXPECT_EQ(wide.GetHeaderView()->GetFrameInSuper().GetHeight(), 20);
}

// Dragging a header boundary ends the edit in the table, committing it, and the table takes
// the header's width.
TEST_F(VlAttributeTableView, HeaderDragsEndTheEditAndWidenTheTable)
{
    vl_CAttributeListView& view = ShowPage();
    vl_CAbsAttributeTableView& table = Table(view);
    table.BeginEditing(qel_STableCell(1, 1));
    Type(table, "5");
    const double width = Model().GetTable()->GetGeometry()->GetColumnWidth(0);
    EXPECT_TRUE(Drag(*view.GetHeaderView(), qel_CPoint(width - 2, 10), {{15, 0}}));
    EXPECT_EQ(Edited(table), "none");
    EXPECT_EQ(Model().GetAttributeLayout()->GetCellText({1, 1}), "5");
    EXPECT_EQ(Model().GetTable()->GetGeometry()->GetColumnWidth(0), width + 15);
}
