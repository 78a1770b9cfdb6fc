#include "vl_ChainTestSupport.h"
#include "vl_FilterTestSupport.h"

#include "qel_Exceptions.h"
#include "qel_UServices.h"
#include "vl_CCaseDataSorter.h"
#include "vl_CCaseIterator.h"
#include "qel_ExpectThrow.h"

#include <functional>
#include <vector>

namespace {

// A source that never vouches for the root indices of a range: a filter over it looks at
// each case.
class CCaseByCase final : public vl_CTestSource {
public:
    using vl_CTestSource::vl_CTestSource;
    bool HasRootIndices(int32_t /*first*/, int32_t /*count*/) const override { return false; }
};

// The same values under a filter without formula twice: over a source that vouches for
// its root indices and over one that does not.
struct SSideBySide {
    explicit SSideBySide(const std::vector<double>& values) : whole(values), byCase(values)
    {
        wholeFilter.SetUpstream(&whole);
        byCaseFilter.SetUpstream(&byCase);
    }
    vl_CTestSource whole;
    CCaseByCase byCase;
    vl_CCaseDataFilter wholeFilter;
    vl_CCaseDataFilter byCaseFilter;
};

class VlCaseDataFilter : public vl_CChainTest {
protected:
    // x = 0 .. 9; "x>4" shows upstream 5 .. 9.
    vl_CTestFormulaScope formulas;
    vl_CTestSource source{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
    vl_CCaseDataFilter filter;

    void Filter(const std::string& text)
    {
        filter.SetUpstream(&source);
        filter.SetFormula(vl_CTestFilterFormula::Make(text));
    }
    std::vector<int32_t> Shown() const
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < filter.GetCaseCount(); ++i)
            out.push_back(filter.ToUpstreamIndex(i));
        return out;
    }
};

} // namespace

TEST_F(VlCaseDataFilter, EmptyFormulaShowsEveryCaseAndForwardsRanges)
{
    filter.SetUpstream(&source);
    EXPECT_FALSE(filter.IsIndexMapped());
    EXPECT_FALSE(filter.IsFiltered());
    EXPECT_EQ(filter.GetCaseCount(), 10);
    vl_CChainRecorder atSource(&source);
    filter.RemoveCases(2, 3);
    EXPECT_EQ(atSource.log, (vl_Log{"Ccrm(2,3)"}));
}

