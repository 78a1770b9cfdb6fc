// Sliders and meters on a real document window: made with the tool shelf, the thumb drawn
// where the value is, dragged (one undoable step, formulas following), played to the ends
// of the axis under a clock of the test, given a collection as source, saved and opened
// again. What a slider does on a page without the program is tested in tests/vl/slider.
#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CQuarloAppFixture.h"
#include "qel_qt_MenuBarTestSupport.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "DropTestSupport.h"
#include "ViewTestSupport.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_CDequeSink.h"
#include "qel_CFileSpec.h"
#include "qel_CIconButtonView.h"
#include "qel_CIdleTaskList.h"
#include "qel_CUndoHistory.h"
#include "qel_UClock.h"
#include "qel_UServices.h"
#include "qel_qt_DrawingTestSupport.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CCollection.h"
#include "vl_CControlTextView.h"
#include "vl_CCollectionFrame.h"
#include "vl_CContainerContent.h"
#include "vl_CDataElement.h"
#include "vl_CDataSourceFormat.h"
#include "vl_CDataSourceView.h"
#include "vl_CDocument.h"
#include "vl_CFormula.h"
#include "vl_CFormulaValue.h"
#include "vl_CMeterComponent.h"
#include "vl_CMeterFrame.h"
#include "vl_CMeterModel.h"
#include "vl_CMeterSource.h"
#include "vl_MeterTestSupport.h"
#include "vl_CNamespace.h"
#include "vl_CSliderComponent.h"
#include "vl_CSliderControlText.h"
#include "vl_CSliderFrame.h"
#include "vl_CSliderModel.h"
#include "vl_CSliderView.h"
#include "vl_CToolbarWindow.h"
#include "vl_PageFrameTestSupport.h"
#include "vl_CValueAnimator.h"
#include "vl_CValueObjectView.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr qel_FourCC kSliderTool = qel_FourChar("tfsl");
constexpr qel_FourCC kMeterTool = qel_FourChar("tfme");
constexpr qel_FourCC kCollectionTool = qel_FourChar("tfcl");

// Installed for its lifetime in place of the system clock.
class CTestClock : public qel_MClock {
public:
    double GetMilliseconds() const override { return mNow; }
    void Advance(double ms) { mNow += ms; }

private:
    double mNow = 1000.0;
    qel_StInstalled<qel_MClock> mInstalled{this};
};

