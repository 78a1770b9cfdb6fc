// Random page commands on the sample documents of the running program, made as the user
// makes them: each undone and redone on its own against the bytes around it, and a whole
// run undone to the opened bytes and redone to the last.
#include "CPageCommandDriver.h"
#include "CQuarloAppFixture.h"

#include "bdl_COverlapFrameContainer.h"
#include "qel_CSpecialViews.h"
#include "qel_CTableLayoutHelper.h"
#include "qel_CTableView.h"
#include "qel_CUndoHistory.h"
#include "vl_CAttributeList.h"
#include "vl_CAttributePlacement.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CCaseTableView.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCollection.h"
#include "vl_CCollectionFrame.h"
#include "vl_CCollectionTextImports.h"
#include "vl_CCoordinateSpace.h"
#include "vl_CGraph.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphFrame.h"
#include "vl_CGraphView.h"
#include "vl_CCaseDataNotification.h"
#include "vl_NotificationRecorder.h"
#include "vl_CTableComponent.h"
#include "vl_CTableContent.h"
#include "vl_CTableFrame.h"
#include "qel_CFileSpec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

const char* const kSamples[] = {"Plant Heights.qro", "Town Weather.qro", "Reaction Times.qro"};

// The exact steps; QUARLO_UNDO_STEPS names others by hand, their names separated by
// commas ("value edit,formula").
std::vector<CPageCommandDriver::EStep> Steps()
{
    const char* given = std::getenv("QUARLO_UNDO_STEPS");
    if (given == nullptr || *given == 0)
        return CPageCommandDriver::ExactSteps();
    std::vector<CPageCommandDriver::EStep> steps;
    std::string names = given;
    for (const CPageCommandDriver::EStep step : CPageCommandDriver::AllSteps())
        if (("," + names + ",").find("," + CPageCommandDriver::StepName(step) + ",") != std::string::npos)
            steps.push_back(step);
    return steps;
}

const std::vector<CPageCommandDriver::EStep> kSteps = Steps();

// The sets of steps each seeded run makes: the exact steps, the typing steps alone, new
// and deleted cases among the steps on the sample's own components, then among all the
// exact steps.
std::vector<std::vector<CPageCommandDriver::EStep>> StepSets()
{
    if (std::getenv("QUARLO_UNDO_STEPS") != nullptr)
        return {kSteps};
    return {kSteps, CPageCommandDriver::TypingSteps(), CPageCommandDriver::CaseSteps(),
            CPageCommandDriver::MixedSteps()};
}

// QUARLO_UNDO_SEEDS sets how many seeds each sample runs (a longer run by hand).
int Seeds(int standard)
{
    const char* given = std::getenv("QUARLO_UNDO_SEEDS");
    return given != nullptr && std::atoi(given) > 0 ? std::atoi(given) : standard;
}

class CPageCommandUndoTest : public CQuarloAppFixture {
protected:
    CVelmoraDoc* OpenSample(const std::string& name)
    {
        const std::filesystem::path file = std::filesystem::path(QUARLO_RESOURCE_DIR) / "Sample Documents" / name;
        CVelmoraDoc* document = mApp->OpenDocument(QString::fromStdString(file.string()));
        QApplication::processEvents();
        return document;
    }
    // Plant Heights made into a page of every kind of component (CPageCommandDriver::
    // MakeEveryKind), saved in the test's folder and opened again: a document whose
    // history begins there.
    CVelmoraDoc* OpenEveryKind()
    {
        const std::filesystem::path file = mFolder / "Every Kind.qro";
        if (!std::filesystem::exists(file)) {
            CVelmoraDoc* document = OpenSample("Plant Heights.qro");
            if (document == nullptr)
                return nullptr;
            CPageCommandDriver driver(*mApp, *document, 1);
            const bool made = driver.MakeEveryKind();
            EXPECT_TRUE(made) << Log(driver);
            if (made)
                document->GetDocument().SaveAs(qel_CFileSpec(file));
            Close(*document);
            if (!made)
                return nullptr;
        }
        CVelmoraDoc* document = mApp->OpenDocument(QString::fromStdString(file.string()));
        QApplication::processEvents();
        return document;
    }
    // A sample by its name, or the page of every kind (kEveryKind).
    CVelmoraDoc* OpenDocumentNamed(const std::string& name)
    {
        return name == kEveryKind ? OpenEveryKind() : OpenSample(name);
    }
    static constexpr const char* kEveryKind = "Every Kind";
    static void Close(CVelmoraDoc& document)
    {
        document.GetDocument().SetChanged(false);
        document.GetFrame()->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // One undo gives back the bytes before, one redo those after, twice over; the check,
    // when there is one, runs after each undo.
    static void ExpectUndoneAndRedoneTwice(CPageCommandDriver& driver, const std::vector<uint8_t>& before,
                                           const std::vector<uint8_t>& after,
                                           const std::function<void()>& undone = {})
    {
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            EXPECT_EQ(driver.UndoAll(1), 1);
            if (undone)
                undone();
            EXPECT_EQ(CPageCommandDriver::DescribeDifference(before, driver.Bytes()), "");
            EXPECT_EQ(driver.RedoAll(1), 1);
            EXPECT_EQ(CPageCommandDriver::DescribeDifference(after, driver.Bytes()), "");
        }
    }
    static std::string Log(const CPageCommandDriver& driver)
    {
        std::string text;
        for (const std::string& line : driver.GetLog())
            text += "  " + line + "\n";
        return text;
    }
};

// The seeded runs, one test for each set of steps and sample, so that they run side by side.
class CPageCommandSeededTest : public CPageCommandUndoTest,
                               public ::testing::WithParamInterface<std::tuple<size_t, size_t>> {
protected:
    // The set of steps this test makes; none when a run by hand names fewer sets.
    std::vector<std::vector<CPageCommandDriver::EStep>> Sets() const
    {
        std::vector<std::vector<CPageCommandDriver::EStep>> sets = StepSets();
        const size_t set = std::get<0>(GetParam());
        if (set >= sets.size())
            return {};
        return {sets[set]};
    }
    const char* Sample() const { return kSamples[std::get<1>(GetParam())]; }
};

const char* const kStepSetNames[] = {"ExactSteps", "TypingSteps", "CaseSteps", "MixedSteps"};

std::string SeededTestName(const ::testing::TestParamInfo<std::tuple<size_t, size_t>>& info)
{
    std::string sample = kSamples[std::get<1>(info.param)];
    sample = sample.substr(0, sample.find('.'));
    sample.erase(std::remove(sample.begin(), sample.end(), ' '), sample.end());
    return std::string(kStepSetNames[std::get<0>(info.param)]) + "_" + sample;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(StepSets, CPageCommandSeededTest,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kStepSetNames)),
                                            ::testing::Range<size_t>(0, std::size(kSamples))),
                         SeededTestName);

// Each step alone: one undo gives back the bytes right before its command, one redo those
// after it.
TEST_P(CPageCommandSeededTest, EachStepUndoesAndRedoesToItsBytes)
{
    // Reaction Times' first seed of the mixed steps clears two graphs while the inspector
    // that a new collection opened shows one of them: the deletion closes it, which clears
    // the open flag in the graph's inspector state, and the undo opens it again.
    const int seeds = Seeds(3);
    for (const std::vector<CPageCommandDriver::EStep>& steps : Sets()) {
        const char* sample = Sample();
        for (int seed = 1; seed <= seeds; ++seed) {
            SCOPED_TRACE(std::string(sample) + " seed " + std::to_string(seed) + ", " +
                         std::to_string(steps.size()) + " kinds of step");
            CVelmoraDoc* document = OpenSample(sample);
            ASSERT_NE(document, nullptr);
            CPageCommandDriver driver(*mApp, *document, static_cast<uint32_t>(seed));
            qel_CUndoHistory& history = document->GetDocument().GetUndoHistory();
            for (int made = 0; made < 25; ++made) {
                const int32_t done = history.GetRedoPosition();
                if (driver.MakeRandom(1, steps) == 0)
                    break;
                // Nothing is being typed between steps: a mark left behind would keep every
                // later step in the history (the limit never passes a mark).
                EXPECT_EQ(history.GetMarkCount(), 0) << Log(driver);
                // A step that made no command (a value typed over the same value) has
                // nothing of its own to undo.
                if (history.GetRedoPosition() <= done || !history.CanUndo())
                    continue;
                const std::vector<uint8_t> after = driver.Bytes();
                driver.UndoAll(1);
                std::string difference = CPageCommandDriver::DescribeDifference(driver.GetBytesBeforeCommand(),
                                                                                driver.Bytes());
                EXPECT_TRUE(difference.empty()) << "undo of the last step:\n" << Log(driver) << difference;
                if (!difference.empty())
                    break;
                driver.RedoAll(1);
                difference = CPageCommandDriver::DescribeDifference(after, driver.Bytes());
                EXPECT_TRUE(difference.empty()) << "redo of the last step:\n" << Log(driver) << difference;
                if (!difference.empty())
                    break;
            }
            Close(*document);
        }
    }
}

