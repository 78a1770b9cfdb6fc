// A test object on a document's page: made as the tool shelf makes it beside a collection,
// an attribute of the collection dropped onto a role of the test, its kind switched from
// the title bar's pop-up, its statistic graph, results collected, context menu, display
// items and the filter's effect; each change undone.
#include "vl_CStatFrame.h"

#include "bdl_COverlapFrameContainer.h"
#include "qel_CControlTextView.h"
#include "qel_CDequeSink.h"
#include "qel_CDropHandler.h"
#include "qel_CMenuBar.h"
#include "qel_CScrollerView.h"
#include "qel_CSpecialViews.h"
#include "qel_CSystemEvent.h"
#include "qel_CTableControlText.h"
#include "qel_CUndoHistory.h"
#include "qel_CWriteStream.h"
#include "qel_MEventHandler.h"
#include "qel_SDragSourceRecord.h"
#include "qel_UInterchangeFormats.h"
#include "DropTestSupport.h"
#include "vl_CAttributeFormat.h"
#include "vl_CAttributePanel.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CChiSquare.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CDataElement.h"
#include "vl_CFilterCommands.h"
#include "vl_CFormula.h"
#include "vl_CFormulaValue.h"
#include "vl_CGraph.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphFrame.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CMTModel.h"
#include "vl_CMultipleRegression.h"
#include "vl_CNamespace.h"
#include "vl_CPlot.h"
#include "vl_CStatComponent.h"
#include "vl_CStatContent.h"
#include "vl_CStatGraph.h"
#include "vl_CStatGraphHolder.h"
#include "vl_CStatModel.h"
#include "vl_CStatView.h"
#include "vl_CTestMean.h"
#include "vl_CTitleBarView.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_AttributeDragTestSupport.h"
#include "vl_PageDocumentTestSupport.h"
#include "vl_PageFrameTestSupport.h"
#include "vl_StatFrameTestSupport.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UGraphClasses.h"
#include "vl_USimulationRegistration.h"
#include "vl_UStatTestClasses.h"
#include "vl_USummaryClasses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A page with a collection of x = 4.1, 5.3, 3.8, 6.2, 5.0, 4.7 and y = 1 ... 6 and a
// hypothesis test at the right.
class VlStatTestOnPage : public vl_CPageDocumentTest {
protected:
    VlStatTestOnPage()
        : vl_CPageDocumentTest({vl_RegisterCollectionLayer, vl_RegisterSimulationLayer, vl_RegisterGraphClasses,
                                vl_RegisterSummaryClasses, vl_RegisterStatTestClasses})
    {
    }
    void SetUp() override
    {
        vl_CPageDocumentTest::SetUp();
        auto* collectionFrame = Place<vl_CCollectionFrame>(vl_CCollectionComponent::kClassID, 20, 20);
        ASSERT_NE(collectionFrame, nullptr);
        mCollection = collectionFrame->GetCollection();
        vl_TestSupport::AddSixCasesOfXAndY(*mCollection, mX, mY);
        mFrame = Place<vl_CStatFrame>(vl_CStatTestComponent::kClassID, 420, 20);
        ASSERT_NE(mFrame, nullptr);
        ASSERT_NE(mFrame->GetStatView(), nullptr);
    }
    qel_CUndoHistory& History() const { return Document().GetUndoHistory(); }
    vl_CStatModel& Model() const { return mFrame->GetStatContent()->GetModel(); }
    template <class F>
    F* FindFrame() const
    {
        return vl_TestSupport::FirstFrameOf<F>(Content().GetPage());
    }
    // What a drag of the collection's attribute carries, as the case table's header offers
    // it: the 'DCar' bytes of the attribute of the collection, and a drag-source record of
    // a view of this document's window.
    CItemsDrag AttributeDrag(const vl_CAttributeReference& attribute)
    {
        qel_SDragSourceRecord record;
        InitDragSourceRecord(record, Window().GetIdentity());
        record.component = Content().GetOwnerID();
        return vl_TestSupport::AttributeDrag(*FindFrame<vl_CCollectionFrame>()->GetComponent(), attribute, record);
    }
    // Drops on the role's row of the fixture's test.
    bool DropOnRole(int32_t role, CItemsDrag drag) { return vl_TestSupport::DropOnRole(*mFrame, role, drag); }
    // Chooses the kind from the pop-up of the frame (the fixture's test when none is given).
    bool ChooseKind(const qel_CString& name, vl_CStatFrame* frame = nullptr)
    {
        return vl_TestSupport::ChooseKind(frame != nullptr ? *frame : *mFrame, name);
    }
    // Places a model object as the tool shelf does at the point; its frame, the page's
    // last estimate frame.
    vl_CStatEstimateFrame* PlaceModel(double h, double v)
    {
        Place(qel_FourChar("stmd"), h, v);
        vl_CStatEstimateFrame* model = nullptr;
        for (bdl_CComponentFrame* frame = Page().GetFirstFrame(); frame != nullptr; frame = Page().GetFrameAfter(frame))
            if (auto* found = dynamic_cast<vl_CStatEstimateFrame*>(frame))
                model = found;
        return model;
    }
    // Test Mean of x against a null mean of 4.2 (a t of 1.84, inside the t tests' range)
    // with its statistic graph shown; the graph's frame, or null.
    vl_CGraphFrame* ShowTestMeanGraph()
    {
        if (!ChooseKind("Test Mean") || !DropOnRole(0, AttributeDrag(mX)))
            return nullptr;
        dynamic_cast<vl_CTestMean&>(Model().GetTest()).GetNullMean().SetNumericValue(4.2);
        if (!DeliverCommand(mFrame, qel_CMenuEvent(10984, 1, 1, nullptr)))
            return nullptr;
        return FindFrame<vl_CGraphFrame>();
    }
    // Saves the document as the file in the test folder and opens the file again; the
    // frame becomes the reopened document's test.
    ::testing::AssertionResult SaveAndReopen(const std::string& file)
    {
        const std::filesystem::path saved = mFolder / file;
        Document().SaveAs(qel_CFileSpec(saved));
        if (!std::filesystem::exists(saved))
            return ::testing::AssertionFailure() << "not saved as " << saved;
        if (!OpenDocument(saved))
            return ::testing::AssertionFailure() << "not opened again";
        mFrame = FindFrame<vl_CStatFrame>();
        if (mFrame == nullptr)
            return ::testing::AssertionFailure() << "no test after opening";
        return ::testing::AssertionSuccess();
    }
    std::string RoleNames(int32_t role) const { return vl_TestSupport::RoleNames(Model(), role); }
    vl_CCollection* mCollection = nullptr;
    vl_CAttributeReference mX, mY;
    vl_CStatFrame* mFrame = nullptr;
};

} // namespace