// The program started headless with an empty page.
class VlSliderOnPage : public CQuarloAppFixture {
protected:
    CVelmoraDoc& Document() const { return *mApp->GetDocuments()[0]; }
    qel_CUndoHistory& History() const { return Document().GetDocument().GetUndoHistory(); }
    // The tests choose their own meter sources rather than the installed ones.
    void SetUp() override
    {
        CQuarloAppFixture::SetUp();
        vl_CMeterSourceRegistry::GetSourceRegistry().Clear();
    }
    // The sources go after the documents whose meters show them.
    void TearDown() override
    {
        CQuarloAppFixture::TearDown();
        vl_RestoreMeterSources(std::filesystem::path(QUARLO_RESOURCE_DIR) / "Helpers" / "Meters");
    }
    // A kind of reading the menus list even without a device.
    static void AddSource(const char* name, const char* meterName)
    {
        vl_AddTestMeterSource(name, name, meterName, true);
    }
    // Presses the Meter tool; the source menu it shows gets the item of the text chosen (none:
    // it is dismissed); then the page is clicked at the point. Answers the menu's items.
    std::vector<std::string> PlaceMeter(QPointF point, const QString& choice)
    {
        std::vector<std::string> offered;
        auto* chooser = new QTimer;
        chooser->setInterval(5);
        QObject::connect(chooser, &QTimer::timeout, [&offered, chooser, choice] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            chooser->stop();
            chooser->deleteLater();
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                offered.push_back(action->text().toStdString());
                if (action->text() == choice)
                    chosen = action;
            }
            if (chosen != nullptr)
                chosen->trigger();
            menu->close();
        });
        chooser->start();
        Place(kMeterTool, point);
        QApplication::processEvents();
        return offered;
    }
    // Arms the tool and, when it is armed then, clicks the page at the point.
    void Place(qel_FourCC tool, QPointF point)
    {
        mApp->GetMainFrame().GetToolShelf().GetToolAction(tool)->trigger();
        if (mApp->GetMainFrame().GetToolShelf().GetCurrentTool() != tool)
            return;
        Mouse(Page(), QEvent::MouseMove, point, Qt::NoButton);
        Mouse(Page(), QEvent::MouseButtonPress, point, Qt::LeftButton);
        Mouse(Page(), QEvent::MouseButtonRelease, point, Qt::LeftButton);
        QApplication::processEvents();
    }
    template <class Frame>
    std::vector<Frame*> Frames() const
    {
        return vl_TestSupport::FramesOf<Frame>(Content().GetPage());
    }
    vl_CSliderFrame& PlaceSlider(QPointF point)
    {
        const size_t before = Frames<vl_CSliderFrame>().size();
        Place(kSliderTool, point);
        std::vector<vl_CSliderFrame*> frames = Frames<vl_CSliderFrame>();
        EXPECT_EQ(frames.size(), before + 1);
        return *frames.back();
    }
    static vl_CSliderModel& ModelOf(const vl_CSliderFrame& frame) { return frame.GetSliderContent()->GetSliderModel(); }
    static QImage Shown(QWidget& page)
    {
        QApplication::processEvents();
        return page.grab().toImage();
    }
    // The thumb's square on the page.
    static QRect ThumbOnPage(const vl_CSliderFrame& frame)
    {
        const vl_CThumbView& thumb = *frame.GetSliderView()->GetThumbView();
        const qel_CRect rect = thumb.LocalToCanvas(thumb.GetThumbRect());
        return QRect(static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.GetWidth()),
                     static_cast<int>(rect.GetHeight()));
    }
    // The page x of a value on the slider's axis.
    static double PageXOf(const vl_CSliderFrame& frame, double value)
    {
        const vl_CThumbView& thumb = *frame.GetSliderView()->GetThumbView();
        return thumb.LocalToCanvas(qel_CPoint(thumb.ValueToLocalX(value), 0.0)).x;
    }
    // The thumb's blue (icon 263) or grey (the locked icon 378) pixels in the rectangle.
    static int ThumbPixels(const QImage& image, const QRect& rect)
    {
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += (c.blue() > c.red() + 40 || (c.red() < 120 && c.green() < 120 && c.blue() < 120)) ? 1 : 0;
            }
        return count;
    }
    // Presses on the thumb and drags it through the page points of the values.
    void DragThumb(const vl_CSliderFrame& frame, const std::vector<double>& values)
    {
        const QRect thumb = ThumbOnPage(frame);
        const QPointF grip(thumb.center().x() + 0.5, thumb.center().y() + 0.5);
        std::vector<qel_CPoint> path;
        for (double v : values)
            path.emplace_back(PageXOf(frame, v), grip.y());
        CScriptedMouse mouse(path);
        Mouse(Page(), QEvent::MouseMove, grip, Qt::NoButton);
        Mouse(Page(), QEvent::MouseButtonPress, grip, Qt::LeftButton);
        Mouse(Page(), QEvent::MouseButtonRelease, grip, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Clicks the play button, the given pixels right of its centre.
    void PressPlay(const vl_CSliderFrame& frame, double right = 0)
    {
        const qel_CRect button = frame.GetSliderView()->GetPlayButton()->GetFrameInCanvas();
        Click(Page(), QPointF((button.left + button.right) / 2 + right, (button.top + button.bottom) / 2));
    }
    static void GiveFormula(vl_CSliderModel& model, const char* text)
    {
        vl_CFormula formula(model.MakeNamespace());
        formula.TypeTextClassic(text);
        model.GetFormulaValue().SetFormula(&formula);
    }
};

}  // namespace

