// The summary table on a document's page: made as the tool shelf's Summary tool makes it for
// a collection on the page, attributes dropped on its rows, its columns, its corner and its
// arrows, a collection dropped as its source, its cells collected and its body giving way.
#include "vl_CMeasuresTableFrame.h"

#include "DropTestSupport.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_CDequeSink.h"
#include "qel_CDropHandler.h"
#include "qel_CScroller.h"
#include "qel_CScrollerView.h"
#include "qel_CUndoHistory.h"
#include "qel_CWriteStream.h"
#include "qel_SDragSourceRecord.h"
#include "qel_UInterchangeFormats.h"
#include "vl_CAttributeFormat.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CDataElement.h"
#include "vl_CDataSourceFormat.h"
#include "vl_AttributeDragTestSupport.h"
#include "vl_CMTHeaderView.h"
#include "vl_CMTModel.h"
#include "vl_CMTView.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CMeasuresTableComponent.h"
#include "vl_CMeasuresMenuHandler.h"
#include "vl_CMeasuresTableContent.h"
#include "vl_CNewComponentCreator.h"
#include "vl_PageDocumentTestSupport.h"
#include "vl_FivePeopleTestSupport.h"
#include "vl_PageFrameTestSupport.h"
#include "vl_UCollectionRegistration.h"
#include "vl_USimulationRegistration.h"
#include "vl_USummaryClasses.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// One collection on the page: Sex and Smoker of five people.
class VlSummaryTableOnPage : public vl_CPageDocumentTest {
protected:
    VlSummaryTableOnPage()
        : vl_CPageDocumentTest({vl_RegisterCollectionLayer, vl_RegisterSimulationLayer, vl_RegisterSummaryClasses})
    {
    }
    void SetUp() override
    {
        vl_CPageDocumentTest::SetUp();
        auto* collectionFrame = Place<vl_CCollectionFrame>(vl_CCollectionComponent::kClassID, 20, 20);
        ASSERT_NE(collectionFrame, nullptr);
        mCollectionComponent = collectionFrame->GetComponent();
        vl_TestSupport::AddFivePeople(*collectionFrame->GetCollection(), mSex, mSmoker);
    }
    // A numeric attribute of the five people, with their values in case order.
    vl_CAttributeReference AddNumbers(const char* name, const std::array<double, 5>& values) const
    {
        return vl_TestSupport::AddNumbersOfFivePeople(
            *dynamic_cast<vl_CCollectionFrame&>(*Content().GetPage().GetFirstFrame()).GetCollection(), name, values);
    }
    vl_CMeasuresTableFrame* SummaryFrame() const
    {
        return vl_TestSupport::FirstFrameOf<vl_CMeasuresTableFrame>(Content().GetPage());
    }
    // A drag of one attribute of the collection, as a case table's header offers it.
    CItemsDrag AttributeDrag(const vl_CAttributeReference& attribute) const
    {
        return vl_TestSupport::AttributeDrag(*mCollectionComponent, attribute);
    }
    // Drags into the frame and drops at the centre of the view (window canvas points).
    static bool DropOn(vl_CMeasuresTableFrame& frame, qel_CView& view, CItemsDrag drag)
    {
        return vl_TestSupport::DropOnCentre(frame, view, drag);
    }

    bdl_CComponent* mCollectionComponent = nullptr;
    vl_CAttributeReference mSex, mSmoker;
};

// A drag of one attribute that names this document, as the document's own views offer it
// (the arrows take attributes of their own document only).
CItemsDrag OwnAttributeDrag(CItemsDrag plain, const qel_MDroppableView& target)
{
    qel_SDragSourceRecord record;
    target.GetTargetRecord(record);
    return vl_TestSupport::WithSourceRecord(plain, record);
}

} // namespace

