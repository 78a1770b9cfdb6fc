// A test of a mean on a real document window: made with the tool shelf's Test tool beside a
// collection, its result text showing the typed defaults' numbers, then the attribute's; a
// hypothesized mean typed into the text recomputes P, and undo gives the old one back.
#include "CChildFrame.h"
#include "CQuarloAppFixture.h"
#include "CMainFrame.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "bdl_CComponent.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_CControlTextView.h"
#include "qel_CTableControlText.h"
#include "qel_CUndoHistory.h"
#include "qel_UAlerts.h"
#include "qel_qt_DrawingTestSupport.h"
#include "vl_CAttributeForTestCmd.h"
#include "vl_CAttributeFormat.h"
#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_CContainerContent.h"
#include "vl_CDataElement.h"
#include "vl_CDocument.h"
#include "vl_CFormulaValue.h"
#include "vl_CFormulaValueNugget.h"
#include "vl_CStatComponent.h"
#include "vl_CStatContent.h"
#include "vl_CStatFrame.h"
#include "vl_CStatModel.h"
#include "vl_CTestMean.h"
#include "vl_CToolbarWindow.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The program started headless with one collection on its page: the heights
// x = c(4.1, 5.3, 3.8, 6.2, 5.0, 4.7).
class VlStatResultTextOnPage : public CQuarloAppFixture {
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
        vl_CCollection& collection = *collectionFrame->GetCollection();
        collection.AddAttribute(mHeight, "height", 0);
        const double heights[] = {4.1, 5.3, 3.8, 6.2, 5.0, 4.7};
        collection.InsertCases(0, 6, 0);
        for (int32_t i = 0; i < 6; ++i) {
            vl_CDataElement value;
            value.SetReal(heights[i]);
            collection.SetValue(i, mHeight, value);
        }
    }
    vl_CContainerContent& Content() const
    {
        return dynamic_cast<vl_CContainerContent&>(mDocument->GetDocument().GetContent());
    }
    // Arms the tool and clicks the page at the point.
    void Place(qel_FourCC tool, QPointF point)
    {
        mApp->GetMainFrame().GetToolShelf().GetToolAction(tool)->trigger();
        Mouse(Page(), QEvent::MouseMove, point, Qt::NoButton);
        Mouse(Page(), QEvent::MouseButtonPress, point, Qt::LeftButton);
        Mouse(Page(), QEvent::MouseButtonRelease, point, Qt::LeftButton);
    }
    vl_CStatFrame* TestFrame() const
    {
        for (bdl_CComponentFrame* frame = Content().GetPage().GetFirstFrame(); frame != nullptr;
             frame = Content().GetPage().GetFrameAfter(frame))
            if (auto* test = dynamic_cast<vl_CStatFrame*>(frame))
                return test;
        return nullptr;
    }
    static QImage Shown(QWidget& page)
    {
        QApplication::processEvents();
        return page.grab().toImage();
    }
    // Dark pixels inside the view's frame on the page (text darker than grey).
    static int DarkPixels(const QImage& image, const qel_CView& view)
    {
        const qel_CRect r = view.GetFrameInCanvas();
        int count = 0;
        for (int y = static_cast<int>(r.top) + 1; y < static_cast<int>(r.bottom) - 1; ++y)
            for (int x = static_cast<int>(r.left) + 1; x < static_cast<int>(r.right) - 1; ++x)
                count += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        return count;
    }
    // The pixels of the view that differ between the two images.
    static int ChangedPixels(const QImage& before, const QImage& after, const qel_CView& view)
    {
        const qel_CRect r = view.GetFrameInCanvas();
        int count = 0;
        for (int y = static_cast<int>(r.top); y < static_cast<int>(r.bottom); ++y)
            for (int x = static_cast<int>(r.left); x < static_cast<int>(r.right); ++x)
                count += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
        return count;
    }
    // What the text view shows: its control text's nuggets, with line breaks as LF.
    static std::string ShownText(const qel_CControlTextView& view)
    {
        std::string text(view.GetControlText()->GetText());
        for (char& c : text)
            if (c == '\r')
                c = '\n';
        return text;
    }
    // Types into the text's first nugget on the operand as the view does, and commits.
    static void TypeInto(qel_CControlText& text, const vl_COperand& operand, const char* typed)
    {
        for (int32_t i = 0; i < text.GetNuggetCount(); ++i) {
            auto* nugget = dynamic_cast<vl_COperandNugget*>(text.GetNuggetAt(i));
            if (nugget == nullptr || nugget->GetOperand() != &operand)
                continue;
            text.SelectNuggetAt(text.GetNuggetOffset(nugget) + 1);
            ASSERT_TRUE(text.ReplaceSelection(typed, true));
            text.FinishNugget(nugget);
            return;
        }
        FAIL() << "no nugget shows " << operand.GetName();
    }

    CVelmoraDoc* mDocument = nullptr;
    bdl_CComponent* mCollectionComponent = nullptr;
    vl_CAttributeReference mHeight;
};

}  // namespace

