// The summary table on a real document window: made with the tool shelf's Summary tool for
// a collection on the page, attributes dropped on its rows and its columns, the counts
// drawn in its cells, and the drops undone. What the table does on a page without the
// program is tested in tests/vl/summary.
#include "CChildFrame.h"
#include "CQuarloAppFixture.h"
#include "qel_qt_MenuBarTestSupport.h"
#include "CMainFrame.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "DropTestSupport.h"
#include "ViewTestSupport.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_CDequeSink.h"
#include "qel_CFileSpec.h"
#include "qel_CScroller.h"
#include "qel_CScrollerView.h"
#include "qel_CStdColors.h"
#include "qel_CTable.h"
#include "qel_CUndoHistory.h"
#include "qel_SDragSourceRecord.h"
#include "qel_UAlerts.h"
#include "qel_UInterchangeFormats.h"
#include "qel_qt_DrawingTestSupport.h"
#include "vl_CAttributeFormat.h"
#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_CContainerContent.h"
#include "vl_CDataElement.h"
#include "vl_CDataSourceFormat.h"
#include "vl_CDocument.h"
#include "vl_CEditAttributesHandler.h"
#include "vl_AttributeDragTestSupport.h"
#include "vl_CMTHeaderView.h"
#include "vl_CMTModel.h"
#include "vl_CMTView.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CMeasuresTableComponent.h"
#include "vl_CMeasuresTableContent.h"
#include "vl_CMeasuresMenuHandler.h"
#include "vl_CMeasuresTableFrame.h"
#include "vl_CStackedFormulaView.h"
#include "vl_CToolbarWindow.h"
#include "vl_FivePeopleTestSupport.h"
#include "vl_PageFrameTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The program started headless with one collection on its page: Sex and Smoker of five
// people.
class VlSummaryTableOnPage : public CQuarloAppFixture {
protected:
    void SetUp() override
    {
        CQuarloAppFixture::SetUp();
        if (HasFatalFailure())
            return;
        mDocument = mApp->GetDocuments()[0];
        Place(qel_FourChar("tfcl"), QPointF(20, 20));
        auto* collectionFrame = dynamic_cast<vl_CCollectionFrame*>(Content().GetPage().GetFirstFrame());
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
    // Arms the tool and clicks the page at the point.
    void Place(qel_FourCC tool, QPointF point)
    {
        mApp->GetMainFrame().GetToolShelf().GetToolAction(tool)->trigger();
        Mouse(Page(), QEvent::MouseMove, point, Qt::NoButton);
        Mouse(Page(), QEvent::MouseButtonPress, point, Qt::LeftButton);
        Mouse(Page(), QEvent::MouseButtonRelease, point, Qt::LeftButton);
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
    static QImage Shown(QWidget& page)
    {
        QApplication::processEvents();
        return page.grab().toImage();
    }
    // Dark pixels inside the view's frame on the page (text and lines darker than grey).
    static int DarkPixels(const QImage& image, const qel_CView& view)
    {
        const qel_CRect r = view.GetFrameInCanvas();
        int count = 0;
        for (int y = static_cast<int>(r.top) + 1; y < static_cast<int>(r.bottom) - 1; ++y)
            for (int x = static_cast<int>(r.left) + 1; x < static_cast<int>(r.right) - 1; ++x)
                count += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        return count;
    }

    CVelmoraDoc* mDocument = nullptr;
    bdl_CComponent* mCollectionComponent = nullptr;
    vl_CAttributeReference mSex, mSmoker;
};

}  // namespace

TEST_F(VlSummaryTableOnPage, DropsOnItsRowsAndColumnsCountTheCasesAndUndoAsOneStepEach)
{
    Place(qel_FourChar("tfmt"), QPointF(62, 301));
    vl_CMeasuresTableFrame* frame = SummaryFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetTableView(), nullptr);
    EXPECT_EQ(frame->GetTableComponent()->GetName(), "Summary Table 1");
    vl_CMTModel& model = frame->GetTableContent()->GetModel();
    vl_CMTView& view = *frame->GetTableView();
    EXPECT_FALSE(model.HasCaseSource());
    // The new table: the prompt in its corner and one empty cell.
    EXPECT_GT(DarkPixels(Shown(Page()), *view.GetCorner()), 20);
    EXPECT_EQ(DarkPixels(Shown(Page()), *view.GetBody()), 0);
    const qel_CRect before = frame->GetFrameInCanvas();

    // Sex onto the rows: the collection becomes the source, count() comes, two rows.
    ASSERT_TRUE(DropOn(*frame, *view.GetRowHeader(), AttributeDrag(mSex)));
    EXPECT_TRUE(model.HasCaseSource());
    EXPECT_TRUE(model.AxisContainsAttribute(mSex, 1));
    EXPECT_EQ(model.GetCellTable().GetRowCount(), 2);
    ASSERT_EQ(model.GetAnalysis()->GetFormulaCount(), 1);
    qel_CString text;
    model.GetAnalysis()->GetCellText(qel_STableCell(0, 0), 0, text);
    EXPECT_EQ(text, "3");