TEST_F(VlStatTestOnPage, SwitchingTheKindKeepsTheAttributesAndUndoes)
{
    ASSERT_TRUE(ChooseKind("Compare Means"));
    ASSERT_TRUE(DropOnRole(0, AttributeDrag(mX)));
    ASSERT_TRUE(DropOnRole(1, AttributeDrag(mY)));
    EXPECT_EQ(RoleNames(0), "x");
    EXPECT_EQ(RoleNames(1), "y");

    ASSERT_TRUE(ChooseKind("Test Mean"));
    EXPECT_EQ(mFrame->GetStatView()->GetKindPopup()->GetCurrentText(), "Test Mean");
    EXPECT_EQ(RoleNames(0), "x");
    ASSERT_NE(dynamic_cast<vl_CTestMean*>(&Model().GetTest()), nullptr);
    EXPECT_EQ(mFrame->GetStatView()->GetAttributePanel()->GetPreferredHeight(),
              1 * (mFrame->GetStatView()->GetAttributePanel()->GetRowTextHeight() + 4) + 4);

    History().Undo();
    EXPECT_EQ(mFrame->GetStatView()->GetKindPopup()->GetCurrentText(), "Compare Means");
    EXPECT_EQ(RoleNames(1), "y");
    History().Redo();
    EXPECT_EQ(mFrame->GetStatView()->GetKindPopup()->GetCurrentText(), "Test Mean");
}

