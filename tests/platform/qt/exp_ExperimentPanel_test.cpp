// The experiment panel in the program's inspector: Create Experiment from a collection
// box's menu, the panel's controls driven by clicks, and a key-press run typed into it.
#include "CPageCommandDriver.h"
#include "CQuarloAppFixture.h"
#include "InspectorTestSupport.h"
#include "bdl_COverlapFrameContainer.h"
#include "exp_CExperimentModel.h"
#include "exp_CExperimentPanelView.h"
#include "qel_CPushButtonView.h"
#include "qel_qt_CWindow.h"
#include "qel_CFileSpec.h"
#include "qel_CStaticTextView.h"
#include "qel_CEditFieldView.h"
#include "qel_CEditView.h"
#include "qel_CRadioClusterView.h"
#include "qel_CStdFonts.h"
#include "qel_CTextButtonView.h"
#include "qel_CUndoHistory.h"
#include "vl_CCollapsedCollectionView.h"
#include "qel_CIcon.h"
#include "vl_CThingAppearanceView.h"
#include "vl_CCollection.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CCorralView.h"
#include "vl_CDataElement.h"
#include "vl_CInspectorFrame.h"
#include "vl_CInspectorWindow.h"
#include "vl_CToolbarWindow.h"
#include "vl_UInspectorWindows.h"
#include "vl_qt_CInspectorWindow.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

class ExpExperimentPanel : public CQuarloAppFixture {
protected:
    void TearDown() override
    {
        vl_UInspectorWindows::CloseAllInspectorWindows();
        CQuarloAppFixture::TearDown();
    }
    static CQuarloPageWindow& PageOf(CVelmoraDoc& document) { return document.GetFrame()->GetView().GetPage(); }
    static vl_CContainerContent& ContentOf(CVelmoraDoc& document)
    {
        return dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent());
    }
    vl_CCollectionFrame& NewBox(CVelmoraDoc& document)
    {
        mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfcl"))->trigger();
        CQuarloPageWindow& page = PageOf(document);
        Mouse(page, QEvent::MouseMove, QPointF(40, 40), Qt::NoButton);
        Mouse(page, QEvent::MouseButtonPress, QPointF(40, 40), Qt::LeftButton);
        Mouse(page, QEvent::MouseButtonRelease, QPointF(40, 40), Qt::LeftButton);
        auto* frame = dynamic_cast<vl_CCollectionFrame*>(ContentOf(document).GetPage().GetFirstFrame());
        EXPECT_NE(frame, nullptr);
        frame->Expand(qel_CPoint(300, 160));
        document.GetDocument().GetUndoHistory().Clear();
        return *frame;
    }
    static QPoint Spot(const vl_CCollectionFrame& frame)
    {
        const qel_CRect r = frame.GetCorralView()->GetFrameInCanvas();
        return QPoint(static_cast<int>(r.left) + 20, static_cast<int>(r.bottom) - 10);
    }
    static exp_CExperimentModel* ExperimentOf(const vl_CCollectionFrame& box)
    {
        return dynamic_cast<exp_CExperimentModel*>(&box.GetCollectionContent()->GetOrigin());
    }
    static vl_qt_CInspectorWindow* ShownInspector() { return ShownInspectorWindow(); }
    static exp_CExperimentPanelView* PanelOf(const vl_CCollectionFrame& box)
    {
        return FindOriginPanel<exp_CExperimentPanelView>(box, exp_CExperimentPanelView::kButtonID);
    }
    static void ClickAt(vl_qt_CInspectorWindow& window, const qel_CRect& r)
    {
        Click(window.GetContentWindow(), QPointF(r.GetCenter().x, r.GetCenter().y));
        QApplication::processEvents();
    }
    static void ClickOn(vl_qt_CInspectorWindow& window, const qel_CView& view) { ClickAt(window, view.GetFrameInCanvas()); }
    std::vector<uint8_t> Bytes(CVelmoraDoc& document) const { return CPageCommandDriver(*mApp, document, 1).Bytes(); }
    // Create Experiment on the box of the first of two open documents; the panel the
    // inspector opens on (null for none).
    exp_CExperimentPanelView* CreateExperiment(CVelmoraDoc& first, vl_CCollectionFrame& box)
    {
        mApp->NewDocument();
        ActivateDocument(first);
        ContentOf(first).GetPage().SetTarget(&box);
        ChooseInContextMenu(PageOf(first), Spot(box), QStringLiteral("Create Experiment"));
        RunDeferredCallbacks();
        return ExperimentOf(box) != nullptr && ShownInspector() != nullptr ? PanelOf(box) : nullptr;
    }
    static QImage Shot(vl_qt_CInspectorWindow& window)
    {
        QApplication::processEvents();
        return window.GetContentWindow().grab().toImage();
    }
    // The pixels of the rectangle that are pure white.
    static int WhitePixels(const QImage& image, const QRect& rect)
    {
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
        return count;
    }
    // The first row of the rectangle with a dark pixel (-1 for none).
    static int TopOfInk(const QImage& image, const QRect& rect)
    {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return y;
        return -1;
    }
    // Inside a pop-up's frame, left of its arrow: where its text is drawn.
    static QRect PopupText(const qel_CRect& popup) { return ToRect(qel_CRect(popup.left + 3, popup.top + 2, popup.right - 21, popup.bottom - 2)); }
    static QRect ToRect(const qel_CRect& r)
    {
        return QRect(static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.GetWidth()),
                     static_cast<int>(r.GetHeight()));
    }
};