// Upstream ranges through a filter that passes every case: without a formula the range
// comes out as one announcement (a run of n cases costs one notice downstream, not n);
// with a formula, even one every case passes, each case is announced on its own. Rows
// cover insertion at the front, in the middle and at the end, and value changes of one
// case, a middle run and every case.
TEST_F(VlCaseDataFilter, PassAllFilterForwardsUpstreamRangesWhole)
{
    struct SRow {
        const char* name;
        const char* formula; // "" for none
        bool insert;         // insert count cases at first, else change values of them
        int32_t first;
        int32_t count;
        vl_Log expected;
    };
    const SRow rows[] = {
        {"insert 3 at the front", "", true, 0, 3, {"NSbg", "Ccin(0,3)", "NSen"}},
        {"insert 4 in the middle", "", true, 5, 4, {"NSbg", "Ccin(5,4)", "NSen"}},
        {"insert 2 at the end", "", true, 10, 2, {"NSbg", "Ccin(10,2)", "NSen"}},
        {"change one value", "", false, 6, 1, {"NSbg", "Ccvl(6,1)", "NSen"}},
        {"change a middle run", "", false, 2, 5, {"NSbg", "Ccvl(2,5)", "NSen"}},
        {"change every value", "", false, 0, 10, {"NSbg", "Ccvl(0,10)", "NSen"}},
        {"formula: insert 2 in the middle", "x>-1", true, 4, 2, {}},
        {"formula: change 3 values", "x>-1", false, 1, 3, {"NSbg", "Ccvl(1,1)", "Ccvl(2,1)", "Ccvl(3,1)", "NSen"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CTestSource fresh{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
        vl_CCaseDataFilter f;
        f.SetUpstream(&fresh);
        if (*row.formula != 0)
            f.SetFormula(vl_CTestFilterFormula::Make(row.formula));
        vl_CChainRecorder recorder(&f);
        if (row.insert)
            fresh.InsertCases(row.first, row.count, 0);
        else
            fresh.BroadcastCaseDataChange(kNotifyCaseValuesChanged, row.first, row.count);
        EXPECT_EQ(recorder.log, row.expected);
        // Whatever was announced, the filter's numbering is the upstream's less the
        // inserted empty cases a formula refuses.
        std::vector<int32_t> shown;
        for (int32_t i = 0; i < f.GetCaseCount(); ++i)
            shown.push_back(f.ToUpstreamIndex(i));
        std::vector<int32_t> expected;
        for (int32_t u = 0; u < fresh.GetCaseCount(); ++u)
            if (*row.formula == 0 || !row.insert || u < row.first || u >= row.first + row.count)
                expected.push_back(u);
        EXPECT_EQ(shown, expected);
    }
}

// A filter that passes every case takes an upstream range whole when the upstream says
// each of its cases has a root index; an upstream that does not say so has each case looked
// at. Both give the same announcements and the same numbering: after insertions, value
// changes, and a formula given up (or switched off) while it hid scattered cases, whose
// gaps then fill.
TEST_F(VlCaseDataFilter, PassAllRangesAnnounceWhatTheCaseByCasePassAnnounces)
{
    struct SRow {
        const char* name;
        const char* formula; // before the change; "" for none
        std::function<void(vl_CTestSource&, vl_CCaseDataFilter&)> change;
    };
    const SRow rows[] = {
        {"insert 3 at the front", "", [](vl_CTestSource& s, vl_CCaseDataFilter&) { s.InsertCases(0, 3, 0); }},
        {"insert 4 in the middle", "", [](vl_CTestSource& s, vl_CCaseDataFilter&) { s.InsertCases(5, 4, 0); }},
        {"insert 2 at the end", "", [](vl_CTestSource& s, vl_CCaseDataFilter&) { s.InsertCases(10, 2, 0); }},
        {"change a run", "",
         [](vl_CTestSource& s, vl_CCaseDataFilter&) { s.BroadcastCaseDataChange(kNotifyCaseValuesChanged, 2, 5); }},
        {"change every value", "",
         [](vl_CTestSource& s, vl_CCaseDataFilter&) { s.BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, 10); }},
        {"formula given up", "x>4",
         [](vl_CTestSource&, vl_CCaseDataFilter& f) { f.SetFormula(vl_CTestFilterFormula::Make("")); }},
        {"formula switched off", "x>4", [](vl_CTestSource&, vl_CCaseDataFilter& f) { f.SetFilterOn(true); }},
        {"formula hiding all given up", "x>100",
         [](vl_CTestSource&, vl_CCaseDataFilter& f) { f.SetFormula(vl_CTestFilterFormula::Make("")); }},
    };
    const std::vector<double> values = {5, 0, 7, 0, 0, 9, 6, 0, 8, 1};
    const auto shown = [](const vl_CCaseDataFilter& f) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < f.GetCaseCount(); ++i)
            out.push_back(f.ToUpstreamIndex(i));
        return out;
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SSideBySide sides(values);
        vl_CTestSource& whole = sides.whole;
        vl_CTestSource& byCase = sides.byCase;
        vl_CCaseDataFilter& wholeFilter = sides.wholeFilter;
        vl_CCaseDataFilter& byCaseFilter = sides.byCaseFilter;
        if (*row.formula != 0) {
            wholeFilter.SetFormula(vl_CTestFilterFormula::Make(row.formula));
            byCaseFilter.SetFormula(vl_CTestFilterFormula::Make(row.formula));
        }
        vl_CChainRecorder wholeLog(&wholeFilter);
        vl_CChainRecorder byCaseLog(&byCaseFilter);
        row.change(whole, wholeFilter);
        row.change(byCase, byCaseFilter);
        EXPECT_FALSE(wholeLog.log.empty());
        EXPECT_EQ(wholeLog.log, byCaseLog.log);
        EXPECT_EQ(shown(wholeFilter), shown(byCaseFilter));
        EXPECT_EQ(wholeFilter.GetCaseCount(), whole.GetCaseCount());
    }
}