// Saved and opened again, the graph draws the test's curve from the test again: its
// formulas were stored as text and name the test's quantities once more.
TEST_F(VlStatTestOnPage, ASavedStatisticGraphFollowsItsTestWhenOpenedAgain)
{
    ASSERT_NE(ShowTestMeanGraph(), nullptr);
    ASSERT_TRUE(SaveAndReopen("test.qro"));
    auto* graphFrame = FindFrame<vl_CGraphFrame>();
    ASSERT_NE(graphFrame, nullptr);
    auto* graphObject = dynamic_cast<vl_CStatTestGraph*>(mFrame->GetStatContent()->GetGraphHolder().GetGraph());
    ASSERT_NE(graphObject, nullptr);
    vl_CPlot* plot = graphFrame->GetGraphContent()->GetGraph().GetFirstPlot();
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetNamespaceProvider(), static_cast<vl_MNamespaceSource*>(graphObject));
    vl_CFormula* upper = plot->GetCompiledFormulaOfKind(qel_FourChar("vupr"), 0, false);
    ASSERT_NE(upper, nullptr);
    EXPECT_NEAR(upper->EvaluateReal(-1), 1.842165654, 1e-9);
    // The axes keep the titles of the test's statistic.
    vl_CGraph& graph = graphFrame->GetGraphContent()->GetGraph();
    auto* horizontal = dynamic_cast<vl_CCellLinearAxis*>(graph.GetAxis(0));
    auto* vertical = dynamic_cast<vl_CCellLinearAxis*>(graph.GetAxis(1));
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(horizontal->GetLabelText(), "Student's t");
    EXPECT_EQ(vertical->GetLabelText(), "Probability Density");
    EXPECT_TRUE(Alerts().empty());
}

// Collect Results As Measures makes a measures collection whose source is the test object,
// as one undo step.
TEST_F(VlStatTestOnPage, CollectingTheResultsMakesAMeasuresCollection)
{
    ASSERT_TRUE(ChooseKind("Test Mean"));
    ASSERT_TRUE(DropOnRole(0, AttributeDrag(mX)));
    const int32_t before = Content().CountComponents();
    ASSERT_TRUE(DeliverCommand(mFrame, qel_CMenuEvent(10987, 1, 1, nullptr)));
    EXPECT_EQ(Content().CountComponents(), before + 1);
    vl_CCollection* measures = nullptr;
    for (bdl_CComponentFrame* frame = Content().GetPage().GetFirstFrame(); frame != nullptr;
         frame = Content().GetPage().GetFrameAfter(frame))
        if (auto* box = dynamic_cast<vl_CCollectionFrame*>(frame); box != nullptr && box->GetCollection() != mCollection)
            measures = box->GetCollection();
    ASSERT_NE(measures, nullptr) << "a collection box of its own";
    // The test's results are its measures: each collected case holds them.
    ASSERT_GT(measures->GetCaseCount(), 0);
    ASSERT_GT(measures->GetAttributeCount(), 0);
    vl_CAttributeReference mean;
    ASSERT_TRUE(measures->FindAttribute("sampleMean", mean, false));
    // R: mean(c(4.1, 5.3, 3.8, 6.2, 5.0, 4.7))
    EXPECT_NEAR(measures->GetNumber(measures->GetCaseCount() - 1, mean), 4.85, 1e-12);
    History().Undo();
    EXPECT_EQ(Content().CountComponents(), before);
}

