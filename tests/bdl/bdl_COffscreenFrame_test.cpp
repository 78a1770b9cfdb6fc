#include "bdl_COffscreenFrame.h"

#include "BdlTestSupport.h"

#include "qel_CViewContext.h"
#include "qel_CMFSEditSession.h"
#include "qel_CMFSView.h"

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

namespace {

// A buffered frame holding a styled text edit view over its middle.
class BdlOffscreenFrameEditing : public BdlOffscreenFrame {
protected:
    BdlOffscreenFrameEditing()
    {
        style[qel_SMFSStyle::kSize] = 12;
        text.SetPlainText("abc");
        edit = new qel_CMFSEditView(frame, qel_CRect(5, 5, 35, 25), &style, &text, qel_FourChar("edit"));
        doc.window.UpdateNow();
    }
    ~BdlOffscreenFrameEditing() override
    {
        if (edit->IsEditing())
            edit->ResignTarget();
    }
    qel_SMFSStyle style;
    qel_CMFSExpression text;
    qel_CMFSEditView* edit = nullptr;
};

TEST_F(BdlOffscreenFrameEditing, TextBeingEditedIsDrawnLiveOverTheBuffer)
{
    EXPECT_EQ(frame->GetLiveEditView(), nullptr);
    ASSERT_TRUE(edit->BecomeTarget(false));
    EXPECT_EQ(frame->GetLiveEditView(), edit);
    doc.window.UpdateNow();
    const int draws = frame->draws;
    // The selection changes inside the session alone, and the page repaints the frame
    // from outside: its buffer stays, yet the edit view shows the new selection.
    const std::string before = Shown(25, 25, 55, 45);
    edit->GetSession().DoKey(kMFSKeySelectAll, false);
    frame->Invalidate();
    doc.window.UpdateNow();
    EXPECT_EQ(frame->draws, draws);
    EXPECT_TRUE(frame->IsBufferValid());
    EXPECT_NE(Shown(25, 25, 55, 45), before);
    // Outside the edit view the buffer's blue shows.
    EXPECT_EQ(Shown(21, 45, 23, 47), "bb\nbb\n");
    // Once the editing ends the frame is plain buffered content again.
    edit->ResignTarget();
    EXPECT_EQ(frame->GetLiveEditView(), nullptr);
}

} // namespace
