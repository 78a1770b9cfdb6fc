// Simulation runs in the running program: a collection of measures from a sample of a class
// collects with its icons flying and its window answering, Escape ends the run keeping what
// it collected, what is clicked meanwhile is not carried out, and a run without animation
// shows its "Collecting Measures" window, whose Stop keeps the cases collected so far.
#include "CQuarloAppFixture.h"

#include "bdl_COverlapFrameContainer.h"
#include "qel_CPushButtonView.h"
#include "qel_CSystemEvent.h"
#include "qel_MEventHandler.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseCommands.h"
#include "qel_CFileSpec.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAnimHandler.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CComplexThing.h"
#include "vl_CDocument.h"
#include "vl_CFormula.h"
#include "vl_CMeasuresModel.h"
#include "vl_CSamplerModel.h"
#include "vl_CTitleBarView.h"
#include "vl_CToolbarWindow.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_qt_CSimulationRunUI.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int32_t kSampleCases = 7264;
constexpr int32_t kCollectMeasures = 7266;

// A class of ten with their heights and the measure meanHeight; a sample of 5 of them
// without animation, and the measures collected from the sample.
class VlSimulationRunOnPage : public CQuarloAppFixture {
protected:
    void SetUp() override
    {
        CQuarloAppFixture::SetUp();
        if (HasFatalFailure())
            return;
        mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfcl"))->trigger();
        Click(Page(), QPointF(40, 40));
        auto* box = dynamic_cast<vl_CCollectionFrame*>(Content().GetPage().GetFirstFrame());
        ASSERT_NE(box, nullptr);
        vl_CCollection& people = *box->GetCollection();
        people.SetName("Class");
        ASSERT_TRUE((new vl_CNewCaseCommand(&mApp->GetDocuments()[0]->GetDocument(), people, 10, -1))->Do(true));
        vl_CAttributeReference height;
        people.AddAttribute(height, "height", 0);
        for (int32_t i = 0; i < 10; ++i)
            people.SetNumber(i, height, 150 + 3 * i);
        vl_CAttributeReference mean;
        people.GetThing()->AddAttribute(mean, "meanHeight", 0);
        people.GetThing()->SetAttributeFormula(mean, vl_CollectionTest::TypedFormula("mean(height)"));

        ASSERT_TRUE(DeliverCommand(box, qel_CMenuEvent(kSampleCases, 0, 0, nullptr)));
        vl_CCollectionFrame* sampleBox = BoxNamed("Sample of Class");
        ASSERT_NE(sampleBox, nullptr);
        auto* sampler = dynamic_cast<vl_CSamplerModel*>(&sampleBox->GetCollectionContent()->GetOrigin());
        ASSERT_NE(sampler, nullptr);
        sampler->SetAnimate(false);
        sampler->SetCount(5);
        sampleBox->PerformOriginAction();
        ASSERT_EQ(sampleBox->GetCollection()->GetCaseCount(), 5);

        // The new collection runs once as it is made: 5 measures, animated.
        ASSERT_TRUE(DeliverCommand(sampleBox, qel_CMenuEvent(kCollectMeasures, 0, 0, nullptr)));
        RunDeferredCallbacks();
        mMeasuresBox = BoxNamed("Measures from Sample of Class");
        ASSERT_NE(mMeasuresBox, nullptr);
        mMeasuresBox->Expand(qel_CPoint(300, 160));
        mModel = dynamic_cast<vl_CMeasuresModel*>(&mMeasuresBox->GetCollectionContent()->GetOrigin());
        ASSERT_NE(mModel, nullptr);
        ASSERT_EQ(Measures().GetCaseCount(), 5);
    }
    vl_CCollectionFrame* BoxNamed(const std::string& name) const
    {
        const bdl_COverlapFrameContainer& page = Content().GetPage();
        for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f)) {
            auto* box = dynamic_cast<vl_CCollectionFrame*>(f);
            qel_CString shown;
            if (box != nullptr && box->GetCollection() != nullptr) {
                box->GetCollection()->GetName(shown);
                if (shown == name)
                    return box;
            }
        }
        return nullptr;
    }
    vl_CCollection& Measures() const { return *mMeasuresBox->GetCollection(); }
    // The centre of the box's "Collect More Measures" button on the page.
    QPointF CollectButton() const
    {
        auto* button = dynamic_cast<qel_CPushButtonView*>(mMeasuresBox->FindViewByID(vl_CTitleBarButtonView::kButtonID));
        EXPECT_NE(button, nullptr);
        if (button == nullptr)
            return {};
        const qel_CRect r = button->GetFrameInCanvas();
        return QPointF((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    static QWidget* ProgressWindow()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String(vl_qt_CSimulationRunUI::kProgressWindowName) &&
                widget->isVisible())
                return widget;
        return nullptr;
    }
    // Calls the action on every turn of the event loop while the measures run is going on,
    // until it answers true.
    void DuringTheRun(std::function<bool()> action)
    {
        auto* timer = new QTimer(mApp->GetMainFrame().centralWidget());
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, action = std::move(action)] {
            if (mModel->IsRunning() && action())
                timer->stop();
        });
        timer->start();
    }

    vl_CCollectionFrame* mMeasuresBox = nullptr;
    vl_CMeasuresModel* mModel = nullptr;
};