// The context menu of a click in the result text: the object menu, then the text's own
// items, a separator and the formula items of its nuggets. A click on the title bar gives
// the object menu alone. Both end with the object's own commands.
TEST_F(VlStatTestOnPage, TheContextMenuOffersTheTextItemsThenTheFormulaItems)
{
    ASSERT_TRUE(ChooseKind("Test Mean"));
    ASSERT_TRUE(DropOnRole(0, AttributeDrag(mX)));
    qel_CHostWindow* window = mFrame->GetPlatformWindow();
    ASSERT_NE(window, nullptr);
    const auto clickAt = [&](const qel_CRect& place) {
        const qel_CPoint global = window->LocalToGlobal(qel_CPoint(place.left + 10, (place.top + place.bottom) / 2));
        qel_SEventRecord record{};
        record.whereH = static_cast<int16_t>(global.x);
        record.whereV = static_cast<int16_t>(global.y);
        return mFrame->CreateContextMenu(qel_CMouseEvent(kEventMouseDown, record, window, 1));
    };
    const int32_t objectItems = mFrame->GetObjectMenu().CountItems();
    ASSERT_GT(objectItems, 0);
    // The object's own commands close every context menu (Inspect is named when the menu
    // is updated).
    // A test offers no Inspect: only a model object is inspected.
    const std::pair<int32_t, const char*> ownCommands[] = {
        {2576, "View In Window"}, {2537, "Duplicate Test"}, {2538, "Delete Test"}};
    const auto expectOwnCommandsLast = [&](const qel_CPopupMenu& menu) {
        const int32_t first = menu.CountItems() - static_cast<int32_t>(std::size(ownCommands));
        EXPECT_TRUE(menu.IsSeparator(first - 1));
        for (size_t i = 0; i < std::size(ownCommands); ++i) {
            qel_CString text;
            menu.GetItemText(first + static_cast<int32_t>(i), text);
            EXPECT_EQ(menu.GetItemCommand(first + static_cast<int32_t>(i)), ownCommands[i].first);
            EXPECT_EQ(text, ownCommands[i].second);
        }
    };
    std::unique_ptr<qel_CPopupMenu> titleMenu = clickAt(mFrame->GetTitleBar()->GetFrameInCanvas());
    ASSERT_NE(titleMenu, nullptr);
    EXPECT_EQ(titleMenu->CountItems(), objectItems + 1 + static_cast<int32_t>(std::size(ownCommands)));
    expectOwnCommandsLast(*titleMenu);
    std::unique_ptr<qel_CPopupMenu> menu = clickAt(mFrame->GetStatView()->GetTextView()->GetFrameInCanvas());
    ASSERT_NE(menu, nullptr);
    struct SItem {
        int32_t command;  // 0: a separator
        const char* text;
    };
    const SItem expected[] = {
        {0, ""},
        {12, "Cut Text"},        {13, "Copy Text"},      {14, "Paste Text"},    {15, "Delete Text"},
        {0, ""},
        {7164, "Edit Formula"},  {7165, "Cut Formula"},  {7168, "Copy Formula"}, {7166, "Paste Formula"},
        {7167, "Clear Formula"},
    };
    ASSERT_EQ(menu->CountItems(),
              objectItems + static_cast<int32_t>(std::size(expected)) + 1 + static_cast<int32_t>(std::size(ownCommands)));
    expectOwnCommandsLast(*menu);
    for (size_t i = 0; i < std::size(expected); ++i) {
        const int32_t index = objectItems + static_cast<int32_t>(i);
        SCOPED_TRACE(index);
        if (expected[i].command == 0) {
            EXPECT_TRUE(menu->IsSeparator(index));
            continue;
        }
        qel_CString text;
        menu->GetItemText(index, text);
        EXPECT_EQ(menu->GetItemCommand(index), expected[i].command);
        EXPECT_EQ(text, expected[i].text);
    }
}