// A filter that passes every case, taken through a run of changes one after another:
// removals in the middle, at the front and through the end, insertions into the range
// left, a formula that hides cases and is then given up. After each step its announcements
// and lookups both ways are those of the same filter over an upstream node that has each
// case looked at, and while no formula hides cases both show upstream 0 .. n - 1 (indices
// outside the cases looked up as none).
TEST_F(VlCaseDataFilter, PassAllFilterFollowsChangesInTurnAsTheCaseByCasePassDoes)
{
    struct SStep {
        const char* name;
        std::function<void(vl_CTestSource&, vl_CCaseDataFilter&)> change;
        bool hiding = false; // a formula hides cases after the step
    };
    const SStep steps[] = {
        {"remove 3 in the middle", [](vl_CTestSource& s, vl_CCaseDataFilter&) { s.RemoveCases(4, 3); }},
        {"insert 2 in the middle", [](vl_CTestSource& s, vl_CCaseDataFilter&) { s.InsertCases(2, 2, 0); }},
        {"remove the first", [](vl_CTestSource& s, vl_CCaseDataFilter&) { s.RemoveCases(0, 1); }},
        {"insert 1 at the front", [](vl_CTestSource& s, vl_CCaseDataFilter&) { s.InsertCases(0, 1, 0); }},
        {"remove the last 2", [](vl_CTestSource& s, vl_CCaseDataFilter&) { s.RemoveCases(7, 2); }},
        {"insert 3 at the end", [](vl_CTestSource& s, vl_CCaseDataFilter&) { s.InsertCases(7, 3, 0); }},
        {"hide some", [](vl_CTestSource&, vl_CCaseDataFilter& f) { f.SetFormula(vl_CTestFilterFormula::Make("x>4")); },
         true},
        {"insert 2 while hiding", [](vl_CTestSource& s, vl_CCaseDataFilter&) { s.InsertCases(1, 2, 0); }, true},
        {"show all again", [](vl_CTestSource&, vl_CCaseDataFilter& f) { f.SetFormula(vl_CTestFilterFormula::Make("")); }},
        {"insert 2 in the middle again", [](vl_CTestSource& s, vl_CCaseDataFilter&) { s.InsertCases(5, 2, 0); }},
        {"change a run", [](vl_CTestSource& s, vl_CCaseDataFilter&) {
             s.BroadcastCaseDataChange(kNotifyCaseValuesChanged, 3, 4);
         }},
        {"remove every case", [](vl_CTestSource& s, vl_CCaseDataFilter&) { s.RemoveCases(0, s.GetCaseCount()); }},
        {"insert 2 into none", [](vl_CTestSource& s, vl_CCaseDataFilter&) { s.InsertCases(0, 2, 0); }},
    };
    const std::vector<double> values = {5, 0, 7, 0, 0, 9, 6, 0, 8, 1};
    SSideBySide sides(values);
    vl_CTestSource& whole = sides.whole;
    vl_CTestSource& byCase = sides.byCase;
    vl_CCaseDataFilter& wholeFilter = sides.wholeFilter;
    vl_CCaseDataFilter& byCaseFilter = sides.byCaseFilter;
    vl_CChainRecorder wholeLog(&wholeFilter);
    vl_CChainRecorder byCaseLog(&byCaseFilter);
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        wholeLog.Clear();
        byCaseLog.Clear();
        step.change(whole, wholeFilter);
        step.change(byCase, byCaseFilter);
        EXPECT_EQ(wholeLog.log, byCaseLog.log);
        ASSERT_EQ(wholeFilter.GetCaseCount(), byCaseFilter.GetCaseCount());
        const int32_t n = whole.GetCaseCount();
        if (!step.hiding) {
            EXPECT_EQ(wholeFilter.GetCaseCount(), n);
        }
        for (int32_t i = -1; i <= n; ++i) {
            EXPECT_EQ(wholeFilter.ToUpstreamIndex(i), byCaseFilter.ToUpstreamIndex(i)) << i;
            EXPECT_EQ(wholeFilter.FromUpstreamIndex(i), byCaseFilter.FromUpstreamIndex(i)) << i;
            EXPECT_EQ(wholeFilter.ShowsUpstreamCase(i), byCaseFilter.ShowsUpstreamCase(i)) << i;
            if (step.hiding)
                continue;
            const bool inside = i >= 0 && i < n;
            EXPECT_EQ(wholeFilter.ToUpstreamIndex(i), inside ? i : -1) << i;
            EXPECT_EQ(wholeFilter.FromUpstreamIndex(i), inside ? i : -1) << i;
            EXPECT_EQ(wholeFilter.ShowsUpstreamCase(i), inside) << i;
        }
    }
    EXPECT_EQ(wholeFilter.GetCaseCount(), 2);
}