// Create Experiment, in the first of two open documents, is one undo step that gives the
// page's bytes back and redoes to the same bytes, the other document untouched; it is
// offered only for an ordinary collection, and the inspector opens on the experiment panel.
TEST_F(ExpExperimentPanel, CreateExperimentUndoesToTheSameBytes)
{
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    vl_CCollectionFrame& box = NewBox(first);
    CVelmoraDoc& second = *mApp->NewDocument();
    const std::vector<uint8_t> secondBytes = Bytes(second);
    ActivateDocument(first);
    ContentOf(first).GetPage().SetTarget(&box);
    const std::vector<uint8_t> plain = Bytes(first);
    const std::vector<std::string> offered =
        ChooseInContextMenu(PageOf(first), Spot(box), QStringLiteral("Create Experiment"));
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Create Experiment"), offered.end());
    ASSERT_NE(ExperimentOf(box), nullptr);
    const std::vector<uint8_t> made = Bytes(first);
    qel_CUndoHistory& history = first.GetDocument().GetUndoHistory();
    ASSERT_TRUE(history.CanUndo());
    EXPECT_FALSE(second.GetDocument().GetUndoHistory().CanUndo());
    history.Undo();
    EXPECT_EQ(ExperimentOf(box), nullptr);
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(plain, Bytes(first)), "");
    history.Redo();
    ASSERT_NE(ExperimentOf(box), nullptr);
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(made, Bytes(first)), "");
    EXPECT_EQ(Bytes(second), secondBytes);
    const std::vector<std::string> again = ChooseInContextMenu(PageOf(first), Spot(box), QString());
    EXPECT_NE(std::find(again.begin(), again.end(), "Create Experiment (off)"), again.end());
    RunDeferredCallbacks();
    EXPECT_NE(ShownInspector(), nullptr);
    EXPECT_NE(PanelOf(box), nullptr);
    qel_CString name;
    box.GetCollection()->GetName(name);
    EXPECT_EQ(std::string(name.c_str()), "Experiment");
}

// A second experiment in the document takes the next free name.
TEST_F(ExpExperimentPanel, NamesEachExperimentApart)
{
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    vl_CCollectionFrame& box = NewBox(first);
    ContentOf(first).GetPage().SetTarget(&box);
    ChooseInContextMenu(PageOf(first), Spot(box), QStringLiteral("Create Experiment"));
    RunDeferredCallbacks();
    vl_UInspectorWindows::CloseAllInspectorWindows();
    mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfcl"))->trigger();
    Mouse(PageOf(first), QEvent::MouseMove, QPointF(400, 260), Qt::NoButton);
    Mouse(PageOf(first), QEvent::MouseButtonPress, QPointF(400, 260), Qt::LeftButton);
    Mouse(PageOf(first), QEvent::MouseButtonRelease, QPointF(400, 260), Qt::LeftButton);
    vl_CCollectionFrame* other = nullptr;
    const bdl_COverlapFrameContainer& page = ContentOf(first).GetPage();
    for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f))
        if (auto* found = dynamic_cast<vl_CCollectionFrame*>(f); found != nullptr && found != &box)
            other = found;
    ASSERT_NE(other, nullptr);
    other->Expand(qel_CPoint(300, 160));
    ContentOf(first).GetPage().SetTarget(other);
    ChooseInContextMenu(PageOf(first), Spot(*other), QStringLiteral("Create Experiment"));
    ASSERT_NE(ExperimentOf(*other), nullptr);
    qel_CString name;
    other->GetCollection()->GetName(name);
    EXPECT_EQ(std::string(name.c_str()), "Experiment 2");
}