// The statistic graph names its axes for the test: switching the kind relabels both and
// sets the new bounds; an axis label the user fixed stays while the bounds still follow.
TEST_F(VlStatTestOnPage, TheStatisticGraphLabelsItsAxesForEachKind)
{
    // A t of 1.84, inside the range, so that each kind shows its own range.
    vl_CGraphFrame* graphFrame = ShowTestMeanGraph();
    ASSERT_NE(graphFrame, nullptr);
    vl_CGraph& graph = graphFrame->GetGraphContent()->GetGraph();
    auto* horizontal = dynamic_cast<vl_CCellLinearAxis*>(graph.GetAxis(0));
    auto* vertical = dynamic_cast<vl_CCellLinearAxis*>(graph.GetAxis(1));
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);

    // Rows: the t tests, the F of the analysis of variance, chi-square, the z of two
    // proportions, and back to t.
    struct SRow {
        const char* kind;
        const char* statistic;
        double low, high, densityHigh;
    };
    const SRow rows[] = {
        {"Test Mean", "Student's t", -4, 4, 0.4},
        {"Analysis of Variance", "F", 0, 5, 2},
        {"Goodness of Fit", "chi-square", 0, 15, 0.35},
        {"Compare Proportions", "z", -4, 4, 0.4},
        {"Compare Means", "Student's t", -4, 4, 0.4},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.kind);
        ASSERT_TRUE(ChooseKind(row.kind));
        EXPECT_EQ(horizontal->GetLabelText(), row.statistic);
        EXPECT_EQ(vertical->GetLabelText(), "Probability Density");
        EXPECT_EQ(horizontal->GetLowerBound(), row.low);
        EXPECT_EQ(horizontal->GetUpperBound(), row.high);
        EXPECT_EQ(vertical->GetLowerBound(), 0);
        EXPECT_EQ(vertical->GetUpperBound(), row.densityHigh);
    }

    // The user's own label outlives the switch; the bounds do not.
    horizontal->SetCustomLabelFlag(true);
    horizontal->SetLabel("difference");
    ASSERT_TRUE(ChooseKind("Analysis of Variance"));
    EXPECT_EQ(horizontal->GetLabelText(), "difference");
    EXPECT_EQ(vertical->GetLabelText(), "Probability Density");
    EXPECT_EQ(horizontal->GetUpperBound(), 5);
    EXPECT_TRUE(Alerts().empty());
}

// A model object holding a multiple regression answers the items that hide its chart and
// its ANOVA table, each change one undo step; once the model holds another kind, nothing
// answers them any more.
TEST_F(VlStatTestOnPage, AMultipleRegressionAnswersItsDisplayItems)
{
    vl_CStatEstimateFrame* frame = PlaceModel(420, 420);
    ASSERT_NE(frame, nullptr);
    const auto choose = [&](const char* name) { return ChooseKind(name, frame); };
    ASSERT_TRUE(choose("Multiple Regression"));
    auto* regression = dynamic_cast<vl_CMultipleRegression*>(&frame->GetStatContent()->GetModel().GetTest());
    ASSERT_NE(regression, nullptr);

    qel_CMenuBar bar;
    auto made = std::make_unique<qel_CMenu>(int16_t{3584}, qel_CString("Model"));
    for (const int32_t command : {10988, 10989, 10990})
        made->AppendItem(qel_CString("item"), command);
    qel_CMenu* menu = made.get();
    bar.AppendMenu(std::move(made));
    const auto item = [&](int32_t index) {
        DeliverUpdateMenus(frame, &bar, true);
        qel_CString text;
        menu->GetItemText(index, text);
        return std::string(text) + (menu->IsItemEnabled(index) ? "" : " (disabled)");
    };
    EXPECT_EQ(item(0), "Hide Sequential Contributions Chart");
    EXPECT_EQ(item(1), "Hide ANOVA Table");
    EXPECT_EQ(item(2), "item (disabled)") << "no predictor yet";

    ASSERT_TRUE(DeliverCommand(frame, qel_CMenuEvent(10989, 1, 1, nullptr)));
    EXPECT_TRUE(regression->IsAnovaHidden());
    EXPECT_EQ(item(1), "Show ANOVA Table");
    ASSERT_TRUE(DeliverCommand(frame, qel_CMenuEvent(10988, 1, 1, nullptr)));
    EXPECT_TRUE(regression->IsChartHidden());
    History().Undo();
    EXPECT_FALSE(regression->IsChartHidden());
    History().Undo();
    EXPECT_FALSE(regression->IsAnovaHidden());

    ASSERT_TRUE(choose("Simple Regression"));
    EXPECT_FALSE(DeliverCommand(frame, qel_CMenuEvent(10989, 1, 1, nullptr)));
    EXPECT_TRUE(Alerts().empty());
}