// Counts the paint events of a widget while the measures run is going on.
class CPaintCounter : public QObject {
public:
    CPaintCounter(QWidget& widget, const vl_CMeasuresModel& model) : mWidget(widget), mModel(model)
    {
        widget.installEventFilter(this);
    }
    ~CPaintCounter() override { mWidget.removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &mWidget && event->type() == QEvent::Paint && mModel.IsRunning())
            ++paints;
        return false;
    }

private:
    QWidget& mWidget;
    const vl_CMeasuresModel& mModel;
};

} // namespace

// Twenty measures with animation on: while they are collected the page is painted again and
// again (the icons fly, the collection fills) and the busy cursor shows. After two measures
// the user clicks "Collect More Measures", types a letter and presses Escape: the run ends
// after the measure in the air, keeping every measure collected, and neither the click nor
// the letter is carried out, then or later.
TEST_F(VlSimulationRunOnPage, AnimatedRunShowsItselfAnswersEscapeAndDropsWhatWasClicked)
{
    mModel->SetCount(20);
    mModel->SetReplaceExistingCases(true);
    ASSERT_TRUE(mModel->GetAnimate());
    const QPointF button = CollectButton();
    CPaintCounter painted(Page(), *mModel);
    int32_t collectedAtEscape = -1;
    bool busyCursor = false;
    int paintsBeforeEscape = 0;
    DuringTheRun([&] {
        if (Measures().GetCaseCount() < 2)
            return false;
        busyCursor = QApplication::overrideCursor() != nullptr;
        paintsBeforeEscape = painted.paints;
        collectedAtEscape = Measures().GetCaseCount();
        Click(Page(), button);
        Key(Page(), Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        Key(Page(), Qt::Key_Escape);
        return true;
    });
    mMeasuresBox->PerformOriginAction();

    EXPECT_GE(collectedAtEscape, 2) << "the run was seen while it went on";
    EXPECT_GT(paintsBeforeEscape, 0) << "the animation reached the screen";
    EXPECT_TRUE(busyCursor);
    const int32_t collected = Measures().GetCaseCount();
    EXPECT_GE(collected, collectedAtEscape);
    EXPECT_LE(collected, collectedAtEscape + 1) << "Escape ends the run after the measure in the air";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    vl_CAttributeReference mean;
    ASSERT_TRUE(Measures().FindAttribute("meanHeight", mean, false));
    for (int32_t i = 0; i < collected; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(Measures().GetNumber(i, mean), 150);
        EXPECT_LE(Measures().GetNumber(i, mean), 177);
    }

    RunFor(300);
    EXPECT_EQ(Measures().GetCaseCount(), collected) << "the click during the run started no run after it";
    EXPECT_FALSE(mModel->IsRunning());
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Without animation, a run of 2000 measures shows the "Collecting Measures" window with its
// bar from 0 to 2000 and the busy cursor; the window's Stop, Escape in it or closing it ends
// the run after the current measure, keeping the cases collected, and the window goes.
TEST_F(VlSimulationRunOnPage, RunWithoutAnimationShowsItsProgressWindowWhoseStopKeepsTheCases)
{
    struct SRow {
        const char* name;
        std::function<void(QWidget& window)> stop;
    };
    const std::vector<SRow> rows = {
        {"the Stop button",
         [](QWidget& window) {
             auto* stop = window.findChild<QPushButton*>(QLatin1String(vl_qt_CSimulationRunUI::kStopButtonName));
             ASSERT_NE(stop, nullptr);
             EXPECT_EQ(stop->text(), QStringLiteral("Stop"));
             const QPointF centre = QRectF(stop->rect()).center();
             Mouse(*stop, QEvent::MouseButtonPress, centre, Qt::LeftButton);
             Mouse(*stop, QEvent::MouseButtonRelease, centre, Qt::LeftButton);
         }},
        {"Escape in the window", [](QWidget& window) { Key(window, Qt::Key_Escape); }},
        {"closing the window",
         [](QWidget& window) {
             QCloseEvent close;
             QApplication::sendEvent(&window, &close);
         }},
    };
    mModel->SetAnimate(false);
    mModel->SetCount(2000);
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const int32_t before = Measures().GetCaseCount();
        QString title;
        int maximum = -1;
        bool busyCursor = false;
        DuringTheRun([&] {
            QWidget* window = ProgressWindow();
            auto* bar = window != nullptr ? window->findChild<QProgressBar*>() : nullptr;
            if (bar == nullptr || bar->value() < 1)
                return false;
            title = window->windowTitle();
            maximum = bar->maximum();
            busyCursor = QApplication::overrideCursor() != nullptr;
            row.stop(*window);
            return true;
        });
        mMeasuresBox->PerformOriginAction();

        EXPECT_EQ(title.toStdString(), "Collecting Measures");
        EXPECT_EQ(maximum, 2000);
        EXPECT_TRUE(busyCursor);
        const int32_t collected = Measures().GetCaseCount() - before;
        EXPECT_GE(collected, 1);
        EXPECT_LT(collected, 2000) << "the run stopped";
        EXPECT_EQ(ProgressWindow(), nullptr);
        RunFor(100);
        EXPECT_EQ(Measures().GetCaseCount() - before, collected);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The document saved and opened again beside it: the measures collection read from the
// file animates as the one made on the page did (its box was read before its source's
// box), and the run in the second document leaves the first one's measures alone.
TEST_F(VlSimulationRunOnPage, ACollectionReadFromItsFileAnimatesItsRuns)
{
    const std::filesystem::path file = mFolder / "Heights.qro";
    mApp->GetDocuments()[0]->GetDocument().SaveAs(qel_CFileSpec(file));
    const std::filesystem::path copy = mFolder / "Heights copy.qro";
    std::filesystem::copy_file(file, copy);
    CVelmoraDoc* opened = mApp->OpenDocument(QString::fromStdString(copy.string()));
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(mApp->GetDocuments().size(), 2u);
    RunFor(100);
    auto& content = dynamic_cast<vl_CContainerContent&>(opened->GetDocument().GetContent());
    vl_CCollectionFrame* box = nullptr;
    for (bdl_CComponentFrame* f = content.GetPage().GetFirstFrame(); f != nullptr; f = content.GetPage().GetFrameAfter(f))
        if (auto* b = dynamic_cast<vl_CCollectionFrame*>(f);
            b != nullptr && dynamic_cast<vl_CMeasuresModel*>(&b->GetCollectionContent()->GetOrigin()) != nullptr)
            box = b;
    ASSERT_NE(box, nullptr);
    auto& model = dynamic_cast<vl_CMeasuresModel&>(box->GetCollectionContent()->GetOrigin());
    ASSERT_TRUE(model.GetAnimate());
    model.SetCount(3);
    const int32_t before = box->GetCollection()->GetCaseCount();
    // Each measure's icon flies 20 frames, each frame a turn of the event loop at least.
    int turns = 0;
    auto* timer = new QTimer(mApp->GetMainFrame().centralWidget());
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [&] {
        if (model.IsRunning())
            ++turns;
    });
    timer->start();
    box->PerformOriginAction();
    timer->stop();
    delete timer;

    ASSERT_NE(box->GetAnimHandler(), nullptr);
    EXPECT_NE(box->GetAnimHandler()->GetController(), nullptr);
    EXPECT_GE(turns, 3 * 20);
    EXPECT_EQ(box->GetCollection()->GetCaseCount(), before + 3);
    EXPECT_EQ(Measures().GetCaseCount(), 5) << "the first document's measures stay";
    EXPECT_TRUE(mAlerts.texts.empty());
}