// Its menu collects the cells into a live collection beside the table: one case per cell
// in row-major order, with the row and column categories and the count; undo takes the
// collection away again.
TEST_F(VlSummaryTableOnPage, CollectsItsCellsIntoALiveCollection)
{
    Place(vl_CNewComponentCreator::kSummaryTable, 62, 301);
    vl_CMeasuresTableFrame* frame = SummaryFrame();
    ASSERT_NE(frame, nullptr);
    vl_CMeasuresMenuHandler* menu = frame->GetMenuHandler();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->IsCommandEnabled(vl_CMeasuresMenuHandler::kCollectCells)) << "no collection yet";
    ASSERT_TRUE(DropOn(*frame, *frame->GetTableView()->GetRowHeader(), AttributeDrag(mSex)));
    ASSERT_TRUE(DropOn(*frame, *frame->GetTableView()->GetColumnHeader(), AttributeDrag(mSmoker)));
    ASSERT_TRUE(menu->IsCommandEnabled(vl_CMeasuresMenuHandler::kCollectCells));
    const int32_t before = Content().CountComponents();
    ASSERT_TRUE(menu->DoCommand(vl_CMeasuresMenuHandler::kCollectCells));
    ASSERT_EQ(Content().CountComponents(), before + 1);

    vl_CCollection* cells = nullptr;
    for (bdl_CComponentFrame* f = Content().GetPage().GetFirstFrame(); f != nullptr;
         f = Content().GetPage().GetFrameAfter(f))
        if (auto* box = dynamic_cast<vl_CCollectionFrame*>(f); box != nullptr && box->GetComponent() != mCollectionComponent)
            cells = box->GetCollection();
    ASSERT_NE(cells, nullptr);
    qel_CString name;
    cells->GetName(name);
    EXPECT_EQ(name, "Cells from Collection 1 Table");
    ASSERT_EQ(cells->GetCaseCount(), 4);
    // F/no, F/yes, M/no, M/yes: counts 2, 1, 1, 1.
    vl_CAttributeReference sex, smoker, count;
    ASSERT_TRUE(cells->FindAttribute("Sex", sex, false));
    ASSERT_TRUE(cells->FindAttribute("Smoker", smoker, false));
    ASSERT_TRUE(cells->FindAttribute("S1", count, false));
    const std::vector<std::string> rows{"F no 2", "F yes 1", "M no 1", "M yes 1"};
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        vl_CDataElement a, b, c;
        cells->GetValue(i, sex, a, 0);
        cells->GetValue(i, smoker, b, 0);
        cells->GetValue(i, count, c, 0);
        qel_CString ta, tb, tc;
        a.GetText(ta);
        b.GetText(tb);
        c.GetText(tc);
        EXPECT_EQ(std::string(ta) + " " + std::string(tb) + " " + std::string(tc), rows[static_cast<size_t>(i)]);
    }
    // Live: another case of a female smoker counts in the second cell.
    vl_CCollection& people = *dynamic_cast<vl_CCollectionFrame*>(Content().GetPage().GetFirstFrame())->GetCollection();
    people.InsertCases(5, 1, 0);
    vl_CDataElement value;
    value.SetString("F");
    people.SetValue(5, mSex, value);
    value.SetString("yes");
    people.SetValue(5, mSmoker, value);
    vl_CDataElement second;
    cells->GetValue(1, count, second, 0);
    qel_CString text;
    second.GetText(text);
    EXPECT_EQ(text, "2");
    EXPECT_TRUE(Alerts().empty());

    Document().GetUndoHistory().Undo();
    EXPECT_EQ(Content().CountComponents(), before);
}

// The corner takes drops too: above its diagonal for the columns, below it for the rows.
TEST_F(VlSummaryTableOnPage, TheCornerSplitsDropsAlongItsDiagonal)
{
    Place(vl_CNewComponentCreator::kSummaryTable, 62, 301);
    vl_CMeasuresTableFrame* frame = SummaryFrame();
    ASSERT_NE(frame, nullptr);
    vl_CMTCornerView& corner = *frame->GetTableView()->GetCorner();
    const qel_CRect box = corner.GetLocalBounds();
    // Table: a point of the corner (as fractions of its size), the axis it drops onto.
    struct SRow {
        const char* name;
        double x, y;
        int32_t axis;
    };
    const SRow rows[] = {{"top right", 0.9, 0.1, 0},
                         {"bottom left", 0.1, 0.9, 1},
                         {"just above the diagonal", 0.5, 0.45, 0},
                         {"just below the diagonal", 0.45, 0.5, 1}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CPoint point = corner.LocalToCanvas(
            qel_CPoint(box.left + row.x * box.GetWidth(), box.top + row.y * box.GetHeight()));
        EXPECT_EQ(corner.GetDropAxis(point), row.axis);
    }
    // A drop low in the corner puts Sex on the rows.
    CItemsDrag drag = AttributeDrag(mSex);
    const qel_CPoint low = corner.LocalToCanvas(qel_CPoint(box.left + 4, box.bottom - 3));
    qel_CDropHandler& handler = *frame->GetDropHandler();
    ASSERT_TRUE(handler.DragEnter(drag, low));
    ASSERT_TRUE(handler.Drop(drag, low));
    vl_CMTModel& model = frame->GetTableContent()->GetModel();
    EXPECT_TRUE(model.AxisContainsAttribute(mSex, 1));
    EXPECT_FALSE(model.IsAxisOccupied(0));
}