    // Smoker onto the columns: F and M by no and yes.
    ASSERT_TRUE(DropOn(*frame, *view.GetColumnHeader(), AttributeDrag(mSmoker)));
    EXPECT_TRUE(model.AxisContainsAttribute(mSmoker, 0));
    EXPECT_EQ(model.GetCellTable().GetColumnCount(), 2);
    const std::vector<std::string> counts{"2", "1", "1", "1"};
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        model.GetAnalysis()->GetCellText(qel_STableCell(i % 2, i / 2), 0, text);
        EXPECT_EQ(text, counts[static_cast<size_t>(i)]);
    }
    // The counts are drawn in the body, the totals in the summaries; the prompt is gone
    // and the frame grew to show the whole table.
    const QImage filled = Shown(Page());
    EXPECT_GT(DarkPixels(filled, *view.GetBody()), 10);
    ASSERT_TRUE(view.GetRowSummary()->IsShown());
    ASSERT_TRUE(view.GetGrandTotal()->IsShown());
    EXPECT_GT(DarkPixels(filled, *view.GetGrandTotal()), 3);
    const qel_CRect after = frame->GetFrameInCanvas();
    EXPECT_GE(after.GetWidth(), view.GetContentSize().x);
    EXPECT_GE(after.GetWidth(), before.GetWidth());
    EXPECT_TRUE(mAlerts.texts.empty());

    // Each drop is one step: two undos leave the table as it was made.
    qel_CUndoHistory& history = mDocument->GetDocument().GetUndoHistory();
    history.Undo();
    EXPECT_FALSE(model.IsAxisOccupied(0));
    EXPECT_TRUE(model.IsAxisOccupied(1));
    history.Undo();
    EXPECT_FALSE(model.IsAxisOccupied(1));
    EXPECT_FALSE(model.HasCaseSource());
    const QImage undone = Shown(Page());
    EXPECT_EQ(DarkPixels(undone, *view.GetBody()), 0);
    EXPECT_GT(DarkPixels(undone, *view.GetCorner()), 20) << "the prompt is back";
    EXPECT_TRUE(frame->GetFrameInCanvas().Equals(before));
    // Redone, the counts are back.
    history.Redo();
    history.Redo();
    EXPECT_EQ(model.GetCellTable().GetColumnCount(), 2);
    EXPECT_GT(DarkPixels(Shown(Page()), *view.GetBody()), 10);
}

// Saved and opened again, the table shows the same attributes and counts from the same
// collection, in a summary-table frame of its own.
TEST_F(VlSummaryTableOnPage, SavedTableOpensAgainWithItsAttributesAndCounts)
{
    Place(qel_FourChar("tfmt"), QPointF(62, 301));
    vl_CMeasuresTableFrame* frame = SummaryFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(DropOn(*frame, *frame->GetTableView()->GetRowHeader(), AttributeDrag(mSex)));
    ASSERT_TRUE(DropOn(*frame, *frame->GetTableView()->GetColumnHeader(), AttributeDrag(mSmoker)));
    const qel_CRect bounds = frame->GetFrameInCanvas();
    const std::filesystem::path saved = mFolder / "summary.qro";
    mDocument->GetDocument().SaveAs(qel_CFileSpec(saved.string()));
    ASSERT_TRUE(std::filesystem::exists(saved));
    mDocument->GetDocument().SetChanged(false);
    EXPECT_TRUE(mApp->GetMainFrame().GetActiveChild()->close());
    QApplication::processEvents();

    mDocument = mApp->OpenDocument(QString::fromStdString(saved.string()));
    ASSERT_NE(mDocument, nullptr);
    vl_CMeasuresTableFrame* again = SummaryFrame();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->GetFrameInCanvas().Equals(bounds));
    vl_CMTModel& model = again->GetTableContent()->GetModel();
    EXPECT_TRUE(model.HasCaseSource());
    ASSERT_EQ(model.GetCellTable().GetColumnCount(), 2);
    ASSERT_EQ(model.GetCellTable().GetRowCount(), 2);
    const std::vector<std::string> counts{"2", "1", "1", "1"};
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        qel_CString text;
        model.GetAnalysis()->GetCellText(qel_STableCell(i % 2, i / 2), 0, text);
        EXPECT_EQ(text, counts[static_cast<size_t>(i)]);
    }
    EXPECT_GT(DarkPixels(Shown(Page()), *again->GetTableView()->GetBody()), 10);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// A drag of one attribute that names this document, as the document's own views offer it
// (the arrows take attributes of their own document only).
CItemsDrag OwnAttributeDrag(CItemsDrag plain, const qel_MDroppableView& target)
{
    qel_SDragSourceRecord record;
    target.GetTargetRecord(record);
    return vl_TestSupport::WithSourceRecord(plain, record);
}