TEST_F(VlStatResultTextOnPage, ResultTextShowsTheNumbersAndTakesAHypothesizedMean)
{
    Place(qel_FourChar("tfht"), QPointF(62, 301));
    vl_CStatFrame* frame = TestFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetTextView(), nullptr);
    auto* component = dynamic_cast<vl_CStatComponent*>(frame->GetComponent());
    ASSERT_NE(component, nullptr);
    vl_CStatModel& model = component->GetStatContent()->GetModel();
    qel_CControlTextView& view = *frame->GetTextView();
    const QImage empty = Shown(Page());

    // Typed defaults: n 20, mean 0.5, sd 1, mu0 0; R: t = 2.2361, df 19, P 0.0375.
    model.SwitchTestByName("Test Mean");
    auto* test = dynamic_cast<vl_CTestMean*>(&model.GetTest());
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(view.GetControlText(), &model.GetResultText());
    std::string shown = ShownText(view);
    EXPECT_NE(shown.find("Sample count: 20 \nSample mean: 0.5 \n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Student's t, is 2.236. There are 19 degrees"), std::string::npos) << shown;
    EXPECT_NE(shown.find("would be 0.038."), std::string::npos) << shown;
    const QImage typed = Shown(Page());
    EXPECT_GT(ChangedPixels(empty, typed, view), 100);
    EXPECT_GT(DarkPixels(typed, view), 200);

    // The heights dropped on the test; R: t.test(x): t = 13.745, df 5, P 3.7e-05.
    vl_CAttributeFormat format;
    bdl_CComponentReference source;
    mCollectionComponent->GetReference(source);
    format.AddEntry(source, mHeight);
    std::unique_ptr<vl_CAttributeForTestCmd> drop =
        vl_CAttributeForTestCmd::MakeForDrop(component, *component, format, 0, -1, -1);
    ASSERT_NE(drop, nullptr);
    drop.release()->Do(true);
    EXPECT_NEAR(test->GetTValue().GetNumericValue(), 13.7453898806795, 1e-10);
    shown = ShownText(view);
    EXPECT_NE(shown.find("Attribute: height\nSample count: 6\nSample mean: 4.85\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Student's t, is 13.75. There are 5 degrees"), std::string::npos) << shown;
    EXPECT_NE(shown.find("would be < 0.0001."), std::string::npos) << shown;
    const QImage withData = Shown(Page());
    EXPECT_GT(ChangedPixels(typed, withData, view), 100);

    // mu0 typed into the text; R: t.test(x, mu = 4.2): t = 1.8421, P 0.1249.
    TypeInto(*view.GetControlText(), test->GetNullMean(), "4.2");
    EXPECT_EQ(test->GetNullMean().GetNumericValue(), 4.2);
    EXPECT_NEAR(test->GetPValue().GetNumericValue(), 0.124799551363317, 1e-12);
    shown = ShownText(view);
    EXPECT_NE(shown.find("Student's t, is 1.842."), std::string::npos) << shown;
    EXPECT_NE(shown.find("would be 0.12."), std::string::npos) << shown;
    const QImage edited = Shown(Page());
    EXPECT_GT(ChangedPixels(withData, edited, view), 20);

    // One undo takes the typed mu0 back; the next one the drop.
    qel_CUndoHistory& history = mDocument->GetDocument().GetUndoHistory();
    history.Undo();
    EXPECT_EQ(test->GetNullMean().GetNumericValue(), 0);
    EXPECT_NE(ShownText(view).find("would be < 0.0001."), std::string::npos) << ShownText(view);
    // Undoing the drop restores the test as it was stored (a new test object, without
    // data); the view shows that test's text.
    history.Undo();
    EXPECT_FALSE(model.GetTest().HasData());
    EXPECT_EQ(model.GetTest().CountAssignedAttributes(), 0);
    EXPECT_EQ(view.GetControlText(), &model.GetResultText());
    // The typed summary the test had before the drop is back.
    EXPECT_NE(ShownText(view).find("Sample count: 20 \nSample mean: 0.5 \n"), std::string::npos) << ShownText(view);
    EXPECT_NE(ShownText(view).find("would be 0.038."), std::string::npos) << ShownText(view);
    EXPECT_TRUE(mAlerts.texts.empty());
}