// The Slider tool makes "Slider 1", whose value V1 is 5 on an axis from 0 to 10, in a frame
// 210 wide; the page shows the thumb at the axis's 5 and nowhere else along the thumb row.
TEST_F(VlSliderOnPage, SliderToolMakesV1WithItsThumbAtFive)
{
    vl_CSliderFrame& frame = PlaceSlider(QPointF(40, 40));
    auto* component = dynamic_cast<vl_CSliderComponent*>(frame.GetComponent());
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetName(), "Slider 1");
    vl_CSliderModel& model = ModelOf(frame);
    EXPECT_EQ(model.GetFormulaValue().GetName(), "V1");
    EXPECT_EQ(model.GetValue(), 5.0);
    auto* axis = dynamic_cast<vl_CCellLinearAxis*>(model.GetAxis(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->GetLowerBound(), 0.0);
    EXPECT_EQ(axis->GetUpperBound(), 10.0);
    EXPECT_EQ(frame.GetSize().x, 210.0);
    EXPECT_EQ(frame.GetSize().y, frame.GetPreferredFrameHeight());

    const QRect thumb = ThumbOnPage(frame);
    ASSERT_EQ(thumb.width(), 16);
    EXPECT_NEAR(thumb.center().x() + 0.5, PageXOf(frame, 5.0), 1.0);
    const QImage image = Shown(Page());
    EXPECT_GT(ThumbPixels(image, thumb), 60);
    // Along the rest of the thumb row, well away from 5, nothing of the thumb is drawn.
    const QRect atTwo(static_cast<int>(PageXOf(frame, 2.0)) - 8, thumb.top(), 16, thumb.height());
    EXPECT_EQ(ThumbPixels(image, atTwo), 0);
    // The label reads the name and the value.
    EXPECT_NE(frame.GetSliderContent()->GetControlText().GetText().find("V1 = 5"), std::string::npos);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Dragging the thumb sets the value under the mouse and a formula that uses V1 follows at
// once; the whole drag is one step of the undo history, and a press that does not move
// leaves none.
TEST_F(VlSliderOnPage, DraggingTheThumbSetsTheValueAndFormulasFollow)
{
    vl_CSliderFrame& first = PlaceSlider(QPointF(40, 40));
    vl_CSliderFrame& second = PlaceSlider(QPointF(40, 200));
    vl_CSliderModel& v1 = ModelOf(first);
    vl_CSliderModel& v2 = ModelOf(second);
    ASSERT_EQ(v2.GetFormulaValue().GetName(), "V2");
    GiveFormula(v2, "V1*2");
    EXPECT_EQ(v2.GetValue(), 10.0);
    EXPECT_FALSE(v2.CanDrag());

    const int32_t records = History().CountRecords();
    DragThumb(first, {6.0, 7.0, 8.0});
    const double perPixel = 10.0 / first.GetSliderView()->GetAxisView()->GetRangeLength();
    EXPECT_NEAR(v1.GetValue(), 8.0, 2.0 * perPixel);
    EXPECT_DOUBLE_EQ(v2.GetValue(), 2.0 * v1.GetValue());
    const QImage moved = Shown(Page());
    EXPECT_GT(ThumbPixels(moved, ThumbOnPage(first)), 60);
    EXPECT_NEAR(ThumbOnPage(first).center().x() + 0.5, PageXOf(first, 8.0), 3.0);
    ASSERT_GT(History().CountRecords(), records);

    History().Undo();
    EXPECT_EQ(v1.GetValue(), 5.0);
    EXPECT_EQ(v2.GetValue(), 10.0);
    History().Redo();
    EXPECT_NEAR(v1.GetValue(), 8.0, 2.0 * perPixel);

    // A press that does not move records nothing.
    const int32_t settled = History().CountRecords();
    const double value = v1.GetValue();
    DragThumb(first, {});
    EXPECT_EQ(History().CountRecords(), settled);
    EXPECT_EQ(v1.GetValue(), value);

    // The formula slider's thumb is locked: a drag on it changes nothing.
    const double twice = v2.GetValue();
    DragThumb(second, {1.0, 2.0});
    EXPECT_EQ(v2.GetValue(), twice);
}

// Played long enough, the value runs down to the axis's lower end, turns, runs all the way
// up to the upper end, turns again and keeps going: it never jitters in place at an end,
// the button keeps its playing face, and the thumb on the page follows it to each end.
TEST_F(VlSliderOnPage, PlayRunsToEachEndOfTheAxisAndTurnsThere)
{
    CTestClock clock;
    vl_CSliderFrame& frame = PlaceSlider(QPointF(40, 40));
    PressPlay(frame);
    vl_CSliderModel& model = ModelOf(frame);
    ASSERT_TRUE(model.IsRunning());
    const qel_CIconButtonView& play = *frame.GetSliderView()->GetPlayButton();
    const double step = std::fabs(model.GetAnimator()->GetStep());
    ASSERT_GT(step, 0.0);

    // Each row: the tick the run turns at, the value there, and the thumb's page x then
    // beside where the axis puts that end.
    struct STurn {
        int tick;
        double value;
        QImage shown;
    };
    std::vector<STurn> turns;
    double last = model.GetValue();
    double direction = 0;
    const int ticks = static_cast<int>(std::ceil(25.0 / step));
    for (int i = 0; i < ticks; ++i) {
        clock.Advance(50.0);
        qel_CIdleTaskList::Instance().RunTasks();
        const double now = model.GetValue();
        ASSERT_NEAR(std::fabs(now - last), step, 1e-9) << "tick " << i;
        const double moved = now > last ? 1 : -1;
        if (direction != 0 && moved != direction)
            turns.push_back({i, last, Shown(Page())});
        direction = moved;
        last = now;
        ASSERT_EQ(play.GetOffIcon().GetResourceID(), vl_CSliderView::kPlayingIcon) << "tick " << i;
    }
    // A new slider goes down first (nothing set a direction), from 5 to 0, then up to 10,
    // and has come down part of the way again: two turns, a whole axis apart.
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_GT(turns[1].tick - turns[0].tick, static_cast<int>(9.0 / step));
    EXPECT_LE(turns[0].value, 0.0 + step);
    EXPECT_GE(turns[1].value, 10.0 - step);
    EXPECT_GE(turns[0].value, 0.0);
    EXPECT_LE(turns[1].value, 10.0);
    const double ends[] = {0.0, 10.0};
    for (size_t i = 0; i < turns.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "lower end" : "upper end");
        // The thumb sits where the axis draws the end (within the thumb's own half width).
        const QRect thumb = ThumbOnPage(frame);
        const int x = static_cast<int>(std::lround(PageXOf(frame, ends[i])));
        const QRect around(x - 2, thumb.top(), 5, thumb.height());
        EXPECT_GT(ThumbPixels(turns[i].shown, around), 0);
    }
}