// Compare Means of x grouped by g (a b a b a b): a filter that leaves the cases of one
// group only says that the other group has no cases, rather than that g lacks a second
// category; a filter that keeps both groups, and none, give the test's result again.
TEST_F(VlStatTestOnPage, CompareMeansSaysWhenAFilterEmptiesAGroup)
{
    vl_CAttributeReference g;
    mCollection->AddAttribute(g, "g", 0);
    for (int32_t i = 0; i < 6; ++i) {
        vl_CDataElement value;
        value.SetString(i % 2 == 0 ? "a" : "b");
        mCollection->SetValue(i, g, value);
    }
    ASSERT_TRUE(ChooseKind("Compare Means"));
    ASSERT_TRUE(DropOnRole(0, AttributeDrag(mX)));
    ASSERT_TRUE(DropOnRole(1, AttributeDrag(g)));
    auto* box = FindFrame<vl_CCollectionFrame>();
    ASSERT_NE(box, nullptr);
    vl_CCaseDataFilter& filter = box->GetCollectionContent()->GetFilter();
    const std::string result = "Sample count of g = a: 3";
    const std::string empty = "One of the two groups has no cases";
    // Classes: no filter, one group emptied (either), both groups thinned, filter off.
    const struct {
        const char* name;
        const char* filter;
        const std::string& shown;
    } rows[] = {
        {"no filter", nullptr, result},
        {"b filtered out", "g = \"a\"", empty},
        {"a filtered out", "x > 5", empty},
        {"both groups kept", "x < 6", result},
        {"filter off", nullptr, result},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.filter != nullptr) {
            filter.SetFilterOn(true);
            ASSERT_TRUE((new vl_CFilterChangeCommand(&Document(), nullptr, filter, vl_CFormula(),
                                                     *vl_CollectionTest::TypedFormula(row.filter)))
                            ->Do(true));
        } else {
            filter.SetFilterOn(false);
        }
        const std::string text = Model().GetResultText().GetText();
        EXPECT_EQ(text.rfind(row.shown, 0), 0u) << text;
        EXPECT_EQ(text.find('#'), std::string::npos) << text;
    }
    EXPECT_TRUE(Alerts().empty());
}

namespace {

// What a text shows between two of its fixed words, without the blanks around it and the
// full stop after it.
std::string TextBetween(const std::string& text, const std::string& from, const std::string& to)
{
    const size_t begin = text.find(from);
    const size_t end = begin == std::string::npos ? begin : text.find(to, begin + from.size());
    if (end == std::string::npos)
        return std::string("(not found)");
    std::string part = text.substr(begin + from.size(), end - begin - from.size());
    part.erase(0, part.find_first_not_of(" \t\r\n"));
    part.erase(part.find_last_not_of(" \t\r\n.") + 1);
    return part;
}

} // namespace