#include "vl_qt_CFormulaEditViewWidget.h"
#include "vl_qt_CFormulaEditWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>

// The hypothesized mean made the current nugget and Edit Formula chosen from the test's
// context menu: the formula typed in the editor window gives mu0 its value, the text and
// the test follow, and one undo brings back the typed value.
// R: t.test(c(4.1, 5.3, 3.8, 6.2, 5.0, 4.7), mu = 4.5): t = 0.9919353522, P 0.3667750484.
TEST_F(VlStatResultTextOnPage, EditFormulaOnTheHypothesizedMeanGivesItTheFormulasValue)
{
    Place(qel_FourChar("tfht"), QPointF(62, 301));
    vl_CStatFrame* frame = TestFrame();
    ASSERT_NE(frame, nullptr);
    auto* component = dynamic_cast<vl_CStatComponent*>(frame->GetComponent());
    ASSERT_NE(component, nullptr);
    vl_CStatModel& model = component->GetStatContent()->GetModel();
    model.SwitchTestByName("Test Mean");
    auto* test = dynamic_cast<vl_CTestMean*>(&model.GetTest());
    ASSERT_NE(test, nullptr);
    vl_CAttributeFormat format;
    bdl_CComponentReference source;
    mCollectionComponent->GetReference(source);
    format.AddEntry(source, mHeight);
    std::unique_ptr<vl_CAttributeForTestCmd> drop =
        vl_CAttributeForTestCmd::MakeForDrop(component, *component, format, 0, -1, -1);
    ASSERT_NE(drop, nullptr);
    drop.release()->Do(true);
    qel_CControlTextView& view = *frame->GetTextView();
    qel_CControlText& text = *view.GetControlText();
    qel_CTextNugget* mu0 = nullptr;
    for (int32_t i = 0; i < text.GetNuggetCount() && mu0 == nullptr; ++i)
        if (auto* nugget = dynamic_cast<vl_COperandNugget*>(text.GetNuggetAt(i));
            nugget != nullptr && nugget->GetOperand() == &test->GetNullMean())
            mu0 = nugget;
    ASSERT_NE(mu0, nullptr);
    text.SelectNuggetAt(text.GetNuggetOffset(mu0) + 1);
    const QImage before = Shown(Page());

    QString title;
    QString prompt;
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [&title, &prompt, timer] {
        auto* dialog = dynamic_cast<vl_qt_CFormulaEditWindow*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        timer->stop();
        timer->deleteLater();
        title = dialog->windowTitle();
        prompt = dialog->findChild<QLabel*>(QStringLiteral("prompt"))->text();
        auto* field = dialog->findChild<vl_qt_CFormulaEditViewWidget*>(QStringLiteral("formula"));
        QTest::keyClicks(field, QStringLiteral("9/2"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    timer->start();
    const qel_CRect inText = view.GetFrameInCanvas();
    const std::vector<std::string> offered = ChooseInContextMenu(
        QPoint(static_cast<int>(inText.right) - 20, static_cast<int>(inText.bottom) - 10), QStringLiteral("Edit Formula"));
    QApplication::processEvents();
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Edit Formula"), offered.end()) << ::testing::PrintToString(offered);
    EXPECT_EQ(vl_qt_CFormulaEditWindow::CountOpenEditors(), 0);
    EXPECT_EQ(title, QStringLiteral("Formula for ") + QString::fromStdString(test->GetNullMean().GetName()));
    EXPECT_EQ(test->GetNullMean().GetNumericValue(), 4.5);
    EXPECT_TRUE(test->GetNullMean().HasFormula());
    EXPECT_NEAR(test->GetTValue().GetNumericValue(), 0.9919353522, 1e-9);
    EXPECT_NEAR(test->GetPValue().GetNumericValue(), 0.3667750484, 1e-9);
    EXPECT_NE(ShownText(view).find("equal to 4.5"), std::string::npos) << ShownText(view);
    EXPECT_GT(ChangedPixels(before, Shown(Page()), view), 20);
    EXPECT_TRUE(mAlerts.texts.empty());

    mDocument->GetDocument().GetUndoHistory().Undo();
    EXPECT_FALSE(test->GetNullMean().HasFormula());
    EXPECT_EQ(test->GetNullMean().GetNumericValue(), 0);
}