// Whether a node's cases have root indices: a source's always do; a filter's cases past
// those it shows do not.
TEST_F(VlCaseDataFilter, CasesPastTheShownOnesHaveNoRootIndex)
{
    Filter("x>4");
    EXPECT_TRUE(source.HasRootIndices(0, 10));
    EXPECT_TRUE(filter.HasRootIndices(0, 5));
    EXPECT_TRUE(filter.HasRootIndices(3, 0));
    EXPECT_FALSE(filter.HasRootIndices(3, 3));
    EXPECT_EQ(filter.GetRootIndex(1), 6);
}

// Whether the cases of a range have root indices, asked of the nodes of a chain whose
// nodes show every case of their upstream node (a filter without formula, a sorter in the
// upstream order) over one that hides some: each answers for every range, also those
// reaching past its cases or before them, as a look at each case's root index does.
TEST_F(VlCaseDataFilter, NodesShowingTheirUpstreamCasesTellTheirRootIndices)
{
    Filter("x>4"); // 5 cases shown of 10
    vl_CCaseDataFilter passAll;
    passAll.SetUpstream(&filter);
    vl_CCaseDataSorter sorter;
    sorter.SetUpstream(&passAll);
    vl_CCaseDataFilter overSorter;
    overSorter.SetUpstream(&sorter);
    const std::pair<const char*, const vl_CCaseDataNode*> nodes[] = {
        {"filter without formula", &passAll}, {"sorter", &sorter}, {"filter over the sorter", &overSorter}};
    for (const auto& [name, node] : nodes) {
        SCOPED_TRACE(name);
        EXPECT_EQ(node->GetCaseCount(), 5);
        for (int32_t first = -1; first <= 11; ++first) {
            for (int32_t count = 0; count <= 11; ++count) {
                bool each = true;
                for (int32_t i = first; i < first + count; ++i)
                    each = each && node->GetRootIndex(i) != -1;
                EXPECT_EQ(node->HasRootIndices(first, count), each) << first << "+" << count;
            }
        }
    }
}

TEST_F(VlCaseDataFilter, ShowsPassingCasesAndTranslatesBothWays)
{
    Filter("x>4");
    EXPECT_TRUE(filter.IsIndexMapped());
    EXPECT_TRUE(filter.IsFiltered());
    EXPECT_EQ(Shown(), (std::vector<int32_t>{5, 6, 7, 8, 9}));
    EXPECT_EQ(filter.ToUpstreamIndex(5), -1);
    EXPECT_EQ(filter.FromUpstreamIndex(7), 2);
    EXPECT_EQ(filter.FromUpstreamIndex(3), -1);
    EXPECT_EQ(filter.GetNumber(0, source.x), 5);
    EXPECT_TRUE(filter.ShowsUpstreamCase(9));
    // The iterator follows the filter's numbering.
    auto it = filter.NewCaseIterator(source.x);
    std::vector<double> values;
    for (it->First(); !it->IsDone(); it->Next())
        values.push_back(it->GetReal());
    EXPECT_EQ(values, (std::vector<double>{5, 6, 7, 8, 9}));
}