// A whole run undone gives back the opened bytes and redone the bytes it ended with. The
// clicks that chose targets brought frames to the front, which is no command: the frames
// are put back in their stacking, as clicks would, before each comparison.
TEST_P(CPageCommandSeededTest, ARunUndoesToTheOpenedBytesAndRedoesToTheLast)
{
    struct Run {
        const char* sample;
        uint32_t seed;
    };
    std::vector<Run> runs;
    for (int seed = 1; seed <= Seeds(3); ++seed)
        runs.push_back({Sample(), static_cast<uint32_t>(1000 + seed)});
    // Seeds of the long run that once came back changed: in 7030 the page ended scrolled,
    // and the frames were stored where the scrolled window showed them; in 7039 a formula
    // redone in a column the table no longer showed was stored without its values.
    if (std::string(Sample()) == "Plant Heights.qro") {
        runs.push_back({Sample(), 7030});
        runs.push_back({Sample(), 7039});
    }
    // Seeds of the long run's case steps that once came back changed, run with those steps
    // as the long run ran them: in each, a formula typed into a column the table scrolled
    // out of view clicked the frame behind it (the collection box in 7113 and 7141, the
    // graph in 7105) at the spot of a click on it a moment before, with clicks on the
    // table between; that frame took the two for a double click, which opened the
    // collection's inspector (storing its window's place) or chose the graph's inspector
    // panel.
    const struct {
        const char* sample;
        uint32_t seed;
    } caseRuns[] = {{"Plant Heights.qro", 7105}, {"Reaction Times.qro", 7113}, {"Plant Heights.qro", 7141}};
    if (std::string(kStepSetNames[std::get<0>(GetParam())]) == "CaseSteps")
        for (const auto& run : caseRuns)
            if (std::string(Sample()) == run.sample)
                runs.push_back({Sample(), run.seed});
    // Seeds of the long run's mixed steps that once came back changed, both after clicks
    // of the driver that a frame in front took: in 7087 a new-attribute click on a graph
    // covering the table made a double click there, which opened the graph's inspector,
    // and the redo of the new graph did not open it again; in 7065 a move's click on a
    // bar that the case table covered began an edit in a cell whose mark in the history
    // stayed, and the undo back past that mark discarded every step the redo would have
    // made. The clicks now reach what they aim at (the inspector's redo has a test of its
    // own). In 7298 the redo of a case table low on the page scrolled the page to show it,
    // and the collection redone after it, placed at the top edge, came back as far down
    // the page as the page had scrolled.
    const struct {
        const char* sample;
        uint32_t seed;
    } mixedRuns[] = {{"Plant Heights.qro", 7087}, {"Reaction Times.qro", 7065}, {"Town Weather.qro", 7298}};
    if (std::string(kStepSetNames[std::get<0>(GetParam())]) == "MixedSteps")
        for (const auto& run : mixedRuns)
            if (std::string(Sample()) == run.sample)
                runs.push_back({Sample(), run.seed});
    for (const std::vector<CPageCommandDriver::EStep>& steps : Sets()) {
        for (const Run& run : runs) {
            SCOPED_TRACE(std::string(run.sample) + " seed " + std::to_string(run.seed) + ", " +
                         std::to_string(steps.size()) + " kinds of step");
            CVelmoraDoc* document = OpenSample(run.sample);
            ASSERT_NE(document, nullptr);
            CPageCommandDriver driver(*mApp, *document, run.seed);
            const std::string difference = driver.MakeUndoAndRedo(30, steps);
            EXPECT_TRUE(difference.empty()) << difference;
            Close(*document);
        }
    }
}

namespace {

// The documents the runs of every kind of step work on: the samples, and Plant Heights
// made into a page of every kind of component.
const char* const kEveryStepDocuments[] = {"Plant Heights.qro", "Town Weather.qro", "Reaction Times.qro",
                                           "Every Kind"};

class CPageCommandEveryStepTest : public CPageCommandUndoTest, public ::testing::WithParamInterface<size_t> {};

std::string EveryStepTestName(const ::testing::TestParamInfo<size_t>& info)
{
    std::string name = kEveryStepDocuments[info.param];
    name = name.substr(0, name.find('.'));
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Documents, CPageCommandEveryStepTest,
                         ::testing::Range<size_t>(0, std::size(kEveryStepDocuments)), EveryStepTestName);

// Every kind of step the driver has (new components of every tool, clears, moves and
// resizes by the frame trackers, collapsing, typed values with units, formulas, new and
// deleted cases, attributes of any collection dropped on axes and legends): a run of them
// undone step by step, each undo giving the bytes right before its step's command, and
// redone step by step, each redo the bytes right after its step; the whole run undone
// gives the opened bytes and redone the last.
TEST_P(CPageCommandEveryStepTest, ARunUndoesAndRedoesStepByStep)
{
    const std::string name = kEveryStepDocuments[GetParam()];
    const int first = std::getenv("QUARLO_UNDO_FIRST_SEED") != nullptr ? std::atoi(std::getenv("QUARLO_UNDO_FIRST_SEED")) : 1;
    for (int seed = first; seed < first + Seeds(3); ++seed) {
        SCOPED_TRACE(name + " seed " + std::to_string(seed));
        CVelmoraDoc* document = OpenDocumentNamed(name);
        ASSERT_NE(document, nullptr);
        CPageCommandDriver driver(*mApp, *document, static_cast<uint32_t>(3000 + seed));
        const std::string difference = driver.MakeUndoAndRedo(30, CPageCommandDriver::AllSteps());
        EXPECT_TRUE(difference.empty()) << difference;
        EXPECT_EQ(driver.GetExactSteps(), driver.GetComparedSteps());
        Close(*document);
    }
    EXPECT_TRUE(mAlerts.texts.empty()) << mAlerts.texts.front();
}

// Plant Heights holds a collapsed collection box, a case table and a graph, back to front.
// Each deleted by Edit > Delete and undone, and the collapsed box moved and undone, gives
// back the opened bytes: the box collapsed, each frame at its place in the stacking.
TEST_F(CPageCommandUndoTest, ClearAndMoveOfEachSampleFrameUndoToTheOpenedBytes)
{
    CVelmoraDoc* document = OpenSample("Plant Heights.qro");
    ASSERT_NE(document, nullptr);
    CPageCommandDriver driver(*mApp, *document, 1);
    const std::vector<uint32_t> stacking = driver.GetStacking();
    ASSERT_EQ(stacking.size(), 3u);
    auto& content = dynamic_cast<vl_CContainerContent&>(document->GetDocument().GetContent());
    auto* box = dynamic_cast<vl_CCollectionFrame*>(content.GetPage().GetFirstFrame());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsCollapsed());
    const std::vector<uint8_t> opened = driver.Bytes();
    for (const uint32_t id : stacking) {
        SCOPED_TRACE("clear of component " + std::to_string(id));
        ASSERT_TRUE(driver.ClearFrameOf(id));
        EXPECT_EQ(driver.GetStacking().size(), 2u);
        driver.UndoAll(1);
        EXPECT_EQ(driver.GetStacking(), stacking);
        EXPECT_EQ(CPageCommandDriver::DescribeDifference(opened, driver.Bytes()), "");
    }
    // The frames undo brought back are new ones.
    box = dynamic_cast<vl_CCollectionFrame*>(content.GetPage().GetFirstFrame());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsCollapsed());
    ASSERT_TRUE(driver.MoveFrameOf(stacking.front(), 40, 30));
    const std::vector<uint8_t> moved = driver.Bytes();
    const std::vector<uint32_t> movedStacking = driver.GetStacking();
    driver.UndoAll(1);
    EXPECT_TRUE(box->IsCollapsed());
    driver.Restack(stacking);
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(opened, driver.Bytes()), "");
    driver.RedoAll(1);
    EXPECT_TRUE(box->IsCollapsed());
    driver.Restack(movedStacking);
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(moved, driver.Bytes()), "");
    Close(*document);
}

// The user's moves keep a frame on the largest page, as reading a file does: the graph of
// a document that stored it far out is read onto the page's right edge (Plant Heights is
// open beside it); the arrow keys that move the chosen frame leave it within that edge,
// and at the edge a key records nothing. The moves undo to the opened bytes.
TEST_F(CPageCommandUndoTest, AFrameTheUserMovesStaysOnTheLargestPage)
{
    ASSERT_NE(OpenSample("Plant Heights.qro"), nullptr);
    const std::filesystem::path far =
        std::filesystem::path(QUARLO_FUZZ_CORPUS_DIR) / "document_open" / "town_weather_frame_at_1e8.qro";
    CVelmoraDoc* document = mApp->OpenDocument(QString::fromStdString(far.string()));
    QApplication::processEvents();
    ASSERT_NE(document, nullptr);
    mAlerts.texts.clear();
    CPageCommandDriver driver(*mApp, *document, 1);
    vl_CContainerContent& content = dynamic_cast<vl_CContainerContent&>(document->GetDocument().GetContent());
    bdl_COverlapFrameContainer& page = content.GetPage();
    bdl_CComponentFrame* graph = nullptr;
    for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f))
        if (dynamic_cast<vl_CGraphFrame*>(f) != nullptr)
            graph = f;
    ASSERT_NE(graph, nullptr);
    const double extent = bdl_CFrameContainer::kMaxPageExtent;
    const auto right = [&page, graph] { return graph->GetFrameInCanvas().right - page.GetBounds().left; };
    ASSERT_DOUBLE_EQ(right(), extent);
    qel_CUndoHistory& history = document->GetDocument().GetUndoHistory();
    const std::vector<uint8_t> opened = driver.Bytes();
    QWidget& window = document->GetFrame()->GetView().GetPage();
    page.SetTarget(graph);
    const auto key = [&window](int code) {
        Key(window, code);
        QApplication::processEvents();
    };

    // Left, then right twice: back at the edge, no farther, in one step.
    const double top = graph->GetFrameInCanvas().top;
    key(Qt::Key_Left);
    EXPECT_DOUBLE_EQ(right(), extent - 5);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_DOUBLE_EQ(right(), extent);
    key(Qt::Key_Down);
    EXPECT_DOUBLE_EQ(graph->GetFrameInCanvas().top, top + 5);
    double width = 0;
    double height = 0;
    content.GetContentSize(width, height);
    EXPECT_LE(width, extent);
    const std::vector<uint8_t> moved = driver.Bytes();
    const int32_t done = history.GetRedoPosition();
    key(Qt::Key_Right);
    EXPECT_DOUBLE_EQ(right(), extent);
    EXPECT_EQ(history.GetRedoPosition(), done);
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(moved, driver.Bytes()), "");
    driver.UndoAll();
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(opened, driver.Bytes()), "");
    EXPECT_TRUE(mAlerts.texts.empty());
    Close(*document);
}

