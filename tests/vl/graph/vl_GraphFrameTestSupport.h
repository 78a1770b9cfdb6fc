// A graph component's frame on a window in memory, with attributes of the source dropped
// on its axes through the frame's drop handler, for the tests of what users do to graphs.
#pragma once

#include "DropTestSupport.h"
#include "ViewTestSupport.h"
#include "bdl_CFrameArchiver.h"
#include "qel_CDequeSink.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "qel_CWriteStream.h"
#include "qel_PinnedLocale.h"
#include "qel_SDragSourceRecord.h"
#include "quarlo_Resources.h"
#include "vl_CAttributeFormat.h"
#include "vl_CAxisWrapperView.h"
#include "vl_CGraph.h"
#include "vl_CGraphFrame.h"
#include "vl_CGraphLayoutView.h"
#include "vl_CGraphView.h"
#include "vl_CPlotView.h"
#include "vl_CPlotWrapperView.h"
#include "vl_GraphComponentTestSupport.h"

#include <memory>
#include <string>
#include <vector>

class vl_CMemoryPortFactory : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t) override
    {
        return std::make_unique<CMemoryPort>(width, height);
    }
};

// The frame of the document's graph on a 320 x 260 window; the source's x values are set
// from xValues (and y from yValues when given) before the frame is made.
class vl_CGraphFrameTest : public vl_CGraphDocumentTest {
protected:
    void MakeFrame(const std::vector<double>& xValues, const std::vector<double>& yValues = {})
    {
        // The program's texts, also after a test that installed texts of its own.
        quarlo_RegisterResources();
        mPrevious = qel_MPortFactory::Install(&mPorts);
        mWindow = std::make_unique<CTestWindow>(320, 260);
        mWindow->position = qel_CPoint(0, 0);
        for (size_t i = 0; i < xValues.size(); ++i)
            Cases().source.SetNumber(static_cast<int32_t>(i), X(), xValues[i]);
        for (size_t i = 0; i < yValues.size(); ++i)
            Cases().source.SetNumber(static_cast<int32_t>(i), Cases().y, yValues[i]);
        std::unique_ptr<bdl_CComponentFrame> made = CreateFrameFor(mGraph, mWindow.get(), qel_CRect(0, 0, 300, 245));
        mFrame = dynamic_cast<vl_CGraphFrame*>(made.get());
        ASSERT_NE(mFrame, nullptr);
        mWindow->AdoptFrameView(std::move(made));
    }
    // The frame of a scatter plot of y = 10, 30, 20 against x = 1, 2, 3.
    void MakeScatterFrame()
    {
        MakeFrame({1, 2, 3}, {10, 30, 20});
        ASSERT_TRUE(DropOn(0, X()));
        ASSERT_TRUE(DropOn(1, Cases().y));
        ASSERT_NE(Content().GetGraph().GetFirstPlot(), nullptr);
    }
    void TearDown() override
    {
        mWindow.reset();
        if (mPrevious != nullptr)
            qel_MPortFactory::Install(mPrevious);
    }

    vl_CGraphView& Main() const
    {
        return *dynamic_cast<vl_CGraphLayoutView*>(mFrame->GetLayoutView())->GetMainGraphView();
    }
    vl_CPlotView* PlotView() const { return Main().GetPlotWrapper()->GetPlotView(0); }
    // The attribute dragged from the source's frame onto the axis strip.
    bool DropOn(int32_t axis, const vl_CAttributeReference& attribute)
    {
        vl_CAttributeFormat format;
        format.AddEntry(Ref(*mCases), attribute);
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        format.Write(stream);
        qel_SDragSourceRecord record;
        InitDragSourceRecord(record, 1);
        record.component = mDocument.GetOwnerID();
        const auto recordBytes = record.ToBytes();
        CItemsDrag drag({{{kAttributeDragFormat, std::string(sink.GetBytes().begin(), sink.GetBytes().end())},
                          {qel_FourChar("Qdrg"), std::string(recordBytes.begin(), recordBytes.end())}}});
        const qel_CPoint point = Main().GetAxisWrapper(axis)->GetFrameInCanvas().GetCenter();
        mFrame->GetDropHandler()->DragEnter(drag, point);
        return mFrame->GetDropHandler()->Drop(drag, point);
    }
    qel_CUndoHistory& History() { return mGraph->GetUndoHistory(); }
    std::string UndoText()
    {
        qel_CString undo;
        qel_CString redo;
        History().GetUndoRedoTexts(undo, redo);
        return undo;
    }
    qel_CMouseEvent Press(const qel_CPoint& canvas, uint16_t modifiers = 0)
    {
        return qel_CMouseEvent(
            kEventMouseDown,
            MouseRecord(static_cast<int16_t>(canvas.x), static_cast<int16_t>(canvas.y), 0, modifiers), mWindow.get(),
            1);
    }
    void Draw()
    {
        mFrame->Invalidate();
        mWindow->UpdateNow();
    }
    // Whether the colour is within one pixel of the canvas point.
    bool IsColourNear(const qel_CPoint& canvas, const qel_CColor& colour)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (mWindow->Port().GetPixel(static_cast<int32_t>(canvas.x) + dx,
                                             static_cast<int32_t>(canvas.y) + dy) == colour)
                    return true;
        return false;
    }

    static inline const qel_CColor kDotGrey = qel_CColor::From8Bit(160, 160, 164);

    vl_CMemoryPortFactory mPorts;
    qel_MPortFactory* mPrevious = nullptr;
    std::unique_ptr<CTestWindow> mWindow;
    vl_CGraphFrame* mFrame = nullptr;
    qel_CPinnedLocale mLocale;
};