// A new test for independence takes its table as typed: until the typed table has a cell
// to test, its statistic and P-value are missing and both texts leave them blank (as the
// other tests show nothing they cannot compute yet), with no error wording; typed counts
// show them at once, and taking the categories away leaves them blank again.
TEST_F(VlStatTestOnPage, AnEmptyTestForIndependenceShowsNoErrorForItsStatistic)
{
    ASSERT_TRUE(ChooseKind("Test for Independence"));
    auto& test = dynamic_cast<vl_CChiSquareInd&>(Model().GetTest());
    // Rows: the new test, a typed 2 x 2 table without counts (all 0: no statistic), the
    // table with counts (R: chisq.test(matrix(c(3, 7, 10, 10), 2), correct = FALSE),
    // X-squared 1.086, p 0.2973), the column categories taken away.
    const struct {
        const char* name;
        int32_t columns, rows;
        std::vector<double> counts; // row by row
        const char* statistic;
        const char* p;
    } rows[] = {
        {"new", 0, 0, {}, "", ""},
        {"no counts", 2, 2, {}, "", ""},
        {"counts", 2, 2, {3, 10, 7, 10}, "1.086", "0.3"},
        {"no columns", 0, 2, {}, "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test.GetColumnCount().SetIntegerValue(row.columns);
        test.GetRowCount().SetIntegerValue(row.rows);
        for (size_t i = 0; i < row.counts.size(); ++i)
            test.GetTableModel()->GetAnalysis()->SetCellNumber(
                qel_STableCell(static_cast<int32_t>(i % 2), static_cast<int32_t>(i / 2)), row.counts[i]);
        const std::string verbose = test.GetVerboseText().GetText();
        const std::string terse = test.GetTerseText().GetText();
        for (const std::string& text : {verbose, terse})
            EXPECT_EQ(text.find('#'), std::string::npos) << text;
        EXPECT_EQ(TextBetween(verbose, "chi-square, is", ". There are"), row.statistic) << verbose;
        EXPECT_EQ(TextBetween(verbose, "this great or greater would be", "The numbers"), row.p) << verbose;
        EXPECT_EQ(TextBetween(terse, "Chi-square:", "DF:"), row.statistic) << terse;
        EXPECT_EQ(TextBetween(terse, "P-value:", "The numbers"), row.p) << terse;
    }
    EXPECT_TRUE(Alerts().empty());
}

// A new goodness-of-fit test takes its categories as typed: until the typed categories
// have counts, its statistic and P-value are missing and both texts leave them blank, with
// no error wording; typed counts show them at once (R: chisq.test(c(10, 20, 30)),
// X-squared 10, p 0.006738), and taking the categories away leaves them blank again.
TEST_F(VlStatTestOnPage, AnEmptyGoodnessOfFitTestShowsNoErrorForItsStatistic)
{
    ASSERT_TRUE(ChooseKind("Goodness of Fit"));
    auto& test = dynamic_cast<vl_CChiSquareGoodness&>(Model().GetTest());
    const struct {
        const char* name;
        int32_t categories;
        std::vector<double> counts;
        const char* statistic;
        const char* df;
        const char* p;
    } rows[] = {
        {"new", 0, {}, "", "0", ""},
        {"no counts", 3, {}, "", "2", ""},
        {"counts", 3, {10, 20, 30}, "10", "2", "0.0067"},
        {"no categories", 0, {}, "", "0", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test.GetNumCategories().SetIntegerValue(row.categories);
        for (size_t i = 0; i < row.counts.size(); ++i)
            test.GetTableModel()->GetAnalysis()->SetCellNumber(qel_STableCell(0, static_cast<int32_t>(i)),
                                                               row.counts[i]);
        const std::string verbose = test.GetVerboseText().GetText();
        const std::string terse = test.GetTerseText().GetText();
        for (const std::string& text : {verbose, terse})
            EXPECT_EQ(text.find('#'), std::string::npos) << text;
        EXPECT_EQ(TextBetween(verbose, "chi-square, is", ". There are"), row.statistic) << verbose;
        EXPECT_EQ(TextBetween(verbose, "There are", "degrees of freedom"), row.df) << verbose;
        EXPECT_EQ(TextBetween(verbose + "(end)", "this great or greater would be", "(end)"), row.p) << verbose;
        EXPECT_EQ(TextBetween(terse, "Chi-square:", "DF:"), row.statistic) << terse;
        EXPECT_EQ(TextBetween(terse, "DF:", "P-value:"), row.df) << terse;
        EXPECT_EQ(TextBetween(terse + "(end)", "P-value:", "(end)"), row.p) << terse;
    }
    EXPECT_TRUE(Alerts().empty());
}