// A component new from the tool shelf, then a move of the case table after it: both undone
// give back the opened bytes, both redone the bytes after the move. Redone, the component
// comes back as it was, with no edit begun on it (a slider's value, a text box's text),
// which would cut off the redo of the move.
TEST_F(CPageCommandUndoTest, ANewComponentRedoesWithTheStepAfterIt)
{
    struct Row {
        const char* name;
        qel_FourCC tool;
    };
    const Row rows[] = {{"slider", qel_FourChar("tfsl")},
                        {"graph", qel_FourChar("tfgb")},
                        {"text box", qel_FourChar("tftx")},
                        {"case table", qel_FourChar("tftb")}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CVelmoraDoc* document = OpenSample("Plant Heights.qro");
        ASSERT_NE(document, nullptr);
        CPageCommandDriver driver(*mApp, *document, 1);
        qel_CUndoHistory& history = document->GetDocument().GetUndoHistory();
        const std::vector<uint32_t> stacking = driver.GetStacking();
        ASSERT_EQ(stacking.size(), 3u);
        const std::vector<uint8_t> opened = driver.Bytes();
        ASSERT_TRUE(driver.NewComponentWith(row.tool, 420, 330));
        ASSERT_EQ(driver.GetStacking().size(), 4u);
        ASSERT_TRUE(driver.MoveFrameOf(stacking[1], 15, 10));
        const std::vector<uint8_t> last = driver.Bytes();
        const std::vector<uint32_t> lastStacking = driver.GetStacking();
        EXPECT_EQ(driver.UndoAll(), 2);
        driver.Restack(stacking);
        EXPECT_EQ(CPageCommandDriver::DescribeDifference(opened, driver.Bytes()), "");
        EXPECT_EQ(driver.RedoAll(), 2);
        EXPECT_FALSE(history.CanRedo());
        EXPECT_EQ(history.GetMarkCount(), 0);
        driver.Restack(lastStacking);
        EXPECT_EQ(CPageCommandDriver::DescribeDifference(last, driver.Bytes()), "");
        Close(*document);
    }
}

// Two components new from the tool shelf, a case table low on the page and then a
// collection at its top edge, are undone; the window is made smaller, so that the table
// redone no longer fits and its frame scrolls the page to show itself. The collection
// redone after it comes back at its place on the page, not as far down as the page
// scrolled.
TEST_F(CPageCommandUndoTest, ANewComponentRedoesToItsPlaceOnAScrolledPage)
{
    CVelmoraDoc* document = OpenSample("Town Weather.qro");
    ASSERT_NE(document, nullptr);
    CPageCommandDriver driver(*mApp, *document, 1);
    const bdl_COverlapFrameContainer& page =
        dynamic_cast<vl_CContainerContent&>(document->GetDocument().GetContent()).GetPage();
    const std::vector<uint8_t> before = driver.Bytes();
    ASSERT_TRUE(driver.NewComponentWith(qel_FourChar("tftb"), 500, 345));
    ASSERT_TRUE(driver.NewComponentWith(qel_FourChar("tfcl"), 495, 15));
    ASSERT_EQ(page.GetScrollPosition().y, 0);
    const std::vector<uint8_t> after = driver.Bytes();
    ASSERT_EQ(driver.UndoAll(), 2);
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(before, driver.Bytes()), "");
    QWidget& window = *document->GetFrame();
    window.resize(window.width(), window.height() - 350);
    QApplication::processEvents();
    ASSERT_EQ(driver.RedoAll(), 2);
    ASSERT_GT(page.GetScrollPosition().y, 0);
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(after, driver.Bytes()), "");
    Close(*document);
}

// The collapsed collection box of Plant Heights dragged open by its size box, then folded
// by it again: each undone gives back the bytes before it, each redone those after it.
TEST_F(CPageCommandUndoTest, ACollectionBoxSizedByItsSizeBoxUndoesToItsBytes)
{
    CVelmoraDoc* document = OpenSample("Plant Heights.qro");
    ASSERT_NE(document, nullptr);
    CPageCommandDriver driver(*mApp, *document, 1);
    auto& content = dynamic_cast<vl_CContainerContent&>(document->GetDocument().GetContent());
    // Undo and redo bring back new frames; the clicks bring the box to the front.
    const auto findBox = [&content]() -> vl_CCollectionFrame* {
        bdl_COverlapFrameContainer& page = content.GetPage();
        for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f))
            if (auto* box = dynamic_cast<vl_CCollectionFrame*>(f))
                return box;
        return nullptr;
    };
    vl_CCollectionFrame* box = findBox();
    ASSERT_NE(box, nullptr);
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "opened" : "folded");
        ASSERT_EQ(box->IsCollapsed(), opens);
        ASSERT_TRUE(driver.Make(CPageCommandDriver::EStep::kCollapse));
        box = findBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->IsCollapsed(), !opens);
        const std::vector<uint8_t> before = driver.GetBytesBeforeCommand();
        const std::vector<uint8_t> after = driver.Bytes();
        EXPECT_EQ(driver.UndoAll(1), 1);
        EXPECT_EQ(CPageCommandDriver::DescribeDifference(before, driver.Bytes()), "");
        EXPECT_EQ(driver.RedoAll(1), 1);
        EXPECT_EQ(CPageCommandDriver::DescribeDifference(after, driver.Bytes()), "");
        box = findBox();
        ASSERT_NE(box, nullptr);
    }
    Close(*document);
}

// Each component the tool shelf makes, on Plant Heights: undone, the page is as opened;
// redone, as right after it was made. A test, an estimate or a model undone keeps no state
// of its own in the document.
TEST_F(CPageCommandUndoTest, EachNewComponentUndoesToTheOpenedBytes)
{
    const qel_FourCC tools[] = {qel_FourChar("tfcl"), qel_FourChar("tftb"), qel_FourChar("tfgb"),
                                qel_FourChar("tfmt"), qel_FourChar("tftx"), qel_FourChar("tfes"),
                                qel_FourChar("tfht"), qel_FourChar("tflm"), qel_FourChar("tfsl")};
    for (const qel_FourCC tool : tools) {
        SCOPED_TRACE(qel_FourCharText(tool));
        CVelmoraDoc* document = OpenSample("Plant Heights.qro");
        ASSERT_NE(document, nullptr);
        CPageCommandDriver driver(*mApp, *document, 1);
        const std::vector<uint8_t> opened = driver.Bytes();
        ASSERT_TRUE(driver.NewComponentWith(tool, 420, 330));
        ASSERT_EQ(driver.GetStacking().size(), 4u);
        const std::vector<uint8_t> made = driver.Bytes();
        EXPECT_EQ(driver.UndoAll(), 1);
        EXPECT_EQ(CPageCommandDriver::DescribeDifference(opened, driver.Bytes()), "");
        EXPECT_EQ(driver.RedoAll(), 1);
        EXPECT_EQ(CPageCommandDriver::DescribeDifference(made, driver.Bytes()), "");
        Close(*document);
    }
}