// A collection dropped on a slider becomes its source: its name shows above the slider and
// the slider's formula can use its attributes; a collection whose formulas use the slider is
// refused.
TEST_F(VlSliderOnPage, ADroppedCollectionBecomesTheSource)
{
    Place(kCollectionTool, QPointF(300, 40));
    auto* collectionFrame = Frames<vl_CCollectionFrame>().at(0);
    vl_CCollection& collection = *collectionFrame->GetCollection();
    vl_CAttributeReference height;
    collection.AddAttribute(height, "Height", 0);
    collection.InsertCases(0, 3, 0);
    for (int32_t i = 0; i < 3; ++i) {
        vl_CDataElement value;
        value.SetReal(2.0 * (i + 1));
        collection.SetValue(i, height, value);
    }
    vl_CSliderFrame& frame = PlaceSlider(QPointF(40, 40));
    vl_CSliderModel& model = ModelOf(frame);
    const double before = frame.GetSize().y;

    bdl_CComponentReference reference;
    collectionFrame->GetComponent()->GetReference(reference);
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    vl_CDataSourceFormat::ForWriting(reference, collectionFrame->GetEngineComponent()->GetOutputNode()).Write(stream);
    CItemsDrag drag({{{vl_CDataSourceFormat::kFormat, std::string(sink.GetBytes().begin(), sink.GetBytes().end())}}});
    const qel_CRect bounds = frame.GetSliderView()->GetFrameInCanvas();
    const qel_CPoint at((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    qel_CDropHandler& handler = *frame.GetDropHandler();
    ASSERT_TRUE(handler.DragEnter(drag, at));
    ASSERT_TRUE(handler.Drop(drag, at));

    EXPECT_EQ(frame.GetSliderContent()->GetSourceComponent(), reference);
    ASSERT_TRUE(frame.GetSourceView()->IsShown());
    qel_CString shown;
    frame.GetSourceView()->GetText(shown);
    qel_CString name;
    collection.GetName(name);
    EXPECT_EQ(shown, name);
    EXPECT_GT(frame.GetSize().y, before);
    GiveFormula(model, "mean(Height)");
    EXPECT_DOUBLE_EQ(model.GetValue(), 4.0);
    History().Undo();
    EXPECT_TRUE(frame.GetSliderContent()->GetSourceComponent().IsEmpty());
    EXPECT_FALSE(frame.GetSourceView()->IsShown());
}

// Saved and opened again, the document holds the slider with its name, value and bounds and
// the meter with its name, each in its frame.
TEST_F(VlSliderOnPage, SavedSliderAndMeterOpenAgain)
{
    vl_CSliderFrame& frame = PlaceSlider(QPointF(40, 40));
    vl_CSliderModel& model = ModelOf(frame);
    model.SetValueChecked(3.25);
    auto& axis = *dynamic_cast<vl_CCellLinearAxis*>(model.GetAxis(0));
    axis.SetUpperBound(20.0);
    AddSource("Temperature", "Temp");
    PlaceMeter(QPointF(40, 200), "Temperature");
    ASSERT_EQ(Frames<vl_CMeterFrame>().size(), 1u);

    const std::filesystem::path saved = mFolder / "values.qro";
    Document().GetDocument().SaveAs(qel_CFileSpec(saved.string()));
    ASSERT_TRUE(std::filesystem::exists(saved));
    Document().GetDocument().SetChanged(false);
    EXPECT_TRUE(mApp->GetMainFrame().GetActiveChild()->close());
    QApplication::processEvents();

    CVelmoraDoc* reopened = mApp->OpenDocument(QString::fromStdString(saved.string()));
    ASSERT_NE(reopened, nullptr);
    std::vector<vl_CSliderFrame*> sliders = Frames<vl_CSliderFrame>();
    ASSERT_EQ(sliders.size(), 1u);
    vl_CSliderModel& read = ModelOf(*sliders[0]);
    EXPECT_EQ(read.GetFormulaValue().GetName(), "V1");
    EXPECT_EQ(read.GetValue(), 3.25);
    EXPECT_EQ(dynamic_cast<vl_CCellLinearAxis*>(read.GetAxis(0))->GetUpperBound(), 20.0);
    std::vector<vl_CMeterFrame*> meters = Frames<vl_CMeterFrame>();
    ASSERT_EQ(meters.size(), 1u);
    vl_CMeterModel& meter = meters[0]->GetMeterContent()->GetMeterModel();
    EXPECT_EQ(meter.GetFormulaValue().GetName(), "Temp");
    vl_SMeterInfo info;
    meter.GetMeterInfo(info);
    EXPECT_EQ(info.sourceName.empty() ? qel_CString(info.source != nullptr ? info.source->GetName() : "") : info.sourceName,
              "Temperature");
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Without any meter source the Meter tool says the installation lacks its meter
// descriptions and makes nothing; with sources it offers them, and a dismissed menu makes
// nothing either.
TEST_F(VlSliderOnPage, MeterToolAsksForTheSensor)
{
    mApp->GetMainFrame().GetToolShelf().GetToolAction(kMeterTool)->trigger();
    EXPECT_EQ(Content().CountComponents(), 0);
    ASSERT_EQ(mAlerts.texts.size(), 1u);
    EXPECT_EQ(mAlerts.texts[0], "Something is wrong with your installation. No meter description files are present.");
    EXPECT_EQ(mApp->GetMainFrame().GetToolShelf().GetCurrentTool(), vl_CToolbarWindow::kPointerTool);

    AddSource("Temperature", "Temperature");
    AddSource("Force", "Force");
    EXPECT_EQ(PlaceMeter(QPointF(40, 40), QString()), (std::vector<std::string>{"Force", "Temperature"}));
    EXPECT_EQ(Content().CountComponents(), 0);
    EXPECT_EQ(PlaceMeter(QPointF(40, 40), "Force").size(), 2u);
    ASSERT_EQ(Frames<vl_CMeterFrame>().size(), 1u);
    EXPECT_EQ(Frames<vl_CMeterFrame>()[0]->GetMeterContent()->GetMeterModel().GetFormulaValue().GetName(), "Force");
}

// A meter holds no reading before a device serves it: no thumb and, without a device that
// can be zeroed, no zero or reverse button even while its frame is active; the plug shows
// only then.
TEST_F(VlSliderOnPage, NewMeterShowsNoReadingAndOnlyThePlug)
{
    AddSource("Temperature", "Temperature");
    PlaceMeter(QPointF(40, 40), "Temperature");
    std::vector<vl_CMeterFrame*> meters = Frames<vl_CMeterFrame>();
    ASSERT_EQ(meters.size(), 1u);
    vl_CMeterFrame& frame = *meters[0];
    vl_CMeterModel& model = frame.GetMeterContent()->GetMeterModel();
    EXPECT_FALSE(std::isfinite(model.GetValue()));
    EXPECT_FALSE(model.CanDrag());
    vl_CMeterView& view = *frame.GetMeterView();
    EXPECT_TRUE(view.GetThumbView()->GetThumbRect().IsEmpty());
    view.ShowControls(true);
    EXPECT_TRUE(view.GetPlugView()->IsShown());
    EXPECT_FALSE(view.GetZeroButton()->IsShown());
    EXPECT_FALSE(view.GetReverseButton()->IsShown());
    view.ShowControls(false);
    EXPECT_FALSE(view.GetPlugView()->IsShown());
    History().Undo();
    EXPECT_EQ(Content().CountComponents(), 0);
}

// The slider's axis, alone with no other axis meeting it, labels every tick from its lower
// end to its upper end: ink under the ticks at 0, 5 and 10.
TEST_F(VlSliderOnPage, ItsAxisLabelsTheTicksAtBothEnds)
{
    vl_CSliderFrame& frame = PlaceSlider(QPointF(40, 40));
    const vl_CCellLinearAxisView& axis = *frame.GetSliderView()->GetAxisView();
    const qel_CRect strip = axis.GetFrameInCanvas();
    const QImage image = Shown(Page());
    for (const double value : {0.0, 5.0, 10.0}) {
        SCOPED_TRACE(value);
        const int x = static_cast<int>(PageXOf(frame, value));
        // Below the tick marks, where the labels stand.
        const QRect label(x - 3, static_cast<int>(strip.top) + 6, 7, static_cast<int>(strip.GetHeight()) - 7);
        EXPECT_GT(DarkPixels(image, label), 3);
    }
}

// While the slider's name is being typed, or right after Return took it, the first click
// on a menu of the menu bar opens that menu.
TEST_F(VlSliderOnPage, TheMenuBarOpensAtTheFirstClickAfterTheNameIsEdited)
{
    namespace menus = qel_qt_MenuBarTestSupport;
    mApp->GetMainFrame().activateWindow();
    QApplication::setActiveWindow(&mApp->GetMainFrame());
    QMenuBar& bar = *mApp->GetMainFrame().menuBar();
    for (const bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed ? "after Return" : "while typing");
        vl_CSliderFrame& frame = PlaceSlider(QPointF(100 + (confirmed ? 200 : 0), 100));
        Key(Page(), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        vl_CControlTextView* label = frame.GetSliderView()->GetLabelView();
        ASSERT_NE(label, nullptr);
        const qel_CRect text = label->GetFrameInCanvas();
        Click(Page(), QPointF(text.left + 6, (text.top + text.bottom) / 2));
        ASSERT_TRUE(label->IsTarget()) << "the name is being edited";
        for (const char c : std::string("ab"))
            Key(Page(), Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
        if (confirmed)
            Key(Page(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::processEvents();
        for (const QString& title : {QStringLiteral("File"), QStringLiteral("Edit")}) {
            QMenu* menu = menus::OpenMenu(bar, title);
            ASSERT_NE(menu, nullptr) << title.toStdString() << " opens at the first click";
            EXPECT_TRUE(menu->isVisible());
            menus::Escape(bar, *menu);
        }
    }
}
