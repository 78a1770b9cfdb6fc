// The fixture of the graph view tests: a graph document shown in its frame on a window in
// memory, the colours the plots draw in, and a status bar that keeps its last text.
#pragma once

#include "DropTestSupport.h"
#include "ViewTestSupport.h"
#include "bdl_CFrameArchiver.h"
#include "qel_CDequeSink.h"
#include "qel_CGraphicsContext.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CStaticTextView.h"
#include "qel_CStatusBar.h"
#include "qel_CWriteStream.h"
#include "qel_CIndexSet.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "qel_PinnedLocale.h"
#include "qel_SDragSourceRecord.h"
#include "qel_UEventServices.h"
#include "vl_CAttributeFormat.h"
#include "vl_CAxis.h"
#include "vl_CAxisWrapperView.h"
#include "vl_CBarChartView.h"
#include "vl_CBoxPlot.h"
#include "vl_CBoxPlotView.h"
#include "vl_CBreakdownPlotView.h"
#include "vl_CCellAxisView.h"
#include "vl_CDescPlot.h"
#include "vl_CDescPlotView.h"
#include "vl_CDescPlotMenuH.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CDescAnalysisEngine.h"
#include "vl_CGraphLayout.h"
#include "vl_CGraphView.h"
#include "vl_CDistPlotView.h"
#include "vl_CDistributionAE.h"
#include "vl_CDistributionPlot.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CDotPlotView.h"
#include "vl_CGraph.h"
#include "vl_CGraphFrame.h"
#include "vl_CGraphLayoutView.h"
#include "vl_CColorLegendView.h"
#include "vl_CLegendView.h"
#include "vl_CPointLegendView.h"
#include "vl_COrderedDotPlotView.h"
#include "vl_CPercentilePlotView.h"
#include "vl_CPlot.h"
#include "vl_CPlotSpec.h"
#include "vl_CPlotWrapperView.h"
#include "vl_CRibbonChartView.h"
#include "vl_CScatterView.h"
#include "vl_GraphComponentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>


// Gives each offscreen request a port in memory of the asked size; the third argument has no
// effect here.
class CMemoryPortFactory : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t) override
    {
        return std::make_unique<CMemoryPort>(width, height);
    }
};

const qel_CColor kDotGrey = qel_CColor::From8Bit(160, 160, 164);
const qel_CColor kSelectedRed = qel_CColor::From8Bit(255, 0, 0);

// Tests drop attributes on the axis strips to make a plot, call Draw, then probe pixels or send
// events at canvas points. Points from a plot view are local and go through ToCanvas first.
class VlGraphViews : public vl_CGraphDocumentTest {
protected:
    void SetUp() override
    {
        // The base makes the document, mCases and mGraph, which everything below uses.
        vl_CGraphDocumentTest::SetUp();
        // Installed before the window and frame exist, so whatever they draw offscreen goes to
        // memory; the factory it replaces is kept for TearDown.
        mPrevious = qel_MPortFactory::Install(&mPorts);
        mWindow = std::make_unique<CTestWindow>(320, 260);
        mWindow->position = qel_CPoint(0, 0);
        // x = 1, 2, 3 and y = 10, 30, 20 in the source.
        for (int32_t i = 0; i < 3; ++i)
            Cases().source.SetNumber(i, Cases().y, std::vector<double>{10, 30, 20}[static_cast<size_t>(i)]);
        std::unique_ptr<bdl_CComponentFrame> made = CreateFrameFor(mGraph, mWindow.get(), qel_CRect(0, 0, 300, 245));
        // The typed pointer is taken before ownership moves to the window. If the cast fails, the
        // assertion ends SetUp, the test body is skipped and TearDown still runs.
        mFrame = dynamic_cast<vl_CGraphFrame*>(made.get());
        ASSERT_NE(mFrame, nullptr);
        mWindow->AdoptFrameView(std::move(made));
    }
    void TearDown() override
    {
        // The window owns the frame, so both go while mPorts is still installed; mFrame must not
        // be used after this.
        mWindow.reset();
        qel_MPortFactory::Install(mPrevious);
    }

    vl_CGraphLayoutView& Layout() const
    {
        auto* view = dynamic_cast<vl_CGraphLayoutView*>(mFrame->GetLayoutView());
        EXPECT_NE(view, nullptr);
        return *view;
    }
    vl_CGraphView& Main() const { return *Layout().GetMainGraphView(); }
    vl_CAxisWrapperView& Wrapper(int32_t axis) const { return *Main().GetAxisWrapper(axis); }
    // Looked up on every call, so a test need not hold a view pointer across a drop that changes
    // the plot.
    vl_CPlotView* FirstPlotView() const { return Main().GetPlotWrapper()->GetPlotView(0); }

