// Drawing on a scrolled page of the real program: whatever a drag, a selection or an undo
// redraws while the page is scrolled lands where a full redraw of the page puts it, for
// every kind of object on the page (collection box, case table, graph, test).
#include "CChildFrame.h"
#include "CQuarloAppFixture.h"
#include "DropTestSupport.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_CUndoHistory.h"
#include "qel_CDequeSink.h"
#include "qel_CIndexSet.h"
#include "qel_CWriteStream.h"
#include "qel_SDragSourceRecord.h"
#include "vl_CAttributeFormat.h"
#include "vl_CAxisWrapperView.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_CCorralView.h"
#include "vl_CDataElement.h"
#include "vl_CGraph.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphFrame.h"
#include "vl_CGraphLayoutView.h"
#include "vl_CGraphView.h"
#include "vl_CPlotView.h"
#include "vl_CPlotWrapperView.h"
#include "vl_CStatFrame.h"
#include "vl_CTableFrame.h"
#include "vl_CToolbarWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The program with a collection of x and y (eight cases) at the page's top left, its case
// table below it, a scatter plot of y against x to the right and lower down, and a test
// at the bottom.
class CScrolledPage : public CQuarloAppFixture {
protected:
    void SetUp() override
    {
        CQuarloAppFixture::SetUp();
        if (HasFatalFailure())
            return;
        Place(qel_FourChar("tfcl"), QPointF(20, 20));
        mBox = Find<vl_CCollectionFrame>();
        ASSERT_NE(mBox, nullptr);
        vl_CCollection& cases = *mBox->GetCollection();
        cases.AddAttribute(mX, "x", 0);
        cases.AddAttribute(mY, "y", 0);
        const double xs[] = {4.1, 5.3, 3.8, 6.2, 5.0, 4.7, 5.9, 4.4};
        cases.InsertCases(0, 8, 0);
        for (int32_t i = 0; i < 8; ++i) {
            vl_CDataElement value;
            value.SetReal(xs[i]);
            cases.SetValue(i, mX, value);
            value.SetReal(i + 1);
            cases.SetValue(i, mY, value);
        }
        Place(qel_FourChar("tftb"), QPointF(20, 170));
        Place(qel_FourChar("tfgb"), QPointF(340, 300));
        Place(qel_FourChar("tfht"), QPointF(40, 460));
        mTable = Find<vl_CTableFrame>();
        mGraph = Find<vl_CGraphFrame>();
        mTest = Find<vl_CStatFrame>();
        ASSERT_NE(mTable, nullptr);
        ASSERT_NE(mGraph, nullptr);
        ASSERT_NE(mTest, nullptr);
        ASSERT_TRUE(DropOnAxis(0, mX));
        ASSERT_TRUE(DropOnAxis(1, mY));
        Click(Page(), QPointF(700, 40));
        QApplication::processEvents();
    }
    template <class F>
    F* Find() const
    {
        bdl_COverlapFrameContainer& page = Content().GetPage();
        for (bdl_CComponentFrame* frame = page.GetFirstFrame(); frame != nullptr; frame = page.GetFrameAfter(frame))
            if (auto* found = dynamic_cast<F*>(frame))
                return found;
        return nullptr;
    }
    void Place(qel_FourCC tool, QPointF point)
    {
        mApp->GetMainFrame().GetToolShelf().GetToolAction(tool)->trigger();
        Click(Page(), point);
        QApplication::processEvents();
    }
    vl_CGraphView& MainGraph() const
    {
        return *dynamic_cast<vl_CGraphLayoutView&>(*mGraph->GetLayoutView()).GetMainGraphView();
    }
    // The attribute dragged from the collection box onto the graph's axis.
    bool DropOnAxis(int32_t axis, const vl_CAttributeReference& attribute)
    {
        vl_CAttributeFormat format;
        format.AddEntry(bdl_CComponentReference(mBox->GetComponent()), attribute);
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        format.Write(stream);
        qel_SDragSourceRecord record;
        InitDragSourceRecord(record, 1);
        record.component = mBox->GetComponent()->GetOwner()->GetOwnerID();
        const auto bytes = record.ToBytes();
        CItemsDrag drag({{{qel_FourChar("DCar"), std::string(sink.GetBytes().begin(), sink.GetBytes().end())},
                          {qel_FourChar("Qdrg"), std::string(bytes.begin(), bytes.end())}}});
        const qel_CPoint point = MainGraph().GetAxisWrapper(axis)->GetFrameInCanvas().GetCenter();
        mGraph->GetDropHandler()->DragEnter(drag, point);
        return mGraph->GetDropHandler()->Drop(drag, point);
    }
    // A press at the point, the mouse then held along the path and let go at its end.
    void Drag(const qel_CPoint& from, std::vector<qel_CPoint> path)
    {
        const qel_CPoint end = path.back();
        {
            CScriptedMouse mouse(std::move(path));
            Mouse(Page(), QEvent::MouseMove, QPointF(from.x, from.y), Qt::NoButton);
            Mouse(Page(), QEvent::MouseButtonPress, QPointF(from.x, from.y), Qt::LeftButton);
        }
        Mouse(Page(), QEvent::MouseButtonRelease, QPointF(end.x, end.y), Qt::LeftButton);
        QApplication::processEvents();
    }
    // A path of a few steps from the point by the offset.
    static std::vector<qel_CPoint> Path(const qel_CPoint& from, double dx, double dy)
    {
        std::vector<qel_CPoint> path;
        for (int step = 1; step <= 4; ++step)
            path.emplace_back(from.x + dx * step / 4, from.y + dy * step / 4);
        return path;
    }
    // The frame's size box: the bottom-right handle of its outline.
    static qel_CPoint SizeBox(const bdl_CComponentFrame& frame)
    {
        const qel_CRect r = frame.GetFrameInCanvas();
        return qel_CPoint(r.right + 3, r.bottom + 3);
    }
    // The page as the program left it against a full redraw, as an assertion that names
    // how many pixels differ.
    ::testing::AssertionResult AsFullRedraw() const
    {
        const int differing = PixelsApartFromAFullRedraw();
        if (differing == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << differing << " pixels differ from a full redraw";
    }
    int32_t SelectedCases() const
    {
        const qel_CIndexSet* selection = mBox->GetCollection()->GetSelection();
        return selection != nullptr ? selection->GetCount() : 0;
    }

    vl_CCollectionFrame* mBox = nullptr;
    vl_CTableFrame* mTable = nullptr;
    vl_CGraphFrame* mGraph = nullptr;
    vl_CStatFrame* mTest = nullptr;
    vl_CAttributeReference mX, mY;
};

// The page scrolled by each row's amount (none, down, right, both ways). Cases selected by
// a marquee in the scatter plot and in the collection box redraw the other views of the
// collection (the table's rows, the box's icons, the plot's points); the size box of each
// kind of object dragged, a click on the empty page after it and the resize undone: the
// backing store holds what a full redraw of the page draws, after each step.
TEST_F(CScrolledPage, WhatADragRedrawsLandsWhereTheFullRedrawPutsIt)
{
    struct SRow {
        const char* name;
        int x;
        int y;
    };
    const SRow rows[] = {
        {"unscrolled", 0, 0},
        {"down", 0, 130},
        {"right", 70, 0},
        {"down and right", 70, 130},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        ScrollPageTo(row.x, row.y);
        ASSERT_TRUE(AsFullRedraw()) << "scrolled";

        // A marquee from the plot's top-left corner over its middle.
        const qel_CRect plot = MainGraph().GetPlotWrapper()->GetFrameInCanvas();
        const qel_CPoint corner(plot.left + 4, plot.top + 4);
        Drag(corner, Path(corner, plot.GetWidth() * 0.6, plot.GetHeight() * 0.7));
        EXPECT_GT(SelectedCases(), 0);
        EXPECT_LT(SelectedCases(), 8);
        EXPECT_TRUE(AsFullRedraw()) << "marquee in the scatter plot";

        // A marquee over the box's icons.
        const qel_CRect corral = mBox->GetCorralView()->GetFrameInCanvas();
        const qel_CPoint start(corral.left + 2, corral.top + 2);
        Drag(start, Path(start, corral.GetWidth() - 4, corral.GetHeight() - 4));
        EXPECT_GT(SelectedCases(), 0);
        EXPECT_TRUE(AsFullRedraw()) << "marquee in the collection box";

        const std::vector<std::pair<const char*, bdl_CComponentFrame*>> frames = {
            {"collection box", mBox}, {"case table", mTable}, {"graph", mGraph}, {"test", mTest}};
        for (const auto& [kind, frame] : frames) {
            SCOPED_TRACE(kind);
            const qel_CPoint was = frame->GetSize();
            const qel_CPoint box = SizeBox(*frame);
            Drag(box, Path(box, 36, 24));
            EXPECT_GT(frame->GetSize().x, was.x + 30);
            EXPECT_GT(frame->GetSize().y, was.y + 18);
            EXPECT_TRUE(AsFullRedraw()) << "size box dragged";
            Click(Page(), QPointF(row.x + 620, row.y + 12));
            EXPECT_TRUE(AsFullRedraw()) << "click on the page after the drag";
            Key(Page(), Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
            EXPECT_EQ(frame->GetSize().x, was.x);
            EXPECT_EQ(frame->GetSize().y, was.y);
            EXPECT_TRUE(AsFullRedraw()) << "resize undone";
        }
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The high end of each of the scatter's axes dragged toward the low end widens the axis:
// the tick labels of the old scale go with it, on a page scrolled each way, after the drag
// and after its undo.
TEST_F(CScrolledPage, ADraggedAxisEndLeavesNoOldTickLabels)
{
    struct SRow {
        const char* name;
        int x;
        int y;
    };
    const SRow rows[] = {{"unscrolled", 0, 0}, {"down", 0, 130}, {"right", 70, 0}, {"down and right", 70, 130}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        ScrollPageTo(row.x, row.y);
        for (int32_t index : {0, 1}) {
            SCOPED_TRACE(index == 0 ? "horizontal axis" : "vertical axis");
            // Undo may give the graph another axis object: it is looked up each time.
            const auto bounds = [this, index] {
                const vl_CAxis* shown = MainGraph().GetAxisWrapper(index)->GetAxis();
                const auto* axis = dynamic_cast<const vl_CCellLinearAxis*>(shown);
                return axis != nullptr ? std::make_pair(axis->GetLowerBound(), axis->GetUpperBound())
                                       : std::make_pair(0.0, 0.0);
            };
            const qel_CRect strip = MainGraph().GetAxisWrapper(index)->GetFrameInCanvas();
            // The high end: the right of a horizontal axis, the top of a vertical one, on
            // the tick labels' side next to the plot.
            const qel_CPoint end = index == 0 ? qel_CPoint(strip.left + strip.GetWidth() * 0.9, strip.top + 6)
                                              : qel_CPoint(strip.right - 6, strip.top + strip.GetHeight() * 0.1);
            const double dx = index == 0 ? -strip.GetWidth() * 0.4 : 0;
            const double dy = index == 0 ? 0 : strip.GetHeight() * 0.4;
            const auto before = bounds();
            ASSERT_LT(before.first, before.second);
            Drag(end, Path(end, dx, dy));
            EXPECT_NE(bounds(), before) << "the axis changed";
            EXPECT_TRUE(AsFullRedraw()) << "widened";
            qel_CString text;
            qel_CString redo;
            mApp->GetDocuments()[0]->GetDocument().GetUndoHistory().GetUndoRedoTexts(text, redo);
            ASSERT_EQ(std::string(text), "&Undo Drag Axis");
            Key(Page(), Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
            EXPECT_EQ(bounds(), before) << "the drag undone";
            EXPECT_TRUE(AsFullRedraw()) << "undone";
        }
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

} // namespace