// A drop on an arrow puts the attribute on the arrow's axis as one undo step; the arrows
// are gone after the drop.
TEST_F(VlSummaryTableOnPage, ADropOnAnArrowPutsTheAttributeOnItsAxisAsOneUndoStep)
{
    // Table: the point of the drop (fractions of the corner), the axis it fills.
    struct SRow {
        const char* name;
        double x, y;
        int32_t axis;
    };
    const SRow cases[] = {{"column arrow", 0.92, 0.5, 0}, {"row arrow", 0.08, 0.5, 1}};
    Place(vl_CNewComponentCreator::kSummaryTable, 62, 301);
    vl_CMeasuresTableFrame* frame = SummaryFrame();
    ASSERT_NE(frame, nullptr);
    vl_CMTCornerView& corner = *frame->GetTableView()->GetCorner();
    vl_CMTModel& model = frame->GetTableContent()->GetModel();
    qel_CUndoHistory& history = Document().GetUndoHistory();
    for (const SRow& row : cases) {
        SCOPED_TRACE(row.name);
        const qel_CRect box = corner.GetLocalBounds();
        const qel_CPoint local(box.left + row.x * box.GetWidth(), box.top + row.y * box.GetHeight());
        const qel_CPoint point = corner.LocalToCanvas(local);
        vl_CDropArrowView& arrow = row.axis == 0 ? *corner.GetColumnArrow() : *corner.GetRowArrow();
        CItemsDrag drag = OwnAttributeDrag(AttributeDrag(mSex), arrow);
        qel_CDropHandler& handler = *frame->GetDropHandler();
        ASSERT_TRUE(handler.DragEnter(drag, point));
        // The arrow under the point takes the drag itself.
        ASSERT_EQ(corner.FindDeepestSubviewAt(corner.LocalToWindow(local), true), &arrow);
        EXPECT_TRUE(arrow.CanAcceptAllItems(drag));
        ASSERT_TRUE(handler.Drop(drag, point));
        EXPECT_FALSE(arrow.IsShown());
        EXPECT_TRUE(model.AxisContainsAttribute(mSex, row.axis));
        EXPECT_FALSE(model.IsAxisOccupied(1 - row.axis));
        ASSERT_TRUE(history.CanUndo());
        history.Undo();
        EXPECT_FALSE(model.IsAxisOccupied(row.axis));
        EXPECT_FALSE(model.HasCaseSource());
        history.Redo();
        EXPECT_TRUE(model.AxisContainsAttribute(mSex, row.axis));
        history.Undo();
        EXPECT_FALSE(model.IsAxisOccupied(row.axis));
    }
}