// The panel through the real inspector window: the Keypress button switches the model to
// key presses; turned on, a click in the panel lets it take the keys, each printable key
// records a case with its Key; a change while it runs is refused with a note; turned off
// again by its button. The duration's equivalent follows the rate.
TEST_F(ExpExperimentPanel, DrivesAKeyPressRunByClicksAndKeys)
{
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    vl_CCollectionFrame& box = NewBox(first);
    exp_CExperimentPanelView* panel = CreateExperiment(first, box);
    ASSERT_NE(panel, nullptr);
    exp_CExperimentModel* model = ExperimentOf(box);
    vl_qt_CInspectorWindow* window = ShownInspector();
    // 10 seconds at 1 case a second: 11 cases.
    EXPECT_EQ(std::string(panel->FormatDurationEquivalent().c_str()), "(11 cases)");
    model->SetDurationUnit(exp_CExperimentModel::kCases);
    EXPECT_EQ(std::string(panel->FormatDurationEquivalent().c_str()), "(9 seconds)");
    EXPECT_EQ(std::string(panel->GetStatusText().c_str()),
              "The experiment is off. To start the experiment press the Turn Experiment On button.");

    auto* cluster = dynamic_cast<qel_CRadioClusterView*>(panel->GetControl(exp_CExperimentPanelView::kCollectID));
    ASSERT_NE(cluster, nullptr);
    ClickAt(*window, cluster->GetButton(0)->GetFrameInCanvas());
    EXPECT_EQ(model->GetCollectMode(), exp_CExperimentModel::kKeyPress);
    EXPECT_FALSE(panel->GetControl(exp_CExperimentPanelView::kRateID)->IsShown());
    auto* button = dynamic_cast<qel_CPushButtonView*>(panel->GetControl(exp_CExperimentPanelView::kButtonID));
    ASSERT_NE(button, nullptr);
    ClickOn(*window, *button);
    ASSERT_EQ(model->GetRunState(), exp_CExperimentModel::kWaitingForKeys) << (mAlerts.texts.empty() ? "" : mAlerts.texts[0]);
    EXPECT_EQ(std::string(button->GetTitle().c_str()), "Turn Experiment Off");

    // A click in the panel, on the status line under the button, gives it the keys.
    const qel_CRect below = button->GetFrameInCanvas();

    ClickAt(*window, qel_CRect(below.left, below.bottom + 2, below.left + 10, below.bottom + 6));
    EXPECT_TRUE(panel->IsTarget());
    EXPECT_EQ(std::string(panel->GetStatusText().c_str()), "Waiting for a key press...");
    vl_CCollection& collection = *box.GetCollection();
    for (const char c : std::string("ab"))
        Key(window->GetContentWindow(), 0, Qt::NoModifier, QString(QChar(c)));
    Key(window->GetContentWindow(), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::processEvents();
    ASSERT_EQ(collection.GetCaseCount(), 2);
    vl_CDataElement key;
    collection.GetValue(1, model->GetKeyAttribute(), key, 0);
    EXPECT_EQ(std::string(key.GetString().c_str()), "b");

    // While it runs the setup stays as it is.
    mAlerts.texts.clear();
    ClickAt(*window, cluster->GetButton(1)->GetFrameInCanvas());
    EXPECT_EQ(model->GetCollectMode(), exp_CExperimentModel::kKeyPress);
    EXPECT_EQ(cluster->GetSelectedIndex(), 0);
    ASSERT_EQ(mAlerts.texts.size(), 1u);
    EXPECT_EQ(mAlerts.texts[0], "The experiment setup cannot be changed while the experiment is running.");

    ClickOn(*window, *button);
    EXPECT_FALSE(model->IsOn());
    EXPECT_EQ(std::string(button->GetTitle().c_str()), "Turn Experiment On");
    EXPECT_EQ(collection.GetCaseCount(), 2);
}

// A timed run seen in the panel: the "for" before the duration is drawn; while the run
// collects, the status line under the button counts the cases as they come and the
// progress bar is framed, filled in from the left and empty to the right; a refused click
// on the other radio button leaves only the selected one marked.
TEST_F(ExpExperimentPanel, ShowsATimedRunCountingWithItsProgress)
{
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    vl_CCollectionFrame& box = NewBox(first);
    exp_CExperimentPanelView* panel = CreateExperiment(first, box);
    ASSERT_NE(panel, nullptr);
    exp_CExperimentModel* model = ExperimentOf(box);
    vl_qt_CInspectorWindow* window = ShownInspector();
    // 4 cases a second for 2 seconds: 9 cases.
    model->SetRate(4);
    model->SetDuration(2);
    const qel_CRect duration = panel->GetControl(exp_CExperimentPanelView::kDurationID)->GetFrameInCanvas();
    const QImage idle = Shot(*window);
    EXPECT_GT(DarkPixels(idle, ToRect(qel_CRect(duration.left - 30, duration.top, duration.left - 3, duration.bottom))),
              5)
        << "for";

    auto* button = dynamic_cast<qel_CPushButtonView*>(panel->GetControl(exp_CExperimentPanelView::kButtonID));
    ASSERT_NE(button, nullptr);
    ClickOn(*window, *button);
    ASSERT_EQ(model->GetRunState(), exp_CExperimentModel::kByTime);
    vl_CCollection& collection = *box.GetCollection();
    // The status line ends h below the button and 5 below it; the bar below that.
    const double h = GetDefaultTextFont().GetSize();
    const qel_CRect panelFrame = panel->GetFrameInCanvas();
    const qel_CRect shown = button->GetFrameInCanvas();
    const double line = shown.bottom + 5 + h;
    const QRect status = ToRect(qel_CRect(panelFrame.left + 5, line - h, shown.right, line));
    ASSERT_TRUE(RunUntil([&] { return collection.GetCaseCount() >= 2; }));
    const QImage early = Shot(*window);
    const int32_t earlyCases = collection.GetCaseCount();
    ASSERT_TRUE(RunUntil([&] { return collection.GetCaseCount() >= earlyCases + 3; }));
    // The status task's next turn.
    RunFor(700);
    const QImage later = Shot(*window);
    ASSERT_TRUE(model->IsOn());
    EXPECT_NE(early.copy(status), later.copy(status)) << "the status line counts";
    EXPECT_GT(DarkPixels(later, status), 5);
    const int y = static_cast<int>(line + 5 + h / 2);
    const int left = static_cast<int>(panelFrame.left + 5);
    EXPECT_LT(qGray(later.pixel(left, y)), 60) << "the frame";
    const int filled = qGray(later.pixel(left + 3, y));
    const int empty = qGray(later.pixel(static_cast<int>(shown.right) - 3, y));
    EXPECT_GT(empty, 150) << "empty to the right";
    EXPECT_LT(filled, empty - 40) << "the bar, darker than the panel";
    EXPECT_GT(filled, 40) << "the bar is no solid black";

    // Clicking the other radio button while it runs is refused; only Time stays marked.
    auto* cluster = dynamic_cast<qel_CRadioClusterView*>(panel->GetControl(exp_CExperimentPanelView::kCollectID));
    ASSERT_NE(cluster, nullptr);
    mAlerts.texts.clear();
    ClickAt(*window, cluster->GetButton(0)->GetFrameInCanvas());
    EXPECT_EQ(mAlerts.texts.size(), 1u);
    EXPECT_EQ(model->GetCollectMode(), exp_CExperimentModel::kTime);
    EXPECT_FALSE(cluster->GetButton(0)->GetValue());
    EXPECT_TRUE(cluster->GetButton(1)->GetValue());

    ASSERT_TRUE(RunUntil([&] { return !model->IsOn(); }));
    EXPECT_EQ(collection.GetCaseCount(), 9);
}

// The labels stand on the colour around them, the panel's or the group box's, in both
// layouts: "Triggers" beside the photogate menu and "State goes" before the event menu,
// and "for" before the duration in the box of a timed run. Each stands level with the
// pop-up of its row: its letters' tops on the row of the pop-up text's (letters with
// ascenders on both sides), "Triggers" as high beside its empty menu as "State goes" beside
// its own.
TEST_F(ExpExperimentPanel, DrawsItsLabelsOnTheirGround)
{
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    vl_CCollectionFrame& box = NewBox(first);
    exp_CExperimentPanelView* panel = CreateExperiment(first, box);
    ASSERT_NE(panel, nullptr);
    exp_CExperimentModel* model = ExperimentOf(box);
    vl_qt_CInspectorWindow* window = ShownInspector();
    const qel_CRect duration = panel->GetControl(exp_CExperimentPanelView::kDurationID)->GetFrameInCanvas();
    // Inside the box and clear of the field.
    const QRect forLabel = ToRect(qel_CRect(duration.left - 20, duration.top + 2, duration.left - 6, duration.bottom - 2));
    const QImage timed = Shot(*window);
    EXPECT_GT(DarkPixels(timed, forLabel), 5) << "for";
    EXPECT_EQ(WhitePixels(timed, forLabel), 0) << "for";
    const qel_CRect durationUnit = panel->GetControl(exp_CExperimentPanelView::kDurationUnitID)->GetFrameInCanvas();
    const int forTop = TopOfInk(timed, ToRect(qel_CRect(duration.left - 20, duration.top - 4, duration.left - 6, duration.bottom)));
    const int secondsTop = TopOfInk(timed, PopupText(durationUnit));
    ASSERT_GT(secondsTop, 0);
    EXPECT_NEAR(forTop, secondsTop, 1) << "for";

    model->SetCollectMode(exp_CExperimentModel::kEvent);
    panel = PanelOf(box);
    ASSERT_NE(panel, nullptr);
    const qel_CRect panelFrame = panel->GetFrameInCanvas();
    const qel_CRect gate = panel->GetControl(exp_CExperimentPanelView::kPhotogateID)->GetFrameInCanvas();
    const qel_CRect event = panel->GetControl(exp_CExperimentPanelView::kEventID)->GetFrameInCanvas();
    ASSERT_TRUE(panel->GetControl(exp_CExperimentPanelView::kEventID)->IsShown());
    const QRect triggers = ToRect(qel_CRect(gate.right + 6, gate.top + 2, gate.right + 60, gate.bottom - 2));
    const QRect stateGoes = ToRect(qel_CRect(panelFrame.left + 6, event.top + 2, event.left - 6, event.bottom - 2));
    const QImage byEvent = Shot(*window);
    for (const auto& [name, rect] : {std::pair<const char*, QRect>{"Triggers", triggers}, {"State goes", stateGoes}}) {
        EXPECT_GT(DarkPixels(byEvent, rect), 5) << name;
        EXPECT_EQ(WhitePixels(byEvent, rect), 0) << name;
    }
    const int stateTop = TopOfInk(byEvent, ToRect(qel_CRect(panelFrame.left + 6, event.top - 4, event.left - 6, event.bottom)));
    const int eventTop = TopOfInk(byEvent, PopupText(event));
    ASSERT_GT(eventTop, 0);
    EXPECT_NEAR(stateTop, eventTop, 1) << "State goes";
    const int triggersTop = TopOfInk(byEvent, ToRect(qel_CRect(gate.right + 6, gate.top - 4, gate.right + 60, gate.bottom)));
    EXPECT_NEAR(triggersTop - gate.top, stateTop - event.top, 1) << "Triggers";
}

// The collapsed box of an experiment animates its icon while the experiment is on: a frame
// further every 250 ms through 770 to 777 while empty, through 778 to 785 once a case is
// in, drawn so on the page; turned off it shows the first frame again, as drawn before the
// run. The frames are not stored: the page saved at a later frame saves as after the run.
TEST_F(ExpExperimentPanel, AnimatesTheCollapsedBoxsIconWhileOn)
{
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    vl_CCollectionFrame& box = NewBox(first);
    ASSERT_NE(CreateExperiment(first, box), nullptr);
    exp_CExperimentModel* model = ExperimentOf(box);
    model->SetCollectMode(exp_CExperimentModel::kKeyPress);
    box.Collapse();
    auto* face = dynamic_cast<vl_CCollapsedCollectionView*>(box.GetCollapsedView());
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->GetAppearanceView(), nullptr);
    const auto shown = [&]() -> int32_t { return face->GetAppearanceView()->GetIcon().GetResourceID(); };
    const QRect iconRect = ToRect(face->GetAppearanceView()->GetFrameInCanvas());
    const auto iconPixels = [&] {
        QApplication::processEvents();
        return PageOf(first).grab().toImage().copy(iconRect);
    };
    EXPECT_EQ(shown(), exp_CExperimentModel::kFirstEmptyIcon);
    const QImage idle = iconPixels();

    int32_t message = 0;
    ASSERT_TRUE(model->ToggleRun(message));
    std::vector<int32_t> frames{shown()};
    bool drawnApart = false;
    while (frames.size() < 5) {
        ASSERT_TRUE(RunUntil([&] { return shown() != frames.back(); }, 3));
        frames.push_back(shown());
        drawnApart = drawnApart || iconPixels() != idle;
    }
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_GE(frames[i], 770);
        EXPECT_LE(frames[i], 777);
        EXPECT_EQ(frames[i], 770 + (frames[i - 1] - 770 + 1) % 8) << i;
    }
    EXPECT_TRUE(drawnApart);
    model->CollectKey('a');
    ASSERT_EQ(box.GetCollection()->GetCaseCount(), 1);
    EXPECT_GE(shown(), 778);
    EXPECT_LE(shown(), 785);
    const int32_t withCases = shown();
    ASSERT_TRUE(RunUntil([&] { return shown() != withCases; }, 3));
    EXPECT_EQ(shown(), 778 + (withCases - 778 + 1) % 8);
    const std::vector<uint8_t> laterFrame = Bytes(first);

    model->ToggleRun(message);
    ASSERT_FALSE(model->IsOn());
    EXPECT_EQ(shown(), exp_CExperimentModel::kFirstFullIcon);
    EXPECT_EQ(Bytes(first), laterFrame);
    RunFor(600);
    EXPECT_EQ(shown(), exp_CExperimentModel::kFirstFullIcon);
    box.GetCollection()->RemoveCases(0, 1);
    EXPECT_EQ(shown(), exp_CExperimentModel::kFirstEmptyIcon);
    EXPECT_EQ(iconPixels(), idle);
}