// Frames cleared together by one Edit > Delete (Town Weather open beside Plant Heights):
// undone, every component is back before any frame reads its place, so the table and the
// graph name their collection again and the page has the bytes it had; redone, the bytes
// right after the clear. The collection box is cleared as opened (collapsed, at the back)
// and dragged open by its size box (which brings it to the front, ahead of the graph that
// draws from it). The other document never changes.
TEST_F(CPageCommandUndoTest, FramesClearedTogetherUndoToTheirBytes)
{
    struct Row {
        const char* what;
        std::vector<size_t> frames;
        bool opened;
        // The case table stands between the box and the graph: a marquee meets both only
        // once the table is dragged down out of the way.
        bool tableAside;
    };
    // Plant Heights' frames, back to front as opened: the collection box, the case table
    // and the graph, left to right.
    const Row rows[] = {{"box, table and graph", {0, 1, 2}, false, false},
                        {"box and graph", {0, 2}, false, true},
                        {"table and graph", {1, 2}, false, false},
                        {"box and table", {0, 1}, false, false},
                        {"opened box, table and graph", {0, 1, 2}, true, false},
                        {"opened box and graph", {0, 2}, true, true},
                        {"opened box and table", {0, 1}, true, false}};
    CVelmoraDoc* other = OpenSample("Town Weather.qro");
    ASSERT_NE(other, nullptr);
    CPageCommandDriver otherDriver(*mApp, *other, 1);
    const std::vector<uint8_t> otherBytes = otherDriver.Bytes();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CVelmoraDoc* document = OpenSample("Plant Heights.qro");
        ASSERT_NE(document, nullptr);
        CPageCommandDriver driver(*mApp, *document, 1);
        const std::vector<uint32_t> opened = driver.GetStacking();
        ASSERT_EQ(opened.size(), 3u);
        if (row.tableAside) {
            ASSERT_TRUE(driver.MoveFrameOf(opened[1], 0, 260));
        }
        if (row.opened) {
            ASSERT_TRUE(driver.Make(CPageCommandDriver::EStep::kCollapse));
        }
        const std::vector<uint32_t> stacking = driver.GetStacking();
        std::vector<uint32_t> ids;
        for (const size_t frame : row.frames)
            ids.push_back(opened[frame]);
        const std::vector<uint8_t> before = driver.Bytes();
        ASSERT_TRUE(driver.ClearFramesOf(ids));
        EXPECT_EQ(driver.GetStacking().size(), 3 - ids.size());
        const std::vector<uint8_t> after = driver.Bytes();
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            EXPECT_EQ(driver.UndoAll(1), 1);
            EXPECT_EQ(driver.GetStacking(), stacking);
            EXPECT_EQ(CPageCommandDriver::DescribeDifference(before, driver.Bytes()), "");
            EXPECT_EQ(driver.RedoAll(1), 1);
            EXPECT_EQ(CPageCommandDriver::DescribeDifference(after, driver.Bytes()), "");
        }
        Close(*document);
    }
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(otherBytes, otherDriver.Bytes()), "");
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Cases deleted from the case table's context menu, as the user deletes them (one case, a
// few apart with the first and the last shown, every case by Select All Cases): undone,
// the bytes right before the command; redone, those right after it; twice over. Plant
// Heights' collection computes its captions by a formula, which nothing reads while the box
// is collapsed: the cases come back with the captions they had. Another document stays
// open all along and never changes.
TEST_F(CPageCommandUndoTest, DeletedCasesUndoToTheirBytes)
{
    struct Pair {
        const char* sample;
        const char* other;
    };
    // Town Weather's table lies beyond the window as opened.
    const Pair pairs[] = {{"Plant Heights.qro", "Town Weather.qro"}, {"Reaction Times.qro", "Plant Heights.qro"}};
    const std::vector<std::vector<int32_t>> deletions = {{0}, {3}, {0, 2, 5}, {1, 2, 3}, {}};
    for (const Pair& pair : pairs) {
        CVelmoraDoc* other = OpenSample(pair.other);
        ASSERT_NE(other, nullptr);
        CPageCommandDriver otherDriver(*mApp, *other, 1);
        const std::vector<uint8_t> otherBytes = otherDriver.Bytes();
        for (const std::vector<int32_t>& rows : deletions) {
            SCOPED_TRACE(std::string(pair.sample) + ", " + std::to_string(rows.size()) + " rows from " +
                         (rows.empty() ? std::string("none") : std::to_string(rows.front())));
            CVelmoraDoc* document = OpenSample(pair.sample);
            ASSERT_NE(document, nullptr);
            CPageCommandDriver driver(*mApp, *document, 1);
            uint32_t table = 0;
            bdl_COverlapFrameContainer& page =
                dynamic_cast<vl_CContainerContent&>(document->GetDocument().GetContent()).GetPage();
            for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f))
                if (dynamic_cast<vl_CTableFrame*>(f) != nullptr && table == 0)
                    table = f->GetComponentReference().GetComponentID();
            ASSERT_NE(table, 0u);
            ASSERT_TRUE(driver.DeleteCasesOf(table, rows)) << Log(driver);
            const std::vector<uint8_t> before = driver.GetBytesBeforeCommand();
            const std::vector<uint8_t> after = driver.Bytes();
            ASSERT_NE(before, after);
            ExpectUndoneAndRedoneTwice(driver, before, after);
            Close(*document);
        }
        EXPECT_EQ(CPageCommandDriver::DescribeDifference(otherBytes, otherDriver.Bytes()), "");
        Close(*other);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Plant Heights' graph with every numeric axis narrowed by hand to the lowest quarter of
// what it showed, so that the data reach past it, as an axis the user set shows less than
// its data: cases deleted from the case table's context menu and put back by the undo
// find the axes as they were when those cases were there, and the undo gives back the
// bytes right before the deletion; the redo, those right after it; twice over.
TEST_F(CPageCommandUndoTest, CasesPutBackByUndoLeaveNarrowedAxesAsTheyWere)
{
    const std::vector<std::vector<int32_t>> deletions = {{0}, {0, 2, 5}, {}};
    for (const std::vector<int32_t>& rows : deletions) {
        SCOPED_TRACE(std::to_string(rows.size()) + " rows");
        CVelmoraDoc* document = OpenSample("Plant Heights.qro");
        ASSERT_NE(document, nullptr);
        CPageCommandDriver driver(*mApp, *document, 1);
        bdl_COverlapFrameContainer& page =
            dynamic_cast<vl_CContainerContent&>(document->GetDocument().GetContent()).GetPage();
        uint32_t table = 0;
        vl_CGraphFrame* graph = nullptr;
        for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f)) {
            if (dynamic_cast<vl_CTableFrame*>(f) != nullptr && table == 0)
                table = f->GetComponentReference().GetComponentID();
            if (auto* found = dynamic_cast<vl_CGraphFrame*>(f))
                graph = found;
        }
        ASSERT_NE(table, 0u);
        ASSERT_NE(graph, nullptr);
        ASSERT_NE(graph->GetGraphContent(), nullptr);
        vl_CCoordinateSpace& space = graph->GetGraphContent()->GetGraph().GetCoordinateSpace();
        int32_t narrowed = 0;
        for (int32_t index = 0; index < 3; ++index) {
            auto* axis = dynamic_cast<vl_CCellLinearAxis*>(space.GetAxis(index));
            if (axis == nullptr)
                continue;
            const double lower = axis->GetLowerBound();
            axis->SetUpperBound(lower + (axis->GetUpperBound() - lower) / 4);
            ++narrowed;
        }
        ASSERT_GT(narrowed, 0);
        QApplication::processEvents();
        ASSERT_TRUE(driver.DeleteCasesOf(table, rows)) << Log(driver);
        const std::vector<uint8_t> before = driver.GetBytesBeforeCommand();
        const std::vector<uint8_t> after = driver.Bytes();
        ExpectUndoneAndRedoneTwice(driver, before, after);
        Close(*document);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Plant Heights' collection replaced by imported text (a file of other measures imported
// over it): the graph loses the attributes on its axes that the import removed, and the
// cases the import replaced go. Undone, the attributes and cases are back and so is the
// graph that showed them: the bytes right before the import, each placed attribute on its
// axis again; redone, the bytes right after it; twice over.
TEST_F(CPageCommandUndoTest, AReplacingImportUndoneGivesTheGraphItsAxesBack)
{
    // Texts with none of the collection's attributes, with one or two of them (the graph
    // shows feed and height).
    const char* const texts[] = {"weight\n3\n4\n5\n", "height\n3\n4\n", "feed\theight\n1\t3\n2\t4\n",
                                 "plant\theight\nA\t3\n", "plant\tfeed\nA\t3\n"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        CVelmoraDoc* document = OpenSample("Plant Heights.qro");
        ASSERT_NE(document, nullptr);
        CPageCommandDriver driver(*mApp, *document, 1);
        bdl_COverlapFrameContainer& page =
            dynamic_cast<vl_CContainerContent&>(document->GetDocument().GetContent()).GetPage();
        vl_CCollectionFrame* box = nullptr;
        vl_CGraphFrame* graphFrame = nullptr;
        for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f)) {
            if (auto* found = dynamic_cast<vl_CCollectionFrame*>(f))
                box = found;
            if (auto* found = dynamic_cast<vl_CGraphFrame*>(f))
                graphFrame = found;
        }
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->GetCollection(), nullptr);
        ASSERT_NE(graphFrame, nullptr);
        ASSERT_NE(graphFrame->GetGraphContent(), nullptr);
        vl_CGraph& graph = graphFrame->GetGraphContent()->GetGraph();
        const auto placed = [&graph] {
            std::vector<std::string> names;
            for (int32_t place = 0; place < 2; ++place) {
                vl_CAttributeReference first;
                graph.GetPlacement().GetFirst(place, first);
                names.push_back(first.GetName());
            }
            return names;
        };
        const std::vector<std::string> opened = placed();
        ASSERT_EQ(opened, (std::vector<std::string>{"feed", "height"}));
        const std::vector<uint8_t> before = driver.Bytes();
        vl_CCollectionTextImports imports;
        ASSERT_TRUE(imports.ReplaceCasesWithText(*box->GetCollection(), &document->GetDocument(), text));
        QApplication::processEvents();
        const std::vector<uint8_t> after = driver.Bytes();
        ExpectUndoneAndRedoneTwice(driver, before, after, [&] { EXPECT_EQ(placed(), opened); });
        Close(*document);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The typing steps reach the column they name: with Plant Heights' table narrowed to its