// While a drag is over the frame the corner shows its two arrows, the column arrow at its
// right edge and the row arrow at its left, both drawn; the corner's whole area is
// theirs, split along its diagonal. They go away when the drag leaves.
TEST_F(VlSummaryTableOnPage, TheCornerShowsItsDropArrowsWhileADragIsOverTheFrame)
{
    Place(qel_FourChar("tfmt"), QPointF(62, 301));
    vl_CMeasuresTableFrame* frame = SummaryFrame();
    ASSERT_NE(frame, nullptr);
    vl_CMTCornerView& corner = *frame->GetTableView()->GetCorner();
    vl_CDropArrowView* columns = corner.GetColumnArrow();
    vl_CDropArrowView* rows = corner.GetRowArrow();
    ASSERT_NE(columns, nullptr);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(columns->GetPlacement(), 0);
    EXPECT_EQ(columns->GetIconID(), 376);
    EXPECT_EQ(rows->GetPlacement(), 1);
    EXPECT_EQ(rows->GetIconID(), 377);
    EXPECT_FALSE(columns->IsShown());
    EXPECT_FALSE(rows->IsShown());
    const qel_CRect box = corner.GetLocalBounds();
    const auto at = [&](double x, double y) {
        return qel_CPoint(box.left + x * box.GetWidth(), box.top + y * box.GetHeight());
    };
    const auto inCorner = [&](double x, double y) { return corner.LocalToCanvas(at(x, y)); };
    // Hit tests take window points. Hidden arrows leave the corner to itself.
    EXPECT_EQ(corner.FindDeepestSubviewAt(corner.LocalToWindow(at(0.9, 0.1)), true), &corner);
    const QImage before = Shown(Page());

    CItemsDrag drag = OwnAttributeDrag(AttributeDrag(mSex), *columns);
    qel_CDropHandler& handler = *frame->GetDropHandler();
    ASSERT_TRUE(handler.DragEnter(drag, inCorner(0.5, 0.9)));
    EXPECT_TRUE(columns->IsShown());
    EXPECT_TRUE(rows->IsShown());
    // 16 by 16, vertically centred, 2 pixels inside the right and the left edge.
    const double top = (box.top + box.bottom) / 2 - 8;
    EXPECT_TRUE(columns->GetFrameInSuper().Equals(qel_CRect(box.right - 18, top, box.right - 2, top + 16)));
    EXPECT_TRUE(rows->GetFrameInSuper().Equals(qel_CRect(box.left + 2, top, box.left + 18, top + 16)));

    // Table: a point of the corner (fractions of its size), the arrow that takes it.
    struct SRow {
        const char* name;
        double x, y;
        const qel_CView* arrow;
    };
    const SRow cases[] = {{"top right", 0.9, 0.1, columns},
                          {"bottom left", 0.1, 0.9, rows},
                          {"top left, above the diagonal", 0.2, 0.1, columns},
                          {"bottom right, below the diagonal", 0.9, 0.95, rows},
                          {"on the row arrow's side but above the diagonal", 0.5, 0.3, columns}};
    for (const SRow& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(corner.FindDeepestSubviewAt(corner.LocalToWindow(at(row.x, row.y)), true), row.arrow);
    }

    // Both arrows are drawn over the corner.
    const QImage shown = Shown(Page());
    for (const vl_CDropArrowView* arrow : {columns, rows}) {
        SCOPED_TRACE(arrow == columns ? "column arrow" : "row arrow");
        const qel_CRect r = arrow->GetFrameInCanvas();
        int changed = 0;
        int green = 0;
        for (int y = static_cast<int>(r.top); y < static_cast<int>(r.bottom); ++y)
            for (int x = static_cast<int>(r.left); x < static_cast<int>(r.right); ++x) {
                const QRgb pixel = shown.pixel(x, y);
                changed += pixel != before.pixel(x, y) ? 1 : 0;
                green += qGreen(pixel) > qRed(pixel) + 40 && qGreen(pixel) > qBlue(pixel) + 40 ? 1 : 0;
            }
        EXPECT_GT(changed, 30);
        EXPECT_GT(green, 30);
    }

    handler.DragLeave(drag);
    EXPECT_FALSE(columns->IsShown());
    EXPECT_FALSE(rows->IsShown());
    const QImage after = Shown(Page());
    const qel_CRect r = columns->GetFrameInCanvas();
    for (int y = static_cast<int>(r.top); y < static_cast<int>(r.bottom); ++y)
        for (int x = static_cast<int>(r.left); x < static_cast<int>(r.right); ++x)
            ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
}