// A collection dragged from the page onto an arrow becomes the table's source, as one undo
// step, and puts no attribute on either axis; while the table has one, the arrows refuse
// another.
TEST_F(VlSummaryTableOnPage, ACollectionDroppedOnAnArrowBecomesTheSource)
{
    Place(vl_CNewComponentCreator::kSummaryTable, 62, 301);
    vl_CMeasuresTableFrame* frame = SummaryFrame();
    ASSERT_NE(frame, nullptr);
    vl_CMTCornerView& corner = *frame->GetTableView()->GetCorner();
    vl_CDropArrowView& arrow = *corner.GetRowArrow();
    bdl_CComponentReference collection;
    mCollectionComponent->GetReference(collection);
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    vl_CDataSourceFormat::ForWriting(collection, nullptr).Write(stream);
    // Dragged within this document from another frame (the collection box).
    qel_SDragSourceRecord record;
    arrow.GetTargetRecord(record);
    record.frame = 0;
    const auto recordBytes = record.ToBytes();
    CItemsDrag drag({{{vl_CDataSourceFormat::kFormat, std::string(sink.GetBytes().begin(), sink.GetBytes().end())},
                      {qel_UInterchangeFormats::kDragSourceFormat,
                       std::string(reinterpret_cast<const char*>(recordBytes.data()), recordBytes.size())}}});
    const qel_CRect box = corner.GetLocalBounds();
    const qel_CPoint low = corner.LocalToCanvas(qel_CPoint(box.left + 4, box.bottom - 3));
    qel_CDropHandler& handler = *frame->GetDropHandler();
    vl_CMTModel& model = frame->GetTableContent()->GetModel();
    ASSERT_FALSE(model.HasCaseSource());
    ASSERT_TRUE(handler.DragEnter(drag, low));
    EXPECT_TRUE(arrow.CanAcceptAllItems(drag));
    ASSERT_TRUE(handler.Drop(drag, low));
    EXPECT_TRUE(model.HasCaseSource());
    EXPECT_FALSE(model.IsAxisOccupied(0));
    EXPECT_FALSE(model.IsAxisOccupied(1));
    // With a source, the arrows take no other collection.
    ASSERT_TRUE(handler.DragEnter(drag, low));
    EXPECT_FALSE(arrow.CanAcceptAllItems(drag));
    handler.DragLeave(drag);

    qel_CUndoHistory& history = Document().GetUndoHistory();
    history.Undo();
    EXPECT_FALSE(model.HasCaseSource());
    history.Redo();
    EXPECT_TRUE(model.HasCaseSource());
}

// In a frame too small for the whole table the body gives way, down to nothing, while
// the headers and summaries keep their sizes; scrolling the body moves the column header
// with it across and the row header with it down.
TEST_F(VlSummaryTableOnPage, TheBodyGivesWayAndScrollsWithItsHeaders)
{
    Place(vl_CNewComponentCreator::kSummaryTable, 62, 301);
    vl_CMeasuresTableFrame* frame = SummaryFrame();
    ASSERT_NE(frame, nullptr);
    vl_CMTView& view = *frame->GetTableView();
    ASSERT_TRUE(DropOn(*frame, *view.GetRowHeader(), AttributeDrag(mSex)));
    ASSERT_TRUE(DropOn(*frame, *view.GetColumnHeader(), AttributeDrag(mSmoker)));
    const qel_CPoint rowHeader = view.GetRowHeader()->GetSize();
    const qel_CPoint rowSummary = view.GetRowSummary()->GetSize();
    const double bodyWidth = view.GetBodyScroller()->GetSize().x;
    ASSERT_GT(bodyWidth, 20);
    // Narrower by all but 10 pixels of the body.
    view.SetSize(qel_CPoint(view.GetContentSize().x - bodyWidth + 10, view.GetSize().y));
    EXPECT_EQ(view.GetBodyScroller()->GetSize().x, 10);
    EXPECT_EQ(view.GetColumnHeader()->GetSize().x, 10);
    EXPECT_EQ(view.GetRowHeader()->GetSize().x, rowHeader.x);
    EXPECT_EQ(view.GetRowHeader()->GetSize().y, rowHeader.y);
    EXPECT_EQ(view.GetRowSummary()->GetSize().x, rowSummary.x);
    EXPECT_EQ(view.GetRowSummary()->GetFrameInSuper().left, view.GetBodyScroller()->GetFrameInSuper().right);
    // Narrower than the headers and summaries: no body at all.
    view.SetSize(qel_CPoint(20, view.GetSize().y));
    EXPECT_EQ(view.GetBodyScroller()->GetSize().x, 0);
    EXPECT_EQ(view.GetRowHeader()->GetSize().x, rowHeader.x);
    EXPECT_EQ(view.GetRowHeader()->GetSize().y, rowHeader.y);

    qel_CScroller& scroller = *view.GetBodyScroller()->GetScroller();
    EXPECT_TRUE(scroller.GetHorizontal()->ContainsView(view.GetColumnHeader()));
    EXPECT_TRUE(scroller.GetHorizontal()->ContainsView(view.GetColumnSummary()));
    EXPECT_FALSE(scroller.GetHorizontal()->ContainsView(view.GetRowHeader()));
    EXPECT_TRUE(scroller.GetVertical()->ContainsView(view.GetRowHeader()));
    EXPECT_TRUE(scroller.GetVertical()->ContainsView(view.GetRowSummary()));
    EXPECT_FALSE(scroller.GetVertical()->ContainsView(view.GetColumnHeader()));
}
