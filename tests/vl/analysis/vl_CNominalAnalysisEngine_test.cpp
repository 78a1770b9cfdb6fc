/*
 * Checks how a nominal engine sorts an attribute's values into categories, counts and selects
 * their cases, and orders them by itself or after a categorization. A typical check fills an
 * attribute, points the engine at it, changes values, selection or order, and reads the result
 * back as texts per position or as the cell of every case. Categories are computed at a query and
 * then kept, so earlier queries decide which codes a recorder sees and how many reads a node
 * counts. Expected results are literals, the counts of a plain map, or what a new engine finds on
 * the same node.
 */
#include "vl_CNominalAnalysisEngine.h"

#include "qel_COrderedStringSet.h"
#include "qel_ExpectThrow.h"
#include "qel_UTextUtilities.h"
#include "vl_AnalysisTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The engine starts with an empty node and no attribute. Use() replaces the node, while some tests
// add attributes to this first one or point the engine at a node of their own.
class VlNominalAnalysisEngine : public vl_CAnalysisTest {
protected:
    void SetUp() override
    {
        vl_CAnalysisTest::SetUp();
        source = std::make_unique<vl_CAnalysisSource>();
        engine = std::make_unique<vl_CNominalAnalysisEngine>(nullptr);
        engine->SetCaseDataNode(source.get());
    }

    // Categorizes the one attribute of a new source, holding the values.
    vl_CAttributeReference Use(const std::vector<std::string>& values)
    {
        auto fresh = std::make_unique<vl_CAnalysisSource>();
        // The engine must move to the new node before the assignment below destroys the old one;
        // in the other order it would still be attached to a node that is gone.
        engine->SetCaseDataNode(fresh.get());
        source = std::move(fresh);
        // The counter gives each attribute of a test its own name: "v1", "v2" and so on.
        const auto ref = source->AddTexts("v" + std::to_string(++mAttributes), values);
        engine->SetAttribute(ref);
        return ref;
    }

    // "name:count" per display position.
    std::vector<std::string> Categories()
    {
        struct CCollect : vl_UNominal::CDoToEachCategoryFunc {
            void operator()(int32_t, const vl_SNominalCategory& category, int32_t count, int32_t selected) override
            {
                // The selected count is appended only when it is not zero: "a:2" has no selected
                // case, "a:2/1" has one.
                std::string text = std::string(category.name) + ":" + std::to_string(count);
                if (selected != 0)
                    text += "/" + std::to_string(selected);
                out.push_back(text);
            }
            std::vector<std::string> out;
        } collect;
        engine->DoToEachCategory(collect);
        return collect.out;
    }

    // The display position of each case's category, in case order; a case with an empty value
    // gives -1.
    std::vector<int32_t> Cells()
    {
        std::vector<int32_t> cells;
        for (int32_t i = 0; i < source->GetCaseCount(); ++i)
            cells.push_back(engine->GetCellOfCase(i));
        return cells;
    }

    // Declared before the engine, so that it is destroyed after it: the engine can still reach its
    // node while it is torn down.
    std::unique_ptr<vl_CAnalysisSource> source;
    std::unique_ptr<vl_CNominalAnalysisEngine> engine;

private:
    int mAttributes = 0;
};

using Strings = std::vector<std::string>;
using CellList = std::vector<int32_t>;

} // namespace