    // The 'DCar' bytes of attributes of the cases component, by name.
    std::string AttributeBytes(const std::vector<vl_CAttributeReference>& attributes) const
    {
        vl_CAttributeFormat format;
        // Each entry refers to mCases, so the attributes must belong to that component's source.
        for (const vl_CAttributeReference& attribute : attributes)
            format.AddEntry(Ref(*mCases), attribute);
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        format.Write(stream);
        // Built from a range because the bytes may contain zeros, which would cut a C string
        // short.
        return std::string(sink.GetBytes().begin(), sink.GetBytes().end());
    }
    // The drag record of a drag started in another frame of a document.
    static std::string Record(uint32_t ownerId)
    {
        qel_SDragSourceRecord record;
        InitDragSourceRecord(record, 1);
        // The owner id goes in the component field; an id other than mDocument's makes the drag
        // name a different origin.
        record.component = ownerId;
        const auto bytes = record.ToBytes();
        return std::string(bytes.begin(), bytes.end());
    }
    // Drops the attributes on the view (its centre) through the frame's drop handler.
    bool Drop(const qel_CView& target, const std::string& attributes, uint32_t ownerId)
    {
        // One dragged item carries both formats: the attributes and the record of where the drag
        // began.
        CItemsDrag drag({{{kAttributeDragFormat, attributes}, {qel_FourChar("Qdrg"), Record(ownerId)}}});
        const qel_CPoint point = target.GetFrameInCanvas().GetCenter();
        qel_CDropHandler& handler = *mFrame->GetDropHandler();
        // The handler gets the enter before the drop, at the same point, as in a real drag.
        handler.DragEnter(drag, point);
        return handler.Drop(drag, point);
    }
    bool DropOn(int32_t axis, const std::vector<vl_CAttributeReference>& attributes)
    {
        // Uses this document's own id; call Drop directly to give another.
        return Drop(Wrapper(axis), AttributeBytes(attributes), mDocument.GetOwnerID());
    }
    qel_CUndoHistory& History() { return mGraph->GetUndoHistory(); }
    std::string UndoText()
    {
        qel_CString undo;
        qel_CString redo;
        History().GetUndoRedoTexts(undo, redo);
        return undo;
    }
    void Draw()
    {
        // Pixels are read from the window's port, so a test redraws here before it looks for a
        // colour.
        mFrame->Invalidate();
        mWindow->UpdateNow();
    }
    qel_SPixelRect PlotArea() const { return Main().GetPlotWrapper()->GetFrameInCanvas().ToMacRect(); }
    // The canvas point of a plot view's local point.
    qel_CPoint ToCanvas(const qel_CPoint& local) const { return FirstPlotView()->LocalToCanvas(local); }
    // Looks at a square of 2 * radius + 1 pixels a side for an exact match: radius 1 checks 9
    // pixels, radius 0 just one. Coordinates are truncated first, so x = 10.7 with radius 1 covers
    // columns 9 to 11.
    bool IsColourNear(const qel_CPoint& canvas, const qel_CColor& colour, int radius = 1)
    {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (mWindow->Port().GetPixel(static_cast<int32_t>(canvas.x) + dx, static_cast<int32_t>(canvas.y) + dy) ==
                    colour)
                    return true;
        return false;
    }
    // Only builds a mouse-down event; the test delivers it, and no mouse-up follows. Pass clicks =
    // 2 for a double click.
    qel_CMouseEvent Click(const qel_CPoint& canvas, uint16_t modifiers = 0, uint16_t clicks = 1)
    {
        return qel_CMouseEvent(kEventMouseDown,
                               MouseRecord(static_cast<int16_t>(canvas.x), static_cast<int16_t>(canvas.y), 0, modifiers),
                               mWindow.get(), clicks);
    }
    // The local point of a case's dot of the simple dot plot, stacked one above the other.
    qel_CPoint DotOf(double value) const
    {
        // Starting from NAN keeps a coordinate that was never set from passing for a real
        // position.
        double x = NAN;
        double y = NAN;
        // The second value is 0, so the point lies at the zero level of the other axis. The result
        // is local to the plot view.
        FirstPlotView()->GetSpace().ValuesToPoint(value, 0, x, y);
        return qel_CPoint(x, y);
    }

    CMemoryPortFactory mPorts;
    qel_MPortFactory* mPrevious = nullptr;
    std::unique_ptr<CTestWindow> mWindow;
    // Not owned; valid from the end of SetUp until the window is reset.
    vl_CGraphFrame* mFrame = nullptr;
    qel_CPinnedLocale mLocale;
};


// Keeps the last text shown in the status bar while it lives.
class CStatusText : public qel_CStatusBar {
public:
    // Install hands back the bar it replaces, and the destructor puts that one back. Nested
    // instances must therefore end in reverse order: with A then B, B restores A and A restores
    // the first bar.
    CStatusText() { mPrevious = Install(this); }
    ~CStatusText() override { Install(mPrevious); }
    // Keeps its own copy of the text, whichever window it was meant for; shown is empty until the
    // first call.
    void SetText(qel_CHostWindow*, const char* text) override { shown = text; }
    std::string shown;

private:
    qel_CStatusBar* mPrevious = nullptr;
};

