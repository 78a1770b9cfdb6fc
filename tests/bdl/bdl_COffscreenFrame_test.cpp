#include "bdl_COffscreenFrame.h"

#include "BdlTestSupport.h"

#include "qel_CViewContext.h"

#include <gtest/gtest.h>

namespace {

// Fills itself blue; counts how often its content is drawn.
class CBufferedFrame : public bdl_COffscreenFrame {
public:
    using bdl_COffscreenFrame::bdl_COffscreenFrame;
    qel_FourCC GetArchiveID() const override { return qel_FourChar("bufF"); }
    void Draw(qel_CCanvas& canvas) override
    {
        ++draws;
        qel_CViewContext context(canvas, *this);
        qel_CPenColors paint;
        InitPenColors(paint, qel_CColor::From8Bit(0, 0, 255), WhiteColor, kTransferCopy);
        context.DrawRect(GetLocalBounds(), 2, paint);
        InitPenColors(paint, qel_CColor::From8Bit(255, 0, 0), WhiteColor, kTransferCopy);
        context.DrawRect(qel_CRect(0, 0, 2, 2), 2, paint);
    }
    int draws = 0;
};

class BdlOffscreenFrame : public ::testing::Test {
protected:
    STestDocument doc;
    CBufferedFrame* frame = nullptr;
    CTestFrame* neighbour = nullptr;

    BdlOffscreenFrame()
    {
        auto made = std::make_unique<CBufferedFrame>(doc.AddComponent(1), &doc.window, qel_CRect(20, 20, 60, 50));
        made->FinishCreate();
        frame = made.get();
        doc.Page().AddFrame(std::move(made));
        neighbour = static_cast<CTestFrame*>(doc.AddFrame(doc.AddComponent(2), qel_CRect(100, 100, 130, 130)));
        doc.window.UpdateNow();
    }
    std::string Shown(int32_t l, int32_t t, int32_t r, int32_t b) { return Picture(doc.window.Port(), l, t, r, b); }
};

TEST_F(BdlOffscreenFrame, RepaintsCopyTheBufferUntilTheContentChanges)
{
    EXPECT_EQ(frame->draws, 1);
    EXPECT_TRUE(frame->IsBufferValid());
    EXPECT_EQ(Shown(19, 19, 23, 22), "....\n.rrb\n.rrb\n");  // the buffer lands at the frame's place
    // A full repaint and a neighbour passing over it only copy the buffer.
    doc.view->Invalidate();
    doc.window.UpdateNow();
    doc.Page().MoveFrame(neighbour, qel_CPoint(30, 30), true);
    doc.window.UpdateNow();
    doc.Page().MoveFrame(neighbour, qel_CPoint(100, 100), true);
    doc.window.UpdateNow();
    EXPECT_EQ(frame->draws, 1);
    EXPECT_EQ(Shown(40, 40, 41, 41), "b\n");
    // Content invalidated from inside redraws the buffer.
    frame->InvalidateRect(qel_CRect(0, 0, 5, 5));
    doc.window.UpdateNow();
    EXPECT_EQ(frame->draws, 2);
    // Moving keeps the buffer; resizing makes a new one.
    doc.Page().MoveFrame(frame, qel_CPoint(200, 150), true);
    doc.window.UpdateNow();
    EXPECT_EQ(frame->draws, 2);
    EXPECT_EQ(Shown(200, 150, 202, 151), "rr\n");
    EXPECT_EQ(Shown(40, 40, 41, 41), ".\n");
    qel_CPoint size(60, 40);
    doc.Page().ResizeFrame(frame, size);
    doc.window.UpdateNow();
    EXPECT_EQ(frame->draws, 3);
    EXPECT_EQ(Shown(258, 188, 259, 189), "b\n");
}

TEST_F(BdlOffscreenFrame, WithoutBufferingItDrawsDirectly)
{
    frame->SetBuffering(false);
    doc.view->Invalidate();
    doc.window.UpdateNow();
    EXPECT_EQ(frame->draws, 2);
    EXPECT_EQ(Shown(20, 20, 21, 21), "r\n");
}

}  // namespace