// A click on a cell selects its cases in the collection and the cell shows highlighted;
// a click on the grand total selects every case.
TEST_F(VlSummaryTableOnPage, ClickingACellSelectsItsCases)
{
    Place(qel_FourChar("tfmt"), QPointF(62, 301));
    vl_CMeasuresTableFrame* frame = SummaryFrame();
    ASSERT_NE(frame, nullptr);
    vl_CMTView& view = *frame->GetTableView();
    ASSERT_TRUE(DropOn(*frame, *view.GetRowHeader(), AttributeDrag(mSex)));
    ASSERT_TRUE(DropOn(*frame, *view.GetColumnHeader(), AttributeDrag(mSmoker)));
    Shown(Page());
    vl_CCollection& people = *dynamic_cast<vl_CCollectionFrame*>(Content().GetPage().GetFirstFrame())->GetCollection();
    const auto click = [&](qel_CTableView& pane, const qel_STableCell& cell) {
        const qel_CRect rect = pane.LocalToCanvas(pane.MapContentRect(pane.GetCellRect(cell)));
        const QPointF point((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        Mouse(Page(), QEvent::MouseButtonPress, point, Qt::LeftButton);
        Mouse(Page(), QEvent::MouseButtonRelease, point, Qt::LeftButton);
        return rect;
    };
    // F and no: cases 1 and 5.
    const qel_CRect cell = click(*view.GetBody(), qel_STableCell(0, 0));
    EXPECT_EQ(people.CountSelected(), 2);
    const QImage image = Shown(Page());
    const qel_CColor hilite = GetColorScheme().GetHiliteColor();
    EXPECT_EQ(image.pixelColor(static_cast<int>(cell.left) + 2, static_cast<int>(cell.bottom) - 3),
              QColor(hilite.GetRed8(), hilite.GetGreen8(), hilite.GetBlue8()));
    click(*view.GetGrandTotal(), qel_STableCell(0, 0));
    EXPECT_EQ(people.CountSelected(), 5);
    // Undoing the drops and the table's creation takes the table and its frame away.
    const int32_t components = Content().CountComponents();
    qel_CUndoHistory& history = mDocument->GetDocument().GetUndoHistory();
    for (int i = 0; i < 3; ++i)
        history.Undo();
    Shown(Page());
    EXPECT_EQ(Content().CountComponents(), components - 1);
    EXPECT_EQ(SummaryFrame(), nullptr);
    history.Redo();
    ASSERT_NE(SummaryFrame(), nullptr);
    EXPECT_GT(DarkPixels(Shown(Page()), *SummaryFrame()->GetTableView()->GetCorner()), 20) << "the prompt again";
}

// A click on an attribute's name selects it, and the header offers it as a drag: the
// attribute of the table's collection, and its name as text.
TEST_F(VlSummaryTableOnPage, AClickedHeaderAttributeIsOfferedAsADrag)
{
    Place(qel_FourChar("tfmt"), QPointF(62, 301));
    vl_CMeasuresTableFrame* frame = SummaryFrame();
    ASSERT_NE(frame, nullptr);
    vl_CMTView& view = *frame->GetTableView();
    ASSERT_TRUE(DropOn(*frame, *view.GetColumnHeader(), AttributeDrag(mSmoker)));
    Shown(Page());
    vl_CMTDragDropHeaderView& header = *view.GetColumnHeader();
    const qel_CRect name = header.LocalToCanvas(header.GetCellRect(qel_STableCell(0, 0)));
    const QPointF point((name.left + name.right) / 2, (name.top + name.bottom) / 2);
    {
        // The button is let go where it went down: the click starts no drag.
        CScriptedMouse still({});
        Mouse(Page(), QEvent::MouseButtonPress, point, Qt::LeftButton);
        Mouse(Page(), QEvent::MouseButtonRelease, point, Qt::LeftButton);
    }
    vl_CMTModel& model = frame->GetTableContent()->GetModel();
    int32_t axis = -1, position = -1;
    model.GetSelectedAttribute(axis, position);
    EXPECT_EQ(axis, 0);
    EXPECT_EQ(position, 0);
    EXPECT_TRUE(header.CanDragCell(qel_STableCell(0, 0)));
    EXPECT_FALSE(header.CanDragCell(qel_STableCell(0, 1))) << "a category cell";
    std::vector<qel_FourCC> formats;
    header.GetOfferedFormats(formats);
    EXPECT_EQ(formats, (std::vector<qel_FourCC>{qel_FourChar("DCar"), qel_FourChar("Qtxt")}));
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    header.WriteFormat(stream, qel_FourChar("Qtxt"));
    EXPECT_EQ(std::string(sink.GetBytes().begin(), sink.GetBytes().end()), "Smoker");
    EXPECT_GT(header.GetFormatSize(qel_FourChar("DCar")), 0);
    // The drag names the document, as a graph's axis checks before it takes attributes.
    const qel_CMouseEvent press(kEventMouseDown, MouseRecord(static_cast<int16_t>(point.x()), static_cast<int16_t>(point.y())),
                                nullptr, 1);
    qel_SDragSourceRecord record;
    header.GetDragSourceRecord(press, record);
    EXPECT_NE(record.component, 0u);
    EXPECT_EQ(record.component, frame->GetComponent()->GetOwner()->GetOwnerID());
}

namespace {

// The menu bar's Summary menu after its update pass, or null when the bar has none.
QMenu* SummaryMenu(CMainFrame& window)
{
    for (QAction* top : window.menuBar()->actions()) {
        QMenu* menu = top->menu();
        if (menu == nullptr || menu->title().remove('&') != QStringLiteral("Summary"))
            continue;
        emit menu->aboutToShow();
        return menu;
    }
    return nullptr;
}

// Each item's text, "+" before it when enabled, "-" when not; separators left out.
std::vector<std::string> Items(const QMenu& menu)
{
    std::vector<std::string> items;
    for (QAction* action : menu.actions())
        if (!action->isSeparator())
            items.push_back((action->isEnabled() ? "+" : "-") + action->text().remove('&').toStdString());
    return items;
}

}  // namespace

// The Summary menu stands in the menu bar while the table is selected, with its items
// enabled for the table as it is, and leaves when another frame or nothing is selected.
TEST_F(VlSummaryTableOnPage, ItsSummaryMenuIsInTheMenuBarOnlyWhileItIsSelected)
{
    CMainFrame& window = mApp->GetMainFrame();
    EXPECT_EQ(SummaryMenu(window), nullptr) << "no summary table yet";
    Place(qel_FourChar("tfmt"), QPointF(62, 301));
    vl_CMeasuresTableFrame* frame = SummaryFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(DropOn(*frame, *frame->GetTableView()->GetRowHeader(), AttributeDrag(mSex)));
    bdl_COverlapFrameContainer& page = Content().GetPage();
    // As a click on the empty page and then on the table do.
    page.SetTarget(nullptr);
    ASSERT_FALSE(frame->IsSelected());
    EXPECT_EQ(SummaryMenu(window), nullptr) << "nothing selected";
    page.SetTarget(frame);
    ASSERT_TRUE(frame->IsSelected());
    QMenu* menu = SummaryMenu(window);
    ASSERT_NE(menu, nullptr);
    // The cells count Sex: there is no numeric attribute for the statistics sets.
    EXPECT_EQ(Items(*menu), (std::vector<std::string>{"+Add Formula", "-Add Basic Statistics",
                                                      "-Add Five-Number Summary", "-Remove Attribute",
                                                      "+Sort Categories By Formula Value", "+Format Numbers",
                                                      "+Create Collection From Cells"}));

    // Chosen from the bar: count() sorts the rows, F 3 and M 2, and one Undo puts them back.
    vl_CMTModel& model = frame->GetTableContent()->GetModel();
    const auto firstRow = [&model] {
        qel_CString name;
        model.GetAnalysis()->GetHeaderText(1, qel_STableCell(1, 0), name);
        return std::string(name);
    };
    ASSERT_EQ(firstRow(), "F");
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("Sort Categories By Formula Value"))
            action->trigger();
    QApplication::processEvents();
    EXPECT_EQ(firstRow(), "M");
    mDocument->GetDocument().GetUndoHistory().Undo();
    EXPECT_EQ(firstRow(), "F");

    // The collection selected instead: the menu goes; selected again, it comes back once.
    page.SetTarget(page.GetFirstFrame());
    ASSERT_FALSE(frame->IsSelected());
    EXPECT_EQ(SummaryMenu(window), nullptr);
    page.SetTarget(frame);
    int summaries = 0;
    for (QAction* top : window.menuBar()->actions())
        summaries += top->menu() != nullptr && top->menu()->title().remove('&') == QStringLiteral("Summary") ? 1 : 0;
    EXPECT_EQ(summaries, 1);
}

// Add Basic Statistics and Add Five-Number Summary are offered wherever a table summarises
// a numeric attribute, one broken down by a categorical one on the other axis too; a table
// without one (empty, or of categorical attributes alone, whose cells count) goes without
// them, as their mean() and the others would read an error in every cell. Chosen from the
// menu bar, the set is added, its cells read numbers, and one Undo takes it back.
TEST_F(VlSummaryTableOnPage, OffersTheStatisticsSetsUnlessItOnlyCounts)
{
    namespace menus = qel_qt_MenuBarTestSupport;
    const vl_CAttributeReference age = AddNumbers("Age", {30, 41, 25, 52, 38});
    struct SRow {
        const char* name;
        const vl_CAttributeReference* rows;
        const vl_CAttributeReference* columns;
        bool offered;
    };
    const SRow rows[] = {
        {"nothing placed", nullptr, nullptr, false},
        {"Age alone", nullptr, &age, true},
        {"Sex alone", &mSex, nullptr, false},
        {"Age by Sex", &mSex, &age, true},
        {"Sex by Smoker", &mSex, &mSmoker, false},
    };
    QMenuBar& bar = *mApp->GetMainFrame().menuBar();
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Place(qel_FourChar("tfmt"), QPointF(62, 301));
        vl_CMeasuresTableFrame* frame = SummaryFrame();
        ASSERT_NE(frame, nullptr);
        if (row.rows != nullptr) {
            ASSERT_TRUE(DropOn(*frame, *frame->GetTableView()->GetRowHeader(), AttributeDrag(*row.rows)));
        }
        if (row.columns != nullptr) {
            ASSERT_TRUE(DropOn(*frame, *frame->GetTableView()->GetColumnHeader(), AttributeDrag(*row.columns)));
        }
        Content().GetPage().SetTarget(frame);
        vl_CMTModel& model = frame->GetTableContent()->GetModel();
        for (const QString& item : {QStringLiteral("Add Basic Statistics"), QStringLiteral("Add Five-Number Summary")}) {
            SCOPED_TRACE(item.toStdString());
            const int32_t before = model.GetAnalysis()->GetFormulaCount();
            const double heightBefore = frame->GetFrameInCanvas().GetHeight();
            bool chosen = false;
            menus::Choose(bar, QStringLiteral("Summary"), item, &chosen);
            EXPECT_EQ(chosen, row.offered);
            if (!row.offered)
                continue;
            EXPECT_TRUE(item.contains(QLatin1String("Basic")) ? model.HasBasicStatistics() : model.HasFiveNumberSummary());
            EXPECT_GT(model.GetAnalysis()->GetFormulaCount(), before);
            for (int32_t formula = 0; formula < model.GetAnalysis()->GetFormulaCount(); ++formula) {
                qel_CString text;
                model.GetAnalysis()->GetCellText(qel_STableCell(0, 0), formula, text);
                EXPECT_EQ(std::string(text).find('#'), std::string::npos) << formula << ": " << text;
            }
            // One step, the frame's growing with it.
            const std::vector<std::string> edit = menus::Choose(bar, QStringLiteral("Edit"), QStringLiteral("Undo ") + item);
            ASSERT_FALSE(edit.empty());
            EXPECT_EQ(edit.front(), "Undo " + item.toStdString() + "\tCtrl+Z");
            EXPECT_EQ(model.GetAnalysis()->GetFormulaCount(), before);
            EXPECT_EQ(frame->GetFrameInCanvas().GetHeight(), heightBefore);
        }
        // The table goes, so that the next row starts with a table of its own.
        Content().GetPage().SetTarget(frame);
        qel_CString name;
        frame->GetComponent()->GetDisplayName(name, 1);
        bool deleted = false;
        menus::Choose(bar, QStringLiteral("Object"), QStringLiteral("Delete ") + QString::fromStdString(name), &deleted);
        ASSERT_TRUE(deleted);
        ASSERT_EQ(SummaryFrame(), nullptr);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The context menu of the table holds the document's commands for the table itself,
// enabled as the page gives them: Duplicate makes a second summary table and Delete takes
// the table away, each undone by one step. Rerandomize is off: the collection has no
// random origin to draw again.
TEST_F(VlSummaryTableOnPage, ItsContextMenuDuplicatesAndDeletesTheTable)
{
    Place(qel_FourChar("tfmt"), QPointF(62, 301));
    vl_CMeasuresTableFrame* frame = SummaryFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(DropOn(*frame, *frame->GetTableView()->GetRowHeader(), AttributeDrag(mSex)));
    Content().GetPage().SetTarget(frame);
    const auto summaryTables = [this] {
        int count = 0;
        for (bdl_CComponentFrame* f = Content().GetPage().GetFirstFrame(); f != nullptr;
             f = Content().GetPage().GetFrameAfter(f))
            count += dynamic_cast<vl_CMeasuresTableFrame*>(f) != nullptr ? 1 : 0;
        return count;
    };
    // Opens the table's context menu over its body, notes its items ("text" or "text
    // (off)") and chooses the item of the text.
    const auto choose = [this](vl_CMeasuresTableFrame& table, const QString& text) {
        const qel_CPoint centre = table.GetTableView()->GetBody()->GetFrameInCanvas().GetCenter();
        const QPoint at(static_cast<int>(centre.x), static_cast<int>(centre.y));
        return ChooseInContextMenu(at, text);
    };

    const std::vector<std::string> offered = choose(*frame, QStringLiteral("Duplicate Summary Table"));
    EXPECT_EQ(offered, (std::vector<std::string>{"Add Formula", "Add Basic Statistics (off)",
                                                 "Add Five-Number Summary (off)", "Remove Attribute (off)", "Sort Categories By Formula Value",
                                                 "Rerandomize (off)", "Create Collection From Cells", "View In Window",
                                                 "Duplicate Summary Table", "Delete Summary Table"}));
    EXPECT_EQ(summaryTables(), 2);
    qel_CUndoHistory& history = mDocument->GetDocument().GetUndoHistory();
    history.Undo();
    EXPECT_EQ(summaryTables(), 1);

    frame = SummaryFrame();
    ASSERT_NE(frame, nullptr);
    Content().GetPage().SetTarget(frame);
    choose(*frame, QStringLiteral("Delete Summary Table"));
    EXPECT_EQ(summaryTables(), 0);
    history.Undo();
    ASSERT_EQ(summaryTables(), 1);
    const vl_CMeasuresAnalysis& analysis = *SummaryFrame()->GetTableContent()->GetModel().GetAnalysis();
    EXPECT_EQ(analysis.GetAttributeCount(0) + analysis.GetAttributeCount(1), 1)
        << "the table comes back with its attribute";
    EXPECT_TRUE(mAlerts.texts.empty());
}

// An attribute the table shows deleted from its collection (Cut or Clear of the column):
// the table lets it go, and the one undo step of the delete brings back the attribute and
// the table's rows with their counts; redo takes them away again.
TEST_F(VlSummaryTableOnPage, ADeletedAttributeComesBackOnTheTableWithItsUndo)
{
    Place(qel_FourChar("tfmt"), QPointF(62, 301));
    vl_CMeasuresTableFrame* frame = SummaryFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(DropOn(*frame, *frame->GetTableView()->GetRowHeader(), AttributeDrag(mSex)));
    ASSERT_TRUE(DropOn(*frame, *frame->GetTableView()->GetColumnHeader(), AttributeDrag(mSmoker)));
    vl_CMTModel& model = frame->GetTableContent()->GetModel();
    const vl_CMeasuresAnalysis& analysis = *model.GetAnalysis();
    // What the table shows: its attributes by axis and the count of every cell.
    const auto shown = [&model, &analysis] {
        std::string text = std::to_string(analysis.GetAttributeCount(0)) + "x" +
                           std::to_string(analysis.GetAttributeCount(1)) + ":";
        const qel_CTable& cells = model.GetCellTable();
        for (int32_t row = 0; row < cells.GetRowCount(); ++row)
            for (int32_t column = 0; column < cells.GetColumnCount(); ++column)
                text += " " + std::to_string(analysis.GetCellCaseCount(qel_STableCell(row, column)));
        return text;
    };
    const std::string before = shown();
    ASSERT_EQ(before, "1x1: 2 1 1 1");
    vl_CCollection& collection = *dynamic_cast<vl_CCollectionFrame*>(Content().GetPage().GetFirstFrame())->GetCollection();
    qel_CUndoHistory& history = mDocument->GetDocument().GetUndoHistory();
    for (const int32_t kind : {kCommandCut, kCommandClear}) {
        SCOPED_TRACE(kind == kCommandCut ? "cut" : "clear");
        auto* command = new vl_CDeleteAttributesCommand(&mDocument->GetDocument(), collection, kind);
        command->AddAttribute(mSex);
        ASSERT_TRUE(command->Do(true));
        QApplication::processEvents();
        const std::string without = shown();
        EXPECT_NE(without, before);
        EXPECT_EQ(analysis.GetAttributeCount(0) + analysis.GetAttributeCount(1), 1) << without;
        history.Undo();
        QApplication::processEvents();
        EXPECT_EQ(shown(), before);
        history.Redo();
        QApplication::processEvents();
        EXPECT_EQ(shown(), without);
        history.Undo();
        QApplication::processEvents();
        EXPECT_EQ(shown(), before);
        ASSERT_TRUE(collection.FindAttribute("Sex", mSex, false));
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// A black line runs down the row header's left edge, over what the panes draw there.
TEST_F(VlSummaryTableOnPage, ALineRunsDownTheRowHeadersLeftEdge)
{
    Place(qel_FourChar("tfmt"), QPointF(62, 301));
    vl_CMeasuresTableFrame* frame = SummaryFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(DropOn(*frame, *frame->GetTableView()->GetRowHeader(), AttributeDrag(mSex)));
    const QImage image = Shown(Page());
    const qel_CRect header = frame->GetTableView()->GetRowHeader()->GetFrameInCanvas();
    ASSERT_GT(header.bottom - header.top, 10);
    int black = 0;
    int rows = 0;
    for (int y = static_cast<int>(header.top); y < static_cast<int>(header.bottom); ++y, ++rows)
        black += image.pixelColor(static_cast<int>(header.left), y) == QColor(Qt::black) ? 1 : 0;
    EXPECT_EQ(black, rows);
}

// The table's formulas stand under it, one labelled row each, drawn on the page; a formula
// added from the Summary menu brings its row, and clicking a row selects its formula.
TEST_F(VlSummaryTableOnPage, ItsFormulasStandInRowsUnderTheTable)
{
    const vl_CAttributeReference age = AddNumbers("Age", {30, 41, 25, 52, 38});
    Place(qel_FourChar("tfmt"), QPointF(62, 301));
    vl_CMeasuresTableFrame* frame = SummaryFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(DropOn(*frame, *frame->GetTableView()->GetRowHeader(), AttributeDrag(age)));
    vl_CStackedFormulaView* formulas = frame->GetFormulaView();
    ASSERT_NE(formulas, nullptr);
    ASSERT_EQ(formulas->CountRows(), 1);
    EXPECT_EQ(std::string(formulas->GetRow(0)->GetLabelText()), "S1 = ");
    const qel_CRect table = frame->GetTableView()->GetFrameInSuper();
    const qel_CRect rows = formulas->GetFrameInSuper();
    EXPECT_EQ(rows.top, table.bottom);
    EXPECT_EQ(rows.GetHeight(), formulas->GetPreferredSize().y);
    EXPECT_GT(DarkPixels(Shown(Page()), *formulas->GetRow(0)), 10) << "the row's text is drawn";

    ASSERT_TRUE(frame->GetMenuHandler()->DoCommand(vl_CMeasuresMenuHandler::kAddFiveNumberSummary));
    // The page gives the frame its new size once the events of the resize are handled.
    Shown(Page());
    const int32_t count = frame->GetTableContent()->GetModel().GetAnalysis()->GetFormulaCount();
    ASSERT_GT(count, 1);
    ASSERT_EQ(formulas->CountRows(), count);
    EXPECT_LE(formulas->GetFrameInSuper().bottom, frame->GetLocalBounds().bottom) << "the frame holds every row";
    // The window draws only what it shows: the last row is scrolled into view.
    const qel_CRect lastRow = formulas->GetRow(count - 1)->GetFrameInCanvas();
    mApp->GetMainFrame().GetActiveChild()->GetView().ensureVisible(static_cast<int>(lastRow.left),
                                                                    static_cast<int>(lastRow.bottom));
    EXPECT_GT(DarkPixels(Shown(Page()), *formulas->GetRow(count - 1)), 10);

    const qel_CRect last = formulas->GetRow(count - 1)->GetFrameInCanvas();
    CScriptedMouse still({});
    Mouse(Page(), QEvent::MouseMove, QPointF(last.left + 8, (last.top + last.bottom) / 2), Qt::NoButton);
    Mouse(Page(), QEvent::MouseButtonPress, QPointF(last.left + 8, (last.top + last.bottom) / 2), Qt::LeftButton);
    Mouse(Page(), QEvent::MouseButtonRelease, QPointF(last.left + 8, (last.top + last.bottom) / 2), Qt::LeftButton);
    EXPECT_EQ(frame->GetTableContent()->GetModel().GetAnalysis()->GetSelectedIndex(), count - 1);
    EXPECT_TRUE(formulas->GetRow(count - 1)->IsSelected());
    EXPECT_TRUE(mAlerts.texts.empty());
}

#include "vl_qt_CFormulaEditViewWidget.h"
#include "vl_qt_CFormulaEditWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>

namespace {

// The menu of the menu bar with the title (its mnemonic marker dropped), after its update
// pass; null when the bar has none.
QMenu* MenuTitled(CMainFrame& window, const QString& title)
{
    for (QAction* top : window.menuBar()->actions()) {
        QMenu* menu = top->menu();
        if (menu != nullptr && menu->title().remove('&') == title) {
            emit menu->aboutToShow();
            return menu;
        }
    }
    return nullptr;
}

// Once the formula editor window is up (a watcher of its modal loop), notes its title and
// prompt, types the text into its field and presses Return.
struct SEditorTyping {
    QString title;
    QString prompt;
    QString opened;
    void Start(const QString& typed)
    {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [this, timer, typed] {
            auto* dialog = dynamic_cast<vl_qt_CFormulaEditWindow*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            timer->stop();
            timer->deleteLater();
            title = dialog->windowTitle();
            auto* label = dialog->findChild<QLabel*>(QStringLiteral("prompt"));
            prompt = label != nullptr ? label->text() : QString();
            auto* field = dialog->findChild<vl_qt_CFormulaEditViewWidget*>(QStringLiteral("formula"));
            opened = field->GetShownText();
            field->SelectAll();
            QTest::keyClicks(field, typed);
            QTest::keyClick(field, Qt::Key_Return);
        });
        timer->start();
    }
};

}  // namespace

// A formula of the table, selected by a click on its row, edited from the Edit menu in
// the formula editor window: what is typed there becomes the measure the cells show, and
// one undo brings the counts back.
// R: tapply(c(160, 180, 165, 175, 170), c("F", "M", "F", "M", "F"), median) is F 165, M 177.5.
TEST_F(VlSummaryTableOnPage, EditFormulaFromTheEditMenuChangesWhatTheCellsShow)
{
    const vl_CAttributeReference height = AddNumbers("Height", {160, 180, 165, 175, 170});
    Place(qel_FourChar("tfmt"), QPointF(62, 301));
    vl_CMeasuresTableFrame* frame = SummaryFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(DropOn(*frame, *frame->GetTableView()->GetRowHeader(), AttributeDrag(mSex)));
    vl_CMeasuresAnalysis& analysis = *frame->GetTableContent()->GetModel().GetAnalysis();
    const auto cells = [&analysis] {
        std::vector<std::string> shown;
        for (int32_t row = 0; row < 2; ++row) {
            qel_CString text;
            analysis.GetCellText(qel_STableCell(0, row), 0, text);
            shown.push_back(text);
        }
        return shown;
    };
    ASSERT_EQ(cells(), (std::vector<std::string>{"3", "2"}));

    CMainFrame& window = mApp->GetMainFrame();
    QMenu* edit = MenuTitled(window, QStringLiteral("Edit"));
    ASSERT_NE(edit, nullptr);
    const auto editFormula = [edit] {
        for (QAction* action : edit->actions())
            if (action->text().remove('&') == QStringLiteral("Edit Formula\tCtrl+E"))
                return action;
        return static_cast<QAction*>(nullptr);
    };
    ASSERT_NE(editFormula(), nullptr) << "with its shortcut";
    Content().GetPage().SetTarget(frame);
    emit edit->aboutToShow();
    EXPECT_FALSE(editFormula()->isEnabled()) << "no formula selected yet";

    const qel_CRect row = frame->GetFormulaView()->GetRow(0)->GetFrameInCanvas();
    const QPointF onRow(row.left + 8, (row.top + row.bottom) / 2);
    CScriptedMouse still({});
    Mouse(Page(), QEvent::MouseMove, onRow, Qt::NoButton);
    Mouse(Page(), QEvent::MouseButtonPress, onRow, Qt::LeftButton);
    Mouse(Page(), QEvent::MouseButtonRelease, onRow, Qt::LeftButton);
    ASSERT_EQ(analysis.GetSelectedIndex(), 0);
    ASSERT_TRUE(frame->IsSelected());
    emit edit->aboutToShow();
    ASSERT_TRUE(editFormula()->isEnabled());

    const QImage before = Shown(Page());
    SEditorTyping typing;
    typing.Start(QStringLiteral("median(Height)"));
    editFormula()->trigger();
    QApplication::processEvents();
    EXPECT_EQ(vl_qt_CFormulaEditWindow::CountOpenEditors(), 0);
    EXPECT_EQ(typing.title, QStringLiteral("Expression for value"));
    EXPECT_EQ(typing.prompt, QStringLiteral("S1 ="));
    EXPECT_FALSE(typing.opened.isEmpty()) << "the editor opens on count()";
    EXPECT_EQ(cells(), (std::vector<std::string>{"165", "177.5"}));
    EXPECT_NE(std::string(frame->GetFormulaView()->GetRow(0)->GetFormulaText()).find("median"), std::string::npos);
    const QImage after = Shown(Page());
    const qel_CRect body = frame->GetTableView()->GetFrameInCanvas();
    int changed = 0;
    for (int y = static_cast<int>(body.top); y < static_cast<int>(body.bottom); ++y)
        for (int x = static_cast<int>(body.left); x < static_cast<int>(body.right); ++x)
            changed += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
    EXPECT_GT(changed, 20) << "the cells are drawn anew";
    EXPECT_TRUE(mAlerts.texts.empty());

    mDocument->GetDocument().GetUndoHistory().Undo();
    EXPECT_EQ(cells(), (std::vector<std::string>{"3", "2"}));
}