// first column, a step that drew a column out of view types into the nearest one in sight
// (a click beside the table would reach the page or a frame behind it, and the typing
// nothing). Each step made records a command, names a cell in sight, and that cell takes
// what was typed: the value, or the column a formula.
TEST_F(CPageCommandUndoTest, TheTypingStepsTypeIntoAColumnInSight)
{
    CVelmoraDoc* document = OpenSample("Plant Heights.qro");
    ASSERT_NE(document, nullptr);
    auto& content = dynamic_cast<vl_CContainerContent&>(document->GetDocument().GetContent());
    vl_CTableFrame* table = nullptr;
    vl_CCollectionFrame* box = nullptr;
    bdl_COverlapFrameContainer& page = content.GetPage();
    for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f)) {
        if (auto* found = dynamic_cast<vl_CTableFrame*>(f))
            table = found;
        if (auto* found = dynamic_cast<vl_CCollectionFrame*>(f))
            box = found;
    }
    ASSERT_NE(table, nullptr);
    ASSERT_NE(box, nullptr);
    page.BringFrameToFront(table);
    table->SetSize(qel_CPoint(130, table->GetFrameInCanvas().GetHeight()));
    QApplication::processEvents();
    const vl_CCaseTableModel& model = table->GetTableComponent()->GetTableContent().GetModel();
    ASSERT_GE(model.GetSharedLayout().GetVisibleCount(), 3);
    qel_CUndoHistory& history = document->GetDocument().GetUndoHistory();
    const struct {
        CPageCommandDriver::EStep step;
        const char* pattern;
    } kSteps[] = {{CPageCommandDriver::EStep::kValueEdit, "type %63s into Case Table cell %d,%d"},
                  {CPageCommandDriver::EStep::kFormula, "formula %63s for column %d of Case Table"}};
    for (const auto& row : kSteps) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(CPageCommandDriver::StepName(row.step) + ", seed " + std::to_string(seed));
            CPageCommandDriver driver(*mApp, *document, seed);
            const int32_t changes = history.GetChangeCount();
            ASSERT_TRUE(driver.Make(row.step)) << Log(driver);
            EXPECT_GT(history.GetChangeCount(), changes);
            char typed[64] = {};
            qel_STableCell cell(0, 2);
            ASSERT_GE(std::sscanf(driver.GetLog().back().c_str(), row.pattern, typed, &cell.column, &cell.row), 2)
                << Log(driver);
            const bool value = row.step == CPageCommandDriver::EStep::kValueEdit;
            const qel_CTableView& view =
                value ? *table->GetTableView()->GetBodyView() : *table->GetTableView()->GetColumnHeaderView();
            const qel_CRect shown = view.GetFrameInCanvas();
            const qel_CRect r = view.LocalToCanvas(view.GetCellRect(cell));
            EXPECT_GT(r.GetCenter().x, shown.left);
            EXPECT_LT(r.GetCenter().x, shown.right);
            if (value) {
                EXPECT_EQ(std::string(view.GetLayout()->GetCellText(cell)), typed);
            } else {
                vl_CAttributeReference attribute;
                model.GetSharedLayout().GetAttributeReference(cell.column, attribute);
                EXPECT_TRUE(box->GetCollection()->AttributeHasFormula(attribute));
            }
            driver.UndoAll();
        }
    }
    Close(*document);
}

// An edit begun in a case table cell puts a mark in the undo history; however its editor
// ends, the mark goes with it. Between two moves of the graph, a cell of Plant Heights'
// table is clicked (its edit begins), maybe typed in, and the editor ended: by a drag of
// the table by its bar (which made the frame the keyboard target over the editor, whose
// mark then stayed: the undo that reached it discarded the second move's redo), by a
// click on the graph, by Escape. The steps undo to the opened bytes and redo, all of them,
// to the last.
TEST_F(CPageCommandUndoTest, AnEditLeavesTheHistoryWithItsEditor)
{
    const auto center = [](const qel_CRect& r) { return QPointF((r.left + r.right) / 2, (r.top + r.bottom) / 2); };
    const auto dragByBar = [](QWidget& window, const bdl_CComponentFrame& frame) {
        const qel_CRect r = frame.GetFrameInCanvas();
        const QPointF bar(r.left + 8, r.top - 7);
        CScriptedMouse path({qel_CPoint(bar.x() + 10, bar.y() + 5), qel_CPoint(bar.x() + 20, bar.y() + 10)});
        Mouse(window, QEvent::MouseMove, bar, Qt::NoButton);
        Mouse(window, QEvent::MouseButtonPress, bar, Qt::LeftButton);
        Mouse(window, QEvent::MouseButtonRelease, QPointF(bar.x() + 20, bar.y() + 10), Qt::LeftButton);
    };
    struct Row {
        const char* name;
        // Typed into the cell before the editor ends (a value commits as the edit ends).
        const char* typed;
        // The steps the editor's end records: a move, a value.
        int recorded;
        std::function<void(QWidget& window, const bdl_CComponentFrame& table, const bdl_CComponentFrame& graph)> end;
    };
    const Row rows[] = {
        {"table dragged by its bar, nothing typed", "", 1,
         [&](QWidget& window, const bdl_CComponentFrame& table, const bdl_CComponentFrame&) { dragByBar(window, table); }},
        {"table dragged by its bar, a value typed", "7", 2,
         [&](QWidget& window, const bdl_CComponentFrame& table, const bdl_CComponentFrame&) { dragByBar(window, table); }},
        {"graph clicked, a value typed", "7", 1,
         [&](QWidget& window, const bdl_CComponentFrame&, const bdl_CComponentFrame& graph) {
             Click(window, center(graph.GetFrameInCanvas()));
         }},
        {"Escape, a value typed", "7", 0,
         [&](QWidget& window, const bdl_CComponentFrame&, const bdl_CComponentFrame&) {
             Key(window, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CVelmoraDoc* document = OpenSample("Plant Heights.qro");
        ASSERT_NE(document, nullptr);
        CPageCommandDriver driver(*mApp, *document, 1);
        bdl_COverlapFrameContainer& page = dynamic_cast<vl_CContainerContent&>(document->GetDocument().GetContent()).GetPage();
        vl_CTableFrame* table = nullptr;
        bdl_CComponentFrame* graph = nullptr;
        for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f)) {
            if (auto* found = dynamic_cast<vl_CTableFrame*>(f))
                table = found;
            if (dynamic_cast<vl_CGraphFrame*>(f) != nullptr)
                graph = f;
        }
        ASSERT_NE(table, nullptr);
        ASSERT_NE(graph, nullptr);
        const uint32_t graphID = graph->GetComponentReference().GetComponentID();
        qel_CUndoHistory& history = document->GetDocument().GetUndoHistory();
        QWidget& window = document->GetFrame()->GetView().GetPage();
        const std::vector<uint32_t> opened = driver.GetStacking();
        const std::vector<uint8_t> first = driver.Bytes();
        ASSERT_TRUE(driver.MoveFrameOf(graphID, 10, 10));
        const qel_CTableView& body = *table->GetTableView()->GetBodyView();
        Click(window, center(body.LocalToCanvas(body.GetCellRect(qel_STableCell(0, 1)))));
        ASSERT_NE(body.GetEditor(), nullptr);
        ASSERT_EQ(history.GetMarkCount(), 1);
        for (const char* c = row.typed; *c != 0; ++c)
            Key(window, Qt::Key_0 + (*c - '0'), Qt::NoModifier, QString(QChar(*c)));
        row.end(window, *table, *graph);
        QApplication::processEvents();
        EXPECT_EQ(body.GetEditor(), nullptr);
        EXPECT_EQ(history.GetMarkCount(), 0);
        ASSERT_TRUE(driver.MoveFrameOf(graphID, 10, 10));
        const std::vector<uint32_t> ended = driver.GetStacking();
        const std::vector<uint8_t> last = driver.Bytes();
        // The first move, what the editor's end recorded, the second move; the edit's own
        // records left with its mark.
        const int steps = 2 + row.recorded;
        EXPECT_EQ(driver.UndoAll(), steps);
        driver.Restack(opened);
        EXPECT_EQ(CPageCommandDriver::DescribeDifference(first, driver.Bytes()), "");
        EXPECT_EQ(driver.RedoAll(), steps);
        driver.Restack(ended);
        EXPECT_EQ(CPageCommandDriver::DescribeDifference(last, driver.Bytes()), "");
        Close(*document);
    }
}

namespace {

// The page's frames of the kind, back to front.
template <class F>
std::vector<F*> FramesOfKind(CVelmoraDoc& document)
{
    std::vector<F*> frames;
    bdl_COverlapFrameContainer& page = dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent()).GetPage();
    for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f))
        if (auto* found = dynamic_cast<F*>(f))
            frames.push_back(found);
    return frames;
}

uint32_t IdOf(const bdl_CComponentFrame& frame)
{
    return frame.GetComponentReference().GetComponentID();
}

// The column of the case table that shows the attribute of the name; -1 when none does.
int32_t ColumnNamed(const vl_CTableFrame& table, const std::string& name)
{
    const vl_CCaseTableSharedLayout& layout =
        table.GetTableComponent()->GetTableContent().GetModel().GetSharedLayout();
    int32_t column = -1;
    for (int32_t c = 0; c < layout.GetVisibleCount(); ++c) {
        vl_CAttributeReference attribute;
        layout.GetAttributeReference(c, attribute);
        if (attribute.GetName() == name)
            column = c;
    }
    return column;
}

} // namespace