// Value changes: each row sets one upstream value and lists what the filter announces.
TEST_F(VlCaseDataFilter, ValueChangesAnnounceWhatAppearsDisappearsOrChanges)
{
    struct SRow {
        const char* name;
        int32_t upstream;
        double value;
        vl_Log expected;
    };
    const SRow rows[] = {
        {"hidden case starts to pass", 2, 20, {"NSbg", "Ccin(0,1)", "NSen"}},
        {"shown case stops passing", 7, 0, {"NSbg", "Ccrm(2,1)", "NSen"}},
        {"shown case still passes", 8, 80, {"NSbg", "Ccvl(3,1)", "NSen"}},
        {"hidden case stays hidden", 1, -1, {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CTestSource fresh{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
        vl_CCaseDataFilter f;
        f.SetUpstream(&fresh);
        f.SetFormula(vl_CTestFilterFormula::Make("x>4"));
        vl_CChainRecorder recorder(&f);
        vl_CTestFilterFormula::evaluations = 0;
        fresh.SetNumber(row.upstream, fresh.x, row.value);
        EXPECT_EQ(recorder.log, row.expected);
        EXPECT_EQ(vl_CTestFilterFormula::evaluations, 1) << "only the changed case is examined";
    }
}

TEST_F(VlCaseDataFilter, RemovalAnnouncesTheShownCasesAsOneRange)
{
    Filter("x>4");
    vl_CChainRecorder recorder(&filter);
    source.RemoveCases(4, 3); // upstream 4, 5, 6: own 0 and 1
    EXPECT_EQ(recorder.log, (vl_Log{"Ccrm(0,2)"}));
    EXPECT_EQ(Shown(), (std::vector<int32_t>{4, 5, 6}));
    recorder.Clear();
    source.RemoveCases(0, 2); // nothing shown
    EXPECT_EQ(recorder.log, vl_Log{});
    EXPECT_EQ(Shown(), (std::vector<int32_t>{2, 3, 4}));
}

TEST_F(VlCaseDataFilter, InsertionMovesShownCasesWithoutAnnouncingThem)
{
    Filter("x>4");
    vl_CChainRecorder recorder(&filter);
    // Two empty cases at 3 (missing values do not pass), then one passing case at 0.
    source.InsertCases(3, 2, 5);
    EXPECT_EQ(recorder.log, vl_Log{});
    EXPECT_EQ(Shown(), (std::vector<int32_t>{7, 8, 9, 10, 11}));
    // A case inserted at 0 that then gets a passing value appears at own index 0.
    source.InsertCases(0, 1, 0);
    source.SetNumber(0, source.x, 50);
    EXPECT_EQ(recorder.log, (vl_Log{"NSbg", "Ccin(0,1)", "NSen"}));
    EXPECT_EQ(Shown(), (std::vector<int32_t>{0, 8, 9, 10, 11, 12}));
}

TEST_F(VlCaseDataFilter, WholeCollectionFormulaReexaminesEveryCase)
{
    Filter("x>mean"); // mean 4.5: shows 5 .. 9
    EXPECT_EQ(Shown(), (std::vector<int32_t>{5, 6, 7, 8, 9}));
    vl_CChainRecorder recorder(&filter);
    source.SetNumber(0, source.x, 100); // mean 14.5: only case 0 passes
    EXPECT_EQ(Shown(), (std::vector<int32_t>{0}));
    EXPECT_EQ(recorder.log, (vl_Log{"NSbg", "Ccin(0,1)", "NSen", "NSbg", "Ccrm(1,1)", "Ccrm(1,1)", "Ccrm(1,1)",
                                    "Ccrm(1,1)", "Ccrm(1,1)", "NSen"}));
}

TEST_F(VlCaseDataFilter, SwitchingOffAndOnRestoresTheFormula)
{
    Filter("x>7");
    // Switching exchanges the formula in force with the spare one (empty here).
    filter.SetFilterOn(true);
    vl_CChainRecorder recorder(&filter);
    filter.SetFilterOn(false);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{8, 9}));
    EXPECT_EQ(recorder.log, (vl_Log{"NSbg", "Ccrm(0,1)", "Ccrm(0,1)", "Ccrm(0,1)", "Ccrm(0,1)", "Ccrm(0,1)",
                                    "Ccrm(0,1)", "Ccrm(0,1)", "Ccrm(0,1)", "Cfch(0,1)", "NSen", "Cfrm"}));
    recorder.Clear();
    filter.SetFilterOn(false);
    EXPECT_EQ(recorder.log, vl_Log{});
    filter.SetFilterOn(true);
    EXPECT_EQ(filter.GetCaseCount(), 10);
    // The 8 cases that were hidden appear, then the change and the switch.
    ASSERT_EQ(recorder.log.size(), 12u);
    EXPECT_EQ(recorder.log[recorder.log.size() - 3], "Cfch(0,1)");
    EXPECT_EQ(recorder.log.back(), "Cfad");
}

TEST_F(VlCaseDataFilter, RenameInsideANamespaceBatchAnnouncesOnceAtTheEnd)
{
    Filter("x>4");
    auto* names = static_cast<vl_CTestFilterFormula*>(filter.GetFormula())->GetNames();
    vl_CChainRecorder recorder(&filter);
    names->BeginChangeBatch();
    names->Notify(qel_FourChar("IdNC"));
    names->Notify(qel_FourChar("IdNC"));
    EXPECT_EQ(recorder.log, vl_Log{});
    names->EndChangeBatch();
    EXPECT_EQ(recorder.log, (vl_Log{"Cfch(0,1)"}));
    recorder.Clear();
    names->Notify(qel_FourChar("IdNC"));
    EXPECT_EQ(recorder.log, (vl_Log{"Cfch(0,1)"}));
}

TEST_F(VlCaseDataFilter, AttributeChangesRebindTheFormula)
{
    vl_CTestSource bare{{1, 9, 3}};
    vl_CAttributeReference x = bare.x;
    bare.RemoveAttribute(x);
    vl_CCaseDataFilter f;
    f.SetUpstream(&bare);
    f.SetFormula(vl_CTestFilterFormula::Make("y>2"));
    EXPECT_EQ(f.GetCaseCount(), 0);
    vl_CAttributeReference y;
    bare.AddAttribute(y, "y", 0);
    for (int32_t i = 0; i < 3; ++i)
        bare.vl_CHomoCaseArray::SetNumber(i, y, i * 3.0);
    vl_CChainRecorder recorder(&f);
    bare.BroadcastAttributeChange(kNotifyAttributeAdded, y);
    EXPECT_EQ(f.GetCaseCount(), 2);
    EXPECT_EQ(recorder.log, (vl_Log{"NSbg", "Ccin(0,1)", "Ccin(1,1)", "Tain[y]", "NSen"}));
}

TEST_F(VlCaseDataFilter, SelectingThroughTheFilterSelectsUpstreamCases)
{
    Filter("x>4");
    vl_CChainRecorder recorder(&filter);
    filter.SelectCases(0, true, 5);
    EXPECT_EQ(source.CountSelected(), 5);
    EXPECT_TRUE(source.IsSelected(5));
    EXPECT_FALSE(source.IsSelected(4));
    EXPECT_EQ(filter.CountSelected(), 5);
    ASSERT_FALSE(recorder.log.empty());
    EXPECT_EQ(recorder.log.front(), "NSbg");
    EXPECT_EQ(recorder.log.back(), "NSen");
}

TEST_F(VlCaseDataFilter, StreamsItsSwitchAndFormula)
{
    Filter("x>6");
    const qel_Bytes bytes = qel_WrittenBytes(filter);
    vl_CCaseDataFilter back;
    back.SetUpstream(&source);
    qel_ReadObject(back, bytes);
    EXPECT_FALSE(back.IsFilterOn());
    ASSERT_NE(back.GetFormula(), nullptr);
    EXPECT_EQ(static_cast<vl_CTestFilterFormula*>(back.GetFormula())->GetText(), "x>6");
    EXPECT_EQ(back.GetCaseCount(), 3);
}

TEST_F(VlCaseDataFilter, FormulaTextWithoutFormulasIsRefused)
{
    Filter("x>6");
    const qel_Bytes bytes = qel_WrittenBytes(filter);
    const qel_StInstalled<vl_MFilterFormulaFactory> none(nullptr);
    vl_CCaseDataFilter back;
    QEL_EXPECT_THROW_MSG(qel_ReadObject(back, bytes), qel_XFormatError,
                         "Filter formula \"x>6\" cannot be read: no formulas are available");
}