// Numeric texts come first, by value, so "9" precedes "10"; other texts follow without regard to
// case. Values that compare equal merge under the spelling met first, as "1.0" and "1" do in
// "1.0:2". When every value is empty, the iteration still visits one nameless category with count
// 0.
TEST_F(VlNominalAnalysisEngine, SortsNumbersFirstThenTextsWithoutRegardToCase)
{
    struct SRow {
        const char* name;
        Strings values;
        Strings categories;
    };
    const SRow rows[] = {
        {"numbers numerically, then texts", {"10", "9", "b", "A", "9"}, {"9:2", "10:1", "A:1", "b:1"}},
        {"equal texts named by the first case", {"red", "Red", "blue"}, {"blue:1", "red:2"}},
        {"numeric texts that compare equal", {"1.0", "1", "2"}, {"1.0:2", "2:1"}},
        {"empty values are in no category", {"", "x", ""}, {"x:1"}},
        {"no values at all", {"", ""}, {":0"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Use(row.values);
        EXPECT_EQ(Categories(), row.categories);
    }
}

TEST_F(VlNominalAnalysisEngine, NumbersAndTextsOfOneValueShareACategory)
{
    const auto ref = Use({"9", "10", "x"});
    vl_CDataElement nine;
    nine.SetReal(9);
    // The number 9 replaces the text "x" and joins the text "9": cases 0 and 2 share cell 0, and
    // the category "x" is gone.
    source->SetValue(2, ref, nine);
    EXPECT_EQ(Categories(), (Strings{"9:2", "10:1"}));
    EXPECT_EQ(Cells(), (CellList{0, 1, 0}));
}

TEST_F(VlNominalAnalysisEngine, CountsWithAndWithoutCategories)
{
    // Without categories position 0 stands for all case entries, so its count is 3, although the
    // iteration reports 0 for the same state.
    Use({"", "", ""});
    EXPECT_TRUE(engine->HasNoCategories());
    EXPECT_EQ(engine->GetCount(0), 3);
    EXPECT_EQ(engine->GetCount(1), 0);
    EXPECT_EQ(engine->GetTotalCount(), 3);
    // With nothing to compare, the minimum stays at the largest int32_t and the maximum at 0, so a
    // caller must ask HasNoCategories() before using either as a range.
    EXPECT_EQ(engine->GetMinCount(), 2147483647);
    EXPECT_EQ(engine->GetMaxCount(), 0);
    // The nameless entry is not a category that can be found by name, yet FindCategoryIf() below
    // does visit it at position 0.
    EXPECT_EQ(engine->FindCategory(""), -1);
    qel_CString name = "kept";
    // An index outside the categories leaves the caller's string as it was, while index 0
    // overwrites it with the empty name.
    engine->GetCategoryName(1, name);
    EXPECT_EQ(name, "kept");
    engine->GetCategoryName(0, name);
    EXPECT_EQ(name, "");
    struct CIsEmpty : vl_UNominal::CTestCategoryFunc {
        bool operator()(int32_t position, const vl_SNominalCategory& category, int32_t, int32_t) override
        {
            return position == 0 && category.name.empty();
        }
    } isEmpty;
    EXPECT_EQ(engine->FindCategoryIf(isEmpty), 0);
    EXPECT_EQ(Cells(), (CellList{-1, -1, -1}));

    // Sorted, this is "a" with 1 case and "b" with 2. The empty fourth value counts in no
    // category, so the total is 3 and its cell is -1.
    Use({"b", "a", "b", ""});
    EXPECT_EQ(engine->GetCategoryCount(), 2);
    EXPECT_EQ(engine->GetLastCategoryIndex(), 1);
    EXPECT_EQ(engine->GetTotalCount(), 3);
    EXPECT_EQ(engine->GetMinCount(), 1);
    EXPECT_EQ(engine->GetMaxCount(), 2);
    EXPECT_EQ(engine->FindCategory("b"), 1);
    // The search by name is exact, unlike the sorting, which takes "b" and "B" as equal.
    EXPECT_EQ(engine->FindCategory("B"), -1);
    EXPECT_EQ(engine->GetCellCaseCount(1), 2);
    // The cell after the last category answers with all 4 case entries, the empty one included.
    EXPECT_EQ(engine->GetCellCaseCount(2), 4);
    EXPECT_EQ(Cells(), (CellList{1, 0, 1, -1}));
    EXPECT_TRUE(engine->HasActiveNode());
}

// Chi-square against equal or given proportions. Reference values from R:
// chisq.test(c(10, 30))$statistic is 10; with two more empty cases N = 10 for counts 2, 6:
// sum((c(2, 6) - 5)^2 / 5) is 2; chisq.test(c(3, 1), p = c(0.5, 0.5))$statistic is 1.
TEST_F(VlNominalAnalysisEngine, ChiSquareCountsEveryCaseEntry)
{
    Strings values(10, "a");
    values.insert(values.end(), 30, "b");
    Use(values);
    EXPECT_DOUBLE_EQ(engine->ComputeChiSquare(), 10.0);
    // 40 cases at these proportions give expected counts of 10 and 30, just the observed ones,
    // hence 0.
    const std::vector<double> quarter{0.25, 0.75};
    EXPECT_DOUBLE_EQ(engine->ComputeChiSquare(&quarter), 0.0);
    // One proportion for two categories cannot be matched up, and the answer is NaN rather than a
    // partial sum.
    const std::vector<double> tooShort{1.0};
    EXPECT_TRUE(std::isnan(engine->ComputeChiSquare(&tooShort)));

    Use({"a", "a", "b", "b", "b", "b", "b", "b", "", ""});
    EXPECT_DOUBLE_EQ(engine->ComputeChiSquare(), 2.0);
    Use({"a", "a", "a", "b"});
    const std::vector<double> half{0.5, 0.5};
    EXPECT_DOUBLE_EQ(engine->ComputeChiSquare(&half), 1.0);
    // A single category leaves nothing to compare, which gives NaN and not 0.
    Use({"a", "a"});
    EXPECT_TRUE(std::isnan(engine->ComputeChiSquare()));
}

TEST_F(VlNominalAnalysisEngine, CustomOrderAndItsLayer)
{
    Use({"a", "b", "c", "b"});
    // Moving needs the categories computed.
    EXPECT_EQ(engine->GetCategoryCount(), 3);
    // Created after the query above, so that the 'NMcc' of the first computation is not in its
    // log.
    vl_CEngineRecorder recorder(engine.get());
    // The two positions are exchanged, not shifted: a, b, c becomes c, b, a, where a shift would
    // give b, c, a.
    engine->MoveCategory(0, 2);
    EXPECT_EQ(Categories(), (Strings{"c:1", "b:2", "a:1"}));
    // Cells are display positions, so they follow the custom order: "a" moves from 0 to 2 and "c"
    // from 2 to 0.
    EXPECT_EQ(Cells(), (CellList{2, 1, 0, 1}));
    EXPECT_EQ(recorder.log, (vl_Log{"NMcc"}));
    // Header: two layers, 'anen' of 2 bytes and 'annm' of 17; then custom 1, count 3 and
    // the order 2, 1, 0.
    EXPECT_EQ(qel_WrittenBytes(*engine), qel_HexBytes("0000 0002 'anen' 0002 'annm' 0011"
                                                      "  00 00"
                                                      "  01 00000003 00000002 00000001 00000000"));

    // The entries are positions in the sorted order, not in the order now shown. 1, 2, 0 picks b,
    // c, a from a, b, c; applied to the current c, b, a it would give b, a, c.
    engine->SetCategoryOrder({1, 2, 0});
    EXPECT_EQ(Categories(), (Strings{"b:2", "c:1", "a:1"}));
    // A list that is too short and one that repeats a position are both refused, and the order 1,
    // 2, 0 stays in force, as the next attribute shows.
    QEL_EXPECT_THROW_MSG(engine->SetCategoryOrder({0, 1}), std::invalid_argument,
                         "vl_CNominalAnalysisEngine: the order must list each category once");
    QEL_EXPECT_THROW_MSG(engine->SetCategoryOrder({0, 0, 1}), std::invalid_argument,
                         "vl_CNominalAnalysisEngine: the order must list each category once");
    EXPECT_EQ(engine->GetCategorySource(), engine.get());

    // Another attribute keeps the order when it yields as many categories.
    Use({"x", "y", "z"});
    // The kept order 1, 2, 0 applies to positions and not to names: from x, y, z it picks y, z, x.
    EXPECT_EQ(Categories(), (Strings{"y:1", "z:1", "x:1"}));
    // Two categories cannot use an order of three, so the sorted order returns.
    Use({"x", "y"});
    EXPECT_EQ(Categories(), (Strings{"x:1", "y:1"}));
}

// The stored order is 2, 0, 1 in the first two rows: it turns a, b, c into c, a, b, but is dropped
// for four categories. An order with a repeated or too large position is dropped as well, and with
// a leading 00 the order that follows has no effect.
TEST_F(VlNominalAnalysisEngine, AStoredOrderSurvivesOnlyWithAsManyCategories)
{
    struct SRow {
        const char* name;
        Strings values;
        std::string layer;
        Strings categories;
    };
    const SRow rows[] = {
        {"as many", {"a", "b", "c"}, "01 00000003 00000002 00000000 00000001", {"c:1", "a:1", "b:1"}},
        {"one more category", {"a", "b", "c", "d"}, "01 00000003 00000002 00000000 00000001",
         {"a:1", "b:1", "c:1", "d:1"}},
        {"not a permutation", {"a", "b", "c"}, "01 00000003 00000002 00000002 00000007", {"a:1", "b:1", "c:1"}},
        {"no custom order", {"a", "b"}, "00 00000002 00000001 00000000", {"a:1", "b:1"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto ref = source->AddTexts(row.name, row.values);
        vl_CNominalAnalysisEngine read(nullptr);
        vl_CEngineRecorder recorder(&read);
        char length[8];
        // The layer's length goes into its header as four hex digits: three categories take 1 + 4
        // + 3 * 4 = 17 bytes, "0011", and two take 13, "000D".
        std::snprintf(length, sizeof length, "%04zX", qel_HexBytes(row.layer).size());
        qel_ReadObject(read, qel_HexBytes(std::string("0000 0002 'anen' 0002 'annm' ") + length + "  00 00 " + row.layer));
        // Reading announces a change in every row, even where the order is dropped later: the
        // engine has no node or attribute yet, so it cannot know how many categories there will
        // be.
        EXPECT_EQ(recorder.log, (vl_Log{"NMcc"}));
        read.SetCaseDataNode(source.get());
        read.SetAttribute(ref);
        struct CCollect : vl_UNominal::CDoToEachCategoryFunc {
            void operator()(int32_t, const vl_SNominalCategory& category, int32_t count, int32_t) override
            {
                out.push_back(std::string(category.name) + ":" + std::to_string(count));
            }
            Strings out;
        } collect;
        read.DoToEachCategory(collect);
        EXPECT_EQ(collect.out, row.categories);
    }
}

// The layer's 9 bytes are the flag, the count and room for one entry, but the count claims
// 0x40000000. At 4 bytes each that is 2^32 bytes, which wraps to 0 in 32 bits, so the count has to
// be held against the bytes left without such a product, and before memory is taken for it.
TEST_F(VlNominalAnalysisEngine, RefusesACountBeyondTheBytesLeft)
{
    vl_CNominalAnalysisEngine read(nullptr);
    try {
        qel_ReadObject(read, qel_HexBytes("0000 0002 'anen' 0002 'annm' 0009  00 00  01 40000000 00000000"));
        FAIL() << "read a count beyond the layer";
    } catch (const qel_XFormatError& error) {
        // The message must name the category count, so that a format error raised elsewhere in the
        // reading does not pass for this one.
        EXPECT_NE(std::string(error.what()).find("vl_CNominalAnalysisEngine: category count"), std::string::npos)
            << error.what();
    }
}

TEST_F(VlNominalAnalysisEngine, SettingTheSameAttributeAnnouncesNothing)
{
    const auto ref = Use({"a"});
    vl_CEngineRecorder recorder(engine.get());
    // Setting the attribute already in use is no change, so users of the engine are not made to
    // redraw.
    engine->SetAttribute(ref);
    EXPECT_TRUE(recorder.log.empty());
    const auto other = source->AddTexts("other", {"b", "c"});
    engine->SetAttribute(other);
    // A new attribute is announced at once, before its values are counted.
    EXPECT_EQ(recorder.log, (vl_Log{"Aech", "NMcc"}));
    recorder.Clear();
    // The first query computes the new categories and says so.
    EXPECT_EQ(engine->GetCategoryCount(), 2);
    EXPECT_EQ(recorder.log, (vl_Log{"NMcc"}));
    recorder.Clear();
    // The categories are now kept, so a repeated query neither computes nor announces anything.
    EXPECT_EQ(engine->GetCategoryCount(), 2);
    EXPECT_TRUE(recorder.log.empty());
}

TEST_F(VlNominalAnalysisEngine, FollowsValuesAndSelection)
{
    const auto ref = Use({"a", "b", "a"});
    EXPECT_EQ(Categories(), (Strings{"a:2", "b:1"}));
    source->SetText(1, ref, "c");
    EXPECT_EQ(Categories(), (Strings{"a:2", "c:1"}));
    // The arguments are the first case, whether to select, and the number of cases: case 0 alone
    // is selected, one of the two in "a".
    source->SelectCases(0, true, 1);
    EXPECT_EQ(Categories(), (Strings{"a:2/1", "c:1"}));

    vl_CChainRecorder sourceLog(source.get());
    // The first flag replaces the selection: the selected case of "a" is released as the one of
    // "c" is taken.
    engine->SelectCasesInCategory(1, true, false);
    EXPECT_EQ(Categories(), (Strings{"a:2", "c:1/1"}));
    EXPECT_EQ(sourceLog.log.front(), "NSbg");
    EXPECT_EQ(sourceLog.log.back(), "NSen");
    // The whole selection is one batch on the node, however many cases it touches, so its users
    // can wait for the single end.
    EXPECT_EQ(std::count(sourceLog.log.begin(), sourceLog.log.end(), "NSbg"), 1);
    // Without the first flag the cases are added, and "c" stays selected.
    engine->SelectCasesInCategory(0, false, false);
    EXPECT_EQ(Categories(), (Strings{"a:2/2", "c:1/1"}));
    // The second flag takes the category's cases out of the selection and leaves the others alone.
    engine->SelectCasesInCategory(0, false, true);
    EXPECT_EQ(Categories(), (Strings{"a:2", "c:1/1"}));
}

TEST_F(VlNominalAnalysisEngine, ACategorizationDefinesTheOrder)
{
    const auto ref = source->AddTexts("level", {"High", "Extra", "Low"});
    vl_CCategorization* categorization = source->Categorize(ref, {"Low", "Mid", "High"});
    engine->SetAttribute(ref);
    // The categorization's strings come first in their own order, and "Mid" keeps its place with
    // no case. "Extra", which it does not list, follows at the end.
    EXPECT_EQ(Categories(), (Strings{"Low:1", "Mid:0", "High:1", "Extra:1"}));
    EXPECT_EQ(engine->GetCustomCategorization(), categorization);
    EXPECT_EQ(engine->GetCategorySource(), categorization);
    EXPECT_EQ(Cells(), (CellList{2, 3, 0}));

    // Moving a category exchanges it in the categorization, whose 'CtSw' comes back
    // through the node.
    vl_CEngineRecorder recorder(engine.get());
    engine->MoveCategory(0, 2);
    // The exchange is made in the categorization itself, so anything else that uses it sees the
    // new order too.
    EXPECT_EQ(categorization->GetCategories().GetStrings(), (std::vector<qel_CString>{"High", "Mid", "Low"}));
    EXPECT_EQ(recorder.log, (vl_Log{"NMcc", "CtSw"}));
    EXPECT_EQ(Categories(), (Strings{"High:1", "Mid:0", "Low:1", "Extra:1"}));
    EXPECT_EQ(Cells(), (CellList{0, 3, 2}));

    // Reordering it announces 'CStC', and the categories follow.
    engine->SetCategoryOrder({1, 0, 2});
    // The list covers only the categorization's three strings, without "Extra", and refers to
    // their present order: 1, 0, 2 turns High, Mid, Low into Mid, High, Low.
    EXPECT_EQ(Categories(), (Strings{"Mid:0", "High:1", "Low:1", "Extra:1"}));
}

TEST_F(VlNominalAnalysisEngine, ManyTextsAgreeWithAPlainModel)
{
    // Hundreds of texts, so that the engine's index of texts met grows several times:
    // names in two letter cases, numbers written two ways, empty values, a scattered
    // selection; counted again after the selection changes.
    std::vector<std::string> values;
    for (int32_t i = 0; i < 3000; ++i) {
        // 7919 and 450 have no common factor, so any 450 cases in a row meet every k once, in
        // scattered order. Case 1 gives k = 269 and "N269", case 2 gives 88 and "n88", case 3
        // gives 357 and "357".
        const int32_t k = (i * 7919) % 450;
        if (k % 50 == 0)
            values.push_back("");
        else if (k % 3 == 0)
            values.push_back(std::to_string(k) + (i % 2 == 0 ? ".0" : ""));
        else
            values.push_back((i % 2 == 0 ? "n" : "N") + std::to_string(k));
    }
    Use(values);
    const auto model = [&] {
        struct SCount {
            std::string name;
            int32_t count = 0;
            int32_t selected = 0;
        };
        struct FLess {
            bool operator()(const std::string& a, const std::string& b) const
            {
                // The model orders its keys by the numeric-aware comparison, so that texts it
                // finds equal land in one map entry.
                return qel_UTextUtilities::StringLessNumericAware(a, b);
            }
        };
        std::map<std::string, SCount, FLess> counts;
        for (size_t i = 0; i < values.size(); ++i) {
            if (values[i].empty())
                continue;
            // An entry is created only for the first of several equal texts, which keeps that
            // spelling as the name; later ones only add to its counts.
            SCount& c = counts.try_emplace(values[i], SCount{values[i]}).first->second;
            ++c.count;
            c.selected += source->IsSelected(static_cast<int32_t>(i)) ? 1 : 0;
        }
        Strings out;
        for (const auto& [key, c] : counts)
            out.push_back(c.name + ":" + std::to_string(c.count) + (c.selected != 0 ? "/" + std::to_string(c.selected) : ""));
        return out;
    };
    // Runs of one to five cases are selected. The last starts at 2997 and has 1 + 2997 % 5 = 3
    // cases, so it ends exactly with the last case.
    for (int32_t i = 0; i < 3000; i += 37)
        source->SelectCases(i, true, 1 + i % 5);
    const Strings expected = model();
    // Of the 450 values of k the nine multiples of 50 are empty, which leaves 441 categories.
    EXPECT_EQ(expected.size(), 441u);
    EXPECT_EQ(Categories(), expected);
    // Only the selection changes here, in the first half of the cases; names and counts must stay
    // the same while the selected counts are renewed.
    source->SelectCases(0, false, 1500);
    EXPECT_EQ(Categories(), model());
}

TEST_F(VlNominalAnalysisEngine, ABatchOfChangesGivesOneRecount)
{
    // Each recount of the categories reads every case once.
    vl_CReadCountingSource counting;
    const auto ref = counting.AddTexts("g", {"a", "b", "a", "c"});
    engine->SetCaseDataNode(&counting);
    engine->SetAttribute(ref);
    // A user that asks for the categories at every code the engine passes on, as an axis
    // that redraws does.
    struct CEagerUser : qel_MReceiver {
        // Each code received triggers a query, so any code passed on while the categories were
        // stale would cost a recount and show in the reads.
        explicit CEagerUser(vl_CNominalAnalysisEngine& engine) : engine(engine)
        {
            for (const char* code : {"NSbg", "NSen", "Ccvl", "Ccin", "Tslc"})
                ListenTo(&engine, vl_CNotificationRecorder::CodeOf(code));
        }
        void ReceiveNotification(qel_CNotification& /*notification*/) override { counts.push_back(engine.GetCount(0)); }
        vl_CNominalAnalysisEngine& engine;
        std::vector<int32_t> counts;
    } user(*engine);
    // Counts the categories before the reads are noted, so that the first computation is not taken
    // for a recount.
    EXPECT_EQ(Categories(), (Strings{"a:2", "b:1", "c:1"}));
    const int32_t before = counting.reads;
    counting.BeginChangeBatch();
    counting.SetText(0, ref, "b");
    counting.SetText(2, ref, "b");
    counting.SelectCases(0, true, 2);
    counting.SetText(3, ref, "a");
    counting.EndChangeBatch();
    // The texts are now b, b, b, a with cases 0 and 1 selected: "b" has 3 cases, 2 of them
    // selected, and "c" is gone.
    EXPECT_EQ(Categories(), (Strings{"a:1", "b:3/2"}));
    // Four changes and their codes, one recount at the end of the batch.
    EXPECT_EQ(counting.reads - before, 4);
    // The user's last answer already holds the new count of "a", 1 instead of 2, so it was not
    // left with the old categories.
    EXPECT_EQ(user.counts.back(), 1);
}

TEST_F(VlNominalAnalysisEngine, AReceiverToldOfTheBatchEndFirstSeesTheNewCategories)
{
    // A receiver of the node registered before the engine (a summary table's grid engine
    // over the same node) asks the engine as soon as the node's batch ends.
    vl_CAnalysisSource node;
    const auto ref = node.AddTexts("g", {"a", "b", "a"});
    struct CFirstAtBatchEnd : qel_MReceiver {
        CFirstAtBatchEnd(vl_CAnalysisSource& node, vl_CNominalAnalysisEngine& engine) : engine(engine)
        {
            // Listening starts before the engine is given the node below; this order of
            // registration is what the test depends on.
            ListenTo(&node, kNotifyChangeBatchEnds);
        }
        void ReceiveNotification(qel_CNotification& /*notification*/) override
        {
            counts.push_back(engine.GetCount(0));
            counts.push_back(engine.GetSelectedCount(1));
        }
        vl_CNominalAnalysisEngine& engine;
        std::vector<int32_t> counts;
    } first(node, *engine);
    engine->SetCaseDataNode(&node);
    engine->SetAttribute(ref);
    ASSERT_EQ(engine->GetCount(0), 2);
    node.BeginChangeBatch();
    node.SetText(0, ref, "b");
    node.SelectCases(1, true, 1);
    EXPECT_EQ(engine->GetCount(0), 2) << "inside the batch the categories stay as they were";
    node.EndChangeBatch();
    // The values are b, b, a and case 1 is selected: one case in "a", one selected in "b". Old
    // categories would have answered 2 and 0.
    EXPECT_EQ(first.counts, (std::vector<int32_t>{1, 1}));
}

TEST_F(VlNominalAnalysisEngine, CellLookupFillsABlockAsItAnswersEachCase)
{
    // Blocks inside the cases, crossing either end of them and wholly outside; in the
    // default order, in a custom order, and without case entries at all.
    struct SRow {
        const char* name;
        int32_t first;
        int32_t count;
    };
    const SRow rows[] = {
        {"inside", 1, 4}, {"every case", 0, 6},      {"across the end", 3, 6},
        {"past the end", 7, 3}, {"across the start", -2, 5}, {"empty", 2, 0},
    };
    const auto check = [&](const char* state) {
        SCOPED_TRACE(state);
        // The lookup is fetched again for each state, after the order or the attribute has
        // changed.
        const vl_CNominalAnalysisEngine::CCellLookup lookup = engine->GetCellLookup();
        for (const SRow& row : rows) {
            SCOPED_TRACE(row.name);
            // The block starts out as 99, which is no cell here, so an entry that Fill() left
            // untouched would differ from the single answer.
            std::vector<int32_t> filled(static_cast<size_t>(row.count), 99), asked;
            lookup.Fill(row.first, row.count, filled.data());
            for (int32_t k = 0; k < row.count; ++k)
                asked.push_back(lookup(row.first + k));
            EXPECT_EQ(filled, asked);
        }
    };
    Use({"b", "a", "", "c", "a", "b"});
    check("default order");
    const std::vector<int32_t> defaultCells = Cells();
    engine->MoveCategory(0, 2);
    // Makes sure that the exchange really moved cells; otherwise the second check would only
    // repeat the first.
    ASSERT_NE(Cells(), defaultCells);
    check("custom order");
    Use({});
    check("no case entries");
}


// Values changed one to three at a time between reads, to texts of the categories, to
// texts equal to them by number ("01" and "1"), to empty values and to new texts, which
// also empty categories: the engine then holds what an engine counting anew holds, with
// sorted categories and with a categorization's order.
TEST_F(VlNominalAnalysisEngine, FollowedValueChangesGiveTheCategoriesCountedAnew)
{
    const char* const texts[] = {"a", "b", "B", "9", "10", "01", "1", "", "c"};
    const bool categorized[] = {false, true};
    for (const bool withCategorization : categorized) {
        SCOPED_TRACE(withCategorization ? "categorization" : "sorted");
        const vl_CAttributeReference ref =
            Use({"a", "b", "9", "10", "1", "a", "b", "9", "a", "10", "b", "1", "a", "9", "b", "a"});
        if (withCategorization) {
            source->Categorize(ref, {"b", "10", "a"});
            // Setting the attribute already in use does nothing, so it is cleared first to make
            // the engine take it up again with its new categorization.
            engine->SetAttribute(vl_CAttributeReference());
            engine->SetAttribute(ref);
        }
        source->SelectCases(2, true, 5);
        // The fixed seed and the plain remainders below give the same changes in every run and
        // with every standard library, so a failing step can be repeated.
        std::mt19937 random(77);
        for (int32_t step = 0; step < 80; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            for (int32_t e = 1 + static_cast<int32_t>(random() % 3); e > 0; --e) {
                const auto i = static_cast<int32_t>(random() % static_cast<uint32_t>(source->GetCaseCount()));
                // The case and the text are drawn independently: a case may be hit twice in one
                // step, or be given the text it already has.
                source->SetText(i, ref, texts[random() % std::size(texts)]);
            }
            vl_CNominalAnalysisEngine fresh(nullptr);
            fresh.SetCaseDataNode(source.get());
            fresh.SetAttribute(ref);
            // Comparing at every step also makes the engine answer at every step, so each group of
            // changes starts from categories that are up to date.
            ASSERT_EQ(vl_NominalTables(*engine, *source).tables, vl_NominalTables(fresh, *source).tables);
        }
    }
}

// What is written does not depend on whether the categories were asked for since the last
// change: a saved document is the same whether or not a graph drew in between.
TEST_F(VlNominalAnalysisEngine, ItsLayerCountsTheCategoriesAsTheValuesStandNow)
{
    const auto ref = Use({"a", "b", "a"});
    EXPECT_EQ(engine->GetCategoryCount(), 2);
    // A new value, and nothing asks before the write.
    source->SetText(2, ref, "c");
    // The write has to count "c" first: flag 0, three categories and the sorted order 0, 1, 2. The
    // categories from the last query would have given a count of 2.
    EXPECT_EQ(qel_WrittenBytes(*engine), qel_HexBytes("0000 0002 'anen' 0002 'annm' 0011"
                                                      "  00 00"
                                                      "  00 00000003 00000000 00000001 00000002"));
    // Before anything was ever counted, too.
    Use({"x", "y"});
    // Two categories make the layer 1 + 4 + 2 * 4 = 13 bytes, 000d; an engine that wrote without
    // counting would have no categories to list.
    EXPECT_EQ(qel_WrittenBytes(*engine), qel_HexBytes("0000 0002 'anen' 0002 'annm' 000d"
                                                      "  00 00"
                                                      "  00 00000002 00000000 00000001"));
}