// Plant Heights' graph shows feed and height of Plants. A collection made from Plants by
// its box's menu (a scrambled copy, a sample) is another collection: one of its
// attributes dropped on either axis or on the plot area (the legend) makes the graph show
// that collection instead. Undone, the graph has Plants' attributes again: the bytes
// right before the drop; redone, those right after it; twice over. Plants' own
// attributes dropped undo alike.
TEST_F(CPageCommandUndoTest, AnAttributeOfAnotherCollectionDroppedOnAGraphUndoesToItsBytes)
{
    struct Row {
        const char* made;
        int32_t attribute;
        int32_t placement;
    };
    // Rows: no other collection (Plants' own attribute), a scrambled copy and a sample;
    // the first and second attribute; each axis and the legend.
    // Plants' attributes: plant, feed, height.
    const Row rows[] = {{"", 0, 0},
                        {"", 2, 2},
                        {"Scramble Attribute Values", 1, 0},
                        {"Scramble Attribute Values", 2, 1},
                        {"Scramble Attribute Values", 0, 2},
                        {"Sample Cases", 1, 0},
                        {"Sample Cases", 0, 1},
                        {"Sample Cases", 2, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.made) + ", attribute " + std::to_string(row.attribute) + " on placement " +
                     std::to_string(row.placement));
        CVelmoraDoc* document = OpenSample("Plant Heights.qro");
        ASSERT_NE(document, nullptr);
        CPageCommandDriver driver(*mApp, *document, 1);
        std::vector<vl_CCollectionFrame*> boxes = FramesOfKind<vl_CCollectionFrame>(*document);
        std::vector<vl_CGraphFrame*> graphs = FramesOfKind<vl_CGraphFrame>(*document);
        ASSERT_EQ(boxes.size(), 1u);
        ASSERT_EQ(graphs.size(), 1u);
        const uint32_t plants = IdOf(*boxes[0]);
        const uint32_t graph = IdOf(*graphs[0]);
        uint32_t source = plants;
        if (*row.made != 0) {
            // The box opened beside the table, where its menu is reached.
            ASSERT_TRUE(driver.ResizeFrameOf(plants, 75, 250)) << Log(driver);
            ASSERT_TRUE(driver.ChooseInFrameMenu(plants, row.made)) << Log(driver);
            boxes = FramesOfKind<vl_CCollectionFrame>(*document);
            ASSERT_EQ(boxes.size(), 2u);
            source = IdOf(*boxes[0]) == plants ? IdOf(*boxes[1]) : IdOf(*boxes[0]);
        }
        ASSERT_TRUE(driver.DropAttributeOn(source, row.attribute, graph, row.placement)) << Log(driver);
        const std::vector<uint8_t> before = driver.GetBytesBeforeCommand();
        const std::vector<uint8_t> after = driver.Bytes();
        ASSERT_NE(before, after) << Log(driver);
        ExpectUndoneAndRedoneTwice(driver, before, after);
        Close(*document);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Each component the tool shelf makes, on Plant Heights, dragged by its size box to another
// size: undone, the frame has the size it had (a slider or a meter came back wider than
// either size); redone, the size the drag gave it; twice over.
TEST_F(CPageCommandUndoTest, EachNewFrameResizedByItsSizeBoxUndoesToItsBytes)
{
    struct Row {
        qel_FourCC tool;
        double width;
        double height;
    };
    // Rows: every tool of the shelf, made larger; the slider and the meter also smaller,
    // and the slider to a width off the grid.
    const Row rows[] = {{qel_FourChar("tfcl"), 420, 300}, {qel_FourChar("tftb"), 420, 300},
                        {qel_FourChar("tfgb"), 420, 300}, {qel_FourChar("tfmt"), 420, 300},
                        {qel_FourChar("tfes"), 420, 300}, {qel_FourChar("tfht"), 420, 300},
                        {qel_FourChar("tflm"), 420, 300}, {qel_FourChar("tfsl"), 420, 100},
                        {qel_FourChar("tfsl"), 333, 100}, {qel_FourChar("tfsl"), 150, 60},
                        {qel_FourChar("tfme"), 420, 100}, {qel_FourChar("tfme"), 150, 60},
                        {qel_FourChar("tftx"), 420, 150}};
    for (const Row& row : rows) {
        SCOPED_TRACE(qel_FourCharText(row.tool) + " to " + std::to_string(int(row.width)) + "x" +
                     std::to_string(int(row.height)));
        CVelmoraDoc* document = OpenSample("Plant Heights.qro");
        ASSERT_NE(document, nullptr);
        CPageCommandDriver driver(*mApp, *document, 1);
        ASSERT_TRUE(driver.NewComponentWith(row.tool, 420, 330));
        const std::vector<uint32_t> stacking = driver.GetStacking();
        ASSERT_EQ(stacking.size(), 4u) << Log(driver);
        ASSERT_TRUE(driver.ResizeFrameOf(stacking.back(), row.width, row.height)) << Log(driver);
        const std::vector<uint8_t> before = driver.GetBytesBeforeCommand();
        const std::vector<uint8_t> after = driver.Bytes();
        ExpectUndoneAndRedoneTwice(driver, before, after);
        Close(*document);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// One value typed into the case table of a page that holds every kind of component, as the
// user types it: every object the value's notice reaches hears it once, whatever number of
// objects pass it on (the collection, its copies' and the graphs' nodes, each plot's
// engine, the summary's analysis, the test's, the estimate's and the model's); the graph
// views among them, which hear it from their graphs.
TEST_F(CPageCommandUndoTest, OneTypedValueReachesEveryReceiverOfThePageOnce)
{
    CVelmoraDoc* document = OpenEveryKind();
    ASSERT_NE(document, nullptr);
    CPageCommandDriver driver(*mApp, *document, 1);
    const std::vector<vl_CTableFrame*> tables = FramesOfKind<vl_CTableFrame>(*document);
    ASSERT_FALSE(tables.empty());
    const int32_t column = ColumnNamed(*tables[0], "height");
    ASSERT_GE(column, 0);
    std::vector<std::pair<const qel_MReceiver*, int32_t>> reached;
    {
        vl_CDeliveryCounter counter({kNotifyCaseValuesChanged});
        ASSERT_TRUE(driver.TypeIntoCell(IdOf(*tables[0]), column, 2, "17")) << Log(driver);
        QApplication::processEvents();
        reached = counter.Receivers();
    }
    int32_t graphViews = 0;
    std::string heard;
    for (const auto& [receiver, count] : reached) {
        graphViews += dynamic_cast<const vl_CGraphView*>(receiver) != nullptr ? 1 : 0;
        heard += std::string(typeid(*receiver).name()) + " " + std::to_string(count) + "\n";
    }
    SCOPED_TRACE(heard);
    for (const auto& [receiver, count] : reached)
        EXPECT_EQ(count, 1) << typeid(*receiver).name();
    // The graph of Plants at least; the other graph's copy may hear nothing of Plants.
    EXPECT_GE(graphViews, 1);
    EXPECT_GE(reached.size(), 20U);
    Close(*document);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Values typed into Plant Heights' table, as the user types them: a number with a unit
// into a column without one (which gives the column that unit), a number at an end of the
// range, into the numeric height and the categorical plant; into the sample's table and
// into a case table new from the tool shelf (whose units row shows by itself once a value
// with a unit is typed). Undone, the bytes right before the typing (the unit table, the
// column and the units row as they were); redone, those right after it; twice over.
TEST_F(CPageCommandUndoTest, ATypedValueUndoesToItsBytes)
{
    struct Row {
        const char* attribute;
        int32_t row;
        const char* typed;
        bool newTable;
    };
    const Row rows[] = {{"height", 2, "7 cm", false},   {"height", 0, "3 m", false},  {"height", 4, "2.5 kg", false},
                        {"height", 2, "1e300", false},  {"height", 1, "-2e-300", false},
                        {"plant", 2, "1e300", false},   {"plant", 3, "7 cm", false},  {"feed", 1, "40 s", false},
                        {"height", 2, "7 cm", true},    {"plant", 0, "3 m", true},    {"height", 1, "12", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.typed) + " into " + row.attribute + " of case " + std::to_string(row.row + 1) +
                     (row.newTable ? " of a new table" : ""));
        CVelmoraDoc* document = OpenSample("Plant Heights.qro");
        ASSERT_NE(document, nullptr);
        CPageCommandDriver driver(*mApp, *document, 1);
        std::vector<vl_CTableFrame*> tables = FramesOfKind<vl_CTableFrame>(*document);
        ASSERT_EQ(tables.size(), 1u);
        if (row.newTable) {
            // The sample's table gone, the new one takes the source of the graph, chosen
            // as the page's target (as a click on it chooses it).
            ASSERT_TRUE(driver.ClearFrameOf(IdOf(*tables[0]))) << Log(driver);
            dynamic_cast<vl_CContainerContent&>(document->GetDocument().GetContent())
                .GetPage()
                .SetTarget(FramesOfKind<vl_CGraphFrame>(*document).at(0));
            ASSERT_TRUE(driver.NewComponentWith(qel_FourChar("tftb"), 100, 300));
            tables = FramesOfKind<vl_CTableFrame>(*document);
            ASSERT_EQ(tables.size(), 1u);
        }
        const int32_t column = ColumnNamed(*tables[0], row.attribute);
        ASSERT_GE(column, 0);
        qel_CUndoHistory& history = document->GetDocument().GetUndoHistory();
        const int32_t changes = history.GetChangeCount();
        ASSERT_TRUE(driver.TypeIntoCell(IdOf(*tables[0]), column, row.row, row.typed)) << Log(driver);
        const std::vector<uint8_t> before = driver.GetBytesBeforeCommand();
        const std::vector<uint8_t> after = driver.Bytes();
        if (history.GetChangeCount() == changes) {
            // A value the column refuses changes nothing, and says why.
            EXPECT_EQ(CPageCommandDriver::DescribeDifference(before, after), "");
            EXPECT_FALSE(mAlerts.texts.empty());
            mAlerts.texts.clear();
        } else {
            ASSERT_NE(before, after);
            ExpectUndoneAndRedoneTwice(driver, before, after);
        }
        Close(*document);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The first cases of a new collection, on Plant Heights with its three frames cleared: New
// Cases from the menu of a collection new from the tool shelf (opened by its size box), or
// a value typed into the new-case row of a case table new from the shelf (with an
// attribute named in it first). Undone, the collection is as new again (without the
// attributes that its cases' appearances take on once it has cases); redone, as right
// after the cases came; twice over. All the steps undone give back the opened bytes, and
// those before the cases redone, the bytes they had.
TEST_F(CPageCommandUndoTest, TheFirstCasesOfANewCollectionUndoToItsBytes)
{
    // The box asks for the number of cases as the program asks for a line of text.
    struct CCountAnswer : CAppAlertRecorder {
        bool AskForText(const qel_CString&, qel_CString& text, int32_t) override
        {
            text = answer;
            return true;
        }
        bool AskForTextInWindow(qel_CHostWindow*, const qel_CString& prompt, qel_CString& text,
                                int32_t maxBytes) override
        {
            return AskForText(prompt, text, maxBytes);
        }
        qel_CString answer;
    };
    // Rows: one and three cases from the box's menu (count > 0), one typed (count 0).
    for (const int count : {1, 3, 0}) {
        SCOPED_TRACE(count > 0 ? std::to_string(count) + " new cases" : std::string("a typed new case"));
        CVelmoraDoc* document = OpenSample("Plant Heights.qro");
        ASSERT_NE(document, nullptr);
        CPageCommandDriver driver(*mApp, *document, 1);
        const std::vector<uint8_t> opened = driver.Bytes();
        ASSERT_TRUE(driver.ClearFramesOf(driver.GetStacking())) << Log(driver);
        ASSERT_TRUE(driver.NewComponentWith(qel_FourChar(count > 0 ? "tfcl" : "tftb"), 100, 100)) << Log(driver);
        const std::vector<uint32_t> stacking = driver.GetStacking();
        ASSERT_FALSE(stacking.empty());
        int32_t steps = 3;
        if (count > 0) {
            ASSERT_TRUE(driver.ResizeFrameOf(stacking.back(), 300, 200)) << Log(driver);
        } else {
            ASSERT_TRUE(driver.Make(CPageCommandDriver::EStep::kNewAttribute)) << Log(driver);
        }
        const std::vector<uint8_t> made = driver.Bytes();
        if (count > 0) {
            CCountAnswer answer;
            answer.answer = std::to_string(count);
            qel_MAlertPresenter* previous = qel_MAlertPresenter::Install(&answer);
            const bool chosen = driver.ChooseInFrameMenu(stacking.back(), "New Cases...");
            qel_MAlertPresenter::Install(previous);
            ASSERT_TRUE(chosen) << Log(driver);
            EXPECT_TRUE(answer.texts.empty());
        } else {
            const std::vector<vl_CTableFrame*> tables = FramesOfKind<vl_CTableFrame>(*document);
            ASSERT_EQ(tables.size(), 1u);
            ASSERT_TRUE(driver.TypeIntoCell(IdOf(*tables[0]), 0, 0, "5")) << Log(driver);
        }
        ++steps;
        const std::vector<uint8_t> before = driver.GetBytesBeforeCommand();
        const std::vector<uint8_t> after = driver.Bytes();
        ASSERT_NE(before, after);
        ExpectUndoneAndRedoneTwice(driver, before, after);
        EXPECT_EQ(driver.UndoAll(), steps) << Log(driver);
        EXPECT_EQ(CPageCommandDriver::DescribeDifference(opened, driver.Bytes()), "");
        EXPECT_EQ(driver.RedoAll(steps - 1), steps - 1);
        EXPECT_EQ(CPageCommandDriver::DescribeDifference(made, driver.Bytes()), "") << Log(driver);
        Close(*document);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Plant Heights' collapsed collection box dragged by its size box to another size (which
// opens it, or leaves it folded when the drag ends at its folded size), then cleared by
// Edit > Delete: undone, the box is back at the size and state the drag gave it; redone,
// gone again; twice over. Both undone give back the opened bytes.
TEST_F(CPageCommandUndoTest, AResizedCollapsedBoxClearedUndoesToItsBytes)
{
    struct Row {
        double width;
        double height;
    };
    // Rows: opened large, narrow, barely larger than folded, and at the folded size (each
    // reaching below the table beside it or ending short of it, so that a marquee from an
    // empty spot reaches the box alone).
    const Row rows[] = {{300, 300}, {290, 280}, {100, 260}, {50, 50}, {40, 45}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(int(row.width)) + "x" + std::to_string(int(row.height)));
        CVelmoraDoc* document = OpenSample("Plant Heights.qro");
        ASSERT_NE(document, nullptr);
        CPageCommandDriver driver(*mApp, *document, 1);
        const std::vector<uint8_t> opened = driver.Bytes();
        const std::vector<uint32_t> stacking = driver.GetStacking();
        const uint32_t box = stacking.front();
        // A drag that ends where the box was records nothing.
        const int steps = driver.ResizeFrameOf(box, row.width, row.height) ? 2 : 1;
        ASSERT_TRUE(driver.ClearFrameOf(box)) << Log(driver);
        const std::vector<uint8_t> before = driver.GetBytesBeforeCommand();
        const std::vector<uint8_t> after = driver.Bytes();
        ExpectUndoneAndRedoneTwice(driver, before, after);
        EXPECT_EQ(driver.UndoAll(), steps);
        driver.Restack(stacking);
        EXPECT_EQ(CPageCommandDriver::DescribeDifference(opened, driver.Bytes()), "") << Log(driver);
        Close(*document);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// A number with a unit typed into a column of Plant Heights' table, then a formula given to
// that column (which keeps the typed values for its undo): the formula undone gives back
// the bytes right before it, and the typing undone those right before the typing, without
// the unit in the document's unit table; both redone, the last bytes.
TEST_F(CPageCommandUndoTest, AFormulaOverTypedUnitsUndoesToItsBytes)
{
    struct Row {
        const char* attribute;
        const char* typed;
    };
    const Row rows[] = {{"height", "7 cm"}, {"plant", "3 m"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.typed) + " into " + row.attribute);
        CVelmoraDoc* document = OpenSample("Plant Heights.qro");
        ASSERT_NE(document, nullptr);
        CPageCommandDriver driver(*mApp, *document, 1);
        const uint32_t table = IdOf(*FramesOfKind<vl_CTableFrame>(*document).at(0));
        const vl_CCaseTableSharedLayout& layout =
            FramesOfKind<vl_CTableFrame>(*document).at(0)->GetTableComponent()->GetTableContent().GetModel().GetSharedLayout();
        int32_t column = -1;
        for (int32_t c = 0; c < layout.GetVisibleCount(); ++c) {
            vl_CAttributeReference attribute;
            layout.GetAttributeReference(c, attribute);
            if (attribute.GetName() == row.attribute)
                column = c;
        }
        ASSERT_GE(column, 0);
        ASSERT_TRUE(driver.TypeIntoCell(table, column, 2, row.typed)) << Log(driver);
        const std::vector<uint8_t> beforeTyping = driver.GetBytesBeforeCommand();
        ASSERT_TRUE(driver.FormulaFor(table, column, "7")) << Log(driver);
        const std::vector<uint8_t> beforeFormula = driver.GetBytesBeforeCommand();
        const std::vector<uint8_t> last = driver.Bytes();
        EXPECT_EQ(driver.UndoAll(1), 1);
        EXPECT_EQ(CPageCommandDriver::DescribeDifference(beforeFormula, driver.Bytes()), "");
        // Show Formulas, then the typing.
        EXPECT_EQ(driver.UndoAll(2), 2);
        EXPECT_EQ(CPageCommandDriver::DescribeDifference(beforeTyping, driver.Bytes()), "");
        EXPECT_EQ(driver.RedoAll(), 3);
        EXPECT_EQ(CPageCommandDriver::DescribeDifference(last, driver.Bytes()), "");
        Close(*document);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Town Weather's graph given its attributes by drops, the first of them (rainfall on the
// horizontal axis) made with Shift held (rainfall taken as categorical: a bar chart, which
// month on the vertical axis makes two-way), with Option held (taken as numeric) or with
// no key: each drop undone gives back the bytes right before it, and each redone those
// right after it. A two-way bar chart read back by an undo or a redo took the axis roles
// it would choose afresh over those written with it, and came back the other way round.
TEST_F(CPageCommandUndoTest, DropsAfterADropWithAKeyHeldUndoToTheirBytes)
{
    struct Row {
        const char* held;
        Qt::KeyboardModifier modifier;
    };
    const Row rows[] = {{"Shift", Qt::ShiftModifier}, {"Option", Qt::AltModifier}, {"no key", Qt::NoModifier}};
    struct Drop {
        const char* attribute;
        int32_t placement;
    };
    const Drop drops[] = {{"rainfall", 0}, {"month", 1}, {"temperature", 0}, {"month", 2}, {"rainfall", 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("the first drop with ") + row.held);
        CVelmoraDoc* document = OpenSample("Town Weather.qro");
        ASSERT_NE(document, nullptr);
        CPageCommandDriver driver(*mApp, *document, 1);
        const std::vector<vl_CCollectionFrame*> boxes = FramesOfKind<vl_CCollectionFrame>(*document);
        const std::vector<vl_CGraphFrame*> graphs = FramesOfKind<vl_CGraphFrame>(*document);
        ASSERT_EQ(boxes.size(), 1u);
        ASSERT_EQ(graphs.size(), 1u);
        const auto indexOf = [&boxes](const std::string& name) {
            std::unique_ptr<vl_CAttributeIterator> attributes = boxes[0]->GetCollection()->NewAttributeIterator();
            vl_CAttributeReference attribute;
            int32_t index = 0;
            for (attributes->First(attribute); !attributes->IsDone(); attributes->Next(attribute), ++index)
                if (attribute.GetName() == name)
                    return index;
            return -1;
        };
        struct SDone {
            std::vector<uint8_t> before;
            std::vector<uint8_t> after;
        };
        std::vector<SDone> done;
        for (const Drop& drop : drops) {
            SCOPED_TRACE(drop.attribute);
            const int32_t index = indexOf(drop.attribute);
            ASSERT_GE(index, 0);
            // The first drop with the row's key held (through the drop, let go after it).
            const Qt::KeyboardModifiers held =
                &drop == &drops[0] ? Qt::KeyboardModifiers(row.modifier) : Qt::KeyboardModifiers(Qt::NoModifier);
            // A drop the graph takes no change from (an attribute where it already is) is
            // no step.
            const bool dropped =
                driver.DropAttributeOn(IdOf(*boxes[0]), index, IdOf(*graphs[0]), drop.placement, held);
            ASSERT_TRUE(dropped || !done.empty()) << Log(driver);
            ASSERT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::KeyboardModifiers(Qt::NoModifier));
            if (dropped)
                done.push_back({driver.GetBytesBeforeCommand(), driver.Bytes()});
        }
        ASSERT_GE(done.size(), 4u) << Log(driver);
        for (size_t i = done.size(); i-- > 0;) {
            SCOPED_TRACE("undo of drop " + std::to_string(i + 1));
            EXPECT_EQ(driver.UndoAll(1), 1);
            EXPECT_EQ(CPageCommandDriver::DescribeDifference(done[i].before, driver.Bytes()), "");
        }
        for (size_t i = 0; i < done.size(); ++i) {
            SCOPED_TRACE("redo of drop " + std::to_string(i + 1));
            EXPECT_EQ(driver.RedoAll(1), 1);
            EXPECT_EQ(CPageCommandDriver::DescribeDifference(done[i].after, driver.Bytes()), "");
        }
        Close(*document);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// A value a column refuses (a time typed into a column a length gave its unit, as in the
// soak's seed 7192) changes nothing and says why in its own words, not as an error without
// a cause ("Error Code: 0").
TEST_F(CPageCommandUndoTest, ARefusedValueSaysWhyAndChangesNothing)
{
    CVelmoraDoc* document = OpenSample("Plant Heights.qro");
    ASSERT_NE(document, nullptr);
    CPageCommandDriver driver(*mApp, *document, 1);
    const std::vector<vl_CTableFrame*> tables = FramesOfKind<vl_CTableFrame>(*document);
    ASSERT_EQ(tables.size(), 1u);
    const vl_CCaseTableSharedLayout& layout =
        tables[0]->GetTableComponent()->GetTableContent().GetModel().GetSharedLayout();
    int32_t column = -1;
    for (int32_t c = 0; c < layout.GetVisibleCount(); ++c) {
        vl_CAttributeReference attribute;
        layout.GetAttributeReference(c, attribute);
        if (attribute.GetName() == "height")
            column = c;
    }
    ASSERT_GE(column, 0);
    ASSERT_TRUE(driver.TypeIntoCell(IdOf(*tables[0]), column, 0, "3 m")) << Log(driver);
    ASSERT_TRUE(mAlerts.texts.empty()) << mAlerts.texts.front();
    const std::vector<uint8_t> metres = driver.Bytes();
    ASSERT_TRUE(driver.TypeIntoCell(IdOf(*tables[0]), column, 1, "40 s")) << Log(driver);
    EXPECT_EQ(CPageCommandDriver::DescribeDifference(metres, driver.Bytes()), "");
    ASSERT_EQ(mAlerts.texts.size(), 1u);
    EXPECT_EQ(mAlerts.texts[0], "The value \"40 s\" does not fit the attribute \"height\" and was not stored.");
    Close(*document);
}

// A click that opens a menu no step asked for (the graph's pop-up menu of plots, under a
// click meant for a cell it covers) has it closed again, and the driver says which: the
// run goes on, or fails with the step named, and never waits on the menu.
TEST_F(CPageCommandUndoTest, AMenuNoStepAskedForIsClosedAndNamed)
{
    CVelmoraDoc* document = OpenSample("Plant Heights.qro");
    ASSERT_NE(document, nullptr);
    CPageCommandDriver driver(*mApp, *document, 1);
    const std::vector<vl_CGraphFrame*> graphs = FramesOfKind<vl_CGraphFrame>(*document);
    ASSERT_EQ(graphs.size(), 1u);
    ASSERT_NE(graphs[0]->GetPlotPopup(), nullptr);
    dynamic_cast<vl_CContainerContent&>(document->GetDocument().GetContent()).GetPage().BringFrameToFront(graphs[0]);
    QApplication::processEvents();
    const qel_CPoint at = graphs[0]->GetPlotPopup()->GetFrameInCanvas().GetCenter();
    EXPECT_FALSE(driver.ClickAt(at.x, at.y));
    ASSERT_EQ(driver.GetUnasked().size(), 1u) << Log(driver);
    EXPECT_NE(driver.GetUnasked()[0].find("a menu ("), std::string::npos) << driver.GetUnasked()[0];
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // A click on the graph's face opens nothing.
    const qel_CPoint face = graphs[0]->GetFrameInCanvas().GetCenter();
    CPageCommandDriver quiet(*mApp, *document, 1);
    EXPECT_TRUE(quiet.ClickAt(face.x, face.y)) << Log(quiet);
    EXPECT_TRUE(quiet.GetUnasked().empty());
    Close(*document);
}

// The bytes with the documents' owner ids in component references ("CmRf", the length 8,
// then the owner's id and the component's) written as 0: each document opened takes the
// next owner id.
std::vector<uint8_t> WithoutOwnerIDs(std::vector<uint8_t> bytes)
{
    static const uint8_t kReference[] = {'C', 'm', 'R', 'f', 0, 8};
    for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), std::begin(kReference), std::end(kReference))) !=
                                  bytes.end();) {
        at += std::size(kReference);
        for (int i = 0; i < 4 && at != bytes.end(); ++i, ++at)
            *at = 0;
    }
    return bytes;
}

// A seed makes the same steps to the same bytes whatever ran before it: run first, with no
// key held, and again after a run whose last key was the redo shortcut (Ctrl+Shift+Z),
// whose Ctrl and Shift the drops and clicks once took as held.
TEST_F(CPageCommandUndoTest, ASeedMakesTheSameStepsWhateverRanBefore)
{
    // Every kind of step, and drops alone (the first of them right after the run before).
    const std::vector<CPageCommandDriver::EStep> drops = {CPageCommandDriver::EStep::kAssignAxis};
    for (const char* sample : {"Plant Heights.qro", "Town Weather.qro"}) {
        for (const auto& [seed, kinds] : {std::pair(7192u, CPageCommandDriver::AllSteps()),
                                          std::pair(7004u, CPageCommandDriver::AllSteps()), std::pair(7001u, drops),
                                          std::pair(7002u, drops)}) {
            SCOPED_TRACE(std::string(sample) + " seed " + std::to_string(seed) + ", " +
                         std::to_string(kinds.size()) + " kinds of step");
            std::vector<std::string> logs;
            std::vector<std::vector<uint8_t>> ends;
            for (int run = 0; run < 2; ++run) {
                {
                    // A run before, on a document of its own (which the components' references
                    // count), undone, then redone only before the second run.
                    CVelmoraDoc* other = OpenSample(sample);
                    ASSERT_NE(other, nullptr);
                    CPageCommandDriver before(*mApp, *other, seed + 1);
                    EXPECT_EQ(before.MakeRandom(2, {CPageCommandDriver::EStep::kMove}), 2) << Log(before);
                    before.UndoAll();
                    if (run == 0)
                        ReleaseHeldKeys();
                    else
                        EXPECT_GT(before.RedoAll(), 0);
                    Close(*other);
                }
                CVelmoraDoc* document = OpenSample(sample);
                ASSERT_NE(document, nullptr);
                CPageCommandDriver driver(*mApp, *document, seed);
                driver.MakeRandom(kinds.size() == 1 ? 4 : 20, kinds);
                logs.push_back(Log(driver));
                ends.push_back(WithoutOwnerIDs(driver.Bytes()));
                EXPECT_TRUE(driver.GetUnasked().empty()) << driver.GetUnasked().front();
                Close(*document);
            }
            EXPECT_EQ(logs[0], logs[1]);
            EXPECT_EQ(CPageCommandDriver::DescribeDifference(ends[0], ends[1]), "");
        }
    }
    mAlerts.texts.clear();
}

// Closing a document whose page redraws while its collection goes: after the seeded steps
// below (a new attribute in Plant Heights' case table, the table made narrow, the
// collection box expanded and resized, drops on the graph), the collection's case filter
// goes while the table, the graph and their titles are still on the page. Its first
// client, the table's, redraws the whole page as the table scrolls back, and a title
// naming the collection asks its own client, still reading from the filter, for the
// name: the filter must be whole then (it once answered from its base part, "pure
// virtual method called"). A second document stays open and usable throughout.
TEST_F(CPageCommandUndoTest, ClosingADocumentWhoseTableScrollsBackAsItsCollectionGoes)
{
    CVelmoraDoc* other = OpenSample("Town Weather.qro");
    ASSERT_NE(other, nullptr);
    CVelmoraDoc* document = OpenSample("Plant Heights.qro");
    ASSERT_NE(document, nullptr);
    CPageCommandDriver driver(*mApp, *document, 7102);
    ASSERT_EQ(driver.MakeRandom(20, CPageCommandDriver::AllSteps()), 20) << Log(driver);
    EXPECT_TRUE(driver.GetUnasked().empty()) << driver.GetUnasked().front();
    Close(*document);

    CPageCommandDriver next(*mApp, *other, 7103);
    EXPECT_EQ(next.MakeRandom(2, {CPageCommandDriver::EStep::kMove}), 2) << Log(next);
    EXPECT_EQ(next.UndoAll(), 2);
    Close(*other);
    EXPECT_TRUE(mAlerts.texts.empty()) << mAlerts.texts.front();
}
