/*
 * Checks that the vertical scroll info of an edit text scroller takes its chunks and line steps
 * from the lines of the edit view it scrolls. The fixture puts a multi-line edit view into the
 * scroller with a text engine installed, and the test fills it and compares the info's answers
 * with the edit helper's line count.
 */
#include "qel_CScrollerView.h"

#include "qel_qt_ControlTestSupport.h"

#include "qel_CEditView.h"
#include "qel_CEditViewHelper.h"
#include "qel_CStdFonts.h"
#include "qel_UServices.h"
#include "qel_qt_CEditHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class QelEditTextScrollerView : public CControlWindowTest {
protected:
    QelEditTextScrollerView()
    {
        scroller = new qel_CEditTextScrollerView(Root(), qel_CRect(10, 10, 110, 70), qel_FourChar("scrl"));
        edit = new qel_CSimpleEditView(scroller, qel_CRect(0, 0, 89, 60), "", GetStandardFonts().GetProportionalStyle(), 0,
                                       qel_FourChar("text"), 10000, kEditMultiLine);
        scroller->SetScrolledView(edit);
        scroller->BuildContents();
    }
    ~QelEditTextScrollerView() override { Root()->DeleteAllSubviews(); }

    // The cast is unchecked, so it relies on the scroller's vertical info being a
    // qel_CTextScrollInfo.
    qel_CTextScrollInfo& Info() { return static_cast<qel_CTextScrollInfo&>(*scroller->GetScroller()->GetVertical()); }

    // Declared before installedFactory, so it outlives the installation that points at it.
    qel_qt_CEditHelperFactory factory;
    qel_StInstalled<qel_MEditHelperFactory> installedFactory{&factory};
    qel_CEditTextScrollerView* scroller = nullptr;
    qel_CSimpleEditView* edit = nullptr;
};

} // namespace

// The info's chunks are the text's lines, and a line step forward reveals the next whole
// line.
TEST_F(QelEditTextScrollerView, StepsByTheLinesOfTheText)
{
    EXPECT_EQ(Info().GetEditView(), edit);
    std::string text;
    // Twelve lines parted by "\r", with none after the last. Wrapping in the narrow view may add
    // more, hence the "at least 12" below.
    for (int i = 1; i <= 12; ++i)
        text += "line " + std::to_string(i) + (i < 12 ? "\r" : "");
    edit->SetText(text);
    ASSERT_EQ(Info().GetChunkCount(), edit->GetHelper().GetLineCount());
    EXPECT_GE(Info().GetChunkCount(), 12);
    const double line = Info().GetChunkSize(0);
    EXPECT_GT(line, 5);
    // The start is cut to a whole number after each line. Three lines of 14.5 would give 14, 28
    // and 42, where a plain sum gives 43.5.
    EXPECT_EQ(Info().GetChunkBounds(3).start, std::trunc(std::trunc(std::trunc(line) + Info().GetChunkSize(1)) +
                                                         Info().GetChunkSize(2)));
    // From the top, the bottom edge cuts some line; the step ends at that line's end.
    const double visible = Info().GetVisibleExtent();
    const auto cut = Info().FindChunk(visible);
    ASSERT_TRUE(cut.has_value());
    const double step = Info().GetLineStep(kScrollForward);
    EXPECT_GT(step, 0);
    EXPECT_TRUE(step == cut->end - visible || step == Info().GetChunkBounds(cut->index + 1).end - visible);

    // Without an edit view there are no lines.
    const qel_CTextScrollInfo empty;
    EXPECT_EQ(empty.GetChunkCount(), 0);
}