// A rate and a duration typed into the panel and confirmed by Return, Tab or the keypad's
// Enter reach the model at once: the note under them follows, each is one undo step of
// the document, a timed run collects by them, and they come back with the saved document.
TEST_F(ExpExperimentPanel, TakesTheTypedRateAndDuration)
{
    struct SRow {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
    };
    const SRow rows[] = {{"Return", Qt::Key_Return, Qt::NoModifier, "\r"},
                         {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t"},
                         {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r"}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        CVelmoraDoc& document = *mApp->NewDocument();
        vl_CCollectionFrame& box = NewBox(document);
        exp_CExperimentPanelView* panel = CreateExperiment(document, box);
        ASSERT_NE(panel, nullptr);
        exp_CExperimentModel* model = ExperimentOf(box);
        vl_qt_CInspectorWindow* window = ShownInspector();
        ASSERT_NE(window, nullptr);
        auto* cluster = dynamic_cast<qel_CRadioClusterView*>(panel->GetControl(exp_CExperimentPanelView::kCollectID));
        ASSERT_NE(cluster, nullptr);
        ClickAt(*window, cluster->GetButton(1)->GetFrameInCanvas());
        ASSERT_EQ(model->GetCollectMode(), exp_CExperimentModel::kTime);
        auto* note = dynamic_cast<qel_CStaticTextView*>(panel->GetControl(exp_CExperimentPanelView::kEquivalentID));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(std::string(note->GetText().c_str()), "(11 cases)");
        qel_CUndoHistory& history = document.GetDocument().GetUndoHistory();
        history.Clear();

        // Types the text over the field's own and confirms it with the row's key.
        const auto typeInto = [&](qel_FourCC id, const std::string& text) {
            auto* field = dynamic_cast<qel_CEditFieldView*>(panel->GetControl(id));
            ASSERT_NE(field, nullptr);
            ClickOn(*window, *field->GetEditView());
            qel_qt_CWindow& keys = window->GetContentWindow();
            Key(keys, Qt::Key_End);
            for (int i = 0; i < 8; ++i)
                Key(keys, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
            for (const char c : text)
                Key(keys, Qt::Key_0 + (c - '0'), Qt::NoModifier, QString(QChar(c)));
            Key(keys, row.key, row.modifiers, QString::fromLatin1(row.text));
            QApplication::processEvents();
        };
        typeInto(exp_CExperimentPanelView::kRateID, "4");
        EXPECT_EQ(model->GetRate(), 4);
        EXPECT_EQ(std::string(note->GetText().c_str()), "(41 cases)") << "4 a second for 10 seconds";
        typeInto(exp_CExperimentPanelView::kDurationID, "3");
        EXPECT_EQ(model->GetDuration(), 3);
        EXPECT_EQ(std::string(note->GetText().c_str()), "(13 cases)");
        EXPECT_TRUE(document.GetDocument().IsChanged());

        // One undo step each, the fields and the note following.
        const auto fieldText = [&](qel_FourCC id) {
            return std::string(dynamic_cast<qel_CEditFieldView*>(panel->GetControl(id))->GetText().c_str());
        };
        ASSERT_TRUE(history.CanUndo());
        Key(PageOf(document), Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
        EXPECT_EQ(model->GetDuration(), 10);
        EXPECT_EQ(fieldText(exp_CExperimentPanelView::kDurationID), "10");
        Key(PageOf(document), Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
        EXPECT_EQ(model->GetRate(), 1);
        EXPECT_EQ(fieldText(exp_CExperimentPanelView::kRateID), "1");
        EXPECT_EQ(std::string(note->GetText().c_str()), "(11 cases)");
        for (int i = 0; i < 2; ++i)
            Key(PageOf(document), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\x1a"));
        EXPECT_EQ(model->GetRate(), 4);
        EXPECT_EQ(model->GetDuration(), 3);
        EXPECT_EQ(fieldText(exp_CExperimentPanelView::kRateID), "4");
        EXPECT_EQ(fieldText(exp_CExperimentPanelView::kDurationID), "3");
        EXPECT_EQ(std::string(note->GetText().c_str()), "(13 cases)");

        if (row.key == Qt::Key_Return) {
            // The run takes the typed setup: 4 cases a second for 3 seconds.
            auto* button = dynamic_cast<qel_CPushButtonView*>(panel->GetControl(exp_CExperimentPanelView::kButtonID));
            ASSERT_NE(button, nullptr);
            ClickOn(*window, *button);
            ASSERT_TRUE(model->IsOn());
            ASSERT_TRUE(RunUntil([&] { return !model->IsOn(); }, 30));
            EXPECT_EQ(box.GetCollection()->GetCaseCount(), 13);
        }

        // Saved and opened again: the panel shows the typed values.
        const std::filesystem::path file = mFolder / (std::string("typed-") + row.name + ".qro");
        document.GetDocument().SaveAs(qel_CFileSpec(file), nullptr);
        document.GetFrame()->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CVelmoraDoc* opened = mApp->OpenDocument(QString::fromStdString(file.string()));
        ASSERT_NE(opened, nullptr);
        RunDeferredCallbacks();
        vl_CCollectionFrame* reopened = nullptr;
        bdl_COverlapFrameContainer& page = ContentOf(*opened).GetPage();
        for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f))
            if (auto* found = dynamic_cast<vl_CCollectionFrame*>(f))
                reopened = found;
        ASSERT_NE(reopened, nullptr);
        exp_CExperimentModel* read = ExperimentOf(*reopened);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetRate(), 4);
        EXPECT_EQ(read->GetDuration(), 3);
        exp_CExperimentPanelView* shown = PanelOf(*reopened);
        ASSERT_NE(shown, nullptr) << "the inspector opens again with the document";
        panel = shown;
        EXPECT_EQ(fieldText(exp_CExperimentPanelView::kRateID), "4");
        EXPECT_EQ(fieldText(exp_CExperimentPanelView::kDurationID), "3");
        opened->GetDocument().SetChanged(false);
        opened->GetFrame()->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(mAlerts.texts.empty()) << mAlerts.texts.front();
}

} // namespace
